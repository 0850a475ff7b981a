/*
 * Keeps the table of objectives and tests their conditions against the state of the game.
 * Objectivescontent turns the constant rows into dictionaries, and checkobjective picks a test by
 * the condition's "value", most often setting a count against "threshold". The counts come from
 * the game state's lists and levels and from the logs of economix. A check is not purely a
 * reading: it may create a missing counter or add a tutorial flag. The last functions build
 * records and split a translated text into goal and explanation.
 */
#include "game/story/Objectives.h"

#include <algorithm>

#include "engine/core/SceneTree.h"
#include "game/core/GameState.h"
#include "game/core/Placeable.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

// One row of the table, in plain literals so that the whole table can be constexpr. The
// explanation is carried along as a note; checkobjective does not read it.
struct Def {
    const char* name;
    const char* text;
    const char* explanation;
    const char* kind;
    int threshold;
    bool has_offset;  // the definition itself carries "offset": 0
};

// In the order the story gives them.
constexpr Def kDefs[] = {
    {"firstfurniture", "obj-firstfurniture", "3 frogs known and 40 reputation", "reputfrogs", 3, true},
    {"firstreeds", "obj-firstreeds", "2 reeds and 2 berry bushes placed in the wetland", "wetlandmission", 0, false},
    {"breedvictulus", "obj-breedvictulus", "breed a victulus frog once", "breedvictulus", 1, false},
    {"bio15", "obj-bio15", "home ecology score of 15", "bioscore", 15, false},
    {"vurezado10", "obj-vurezado10", "5 frog photos since given", "frogphotos", 5, true},
    {"doblex5", "obj-doblex5", "3 more doblex frogs fully fed", "tamedoblex", 3, true},
    {"refuge3", "obj-refuge3", "refuge level 3", "refugelevel", 3, true},
    {"colorfurniture3", "obj-colorfurniture3", "3 pieces of furniture repainted", "colorfurniture", 3, true},
    {"littlebees", "obj-littlebees", "2 beehives at home", "beehives", 2, true},
    {"papercups", "obj-papercups", "10 paper cups made since given", "papercups", 10, true},
    {"breedzebras", "obj-zebra5", "5 zebra frogs bred since given", "breedzebras", 5, true},
    {"bioscore40", "obj-bioscore40", "home ecology score of 40", "bioscore", 40, false},
    {"refugeplus", "obj-refugeplus", "refuge level 10", "refugelevel", 10, false},
    {"bongscore1", "obj-bongscore1", "Billabong ecology score of 20", "bongscore", 20, false},
    {"bonglevel1", "obj-bonglevel1", "level 14 and 7 rock or wood pieces in the Billabong", "bonglevel", 14, false},
    {"firstbaskets", "obj-firstbaskets", "10 baskets woven since given", "makebaskets", 10, true},
    {"breedsmokies", "obj-breedsmokies", "3 smoky frogs bred since given", "breedsmokies", 3, true},
    {"photomania", "obj-photostars", "3 Billabong photos since given", "bongphotos", 3, true},
    {"bongscore2", "obj-bongscore2", "Billabong ecology score of 50", "bongscore", 50, false},
    {"bonglevel2", "obj-bonglevel2", "level 20 and 10 rock or wood pieces in the Billabong", "bonglevel", 20, false},
    {"grovescore1", "obj-grovescore1", "Mangrove ecology score of 20", "grovescore", 20, false},
    {"grovelevel1", "obj-grovelevel1", "level 25 and 5 bamboo or box pieces in the Mangrove", "grovelevel", 25, false},
    {"flowers1", "obj-flowers1", "3 flower baskets made since given", "flowers", 3, true},
    {"batik1", "obj-batik1", "10 batik shirts made since given", "batikshirts", 10, true},
    {"flowerquest1", "obj-flowerquest1", "6 flower baskets set out in the Mangrove", "groveflowers", 6, true},
    {"lineafrog1", "obj-lineafrog1", "3 linea frogs bred since given", "breedlinea", 3, true},
    {"grovescore2", "obj-grovescore2", "Mangrove ecology score of 50", "grovescore", 50, false},
    {"grovelevel2", "obj-grovelevel2", "level 35", "grovelevel", 35, false},
};

// These names are compared whole by count_placed_of, so a new piece counts only once it is listed
// here.
const char* const kBongFurniture[] = {"rocktable", "rockbed",   "rockshelf",  "rockcabinet", "rocklamp",
                                      "rockchair", "rockcouch", "woodlamp",   "woodcouch",   "woodbed",
                                      "woodchair", "woodtable", "woodshelf",  "woodcabinet"};
const char* const kGroveFurniture[] = {"bambooshelf", "bamboolamp", "bamboocabinet", "bamboobed", "bamboocouch",
                                       "bamboochair", "bambootable", "boxbed",       "boxcabinet", "boxchair",
                                       "boxcouch",    "boxlamp",     "boxshelf",     "boxtable"};

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool is_placed(const Variant& record) {
    // Looks for "placed" anywhere in the state text, not for an exact match.
    return contains(record["objdata"]["state"].as_string(), "placed");
}

// Records of a zone list whose type contains `part` (placed ones only when asked).
int64_t count_type(const Array& records, const char* part, bool placed_only) {
    int64_t n = 0;
    // The match is on part of the type, so "reed" also counts a type named "reeds".
    for (const Variant& r : records)
        if (contains(r["type"].as_string(), part) && (!placed_only || is_placed(r))) ++n;
    return n;
}

// Taking the array by reference lets N be deduced, which std::begin and std::end need; a bare
// pointer would lose the length.
template <size_t N>
int64_t count_placed_of(const Array& records, const char* const (&types)[N]) {
    int64_t n = 0;
    for (const Variant& r : records) {
        const std::string& t = r["type"].as_string();
        if (is_placed(r) && std::any_of(std::begin(types), std::end(types), [&](const char* x) { return t == x; }))
            ++n;
    }
    return n;
}

// A statistics counter; an absent one is created as 0 so later writers find it.
int64_t counter(Dictionary& log, const char* key) {
    if (!log.has(key)) log[key] = 0;
    return log[key].as_int();
}

bool has_event(const char* flag) { return mv::array_has(gamestate().events, Variant(flag)); }

void add_tutorial_flag_once(const char* flag) {
    Array& t = gamestate().tutorial;
    // The mission may be checked many times, and without this test each check would lengthen the
    // list.
    if (!mv::array_has(t, Variant(flag))) t.push_back(flag);
}

// The phone edition counts the objects standing in the zone on screen.
bool wetland_children_met() {
    mv::SceneTree* tree = gamestate().get_tree();
    mv::Node* wetland = tree ? tree->get_node("Game/Level/YSort/Wetland") : nullptr;
    // With the zone not in the tree the answer is no, and wetlandmission_met goes on to the saved
    // records.
    if (!wetland) return false;
    int reeds = 0, berries = 0;
    for (mv::Node* c : wetland->get_children()) {
        auto* obj = dynamic_cast<ISpawnable*>(c);
        // Children that are not spawnable objects, or are not set down, do not count.
        if (!obj || !obj->placed) continue;
        if (contains(c->name(), "reeds")) ++reeds;
        if (contains(c->name(), "berry")) ++berries;
    }
    return reeds >= 2 && berries >= 2;
}

bool wetlandmission_met() {
    GameState& gs = gamestate();
    // The scene can only confirm the mission here, never refuse it: on false the records below
    // still decide. When it confirms, the tutorial flags are not touched.
    if (gs.satchelversion && wetland_children_met()) return true;
    const int64_t reeds = count_type(gs.wetlandobj, "reed", true);
    const int64_t berries = count_type(gs.wetlandobj, "berrybush", true);
    // Each plant earns its flag alone: 2 bushes and no reeds add "berry" though the mission stays
    // unmet.
    if (berries >= 2) add_tutorial_flag_once("berry");
    if (reeds >= 2) add_tutorial_flag_once("reeds");
    return reeds >= 2 && berries >= 2;
}

int64_t fed_doblex() {
    int64_t n = 0;
    for (const FrogRef& f : gamestate().knownfrogs)
        if (f->shapes == "doblex" && f->tamed()) ++n;
    return n;
}

}  // namespace

Objectivescontent::Objectivescontent() {
    content.reserve(std::size(kDefs));
    for (const Def& d : kDefs) {
        Dictionary cond{{"value", d.kind}, {"threshold", d.threshold}};
        // Without this key the offset later reads as 0, so the condition gives the same result;
        // only the stored dictionary differs.
        if (d.has_offset) cond["offset"] = 0;
        content.push_back(Dictionary{
            {"name", d.name}, {"text", d.text}, {"explanation", d.explanation}, {"condition", cond}});
    }
}

Dictionary* Objectivescontent::find(const std::string& name) {
    // The first definition of that name wins. The pointer leads into content, so it must not
    // outlive the list.
    for (Variant& d : content)
        if (d["name"].as_string() == name) return &d.dict();
    return nullptr;
}

const std::vector<std::string>& objective_kinds() {
    // Built on the first call and shared by later ones. A kind listed here still needs its own
    // branch in checkobjective: "namesparklies" has none and is never met.
    static const std::vector<std::string> kinds = {
        "reputfrogs",   "wetlandmission", "breedvictulus", "tamedoblex",   "bioscore",  "frogphotos",
        "refugelevel",  "colorfurniture", "breedzebras",   "beehives",     "papercups", "bongscore",
        "bonglevel",    "makebaskets",    "breedsmokies",  "bongphotos",   "grovescore", "grovelevel",
        "flowers",      "batikshirts",    "breedlinea",    "groveflowers", "ponds",     "reeds",
        "vurezado",     "namesparklies"};
    return kinds;
}

bool checkobjective(const Dictionary& condition) {
    GameState& gs = gamestate();
    const std::string& kind = condition["value"].as_string();
    const int64_t n = condition["threshold"].as_int();
    const int64_t o = condition["offset"].as_int();  // absent: 0
    // Counts progress since the objective was given: with threshold 10 and offset 4, 13 cups make
    // 9 and fail, while 14 make 10 and pass. The numbers are signed, so an offset above the count
    // merely gives a negative result.
    auto from = [&](int64_t value) { return value - o >= n; };
    // References, not copies: counter must create its missing keys in the real logs.
    Dictionary& genlog = economix().genlog;
    Dictionary& prodlog = economix().prodlog;
    Dictionary& froglog = economix().froglog;

    // The 3 frogs and 40 reputation are fixed here, so changing the threshold in the table does
    // not change this test.
    if (kind == "reputfrogs") return gs.knownfrogs.size() >= 3 && gs.reputation >= 40;
    if (kind == "wetlandmission") return wetlandmission_met();
    if (kind == "breedvictulus") return has_event("breedvictulus");
    if (kind == "tamedoblex") {
        const int64_t c = fed_doblex();
        // 36 fed frogs are enough whatever the offset: given at 34, the threshold of 3 would
        // otherwise ask for 37.
        return from(c) || c >= 36;
    }
    if (kind == "bioscore") return from(gs.bioscore);
    if (kind == "frogphotos") return from(counter(genlog, "frogphotos"));
    if (kind == "refugelevel") return from(gs.level);
    if (kind == "colorfurniture") return from(counter(genlog, "colorfurniture"));
    // Asks for the key first and leaves the log as it was when no zebra has been bred, unlike the
    // kinds that go through counter.
    if (kind == "breedzebras") return froglog.has("breedzebra") && from(froglog["breedzebra"].as_int());
    // Never met while the editor is on. Hives count whether placed or not, and the offset plays no
    // part.
    if (kind == "beehives") return !gs.editoron && count_type(gs.homeobj, "beehive", false) >= n;
    if (kind == "papercups") return from(counter(prodlog, "cup"));
    if (kind == "bongscore") return gs.bongscore >= n;
    // The number of pieces follows from the level by whole division: 14 asks for 7 pieces and 20
    // for 10.
    if (kind == "bonglevel") return gs.level >= n && count_placed_of(gs.billabongobj, kBongFurniture) >= n / 2;
    if (kind == "makebaskets") return from(counter(prodlog, "basket"));
    if (kind == "breedsmokies") return from(counter(genlog, "breedsmoky"));
    if (kind == "bongphotos") return from(counter(genlog, "bongphotos"));
    if (kind == "grovescore") return gs.grovescore >= n;
    // Only the thresholds 25 and 35 have a meaning; another number is never met. The first also
    // asks for 5 placed pieces and can no longer be met once "memorable6" is among the events.
    if (kind == "grovelevel") {
        if (n == 25)
            return gs.level >= 25 && count_placed_of(gs.mangroveobj, kGroveFurniture) >= 5 && !has_event("memorable6");
        return n == 35 && gs.level >= 35;
    }
    if (kind == "flowers") return from(counter(genlog, "flowerbaskets"));
    if (kind == "batikshirts") return from(counter(genlog, "batikshirts"));
    if (kind == "breedlinea") return froglog.has("breedlinea") && from(froglog["breedlinea"].as_int());
    if (kind == "groveflowers") return count_type(gs.mangroveobj, "flowerbasket", false) >= n;
    if (kind == "ponds") return count_type(gs.wetlandobj, "pond", true) >= n;
    if (kind == "reeds") return count_type(gs.wetlandobj, "reed", true) >= n;
    if (kind == "vurezado") return from(static_cast<int64_t>(gs.knownfrogs.size()));
    return false;  // "namesparklies" and unknown kinds
}

Dictionary objectiverecord(const std::string& name, std::optional<int64_t> offset) {
    Dictionary r{{"name", name}, {"status", "todo"}};
    // No offset leaves the key out, whereas an offset of 0 is written.
    if (offset) r["offset"] = *offset;
    return r;
}

namespace {
std::string trimmed(std::string s) {
    const auto not_space = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\n'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), not_space));
    // base() turns the reverse position into the one just after the last character kept. A string
    // of blanks is already empty here, so nothing more is erased.
    s.erase(std::find_if(s.rbegin(), s.rend(), not_space).base(), s.end());
    return s;
}
}  // namespace

// Without a bracket, find gives npos and the whole text is the goal. "Weave baskets (ten)" gives
// "Weave baskets".
std::string objective_goal(const std::string& text) { return trimmed(text.substr(0, text.find('('))); }

std::string objective_explanation(const std::string& text) {
    const size_t open = text.find('(');
    if (open == std::string::npos) return "";
    // Even a bracket at the very end is in range: substr at the string's length gives an empty
    // string.
    std::string rest = trimmed(text.substr(open + 1));
    // Takes off one bracket only, so "Goal (a (b))" keeps its inner pair and gives "a (b)".
    if (!rest.empty() && rest.back() == ')') rest.pop_back();  // the closing bracket reads as noise alone
    return trimmed(rest);
}

}  // namespace miravel
