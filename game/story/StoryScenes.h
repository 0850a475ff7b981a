// Registers the story's scenes: the tip pop-up, the help book, the objectives panel, the event card and the cutscenes.
#pragma once

namespace miravel {
void register_story_scenes();
}
