// Registers the story's scenes: the tip pop-up, the help book and the objectives panel.
#pragma once

namespace miravel {
void register_story_scenes();
}
