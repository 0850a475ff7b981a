// Rasterises expanded SVG documents with librsvg into cairo surfaces and PNG files.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Manifest.h"

namespace mv::artgen {

// Renders the job's frames side by side and writes the PNG (through a temporary file, so a
// failed run never leaves half a picture). False with one line in `error` on failure.
bool render_job(const Job& job, const std::string& out_path, std::string* error);

// One picture of every job's PNG under `res_dir`, labelled, on a ground-coloured background,
// drawn at each of `zooms`. For looking at the art, not shipped.
bool write_sheet(const std::vector<Job>& jobs, const std::string& res_dir, const std::string& path,
                 const std::vector<double>& zooms, std::string* error);

}  // namespace mv::artgen
