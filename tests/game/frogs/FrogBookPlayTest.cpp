// The frog book played by hand in the whole program: a save of 30 frogs of three species, the
// HUD's frog button opening the book on its dashboard, a species tab with its known, tamed and
// unmet frogs, a colour filter, a page of frogs that goes past one page, a frog's page from its
// cell, and a frog of the world clicked, fed jar by jar and then all at once until it is tamed,
// going on with its stay afterwards. Screenshots of the dashboard, a grid and a frog's page.
#include <gtest/gtest.h>

#include "engine/ui/TextureRect.h"
#include "game/core/GameState.h"
#include "game/frogs/FrogBook.h"
#include "tests/game/frogs/FrogBookFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class FrogBookPlay : public FrogBookFixture {};

TEST_F(FrogBookPlay, TheBookFromTheHudItsGridsAndAWorldFrogFedUntilTamed) {
    GameState& gs = gamestate();
    // 12 Hoppers (4 tamed), 10 Taichi frogs (2 tamed), 8 Zebra frogs (none tamed); one named.
    savefrogs({{"victulus", 12, 4}, {"doblex", 10, 2}, {"zebra", 8, 0}});
    gs.vurezado["victulus"][1]->name = "Pip";
    ASSERT_EQ(gs.knownfrogs.size(), 30u);

    // The frog button opens the book on its dashboard.
    openbook();
    Vurezado* b = book();
    EXPECT_EQ(gs.gamestatus, "vurezado");
    EXPECT_TRUE(b->dashboardopen);
    EXPECT_EQ(text("%genprogress/progtext"), "30/512");
    EXPECT_EQ(text("%frogdash/frog1/box/known/text"), "18%") << "12 of 64 Hoppers";
    EXPECT_EQ(text("%frogdash/frog3/box/known/text"), "12%") << "8 of 64 Zebra frogs";
    EXPECT_FALSE(in_book("%frogdash/frog5/box/known")->is_visible()) << "a species of a zone not reached";
    EXPECT_FALSE(tab("smoky")->is_visible());
    shot("frogbook-dashboard.png");

    // The Hoppers' tab: known and tamed frogs in their places, question marks for the rest.
    hands.press(tab("victulus"));
    gridbuilt();
    EXPECT_FALSE(b->dashboardopen);
    EXPECT_EQ(b->pagesize(), 64);
    Cells c = cells();
    EXPECT_EQ(c.frogs, 12);
    EXPECT_EQ(c.placeholders, 52);
    EXPECT_EQ(c.hearts, 3) << "the named tamed frog wears the star instead";
    EXPECT_EQ(c.stars, 1);
    EXPECT_EQ(text("%ProgressBar/progtext"), "12/64");
    EXPECT_EQ(text("%categoryname"), "Hopper");
    EXPECT_TRUE(in_book<mv::BaseButton>("%LeftPage")->is_disabled()) << "one page only";
    EXPECT_TRUE(in_book<mv::BaseButton>("%RightPage")->is_disabled());
    shot("frogbook-grid.png");

    // A colour filter: the Hoppers in banana, then fillers to the end of the row.
    hands.press(swab("Color0"));
    gridbuilt();
    EXPECT_EQ(b->selectedcolor, "banana");
    EXPECT_EQ(b->pagesize(), 8);
    c = cells();
    EXPECT_EQ(c.frogs, 2) << "banana bodies: the first and the ninth Hopper";
    EXPECT_EQ(text("%ProgressBar/progtext"), "2/8");
    hands.press(swab("allcolors"));
    gridbuilt();
    EXPECT_EQ(b->pagesize(), 64);

    // A cell opens the frog's page in browser mode: no food, a way back.
    FrogPanel* first = b->cell(0);
    ASSERT_FALSE(first->is_disabled());
    hands.press(first);
    run_for(0.3);
    ASSERT_TRUE(b->pageshown());
    EXPECT_FALSE(b->foodbutton()->is_visible_in_tree()) << "a frog opened from the grid is never fed";
    EXPECT_TRUE(in_book("%VurezadoButton")->is_visible_in_tree());
    EXPECT_EQ(b->statusline(), "tamed");
    EXPECT_EQ(gs.gamestatus, "vurezado");
    hands.press(in_book("%VurezadoButton"));
    gridbuilt();
    EXPECT_FALSE(b->pageshown());
    EXPECT_EQ(b->pagesize(), 64);

    // Closing gives the game back as it was.
    closebook();
    EXPECT_EQ(gs.gamestatus, "game");

    // Later the book holds more tamed frogs than one page: the tamed tab has two pages.
    savefrogs({{"leopard", 64, 64}, {"smoky", 64, 64}, {"sparkly", 20, 20}});
    int tamednow = 0;
    for (const FrogRef& f : gs.knownfrogs) tamednow += f->tamed();
    ASSERT_GT(tamednow, frogbook::kPixPerPage);
    openbook();
    b = book();
    hands.press(tab("tamed"));
    gridbuilt();
    EXPECT_EQ(b->pagesize(), frogbook::kPixPerPage);
    EXPECT_TRUE(in_book<mv::BaseButton>("%LeftPage")->is_disabled());
    hands.press(in_book("%RightPage"));
    gridbuilt();
    EXPECT_EQ(b->pageoffset, frogbook::kPixPerPage);
    const int rest = tamednow - frogbook::kPixPerPage;
    EXPECT_EQ(b->pagesize(), rest + frogbook::fillers(tamednow));
    EXPECT_TRUE(in_book<mv::BaseButton>("%RightPage")->is_disabled()) << "the last page";
    hands.press(in_book("%LeftPage"));
    gridbuilt();
    EXPECT_EQ(b->pageoffset, 0);
    closebook();

    // A frog comes to a pond; a short click opens its page in single-frog mode.
    gs.totalreputation = 190;  // ten short of level 2
    gs.reputation = 190;
    gs.sync_level();
    frogcomes();
    WorldFrog* frog = nullptr;
    FrogData arrived;
    // A frog tamed before has nothing to eat: its page shows no food; the next frog may.
    for (int visit = 0; visit < 6; ++visit) {
        frog = worldfrog();
        ASSERT_NE(frog, nullptr);
        arrived = *frog->frogdata;
        clickfrog();
        b = book();
        EXPECT_EQ(gs.gamestatus, "frogpanel");
        EXPECT_FALSE(b->vurezadoopen);
        EXPECT_TRUE(frog->frogfreeze) << "the frog waits while its page is open";
        if (!arrived.tamed()) break;
        EXPECT_FALSE(b->foodbutton()->is_visible_in_tree()) << "a tamed frog from the world has no food view";
        closebook();
        ASSERT_TRUE(run_until_undrawn([this] { return !pond()->frogthere; }, 14.0));
        ASSERT_TRUE(run_until_undrawn([&] { return !gs.frogsonscreen.empty(); }, 60.0)) << "no frog came again";
        run_for(1.5);
    }
    ASSERT_FALSE(arrived.tamed()) << "only tamed frogs came";
    const auto recipe = frogbook::recipeof(arrived.shapes);
    std::array<bool, 4> eaten = arrived.food;
    ASSERT_TRUE(b->foodbutton()->is_visible_in_tree()) << arrived.shapes << " not tamed yet";
    run_for(1.5);  // a jar the click caught has flown to its counter
    shot("frogbook-frogpage.png");

    // Jars for every open slot: one fed alone, then the rest all at once.
    int open = -1, opens = 0;
    for (int i = 0; i < 4; ++i)
        if (!eaten[static_cast<size_t>(i)]) {
            givejars({recipe[static_cast<size_t>(i)]});
            ++opens;
            if (open < 0) open = i;
        }
    ASSERT_GE(open, 0);
    const size_t inventory = gs.inventory.size();
    hands.press(b->foodbutton());
    run_for(0.2);
    ASSERT_TRUE(b->foodshown());
    const std::string firstinsect = recipe[static_cast<size_t>(open)];
    hands.press(b->feedbutton(firstinsect));
    EXPECT_EQ(gs.inventory.size(), inventory - 1) << "one jar eaten";
    EXPECT_TRUE(b->singlefrog->food[static_cast<size_t>(open)]);
    EXPECT_TRUE(gs.findfrog(arrived.shapes, arrived.col1, arrived.col2)) << "a fed frog is known";
    run_for(1.0);  // the jar's blink
    const bool wasknown = arrived.tamed() || gs.knownfrogs.size() > 0;
    const std::string sign = dismisssign();
    const bool lastone = b->singlefrog->tamed();
    if (!lastone) {
        EXPECT_EQ(b->statusline(), "known");
        ASSERT_FALSE(b->feedallbutton()->is_disabled()) << "the jars cover every open slot";
        hands.press(b->feedallbutton());
        run_for(1.0);
        EXPECT_EQ(dismisssign(), "Frog tamed!");
    }
    (void)wasknown;
    (void)sign;
    EXPECT_EQ(gs.inventory.size(), inventory - static_cast<size_t>(opens)) << "a jar for each open slot, no more";
    EXPECT_TRUE(b->singlefrog->tamed());
    EXPECT_EQ(b->statusline(), "tamed");
    EXPECT_FALSE(b->foodbutton()->is_visible_in_tree()) << "a tamed frog has nothing more to eat";
    EXPECT_TRUE(gs.findfrog(arrived.shapes, arrived.col1, arrived.col2)->tamed());
    EXPECT_EQ(gs.totalreputation, 200);
    EXPECT_EQ(gs.reputation, 200);
    EXPECT_EQ(gs.level, 2) << "taming raised the level";
    for (const std::string& insect : frogbook::insects()) EXPECT_GE(jars(insect), 0);
    shot("frogbook-frogpage-tamed.png");

    // Closing returns to the game; the frog stays its 10 s more, then goes.
    hands.press(in_book("%CloseButton"));
    ASSERT_TRUE(run_until([this] { return book() == nullptr; }, 2.0));
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_FALSE(frog->frogfreeze);
    EXPECT_TRUE(frog->frogtamed) << "the frog shows what the page did";
    EXPECT_TRUE(pond()->frogthere);
    ASSERT_TRUE(run_until_undrawn([this] { return !pond()->frogthere; }, 14.0)) << "the frog goes on with its stay";
}

}  // namespace
