// The title scene's root. The menu, the save check and the login wait come with the
// title screen itself; until then it is an empty screen in the game's colours.
#include "engine/core/SceneBuilder.h"
#include "game/core/App.h"
#include "game/core/GameScene.h"
#include "game/zones/GridDraw.h"

namespace miravel {

void register_game_scenes() {
    using namespace mv;
    SceneRegistry::add("Titlescreen", node<Node>("Titlescreen"));
    GridDraw::register_scene();
    GameScene::register_scene();
}

}  // namespace miravel
