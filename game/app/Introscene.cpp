#include "game/app/Introscene.h"

#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/core/GameState.h"
#include "game/hud/Loadscreen.h"
#include "game/hud/NoticeStyle.h"

namespace miravel {

Introscene::Introscene() : mv::Control("introscene") {}

void Introscene::ready() {
    notice::fill(*this, mv::MouseFilter::Stop);
    if (auto* curtain = get_node_as<mv::Control>("Fader")) Loadscreen::place_frog(*curtain);
    start(run());
}

mv::Task Introscene::run() {
    co_await mv::physics_frames(1);
    erasealldata();
    ministart();
    startgame();
}

void Introscene::erasealldata() { miravel::erasealldata(gamestate()); }

void Introscene::ministart() { miravel::ministart(gamestate()); }

void Introscene::startgame() {
    gamestate().gamestatus = "game";
    if (mv::SceneTree* tree = get_tree()) tree->change_scene_to(GameScene::kSceneKey);
}

void Introscene::register_scene() {
    using namespace mv;
    SceneRegistry::add(kSceneKey, node<Introscene>("introscene").children(Loadscreen::cover("Fader")));
}

}  // namespace miravel
