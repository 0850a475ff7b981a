// `Game`, the root of the game scene: starts the scene, builds a zone on each travel signal
// and tears the previous one down, rotates each zone's music, lays out the zone's grids and
// checks once per start whether a new real day has begun. It also carries the counters of
// the zone's living things that the ticker and the spawners share.
//
// The root is a Control that starts fully transparent: its opacity fades the world (the HUD
// and the popups are canvas layers of their own and stay).
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/core/Variant.h"
#include "engine/ui/Control.h"
#include "game/core/TickerContracts.h"

namespace miravel {

class GameScene : public mv::Control, public ZoneCounters, public ISongBox {
public:
    static constexpr const char* kSceneKey = "Game";
    static constexpr double kFade = 0.2;
    static constexpr double kTravelLock = 2.0;

    GameScene();

    // The living things of the zone on screen (`insects`, `animals`, `frogs`) are the
    // ZoneCounters the ticker reads; every set-up resets them.
    mv::Dictionary songs;          // zone to playlist
    mv::Dictionary currentsongnb;  // zone to the index of its next title; not saved
    mv::Ref<mv::Node> playernode;

    // Build a zone; connected to gohomezone, gobillabong and gomangrove. One set-up runs at a
    // time: a request during one waits for it (the latest request wins, and one for the zone
    // just built is dropped).
    void setuphome() { requestzone("home"); }
    void setupbillabong() { requestzone("billabong"); }
    void setupmangrove() { requestzone("mangrove"); }
    bool settingup() const { return busy_; }
    // The last zone whose set-up finished; "" before the first.
    const std::string& builtzone() const { return built_; }
    const std::string& pendingzone() const { return pending_; }

    // Plays the next title of the current zone's playlist.
    void songbox() override;
    // Index of the title songbox plays next in the zone's playlist; -1 for an empty list.
    int64_t nextsong(const std::string& zone);
    void eraseelements();
    void loadelements(const std::string& dir);
    mv::Task spawnwetlands();
    // "same day" or a new day against the date of the last connection, which becomes today.
    // The first set-up runs it after its 0.2 s wait.
    void checkday();
    void newday();

    // The scene "Game" with its fixed children.
    static void register_scene();

    void ready() override;
    void input(const mv::InputEvent& ev) override;

private:
    void requestzone(const std::string& zone);
    mv::Task startscene();
    mv::Task setupzone(std::string zone);
    mv::Task firstvisit(std::string dialogue);
    void freezezone();

    bool busy_ = false;
    bool daychecked_ = false;
    std::string target_;
    std::string pending_;
    std::string built_;
};

}  // namespace miravel
