// The objectives as the clock's check will test them: every definition, just short of its goal
// and then meeting it, from the game's real counters.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/io/Translation.h"
#include "engine/render/Node2D.h"
#include "game/core/Placeable.h"
#include "game/story/Objectives.h"
#include "game/zones/Economix.h"
#include "tests/game/GameFixture.h"
#include "tests/game/story/ObjectiveCases.h"

namespace miravel::test {
namespace {

using namespace objectivecases;

class ObjectiveCase : public GameFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(ObjectiveCase, IsMetExactlyAtItsGoal) {
    const Case& c = GetParam();
    const Dictionary cond = condition_for(c.name, c.offset);
    ASSERT_FALSE(cond.empty()) << "no definition";
    EXPECT_FALSE(checkobjective(cond)) << "met in a new game";
    c.below();
    EXPECT_FALSE(checkobjective(cond)) << "met one short of the goal";
    c.meet();
    EXPECT_TRUE(checkobjective(cond)) << "not met at the goal";
}

INSTANTIATE_TEST_SUITE_P(EveryDefinition, ObjectiveCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ObjectivesTest : public GameFixture {};

TEST_F(ObjectivesTest, EveryDefinitionHasACaseAKnownKindAndItsTextInEveryLanguage) {
    mv::translations().load_res_folder("UI/translations");
    Objectivescontent oc;
    ASSERT_EQ(oc.content.size(), 28u);
    ASSERT_EQ(kCases.size(), 28u);
    std::set<std::string> names;
    for (size_t i = 0; i < oc.content.size(); ++i) {
        const Variant& d = oc.content[i];
        const std::string name = d["name"].as_string();
        EXPECT_EQ(name, kCases[i].name) << "order";
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        const std::string kind = d["condition"]["value"].as_string();
        const auto& kinds = objective_kinds();
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << name;
        for (const char* lang : {"en", "fr", "ja", "de", "es", "zh", "pt"}) {
            mv::translations().set_locale(lang);
            const std::string t = mv::translations().tr(d["text"].as_string());
            ASSERT_NE(t, d["text"].as_string()) << name << " in " << lang;
            EXPECT_FALSE(objective_goal(t).empty()) << name << " in " << lang;
            EXPECT_FALSE(objective_explanation(t).empty()) << name << " in " << lang << " explains nothing";
        }
        mv::translations().set_locale("en");
    }
    // A copy is the holder's own: writing an offset into one leaves the next fresh.
    (*oc.find("bio15"))["condition"].dict()["offset"] = 9;
    EXPECT_FALSE(Objectivescontent().find("bio15")->get("condition").has("offset"));
}

TEST_F(ObjectivesTest, EdgeCasesOfTheGoals) {
    // 36 fully fed doblex frogs meet "doblex5" whatever the offset.
    fed("doblex", 35);
    EXPECT_FALSE(checkobjective(condition_for("doblex5", 100)));
    fed("doblex", 1);
    EXPECT_TRUE(checkobjective(condition_for("doblex5", 100)));

    // "grovelevel1" can no longer be met once "memorable6" has been seen.
    gs().level = 30;
    add(gs().mangroveobj, "boxtable", 5);
    EXPECT_TRUE(checkobjective(condition_for("grovelevel1", -1)));
    gs().events.push_back("memorable6");
    EXPECT_FALSE(checkobjective(condition_for("grovelevel1", -1)));
    EXPECT_FALSE(checkobjective(Dictionary{{"value", "grovelevel"}, {"threshold", 30}})) << "only 25 and 35 exist";

    // Beehives do not count while the object editor is open.
    add(gs().homeobj, "beehive", 2);
    gs().editoron = true;
    EXPECT_FALSE(checkobjective(condition_for("littlebees", -1)));
    gs().editoron = false;
    EXPECT_TRUE(checkobjective(condition_for("littlebees", -1)));

    // Breeding counters that were never written are not met and are not made up (a new game
    // starts without them; the program's start content has them at 0).
    economix().newgamecounters();
    genlog().erase("frogphotos");
    EXPECT_FALSE(checkobjective(Dictionary{{"value", "breedzebras"}, {"threshold", 0}}));
    EXPECT_FALSE(economix().froglog.has("breedzebra"));
    // The other counters are created at 0 for their later writers.
    EXPECT_TRUE(checkobjective(Dictionary{{"value", "frogphotos"}, {"threshold", 0}}));
    EXPECT_TRUE(genlog().has("frogphotos"));

    // Kinds no definition uses still mean what they say; unknown ones are never met.
    add(gs().wetlandobj, "pond1", 2);
    add(gs().wetlandobj, "pond2", 1, false);
    EXPECT_TRUE(checkobjective(Dictionary{{"value", "ponds"}, {"threshold", 2}}));
    EXPECT_FALSE(checkobjective(Dictionary{{"value", "ponds"}, {"threshold", 3}}));
    gs().knownfrogs.clear();
    fed("linea", 4);
    EXPECT_TRUE(checkobjective(Dictionary{{"value", "vurezado"}, {"threshold", 3}, {"offset", 1}}));
    EXPECT_FALSE(checkobjective(Dictionary{{"value", "vurezado"}, {"threshold", 4}, {"offset", 1}}));
    EXPECT_FALSE(checkobjective(Dictionary{{"value", "namesparklies"}, {"threshold", 0}}));
    EXPECT_FALSE(checkobjective(Dictionary{{"value", "flyingpigs"}, {"threshold", 0}}));
}

class Standing : public mv::Node2D, public ISpawnable {
public:
    Standing(const std::string& name, bool on) : mv::Node2D(name) { placed = on; }
    void setdata(const Dictionary&) override {}
};

TEST_F(ObjectivesTest, TheWetlandMissionCountsTheZoneOnScreenOnThePhone) {
    auto game = std::make_unique<mv::Node>("Game");
    mv::Node* wetland = game->create_child<mv::Node2D>("Level")->create_child<mv::Node2D>("YSort")->create_child<mv::Node2D>("Wetland");
    tree->set_current_scene(std::move(game));
    const Dictionary cond = condition_for("firstreeds", -1);
    wetland->add_child(std::make_unique<Standing>("reeds1", true));
    wetland->add_child(std::make_unique<Standing>("reeds2", true));
    wetland->add_child(std::make_unique<Standing>("berrybush1", true));
    wetland->add_child(std::make_unique<Standing>("berrybush2", false));  // still carried by the editor
    EXPECT_FALSE(checkobjective(cond));
    wetland->add_child(std::make_unique<Standing>("berrybush3", true));
    EXPECT_TRUE(checkobjective(cond));
    gs().satchelversion = false;  // other editions read the records
    EXPECT_FALSE(checkobjective(cond));

    // Counting the records also marks the tutorial's "berry" and "reeds", once each.
    add(gs().wetlandobj, "berrybush1", 2);
    EXPECT_FALSE(checkobjective(cond));
    add(gs().wetlandobj, "reeds", 2);
    EXPECT_TRUE(checkobjective(cond));
    EXPECT_TRUE(checkobjective(cond));
    EXPECT_EQ(gs().tutorial, (Array{"berry", "reeds"}));
}

TEST_F(ObjectivesTest, AnObjectiveTextSplitsIntoGoalAndExplanation) {
    EXPECT_EQ(objective_goal("Plant the wetland (place 2 reeds)"), "Plant the wetland");
    EXPECT_EQ(objective_explanation("Plant the wetland (place 2 reeds)"), "place 2 reeds");
    EXPECT_EQ(objective_goal("Just a goal"), "Just a goal");
    EXPECT_EQ(objective_explanation("Just a goal"), "");
    EXPECT_EQ(objectiverecord("bio15"), (Dictionary{{"name", "bio15"}, {"status", "todo"}}));
    EXPECT_EQ(objectiverecord("vurezado10", 4)["offset"].as_int(), 4);
}

}  // namespace
}  // namespace miravel::test
