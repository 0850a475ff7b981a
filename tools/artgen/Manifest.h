// Manifests list the pictures made from the SVG templates under art/. Every file named
// manifest.json below the art folder is read; see art/README.md for the format.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Expand.h"

namespace mv::artgen {

// One picture to write: frames left to right, each an expanded SVG document; with `columns`
// the strip wraps into rows of that many frames (sheets cut as a grid).
struct Job {
    std::string out;                 // path relative to the resource folder
    std::string source;              // manifest and output, for messages
    int frame_w = 0, frame_h = 0;
    std::vector<std::string> svgs;   // one per frame
    int columns = 0;                 // frames a row; 0: one row
    std::vector<double> anchor;      // optional, frame pixels
    std::vector<double> footprint;   // optional, cells
    std::string note;
    std::string post;                // "mask": white, with the picture's light as alpha
    bool blank_ok = false;           // every frame may be clear (a closed eye's eye mask)
};

// Reads the palette file: nested objects flatten to dotted names ("water.deep").
bool load_palette(const std::string& path, Params* out, std::string* error);

// Builds the jobs of one manifest (templates are read relative to `art_dir`). Errors are one
// line each, appended to `errors`; jobs that expanded cleanly are still returned.
std::vector<Job> load_manifest(const std::string& art_dir, const std::string& manifest_path,
                               const Params& palette, std::vector<std::string>* errors);

}  // namespace mv::artgen
