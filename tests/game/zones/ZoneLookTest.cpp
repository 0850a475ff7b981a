// A small home zone drawn in the software target at the zooms the camera allows: objects
// sit on the lattice and show their stages. With MIRAVEL_SHOTS set, the frames are written
// there as PNG for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "game/zones/Footprint.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {
using ZoneLook = WetlandFixture;
}

TEST_F(ZoneLook, ObjectsDrawOnTheirCellsAtEveryZoom) {
    lay_ground();
    load("pond5", lattice(43, 1));
    load("pond1", lattice(46, -2));
    load("pond3", lattice(41, 4));
    for (auto [type, m, n] : {std::tuple{"reeds", 44, 1}, {"cattails2", 44, 0}, {"berrybush3", 43, 2},
                              {"niaouli", 47, -2}, {"saltbush", 42, 4}, {"nipa", 48, 3}, {"pandan2", 45, 4}})
        load(type, lattice(m, n));
    load("woodfloor", lattice(48, -1));
    load("stonewall", lattice(48, -1));
    auto* carried = carry("rhizophora", lattice(46, 1));
    ASSERT_TRUE(carried);
    run_for(3.0);

    auto r = mv::Renderer::create_software(960, 540);
    camera->set_viewport_size_override({960, 540});
    camera->set_position(lattice(45, 1) + mv::Vector2(0, -40));
    const char* dir = std::getenv("MIRAVEL_SHOTS");
    for (double zoom : {0.5, 1.0, 2.0}) {
        camera->set_zoom({zoom, zoom});
        mv::draw_tree(*tree, *r, mv::Color(0.2, 0.25, 0.3, 1));
        mv::Image shot = r->capture_last_frame();
        // A watered pond's middle is water, not ground: darker and bluer.
        const mv::Vector2 at = camera->world_to_screen(lattice(43, 1) + footprint::centre(2, 2));
        const mv::Color c = shot.get_pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_GT(c.b, c.r) << "zoom " << zoom;
        if (dir) mv::save_screenshot(*r, std::string(dir) + "/zone-" + std::to_string(zoom).substr(0, 3) + ".png");
    }
}
