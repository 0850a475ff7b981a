// Keeps a window's frames from coming faster than the display shows them. Vsync does that where
// the driver honours it (the pacer then never waits); where it does not, nothing else would pace
// the loop and it would draw hundreds of frames a second for nothing.
#pragma once

#include <functional>

namespace mv {

class FramePacer {
public:
    using Now = std::function<double()>;          // seconds on a steady clock
    using Sleep = std::function<void(double)>;    // sleeps at least that many seconds
    static constexpr double kFallbackRate = 60.0;

    // Made as the first frame begins. The real clock unless told otherwise (tests give their own).
    FramePacer();
    FramePacer(Now now, Sleep sleep);

    // The display's refresh in Hz; 0, negative or not a number (unknown) means kFallbackRate.
    void set_refresh_rate(double hz);
    double refresh_rate() const { return 1.0 / period_; }

    // Once a frame has been presented: waits until a refresh period has passed since the last
    // frame began, so no two frames begin closer together than that. A late frame is not made up
    // for by hurrying the next.
    void wait();

private:
    Now now_;
    Sleep sleep_;
    double period_ = 1.0 / kFallbackRate;
    double last_ = 0.0;  // when the frame under way began
};

}  // namespace mv
