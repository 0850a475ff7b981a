#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace mv {
namespace {

// A loop on a clock of its own: each frame takes its work time, then the pacer's wait; the
// times frames begin are recorded.
struct Loop {
    double t = 0.0;
    double slept = 0.0;
    FramePacer pacer{[this] { return t; }, [this](double s) {
                         // Real sleeps run over a little.
                         t += s + 0.00007;
                         slept += s;
                     }};
    std::vector<double> begins;
    void run(int frames, double work) {
        for (int i = 0; i < frames; ++i) {
            begins.push_back(t);
            t += work;
            pacer.wait();
        }
    }
    double shortest_gap() const {
        double g = std::numeric_limits<double>::infinity();
        for (size_t i = 1; i < begins.size(); ++i) g = std::min(g, begins[i] - begins[i - 1]);
        return g;
    }
};

TEST(FramePacerTest, FramesNeverBeginCloserThanTheRefresh) {
    struct Case {
        double hz, work;
    } cases[] = {{60, 0.0}, {60, 0.004}, {144, 0.001}, {60, 0.0166}, {30, 0.01}};
    for (const Case& c : cases) {
        Loop loop;
        loop.pacer.set_refresh_rate(c.hz);
        loop.run(600, c.work);
        EXPECT_GE(loop.shortest_gap(), 1.0 / c.hz - 1e-9) << c.hz << " Hz, work " << c.work;
        // ...and no slower than the refresh plus the sleep's overrun.
        const double rate = 599 / (loop.begins.back() - loop.begins.front());
        EXPECT_LE(rate, c.hz) << c.hz << " Hz";
        EXPECT_GT(rate, c.hz * 0.99) << c.hz << " Hz";
    }
}

TEST(FramePacerTest, UnknownRefreshRatesPaceAtSixty) {
    for (double hz : {0.0, -75.0, std::nan(""), std::numeric_limits<double>::infinity(), 5000.0}) {
        Loop loop;
        loop.pacer.set_refresh_rate(hz);
        EXPECT_DOUBLE_EQ(loop.pacer.refresh_rate(), 60.0) << hz;
        loop.run(120, 0.0);
        EXPECT_GE(loop.shortest_gap(), 1.0 / 60 - 1e-9) << hz;
    }
}

TEST(FramePacerTest, AHonouredVsyncIsNeverWaitedOn) {
    // Present blocks to the next refresh: each frame takes the period already.
    Loop loop;
    loop.pacer.set_refresh_rate(60);
    loop.run(300, 1.0 / 59.94);
    EXPECT_EQ(loop.slept, 0.0);
}

TEST(FramePacerTest, ALateFrameIsNotMadeUpForByHurrying) {
    Loop loop;
    loop.pacer.set_refresh_rate(60);
    loop.run(10, 0.0);
    loop.run(1, 0.2);  // a stall
    loop.run(10, 0.0);
    EXPECT_GE(loop.shortest_gap(), 1.0 / 60 - 1e-9);
}

}  // namespace
}  // namespace mv
