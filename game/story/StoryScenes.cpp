/*
 * Forwards to the static registration of each story class, so a new story scene joins the others
 * by adding its call here.
 */
#include "game/story/StoryScenes.h"

#include "game/story/Cutscene.h"
#include "game/story/EventCards.h"
#include "game/story/ObjectivesPanel.h"
#include "game/story/Permatutorial.h"
#include "game/story/Tutorial.h"

namespace miravel {

void register_story_scenes() {
    Tutorial::register_scene();
    Permatutorial::register_scene();
    Objectivespanel::register_scene();
    Events::register_scene();
    Cutscene::register_scenes();
}

}  // namespace miravel
