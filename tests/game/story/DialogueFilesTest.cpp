// Checks the shipped conversations (res/Dialogues/<name>.json) against what the dialogue box
// can play: links, texts in every language, reachable nodes, conditions it can evaluate,
// instructions it knows, speakers with drawn portraits, and the story actions each
// conversation must hand out. The lists of names live here until the game code provides them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;

const std::string kDir = MIRAVEL_RES_DIR "/Dialogues/";

// Conversations started by the story beats, the zone set-ups, the closed area's sign and the
// first-day sequence.
const Names kDialogues = {
    "gotowetlands", "wetlandmission", "sheltercongrats", "meetanita",     "bugjars",
    "dylanhoney2",  "happyjon",       "breederplus",     "bongrefuge",    "jenarrives",
    "firstbaskets", "smokyfrogs",     "photomania",      "liamsfriends",  "meetbulan",
    "flowerpower",  "batikproject",   "mangrovefrog",    "flowerquestdone", "thestorm",
    "almostthere",  "allisgood",      "nettlegrinder",   "meetekala",     "meettaufik",
    "buysign1",     "furnituremission", "firstday"};

const Names kLanguages = {"en", "fr", "ja", "de", "es", "zh", "pt"};
constexpr size_t kMaxEnglishLine = 160;
constexpr size_t kMaxEnglishChoice = 40;

// Speakers and the portrait variants drawn for each (Dialogues/IMG/<id>-<attitude>.png).
const std::map<std::string, NameSet> kCast = {
    {"Player", {"happy", "neutral", "surprised", "worried", "determined"}},
    {"Axel", {"happy", "neutral", "proud", "amused", "worried"}},
    {"Anabel", {"happy", "neutral", "focused", "surprised", "worried"}},
    {"Dylan", {"happy", "neutral", "proud", "surprised", "worried"}},
    {"Djena", {"happy", "neutral", "dreamy", "surprised", "worried"}},
    {"Jon", {"happy", "neutral", "excited", "surprised", "worried"}},
    {"Liam", {"happy", "neutral", "laughing", "surprised", "worried"}},
    {"Jen", {"happy", "neutral", "excited", "surprised", "worried"}},
    {"Rindu", {"happy", "neutral", "proud", "surprised", "worried"}},
    {"Bulan", {"happy", "neutral", "shy", "surprised", "worried"}},
    {"Jack", {"happy", "neutral", "sly", "surprised", "worried"}},
    {"Anita", {"happy", "neutral", "excited", "surprised", "proud"}},
    {"Ekala", {"happy", "worried", "surprised", "proud", "determined"}},
    {"Taufik", {"happy", "excited", "worried", "surprised", "determined"}},
};

// Every instruction the dialogue box can hand to its runner.
const NameSet kInstructions = {
    "closedzone",   "firstday",    "endofproto",    "tutoplus",     "openjournal",  "protostop",
    "levelfive",    "bugjars",     "openobjectives", "openhelpers", "twobeehives",  "unlockhoney",
    "megapond",     "papercups",   "refugeplus",    "newhorizons",  "meetekala",    "meetliam",
    "bongrefuge",   "meetjen",     "firstbaskets",  "breedsmoky",   "namefrogs",    "photomania",
    "bongscore2",   "bonglevel2",  "startmangrove", "meetbulan",    "flowerbaskets", "batikstart",
    "flowerquest1", "fireflytuto", "photoquest",    "fireflies"};

// Fields of the game state that a condition may test, with the test type that fits them.
const std::map<std::string, std::string> kGameStateFields = {
    {"money", "number"},       {"totalmoney", "number"}, {"reputation", "number"},
    {"totalreputation", "number"}, {"level", "number"},  {"dayingame", "number"},
    {"hour", "number"},        {"minutes", "number"},    {"timeingame", "number"},
    {"inventorymax", "number"}, {"bioscore", "number"},  {"bongscore", "number"},
    {"grovescore", "number"},  {"biodiv", "number"},     {"bongbiodiv", "number"},
    {"grovebiodiv", "number"}, {"COproduction", "number"}, {"COcapture", "number"},
    {"bongcapture", "number"}, {"grovecapture", "number"}, {"tutosteps", "number"},
    {"timeaccelerator", "number"}, {"tutorialON", "boolean"}, {"joypadon", "boolean"},
    {"satchelversion", "boolean"}, {"zumoversion", "boolean"}, {"brainvaleversion", "boolean"},
    {"editoron", "boolean"},   {"mobilephone", "boolean"}};

// Fields of the character that started a conversation.
const std::map<std::string, std::string> kOriginFields = {{"talking", "boolean"}};

Names numbered(const std::string& stem, int first, int last) {
    Names out;
    for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

// Story flags that some part of the game writes into the events list.
const NameSet& storyFlags() {
    static const NameSet flags = [] {
        NameSet s = {
            "firstday", "furnituremission", "meetanabel", "firstnight", "secondday", "secondnight",
            "endofproto", "notutorial", "firstbiomission", "meetanita", "meetdjena", "meetdylan",
            "meetingjon", "anitaisback", "newhorizons", "meetekala", "meetliam", "bongrefuge",
            "meetjen", "lastpush", "bongvisit", "mangrovenow", "meetbulan", "flowerbaskets",
            "batikstart", "thestorm", "virtuouscircle", "rusticfurniture", "dylanponds",
            "dylanhoney1", "dylanhoney", "insecthotel", "breedzebras", "flowerquest", "photoquest",
            "meetjack", "honeymaking", "firstbaskets", "nettlegrinder", "gowetlands",
            "explainbugjars", "meetjon", "happyjon", "breederplus", "refugeplus", "smokyfrogs",
            "photomania", "liamsfriends", "flowerpower", "batikproject", "lineafrogs",
            "almostthere", "allisgood", "theend", "meettaufik", "breedvictulus", "dogfriend"};
        for (const Names& group :
             {numbered("memorable", 1, 8), numbered("axelbark", 1, 7), numbered("anabelbark", 1, 5),
              numbered("dylanbark", 1, 3), numbered("djenabark", 1, 3), numbered("jonbark", 1, 4),
              numbered("liambark", 1, 6), numbered("jenbark", 1, 2), numbered("rindubark", 1, 8),
              numbered("bulanbark", 1, 6)})
            s.insert(group.begin(), group.end());
        return s;
    }();
    return flags;
}

// The story action each conversation must run on every way through it.
const std::map<std::string, std::string> kRequiredInstruction = {
    {"bongrefuge", "bongrefuge"},   {"meetekala", "meetekala"},       {"dylanhoney2", "unlockhoney"},
    {"firstbaskets", "firstbaskets"}, {"smokyfrogs", "breedsmoky"},   {"liamsfriends", "startmangrove"},
    {"jenarrives", "meetjen"},      {"meetbulan", "meetbulan"},       {"flowerpower", "flowerbaskets"},
    {"batikproject", "batikstart"},  {"firstday", "firstday"}};

// ---- Loading and walking ----------------------------------------------------------------

struct Dialogue {
    std::string name;
    bool loaded = false;
    json nodes;  // node id -> node, with "root" among them and "__editor" dropped
};

const Dialogue& dialogue(const std::string& name) {
    static std::map<std::string, Dialogue> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Dialogue d;
    d.name = name;
    std::ifstream in(kDir + name + ".json");
    if (in) {
        json parsed = json::parse(in, nullptr, false);
        if (parsed.is_object() && parsed.contains("root")) {
            parsed.erase("__editor");
            d.nodes = std::move(parsed);
            d.loaded = true;
        }
    }
    return cache.emplace(name, std::move(d)).first->second;
}

bool isLastNode(const json& node) {
    return !node.contains("next") && !node.contains("choices") && !node.contains("conditions");
}

std::string text(const json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// Where a node can lead: its "next", its choices' targets and its conditions' targets. An
// empty choice target closes the dialogue and is reported through `ends`.
Names successors(const json& node, bool* ends = nullptr) {
    Names out;
    if (node.contains("next")) out.push_back(text(node["next"]));
    if (node.contains("choices") && node["choices"].is_array()) {
        for (const auto& c : node["choices"]) {
            std::string target = c.is_object() ? text(c.value("next", json())) : std::string();
            if (target.empty()) {
                if (ends) *ends = true;
            } else {
                out.push_back(target);
            }
        }
    }
    if (node.contains("conditions") && node["conditions"].is_array()) {
        for (const auto& c : node["conditions"]) {
            if (c.is_object()) out.push_back(text(c.value("next", json())));
        }
    }
    return out;
}

// Nodes reachable from `from`, never entering `blocked`.
NameSet reachable(const Dialogue& d, const std::string& from, const NameSet& blocked = {}) {
    NameSet seen;
    std::vector<std::string> todo = {from};
    while (!todo.empty()) {
        std::string id = todo.back();
        todo.pop_back();
        if (blocked.count(id) || !d.nodes.contains(id) || !seen.insert(id).second) continue;
        for (const auto& next : successors(d.nodes[id])) todo.push_back(next);
    }
    return seen;
}

// Whether some node of `ids` ends the dialogue (a last node or an empty choice target).
bool anEndAmong(const Dialogue& d, const NameSet& ids) {
    for (const auto& id : ids) {
        if (id == "root") continue;
        bool ends = false;
        successors(d.nodes[id], &ends);
        if (ends || isLastNode(d.nodes[id])) return true;
    }
    return false;
}

std::string instructionOf(const json& node) {
    if (!node.contains("signals")) return "";
    const json& s = node["signals"];
    if (!s.is_object() || !s.contains("codexec") || !s["codexec"].is_object()) return "";
    return text(s["codexec"].value("string", json()));
}

void forEachNode(const std::function<void(const Dialogue&, const std::string&, const json&)>& fn) {
    for (const auto& name : kDialogues) {
        const Dialogue& d = dialogue(name);
        if (!d.loaded) continue;
        for (const auto& [id, node] : d.nodes.items()) {
            if (id != "root") fn(d, id, node);
        }
    }
}

// ---- Condition evaluation -----------------------------------------------------------------

// A test state: story flags present and values of game-state fields.
struct State {
    NameSet flags;
    std::map<std::string, long long> numbers;
    std::map<std::string, bool> booleans;
};

std::optional<bool> asBool(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v == "true") return true;
    if (v == "false") return false;
    return std::nullopt;
}

bool variableHolds(const std::string& key, const json& test, const State& s) {
    if (key.rfind("events.", 0) == 0) {
        auto want = asBool(test.value("value", json()));
        return want && (s.flags.count(key.substr(7)) > 0) == *want;
    }
    std::string field = key.substr(key.find('.') + 1);
    if (test.value("type", "") == "boolean") {
        auto want = asBool(test.value("value", json()));
        auto it = s.booleans.find(field);
        return want && it != s.booleans.end() && it->second == *want;
    }
    auto it = s.numbers.find(field);
    if (it == s.numbers.end() || !test.value("value", json()).is_number_integer()) return false;
    long long v = test["value"].get<long long>();
    std::string op = test.value("operator", "");
    if (op == "equal") return it->second == v;
    if (op == "greater") return it->second > v;
    if (op == "lower") return it->second < v;
    if (op == "different") return it->second != v;
    return false;
}

// The node a condition walk picks (the last holding entry wins), or "" when none holds.
std::string conditionWalk(const json& conditions, const State& s) {
    std::string chosen;
    for (const auto& entry : conditions) {
        for (const auto& [key, test] : entry.items()) {
            if (key != "next" && variableHolds(key, test, s)) {
                chosen = text(entry["next"]);
                break;
            }
        }
    }
    return chosen;
}

// States that cover every test of a condition list: each flag present and absent, each number
// just below, at and just above its threshold, each boolean both ways.
std::vector<State> coveringStates(const json& conditions) {
    std::map<std::string, std::set<long long>> numbers;
    std::set<std::string> flags, booleans;
    for (const auto& entry : conditions) {
        for (const auto& [key, test] : entry.items()) {
            if (key == "next") continue;
            if (key.rfind("events.", 0) == 0) {
                flags.insert(key.substr(7));
            } else if (test.value("type", "") == "boolean") {
                booleans.insert(key.substr(key.find('.') + 1));
            } else if (test.value("value", json()).is_number_integer()) {
                long long v = test["value"].get<long long>();
                numbers[key.substr(key.find('.') + 1)].insert({v - 1, v, v + 1});
            }
        }
    }
    std::vector<State> states = {State{}};
    auto expand = [&](const std::function<void(State&, int)>& set, int ways) {
        std::vector<State> next;
        for (const auto& st : states) {
            for (int i = 0; i < ways; ++i) {
                State copy = st;
                set(copy, i);
                next.push_back(copy);
            }
        }
        states = std::move(next);
    };
    for (const auto& f : flags) expand([&](State& st, int i) { if (i) st.flags.insert(f); }, 2);
    for (const auto& b : booleans) expand([&](State& st, int i) { st.booleans[b] = i != 0; }, 2);
    for (const auto& [field, values] : numbers) {
        std::vector<long long> vs(values.begin(), values.end());
        expand([&, f = field](State& st, int i) { st.numbers[f] = vs[i]; }, int(vs.size()));
    }
    return states;
}

// ---- Tests ----------------------------------------------------------------------------------

TEST(DialogueFiles, EveryConversationExistsAndParsesWithARoot) {
    for (const auto& name : kDialogues) {
        SCOPED_TRACE(name);
        const Dialogue& d = dialogue(name);
        ASSERT_TRUE(d.loaded) << "missing or not a JSON object with a root: " << kDir << name << ".json";
        const json& root = d.nodes["root"];
        ASSERT_TRUE(root.is_object());
        bool hasNext = root.contains("next") && !text(root["next"]).empty();
        bool hasConditions = root.contains("conditions") && root["conditions"].is_array() &&
                             !root["conditions"].empty();
        EXPECT_TRUE(hasNext || hasConditions) << "root needs a next node or conditions";
        EXPECT_FALSE(root.contains("text")) << "root is never shown";
        EXPECT_GE(d.nodes.size(), 2u) << "a conversation needs at least one line";
    }
}

TEST(DialogueFiles, EveryLinkNamesAnExistingNode) {
    for (const auto& name : kDialogues) {
        const Dialogue& d = dialogue(name);
        for (const auto& [id, node] : d.nodes.items()) {
            SCOPED_TRACE(name + "/" + id);
            ASSERT_TRUE(node.is_object());
            EXPECT_NE(id, "closedialog") << "reserved for closing choices";
            for (const auto& target : successors(node)) {
                EXPECT_TRUE(d.nodes.contains(target) && target != "root") << "dangling link '" << target << "'";
            }
            EXPECT_TRUE(!node.contains("next") || node["next"].is_string());
        }
    }
}

TEST(DialogueFiles, EveryShownLineHasTextInEveryLanguage) {
    forEachNode([](const Dialogue& d, const std::string& id, const json& node) {
        SCOPED_TRACE(d.name + "/" + id);
        ASSERT_TRUE(node.contains("text") && node["text"].is_object()) << "a shown node needs text";
        for (const auto& lang : kLanguages) {
            EXPECT_FALSE(text(node["text"].value(lang, json())).empty()) << "no " << lang << " line";
        }
        EXPECT_LE(text(node["text"].value("en", json())).size(), kMaxEnglishLine) << "too long for the box";
    });
}

TEST(DialogueFiles, ChoicesOfferTranslatedButtonsAndNothingElse) {
    forEachNode([](const Dialogue& d, const std::string& id, const json& node) {
        if (!node.contains("choices")) return;
        SCOPED_TRACE(d.name + "/" + id);
        ASSERT_TRUE(node["choices"].is_array());
        EXPECT_GE(node["choices"].size(), 2u) << "a single choice is an OK button";
        // With conditions on the node, choices carrying a uuid are dropped; with a next, the
        // next is never followed; with signals, leaving by a choice never runs them.
        EXPECT_FALSE(node.contains("conditions"));
        EXPECT_FALSE(node.contains("next"));
        EXPECT_FALSE(node.contains("signals"));
        NameSet uuids;
        for (const auto& c : node["choices"]) {
            ASSERT_TRUE(c.is_object() && c.contains("text") && c["text"].is_object());
            for (const auto& lang : kLanguages) {
                std::string t = text(c["text"].value(lang, json()));
                EXPECT_FALSE(t.empty()) << "no " << lang << " choice text";
                EXPECT_TRUE(t != "OK" && t != "NO") << "these make no button";
            }
            EXPECT_LE(text(c["text"].value("en", json())).size(), kMaxEnglishChoice);
            EXPECT_TRUE(c.contains("next") && c["next"].is_string());
            EXPECT_TRUE(!c.contains("uuid") || uuids.insert(text(c["uuid"])).second) << "repeated uuid";
        }
    });
}

TEST(DialogueFiles, EveryNodeIsReachableFromRoot) {
    for (const auto& name : kDialogues) {
        const Dialogue& d = dialogue(name);
        if (!d.loaded) continue;
        NameSet seen = reachable(d, "root");
        for (const auto& [id, node] : d.nodes.items()) {
            EXPECT_TRUE(seen.count(id)) << name << ": node '" << id << "' can never be shown";
        }
    }
}

TEST(DialogueFiles, EveryPathCanReachAnEnd) {
    for (const auto& name : kDialogues) {
        const Dialogue& d = dialogue(name);
        if (!d.loaded) continue;
        for (const auto& id : reachable(d, "root")) {
            EXPECT_TRUE(anEndAmong(d, reachable(d, id))) << name << ": from '" << id << "' the dialogue never ends";
        }
    }
}

TEST(DialogueFiles, ConditionsTestKnownStateWithKnownTests) {
    for (const auto& name : kDialogues) {
        const Dialogue& d = dialogue(name);
        for (const auto& [id, node] : d.nodes.items()) {
            if (!node.is_object() || !node.contains("conditions")) continue;
            SCOPED_TRACE(name + "/" + id);
            ASSERT_TRUE(node["conditions"].is_array() && !node["conditions"].empty());
            for (const auto& entry : node["conditions"]) {
                ASSERT_TRUE(entry.is_object());
                EXPECT_TRUE(entry.contains("next")) << "an entry must name its node";
                EXPECT_GE(entry.size(), 2u) << "an entry needs a variable to test";
                for (const auto& [key, test] : entry.items()) {
                    if (key == "next") continue;
                    SCOPED_TRACE(key);
                    ASSERT_TRUE(test.is_object());
                    std::string type = test.value("type", "");
                    auto field = key.substr(key.find('.') + 1);
                    if (key.rfind("events.", 0) == 0) {
                        EXPECT_TRUE(storyFlags().count(field)) << "no part of the game writes this flag";
                        EXPECT_TRUE(asBool(test.value("value", json()))) << "value must be true or false";
                        continue;
                    }
                    const std::map<std::string, std::string>* fields = nullptr;
                    if (key.rfind("gamestate.", 0) == 0) fields = &kGameStateFields;
                    if (key.rfind("origin.", 0) == 0) fields = &kOriginFields;
                    ASSERT_TRUE(fields) << "unknown prefix";
                    auto it = fields->find(field);
                    ASSERT_TRUE(it != fields->end()) << "unknown field";
                    EXPECT_EQ(type, it->second) << "test type does not fit the field";
                    if (type == "number") {
                        EXPECT_TRUE(test.value("value", json()).is_number_integer());
                        static const NameSet ops = {"equal", "greater", "lower", "different"};
                        EXPECT_TRUE(ops.count(test.value("operator", ""))) << "unknown operator";
                    } else {
                        EXPECT_TRUE(asBool(test.value("value", json())));
                    }
                }
            }
        }
    }
}

TEST(DialogueFiles, ConditionListsAlwaysPickANode) {
    for (const auto& name : kDialogues) {
        const Dialogue& d = dialogue(name);
        for (const auto& [id, node] : d.nodes.items()) {
            if (!node.is_object() || !node.contains("conditions") || !node["conditions"].is_array()) continue;
            for (const auto& state : coveringStates(node["conditions"])) {
                EXPECT_FALSE(conditionWalk(node["conditions"], state).empty())
                    << name << "/" << id << ": some game state matches no entry and ends the dialogue";
            }
        }
    }
}

TEST(DialogueFiles, InstructionsAreKnownAndRunByTheOkButton) {
    forEachNode([](const Dialogue& d, const std::string& id, const json& node) {
        if (!node.contains("signals")) return;
        SCOPED_TRACE(d.name + "/" + id);
        ASSERT_TRUE(node["signals"].is_object());
        ASSERT_TRUE(node["signals"].contains("codexec"));
        EXPECT_TRUE(kInstructions.count(instructionOf(node))) << "unknown instruction '" << instructionOf(node) << "'";
    });
}

TEST(DialogueFiles, SpeakersBelongToTheCastWithDrawnAttitudes) {
    forEachNode([](const Dialogue& d, const std::string& id, const json& node) {
        SCOPED_TRACE(d.name + "/" + id);
        std::string who = text(node.value("character", json()));
        auto it = kCast.find(who);
        ASSERT_TRUE(it != kCast.end()) << "unknown speaker '" << who << "'";
        std::string attitude = text(node.value("attitude", json()));
        EXPECT_TRUE(it->second.count(attitude)) << who << " has no portrait '" << attitude << "'";
    });
}

TEST(DialogueFiles, StoryActionsRunOnEveryWayThrough) {
    for (const auto& [name, instruction] : kRequiredInstruction) {
        SCOPED_TRACE(name);
        const Dialogue& d = dialogue(name);
        ASSERT_TRUE(d.loaded);
        NameSet carriers;
        for (const auto& [id, node] : d.nodes.items()) {
            if (id != "root" && instructionOf(node) == instruction) carriers.insert(id);
        }
        ASSERT_FALSE(carriers.empty()) << "never runs " << instruction;
        // Without the nodes that carry it, no end may be reachable; a carrier that is a
        // last node counts as passed.
        EXPECT_FALSE(anEndAmong(d, reachable(d, "root", carriers))) << "a way through skips " << instruction;
    }
}

TEST(DialogueFiles, TheMeadowIsSoldOnlyToThoseWhoCanPay) {
    const Dialogue& d = dialogue("buysign1");
    ASSERT_TRUE(d.loaded);
    ASSERT_TRUE(d.nodes["root"].contains("conditions"));
    auto buysOnTheWay = [&](long long money) {
        State s;
        s.numbers["money"] = money;
        std::string first = conditionWalk(d.nodes["root"]["conditions"], s);
        if (first.empty()) return false;
        for (const auto& id : reachable(d, first)) {
            if (instructionOf(d.nodes[id]) == "closedzone") return true;
        }
        return false;
    };
    EXPECT_FALSE(buysOnTheWay(0));
    EXPECT_FALSE(buysOnTheWay(1499));
    EXPECT_TRUE(buysOnTheWay(1500));
    EXPECT_TRUE(buysOnTheWay(90000));
}

}  // namespace
