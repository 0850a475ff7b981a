/*
 * Converts footprints counted in cells to pixels through GridSystem::orthoTOdim, and hangs a
 * picture by its anchor.
 */
#include "game/zones/Footprint.h"

#include "game/zones/GridSystem.h"

namespace miravel::footprint {

// Corners run bottom, right, top, left. With grow -12 each side moves in by 12 units, so an `a`
// side measures cell * a - 24.
std::vector<mv::Vector2> outline(int a, int b, double grow) {
    const double u0 = grow, v0 = grow;  // the origin corner, pushed out along both axes
    const double u1 = -GridSystem::cell * a - grow, v1 = -GridSystem::cell * b - grow;
    return {GridSystem::orthoTOdim({u0, v0}), GridSystem::orthoTOdim({u0, v1}), GridSystem::orthoTOdim({u1, v1}),
            GridSystem::orthoTOdim({u1, v0})};
}

std::vector<mv::Vector2> cellpoints(int a, int b) {
    std::vector<mv::Vector2> out;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            const mv::Vector2 c = GridSystem::orthoTOdim({-GridSystem::cell * (i + 0.5), -GridSystem::cell * (j + 0.5)});
            out.push_back(c + mv::Vector2(0, -1));
        }
    return out;
}

mv::Vector2 centre(int a, int b) {
    return GridSystem::orthoTOdim({-GridSystem::cell * a / 2.0, -GridSystem::cell * b / 2.0});
}

// Centring must be off for the offset to count from the top left: anchor (60, 90) gives offset
// (-60, -90).
void showpicture(mv::Sprite& sprite, const std::string& path, const PictureInfo& info) {
    sprite.set_texture_path(path);
    sprite.set_centered(false);
    sprite.set_hframes(info.frames);
    sprite.set_offset(mv::Vector2(-info.anchor.x, -info.anchor.y));
}

}  // namespace miravel::footprint
