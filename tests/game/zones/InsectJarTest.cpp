// Insect jars taken out of the inventory into the real game scene, carried with the mouse onto
// a pond's frog seat and dropped there with the menu's button; refused by a seat that holds a
// jar; every way a jar not on a seat goes back to the inventory, exactly once; and the zone
// with its insects and jars drawn for a look.
#include <gtest/gtest.h>

#include "engine/io/EncryptedFile.h"
#include "engine/io/ValueCodec.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/ui/BaseButton.h"
#include "game/zones/InsectJar.h"
#include "game/zones/ObjectMover.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/game/zones/EditorInput.h"
#include "tests/game/zones/InsectFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class JarGame : public InsectGame {
protected:
    void SetUp() override {
        InsectGame::SetUp();
        GameState& gs = gamestate();
        for (int i = 0; i < 3; ++i) gs.inventory.push_back(mv::Array{"flyjar", mv::Dictionary()});
        gs.inventory.push_back(mv::Array{"beetlejar", mv::Dictionary()});
        gs.editoron = true;  // the inventory panel turns edit mode on with a take-out
        lookat((ponds[0]->get_global_position() + ponds[1]->get_global_position()) * 0.5);
    }
    // Out of the inventory from the upper left of the view, flown in.
    InsectJar* takeout(const char* jar = "flyjar") {
        const mv::Vector2 origin = camera->get_screen_center() - mv::Vector2(400, 200);
        InsectJar* j = takeoutjar(jar, origin);
        run_for(0.8);
        return j;
    }
    mv::Vector2 screen(mv::Vector2 world) const { return camera->world_to_screen(world); }
    // Where the pond's frog seat is: the middle of its footprint, a little above the origin.
    mv::Vector2 seat(WetlandObject* pond) const {
        return pond->get_global_position() + pond->get_node_as<mv::Node2D>("InsectPos")->get_position();
    }
    // Pressed on the jar, dragged with the button held to `to` (world), let go.
    void drag(InsectJar* jar, mv::Vector2 to) {
        mv::Vector2 pointer = screen(jar->get_global_position() + mv::Vector2(0, -25));
        sdl::button(true, pointer);
        run_for(0.05);
        ASSERT_TRUE(jar->dragging);
        const mv::Vector2 end = screen(to + mv::Vector2(0, -25));
        for (int step = 1; step <= 4; ++step) {
            const mv::Vector2 next = pointer + (end - pointer) * (1.0 / (5 - step));
            sdl::motion(pointer, next, true);
            pointer = next;
            run_for(0.05);
        }
        sdl::button(false, pointer);
        run_for(0.05);
    }
    void press(InsectJar* jar, const char* button) {
        auto* b = jar->get_node_as<mv::Control>(std::string("Menu/") + button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->is_visible_in_tree()) << button;
        sdl::click(b->get_screen_rect().center());
        run_for(0.05);
    }
public:
    void backbutton(InsectJar* jar);
    void travel(InsectJar* jar);
    void lieandtravel(InsectJar* jar);
    void conflict(InsectJar* jar);
    void returntwice(InsectJar* jar);

protected:
    // Jars of `type` in the save file as it stands.
    int saved(const std::string& type) const {
        GameState& gs = gamestate();
        auto plain = mv::EncryptedFile::read_user(gs.savepath + gs.savefile, gs.save_password);
        if (!plain) return -1;
        auto value = mv::decode_value(*plain);
        if (!value) return -1;
        int n = 0;
        for (const mv::Variant& e : (*value)["inventory"].as_array()) n += e[0].as_string() == type;
        return n;
    }
};

}  // namespace

TEST_F(JarGame, AJarTakenOutIsCarriedAndStillCountsInTheSave) {
    GameState& gs = gamestate();
    InsectJar* jar = takeout();
    ASSERT_NE(jar, nullptr);
    EXPECT_EQ(jar->get_parent()->get_path(), "/root/Game/Level/YSort/Furniture");
    EXPECT_EQ(jar->objecttype, "flyjar");
    EXPECT_EQ(jar->objclass, "insectjar");
    EXPECT_EQ(gs.selectedobject.get(), jar);
    EXPECT_TRUE(gs.objselected);
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_TRUE(jar->get_node_as<mv::CanvasItem>("Menu")->is_visible());
    EXPECT_EQ(jar->get_node_as<mv::Sprite>("Sprite")->get_texture(), mv::Texture::load("Wetlands/Insects/flyjar.png"));
    EXPECT_EQ(jars("flyjar"), 2);
    EXPECT_EQ(gs.jarsout.size(), 1u);
    EXPECT_EQ(saved("flyjar"), 3) << "the take-out saves, and the jar in hand is in that save";
    EXPECT_TRUE(jar->get_node_as<mv::BaseButton>("Menu/DropButton")->is_disabled()) << "over no seat";

    EXPECT_EQ(takeoutjar("dragonjar", {}), nullptr) << "none in the inventory";
    EXPECT_EQ(takeoutjar("fireflyjar", {}), nullptr) << "fireflies stay in storage";
    EXPECT_EQ(gs.inventory.size(), 3u);
    EXPECT_EQ(gs.jarsout.size(), 1u);
}

TEST_F(JarGame, AJarDraggedOntoAPondIsDroppedOnItsSeatAndUsedUp) {
    GameState& gs = gamestate();
    InsectJar* jar = takeout();
    mv::Ref<InsectJar> alive(jar);
    drag(jar, seat(ponds[0]));
    EXPECT_TRUE(jar->placeable);
    EXPECT_EQ(jar->closefurniture.get(), ponds[0]);
    EXPECT_FALSE(jar->get_node_as<mv::BaseButton>("Menu/DropButton")->is_disabled());
    press(jar, "DropButton");
    run_for(0.1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(ponds[0]->insectjar, "flyjar");
    ASSERT_NE(ponds[0]->get_node("insectjar"), nullptr) << "the small jar stands on the seat";
    EXPECT_TRUE(gs.jarsout.empty());
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    EXPECT_TRUE(gs.camdragon);
    EXPECT_EQ(jars("flyjar"), 2);
    gs.savegame(false, true);
    EXPECT_EQ(saved("flyjar"), 2);
    gs.gobillabong.emit();
    settle();
    EXPECT_EQ(jars("flyjar"), 2) << "a jar on a seat is not also given back";

    // The frog that eats it clears the seat.
}

TEST_F(JarGame, ASeatThatHoldsAJarRefusesAnother) {
    GameState& gs = gamestate();
    ponds[0]->insectjar = "beetlejar";
    InsectJar* jar = takeout();
    drag(jar, seat(ponds[0]));
    EXPECT_FALSE(jar->placeable);
    EXPECT_EQ(jar->closefurniture.get(), nullptr);
    EXPECT_TRUE(jar->get_node_as<mv::BaseButton>("Menu/DropButton")->is_disabled());
    EXPECT_EQ(jar->get_node_as<mv::Sprite>("Sprite")->get_self_modulate(), mv::Color(1, 0.8, 0.8, 1));
    jar->_on_PlaceButton_pressed();
    EXPECT_EQ(ponds[0]->insectjar, "beetlejar");
    EXPECT_EQ(gs.jarsout.size(), 1u) << "still in hand";

    // The seat filled between the test and the drop: refused, and the jar is not used up.
    ponds[0]->insectjar = "";
    jar->checkoverlaps();
    ASSERT_TRUE(jar->placeable);
    ponds[0]->insectjar = "cicadajar";
    mv::Ref<InsectJar> alive(jar);
    jar->_on_PlaceButton_pressed();
    run_for(0.1);
    EXPECT_TRUE(alive);
    EXPECT_EQ(ponds[0]->insectjar, "cicadajar");
    EXPECT_EQ(gs.jarsout.size(), 1u);
    EXPECT_FALSE(jar->placeable);

    // The other pond is free.
    drag(jar, seat(ponds[1]));
    EXPECT_TRUE(jar->placeable);
    jar->manualplace();
    EXPECT_EQ(ponds[1]->insectjar, "flyjar");
    EXPECT_TRUE(gs.jarsout.empty());
    EXPECT_EQ(saved("flyjar"), 2);
}

TEST_F(JarGame, WithAPadTheJarFollowsTheCursorAndTheConfirmButtonDropsIt) {
    GameState& gs = gamestate();
    gs.joypadon = true;
    int cursoron = 0;
    gs.padcursorON.connect([&cursoron] { ++cursoron; });
    InsectJar* jar = takeout();
    ASSERT_NE(jar, nullptr);
    EXPECT_TRUE(jar->dragging) << "with a pad the jar comes carried";
    auto* cursor = tree->get_node_as<mv::Node2D>("Game/PadCursor");
    ASSERT_NE(cursor, nullptr);
    cursor->set_global_position(seat(ponds[1]) + jar->dragoffset);
    run_for(0.1);
    EXPECT_NEAR(jar->get_global_position().x, seat(ponds[1]).x, 1);
    EXPECT_TRUE(jar->placeable);
    auto* mover = jar->get_node_as<ObjectMover>("objectmover");
    ASSERT_NE(mover, nullptr);
    mover->_on_object_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));  // as the pad cursor sends it
    run_for(0.1);
    EXPECT_EQ(ponds[1]->insectjar, "flyjar");
    EXPECT_TRUE(gs.jarsout.empty());
    EXPECT_GE(cursoron, 1) << "the pad cursor comes back";
    EXPECT_EQ(saved("flyjar"), 2);
}

TEST_F(JarGame, EveryJarNotOnASeatComesBackOnce) {
    struct Path {
        const char* what;
        void (JarGame::*run)(InsectJar*);
    };
    const Path paths[] = {
        {"its back button", &JarGame::backbutton},
        {"a zone change while carried", &JarGame::travel},
        {"a zone change while it lies in the zone", &JarGame::lieandtravel},
        {"edit mode ended over no seat", &JarGame::conflict},
        {"returned twice over", &JarGame::returntwice},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        GameState& gs = gamestate();
        if (gs.location != "home") {
            gs.gohomezone.emit();
            settle();
            findponds();
            ASSERT_EQ(ponds.size(), 2u);
        }
        gs.editoron = true;
        gs.inventory = mv::Array{mv::Array{"flyjar", mv::Dictionary()}, mv::Array{"caterjar", mv::Dictionary()}};
        InsectJar* jar = takeout("caterjar");
        ASSERT_NE(jar, nullptr);
        mv::Ref<InsectJar> alive(jar);
        (this->*p.run)(jar);
        run_for(0.1);
        EXPECT_FALSE(alive);
        EXPECT_EQ(jars("caterjar"), 1);
        EXPECT_TRUE(gs.jarsout.empty());
        gs.savegame(false, true);
        EXPECT_EQ(saved("caterjar"), 1);
    }
}

// The ways back, one per case above.
void JarGame::backbutton(InsectJar* jar) { press(jar, "InvButton"); }
void JarGame::travel(InsectJar*) {
    gamestate().gobillabong.emit();
    settle();
}
void JarGame::lieandtravel(InsectJar* jar) {
    ponds[0]->objectselected();  // picking up another object lets go of the jar
    ASSERT_NE(gamestate().selectedobject.get(), jar);
    ASSERT_TRUE(jar->isout());
    gamestate().savegame(false, true);
    EXPECT_EQ(saved("caterjar"), 1) << "a save while it lies there keeps it";
    travel(jar);
}
void JarGame::conflict(InsectJar*) {
    gamestate().solveobjconflict();
    run_for(0.1);
}
void JarGame::returntwice(InsectJar* jar) {
    jar->_on_InvButton_pressed();
    jar->_on_InvButton_pressed();
    returnjars();
}

// The home zone with two insects drawn from the home mix on the ponds, a jar on a seat and one
// carried with its menu, drawn at three zooms into the build folder (insects-zoom-0.5.png,
// -1.png, -2.png).
TEST_F(JarGame, InsectsAndJarsAreDrawnOnTheZone) {
    GameState& gs = gamestate();
    run_for(3.0);  // the ponds fill
    Insect* first = putinsect(ponds[0]);
    ASSERT_NE(putinsect(ponds[1]), nullptr);
    auto* sprite = first->get_node_as<mv::Sprite>("Sprite");
    ASSERT_NE(sprite->get_texture(), nullptr);
    EXPECT_EQ(sprite->get_hframes(), Insect::framecount);
    EXPECT_EQ(sprite->get_texture()->width(), 80 * Insect::framecount);
    ASSERT_TRUE(ponds[0]->placeinsect("dragonjar"));
    InsectJar* carried = takeout("beetlejar");
    ASSERT_NE(carried, nullptr);
    carried->set_global_position(seat(ponds[0]) + mv::Vector2(-160, 40));
    run_for(0.7);  // the insects sit, the jar is over no seat
    carried->checkoverlaps();
    EXPECT_FALSE(carried->placeable);
    lookat(seat(ponds[0]) + mv::Vector2(-60, 0));
    EXPECT_EQ(gs.selectedobject.get(), carried);

    auto r = mv::Renderer::create_software(static_cast<int>(kInsectWindow.x), static_cast<int>(kInsectWindow.y));
    ASSERT_TRUE(r);
    for (const char* zoom : {"0.5", "1", "2"}) {
        camera->setzoom(std::stod(zoom));
        camera->set_position(seat(ponds[0]) + mv::Vector2(-60, 0));
        mv::draw_tree(*tree, *r, mv::Color(0.2, 0.25, 0.3, 1));
        ASSERT_TRUE(mv::save_screenshot(*r, mv::test::out_path(std::string("insects-zoom-") + zoom + ".png")));
    }
}
