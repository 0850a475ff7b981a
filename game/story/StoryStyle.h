// The look shared by the story's panels (tips, help book, objectives): cream paper with a
// soft edge and reed sprigs in the corners, ink text, sun-yellow buttons.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureButton.h"

namespace miravel::story_style {

inline const mv::Color kCream(0xFB / 255.0, 0xF3 / 255.0, 0xE4 / 255.0);
inline const mv::Color kEdge(0xC9 / 255.0, 0xA9 / 255.0, 0x7A / 255.0);
inline const mv::Color kInk(0x3B / 255.0, 0x2F / 255.0, 0x2A / 255.0);
inline const mv::Color kSun(0xF6 / 255.0, 0xC8 / 255.0, 0x5F / 255.0);
inline const mv::Color kLeaf(0x4C / 255.0, 0x8C / 255.0, 0x4A / 255.0);
inline constexpr double kTipWidth = 620;

mv::Color darker(mv::Color c, double by);
// The paper of every story panel, a nine-patch that scales without seams.
mv::StyleBox paper(double margin = 30);
void paper_panel(mv::PanelContainer& p);
void column(mv::VBoxContainer& c);
void body_text(mv::Label& l);   // already translated text, wrapped
void title_text(mv::Label& l);  // already translated, bold
void note_text(mv::Label& l);   // a translation key, small and soft
// A rounded sun-yellow button: pressed looks 2 px down and darker, disabled greys.
void sun_button(mv::Button& b);
// A quiet cream button for lists of entries.
void list_button(mv::Button& b);

}  // namespace miravel::story_style
