/*
 * Casts plain Node pointers to the drawable kinds the game shows, hides or gives a picture, and
 * answers false after one console line when the cast fails.
 */
#include "game/core/NodeLookup.h"

#include "engine/render/CanvasItem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"

namespace miravel {

namespace {
void wrong_kind(const mv::Node* node, const char* who, const char* needs) {
    if (!node) mv::print_line(std::string(who) + ": a missing node cannot " + needs);
    else mv::print_line(std::string(who) + ": " + node->name() + " cannot " + needs);
}
}  // namespace

bool show_picture(mv::Node* node, const std::string& res_path, const char* who) {
    // A dynamic_cast of a null pointer gives null, so a missing node falls through all three tests
    // to wrong_kind, which words its line for that case.
    if (auto* b = dynamic_cast<mv::TextureButton*>(node)) b->set_normal_texture(mv::Texture::load(res_path));
    else if (auto* t = dynamic_cast<mv::TextureRect*>(node)) t->set_texture(mv::Texture::load(res_path));
    else if (auto* s = dynamic_cast<mv::Sprite*>(node)) s->set_texture_path(res_path);
    else return wrong_kind(node, who, "show a picture"), false;
    return true;
}

bool set_shown(mv::Node* node, bool on, const char* who) {
    auto* item = dynamic_cast<mv::CanvasItem*>(node);
    // The comma runs the void report first and then yields false.
    if (!item) return wrong_kind(node, who, "be shown or hidden"), false;
    item->set_visible(on);
    return true;
}

}  // namespace miravel
