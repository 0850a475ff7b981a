// The frog book panel in the running game: the game status it sets and gives back for each of
// its openers, the page buttons at the ends of a list, a frog's page fed by real presses (the
// jars spent only by a meal, never below none, the stove sound stopped on every path), taming
// with its reward, the breeder's list refreshed once, and the tutorial's jars.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "game/core/AudioEngine.h"
#include "game/frogs/FrogBook.h"
#include "game/hud/HUD.h"
#include "game/story/Permatutorial.h"
#include "engine/input/Input.h"
#include "tests/game/frogs/FrogBookFixture.h"

namespace miravel::test {
namespace {

namespace fb = frogbook;

class TestBreeder : public mv::Control, public IBreederPanel {
public:
    TestBreeder() : mv::Control("BreederPanel") {}
    void applyfilters(const mv::Array& filterdata) override { applied.push_back(filterdata[0].as_int()); }
    std::vector<int64_t> applied;
};

class TestFrogarium : public mv::Control, public IFrogarium {
public:
    TestFrogarium() : mv::Control("Frogarium") {
        auto* view = create_child<mv::Control>("Viewport");
        view->create_child<mv::Control>("PadCursor")->hide();
    }
    void showUI(bool on) override { ui = on; }
    bool ui = true;
};

class FrogBookPanel : public FrogBookFixture {
protected:
    // The book over the game in single-frog mode on `frog`, as a frog of the world opens it.
    Vurezado* openpage(const FrogRef& frog) {
        auto made = mv::SceneRegistry::make(Vurezado::kScene);
        auto* b = dynamic_cast<Vurezado*>(made.get());
        if (!b) return nullptr;
        b->set_modulate(mv::Color(1, 1, 1, 0));
        tree().get_node("Game/UI")->add_child(std::move(made));
        frames(1);
        b->singlefrogpanel(frog, false);
        b->modulateON();
        run_for(0.6);
        return b;
    }
    void openfood() {
        hands.press(book()->foodbutton());
        run_for(0.2);
        ASSERT_TRUE(book()->foodshown());
    }
    void closenow() {
        if (!book()) return;
        run_for(1.0);  // blinks end
        closebook();
    }
    std::vector<std::string> enabled() {
        std::vector<std::string> on;
        for (const std::string& i : fb::insects())
            if (mv::BaseButton* b = book()->feedbutton(i); b && b->is_visible_in_tree() && !b->is_disabled()) on.push_back(i);
        return on;
    }
    static void nojars() {
        mv::Array kept;
        for (const Variant& e : gamestate().inventory)
            if (!gamestate().jarnames.has(e[0].as_string())) kept.push_back(e);
        gamestate().inventory = kept;
    }
};

// Every opener sets the book's status and gets its own back.
TEST_F(FrogBookPanel, EachOpenerGetsItsStatusBack) {
    GameState& gs = gamestate();
    mv::Node* ui = tree().get_node("Game/UI");

    // The HUD's frog button, from the free game and from a tutorial step.
    for (const char* from : {"game", "tutorial"}) {
        SCOPED_TRACE(from);
        gs.gamestatus = from;
        hands.press("%FrogButton");
        ASSERT_NE(book(), nullptr);
        EXPECT_EQ(gs.gamestatus, "vurezado");
        EXPECT_EQ(book()->initialstatus, from);
        run_for(0.5);
        closebook();
        EXPECT_EQ(gs.gamestatus, "game") << "a tutorial step gives the free game back";
    }
    hands.press("%FrogButton");
    run_for(0.3);
    hands.press("%FrogButton");
    int books = 0;
    for (mv::Node* c : ui->get_children()) books += c->name().find("Vurezado") != std::string::npos;
    EXPECT_EQ(books, 1) << "one book at a time";
    closebook();

    // A frog's page in single-frog mode.
    openpage(make_frog("zebra", "kiwi", "pink"));
    EXPECT_EQ(gs.gamestatus, "frogpanel");
    EXPECT_FALSE(in_book("%VurezadoButton")->is_visible_in_tree()) << "no way to the grid";
    closenow();
    EXPECT_EQ(gs.gamestatus, "game");

    // A page asked for a record without its colours closes the book and frees the game.
    gs.gamestatus = "game";
    auto made = mv::SceneRegistry::make(Vurezado::kScene);
    auto* bad = dynamic_cast<Vurezado*>(made.get());
    ui->add_child(std::move(made));
    frames(1);
    EXPECT_EQ(gs.gamestatus, "vurezado");
    bad->singlefrogpanel(make_frog("zebra", "", "pink"), false);
    frames(2);
    EXPECT_EQ(book(), nullptr);
    EXPECT_EQ(gs.gamestatus, "game") << "never left in the book's status";
    run_for(0.5);
    EXPECT_TRUE(ui->is_processing_input()) << "the HUD takes input again";

    // The breeder's button: over the breeder, which gets its status back.
    {
        mv::ConsoleCapture console;
        EXPECT_EQ(Vurezado::openfrombreeder(ui), nullptr);
        EXPECT_EQ(Vurezado::openafterbreeding(ui, make_frog("zebra", "kiwi", "pink")), nullptr);
        EXPECT_EQ(console.lines().size(), 2u) << "one line for each, nothing opened";
        EXPECT_EQ(book(), nullptr);
    }
    auto* breeder = ui->add_child(std::make_unique<TestBreeder>());
    gs.gamestatus = "breeder";
    ASSERT_NE(Vurezado::openfrombreeder(ui), nullptr);
    EXPECT_EQ(gs.gamestatus, "vurezado");
    run_for(0.6);
    EXPECT_NEAR(book()->get_modulate().a, 1.0, 1e-6) << "faded in";
    closebook();
    EXPECT_EQ(gs.gamestatus, "breeder");
    ASSERT_NE(Vurezado::openafterbreeding(ui, make_frog("zebra", "kiwi", "pink")), nullptr);
    run_for(0.6);
    ASSERT_TRUE(book()->pageshown()) << "the offspring's page";
    EXPECT_EQ(gs.gamestatus, "frogpanel");
    closebook();
    EXPECT_EQ(gs.gamestatus, "breeder");
    breeder->queue_free();
    frames(1);

    // Inside the Frogarium: no help, and the Frogarium's status at the close.
    {
        mv::ConsoleCapture console;
        EXPECT_EQ(Vurezado::openinfrogarium(ui), nullptr);
        EXPECT_EQ(console.lines().size(), 1u);
    }
    auto* frogarium = ui->add_child(std::make_unique<TestFrogarium>());
    gs.gamestatus = "frogarium";
    Vurezado* inside = Vurezado::openinfrogarium(frogarium);
    ASSERT_NE(inside, nullptr);
    EXPECT_TRUE(frogarium->hasvurezado);
    EXPECT_FALSE(inside->get_node_as<mv::Control>("%HelpButton")->is_visible());
    run_for(0.5);
    hands.press(inside->get_node_as<mv::Control>("%CloseButton"));
    run_for(0.7);
    EXPECT_EQ(frogarium->get_node("Viewport/Vurezado"), nullptr);
    EXPECT_EQ(gs.gamestatus, "frogarium");
    EXPECT_FALSE(frogarium->hasvurezado);
}

TEST_F(FrogBookPanel, PageButtonsStopAtTheEndsOfTheList) {
    GameState& gs = gamestate();
    savefrogs({{"victulus", 64, 64}, {"doblex", 64, 64}, {"zebra", 64, 64}, {"leopard", 5, 5}});  // 197 tamed
    openbook();
    Vurezado* b = book();
    auto* left = in_book<mv::BaseButton>("%LeftPage");
    auto* right = in_book<mv::BaseButton>("%RightPage");
    hands.press(tab("tamed"));
    gridbuilt();
    EXPECT_EQ(text("%ProgressBar/progtext"), "197/512");
    EXPECT_EQ(text("%pagelabel"), "1 / 2");
    EXPECT_TRUE(left->is_disabled()) << "before the first page";
    EXPECT_FALSE(right->is_disabled());
    hands.press(right);
    gridbuilt();
    EXPECT_EQ(b->pageoffset, 144);
    EXPECT_EQ(b->pagesize(), 53 + 3) << "53 frogs and the fillers of their last row";
    EXPECT_TRUE(right->is_disabled()) << "past the last page";
    // A press the button would refuse, sent anyway, keeps the page.
    b->RightPage_pressed();
    gridbuilt();
    EXPECT_EQ(b->pageoffset, 144);
    EXPECT_EQ(b->pagesize(), 56);
    b->LeftPage_pressed();
    b->LeftPage_pressed();
    gridbuilt();
    EXPECT_EQ(b->pageoffset, 0);
    EXPECT_EQ(b->pagesize(), 144);
    // A cell past the end of a list does nothing.
    b->frogboxinput(300);
    EXPECT_FALSE(b->pageshown());
    // A filter starts its list on its first page.
    hands.press(right);
    gridbuilt();
    hands.press(swab("Color1"));
    gridbuilt();
    EXPECT_EQ(b->pageoffset, 0);
    EXPECT_EQ(b->pagesize(), 32) << "the tamed in peach: 25 and 7 fillers";
    EXPECT_TRUE(right->is_disabled());
    // Filters pressed while a page still fills: the last one chosen is built, once.
    hands.press(tab("victulus"));
    frames(2);
    ASSERT_TRUE(b->updatingfrogs);
    b->colorfilter_pressed(0);
    frames(1);
    b->colorfilter_pressed(2);
    gridbuilt();
    EXPECT_EQ(b->selectedcolor, "aqua");
    EXPECT_EQ(b->pagesize(), 8) << "the aqua Hoppers' row, no cell of the lists before";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b->frogalbum[static_cast<size_t>(i)]->col1, "aqua");
    // A species with no frog met: question marks only, never the notice.
    hands.press(tab("leopard"));
    gridbuilt();
    hands.press(swab("allcolors"));
    gridbuilt();
    EXPECT_EQ(text("%ProgressBar/progtext"), "5/64");
    EXPECT_FALSE(in_book("%Nofrog")->is_visible());
    hands.press(swab("Color7"));
    gridbuilt();
    EXPECT_EQ(b->pagesize(), 0);
    EXPECT_TRUE(in_book("%Nofrog")->is_visible()) << "no leopard in blush yet";
    EXPECT_EQ(gs.gamestatus, "vurezado");
    closebook();
}

// Feeding by the page's buttons: which buttons each step leaves enabled, what it eats and
// what it spends.
TEST_F(FrogBookPanel, FeedingJarByJarAndAllAtOnce) {
    GameState& gs = gamestate();
    struct Step {
        std::string press;  // an insect, or "all"
        std::vector<std::string> enabled;
        bool all;
        const char* status;
        const char* sign;  // the sign's first line, "" for none
    };
    struct Case {
        const char* what;
        const char* species;
        std::array<bool, 4> food;
        bool known;
        std::vector<std::string> jars;
        std::vector<std::string> enabled;
        bool all;
        std::vector<Step> steps;
        std::array<bool, 4> eaten;
    } cases[] = {
        {"a Hopper with three fly jars", "victulus", {}, false, {"fly", "fly", "fly"}, {"fly"}, false,
         {{"fly", {"fly"}, false, "known", "New frog!"}, {"fly", {"fly"}, false, "known", ""}, {"fly", {}, false, "known", ""}},
         {true, true, true, false}},
        {"a Taichi frog with two flies and a caterpillar", "doblex", {}, false, {"fly", "fly", "caterpillar"},
         {"fly", "caterpillar"}, false,
         {{"fly", {"fly", "caterpillar"}, false, "known", "New frog!"}, {"fly", {"caterpillar"}, false, "known", ""}},
         {true, true, false, false}},
        {"a Zebra frog fed all at once", "zebra", {}, false, {"fly", "caterpillar", "beetle", "beetle"},
         {"fly", "caterpillar", "beetle"}, true, {{"all", {}, false, "tamed", "Frog tamed!"}}, {true, true, true, true}},
        {"a known frog's last slot", "zebra", {true, true, true, false}, true, {"beetle", "fly"}, {"beetle"}, true,
         {{"beetle", {}, false, "tamed", "Frog tamed!"}}, {true, true, true, true}},
        {"an unknown frog fed one jar reads known", "leopard", {}, false, {"beetle"}, {"beetle"}, false,
         {{"beetle", {}, false, "known", "New frog!"}}, {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nojars();
        gs.knownfrogs.clear();
        FrogRef frog = make_frog(c.species, "kiwi", "aqua", c.food);
        if (c.known) gs.knownfrogs.push_back(frog);
        gs.fillvurezado();
        givejars(c.jars);
        const size_t before = gs.inventory.size();
        ASSERT_NE(openpage(c.known ? frog : copy_frog(*frog)), nullptr);
        EXPECT_EQ(book()->statusline(), c.known ? "known" : "unknown");
        openfood();
        EXPECT_EQ(enabled(), c.enabled);
        EXPECT_EQ(!book()->feedallbutton()->is_disabled(), c.all);
        size_t spent = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.press);
            const size_t now = gs.inventory.size();
            if (s.press == "all") hands.press(book()->feedallbutton());
            else hands.press(book()->feedbutton(s.press));
            run_for(0.9);
            spent += now - gs.inventory.size();
            EXPECT_EQ(enabled(), s.enabled);
            EXPECT_EQ(!book()->feedallbutton()->is_disabled(), s.all);
            EXPECT_EQ(book()->statusline(), s.status);
            EXPECT_EQ(dismisssign(), s.sign);
        }
        EXPECT_EQ(book()->singlefrog->food, c.eaten);
        int meals = 0;
        for (size_t i = 0; i < 4; ++i) meals += c.eaten[i] && !c.food[i];
        EXPECT_EQ(spent, static_cast<size_t>(meals)) << "one jar a meal";
        EXPECT_EQ(gs.inventory.size(), before - spent);
        FrogRef stored = gs.findfrog(c.species, "kiwi", "aqua");
        ASSERT_NE(stored, nullptr) << "a fed frog is registered";
        EXPECT_EQ(stored->food, c.eaten) << "the registry holds the meals";
        EXPECT_EQ(stored, book()->singlefrog) << "the page works on the registered record";
        const bool tamed = c.eaten == std::array<bool, 4>{true, true, true, true};
        EXPECT_EQ(book()->foodbutton()->is_visible_in_tree(), !tamed);
        closenow();
    }
}

TEST_F(FrogBookPanel, TamingRewardsOnceAndRaisesTheLevel) {
    GameState& gs = gamestate();
    gs.totalreputation = 190;
    gs.reputation = 40;
    gs.sync_level();
    ASSERT_EQ(gs.level, 1);
    nojars();
    givejars({"fly", "fly", "fly", "fly", "fly"});
    openpage(make_frog("victulus", "pink", "pink"));
    openfood();
    hands.press(book()->feedallbutton());
    run_for(0.9);
    EXPECT_EQ(gs.totalreputation, 200);
    EXPECT_EQ(gs.reputation, 50);
    EXPECT_EQ(gs.level, 2);
    EXPECT_EQ(jars("fly"), 1);
    EXPECT_EQ(dismisssign(), "Frog tamed!");
    // Nothing more is eaten, nothing more rewarded.
    book()->feedjar("fly");
    book()->feedall();
    EXPECT_EQ(gs.totalreputation, 200);
    EXPECT_EQ(jars("fly"), 1);
    closenow();
    // A tamed frog opened from the world has no food view at all.
    openpage(gs.findfrog("victulus", "pink", "pink"));
    EXPECT_FALSE(book()->foodbutton()->is_visible_in_tree());
    EXPECT_EQ(book()->statusline(), "tamed");
    closenow();
}

// A feed refused for any reason leaves the inventory as it was; no count goes below none,
// and the stove's sound never keeps playing.
TEST_F(FrogBookPanel, ARefusedFeedSpendsNothingAndStopsTheStove) {
    GameState& gs = gamestate();
    ASSERT_TRUE(has_audioengine());
    nojars();
    givejars({"fly", "fly", "caterpillar"});
    openpage(make_frog("doblex", "silver", "cookie", {true, true, false, false}));
    openfood();
    const mv::Array before = gs.inventory;

    // Flies for a frog whose fly slots are eaten (the button is off; the call comes anyway).
    book()->feedjar("fly");
    EXPECT_EQ(gs.inventory, before);
    EXPECT_FALSE(audioengine().is_active(book()->laststove())) << "the stove stopped";
    EXPECT_EQ(book()->foodmax["fly"], 2);

    // Feeding all with one caterpillar for two caterpillar slots: nothing is eaten.
    book()->feedall();
    EXPECT_EQ(gs.inventory, before);
    EXPECT_EQ(book()->singlefrog->food, (std::array<bool, 4>{true, true, false, false}));

    // The jar the page counted is gone from the inventory (placed on a seat meanwhile).
    nojars();
    book()->feedjar("caterpillar");
    EXPECT_FALSE(book()->singlefrog->food[2]) << "no meal without its jar";
    EXPECT_TRUE(gs.inventory.empty() || jars("caterpillar") == 0);
    EXPECT_EQ(book()->foodmax["caterpillar"], 0) << "the page counted again";
    EXPECT_FALSE(audioengine().is_active(book()->laststove()));
    book()->feedjar("caterpillar");
    for (const std::string& i : fb::insects()) EXPECT_GE(book()->foodmax[i], 0) << i;
    EXPECT_TRUE(book()->feedbutton("caterpillar")->is_disabled());

    // A meal that is applied stops the stove too.
    givejars({"caterpillar"});
    closenow();
    openpage(make_frog("doblex", "silver", "cookie", {true, true, false, false}));
    openfood();
    hands.press(book()->feedbutton("caterpillar"));
    EXPECT_TRUE(book()->singlefrog->food[2]);
    EXPECT_FALSE(audioengine().is_active(book()->laststove()));
    closenow();
}

TEST_F(FrogBookPanel, TheBreedersTamedListTakesTheNewFrogOnce) {
    GameState& gs = gamestate();
    savefrogs({{"zebra", 3, 2}});
    auto* breeder = tree().get_node("Game/UI")->add_child(std::make_unique<TestBreeder>());
    nojars();
    givejars({"fly", "caterpillar", "beetle", "beetle"});
    ASSERT_NE(Vurezado::openafterbreeding(tree().get_node("Game/UI"), make_frog("zebra", "blush", "blush")), nullptr);
    run_for(0.6);
    openfood();
    hands.press(book()->feedallbutton());
    run_for(0.2);
    ASSERT_EQ(breeder->tamedfrogs.size(), 3u) << "the two tamed and the new one";
    EXPECT_EQ(breeder->tamedfrogs[2], gs.findfrog("zebra", "blush", "blush"));
    EXPECT_EQ(breeder->applied, (std::vector<int64_t>{1, 2})) << "both choices filtered again";
    closenow();
    breeder->queue_free();
}

TEST_F(FrogBookPanel, AtTheFeedingStepOfTheTutorialEachFrogPageBringsEightFlyJars) {
    GameState& gs = gamestate();
    gs.tutorialON = true;
    gs.tutosteps = 6;
    nojars();
    openpage(make_frog("victulus", "kiwi", "kiwi"));
    EXPECT_EQ(jars("fly"), 8);
    closenow();
    EXPECT_EQ(gs.tutosteps, 8) << "closing the page ends the step";
    gs.tutosteps = 6;
    openpage(make_frog("victulus", "kiwi", "kiwi"));
    EXPECT_EQ(jars("fly"), 16);
    closenow();
    gs.tutorialON = false;
}

}  // namespace
}  // namespace miravel::test

namespace miravel::test {
namespace {

class FrogBookControls : public FrogBookPanel {
protected:
    // The pad's buttons as the game's map will name them.
    static void padmap() {
        mv::InputMap& map = mv::InputMap::singleton();
        for (auto [action, button] : {std::pair{"padA", mv::JOY_BUTTON_A}, {"padB", mv::JOY_BUTTON_B},
                                      {"padX", mv::JOY_BUTTON_X}, {"padY", mv::JOY_BUTTON_Y},
                                      {"padR", mv::JOY_BUTTON_RIGHT_SHOULDER}, {"padL", mv::JOY_BUTTON_LEFT_SHOULDER},
                                      {"trigR", mv::JOY_BUTTON_PADDLE1}, {"trigL", mv::JOY_BUTTON_PADDLE2},
                                      {"pad_minus", mv::JOY_BUTTON_BACK}}) {
            if (!map.has_action(action)) map.add_action(action);
            map.action_add_event(action, mv::InputEventJoypadButton::make(mv::kAllDevices, button, true));
        }
    }
    void pad(int button) {
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, button, true));
        frames(1);
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, button, false));
        frames(2);
    }
};

// The book played with a pad: the shoulder buttons press the species tabs, the triggers the
// colour filters, Y feeds all, B closes.
TEST_F(FrogBookControls, APadTurnsTheTabsAndFiltersFeedsAndCloses) {
    GameState& gs = gamestate();
    padmap();
    savefrogs({{"victulus", 9, 1}});
    gs.joypadon = true;
    dynamic_cast<HUD*>(tree().get_node("Game/UI"))->OpenVurezado();
    run_for(0.8);
    Vurezado* b = book();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->frogshapesnavigator.isactive);
    pad(mv::JOY_BUTTON_RIGHT_SHOULDER);
    gridbuilt();
    EXPECT_EQ(b->selectedshape, "victulus") << "the tab after the dashboard";
    ASSERT_TRUE(b->frogsfilternavigator.isactive);
    EXPECT_TRUE(b->cell(0)->has_focus()) << "the grid's first frog takes the pad's focus";
    EXPECT_EQ(b->frogsalbumnavigator.items.size(), 64u) << "the grid's cells hold the pad next";
    pad(mv::JOY_BUTTON_PADDLE1);
    gridbuilt();
    EXPECT_EQ(b->selectedcolor, "tamed") << "from all colours the filter row wraps to the end";
    pad(mv::JOY_BUTTON_PADDLE1);
    gridbuilt();
    EXPECT_EQ(b->selectedcolor, "banana");
    EXPECT_EQ(b->pagesize(), 8);
    pad(mv::JOY_BUTTON_LEFT_SHOULDER);
    EXPECT_TRUE(b->dashboardopen) << "back to the dashboard";
    pad(mv::JOY_BUTTON_B);
    ASSERT_TRUE(run_until([this] { return book() == nullptr; }, 2.0)) << "B closes the book";
    EXPECT_EQ(gs.gamestatus, "game");

    // Y feeds all on a frog's page.
    nojars();
    givejars({"fly", "fly", "fly", "fly"});
    openpage(make_frog("victulus", "aqua", "pink"));
    openfood();
    pad(mv::JOY_BUTTON_Y);
    EXPECT_TRUE(book()->singlefrog->tamed());
    EXPECT_EQ(jars("fly"), 0);
    pad(mv::JOY_BUTTON_B);
    EXPECT_NE(book(), nullptr) << "no close while a jar blinks";
    run_for(1.0);
    pad(mv::JOY_BUTTON_B);
    ASSERT_TRUE(run_until([this] { return book() == nullptr; }, 2.0));
    gs.joypadon = false;
}

TEST_F(FrogBookControls, TooltipsComeAndGoAndTheHelpBookOpensOnFrogs) {
    // A tip on screen gives way to the book.
    int unpops = 0;
    gamestate().tutounpop.connect(tree().get_node("Game"), [&] { ++unpops; });
    auto* tippopup = tree().get_node_as<mv::CanvasItem>("Game/UIpopups/Tutorial");
    ASSERT_NE(tippopup, nullptr);
    tippopup->show();
    openbook();
    EXPECT_EQ(unpops, 1);
    tippopup->hide();
    auto* tip = in_book("%dashboardtip");
    ASSERT_NE(tip, nullptr);
    hands.press(in_book("%dashinfo"));
    run_for(0.4);
    EXPECT_TRUE(tip->is_visible());
    EXPECT_NEAR(tip->get_modulate().a, 1.0, 1e-6);
    run_for(4.5);
    EXPECT_FALSE(tip->is_visible()) << "gone after its 4 s";
    hands.press(in_book("%dashinfo"));
    run_for(1.0);
    hands.press(dynamic_cast<mv::Control*>(tip->get_node("NinePatch")));
    run_for(0.4);
    EXPECT_FALSE(tip->is_visible()) << "a click on it closes it";

    hands.press(in_book("%HelpButton"));
    run_for(0.3);
    mv::Node* help = book()->get_node("Permatutorial");
    ASSERT_NE(help, nullptr);
    auto* title = help->get_node_as<mv::Label>("%title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->get_text().empty());
    book()->HelpButton_pressed();
    int books = 0;
    for (mv::Node* c : book()->get_children()) books += c->name() == "Permatutorial";
    EXPECT_EQ(books, 1) << "one help book";
    book()->CloseButton_pressed();
    run_for(0.7);
    EXPECT_NE(book(), nullptr) << "the book waits for its help to close";
    help->get_node_as<Permatutorial>("BG")->close_pressed();
    run_for(0.1);
    closebook();
}

// The page of 144 cells at the large window: drawn to scale, for the eye.
TEST_F(FrogBookControls, AFullPageAtTheLargeWindow) {
    options.width = 1920;
    options.height = 1080;
    restart();
    ASSERT_TRUE(settle());
    savefrogs({{"victulus", 64, 30}, {"doblex", 64, 20}, {"zebra", 40, 10}});
    openbook();
    hands.press(tab("tamed"));
    gridbuilt();
    EXPECT_EQ(book()->pagesize(), 64);
    auto* first = book()->cell(0);
    EXPECT_NEAR(first->get_screen_rect().size.x, 120 * 1.5, 1) << "the book grows with the window";
    shot("frogbook-tamed-1080p.png");
    hands.press(tab("zebra"));
    gridbuilt();
    shot("frogbook-grid-1080p.png");
    closebook();
}

}  // namespace
}  // namespace miravel::test
