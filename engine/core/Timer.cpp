#include "engine/core/Timer.h"

#include <cmath>

#include "engine/core/Console.h"

namespace mv {

namespace {
// Frame times are sums of 1/60; absorb the rounding so 30 frames make 0.5 s.
constexpr double kEpsilon = 1e-9;
}  // namespace

Timer::Timer(std::string name) : Node(std::move(name)) {}

const Node::Properties& Timer::class_properties() {
    static const Properties table = Properties::declare<Timer>("Timer", Node::class_properties())
        .add("wait_time", &Timer::wait_time)
        .add("one_shot", &Timer::one_shot)
        .add("autostart", &Timer::autostart)
        .add("paused", &Timer::paused);
    return table;
}

void Timer::start(double time) {
    if (time > 0) wait_time = time;
    if (!(wait_time > 0)) {
        print_line("Timer '" + this->name() + "': wait_time must be above zero");
        return;
    }
    left_ = wait_time;
    stopped_ = false;
    ++generation_;
}

void Timer::stop() {
    stopped_ = true;
    left_ = 0.0;
    ++generation_;
}

void Timer::ready() {
    if (autostart && stopped_) start();
}

void Timer::process(double dt) {
    if (stopped_ || paused || dt <= 0) return;
    left_ -= dt;
    std::weak_ptr<void> alive = lifetoken();
    for (int fired = 0; left_ <= kEpsilon; ++fired) {
        if (fired == kMaxFiresPerFrame) {
            // Drop whole periods but keep the phase of the next deadline.
            double behind = -left_;
            left_ = wait_time - std::fmod(behind, wait_time);
            if (left_ <= kEpsilon) left_ = wait_time;
            return;
        }
        if (!one_shot && !(wait_time > 0)) {  // zeroed while running: would spin
            stop();
            return;
        }
        const uint64_t gen = generation_;
        if (one_shot) {
            stopped_ = true;
            left_ = 0.0;
        } else {
            left_ += wait_time;
        }
        timeout.emit();
        // The handler may have freed us, taken us out, stopped us or restarted us with its own time.
        if (alive.expired() || !is_inside_tree() || generation_ != gen || stopped_) return;
    }
}

}  // namespace mv
