// The carried object's menu and the info panel drawn as the player sees them, written to the
// build folder (editor-menu.png, editor-info.png) for a look, with a few checks of the pixels.
#include <gtest/gtest.h>

#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "game/zones/ObjectInfo.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/game/zones/EditorFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

using mv::test::pixel_near;

// Also the colour the frame is cleared to, so a pixel of this colour means that nothing was drawn
// there.
const mv::Color kGrass = mv::Color::from_hex("8DB36A");

class EditorPictures : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        renderer = mv::Renderer::create_software(static_cast<int>(kWindow.x), static_cast<int>(kWindow.y));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // renderer.
        ASSERT_TRUE(renderer);
        renderer->make_current();
    }
    // A pond as the game draws it, carried, with its menu out.
    TestPlaceable* pond() {
        auto* o = place("pond", kView, "pond1");
        auto* s = o->get_node_as<mv::Sprite>("Sprite");
        s->set_texture_path("Wetlands/Objects/pond/pond1.png");
        // The sheet is split into three frames before one is chosen; frame 2, counted from zero,
        // is the last.
        s->set_hframes(3);
        s->set_frame(2);
        s->set_offset({0, -32});
        // pick_up clicks the object's origin, which still lies in the 300 by 160 shape, as only
        // the picture was changed. The extra frame after it lets the menu settle before the
        // drawing.
        pick_up(o);
        tree->advance(1.0 / 60.0);
        return o;
    }
    mv::Image frame() {
        // The capture returns the last frame drawn, so the tree has to be drawn first.
        mv::draw_tree(*tree, *renderer, kGrass);
        return renderer->capture_last_frame();
    }
    std::unique_ptr<mv::Renderer> renderer;
};

TEST_F(EditorPictures, TheMenuStandsBesideItsObjectOnACreamCard) {
    TestPlaceable* obj = pond();
    mv::Image img = frame();
    ASSERT_TRUE(mv::save_screenshot(*renderer, mv::test::out_path("editor-menu.png")));
    const mv::Rect2 card = obj->menu->get_screen_rect();
    // The 0.8 is the scale of the menu's holder. A card higher than four scaled buttons leaves
    // room for the fifth.
    ASSERT_GT(card.size.y, 4 * ObjectMenu::buttonsize * 0.8) << "five buttons, one above the other";
    // Between two buttons the card shows: cream, not grass.
    const mv::Control* drop = obj->menu->get_node_as<mv::Control>("DropButton");
    const mv::Rect2 r = drop->get_screen_rect();
    // The sample lies 2 px in from the Drop button's left edge and 1 px below its bottom, in the
    // gap before the next button.
    const mv::Color between = img.get_pixel(static_cast<int>(r.position.x + 2), static_cast<int>(r.end().y + 1));
    EXPECT_GT(between.r, 0.85);
    EXPECT_GT(between.g, 0.85);
    // Each button's face is drawn.
    for (const char* name : {"DropButton", "DelButton", "TurnButton", "MoveButton", "WalkButton"}) {
        const mv::Rect2 b = obj->menu->get_node_as<mv::Control>(name)->get_screen_rect();
        EXPECT_FALSE(pixel_near(img, static_cast<int>(b.center().x), static_cast<int>(b.center().y), kGrass, 20))
            << name;
    }
}

TEST_F(EditorPictures, TheInfoPanelShowsThePictureTextAndBar) {
    TestPlaceable* obj = pond();
    // Hiding the holder takes the menu out of the picture, so it cannot cover the sampled pixels.
    obj->holder->hide();
    auto made = mv::SceneRegistry::make(ObjectInfo::scene);
    auto* info = hud->add_child(std::unique_ptr<ObjectInfo>(static_cast<ObjectInfo*>(made.release())));
    info->setdata("reeds", obj, 5, 16);
    // The panel gets 1.1 seconds of game time before its position and pixels are read.
    run_for(1.1);
    mv::Image img = frame();
    ASSERT_TRUE(mv::save_screenshot(*renderer, mv::test::out_path("editor-info.png")));
    const mv::Rect2 panel = info->get_node_as<mv::Control>("Panel")->get_screen_rect();
    expect_near(panel.center(), kWindow * 0.5, "in the middle of the window", 1.0);
    // The sample is 40 px below the panel's top edge, on its middle line.
    EXPECT_TRUE(pixel_near(img, static_cast<int>(panel.center().x), static_cast<int>(panel.position.y + 40),
                           mv::Color::from_hex("FBF3E4"), 12))
        << "cream paper";
    const mv::Rect2 bar = info->get_node_as<mv::Control>("Panel/Margins/VBox/bottom/HarvBar")->get_screen_rect();
    // Sampled 20 px from the bar's left end; a pixel still in the paper's colour would mean an
    // empty bar.
    EXPECT_FALSE(pixel_near(img, static_cast<int>(bar.position.x + 20), static_cast<int>(bar.center().y),
                            mv::Color::from_hex("FBF3E4"), 12))
        << "the bar's filled part";
}

}  // namespace
