// What zone objects offer the spawner and the editor. Mixins, like ISelectable: a pond is
// an mv::Area2D that also is an IPlaceable.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

namespace mv {
class Node;
}
#include "game/core/Selectable.h"

namespace miravel {

class GridSystem;

// Everything gamestate.spawn makes from the item table: placeable objects, weeds, flowers.
class ISpawnable {
public:
    virtual ~ISpawnable() = default;

    std::string objecttype;  // item name, set before the object enters the scene
    std::string ID;          // its record's identifier; "" until set
    // The zone it was made in. Its record lives in that zone's list (gamestate.zonerecords),
    // whatever zone is on screen by the time it writes: a zone change starts before the old
    // objects are gone.
    std::string zone;
    // A weed or flower re-made at a zone load stands for a record that stays listed meanwhile
    // (so a save taken during the load loses none): it takes that record over when it records
    // itself (gamestate.putrecord), and erases it if it is removed before then. "" when new.
    std::string reloadof;
    bool placed = false;
    bool harvestable = false;
    int64_t ripetime = 0;
    bool wetlandonly = false;

    // Takes the object's state from a saved objdata, an item definition or inventory slot data.
    virtual void setdata(const mv::Dictionary& data) = 0;
};

// An object the editor carries and drops.
class IPlaceable : public ISpawnable, public ISelectable {
public:
    std::string objclass;  // "wetlandobject", "furniture" or "insectjar"
    std::string state;
    bool placeable = false;  // result of the last placement test
    bool dragging = false;
    mv::Vector2 dragoffset;
    bool hasgrid = false;
    bool flipped = false;         // mirrored horizontally; the menu's turn button toggles it
    mv::Ref<GridSystem> grid;     // the placement grid it snaps to while `hasgrid`

    virtual void checkoverlaps() = 0;
    virtual void manualplace() = 0;
    virtual void objectunselected() = 0;
    virtual void spawnVFX(mv::Vector2 /*origin*/, mv::Vector2 /*target*/) {}
    virtual void startmoving() {}
    virtual void updatedata() {}
    virtual void setflip() {}
    virtual void editorfrog() {}
    // The menu's walk button: the player marker walks to the object.
    virtual void _on_WalkButton_pressed() {}
    // The menu's info button: the object's information panel.
    virtual void openinfo() {}
};

// The object menu at "Menu/Menu" of furniture and wetland objects.
class IObjectMenu {
public:
    virtual ~IObjectMenu() = default;
    // Back to the inventory, or refunded for walls, floors and wetland-only objects.
    virtual void _on_DelButton_pressed() = 0;
};

// The merge part "Megaponder" of a pond: merges it with the pond its sign points at.
class IMegaponder {
public:
    virtual ~IMegaponder() = default;
    virtual void autoplacemegapond() = 0;
};

// A brown spot of a grid (group "brownspots"): hides under water.
class IBrownSpot {
public:
    virtual ~IBrownSpot() = default;
    virtual void checkwaterpresence() = 0;
};

// The object info panel (scene "Objects/objectinfo"), told what it shows once it is added
// under Game/UI. A harvestable wetland object gives its countdown and ripening time; other
// objects give none (negative).
class IObjectInfo {
public:
    virtual ~IObjectInfo() = default;
    virtual void setinfo(const std::string& type, mv::Node* object, double harvesttimer = -1, int64_t ripetime = -1) = 0;
};

// An insect jar goes back to the inventory through its own button.
class IInsectJar {
public:
    virtual ~IInsectJar() = default;
    virtual void _on_InvButton_pressed() = 0;
};

// The single-production add-on, child "singleprod" of the beehive and the insect hotel.
class ISingleProd {
public:
    virtual ~ISingleProd() = default;
    std::string location;  // the zone it produces in
    // Starts or stops producing as the techs and the zone now allow.
    virtual void checkprodconditions() {}
};

}  // namespace miravel
