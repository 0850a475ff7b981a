// A building of a zone drawn as a set piece: its picture, its soft shadow and a click area.
// A click goes through the click arbitration like every other zone object; the winner tells
// whoever listens (`opened`): the building's panel comes with the building itself.
#pragma once

#include <string>

#include "engine/physics/Area2D.h"
#include "game/core/ClickGuard.h"
#include "game/core/Selectable.h"

namespace miravel {

class ZoneBuilding : public mv::Area2D, public ISelectable {
public:
    // Set pieces are drawn standing on a point this many pixels above their picture's bottom.
    static constexpr double kFoot = 16;

    explicit ZoneBuilding(std::string name = "Building");

    // Sets the picture (its bottom centre on the building's point) and a click area of
    // `click` pixels standing on that point.
    void setup(const std::string& picture, mv::Vector2 click);

    void objectselected() override;

    mv::Signal<> opened;

private:
    ClickGuard click_;
};

}  // namespace miravel
