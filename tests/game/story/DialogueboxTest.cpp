// The dialogue box on its own: walking a file, typing lines, the click that hurries a line,
// instructions on OK, and the status it gives back.
#include <gmock/gmock.h>

#include "game/story/NPC.h"
#include "tests/game/core/ZoneFixture.h"

using namespace miravel;
using namespace miravel::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Each test writes or names a dialogue, starts it in the real box and then acts as the player
// would: the helpers let the game clock run until a line is typed and click where a button is
// drawn. What the box reports comes back through two signals, tallied in finished and
// instructions, while the rest is read from the box and the game state. finished runs on through a
// whole test, so a test that plays several dialogues either resets it or expects 1, 2, 3.
class DialogueboxTest : public ZoneFixture {
protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        box->dialogue_finished.connect([this] { ++finished; });
        box->codexec.connect([this](const std::string& s) { instructions.push_back(s); });
    }
    // The resource folder is set through a static call and not on the fixture, so it would stay
    // changed for the next test. It goes back before the base fixture tears down.
    void TearDown() override {
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        ZoneFixture::TearDown();
    }
    // Plays a dialogue file written here (the rest of the resources stay the game's).
    void play(const std::string& json) {
        // Every call writes the same written.json, so a second play in one test replaces the first
        // dialogue.
        const std::string dir = user_dir + "/dlgres";
        std::filesystem::create_directories(dir + "/Dialogues");
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before loaddialogue reads it. A named stream would need closing
        // first.
        std::ofstream(dir + "/Dialogues/written.json") << json;
        mv::Files::set_res_dir(dir);
        // This is the status the box works from when the dialogue ends. With "dialog" here and
        // nothing else open, it gives back "game".
        box->currentgamestatus = "dialog";
        // The second argument can be read back from the box as the property additionaldata.
        box->loaddialogue("written", "zone2");
        // The scratch folder holds nothing but the dialogue, so the game's folder must be back
        // before start, when the box begins to show lines and look for portraits.
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
        box->start(nullptr);
    }
    // Clicks the middle of OK on the screen, without waiting. While a line still types the click
    // does nothing, so most callers run finish_line first.
    void press_ok() {
        mv::Rect2 r = box->ok_button()->get_screen_rect();
        click(r.position + r.size / 2);
    }
    // Waits for the typing time of the whole line plus a margin: "Done." has 5 characters, so 5 x
    // 0.02 + 0.05 = 0.15 s. Pictures take a typing time of their own, which typing_time()
    // includes.
    void finish_line() { run_for(box->text_label()->get_total_character_count() * Dialoguebox::kCharTime + 0.05); }

    int finished = 0;
    std::vector<std::string> instructions;
};

// The first entry compares with the text "true" and the second with a real boolean, and both forms
// must work. "maybe" is neither true nor false, so the third entry must not hold whether metjack
// is there or not. The root has no next to fall back on.
const char* kBranching = R"({
  "__editor": {"choices": []},
  "root": {"conditions": [
      {"next": "first", "events.metjack": {"type": "boolean", "value": "true"}},
      {"next": "second", "events.sawfrog": {"type": "boolean", "value": true}},
      {"next": "never", "events.metjack": {"type": "boolean", "value": "maybe"}}
  ]},
  "first": {"character": "jack", "text": {"en": "First.", "fr": "Premier."}},
  "second": {"character": "jack", "text": {"en": "Second.", "fr": "Deuxième."}},
  "never": {"character": "jack", "text": {"en": "Never."}}
})";

}  // namespace

TEST_F(DialogueboxTest, ConditionsPickTheLastHoldingEntry) {
    struct Case {
        Array events;
        const char* shown;  // "" when the dialogue ends at once
    };
    // With both events present the first two entries hold and the later one wins, giving "second".
    // With no event nothing holds, and the dialogue ends without a line.
    const Case cases[] = {
        {Array{"metjack"}, "first"},
        {Array{"sawfrog"}, "second"},
        {Array{"metjack", "sawfrog"}, "second"},
        {Array{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Variant(c.events).to_string());
        finished = 0;
        gamestate().events = c.events;
        play(kBranching);
        EXPECT_EQ(box->current_node(), c.shown);
        // The first character of shown is the closing zero when the string is empty, so this reads
        // as "a line is expected".
        EXPECT_EQ(box->is_visible(), *c.shown != 0);
        EXPECT_EQ(finished, *c.shown ? 0 : 1) << "an unmatched root still finishes";
        if (*c.shown) {
            finish_line();
            press_ok();
            EXPECT_EQ(finished, 1);
        }
        EXPECT_EQ(gamestate().gamestatus, "game");
    }
}

// The text is picked by the game's language code, with English when the line has no entry for it.
// The speaker's name is put in capitals: jack becomes JACK.
TEST_F(DialogueboxTest, ShowsTheLineInThePlayersLanguage) {
    gamestate().events = Array{"metjack"};
    gamestate().lang = "fr";
    play(kBranching);
    EXPECT_EQ(box->text_label()->get_text(), "Premier.");
    EXPECT_EQ(box->speaker_label()->get_text(), "JACK");
    finish_line();
    press_ok();
    gamestate().events = Array{"metjack"};
    gamestate().lang = "ja";  // no Japanese line: English
    play(kBranching);
    EXPECT_EQ(box->text_label()->get_text(), "First.");
}

// The first line has 19 characters and takes 0.38 s. The click after 0.1 s is ignored and the one
// after a further 0.15 s is taken, both well before the line would end by itself, so it is the
// click that completes it.
TEST_F(DialogueboxTest, ALineTypesOutAndAClickAfterAMomentShowsItAll) {
    play(R"({"root": {"next": "a"},
             "a": {"character": "Player", "text": {"en": "Twenty characters!!"}, "next": "b"},
             "b": {"character": "Player", "text": {"en": "Done."}}})");
    EXPECT_TRUE(box->is_typing());
    // A point just inside the text's top left corner, so that the click lands on the line and not
    // on OK.
    const mv::Vector2 middle = box->text_label()->get_screen_rect().position + mv::Vector2(20, 10);
    run_for(0.1);
    click(middle);  // too early: nothing
    EXPECT_TRUE(box->is_typing());
    press_ok();  // the button waits for the line
    EXPECT_EQ(box->current_node(), "a");
    run_for(0.15);
    click(middle);
    EXPECT_FALSE(box->is_typing());
    EXPECT_DOUBLE_EQ(box->text_label()->get_percent_visible(), 1.0);
    press_ok();
    EXPECT_EQ(box->current_node(), "b");

    // Left alone, a line of n characters takes n x 0.02 s.
    const int n = box->text_label()->get_total_character_count();
    // Five characters take 0.10 s, so the line still types after 0.08 s and is done after 0.12 s.
    // A change of kCharTime means new waits here.
    EXPECT_EQ(n, 5);
    run_for(0.08);
    EXPECT_TRUE(box->is_typing());
    run_for(0.04);
    EXPECT_FALSE(box->is_typing());
}

// Only the codexec entry is passed on. A signal of another name and a plain number among the
// signals must be passed over without harm. The instruction goes out on OK, not when the line
// appears or has finished typing.
TEST_F(DialogueboxTest, InstructionsRunWhenTheLineIsLeftWithOk) {
    play(R"({"root": {"next": "a"},
             "a": {"character": "Dylan", "text": {"en": "Here."}, "next": "b",
                   "signals": {"codexec": {"string": "unlockhoney"}, "other": {"string": "ignored"}, "n": 3}},
             "b": {"character": "Dylan", "text": {"en": "Bye."}}})");
    EXPECT_EQ(box->get_property("additionaldata").as_string(), "zone2");
    finish_line();
    EXPECT_THAT(instructions, IsEmpty());
    press_ok();
    EXPECT_THAT(instructions, ElementsAre("unlockhoney"));
    EXPECT_EQ(box->current_node(), "b");
}

// Choices named OK and NO get no button. The OK choice of "ask" is remembered instead: after "yes"
// it leads to "after" in place of "skipped". It is used once, since OK on "after" ends the
// dialogue rather than showing "after" again.
TEST_F(DialogueboxTest, ChoicesBranchAndAnOkChoiceLeadsTheFollowingLines) {
    const char* file = R"({"root": {"next": "ask"},
        "ask": {"character": "Jon", "text": {"en": "Shall we?"},
                "signals": {"codexec": {"string": "never"}},
                "choices": [{"text": {"en": "Yes please"}, "next": "yes"},
                            {"text": {"en": "Not now"}, "next": ""},
                            {"text": {"en": "OK"}, "next": "after"},
                            {"text": {"en": "NO"}, "next": "ask"}]},
        "yes": {"character": "Jon", "text": {"en": "Great."}, "next": "skipped"},
        "skipped": {"character": "Jon", "text": {"en": "Not shown."}},
        "after": {"character": "Jon", "text": {"en": "After."}}})";
    auto press = [this](mv::Button* b) {
        mv::Rect2 r = b->get_screen_rect();
        click(r.position + r.size / 2);
    };
    play(file);
    auto buttons = box->choice_buttons();
    ASSERT_EQ(buttons.size(), 2u) << "OK and NO make no buttons";
    EXPECT_EQ(buttons[0]->get_text(), "Yes please");
    EXPECT_EQ(buttons[1]->get_text(), "Not now");
    EXPECT_TRUE(buttons[0]->is_in_group("choicebuttons"));
    EXPECT_FALSE(box->ok_button()->is_visible());
    press(buttons[0]);
    EXPECT_EQ(box->current_node(), "ask") << "not while the line types";
    finish_line();
    press(buttons[0]);
    EXPECT_EQ(box->current_node(), "yes");
    EXPECT_THAT(instructions, IsEmpty()) << "a choice runs no instruction";
    EXPECT_TRUE(box->ok_button()->is_visible());
    finish_line();
    press_ok();
    EXPECT_EQ(box->current_node(), "after") << "the OK choice goes before next";
    finish_line();
    press_ok();
    EXPECT_EQ(finished, 1);

    // An empty next closes the dialogue.
    play(file);
    finish_line();
    // The buttons are asked for anew, as those kept from the first run belong to a dialogue that
    // is over.
    press(box->choice_buttons()[1]);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(box->is_visible());

    // Choices that make no button leave the OK button, so the player is never stuck.
    play(R"({"root": {"next": "hm"},
             "hm": {"character": "Jon", "text": {"en": "Hm."}, "choices": [{"text": {"en": "OK"}, "next": ""}]}})");
    EXPECT_TRUE(box->choice_buttons().empty());
    EXPECT_TRUE(box->ok_button()->is_visible());
    finish_line();
    press_ok();
    EXPECT_EQ(finished, 3);
}

TEST_F(DialogueboxTest, BrokenFilesAndNodesEndTheDialogue) {
    // Each entry breaks at another step: no content, no root, no JSON, a list in place of an
    // object, a next that names no node, a node with a speaker but neither text nor next, and a
    // root that is not an object.
    const char* files[] = {
        "",
        "{}",
        "not json at all",
        "[1, 2, 3]",
        R"({"root": {"next": "missing"}})",
        R"({"root": {"next": "a"}, "a": {"character": "jack"}})",
        R"({"root": "a", "a": {"text": {"en": "x"}}})",
    };
    for (const char* f : files) {
        SCOPED_TRACE(f);
        finished = 0;
        // Set to "dialog" so that the "game" checked below can only come from the box giving the
        // status back.
        gamestate().gamestatus = "dialog";
        play(f);
        // No button is pressed here: a broken dialogue must end by itself within start, exactly
        // once, or the player would be left in the dialog status.
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(box->is_visible());
        EXPECT_EQ(gamestate().gamestatus, "game");
    }
}

TEST_F(DialogueboxTest, GivesBackTheStatusOfWhatIsStillOpen) {
    struct Case {
        const char* before;
        const char* panel;  // under the HUD
        bool eventcard;
        const char* after;
    };
    // "dialog" and "event" are not simply restored: the box looks at what is open now. An event
    // card that is visible gives "event", a shop or shack panel under the HUD gives its own
    // status, and nothing open gives "game". Another status such as "photocam" comes back as it
    // was, and an empty one becomes "game".
    const Case cases[] = {
        {"dialog", "", false, "game"},
        {"event", "", false, "game"},
        {"event", "", true, "event"},
        {"dialog", "", true, "event"},
        {"dialog", "shoppanel", false, "shop"},
        {"dialog", "shackpanel", false, "wetlandshack"},
        {"photocam", "", false, "photocam"},
        {"", "", false, "game"},
    };
    // The card node stays for all cases and only its visibility changes, which is what tells the
    // box whether a card is open. The panels, in contrast, count by being there.
    auto* card = popups->create_child<mv::Control>("Events");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.panel + (c.eventcard ? " card" : ""));
        mv::Node* panel = *c.panel ? hud->create_child<mv::Control>(c.panel) : nullptr;
        card->set_visible(c.eventcard);
        // Emptied for each case, so that the activateUI calls counted below belong to this
        // dialogue alone.
        g_calls.clear();
        box->loaddialogue("morningchat");
        box->currentgamestatus = c.before;
        box->start(nullptr);
        // Three OKs must bring morningchat to its end, because the status is checked right after.
        // A longer morningchat needs more steps here.
        for (int i = 0; i < 3; ++i) {
            finish_line();
            press_ok();
        }
        EXPECT_EQ(gamestate().gamestatus, c.after);
        // The activateUI call is counted only after this wait. It is expected once when play goes
        // on, and not at all while a card, a panel or the camera still has the screen.
        run_for(0.25);
        EXPECT_EQ(calls_starting("activateUI").size(), std::string(c.after) == "game" ? 1u : 0u);
        if (panel) panel->queue_free();
        // A frame runs so that the panel queued for freeing is gone. Left under the HUD, it would
        // decide the status of the next case too.
        tree->advance(1.0 / 60.0);
    }
}

// The line has 28 characters and takes 0.56 s, so at 0.25 s it is the tap that finishes it. The
// tap straight after is dropped by the cooldown, and 0.25 s later the next one goes on.
TEST_F(DialogueboxTest, ThePadsConfirmButtonHurriesAndGoesOn) {
    auto& map = mv::InputMap::singleton();
    map.add_action("padA");
    map.action_add_event("padA", mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
    auto tap = [] {
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, true));
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, mv::JOY_BUTTON_A, false));
    };
    gamestate().joypadon = true;
    play(R"({"root": {"next": "a"},
             "a": {"character": "Rindu", "text": {"en": "A line long enough to hurry."}, "next": "b"},
             "b": {"character": "Rindu", "text": {"en": "Bye."}}})");
    run_for(0.1);
    tap();  // too early
    EXPECT_TRUE(box->is_typing());
    run_for(0.15);
    tap();
    EXPECT_FALSE(box->is_typing());
    tap();  // cooling down: one release, one step
    EXPECT_EQ(box->current_node(), "a");
    run_for(0.25);
    tap();
    EXPECT_EQ(box->current_node(), "b");
    finish_line();
    // finish_line waits only 4 x 0.02 + 0.05 = 0.13 s for "Bye.", so this adds the same pause that
    // was long enough for the cooldown above.
    run_for(0.25);
    tap();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(gamestate().gamestatus, "game");
}

TEST_F(DialogueboxTest, PicturesInALineTypeAsThreeLettersEach) {
    play(R"({"root": {"next": "a"},
             "a": {"character": "Dylan", "text": {"en": "Pays /PO/ for /PO/"}}})");
    ASSERT_TRUE(box->text_label()->get_image_rects().size() == 2u) << "both coins drawn in the line";
    // Ten plain characters, spaces included, and two pictures at three each make 16 x 0.02 = 0.32
    // s. That is why the line still types at 0.30 s and is done at 0.34 s.
    EXPECT_NEAR(box->typing_time(), (10 + 6) * Dialoguebox::kCharTime, 1e-9);
    run_for(0.30);
    EXPECT_TRUE(box->is_typing());
    run_for(0.04);
    EXPECT_FALSE(box->is_typing());
}

TEST_F(DialogueboxTest, ThePortraitFollowsTheSpeakerMoodAndLayout) {
    struct Case {
        const char* speakers;  // the other node's character
        const char* character;
        const char* attitude;
        bool call;
        const char* picture;  // "" when none
        bool turned;
    };
    // Player is mirrored only when somebody else speaks in the same file and it is no call. A mood
    // without a picture, or none at all, falls back to neutral. An unknown speaker, or a name with
    // a path in it, gets no portrait and a console message.
    const Case cases[] = {
        {"Axel", "Axel", "worried", false, "Dialogues/IMG/Axel-worried.png", false},
        {"Axel", "Player", "happy", false, "Dialogues/IMG/Player-happy.png", true},
        {"Player", "Player", "happy", false, "Dialogues/IMG/Player-happy.png", false},  // Zuzi alone
        {"Axel", "Player", "happy", true, "Dialogues/visioconf/Player-happy.png", false},
        {"Axel", "Axel", "grumpy", false, "Dialogues/IMG/Axel-neutral.png", false},
        {"Axel", "Axel", "", true, "Dialogues/visioconf/Axel-neutral.png", false},
        {"Axel", "Stranger", "happy", false, "", false},
        {"Axel", "../Axel", "happy", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.character) + "-" + c.attitude + (c.call ? " call" : ""));
        mv::ConsoleCapture console;
        // Set before play, since the box picks the picture folder and the tablet layout as it
        // shows the first line.
        box->visioconf = c.call;
        const std::string file = std::string(R"({"root": {"next": "a"},
            "a": {"character": ")") + c.character + R"(", "attitude": ")" + c.attitude +
                                 R"(", "text": {"en": "Hello."}, "next": "b"},
            "b": {"character": ")" + c.speakers + R"(", "text": {"en": "Bye."}}})";
        play(file);
        EXPECT_EQ(box->portrait_path(), c.picture);
        EXPECT_EQ(box->portrait_box()->is_visible(), *c.picture != 0);
        if (!*c.picture) {
            EXPECT_TRUE(console.contains("Dialoguebox: no portrait for"));
        }
        EXPECT_EQ(box->portrait()->is_flipped_h(), c.turned);
        EXPECT_EQ(box->ipad()->is_visible(), c.call);
        box->visioconf = c.call;  // play() reloads with it
        // Both lines are clicked through so that the box is closed, and the call layout dropped,
        // before the next case starts.
        finish_line();
        press_ok();
        finish_line();
        press_ok();
        EXPECT_EQ(finished, 1);
        finished = 0;
        ASSERT_FALSE(box->is_visible());
    }
}

// In a node that has conditions as well as choices, a choice carrying a uuid gets no button and
// the others do. A node without text but with an instruction and a next is not skipped: it waits
// for OK and then runs the instruction.
TEST_F(DialogueboxTest, ChoicesOfABranchingNodeLeaveTheirUuidOnesOutAndALineWithoutTextStillRunsItsInstruction) {
    play(R"({"root": {"next": "ask"},
             "ask": {"character": "Jen", "text": {"en": "Well?"},
                     "conditions": [{"next": "c", "events.x": {"type": "boolean", "value": "false"}}],
                     "choices": [{"text": {"en": "Hidden"}, "next": "c", "uuid": "u1"},
                                 {"text": {"en": "Shown"}, "next": "c"}]},
             "c": {"signals": {"codexec": {"string": "givefrog"}}, "next": "d"},
             "d": {"character": "Jen", "text": {"en": "Done."}}})");
    auto buttons = box->choice_buttons();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->get_text(), "Shown");
    finish_line();
    mv::Rect2 r = buttons[0]->get_screen_rect();
    click(r.position + r.size / 2);
    EXPECT_EQ(box->current_node(), "c");
    EXPECT_EQ(box->speaker_label()->get_text(), "JEN") << "no speaker: the last one stays";
    // There is no wait for typing here: the node has no text, so OK works at once.
    press_ok();
    EXPECT_THAT(instructions, ElementsAre("givefrog"));
    EXPECT_EQ(box->current_node(), "d");
}

TEST_F(DialogueboxTest, TheBoxScalesWithTheWindowAndStaysCentred) {
    struct Case {
        mv::Vector2 window;
        double scale;
        double left;
    };
    // The scale is the smaller of width / 1280 and height / 720. For 2560 x 1080 that is the
    // smaller of 2 and 1.5; the content is then 1280 x 1.5 = 1920 wide, and half of the 640 left
    // over gives the left edge at 320.
    for (const Case c : {Case{{1280, 720}, 1.0, 0.0}, Case{{1920, 1080}, 1.5, 0.0}, Case{{2560, 1080}, 1.5, 320.0},
                         Case{{640, 720}, 0.5, 0.0}}) {
        SCOPED_TRACE(c.window.x);
        mv::Control::set_viewport_size(c.window);
        // The new window size reaches the layout with the next frame, so the content is measured
        // after it.
        tree->advance(1.0 / 60.0);
        auto* content = box->get_node_as<mv::Control>("Content");
        ASSERT_TRUE(content);
        EXPECT_DOUBLE_EQ(content->get_scale().x, c.scale);
        EXPECT_DOUBLE_EQ(content->get_position().x, c.left);
        const mv::Rect2 band = box->text_panel()->get_screen_rect();
        EXPECT_NEAR(band.position.x + band.size.x / 2, c.window.x / 2, 1.0) << "the band stays in the middle";
    }
    // The viewport size is set through a static call too, so the usual size is put back for the
    // tests that follow.
    mv::Control::set_viewport_size({1280, 720});
}

// Every speaker and mood the story's files name is drawn, for the band and for a call.
TEST_F(DialogueboxTest, EverySpeakerAndMoodOfTheStoryIsDrawn) {
    std::vector<std::string> missing;
    int lines = 0;
    for (const std::string& file : mv::Files::list_res("Dialogues")) {
        // The length is checked first: for a name shorter than five characters size() - 5 would
        // wrap round to a huge number and substr would throw.
        if (file.size() < 5 || file.substr(file.size() - 5) != ".json") continue;
        const Variant dialogue = mv::load_json_any("Dialogues/" + file);
        for (const auto& [id, node] : dialogue.as_dict()) {
            const std::string who = node["character"].as_string();
            // Nodes that name no speaker, such as a root that only leads on, need no picture.
            if (who.empty()) continue;
            ++lines;
            std::string mood = node["attitude"].as_string();
            if (mood.empty()) mood = "neutral";
            for (const char* dir : {"Dialogues/IMG/", "Dialogues/visioconf/"})
                if (!mv::Files::res_exists(dir + who + "-" + mood + ".png"))
                    missing.push_back(file + " " + id + ": " + dir + who + "-" + mood + ".png");
        }
    }
    // Without this an empty or unread folder would pass, as nothing would be missing.
    EXPECT_GT(lines, 0);
    EXPECT_THAT(missing, IsEmpty());
}

// Every conversation of the story plays to its end on OK and the first choice, and no
// condition names a field that nobody declares.
TEST_F(DialogueboxTest, EveryStoryDialoguePlaysToItsEndWithoutComplaint) {
    // The events and the money decide which conditions hold, so one route through each dialogue is
    // played, not every branch.
    gamestate().events = Array{"meetdylan"};
    gamestate().money = 500;
    auto* npc = furniture->add_child(std::make_unique<NPC>("Axel"));
    for (const std::string& file : mv::Files::list_res("Dialogues")) {
        if (file.size() < 5 || file.substr(file.size() - 5) != ".json") continue;
        SCOPED_TRACE(file);
        mv::ConsoleCapture console;
        finished = 0;
        box->currentgamestatus = "dialog";
        box->loaddialogue(file.substr(0, file.size() - 5), "zone1");
        box->start(npc);
        // The limit stops a dialogue that leads back to itself: after 100 steps finished is still
        // 0 and the check below fails, where an open loop would hang.
        for (int step = 0; step < 100 && finished == 0; ++step) {
            // Story lines may hold pictures, so the box's own typing time is used here and not
            // finish_line.
            run_for(box->typing_time() + 0.05);
            auto choices = box->choice_buttons();
            // OK is hidden while there are choice buttons, so the first choice is pressed in its
            // place.
            mv::Control* press = choices.empty() ? static_cast<mv::Control*>(box->ok_button()) : choices[0];
            mv::Rect2 r = press->get_screen_rect();
            click(r.position + r.size / 2);
        }
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(console.contains("dialogue condition")) << ::testing::PrintToString(console.lines());
        EXPECT_FALSE(console.contains("no portrait")) << ::testing::PrintToString(console.lines());
    }
}

// The three choices count from 0, and the marker goes round: up from 0 gives 2, then down gives 0
// and down again 1, which is "Middle" and leads to "m". The two quick downs both count, unlike
// quick taps of the confirm button.
TEST_F(DialogueboxTest, ThePadWalksTheChoicesAndConfirmsOne) {
    auto& map = mv::InputMap::singleton();
    const struct {
        const char* action;
        mv::JoyButton button;
    } binds[] = {{"padA", mv::JOY_BUTTON_A}, {"pad_down", mv::JOY_BUTTON_DPAD_DOWN}, {"pad_up", mv::JOY_BUTTON_DPAD_UP}};
    for (const auto& b : binds) {
        map.add_action(b.action);
        map.action_add_event(b.action, mv::InputEventJoypadButton::make(0, b.button, true));
    }
    auto tap = [](mv::JoyButton b) {
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, b, true));
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(0, b, false));
    };
    gamestate().joypadon = true;
    play(R"({"root": {"next": "ask"},
             "ask": {"character": "Liam", "text": {"en": "Which one?"},
                     "choices": [{"text": {"en": "Left"}, "next": "l"}, {"text": {"en": "Middle"}, "next": "m"},
                                 {"text": {"en": "Right"}, "next": "r"}]},
             "l": {"character": "Liam", "text": {"en": "L."}},
             "m": {"character": "Liam", "text": {"en": "M."}},
             "r": {"character": "Liam", "text": {"en": "R."}}})");
    EXPECT_EQ(box->pad_choice(), 0);
    tap(mv::JOY_BUTTON_DPAD_DOWN);
    EXPECT_EQ(box->pad_choice(), 0) << "not while the line types";
    finish_line();
    tap(mv::JOY_BUTTON_DPAD_UP);
    EXPECT_EQ(box->pad_choice(), 2) << "up from the first wraps to the last";
    tap(mv::JOY_BUTTON_DPAD_DOWN);
    tap(mv::JOY_BUTTON_DPAD_DOWN);
    EXPECT_EQ(box->pad_choice(), 1);
    tap(mv::JOY_BUTTON_A);
    EXPECT_EQ(box->current_node(), "m");
}
