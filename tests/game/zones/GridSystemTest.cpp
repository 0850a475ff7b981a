/*
 * Checks the slanted building grid, from its bare arithmetic up to the pixels of its overlay.
 * Points are written in grid units, 60 to a cell, and projected to pixels from the grid's origin;
 * snapping, cell numbers and the inside test all rest on that projection and its inverse. The
 * first tests need no scene, while the GridTest ones call build() first and add grids to the
 * background node, where they make their culture zone, overlay and brown spots on entering the
 * tree. The grids share the game state's location and wetlandgrids list. Overlap results and freed
 * nodes are looked at only after a frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Console.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "game/zones/GridDraw.h"
#include "game/zones/GridSystem.h"
#include "tests/game/GameSceneFixture.h"

using namespace miravel;
using miravel::test::expect_near;
using miravel::test::GameSceneFixture;

namespace {

// Pixel point of grid units (u, v) from a grid's origin.
Vector2 at(const GridSystem& g, double u, double v) { return g.get_position() + GridSystem::orthoTOdim({u, v}); }

// Until the brown spot scene of the zone objects exists, one with the named children.
void ensure_brownspot_scene() {
    if (mv::SceneRegistry::has(GridSystem::brownspotscene)) return;
    mv::SceneRegistry::add(GridSystem::brownspotscene, [] {
        auto spot = std::make_unique<mv::Area2D>("brownspot");
        spot->create_child<mv::Sprite>("SpotTexture");
        spot->create_child<mv::Sprite>("CrackTexture");
        return spot;
    });
}

}  // namespace

// The projection is x = u - v and y = 0.35 (u + v). For (720, 840) that gives x = -120 and y =
// 0.35 * 1560 = 546. The function and the transform are both checked, so that they cannot drift
// apart.
TEST(GridArithmetic, ProjectionMapsCellCornersAndInvertsExactly) {
    struct Case { Vector2 grid, pixel; };
    const Case cases[] = {
        {{0, 0}, {0, 0}},        {{60, 0}, {60, 21}},        {{0, 60}, {-60, 21}},
        {{60, 60}, {0, 42}},     {{720, 840}, {-120, 546}},  {{-60, 0}, {-60, -21}},
        {{1440, 960}, {480, 840}},
    };
    for (const Case& c : cases) {
        expect_near(GridSystem::orthoTOdim(c.grid), c.pixel, "orthoTOdim");
        expect_near(GridSystem::orthodim().xform(c.grid), c.pixel, "orthodim", 1e-9);
        // Lattice points come back exactly: snapping must not push them into a neighbour cell.
        Vector2 back = GridSystem::dimTOortho(c.pixel);
        // Compared without tolerance: a result a hair below 60 would floor to 0 and land in the
        // cell before.
        EXPECT_EQ(back.x, c.grid.x);
        EXPECT_EQ(back.y, c.grid.y);
    }
}

// The point goes back to grid units, each unit is floored to a multiple of 60, and the result is
// projected again. For (-1, 0) the units are (-0.5, 0.5), which floor to (-60, 0) and come out as
// (-60, -21). Flooring, not rounding towards zero, keeps this right on the negative side.
TEST(GridArithmetic, DimsnapFloorsToTheLatticeThroughTheOrigin) {
    struct Case { Vector2 in, out; };
    const Case cases[] = {
        {{59, 20}, {60, -21}},    // (58.07, -0.93) in grid units: v floors to -60
        {{0, 21}, {0, 0}},        // centre of the first cell
        {{0, 41.9}, {0, 0}},      // just above the bottom corner
        {{0, 42}, {0, 42}},       // the bottom corner is the next lattice point
        {{-1, 0}, {-60, -21}},    // just left of the origin
        {{120, 42}, {120, 42}},   // lattice points stay put
        {{-480, 1218}, {-480, 1218}},
    };
    for (const Case& c : cases) {
        Vector2 got = GridSystem::dimsnap(c.in);
        expect_near(got, c.out, "dimsnap " + mv::Variant(c.in).to_string());
        // Snapping a snapped point must not move it, or an object would creep each time it is
        // picked up and dropped.
        expect_near(GridSystem::dimsnap(got), got, "snap twice");
    }
}

TEST(GridArithmetic, CellMarkTintsFollowPlacementAndWater) {
    struct Case { bool placeable, water, pond; CellMark mark; const char* hex; };
    // A spot that is not free wins over water, and a pond never gets the watered mark: it shows
    // plain Free even where there is water.
    const Case cases[] = {
        {true, false, false, CellMark::Free, "bed698"},   {true, true, false, CellMark::Watered, "74c7d4"},
        {true, true, true, CellMark::Free, "bed698"},     {false, false, false, CellMark::NotFree, "fc6e5b"},
        {false, true, false, CellMark::NotFree, "fc6e5b"},
    };
    for (const Case& c : cases) {
        CellMark m = GridSystem::cellmark(c.placeable, c.water, c.pond);
        EXPECT_EQ(m, c.mark);
        mv::Color tint = GridSystem::markertint(m);
        EXPECT_EQ(tint.to_hex(), c.hex);
        EXPECT_DOUBLE_EQ(tint.a, 0.5);
    }
    // A marker sits at the snapped point, 33 px down.
    auto marker = GridSystem::makecellmarker({0, -22});
    // (0, -22) is about (-31.4, -31.4) in grid units, which floors to (-60, -60), the pixel point
    // (0, -42). Adding 33 gives -9.
    expect_near(marker->get_position(), {0, -9}, "marker of the default grid point");
    mv::Node2D holder;
    GridSystem::makecellmarkers(&holder, {Vector2(30, 10), Vector2(-30, 10), Vector2(0, -22)}, CellMark::Free);
    GridSystem::makecellmarkers(&holder, {Vector2(90, 10), Vector2(-30, 10)}, CellMark::NotFree);
    // The first call made three markers and the second asks for two. Five here would mean that the
    // old ones were kept.
    ASSERT_EQ(holder.get_child_count(), 2u) << "the old markers go";
    expect_near(dynamic_cast<mv::Node2D*>(holder.get_child(0))->get_position(),
                GridSystem::dimsnap({90, 10}) + Vector2(0, 33), "first marker");
    for (mv::Node* n : holder.get_children())
        EXPECT_EQ(dynamic_cast<mv::CanvasItem*>(n)->get_modulate(), GridSystem::markertint(CellMark::NotFree));
    // Tinting recolours the markers already there; none are made or moved.
    GridSystem::tintmarkers(&holder, CellMark::Watered);
    for (mv::Node* n : holder.get_children())
        EXPECT_EQ(dynamic_cast<mv::CanvasItem*>(n)->get_modulate(), GridSystem::markertint(CellMark::Watered));
}

using GridTest = GameSceneFixture;

TEST_F(GridTest, CheckzoneRefusesEveryPointOutsideTheGridAndOnItsFarEdges) {
    build();
    // Twelve by fourteen cells make 720 by 840 grid units, the limits used in the cases below.
    GridSystem* g = bg->add_child(GridSystem::make({12, 14, {2700, 621}}));
    // Small against a cell of 60 units, yet far above rounding error, so a point this far from an
    // edge is clearly on one side of it.
    const double eps = 1e-3;
    struct Case { double u, v; GridCell cell; bool inside; };
    // Cells count from 1, and the near edges belong to the grid while the far ones do not. For u =
    // -300 the cell is floor(-5) + 1 = -4: coordinates outside are reported as they are, not
    // clamped to the grid.
    const Case cases[] = {
        {0, 0, {1, 1}, true},           {60 - eps, 0, {1, 1}, true},      {60, 0, {2, 1}, true},
        {0, 60, {1, 2}, true},          {720 - eps, 840 - eps, {12, 14}, true},
        {720, 0, {13, 1}, false},       {0, 840, {1, 15}, false},         {720, 840, {13, 15}, false},
        {-eps, 0, {0, 1}, false},       {0, -eps, {1, 0}, false},         {-300, 400, {-4, 7}, false},
    };
    for (const Case& c : cases) {
        const Vector2 p = at(*g, c.u, c.v);
        EXPECT_EQ(g->gridcoords(p), c.cell) << c.u << ", " << c.v;
        // The same point as an object position with the point (0, 0), and as a local point.
        EXPECT_EQ(g->checkzone(p, {Vector2()}), c.inside) << c.u << ", " << c.v;
        // The position is moved back by the same offset that the point adds, so both calls test
        // one spot.
        EXPECT_EQ(g->checkzone(p - Vector2(30, -22), {Vector2(30, -22)}), c.inside) << c.u << ", " << c.v;
    }
    // Every point must be in: one outside refuses the whole object.
    const Vector2 centre = at(*g, 360, 420);
    // Around the middle of the grid, all three points of a typical footprint stay well inside.
    EXPECT_TRUE(g->checkzone(centre, {Vector2(0, -22), Vector2(60, 0), Vector2(-60, 0)}));
    EXPECT_FALSE(g->checkzone(centre, {Vector2(0, -22), Vector2(0, 2000)}));
    // Positions from a damaged record are refused, not wrapped into the grid.
    for (Vector2 bad : {Vector2(NAN, 0), Vector2(1e300, 1e300), Vector2(-1e300, 5), Vector2(INFINITY, 0)})
        EXPECT_FALSE(g->checkzone(bad, {Vector2(0, -22)})) << bad.x;
}

TEST_F(GridTest, FlipMirrorsThePointsBeforeTheTest) {
    build();
    GridSystem* g = bg->add_child(GridSystem::make({2, 2, {0, 0}}));
    // (30, -22) mirrored is (-30, -22): from (30, 30) only the mirrored point is inside,
    // from (-30, 30) only the plain one.
    EXPECT_FALSE(g->checkzone({30, 30}, {Vector2(30, -22)}, false));
    // Mirrored, the tested point is (30 - 30, 30 - 22) = (0, 8), about (11.4, 11.4) in grid units
    // and inside. Unmirrored it is (60, 8), where v is about -18.6 and so outside.
    EXPECT_TRUE(g->checkzone({30, 30}, {Vector2(30, -22)}, true));
    EXPECT_TRUE(g->checkzone({-30, 30}, {Vector2(30, -22)}, false));
    EXPECT_FALSE(g->checkzone({-30, 30}, {Vector2(30, -22)}, true));
}

TEST_F(GridTest, ZoneGridsJoinTheGroupListAndOfferTheirCultureZoneToOverlaps) {
    build();
    gamestate().location = "billabong";
    // The grids belong to the tree; the returned pointers and the game state's list must name the
    // same ones in the same order.
    auto grids = GridSystem::makezonegrids(bg, "billabong");
    ASSERT_EQ(grids.size(), 3u);
    ASSERT_EQ(gamestate().wetlandgrids.size(), 3u);
    const char* names[] = {"wetlandgrid", "wetlandgrid2", "wetlandgrid3"};
    const int sizes[][2] = {{12, 8}, {22, 12}, {24, 8}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(gamestate().wetlandgrids[i].get(), grids[i]);
        EXPECT_EQ(grids[i]->name(), names[i]);
        EXPECT_TRUE(grids[i]->is_in_group("wetlandgrid"));
        EXPECT_EQ(grids[i]->gridx, sizes[i][0]);
        EXPECT_EQ(grids[i]->gridy, sizes[i][1]);
        auto* zone = grids[i]->get_node_as<mv::Area2D>("Culturezone");
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->is_in_group("culturezone"));
        ASSERT_NE(grids[i]->get_node("Griddraw"), nullptr);
        ASSERT_NE(grids[i]->get_node("Brownspots"), nullptr);
    }
    // A placement area dropped on the second grid finds that grid through one overlap query.
    auto* probe = bg->create_child<mv::Area2D>("probe");
    probe->create_child<mv::CollisionShape2D>("shape", mv::Shape2D::rectangle({20, 20}));
    // The second grid spans 1320 by 720 units, so (600, 300) lies well inside it, in cell (11, 6).
    probe->set_position(at(*grids[1], 600, 300));
    // The overlap list is only brought up to date by a frame, so one is run after each move of the
    // probe.
    frames(1);
    std::vector<std::string> found;
    for (mv::Area2D* a : probe->get_overlapping_areas())
        if (a->is_in_group("culturezone")) found.push_back(a->get_parent()->name());
    // Comparing the whole list also shows that neither neighbouring grid's zone reaches this spot
    // and that the zone is found once.
    EXPECT_EQ(found, std::vector<std::string>{"wetlandgrid2"});
    // The zone's corners are the grid's, so just past the far corner nothing is found.
    probe->set_position(at(*grids[1], 22 * 60 + 40, 12 * 60 + 40));
    frames(1);
    for (mv::Area2D* a : probe->get_overlapping_areas()) EXPECT_FALSE(a->is_in_group("culturezone"));
}

TEST_F(GridTest, UnknownZoneMakesNoGridsAndSaysSo) {
    build();
    // The capture has to exist before the call whose message it should catch.
    mv::ConsoleCapture console;
    EXPECT_TRUE(GridSystem::makezonegrids(bg, "moon").empty());
    EXPECT_TRUE(console.contains("unknown zone moon"));
    EXPECT_TRUE(gamestate().wetlandgrids.empty());
}

TEST_F(GridTest, AHiddenGridStaysBare) {
    build();
    auto grid = GridSystem::make({12, 6, {120, 2532}});
    // Hidden before it enters the tree, which is when a visible grid would make its children and
    // join its group.
    grid->hide();
    GridSystem* g = bg->add_child(std::move(grid));
    EXPECT_EQ(g->get_child_count(), 0u);
    EXPECT_FALSE(g->is_in_group("wetlandgrid"));
    EXPECT_TRUE(tree->get_nodes_in_group("culturezone").empty());
}

TEST_F(GridTest, DeleteFreesTheGridAtTheEndOfTheFrame) {
    build();
    GridSystem::makezonegrids(bg, "home");
    tree->call_group_as<GridSystem>("wetlandgrid", [](GridSystem* g) { g->deletegrid(); });
    for (auto& ref : gamestate().wetlandgrids) {
        // deletegrid only hides the grid and queues it, so the reference still holds until the
        // frame ends. After that the references in the list turn empty by themselves, but the
        // entries stay.
        ASSERT_TRUE(ref);
        EXPECT_FALSE(dynamic_cast<GridSystem*>(ref.get())->is_visible());
    }
    frames(1);
    for (auto& ref : gamestate().wetlandgrids) EXPECT_FALSE(ref);
    EXPECT_TRUE(tree->get_nodes_in_group("culturezone").empty());
    EXPECT_TRUE(tree->get_nodes_in_group("brownspots").empty());
}

TEST_F(GridTest, BrownSpotsFillEveryRowWithWholePatches) {
    ensure_brownspot_scene();
    build();
    struct Case { const char* zone; int gridx, gridy; };
    const Case cases[] = {{"billabong", 22, 12}, {"home", 12, 14}, {"mangrove", 20, 16}};
    for (const Case& c : cases) {
        // The location is set before the grid is made, because tint and cracks follow the zone and
        // are set as the spots are built.
        gamestate().location = c.zone;
        GridSystem* g = bg->add_child(GridSystem::make({c.gridx, c.gridy, {500, 500}}));
        auto* layer = g->get_node_as<mv::Node2D>("Brownspots");
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->is_visible());
        // A patch is three cells wide before scaling, and the integer division leaves out the
        // rest: 22 cells give 7 patches per row, and 12 rows give 84 in all.
        const int per_row = c.gridx / 3;
        ASSERT_EQ(static_cast<int>(layer->get_child_count()), per_row * c.gridy) << c.zone;
        std::set<double> scales;
        for (int row = 0; row < c.gridy; ++row) {
            // Each row starts again at the edge, and a patch begins where the one before it ends.
            // With scales 0.8 and 1.2 the second patch starts at 144 and the third at 360.
            double u = 0;
            for (int k = 0; k < per_row; ++k) {
                // The children are expected row by row, so the index is row times patches per row
                // plus the place in the row.
                auto* spot = dynamic_cast<mv::Node2D*>(layer->get_child(row * per_row + k));
                ASSERT_NE(spot, nullptr);
                EXPECT_TRUE(spot->is_in_group("brownspots"));
                expect_near(spot->get_position(), GridSystem::orthoTOdim({u, 60.0 * row}), c.zone, 1e-6);
                const double s = spot->get_scale().x;
                scales.insert(s);
                u += 180 * s;
                auto* picture = spot->get_node_as<mv::Sprite>("SpotTexture");
                EXPECT_EQ(picture->get_modulate(), GridSystem::spottint(c.zone));
                auto* cracks = spot->get_node_as<mv::Sprite>("CrackTexture");
                // The mangrove's spots show no cracks; the other two zones' do.
                EXPECT_EQ(cracks->is_visible(), std::string(c.zone) != "mangrove") << c.zone;
            }
        }
        for (double s : scales) EXPECT_TRUE(s == 0.8 || s == 1.0 || s == 1.2) << s;
        // At least 56 patches are made per zone, so a single scale throughout would mean that the
        // choice is not being made.
        EXPECT_GT(scales.size(), 1u) << "scales are drawn";
        g->deletegrid();
        frames(1);
    }
}

TEST_F(GridTest, OverlayStartsHiddenAndDrawsTheLatticeWhenShown) {
    build();
    auto r = mv::Renderer::create_software(400, 300);
    ASSERT_NE(r, nullptr);
    r->make_current();
    // Without a current camera a world position is its own pixel position, so the grid's origin is
    // looked for at pixel (100, 50).
    camera->clear_current();  // world drawn as it lies
    GridSystem* g = bg->add_child(GridSystem::make({2, 3, {100, 50}}));
    // This grid was made alone and not through makezonegrids, so it is listed by hand for the
    // showgrid loop below.
    gamestate().wetlandgrids.push_back(g);
    auto* overlay = g->get_node_as<GridDraw>("Griddraw");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->is_visible());

    auto lines = overlay->lines();
    // Two by three cells need three lines across one direction and four across the other, as both
    // borders are drawn. The first runs along v at u = 0, the last along u at v = 180.
    ASSERT_EQ(lines.size(), 3u + 4u);
    expect_near(lines.front().second, GridSystem::orthoTOdim({0, 180}), "first line");
    expect_near(lines.back().first, GridSystem::orthoTOdim({0, 180}), "last line");
    expect_near(lines.back().second, GridSystem::orthoTOdim({120, 180}), "last line");

    const mv::Color slate = mv::Color::from_hex("2F4F4F");
    // Some pixel near the middle of the first border line is slate grey.
    auto slate_near = [&](const mv::Image& img, Vector2 p) {
        // A 3 by 3 block is searched, since rasterising may put a thin line one pixel beside its
        // exact course.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.get_pixel(int(p.x) + dx, int(p.y) + dy).to_hex() == slate.to_hex()) return true;
        return false;
    };
    // In pixels this is (160, 71), halfway along the 120 unit border. The cell point below comes
    // out at (100, 71), the centre of the first cell.
    const Vector2 on_line = Vector2(100, 50) + GridSystem::orthoTOdim({60, 0});
    const Vector2 in_cell = Vector2(100, 50) + GridSystem::orthoTOdim({30, 30});
    auto draw = [&] {
        mv::draw_tree(*tree, *r, mv::Color(0, 0, 0, 1));
        return r->capture_last_frame();
    };
    // Looked at before showing, so that slate found later can only come from the overlay.
    EXPECT_FALSE(slate_near(draw(), on_line));
    for (auto& ref : gamestate().wetlandgrids) dynamic_cast<GridSystem*>(ref.get())->showgrid();
    mv::Image shown = draw();
    EXPECT_TRUE(slate_near(shown, on_line));
    // The cell's centre must stay clear: the overlay draws lines and does not fill cells.
    EXPECT_FALSE(slate_near(shown, in_cell));
    g->hidegrid();
    EXPECT_FALSE(slate_near(draw(), on_line));
}
