// A new game played headless as the player plays it: the real game scene with its HUD, zones
// and objects, mouse events as SDL delivers them at the buttons and cells where they show,
// simulated time. The player opens the build bar, buys a pond and a berry bush, sets them
// side by side, waits for the bush to ripen, collects the berries, and the zone's ecology
// figures follow; a trip to the Billabong and back keeps every record.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/render/DrawTree.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Control.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Range.h"
#include "game/app/App.h"
#include "game/core/GameCamera.h"
#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/hud/HUD.h"
#include "game/hud/HarvestButton.h"
#include "game/story/Dialoguebox.h"
#include "game/story/Objectives.h"
#include "game/zones/Economix.h"
#include "game/zones/Footprint.h"
#include "game/zones/GridSystem.h"
#include "game/zones/Insect.h"
#include "game/zones/ObjectInfo.h"
#include "game/zones/ObjectMenu.h"
#include "game/zones/WetlandObject.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/game/ScenePlayFixture.h"
#include "tests/game/zones/EditorInput.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class PlayThrough : public ScenePlayFixture {
protected:
    // A new game on a window of this size, the home zone built and free.
    void start(int w = 1280, int h = 720) {
        open_window(w, h);
        newgame(gamestate());
        gamestate().events.push_back("firstday");  // the story is played in its own tests
        gamestate().events.push_back("gowetlands");  // and so the phone's wetland stays open
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        ui = tree->get_node_as<HUD>("Game/UI");
        ASSERT_NE(ui, nullptr) << "the real HUD";
        camera = tree->get_node_as<GameCamera>("Game/Camera");
        ASSERT_NE(camera, nullptr);
        run_for(0.1);
        settle();
        run_for(2.5);  // the HUD's menus have faded in and the travel lock is over
    }
    void settle() {
        for (int i = 0; i < 600 && (game->settingup() || gamestate().gamestatus != "game"); ++i) frame();
        ASSERT_FALSE(game->settingup());
        ASSERT_EQ(gamestate().gamestatus, "game");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    template <class T = mv::Control>
    T* hud(const std::string& path) const {
        return dynamic_cast<T*>(ui->get_node(path));
    }
    void press(const std::string& path) { hands.press(path); }
    void press(mv::Control* c) { hands.press(c); }
    mv::Vector2 screen(mv::Vector2 world) const { return hands.screen(world); }
    void look_at(mv::Vector2 world) { hands.look_at(world); }
    WetlandObject* buy_and_place(const std::string& category, const std::string& item, mv::Vector2 cell) {
        return hands.buy_and_place(category, item, cell);
    }
    WetlandObject* buy_and_carry(const std::string& category, const std::string& item, mv::Vector2 cell) {
        return hands.buy_and_carry(category, item, cell);
    }
    void drop(WetlandObject* obj) { hands.drop(obj); }
    void move_to(mv::Vector2 window, bool held = false) { hands.move_to(window, held); }

    // The first harvest button of the home column that shows.
    HarvestButton* shown_harvest() const {
        mv::Node* col = ui->get_node("%wetlandgrid");
        if (!col) return nullptr;
        for (mv::Node* n : col->get_children())
            if (auto* b = dynamic_cast<HarvestButton*>(n); b && b->is_visible_in_tree()) return b;
        return nullptr;
    }

    // The lists of the zones not on screen and the weeds and flowers, as text.
    static std::string otherlists() {
        GameState& gs = gamestate();
        std::string out;
        for (const Array* l : {&gs.wetlandobj, &gs.billabongobj, &gs.mangroveobj, &gs.weeds, &gs.flowers})
            out += Variant(*l).to_string() + "\n";
        return out;
    }
    // What a zone change keeps of each record: all but its ID (renumbered by every load) and
    // its ripening countdown (the crops of every zone ripen wherever the player is).
    static std::vector<std::string> kept(const Array& list) {
        std::vector<std::string> out;
        for (const Variant& r : list) {
            Dictionary data = r["objdata"].as_dict();
            data.erase("harvesttimer");
            out.push_back(r["type"].as_string() + "@" + r["position"].to_string() + " " + Variant(data).to_string());
        }
        return out;
    }

    GameScene* game = nullptr;
    HUD* ui = nullptr;
    GameCamera* camera = nullptr;
};

TEST_F(PlayThrough, ANewGameBuildsAPondAndABushHarvestsItAndTravelsKeepingEveryRecord) {
    GameState& gs = gamestate();
    start();
    EXPECT_EQ(gs.location, "home");
    EXPECT_EQ(gs.money, 500);
    EXPECT_TRUE(gs.homeobj.empty());
    const int64_t berries = gs.storage["berries"].as_int();
    const Dictionary pond1 = gs.getItemData("pond1"), bush = gs.getItemData("berrybush");
    const int64_t capture0 = gs.COcapture;

    // The build bar, and the first grid brought into view by dragging the ground.
    press("%EditorButton");
    ASSERT_TRUE(ui->EditorMode);
    ASSERT_TRUE(gs.editoron);
    look_at(lattice(43, 0));

    WetlandObject* pond = buy_and_place("%ponds", "pond1", lattice(42, 0));
    ASSERT_NE(pond, nullptr);
    run_for(0.6);  // the money counts down over 0.5 s
    EXPECT_EQ(gs.money, 500 - pond1["value"].as_int());
    WetlandObject* plant = buy_and_place("%vegetation", "berrybush", lattice(43, 0));
    ASSERT_NE(plant, nullptr);
    run_for(0.6);
    EXPECT_EQ(gs.money, 500 - pond1["value"].as_int() - bush["value"].as_int());
    ASSERT_EQ(gs.homeobj.size(), 2u);
    EXPECT_EQ(gs.homeobj[0]["type"].as_string(), "pond1");
    EXPECT_EQ(gs.homeobj[1]["type"].as_string(), "berrybush");
    EXPECT_EQ(gs.homeobj[0]["position"].as_vector2(), lattice(42, 0));
    EXPECT_EQ(gs.homeobj[1]["position"].as_vector2(), lattice(43, 0));

    // A second after the drop the zone is scored again: two kinds, their capture.
    run_for(1.5);
    EXPECT_EQ(economix().vegetation["ponds"].as_int(), 1);
    EXPECT_EQ(economix().vegetation["berries"].as_int(), 1);
    EXPECT_EQ(gs.COcapture, capture0 + pond1["cocapture"].as_int() + bush["cocapture"].as_int());
    EXPECT_EQ(gs.biodiv, 0) << "two kinds of four: 50, 50, 0, 0 is far from balanced";
    EXPECT_EQ(gs.bioscore, 0);
    EXPECT_DOUBLE_EQ(economix().wetprodcoeff, 2.0);
    run_for(10.0);
    EXPECT_TRUE(gs.homeobj[1]["objdata"]["watered"].as_bool()) << "the pond waters the bush beside it";
    shot("playthrough-built.png");

    // Out of edit mode the ticker runs; the bush ripens and its berries wait on the panel.
    press("%editorexit");
    ASSERT_FALSE(gs.editoron);
    HarvestButton* button = nullptr;
    for (int i = 0; i < 60 * 30 && !button; ++i) {
        frame();
        button = shown_harvest();
    }
    ASSERT_NE(button, nullptr) << "the bush ripened within 30 s";
    run_for(1.0);
    EXPECT_EQ(button->type, "berries");
    EXPECT_GE(button->quantity, 1);
    const int64_t units = button->quantity;
    EXPECT_EQ(gs.storage["berries"].as_int(), berries) << "nothing is stored before the press";
    shot("playthrough-harvest.png");
    press(button);
    EXPECT_EQ(gs.storage["berries"].as_int(), std::min<int64_t>(berries + units, gs.get_storage_limit()));
    EXPECT_EQ(economix().prodlog["berries"].as_int(), units);
    run_for(0.6);
    EXPECT_FALSE(button->is_visible()) << "the button empties";

    // To the Billabong and back: every list kept, the home records respawned in place.
    const std::string others = otherlists();
    const auto home = kept(gs.homeobj);
    gs.events.push_back("meetekala");  // the first call is answered elsewhere
    gs.gobillabong.emit();
    settle();
    EXPECT_EQ(gs.location, "billabong");
    EXPECT_EQ(kept(gs.homeobj), home) << "the home list waits unchanged";
    EXPECT_TRUE(hud("%billabonggrid")->is_visible_in_tree()) << "the Billabong's own harvest column";
    EXPECT_FALSE(hud("%wetlandgrid")->is_visible_in_tree()) << "home's berries wait at home";
    EXPECT_FALSE(hud("%BottomMenu")->is_visible_in_tree()) << "the build bar opens with edit mode";
    run_for(2.5);
    gs.gohomezone.emit();
    settle();
    EXPECT_EQ(gs.location, "home");
    run_for(1.0);
    EXPECT_EQ(kept(gs.homeobj), home);
    EXPECT_EQ(otherlists(), others);
    ASSERT_EQ(gs.homeobj.size(), 2u);
    EXPECT_EQ(gs.homeobj[0]["ID"].as_string(), "H0") << "renumbered by the load";
    EXPECT_EQ(gs.homeobj[1]["ID"].as_string(), "H1");
    const double left = gs.homeobj[1]["objdata"]["harvesttimer"].as_float();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, bush["ripetime"].as_float());
    mv::Node* layer = tree->get_node("Game/Level/YSort/Wetland");
    ASSERT_NE(layer, nullptr);
    std::vector<std::string> types;
    for (mv::Node* n : layer->get_children())
        if (auto* o = dynamic_cast<WetlandObject*>(n); o && !n->is_queued_for_deletion()) types.push_back(o->objecttype);
    EXPECT_EQ(types, (std::vector<std::string>{"pond1", "berrybush"}));
    EXPECT_EQ(economix().vegetation["ponds"].as_int(), 1) << "the home set-up scores the zone again";
}

// An object let go low on the screen keeps its whole menu above the open build bar, where
// each button takes the pointer; one let go high keeps its menu where the object put it.
TEST_F(PlayThrough, AnObjectsMenuStaysClearOfTheBuildBar) {
    start();
    press("%EditorButton");
    look_at(lattice(43, 0));
    const double bar = hud("%bottomline")->get_screen_rect().position.y;
    ASSERT_TRUE(hud("%bottomline")->is_visible_in_tree());
    ASSERT_LT(bar, screen_->height());

    // The home grid's lowest cell on screen above the bar, near the middle.
    mv::Vector2 low, high;
    for (int m = 38; m <= 49; ++m)
        for (int n = -7; n <= 6; ++n) {
            const mv::Vector2 at = screen(lattice(m, n));
            if (at.x < 300 || at.x > 900 || at.y > bar - 30) continue;
            if (low == mv::Vector2() || at.y > screen(low).y) low = lattice(m, n);
            if (high == mv::Vector2() || at.y < screen(high).y) high = lattice(m, n);
        }
    ASSERT_GT(screen(low).y, bar - 140) << "a cell near the bar";

    struct Case {
        const char* category;
        const char* item;
        mv::Vector2 cell;
        bool raised;
    };
    for (const Case& c : {Case{"%ponds", "pond1", low, true}, Case{"%vegetation", "berrybush", high, false}}) {
        SCOPED_TRACE(c.raised ? "low" : "high");
        WetlandObject* pond = buy_and_carry(c.category, c.item, c.cell);
        ASSERT_NE(pond, nullptr);
        frames(2);
        auto* menu = pond->get_node_as<mv::Control>("Menu/Menu");
        auto* marker = pond->get_node_as<mv::Node2D>("MenuPos");
        ASSERT_TRUE(menu && menu->is_visible_in_tree());
        ASSERT_NE(marker, nullptr);
        const double shift = marker->get_position().y - pond->get_node_as<mv::Node2D>("Menu")->get_position().y;
        if (c.raised) EXPECT_GT(shift, 0) << "raised above its marker";
        else EXPECT_EQ(shift, 0) << "at its marker";
        int shown = 0;
        for (mv::Node* n : menu->get_children()) {
            auto* b = dynamic_cast<mv::BaseButton*>(n);
            if (!b || !b->is_visible_in_tree()) continue;
            ++shown;
            const mv::Rect2 r = b->get_screen_rect();
            SCOPED_TRACE(b->name());
            EXPECT_GE(r.position.x, 0);
            EXPECT_GE(r.position.y, 0);
            EXPECT_LE(r.end().x, screen_->width());
            EXPECT_LE(r.end().y, bar) << "clear of the build bar";
            EXPECT_EQ(mv::Gui::of(tree.get())->control_at(r.center()), b) << "the button takes the pointer there";
        }
        EXPECT_GE(shown, 4);
        if (c.raised) shot("objectmenu-above-buildbar.png");
        drop(pond);
        EXPECT_EQ(pond->get_position(), c.cell);
    }
}

// A carried object that the player lets go of puts itself down after a while, never while the
// button is held; its menu's info button puts it down and opens its information panel, whose
// bar follows the ripening.
TEST_F(PlayThrough, ACarriedObjectDropsByItselfAndItsMenuTellsAboutIt) {
    GameState& gs = gamestate();
    start();
    press("%EditorButton");
    look_at(lattice(43, 0));
    ASSERT_NE(buy_and_place("%ponds", "pond1", lattice(42, 0)), nullptr);

    WetlandObject* bush = buy_and_carry("%vegetation", "berrybush", lattice(43, 0));
    ASSERT_NE(bush, nullptr);
    ASSERT_TRUE(bush->get_node_as<mv::CanvasItem>("Menu")->is_visible_in_tree());
    hands.wait(ObjectMenu::autodropwait - 1.5);
    EXPECT_FALSE(bush->placed) << "still carried before its time";
    ASSERT_EQ(gs.homeobj.size(), 2u);
    gs.homeobj[1]["position"] = mv::Vector2();  // the drop writes it anew
    hands.wait(2.0);
    EXPECT_TRUE(bush->placed) << "put down by itself";
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    EXPECT_FALSE(bush->get_node_as<mv::CanvasItem>("Menu")->is_visible_in_tree());
    EXPECT_EQ(gs.homeobj[1]["position"].as_vector2(), lattice(43, 0)) << "its record written as by the drop button";

    // Held under the pointer it stays carried however long; let go, the next try puts it down.
    press("%ponds");  // the bar's vegetation button closes its open list: switch away first
    WetlandObject* held = buy_and_carry("%vegetation", "berrybush", lattice(44, 0));
    ASSERT_NE(held, nullptr);
    sdl::button(true, hands.pointer);
    frames(2);
    hands.wait(ObjectMenu::autodropwait + 2 * ObjectMenu::autodropretry);
    EXPECT_FALSE(held->placed) << "held with the button";
    sdl::button(false, hands.pointer);
    frames(2);
    EXPECT_FALSE(held->placed) << "a release alone does not drop it";
    hands.wait(ObjectMenu::autodropretry + 0.2);
    EXPECT_TRUE(held->placed) << "dropped at the timer's next run-out";
    EXPECT_EQ(held->get_position(), lattice(44, 0));

    // The info button: the carried bush goes down, then its panel opens with the ripening bar.
    press("%ponds");
    WetlandObject* told = buy_and_carry("%vegetation", "berrybush", lattice(45, 0));
    ASSERT_NE(told, nullptr);
    auto* info = told->get_node_as<mv::Control>("Menu/Menu/InfoButton");
    ASSERT_NE(info, nullptr);
    press(info);
    hands.wait(1.2);  // the panel flies in, grows and fades in
    EXPECT_TRUE(told->placed);
    EXPECT_EQ(gs.selectedobject.get(), nullptr);
    auto* panel = hud<ObjectInfo>("objectinfo");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(gs.gamestatus, "objectinfo");
    EXPECT_EQ(panel->theitem.get(), told);
    EXPECT_TRUE(panel->harvestable);
    ASSERT_GT(panel->ripetime, 0);
    auto* bar = panel->get_node_as<mv::ProgressBar>("Panel/Margins/VBox/bottom/HarvBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->is_visible_in_tree());
    EXPECT_TRUE(panel->get_node_as<mv::CanvasItem>("Panel/Margins/VBox/bottom/HarvTitle")->is_visible_in_tree());
    EXPECT_GE(bar->get_value(), 0);
    EXPECT_LE(bar->get_value(), 100);
    shot("objectinfo-ripening.png");
    press(panel->get_node_as<mv::Control>("Panel/Close"));
    EXPECT_EQ(gs.gamestatus, "game");
    hands.wait(1.2);
    EXPECT_EQ(hud<ObjectInfo>("objectinfo"), nullptr) << "the panel goes";
}

// An insect tints while the pointer is over it, and the tint ends when the pointer leaves it,
// for the ground or for the HUD, and stays off while the pointer rests on the HUD.
TEST_F(PlayThrough, AnInsectsHoverTintEndsWithTheHover) {
    start();
    press("%EditorButton");
    look_at(lattice(43, 0));
    WetlandObject* pond = buy_and_place("%ponds", "pond1", lattice(43, 0));
    ASSERT_NE(pond, nullptr);
    press("%editorexit");
    // An insect comes to the pond as the zone events bring one.
    auto* insect = dynamic_cast<Insect*>(pond->add_child(mv::SceneRegistry::make(Insect::scene)));
    ASSERT_NE(insect, nullptr);
    insect->set_position(pond->get_node_as<mv::Node2D>("InsectPos")->get_position());
    pond->hasinsect = true;
    insect->spawninsect();
    run_for(1.0);  // flown in
    auto* sprite = insect->get_node_as<mv::Sprite>("Sprite");
    ASSERT_NE(sprite, nullptr);
    const mv::Color plain(1, 1, 1, 1), tint = mv::Color::from_hex("ADFF2F");
    const mv::Vector2 on = sprite->get_global_transform_with_canvas().get_origin();

    struct Case {
        const char* away;
        mv::Vector2 at;
    };
    const Case cases[] = {{"the ground", on + mv::Vector2(0, 160)},
                          {"the HUD", hud("%EditorButton")->get_screen_rect().center()},
                          {"the top bar", hud("%money")->get_screen_rect().center()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        move_to(on);
        EXPECT_EQ(sprite->get_self_modulate(), tint) << "the pointer over it tints it";
        move_to(c.at);
        EXPECT_EQ(sprite->get_self_modulate(), plain) << "the tint ends with the hover";
        run_for(0.5);
        EXPECT_EQ(sprite->get_self_modulate(), plain) << "and stays off while the pointer rests there";
    }
}

// The saving indicator, shown after a save in edit mode, covers no control that takes the
// pointer (the edit mode's exit among them), at both common window sizes.
TEST_F(PlayThrough, TheSavingIndicatorCoversNoControl) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(w);
        start(w, h);
        press("%EditorButton");
        ASSERT_TRUE(hud("%editorexit")->is_visible_in_tree());
        gamestate().savegame(true, true);
        run_for(0.5);  // faded in
        auto* icon = tree->get_node_as<mv::Sprite>("Game/saving/Icon");
        ASSERT_NE(icon, nullptr);
        ASSERT_GT(icon->get_modulate().a, 0.9) << "the indicator shows";
        const mv::Rect2 shows = icon->get_global_transform_with_canvas().xform_rect(icon->get_rect());
        EXPECT_TRUE(mv::Rect2(0, 0, w, h).encloses(shows));
        int controls = 0;
        std::vector<mv::Node*> todo{ui};
        while (!todo.empty()) {
            mv::Node* n = todo.back();
            todo.pop_back();
            for (mv::Node* c : n->get_children()) todo.push_back(c);
            auto* c = dynamic_cast<mv::Control*>(n);
            if (!c || !c->is_visible_in_tree() || c->get_mouse_filter() != mv::MouseFilter::Stop) continue;
            const mv::Rect2 r = c->get_screen_rect();
            if (r.area() > w * h / 2.0) continue;  // the full-window catchers
            ++controls;
            EXPECT_FALSE(r.intersects(shows)) << c->get_path();
        }
        EXPECT_GT(controls, 10);
        if (w == 1280) shot("saving-indicator-editmode.png");
        TearDown();
        SetUp();
    }
}

}  // namespace

// The three zones and the HUD with the build bar open, at the two common window sizes, into
// the build folder for a look (zone-<zone>-<size>.png, hud-buildbar-<size>.png). The HUD
// scales with the window: its buttons grow with it.
TEST_F(PlayThrough, TheZonesAndTheBuildBarAtTwoWindowSizes) {
    std::vector<double> buttons;
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(w);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        start(w, h);
        GameState& gs = gamestate();
        gs.events.push_back("meetekala");
        gs.events.push_back("meettaufik");
        auto* editor = hud("%EditorButton");
        ASSERT_NE(editor, nullptr);
        buttons.push_back(editor->get_screen_rect().size.x);
        shot("zone-home-" + size + ".png");
        press("%EditorButton");
        press("%vegetation");
        ASSERT_NE(hud("%BuildMenu/berrybush"), nullptr);
        run_for(1.0);  // the action menu has slid away
        shot("hud-buildbar-" + size + ".png");
        press("%editorexit");
        for (auto* go : {&gs.gobillabong, &gs.gomangrove}) {
            go->emit();
            settle();
            run_for(1.0);
            shot("zone-" + gs.location + "-" + size + ".png");
        }
        TearDown();
        SetUp();
    }
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_NEAR(buttons[1] / buttons[0], 1.5, 0.01) << "the HUD grows with the window";
}

// An evening at home on simulated time: a met objective raises the Zuzi button, a click opens
// its panel and OK completes it; the clock passes 21:00 and night falls over the zone (not
// over the HUD), the sleep button shows, a click on it and on Sleep skips the night, and the
// zone wakes on day 2 at 7:00. Screenshots: the objective panel at dusk, the home zone at
// night, the sleep question and the sleep sequence.
TEST_F(PlayThrough, AnEveningAtHomeClaimsAnObjectiveNightFallsAndSleepBringsDayTwo) {
    GameState& gs = gamestate();
    start();
    gs.tutorial.push_back("achievements");  // the phone's first-claim page is read in its own test
    gs.tutorial.push_back("sleeptuto");
    ASSERT_EQ(gs.dayingame, 1);
    auto* filter = tree->get_node_as<mv::ScreenFilter>("Game/Level/nightfilter");
    ASSERT_NE(filter, nullptr) << "the zone's filter, under the level and not under the HUD";
    gs.hour = 20;
    gs.minutes = 10;
    frame();
    EXPECT_TRUE(filter->is_visible()) << "dusk";

    // The objective: the ticker's check finds it met.
    gs.objectives.push_back(objectiverecord("refuge3", 0));
    gs.level = 3;
    auto* cleo = hud<mv::BaseButton>("%cleobutton");
    ASSERT_NE(cleo, nullptr);
    EXPECT_FALSE(cleo->is_visible());
    run_for(3.5);
    ASSERT_EQ(gs.achievement.get("name", "").as_string(), "refuge3");
    ASSERT_TRUE(cleo->is_visible_in_tree());
    press(cleo);
    run_for(0.4);
    ASSERT_TRUE(hud("%achievementpanel")->is_visible());
    shot("clock-objective-panel.png");
    press("%achievementpanel/Panel/Margins/VBox/choice/OK");
    run_for(1.5);
    EXPECT_EQ(gs.objectives[0]["status"].as_string(), "done");
    EXPECT_FALSE(hud("%achievementpanel")->is_visible());
    EXPECT_FALSE(cleo->is_visible());
    // The story answers with Dylan's card, which waits for its click. The level reached
    // brings Dylan to the shack; his introduction holds the clock until it is read, and
    // hands out the bug jars.
    EXPECT_EQ(hands.click_card(), "meetdylan");
    auto* talk = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox");
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(hands.await_dialogue(talk)) << "Dylan introduces himself";
    EXPECT_TRUE(mv::array_has(gs.events, "meetdylan"));
    const auto said = hands.read_through(talk);
    EXPECT_FALSE(said.empty());
    run_for(1.0);
    EXPECT_TRUE(mv::array_has(gs.tech, "bugjars"));
    // With the jars given, Anabel explains how the doblex are fed.
    ASSERT_TRUE(hands.await_dialogue(talk)) << "the bug jars explained";
    EXPECT_TRUE(mv::array_has(gs.events, "explainbugjars"));
    EXPECT_FALSE(hands.read_through(talk).empty());
    EXPECT_EQ(gs.gamestatus, "game");

    // On to the night, a game minute for each second.
    auto* sleep = hud<mv::BaseButton>("%sleepbutton");
    ASSERT_NE(sleep, nullptr);
    EXPECT_FALSE(sleep->is_visible());
    for (int i = 0; i < 60 * 120 && gs.hour < 22; ++i) frame();
    ASSERT_EQ(gs.hour, 22);
    EXPECT_EQ(gs.dayingame, 1);
    const mv::Color night = filter->get_color();
    EXPECT_NEAR(night.r, 0.45, 1e-9);
    EXPECT_NEAR(night.b, 0.69, 1e-9);
    EXPECT_TRUE(sleep->is_visible_in_tree());
    shot("clock-home-night.png");

    press(sleep);
    run_for(0.4);
    ASSERT_NE(ui->get_node("Sleeppanel"), nullptr);
    EXPECT_EQ(gs.gamestatus, "sleeppanel");
    shot("clock-sleep-question.png");
    press("Sleeppanel/Center/Panel/VBox/choice/sleep");
    EXPECT_EQ(gs.gamestatus, "sleeping");
    run_for(1.5);
    shot("clock-sleep-sequence.png");
    run_for(4.0);
    settle();  // the zone set up again
    run_for(1.5);
    EXPECT_EQ(gs.dayingame, 2);
    EXPECT_EQ(gs.hour, 7);
    EXPECT_LE(gs.minutes, 10);
    EXPECT_FALSE(filter->is_visible()) << "morning light";
    EXPECT_FALSE(sleep->is_visible());
    EXPECT_FALSE(hud("%sleepBG")->is_visible());
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_EQ(economix().genlog["sleep"].as_int(), 1);
    shot("clock-day2.png");
}
