// The consent panel and the rewarded card in every language, on the smallest window the game
// plays in: the card and every line inside it stay on screen, and no line runs out of the card.
#include <gtest/gtest.h>

#include <functional>

#include "engine/io/Translation.h"
#include "engine/render/CanvasLayer.h"
#include "engine/ui/Label.h"
#include "game/publishing/PublishingPanels.h"
#include "tests/game/ScenePlayFixture.h"

using namespace miravel;

namespace {

// Builds each publishing panel in seven languages at 1280 by 720 and checks its measured
// rectangles. The card must lie inside the window and each visible label inside the card. A panel
// is made, measured and removed before the next one, so no two share the screen.
class PanelsFit : public test::ScenePlayFixture {};

TEST_F(PanelsFit, BothCardsFitTheWindowInEveryLanguage) {
    open_window(1280, 720);
    for (const char* scene : {ConsentPanel::kScene, RewardedCard::kScene}) {
        for (const char* lang : {"en", "fr", "ja", "de", "es", "zh", "pt"}) {
            SCOPED_TRACE(std::string(scene) + " " + lang);
            // The locale is set before the panel is made, so its texts are in this language from
            // the start.
            mv::translations().set_locale(lang);
            auto* layer = tree->root()->create_child<mv::CanvasLayer>("Layer", 120);
            auto made = mv::SceneRegistry::make(scene);
            ASSERT_NE(made, nullptr);
            auto* panel = static_cast<mv::Control*>(layer->add_child(std::move(made)));
            // The rectangles are read only after two frames, giving the layout time to settle
            // around the texts.
            frame();
            frame();
            auto* card = panel->get_node_as<mv::Control>("Center/Card");
            ASSERT_NE(card, nullptr);
            const mv::Rect2 window(0, 0, 1280, 720);
            const mv::Rect2 box = card->get_screen_rect();
            EXPECT_TRUE(window.encloses(box)) << box.position.x << "," << box.position.y << " " << box.size.x << "x"
                                              << box.size.y;
            std::function<void(mv::Node*)> walk = [&](mv::Node* n) {
                // Hidden labels are skipped, but the walk still goes on through their children.
                if (auto* l = dynamic_cast<mv::Label*>(n); l && l->is_visible_in_tree())
                    EXPECT_TRUE(box.encloses(l->get_screen_rect())) << l->name();
                for (mv::Node* c : n->get_children()) walk(c);
            };
            walk(card);
            if (std::string(lang) == "de" && std::string(scene) == ConsentPanel::kScene) shot("publishing-consent-de.png");
            if (std::string(lang) == "ja" && std::string(scene) == RewardedCard::kScene) shot("publishing-rewarded-card-ja.png");
            // remove_child hands back ownership, and reset destroys the layer together with its
            // panel.
            tree->root()->remove_child(layer).reset();
        }
    }
    // The locale is shared, so it is put back for the tests that follow.
    mv::translations().set_locale("en");
}

}  // namespace
