// A picture painted on the CPU (pixels, brush discs, strokes) and shown as a texture; the
// texture uploads the changes before it is next drawn. Put texture() on a Sprite or TextureRect.
#pragma once

#include "engine/render/Texture.h"

namespace mv {

class PaintCanvas {
public:
    PaintCanvas(int width, int height, Color fill = Color(0, 0, 0, 0));

    int width() const { return tex_->width(); }
    int height() const { return tex_->height(); }
    const Image& image() const { return tex_->image(); }
    const TextureRef& texture() const { return tex_; }
    uint64_t version() const { return version_; }  // counts changes

    Color get_pixel(int x, int y) const { return image().get_pixel(x, y); }
    void set_pixel(int x, int y, Color c);
    // Soft-edged disc blended over the picture; hardness 1 = crisp edge.
    void brush(Vector2 at, double radius, Color c, double hardness = 1.0);
    void stroke(Vector2 from, Vector2 to, double radius, Color c);
    void fill(Color c);
    void clear() { fill(Color(0, 0, 0, 0)); }
    void blend_image(const Image& img, int x, int y);
    // Replaces the whole picture (the size may change).
    void set_image(const Image& img);

private:
    TextureRef tex_;
    uint64_t version_ = 0;
};

}  // namespace mv
