// A zone-like view of the pictures for review: every picture with a footprint stands on a
// meadow with the placement grid drawn under it, placed by its anchor and drawn back to front,
// as a player would see them at zoom 1.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/Manifest.h"

namespace mv::artgen {

// Draws frame `frame` of each picture (its last frame when it has fewer).
bool write_zone_preview(const std::vector<Job>& jobs, const std::string& res_dir, const std::string& path,
                        int frame, std::string* error);

}  // namespace mv::artgen
