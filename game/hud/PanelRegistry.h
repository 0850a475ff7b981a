// The panels that the HUD's buttons open, by the name the openers use: which scene makes each
// and the node name others look for once it is open ("Album", "Vurezado", ...). A panel is
// built when its scene key is registered in SceneRegistry; until then its opener says so on
// the console and leaves the game as it was.
//
// A new panel only registers its scene under the key listed here:
//     SceneRegistry::add("Photos/album", node<Album>("Album")...);
// A panel kept under another key, or one the table does not list yet, adds itself first:
//     PanelRegistry::add("album", "Photos/album2", "Album");
#pragma once

#include <memory>
#include <string>

namespace mv {
class Node;
}

namespace miravel {

class PanelRegistry {
public:
    struct Panel {
        std::string scene;  // key in SceneRegistry
        std::string node;   // the name of its root once it is open
    };

    // Adds or replaces the entry of `panel`.
    static void add(const std::string& panel, const std::string& scene, const std::string& node);
    // nullptr for a name the table does not hold.
    static const Panel* find(const std::string& panel);
    // The panel's scene is registered.
    static bool built(const std::string& panel);
    // A fresh panel whose root carries its node name; nullptr with one console line (naming
    // `opener`) when its scene is not built yet.
    static std::unique_ptr<mv::Node> make(const std::string& panel, const std::string& opener);
};

}  // namespace miravel
