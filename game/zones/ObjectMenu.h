// `objectmenu`: the node "Menu/Menu" of a placeable object, shown while the object is carried.
// Drop, delete (sold back or stored in the inventory), turn, move, walk and info, and the
// timer "Timer" that drops a carried object by itself once it can stand: it starts when the
// object is picked up and stops when it is put down. The object's scene
// instances it under its own "Menu" (the part that is shown and hidden) and may set
// `hasflip` and `haswalk` before it enters the tree.
#pragma once

#include <string>

#include "engine/core/SceneBuilder.h"
#include "engine/core/Task.h"
#include "engine/core/Timer.h"
#include "engine/ui/Containers.h"
#include "engine/ui/TextureButton.h"
#include "game/core/Placeable.h"

namespace miravel {

class ObjectMenu : public mv::VBoxContainer, public IObjectMenu {
public:
    static constexpr const char* scene = "Objects/objectmenu";
    static constexpr double autodropwait = 8.0;   // seconds a picked-up object stays carried
    static constexpr double autodropretry = 3.0;  // seconds until the timer tries again
    static constexpr double nudge = 400;           // the camera's step when the menu is off screen
    static constexpr double nudgetime = 0.3;
    static constexpr int buttonsize = 56;

    explicit ObjectMenu(std::string name = "Menu");

    mv::Ref<mv::Node> objnode;  // the placeable object, the menu's grandparent
    bool placeable = true;      // the object's last overlap result (its checkoverlaps writes it)
    bool hasflip = true;        // without it the turn button goes
    bool haswalk = true;        // without it the walk button goes

    void _on_DropButton_pressed();
    void _on_DelButton_pressed() override;
    void _on_TurnButton_pressed();
    void _on_MoveButton_pressed();
    void _on_InfoButton_pressed();
    void _on_Timer_timeout();

    void ready() override;
    void process(double dt) override;
    void draw_control(mv::DrawContext& ctx) override;

    // "placeable", "hasflip", "haswalk" (and the container's).
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }
    static void register_scene();
    // The round editor button with its four pictures UI/editor/<picture>; the store button is
    // the recycle one with the inventory's small icon over its corner (Icon).
    static mv::Spec<mv::TextureButton> editorbutton(const char* name, const char* picture);
    static mv::Spec<mv::TextureButton> storebutton(const char* name);
    // The menu's cream card behind buttons laid out in `rect`.
    static void drawcard(mv::DrawContext& ctx, const mv::Rect2& rect);
    // The list of the current zone's records; nullptr for an unknown zone.
    static mv::Array* zonelist();

private:
    IPlaceable* object() const;
    void menushown();      // the camera nudge, and the delete button's picture
    void camnudge();
    void showdelicon();
    bool tutorialholds() const;
    void keepclear();
    void autodrop();  // the timer runs while the object is carried
    mv::Task infolater();  // raises the menu above the open build bar while it shows

    mv::Vector2 base_;    // where the object last placed the menu
    mv::Vector2 placed_;  // where the menu was put last, raised from base_
};

}  // namespace miravel
