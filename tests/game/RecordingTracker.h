// An analytics tracker that keeps what it is sent, in order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/PubFacade.h"

namespace miravel::test {

using TrackedEvents = std::vector<std::pair<std::string, mv::Dictionary>>;

struct RecordingTracker : PubDataTrack {
    TrackedEvents* events;
    explicit RecordingTracker(TrackedEvents* e) : events(e) {}
    void report_custom_event(const std::string& name, const mv::Dictionary& params) override {
        events->emplace_back(name, params);
    }
};

}  // namespace miravel::test
