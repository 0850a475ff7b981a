// CPU-side RGBA8 picture: load/save (PNG, JPEG), crop, Lanczos resize, pixel access, blits.
// Pixels are stored row by row, 4 bytes each in R, G, B, A order, not premultiplied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Transform2D.h"

struct SDL_Surface;

namespace mv {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color(0, 0, 0, 0));
    static Image create(int width, int height, Color fill = Color(0, 0, 0, 0)) {
        return Image(width, height, fill);
    }

    // ---- IO. Failures print one console line and give an empty image (and `ok` false).
    // The bytes' magic decides the codec: PNG, JPEG, else whatever SDL_image recognises.
    static Image load(const std::string& path, bool* ok = nullptr);
    static Image load_from_memory(const uint8_t* data, size_t size, bool* ok = nullptr);
    static Image load_from_memory(const std::vector<uint8_t>& bytes, bool* ok = nullptr) {
        return load_from_memory(bytes.data(), bytes.size(), ok);
    }
    bool save_png(const std::string& path) const;
    bool save_jpg(const std::string& path, int quality = 90) const;  // quality 1..100
    std::vector<uint8_t> to_png_bytes() const;                       // empty on failure
    std::vector<uint8_t> to_jpg_bytes(int quality = 90) const;

    // ---- shape
    int width() const { return w_; }
    int height() const { return h_; }
    Vector2 size() const { return Vector2(w_, h_); }
    bool empty() const { return w_ == 0 || h_ == 0; }
    uint8_t* data() { return px_.data(); }
    const uint8_t* data() const { return px_.data(); }
    int pitch() const { return w_ * 4; }
    size_t byte_size() const { return px_.size(); }

    // ---- pixels; reads outside give transparent black, writes outside are ignored.
    Color get_pixel(int x, int y) const;
    void set_pixel(int x, int y, Color c);
    uint32_t get_rgba(int x, int y) const;  // 0xRRGGBBAA
    void set_rgba(int x, int y, uint32_t rgba);
    void fill(Color c);
    void fill_rect(int x, int y, int w, int h, Color c);  // replaces, no blending

    // ---- derived pictures
    Image crop(int x, int y, int w, int h) const;  // clipped to the picture
    // Lanczos (a = 3) resampling, done separably on alpha-premultiplied values so the edges of
    // transparent areas do not bleed dark.
    Image resized(int width, int height) const;
    Image flipped_x() const;
    Image flipped_y() const;

    // ---- compositing
    // Copies src (or a part of it) to (x, y), replacing pixels.
    void blit(const Image& src, int x, int y);
    void blit_rect(const Image& src, int sx, int sy, int sw, int sh, int x, int y);
    // Source-over alpha blending of src at (x, y), with an optional tint multiplied in.
    void blend(const Image& src, int x, int y, Color modulate = Color(1, 1, 1, 1));
    // Painted disc with a soft edge (`hardness` 1 = crisp), blended source-over.
    void draw_circle(double cx, double cy, double radius, Color c, double hardness = 1.0);
    void draw_line(double x0, double y0, double x1, double y1, double radius, Color c);

    // Mean of each channel over the whole picture (0..1); handy for checks.
    Color average() const;

    bool operator==(const Image& o) const { return w_ == o.w_ && h_ == o.h_ && px_ == o.px_; }

    // ---- SDL interop (engine use)
    SDL_Surface* to_surface() const;  // new ABGR8888 (RGBA byte order) surface; caller frees
    static Image from_surface(SDL_Surface* s);  // any format; the surface is not freed

private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> px_;
};

}  // namespace mv
