// The program's first start on a fresh user folder, by hand: the consent panel over the title,
// the start-up held until it is answered and then one step a frame, the answer and the player id
// kept for the next start, which asks nothing; a decline closes the game; and the rewarded card
// played through its close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/ConfigFile.h"
#include "engine/io/Files.h"
#include "engine/ui/Button.h"
#include "game/app/TitleScene.h"
#include "game/publishing/PubStartup.h"
#include "game/publishing/PublishingPanels.h"
#include "tests/game/core/PlayFixture.h"

using namespace miravel;

namespace {

class ConsentPlay : public test::PlayFixture {
protected:
    bool consent_given() const override { return false; }
    void start_at_title() {
        options.zone = "";
        restart();
    }
    PubStartup* pub() { return dynamic_cast<PubStartup*>(pubmanager()); }
    ConsentPanel* panel() {
        return pub() ? dynamic_cast<ConsentPanel*>(pub()->get_node("PubPrivacyHandler/ConsentLayer/Consentpanel")) : nullptr;
    }
    mv::Button* panel_button(const char* name) { return panel() ? panel()->get_node_as<mv::Button>(name) : nullptr; }
    std::string user(const std::string& rel) const { return dir + "/user/" + rel; }
    std::string stored_puid() {
        mv::ConfigFile cfg;
        return cfg.load(user(PubStartup::kPuidFile)) ? cfg.get_value("PUID", "puid").as_string() : "";
    }
};

TEST_F(ConsentPlay, AFirstStartAsksOnceTheAnswerIsKeptAndTheNextStartGoesStraightOn) {
    start_at_title();
    ASSERT_NE(pub(), nullptr);
    frames(1);
    ASSERT_NE(panel(), nullptr) << "the consent is asked on the first frame";
    EXPECT_TRUE(pub()->privacy_taken());
    frames(30);
    EXPECT_FALSE(pub()->gravity_taken()) << "nothing starts while the question is open";
    EXPECT_EQ(pubmanager()->get_data_track(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(user(PubStartup::kPuidFile))) << "no id made before consent";
    shot("publishing-consent.png");

    // The panel covers the title: a click on the menu behind it does nothing.
    auto* title = tree().get_node_as<Titlescreen>("Titlescreen");
    ASSERT_NE(title, nullptr);
    if (auto* newgame = title->get_node_as<mv::Button>("%NewGame"); newgame && newgame->is_visible_in_tree()) {
        click(newgame->get_screen_rect().center());
        EXPECT_NE(tree().get_node_as<Titlescreen>("Titlescreen"), nullptr);
    }

    press(panel_button("%Accept"));
    // The frame of the release took the answer; then one step a frame to the end.
    std::vector<bool> complete;
    for (int i = 0; i < 6; ++i) {
        complete.push_back(pub()->isInitComplete());
        frames(1);
    }
    EXPECT_FALSE(complete.front());
    EXPECT_TRUE(pub()->isInitComplete());
    EXPECT_EQ(panel(), nullptr);
    EXPECT_NE(pubmanager()->get_data_track(), nullptr);
    EXPECT_NE(pubmanager()->get_tobid_handler(), nullptr);
    mv::ConfigFile consent;
    ASSERT_TRUE(consent.load(user(DesktopPrivacy::kFile)));
    EXPECT_TRUE(consent.get_value("privacy", "accepted").as_bool());
    const std::string puid = stored_puid();
    EXPECT_EQ(puid.size(), 36u);
    EXPECT_EQ(puid[14], '4');
    EXPECT_NE(std::string("89ab").find(puid[19]), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(user(AnalyticsFile::kFile))) << "the local events file has begun";

    // The next start: no question, the same id, the layer up within a few frames.
    start_at_title();
    frames(1);
    EXPECT_EQ(panel(), nullptr);
    ASSERT_TRUE(run_until([this] { return pub()->isInitComplete(); }, 0.5));
    EXPECT_EQ(pub()->get_puid(), puid);
    EXPECT_EQ(stored_puid(), puid);
}

TEST_F(ConsentPlay, DecliningClosesTheGameAndAsksAgainNextTime) {
    start_at_title();
    frames(1);
    press(panel_button("%Reject"));
    EXPECT_TRUE(tree().quit_requested());
    EXPECT_FALSE(pub()->gravity_taken());
    EXPECT_FALSE(std::filesystem::exists(user(AnalyticsFile::kFile)));
    start_at_title();
    frames(1);
    EXPECT_NE(panel(), nullptr) << "a decline is not kept";
}

TEST_F(ConsentPlay, KeysAnswerTheQuestionAndTheTitleBeneathHearsNone) {
    start_at_title();
    frames(1);
    ASSERT_NE(panel(), nullptr);
    auto key = [this](SDL_Keycode k) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = k;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            frames(1);
        }
    };
    key(SDLK_ESCAPE);  // on the title it would turn the window to full screen
    key(SDLK_RIGHT);
    EXPECT_FALSE(tree().quit_requested());
    key(SDLK_LEFT);
    key(SDLK_RIGHT);
    key(SDLK_RETURN);
    EXPECT_TRUE(tree().quit_requested()) << "Decline chosen by keys";
    EXPECT_FALSE(pub()->gravity_taken());
    auto* title = tree().get_node_as<Titlescreen>("Titlescreen");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->loadinggame);
    EXPECT_FALSE(gamestate().joypadon);
}

TEST_F(ConsentPlay, TheRewardedCardCountsDownAndItsCloseButtonEndsIt) {
    test::give_consent(dir + "/user");
    restart();  // in the home zone
    ASSERT_TRUE(settle());
    ASSERT_TRUE(run_until([this] { return pub()->isInitComplete(); }, 0.5));
    PubToBidHandler* ads = pubmanager()->get_tobid_handler();
    ASSERT_NE(ads, nullptr);
    std::vector<std::pair<bool, std::string>> got;
    ads->reward_got.connect([&](bool ok, const std::string& key) { got.emplace_back(ok, key); });
    ASSERT_TRUE(ads->is_rewarded_ad_ready("ad_accelerate_production"));
    ASSERT_TRUE(ads->show_rewarded_ad("ad_accelerate_production"));
    auto card = [this] { return dynamic_cast<RewardedCard*>(pub()->get_node("ToBidAdsHandler/RewardedLayer/Rewardedcard")); };
    frames(2);
    ASSERT_NE(card(), nullptr);
    run_for(2.0);
    shot("publishing-rewarded-card.png");
    EXPECT_TRUE(got.empty());
    run_for(RewardedCard::kSeconds);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_pair(true, std::string("ad_accelerate_production")));
    frames(1);
    shot("publishing-rewarded-card-earned.png");
    press(card()->get_node_as<mv::Button>("%Close"));
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(got.size(), 1u) << "granted once";
    // The world takes clicks again: the card's cover is gone.
    EXPECT_TRUE(ads->is_rewarded_ad_ready("ad_accelerate_production")) << "the next one loaded";
}

}  // namespace
