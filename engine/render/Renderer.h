// One renderer interface over two SDL2 backends that share every drawing path:
//  - window: SDL_CreateWindow + SDL_CreateRenderer (accelerated when present, else software);
//  - software target: SDL_CreateSoftwareRenderer on an RGBA surface, needing no video driver
//    (headless runs, tests, screenshots).
// Draw requests are queued during a frame and batched: consecutive triangles with the same
// texture, blend mode, clip and target go out as one SDL_RenderGeometry call.
// Coordinates given to the renderer are output pixels after the caller's transform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/Transform2D.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

namespace mv {

enum class BlendMode : uint8_t {
    Alpha,     // source over (default)
    Add,       // light glows
    Multiply,  // colour filters (night)
    None,      // replace, alpha included
};

// Same layout as SDL_Vertex: position, colour, texture coordinate (0..1).
struct Vertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// A vertex at `p` with colour `c` (channels clamped to 0..1) and texture coordinate (u, v).
Vertex make_vertex(Vector2 p, Color c, double u = 0, double v = 0);

class Renderer {
public:
    // Window backend; nullptr (and a console line) when no window can be made.
    static std::unique_ptr<Renderer> create_window(const std::string& title, int width, int height,
                                                   bool resizable = true, bool vsync = true);
    // Window-less backend drawing into memory; works without SDL_Init(SDL_INIT_VIDEO).
    static std::unique_ptr<Renderer> create_software(int width, int height);
    // The same, kept apart: it never becomes current(), so an offscreen view drawing with it
    // leaves the screen's renderer in place (and outliving it does not make it the current one).
    static std::unique_ptr<Renderer> create_private_software(int width, int height);

    // The renderer most recently made (or made current) and still alive.
    static Renderer* current();
    void make_current();

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool is_software_target() const { return window_ == nullptr; }
    // A driver of its own holds every uploaded picture (GPU or GL rasteriser); SDL's software
    // rasteriser reads the pictures' CPU copies as well.
    bool driver_keeps_pixels() const { return !software_; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdl() const { return renderer_; }

    // Output size in pixels: the window's pixel size (it follows resizes), or the surface size.
    int width() const;
    int height() const;
    Vector2 get_size() const { return Vector2(width(), height()); }
    // Software target: a new surface of that size. Window: resizes the window.
    void set_size(int width, int height);

    // ---- frame
    void begin_frame(Color clear = Color(0, 0, 0, 1));
    void flush();      // submits what is queued
    void end_frame();  // flush and close the frame's counters; does not present
    void present();    // window: shows the frame (keeps a copy first if keep_last_frame); software: no-op
    // Batches the last frame submitted: one SDL_RenderGeometry each (on the software rasteriser
    // a run of upright sprite quads goes out as texture copies, still one batch), one line call
    // each for one-pixel lines there.
    int draw_calls() const { return last_draw_calls_; }
    size_t triangles() const { return last_triangles_; }
    int frame_draw_calls() const { return draw_calls_; }  // so far in the open frame
    bool in_frame() const { return in_frame_; }
    // Software rasteriser: pictures kept ready at the size (and mirroring) they were last drawn
    // at, so a view that holds still copies them 1:1.
    size_t kept_copies() const;
    size_t kept_copy_bytes() const;
    // When on, present() first copies the frame to memory so capture_last_frame() still works.
    void set_keep_last_frame(bool on) { keep_last_ = on; }
    // The last finished frame: the surface for a software target, the kept copy (or the back
    // buffer before present) for a window.
    Image capture_last_frame();
    // Pixels of what has been drawn so far to the current target (flushes first).
    Image capture();

    // ---- clipping, in output pixels; nested rects intersect
    void push_clip_rect(const Rect2& rect);
    void pop_clip_rect();
    bool has_clip() const { return !clips_.empty(); }
    Rect2 clip_rect() const;  // the whole output when none

    // ---- offscreen targets: draws between push and pop go to the target; pop reads it back
    // into target->image() when read_back.
    void push_target(const std::shared_ptr<Texture>& target, Color clear = Color(0, 0, 0, 0));
    void pop_target(bool read_back = true);
    bool drawing_to_target() const { return !targets_.empty(); }

    // ---- primitives
    // Raw triangles (indices may be null: every three vertices form one).
    void draw_geometry(Texture* tex, const Vertex* verts, int nverts, const int* indices, int nindices,
                       BlendMode blend = BlendMode::Alpha);
    // The rectangle `dest` (local space) mapped by xf, showing `src` (texture pixels; zero size =
    // the whole texture). Negative scales in xf mirror as expected.
    void draw_texture(Texture& tex, const Transform2D& xf, const Rect2& dest, const Rect2& src = Rect2(),
                      Color modulate = Color(), bool flip_h = false, bool flip_v = false,
                      BlendMode blend = BlendMode::Alpha);
    // draw_texture with the top edge moved `top_shift` local pixels sideways and the bottom edge
    // kept (wind sway). On the software rasteriser an upright picture goes out as a few
    // horizontal bands, each an ordinary copy shifted by whole output pixels.
    void draw_texture_swayed(Texture& tex, const Transform2D& xf, const Rect2& dest, const Rect2& src,
                             Color modulate, bool flip_h, bool flip_v, double top_shift,
                             BlendMode blend = BlendMode::Alpha);
    // Four corners (clockwise from top-left) with their uvs (0..1) and colours.
    void draw_quad(Texture* tex, const Vector2 pos[4], const Vector2 uv[4], const Color col[4],
                   BlendMode blend = BlendMode::Alpha);
    void draw_rect(const Transform2D& xf, const Rect2& rect, Color c, BlendMode blend = BlendMode::Alpha);
    void draw_rect_outline(const Transform2D& xf, const Rect2& rect, Color c, double width = 1.0);
    // Filled polygon: a fan when convex, ear clipping otherwise. uvs are texture pixels.
    void draw_polygon(const Transform2D& xf, const std::vector<Vector2>& points, Color c,
                      Texture* tex = nullptr, const std::vector<Vector2>& uvs = {},
                      BlendMode blend = BlendMode::Alpha);
    // Width 1 or less: a one-pixel line through the pixels (x, y) named by the end points, both
    // included (on the software rasteriser SDL's line drawing, a draw call of its own; batched
    // quads elsewhere). Wider lines are quads.
    void draw_line(const Transform2D& xf, Vector2 a, Vector2 b, Color c, double width = 1.0,
                   BlendMode blend = BlendMode::Alpha);
    void draw_polyline(const Transform2D& xf, const std::vector<Vector2>& points, Color c,
                       double width = 1.0, bool closed = false, BlendMode blend = BlendMode::Alpha);
    void draw_circle(const Transform2D& xf, Vector2 center, double radius, Color c, int segments = 0,
                     BlendMode blend = BlendMode::Alpha);

    // ---- engine use
    void forget_texture(Texture* t);  // a texture is going away: its queued draws go out first
    void adopt_texture(Texture* t);   // t uploaded itself here
    void flush_if_queued(const Texture* t);  // before t's pixels change under queued draws

private:
    Renderer() = default;
    struct Batch;
    struct Impl;
    void queue(Texture* tex, BlendMode blend, const Vertex* v, int nv, const int* idx, int ni,
               bool rect_ok = false);
    void queue_lines(const Vector2* pts, int n, Color c, BlendMode blend);
    static bool large(const Texture& tex);
    void queue_shown_cells(Texture& tex, const Transform2D& xf, Vector2 p0, Vector2 p2, double u0, double u1,
                           double v0, double v1, const Vertex& col, BlendMode blend);
    bool covers_output(const Vertex* v, int nv, const int* idx, int ni) const;
    void submit(Batch& b);
    void submit_upright(const Batch& b);
    bool clip_stretch(SDL_Rect& src, SDL_FRect& dst) const;
    SDL_Texture* kept_copy(const Batch& b, const SDL_Rect& src, int w, int h, bool fh, bool fv);
    void trim_kept_copies();
    void drop_kept_copies();
    void apply_clip(const Batch& b);
    bool make_surface(int w, int h);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<Impl> impl_;
    std::vector<Rect2> clips_;
    std::vector<std::shared_ptr<Texture>> targets_;
    std::vector<Texture*> uploads_;
    std::shared_ptr<Texture> white_;  // stands in for "no texture" so every path blends alike
    std::vector<Vertex> solid_;       // scratch: triangles spelled out
    bool software_ = false;           // SDL's software rasteriser (its quirks need care)
    Image kept_frame_;
    bool keep_last_ = false;
    bool in_frame_ = false;
    bool presented_ = false;
    uint64_t frame_ = 0;  // frames begun
    int draw_calls_ = 0;
    int last_draw_calls_ = 0;
    size_t triangles_ = 0;
    size_t last_triangles_ = 0;
};

}  // namespace mv
