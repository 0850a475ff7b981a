// The wetland's ground and its big ponds played with the mouse in the real game scene: two
// ponds bought and set side by side merge into a megapond with lilies through a click on the
// merge sign; a weed grows on the second day and one click picks it; a rewarded-ad offer is
// pressed, confirmed and rewarded; a mini tutorial page is read. Screenshots of each.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/core/PubFacade.h"
#include "game/hud/AdOffers.h"
#include "game/hud/HUD.h"
#include "game/zones/PondParts.h"
#include "game/zones/Weed.h"
#include "tests/game/ScenePlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

class GroundPlay : public ScenePlayFixture {
protected:
    void start() {
        open_window(1280, 720);
        GameState& gs = gamestate();
        newgame(gs);
        gs.events.push_back("firstday");    // the story is played in its own tests
        gs.events.push_back("gowetlands");  // the wetland is open
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        ui = tree->get_node_as<HUD>("Game/UI");
        ASSERT_NE(ui, nullptr);
        run_for(0.1);
        for (int i = 0; i < 600 && (game->settingup() || gs.gamestatus != "game"); ++i) frame();
        ASSERT_EQ(gs.gamestatus, "game");
        run_for(2.5);
    }
    void TearDown() override {
        if (pubmanager()) pubmanager()->set_tobid_handler(nullptr);
        ScenePlayFixture::TearDown();
    }
    mv::Node* layer() const { return tree->get_node("Game/Level/YSort/Wetland"); }

    GameScene* game = nullptr;
    HUD* ui = nullptr;
};

struct OneAd : PubToBidHandler {
    std::vector<std::string> shown;
    bool is_rewarded_ad_ready(const std::string&) override { return true; }
    bool show_rewarded_ad(const std::string& key) override {
        shown.push_back(key);
        return true;
    }
};

}  // namespace

TEST_F(GroundPlay, TwoPondsSetSideBySideMergeIntoAMegapondWithLilies) {
    start();
    GameState& gs = gamestate();
    gs.money = 5000;
    for (const char* t : {"pond5", "pond6", "megaponds"}) gs.tech.push_back(t);
    hands.press("%EditorButton");
    ASSERT_TRUE(gs.editoron);
    hands.look_at(lattice(45, 2));

    WetlandObject* first = hands.buy_and_place("%ponds", "pond5", lattice(45, 3));
    ASSERT_NE(first, nullptr);
    run_for(1.0);
    // The second pond, carried up beside the first: the merge sign shows over the seam. (The
    // ponds' button closes its row when pressed again, so another row is opened first.)
    hands.press("%vegetation");
    WetlandObject* second = hands.buy_and_carry("%ponds", "pond6", lattice(47, 3));
    ASSERT_NE(second, nullptr);
    run_for(0.3);
    auto* sign = second->get_node_as<mv::Node2D>("Megaponder/mergesign");
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(sign->is_visible()) << "the two ponds line up";
    frame();
    shot("ground-mergesign.png");
    ASSERT_EQ(gs.homeobj.size(), 2u);
    const std::string id = second->ID;
    const int64_t money = gs.money;

    // A click on the sign merges them.
    const mv::Vector2 at = hands.screen(sign->get_global_position());
    hands.move_to(at);
    sdl::click(at);
    run_for(3.0);
    WetlandObject* mega = nullptr;
    for (mv::Node* n : layer()->get_children())
        if (auto* w = dynamic_cast<WetlandObject*>(n); w && w->objecttype == "megapond3") mega = w;
    ASSERT_NE(mega, nullptr) << "one megapond";
    for (mv::Node* n : layer()->get_children())
        if (auto* w = dynamic_cast<WetlandObject*>(n)) EXPECT_NE(w->objecttype.rfind("pond", 0), 0u) << "no pond left: " << w->objecttype;
    ASSERT_EQ(gs.homeobj.size(), 1u);
    EXPECT_EQ(gs.homeobj[0]["type"].as_string(), "megapond3");
    EXPECT_EQ(gs.homeobj[0]["ID"].as_string(), id);
    EXPECT_EQ(gs.money, money) << "a merge costs nothing";
    auto* lilies = dynamic_cast<Waterlily*>(mega->get_node("waterlily"));
    ASSERT_NE(lilies, nullptr);
    EXPECT_TRUE(lilies->spawned);

    hands.press("%editorexit");
    run_for(1.5);
    // The heron visits the reed pond.
    auto* heron = dynamic_cast<IPondHeron*>(mega->get_node("heron"));
    ASSERT_NE(heron, nullptr);
    heron->heronappears();
    run_for(1.0);
    hands.look_at(mega->get_global_position() + mv::Vector2(0, -60));
    shot("ground-megapond.png");
    // Around it the ground is still dry and brown.
    hands.look_at(lattice(42, -3));
    run_for(0.5);
    shot("ground-brownspots.png");
}

TEST_F(GroundPlay, AWeedGrowsOnTheSecondDayAndOneClickPicksItIntoANettle) {
    start();
    GameState& gs = gamestate();
    gs.dayingame = 2;
    gs.weeds.clear();
    gs.randnb.seed(7);  // where the weed sprouts, the same every run
    const int64_t nettles = gs.storage.get("nettle", 0).as_int();
    Weed* weed = nullptr;
    for (int i = 0; i < 60 * 240 && !weed; ++i) {
        frame();
        for (mv::Node* n : layer()->get_children())
            if (auto* w = dynamic_cast<Weed*>(n); w && !gs.weeds.empty()) weed = w;
    }
    ASSERT_NE(weed, nullptr) << "the zone events grew a weed within four minutes";
    ASSERT_EQ(gs.weeds.size(), 1u);
    // The view glides to it (dragging the ground could catch another weed sprouting meanwhile).
    gs.cameramove.emit(CameraMove::to(weed->get_global_position()));
    run_for(1.5);
    shot("ground-weed.png");
    mv::Ref<Weed> ref(weed);
    const std::string id = weed->ID;
    const mv::Vector2 at = hands.screen(weed->get_global_position() + mv::Vector2(0, -28));
    hands.move_to(at);
    sdl::click(at);
    run_for(1.2);
    EXPECT_FALSE(ref) << "picked";
    EXPECT_EQ(gs.storage["nettle"].as_int(), nettles + 1);
    for (const mv::Variant& r : gs.weeds) EXPECT_NE(r["ID"].as_string(), id) << "its record went with it";

    // The story's signal lets the grass clumps by the path bloom.
    gs.wetlandflowers.emit();
    gs.cameramove.emit(CameraMove::to({1640, 1240}));
    run_for(1.5);
    shot("ground-clumps.png");
}

TEST_F(GroundPlay, AnAdOfferIsPressedConfirmedAndRewardedAndAPageIsRead) {
    start();
    GameState& gs = gamestate();
    auto ads = std::make_unique<OneAd>();
    OneAd* handler = ads.get();
    pubmanager()->set_tobid_handler(std::move(ads));
    auto* offers = dynamic_cast<AdOffers*>(ui->get_node("AdOffers"));
    ASSERT_NE(offers, nullptr);
    auto* button = dynamic_cast<mv::Control*>(offers->get_node("%ad_Collect"));
    ASSERT_TRUE(button && button->is_visible_in_tree()) << "the phone edition shows its offers";
    hands.press(button);
    run_for(0.3);
    shot("ground-adoffer.png");
    hands.press(dynamic_cast<mv::Control*>(offers->get_node("%confirmFilter/ConfirmPanel/Panel/MarginContainer/Salesbox/HBox/Confirm")));
    ASSERT_EQ(handler->shown, std::vector<std::string>{"ad_auto_collect"});
    handler->reward_got.emit(true, "ad_auto_collect");
    EXPECT_EQ(gs.get_ad_reward_data("ad_auto_collect_time"), AdOffers::total_auto_collect_time);
    EXPECT_EQ(gs.get_ad_reward_left_times("ad_auto_collect"), 4);

    gs.UIpopup.emit("minitutorial", mv::Variant("inventory"));
    MiniTutorial* mini = hands.minitutorial();
    ASSERT_NE(mini, nullptr);
    for (int i = 0; i < 120 && !mini->is_visible(); ++i) frame();
    run_for(0.3);
    shot("ground-minituto-inventory.png");
    EXPECT_EQ(hands.read_page(), "inventory");
}
