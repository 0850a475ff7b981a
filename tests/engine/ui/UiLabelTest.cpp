// Label text: translation keys, wrapping feedback into layout, typing counts.
#include <gtest/gtest.h>

#include "engine/core/SceneTree.h"
#include "engine/io/Translation.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"

using namespace mv;

namespace {
// Viewport size and locale are process-wide, so TearDown resets both and later tests don't inherit
// them.
class UiLabel : public ::testing::Test {
protected:
    void SetUp() override {
        Control::set_viewport_size(Vector2(640, 480));
        // Read before any test switches the locale, so TearDown restores whatever was active
        // instead of assuming a default.
        saved_locale = translations().locale();
        translations().load_csv_text("keys,en,fr,ja\nUI_TEST_SAVE,Save the marsh,Sauver le marécage,湿地を守る\n",
                                     "ui test");
    }
    void TearDown() override {
        translations().set_locale(saved_locale);
        Control::clear_viewport_size();
    }
    std::string saved_locale;
};
}  // namespace

TEST_F(UiLabel, TextIsATranslationKey) {
    auto renderer = Renderer::create_software(320, 120);
    renderer->make_current();
    SceneTree tree;
    auto* layer = tree.root()->create_child<CanvasLayer>("UI");
    auto* box = layer->create_child<HBoxContainer>("Box");
    auto* label = box->create_child<Label>("L", "UI_TEST_SAVE");
    auto* button = box->create_child<Button>("B", "UI_TEST_SAVE");

    translations().set_locale("en");
    EXPECT_EQ(label->get_displayed_text(), "Save the marsh");
    // Measured while English is active, as the baseline for the French text, which has 18
    // characters against 14.
    const double en_w = label->get_combined_minimum_size().x;
    EXPECT_EQ(button->get_displayed_text(), "Save the marsh");

    // A locale switch is picked up when the label next draws, and the box follows.
    translations().set_locale("fr");
    draw_tree(tree, *renderer);
    EXPECT_EQ(label->get_displayed_text(), "Sauver le marécage");
    EXPECT_GT(label->get_size().x, en_w + 10);
    // The label starts at the left of the box, so the button must begin at or after its new width;
    // a box still using the English layout would let them overlap.
    EXPECT_GE(button->get_position().x, label->get_size().x);

    label->set_translate(false);
    EXPECT_EQ(label->get_displayed_text(), "UI_TEST_SAVE");
    // Unknown keys show as they are.
    label->set_translate(true);
    label->set_text("no such key here");
    EXPECT_EQ(label->get_displayed_text(), "no such key here");
}

TEST_F(UiLabel, WrappedHeightFollowsTheWidth) {
    VBoxContainer box;
    auto* label = box.create_child<Label>("L", "The frogs of the marsh need clean water and reeds to hide in.");
    label->set_autowrap(true);
    auto* below = box.create_child<Control>("Below");
    below->set_custom_minimum_size(Vector2(10, 10));

    box.set_size(Vector2(120, 10));
    // Break points depend on the font, so the line count is read from the label and the expected
    // height and position are derived from it.
    const int narrow_lines = label->get_line_count();
    const double line_h = Fonts::get().metrics(FontWeight::Regular, 16).line_height;
    EXPECT_GT(narrow_lines, 2);
    EXPECT_EQ(label->get_size().y, narrow_lines * line_h);
    EXPECT_EQ(below->get_position().y, narrow_lines * line_h + box.get_separation());

    // Widening must undo the wrap as well: the label drops back to one line and the control below
    // moves up.
    box.set_size(Vector2(600, 10));
    EXPECT_EQ(label->get_line_count(), 1);
    EXPECT_EQ(label->get_size().y, line_h);
    EXPECT_EQ(below->get_position().y, line_h + box.get_separation());
}

TEST_F(UiLabel, VisibleCharactersCountEveryLetterOnce) {
    Label label("L", "Ação 湿地");
    label.set_translate(false);
    // Four letters, a space and two Han characters make 7, though the UTF-8 text is longer in
    // bytes.
    EXPECT_EQ(label.get_total_character_count(), 7);
    label.set_percent_visible(0.5);
    // Half of 7 is 3.5, cut to 3 whole characters; the ratio read back is then 3/7, not the 0.5
    // that was set.
    EXPECT_EQ(label.get_visible_characters(), 3);
    EXPECT_NEAR(label.get_percent_visible(), 3.0 / 7.0, 1e-9);
    // -1 means no limit, so it reads back as fully visible.
    label.set_visible_characters(-1);
    EXPECT_EQ(label.get_percent_visible(), 1.0);
}
