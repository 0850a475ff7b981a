// The frog's road in the real game, headless, on simulated time: a new game, a pond laid out at
// home, the ticker bringing a frog of the home mix, a petting hold with the mouse, the 25 s stay,
// then jars on the pond eaten in the recipe's order: known with its sign, tamed with the
// other, the registry and the counters following, and all of it kept through a save and a load.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Clock.h"
#include "engine/render/DrawTree.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/app/App.h"
#include "game/core/GameCamera.h"
#include "game/app/GameScene.h"
#include "tests/game/Consent.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/frogs/FrogRegistration.h"
#include "game/frogs/WorldFrog.h"
#include "game/hud/Popupsign.h"
#include "game/zones/Economix.h"
#include "game/zones/InsectJar.h"
#include "game/zones/WetlandObject.h"
#include "tests/game/zones/EditorInput.h"

using namespace miravel;

namespace {

class FrogPlay : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/miravel-frogplay-XXXXXX";
        dir = mkdtemp(tmpl);
        hooks().reset();
        mv::Clock::use_simulated(true);
        mv::Clock::set_ticks_msec(0);
        mv::Clock::set_unix_time(1767571200);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dir);
        hooks().reset();
        mv::Clock::use_simulated(false);
    }
    void open(int w = 640, int h = 360) {
        AppOptions o;
        o.headless = true;
        o.zone = "home";  // past the title screen
        o.res_dir = MIRAVEL_RES_DIR;
        o.user_dir = dir + "/user";
        o.width = w;
        o.height = h;
        o.screenshot = dir + "/last.png";  // keeps each drawn frame for a picture
        miravel::test::give_consent(o.user_dir);
        app = std::make_unique<App>(o);
        ASSERT_TRUE(app->start());
        gamestate().events.push_back("firstday");  // the story is played in its own tests
        settle();
    }
    void step(double seconds) {
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            app->frame(1.0 / 60);
            mv::Clock::set_ticks_msec(mv::Clock::ticks_msec() + 17);
        }
    }
    // Until the zone is built and the world is free.
    void settle() {
        for (int i = 0; i < 900; ++i) {
            auto* game = app->tree().get_node_as<GameScene>("Game");
            if (game && !game->settingup() && gamestate().gamestatus == "game") return;
            step(1.0 / 60);
        }
        FAIL() << "the zone never settled";
    }
    template <class F>
    bool until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            step(1.0 / 60);
        }
        return done();
    }
    WetlandObject* pond() const {
        mv::Node* layer = app->tree().get_node("Game/Level/YSort/Wetland");
        if (layer)
            for (mv::Node* c : layer->get_children())
                if (auto* w = dynamic_cast<WetlandObject*>(c); w && w->is_pond()) return w;
        return nullptr;
    }
    WorldFrog* frog() const {
        WetlandObject* p = pond();
        return p ? p->get_node_as<WorldFrog>("Frog") : nullptr;
    }
    mv::Vector2 onscreen(mv::Vector2 world) const {
        auto* cam = app->tree().get_node_as<GameCamera>("Game/Camera");
        return cam->world_to_screen(world);
    }
    Popupsign* sign() const { return app->tree().get_node_as<Popupsign>("Game/UI/popupsign"); }
    // A jar taken out of the inventory in edit mode, as its panel does, dragged with the mouse
    // onto the pond's frog seat and dropped there with its menu's button; the pond offers it
    // to its frog a second later.
    void layjar(const std::string& jar) {
        GameState& gs = gamestate();
        const bool have = std::any_of(gs.inventory.begin(), gs.inventory.end(), [&](const Variant& e) { return e[0].as_string() == jar; });
        if (!have) gs.inventory.push_back(mv::Array{jar, mv::Dictionary()});  // as a helper brings it
        gs.editorON.emit();
        auto* cam = app->tree().get_node_as<GameCamera>("Game/Camera");
        const mv::Vector2 seat = pond()->get_global_position() + pond()->get_node_as<mv::Node2D>("InsectPos")->get_position();
        ASSERT_TRUE(cam->get_view_rect().has_point(seat)) << "the pond is in view";
        InsectJar* taken = takeoutjar(jar, cam->get_screen_center() - mv::Vector2(450, 60));
        ASSERT_NE(taken, nullptr) << jar;
        mv::Ref<InsectJar> alive(taken);
        step(0.8);  // the fly-in
        ASSERT_TRUE(alive) << jar;
        const mv::Vector2 grip(0, -25);  // on the glass
        mv::Vector2 pointer = onscreen(taken->get_global_position() + grip);
        miravel::test::sdl::motion(pointer, pointer, false);
        step(0.05);
        miravel::test::sdl::button(true, pointer);
        step(0.05);
        ASSERT_TRUE(taken->dragging) << jar << " picked up";
        const mv::Vector2 end = onscreen(seat + grip);
        for (int i = 1; i <= 6; ++i) {
            const mv::Vector2 next = pointer + (end - pointer) / double(7 - i);
            miravel::test::sdl::motion(pointer, next, true);
            pointer = next;
            step(0.05);
        }
        miravel::test::sdl::button(false, pointer);
        step(0.1);
        ASSERT_TRUE(alive) << jar;
        EXPECT_FALSE(taken->dragging) << jar << " let go";
        EXPECT_NEAR(taken->get_global_position().distance_to(seat), 0, 2) << jar << " under the pointer";
        ASSERT_TRUE(taken->placeable) << jar << " over the free seat";
        auto* drop = taken->get_node_as<mv::Control>("Menu/DropButton");
        ASSERT_NE(drop, nullptr);
        ASSERT_TRUE(drop->is_visible_in_tree()) << jar;
        miravel::test::sdl::motion(pointer, drop->get_screen_rect().center(), false);
        step(0.05);
        miravel::test::sdl::click(drop->get_screen_rect().center());
        step(0.1);
        EXPECT_FALSE(alive) << jar << " used up by the seat";
        EXPECT_EQ(pond()->insectjar, jar);
        EXPECT_TRUE(gs.jarsout.empty());
        gs.editorOFF.emit();
        step(1.5);
    }
    int meals() const { return gamestate().knownfrogs.empty() ? 0 : gamestate().knownfrogs[0]->meals(); }

    // Closes a sign as the player does, once it has been up a second.
    void closesign() {
        step(1.1);
        miravel::test::sdl::click({320, 180});
        step(0.1);
    }

    std::string dir;
    std::unique_ptr<App> app;
};

std::string jarfor(const std::string& insect) {
    for (const char* jar : {"flyjar", "caterjar", "beetlejar", "dragonjar", "stickbugjar", "cricketjar", "cicadajar", "jewelbugjar"})
        if (gamestate().jarnames[jar].as_string() == insect) return jar;
    return "";
}

TEST_F(FrogPlay, AHomeFrogIsPettedFedKnownAndTamedAndKept) {
    open();
    GameState& gs = gamestate();
    ASSERT_EQ(gs.inventory.size(), 20u) << "a new game";
    ASSERT_TRUE(gs.knownfrogs.empty());
    gs.randnb.seed(2024);
    gs.dayingame = 2;  // ponds take frogs from the second day

    // A pond laid out at home, as a saved game brings it back.
    gs.homeobj.push_back(Dictionary{{"type", "pond1"}, {"position", Vector2(2040, 1260)}, {"ID", "H0"},
                                    {"objdata", Dictionary{{"state", "placed"}, {"flip", false}}}});
    gs.gohomezone.emit();
    step(0.2);
    settle();
    step(0.5);  // the objects stand up 0.2 s after the load spawns them
    ASSERT_NE(pond(), nullptr);
    ASSERT_NE(frog(), nullptr) << "the pond seats the world frog";
    EXPECT_EQ(frog()->frogtype, "pondfrog");
    gs.cameramove.emit(CameraMove::to(pond()->get_global_position()));
    step(0.8);

    // The ticker brings a frog of the home mix.
    ASSERT_TRUE(until([&] { return !gs.frogsonscreen.empty(); }, 40.0)) << "no frog came";
    const double arrived = app->tree().time();
    WorldFrog* f = frog();
    const std::string species = f->frogdata->shapes;
    EXPECT_TRUE(species == "victulus" || species == "doblex" || species == "zebra") << species;
    EXPECT_TRUE(pond()->frogthere);
    EXPECT_EQ(f->pose().rfind("pondfrog", 0), 0u);
    step(1.0);
    EXPECT_TRUE(f->is_visible_in_tree());
    EXPECT_TRUE(f->get_node_as<mv::CanvasItem>("FrogVFX")->is_visible()) << "unknown yet";

    // A real hold on the frog pets it; letting go ends it.
    const mv::Vector2 at = onscreen(f->get_global_position() + mv::Vector2(0, -22));
    miravel::test::sdl::button(true, at);
    step(0.6);
    EXPECT_TRUE(f->frogispetted);
    EXPECT_TRUE(f->get_node_as<mv::CanvasItem>("HeartVFX")->is_visible());
    miravel::test::sdl::button(false, at);
    step(0.7);
    EXPECT_FALSE(f->frogispetted);
    EXPECT_EQ(app->tree().get_node("Game/UI/Vurezado"), nullptr);

    // Its 25 s, then the fade.
    step(arrived + 24.9 - app->tree().time());
    EXPECT_TRUE(pond()->frogthere) << "still there at 24.9 s";
    step(1.6);
    EXPECT_FALSE(pond()->frogthere) << "gone after 25 s and its fade";
    EXPECT_TRUE(gs.frogsonscreen.empty());

    // A jar on the pond: the next frog eats it and becomes known.
    layjar("flyjar");
    ASSERT_TRUE(until([&] { return !gs.knownfrogs.empty(); }, 60.0)) << "no frog ate the jar";
    EXPECT_TRUE(pond()->insectjar.empty()) << "the eaten jar is gone from the seat";
    step(0.2);
    WorldFrog* eater = frog();
    const std::string kind = eater->frogdata->shapes;
    const Array& recipe = gs.recipes[kind].as_array();
    ASSERT_EQ(recipe[0].as_string(), "fly") << kind << " eats a fly first";
    ASSERT_EQ(gs.knownfrogs.size(), 1u);
    EXPECT_EQ(gs.knownfrogs[0]->food, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_TRUE(eater->frogknown);
    ASSERT_NE(sign(), nullptr) << "the new frog's sign";
    EXPECT_EQ(sign()->get_node_as<mv::Label>("%Message1")->get_text(), "new frog!");
    const std::string ids = kind + " " + eater->frogdata->col1 + " " + eater->frogdata->col2;
    EXPECT_EQ(sign()->get_node_as<mv::Label>("%Message2")->get_text(), frogsignline(ids)) << "its name as read";
    step(0.2);  // the still is baked over the next frames
    auto* img = sign()->get_node_as<mv::TextureRect>("%Img");
    ASSERT_NE(img->get_texture(), nullptr);
    EXPECT_EQ(img->get_texture()->width(), 200) << "the frog's own still";
    closesign();
    EXPECT_EQ(sign(), nullptr);

    // The rest of its recipe, jar by jar, in order.
    for (size_t slot = 1; slot < 4; ++slot) {
        ASSERT_TRUE(pond()->frogthere) << "slot " << slot;
        layjar(jarfor(recipe[slot].as_string()));
        EXPECT_EQ(meals(), static_cast<int>(slot) + 1) << "slot " << slot;
        EXPECT_TRUE(pond()->insectjar.empty()) << "the eaten jar is gone from the seat";
        EXPECT_TRUE(gs.knownfrogs[0]->food[slot]) << "slot " << slot;
        if (slot < 3) {
            EXPECT_EQ(sign(), nullptr) << "a known frog's meal tells nobody";
        }
    }
    EXPECT_TRUE(eater->frogtamed);
    ASSERT_NE(sign(), nullptr) << "the tamed frog's sign";
    EXPECT_EQ(sign()->get_node_as<mv::Label>("%Message1")->get_text(), "frog tamed!");
    EXPECT_TRUE(eater->get_node_as<mv::CanvasItem>("HeartVFX")->is_visible()) << "a tamed frog shows hearts";

    // The registry and the counters.
    EXPECT_EQ(gs.vurezado[kind].size(), 1u);
    EXPECT_EQ(gs.vurezado[kind][0], gs.knownfrogs[0]);
    EXPECT_TRUE(gs.knownfrogs[0]->tamed());
    EXPECT_EQ(economix().froglog[kind], 1);
    ASSERT_EQ(gs.frogsonscreen.size(), 1u);
    EXPECT_EQ(gs.frogsonscreen[0], gs.knownfrogs[0]) << "the frog on the pond is the registered record";
    step(2.6);  // a ticker frog step counts them
    EXPECT_EQ(app->tree().get_node_as<GameScene>("Game")->frogs, 1);
    mv::save_screenshot(*app->renderer(), (std::filesystem::path(MIRAVEL_RES_DIR).parent_path() / "frog-tamed-play.png").string());

    // Kept: the next run continues the saved game.
    gs.savegame(false, true);
    const Dictionary kept = gs.knownfrogs[0]->to_dict();
    app.reset();
    open();
    GameState& again = gamestate();
    ASSERT_EQ(again.knownfrogs.size(), 1u);
    EXPECT_EQ(again.knownfrogs[0]->to_dict(), kept);
    ASSERT_EQ(again.vurezado[kind].size(), 1u);
    EXPECT_EQ(again.vurezado[kind][0], again.knownfrogs[0]);
    EXPECT_TRUE(again.knownfrogs[0]->tamed());
    EXPECT_EQ(economix().froglog[kind], 1);
}

// Writes build/frogs-home.png: six ponds by the hut with their frogs, one tamed (hearts), one
// petted, one under the pad cursor's rim, the rest new (their marks), at the game's zoom.
TEST_F(FrogPlay, PictureOfFrogsAtHome) {
    open(1280, 720);
    GameState& gs = gamestate();
    gs.dayingame = 2;
    // In front of the hut, where the view opens on the player after a load.
    const mv::Vector2 middle(1100, 1540);
    // Records hold places in the zone layer's own frame.
    const mv::Transform2D toplace = app->tree().get_node_as<mv::Node2D>("Game/Level/YSort/Wetland")->get_global_transform().affine_inverse();
    const mv::Vector2 spots[] = {{-300, -40}, {-60, -120}, {190, -40}, {-220, 110}, {40, 60}, {290, 130}};
    int id = 0;
    for (mv::Vector2 d : spots)
        gs.homeobj.push_back(Dictionary{{"type", id % 2 ? "pond2" : "pond1"}, {"position", toplace.xform(middle + d)},
                                        {"ID", "P" + std::to_string(id++)}, {"objdata", Dictionary{{"state", "placed"}}}});
    gs.addknownfrog(make_frog("zebra", "pink", "banana", {true, true, true, true}));
    gs.gohomezone.emit();
    step(0.2);
    settle();
    step(0.5);
    std::vector<WorldFrog*> frogs;
    ASSERT_TRUE(until([&] { return app->tree().get_nodes_in_group("frogs").size() == 6; }, 5.0));
    for (mv::Node* n : app->tree().get_nodes_in_group("frogs"))
        if (auto* f = dynamic_cast<WorldFrog*>(n)) frogs.push_back(f);
    gs.cameramove.emit(CameraMove::to(middle));
    step(0.8);

    for (size_t i = 0; i < frogs.size(); ++i) {
        for (uint64_t seed = 1;; ++seed) {
            mv::Rng r(seed);
            if ((r.randi_range(1, 4) == 1) == (i == 0)) {
                frogs[i]->rng.seed(seed * 7919 + i);
                frogs[i]->rng.seed(seed);
                break;
            }
        }
        for (int tries = 0; tries < 40 && !frogs[i]->frogspawn(); ++tries) frogs[i]->rng.seed(1000 + tries * 31 + i);
    }
    step(1.5);
    EXPECT_GE(gs.frogsonscreen.size(), 5u);
    // One petted with a held click, one under the pad cursor.
    WorldFrog* petted = frogs[4];
    const mv::Vector2 at = onscreen(petted->get_global_position() + mv::Vector2(0, -22));
    miravel::test::sdl::button(true, at);
    step(1.2);
    if (auto* rim = frogs[2]->get_node_as<mv::CanvasItem>("Frog/frogextended")) rim->show();
    step(0.3);
    EXPECT_TRUE(petted->frogispetted);
    const auto out = std::filesystem::path(MIRAVEL_RES_DIR).parent_path() / "frogs-home.png";
    EXPECT_TRUE(mv::save_screenshot(*app->renderer(), out.string()));
    miravel::test::sdl::button(false, at);
    step(0.1);
}

}  // namespace
