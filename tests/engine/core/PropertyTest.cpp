// Property tables: registration, inheritance and overrides, conversions, components,
// aliases, unknown names and the hash lookup; for node classes and for a plain class.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Node.h"
#include "engine/core/Property.h"

using namespace mv;

namespace {

// No enumerator has an explicit value, so Calm, Curious and Hungry are 0, 1 and 2. The table
// exposes the field as an Int, and the tests compare Hungry with the plain number 2, so reordering
// or inserting a mood changes what they must expect.
enum class Mood { Calm, Curious, Hungry };

// A node class with properties of every kind.
struct Critter : Node {
    double speed = 1.0;
    int legs = 4;
    bool awake = true;
    std::string label = "frog";
    Vector2 pos;
    Color tint;
    Mood mood = Mood::Calm;
    Variant extra;
    // Raised on each set_speed call, so a test can tell a write that went through the setter from
    // one that hit the field directly.
    int speed_sets = 0;
    explicit Critter(std::string n = "Critter") : Node(std::move(n)) {}

    double get_speed() const { return speed; }
    void set_speed(double s) {
        ++speed_sets;
        speed = s;
    }
    // The table is a function-local static, built on the first call and shared by every instance.
    // Passing Node::class_properties() as the base builds Node's table first, so the order in
    // which static objects start up does not matter.
    static const Properties& class_properties() {
        static const Properties table = Properties::declare<Critter>("Critter", Node::class_properties())
            .add("speed", &Critter::get_speed, &Critter::set_speed)
            .add("legs", &Critter::legs)
            .add("awake", &Critter::awake)
            .add("label", &Critter::label)
            .add("pos", &Critter::pos)
            .add("tint", &Critter::tint)
            .add("mood", &Critter::mood)
            .add("extra", &Critter::extra)
            .read("leg_pairs", [](const Critter& c) { return c.legs / 2; })
            .read("home", [](const Critter&) { return Vector2(3, 4); })
            .alias("velocity", "speed");
        return table;
    }
    // Being virtual, this lets a call through a Node pointer reach the most derived table. A
    // subclass that does not override it answers with Critter's table, class name included.
    const Properties& properties() const override { return class_properties(); }
};

// Sees its base's properties, overrides "speed" (capped at 10) and adds one.
struct Toad : Critter {
    int warts = 0;
    explicit Toad(std::string n = "Toad") : Critter(std::move(n)) {}
    static const Properties& class_properties() {
        // Declaring "speed" again replaces the inherited entry for Toad only. Its setter returns a
        // bool: false reports the write as refused, true as done.
        static const Properties table = Properties::declare<Toad>("Toad", Critter::class_properties())
            .add("speed", &Toad::get_speed,
                 [](Toad& t, double s) {
                     // The cap is tested before set_speed runs, so a refused value changes neither
                     // speed nor speed_sets.
                     if (s > 10) return false;
                     // Halving makes the two setters distinguishable: writing 8 stores 4 here,
                     // where Critter's own setter would store 8.
                     t.set_speed(s * 0.5);
                     return true;
                 })
            .add("warts", &Toad::warts);
        return table;
    }
    const Properties& properties() const override { return class_properties(); }
};

// A subclass that declares nothing: its base's table.
struct Tadpole : Critter {
    using Critter::Critter;
};

// A plain game class: declared readable fields only.
struct Ledger {
    int64_t money = 120;
    double fame = 2.5;
    std::string zone = "Billabong";
    int secret = 7;  // not declared: not readable by name
    // Nothing here is virtual and no Node is involved: the caller takes the table and passes the
    // object to it. All entries are made with read, so writes by name fail.
    static const PropertyTable<Ledger>& properties() {
        static const PropertyTable<Ledger> table = PropertyTable<Ledger>::declare<Ledger>("gamestate")
            .read("money", &Ledger::money)
            .read("fame", &Ledger::fame)
            .read("zone", &Ledger::zone);
        return table;
    }
};

}  // namespace

TEST(Property, NodeHasName) {
    Node n("Lily");
    EXPECT_TRUE(n.has_property("name"));
    EXPECT_EQ(n.get_property("name"), Variant("Lily"));
    EXPECT_TRUE(n.set_property("name", "Reed"));
    EXPECT_EQ(n.name(), "Reed");
    EXPECT_EQ(n.properties().class_name(), "Node");
}

TEST(Property, ReadsAndWritesThroughAccessorsAndFields) {
    Critter c;
    EXPECT_TRUE(c.set_property("speed", 2.5));
    EXPECT_EQ(c.speed, 2.5);
    EXPECT_EQ(c.speed_sets, 1);  // through the setter
    EXPECT_TRUE(c.set_property("legs", 6));
    EXPECT_EQ(c.get_property("legs"), Variant(6));
    EXPECT_TRUE(c.set_property("label", "toad"));
    EXPECT_EQ(c.get_property("label"), Variant("toad"));
    // The enum goes in as its number, because the property's Variant type is Int.
    EXPECT_TRUE(c.set_property("mood", static_cast<int>(Mood::Hungry)));
    EXPECT_EQ(c.mood, Mood::Hungry);
    EXPECT_EQ(c.get_property("mood"), Variant(2));
    // leg_pairs is computed at each read. legs was set to 6 above, so this gives 6 / 2 = 3 rather
    // than the 2 of a fresh Critter.
    EXPECT_EQ(c.get_property("leg_pairs"), Variant(3));
}

TEST(Property, ListsDeclaredNamesBaseFirst) {
    Critter c;
    std::vector<std::string> want = {"name", "speed", "legs", "awake", "label", "pos",
                                     "tint", "mood", "extra", "leg_pairs", "home"};
    EXPECT_EQ(c.get_property_list(), want);
    EXPECT_TRUE(c.has_property("velocity"));  // aliases and components answer, unlisted
    EXPECT_TRUE(c.has_property("pos:x"));
    EXPECT_TRUE(c.has_property("tint:a"));
    // A part such as "pos:y" has an entry of its own that find can return, marked by its kind.
    EXPECT_EQ(Critter::class_properties().find("pos:y")->kind, Node::Properties::Kind::Component);
    EXPECT_EQ(Critter::class_properties().find("speed")->type, Variant::Type::Float);
    EXPECT_EQ(Critter::class_properties().find("mood")->type, Variant::Type::Int);
    // Nil as the declared type marks a property with no fixed type. The conversion test below
    // relies on this when it stores an array and then nil in "extra".
    EXPECT_EQ(Critter::class_properties().find("extra")->type, Variant::Type::Nil);
}

TEST(Property, SubclassSeesBaseAndOverrides) {
    Toad t;
    EXPECT_EQ(t.properties().class_name(), "Toad");
    // Inherited from Node and Critter.
    EXPECT_TRUE(t.set_property("name", "Warty"));
    EXPECT_EQ(t.name(), "Warty");
    EXPECT_TRUE(t.set_property("legs", 3));
    EXPECT_EQ(t.legs, 3);
    EXPECT_TRUE(t.set_property("pos:y", 9));
    // Only y was written; x keeps its default 0.
    EXPECT_EQ(t.pos, Vector2(0, 9));
    // Its own.
    EXPECT_TRUE(t.set_property("warts", 12));
    EXPECT_EQ(t.get_property("warts"), Variant(12));
    // The override: halves, and refuses above 10.
    EXPECT_TRUE(t.set_property("speed", 8.0));
    EXPECT_EQ(t.speed, 4.0);
    EXPECT_FALSE(t.set_property("speed", 20.0));
    EXPECT_EQ(t.speed, 4.0);
    // set_property only says whether the write worked. assign also gives the reason, here the
    // false returned by Toad's setter.
    EXPECT_EQ(t.properties().assign(t, "speed", 20.0), PropertyResult::Refused);
    // The base's alias follows the override.
    EXPECT_TRUE(t.set_property("velocity", 6.0));
    // The alias leads to Toad's entry: 6 is under the cap and is stored as 6 * 0.5 = 3. Critter's
    // setter would have left 6.
    EXPECT_EQ(t.speed, 3.0);
    // The override keeps the base's place in the list; the new one comes last.
    auto names = t.get_property_list();
    // Index 0 is "name" from Node, so 1 is the place Critter gave "speed".
    EXPECT_EQ(names[1], "speed");
    EXPECT_EQ(names.back(), "warts");
    // Reached through a base pointer, the subclass's table answers.
    Node* as_node = &t;
    EXPECT_TRUE(as_node->set_property("speed", 2.0));
    EXPECT_EQ(t.speed, 1.0);
    // The base's table is untouched.
    Critter c;
    EXPECT_TRUE(c.set_property("speed", 20.0));
    // The same 20 that Toad refuses is stored whole, which shows that Toad's declaration did not
    // alter the table it was built on.
    EXPECT_EQ(c.speed, 20.0);
    EXPECT_FALSE(c.has_property("warts"));
}

TEST(Property, SubclassWithoutTableUsesBase) {
    Tadpole t("Tad");
    EXPECT_EQ(t.properties().class_name(), "Critter");
    EXPECT_TRUE(t.set_property("legs", 0));
    EXPECT_EQ(t.legs, 0);
}

TEST(Property, UnknownNames) {
    Critter c;
    EXPECT_FALSE(c.has_property("sped"));
    EXPECT_FALSE(c.set_property("sped", 2.0));
    EXPECT_TRUE(c.get_property("sped").is_nil());
    EXPECT_FALSE(c.has_property(""));
    EXPECT_FALSE(c.has_property("speed:x"));  // only Vector2 and Color have parts
    EXPECT_FALSE(c.has_property("pos:z"));
    EXPECT_EQ(c.speed, 1.0);
    EXPECT_EQ(c.properties().assign(c, "sped", 1), PropertyResult::Unknown);

    // Created after the silent failures above, so the count below covers set_or_warn alone.
    ConsoleCapture cap;
    EXPECT_FALSE(c.properties().set_or_warn(c, "sped", 2.0, "story"));
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0], "story: Critter has no property 'sped'");
}

TEST(Property, ReadOnly) {
    Critter c;
    EXPECT_FALSE(c.set_property("leg_pairs", 5));
    EXPECT_EQ(c.properties().assign(c, "leg_pairs", 5), PropertyResult::ReadOnly);
    // "home" always yields (3, 4), so its y reads 4. The part has no setter to go through either,
    // hence ReadOnly below.
    EXPECT_EQ(c.get_property("home:y"), Variant(4.0));  // parts of a read-only value read
    EXPECT_EQ(c.properties().assign(c, "home:y", 1.0), PropertyResult::ReadOnly);
}

TEST(Property, ConvertsNumbersAndChecksTypes) {
    Critter c;
    // An int into a float property.
    EXPECT_TRUE(c.set_property("speed", 3));
    EXPECT_EQ(c.speed, 3.0);
    // The value reads back in the property's type, not in the type that was written: the int 3
    // comes back as a float.
    EXPECT_TRUE(c.get_property("speed").is_float());
    // A float into an int property drops the fraction, as Variant::as_int.
    EXPECT_TRUE(c.set_property("legs", 5.9));
    EXPECT_EQ(c.legs, 5);
    EXPECT_TRUE(c.get_property("legs").is_int());
    // Numbers and bools among themselves.
    EXPECT_TRUE(c.set_property("awake", 0));
    EXPECT_FALSE(c.awake);
    EXPECT_TRUE(c.set_property("legs", true));
    EXPECT_EQ(c.legs, 1);
    // What does not fit is refused and changes nothing.
    EXPECT_EQ(c.properties().assign(c, "speed", "fast"), PropertyResult::WrongType);
    EXPECT_EQ(c.properties().assign(c, "speed", Variant()), PropertyResult::WrongType);
    EXPECT_EQ(c.properties().assign(c, "label", 12), PropertyResult::WrongType);
    EXPECT_EQ(c.properties().assign(c, "legs", Vector2(1, 2)), PropertyResult::WrongType);
    EXPECT_EQ(c.speed, 3.0);
    EXPECT_EQ(c.label, "frog");
    // The 1 comes from writing true above; the refused Vector2 left it alone.
    EXPECT_EQ(c.legs, 1);
    // A Variant property takes anything.
    EXPECT_TRUE(c.set_property("extra", Array{1, "a"}));
    EXPECT_EQ(c.extra, Variant(Array{1, "a"}));
    // Nil is a real value for an untyped property, while the typed "speed" above refuses it.
    // Writing nil is therefore no way to reset a typed property.
    EXPECT_TRUE(c.set_property("extra", Variant()));
    EXPECT_TRUE(c.extra.is_nil());

    ConsoleCapture cap;
    c.properties().set_or_warn(c, "speed", "fast", "data");
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0], "data: Critter property 'speed' wants float, not String fast");
}

TEST(Property, Vector2AndColor) {
    Critter c;
    EXPECT_TRUE(c.set_property("pos", Vector2(1, 2)));
    EXPECT_EQ(c.pos, Vector2(1, 2));
    EXPECT_TRUE(c.set_property("pos", Array{5, 6.5}));  // two numbers, as a data file has them
    EXPECT_EQ(c.pos, Vector2(5, 6.5));
    // An array must supply both coordinates; one number is refused rather than padded with zero.
    EXPECT_FALSE(c.set_property("pos", Array{5}));
    EXPECT_FALSE(c.set_property("pos", Color(1, 0, 0)));
    EXPECT_EQ(c.get_property("pos"), Variant(Vector2(5, 6.5)));

    EXPECT_TRUE(c.set_property("tint", Color(0.5, 0.25, 0, 1)));
    EXPECT_EQ(c.tint, Color(0.5, 0.25, 0, 1));
    EXPECT_TRUE(c.set_property("tint", "#ff0000"));  // hex text
    EXPECT_EQ(c.tint, Color(1, 0, 0, 1));
    EXPECT_FALSE(c.set_property("tint", "reddish"));
    EXPECT_FALSE(c.set_property("tint", Vector2(1, 1)));
    EXPECT_EQ(c.tint, Color(1, 0, 0, 1));

    // Parts, through the whole value's accessors.
    EXPECT_TRUE(c.set_property("pos:x", 7));
    // y is still the 6.5 from the array write: setting one part must carry the other over.
    EXPECT_EQ(c.pos, Vector2(7, 6.5));
    EXPECT_EQ(c.get_property("pos:y"), Variant(6.5));
    EXPECT_TRUE(c.set_property("tint:a", 0.25));
    EXPECT_EQ(c.tint, Color(1, 0, 0, 0.25));
    EXPECT_EQ(c.get_property("tint:r"), Variant(1.0));
    EXPECT_FALSE(c.set_property("tint:g", "x"));
}

TEST(Property, PlainClassReadsDeclaredFieldsOnly) {
    Ledger g;
    const auto& t = Ledger::properties();
    EXPECT_EQ(t.get(g, "money"), Variant(120));
    EXPECT_EQ(t.get(g, "fame"), Variant(2.5));
    EXPECT_EQ(t.get(g, "zone"), Variant("Billabong"));
    EXPECT_TRUE(t.has("money"));
    EXPECT_FALSE(t.has("secret"));
    // An undeclared name reads as nil, just as a property holding nil would. Callers that need to
    // tell them apart use has or get_or_warn.
    EXPECT_TRUE(t.get(g, "secret").is_nil());
    EXPECT_FALSE(t.set(g, "money", 5));  // readable, not writable
    EXPECT_EQ(g.money, 120);
    EXPECT_EQ(t.names(), (std::vector<std::string>{"money", "fame", "zone"}));

    ConsoleCapture cap;
    EXPECT_TRUE(t.get_or_warn(g, "secret", "dialogue 'intro'").is_nil());
    EXPECT_EQ(t.get_or_warn(g, "money", "dialogue 'intro'"), Variant(120));
    // Two reads but one line: only the undeclared name warns.
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(cap.lines()[0], "dialogue 'intro': gamestate has no property 'secret'");
}

namespace {
// One int slot per property, all starting at 0. Property i reads and writes slot i, so a lookup
// that returned the wrong entry would show up as a wrong slot value.
struct Wide {
    std::vector<int> v = std::vector<int>(1000);
};
// Pads "p" and the number with leading x up to i % 40 characters. For 5 that gives "xxxp5"; for 41
// the target is 1, so "p41" stays as it is. The number at the end keeps all names distinct.
std::string wide_name(int i) {
    // Names of 1 to 40 characters sharing prefixes, so every word and tail path of the hash runs.
    std::string n = "p" + std::to_string(i);
    while (n.size() < static_cast<size_t>(i % 40)) n = "x" + n;
    return n;
}
const PropertyTable<Wide>& wide_table() {
    // A lambda called on the spot lets the static table be filled by a loop. Each accessor
    // captures i by value, since the loop variable is gone by the time the accessors run.
    static const PropertyTable<Wide> table = [] {
        auto d = PropertyTable<Wide>::declare<Wide>("Wide");
        for (int i = 0; i < 1000; ++i)
            d.add(
                wide_name(i), [i](const Wide& w) { return w.v[static_cast<size_t>(i)]; },
                [i](Wide& w, int x) { w.v[static_cast<size_t>(i)] = x; });
        return PropertyTable<Wide>(d);
    }();
    return table;
}
}  // namespace

TEST(Property, HashLookupFindsEachOfManyNames) {
    const auto& t = wide_table();
    Wide w;
    for (int i = 0; i < 1000; ++i) {
        const std::string n = wide_name(i);
        const auto* p = t.find(n);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(p->name, n);
        EXPECT_EQ(p->hash, property_hash(n));
        // A caller that already has the hash must get the very same entry, not just an equal one.
        EXPECT_EQ(p, t.find(n, property_hash(n)));
        ASSERT_TRUE(t.set(w, n, i * 3));
    }
    // Checked only after all writes are done, so two names sharing a slot would leave one value
    // overwritten.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(w.v[static_cast<size_t>(i)], i * 3);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(t.get(w, wide_name(i)), Variant(i * 3));
    // Near misses: a character more, less or changed.
    EXPECT_EQ(t.find("p10000"), nullptr);
    EXPECT_EQ(t.find("p"), nullptr);
    // 517 % 40 is 37, so this name is 33 x and "p517". Without its first character it has 32 x,
    // which matches no entry; with "0" added it ends in p5170, beyond the last number 999.
    EXPECT_EQ(t.find(wide_name(517).substr(1)), nullptr);
    EXPECT_EQ(t.find(wide_name(517) + "0"), nullptr);
}

TEST(Property, HashSpreadsShortAndLongNames) {
    std::set<uint64_t> seen;
    std::vector<std::string> names;
    for (const char* base : {"position", "modulate", "self_modulate", "text", "z", "rotation_degrees"})
        for (const char* tail : {"", ":x", ":y", ":a", "_", "s"}) names.push_back(std::string(base) + tail);
    for (int i = 0; i < 1000; ++i) names.push_back(wide_name(i));
    for (const auto& n : names) seen.insert(property_hash(n));
    // The set drops equal hashes, so the sizes match only if no two names collide. There are 6 * 6
    // + 1000 = 1036 names, all different.
    EXPECT_EQ(seen.size(), names.size());
    EXPECT_EQ(property_hash("position"), property_hash(std::string("position")));
    EXPECT_NE(property_hash("ab"), property_hash("ba"));
    // The explicit length 1 is needed, because a plain C string would end at the zero byte and be
    // empty. An empty name and a single zero byte must hash apart.
    EXPECT_NE(property_hash(""), property_hash(std::string_view("\0", 1)));
}
