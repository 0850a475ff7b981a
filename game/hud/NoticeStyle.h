// What the notices and small screens share: how a press is read (a left mouse press or a
// named action, when the input map has it) and the flat colour cover behind full screens.
#pragma once

#include "engine/input/InputEvent.h"
#include "engine/ui/Control.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"

namespace miravel::notice {

bool left_press(const mv::InputEvent& ev);  // "leftclick", or a plain left mouse press
bool action_pressed(const mv::InputEvent& ev, const char* action);
bool action_released(const mv::InputEvent& ev, const char* action);
bool key_press(const mv::InputEvent& ev);

// Stretched over the whole window (or its parent), taking clicks or letting them through.
void fill(mv::Control& c, mv::MouseFilter filter = mv::MouseFilter::Ignore);
// A full-window flat cover in `c`; the ink shade behind a notice.
void cover(mv::Panel& p, mv::Color c);
void shade(mv::Panel& p);
// A picture over the whole window, drawn to its size.
void backdrop(mv::TextureRect& r, const char* res_path);
// A picture that keeps its proportions inside `size`, centred in its row.
void picture(mv::TextureRect& r, const char* res_path, mv::Vector2 size);
// A sun-yellow button with a translated label.
void action_button(mv::Button& b, const char* key, mv::Vector2 size);
// A translated line in ink, centred.
void line(mv::Label& l, int size, bool bold = false);
// Scales `c` by the window's stretch about its centre.
void stretch(mv::Control& c);

}  // namespace miravel::notice
