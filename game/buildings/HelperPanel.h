// `helperpanel`: one helper's card in a shack panel. The player picks one of the helper's two
// insects and pays the fee; 60 game minutes later the card collects 5 jars of it (10 after a
// rewarded ad). The job lives in the helper's record in gamestate.helpers, so it runs on the
// game clock whether the card is open or not.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/Variant.h"
#include "engine/ui/Control.h"

namespace mv {
class Button;
class Label;
class ProgressBar;
}  // namespace mv

namespace miravel {

// One row of a shack's helper table.
struct HelperInfo {
    std::string name;         // also its tech id and the key of its record
    std::string description;  // translation key
    int worktime = 0;         // game minutes
    int workingcost = 0;      // money
    std::string bugs[2];
    std::string tex;
};

class HelperPanel : public mv::Control {
public:
    static constexpr int kYield = 5;  // jars of one job
    static constexpr const char* kNoHelper = "Wetlands/Buildings/Shack/images/NoHelper.png";

    // What tells the three members apart.
    struct Member {
        const char* scene;
        const char* zone;     // of the fee and the analytics event
        const char* bugsign;  // the shack's sign, under the zone's Utilities
        std::vector<std::string> products;
    };
    static const Member kHome, kBillabong, kMangrove;
    // The helper table of each shack, in slot order.
    static std::vector<HelperInfo> helpers_of(const std::string& zone);
    // The empty slot's entry.
    static HelperInfo empty_slot();
    static std::string jarof(const std::string& insect);
    static std::string insectpicture(const std::string& insect);

    explicit HelperPanel(std::string name = "Helper", const Member* member = &kHome);

    HelperInfo helperinfo;
    std::string helpername;
    std::string helper_ad_reward_key;
    int worktime = 0;
    int workingcost = 0;
    std::string bug1, bug2;
    int64_t timestamp = 0;
    std::string currentprod;
    mv::Button* currentprodbtn = nullptr;
    bool working = false;
    bool collectready = false;
    bool bugselected = false;
    bool selectingbugs = false;
    bool isactive = false;
    // The whole percent last written to the work bar (past 100 while a done job waits; the bar
    // itself shows at most full).
    int workpercent = 0;
    std::vector<std::string> products;

    void ready() override;
    void exit_tree() override;
    void physics_process(double dt) override;
    void input(const mv::InputEvent& ev) override;

    void setup();
    void productA();
    void productB();
    void _on_startwork_pressed();
    void _on_stopwork_pressed();
    void collect(int multiplier = 1);
    void _on_ad_reward_pressed();
    void _on_ad_reward_signal(bool is_reward, const std::string& scene_key);
    void _on_Helper_visibility_changed();
    void activatejoy();
    void disactivatejoy();
    void readytocollect();
    void resetdata();
    void updatehelperdata();
    // Whole percents of the running job at game minute `now`.
    int percent(int64_t now) const;

    static void register_scenes();

private:
    mv::Task collect_task(int multiplier);
    mv::Task popupnomoney();
    void displayinfo();
    void setbar(int percent);
    void displaycurrentprod();
    void tint(mv::Button* chosen);
    void choose(const std::string& bug, const char* button);
    void showpart(const std::string& path, bool on);
    void showpart_pad(bool on);
    mv::Dictionary* record();
    template <class T>
    T* part(const std::string& path) const {
        return get_node_as<T>(path);
    }
    const Member* member_;
    bool collecting_ = false;  // a collection's 1 s pause: one job, one collection
};

}  // namespace miravel
