// The registration step on its four paths. What must never happen: two records of one frog,
// a meal seen in one view and not the other, a count or a reward given twice, a report sent
// on the wrong path, or a sign that promises reputation the player did not get.
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "game/frogs/FrogImage.h"
#include "game/frogs/FrogRegistration.h"
#include "game/hud/Popupsign.h"
#include "game/zones/Economix.h"
#include "tests/game/RecordingTracker.h"
#include "tests/game/WindowFixture.h"

namespace miravel::test {
namespace {

// One emission of the popupsign signal, kept by value. The fields stand in the order of the
// signal's arguments, because the listener fills them by position.
struct Sign {
    std::string first, second;
    SignPicture picture;
};

// The tests work on side effects: the popupsign listener appends to signs and the tracker appends
// to events, so an empty vector proves that nothing was announced or reported. The listener opens
// no Popupsign, so a test that needs a real sign opens it or connects its own listener.
class FrogRegistrationTest : public WindowFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, because the lines below already use the tree and the game
        // state.
        WindowFixture::SetUp();
        scene = tree->set_current_scene(std::make_unique<mv::Control>("Board"));
        baker = scene->add_child(std::make_unique<FrogSpawner>());
        gamestate().popupsign.connect(scene, [this](const std::string& a, const std::string& b, const SignPicture& p) {
            signs.push_back({a, b, p});
        });
        // The tracker gets a pointer to the fixture's own list, so a test can clear events between
        // steps and go on reading from it.
        pubmanager()->set_data_track(std::make_unique<RecordingTracker>(&events));
    }
    bool saved() const { return mv::Files::exists(gamestate().savepath + gamestate().savefile); }
    // Deleting the file first is what gives a later saved() its meaning: a file that exists again
    // must have been written by the step in between.
    void forget_save() {
        if (saved()) mv::Files::remove_file(gamestate().savepath + gamestate().savefile);
    }
    // Drops the parameters and keeps the order, so one comparison checks which reports were sent,
    // how many and in what sequence.
    std::vector<std::string> event_names() const {
        std::vector<std::string> out;
        for (const auto& [name, params] : events) out.push_back(name);
        return out;
    }
    int64_t froglog(const std::string& species) { return Economix::count(economix().froglog, species); }

    mv::Node* scene = nullptr;
    FrogSpawner* baker = nullptr;
    std::vector<Sign> signs;
    TrackedEvents events;
};

}  // namespace

// A world frog's first meal: its own record becomes the registered one, with that one slot.
TEST_F(FrogRegistrationTest, AnUnknownFrogsFirstMealInTheWorldRegistersItsOwnRecord) {
    GameState& gs = gamestate();
    // The meal is already marked in the record before worldmeal is called: slot 0 is set here, and
    // the call only has to notice and announce it.
    const FrogRef frog = make_frog("victulus", "banana", "peach", {true, false, false, false});
    forget_save();
    const WorldMeal m = worldmeal(frog, baker);
    EXPECT_FALSE(m.known);
    EXPECT_FALSE(m.tamed);
    EXPECT_TRUE(m.announced);
    // This compares references, not contents: the record handed in must itself enter the registry.
    // The later steps depend on it, as they feed the frog by writing to frog->food.
    EXPECT_EQ(m.record, frog);
    ASSERT_EQ(gs.knownfrogs.size(), 1u);
    EXPECT_EQ(gs.knownfrogs[0], frog);
    // knownfrogs and vurezado are two views of the registry and must hold the same record, or a
    // meal would show in one and not in the other.
    EXPECT_EQ(gs.vurezado["victulus"][0], frog);
    EXPECT_EQ(froglog("victulus"), 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "frog_unlock");
    // The report carries the Chinese names, not the ids. They are the same pieces that make up the
    // display name 芒橙跳跳蛙: first colour, second colour, species.
    EXPECT_EQ(events[0].second, (Dictionary{{"frog_shape", "跳跳蛙"}, {"frog_color1", "芒"}, {"frog_color2", "橙"},
                                           {"unlock_method", "interaction"}}));
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].first, "new frog!") << "the key itself: the sign translates it";
    EXPECT_EQ(signs[0].second, "victulus banana peach");
    // The picture object exists as soon as the sign is sent, but its frame is filled later, so
    // only the object can be checked here.
    ASSERT_NE(signs[0].picture.baked, nullptr);
    EXPECT_TRUE(saved());

    // The sign's picture fills a few frames later; the meal's slot is in the save.
    frames(3);
    EXPECT_NE(signs[0].picture.baked->get_frame_texture(0), nullptr);
    EXPECT_EQ(gs.build_savedata()["knownfrogs"][0]["food"], (Array{true, false, false, false}));

    // Its next meals mark the registry at once; the fourth tames it, without reward or report.
    frog->food = {true, true, true, false};
    EXPECT_FALSE(worldmeal(frog, baker).announced) << "a known, untamed frog gets nothing";
    EXPECT_EQ(signs.size(), 1u);
    // The first meal has already written a save. It is removed here so that the saved() check
    // below can only be met by the taming.
    forget_save();
    frog->food[3] = true;
    // Reputation is noted before the taming and compared afterwards, so the check holds whatever
    // the starting value is.
    const int64_t rep = gs.reputation;
    const WorldMeal tamed = worldmeal(frog, baker);
    EXPECT_TRUE(tamed.known && tamed.tamed && tamed.announced);
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(signs[1].first, "frog tamed!");
    EXPECT_TRUE(saved());
    EXPECT_EQ(gs.reputation, rep);
    EXPECT_EQ(events.size(), 1u) << "taming a known frog in the world reports nothing";
    EXPECT_EQ(froglog("victulus"), 1) << "the count is of registrations";
    EXPECT_TRUE(gs.vurezado["victulus"][0]->tamed());
}

TEST_F(FrogRegistrationTest, AnUnknownFrogTamedByOneMealReportsUnlockThenTame) {
    // All four slots are set on a frog the registry has not met, so a single call has to handle
    // both the registration and the taming.
    const FrogRef frog = make_frog("zebra", "aqua", "pink", {true, true, true, true});
    const WorldMeal m = worldmeal(frog, baker);
    EXPECT_TRUE(m.tamed && m.announced && !m.known);
    // Two reports go out, unlock before tame, but only one sign, and it is the taming sign that
    // wins.
    EXPECT_EQ(event_names(), (std::vector<std::string>{"frog_unlock", "frog_tame"}));
    // The unlock method depends on the meal: feed_tame when it also tames the frog, interaction
    // when it is a plain first meal.
    EXPECT_EQ(events[0].second["unlock_method"].as_string(), "feed_tame");
    EXPECT_EQ(events[1].second["tame_method"].as_string(), "direct_feed");
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].first, "frog tamed!");
}

// Without its baker the frog sends nothing and does not save; the registration stands.
TEST_F(FrogRegistrationTest, AWorldFrogWithoutABakerIsRegisteredButAnnouncesNothing) {
    forget_save();
    // The null baker is the case under test. The record has one meal, in slot 2, so with a baker
    // this call would count as a first meal.
    const WorldMeal m = worldmeal(make_frog("leopard", "kiwi", "kiwi", {false, false, true, false}), nullptr);
    EXPECT_FALSE(m.announced);
    EXPECT_TRUE(signs.empty());
    EXPECT_FALSE(saved());
    EXPECT_EQ(gamestate().knownfrogs.size(), 1u);
}

TEST_F(FrogRegistrationTest, APhotoRegistersANewFrogOnceAndAKnownOneNotAtAll) {
    // The locale is fixed because the photo path sends finished text: the translated title and a
    // readable frog name. The world path sends the bare key and the ids instead.
    mv::translations().set_locale("en");
    EXPECT_TRUE(photofrog("sparkly", "silver", "kiwi", baker));
    ASSERT_EQ(signs.size(), 1u);
    EXPECT_EQ(signs[0].first, mv::translations().tr("new frog!"));
    EXPECT_EQ(signs[0].second, "Sugar Frog in silver and kiwi");
    EXPECT_EQ(event_names(), (std::vector<std::string>{"frog_unlock"}));
    EXPECT_EQ(events[0].second["unlock_method"].as_string(), "photo");
    const FrogRef rec = gamestate().findfrog("sparkly", "silver", "kiwi");
    ASSERT_NE(rec, nullptr);
    // A photo is no meal, so the new record starts with all four slots empty.
    EXPECT_EQ(rec->meals(), 0);

    // Three refusals follow: a triple already registered, an empty species and a species that is
    // not in the game. The counts after them show that a refusal also leaves no sign, report,
    // record or log entry.
    EXPECT_FALSE(photofrog("sparkly", "silver", "kiwi", baker)) << "a second photo";
    EXPECT_FALSE(photofrog("", "silver", "kiwi", baker)) << "a photo without a frog";
    EXPECT_FALSE(photofrog("nofrog", "silver", "kiwi", baker));
    EXPECT_EQ(signs.size(), 1u);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(gamestate().knownfrogs.size(), 1u);
    EXPECT_EQ(froglog("sparkly"), 1);
}

// The single-frog page: table of the feeds it can see.
TEST_F(FrogRegistrationTest, FeedingInThePageAnnouncesRewardsAndReportsByCase) {
    GameState& gs = gamestate();
    auto* picture = scene->add_child(std::make_unique<FrogMaker>("frogimg"));
    struct Case {
        const char* what;
        bool registered_before;
        // The four meal slots of the page's frog as they were before the feed and as they are
        // after it.
        std::array<bool, 4> before, after;
        PanelFeed want;
        const char* message;  // "" = no sign
        int64_t reputation;
        // Each expected report is written as event name, colon, method, for example
        // frog_tame:vurezado_panel_known.
        std::vector<std::string> reports;
    };
    // The outcome follows from two questions: was the frog registered, and does the feed fill the
    // fourth slot? In the third case the slots go from three to four on a known frog, which gives
    // KnownTamed, 10 reputation and a tame report without an unlock. In the fourth they go from
    // one to two, so nothing is announced. The first case gives a sign but neither reputation nor
    // a report.
    const Case cases[] = {
        {"a new frog fed one insect", false, {}, {true, false, false, false}, PanelFeed::NewKnown, "new frog!", 0, {}},
        {"a new frog fed four at once", false, {}, {true, true, true, true}, PanelFeed::NewTamed, "frog tamed!", 10,
         {"frog_unlock:vurezado_panel", "frog_tame:vurezado_panel"}},
        {"a known frog's last meal", true, {true, true, true, false}, {true, true, true, true}, PanelFeed::KnownTamed,
         "frog tamed!", 10, {"frog_tame:vurezado_panel_known"}},
        {"a known frog's second meal", true, {true, false, false, false}, {true, true, false, false}, PanelFeed::Nothing,
         "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one game state and one triple, so each round clears what the last one
        // left. Otherwise the second case would find the victulus of the first and treat it as
        // known.
        gs.knownfrogs.clear();
        gs.fillvurezado();
        economix().froglog.clear();
        signs.clear();
        events.clear();
        gs.reputation = gs.totalreputation = 0;
        FrogRef registered;
        // This must come after the froglog is cleared, since registering adds one to the count.
        // That is why the count is 1 in every case, whether the frog is registered here or by
        // panelfeed.
        if (c.registered_before) registered = registerfrog(make_frog("victulus", "pink", "aqua", c.before));
        // The page works on its own copy of the record; its meals must reach the registry.
        const FrogRef page = make_frog("victulus", "pink", "aqua", c.after);
        // The page's record already holds the state after the feed, so the earlier slots are
        // passed separately; without them a frog tamed just now would look like one tamed long
        // ago.
        const PanelFeedResult r = panelfeed(page, c.before, baker, picture);
        EXPECT_EQ(r.what, c.want);
        ASSERT_EQ(gs.knownfrogs.size(), 1u);
        // The result names the registered record, which for a known frog is not the page's copy.
        // The meals are then checked on that record, to prove they were carried over.
        EXPECT_EQ(r.record, gs.knownfrogs[0]);
        EXPECT_EQ(gs.knownfrogs[0]->food, c.after);
        EXPECT_EQ(gs.vurezado["victulus"][0], gs.knownfrogs[0]);
        EXPECT_EQ(froglog("victulus"), 1);
        EXPECT_EQ(gs.reputation, c.reputation);
        EXPECT_EQ(gs.totalreputation, c.reputation);
        std::vector<std::string> reports;
        // Only the two frog events are compared, so any other event the feed may cause does not
        // disturb the check.
        for (const auto& [name, params] : events)
            if (name == "frog_unlock" || name == "frog_tame")
                reports.push_back(name + ":" + params[name == "frog_tame" ? "tame_method" : "unlock_method"].as_string());
        EXPECT_EQ(reports, c.reports);
        // An empty message starts with the terminating zero, so this test is false exactly for the
        // cases that expect no sign.
        if (*c.message) {
            ASSERT_EQ(signs.size(), 1u);
            EXPECT_EQ(signs[0].first, mv::translations().tr(c.message));
            EXPECT_EQ(signs[0].second, "Hopper in pink and aqua");
            EXPECT_EQ(signs[0].picture.baked, picture->get_animated_texture()) << "the page's large picture";
        } else {
            EXPECT_TRUE(signs.empty());
        }
    }
}

// A known frog tamed in the page clears a sign still up before its own.
TEST_F(FrogRegistrationTest, TamingAKnownFrogInThePageClearsASignOnScreen) {
    GameState& gs = gamestate();
    auto* hud = scene->add_child(std::make_unique<mv::Control>("UI"));
    // The feed is given no hud of its own, so the interface node is set in the game state, with
    // the old sign placed under it.
    gs.UInode = hud;
    ASSERT_NE(Popupsign::open(hud, "New furniture!", "Reed bench", ""), nullptr);
    registerfrog(make_frog("doblex", "cookie", "peach", {true, true, true, false}));
    const FrogRef page = make_frog("doblex", "cookie", "peach", {true, true, true, true});
    EXPECT_EQ(panelfeed(page, {true, true, true, false}, baker, nullptr).what, PanelFeed::KnownTamed);
    frames(1);
    // No sign at all is expected here, not even the new one, because the fixture's listener only
    // records the signal.
    EXPECT_EQ(hud->get_node("popupsign"), nullptr);
    // The old sign was opened directly and never went through the signal, so the one entry is the
    // taming sign.
    EXPECT_EQ(signs.size(), 1u);
}

TEST_F(FrogRegistrationTest, BreedingRegistersANewOffspringUnfedAndAKnownOneTakesItsRecord) {
    // The known frog gets a name and an uneven meal pattern, slots 0 and 2, so a record that was
    // not really copied cannot match by chance.
    const FrogRef known = registerfrog(make_frog("linea", "blush", "cookie", {true, false, true, false}, "Keys"));
    const FrogRef again = make_frog("linea", "blush", "cookie");
    // For a known triple the registered record is returned, and the offspring handed in is also
    // brought up to date with its name and meals.
    EXPECT_EQ(breedingimpact(again), known);
    EXPECT_EQ(again->name, "Keys");
    EXPECT_EQ(again->food, known->food);
    // A new offspring is given full meals and a name on purpose: breeding must wipe both before it
    // registers the frog, or it would be born tame.
    const FrogRef fresh = make_frog("linea", "blush", "blush", {true, true, true, true}, "stale");
    EXPECT_EQ(breedingimpact(fresh), fresh);
    EXPECT_EQ(fresh->name, "");
    EXPECT_EQ(fresh->meals(), 0);
    EXPECT_EQ(gamestate().knownfrogs.size(), 2u);
    // The log counts registrations for each species: one for the known frog, one for the fresh one
    // and none for the repeated triple.
    EXPECT_EQ(froglog("linea"), 2);
    EXPECT_TRUE(events.empty()) << "the breeder reports its own";
    EXPECT_TRUE(signs.empty());
}

// Whatever path meets a frog first, every later path finds that one record.
TEST_F(FrogRegistrationTest, EveryPathSharesTheOneRecordOfATriple) {
    GameState& gs = gamestate();
    // The photo makes the record with no meals, so any slot set later must come from one of the
    // other paths.
    ASSERT_TRUE(photofrog("smoky", "pink", "pink", baker));
    const FrogRef first = gs.knownfrogs[0];
    const FrogRef world = make_frog("smoky", "pink", "pink", {true, false, false, false});
    EXPECT_EQ(worldmeal(world, baker).record, first);
    EXPECT_TRUE(first->food[0]) << "a stray world record gives its meal to the registered one";
    const FrogRef page = make_frog("smoky", "pink", "pink", {true, true, false, false});
    // Slot 1 is the only new meal between the two states, and it has to end up on the first
    // record, not just on the page's copy.
    EXPECT_EQ(panelfeed(page, {true, false, false, false}, baker, nullptr).record, first);
    EXPECT_EQ(breedingimpact(make_frog("smoky", "pink", "pink")), first);
    EXPECT_EQ(registerfrog(make_frog("smoky", "pink", "pink")), first);
    EXPECT_EQ(gs.knownfrogs.size(), 1u);
    EXPECT_EQ(gs.vurezado["smoky"].size(), 1u);
    EXPECT_EQ(froglog("smoky"), 1);
    // Slot 0 came from the world meal and slot 1 from the page. The unfed records passed to
    // breedingimpact and registerfrog must not clear them.
    EXPECT_EQ(first->food, (std::array<bool, 4>{true, true, false, false}));
}

TEST_F(FrogRegistrationTest, ARecordThatIsNoFrogIsRefused) {
    mv::ConsoleCapture cap;
    // The refused records are, in order: no species, an unknown species, a missing colour and a
    // null reference. Each returns null, and the registry stays empty.
    EXPECT_EQ(registerfrog(make_frog("", "aqua", "pink")), nullptr);
    EXPECT_EQ(registerfrog(make_frog("dragon", "aqua", "pink")), nullptr);
    EXPECT_EQ(registerfrog(make_frog("zebra", "", "pink")), nullptr);
    EXPECT_EQ(registerfrog(nullptr), nullptr);
    EXPECT_TRUE(gamestate().knownfrogs.empty());
    EXPECT_TRUE(cap.contains("registerfrog: not a frog"));
}

// The two registry achievements come exactly at their thresholds, from registrations.
TEST_F(FrogRegistrationTest, RegistrationGrantsFrogLoverAndFrogImperatorAtTheirCounts) {
    GameState& gs = gamestate();
    // Looks the achievement up by name in the list of those granted, so it can be asked before and
    // after a threshold.
    auto granted = [&](const char* name) { return mv::array_has(gs.steamachievements, Variant(name)); };
    const std::vector<std::string> colours = gs.frogcolors.keys();
    int n = 0;
    for (int round = 0; round < 64; ++round)
        for (const Variant& s : gs.frogshapes) {
            const std::string species = s.as_string();
            // The round number is split into two colour indices, so 64 rounds cover the 8 by 8
            // pairs once: round 10 gives colours 1 and 2. No triple repeats, so every call is a
            // real registration and n equals the size of the registry.
            registerfrog(make_frog(species, colours[round / 8], colours[round % 8]));
            ++n;
            // The first threshold is 160 registrations, reached at the end of the twentieth round;
            // at 159 the achievement must still be missing.
            if (n == 8 * 20 - 1) {
                EXPECT_FALSE(granted("frog_lover"));
            }
            if (n == 8 * 20) {
                EXPECT_TRUE(granted("frog_lover"));
            }
            // The second achievement needs the full set of 8 species times 64 pairs, 512, so it is
            // checked one short of that here and after the loop.
            if (n == 511) {
                EXPECT_FALSE(granted("frog_imperator"));
            }
        }
    EXPECT_EQ(gs.knownfrogs.size(), 512u);
    EXPECT_TRUE(granted("frog_imperator"));
    for (const Variant& s : gs.frogshapes) EXPECT_EQ(froglog(s.as_string()), 64);
}

TEST_F(FrogRegistrationTest, TheShownNameFollowsTheLanguageAndIsTheDisplayNameInChinese) {
    mv::translations().set_locale("en");
    EXPECT_EQ(frogshownname("victulus", "banana", "peach"), "Hopper in banana and peach");
    // In English two equal colours are named once, while the Chinese name below keeps the
    // character twice.
    EXPECT_EQ(frogshownname("zarafa", "silver", "silver"), "Giraffe Frog in silver");
    // Only a line of three known ids is turned into a frog name. A furniture name, or three words
    // that are no ids, comes back unchanged.
    EXPECT_EQ(frogsignline("zebra aqua pink"), "Zebra Frog in aqua and pink");
    EXPECT_EQ(frogsignline("Reed bench"), "Reed bench");
    EXPECT_EQ(frogsignline("one two three"), "one two three");
    mv::translations().set_locale("zh");
    EXPECT_EQ(frogshownname("victulus", "banana", "peach"), gamestate().frogdisplayname("victulus", "banana", "peach"));
    EXPECT_EQ(frogshownname("victulus", "banana", "peach"), "芒橙跳跳蛙");
    EXPECT_EQ(frogshownname("zarafa", "silver", "silver"), "月月斑比蛙");
    // Every species and colour has its text in every language.
    for (const char* lang : {"en", "fr", "ja", "de", "es", "zh", "pt"}) {
        mv::translations().set_locale(lang);
        // A text equal to its own key counts as missing, so each translation must differ from the
        // key.
        for (const Variant& s : gamestate().frogshapes)
            EXPECT_NE(mv::translations().tr("frog-" + s.as_string()), "frog-" + s.as_string()) << lang;
        for (const std::string& c : gamestate().frogcolors.keys())
            EXPECT_NE(mv::translations().tr("frogcolor-" + c), "frogcolor-" + c) << lang;
    }
    // The loop leaves the locale at its last entry, pt, so English is set again at the end.
    mv::translations().set_locale("en");
}

// The sign shows a world meal's key and ids readably, and the +10 badge only when reputation was given.
TEST_F(FrogRegistrationTest, TheSignReadsKeysAndIdsAndShowsTheBadgeOnlyForARewardedTaming) {
    auto* hud = scene->add_child(std::make_unique<mv::Control>("UI"));
    auto picture = std::make_shared<mv::AnimatedTexture>();
    // The title is the bare key, as worldmeal sends it. The second sign below gets the translated
    // title, as panelfeed sends it, and only that one shows the badge.
    Popupsign* sign = Popupsign::open(hud, "frog tamed!", "zebra aqua pink", SignPicture(picture));
    ASSERT_NE(sign, nullptr);
    frames(1);
    EXPECT_EQ(sign->get_node_as<mv::Label>("%Message1")->get_displayed_text(), "Frog tamed!");
    EXPECT_EQ(sign->get_node_as<mv::Label>("%Message2")->get_displayed_text(), "Zebra Frog in aqua and pink");
    EXPECT_FALSE(sign->get_node_as<mv::Control>("%reputation")->is_visible()) << "a world taming gives no reputation";
    EXPECT_TRUE(sign->get_node_as<mv::Control>("%Img/Backdrop")->is_visible());
    EXPECT_EQ(sign->get_node_as<mv::TextureRect>("%Img")->get_animated_texture(), picture);
    // The first sign is dismissed and given a frame to go before another one is opened under the
    // same hud.
    sign->disappear();
    frames(1);
    Popupsign* rewarded = Popupsign::open(hud, mv::translations().tr("frog tamed!"), "", SignPicture(picture));
    ASSERT_NE(rewarded, nullptr);
    EXPECT_TRUE(rewarded->get_node_as<mv::Control>("%reputation")->is_visible());
}

// A look by eye: the sign of a world frog's first meal, its frog baked on the sunburst.
TEST_F(FrogRegistrationTest, ScreenshotOfTheNewFrogSign) {
    auto* hud = scene->add_child(std::make_unique<mv::Control>("UI"));
    hud->set_size({1280, 720});
    // This listener opens a real sign and runs beside the fixture's recorder, so the whole way
    // from the meal to the picture on screen is covered.
    gamestate().popupsign.connect(hud, [hud](const std::string& a, const std::string& b, const SignPicture& p) {
        Popupsign::open(hud, a, b, p);
    });
    worldmeal(make_frog("zarafa", "kiwi", "blush", {true, false, false, false}), baker);
    frames(30);  // the bake and the sign's opening
    auto* sign = hud->get_node_as<Popupsign>("popupsign");
    ASSERT_NE(sign, nullptr);
    const mv::AnimatedTextureRef pic = sign->get_node_as<mv::TextureRect>("%Img")->get_animated_texture();
    ASSERT_NE(pic, nullptr);
    EXPECT_NE(pic->get_frame_texture(0), nullptr);
    const mv::Image img = screenshot("frog-popupsign.png");
    // The middle of the picture is the frog, not the paper.
    const mv::Rect2 at = sign->get_node_as<mv::Control>("%Img")->get_global_rect();
    // The sample is taken halfway across and 70 percent of the way down the picture, where the
    // frog's body is expected.
    const mv::Color mid = img.get_pixel(static_cast<int>(at.position.x + at.size.x / 2),
                                        static_cast<int>(at.position.y + at.size.y * 0.7));
    // Only the red channel is compared. BE is 190 of 255, about 0.745, so a value between roughly
    // 0.6 and 0.9 passes, which leaves room for shading.
    EXPECT_LT(std::abs(mid.r - mv::Color::from_hex("BED850").r), 0.15) << "the body's kiwi";
}

}  // namespace miravel::test
