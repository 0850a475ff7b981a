/*
 * Draws the borders of a placement grid's cells, taking the size from the GridSystem that is its
 * direct parent. GridSystem::ready makes it through the scene registry, enter_tree hides it at
 * once, and showgrid and hidegrid then switch it.
 */
#include "game/zones/GridDraw.h"

#include "engine/core/SceneTree.h"
#include "game/zones/GridSystem.h"

namespace miravel {

namespace {
const mv::Color kDarkSlateGray(0x2F / 255.0, 0x4F / 255.0, 0x4F / 255.0, 1.0);
}

void GridDraw::register_scene() {
    mv::SceneRegistry::add(GridSystem::overlayscene, [] { return std::make_unique<GridDraw>(); });
}

void GridDraw::enter_tree() { hide(); }

std::vector<std::pair<mv::Vector2, mv::Vector2>> GridDraw::lines() const {
    std::vector<std::pair<mv::Vector2, mv::Vector2>> out;
    auto* grid = dynamic_cast<const GridSystem*>(get_parent());
    if (!grid) return out;
    // The loops include both ends, so a grid of 12 by 14 cells gives 13 + 15 = 28 segments, the
    // outer border among them.
    const double u = GridSystem::cell * grid->gridx, v = GridSystem::cell * grid->gridy;
    for (int i = 0; i <= grid->gridx; ++i)
        out.emplace_back(GridSystem::orthoTOdim({GridSystem::cell * i, 0}),
                         GridSystem::orthoTOdim({GridSystem::cell * i, v}));
    for (int j = 0; j <= grid->gridy; ++j)
        out.emplace_back(GridSystem::orthoTOdim({0, GridSystem::cell * j}),
                         GridSystem::orthoTOdim({u, GridSystem::cell * j}));
    return out;
}

void GridDraw::draw(mv::DrawContext& ctx) {
    for (const auto& [a, b] : lines()) ctx.draw_line(a, b, kDarkSlateGray, 1.0);
}

}  // namespace miravel
