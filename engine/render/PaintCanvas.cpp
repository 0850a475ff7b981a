/*
 * Each method edits or replaces the texture's image in place and then raises version_ by one,
 * whether or not a pixel really changed, so a holder of version() learns that something may be
 * new.
 */
#include "engine/render/PaintCanvas.h"

namespace mv {

// Sizes below 1 are raised to 1: 0 x 5 gives a 1 x 5 picture.
PaintCanvas::PaintCanvas(int width, int height, Color fill)
    : tex_(Texture::from_image(Image(std::max(width, 1), std::max(height, 1), fill))) {}

void PaintCanvas::set_pixel(int x, int y, Color c) {
    tex_->edit_image().set_pixel(x, y, c);
    ++version_;
}

void PaintCanvas::brush(Vector2 at, double radius, Color c, double hardness) {
    tex_->edit_image().draw_circle(at.x, at.y, radius, c, hardness);
    ++version_;
}

void PaintCanvas::stroke(Vector2 from, Vector2 to, double radius, Color c) {
    tex_->edit_image().draw_line(from.x, from.y, to.x, to.y, radius, c);
    ++version_;
}

void PaintCanvas::fill(Color c) {
    tex_->edit_image().fill(c);
    ++version_;
}

void PaintCanvas::blend_image(const Image& img, int x, int y) {
    tex_->edit_image().blend(img, x, y);
    ++version_;
}

void PaintCanvas::set_image(const Image& img) {
    tex_->set_image(img);
    ++version_;
}

}  // namespace mv
