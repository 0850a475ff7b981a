// The picture index the art build writes (artindex.json in the resource folder): for each
// picture its frame size, frame count, anchor (frame pixels) and footprint (cells). Object
// scenes size their sprites, areas and grid points from it.
#pragma once

#include <string>

#include "engine/core/Variant.h"

namespace miravel {

struct PictureInfo {
    bool found = false;          // false: the defaults below stand in
    mv::Vector2 frame_size{120, 42};
    int frames = 1;
    mv::Vector2 anchor{60, 42};  // lands on the object's origin
    int footprint_a = 1;         // cells to the upper left of the origin
    int footprint_b = 1;         // cells to the upper right
};

class ArtIndex {
public:
    // The entry of `res_path`; one console line the first time a picture is missing from it.
    static PictureInfo picture(const std::string& res_path);
    // Reads the index again (tests switch resource folders).
    static void reload();
};

}  // namespace miravel
