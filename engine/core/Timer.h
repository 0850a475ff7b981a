// Counts idle time and emits `timeout`. A repeating timer keeps its phase: a frame
// that overshoots the deadline shortens the next period, and a long frame fires
// once per elapsed period (up to kMaxFiresPerFrame), so "every 0.5 s" stays exact.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Node.h"

namespace mv {

class Timer : public Node {
public:
    // A stall longer than this many periods drops the backlog but keeps the phase.
    static constexpr int kMaxFiresPerFrame = 16;

    explicit Timer(std::string name = "Timer");

    double wait_time = 1.0;
    bool one_shot = false;
    bool autostart = false;  // starts on ready()
    bool paused = false;     // keeps time_left while set

    using Node::start;  // tasks
    // Starts (or restarts) counting from `time`, or from wait_time when `time` <= 0.
    // A positive `time` also becomes the new wait_time.
    void start(double time = -1.0);
    void stop();
    bool is_stopped() const { return stopped_; }
    double time_left() const { return stopped_ ? 0.0 : left_; }

    Signal<> timeout;

    void ready() override;
    void process(double dt) override;

    // "wait_time", "one_shot", "autostart", "paused".
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    double left_ = 0.0;
    bool stopped_ = true;
    uint64_t generation_ = 0;  // bumped by start/stop so a timeout handler can take over
};

}  // namespace mv
