/*
 * Answers picture lookups from a JSON index that is read on first use and kept for the whole
 * program. picture() starts from the defaults in PictureInfo and replaces a field only where the
 * entry has the right shape, passing every number through number() for its limits. reload()
 * replaces the index and forgets which pictures were reported.
 */
#include "game/zones/ArtIndex.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

namespace miravel {

namespace {

struct Cache {
    bool loaded = false;
    mv::Variant index;
    std::set<std::string> reported;
};

Cache& cache() {
    static Cache c;
    return c;
}

// A number of the index, kept to a sane range: bad data makes no giant areas.
double number(const mv::Variant& v, double fallback, double lo, double hi) {
    if (!v.is_number()) return fallback;
    const double d = v.as_float();
    // Tested before the clamp, because a NaN would pass through std::clamp and reach the casts to
    // int.
    if (!std::isfinite(d)) return fallback;
    return std::clamp(d, lo, hi);
}

}  // namespace

void ArtIndex::reload() {
    Cache& c = cache();
    // Set even when the file turns out to be missing, so later lookups do not search for it again.
    c.loaded = true;
    c.reported.clear();
    c.index = mv::Files::res_exists("artindex.json") ? mv::load_json_any("artindex.json") : mv::Variant();
    if (!c.index.is_dict()) mv::print_line("ArtIndex: no picture index; objects take default sizes");
}

PictureInfo ArtIndex::picture(const std::string& res_path) {
    Cache& c = cache();
    if (!c.loaded) reload();
    PictureInfo info;
    const mv::Variant& e = c.index[res_path];
    if (!e.is_dict()) {
        // insert().second is true only the first time a path is added. Without any index nothing
        // is printed here, since reload() has already said so.
        if (c.index.is_dict() && c.reported.insert(res_path).second)
            mv::print_line("ArtIndex: " + res_path + " is not in the picture index");
        return info;
    }
    info.found = true;
    const mv::Variant& size = e["frame_size"];
    if (size.is_array() && size.as_array().size() == 2)
        info.frame_size = {number(size[0], 120, 1, 4096), number(size[1], 42, 1, 4096)};
    // Limited first, then cut to a whole number: 2.9 gives 2 frames.
    info.frames = static_cast<int>(number(e["frames"], 1, 1, 64));
    const mv::Variant& anchor = e["anchor"];
    // Must follow frame_size, as unusable numbers fall back to the bottom centre of that frame:
    // 200 x 80 gives (100, 80).
    if (anchor.is_array() && anchor.as_array().size() == 2)
        info.anchor = {number(anchor[0], info.frame_size.x / 2, -4096, 4096),
                       number(anchor[1], info.frame_size.y, -4096, 4096)};
    const mv::Variant& fp = e["footprint"];
    if (fp.is_array() && fp.as_array().size() == 2) {
        info.footprint_a = static_cast<int>(number(fp[0], 1, 1, 16));
        info.footprint_b = static_cast<int>(number(fp[1], 1, 1, 16));
    }
    return info;
}

}  // namespace miravel
