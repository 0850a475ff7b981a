// Panel: a style box over the whole rect (flat colour or nine-patch).
// NinePatchRect: a texture whose margins keep their size while the middle stretches.
#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/StyleBox.h"

namespace mv {

class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel");
    const StyleBox& get_style() const { return style_; }
    void set_style(const StyleBox& s);
    Vector2 get_minimum_size() const override { return style_.get_minimum_size(); }
    void draw_control(DrawContext& ctx) override;

private:
    StyleBox style_;
};

class NinePatchRect : public Control {
public:
    explicit NinePatchRect(std::string name = "NinePatchRect");
    TextureRef get_texture() const { return style_.texture; }
    void set_texture(TextureRef tex) { style_.texture = std::move(tex); }
    Rect2 get_region_rect() const { return style_.region; }
    void set_region_rect(const Rect2& r) { style_.region = r; }
    double get_patch_margin(Side side) const { return style_.patch_margin[side]; }
    void set_patch_margin(Side side, double v);
    void set_patch_margins(double left, double top, double right, double bottom);
    bool is_draw_center_enabled() const { return style_.draw_center; }
    void set_draw_center(bool on) { style_.draw_center = on; }
    Vector2 get_minimum_size() const override;
    void draw_control(DrawContext& ctx) override;

private:
    StyleBox style_;
};

}  // namespace mv
