// The inventory panel `Game/UI/%Inventory`: what the player owns and has not placed. Plain
// items stack by type, each coloured piece keeps a slot of its own; the listing pages by 30
// slots. The jar tab counts the insect jars of the zone's kinds. A slot takes one unit out into
// the zone, where it flies in and is carried in edit mode; its recycle control throws one away.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "game/hud/HudParts.h"

namespace miravel {

// One slot of the panel (scene "Inventory/objectpanel").
class ObjectPanel : public mv::Button {
public:
    explicit ObjectPanel(std::string name = "objectpanel");

    std::string objecttype, objscene;
    int objidx = 0;
    mv::Dictionary objdata;  // handed to the world object: "data", "singleprod", "reputation"
    int quantity = 0;
    bool hasobject = false;
    bool jarslot = false;

    // Fills the slot; an empty `picture` empties it.
    void setdata(const std::string& picture, int idx, const std::string& scene, const std::string& type, int count,
                 const mv::Dictionary& data);
    void updatequantity();
    void displayfrog(bool on);
    void displaycolors(bool on);
    // Shows the piece's body with its masks tinted in the three colours.
    void updatecolors(const std::string& type, const std::string& c1, const std::string& c2, const std::string& c3);
    void fireflyjar();
    static bool bugjaravailable(const std::string& type);

    void _on_ObjectPanel_pressed();
    void _on_recycle_pressed();

    void ready() override;
};

class Inventory : public mv::Control, public IInventoryPanel {
public:
    static constexpr const char* scene = "Inventory/Inventory";
    static constexpr const char* slotscene = "Inventory/objectpanel";
    static void register_scene();

    explicit Inventory(std::string name = "Inventory");

    // A stack or a single coloured piece of the listing.
    struct Entry {
        std::string type;
        mv::Dictionary coldata;  // empty for plain items
        int count = 0;
    };

    int maxperpage = 30;
    std::vector<Entry> displayedinv;
    mv::Array insects;
    std::string currenttab = "furniture";
    mv::Array objecttorecycle;
    std::string filter = "none";
    int currentpage = 1, totalpages = 1;
    bool spawning = false;

    void activateinventory() override;
    void _CloseButton_pressed() override;
    void populateslots();
    void dragobject(const std::string& scene, const std::string& type, int index, const mv::Dictionary& data);
    void recycleobject(const std::string& type, const mv::Dictionary& data);
    void OKrecycle();
    void NOrecycle();
    void filter_pressed(const std::string& keyword);
    void pageless();
    void pagemore();
    void _on_furnituretab_pressed();
    void _on_bugjartab_pressed();
    void joypadsetup() {}
    static std::string allocateID(const mv::Array& list, const std::string& zone);

    // Normalises one colourable unit's coldata in place: colours as eight-digit hex text, and
    // "masknb" by its rule; a dictionary without "mask3" stays as it is.
    static void normalise(mv::Dictionary& coldata);
    // Removes one unit: the first of a plain type, or the first of the type with these colours.
    static bool removeunit(const std::string& type, const mv::Dictionary& slotdata);

    void ready() override;
    // The pad's buttons while the panel is up: B closes it, L and R change the tab, X throws
    // away the focused slot's unit.
    void input(const mv::InputEvent& ev) override;

private:
    void showpage();
    void fade(double to, double seconds);
    mv::Task pickup(mv::Ref<mv::Node> obj);
    std::vector<mv::Ref<ObjectPanel>> slots_, jarslots_;
};

}  // namespace miravel
