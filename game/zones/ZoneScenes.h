// The scenes each zone is made of, registered under "<folder><scene>": "Homezone/deco",
// "Homezone/landscape", "Billabong/landscape", "Mangrove/landscape" (the "<folder>utilities"
// with the buildings come with the buildings). Their roots are in the group "zonefolder";
// a utilities root is named "Utilities" and holds the buildings, "Spawnpoint" and
// "Shop/walktopos"; the Billabong's and the Mangrove's landscapes hold their background "BG",
// the home landscape its closed areas "closedzones/closedzone1" and "closedzone2".
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/SceneBuilder.h"
#include "engine/render/Sprite.h"

namespace miravel {

struct ZoneScenes {
    // The ground picture of a zone, laid under everything at Level/BG/BGshader.
    static std::string groundpicture(const std::string& zone);
    // Grounds are drawn at half size: placed and scaled to cover the zone.
    static void placeground(mv::Sprite& ground);
    // A half-size ground piece whose picture starts at `origin` of the zone.
    static void placepiece(mv::Sprite& piece, mv::Vector2 origin);
    // The home-only ground pieces of the game scene: "PathBG", "wetlandBG1", "wetlandBG2".
    static std::vector<mv::NodeSpec> homepieces();
    // "saving" with its animation player "animator" (animation "saving").
    static mv::NodeSpec savingindicator();

    static void register_scenes();

    // ---- parts the zone declarations share
    // A picture of Zones/Props standing somewhere in a zone.
    struct Placed {
        const char* picture;
        double x, y;
        bool flip;
    };
    static std::string proppicture(const std::string& name) { return "Zones/Props/" + name + ".png"; }
    // Standing pictures, named after their picture and their place in the list.
    static std::vector<mv::NodeSpec> props(std::span<const Placed> list);
    // A landscape with its background "BG" (a half-size picture from the zone's corner).
    static mv::NodeSpec landscape(const std::string& background, std::span<const Placed> scenery);
    // A standing picture whose foot is on `pos`, with its soft shadow.
    static mv::Spec<mv::Sprite> prop(const std::string& name, const std::string& picture, mv::Vector2 pos,
                                     bool flip = false);
    // A flat picture centred on `pos` (ground decoration).
    static mv::Spec<mv::Sprite> flat(const std::string& name, const std::string& picture, mv::Vector2 pos,
                                     double scale = 1.0);
    static mv::NodeSpec building(const std::string& name, const std::string& picture, mv::Vector2 pos,
                                 mv::Vector2 click, std::vector<mv::NodeSpec> children = {});
    static mv::NodeSpec marker(const std::string& name, mv::Vector2 pos);

    static void register_home();
    static void register_billabong();
    static void register_mangrove();
};

}  // namespace miravel
