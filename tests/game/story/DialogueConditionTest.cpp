// How a dialogue's conditions read the game: each prefix by the start of the name, each test
// kind, and one console line for a name no table declares.
#include <gmock/gmock.h>

#include "engine/core/Console.h"
#include "game/story/DialogueCondition.h"
#include "game/story/Dialoguebox.h"
#include "game/story/NPC.h"
#include "tests/game/GameFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Sets one known state that the table and the tests rely on: metjack is the only flag present,
// money is 250, and Jack is the character who started the dialogue. Changing a value here changes
// which rows hold.
class DialogueConditionTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameState& gs = gamestate();
        gs.events = Array{"metjack"};
        gs.money = 250;
        gs.tutorialON = true;
        // Given a value so that its row in the table tests a refusal to read the field, not the
        // reading of an empty one.
        gs.save_password = "secret";
        npc.NPCname = "Jack";
        npc.currentevent = "jackquest";
        npc.talking = true;
        box.visioconf = false;
        box.additionaldata = "zone2";
    }
    // The box, the list of its fields a condition may read, and the node that started the
    // dialogue. These point into the fixture, so they are good only while the test runs.
    DialogueCondition::Readers readers() { return {&box, &Dialoguebox::condition_fields(), &npc}; }

    Dialoguebox box;
    NPC npc{"Jack"};
};

// One condition with its expected answer. A condition that cannot be read is expected to be false
// and to print a line, which sets it apart from one that is merely not met.
struct Case {
    const char* key;
    const char* test;     // JSON
    bool holds;
    const char* console;  // a line that must be printed, "" when none may be
};

// With money at 250, "greater" than 100 holds but "greater" than 250 does not, so the comparison
// is strict, and the text "250" equals the number. For events the type is not consulted: a
// "number" test with "false" still asks whether the flag is absent. Money tested as a boolean
// fails without a message.
const Case kCases[] = {
    // events.<flag>: presence against "true"/"false", as text or a bool
    {"events.metjack", R"({"type": "boolean", "value": "true"})", true, ""},
    {"events.metjack", R"({"type": "boolean", "value": true})", true, ""},
    {"events.metjack", R"({"type": "number", "value": "false"})", false, ""},
    {"events.sawfrog", R"({"type": "boolean", "value": "false"})", true, ""},
    {"events.sawfrog", R"({"type": "boolean", "value": "true"})", false, ""},
    {"events.metjack", R"({"type": "boolean", "value": "maybe"})", false, "neither true nor false"},
    // gamestate.<field>: numbers by each operator, values as numbers or text
    {"gamestate.money", R"({"type": "number", "value": 100, "operator": "greater"})", true, ""},
    {"gamestate.money", R"({"type": "number", "value": "250", "operator": "equal"})", true, ""},
    {"gamestate.money", R"({"type": "number", "value": 250, "operator": "greater"})", false, ""},
    {"gamestate.money", R"({"type": "number", "value": 300, "operator": "lower"})", true, ""},
    {"gamestate.money", R"({"type": "number", "value": 250, "operator": "different"})", false, ""},
    {"gamestate.money", R"({"type": "number", "value": 100, "operator": "bigger"})", false, "unknown operator 'bigger'"},
    {"gamestate.money", R"({"type": "number", "value": "12abc", "operator": "equal"})", false, "not a whole number"},
    {"gamestate.tutorialON", R"({"type": "boolean", "value": "true"})", true, ""},
    {"gamestate.tutorialON", R"({"type": "boolean", "value": false})", false, ""},
    {"gamestate.money", R"({"type": "boolean", "value": true})", false, ""},
    {"gamestate.money", R"({"type": "text", "value": "250"})", false, "unknown test type 'text'"},
    {"gamestate.monney", R"({"type": "number", "value": 1, "operator": "greater"})", false,
     "gamestate has no readable field 'monney'"},
    {"gamestate.save_password", R"({"type": "boolean", "value": true})", false, "no readable field 'save_password'"},
    // origin.<field>: the starting character's declared fields
    {"origin.talking", R"({"type": "boolean", "value": "true"})", true, ""},
    {"origin.events_seen", R"({"type": "boolean", "value": "true"})", false, "NPC has no readable field 'events_seen'"},
    // the prefixes count only at the start
    {"myorigin.talking", R"({"type": "boolean", "value": "true"})", false, "Dialoguebox has no readable field"},
    {"notevents.metjack", R"({"type": "boolean", "value": "true"})", false, "Dialoguebox has no readable field"},
    // anything else: the box's own fields, not every property of a control
    {"visioconf", R"({"type": "boolean", "value": "false"})", true, ""},
    {"haschoices", R"({"type": "boolean", "value": true})", false, ""},
    {"visible", R"({"type": "boolean", "value": false})", false, "Dialoguebox has no readable field 'visible'"},
};

}  // namespace

TEST_F(DialogueConditionTest, EachPrefixAndTestReadsWhatItNames) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.test);
        // Made anew for each row, so a row expecting silence is not blamed for the message of the
        // one before.
        mv::ConsoleCapture console;
        EXPECT_EQ(DialogueCondition::holds(c.key, Variant::parse_json(c.test), readers()), c.holds);
        // A row with no expected line only forbids messages that mention a dialogue condition;
        // other output does not fail it.
        if (*c.console) EXPECT_TRUE(console.contains(c.console)) << ::testing::PrintToString(console.lines());
        else EXPECT_FALSE(console.contains("dialogue condition")) << ::testing::PrintToString(console.lines());
    }
}

// "next" names the result and is not itself a condition. At the start "a" holds by its flag, and
// "b" holds by money alone, 250 being over 200, though sawfrog is absent; "b" comes later, so it
// wins.
TEST_F(DialogueConditionTest, AnEntryHoldsOnAnyOfItsVariablesAndTheLastHoldingWins) {
    const Variant entries = Variant::parse_json(R"([
        {"next": "a", "events.metjack": {"type": "boolean", "value": "true"}},
        {"next": "b", "events.sawfrog": {"type": "boolean", "value": "true"},
                      "gamestate.money": {"type": "number", "value": 200, "operator": "greater"}},
        {"next": "c", "events.sawfrog": {"type": "boolean", "value": "true"}}
    ])");
    EXPECT_EQ(DialogueCondition::choose(entries.as_array(), readers()), "b");
    // Now 10 is not over 200, so "b" has nothing left that holds and the choice falls back to "a".
    gamestate().money = 10;
    EXPECT_EQ(DialogueCondition::choose(entries.as_array(), readers()), "a");
    // With the flag gone too, and money still 10, no entry holds and the choice is an empty
    // string.
    gamestate().events.clear();
    EXPECT_EQ(DialogueCondition::choose(entries.as_array(), readers()), "");
}

TEST_F(DialogueConditionTest, WithoutAStartingNodeOriginFieldsFailAndSaySo) {
    mv::ConsoleCapture console;
    // Only the starting node is null. The box and its fields are given as usual, so the failure
    // can come only from the origin prefix.
    DialogueCondition::Readers none{&box, &Dialoguebox::condition_fields(), nullptr};
    EXPECT_FALSE(DialogueCondition::holds("origin.talking", Variant::parse_json(R"({"type": "boolean", "value": true})"),
                                          none));
    // The message matters because the false result alone would look the same as a character who is
    // not talking.
    EXPECT_TRUE(console.contains("no node started this dialogue"));
}
