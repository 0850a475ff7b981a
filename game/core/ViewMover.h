// What moves the view (`IViewMover`): the game camera, the pad cursor, the trailer camera.
// The player marker hands the view over after each jump: the pad cursor's in pad mode.
#pragma once

#include "engine/core/Variant.h"

namespace miravel {

class IViewMover {
public:
    virtual ~IViewMover() = default;
    virtual void adjustcam(mv::Vector2 pos) = 0;
};

}  // namespace miravel
