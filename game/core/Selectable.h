// What a clickable thing of a zone offers the click arbitration (gamestate.objectselection).
// Objects report a click with gamestate().objectselection(this-node); the one that wins
// gets objectselected(). These are mixins: the object is also an mv::Node of some kind.
#pragma once

namespace miravel {

class ISelectable {
public:
    virtual ~ISelectable() = default;
    // The object won a click.
    virtual void objectselected() = 0;
};

// An insect sign (group "insectsign") is caught rather than selected.
class IInsectSign {
public:
    virtual ~IInsectSign() = default;
    virtual void closeinsect() = 0;
    // The photo camera opened: the sign makes way for the picture.
    virtual void cameraON() {}
};

// A building the classic tutorial points at: it pulses until the player opens it.
class ITutorialTarget {
public:
    virtual ~ITutorialTarget() = default;
    virtual void tutorialevent() = 0;
};

// The nettle grinder beside the Wetlands shack, switched by the tech "nettles".
class INettleGrinder {
public:
    virtual ~INettleGrinder() = default;
    virtual void grinderON() = 0;
    virtual void grinderOFF() = 0;
};

}  // namespace miravel
