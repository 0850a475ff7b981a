// The HUD's look in one place: the palette's interface colours, number labels and the round
// picture buttons whose four states come from UI/hud/<glyph>[_hover|_pressed|_disabled].png.
#pragma once

#include <string>

#include "engine/core/Variant.h"

namespace mv {
class Label;
class TextureButton;
class TextureRect;
}  // namespace mv

namespace miravel::hudstyle {

mv::Color ink();
mv::Color refuse();
mv::Color edge();
mv::Color highlight();

// Ink, bold, centred; numbers that count are never translated.
void number_label(mv::Label& l, int px);
// Ink text through a translation key.
void text_label(mv::Label& l, int px, const std::string& key);
// The four state pictures of a round HUD button, shown at `size` design pixels.
void round_button(mv::TextureButton& b, const std::string& glyph, double size);
// A picture fitted into its rect.
void fitted_picture(mv::TextureRect& t, const std::string& path, double size);

}  // namespace miravel::hudstyle
