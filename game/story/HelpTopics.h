// The help book's topics in menu order, built anew at each opening so the page counts follow
// the techs owned then.
//
// helptopic: {"name", "slides" (pages), "text" (one translation key a page; the text reads
// "lead//title//page text"), "images" (one picture of Tutorial/Images a page), "tech" (the tech
// the menu entry needs, "" for none)}
#pragma once

#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace miravel {

// The 18 topic keys in menu order.
const std::vector<std::string>& tutoelements();
// One record per key of `tutoelements`, by the techs in `tech`.
mv::Array build_helpcontent(const mv::Array& tech);
// The parts of a page's translated text: lead, title and page text ("" when missing).
std::string help_title(const std::string& text);
std::string help_body(const std::string& text);

}  // namespace miravel
