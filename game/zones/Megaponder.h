// The merge part "Megaponder" of a pond: while the pond is carried it looks for the partner
// pond that, set beside it, makes one megapond, shows the merge sign, and merges the two on a
// press of the sign (or of the object menu's drop button while the sign shows).
//
// Geometry, in the pond's own cells (a cells up-left, b up-right of its bottom vertex, as
// Footprint.h lays them out): `detector` covers the partner's cells, the four `gridpoints`
// sit just inside this pond's own corners (what a moving partner's detector must hold), and
// `megapondpos` is the bottom vertex of the megapond that the two make.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Area2D.h"
#include "engine/render/Node2D.h"
#include "game/core/Placeable.h"

namespace miravel {

class WetlandObject;

// One row of the merge table, for a moving pond of `type`.
struct MegapondPair {
    std::string partner;   // the partner's type
    std::string pondtype;  // the megapond the two make
    // Turn conditions: 0 either, 1 turned, -1 not turned.
    int turn = 0;
    int partnerturn = 0;
    // The partner's cells in this pond's frame, in cells: u from u0 to u1 (negative, up-left),
    // v from v0 to v1 (up-right).
    int u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // The megapond is turned against this pond: it covers both ponds only that way.
    bool turnedagainst = false;
};

// The row for a moving pond of `type` with that turn; nothing when it never merges so.
std::optional<MegapondPair> megapondpair(const std::string& type, bool flipped);
// The row for `type` whatever its turn (geometry of the part); nothing for a pond that never merges.
std::optional<MegapondPair> megapondrow(const std::string& type);

class Megaponder : public mv::Node2D, public IMegaponder {
public:
    static constexpr double detectorgrow = 15.0;  // grid units around the partner's cells
    // The gridpoints, inside the pond's corners: deeper than the detector grows, so a pond's
    // own detector never holds its own points.
    static constexpr double pointinset = 20.0;

    explicit Megaponder(std::string name = "Megaponder");

    std::string pondtype;
    mv::Ref<WetlandObject> otherpond;

    void adjacentpond();
    bool pondsaligned(mv::Node* partner);
    void placemegapond(const mv::InputEvent& event);
    void autoplacemegapond() override;
    void setflip(bool flip);
    bool signshown() const;

    void ready() override;
    void physics_process(double dt) override;

private:
    WetlandObject* pond() const;
    void layout(int a, int b);
    void showsign(bool on);
    mv::Task merge();

    bool merging_ = false;
};

}  // namespace miravel
