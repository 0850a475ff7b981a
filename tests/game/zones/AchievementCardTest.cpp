// The achievement cards as the progress board shows them, their pictures and their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/io/Csv.h"
#include "engine/io/Files.h"
#include "engine/render/Image.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/story/StoryStyle.h"
#include "game/zones/AchievementCard.h"
#include "game/zones/Economix.h"
#include "tests/game/story/StoryFixture.h"

namespace miravel::test {
namespace {

// Loads one picture by its path below the resource folder, so the folder has to be set before the
// first call. A failed load is recorded with the path, but the test goes on with whatever image
// came back; the width checks in the caller then decide whether it stops.
mv::Image picture(const std::string& rel) {
    bool ok = false;
    mv::Image img = mv::Image::load(mv::Files::res_path(rel), &ok);
    EXPECT_TRUE(ok) << rel;
    return img;
}

// Mean colourfulness (max - min channel) of the visible pixels.
double colourfulness(const mv::Image& img) {
    // A grey pixel adds 0 and a pixel of 0.9, 0.5, 0.2 adds 0.7, so fading a picture towards grey
    // lowers the mean whatever its brightness.
    double sum = 0, n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const mv::Color c = img.get_pixel(x, y);
            // The clear ground round a medal would otherwise pull the mean down by its area rather
            // than by its colours.
            if (c.a < 0.5) continue;
            sum += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
            ++n;
        }
    // With no visible pixel the result is 0 instead of a division by zero.
    return n ? sum / n : 0;
}

class AchievementCardTest : public StoryFixture {};

TEST_F(AchievementCardTest, TheBoardShowsEveryCardWonOrNotInItsLanguage) {
    // Five of these names have a row and so a card; new_horizons has none, which the setname check
    // further down relies on.
    gamestate().steamachievements = {"pond_manager", "marmelade_addict", "frog_lover", "fireflies", "sleepy_frog",
                                     "new_horizons"};
    auto* board = hud->create_child<mv::PanelContainer>("Board");
    board->set_style(story_style::paper(18));
    board->set_position({24, 20});
    auto* sides = board->create_child<mv::HBoxContainer>("Sides");
    sides->set_separation(28);
    // Filled side by side: the leftgrid rows in table order, then the rightgrid rows. The language
    // loop pairs cards[i] with achievement_rows()[i], which holds only while the table lists its
    // leftgrid rows first.
    std::vector<AchievementCard*> cards;
    for (const char* side : {"leftgrid", "rightgrid"}) {
        auto* grid = sides->create_child<mv::GridContainer>(side);
        grid->set_columns(3);
        for (const AchievementRow& row : Economix::achievements()) {
            if (row.grid != side) continue;
            // The cast is unchecked, so the scene registered under this name must have an
            // AchievementCard as its root.
            auto* card = static_cast<AchievementCard*>(grid->add_child(mv::SceneRegistry::make("Homezone/Managerhut/achievementcard")));
            EXPECT_TRUE(card->setname(row.name));
            cards.push_back(card);
        }
    }
    run_for(0.1);
    // Stops here on a wrong count, because fixed indices up to 9 are read below.
    ASSERT_EQ(cards.size(), 18u);
    for (AchievementCard* c : cards) {
        auto* title = c->get_node_as<mv::Label>("%Title");
        auto* icon = c->get_node_as<mv::TextureRect>("%Icon");
        ASSERT_TRUE(title && icon);
        // Translation keys end in "-title", so finding that in the text means the bare key is
        // being shown.
        EXPECT_EQ(title->get_text().find("-title"), std::string::npos) << title->get_text();
        EXPECT_FALSE(icon->get_texture()->is_placeholder());
        EXPECT_FALSE(c->get_node_as<mv::TextureRect>("%Card")->get_texture()->is_placeholder());
    }
    EXPECT_TRUE(cards[0]->is_done());
    EXPECT_FALSE(cards[1]->is_done());
    // Index 9 is the first card of the right grid.
    EXPECT_EQ(cards[9]->get_node_as<mv::Label>("%Title")->get_text(), "Frog Lover");
    EXPECT_FALSE(cards[0]->setname("new_horizons")) << "no row, no card";
    // The board starts at 24, 20, which leaves it 1256 by 700 of the 1280 by 720 window.
    const mv::Rect2 all = board->get_global_rect();
    EXPECT_LE(all.position.x + all.size.x, 1280);
    EXPECT_LE(all.position.y + all.size.y, 720) << "the 18 cards fit the window";
    screenshot("achievement-cards.png");

    mv::translations().set_locale("ja");
    // The name is set again after each change of locale; the test does not expect a card to follow
    // the language by itself.
    cards[9]->setname("frog_lover");
    EXPECT_EQ(cards[9]->get_node_as<mv::Label>("%Title")->get_text(), "カエル好き");
    // Every language's lines sit on the card: two for the title, three under it.
    for (const char* lang : {"en", "fr", "ja", "de", "es", "zh", "pt"}) {
        mv::translations().set_locale(lang);
        for (size_t i = 0; i < cards.size(); ++i) {
            cards[i]->setname(achievement_rows()[i].name);
            SCOPED_TRACE(std::string(lang) + " " + achievement_rows()[i].name);
            EXPECT_LE(cards[i]->get_node_as<mv::Label>("%Title")->get_line_count(), 2);
            EXPECT_LE(cards[i]->get_node_as<mv::Label>("%Desc")->get_line_count(), 3);
        }
        // English already has its picture from above, under the name without a suffix.
        if (std::string(lang) != "en") screenshot("achievement-cards-" + std::string(lang) + ".png");
    }
    // The loop ends on "pt" and the translations are shared, so the locale is put back.
    mv::translations().set_locale("en");
}

TEST(AchievementPictures, EveryRowHasItsCardAndThreeMedalsThatReadApart) {
    // There is no fixture here to set the resource folder, and picture() needs it.
    mv::Files::set_res_dir(MIRAVEL_RES_DIR);
    for (const AchievementRow& row : achievement_rows()) {
        SCOPED_TRACE(row.name);
        const mv::Image card = picture(achievement_card(row));
        EXPECT_EQ(card.width(), 180);
        const mv::Image done = picture(achievement_icon(row, "done"));
        const mv::Image todo = picture(achievement_icon(row, "todo"));
        const mv::Image popup = picture(achievement_icon(row, "popup"));
        ASSERT_EQ(done.width(), 96);
        ASSERT_EQ(todo.width(), 96);
        EXPECT_GT(popup.width(), done.width()) << "the notice's medal is the big one";
        // If the won medal measures 0.4, the faded one must stay under 0.12. A won medal with no
        // colour at all fails too, since nothing measures below 0.
        EXPECT_LT(colourfulness(todo), colourfulness(done) * 0.3) << "one still to win looks faded";
        // One pixel in from the top left corner; the popup is probed near its bottom left corner
        // instead.
        EXPECT_LT(done.get_pixel(1, 1).a, 0.05) << "a medal stands on a clear ground";
        EXPECT_LT(popup.get_pixel(2, popup.height() - 2).a, 0.05);
    }
}

TEST(AchievementTexts, EveryAchievementAndItsNoticeReadInAllSevenLanguages) {
    mv::Files::set_res_dir(MIRAVEL_RES_DIR);
    bool ok = false;
    const auto table = mv::CsvReader::parse_all(mv::Files::read_res_text("UI/translations/ui.csv", &ok));
    ASSERT_TRUE(ok);
    std::vector<std::string> keys = {"objective-met"};
    // Two keys a row: 18 rows give 36, and with the notice line and the two extra titles 39 keys
    // are looked up.
    for (const AchievementRow& row : achievement_rows()) keys.insert(keys.end(), {row.name + "-title", row.name + "-desc"});
    // These two have no row and no card, so only a title is asked of them, not a description.
    for (const char* extra : {"new_horizons", "mangrove_magic"}) keys.push_back(std::string(extra) + "-title");
    for (const std::string& key : keys) {
        // Blank lines are skipped before r[0] is read. If a key stands twice, only its first line
        // is checked.
        const auto it = std::find_if(table.begin(), table.end(), [&](const auto& r) { return !r.empty() && r[0] == key; });
        ASSERT_NE(it, table.end()) << key;
        // The key and seven languages make 8 cells. A short line stops the test here, before the
        // loop indexes up to 7.
        ASSERT_EQ(it->size(), 8u) << key;
        for (size_t i = 1; i < 8; ++i) EXPECT_FALSE((*it)[i].empty()) << key << " column " << i;
    }
}

}  // namespace
}  // namespace miravel::test
