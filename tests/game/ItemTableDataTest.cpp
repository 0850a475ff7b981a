// Checks the shipped item table (res/Objects/objectdata.json) against the lists of types that
// the shops, tech trees, build bar, zone loader and ecology model look up by name. The kind
// lists live here until the game code provides them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using json = nlohmann::ordered_json;
using Names = std::vector<std::string>;

// MIRAVEL_SOURCE_DIR has to expand to a string literal, because the path is put together by
// literal concatenation at compile time.
const char* const kTablePath = MIRAVEL_SOURCE_DIR "/res/Objects/objectdata.json";

// Parses the file once, on the first call, and keeps the result in a static for the rest of the
// run. Every test therefore reads the same constant table, and the pointers findItem returns into
// it stay valid.
const json& itemTable() {
    static const json table = [] {
        std::ifstream in(kTablePath);
        // An unreadable file gives a null value, which is not an array, so
        // FileIsAnArrayOfNamedRecords reports it. Loops over a null table run zero times.
        if (!in) return json();
        // The false turns parse exceptions off: malformed text gives a discarded value, for which
        // is_array() is false, instead of throwing out of the static's initialiser.
        return json::parse(in, nullptr, false);
    }();
    return table;
}

// Linear search by exact name, returning a pointer into the shared table, or null if nothing
// matches. The loop does not stop at the first hit, so among duplicate names the last record wins;
// NamesAreUnique is what rules duplicates out.
const json* findItem(const std::string& name) {
    const json* found = nullptr;
    for (const auto& rec : itemTable()) {
        // The is_object() test must come first, since value() throws when called on anything but
        // an object.
        if (rec.is_object() && rec.value("name", std::string()) == name) found = &rec;
    }
    return found;
}

// Both ends are included: numbered("pond", 1, 3) gives pond1, pond2, pond3. A last below first
// gives an empty list.
Names numbered(const std::string& stem, int first, int last) {
    Names out;
    for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i));
    return out;
}

// Keeps the order of the lists and any repeated name. A piece entered in two furniture lists thus
// appears twice in kFurniture, and EveryRecordBelongsToExactlyOneKind then fails on it.
Names joined(std::initializer_list<Names> lists) {
    Names out;
    for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
}

// Case-sensitive, and it matches anywhere in the name, so "pond" is also found in "megapond1".
bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// ---- Kind lists -------------------------------------------------------------------------

const Names kPonds = numbered("pond", 1, 14);
const Names kMegaponds = numbered("megapond", 1, 5);
// The digit at the end carries meaning: UpgradedPlantsCostAndCaptureMoreThanTheirBase reads a
// final 2 or 3 as an upgrade and looks up the step below it. Adding "nipa3" here, for example,
// calls for "nipa2" as well.
const Names kPlants = {"berrybush", "berrybush2", "berrybush3", "reeds", "reeds2", "reeds3",
                       "cattails", "cattails2", "cattails3", "saltbush", "saltbush2", "spinifex",
                       "spinifex2", "niaouli", "niaouli2", "nipa", "nipa2", "rhizophora",
                       "rhizophora2", "pandan", "pandan2"};
const Names kWalls = {"woodwall", "stonewall", "fencewall", "bushwall", "brickwall"};
const Names kFloors = {"woodfloor", "stonefloor", "tilefloor", "tatamifloor"};
const Names kJars = {"flyjar", "caterjar", "beetlejar", "dragonjar",
                     "cricketjar", "stickbugjar", "cicadajar", "jewelbugjar"};
const Names kProducts = {"jam", "candy", "catheart", "honey", "nettles", "cup", "box",
                         "sketchbook", "spices", "lotion", "drink", "basket", "strawhat",
                         "strawmat", "syrup", "chips", "cake", "scarf", "dress", "shirt"};
// Blueprint-only furniture sets of the colour workshop.
const Names kFurnitureSets = {"kidset", "ironset", "rusticset"};

// Furniture, by where the game hands it out.
const Names kHomeShopBase = {
    "bath", "log", "armchair", "palletcouch", "palletcabinet", "palletchair", "pallettable",
    "palletlamp", "palletbed", "palletshelf", "wheelbarrow", "reedlantern", "rattanchair",
    "rattantable", "rattancabinet", "rattanshelf", "rattanbed", "rattanlamp", "lamppost",
    "square-platform", "birdhouse", "bush", "swing", "waterfountain", "well", "hanger",
    "bathstorage", "bathsink", "beehive", "insecthotel"};
const Names kHomeShopSets = {
    "kidpool", "kidcrib", "kidsandbox", "kidshelf", "kidteepee", "ironbed", "ironshelf",
    "ironchair", "ironlamp", "ironcouch", "irontable", "ironcabinet", "rusticbed", "rusticshelf",
    "rusticchair", "rusticlamp", "rusticbench", "rustictable", "rusticcabinet"};
const Names kBillabongShop = {
    "rocktable", "rockbed", "rockshelf", "rockcabinet", "rocklamp", "rockchair", "rockcouch",
    "woodlamp", "woodcouch", "woodbed", "woodchair", "woodtable", "woodshelf", "woodcabinet",
    "dieffenbachiaplant", "bambooplant", "snakeplant"};
const Names kMangroveShop = {
    "bambootable", "bamboobed", "bambooshelf", "bamboocabinet", "bamboolamp", "bamboochair",
    "bamboocouch", "boxlamp", "boxcouch", "boxbed", "boxchair", "boxtable", "boxshelf", "boxcabinet"};
const Names kAsianSet = {"asianbed", "asiancabinet", "asianchair", "asiancouch",
                         "asianlamp", "asianshelf", "asiantable"};
const Names kPhotoRewards = {"frogchair", "frogtable", "frogslide", "frogseesaw", "froglamp"};
// These contain "flower", so they need "basket" in the name to pass the last check of
// BehaviourCarryingNamePartsStayWithTheirKind.
const Names kFlowerBaskets = {"flowerbasket1", "flowerbasket2", "flowerbasket3"};
const Names kInsectGifts = {"insectchair", "insectbed", "insecttable", "insectcouch",
                            "insectlamp", "insectcabinet", "insectshelf"};

// Namespace-scope objects are constructed from top to bottom, so this list and kWetland have to
// stay below all the lists they copy from.
const Names kFurniture = joined({kHomeShopBase, kHomeShopSets, kBillabongShop, kMangroveShop,
                                 kAsianSet, kPhotoRewards, kFlowerBaskets, kInsectGifts});
const Names kWetland = joined({kPonds, kMegaponds, kPlants});

// ---- Record shape per kind --------------------------------------------------------------

enum class Json { Str, Int, Bool, Dict };

struct KeyRule {
    const char* key;
    Json type;
};

// One row ties a list of type names to the shape their records must have. A key found in neither
// required nor allowed is an error, so a new key in the JSON has to be entered here too.
struct Kind {
    const char* label;
    Names names;
    // For the kinds with nullptr, "objscene" is also absent from both key lists, so a record of
    // theirs that names a scene fails as having an unexpected key.
    const char* scene;  // nullptr: the kind has no scene
    std::vector<KeyRule> required;
    // Only the presence of these keys is permitted; their types are not checked through this list.
    // "colors" gets its own check in FurnitureColoursAreValidMaskSets.
    std::vector<const char*> allowed;  // further keys it may carry
};

bool hasType(const json& v, Json t) {
    switch (t) {
        // An empty string counts as missing, so a required text, texture or blueprint cannot be
        // left blank.
        case Json::Str: return v.is_string() && !v.get<std::string>().empty();
        // True only for numbers written as integers: 12 passes, 12.0 is a float and fails.
        case Json::Int: return v.is_number_integer();
        case Json::Bool: return v.is_boolean();
        case Json::Dict: return v.is_object();
    }
    return false;
}

const std::vector<KeyRule> kWetlandKeys = {
    {"name", Json::Str},       {"objscene", Json::Str},  {"objtex", Json::Str},
    {"value", Json::Int},      {"harvestable", Json::Bool}, {"ripetime", Json::Int},
    {"wetlandonly", Json::Bool}, {"cocapture", Json::Int}, {"text", Json::Str}};
const std::vector<KeyRule> kBuildingPartKeys = {
    {"name", Json::Str},  {"objscene", Json::Str},  {"objtex", Json::Str},
    {"value", Json::Int}, {"blueprint", Json::Str}, {"text", Json::Str}};

// Built on the first call from a running test, by which time the name lists and key rules it
// copies have been constructed.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"pond", kPonds, "Wetlands/Objects/pond", kWetlandKeys, {}},
        {"megapond", kMegaponds, "Wetlands/Objects/megapond", kWetlandKeys, {}},
        {"plant", kPlants, "Wetlands/Objects/plant", kWetlandKeys, {}},
        {"wall", kWalls, "Objects/wall", kBuildingPartKeys, {}},
        {"floor", kFloors, "Objects/floor", kBuildingPartKeys, {}},
        {"furniture", kFurniture, "Furniture/furniture",
         {{"name", Json::Str}, {"objscene", Json::Str}, {"objtex", Json::Str},
          {"value", Json::Int}, {"reputation", Json::Int}, {"text", Json::Str}},
         {"colors", "frogs", "singleprod"}},
        {"furniture set", kFurnitureSets, nullptr,
         {{"name", Json::Str}, {"objtex", Json::Str}, {"value", Json::Int},
          {"blueprint", Json::Str}, {"text", Json::Str}},
         {}},
        {"jar", kJars, "Wetlands/Insects/jar",
         {{"name", Json::Str}, {"objscene", Json::Str}, {"objtex", Json::Str}}, {}},
        {"product", kProducts, nullptr,
         {{"name", Json::Str}, {"objtex", Json::Str}, {"value", Json::Int}, {"text", Json::Str}}, {}},
        {"flower", {"flower"}, "Mangrove/vegetation/groveflower",
         {{"name", Json::Str}, {"objscene", Json::Str}, {"objtex", Json::Str}, {"value", Json::Int}},
         {}},
        {"weeds", {"weeds"}, "Wetlands/Objects/weeds",
         {{"name", Json::Str}, {"objscene", Json::Str}, {"objtex", Json::Str}}, {}},
    };
    return k;
}

// Reads an integer field by item name, with -1 for a missing record, a missing key or a
// non-integer value. Prices, capture and reputation are expected above zero, so -1 fails those
// checks without a separate null test.
int intOf(const std::string& name, const char* key) {
    const json* rec = findItem(name);
    // The order matters: the pointer is tested before it is used, and contains() comes before
    // operator[], which on a constant object must not be given an absent key.
    if (!rec || !rec->contains(key) || !(*rec)[key].is_number_integer()) return -1;
    return (*rec)[key].get<int>();
}

// ---- Tests ------------------------------------------------------------------------------

TEST(ItemTableData, FileIsAnArrayOfNamedRecords) {
    const json& table = itemTable();
    ASSERT_TRUE(table.is_array()) << kTablePath << " is missing or not a JSON array";
    ASSERT_FALSE(table.empty());
    for (size_t i = 0; i < table.size(); ++i) {
        ASSERT_TRUE(table[i].is_object()) << "record " << i;
        // With a json default, value() hands back whatever is stored, so a name that is a number
        // or null ends up as a failed expectation here rather than a type exception.
        EXPECT_TRUE(hasType(table[i].value("name", json()), Json::Str)) << "record " << i << " has no name";
    }
}

TEST(ItemTableData, NamesAreUnique) {
    std::map<std::string, int> seen;
    // Records without a name are all counted under the empty string, so two of them show up as a
    // duplicate.
    for (const auto& rec : itemTable()) ++seen[rec.value("name", std::string())];
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << "\"" << name << "\" appears " << count << " times";
}

// Goes from the lists to the table: each listed name needs a record, with every required key of
// the right type, no key beyond the permitted ones, and the scene of its kind.
// EveryRecordBelongsToExactlyOneKind covers the opposite direction.
TEST(ItemTableData, EveryListedTypeHasARecordOfItsKindsShape) {
    for (const Kind& kind : kinds()) {
        std::set<std::string> permitted;
        for (const auto& r : kind.required) permitted.insert(r.key);
        for (const char* a : kind.allowed) permitted.insert(a);
        for (const auto& name : kind.names) {
            SCOPED_TRACE(std::string(kind.label) + " " + name);
            const json* rec = findItem(name);
            // Assertion rather than expectation, because the lines below dereference rec. The
            // first missing record therefore ends the whole test, and later names are not looked
            // at in that run.
            ASSERT_NE(rec, nullptr) << "no record";
            for (const auto& rule : kind.required) {
                EXPECT_TRUE(rec->contains(rule.key) && hasType((*rec)[rule.key], rule.type))
                    << "key \"" << rule.key << "\" missing or of the wrong type";
            }
            for (auto it = rec->begin(); it != rec->end(); ++it) {
                EXPECT_TRUE(permitted.count(it.key())) << "unexpected key \"" << it.key() << "\"";
            }
            if (kind.scene) {
                // The empty default makes a record without "objscene" fail the comparison too.
                EXPECT_EQ(rec->value("objscene", std::string()), kind.scene);
            }
        }
    }
}

// Inverts kinds() into a map from name to kind labels, then looks up every record. A new item in
// the JSON fails here until it is added to one of the lists. A name repeated within a single list
// gets two labels and fails as well.
TEST(ItemTableData, EveryRecordBelongsToExactlyOneKind) {
    std::map<std::string, std::vector<std::string>> kindsOf;
    for (const Kind& kind : kinds())
        for (const auto& n : kind.names) kindsOf[n].push_back(kind.label);
    for (const auto& rec : itemTable()) {
        const std::string name = rec.value("name", std::string());
        auto it = kindsOf.find(name);
        if (it == kindsOf.end()) {
            ADD_FAILURE() << "\"" << name << "\" is in the table but in no kind list";
        } else {
            EXPECT_EQ(it->second.size(), 1u) << "\"" << name << "\" is listed under several kinds";
        }
    }
}

// Plants ripen on the production tick; ponds never do but share the record so the tick and the
// info panel can read every wetland record alike.
TEST(ItemTableData, WetlandObjectsRipenCaptureAndSellBack) {
    struct Case {
        const Names* names;
        bool harvestable;
    };
    const Case cases[] = {{&kPonds, false}, {&kMegaponds, false}, {&kPlants, true}};
    for (const auto& c : cases) {
        for (const auto& name : *c.names) {
            SCOPED_TRACE(name);
            const json* rec = findItem(name);
            ASSERT_NE(rec, nullptr);
            // The default is the opposite of the expected value, so a record lacking the key fails
            // for ponds and plants alike.
            EXPECT_EQ(rec->value("harvestable", !c.harvestable), c.harvestable);
            const int ripe = intOf(name, "ripetime");
            if (c.harvestable) {
                EXPECT_GT(ripe, 0);
            } else {
                // Exactly zero is asked for: a missing "ripetime" comes back as -1 and fails, just
                // as a positive one would.
                EXPECT_EQ(ripe, 0);
            }
            EXPECT_TRUE(rec->value("wetlandonly", false)) << "removing it must refund, not store";
            EXPECT_GT(intOf(name, "cocapture"), 0);
        }
    }
}

// The ecology model scores any record whose type contains one of these texts; a piece of
// furniture named like a plant would quietly count as vegetation.
TEST(ItemTableData, EcologyMatchTextsOnlyHitWetlandTypes) {
    const char* matches[] = {"pond", "berry", "reeds", "cattails", "saltbush", "spinifex",
                             "niaouli", "nipa", "rhizophora", "pandan"};
    const std::set<std::string> wetland(kWetland.begin(), kWetland.end());
    // 14 ponds, 5 megaponds and 21 plants. The set drops repeated names, so a duplicate lowers the
    // count; adding or removing a wetland type means changing this number.
    EXPECT_EQ(wetland.size(), 40u);
    for (const auto& rec : itemTable()) {
        const std::string name = rec.value("name", std::string());
        for (const char* m : matches) {
            if (contains(name, m)) {
                EXPECT_TRUE(wetland.count(name)) << name << " contains \"" << m << "\"";
            }
        }
    }
}

// Several systems route objects by a part of their type name.
TEST(ItemTableData, BehaviourCarryingNamePartsStayWithTheirKind) {
    struct Case {
        const char* part;
        Names owners;
        const char* why;
    };
    // Each row is checked one way only: a name containing the part must be among the owners, while
    // an owner need not contain it. A lamp called "walllamp" would fail the "wall" row. The empty
    // owners of "ground" forbid that part in every name.
    const Case cases[] = {
        {"jar", kJars, "the inventory sorts anything with \"jar\" into the jar tab"},
        {"wall", kWalls, "walls are sold back on removal, never stored"},
        {"floor", kFloors, "floors go to the floor layer and are sold back"},
        {"pond", joined({kPonds, kMegaponds}), "ponds go to the wetland layer and water plants"},
        {"beehive", {"beehive"}, "the production add-on looks for this name"},
        {"insecthotel", {"insecthotel"}, "the production add-on looks for this name"},
        {"ground", {}, "pieces named \"ground\" are drawn under everything"},
        {"weeds", {"weeds"}, "weeds only spawn in the home zone"},
    };
    for (const auto& c : cases) {
        const std::set<std::string> owners(c.owners.begin(), c.owners.end());
        for (const auto& rec : itemTable()) {
            const std::string name = rec.value("name", std::string());
            if (contains(name, c.part)) {
                EXPECT_TRUE(owners.count(name)) << name << ": " << c.why;
            }
        }
    }
    // A "flower" type without "basket" is discarded outside the Mangrove.
    for (const auto& rec : itemTable()) {
        const std::string name = rec.value("name", std::string());
        // "flower" itself is exempt and "flowerbasket1" passes; a type called "flowerpot" would
        // fail.
        if (contains(name, "flower") && name != "flower") {
            EXPECT_TRUE(contains(name, "basket")) << name;
        }
    }
}

TEST(ItemTableData, ProductsHaveNoScene) {
    for (const auto& name : kProducts) {
        const json* rec = findItem(name);
        ASSERT_NE(rec, nullptr) << name;
        EXPECT_FALSE(rec->contains("objscene")) << name;
        // The four are name, objtex, value and text, the required keys of the product kind.
        EXPECT_EQ(rec->size(), 4u) << name;
        EXPECT_EQ(rec->value("text", std::string()), "desc-" + name) << name << " is described";
    }
}

TEST(ItemTableData, PricesArePositiveWholeNumbers) {
    for (const auto& rec : itemTable()) {
        // Jars and weeds carry no price; that the other kinds do have one is enforced by their
        // required keys.
        if (!rec.contains("value")) continue;
        const std::string name = rec.value("name", std::string());
        // Checked before get<int>(), which would silently cut a fractional price such as 9.5 down
        // to 9.
        ASSERT_TRUE(rec["value"].is_number_integer()) << name;
        EXPECT_GT(rec["value"].get<int>(), 0) << name;
    }
}

// Accepts six or eight hex digits with or without a leading '#': "#ADFF2F" has size 7 and start 1,
// leaving 6 digits. An empty string and a lone "#" both leave 0 and are refused.
bool isHexColour(const std::string& s) {
    size_t start = (!s.empty() && s[0] == '#') ? 1 : 0;
    const size_t digits = s.size() - start;
    if (digits != 6 && digits != 8) return false;
    // The cast to unsigned char is needed because isxdigit is undefined for negative values, which
    // a plain char outside ASCII can have.
    for (size_t i = start; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

TEST(ItemTableData, FurnitureColoursAreValidMaskSets) {
    int colourable = 0;
    for (const auto& rec : itemTable()) {
        if (!rec.contains("colors")) continue;
        const std::string name = rec.value("name", std::string());
        SCOPED_TRACE(name);
        ++colourable;
        EXPECT_EQ(rec.value("objscene", std::string()), "Furniture/furniture") << "only furniture takes colours";
        const json& c = rec["colors"];
        ASSERT_TRUE(c.is_object());
        // "?" is neither empty nor a colour, so a missing mask key fails its check below. An empty
        // string is different: it is a legal way to leave mask2 or mask3 unused.
        const std::string m1 = c.value("mask1", std::string("?"));
        const std::string m2 = c.value("mask2", std::string("?"));
        const std::string m3 = c.value("mask3", std::string("?"));
        EXPECT_TRUE(isHexColour(m1)) << "mask1 \"" << m1 << "\" must be a colour";
        EXPECT_TRUE(m2.empty() || isHexColour(m2)) << "mask2 \"" << m2 << "\"";
        EXPECT_TRUE(m3.empty() || isHexColour(m3)) << "mask3 \"" << m3 << "\"";
        // Masks count from the first without gaps: a colour in mask2 and an empty mask3 give 2,
        // while an empty mask2 gives 1 whatever mask3 holds. "masknb" may be left out, but if
        // present it must equal this count.
        const int expectedMasks = m2.empty() ? 1 : (m3.empty() ? 2 : 3);
        if (c.contains("masknb")) {
            EXPECT_EQ(c["masknb"], expectedMasks);
        }
    }
    // Keeps the test from passing on nothing, for instance if the "colors" key were renamed in the
    // table.
    EXPECT_GT(colourable, 0);
}

// Floors and walls never grant reputation; every other piece does on its first placement.
TEST(ItemTableData, ReputationIsForFurnitureOnly) {
    const std::set<std::string> furniture(kFurniture.begin(), kFurniture.end());
    for (const auto& rec : itemTable()) {
        const std::string name = rec.value("name", std::string());
        if (furniture.count(name)) {
            EXPECT_GT(intOf(name, "reputation"), 0) << name;
        } else {
            // Tests for the key itself, so even a reputation of 0 is refused outside furniture.
            EXPECT_FALSE(rec.contains("reputation")) << name;
        }
    }
}

TEST(ItemTableData, FlagsSitOnTheRightPieces) {
    const std::set<std::string> furniture(kFurniture.begin(), kFurniture.end());
    std::set<std::string> singleprod, frogHosts;
    for (const auto& rec : itemTable()) {
        const std::string name = rec.value("name", std::string());
        // For both flags the presence of the key is what counts, not its value.
        if (rec.contains("singleprod")) singleprod.insert(name);
        if (rec.contains("frogs")) {
            frogHosts.insert(name);
            EXPECT_TRUE(furniture.count(name)) << name << ": the frog badge is a furniture mark";
        }
    }
    // Equality of sets works both ways: a third flagged piece fails, and so does either of these
    // losing its flag. The outer parentheses stop the macro from splitting its arguments at the
    // comma inside the braces.
    EXPECT_EQ(singleprod, (std::set<std::string>{"beehive", "insecthotel"}));
    // The photo board hands out frog furniture; the first tutorial pieces must seat frogs.
    for (const auto& name : joined({kPhotoRewards, {"bath", "log"}}))
        EXPECT_TRUE(frogHosts.count(name)) << name;
}

TEST(ItemTableData, ColourWorkshopBlueprintsHavePriceAndPicture) {
    for (const auto& name : joined({kFloors, kWalls, kFurnitureSets})) {
        const json* rec = findItem(name);
        ASSERT_NE(rec, nullptr) << name;
        // A missing blueprint becomes null through the default, and hasType then refuses it like
        // an empty one.
        EXPECT_TRUE(hasType(rec->value("blueprint", json()), Json::Str)) << name;
        EXPECT_GT(intOf(name, "value"), 0) << name;
    }
}

// ---- Economy ----------------------------------------------------------------------------

struct Recipe {
    const char* product;
    // Used as a divisor, so it must stay above zero.
    int rawUnits;  // ingredient units per product unit
    // Also the index into the three-element sums of the test below, so no other value may be used.
    int zone;      // 0 home, 1 Billabong, 2 Mangrove
};

// Honey is the one entry of kProducts without a row, so the per-unit comparison leaves it out.
const Recipe kRecipes[] = {
    {"jam", 6, 0},       {"candy", 8, 0},     {"catheart", 6, 0}, {"cup", 6, 0},
    {"box", 11, 0},      {"sketchbook", 10, 0}, {"nettles", 4, 0},
    {"basket", 6, 1},    {"strawhat", 8, 1},  {"strawmat", 10, 1}, {"spices", 10, 1},
    {"lotion", 5, 1},    {"drink", 5, 1},
    {"syrup", 7, 2},     {"chips", 6, 2},     {"cake", 7, 2},     {"scarf", 9, 2},
    {"shirt", 8, 2},     {"dress", 8, 2},
};

// Compares the zones by the plain average of coins per ingredient, each product weighing the same
// however many units it takes. Every zone needs at least one recipe: with none, 0/0 gives NaN and
// the comparisons fail.
TEST(ItemTableData, ProductsSellAboveTheirRawUnitsAndLaterZonesPayMore) {
    double perUnit[3] = {0, 0, 0};
    int count[3] = {0, 0, 0};
    for (const auto& r : kRecipes) {
        const int value = intOf(r.product, "value");
        EXPECT_GT(value, r.rawUnits) << r.product << " must pay more than a coin per ingredient";
        // The cast keeps the fraction: jam at 10 coins for 6 units adds about 1.67, where integer
        // division would add 1.
        perUnit[r.zone] += static_cast<double>(value) / r.rawUnits;
        ++count[r.zone];
    }
    for (int z = 0; z < 3; ++z) perUnit[z] /= count[z];
    EXPECT_LT(perUnit[0], perUnit[1]) << "Billabong work should pay better than home work";
    EXPECT_LT(perUnit[1], perUnit[2]) << "Mangrove work should pay better than Billabong work";
}

// The limits apply to sums, so single prices may move as long as the total fits: a pond at 30
// leaves 10 for the bush. A total of exactly 40 or 100 still passes, while exactly 60 for pond and
// reeds does not.
TEST(ItemTableData, EarlyGameFitsItsBudgets) {
    // The step tutorial tops the money up to 40 before asking for a pond and a berry bush.
    EXPECT_LE(intOf("pond1", "value") + intOf("berrybush", "value"), 40);
    // The shack calls a player stuck below 60 coins without a pond or a plant.
    EXPECT_LT(intOf("pond1", "value") + intOf("reeds", "value"), 60);
    // The tutorial starts with 100 coins; a bath, a log and an armchair must reach the
    // 40 reputation that the first furniture objective asks for.
    EXPECT_LE(intOf("bath", "value") + intOf("log", "value") + intOf("armchair", "value"), 100);
    EXPECT_GE(intOf("bath", "reputation") + intOf("log", "reputation") + intOf("armchair", "reputation"), 40);
    // Jam is the first income and the price the home shop is balanced around.
    EXPECT_EQ(intOf("jam", "value"), 10);
}

TEST(ItemTableData, MergingPondsKeepsRefundAndCapture) {
    struct Pair {
        const char* mega;
        const char* a;
        const char* b;
    };
    // A megapond must be worth exactly its two ponds, so merging neither makes nor loses money,
    // while its capture may be higher. Ponds of 20 and 25 coins capturing 3 and 4 need a megapond
    // of 45 coins capturing at least 7.
    const Pair pairs[] = {{"megapond1", "pond1", "pond2"}, {"megapond2", "pond3", "pond4"},
                          {"megapond3", "pond5", "pond6"}, {"megapond4", "pond7", "pond8"},
                          {"megapond5", "pond13", "pond14"}};
    for (const auto& p : pairs) {
        EXPECT_EQ(intOf(p.mega, "value"), intOf(p.a, "value") + intOf(p.b, "value")) << p.mega;
        EXPECT_GE(intOf(p.mega, "cocapture"), intOf(p.a, "cocapture") + intOf(p.b, "cocapture")) << p.mega;
    }
}

TEST(ItemTableData, UpgradedPlantsCostAndCaptureMoreThanTheirBase) {
    for (const auto& name : kPlants) {
        const char last = name.back();
        // Base plants end in a letter and are skipped, having nothing to be compared with.
        if (last != '2' && last != '3') continue;
        // Finds the step below: "reeds2" loses its digit and becomes "reeds", "reeds3" becomes
        // "reeds2". Price and capture must therefore rise strictly at each step, not just above
        // the base.
        const std::string prev = last == '2' ? name.substr(0, name.size() - 1)
                                             : name.substr(0, name.size() - 1) + "2";
        EXPECT_GT(intOf(name, "value"), intOf(prev, "value")) << name;
        EXPECT_GT(intOf(name, "cocapture"), intOf(prev, "cocapture")) << name;
    }
}

}  // namespace
