// Every scene of the game, registered under its key before the first one opens.
#include "engine/core/SceneBuilder.h"
#include "game/app/App.h"
#include "game/app/Introscene.h"
#include "game/app/TitleScene.h"
#include "game/app/Trailerplayer.h"
#include "game/buildings/BuildingScenes.h"
#include "game/buildings/KitchenPanel.h"
#include "game/hud/NoticeScenes.h"
#include "game/story/StoryScenes.h"
#include "game/hud/HUD.h"
#include "game/hud/MiniTutorial.h"
#include "game/app/GameScene.h"
#include "game/frogs/FrogImage.h"
#include "game/frogs/Vurezado.h"
#include "game/frogs/WorldFrog.h"
#include "game/zones/AchievementCard.h"
#include "game/zones/GridDraw.h"
#include "game/zones/Ground.h"
#include "game/zones/Weed.h"
#include "game/zones/Insect.h"
#include "game/zones/FlowerBox.h"
#include "game/zones/InsectJar.h"
#include "game/zones/Inventory.h"
#include "game/zones/Lights.h"
#include "game/zones/ObjectInfo.h"
#include "game/zones/ObjectMenu.h"
#include "game/zones/ObjectMover.h"
#include "game/zones/ObjectScenes.h"
#include "game/publishing/PublishingPanels.h"

namespace miravel {

// Each call files one scene, or a family of them, in the registry by key, and later scene changes
// look that key up. A new scene therefore needs its call here, ahead of the call of any scene that
// seats it as a child.
void register_game_scenes() {
    using namespace mv;
    Titlescreen::register_scene();
    // The title opens the intro by the text "Cutscenes/introscene" after a confirmed new game, so
    // the key registered by this call has to be that same text.
    Introscene::register_scene();
    // The title's Trailer button passes this class's own key constant to the scene change, so the
    // two stay in step if the key is renamed.
    Trailerplayer::register_scene();
    GridDraw::register_scene();
    ObjectMover::register_scene();
    ObjectMenu::register_scene();
    ObjectInfo::register_scene();
    Lights::register_scene();
    register_story_scenes();
    WorldFrog::register_scene();  // before the hosts that seat it
    register_wetland_scenes();
    register_ground_scenes();
    Weed::register_scene();
    Insect::register_scene();
    InsectJar::register_scene();
    register_furniture_scenes();
    Inventory::register_scene();  // before the HUD that holds it
    FlowerBox::register_scene();
    register_building_scenes();
    HUD::register_scene();
    MiniTutorial::register_scene();  // before the popup queue that holds it
    // Continue on the title leads here through GameScene::kSceneKey; by this point the HUD and the
    // mini-tutorial are registered.
    GameScene::register_scene();
    AchievementCard::register_scene();
    register_notice_scenes();
    FrogPanel::register_scene();
    KitchenPanel::register_scene();
    Vurezado::register_scene();
    register_publishing_scenes();
}

}  // namespace miravel
