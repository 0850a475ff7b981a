// A small home zone edited as the player does it: three ponds and six plants loaded from their
// records with the real scenes, picked up, dragged, turned, dropped and sold with SDL mouse
// events at their screen positions and with the pad, the water stages following over
// simulated time and the records written back. The zone is also drawn at three zooms into
// the build folder (zone-zoom-0.5.png, -1.png, -2.png) for a look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "game/core/GameCamera.h"
#include "game/zones/Footprint.h"
#include "game/zones/ObjectInfo.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/game/zones/EditorInput.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

const mv::Vector2 kWindow{1280, 720};

struct Money {
    int64_t amount;
    std::string reason, location;
    bool operator==(const Money&) const = default;
};

// The zone fixture with what the editor needs on top: the game camera, input through the
// engine's path, the GUI, the pad cursor stand-in, edit mode on.
class ZoneEditing : public WetlandFixture {
protected:
    void SetUp() override {
        WetlandFixture::SetUp();
        attach_input();
        mv::Control::set_viewport_size(kWindow);
        mv::Node* game = tree->get_node("Game");
        game->remove_and_free(camera);
        game->get_node("Level/YSort")->create_child<mv::Node2D>("Utilities")->create_child<mv::Node2D>("Spawnpoint")
            ->set_position(lattice(44, 0));
        auto cam = std::make_unique<GameCamera>();
        cam->set_viewport_size_override(kWindow);
        gamecam = game->add_child(std::move(cam));
        camera = gamecam;
        pad = game->add_child(std::make_unique<TestPadCursor>());
        frames(1);
        GameState& gs = gamestate();
        gs.editoron = true;
        gs.gamestatus = "game";
        gs.moneyup.connect([this](int64_t a, const std::string& r, const std::string& l) { money.push_back({a, r, l}); });
    }
    void TearDown() override {
        detach_input();
        mv::Control::clear_viewport_size();
        mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
        WetlandFixture::TearDown();
    }

    // Three ponds, each with a plant beside it, a plant alone and two plants one behind the
    // other on screen. Records H0 .. H8 in this order.
    void build_zone() {
        pondA = wo(load("pond5", lattice(42, 0)));
        plantA = wo(load("reeds", lattice(43, 0)));
        pondB = wo(load("pond1", lattice(46, 3)));
        plantB = wo(load("cattails", lattice(47, 3)));
        pondC = wo(load("pond3", lattice(40, 4)));
        plantC = wo(load("saltbush", lattice(41, 4)));
        lonely = wo(load("berrybush", lattice(47, -4)));
        back = wo(load("nipa", lattice(38, -4)));
        front = wo(load("pandan", lattice(39, -3)));
        for (WetlandObject* o : all()) ASSERT_NE(o, nullptr);
    }
    std::vector<WetlandObject*> all() const {
        return {pondA, plantA, pondB, plantB, pondC, plantC, lonely, back, front};
    }
    static WetlandObject* wo(mv::Node* n) { return dynamic_cast<WetlandObject*>(n); }

    mv::Vector2 screen(mv::Vector2 world) const { return camera->world_to_screen(world); }
    // Where a one-cell pond is clicked: the middle of its cell.
    static mv::Vector2 middle(mv::Vector2 at) { return at + footprint::centre(1, 1); }
    void click(mv::Vector2 window) {
        sdl::click(window);
        run_for(0.2);  // the click arbitration waits 0.1 s
    }
    // A menu button clicked where it shows.
    void press(WetlandObject* obj, const char* button) {
        auto* b = obj->get_node_as<mv::Control>(std::string("Menu/Menu/") + button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->is_visible_in_tree()) << button;
        sdl::click(b->get_screen_rect().center());
        frames(2);
    }
    struct Leg {
        mv::Vector2 to;
        CellMark mark;
        const char* what;
    };
    // Pressed on its cell, moved leg by leg with the button held, then let go. The pointer
    // aims a little below the middle of the cell: the snap floors, and window pixels are whole.
    void drag(WetlandObject* obj, const std::vector<Leg>& legs) {
        mv::Vector2 pointer = screen(middle(obj->get_position()));
        sdl::button(true, pointer);
        ASSERT_TRUE(obj->dragging);
        for (const Leg& leg : legs) {
            const mv::Vector2 next = screen(middle(leg.to) + mv::Vector2(0, 10));
            sdl::motion(pointer, next, true);
            pointer = next;
            frames(3);
            EXPECT_EQ(obj->get_position(), leg.to) << leg.what << ": on the lattice under the pointer";
            EXPECT_EQ(obj->placeable, leg.mark != CellMark::NotFree) << leg.what;
            EXPECT_EQ(mark(obj), GridSystem::markertint(leg.mark)) << leg.what;
        }
        sdl::button(false, pointer);
        EXPECT_FALSE(obj->dragging);
    }
    static mv::Color mark(WetlandObject* obj) {
        mv::Node* cells = obj->get_node("gridcells");
        auto* first = cells && cells->get_child_count() > 0 ? dynamic_cast<mv::CanvasItem*>(cells->get_child(0)) : nullptr;
        return first ? first->get_modulate() : mv::Color();
    }
    mv::Variant* record(const std::string& id) {
        for (mv::Variant& r : gamestate().homeobj)
            if (r["ID"].as_string() == id) return &r;
        return nullptr;
    }

    WetlandObject *pondA = nullptr, *plantA = nullptr, *pondB = nullptr, *plantB = nullptr, *pondC = nullptr,
                  *plantC = nullptr, *lonely = nullptr, *back = nullptr, *front = nullptr;
    GameCamera* gamecam = nullptr;
    TestPadCursor* pad = nullptr;
    std::vector<Money> money;
};

std::ostream& operator<<(std::ostream& os, const Money& m) { return os << m.amount << " " << m.reason << " " << m.location; }

}  // namespace

TEST_F(ZoneEditing, APondIsDraggedTurnedDroppedAndSoldAndTheWaterFollows) {
    GameState& gs = gamestate();
    build_zone();
    run_for(0.5);
    for (WetlandObject* plant : {plantA, plantB, plantC}) EXPECT_EQ(frame(plant), 2) << plant->objecttype;
    EXPECT_EQ(frame(lonely), 0);

    // Picked up by a click on its cell: carried, its menu out, its cells marked free.
    click(screen(middle(pondB->get_position())));
    ASSERT_EQ(gs.selectedobject.get(), pondB);
    EXPECT_FALSE(pondB->placed);
    EXPECT_TRUE(pondB->get_node_as<mv::CanvasItem>("Menu")->is_visible());
    EXPECT_TRUE(pondB->get_node_as<mv::CanvasItem>("gridcells")->is_visible());
    EXPECT_EQ(mark(pondB), GridSystem::markertint(CellMark::Free));

    // Dragged across the zone: the markers tell each place as it passes.
    drag(pondB, {{lattice(42, 0), CellMark::NotFree, "on the big pond"},
                 {lattice(51, 2), CellMark::NotFree, "off the grid"},
                 {lattice(46, -4), CellMark::Free, "free cells beside the lonely bush"}});
    EXPECT_TRUE(gs.camdragon);
    EXPECT_FALSE(pondB->placed) << "let go, still carried until dropped";

    press(pondB, "TurnButton");
    EXPECT_TRUE(pondB->flipped);
    EXPECT_EQ(pondB->get_scale().x, -1);
    run_for(0.4);
    press(pondB, "DropButton");
    ASSERT_TRUE(pondB->placed);
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    EXPECT_FALSE(pondB->get_node_as<mv::CanvasItem>("gridcells")->is_visible());
    EXPECT_EQ(gamecam->get_position(), lattice(44, 0)) << "the view stayed while the pond was carried";
    EXPECT_GT(frame(plantB), 0) << "the water goes in steps, not at once";
    EXPECT_EQ(frame(lonely), 0);

    // The plant it left dries out step by step; the lonely bush is watered now.
    run_for(10.0);
    EXPECT_EQ(frame(plantB), 0) << "its pond left";
    EXPECT_EQ(frame(lonely), 2) << "a pond came beside it";
    EXPECT_EQ(frame(plantA), 2) << "its pond stays";
    mv::Dictionary& moved = objdata(2);
    EXPECT_EQ(gs.homeobj[2]["position"].as_vector2(), lattice(46, -4));
    EXPECT_TRUE(moved["flip"].as_bool());
    EXPECT_TRUE(moved["watered"].as_bool());
    EXPECT_EQ(moved["state"].as_string(), "placed");
    EXPECT_FALSE(objdata(3)["watered"].as_bool());
    EXPECT_TRUE(objdata(6)["watered"].as_bool());
    EXPECT_EQ(gs.homeobj[6]["position"].as_vector2(), lattice(47, -4)) << "the bush never moved";

    // Picked up again and sold: it is wetland-only, so it is paid back, and its record goes.
    click(screen(middle(pondB->get_position())));
    ASSERT_EQ(gs.selectedobject.get(), pondB);
    const std::string id = pondB->ID;
    press(pondB, "DelButton");
    EXPECT_EQ(money, (std::vector<Money>{{30, "recycle_object", "wetland"}}));
    EXPECT_EQ(record(id), nullptr);
    EXPECT_EQ(gs.homeobj.size(), 8u);
    EXPECT_EQ(find(id), nullptr);
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    run_for(10.0);
    EXPECT_EQ(frame(lonely), 0) << "its pond was sold";
    EXPECT_FALSE((*record("H6"))["objdata"]["watered"].as_bool());
    EXPECT_EQ(frame(plantA), 2);

    // A plant carried shows where a pond would water it, and steps up once dropped there.
    click(screen(middle(plantB->get_position())));
    ASSERT_EQ(gs.selectedobject.get(), plantB);
    drag(plantB, {{lattice(45, 5), CellMark::Free, "dry free cell"},
                  {lattice(42, 0), CellMark::NotFree, "on the big pond"},
                  {lattice(43, 1), CellMark::Watered, "beside the big pond"}});
    press(plantB, "DropButton");
    ASSERT_TRUE(plantB->placed);
    run_for(10.0);
    EXPECT_EQ(frame(plantB), 2);
    EXPECT_EQ((*record("H3"))["position"].as_vector2(), lattice(43, 1));
    EXPECT_TRUE((*record("H3"))["objdata"]["watered"].as_bool());
}

TEST_F(ZoneEditing, AClickOnObjectsOneBehindAnotherPicksOnlyTheFrontOne) {
    GameState& gs = gamestate();
    build_zone();
    run_for(0.5);
    int menus = 0;
    for (WetlandObject* o : all())
        if (auto* holder = o->get_node_as<mv::CanvasItem>("Menu"))
            holder->visibility_changed.connect(o, [&menus, holder] { menus += holder->is_visible(); });

    // The tall pandan stands lower on screen, its leaves over the nipa behind it.
    const mv::Vector2 at = front->get_position() + mv::Vector2(0, -56);
    sdl::click(screen(at));
    EXPECT_EQ(gs.clickedobjects.size(), 2u) << "the press reached both";
    run_for(0.2);
    EXPECT_EQ(menus, 1) << "exactly one object was selected";
    EXPECT_EQ(gs.selectedobject.get(), front);
    EXPECT_TRUE(back->placed);
    EXPECT_FALSE(front->placed);

    // Dropped where it stands; while the info panel is open, clicks pick nothing up.
    press(front, "DropButton");
    ASSERT_TRUE(front->placed);
    plantA->openinfo();
    run_for(0.5);
    auto* info = dynamic_cast<ObjectInfo*>(ui->get_node("objectinfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(gs.gamestatus, "objectinfo");
    click(screen(pondA->get_position() + footprint::centre(2, 2)));
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    auto* close = info->get_node_as<mv::Control>("Panel/Close");
    ASSERT_NE(close, nullptr);
    click(close->get_screen_rect().center());
    EXPECT_EQ(gs.gamestatus, "game");
    run_for(1.1);
    EXPECT_EQ(ui->get_node("objectinfo"), nullptr);
    click(screen(pondA->get_position() + footprint::centre(2, 2)));
    EXPECT_EQ(gs.selectedobject.get(), pondA);
}

TEST_F(ZoneEditing, ThePadPicksUpCarriesAndDropsAPond) {
    GameState& gs = gamestate();
    build_zone();
    run_for(0.5);
    gs.joypadon = true;
    // The pad's view keeps its cursor in the middle of the window.
    const mv::Vector2 grip = footprint::centre(2, 1);
    gamecam->set_position(pondC->get_position() + grip);
    gamecam->pantarget = gamecam->targetpos = gamecam->get_position();
    pad->set_position(pondC->get_position() + grip);
    frames(1);

    sdl::pad_a();
    run_for(0.2);
    ASSERT_EQ(gs.selectedobject.get(), pondC);
    EXPECT_TRUE(pondC->dragging) << "with the pad the pick-up starts the carry";

    struct Stop {
        mv::Vector2 to;
        bool placeable;
        const char* what;
    };
    for (const Stop& s : {Stop{lattice(41, 4), false, "onto the saltbush"}, Stop{lattice(44, 5), true, "free cells"}}) {
        pad->set_position(s.to + grip);
        frames(3);
        EXPECT_EQ(pondC->get_position(), s.to) << s.what;
        EXPECT_EQ(mark(pondC), GridSystem::markertint(s.placeable ? CellMark::Free : CellMark::NotFree)) << s.what;
        sdl::pad_a();
        frames(2);
        EXPECT_EQ(pondC->placed, s.placeable) << s.what;
    }
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    EXPECT_EQ(gs.homeobj[4]["position"].as_vector2(), lattice(44, 5));
    EXPECT_EQ(objdata(4)["state"].as_string(), "placed");
    EXPECT_FALSE(objdata(4)["flip"].as_bool());
    run_for(10.0);
    EXPECT_EQ(frame(plantC), 0) << "the saltbush lost its pond";
    EXPECT_EQ(frame(pondC), 2);
}

TEST_F(ZoneEditing, TheZoneReadsAtEveryZoom) {
    lay_ground();
    build_zone();
    run_for(3.0);
    // One pond carried beside the lonely bush, its menu and markers out.
    click(screen(middle(pondB->get_position())));
    ASSERT_EQ(gamestate().selectedobject.get(), pondB);
    const mv::Vector2 from = screen(middle(pondB->get_position()));
    sdl::button(true, from);
    sdl::motion(from, screen(middle(lattice(46, -4))), true);
    frames(3);
    sdl::button(false, screen(middle(lattice(46, -4))));
    frames(2);

    auto r = mv::Renderer::create_software(static_cast<int>(kWindow.x), static_cast<int>(kWindow.y));
    ASSERT_TRUE(r);
    for (const char* zoom : {"0.5", "1", "2"}) {
        const double z = std::stod(zoom);
        gamecam->setzoom(z);
        mv::draw_tree(*tree, *r, mv::Color(0.2, 0.25, 0.3, 1));
        mv::Image shot = r->capture_last_frame();
        ASSERT_TRUE(mv::save_screenshot(*r, mv::test::out_path(std::string("zone-zoom-") + zoom + ".png")));
        // The big pond's middle is water: darker and bluer than the ground.
        const mv::Vector2 water = screen(pondA->get_position() + footprint::centre(2, 2));
        const mv::Color c = shot.get_pixel(static_cast<int>(water.x), static_cast<int>(water.y));
        EXPECT_GT(c.b, c.r) << "zoom " << zoom;
    }
}

TEST_F(ZoneEditing, APondLandsUnderThePointerAtEveryZoom) {
    GameState& gs = gamestate();
    build_zone();
    run_for(0.5);
    for (double zoom : {0.5, 1.0, 1.4}) {
        SCOPED_TRACE(zoom);
        gamecam->setzoom(zoom);
        frames(1);
        const mv::Vector2 home = pondB->get_position();
        const mv::Vector2 there = home == lattice(46, 3) ? lattice(46, -4) : lattice(46, 3);
        click(screen(middle(home)));
        ASSERT_EQ(gs.selectedobject.get(), pondB);
        drag(pondB, {{there, CellMark::Free, "free cells"}});
        press(pondB, "DropButton");
        ASSERT_TRUE(pondB->placed);
        EXPECT_EQ(gs.homeobj[2]["position"].as_vector2(), there);
        EXPECT_EQ(gamecam->get_position(), lattice(44, 0));
    }
}
