// The workshops of the three zones as buildings: each differs from the plain building in
// its gate, its characters and the pictures the story gives it.
#pragma once

#include <string>

#include "game/buildings/ProductionBuilding.h"

namespace miravel {

// The solar-cooker kitchen of the home map.
class WetlandsKitchen : public ProductionBuilding, public ITutorialTarget {
public:
    explicit WetlandsKitchen(std::string name = "Kitchen");
    void tutorialevent() override;

protected:
    bool gateafter() override;
    void afterwalk() override;
};

// The papermill: closed until Jon opens it.
class Papermill : public ProductionBuilding {
public:
    static constexpr const char* kClosed = "Wetlands/Buildings/Papermill/images/closedmill.png";
    static constexpr const char* kOpen = "Wetlands/Buildings/Papermill/images/extendedmill.png";

    explicit Papermill(std::string name = "Papermill");
    void showjon(bool on);
    void hidemill();
    void showmill();
    void firstencounter();

protected:
    bool clickgate(const mv::InputEventMouseButton& ev) override;
    void onenter() override;
    void idlemove() override;
};

// The basketry of the Billabong: dark until Jen arrives; her photo quest board hangs beside it.
class Basketry : public ProductionBuilding {
public:
    static constexpr const char* kLit = "Billabong/buildings/basketrybong/images/basketry.png";

    explicit Basketry(std::string name = "Basketry");
    std::string jenlook = "left";

    void objectselected() override;
    void jenappears();
    void photoboard();
    void openphotoboard();
    void _on_photoboard_gui_input(const mv::InputEvent& ev);

protected:
    bool clickgate(const mv::InputEventMouseButton& ev) override;
    void onenter() override;
    void idlemove() override;
};

// The Billabong kitchen, Liam's, with his dog.
class BongKitchen : public ProductionBuilding {
public:
    explicit BongKitchen(std::string name = "Kitchen");

protected:
    bool gatebefore() override;
    void onenter() override;
    void idlemove() override;
};

// The batik workshop of the Mangrove: Bulan's, open with the tech "batik".
class Batikshop : public ProductionBuilding {
public:
    static constexpr const char* kOpen = "Mangrove/buildings/grovebatik/images/batik.png";

    explicit Batikshop(std::string name = "Batikshop");
    void checkbulan();

protected:
    bool clickgate(const mv::InputEventMouseButton& ev) override;
    bool gatebefore() override;
    void onenter() override;
};

}  // namespace miravel
