/*
 * Keeps the cast's barks and quests as two constant tables, with the lookups that find a row by
 * character or dialogue name. Each quest row carries functions that read the game state's events,
 * tech and objectives at the moment they are called, so nothing here has to be refreshed when the
 * state changes. The effects write into those same lists, and for several quests that write is
 * what ends their pending state.
 */
#include "game/story/Characters.h"

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "game/core/CharacterContracts.h"
#include "game/core/GameState.h"
#include "game/core/StatLogs.h"
#include "game/story/NPC.h"
#include "game/story/StoryActions.h"
#include "game/story/StoryBuildings.h"

namespace miravel::characters {

namespace {

// Flags and techs are separate lists, and one name may be used in both: "flowerbaskets" is read as
// a flag by Rindu's fourth bark and as a tech by Bulan's quest.
bool flag(const char* name) { return mv::array_has(gamestate().events, name); }
bool tech(const char* name) { return mv::array_has(gamestate().tech, name); }

// Effects are given only where they are not in place yet, so a conversation played again, or
// a click during one, gives nothing twice.
bool addflag(const char* name) {
    if (flag(name)) return false;
    gamestate().events.push_back(name);
    return true;
}
// True means the tech was new on this call; Jack's quest relies on that to empty the jar once.
bool addtech(const char* name) {
    if (tech(name)) return false;
    gamestate().tech.push_back(name);
    return true;
}

bool todo(const char* objective) {
    for (const mv::Variant& o : gamestate().objectives)
        if (o.is_dict() && o.has("name") && o["name"].to_string() == objective && o.has("status") &&
            o["status"].to_string() == "todo")
            return true;
    return false;
}

// A hidden parent hides the character too, so its own visible flag would not be enough.
bool shown(const NPC& npc) { return npc.is_visible_in_tree(); }

// A bark with no second value is open from the start. With no flags set Axel has axelbark1 and
// axelbark2, and "meetanita" then opens axelbark3. A third value of true looks the name up among
// the techs instead.
const std::vector<Lines> kLines = {
    {"Axel", Gate::Always, "",
     {{"axelbark1"}, {"axelbark2"}, {"axelbark3", "meetanita"}, {"axelbark4", "meetdjena"}, {"axelbark5", "meetdylan"},
      {"axelbark6", "meetingjon"}, {"axelbark7", "memorable3"}},
     "axeldefault"},
    {"Anabel", Gate::Visible, "",
     {{"anabelbark1"}, {"anabelbark2", "meetanita"}, {"anabelbark3", "meetdjena"}, {"anabelbark4", "meetingjon"},
      {"anabelbark5", "memorable3"}},
     "anabeldefault"},
    {"Dylan", Gate::Tech, "Dylan",
     {{"dylanbark1", "meetingjon"}, {"dylanbark2", "anitaisback"}, {"dylanbark3", "memorable3"}},
     "dylanready"},
    {"Djena", Gate::Tech, "Djena",
     {{"djenabark1", "meetingjon"}, {"djenabark2", "anitaisback"}, {"djenabark3", "memorable3"}},
     "djenadefault"},
    {"Jon", Gate::Tech, "Jon",
     {{"jonbark1"}, {"jonbark2", "anitaisback"}, {"jonbark3", "memorable3"}, {"jonbark4", "bongvisit"}},
     "jondefault"},
    {"Liam", Gate::Visible, "",
     {{"liambark1"}, {"liambark2"}, {"liambark3", "bongrefuge"}, {"liambark4", "bongrefuge"}, {"liambark5", "meetjen"},
      {"liambark6", "ratedphotos", true}},
     "liamdefault"},
    {"Jen", Gate::Visible, "", {{"jenbark1"}, {"rusticfurniture"}, {"jenbark2", "ratedphotos", true}}, "jendefault"},
    {"Rindu", Gate::Visible, "",
     {{"rindubark1"}, {"rindubark2"}, {"rindubark3", "meetbulan"}, {"rindubark4", "flowerbaskets"},
      {"rindubark5", "memorable6"}, {"rindubark6", "batikstart"}, {"rindubark7", "thestorm"},
      {"rindubark8", "memorable7"}},
     "rindudefault"},
    {"Bulan", Gate::Visible, "",
     {{"bulanbark1"}, {"bulanbark2", "flowerbaskets"}, {"bulanbark3", "memorable6"}, {"bulanbark4", "batikstart"},
      {"bulanbark5", "thestorm"}, {"bulanbark6", "memorable7"}},
     "bulandefault"},
    {"Jack", Gate::VisibleAndTech, "fireflies", {}, ""},
};

void photoboard(NPC& npc) {
    addflag("photoquest");
    // The board brings the view there and gives the game back; without a board to show the
    // game is not held in "movecam".
    mv::Node* basketry = nullptr;
    // With no utilities node basketry stays null, and the cast of a null pointer is null as well,
    // so one test covers every way the board can be absent.
    if (mv::Node* u = storybuildings::utilities(&npc)) basketry = u->get_node("Basketry");
    auto* board = dynamic_cast<IPhotoBoard*>(basketry);
    if (!board) {
        mv::print_line("story: photoquest: the zone's buildings have no photo board yet");
        return;
    }
    gamestate().gamestatus = "movecam";
    board->photoboard();
}

// The three functions of a row are pending, now and after. Dylan's two quests form a chain: the
// first ends by adding "megaponds", which stops it being pending and opens the second. The second
// sets its flag as it is taken, not after the talk.
const std::vector<Quest> kQuests = {
    {"Dylan", "dylanponds", [](const NPC&) { return tech("Dylan") && !tech("megaponds"); }, nullptr,
     [](NPC&) { addtech("megaponds"); }},
    {"Dylan", "dylanhoney1", [](const NPC&) { return tech("Dylan") && tech("megaponds") && !flag("dylanhoney"); },
     [](NPC&) { addflag("dylanhoney"); }, nullptr},
    {"Anabel", "insecthotel",
     [](const NPC& n) { return shown(n) && flag("meetanita") && !flag("insecthotel"); }, nullptr,
     [](NPC&) { addflag("insecthotel"); }},
    {"Anabel", "breedzebras",
     [](const NPC& n) { return shown(n) && flag("meetjon") && !flag("breederplus") && !todo("breedzebras"); },
     nullptr,
     [](NPC&) {
         // Tested again here because pending was asked before the conversation; a second run would
         // otherwise post the objective twice.
         if (todo("breedzebras")) return;
         const StatLogs* eco = statlogs();
         // Zebras already bred are passed on with the objective; no log, or no such entry in it,
         // counts as 0.
         const int64_t bred = eco && eco->froglog.has("breedzebra") ? eco->froglog["breedzebra"].as_int() : 0;
         story::objective("breedzebras", bred);
         story::journal();
     }},
    {"Bulan", "flowerquest", [](const NPC&) { return tech("flowerbaskets") && !flag("flowerquest"); }, nullptr,
     nullptr},
    {"Jen", "photoquest", [](const NPC&) { return tech("ratedphotos") && !flag("photoquest"); }, nullptr,
     photoboard},
    {"Jack", "meetjack", [](const NPC&) { return !tech("fireflies") && !flag("meetjack"); }, nullptr,
     [](NPC&) {
         // The jar is emptied as the swap begins, not each time the talk is heard.
         if (addtech("fireflies")) gamestate().storage["fireflies"] = 0;
     }},
};

}  // namespace

// The match is exact, case included. The row belongs to a constant table, so the pointer stays
// good and must not be deleted.
const Lines* lines(const std::string& character) {
    for (const Lines& l : kLines)
        if (character == l.name) return &l;
    return nullptr;
}

const std::vector<Quest>& quests() { return kQuests; }

const Quest* quest(const std::string& dialogue) {
    for (const Quest& q : kQuests)
        if (dialogue == q.dialogue) return &q;
    return nullptr;
}

// Reads the first character of needs, which therefore has to be an empty string and not null when
// there is no condition.
bool holds(const Bark& b) {
    if (!*b.needs) return true;
    return b.tech ? tech(b.needs) : flag(b.needs);
}

}  // namespace miravel::characters
