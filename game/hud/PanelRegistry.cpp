/*
 * Looks up HUD panels by name in one shared table and turns an entry into a named scene node. Each
 * lookup goes through find, so an entry written by add is seen by the next built or make. make
 * reports failure with a console line and nullptr, so its caller must check the result.
 */
#include "game/hud/PanelRegistry.h"

#include <map>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"

namespace miravel {

namespace {

std::map<std::string, PanelRegistry::Panel>& table() {
    // Being local to the function, the map is filled on the first call, so add also works from
    // another file's static initialisers.
    static std::map<std::string, PanelRegistry::Panel> panels{
        {"photocam", {"Photos/photocam", "Photocam"}},
        {"album", {"Photos/album", "Album"}},
        {"vurezado", {"Frogs/vurezado", "Vurezado"}},
        {"inventory", {"Inventory/Inventory", "Inventory"}},
        {"help", {"Tutorial/permatutorial", "Permatutorial"}},
        {"settings", {"UI/settings", "Settingspanel"}},
        {"sleep", {"UI/sleeppanel", "Sleeppanel"}},
        {"debug", {"Generators/debugpanel", "DebugPanel"}},
    };
    return panels;
}

}  // namespace

void PanelRegistry::add(const std::string& panel, const std::string& scene, const std::string& node) {
    table()[panel] = Panel{scene, node};
}

const PanelRegistry::Panel* PanelRegistry::find(const std::string& panel) {
    auto it = table().find(panel);
    // The pointer goes into the map itself; std::map keeps its elements in place, so adding other
    // panels leaves it valid.
    return it == table().end() ? nullptr : &it->second;
}

bool PanelRegistry::built(const std::string& panel) {
    const Panel* p = find(panel);
    return p && mv::SceneRegistry::has(p->scene);
}

std::unique_ptr<mv::Node> PanelRegistry::make(const std::string& panel, const std::string& opener) {
    const Panel* p = find(panel);
    if (!p) {
        mv::print_line(opener + ": no panel named " + panel);
        return nullptr;
    }
    std::unique_ptr<mv::Node> made;
    if (mv::SceneRegistry::has(p->scene)) made = mv::SceneRegistry::make(p->scene);
    // Covers both an unregistered key and a scene whose making returned null.
    if (!made) {
        mv::print_line(opener + ": the " + panel + " panel (" + p->scene + ") is not built yet");
        return nullptr;
    }
    made->set_name(p->node);
    return made;
}

}  // namespace miravel
