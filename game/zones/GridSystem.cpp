/*
 * Converts between screen pixels and a square lattice in grid units, and builds what a zone needs
 * on top of that lattice. makezonegrids turns the layouts of a zone into nodes; once such a node
 * is ready, it builds its culture zone, brown spots and overlay from gridx and gridy, so both must
 * be set before the grid enters the tree. Snapping, cell lookup and zone checks all go through
 * dimTOortho. The marker functions are static and work on a holder node passed in by the caller.
 */
#include "game/zones/GridSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "game/core/GameState.h"

namespace miravel {

namespace {

// Cells a point lies in. The nudge keeps lattice points that went through a
// division from falling into the cell before their own.
double cellfloor(double units) { return std::floor(units / GridSystem::cell + 1e-9); }

// As a count from 1; a position from bad data (not finite, or far off) lands outside every grid.
int cellnumber(double units) {
    // A position of 0 to just under 60 units gives 1, 60 gives 2 and -1 gives 0. The range test is
    // written negated so that NaN, which fails both comparisons, also returns 0; it must come
    // before the cast, which is undefined for values an int cannot hold.
    const double f = cellfloor(units);
    if (!(f > -1e9 && f < 1e9)) return 0;
    return static_cast<int>(f) + 1;
}

// Brown spot patches are three cells long and one deep.
constexpr double kPatchLength = 180.0;

// A draw of 1 mirrors sideways, 2 upside down and 3 both ways; other values leave the picture
// unmirrored.
void mirror(mv::Sprite* sprite, int draw) {
    if (!sprite) return;
    sprite->set_flip_h(draw == 1 || draw == 3);
    sprite->set_flip_v(draw == 2 || draw == 3);
}

}  // namespace

GridSystem::GridSystem(std::string name) : mv::Node2D(std::move(name)) {}

// x = u - v, y = 0.35 (u + v); written as 7 / 20 so lattice points come out exact.
Vector2 GridSystem::orthoTOdim(Vector2 p) { return Vector2(p.x - p.y, (p.x + p.y) * 7.0 / 20.0); }

// u = x / 2 + y / 0.7, v = -x / 2 + y / 0.7.
Vector2 GridSystem::dimTOortho(Vector2 p) {
    // The exact inverse of the projection: pixel (60, 21) gives y = 30 and so grid point (60, 0),
    // one cell along the first axis.
    const double y = p.y * 10.0 / 7.0;
    return Vector2(p.x / 2.0 + y, -p.x / 2.0 + y);
}

// Moves a point to the top corner of its cell: pixel (70, 50) is about (106.4, 36.4) in grid
// units, floors to (60, 0) and returns as (60, 21). No grid position enters here, so a point in
// the parent's space has to be made relative to the grid first, as gridcoords does.
Vector2 GridSystem::dimsnap(Vector2 p) {
    Vector2 g = dimTOortho(p);
    return orthoTOdim(Vector2(cellfloor(g.x) * cell, cellfloor(g.y) * cell));
}

GridCell GridSystem::gridcoords(Vector2 p) const {
    Vector2 g = dimTOortho(p - get_position());
    return GridCell{cellnumber(g.x), cellnumber(g.y)};
}

// The flip mirrors the local point before the object's position is added, so the object turns
// about its own origin. An empty list of points passes.
bool GridSystem::checkzone(Vector2 object_position, const std::vector<Vector2>& points, bool flip) const {
    for (Vector2 p : points) {
        if (flip) p.x = -p.x;
        GridCell c = gridcoords(p + object_position);
        if (c.column < 1 || c.row < 1 || c.column > gridx || c.row > gridy) return false;
    }
    return true;
}

std::vector<Vector2> GridSystem::culturecorners() const {
    const double u = cell * gridx, v = cell * gridy;
    return {Vector2(), orthoTOdim(Vector2(u, 0)), orthoTOdim(Vector2(u, v)), orthoTOdim(Vector2(0, v))};
}

void GridSystem::ready() {
    // A grid made hidden stays bare: nothing on it can be placed.
    if (!is_visible()) return;
    // The search accepts names that carry a prefix or suffix around "wetlandgrid", so a numbered
    // grid joins the group too.
    if (name().find("wetlandgrid") != std::string::npos) add_to_group("wetlandgrid");

    // The area is complete before anything can query it, so no frame passes without it.
    auto zone = std::make_unique<mv::Area2D>("Culturezone");
    zone->set_monitoring(false);  // objects look for it, it looks for nothing
    zone->set_input_pickable(false);
    zone->create_child<mv::CollisionShape2D>("CollisionShape2D", mv::Shape2D::convex_polygon(culturecorners()));
    zone->add_to_group("culturezone");
    add_child(std::move(zone));

    brownspotgen();

    // The overlay has to be a direct child because GridDraw reads its size from its parent. The
    // reference is taken before ownership moves to the tree; if no overlay was made, it stays
    // empty and showgrid and hidegrid do nothing.
    if (auto overlay = mv::SceneRegistry::make(overlayscene)) {
        overlay->set_name("Griddraw");
        if (auto* drawn = dynamic_cast<mv::Node2D*>(overlay.get())) overlay_ = drawn;
        add_child(std::move(overlay));
    }
}

void GridSystem::showgrid() {
    if (auto* o = overlay_.get()) o->show();
}

void GridSystem::hidegrid() {
    if (auto* o = overlay_.get()) o->hide();
}

void GridSystem::deletegrid() {
    hide();
    queue_free();
}

void GridSystem::brownspotgen() {
    if (!has_gamestate()) return;
    // A 2D node, not a plain one, so the layer can be hidden while it is built.
    auto* layer = create_child<mv::Node2D>("Brownspots");
    // While the layer is hidden, Brownspot::checkwaterpresence returns early, so half-built rows
    // do not react to water. Each way out below must therefore show the layer again.
    layer->hide();
    if (!mv::SceneRegistry::has(brownspotscene)) {
        static bool said = false;  // once a run, not once a grid
        if (!said) mv::print_line(std::string("brownspotgen: no scene ") + brownspotscene + "; grids have no brown spots");
        said = true;
        layer->show();
        return;
    }
    GameState& gs = gamestate();
    const bool mangrove = gs.location == "mangrove";
    const mv::Color tint = spottint(gs.location);
    // Whole patches only, as each is three cells long: 12 columns give four patches in a row, and
    // 14 would as well.
    const int per_row = gridx / 3;
    for (int row = 0; row < gridy; ++row) {
        double u = 0.0;
        const double v = cell * row;
        for (int k = 0; k < per_row; ++k) {
            auto made = mv::SceneRegistry::make(brownspotscene);
            auto* spot = dynamic_cast<mv::Node2D*>(made.get());
            if (!spot) {
                mv::print_line("brownspotgen: the brown spot scene is not a 2D node");
                layer->show();
                return;
            }
            layer->add_child(std::move(made));
            spot->set_owner(layer);
            auto* picture = spot->get_node_as<mv::Sprite>("SpotTexture");
            const int t = 1 + gs.diceroll(3);
            // A t of 1 keeps the picture the scene came with, while 2 to 4 pick entries 0 to 2 of
            // the table, so t must not exceed 4.
            if (picture && t > 1) {
                static const char* const patches[] = {"Wetlands/Brownspots/brownpatchA.png",
                                                      "Wetlands/Brownspots/brownpatchB.png",
                                                      "Wetlands/Brownspots/brownpatchC.png"};
                picture->set_texture_path(patches[t - 2]);
            }
            if (picture) picture->set_modulate(tint);
            spot->add_to_group("brownspots");
            spot->set_position(orthoTOdim(Vector2(u, v)));
            const int s = 1 + gs.diceroll(2);
            // An s of 1 gives 0.5, raised to 0.8; 2 gives 1.0; 3 gives 1.5, cut to 1.2. The same
            // factor sets the step to the next patch, 144 to 216 units, so neighbours lie end to
            // end whatever their sizes.
            const double scale = std::clamp(s * 0.5, 0.8, 1.2);
            spot->set_scale(spot->get_scale() * scale);
            u += kPatchLength * scale;
            mirror(picture, 1 + gs.diceroll(3));
            auto* cracks = spot->get_node_as<mv::Sprite>("CrackTexture");
            if (mangrove) {
                if (cracks) cracks->hide();
            } else {
                mirror(cracks, 1 + gs.diceroll(3));
            }
        }
    }
    layer->show();
}

// ---------------------------------------------------------------- cell markers

CellMark GridSystem::cellmark(bool placeable, bool overwater, bool is_pond) {
    // A blocked spot wins over water, and a pond on water still counts as Free.
    if (!placeable) return CellMark::NotFree;
    return overwater && !is_pond ? CellMark::Watered : CellMark::Free;
}

mv::Color GridSystem::markertint(CellMark mark) {
    const char* hex = mark == CellMark::Free ? "BED698" : mark == CellMark::Watered ? "74c7d4" : "FC6E5B";
    mv::Color c = mv::Color::from_hex(hex);
    c.a = markeralpha;
    return c;
}

// The 33 px pair with the 12 px lift in makecellmarker: for grid point (0, 0) the marker stands at
// (0, 33) and its picture is centred at (0, 21), the middle of a cell 42 px high. Change one and
// the other must follow.
Vector2 GridSystem::markerposition(Vector2 grid_point) { return dimsnap(grid_point) + Vector2(0, 33); }

std::unique_ptr<mv::Node2D> GridSystem::makecellmarker(Vector2 grid_point) {
    std::unique_ptr<mv::Node2D> marker;
    if (mv::Files::res_exists(cellpicture)) {
        auto cellsprite = std::make_unique<mv::Sprite>("gridcell", mv::Texture::load(cellpicture));
        cellsprite->set_offset(Vector2(0, -12));  // centred 12 px above the marker: on its cell
        marker = std::move(cellsprite);
    } else {
        // Until the picture exists: the cell's own rhombus (its top corner is 33 px up).
        marker = std::make_unique<mv::Polygon2D>(
            "gridcell",
            std::vector<Vector2>{Vector2(0, -33), Vector2(60, -12), Vector2(0, 9), Vector2(-60, -12)},
            mv::Color(1, 1, 1, 1));
    }
    marker->set_position(markerposition(grid_point));
    return marker;
}

// Old markers are taken out and destroyed at once rather than queued, so the tint at the end meets
// only the new ones.
void GridSystem::makecellmarkers(mv::Node* holder, const std::vector<Vector2>& points, CellMark mark) {
    if (!holder) return;
    while (holder->get_child_count() > 0) holder->remove_child(holder->get_child(-1)).reset();
    for (Vector2 p : points) holder->add_child(makecellmarker(p));
    tintmarkers(holder, mark);
}

void GridSystem::tintmarkers(mv::Node* holder, CellMark mark) {
    if (!holder) return;
    const mv::Color c = markertint(mark);
    for (mv::Node* n : holder->get_children())
        if (auto* item = dynamic_cast<mv::CanvasItem*>(n)) item->set_modulate(c);
}

mv::Color GridSystem::spottint(const std::string& location) {
    if (location == "billabong") return mv::Color::from_hex("#fe9370");
    if (location == "mangrove") return mv::Color::from_hex("#5e896b");
    return mv::Color::from_hex("#b59b77");
}

// ---------------------------------------------------------------- zone grids

std::vector<GridSystem::Layout> GridSystem::zonegrids(const std::string& location) {
    if (location == "home") return {{12, 14, {2700, 621}}, {18, 8, {300, 2175}}, {12, 6, {120, 2532}}};
    if (location == "billabong") return {{12, 8, {2460, 1629}}, {22, 12, {1560, 1692}}, {24, 8, {900, 2007}}};
    if (location == "mangrove") return {{12, 16, {1014, 118}}, {20, 8, {896, 1798}}, {20, 16, {1676, 1357}}};
    return {};
}

// The name matters: ready puts the grid in its group by it. Size and position are set while the
// grid is still outside the tree.
std::unique_ptr<GridSystem> GridSystem::make(const Layout& layout) {
    auto grid = std::make_unique<GridSystem>("wetlandgrid");
    grid->gridx = layout.gridx;
    grid->gridy = layout.gridy;
    grid->set_position(layout.position);
    return grid;
}

std::vector<GridSystem*> GridSystem::makezonegrids(mv::Node* parent, const std::string& location) {
    std::vector<GridSystem*> made;
    if (!parent) return made;
    const auto layouts = zonegrids(location);
    if (layouts.empty()) mv::print_line("makezonegrids: unknown zone " + location);
    for (const Layout& layout : layouts) {
        GridSystem* grid = parent->add_child(make(layout));
        // The list is only appended to, and a game state must exist by now, unlike in
        // brownspotgen, which checks for one.
        gamestate().wetlandgrids.push_back(grid);
        made.push_back(grid);
    }
    return made;
}

}  // namespace miravel
