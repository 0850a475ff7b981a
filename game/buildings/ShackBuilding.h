// `shackbuilding`: the shack of a zone. Beside opening its panel it employs the zone's two
// helpers and shows its insect sign `bugsign` once one of their jobs is done.
#pragma once

#include <array>
#include <string>

#include "engine/core/Variant.h"
#include "game/buildings/ProductionBuilding.h"

namespace miravel {

class ShackBuilding : public ProductionBuilding {
public:
    static constexpr int kWorktime = 60;  // game minutes of one job, for every helper

    explicit ShackBuilding(std::string name = "Shack");

    // The zone's two helpers ("Dylan", "Jon" at home).
    std::array<std::string, 2> zonehelpers;

    // Shows `bugsign` when a job of the zone's helpers is done; never hides it.
    virtual void helperchecker();
    // Whether `record` (a helperrecord) is a finished job of one of `names` at `now`.
    static bool jobdone(const mv::Variant& record, const std::array<std::string, 2>& names, int64_t now);

protected:
    void onenter() override;
};

// The Wetlands shack on the home map: Dylan, the nettle grinder beside it, the tutorial's pulse
// and the helpers' tab that a dialogue opens.
class WetlandsShack : public ShackBuilding, public ITutorialTarget {
public:
    explicit WetlandsShack(std::string name = "Shack");

    void helperchecker() override;
    void openhelpers();
    void showdylan(bool on);
    void nettlegrinder();
    void tutorialevent() override;

protected:
    bool gatebefore() override;
    bool boosts() const override { return false; }
    void onenter() override;
    void idlemove() override;

private:
    mv::Task openhelpers_task();
};

// The Mangrove shack: Rindu waves and the shack flowers once its cutscene has played.
class GroveShack : public ShackBuilding {
public:
    explicit GroveShack(std::string name = "Groveshack");

    std::string rindusarm = "up";
    void flowershack();

protected:
    void onenter() override;
    void idlemove() override;
};

}  // namespace miravel
