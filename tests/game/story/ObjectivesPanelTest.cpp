// The objectives panel listing the player's records, dragged and closed with real clicks.
#include <gtest/gtest.h>

#include "engine/ui/TextureRect.h"
#include "game/story/ObjectivesPanel.h"
#include "tests/game/story/StoryFixture.h"

namespace miravel::test {
namespace {

// Opens the objectives panel in the HUD and reads back what a player would see, from the goal
// lines and their checks to the explanations. The records are set straight in the game state
// before each opening. The same panel is then dragged and closed with mouse events, so its
// position and its presence under the HUD are the results that count.
class ObjectivesPanelTest : public StoryFixture {
protected:
    // The HUD owns the panel. Opening another replaces it, so a pointer from an earlier call must
    // not be used afterwards.
    Objectivespanel* open() {
        auto* p = static_cast<Objectivespanel*>(hud->add_child(mv::SceneRegistry::make("Dialogues/objectives")));
        run_for(0.1);
        return p;
    }
    // The panel's lines top to bottom; a row with the check reads "<goal> [done]".
    static std::vector<std::string> lines(Objectivespanel* p) {
        std::vector<std::string> out;
        // A plain label is a line of its own, while a finished or open goal may sit in a row with
        // a Goal child; other nodes are passed over.
        for (mv::Node* c : p->list()->get_children()) {
            if (auto* l = dynamic_cast<mv::Label*>(c)) out.push_back(l->get_text());
            else if (mv::Node* goal = c->get_node("Goal"))
                out.push_back(static_cast<mv::Label*>(goal)->get_text() + (c->get_node("Check") ? " [done]" : ""));
        }
        return out;
    }
};

TEST_F(ObjectivesPanelTest, ListsGoalsWithChecksAndExplanations) {
    int checks = 0;
    // Connected before the first opening, or the request the panel sends as it opens would be
    // missed.
    gamestate().checkobjectives.connect(hud, [&] { ++checks; });
    Objectivespanel* empty = open();
    EXPECT_EQ(checks, 1) << "the panel asks for a check when it opens";
    EXPECT_EQ(lines(empty), (std::vector<std::string>{"No objectives for now. Enjoy the wetland!"}));

    // One record of each sort: a done goal gets its check and no explanation, an open one gets
    // both lines of text, and a name without a definition is shown as it stands.
    gamestate().objectives = {Dictionary{{"name", "firstreeds"}, {"status", "done"}},
                              Dictionary{{"name", "bio15"}, {"status", "todo"}},
                              Dictionary{{"name", "gone-from-the-game"}, {"status", "todo"}}};
    Objectivespanel* panel = open();
    run_for(0.1);
    EXPECT_EQ(hud->find_children_containing("Objectives"), (std::vector<mv::Node*>{panel}))
        << "the new panel replaced the first";
    EXPECT_EQ(lines(panel), (std::vector<std::string>{"- Plant the wetland [done]",
                                                       "- Reach an ecology score of 15",
                                                       "  mix plants and ponds at home",
                                                       "- gone-from-the-game"}));
    screenshot("objectives.png");

    // Dragged by a press on its paper, keeping the grab's offset.
    const mv::Vector2 start = panel->get_position();
    // The grab point lies 200 right and 20 down from the panel's corner. If that offset were lost,
    // the corner would jump to the pointer, at start + (500, 170), instead of start + (300, 150).
    const mv::Vector2 grab = start + mv::Vector2(200, 20);
    mouse(SDL_MOUSEBUTTONDOWN, grab);
    mouse(SDL_MOUSEMOTION, grab + mv::Vector2(300, 150));
    mouse(SDL_MOUSEBUTTONUP, grab + mv::Vector2(300, 150));
    EXPECT_EQ(panel->get_position(), start + mv::Vector2(300, 150));
    mouse(SDL_MOUSEMOTION, grab + mv::Vector2(500, 300));
    EXPECT_EQ(panel->get_position(), start + mv::Vector2(300, 150)) << "released: it stays";

    // The button's centre is read after the drag, so the click lands where the panel is now.
    click(centre(panel->get_node_as<mv::Control>("%close")));
    run_for(0.1);
    EXPECT_TRUE(hud->find_children_containing("Objectives").empty());
}

}  // namespace
}  // namespace miravel::test
