// What the game core asks of the HUD at "Game/UI" when panels and dialogues open over it.
#pragma once

#include <limits>
#include <string_view>

namespace mv {
class Node;
}

namespace miravel {

class GameState;
class IHudGate;

// A node of the running tree by absolute path ("Game/UI"); null without a tree or node.
mv::Node* game_node(const GameState& gs, std::string_view path);
// The HUD at "Game/UI", when there is one.
IHudGate* game_hud(const GameState& gs);

class IHudGate {
public:
    virtual ~IHudGate() = default;
    // `darken` is handed on; the HUD does not use it.
    virtual void disactivateUI(bool darken) = 0;
    virtual void activateUI() = 0;
    // Off from a panel's opening until 0.2 s after its close: a click then is not the world's.
    virtual bool uiactive() const { return true; }
    // Shows or hides the help and options buttons.
    virtual void settingsmenu(bool on) = 0;
    // The pad focus list of the build-bar slots; its "isactive" property hands the pad focus.
    virtual mv::Node* joybuildmenu() const { return nullptr; }
    // The full-screen click catcher under tips that block the screen; it hides the help and
    // options buttons while it shows. A HUD without one ignores these.
    virtual void screenclickerON() {}
    virtual void screenclickerOFF() {}
    // Whether the action menu holds the pad focus, and the pad's way of closing it.
    virtual bool padactionmenuactive() const { return false; }
    virtual void triggeractionmenu() {}
    // The window row below which the HUD covers the world at the bottom: the top of the open
    // build bar. Menus in the world keep their buttons above it.
    virtual double clearbottom() const { return std::numeric_limits<double>::infinity(); }
};

}  // namespace miravel
