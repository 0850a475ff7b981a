// Walks every shipped conversation (res/Dialogues/*.json) the way the dialogue box would: every
// node reachable and able to end, every link naming a node, every portrait drawn, every line
// in all seven languages, every instruction one the runner knows, every condition reading a
// field that the game state, the character or the box declares with a fitting type. The walk
// is checked against broken files first, so that a clean run means something. The lists of
// conversations the game starts by name live here until the game code provides them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "engine/io/Csv.h"
#include "engine/text/Fonts.h"
#include "engine/text/Utf8.h"
#include "game/core/GameState.h"
#include "game/story/Dialoguebox.h"
#include "game/story/NPC.h"
#include "tests/game/story/DialogueCalls.h"

namespace {

using namespace miravel;
using json = nlohmann::ordered_json;
using Names = std::vector<std::string>;
using NameSet = std::set<std::string>;

// Conversations are read from the source tree, but portraits are looked up under the built
// resources through kBuiltRes. A picture that exists in the sources and did not reach the build is
// therefore reported by checkSpeaker.
const std::string kSourceDir = MIRAVEL_SOURCE_DIR "/res/Dialogues/";
const std::string kBuiltRes = MIRAVEL_RES_DIR "/";

const Names kLanguages = {"en", "fr", "ja", "de", "es", "zh", "pt"};
// Both limits are compared with std::string::size(), so they count bytes and not letters: an
// accented letter takes two. A line of exactly 160 bytes still passes, 161 is a fault. Only the
// English text is measured.
constexpr size_t kMaxEnglishLine = 160;
constexpr size_t kMaxEnglishChoice = 40;

// Both ends are included: numbered("jonbark", 1, 4) gives jonbark1 to jonbark4. A last below first
// gives an empty list.
Names numbered(const std::string& stem, int first, int last) {
    Names out;
    for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

// Keeps the order of the groups and any name that occurs twice. Callers that need each name once,
// such as namedDialogues, remove the repeats themselves.
Names joined(std::initializer_list<Names> groups) {
    Names out;
    for (const Names& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
}

// Conversations the game starts by name: the story beats, the zone set-ups, the closed area's
// sign and the first-day sequence; the event cards' compulsory conversations; the characters'
// quests and Jack's exchange.
const Names kBeatDialogues = {
    "gotowetlands", "wetlandmission", "sheltercongrats", "meetanita",     "bugjars",
    "dylanhoney2",  "happyjon",       "breederplus",     "bongrefuge",    "jenarrives",
    "firstbaskets", "smokyfrogs",     "photomania",      "liamsfriends",  "meetbulan",
    "flowerpower",  "batikproject",   "mangrovefrog",    "flowerquestdone", "thestorm",
    "almostthere",  "allisgood",      "nettlegrinder",   "meetekala",     "meettaufik",
    "buysign1",     "furnituremission", "firstday"};

// The step tutorial's conversations, and the one the popup queue lets through in the shop.
const Names kTutorialDialogues = {"reputationtuto", "welcomewetlands", "wetlandshack", "techtutorial",
                                  "pondmission",    "wetlandcongrats", "anabel2",      "shopquest"};

// Card -> its conversation and the speaker the card names.
struct CardTalk {
    const char* dialogue;
    const char* speaker;
};
// The card's name and its conversation's name often differ: card "meetanabel" starts "anabel1",
// and card "secondnight" starts "secondday". Look up files by the dialogue field, not by the key.
const std::map<std::string, CardTalk> kCardDialogues = {
    {"firstday", {"firstday", "Axel"}},         {"furnituremission", {"furnituremission", "Axel"}},
    {"meetanabel", {"anabel1", "Anabel"}},      {"secondnight", {"secondday", "Axel"}},
    {"meetdjena", {"meetdjena", "Djena"}},      {"meetdylan", {"meetdylan", "Dylan"}},
    {"meetingjon", {"meetjon", "Jon"}},         {"memorable3", {"refugeplus", "Anabel"}},
    {"newhorizons", {"newhorizons", "Anita"}},  {"meetliam", {"meetliam", "Liam"}},
    {"lastpush", {"lastpush", "Ekala"}},        {"bongvisit", {"bongvisit", "Ekala"}}};

// What each character says when clicked, by the character who says it: barks in their order,
// the default line, quests and Jack's exchange.
const std::map<std::string, Names> kCharacterLines = {
    {"Axel", joined({numbered("axelbark", 1, 7), {"axeldefault"}})},
    {"Anabel", joined({numbered("anabelbark", 1, 5), {"anabeldefault", "insecthotel", "breedzebras"}})},
    {"Dylan", joined({numbered("dylanbark", 1, 3), {"dylanready", "dylanponds", "dylanhoney1"}})},
    {"Djena", joined({numbered("djenabark", 1, 3), {"djenadefault"}})},
    {"Jon", joined({numbered("jonbark", 1, 4), {"jondefault"}})},
    {"Liam", joined({numbered("liambark", 1, 6), {"liamdefault"}})},
    {"Jen", {"jenbark1", "rusticfurniture", "jenbark2", "jendefault", "photoquest"}},
    {"Rindu", joined({numbered("rindubark", 1, 8), {"rindudefault"}})},
    {"Bulan", joined({numbered("bulanbark", 1, 6), {"bulandefault", "flowerquest"}})},
    {"Jack", {"meetjack", "jackgetsflies", "jacknoflies"}},
};

// Membership in this shared set is what makes a conversation a video call for the walk, and so
// what makes checkSpeaker ask for a second portrait per line.
const auto& kCalls = miravel::test::kVideoCalls;

// The story action each conversation must run on every way through it.
const std::map<std::string, std::string> kRequiredInstruction = {
    {"bongrefuge", "bongrefuge"},     {"meetekala", "meetekala"},       {"dylanhoney2", "unlockhoney"},
    {"firstbaskets", "firstbaskets"}, {"smokyfrogs", "breedsmoky"},     {"liamsfriends", "startmangrove"},
    {"jenarrives", "meetjen"},        {"meetbulan", "meetbulan"},       {"flowerpower", "flowerbaskets"},
    {"batikproject", "batikstart"},   {"firstday", "firstday"},         {"meetdjena", "levelfive"},
    {"meetdylan", "bugjars"},         {"meetjon", "papercups"},         {"refugeplus", "refugeplus"},
    {"newhorizons", "newhorizons"},   {"meetliam", "meetliam"},         {"lastpush", "bongscore2"},
    {"bongvisit", "bonglevel2"},      {"dylanponds", "megapond"},       {"dylanhoney1", "twobeehives"},
    {"flowerquest", "flowerquest1"},  {"photoquest", "photoquest"},     {"meetjack", "fireflytuto"}};

// Instructions that only open the journal may stand in several conversations; every other one
// gives something (an objective, a tech, a card) and has one giver.
const NameSet kRepeatable = {"openjournal", "openobjectives"};

// The answer decides whether a conversation's conditions may read "origin." variables. A new
// character conversation has to be entered in kCharacterLines before such a condition passes the
// walk.
bool startedByCharacter(const std::string& name) {
    for (const auto& [who, names] : kCharacterLines)
        if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    return false;
}

Names namedDialogues() {
    Names out = joined({kBeatDialogues, kTutorialDialogues});
    for (const auto& [card, talk] : kCardDialogues) out.push_back(talk.dialogue);
    for (const auto& [who, names] : kCharacterLines) out.insert(out.end(), names.begin(), names.end());
    // std::unique removes only neighbours that are equal, so the sort has to come first. Repeats
    // do occur: "firstday" stands both among the story beats and among the card conversations.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Story flags that some part of the game writes into the events list.
const NameSet& storyFlags() {
    // Built on the first call and kept. The list is kept by hand: when the game starts writing a
    // new flag, it must be added here, or checkVariable reports every condition that reads it.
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

// ---- The walk -------------------------------------------------------------------------------

std::string text(const json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }

// Looks at the presence of the keys, not at their values. A node with "next": "" is thus no last
// node; its empty link is reported by checkLinks instead of passing as an ending.
bool isLastNode(const json& node) {
    return !node.contains("next") && !node.contains("choices") && !node.contains("conditions");
}

// Where a node can lead: its "next", its choices' targets and its conditions' targets. An
// empty choice target closes the dialogue and is reported through `ends`.
Names successors(const json& node, bool* ends = nullptr) {
    Names out;
    if (!node.is_object()) return out;
    // text() turns a missing or non-string value into "", and that "" is pushed on purpose: no
    // node has this name, so checkLinks reports the link. The condition targets below are handled
    // the same way, and only choices may use an empty target as an ending.
    if (node.contains("next")) out.push_back(text(node["next"]));
    if (node.contains("choices") && node["choices"].is_array()) {
        for (const auto& c : node["choices"]) {
            // A choice that is not an object, or has no "next", also ends up with an empty target
            // and counts as an ending here. checkChoices reports those cases on its own, so the
            // graph check does not add a second fault for them.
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
NameSet reachable(const json& nodes, const std::string& from, const NameSet& blocked = {}) {
    // Depth-first search with its own stack. An id may be pushed several times, but is expanded
    // once, which is what makes loops in a conversation end here. If `from` itself is blocked or
    // unknown, the result is empty.
    NameSet seen;
    std::vector<std::string> todo = {from};
    while (!todo.empty()) {
        std::string id = todo.back();
        todo.pop_back();
        // The order of the three tests matters. The lookup by name on a const json needs an
        // existing key, so unknown ids are dropped before they reach `seen`. Everything in the
        // returned set is therefore a real node, which anEndAmong relies on when it indexes with
        // these ids.
        if (blocked.count(id) || !nodes.contains(id) || !seen.insert(id).second) continue;
        for (const auto& next : successors(nodes[id])) todo.push_back(next);
    }
    return seen;
}

// Whether some node of `ids` ends the dialogue (a last node or an empty choice target).
bool anEndAmong(const json& nodes, const NameSet& ids) {
    for (const auto& id : ids) {
        // The root is an entry point and is not shown. A root without links would look like a last
        // node to isLastNode, so counting it would make a broken file seem able to end.
        if (id == "root") continue;
        bool ends = false;
        successors(nodes[id], &ends);
        if (ends || isLastNode(nodes[id])) return true;
    }
    return false;
}

// Returns "" both for a node without an instruction and for one whose signals have the wrong
// shape, so callers can pass any node. Each level is checked to be an object first because value()
// throws on other json types. checkSignals tells the two cases apart.
std::string instructionOf(const json& node) {
    if (!node.is_object() || !node.contains("signals")) return "";
    const json& s = node["signals"];
    if (!s.is_object() || !s.contains("codexec") || !s["codexec"].is_object()) return "";
    return text(s["codexec"].value("string", json()));
}

// Accepts the JSON values true and false as well as the strings "true" and "false", since
// condition files use both. Anything else, such as 1 or "yes", gives nullopt, which callers must
// keep apart from a plain false.
std::optional<bool> asBool(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v == "true") return true;
    if (v == "false") return false;
    return std::nullopt;
}

// rfind with position 0 can match only at the very start, so the rest of a long string is not
// searched.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A test state for the condition walk: flags present and field values.
struct State {
    // Flag names are stored without their "events." prefix, while the keys of the two maps keep
    // theirs, as in "gamestate.money". variableHolds looks them up in exactly these forms.
    NameSet flags;
    std::map<std::string, long long> numbers;
    std::map<std::string, bool> booleans;
};

bool variableHolds(const std::string& key, const json& test, const State& s) {
    if (startsWith(key, "events.")) {
        auto want = asBool(test.value("value", json()));
        // A flag that is absent satisfies a test for false, so a state with no flags at all still
        // matches such entries. 7 is the length of "events.". A value that is no boolean makes the
        // test fail whatever the flag.
        return want && (s.flags.count(key.substr(7)) > 0) == *want;
    }
    if (test.value("type", "") == "boolean") {
        auto want = asBool(test.value("value", json()));
        auto it = s.booleans.find(key);
        return want && it != s.booleans.end() && it->second == *want;
    }
    auto it = s.numbers.find(key);
    // A field the state does not hold, or a threshold that is not a whole number, makes the test
    // fail instead of counting as zero. So a State must set each number that a condition is meant
    // to see.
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
        if (!entry.is_object()) continue;
        for (const auto& [key, test] : entry.items()) {
            // One holding test is enough for its entry, so several tests in an entry act as "or".
            // The break leaves only this inner loop; later entries are still tried and overwrite
            // the choice. With "a" at money greater than 5 followed by "b" at money greater than
            // 10, money 11 fulfils both and gives "b", while money 7 gives "a".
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
    // Values are collected per field across all entries, because the same field is usually tested
    // in several of them and one state must give it one value. The sets also merge neighbours:
    // thresholds 5 and 6 give 4, 5, 6 and 7 rather than six values.
    std::map<std::string, std::set<long long>> numbers;
    NameSet flags, booleans;
    for (const auto& entry : conditions) {
        if (!entry.is_object()) continue;
        for (const auto& [key, test] : entry.items()) {
            if (key == "next" || !test.is_object()) continue;
            if (startsWith(key, "events.")) {
                flags.insert(key.substr(7));
            } else if (test.value("type", "") == "boolean") {
                booleans.insert(key);
            } else if (test.value("value", json()).is_number_integer()) {
                long long v = test["value"].get<long long>();
                // Equal, greater, lower and different can change their answer only around the
                // threshold, so these three whole numbers show every outcome of one test. For 1500
                // they are 1499, 1500 and 1501.
                numbers[key].insert({v - 1, v, v + 1});
            }
        }
    }
    // Starting from one empty state, not from none, matters twice: expand multiplies what is
    // there, and a list without any usable test still gets one state to be tried with.
    std::vector<State> states = {State{}};
    // Replaces each state by `ways` copies, each with one more field set, so the result is the
    // product of all fields. Two flags and one number with a single threshold give 2 * 2 * 3 = 12
    // states. The count doubles with every further flag, which is affordable because condition
    // lists are short.
    auto expand = [&](const std::function<void(State&, int)>& set, int ways) {
        std::vector<State> next;
        for (const auto& st : states) {
            for (int i = 0; i < ways; ++i) {
                State copy = st;
                set(copy, i);
                next.push_back(copy);
            }
        }
        // The new list replaces the old one only after the loops, as they are still iterating over
        // `states` until then.
        states = std::move(next);
    };
    for (const auto& f : flags) expand([&](State& st, int i) { if (i) st.flags.insert(f); }, 2);
    for (const auto& b : booleans) expand([&](State& st, int i) { st.booleans[b] = i != 0; }, 2);
    for (const auto& [field, values] : numbers) {
        std::vector<long long> vs(values.begin(), values.end());
        // A structured binding cannot be captured by a lambda in C++17, so the field name is
        // copied into f. `vs` can be captured by reference because expand calls the lambda before
        // returning.
        expand([&, f = field](State& st, int i) { st.numbers[f] = vs[i]; }, int(vs.size()));
    }
    return states;
}

// The translation table, key -> its seven texts, for lines written as one key.
const std::map<std::string, Names>& translationRows() {
    static const std::map<std::string, Names> rows = [] {
        std::map<std::string, Names> out;
        // A file that cannot be opened gives an empty table and no error here; every lookup of a
        // key then fails. Rows keep whatever length they have in the file, so readers must compare
        // an index with the row's size before using it.
        std::ifstream in(MIRAVEL_SOURCE_DIR "/res/UI/translations/ui.csv");
        std::stringstream all;
        all << in.rdbuf();
        for (const auto& row : mv::CsvReader::parse_all(all.str()))
            if (!row.empty()) out[row[0]] = Names(row.begin() + 1, row.end());
        return out;
    }();
    return rows;
}

bool hasCjk(const std::string& s) {
    // Every CJK character is three bytes in UTF-8, led by 0xE3 to 0xE9.
    return std::any_of(s.begin(), s.end(), [](char c) {
        // char may be signed, in which case a byte such as 0xE3 would be negative and fail the
        // comparison. The range cannot match inside another character, since UTF-8 continuation
        // bytes end at 0xBF; "é", for instance, is 0xC3 0xA9. One matching byte is enough, so a
        // line may still mix in Latin names.
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xE3 && b <= 0xE9;
    });
}

// The species the frog book lists, id -> its shown name in the seven languages: every
// "frog-<id>" row of the table.
const std::set<std::string> kSpecies = {"victulus", "doblex", "zebra", "leopard", "smoky", "sparkly", "linea", "zarafa"};

// Ids are the map's keys, with the five characters of "frog-" cut off, and each value keeps the
// table's column order. A species whose row is missing is simply absent and would go unchecked,
// which is why a test below insists on eight entries.
const std::map<std::string, Names>& shownFrogNames() {
    static const std::map<std::string, Names> names = [] {
        std::map<std::string, Names> out;
        for (const auto& [key, texts] : translationRows())
            // The species rows only; the frog book's own texts ("frog-feed", ...) share the prefix.
            if (startsWith(key, "frog-") && kSpecies.count(key.substr(5))) out[key.substr(5)] = texts;
        return out;
    }();
    return names;
}

// How a Japanese line writes a species id when it spells the id instead of naming the frog.
const std::map<std::string, Names> kKatakanaIds = {
    {"victulus", {"ヴィクトゥルス", "ビクトゥルス"}}, {"doblex", {"ドブレックス"}}, {"zebra", {"ゼブラ"}},
    {"leopard", {"レオパード"}}, {"smoky", {"スモーキー"}}, {"sparkly", {"スパークリー"}},
    {"linea", {"リネア"}}, {"zarafa", {"ザラファ"}}};

// Decides where a word ends. It covers ASCII letters and the accented Latin ones, leaving out the
// signs × (0xD7) and ÷ (0xF7) that lie among them. Kana and ideographs do not count as letters, so
// an id written directly against Japanese or Chinese text is still seen as a word of its own.
bool isLetter(char32_t c) {
    return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

std::u32string lowered(const std::string& s) {
    std::u32string out;
    // Only ASCII letters are lowered, which suffices because the ids are plain ASCII; "É" stays as
    // it is. Working on code points rather than bytes lets holdsWord look at the character before
    // and after a match.
    for (const auto& c : mv::utf8_decode(s)) out.push_back(c.cp < 0x80 ? static_cast<char32_t>(std::tolower(static_cast<int>(c.cp))) : c.cp);
    return out;
}

// Whether `words` (lowered) holds `id` as a word of its own, one frog or several ("smokies").
bool holdsWord(const std::u32string& words, const std::string& id) {
    // Widening byte by byte is right for ASCII ids only. The id must not be empty, as its last
    // character is read two lines below.
    std::u32string stem(id.begin(), id.end());
    std::vector<std::u32string> endings = {U"", U"s", U"es"};
    // An id in "y" changes its stem in the plural, so the "y" moves into the endings. "smoky"
    // becomes "smok" with "y" or "ies", which finds "smoky" and "smokies" but not "smoked".
    if (stem.back() == U'y') {
        stem.pop_back();
        endings = {U"y", U"ies"};
    }
    // All places are tried, not just the first, since an early match may lie inside a longer word.
    // In "lineage and linea" the first match is followed by the letter "g" and rejected, and the
    // second is accepted.
    for (size_t at = words.find(stem); at != std::u32string::npos; at = words.find(stem, at + 1)) {
        if (at > 0 && isLetter(words[at - 1])) continue;
        const size_t after = at + stem.size();
        for (const auto& e : endings) {
            const size_t end = after + e.size();
            // The empty ending compares equal everywhere, so the letter test after it is what
            // rejects "lineage" for "linea". When an ending does match, `end` is at most the size,
            // and the size is tested before words[end] is read.
            if (words.compare(after, e.size(), e) == 0 && (end == words.size() || !isLetter(words[end]))) return true;
        }
    }
    return false;
}

// The species a text in language `lang` (index into kLanguages) calls by its id where the frog
// book shows that frog under another name: the player would meet one frog under two names.
Names speciesCalledById(const std::string& line, size_t lang) {
    Names out;
    const std::u32string words = lowered(line);
    for (const auto& [id, shown] : shownFrogNames()) {
        const std::string name = lang < shown.size() ? shown[lang] : std::string();
        // An id is a fault only if the shown name in the same language does not contain it as a
        // word too. That lets English say "zebras" while Spanish "¡Zebras!" is reported. For a
        // missing name the comparison is with an empty text, so any use of the id is reported.
        bool byId = holdsWord(words, id) && !holdsWord(lowered(name), id);
        if (auto kana = kKatakanaIds.find(id); kana != kKatakanaIds.end())
            for (const auto& spelling : kana->second)
                byId = byId || (line.find(spelling) != std::string::npos && name.find(spelling) == std::string::npos);
        if (byId) out.push_back(id + ", shown as '" + name + "'");
    }
    return out;
}

// What the walk reports, one line per fault, each naming the node.
class Walker {
public:
    // `call`: shown as a video call; `byCharacter`: started by a character, whose fields the
    // "origin." variables read (any other starter has none).
    Walker(std::string name, json file, bool call, bool byCharacter = false)
        : name_(std::move(name)), nodes_(std::move(file)), call_(call), bycharacter_(byCharacter) {}

    // Each walk needs a Walker of its own, because faults_ is filled and not cleared. The node
    // checks come before the graph check, and nearly all faults are collected rather than stopping
    // at the first, so one run shows everything wrong with a file.
    std::vector<std::string> faults() {
        // A file that failed to parse arrives as a discarded json value, which is no object, and
        // so becomes an ordinary fault here instead of an exception.
        if (!nodes_.is_object() || !nodes_.contains("root")) {
            fault("", "not a JSON object with a root");
            return faults_;
        }
        // The editor's own data is no node. It has to go before checkRoot counts the nodes and
        // before checkGraph, which would report it as a line that can never be shown. nodes_ is
        // the Walker's own value, so the caller's file keeps its contents.
        nodes_.erase("__editor");
        checkRoot(nodes_["root"]);
        for (const auto& [id, node] : nodes_.items()) {
            if (id == "root") continue;
            if (!node.is_object()) {
                fault(id, "is not an object");
                continue;
            }
            checkNode(id, node);
        }
        checkGraph();
        return faults_;
    }

private:
    void fault(const std::string& id, const std::string& what) {
        // The tests look for parts of these messages, so rewording a fault means changing the
        // matching entry of the case table too. Many checks write "return fault(...)": the
        // function returns void, so this reports and leaves in one step.
        faults_.push_back(name_ + (id.empty() ? "" : "/" + id) + ": " + what);
    }

    void checkRoot(const json& root) {
        if (!root.is_object()) return fault("root", "is not an object");
        const bool next = root.contains("next") && !text(root["next"]).empty();
        const bool conditions = root.contains("conditions");
        if (!next && !conditions) fault("root", "needs a next node or conditions");
        if (root.contains("text")) fault("root", "is never shown, yet has a text");
        // The root counts as one entry, so fewer than two means that there is nothing to show.
        if (nodes_.size() < 2) fault("root", "leads to no line");
        checkLinks("root", root);
        if (conditions) checkConditions("root", root["conditions"]);
    }

    void checkNode(const std::string& id, const json& node) {
        if (id == "closedialog") fault(id, "the id closedialog is kept for closing choices");
        checkLine(id, node);
        checkSpeaker(id, node);
        checkLinks(id, node);
        if (node.contains("choices")) checkChoices(id, node);
        if (node.contains("conditions")) checkConditions(id, node["conditions"]);
        if (node.contains("signals")) checkSignals(id, node);
    }

    void checkLine(const std::string& id, const json& node) {
        if (!node.contains("text")) return fault(id, "a shown node needs a text");
        const json& t = node["text"];
        // A text has two legal forms: a string is a key into the translation table, an object
        // holds the languages directly. For a key, only the row's existence and its seven texts
        // are checked at this point; length, markup and script are checked for the object form.
        if (t.is_string()) {
            auto it = translationRows().find(text(t));
            if (it == translationRows().end()) return fault(id, "no translation key '" + text(t) + "'");
            for (size_t i = 0; i < kLanguages.size(); ++i)
                if (i >= it->second.size() || it->second[i].empty()) fault(id, "key has no " + kLanguages[i] + " text");
            return;
        }
        if (!t.is_object()) return fault(id, "text is neither languages nor a key");
        checkLanguages(id, t, kMaxEnglishLine, "line");
    }

    // Serves lines and choices alike. `what` is the word used in the messages ("line" or "choice")
    // and `maxEnglish` the limit that goes with it.
    void checkLanguages(const std::string& id, const json& t, size_t maxEnglish, const std::string& what) {
        const std::string en = text(t.value("en", json()));
        for (const auto& lang : kLanguages) {
            const std::string line = text(t.value(lang, json()));
            if (line.empty()) {
                fault(id, "no " + lang + " " + what);
                continue;
            }
            // The pattern takes digits as well as capitals, so a slip such as "/P0/" with a zero
            // is caught and not overlooked as plain text. Markers in small letters or of another
            // length do not match it and are not reported.
            static const std::regex markup("/[A-Z0-9]{2}/");
            for (std::sregex_iterator m(line.begin(), line.end(), markup), end; m != end; ++m)
                if (m->str() != "/RP/" && m->str() != "/PO/") fault(id, lang + " " + what + " has unknown markup " + m->str());
            // A long line left in English was never translated; short ones may be names.
            if (lang != "en" && en.size() >= 24 && line == en) fault(id, lang + " " + what + " is the English one");
            if ((lang == "ja" || lang == "zh") && !hasCjk(line)) fault(id, lang + " " + what + " is not in its script");
            const size_t index = std::find(kLanguages.begin(), kLanguages.end(), lang) - kLanguages.begin();
            for (const auto& frog : speciesCalledById(line, index))
                fault(id, lang + " " + what + " names a frog by its id: " + frog);
        }
        // Unlike the checks in the loop, this one runs once per text. Other languages have no
        // length limit here.
        if (en.size() > maxEnglish) fault(id, "English " + what + " too long for the box");
        for (const auto& [lang, v] : t.items())
            if (std::find(kLanguages.begin(), kLanguages.end(), lang) == kLanguages.end())
                fault(id, "unknown language '" + lang + "'");
    }

    void checkSpeaker(const std::string& id, const json& node) {
        const std::string who = text(node.value("character", json()));
        const std::string attitude = text(node.value("attitude", json()));
        if (who.empty()) return fault(id, "no speaker");
        if (attitude.empty()) return fault(id, who + " speaks with no attitude");
        // The box falls back to the neutral face; a shipped line must not rely on that.
        std::vector<std::string> dirs = {"Dialogues/IMG/"};
        // A video call needs the picture in both folders, so a missing call portrait is reported
        // even where the ordinary one exists.
        if (call_) dirs.push_back("Dialogues/visioconf/");
        for (const auto& dir : dirs) {
            const std::string path = dir + who + "-" + attitude + ".png";
            if (!std::filesystem::exists(kBuiltRes + path)) fault(id, "no portrait " + path);
        }
    }

    void checkLinks(const std::string& id, const json& node) {
        for (const auto& target : successors(node)) {
            // The root is refused as a target although it exists, because it is no line that can
            // be shown. A conversation that should repeat has to link to its first line instead.
            if (target == "root" || !nodes_.contains(target)) fault(id, "links to no node '" + target + "'");
        }
        if (node.contains("next") && !node["next"].is_string()) fault(id, "next is not a node id");
    }

    void checkChoices(const std::string& id, const json& node) {
        const json& choices = node["choices"];
        if (!choices.is_array()) return fault(id, "choices is not a list");
        if (choices.size() < 2) fault(id, "a single choice is an OK button");
        // With conditions on the node, choices carrying a uuid are dropped; a next is never
        // followed; signals never run when a choice leaves the node.
        if (node.contains("conditions")) fault(id, "choices beside conditions");
        if (node.contains("next")) fault(id, "choices beside a next that is never followed");
        if (node.contains("signals")) fault(id, "choices beside an instruction that never runs");
        // Uuids have to differ within one node only; the set is new for every node. A choice
        // without a uuid is accepted.
        NameSet uuids;
        for (const auto& c : choices) {
            if (!c.is_object() || !c.contains("text") || !c["text"].is_object()) {
                fault(id, "a choice without texts");
                continue;
            }
            checkLanguages(id, c["text"], kMaxEnglishChoice, "choice");
            for (const auto& lang : kLanguages) {
                const std::string t = text(c["text"].value(lang, json()));
                // The comparison is exact and made for every language, so a single translation
                // reading "OK" is enough for a fault.
                if (t == "OK" || t == "NO") fault(id, "choice '" + t + "' makes no button");
            }
            // The key must be there and hold a string, but the string may be empty: that is the
            // deliberate way to close the dialogue. Leaving the key out is reported even though
            // successors treats both alike.
            if (!c.contains("next") || !c["next"].is_string()) fault(id, "a choice leads nowhere");
            if (c.contains("uuid") && !uuids.insert(text(c["uuid"])).second) fault(id, "repeated uuid");
        }
    }

    void checkSignals(const std::string& id, const json& node) {
        // The names come from the dialogue box itself, so the test follows its list without a copy
        // that could fall behind.
        static const Names known = Dialoguebox::instructionnames();
        const json& s = node["signals"];
        if (!s.is_object() || !s.contains("codexec") || !s["codexec"].is_object())
            return fault(id, "signals without a codexec instruction");
        const std::string name = instructionOf(node);
        if (std::find(known.begin(), known.end(), name) == known.end()) fault(id, "unknown instruction '" + name + "'");
    }

    // Which declared field a variable reads, and its type; one fault when none.
    void checkVariable(const std::string& id, const std::string& key, const json& test) {
        if (!test.is_object()) return fault(id, key + ": the test is not an object");
        if (startsWith(key, "events.")) {
            if (!storyFlags().count(key.substr(7))) fault(id, key + ": no part of the game writes this flag");
            if (!asBool(test.value("value", json()))) fault(id, key + ": value must be true or false");
            return;
        }
        // The prefix selects the table of declared fields: "gamestate." the game state, "origin."
        // the character, and no prefix the box's own fields. The prefix is cut off before the
        // lookup (10 and 7 characters), while messages keep the full key. Flags were dealt with
        // above because they are entries of a list and not declared fields.
        const mv::Node::Properties* table = &Dialoguebox::condition_fields();
        std::string field = key;
        if (startsWith(key, "gamestate.")) {
            table = &GameState::class_properties();
            field = key.substr(10);
        } else if (startsWith(key, "origin.")) {
            // Without a character as starter there is no object to read the field from, so the
            // condition is a fault even if NPC declares that field.
            if (!bycharacter_) return fault(id, key + ": no character starts this conversation");
            table = &NPC::class_properties();
            field = key.substr(7);
        }
        const auto* prop = table->find(field);
        if (!prop) return fault(id, key + ": " + table->class_name() + " declares no field '" + field + "'");
        const std::string type = test.value("type", "");
        const mv::Variant::Type t = prop->type;
        if (type == "boolean") {
            if (t != mv::Variant::Type::Bool) fault(id, key + ": a boolean test of a field that is not one");
            if (!asBool(test.value("value", json()))) fault(id, key + ": value must be true or false");
        } else if (type == "number") {
            // A field with decimals may be tested, but the value in the file must still be whole.
            // coveringStates depends on that: its steps of one around the threshold stand for
            // whole numbers only.
            if (t != mv::Variant::Type::Int && t != mv::Variant::Type::Float)
                fault(id, key + ": a number test of a field that is not one");
            if (!test.value("value", json()).is_number_integer()) fault(id, key + ": value is not a whole number");
            static const NameSet ops = {"equal", "greater", "lower", "different"};
            if (!ops.count(test.value("operator", ""))) fault(id, key + ": unknown operator");
        } else {
            fault(id, key + ": unknown test type '" + type + "'");
        }
    }

    void checkConditions(const std::string& id, const json& conditions) {
        if (!conditions.is_array() || conditions.empty()) return fault(id, "conditions is not a list of entries");
        for (const auto& entry : conditions) {
            if (!entry.is_object() || !entry.contains("next")) {
                fault(id, "a condition entry names no node");
                continue;
            }
            if (entry.size() < 2) fault(id, "a condition entry tests nothing");
            for (const auto& [key, test] : entry.items())
                if (key != "next") checkVariable(id, key, test);
        }
        // Tries the entries together, after each was checked alone. A single entry asking for
        // money greater than 100 fails at 99 and at 100, where nothing holds. Adding one for money
        // lower than 101 closes the gap. The loop stops at the first such state, so a list gives
        // one fault and not one per state.
        for (const auto& state : coveringStates(conditions)) {
            if (conditionWalk(conditions, state).empty()) {
                fault(id, "some game state matches no condition and ends the dialogue");
                break;
            }
        }
    }

    void checkGraph() {
        const NameSet seen = reachable(nodes_, "root");
        for (const auto& [id, node] : nodes_.items())
            if (!seen.count(id)) fault(id, "can never be shown");
        // A loop is allowed as long as some way leads out of it. If a and b link only to each
        // other, neither set contains an ending and both are reported; if b also offers a choice
        // with an empty target, both pass. Since a whole search runs per node, the work grows with
        // the square of the conversation's size.
        for (const auto& id : seen)
            if (!anEndAmong(nodes_, reachable(nodes_, id))) fault(id, "from here the dialogue never ends");
    }

    std::string name_;
    json nodes_;
    bool call_;
    bool bycharacter_;
    std::vector<std::string> faults_;
};

json parse(const std::string& s) { return json::parse(s, nullptr, false); }

// Takes the raw text, so that content which does not even parse can be walked. The conversation
// counts as not started by a character, and any "origin." condition would be a fault.
std::vector<std::string> faultsOf(const std::string& name, const std::string& content) {
    return Walker(name, parse(content), kCalls.count(name) > 0).faults();
}

// Every shipped conversation, name -> file.
const std::map<std::string, json>& shipped() {
    static const std::map<std::string, json> files = [] {
        std::map<std::string, json> out;
        for (const auto& entry : std::filesystem::directory_iterator(kSourceDir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // Parsing without exceptions keeps a broken file in the map as a discarded value. It
            // is then reported by name in the walk over all files, while the other tests skip it
            // with is_object().
            json parsed = json::parse(in, nullptr, false);
            if (parsed.is_object()) parsed.erase("__editor");
            out[entry.path().stem().string()] = parsed;
        }
        return out;
    }();
    return files;
}

// Returns null for an unknown name. The pointer stays valid for the whole run because the map is
// static and not changed after it is built. Most tests just skip a null, as the test for missing
// conversations already reports it.
const json* file(const std::string& name) {
    auto it = shipped().find(name);
    return it == shipped().end() ? nullptr : &it->second;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// ---- The walk finds what it is for ----------------------------------------------------------

// A clean two-line conversation; each case below breaks one thing in it.
const char* kClean = R"({"root": {"next": "a"},
  "a": {"character": "Axel", "attitude": "happy", "text": {
        "en": "Well now, little heron, the pond is ready.", "fr": "Eh bien, mon petit héron, la mare est prête.",
        "ja": "さて、サギっ子、池の準備ができたよ。", "de": "So, kleiner Reiher, der Teich ist fertig.",
        "es": "Bueno, garcita, el estanque está listo.", "zh": "好了，小鹭鸶，池塘准备好了。",
        "pt": "Pois bem, garcinha, a lagoa está pronta."}, "next": "b"},
  "b": {"character": "Player", "attitude": "happy", "text": {"en": "Frogs!", "fr": "Grenouilles !",
        "ja": "カエル！", "de": "Frösche!", "es": "¡Ranas!", "zh": "青蛙！", "pt": "Sapos!"}}})";

// Parses the clean text anew each time, so a change made for one case cannot leak into the next.
json cleanWith(const std::function<void(json&)>& change) {
    json j = parse(kClean);
    change(j);
    return j;
}

// One choice leads on to "b" and the other closes the dialogue, so a node given these choices
// keeps "b" reachable and can end. Cases using them therefore show just the fault they add.
json twoChoices() {
    json yes = {{"en", "Yes"}, {"fr", "Oui"}, {"ja", "はい"}, {"de", "Ja"}, {"es", "Sí"}, {"zh", "是"}, {"pt", "Sim"}};
    return json::array({{{"text", yes}, {"next", "b"}}, {{"text", yes}, {"next", ""}}});
}

TEST(DialogueWalk, FindsEachKindOfBrokenFile) {
    struct Case {
        const char* broken;
        std::function<void(json&)> change;
        const char* says;
        // Only the case about an undeclared character field sets this. Without it the walk would
        // stop at "no character starts this conversation" and not reach the field lookup.
        bool byCharacter = false;
    };
    const std::vector<Case> cases = {
        {"dangling next", [](json& j) { j["a"]["next"] = "c"; }, "links to no node 'c'"},
        {"root with no way in", [](json& j) { j["root"].erase("next"); }, "needs a next node or conditions"},
        {"orphan line", [](json& j) { j["c"] = j["b"]; }, "c: can never be shown"},
        {"endless loop", [](json& j) { j["b"]["next"] = "a"; }, "never ends"},
        {"missing language", [](json& j) { j["a"]["text"].erase("pt"); }, "no pt line"},
        {"untranslated", [](json& j) { j["a"]["text"]["de"] = j["a"]["text"]["en"]; }, "de line is the English one"},
        {"Japanese in Latin letters", [](json& j) { j["a"]["text"]["ja"] = "Sate, sagikko."; }, "ja line is not in its script"},
        {"unknown markup", [](json& j) { j["a"]["text"]["fr"] = "Mille /P0/ !"; }, "unknown markup /P0/"},
        {"unknown speaker", [](json& j) { j["a"]["character"] = "Axle"; }, "no portrait Dialogues/IMG/Axle-happy.png"},
        {"undrawn attitude", [](json& j) { j["a"]["attitude"] = "sly"; }, "no portrait Dialogues/IMG/Axel-sly.png"},
        {"no attitude", [](json& j) { j["b"].erase("attitude"); }, "speaks with no attitude"},
        {"unknown instruction", [](json& j) { j["a"]["signals"] = {{"codexec", {{"string", "fireflies"}}}}; },
         "unknown instruction 'fireflies'"},
        {"instruction beside choices", [](json& j) {
             // The "next" has to go first, since a next beside choices is a fault of its own and
             // would blur what this case shows.
             j["a"].erase("next");
             j["a"]["choices"] = twoChoices();
             j["a"]["signals"] = {{"codexec", {{"string", "levelfive"}}}};
         }, "choices beside an instruction that never runs"},
        {"OK as a choice", [](json& j) {
             j["a"].erase("next");
             j["a"]["choices"] = twoChoices();
             j["a"]["choices"][0]["text"]["es"] = "OK";
         }, "choice 'OK' makes no button"},
        {"undeclared game field", [](json& j) {
             // Greater than 5 and lower than 6 together cover every whole number, 5 going to "b"
             // and 6 to "a". No state is left without an entry, so the undeclared field is what
             // remains to be found.
             j["root"] = {{"conditions", json::array({{{"next", "a"}, {"gamestate.coins", {{"type", "number"}, {"value", 5}, {"operator", "greater"}}}},
                                                      {{"next", "b"}, {"gamestate.coins", {{"type", "number"}, {"value", 6}, {"operator", "lower"}}}}})}};
         }, "declares no field 'coins'"},
        {"boolean test of a number", [](json& j) {
             j["root"] = {{"conditions", json::array({{{"next", "a"}, {"gamestate.money", {{"type", "boolean"}, {"value", "true"}}}}})}};
         }, "a boolean test of a field that is not one"},
        {"undeclared character field", [](json& j) {
             j["root"] = {{"conditions", json::array({{{"next", "a"}, {"origin.mood", {{"type", "boolean"}, {"value", true}}}}})}};
         }, "declares no field 'mood'", true},
        {"a character's field outside its lines", [](json& j) {
             j["root"] = {{"conditions", json::array({{{"next", "a"}, {"origin.talking", {{"type", "boolean"}, {"value", true}}}},
                                                      {{"next", "b"}, {"origin.talking", {{"type", "boolean"}, {"value", false}}}}})}};
         }, "no character starts this conversation"},
        {"unknown operator", [](json& j) {
             j["root"] = {{"conditions", json::array({{{"next", "a"}, {"gamestate.level", {{"type", "number"}, {"value", 3}, {"operator", "atleast"}}}}})}};
         }, "unknown operator"},
        {"flag nobody writes", [](json& j) {
             j["root"] = {{"conditions", json::array({{{"next", "a"}, {"events.metaxel", {{"type", "boolean"}, {"value", "true"}}}},
                                                      {{"next", "b"}, {"events.metaxel", {{"type", "boolean"}, {"value", "false"}}}}})}};
         }, "no part of the game writes this flag"},
        {"a state no entry holds", [](json& j) {
             j["root"] = {{"conditions", json::array({{{"next", "a"}, {"gamestate.money", {{"type", "number"}, {"value", 100}, {"operator", "greater"}}}}})}};
         }, "matches no condition"},
        {"missing translation key", [](json& j) { j["b"]["text"] = "dlg-nowhere-1"; }, "no translation key 'dlg-nowhere-1'"},
        {"a species by its id", [](json& j) { j["a"]["text"]["de"] = "So, kleiner Reiher, die Doblex sind da."; },
         "de line names a frog by its id: doblex"},
        {"several of a species by its id", [](json& j) { j["b"]["text"]["en"] = "Smokies!"; },
         "en line names a frog by its id: smoky"},
        {"a species id at the end of a line", [](json& j) { j["a"]["text"]["fr"] = "Eh bien, mon petit héron, une linea."; },
         "fr line names a frog by its id: linea"},
        {"a species id in katakana", [](json& j) { j["b"]["text"]["ja"] = "リネアガエル！"; },
         "ja line names a frog by its id: linea"},
        {"a species id the English name shares, in another language", [](json& j) { j["b"]["text"]["es"] = "¡Zebras!"; },
         "es line names a frog by its id: zebra"},
        {"a species id in a choice", [](json& j) {
             j["a"].erase("next");
             j["a"]["choices"] = twoChoices();
             j["a"]["choices"][1]["text"]["pt"] = "Os victulus";
         }, "pt choice names a frog by its id: victulus"},
    };
    // Everything after this rests on the clean text having no faults. If it had some, a case could
    // find its message without its own change having caused it.
    ASSERT_TRUE(Walker("clean", parse(kClean), false).faults().empty()) << joinLines(Walker("clean", parse(kClean), false).faults());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broken);
        const auto faults = Walker("case", cleanWith(c.change), false, c.byCharacter).faults();
        // Other faults may appear beside the expected one, since one change can break several
        // rules; the case asks only that its message is among them.
        const bool said = std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(c.says) != std::string::npos; });
        EXPECT_TRUE(said) << "expected \"" << c.says << "\", got:" << joinLines(faults);
    }
    // A word that only starts like an id, and an id that is the shown word, are no fault.
    const auto named = Walker("named", cleanWith([](json& j) {
                           // "lineage" and the German "Lineale" begin with "linea", and
                           // "Zebrafrösche" begins with "zebra", but each goes on with a letter
                           // and is no match. "zebras" and "leopard" do match, and pass because
                           // the English shown names contain them.
                           j["a"]["text"]["en"] = "Well now, little heron: zebras and leopard frogs of a fine lineage.";
                           j["a"]["text"]["de"] = "So, kleiner Reiher, Zebrafrösche und Lineale.";
                       }), false).faults();
    EXPECT_TRUE(named.empty()) << joinLines(named);
    // A video call needs the call portraits too.
    const auto call = Walker("call", cleanWith([](json& j) { j["a"]["attitude"] = "neutral"; }), true).faults();
    EXPECT_TRUE(call.empty()) << joinLines(call);
    EXPECT_FALSE(faultsOf("broken", "{\"root\": ").empty()) << "a file that does not parse";
}

// ---- The shipped files --------------------------------------------------------------------

TEST(DialogueFiles, EveryShippedFileWalksClean) {
    // Guards against a wrong or empty folder, where the loop below would have nothing to check and
    // still pass.
    ASSERT_GT(shipped().size(), 28u);
    for (const auto& [name, content] : shipped()) {
        const auto faults = Walker(name, content, kCalls.count(name) > 0, startedByCharacter(name)).faults();
        EXPECT_TRUE(faults.empty()) << joinLines(faults);
    }
    // Pins the number of instructions the box knows. Adding or removing one needs this number
    // changed as well.
    EXPECT_EQ(Dialoguebox::instructionnames().size(), 33u);
}

TEST(DialogueFiles, EveryConversationTheGameStartsExists) {
    for (const auto& name : namedDialogues()) EXPECT_TRUE(file(name)) << "missing " << kSourceDir << name << ".json";
}

TEST(DialogueFiles, CharactersSayTheirOwnLines) {
    auto speakers = [](const json& f) {
        NameSet out;
        for (const auto& [id, node] : f.items())
            if (id != "root" && node.is_object()) out.insert(text(node.value("character", json())));
        return out;
    };
    auto firstSpeaker = [](const json& f) {
        const json& root = f["root"];
        // With conditions at the root, the target of the first entry stands for the opening line;
        // the other entries are not examined here.
        std::string first = root.contains("next") ? text(root["next"]) : text(root["conditions"][0]["next"]);
        return f.contains(first) ? text(f[first].value("character", json())) : std::string();
    };
    for (const auto& [card, talk] : kCardDialogues) {
        const json* f = file(talk.dialogue);
        if (!f) continue;
        // The speaker named by the card has to say something in the conversation, but need not
        // open it, unlike the clicked characters below.
        EXPECT_TRUE(speakers(*f).count(talk.speaker)) << talk.dialogue << " (card " << card << ") without " << talk.speaker;
    }
    // Clicking a character: the character answers first.
    for (const auto& [who, names] : kCharacterLines) {
        for (const auto& name : names) {
            const json* f = file(name);
            if (!f) continue;
            EXPECT_EQ(firstSpeaker(*f), who) << name;
        }
    }
}

// Zuzi stays at home: away, the player is Ekala in the Billabong and Taufik in the Mangrove,
// so the characters there never answer Zuzi.
TEST(DialogueFiles, AwayFromHomeTheCharactersTalkToThatZonesPlayer) {
    for (const char* who : {"Liam", "Jen", "Jack", "Rindu", "Bulan"}) {
        for (const auto& name : kCharacterLines.at(who)) {
            const json* f = file(name);
            if (!f) continue;
            for (const auto& [id, node] : f->items())
                EXPECT_NE(text(node.value("character", json())), "Player") << name << "/" << id;
        }
    }
}

// Every character of every line and choice, in every language, has a glyph in the box's font
// chain: nothing shows as an empty box, and no line holds broken UTF-8.
TEST(DialogueFiles, EveryCharacterOfEveryLineCanBeDrawn) {
    mv::Fonts& fonts = mv::Fonts::get();
    ASSERT_TRUE(fonts.available());
    const size_t chain = fonts.chain_size(mv::FontWeight::Regular);
    // Remembers the answer per character, so the font chain is searched once for each and not for
    // every occurrence. The expectation still runs each time, which lists every place where an
    // undrawable character stands.
    std::map<char32_t, bool> drawable;
    auto check = [&](const std::string& where, const std::string& line) {
        for (const auto& c : mv::utf8_decode(line)) {
            auto it = drawable.find(c.cp);
            if (it == drawable.end()) {
                bool any = false;
                // One font of the chain having the glyph is enough, and the search stops at the
                // first that does.
                for (size_t i = 0; i < chain && !any; ++i) {
                    TTF_Font* f = fonts.font(mv::FontWeight::Regular, i, 22);
                    any = f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c.cp));
                }
                // U+FFFD is the Unicode replacement character. It counts as not drawable even if a
                // font has a glyph for it, so a line that decodes to one fails.
                it = drawable.emplace(c.cp, any && c.cp != 0xFFFD).first;
            }
            EXPECT_TRUE(it->second) << where << ": U+" << std::hex << static_cast<uint32_t>(c.cp) << " cannot be drawn";
        }
    };
    for (const auto& [name, content] : shipped()) {
        if (!content.is_object()) continue;
        for (const auto& [id, node] : content.items()) {
            if (!node.is_object()) continue;
            // Collects the node's own text and those of its choices. The pointers lead into the
            // static map and stay valid throughout. Lines written as a translation key have no
            // object here and are not covered by this test.
            std::vector<const json*> texts;
            if (node.contains("text") && node["text"].is_object()) texts.push_back(&node["text"]);
            if (node.contains("choices") && node["choices"].is_array())
                for (const auto& c : node["choices"])
                    if (c.is_object() && c.contains("text") && c["text"].is_object()) texts.push_back(&c["text"]);
            for (const json* t : texts)
                for (const auto& [lang, line] : t->items()) check(name + "/" + id + " " + lang, text(line));
        }
    }
    // More than 200 different characters can only come from a walk that really saw the Japanese
    // and Chinese texts, so a walk over nothing does not pass.
    EXPECT_GT(drawable.size(), 200u) << "the seven languages' letters";
}

// The Chinese table names the frogs by the names the frog book shows, so a line that speaks of
// a species must use that name, or the player meets one frog under two names.
TEST(DialogueFiles, ChineseLinesCallEachFrogByItsShownName) {
    // The patterns are matched against the English line and therefore include other words used for
    // a frog there, such as "hopper" for victulus. The second part is the id that leads to the
    // "frog-" row.
    const std::vector<std::pair<std::regex, std::string>> species = {
        {std::regex("victulus|hopper", std::regex::icase), "victulus"}, {std::regex("doblex|taichi", std::regex::icase), "doblex"},
        {std::regex("zebra", std::regex::icase), "zebra"},       {std::regex("smok(y|ies)|mist frog", std::regex::icase), "smoky"},
        {std::regex("sparkl(y|ies)|sugar frog", std::regex::icase), "sparkly"}, {std::regex("linea|piano frog", std::regex::icase), "linea"},
        {std::regex("leopard", std::regex::icase), "leopard"},   {std::regex("zarafa|giraffe", std::regex::icase), "zarafa"}};
    const size_t zh = std::find(kLanguages.begin(), kLanguages.end(), "zh") - kLanguages.begin();
    int named = 0;
    for (const auto& [name, content] : shipped()) {
        if (!content.is_object()) continue;
        for (const auto& [id, node] : content.items()) {
            if (!node.is_object() || !node.contains("text") || !node["text"].is_object()) continue;
            const std::string en = text(node["text"].value("en", json()));
            const std::string line = text(node["text"].value("zh", json()));
            for (const auto& [pattern, frog] : species) {
                // The English line tells whether the species is mentioned at all; only then must
                // the Chinese line contain the table's Chinese name. A Chinese line that names a
                // frog the English one leaves out is not looked at.
                if (!std::regex_search(en, pattern)) continue;
                auto row = translationRows().find("frog-" + frog);
                ASSERT_TRUE(row != translationRows().end() && row->second.size() > zh) << frog;
                ++named;
                EXPECT_NE(line.find(row->second[zh]), std::string::npos)
                    << name << "/" << id << ": the " << frog << " frog is " << row->second[zh] << " in Chinese: " << line;
            }
        }
    }
    // If no line matched any pattern, the loop would pass without having compared anything.
    EXPECT_GT(named, 0);
}

// Objectives, notices and every other text of the table name the frogs as the frog book does.
// Branches each append their keys and a merge keeps both sides, so a key added twice would
// quietly take the later text.
TEST(TranslationTable, EveryKeyOnceWithAllSevenLanguages) {
    // Reads the file again rather than using translationRows(), because a map keeps one entry per
    // key and would hide the very repeats this test looks for.
    std::ifstream in(MIRAVEL_SOURCE_DIR "/res/UI/translations/ui.csv");
    std::stringstream all;
    all << in.rdbuf();
    std::set<std::string> seen;
    for (const auto& row : mv::CsvReader::parse_all(all.str())) {
        if (row.empty()) continue;
        EXPECT_TRUE(seen.insert(row[0]).second) << "key twice: " << row[0];
        // Eight cells are the key and the seven languages. The loop below starts at 1 to skip the
        // key.
        EXPECT_EQ(row.size(), 8u) << row[0];
        for (size_t i = 1; i < row.size(); ++i) EXPECT_FALSE(row[i].empty()) << row[0] << " column " << i;
    }
    EXPECT_GT(seen.size(), 500u);
}

TEST(DialogueFiles, EveryTableTextCallsEachFrogByItsShownName) {
    // speciesCalledById goes through these rows only, so a species missing from the table would
    // silently drop out of the check.
    ASSERT_EQ(shownFrogNames().size(), 8u);
    for (const auto& [key, texts] : translationRows()) {
        // Bounded by both sizes: a short row has no text to read, and a cell beyond the seventh
        // has no language to name.
        for (size_t i = 0; i < texts.size() && i < kLanguages.size(); ++i)
            for (const auto& frog : speciesCalledById(texts[i], i))
                ADD_FAILURE() << key << " " << kLanguages[i] << " names a frog by its id: " << frog << ": " << texts[i];
    }
}

TEST(DialogueFiles, StoryActionsRunOnEveryWayThrough) {
    for (const auto& [name, instruction] : kRequiredInstruction) {
        SCOPED_TRACE(name);
        const json* f = file(name);
        // An assertion ends the whole test, so after one missing file the remaining entries are
        // not checked in that run.
        ASSERT_TRUE(f);
        NameSet carriers;
        for (const auto& [id, node] : f->items()) {
            if (id != "root" && instructionOf(node) == instruction) carriers.insert(id);
        }
        // Needed before the check below: with no carrier nothing would be blocked, and the failure
        // would read as a way round the instruction when it is in no node at all.
        ASSERT_FALSE(carriers.empty()) << "never runs " << instruction;
        // Without the nodes that carry it, no end may be reachable; a carrier that is a
        // last node counts as passed.
        EXPECT_FALSE(anEndAmong(*f, reachable(*f, "root", carriers))) << "a way through skips " << instruction;
    }
}

TEST(DialogueFiles, EachStoryActionHasOneGiver) {
    std::map<std::string, NameSet> givers;
    for (const auto& [name, content] : shipped()) {
        if (!content.is_object()) continue;
        for (const auto& [id, node] : content.items()) {
            const std::string i = instructionOf(node);
            // Collects conversation names in a set, so an instruction that stands in several
            // branches of the same conversation still has one giver.
            if (!i.empty() && !kRepeatable.count(i)) givers[i].insert(name);
        }
    }
    for (const auto& [instruction, names] : givers) {
        std::string list;
        for (const auto& n : names) list += " " + n;
        EXPECT_EQ(names.size(), 1u) << instruction << " is given by" << list;
    }
}

TEST(DialogueFiles, TheMeadowIsSoldOnlyToThoseWhoCanPay) {
    const json* f = file("buysign1");
    ASSERT_TRUE(f);
    ASSERT_TRUE((*f)["root"].contains("conditions"));
    // Tells whether the instruction "closedzone" can be reached with this money. The root's
    // conditions pick the first node from the given amount, and from there every link is followed.
    // A root where nothing holds counts as no purchase.
    auto buysOnTheWay = [&](long long money) {
        State s;
        s.numbers["gamestate.money"] = money;
        std::string first = conditionWalk((*f)["root"]["conditions"], s);
        if (first.empty()) return false;
        for (const auto& id : reachable(*f, first)) {
            if (instructionOf((*f)[id]) == "closedzone") return true;
        }
        return false;
    };
    EXPECT_FALSE(buysOnTheWay(0));
    // The price limit is tested on both sides: 1499 must be refused and 1500 accepted. A condition
    // written as greater than 1500 would fail at the second.
    EXPECT_FALSE(buysOnTheWay(1499));
    EXPECT_TRUE(buysOnTheWay(1500));
    EXPECT_TRUE(buysOnTheWay(90000));
}

}  // namespace
