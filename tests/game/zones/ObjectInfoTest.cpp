// The object info panel: one at a time, the fly-in to the window's middle, the ripening bar
// and the close.
#include <gmock/gmock.h>

#include "engine/ui/Label.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureRect.h"
#include "game/zones/ObjectInfo.h"
#include "tests/game/zones/EditorFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Opens the info panel on objects in an editor zone, steps the clock by hand and reads the panel's
// nodes to check its animation, texts, ripening bar and close. The zone tests go through open(),
// which parents the panel to the hud before handing it its data, and nodes are then looked up by
// path. Waits are cut to end inside or just past a phase, so a changed duration in ObjectInfo can
// move a check into another phase.
class ObjectInfoTest : public EditorFixture {
protected:
    // Ownership passes from the registry's pointer to the hud, and the cast holds only if the
    // scene's root is an ObjectInfo. The returned pointer is borrowed and dangles once the panel
    // is freed, so tests that watch it go wrap it in a Ref.
    ObjectInfo* open(const std::string& type, mv::Node* item, double timer = 0, double ripe = 0) {
        auto made = mv::SceneRegistry::make(ObjectInfo::scene);
        auto* info = hud->add_child(std::unique_ptr<ObjectInfo>(static_cast<ObjectInfo*>(made.release())));
        info->setdata(type, item, timer, ripe);
        return info;
    }
    template <class T>
    T* part(ObjectInfo* info, const char* path) {
        auto* n = info->get_node_as<T>(path);
        EXPECT_NE(n, nullptr) << path;
        return n;
    }
};

TEST_F(ObjectInfoTest, FliesFromTheObjectToTheMiddleThenGrowsThenShows) {
    auto* plant = place("reeds", kView + mv::Vector2(-300, 100), "reeds");
    ObjectInfo* info = open("reeds", plant, 4, 16);
    EXPECT_EQ(gamestate().gamestatus, "objectinfo");
    auto* panel = part<mv::Control>(info, "Panel");
    const mv::Vector2 size = panel->get_size();
    // The position is the corner of the unscaled panel, so adding half the full size gives the
    // centre even at scale 0.
    expect_near(panel->get_position() + size * 0.5, screen(plant->get_position()), "starts at the object");
    expect_near(panel->get_scale(), {0, 0}, "as a point");
    EXPECT_DOUBLE_EQ(info->get_modulate().a, 0.0);

    run_for(ObjectInfo::flytime);
    expect_near(panel->get_position(), kWindow * 0.5 - size * 0.5, "in the middle", 1e-3);
    EXPECT_LT(panel->get_scale().x, 0.1) << "growing comes next";
    run_for(ObjectInfo::growtime);
    expect_near(panel->get_scale(), {1, 1}, "full size", 1e-3);
    EXPECT_LT(info->get_modulate().a, 0.1);
    // Fading in follows the growth; the extra 0.02 s is a little over one 1/60 s frame and absorbs
    // rounding to whole frames.
    run_for(ObjectInfo::fadeintime + 0.02);
    EXPECT_NEAR(info->get_modulate().a, 1.0, 1e-6);

    EXPECT_EQ(part<mv::Label>(info, "Panel/Margins/VBox/HBox/Text/Label")->get_text(), "desc-reeds");
    EXPECT_TRUE(part<mv::TextureRect>(info, "Panel/Margins/VBox/HBox/TextureRect")->get_texture());
}

TEST_F(ObjectInfoTest, GrowsToTheWindowsStretchAndStaysCentred) {
    hooks().window_size = [] { return mv::Vector2(1920, 1080); };  // 1.5 times the design size
    auto* pond = place("pond", kView, "pond1");
    ObjectInfo* info = open("pond1", pond);
    run_for(1.1);
    auto* panel = part<mv::Control>(info, "Panel");
    expect_near(panel->get_scale(), {1.5, 1.5}, "scaled with the window", 1e-6);
    expect_near(panel->get_screen_rect().center(), kWindow * 0.5, "still in the middle", 1.0);
}

TEST_F(ObjectInfoTest, OnlyOnePanelAtATime) {
    auto* pond = place("pond", kView, "pond1");
    ObjectInfo* first = open("pond1", pond);
    // A Ref turns false when its node is freed, so the second panel can be checked without
    // touching a dead pointer.
    mv::Ref<mv::Node> second(open("pond1", pond));
    tree->advance(1.0 / 60.0);
    EXPECT_FALSE(second) << "the second panel frees itself";
    EXPECT_EQ(hud->get_node("objectinfo"), first);
    EXPECT_EQ(gamestate().gamestatus, "objectinfo");
}

TEST_F(ObjectInfoTest, TheRipeningBarShowsOnlyForWhatRipens) {
    struct Case {
        const char* type;
        double timer, ripe;
        bool bar;
        int percent;
    };
    // The bar shows the share already grown: with 4 of 16 left it is (16 - 4) / 16 = 75 %, and -3
    // is held at 100. Reeds with a ripe time of 0 still show a bar, so the type decides, not the
    // time.
    const Case cases[] = {
        {"reeds", 4, 16, true, 75},   {"reeds", 16, 16, true, 0},  {"reeds", -3, 16, true, 100},
        {"reeds", 10, 0, true, 0},    {"pond1", 0, 0, false, 0},   {"armchair", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.timer));
        auto* obj = place("obj", kView, c.type);
        ObjectInfo* info = open(c.type, obj, c.timer, c.ripe);
        tree->advance(1.0 / 60.0);
        auto* bar = part<mv::ProgressBar>(info, "Panel/Margins/VBox/bottom/HarvBar");
        EXPECT_EQ(bar->is_visible(), c.bar);
        EXPECT_EQ(part<mv::Control>(info, "Panel/Margins/VBox/bottom/HarvTitle")->is_visible(), c.bar);
        if (c.bar) {
            EXPECT_EQ(bar->get_value(), c.percent);
        }
        info->queue_free();
        // The panel goes without closepanel(), so the status is put back by hand for the next
        // case.
        gamestate().gamestatus = "game";
        clear_zone();
    }
}

TEST_F(ObjectInfoTest, TheBarFollowsTheRecordWhileOpen) {
    GameState& gs = gamestate();
    gs.homeobj.push_back(Dictionary{{"type", "reeds"}, {"ID", "H0"}, {"objdata", Dictionary{{"harvesttimer", 12}}}});
    auto* plant = place("reeds", kView, "reeds", "H0");
    ObjectInfo* info = open("reeds", plant, 12, 16);
    tree->advance(1.0 / 60.0);
    auto* bar = part<mv::ProgressBar>(info, "Panel/Margins/VBox/bottom/HarvBar");
    EXPECT_EQ(bar->get_value(), 25);
    // Only the record changes, with no second setdata(): (16 - 3.5) / 16 is 78.125 %, cut to 78.
    gs.homeobj[0]["objdata"]["harvesttimer"] = 3.5;  // the production tick counted down
    tree->advance(1.0 / 60.0);
    EXPECT_EQ(bar->get_value(), 78);
}

TEST_F(ObjectInfoTest, CloseGivesTheGameBackFadesAndGoes) {
    GameState& gs = gamestate();
    gs.objselected = true;
    auto* pond = place("pond", kView, "pond1");
    mv::Ref<mv::Node> info(open("pond1", pond));
    run_for(1.1);
    auto* close = static_cast<ObjectInfo*>(info.get())->get_node_as<mv::Control>("Panel/Close");
    ASSERT_NE(close, nullptr);
    click(close->get_screen_rect().center());
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_FALSE(gs.objselected);
    // Counted from the click, the panel is partly faded at 0.35 s, still there at 0.95 s and gone
    // at 1.05 s. A second close that restarted the countdown would keep it until about 1.35 s and
    // fail the last check.
    run_for(0.35);
    auto* panel = static_cast<ObjectInfo*>(info.get());
    EXPECT_GT(panel->get_modulate().a, 0.2);
    EXPECT_LT(panel->get_modulate().a, 0.8);
    panel->closepanel();  // a second close changes nothing
    run_for(0.6);
    EXPECT_TRUE(info) << "still there just before 1 s";
    run_for(0.1);
    EXPECT_FALSE(info);
}

// Percents are cut, not rounded: 0.1 of 16 is 0.625 % and gives 0. NaN needs its own answer, since
// ordered comparisons with it are false and its conversion to an integer is undefined.
TEST(RipeShare, StaysAWholePercentInRange) {
    EXPECT_EQ(ObjectInfo::ripeshare(0, 16), 100);
    EXPECT_EQ(ObjectInfo::ripeshare(15.9, 16), 0);
    EXPECT_EQ(ObjectInfo::ripeshare(40, 16), 0);
    EXPECT_EQ(ObjectInfo::ripeshare(1, 0), 0);
    EXPECT_EQ(ObjectInfo::ripeshare(1, -5), 0);
    EXPECT_EQ(ObjectInfo::ripeshare(std::nan(""), 16), 0);
}

}  // namespace
