// A world frog on its host: who may arrive, the 25 s stay and the 10 s after a meal, meals in
// the recipe's order, jars it does not eat, registration by a meal, petting with the mouse and
// with the pad (one press, one frog), and its panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/zones/Economix.h"
#include "tests/game/frogs/FrogFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

using WorldFrogTest = FrogFixture;

std::array<bool, 4> food(bool a, bool b, bool c, bool d) { return {a, b, c, d}; }

// Walks one visit on a clock counted from the request: the stay timer starts at 0.2 s, runs 25 s
// and is followed by a 1 s fade. The runs add up as 0.9 + 24.0 + 0.2 + 1.1 = 26.2 s, the moment
// the fade ends, so a change to one of these durations has to be carried into the sums here.
TEST_F(WorldFrogTest, ArrivesStaysTwentyFiveSecondsAndLeaves) {
    GameState& gs = gamestate();
    FrogHost* seat = host("frogchair", {1500, 1000});
    WorldFrog* f = frogof(seat);
    // The flag settles what the dice bring: false a new frog of the zone's mix, true one that is
    // already known. Without it the outcome would hang on a random roll.
    nextdraw(f, false);
    ASSERT_TRUE(f->frogspawn());
    const std::string species = f->frogdata->shapes;
    EXPECT_TRUE(species == "victulus" || species == "doblex" || species == "zebra") << species;
    EXPECT_TRUE(seat->frogthere);
    ASSERT_EQ(gs.frogsonscreen.size(), 1u);
    EXPECT_EQ(gs.frogsonscreen[0]->shapes, species);
    EXPECT_FALSE(f->frogspawn()) << "one frog a host";
    EXPECT_EQ(f->picture()->get_modulate().a, 0.0) << "comes in transparent";
    ASSERT_NE(f->frames(), nullptr);
    EXPECT_EQ(f->picture()->get_animated_texture(), f->frames());
    EXPECT_EQ(f->frames()->get_frames(), 3) << "the pose's three frames";
    EXPECT_DOUBLE_EQ(f->frames()->get_fps(), 6.0);

    run_for(0.9);
    EXPECT_TRUE(f->is_visible());
    EXPECT_DOUBLE_EQ(f->picture()->get_modulate().a, 1.0);
    EXPECT_TRUE(f->frogarea()->is_input_pickable());
    EXPECT_TRUE(f->get_node_as<mv::CanvasItem>("FrogVFX")->is_visible()) << "an unknown frog shows its mark";
    for (int i = 0; i < 3; ++i) EXPECT_NE(f->frames()->get_frame_texture(i), nullptr) << "frame " << i << " baked";

    run_for(24.0);  // 25.1 s after the request: the timer started at 0.2 s
    EXPECT_TRUE(seat->frogthere) << "still there just before its 25 s";
    run_for(0.2);
    run_for(1.1);  // the 1 s fade
    EXPECT_FALSE(seat->frogthere);
    EXPECT_FALSE(f->is_visible());
    EXPECT_TRUE(gs.frogsonscreen.empty());
    EXPECT_FALSE(f->frogarea()->is_input_pickable());
    // A request in the pause after a visit is turned down although the host is empty again, so
    // frogthere alone does not tell whether a host can take a frog.
    EXPECT_FALSE(f->frogspawn()) << "the host rests 2 s";
    run_for(2.0);
    nextdraw(f, false);
    EXPECT_TRUE(f->frogspawn());
}

TEST_F(WorldFrogTest, WhoIsRefused) {
    GameState& gs = gamestate();
    struct Case {
        const char* host;
        int day;
        bool comes;
    };
    // A pond refuses on day 1 and accepts on day 2, while a chair takes a frog on day 1 already.
    // The loop leaves the day at 1, so the later steps need a chair: a pond would refuse for the
    // day and hide the cause being tested.
    const Case cases[] = {{"pond1", 1, false}, {"pond1", 2, true}, {"frogchair", 1, true}};
    for (const Case& c : cases) {
        gs.dayingame = c.day;
        gs.frogsonscreen.clear();
        FrogHost* h = host(c.host, {1500, 1000});
        nextdraw(frogof(h), false);
        EXPECT_EQ(frogof(h)->frogspawn(), c.comes) << c.host << " on day " << c.day;
        h->get_parent()->remove_and_free(h);
        frames(1);
    }
    gs.frogsonscreen.clear();

    // A host not standing in the zone, and a zone whose own species weigh nothing.
    FrogHost* h = host("frogchair", {1500, 1000});
    // One condition is broken at a time: the host is put back in place before the weights are
    // zeroed, so that the second refusal can come from the mix alone.
    h->placed = false;
    EXPECT_FALSE(frogof(h)->frogspawn());
    h->placed = true;
    for (auto& [species, w] : gs.frogmix) w = 0;
    nextdraw(frogof(h), false);
    EXPECT_FALSE(frogof(h)->frogspawn());
    EXPECT_FALSE(h->frogthere);
    gs.frogmix["doblex"] = 100;
    nextdraw(frogof(h), false);
    ASSERT_TRUE(frogof(h)->frogspawn());
    EXPECT_EQ(frogof(h)->frogdata->shapes, "doblex");
}

TEST_F(WorldFrogTest, AFrogAlreadyInTheZoneOrForeignToItStaysAway) {
    GameState& gs = gamestate();
    const FrogRef vic = frog("victulus", "banana", "peach", food(false, false, false, false));
    FrogHost* a = host("frogchair", {1300, 1000});
    FrogHost* b = host("frogbath", {1700, 1000});
    arriveknown(a, vic);
    EXPECT_TRUE(a->frogthere);
    // The zone has one known frog and it sits on the first host. The second host is made to draw a
    // known frog, gets that same one and must refuse it.
    nextdraw(frogof(b), true);
    EXPECT_FALSE(frogof(b)->frogspawn()) << "the same frog on two hosts";
    EXPECT_EQ(gs.frogsonscreen.size(), 1u);

    gs.location = "billabong";
    nextdraw(frogof(b), true);
    EXPECT_FALSE(frogof(b)->frogspawn()) << "a known victulus is not re-used in the billabong";
}

// A jar fills the first empty slot that asks for its insect, not simply the next slot. A zebra
// that has eaten nothing gets slot 2 from a beetle jar, with slots 0 and 1 still empty; once slot
// 2 is filled the next beetle goes to slot 3. A doblex with two slots filled ignores a fly jar and
// takes a caterpillar jar for slot 2.
TEST_F(WorldFrogTest, MealsFollowTheRecipeAndJarsItDoesNotEatStay) {
    struct Case {
        const char* species;
        std::array<bool, 4> before;
        const char* jar;
        std::array<bool, 4> after;
        bool eaten;
    };
    const Case cases[] = {
        {"victulus", food(true, true, false, false), "flyjar", food(true, true, true, false), true},
        {"victulus", food(true, true, false, false), "caterjar", food(true, true, false, false), false},
        {"zebra", food(false, false, false, false), "beetlejar", food(false, false, true, false), true},
        {"zebra", food(true, true, true, false), "beetlejar", food(true, true, true, true), true},
        {"doblex", food(true, true, false, false), "flyjar", food(true, true, false, false), false},
        {"doblex", food(true, true, false, false), "caterjar", food(true, true, true, false), true},
    };
    GameState& gs = gamestate();
    for (const Case& c : cases) {
        const std::string what = std::string(c.species) + " " + c.jar;
        gs.frogsonscreen.clear();
        FrogHost* h = host("frogchair", {1500, 1000});
        WorldFrog* f = arriveknown(h, frog(c.species, "aqua", "kiwi", c.before));
        ASSERT_TRUE(h->frogthere) << what;
        // Read before the jar is offered. checkinsectjar is then called directly with no frames in
        // between, so no time passes and the timer can be compared exactly in both outcomes.
        const double left = f->frogtimer()->time_left();
        h->insectjar = c.jar;
        f->checkinsectjar();
        EXPECT_EQ(f->frogdata->food, c.after) << what;
        EXPECT_EQ(gs.knownfrogs[0]->food, c.after) << what << ": the registry keeps the meal";
        EXPECT_EQ(gs.vurezado[c.species][0], gs.knownfrogs[0]) << what << ": one record";
        EXPECT_EQ(gs.frogsonscreen[0], gs.knownfrogs[0]) << what << ": the frog in the world is the registered one";
        EXPECT_EQ(h->eaten.size(), c.eaten ? 1u : 0u) << what;
        EXPECT_EQ(h->insectjar, c.eaten ? "" : c.jar) << what << ": an uneaten jar stays for a later frog";
        if (c.eaten) EXPECT_DOUBLE_EQ(f->frogtimer()->time_left(), WorldFrog::mealstay) << what;
        else EXPECT_DOUBLE_EQ(f->frogtimer()->time_left(), left) << what << ": the stay is untouched";
        h->get_parent()->remove_and_free(h);
        frames(1);
    }
}

// A known frog that eats without finishing its recipe is let go like after any meal.
TEST_F(WorldFrogTest, AMealLeavesTheFrogTenSecondsMore) {
    GameState& gs = gamestate();
    FrogHost* h = host("frogchair", {1500, 1000});
    WorldFrog* f = arriveknown(h, frog("victulus", "pink", "silver", food(true, false, false, false)));
    run_for(5.0);
    // The meal replaces the rest of the stay instead of adding to it. After 5 s well over 10 s of
    // the 25 are left, yet the frog is there 9.9 s after the meal and gone at 9.9 + 1.3 = 11.2 s,
    // past the 10 s and the 1 s fade.
    h->insectjar = "flyjar";
    f->checkinsectjar();
    EXPECT_FALSE(f->frogfreeze) << "not held for a popup that never comes";
    EXPECT_TRUE(signs.empty()) << "a known frog's second fly tells nobody";
    EXPECT_TRUE(f->frogknown);
    EXPECT_FALSE(f->frogtamed);
    run_for(9.9);
    EXPECT_TRUE(h->frogthere);
    run_for(1.3);
    EXPECT_FALSE(h->frogthere) << "gone 10 s and a fade after its meal";
    // Leaving gives the host a blank record rather than clearing the one it holds. That record is
    // shared with the registry, so wiping its slots in place would erase the meals of a known
    // frog.
    EXPECT_EQ(gs.knownfrogs[0]->food, food(true, true, false, false)) << "the registry keeps its meals";
    EXPECT_EQ(f->frogdata->food, food(false, false, false, false)) << "the empty host forgets the frog";
}

TEST_F(WorldFrogTest, AJarOnTheHostAtArrivalRegistersANewFrog) {
    GameState& gs = gamestate();
    FrogHost* h = host("pond2", {1500, 1000});
    h->insectjar = "flyjar";
    WorldFrog* f = frogof(h);
    nextdraw(f, false);
    // The game-wide generator is seeded besides the frog's own dice, to pin the nine in ten
    // chance. The assertion on the species stops the test if a change in the order of draws makes
    // seed 7 bring another frog.
    gs.randnb.seed(7);
    ASSERT_TRUE(f->frogspawn());
    ASSERT_EQ(f->frogdata->shapes, "victulus") << "a fly jar brings a victulus nine times in ten";
    EXPECT_EQ(f->pose().rfind("pondfrog", 0), std::string::npos) << "a stand-in host keeps the scene's pose";
    run_for(0.3);
    ASSERT_EQ(h->eaten, std::vector<std::string>{"flyjar"});
    ASSERT_EQ(gs.knownfrogs.size(), 1u);
    EXPECT_EQ(gs.knownfrogs[0]->food, food(true, false, false, false));
    EXPECT_EQ(gs.vurezado["victulus"].size(), 1u);
    EXPECT_EQ(economix().froglog["victulus"], 1);
    const std::string ids = "victulus " + f->frogdata->col1 + " " + f->frogdata->col2;
    EXPECT_EQ(signs, std::vector<std::string>{"new frog!|" + ids});
    EXPECT_TRUE(f->frogknown);
    EXPECT_FALSE(f->frogfreeze);
    EXPECT_FALSE(f->get_node_as<mv::CanvasItem>("FrogVFX")->is_visible()) << "known now";
    EXPECT_TRUE(std::filesystem::exists(gs.save_file_path())) << "the meal is saved";
    // The run ends 0.3 s after the request and the stay starts at 0.2 s, so 0.1 s is gone and
    // about 24.9 s remain. The meal comes earlier and sets 10 s, which the start of the stay then
    // overwrites; the other order would leave the new frog about 10 s.
    EXPECT_NEAR(f->frogtimer()->time_left(), WorldFrog::frogtime - 0.1, 0.05) << "the arrival's 25 s follow the meal's 10";
}

// Filling slot 3 of a record with three slots done tames the frog within the same call, with no
// frame run. Taming is kept apart from registration: the sign differs, and the log counts a frog
// when it becomes known, not when its recipe is complete.
TEST_F(WorldFrogTest, TheLastSlotTamesTheFrogWithHearts) {
    GameState& gs = gamestate();
    FrogHost* h = host("frogchair", {1500, 1000});
    WorldFrog* f = arriveknown(h, frog("victulus", "kiwi", "kiwi", food(true, true, true, false)));
    const int64_t reputation = gs.reputation;
    h->insectjar = "flyjar";
    f->checkinsectjar();
    EXPECT_TRUE(f->frogtamed);
    EXPECT_EQ(signs, std::vector<std::string>{"frog tamed!|victulus kiwi kiwi"});
    EXPECT_EQ(gs.knownfrogs[0]->food, food(true, true, true, true));
    auto* hearts = f->get_node_as<mv::Particles>("HeartVFX");
    EXPECT_TRUE(hearts->is_visible());
    EXPECT_TRUE(hearts->is_emitting());
    EXPECT_EQ(gs.reputation, reputation) << "a meal in the world grants no reputation";
    EXPECT_EQ(economix().froglog.get("victulus", 0), 0) << "taming a known frog is no registration";
}

// ------------------------------------------------------------------- the mouse

TEST_F(WorldFrogTest, AHeldClickPetsAndAQuickOneOpensThePanel) {
    GameState& gs = gamestate();
    // A recording panel is put under the real panel's scene path, before the click that loads it.
    // It keeps the frogs it was asked to open and the frog that sent them, which the checks read.
    mv::SceneRegistry::add(WorldFrog::kPanelScene, [] { return std::make_unique<TestFrogPanel>(); });
    FrogHost* h = host("frogchair", {1500, 1000});
    WorldFrog* f = arriveknown(h, frog("zebra", "banana", "aqua", food(false, false, false, false)));
    const Vector2 at = onscreen(f);

    left(true, at);
    run_for(0.6);
    EXPECT_TRUE(f->frogispetted);
    EXPECT_FALSE(gs.camdragon);
    EXPECT_TRUE(f->get_node_as<mv::Particles>("HeartVFX")->is_emitting());
    EXPECT_EQ(mv::Input::get_current_cursor_shape(), mv::CursorShape::Drag);
    left(false, at);
    frames(2);
    EXPECT_EQ(tree->get_node("Game/UI/Vurezado"), nullptr) << "a hold does not open the panel";
    EXPECT_TRUE(gs.camdragon);
    EXPECT_FALSE(f->get_node_as<mv::Particles>("HeartVFX")->is_emitting());
    run_for(0.6);
    EXPECT_FALSE(f->frogispetted);

    left(true, at);
    frames(6);
    left(false, at);
    frames(3);
    auto* panel = tree->get_node_as<TestFrogPanel>("Game/UI/Vurezado");
    ASSERT_NE(panel, nullptr) << "a quick click opens the frog's page";
    ASSERT_EQ(panel->opened.size(), 1u);
    EXPECT_EQ(panel->opened[0]->shapes, "zebra");
    EXPECT_FALSE(panel->grid);
    EXPECT_EQ(panel->sendingfrog.get(), f);
    EXPECT_TRUE(f->frogfreeze);
    // A hold of 0.6 s was enough for petting above, so a timer started by the press and not
    // stopped by the release would show here.
    run_for(0.6);
    EXPECT_FALSE(f->frogispetted) << "the quick click never turns into petting";

    // 30 s is longer than the 25 s stay, so it is frogfreeze that holds the frog. Closing the
    // panel starts a stay of 10 s: the frog is there at 9.8 s and gone at 9.8 + 1.5 = 11.3 s,
    // after the fade.
    run_for(30.0);
    EXPECT_TRUE(h->frogthere) << "stays while its page is open";
    f->frogpanelclosed();
    run_for(9.8);
    EXPECT_TRUE(h->frogthere);
    run_for(1.5);
    EXPECT_FALSE(h->frogthere);
}

// A short click in edit mode opens nothing; the press must not pet the frog after the button is up.
TEST_F(WorldFrogTest, AShortClickInEditModeLeavesTheFrogUnpetted) {
    GameState& gs = gamestate();
    FrogHost* h = host("frogchair", {1500, 1000});
    WorldFrog* f = arriveknown(h, frog("doblex", "peach", "pink", food(false, false, false, false)));
    gs.editoron = true;
    left(true, onscreen(f));
    frames(6);
    left(false, onscreen(f));
    run_for(1.0);
    EXPECT_FALSE(f->frogispetted);
    EXPECT_TRUE(gs.camdragon);
    gs.editoron = false;
}

// In edit mode the sign over the frog opens its page and turns the editor off.
TEST_F(WorldFrogTest, TheEditModeSignOpensTheFrogsPage) {
    GameState& gs = gamestate();
    mv::SceneRegistry::add(WorldFrog::kPanelScene, [] { return std::make_unique<TestFrogPanel>(); });
    FrogHost* h = host("frogchair", {1500, 1000});
    WorldFrog* f = arriveknown(h, frog("leopard", "silver", "peach", food(false, false, false, false)));
    int off = 0;
    // Takes the editor's part: the frog asks for the end of edit mode through the signal, and the
    // flag falls here. The counter shows that one click emits it once.
    gs.editorOFF.connect(f, [&] {
        ++off;
        gs.editoron = false;
    });
    gs.editoron = true;
    auto* sign = f->get_node_as<mv::Node2D>("Editorfrog");
    sign->show();  // as the host shows it when the editor opens
    EXPECT_EQ(sign->get_position(), mv::Vector2(0, -100)) << "over a sitting frog, where its mark is";
    const Vector2 at = camera->world_to_screen(sign->get_global_position());
    left(true, at);
    left(false, at);
    run_for(0.2);  // the click arbitration waits 0.1 s
    EXPECT_EQ(off, 1);
    auto* panel = tree->get_node_as<TestFrogPanel>("Game/UI/Vurezado");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->opened.size(), 1u);
    EXPECT_EQ(panel->opened[0], f->frogdata);
    EXPECT_TRUE(f->frogfreeze);
    sign->hide();
}

// ------------------------------------------------------------------- the pad

TEST_F(WorldFrogTest, OnePressOfPadAPetsOneFrog) {
    GameState& gs = gamestate();
    mv::Input::joy_connection(0, true, "pad");
    FrogHost* a = host("frogchair", {1300, 1000});
    FrogHost* b = host("frogbath", {1700, 1000});
    WorldFrog* fa = arriveknown(a, frog("victulus", "banana", "aqua", food(false, false, false, false)));
    // The known list is rebuilt so that the victulus on the first host is index 0 and the zebra
    // index 1. The second host has to draw index 1, since the frog at index 0 is already in the
    // zone and would be refused.
    gs.knownfrogs.clear();
    gs.fillvurezado();
    know(frog("victulus", "banana", "aqua", food(false, false, false, false)));
    know(frog("zebra", "pink", "kiwi", food(false, false, false, false)));
    WorldFrog* fb = frogof(b);
    // The second known frog: the frog's dice pick index 1 after a first roll of 1.
    for (uint64_t s = 1;; ++s) {
        // Tries seeds until one gives the wanted pair, a chance of 1/4 times 1/2, so about one
        // seed in eight fits. Seeding the frog with it replays the same two rolls, which works as
        // long as frogspawn draws in this order and with these ranges.
        mv::Rng r(s);
        if (r.randi_range(1, 4) == 1 && r.randi_range(0, 1) == 1) {
            fb->rng.seed(s);
            break;
        }
    }
    ASSERT_TRUE(fb->frogspawn());
    run_for(0.9);

    gs.joypadon = true;
    auto* cursor = tree->get_node("Game")->create_child<mv::Area2D>("Padcursorarea");
    cursor->add_child(std::make_unique<mv::CollisionShape2D>("shape", mv::Shape2D::circle(10)));
    auto pad = [](bool down) { mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, down)); };
    cursor->set_global_position(fa->get_global_position() + Vector2(0, -20));
    frames(3);
    EXPECT_TRUE(fa->highlighted());
    EXPECT_FALSE(fb->highlighted());

    pad(true);
    run_for(0.6);
    EXPECT_TRUE(fa->frogispetted);
    EXPECT_FALSE(fb->frogispetted) << "a frog away from the cursor";
    // The held press passes over the second frog: it stays the first frog's.
    cursor->set_global_position(fb->get_global_position() + Vector2(0, -20));
    // The press belongs to the frog it began on until the button is released. The second frog is
    // under the cursor for 0.8 s, longer than the 0.6 s that was enough to pet the first, and
    // still is not petted.
    run_for(0.8);
    EXPECT_TRUE(fb->highlighted());
    EXPECT_FALSE(fb->frogispetted) << "one press, one frog";
    pad(false);
    run_for(0.7);
    EXPECT_FALSE(fa->frogispetted);
    EXPECT_FALSE(fb->frogispetted);

    pad(true);  // a new press over the second frog
    run_for(0.6);
    EXPECT_TRUE(fb->frogispetted);
    EXPECT_FALSE(fa->frogispetted);
    pad(false);
    run_for(0.1);
    EXPECT_FALSE(fb->get_node_as<mv::Particles>("HeartVFX")->is_emitting());
    // Input is static, so the pad would otherwise stay connected for tests that run later in the
    // same process.
    mv::Input::joy_connection(0, false);
    gs.joypadon = false;
}

}  // namespace
