// What the HUD asks of the panels and story nodes that live beside it. Each is looked up by
// its node path when needed; a node that is not there (or not of this kind) is skipped.
#pragma once

namespace miravel {

// The inventory panel `Game/UI/%Inventory`.
class IInventoryPanel {
public:
    virtual ~IInventoryPanel() = default;
    virtual void _CloseButton_pressed() = 0;
    // Shows the panel (the HUD's inventory button).
    virtual void activateinventory() {}
};

// The settings panel's child `BG`, told that the game (not the title screen) opened it.
class ISettingsPanel {
public:
    virtual ~ISettingsPanel() = default;
    virtual void callfromgame() = 0;
};

// The clock `Game/UI/%Time`, which holds the claim of a met objective.
class IClockPanel {
public:
    virtual ~IClockPanel() = default;
    virtual void achievementbutton() = 0;
};

// The step tutorial's events node `Game/UIpopups/Tutorial/TutoEvents`.
class ITutoEvents {
public:
    virtual ~ITutoEvents() = default;
    virtual void editorover() = 0;
    virtual void pondclicked() = 0;
};

}  // namespace miravel
