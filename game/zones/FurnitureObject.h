// A piece of furniture ("furniture"): the walls and floors of the build bar and every piece of
// the item table's furniture. It is carried, dropped, turned and written back like every
// placeable object; floors lie under furniture but not over other floors or obstacles, other
// pieces keep off obstacles. A piece is drawn as its body with up to three white mask layers
// tinted in its colours; frog seats take a jar on their insect spot; the first placement of a
// type grants its reputation once for the whole game.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/physics/Area2D.h"
#include "engine/render/Sprite.h"
#include "game/core/HostContracts.h"
#include "game/core/Placeable.h"

namespace miravel {

class FurnitureObject : public mv::Area2D, public IPlaceable, public IFrogHost {
public:
    static constexpr const char* wallpictures = "Objects/wall/";
    static constexpr const char* floorpictures = "Objects/floor/";
    static constexpr const char* piecepictures = "Furniture/images/";

    // What a frog seat or a single-production piece adds to itself once its type is known; the
    // scene file fills them in (the frog's own scene, the production sign).
    static std::function<std::unique_ptr<mv::Node>(const std::string& pose)> makefrogseat;
    static std::function<std::unique_ptr<mv::Node>()> makesingleprod;
    // The types whose place the photo camera can ask for.
    static bool photoquesttype(const std::string& type);

    explicit FurnitureObject(std::string name = "furniture");

    int64_t reputation = 0;
    int64_t singleprod = 0;
    int64_t value = 0;
    mv::Dictionary data;  // its coldata: "mask1", "mask2", "mask3"
    mv::Ref<mv::Node> mover;
    mv::Ref<mv::Node2D> topleft, bottomright;
    mv::Rect2 UIrect;  // where the photo camera looks for the piece, in screen pixels

    // Mask colours as the renderer takes them: six hex digits, "" for an unused mask.
    static std::string colortext(const mv::Variant& colour);
    // The number of masks three colours use: 3, 2 without the third, 1 without the second.
    static int maskcount(const std::string& c2, const std::string& c3);

    bool is_floor() const { return objecttype.find("floor") != std::string::npos; }
    bool is_wall() const { return objecttype.find("wall") != std::string::npos; }

    // ---- IPlaceable
    void setdata(const mv::Dictionary& objdata) override;
    void spawnVFX(mv::Vector2 origin, mv::Vector2 target) override;
    void objectselected() override;
    void checkoverlaps() override;
    void startmoving() override;
    void manualplace() override;
    void objectunselected() override;
    void updatedata() override;
    void setflip() override;
    void editorfrog() override;

    // ---- IFrogHost
    bool placeinsect(const std::string& jar) override;
    void eatinsect() override;
    void updateUIrect();

    // Hides the piece and frees it at the end of the frame (zone tear-down).
    void deletepiece();
    void updatecolors(const std::string& c1, const std::string& c2, const std::string& c3);
    void openinfo() override;
    void _on_WalkButton_pressed() {}

    // The picture, areas and menu marker of `objecttype` (again only when it changed).
    void applytype();

    void ready() override;

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    mv::Area2D* testarea();
    mv::Task entering();
    mv::Task selectlater();
    mv::Task flyin(mv::Vector2 origin, mv::Vector2 target);
    mv::Task feedfrog();
    void piecetype(const mv::Dictionary& item);
    void showreputation();

    mv::Ref<mv::Sprite> sprite_;
    mv::Ref<mv::Node2D> menuholder_, menupos_;
    mv::Ref<mv::Area2D> obstacle_;
    std::string applied_;
    double menuscale_ = 0.8;
    bool wallframes_ = false;  // the wall's picture has a frame for each side
    int masklayer_[4] = {-1, -1, -1, -1};  // the sprite layer of mask 1 to 3, -1 for none
};

}  // namespace miravel
