// The help book opened as the game opens it, paged through with real clicks on its buttons.
#include <gtest/gtest.h>

#include "game/story/HelpTopics.h"
#include "game/story/Permatutorial.h"
#include "tests/game/story/StoryFixture.h"

namespace miravel::test {
namespace {

// Puts a help book under the fixture's HUD and reads it back through its node paths. open() builds
// the scene, follows a link when given one and lets frames pass; menu() then tells which topics
// are listed, and page_label() and title() what the page shows. The two label helpers search from
// the HUD by path and hold no pointer, so they need the book to be in the tree under the name
// Permatutorial. A test that opens several books closes each one and runs frames before it opens
// the next.
class PermatutorialTest : public StoryFixture {
protected:
    // Opens the book under the HUD, on a topic when given, as the openers do.
    Permatutorial* open(const std::string& topic = "") {
        mv::Node* root = hud->add_child(mv::SceneRegistry::make("Tutorial/permatutorial"));
        book_root = root;
        auto* bg = root->get_node_as<Permatutorial>("BG");
        // The link is followed before any frame runs, so the wait below serves both ways of
        // opening.
        if (!topic.empty()) bg->directlink(topic);
        run_for(0.3);
        return bg;
    }
    std::vector<std::string> menu(Permatutorial* book) {
        std::vector<std::string> names;
        // topic_indices() gives positions in content, so a record left out of the menu still
        // exists there and a link can reach it.
        for (int i : book->topic_indices()) names.push_back(book->content[i]["name"].as_string());
        return names;
    }
    std::string page_label() { return hud->get_node_as<mv::Label>("Permatutorial/BG/%pagelabel")->get_text(); }
    std::string title() { return hud->get_node_as<mv::Label>("Permatutorial/BG/%title")->get_text(); }
    mv::Node* book_root = nullptr;
};

TEST_F(PermatutorialTest, OpensOnItsTopicsAndPagesThroughThem) {
    Permatutorial* book = open();
    // Topics of buildings not yet built have no entry.
    EXPECT_EQ(menu(book), (std::vector<std::string>{"refuge", "wetlands", "frogs", "bioscore", "reputation",
                                                     "technology", "photos", "shop", "kitchen", "breeder", "nettles",
                                                     "honey", "insect hotel"}));
    ASSERT_TRUE(book->get_node("panel/Margins/HBox/leftmenu")->get_node("Scroll"));
    EXPECT_TRUE(hud->get_node_as<mv::Control>("Permatutorial/BG/panel/Margins/HBox/leftmenu")->is_visible());
    EXPECT_EQ(title(), "The refuge");
    EXPECT_EQ(page_label(), "- 1/3 -");
    EXPECT_TRUE(book->pageless()->is_disabled());
    EXPECT_FALSE(book->pagemore()->is_disabled());
    screenshot("helpbook.png");

    // Forward to the last page, where forward stops.
    click(centre(book->pagemore()));
    EXPECT_EQ(page_label(), "- 2/3 -");
    EXPECT_FALSE(book->pageless()->is_disabled());
    click(centre(book->pagemore()));
    EXPECT_EQ(page_label(), "- 3/3 -");
    EXPECT_TRUE(book->pagemore()->is_disabled());
    // The button is disabled by now, so this click must leave the page at 3.
    click(centre(book->pagemore()));
    EXPECT_EQ(book->currentpage, 3);
    // Past the ends the page stays put even when the buttons are pressed by code.
    book->pagemore_pressed();
    EXPECT_EQ(book->currentpage, 3);
    EXPECT_EQ(page_label(), "- 3/3 -");

    // Back to the first page, where back stops.
    click(centre(book->pageless()));
    click(centre(book->pageless()));
    EXPECT_EQ(page_label(), "- 1/3 -");
    EXPECT_TRUE(book->pageless()->is_disabled());
    book->pageless_pressed();
    EXPECT_EQ(book->currentpage, 1);

    // A topic of one entry by its button: the kitchen has four pages.
    std::vector<mv::Button*> buttons = book->topic_buttons();
    // Asserted, not expected, because buttons[8] is read next. The 13 buttons match the 13 names
    // listed at the start, and index 8 counts from zero: it is the ninth name, kitchen.
    ASSERT_EQ(buttons.size(), 13u);
    click(centre(buttons[8]));
    EXPECT_EQ(book->currenttopic, 8);
    EXPECT_EQ(page_label(), "- 1/4 -");
    EXPECT_EQ(title(), buttons[8]->get_text());

    // The close button frees the whole book at the end of the frame.
    click(centre(book->close_button()));
    run_for(0.1);
    EXPECT_EQ(hud->get_node("Permatutorial"), nullptr);
}

TEST_F(PermatutorialTest, ALinkOpensOneTopicWithTheListHidden) {
    Permatutorial* book = open("colorshop");  // no "Djena" yet, still reachable by its panel
    EXPECT_FALSE(hud->get_node_as<mv::Control>("Permatutorial/BG/panel/Margins/HBox/leftmenu")->is_visible());
    auto* panel = hud->get_node_as<mv::Control>("Permatutorial/BG/panel");
    EXPECT_DOUBLE_EQ(panel->get_custom_minimum_size().x, Permatutorial::kWidth * Permatutorial::kLinkedWidth);
    EXPECT_EQ(book->content[book->currenttopic]["name"].as_string(), "colorshop");
    EXPECT_EQ(page_label(), "- 1/2 -");
    screenshot("helpbook-linked.png");
    click(centre(book->pagemore()));
    EXPECT_EQ(page_label(), "- 2/2 -");
    EXPECT_TRUE(book->pagemore()->is_disabled());
}

TEST_F(PermatutorialTest, TheBookFitsAWindowThatChangesSize) {
    open();
    auto* panel = hud->get_node_as<mv::Control>("Permatutorial/BG/panel");
    // The size is changed in two places, the hook that reports the window and the viewport the
    // controls are laid out in. Both must give the same numbers, or the scale and the centre would
    // be worked out from different windows.
    hooks().window_size = [] { return mv::Vector2(1920, 1080); };
    mv::Control::set_viewport_size({1920, 1080});
    (void)hud->get_node_as<mv::Control>("Permatutorial/BG")->get_size();  // the layout catches up as a drawn frame would make it
    run_for(0.1);
    EXPECT_EQ(panel->get_scale(), mv::Vector2(1.5, 1.5));
    // The centre is the corner plus half the size, so it should fall at 1920 / 2 = 960 and 1080 /
    // 2 = 540, with a pixel of leeway for rounding.
    const mv::Rect2 r = panel->get_global_rect();
    EXPECT_NEAR(r.position.x + r.size.x / 2, 960, 1) << "centred";
    EXPECT_NEAR(r.position.y + r.size.y / 2, 540, 1);
}

TEST_F(PermatutorialTest, WhatATopicHoldsFollowsTheTechsOwned) {
    struct Row {
        Array tech;
        const char* topic;
        int pages;
        const char* last_picture;
    };
    // Techs can add pages or swap a picture. "billabong" takes megaponds from 4 pages to 5;
    // "mangrove" keeps it at 5 but makes the last picture number 6. The last row drops the space
    // of "insect hotel", so the name matches nothing and the 3 pages are those of the first topic,
    // refuge.
    const Row rows[] = {
        {{}, "breeder", 3, "perma-breeder3.png"},
        {{"breeding+"}, "breeder", 4, "perma-breeder4.png"},
        {{"megaponds"}, "megaponds", 4, "perma-megaponds4.png"},
        {{"megaponds", "billabong"}, "megaponds", 5, "perma-megaponds5.png"},
        {{"megaponds", "billabong", "mangrove"}, "megaponds", 5, "perma-megaponds6.png"},
        {{}, "reputation", 2, "perma-refuge3.png"},
        {{}, "insecthotel", 3, "perma-refuge3.png"},  // no record of that name: the first topic
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.topic) + " with " + std::to_string(row.tech.size()) + " techs");
        // Set before the book is opened, since the pages are expected to follow the techs owned at
        // that moment.
        gamestate().tech = row.tech;
        Permatutorial* book = open(row.topic);
        EXPECT_EQ(book->totalpages, row.pages);
        EXPECT_EQ(book->content[book->currenttopic]["images"].as_array().back().as_string(), row.last_picture);
        // The book is only freed at the end of a frame, so frames run here before the next row
        // adds another book under the same HUD.
        book->close_pressed();
        run_for(0.1);
    }
    // Five techs bring in five more entries: 13 + 5 = 18, the number of records the next test
    // finds in content.
    gamestate().tech = {"Djena", "papermill", "megaponds", "frogarium", "fireflies"};
    EXPECT_EQ(menu(open()).size(), 18u);
}

TEST_F(PermatutorialTest, EveryPageHasItsTextAndPicture) {
    const Array content = build_helpcontent({"breeding+", "billabong", "mangrove"});
    ASSERT_EQ(content.size(), 18u);
    for (const Variant& t : content) {
        // Each record states its page count in "slides", and it must equal the number of texts, or
        // the book would count pages that have no text.
        ASSERT_EQ(t["text"].as_array().size(), size_t(t["slides"].as_int()));
        for (const Variant& key : t["text"].as_array())
            for (const char* lang : {"en", "fr", "ja", "de", "es", "zh", "pt"}) {
                mv::translations().set_locale(lang);
                const std::string text = mv::translations().tr(key.as_string());
                EXPECT_FALSE(help_title(text).empty()) << key << " in " << lang;
                EXPECT_FALSE(help_body(text).empty()) << key << " in " << lang;
            }
        for (const Variant& pic : t["images"].as_array())
            EXPECT_FALSE(gamestate().loadtoimg("Tutorial/Images/" + pic.as_string()).empty()) << pic;
    }
    // The locale is shared by the whole program and the loop leaves it on the last language, so
    // English is put back for the tests that follow.
    mv::translations().set_locale("en");
    // Only the first two separators split the text: what precedes the first is dropped, the title
    // ends at the second, and a later // stays in the body.
    EXPECT_EQ(help_title("lead//Title//Body with // inside"), "Title");
    EXPECT_EQ(help_body("lead//Title//Body with // inside"), "Body with // inside");
}

}  // namespace
}  // namespace miravel::test
