// Registers the popup queue, the notices and the small screens under their scene keys.
#pragma once

namespace miravel {
void register_notice_scenes();
}
