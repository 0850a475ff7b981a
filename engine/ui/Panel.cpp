/*
 * Paints a StyleBox from the control's own origin over its full size, and asks for a new layout
 * when a setter changes the minimum size.
 */
#include "engine/ui/Panel.h"

namespace mv {

Panel::Panel(std::string name) : Control(std::move(name)) {}

void Panel::set_style(const StyleBox& s) {
    style_ = s;
    update_minimum_size();
}

void Panel::draw_control(DrawContext& ctx) { style_.draw(ctx, Rect2(Vector2(), get_size())); }

NinePatchRect::NinePatchRect(std::string name) : Control(std::move(name)) {
    // The kind is fixed here; the setters only adjust the texture box's parts.
    style_.kind = StyleBox::Kind::Texture;
}

void NinePatchRect::set_patch_margin(Side side, double v) {
    style_.patch_margin[side] = v;
    update_minimum_size();
}

void NinePatchRect::set_patch_margins(double left, double top, double right, double bottom) {
    style_.patch_margin[SIDE_LEFT] = left;
    style_.patch_margin[SIDE_TOP] = top;
    style_.patch_margin[SIDE_RIGHT] = right;
    style_.patch_margin[SIDE_BOTTOM] = bottom;
    update_minimum_size();
}

Vector2 NinePatchRect::get_minimum_size() const {
    // Margins of 8 left, 8 right, 4 top and 6 bottom give {16, 10}; any smaller and opposite
    // margins would overlap.
    return {style_.patch_margin[SIDE_LEFT] + style_.patch_margin[SIDE_RIGHT],
            style_.patch_margin[SIDE_TOP] + style_.patch_margin[SIDE_BOTTOM]};
}

void NinePatchRect::draw_control(DrawContext& ctx) { style_.draw(ctx, Rect2(Vector2(), get_size())); }

}  // namespace mv
