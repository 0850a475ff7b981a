// The wetland object's water stages and ripening, and the write-back of its record.
#include <cmath>

#include "engine/core/SceneTree.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/zones/PlaceableParts.h"
#include "game/zones/WetlandObject.h"

namespace miravel {

bool WetlandObject::nearwater() {
    if (is_pond()) return true;
    return overlaps_group("waterzone");
}

// Starts at most one step of the water: near water while the stage is below 2, away from it while
// the stage is above 0. A timer already running is left alone, so repeated calls don't push the
// step back, yet `waternear` is refreshed and decides the direction when the step lands.
void WetlandObject::waterstatus() {
    if (!placed) return;
    waternear = nearwater();
    mv::Timer* timer = watertimer_.get();
    if (!timer || !timer->is_stopped()) return;
    if (waternear ? stage_ < 2 : stage_ > 0) timer->start(watertime);
}

void WetlandObject::changewaterstatus() {
    // Stages run from 0 to 2: near water 1 becomes 2 and 2 stays, away from it 0 stays.
    const int next = waternear ? std::min(stage_ + 1, 2) : std::max(stage_ - 1, 0);
    if (next != stage_) {
        stage_ = next;
        frametransition(next);
        // Going from 1 to 2 finds `watered` false and restarts a harvestable object's countdown;
        // going from 2 to 1 finds it true and leaves the countdown alone.
        harveststatus();  // still with the old `watered`
    }
    watered = stage_ == 2;
    checkbrownspots();
    updatedata();
    if (is_pond()) setlilies(watered);
}

void WetlandObject::frametransition(int frame) {
    mv::Sprite* s = sprite_.get();
    if (!s) return;
    // Two fades running at once would both write the sprite's opacity.
    if (auto* old = fade_.get()) old->kill();
    mv::Tween* tw = mv::create_tween(this);
    fade_ = mv::Ref<mv::Tween>(tw);
    tw->tween_property(s, "modulate:a", 0.0, fadetime);
    tw->tween_callback([this, frame] {
        if (auto* sp = sprite_.get()) sp->set_frame(frame);
    });
    tw->tween_property(s, "modulate:a", 1.0, fadetime);
    // Reads the fields when the fade ends, after changewaterstatus() has updated `watered`.
    tw->tween_callback([this] { shownowater(!watered && stage_ == 0); });
}

void WetlandObject::shownowater(bool on) {
    if (auto* sign = nowater_.get()) sign->set_visible(on);
}

void WetlandObject::harveststatus() {
    if (!harvestable || watered) return;
    harvesttimer = static_cast<double>(ripetime);
    writerecord(true);
}

mv::Task WetlandObject::initialwaterstatus() {
    // Linked once, as a second connection would move the water two stages per timeout.
    if (auto* timer = watertimer_.get(); timer && !waterlinked_) {
        timer->timeout.connect(this, [this] { changewaterstatus(); });
        waterlinked_ = true;
    }
    co_await mv::wait(0.2);
    waterstatus();
    if (waternear) {
        stage_ = 2;
        if (auto* s = sprite_.get()) s->set_frame(2);
        watered = true;
        updatedata();
        // A pond that comes back full shows its lilies at once, as after its drop.
        if (is_pond() && placed) setlilies(true);
    } else if (placed && stage_ == 0) {
        shownowater(true);
    }
    // waterstatus() leaves an unplaced object early, so an unplaced pond gets its flag here, past
    // the branch that fills the water.
    if (is_pond()) waternear = true;
}

void WetlandObject::updatedata() { writerecord(false); }

void WetlandObject::writerecord(bool restart) {
    mv::Dictionary* found = parts::writeposition(ID, get_position());
    if (!found) return;
    mv::Dictionary& data = *found;
    data["state"] = state;
    data["flip"] = flipped;
    data["watered"] = watered;
    data["ripetime"] = ripetime;
    // The production tick owns the countdown once the record has one.
    if (restart || !data["harvesttimer"].is_number()) {
        // Whole values are stored as integers: 12.0 as 12, but 12.5 as it is. The bound keeps huge
        // or infinite values out of the cast.
        if (harvesttimer == std::floor(harvesttimer) && std::abs(harvesttimer) < 1e15)
            data["harvesttimer"] = static_cast<int64_t>(harvesttimer);
        else
            data["harvesttimer"] = harvesttimer;
    }
}

}  // namespace miravel
