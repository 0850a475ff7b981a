// A pond or a plant of a zone ("wetlandobject"): stands on a placement grid, is carried and
// dropped by the editor, and moves through three water stages (0 dry, 1 half, 2 watered) by
// the ponds around it; a watered plant's record ripens on the production tick. A pond with a
// child "Frog" is also a frog host.
//
// One scene per kind (WetlandScenes.cpp); the object reads its pictures, areas and grid
// points from its `objecttype` when it enters the scene (the spawner and the build bar set
// the type first), or at the first setdata for a creator that sets it later.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/physics/Area2D.h"
#include "engine/render/Sprite.h"
#include "game/core/HostContracts.h"
#include "game/core/Placeable.h"
#include "game/zones/GridSystem.h"

namespace miravel {

class WetlandObject : public mv::Area2D, public IPlaceable, public IFrogHost {
public:
    static constexpr double statetime = 2.0;   // the state timer's period
    static constexpr double watertime = 2.0;   // one water step
    static constexpr double fadetime = 0.3;    // each half of the frame transition
    static constexpr const char* pondpictures = "Wetlands/Objects/pond/";
    static constexpr const char* plantpictures = "Wetlands/Objects/plant/";

    explicit WetlandObject(std::string name = "pond");

    bool waternear = false;
    bool watered = false;
    double harvesttimer = 0.0;
    int64_t value = 0;
    bool hasinsect = false;
    bool hasanimal = false;
    std::vector<mv::Vector2> gridpoints;
    mv::Ref<mv::Node> mover;
    mv::Ref<mv::Node2D> topleft, bottomright;

    bool is_pond() const { return objecttype.find("pond") != std::string::npos; }
    int waterstage() const { return stage_; }

    // ---- IPlaceable
    void setdata(const mv::Dictionary& data) override;
    void spawnVFX(mv::Vector2 origin, mv::Vector2 target) override;
    void objectselected() override;
    void checkoverlaps() override;
    void startmoving() override;
    void manualplace() override;
    void objectunselected() override;
    void updatedata() override;
    void setflip() override;
    void editorfrog() override;

    // ---- IFrogHost: a jar dropped on the pond's frog seat, and its frog eating it
    bool placeinsect(const std::string& jar) override;
    void eatinsect() override;
    static constexpr double feedwait = 1.0;  // a laid jar is offered to the frog this much later

    // ---- its own
    void setgridpoints();
    void openinfo() override;
    void checkbrownspots();
    void waterstatus();
    void changewaterstatus();
    void harveststatus();
    void _on_WalkButton_pressed();
    // A frog, an insect or an animal on it leaves (picked up, or merged away).
    void visitorsleave();
    // The water stage and its frame at once, without the fade (a merged megapond).
    void setwaterstage(int stage);

    // Pictures, areas and grid points for `objecttype` (again only when the type changed).
    void applytype();

    void ready() override;

    // Fields by name, for the scene builder and tools: "objecttype", "placed", "watered", ...
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    // The water and obstacle tests look through this area.
    mv::Area2D* testarea();
    bool overlaps_group(const char* group);
    bool nearwater();
    void frametransition(int frame);
    void shownowater(bool on);
    void setlilies(bool on);
    mv::Task entering();
    mv::Task initialwaterstatus();
    mv::Task checklater(double seconds);
    mv::Task placelater();
    mv::Task flyin(mv::Vector2 origin, mv::Vector2 target);
    void createstatetimer();
    mv::Vector2 jarspot() const;
    void showjar();
    void writerecord(bool restart);

    mv::Ref<mv::Sprite> sprite_;
    mv::Ref<mv::Node2D> menuholder_, menupos_;
    mv::Ref<mv::Node> gridcells_, gridholder_;
    mv::Ref<mv::Area2D> obstacle_, waterspot_;
    mv::Ref<mv::Timer> watertimer_, statemachine_;
    mv::Ref<mv::Node2D> nowater_, walktopos_, insectpos_, frog_;
    mv::Ref<mv::Tween> fade_;
    std::string applied_;
    int stage_ = 0;
    bool lifted_ = false;
    bool waterlinked_ = false;
    double menuscale_ = 0.8;
};

}  // namespace miravel
