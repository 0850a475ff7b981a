// One stack of ripe crop in the harvest panel: up to 10 units of one resource, collected
// into storage with a press. The ticker reads `type`, `quantity`, `harvesting` and whether
// the button shows before it sends more crop.
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/ui/BaseButton.h"
#include "game/core/TickerContracts.h"

namespace miravel {

class HarvestButton : public mv::BaseButton, public IHarvestSlot {
public:
    explicit HarvestButton(std::string name = "harvestbutton");

    static constexpr int kMaxUnits = 10;

    void ready() override;
    // Adds `amount` units one after another, each with its "addunit" pop.
    void updatequantity(int amount);
    void updateVFX();
    void _on_Button_pressed();
    void startwiggle();

    void draw_control(mv::DrawContext& ctx) override;

    // A hidden, free button with its icon, count badge, stars, animations and timer.
    static std::unique_ptr<HarvestButton> make(const std::string& name);

private:
    mv::Task add_units(int amount, int batch);
    int batch_ = 0;  // a press ends the units still on their way
    mv::Task finish_harvest();
};

}  // namespace miravel
