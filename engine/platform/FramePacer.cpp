/*
 * Spaces frame starts at least one refresh period apart by sleeping off what is left of the
 * period.
 */
#include "engine/platform/FramePacer.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace mv {

FramePacer::FramePacer()
    : FramePacer([] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
                 [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

FramePacer::FramePacer(Now now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) { last_ = now_(); }

void FramePacer::set_refresh_rate(double hz) {
    // Above 1000 Hz is no display: a driver reporting it is wrong, not fast.
    period_ = 1.0 / (std::isfinite(hz) && hz > 0.0 && hz <= 1000.0 ? hz : kFallbackRate);
}

void FramePacer::wait() {
    double t = now_();
    const double due = last_ + period_;
    // The clock is read again after each sleep, so waking early only costs another turn.
    while (t < due) {
        sleep_(due - t);
        t = now_();
    }
    // Takes the time reached, not due, so one frame's lateness does not shorten the next wait.
    last_ = t;
}

}  // namespace mv
