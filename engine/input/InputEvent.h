// Input events as the tree hands them to nodes, controls and areas.
#pragma once

namespace mv {

struct InputEvent {
    virtual ~InputEvent() = default;
};

}  // namespace mv
