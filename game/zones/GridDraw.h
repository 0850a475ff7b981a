// The lattice overlay of a placement grid (scene "Wetlands/griddraw"): thin lines over
// every cell border, shown while the editor is open. It reads the size from its grid.
#pragma once

#include <utility>
#include <vector>

#include "engine/render/Node2D.h"

namespace miravel {

class GridDraw : public mv::Node2D {
public:
    explicit GridDraw(std::string name = "Griddraw") : mv::Node2D(std::move(name)) {}

    static void register_scene();

    // The segments drawn, relative to the grid's origin; none outside a grid.
    std::vector<std::pair<mv::Vector2, mv::Vector2>> lines() const;

    void enter_tree() override;
    void draw(mv::DrawContext& ctx) override;
};

}  // namespace miravel
