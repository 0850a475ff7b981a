// An insect jar taken out of the inventory ("insectjar"): carried like a placeable object and
// dropped on a free frog seat (a frog host whose `insectjar` is "": furniture seats and the
// ponds' frog seats), which keeps it for its frog. One scene, "Wetlands/Insects/jar", for all
// eight jars; the jar's picture comes from its `objecttype`.
//
// A jar out of the inventory is listed in gamestate.jarsout until a seat takes it or it goes
// back: the save counts listed jars as inventory, and `returnjars` (a zone change, quitting)
// puts every one back, so a jar is used up only by a seat, and never given back twice.
#pragma once

#include <string>

#include "engine/physics/Area2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Containers.h"
#include "game/core/Placeable.h"

namespace miravel {

class InsectJar : public mv::Area2D, public IPlaceable, public IInsectJar {
public:
    static constexpr const char* scene = "Wetlands/Insects/jar";
    static constexpr double fadetime = 0.2;
    static constexpr double flytime = 0.4;

    explicit InsectJar(std::string name = "insectjar");

    bool selected = false;
    mv::Ref<mv::Node> closefurniture;  // the free frog seat under it, or none
    mv::Ref<mv::Node> mover;
    mv::Ref<mv::Node2D> topleft, bottomright;

    // ---- IPlaceable
    void setdata(const mv::Dictionary&) override {}
    void spawnVFX(mv::Vector2 origin, mv::Vector2 target) override;
    void objectselected() override;
    void checkoverlaps() override;
    void manualplace() override;
    void objectunselected() override;

    // ---- its buttons
    void _on_InvButton_pressed() override;   // back to the inventory, and save
    // Back to the inventory without saving (once; nothing after a seat took it).
    void backtoinventory();
    void _on_PlaceButton_pressed();          // the drop button: onto the seat under it
    void _on_MoveButton_pressed();

    // Listed in gamestate.jarsout: out of the inventory and not yet settled.
    bool isout() const { return out_; }
    // Taken out of the inventory: from now on it is listed until a seat or the inventory has it.
    void markout() { out_ = true; }
    // Put on a seat or back: its buttons do nothing more.
    bool settled() const { return settled_; }

    // The picture of `objecttype` (again only when it changed).
    void applytype();

    void ready() override;

    static void register_scene();
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    mv::Task flyin(mv::Vector2 origin, mv::Vector2 target);
    void release();      // the carry ends: the game's editing state lets go of the jar
    void unlist();       // no longer out of the inventory
    void showrefused(bool refused);

    mv::Ref<mv::Sprite> sprite_;
    mv::Ref<mv::Control> menu_;
    std::string applied_;
    double menuscale_ = 0.8;
    bool out_ = false;
    bool settled_ = false;
};

// The jar's menu "Menu": InvButton, DropButton and MoveButton on the editor's cream card.
class JarMenu : public mv::VBoxContainer {
public:
    explicit JarMenu(std::string name = "Menu");
    void draw_control(mv::DrawContext& ctx) override;
};

// Takes one `jar` ("flyjar", ...) out of the inventory into the zone on screen, as the
// inventory panel does: made under Game/Level/YSort/Furniture, flown in from `origin` (a world
// point; it lands 200 px to the right), picked up, one entry of that jar taken from
// gamestate.inventory and listed in gamestate.jarsout, and the game saved. The panel then
// turns edit mode on itself. nullptr (and nothing changed) without such a jar in the
// inventory, for a type that is no insect jar, or without the zone's furniture layer.
InsectJar* takeoutjar(const std::string& jar, mv::Vector2 origin);

// Every jar out of the inventory goes back into it, once: the carried one, those lying in
// the zone and any listed jar whose node is gone. Before a zone change and on quitting.
void returnjars();

}  // namespace miravel
