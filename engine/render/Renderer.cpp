/*
 * Turns 2D drawing calls into vertices and hands them to SDL, for a window or a surface in memory.
 * The draw methods build geometry, queue() joins it to the last batch or opens a new one, and
 * flush() submits the batches in order. Queued geometry reaches SDL only at a flush, so reading
 * pixels, switching targets or dropping a texture has to flush first. On a software renderer
 * upright pictures become rectangle copies, and resized or mirrored ones that repeat are kept
 * ready-made. All that SDL made for a renderer has to go before that SDL renderer does.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "engine/core/Console.h"
#include "engine/render/Triangulate.h"

namespace mv {

// submit() hands the vertices to SDL through a reinterpret_cast, with no conversion. A field added
// to Vertex stops the build here instead of garbling what is drawn.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord), "Vertex must match SDL_Vertex");

namespace {

// Renderers made by create_software() and create_window(), oldest first. The pointers own nothing;
// each destructor takes its own out and falls back to the last one left.
std::vector<Renderer*>& live_renderers() {
    static std::vector<Renderer*> v;
    return v;
}
Renderer* g_current = nullptr;

// The negated test sends NaN to 0 along with zero and negatives. Rounds to nearest: 0.5 gives
// 127.5 + 0.5 = 128.
uint8_t byte_of(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 1.0) return 255;
    return static_cast<uint8_t>(v * 255.0 + 0.5);
}

Vertex vert(Vector2 p, Color c, double u = 0, double v = 0) { return make_vertex(p, c, u, v); }

// Alpha leaves the switch by its break and shares the final return, which also serves as the
// result for a value outside the enum.
SDL_BlendMode sdl_blend(BlendMode b) {
    switch (b) {
        case BlendMode::Add: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Same with the colour already in bytes (one conversion per quad).
Vertex vert(Vector2 p, const Vertex& colour, double u, double v) {
    Vertex out = colour;
    out.x = static_cast<float>(p.x);
    out.y = static_cast<float>(p.y);
    out.u = static_cast<float>(u);
    out.v = static_cast<float>(v);
    return out;
}

// Two triangles over four corners given around the rim. Corners 0 and 2 are opposite, which
// submit_upright() relies on to rebuild the rectangle.
const int kQuadIdx[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

// A run of geometry with one texture, blend mode and clip. It owns nothing: tex and sdl are
// borrowed, so a batch must be drawn before its texture goes.
struct Renderer::Batch {
    Texture* tex = nullptr;
    SDL_Texture* sdl = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool lines = false;    // a one-pixel polyline: verts hold its points and colour
    bool upright = false;  // software path: upright single-colour quads, four vertices each
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
    // Start and count in Impl's verts and idx. They are offsets and not pointers because those
    // vectors move when they grow; the indices themselves count from v0.
    uint32_t v0 = 0, nv = 0, i0 = 0, ni = 0;
};

// A picture at one drawn size and mirroring.
struct KeptKey {
    // content is the picture's version, so an edited picture gets a new key and the copy of its
    // old pixels simply ages away. sx to sh is the source part, w and h the drawn size, and flip
    // has bit 1 for horizontal and bit 2 for vertical mirroring.
    uint64_t tex = 0, content = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0, w = 0, h = 0;
    uint8_t flip = 0;
    bool operator==(const KeptKey&) const = default;
};
// Two keys with the same hash cost only time, because operator== still compares every field.
struct KeptKeyHash {
    size_t operator()(const KeptKey& k) const {
        uint64_t h = k.tex * 0x9e3779b97f4a7c15ULL ^ k.content;
        for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, static_cast<int>(k.flip)})
            h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ULL;
        return static_cast<size_t>(h);
    }
};
struct Kept {
    SDL_Texture* tex = nullptr;  // null: asked for once, not made yet
    uint64_t used = 0;           // frame of the last use
    // Filled in when the copy is made, and subtracted from kept_bytes when it is destroyed.
    size_t bytes = 0;
};

struct Renderer::Impl {
    std::unordered_map<KeptKey, Kept, KeptKeyHash> kept;
    // Both count only entries that hold a texture; an entry that merely marks a first request adds
    // to neither.
    size_t kept_bytes = 0, kept_made = 0;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    std::vector<Batch> batches;
    // One clip stack for each target pushed, holding the clips that were in force outside it.
    std::vector<std::vector<Rect2>> saved_clips;
    std::vector<SDL_FPoint> points;  // scratch for line batches
    // Clip state last given to SDL, to skip repeats.
    bool clip_known = false;
    // Means something only while clip_known is true; when that is false the next batch sets its
    // clip without comparing.
    bool clip_on = false;
    SDL_Rect clip{0, 0, 0, 0};
};

// ---------------------------------------------------------------- creation

std::unique_ptr<Renderer> Renderer::create_software(int width, int height) {
    std::unique_ptr<Renderer> r = create_private_software(width, height);
    if (!r) return nullptr;
    // Listed and made current only after creation has succeeded, so a failure leaves the former
    // current renderer in place.
    live_renderers().push_back(r.get());
    g_current = r.get();
    return r;
}

// Neither lists the renderer nor makes it current, so drawing a picture apart does not disturb
// whoever is using current().
std::unique_ptr<Renderer> Renderer::create_private_software(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    // Has to come before make_surface(): when that fails, returning null destroys r, and the
    // destructor uses impl_ without a check.
    r->impl_ = std::make_unique<Impl>();
    if (!r->make_surface(std::max(width, 1), std::max(height, 1))) return nullptr;
    return r;
}

bool Renderer::make_surface(int w, int h) {
    // RGBA32 means bytes in the order r, g, b, a on any machine, the same format that capture()
    // reads back.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        print_line(std::string("Renderer: cannot make a surface (") + SDL_GetError() + ")");
        return false;
    }
    // The SDL renderer draws into surface_ but does not own it, so the surface is freed separately
    // here on failure and in the destructor.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        print_line(std::string("Renderer: cannot make a software renderer (") + SDL_GetError() + ")");
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    software_ = true;
    return true;
}

std::unique_ptr<Renderer> Renderer::create_window(const std::string& title, int width, int height,
                                                  bool resizable, bool vsync) {
    // Video is started only when the program has not done so already.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        print_line(std::string("Renderer: no video (") + SDL_GetError() + ")");
        return nullptr;
    }
    Uint32 wflags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(width, 1), std::max(height, 1), wflags);
    if (!win) {
        print_line(std::string("Renderer: cannot open a window (") + SDL_GetError() + ")");
        return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, rflags);
    // Second try without acceleration, and without asking for vsync. Only when this fails too is
    // the window closed again and null returned.
    if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!ren) {
        print_line(std::string("Renderer: cannot make a renderer (") + SDL_GetError() + ")");
        SDL_DestroyWindow(win);
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_ = std::make_unique<Impl>();
    r->window_ = win;
    r->renderer_ = ren;
    SDL_RendererInfo info;
    // Asks SDL what it really gave, because software_ decides from here on between rectangle
    // copies and triangles, and between SDL lines and thin quads.
    if (SDL_GetRendererInfo(ren, &info) == 0) r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    live_renderers().push_back(r.get());
    g_current = r.get();
    return r;
}

// Order matters: whatever lives in the SDL renderer goes first, then the SDL renderer, then the
// surface or window it draws to.
Renderer::~Renderer() {
    // Queued geometry is dropped undrawn. With no batches left, a texture that calls
    // forget_texture() further down finds nothing to flush.
    impl_->batches.clear();
    drop_kept_copies();
    white_.reset();
    // Textures outlive us; they upload again to whoever draws them next.
    auto uploads = uploads_;
    // Runs over a copy of the list, so a release that ends in forget_texture() can shrink uploads_
    // without upsetting the loop.
    for (Texture* t : uploads) t->release_gpu();
    targets_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    auto& live = live_renderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // With A and B made in that order, destroying B while it is current makes A current;
    // destroying the last one leaves null.
    if (g_current == this) g_current = live.empty() ? nullptr : live.back();
}

Renderer* Renderer::current() { return g_current; }
void Renderer::make_current() { g_current = this; }

// In output pixels. A window asks SDL, since on a high-DPI screen a window 800 wide may have an
// output 1600 wide.
int Renderer::width() const {
    if (surface_) return surface_->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::height() const {
    if (surface_) return surface_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// For a window only the window itself changes size. A surface cannot grow, so it and its SDL
// renderer are built anew, and all that belonged to the old pair is let go first.
void Renderer::set_size(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (window_) {
        SDL_SetWindowSize(window_, w, h);
        return;
    }
    // The same size keeps the surface, its pixels and every uploaded texture.
    if (surface_ && surface_->w == w && surface_->h == h) return;
    // Has to happen while the textures and targets that the batches point to still exist.
    flush();
    auto uploads = uploads_;
    for (Texture* t : uploads) t->release_gpu();
    targets_.clear();
    impl_->saved_clips.clear();
    // The copies belong to the old SDL renderer and have to be destroyed before it is.
    drop_kept_copies();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
    // A new SDL renderer does not have the clip remembered here, so the next batch has to set its
    // own.
    impl_->clip_known = false;
    make_surface(w, h);
}

// ---------------------------------------------------------------- frame

void Renderer::begin_frame(Color clear) {
    // Leftover geometry is thrown away before the targets are popped, because pop_target() flushes
    // and would otherwise draw it.
    impl_->batches.clear();
    impl_->verts.clear();
    impl_->idx.clear();
    while (!targets_.empty()) pop_target(false);
    clips_.clear();
    // Targets left open by the last frame are closed by now, without reading them back, so the
    // clear reaches the output itself.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // SDL's clip was just reset, and the remembered state follows it; a first batch without a clip
    // then needs no SDL call.
    impl_->clip_known = true;
    impl_->clip_on = false;
    SDL_SetRenderDrawColor(renderer_, byte_of(clear.r), byte_of(clear.g), byte_of(clear.b), byte_of(clear.a));
    SDL_RenderClear(renderer_);
    draw_calls_ = 0;
    triangles_ = 0;
    // The clock by which kept copies age: kept_copy() stamps it, trim_kept_copies() compares
    // against it.
    ++frame_;
    in_frame_ = true;
    presented_ = false;
}

void Renderer::end_frame() {
    // Comes before the trim and the counts: submitting stamps the copies in use with this frame,
    // and adds the last draw calls and triangles.
    flush();
    trim_kept_copies();
    last_draw_calls_ = draw_calls_;
    last_triangles_ = triangles_;
    in_frame_ = false;
}

void Renderer::present() {
    if (window_) {
        // Has to be read before SDL_RenderPresent(), after which the contents of the back buffer
        // are undefined. capture() also flushes.
        if (keep_last_) kept_frame_ = capture();
        SDL_RenderPresent(renderer_);
        presented_ = true;
    } else {
        flush();
        // SDL queues commands of its own; this makes it carry them out, so that the surface holds
        // the finished pixels.
        SDL_RenderFlush(renderer_);
    }
}

// Submits strictly in the order queued, since later geometry blends over earlier. Clearing the
// vectors keeps their memory for the next round.
void Renderer::flush() {
    Impl& m = *impl_;
    for (Batch& b : m.batches) submit(b);
    m.batches.clear();
    m.verts.clear();
    m.idx.clear();
}

void Renderer::apply_clip(const Batch& b) {
    Impl& m = *impl_;
    // When neither the last state nor the batch is clipped, the rectangles are not compared: the
    // remembered one is then a leftover.
    if (m.clip_known && m.clip_on == b.clipped &&
        (!b.clipped || (m.clip.x == b.clip.x && m.clip.y == b.clip.y && m.clip.w == b.clip.w && m.clip.h == b.clip.h)))
        return;
    SDL_RenderSetClipRect(renderer_, b.clipped ? &b.clip : nullptr);
    m.clip_known = true;
    m.clip_on = b.clipped;
    m.clip = b.clip;
}

void Renderer::submit(Batch& b) {
    apply_clip(b);
    if (b.lines) {
        const Vertex* v = impl_->verts.data() + b.v0;
        auto& pts = impl_->points;
        pts.resize(b.nv);
        for (uint32_t i = 0; i < b.nv; ++i) pts[i] = SDL_FPoint{v[i].x, v[i].y};
        SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(b.blend));
        // A line batch has a single colour, as queue_lines() gives all its points the same one, so
        // the first vertex speaks for all.
        SDL_SetRenderDrawColor(renderer_, v[0].r, v[0].g, v[0].b, v[0].a);
        SDL_RenderDrawLinesF(renderer_, pts.data(), static_cast<int>(pts.size()));
        ++draw_calls_;
        return;
    }
    if (b.sdl)
        SDL_SetTextureBlendMode(b.sdl, sdl_blend(b.blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(b.blend));
    // Such a batch has a texture, because queue() turns rect_ok off for untextured geometry. It
    // counts as one draw call however many copies it makes.
    if (b.upright) {
        submit_upright(b);
        ++draw_calls_;
        triangles_ += b.ni / 3;
        return;
    }
    // The batch's indices start from its own first vertex, so the pointer is moved to v0 and SDL
    // sees a mesh of its own.
    const auto* v = reinterpret_cast<const SDL_Vertex*>(impl_->verts.data() + b.v0);
    SDL_RenderGeometry(renderer_, b.sdl, v, static_cast<int>(b.nv), impl_->idx.data() + b.i0, static_cast<int>(b.ni));
    ++draw_calls_;
    triangles_ += b.ni / 3;
}

// A stretched copy that runs past the output makes SDL's software renderer scale the whole of
// it into a temporary surface first (a zone's ground would be 60 MB every frame): keep only the
// part on the output, widened to whole source pixels. False when nothing of it shows.
bool Renderer::clip_stretch(SDL_Rect& src, SDL_FRect& dst) const {
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    const float w = static_cast<float>(view.w), h = static_cast<float>(view.h);
    if (dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= w && dst.y + dst.h <= h) return true;
    if (dst.x >= w || dst.y >= h || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return false;
    // Source pixels for each output pixel, so kx is 0.25 for a picture drawn four times as wide.
    const float kx = src.w / dst.w, ky = src.h / dst.h;
    if (std::fabs(kx - 1.0f) < 1e-4f && std::fabs(ky - 1.0f) < 1e-4f) return true;  // not stretched
    // Example: 100 source pixels drawn 400 wide at x = -50 on an output 200 wide. kx is 0.25, x0
    // is floor(12.5) = 12 and x1 is ceil(62.5) = 63.
    const int x0 = static_cast<int>(std::floor(std::max(0.0f, -dst.x) * kx));
    const int y0 = static_cast<int>(std::floor(std::max(0.0f, -dst.y) * ky));
    const int x1 = std::min(src.w, static_cast<int>(std::ceil((std::min(w, dst.x + dst.w) - dst.x) * kx)));
    const int y1 = std::min(src.h, static_cast<int>(std::ceil((std::min(h, dst.y + dst.h) - dst.y) * ky)));
    if (x1 <= x0 || y1 <= y0) return false;
    // Moves the edges by the same whole source pixels, so the scale stays as it was. In the
    // example above dst becomes x = -2, 204 wide, from 51 source pixels. dst is set before src
    // because src.x and src.y are changed next.
    dst = SDL_FRect{dst.x + x0 / kx, dst.y + y0 / ky, (x1 - x0) / kx, (y1 - y0) / ky};
    src = SDL_Rect{src.x + x0, src.y + y0, x1 - x0, y1 - y0};
    return true;
}

// SDL's software geometry path turns upright quads into texture copies after pairing up
// triangles; doing the copies here skips that pairing and only changes the colour modulation
// when it differs, the same pixels for much less work.
void Renderer::submit_upright(const Batch& b) {
    // Expects what queue() stores for rect_ok: four vertices to a quad, in order around the rim,
    // with axis-aligned edges and one colour, so corners 0 and 2 and the colour of corner 0
    // describe all of it.
    const Vertex* base = impl_->verts.data() + b.v0;
    int tw = 0, th = 0;
    SDL_QueryTexture(b.sdl, nullptr, nullptr, &tw, &th);
    // SDL keeps modulation on the texture itself. These hold what it is set to now, taken as 255
    // on entry, which is why the end of the method has to put 255 back.
    uint8_t cr = 255, cg = 255, cb = 255, ca = 255;
    for (uint32_t q = 0; q + 3 < b.nv; q += 4) {
        const Vertex& p0 = base[q];
        const Vertex& p2 = base[q + 2];
        if (p0.r != cr || p0.g != cg || p0.b != cb) {
            cr = p0.r;
            cg = p0.g;
            cb = p0.b;
            SDL_SetTextureColorMod(b.sdl, cr, cg, cb);
        }
        if (p0.a != ca) {
            ca = p0.a;
            SDL_SetTextureAlphaMod(b.sdl, ca);
        }
        // Float positions far from the origin lose the exact size (x + 32 - x = 31.99994), and
        // SDL truncates it to a 31 px stretch: snap sizes that are whole up to rounding.
        auto snap = [](float v) {
            float r = std::round(v);
            return std::fabs(v - r) < 1e-3f ? r : v;
        };
        SDL_FRect dst{std::min(p0.x, p2.x), std::min(p0.y, p2.y), snap(std::fabs(p2.x - p0.x)), snap(std::fabs(p2.y - p0.y))};
        float u0 = std::min(p0.u, p2.u), v0 = std::min(p0.v, p2.v);
        // Turns uvs back into whole texels. Rounding to nearest undoes the float error: texel 32
        // of 96 is stored as about 0.33333, and truncating could give 31.
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                     static_cast<int>(std::lround(std::fabs(p2.u - p0.u) * tw)),
                     static_cast<int>(std::lround(std::fabs(p2.v - p0.v) * th))};
        // Nothing to copy: the part rounds to no texels, or the quad has no width or height.
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
        // Mirrored positions and mirrored uvs cancel out.
        bool fh = (p0.x > p2.x) != (p0.u > p2.u);
        // With flip_v alone, or with a y scale of -1 alone, one of the two tests is true and the
        // copy is flipped; with both, they agree and it is drawn plain.
        bool fv = (p0.y > p2.y) != (p0.v > p2.v);
        // Only unmirrored copies are cut. clip_stretch() takes the left of dst to show the left of
        // src, which does not hold once the picture is mirrored.
        if (!fh && !fv && !clip_stretch(src, dst)) continue;
        // SDL places a copy at the truncated rectangle, so a kept copy goes there 1:1.
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        // A plain copy at its own size needs no scaling, so only resized or mirrored ones are
        // looked up.
        if (fh || fv || w != src.w || h != src.h) {
            if (SDL_Texture* kept = kept_copy(b, src, w, h, fh, fv)) {
                // A kept copy is a texture of its own with its own modulation. It is set for this
                // one copy and put back to 255 afterwards, so the next user starts from plain
                // colours.
                if (cr != 255 || cg != 255 || cb != 255) SDL_SetTextureColorMod(kept, cr, cg, cb);
                if (ca != 255) SDL_SetTextureAlphaMod(kept, ca);
                SDL_SetTextureBlendMode(kept, sdl_blend(b.blend));
                const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), w, h};
                SDL_RenderCopy(renderer_, kept, nullptr, &to);
                if (cr != 255 || cg != 255 || cb != 255) SDL_SetTextureColorMod(kept, 255, 255, 255);
                if (ca != 255) SDL_SetTextureAlphaMod(kept, 255);
                continue;
            }
        }
        // Reached when no kept copy is to be had, as on the first request; SDL then scales or
        // flips by itself.
        if (fh || fv) {
            int flip = (fh ? SDL_FLIP_HORIZONTAL : 0) | (fv ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(renderer_, b.sdl, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        } else {
            SDL_RenderCopyF(renderer_, b.sdl, &src, &dst);
        }
    }
    // Later users of this SDL texture, including triangles and the next upright batch, count on
    // finding plain modulation.
    if (cr != 255 || cg != 255 || cb != 255) SDL_SetTextureColorMod(b.sdl, 255, 255, 255);
    if (ca != 255) SDL_SetTextureAlphaMod(b.sdl, 255);
}

// SDL's software copy of a stretched picture stretches it into a scratch surface and blends
// that, on every copy; a mirrored one adds a scratch copy and a flip. While the view holds still
// the same copies come every frame, so a copy asked for a second time is made once and kept,
// built just as SDL builds its scratch (the same pixels), and copied 1:1 from then on.
SDL_Texture* Renderer::kept_copy(const Batch& b, const SDL_Rect& src, int w, int h, bool fh, bool fv) {
    // At 4 bytes a pixel, 2560 x 1440 takes 14,745,600 bytes, just under this limit of 16,777,216.
    constexpr size_t kMaxBytes = 16u << 20;  // one copy: a full 2560 x 1440 output
    Texture* t = b.tex;
    // The copy is built from the picture's pixels in memory with a linear stretch, so only static
    // textures drawn with filtering can match it.
    if (!t || t->kind() != Texture::Kind::Static || !t->filter() || w <= 0 || h <= 0) return nullptr;
    const Image& img = t->image();
    // The pixels are read from the image itself, so its size has to agree with the texture's and
    // the source part has to lie inside it. Otherwise the caller falls back on SDL's own copy.
    if (img.width() != t->width() || img.height() != t->height()) return nullptr;
    if (src.x < 0 || src.y < 0 || src.x + src.w > img.width() || src.y + src.h > img.height()) return nullptr;
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (bytes > kMaxBytes) return nullptr;
    Impl& m = *impl_;
    const KeptKey key{t->id(), t->content_version(), src.x, src.y, src.w, src.h, w, h,
                      static_cast<uint8_t>((fh ? 1 : 0) | (fv ? 2 : 0))};
    // An existing entry is left as it is. The first request for a key adds an empty entry and
    // returns null; the second one, even within the same frame, goes on to build the copy.
    auto [it, fresh] = m.kept.try_emplace(key);
    Kept& k = it->second;
    // Stamped on every request, made or not, so a copy in use does not age and a mark lives long
    // enough to be asked for again.
    k.used = frame_;
    if (fresh || k.tex) return k.tex;  // the first ask only marks it: a glide never repeats one
    // Wraps the image's pixels without copying them. It is only read from, and freeing it below
    // leaves the pixels alone.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.data()), img.width(), img.height(),
                                                           32, img.pitch(), SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = from && sized;
    if (ok) {
        SDL_Rect part = src;
        // An equal size comes here only for a mirrored picture. A blit with blending off then
        // moves colour and alpha over unchanged.
        if (w == src.w && h == src.h)
            ok = SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE) == 0 && SDL_BlitSurface(from, &part, sized, nullptr) == 0;
        else
            ok = SDL_SoftStretchLinear(from, &part, sized, nullptr) == 0;
    }
    // SDL mirrors a stretched or cut-out picture by way of an ARGB scratch, whose blending onto
    // the output rounds a little apart from the picture's own format: keep the copy in it too.
    const bool whole = src.x == 0 && src.y == 0 && src.w == img.width() && src.h == img.height();
    // The exception is a whole picture mirrored at its own size, which stays in RGBA32, as do all
    // unmirrored copies.
    const Uint32 format = (fh || fv) && !(whole && w == src.w && h == src.h) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
    if (ok && format != SDL_PIXELFORMAT_RGBA32)
        ok = SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, sized->pixels, sized->pitch, format, sized->pixels, sized->pitch) == 0;
    if (ok && (fh || fv)) {
        // Mirroring moves whole 32-bit pixels, so it works alike in both formats. The stride is in
        // pixels, and may be wider than the picture.
        auto* px = static_cast<uint32_t*>(sized->pixels);
        const int stride = sized->pitch / 4;
        // Rows trade places from the outside in. With h = 5, row 0 swaps with 4 and 1 with 3, and
        // the middle row stays.
        if (fv)
            for (int y = 0; y < h / 2; ++y)
                std::swap_ranges(px + y * stride, px + y * stride + w, px + (h - 1 - y) * stride);
        if (fh)
            for (int y = 0; y < h; ++y) std::reverse(px + y * stride, px + y * stride + w);
    }
    if (ok) {
        k.tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, w, h);
        ok = k.tex && SDL_UpdateTexture(k.tex, nullptr, sized->pixels, sized->pitch) == 0;
        // The texture was made but not filled; it is destroyed so that no half-made copy stays
        // behind in the entry.
        if (!ok && k.tex) {
            SDL_DestroyTexture(k.tex);
            k.tex = nullptr;
        }
    }
    if (from) SDL_FreeSurface(from);
    if (sized) SDL_FreeSurface(sized);
    // k refers into the entry erased here and must not be used after this.
    if (!ok) {
        m.kept.erase(it);  // asked again, it is tried again
        return nullptr;
    }
    // Counted only now that the copy stands, so a failed attempt leaves the totals untouched.
    k.bytes = bytes;
    m.kept_bytes += bytes;
    ++m.kept_made;
    return k.tex;
}

// Copies not drawn for a while go, and the oldest go first past a memory ceiling.
void Renderer::trim_kept_copies() {
    constexpr uint64_t kUnusedFrames = 120;
    constexpr size_t kCeiling = 96u << 20;
    Impl& m = *impl_;
    // The whole map is walked only on every 30th frame, or at once when the ceiling is passed.
    if (m.kept.empty() || (frame_ % 30 != 0 && m.kept_bytes <= kCeiling)) return;
    std::vector<std::pair<uint64_t, KeptKey>> live;
    for (auto it = m.kept.begin(); it != m.kept.end();) {
        Kept& k = it->second;
        // A made copy may go unused for 120 frames, a mere mark for 2. At frame 150 a mark from
        // frame 147 goes and one from 148 stays.
        if (frame_ - k.used > (k.tex ? kUnusedFrames : 2)) {
            if (k.tex) {
                SDL_DestroyTexture(k.tex);
                m.kept_bytes -= k.bytes;
                --m.kept_made;
            }
            it = m.kept.erase(it);
        } else {
            if (k.tex) live.emplace_back(k.used, it->first);
            ++it;
        }
    }
    if (m.kept_bytes <= kCeiling) return;
    // Least recently used first. Copies drawn in this very frame come last, but they go too if
    // they alone exceed the ceiling.
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, key] : live) {
        if (m.kept_bytes <= kCeiling) break;
        // Always found: live holds copies of keys that survived the walk above, and each is erased
        // once.
        auto it = m.kept.find(key);
        SDL_DestroyTexture(it->second.tex);
        m.kept_bytes -= it->second.bytes;
        --m.kept_made;
        m.kept.erase(it);
    }
}

// Has to run while the SDL renderer still exists: SDL frees a renderer's textures along with it,
// and these would then be destroyed a second time.
void Renderer::drop_kept_copies() {
    Impl& m = *impl_;
    for (auto& [key, k] : m.kept)
        if (k.tex) SDL_DestroyTexture(k.tex);
    m.kept.clear();
    m.kept_bytes = 0;
    m.kept_made = 0;
}

size_t Renderer::kept_copies() const { return impl_->kept_made; }
size_t Renderer::kept_copy_bytes() const { return impl_->kept_bytes; }

void Renderer::queue_lines(const Vector2* pts, int n, Color c, BlendMode blend) {
    // A line needs two points; fewer draw nothing.
    if (n < 2) return;
    if (!software_) {
        // A GPU rasterises thin quads well: one pixel wide through the pixel centres, ends
        // included, so they stay in the batch.
        std::vector<Vertex> v;
        std::vector<int> idx;
        const Vertex col = vert(Vector2(), c);
        for (int i = 0; i + 1 < n; ++i) {
            // Input points name pixels by their corner; half a pixel further is the centre, where
            // a quad one pixel wide covers just that row or column.
            Vector2 a = pts[i] + Vector2(0.5, 0.5), b = pts[i + 1] + Vector2(0.5, 0.5);
            Vector2 d = b - a;
            double len = d.length();
            // Two equal points still need a direction. From (3, 3) to (3, 3) the quad becomes 3 to
            // 4 both ways, which is the one pixel.
            Vector2 dir = len > 1e-9 ? d / len : Vector2(1, 0);
            Vector2 nrm(-dir.y * 0.5, dir.x * 0.5);
            // Only the two outer ends grow by half a pixel. From (2, 5) to (6, 5) the quad spans x
            // 2 to 7, five pixels; growing the inner joints as well would overlap the neighbouring
            // segments.
            Vector2 s0 = i == 0 ? a - dir * 0.5 : a, t0 = i + 2 == n ? b + dir * 0.5 : b;
            int base = static_cast<int>(v.size());
            v.push_back(vert(s0 + nrm, col, 0, 0));
            v.push_back(vert(t0 + nrm, col, 0, 0));
            v.push_back(vert(t0 - nrm, col, 0, 0));
            v.push_back(vert(s0 - nrm, col, 0, 0));
            for (int k : kQuadIdx) idx.push_back(base + k);
        }
        queue(nullptr, blend, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
        return;
    }
    Impl& m = *impl_;
    Batch b;
    // Each line gets a batch of its own, and queue() does not add to one, since SDL draws it with
    // another call.
    b.lines = true;
    b.blend = blend;
    if (!clips_.empty()) {
        const Rect2& r = clips_.back();
        int x0 = static_cast<int>(std::lround(r.position.x)), y0 = static_cast<int>(std::lround(r.position.y));
        int x1 = static_cast<int>(std::lround(r.end().x)), y1 = static_cast<int>(std::lround(r.end().y));
        // The clip is empty once rounded, so nothing of the line can show.
        if (x1 <= x0 || y1 <= y0) return;
        b.clipped = true;
        b.clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    b.v0 = static_cast<uint32_t>(m.verts.size());
    b.nv = static_cast<uint32_t>(n);
    b.i0 = static_cast<uint32_t>(m.idx.size());
    for (int i = 0; i < n; ++i) m.verts.push_back(vert(pts[i], c));
    m.batches.push_back(b);
}

// Geometry that fills the whole output, checked by its area: triangles within their bounds whose
// areas add up to the bounds' area leave no gap in them.
bool Renderer::covers_output(const Vertex* v, int nv, const int* idx, int ni) const {
    // v[0] exists because queue() has already returned for an empty list.
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < nv; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    if (x0 > 0 || y0 > 0) return false;
    const float w = static_cast<float>(width()), h = static_cast<float>(height());
    if (x1 < w || y1 < h) return false;
    if (!clips_.empty()) {
        // A clip smaller than the output would leave part of the earlier drawing visible.
        const Rect2& c = clips_.back();
        if (c.position.x > 0 || c.position.y > 0 || c.end().x < w || c.end().y < h) return false;
    }
    // Without indices every three vertices make a triangle, and one or two left over are not
    // counted.
    const int n = idx ? ni : nv - nv % 3;
    double area = 0;
    for (int i = 0; i + 2 < n; i += 3) {
        const Vertex& a = v[idx ? idx[i] : i];
        const Vertex& b = v[idx ? idx[i + 1] : i + 1];
        const Vertex& c = v[idx ? idx[i + 2] : i + 2];
        // Half the cross product of two edges. Worked out in double, since products of large float
        // coordinates would lose the digits that the comparison below needs.
        area += std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y)) * 0.5;
    }
    const double bounds = (double(x1) - x0) * (double(y1) - y0);
    // An 800 x 600 quad gives two triangles of 240,000, which equals its bounds of 480,000. One of
    // them alone reaches only half and fails. The tolerance grows with the size.
    return std::fabs(area - bounds) <= bounds * 1e-6;
}

// The way in for all geometry except software lines. It copies the vertices and indices, so the
// caller's arrays need not outlive the call. rect_ok promises upright quads of one colour, four
// vertices each.
void Renderer::queue(Texture* tex, BlendMode blend, const Vertex* v, int nv, const int* idx, int ni, bool rect_ok) {
    if (nv <= 0) return;
    // Under Alpha and Add, a source alpha of 0 leaves what is beneath unchanged. None would write
    // the clear pixels over it, so clear geometry still has to be drawn there.
    const bool keeps_under = blend == BlendMode::Alpha || blend == BlendMode::Add;
    const bool hides_under = blend == BlendMode::Alpha || blend == BlendMode::None;
    bool clear = true, solid = true;
    // One vertex with an alpha of, say, 100 makes both false, so neither shortcut below is taken.
    for (int i = 0; i < nv; ++i) {
        clear &= v[i].a == 0;
        solid &= v[i].a == 255;
    }
    // Nothing shows: a faded-out cover costs nothing.
    if (clear && keeps_under) return;
    // An opaque cover over the whole screen hides all drawn before it.
    if (solid && hides_under && targets_.empty() && !impl_->batches.empty() && covers_output(v, nv, idx, ni) &&
        (!tex || (large(*tex) && tex->coverage().opaque))) {
        // Only what is still queued can be dropped; anything flushed earlier in the frame is
        // already drawn. Open targets are excluded because the cover is measured against the
        // output.
        impl_->batches.clear();
        impl_->verts.clear();
        impl_->idx.clear();
    }
    if (!tex && software_) {
        // A white texel instead of no texture: SDL's software path fills untextured rectangles
        // with plain alpha blending whatever the blend mode; textured triangles honour it.
        if (!white_) {
            // Made at the first untextured draw and then reused; the destructor lets it go
            // together with the other textures.
            white_ = Texture::from_image(Image(1, 1, Color(1, 1, 1, 1)));
            white_->set_filter(false);
        }
        tex = white_.get();
        // Untextured corners have uvs of 0, so as a rectangle copy the source would be zero texels
        // wide and submit_upright() would skip it.
        rect_ok = false;
    }
    // The window renderer draws untextured triangles with its plain colour path.
    SDL_Texture* st = tex ? tex->sdl_for(*this) : nullptr;
    // Without its SDL texture the geometry is left out, and not drawn as a plain coloured shape.
    if (tex && !st) return;
    if (software_ && !rect_ok) {
        // The software path takes two triangles sharing an edge for an upright rectangle copy,
        // wrongly at times (fans with an upright diagonal, rotated uvs). Triangles that share no
        // vertex index are always drawn as triangles.
        solid_.clear();
        // Spreads the shared corners out: a quad of 4 vertices and 6 indices becomes 6 vertices
        // and no indices.
        if (idx) {
            for (int i = 0; i + 2 < ni; i += 3)
                for (int k = 0; k < 3; ++k) solid_.push_back(v[idx[i + k]]);
        } else {
            solid_.assign(v, v + (nv - nv % 3));
        }
        v = solid_.data();
        nv = static_cast<int>(solid_.size());
        idx = nullptr;
        ni = 0;
        if (nv == 0) return;
    }
    Impl& m = *impl_;
    bool clipped = !clips_.empty();
    SDL_Rect clip{0, 0, 0, 0};
    if (clipped) {
        const Rect2& c = clips_.back();
        // The edges are rounded, not the size, so clips that share an edge meet exactly: 10.4 to
        // 20.6 becomes 10 to 21, 11 pixels wide.
        int x0 = static_cast<int>(std::lround(c.position.x)), y0 = static_cast<int>(std::lround(c.position.y));
        int x1 = static_cast<int>(std::lround(c.end().x)), y1 = static_cast<int>(std::lround(c.end().y));
        if (x1 <= x0 || y1 <= y0) return;  // clipped away entirely
        clip = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // Fetched only after sdl_for(), so a flush during an upload could not leave this pointer
    // dangling. Only the last batch is a candidate, as joining an earlier one would change the
    // drawing order.
    Batch* b = m.batches.empty() ? nullptr : &m.batches.back();
    const bool upright = software_ && rect_ok;
    // Geometry joins a batch only when everything SDL is given for that batch agrees: kind,
    // texture, blend mode and clip.
    if (!b || b->lines || b->upright != upright || b->sdl != st || b->blend != blend || b->clipped != clipped ||
        (clipped && (b->clip.x != clip.x || b->clip.y != clip.y || b->clip.w != clip.w || b->clip.h != clip.h))) {
        Batch nb;
        nb.tex = tex;
        nb.sdl = st;
        nb.blend = blend;
        nb.upright = upright;
        nb.clipped = clipped;
        nb.clip = clip;
        // The new batch starts where the shared arrays end now, so this has to be read before the
        // vertices go in.
        nb.v0 = static_cast<uint32_t>(m.verts.size());
        nb.i0 = static_cast<uint32_t>(m.idx.size());
        m.batches.push_back(nb);
        b = &m.batches.back();
    }
    // Moves the caller's indices behind the vertices already in the batch: a second quad has base
    // 4, and 0, 1, 2, 0, 2, 3 become 4, 5, 6, 4, 6, 7.
    int base = static_cast<int>(b->nv);
    m.verts.insert(m.verts.end(), v, v + nv);
    if (idx) {
        for (int i = 0; i < ni; ++i) m.idx.push_back(base + idx[i]);
        b->ni += static_cast<uint32_t>(ni);
    } else {
        // Leftover vertices are stored without an index. They still count in nv, which keeps later
        // bases in step with verts.
        for (int i = 0; i < nv - nv % 3; ++i) m.idx.push_back(base + i);
        b->ni += static_cast<uint32_t>(nv - nv % 3);
    }
    b->nv += static_cast<uint32_t>(nv);
}

// Batches hold bare pointers to the texture, so they are drawn before it leaves the list. A
// texture that is not listed is no error.
void Renderer::forget_texture(Texture* t) {
    flush_if_queued(t);
    uploads_.erase(std::remove(uploads_.begin(), uploads_.end(), t), uploads_.end());
}

void Renderer::adopt_texture(Texture* t) { uploads_.push_back(t); }

// Draws the whole queue and not just the batches of t, which keeps the order. Nothing happens when
// t is not waiting in it.
void Renderer::flush_if_queued(const Texture* t) {
    for (const Batch& b : impl_->batches)
        if (b.tex == t) {
            flush();
            return;
        }
}

// ---------------------------------------------------------------- read back

Image Renderer::capture() {
    // Brings in everything drawn so far, so a capture in mid-frame is complete up to this call.
    flush();
    int w = width(), h = height();
    // With a target open, the read comes from that target, so the image has to take its size and
    // not the output's.
    if (!targets_.empty()) {
        w = targets_.back()->width();
        h = targets_.back()->height();
    }
    Image img(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), img.pitch()) != 0) {
        print_line(std::string("Renderer: cannot read pixels (") + SDL_GetError() + ")");
        // A failed read gives an empty image, which the caller can tell by empty().
        return Image();
    }
    return img;
}

Image Renderer::capture_last_frame() {
    // Between present() and the next begin_frame() the image kept by present() stands in for the
    // back buffer. If none was kept, or the frame is still being drawn, the pixels are read now.
    if (window_ && presented_ && !kept_frame_.empty()) return kept_frame_;
    return capture();
}

// ---------------------------------------------------------------- clipping and targets

void Renderer::push_clip_rect(const Rect2& rect) {
    // A nested clip can only shrink the one around it: 0 to 100 and then 50 to 200 gives 50 to
    // 100. Popping brings the wider one back.
    Rect2 r = rect.abs();
    if (!clips_.empty()) r = clips_.back().intersection(r);
    clips_.push_back(r);
}

void Renderer::pop_clip_rect() {
    // A pop too many is ignored.
    if (!clips_.empty()) clips_.pop_back();
}

Rect2 Renderer::clip_rect() const {
    // The clips are in the pixels of whatever is being drawn to, so without one the answer is the
    // whole open target, or else the whole output.
    if (!clips_.empty()) return clips_.back();
    if (!targets_.empty()) return Rect2(0, 0, targets_.back()->width(), targets_.back()->height());
    return Rect2(0, 0, width(), height());
}

void Renderer::push_target(const std::shared_ptr<Texture>& target, Color clear) {
    if (!target || target->kind() != Texture::Kind::Target) {
        print_line("Renderer: push_target needs a render target texture");
        return;
    }
    // Waiting geometry belongs to the former target and would land in the new one if it were drawn
    // after the switch.
    flush();
    SDL_Texture* st = target->sdl_for(*this);
    if (!st) return;
    SDL_SetRenderTarget(renderer_, st);
    SDL_RenderSetClipRect(renderer_, nullptr);
    impl_->clip_known = true;
    impl_->clip_on = false;
    SDL_SetRenderDrawColor(renderer_, byte_of(clear.r), byte_of(clear.g), byte_of(clear.b), byte_of(clear.a));
    SDL_RenderClear(renderer_);
    // The outer clips are in the other target's pixels and mean nothing here. They are set aside,
    // and the new target starts unclipped.
    impl_->saved_clips.push_back(clips_);
    clips_.clear();
    // The shared pointer keeps the texture alive for as long as it is being drawn to.
    targets_.push_back(target);
}

void Renderer::pop_target(bool read_back) {
    if (targets_.empty()) return;
    // Has to be drawn while the target is still the one SDL draws to.
    flush();
    // A copy of the shared pointer, so the texture outlives its removal from the stack below.
    auto target = targets_.back();
    if (read_back) {
        // Comes before the pop, since capture() takes its size from the last entry of targets_.
        Image img = capture();
        target->image_ = std::move(img);
        target->dirty_ = false;  // the image mirrors what the texture holds
    }
    targets_.pop_back();
    SDL_SetRenderTarget(renderer_, targets_.empty() ? nullptr : targets_.back()->sdl_);
    // The switch may change the clip that SDL has in force, so the next batch sets its own without
    // comparing.
    impl_->clip_known = false;
    if (!impl_->saved_clips.empty()) {
        clips_ = std::move(impl_->saved_clips.back());
        impl_->saved_clips.pop_back();
    }
}

// ---------------------------------------------------------------- primitives

void Renderer::draw_geometry(Texture* tex, const Vertex* verts, int nverts, const int* indices, int nindices,
                             BlendMode blend) {
    queue(tex, blend, verts, nverts, indices, nindices);
}

void Renderer::draw_texture(Texture& tex, const Transform2D& xf, const Rect2& dest, const Rect2& src,
                            Color modulate, bool flip_h, bool flip_v, BlendMode blend) {
    double tw = tex.width(), th = tex.height();
    if (tw <= 0 || th <= 0) return;
    // A source rectangle without area stands for the whole picture.
    Rect2 s = src.has_area() ? src : Rect2(0, 0, tw, th);
    // Texels to fractions: x 16 to 32 of a texture 64 wide gives 0.25 to 0.5. Mirroring swaps the
    // two fractions and leaves the corners where they are.
    double u0 = s.position.x / tw, u1 = s.end().x / tw;
    double v0 = s.position.y / th, v1 = s.end().y / th;
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    Vector2 p0 = dest.position, p2 = dest.end();
    const Vertex col = vert(Vector2(), modulate);
    // Left out in software, because the cells are queued as triangles and the picture would lose
    // the faster rectangle copy.
    if (!software_ && large(tex)) {
        const Texture::Coverage& c = tex.coverage();
        // Blending an opaque picture gives its own pixels; the window's driver does less without.
        if (c.opaque && col.a == 255 && blend == BlendMode::Alpha) blend = BlendMode::None;
        // Quads over just the cells that show spare the GPU from filling the empty ones.
        if (c.any_empty) {
            queue_shown_cells(tex, xf, p0, p2, u0, u1, v0, v1, col, blend);
            return;
        }
    }
    // Corners in order around the rim from the top left, as kQuadIdx and submit_upright() expect.
    Vertex v[4] = {
        vert(xf.xform(p0), col, u0, v0),
        vert(xf.xform(Vector2(p2.x, p0.y)), col, u1, v0),
        vert(xf.xform(p2), col, u1, v1),
        vert(xf.xform(Vector2(p0.x, p2.y)), col, u0, v1),
    };
    // Upright quads may become rectangle copies in the software path: the fast case for sprites.
    queue(&tex, blend, v, 4, kQuadIdx, 6, xf.x_axis.y == 0.0 && xf.y_axis.x == 0.0);
}

// Pictures worth looking into for what shows: below this, the look costs more than it saves.
bool Renderer::large(const Texture& tex) {
    // Counts the area, not the sides: 1024 x 64 is exactly 65,536 and qualifies. The 64-bit
    // product cannot overflow for large sizes.
    return tex.kind() == Texture::Kind::Static && static_cast<int64_t>(tex.width()) * tex.height() >= 256 * 256;
}

// The runs of cells of the picture that show, each a quad with the position and uvs the whole
// quad gives that part, so what is drawn matches the whole picture drawn.
void Renderer::queue_shown_cells(Texture& tex, const Transform2D& xf, Vector2 p0, Vector2 p2, double u0, double u1,
                                 double v0, double v1, const Vertex& col, BlendMode blend) {
    const Texture::Coverage& c = tex.coverage();
    constexpr int k = Texture::Coverage::kCell;
    const double tw = tex.width(), th = tex.height();
    // The source part in texels. Taking the smaller and larger value undoes the swap made for
    // mirroring, so the cells are walked forwards either way.
    const double sx0 = std::min(u0, u1) * tw, sx1 = std::max(u0, u1) * tw;
    const double sy0 = std::min(v0, v1) * th, sy1 = std::max(v0, v1) * th;
    // Rounds outwards so that cells only partly inside the source count as well. The clamp keeps
    // uvs beyond the picture from reading past the table.
    const int cx0 = std::clamp(static_cast<int>(std::floor(sx0 / k)), 0, c.cols);
    const int cx1 = std::clamp(static_cast<int>(std::ceil(sx1 / k)), 0, c.cols);
    const int cy0 = std::clamp(static_cast<int>(std::floor(sy0 / k)), 0, c.rows);
    const int cy1 = std::clamp(static_cast<int>(std::ceil(sy1 / k)), 0, c.rows);
    // Runs of shown cells along each row; a run repeating the one above it extends it.
    struct Run {
        int c0, c1, r0, r1;
    };
    std::vector<Run> runs;
    std::vector<size_t> above, here;  // runs reaching the row above, and this one
    for (int r = cy0; r < cy1; ++r) {
        const uint8_t* row = c.shown.data() + static_cast<size_t>(r) * static_cast<size_t>(c.cols);
        here.clear();
        for (int x = cx0; x < cx1;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int e = x;
            while (e < cx1 && row[e]) ++e;
            // Looks for a run in the row above with the same start and end. Cells 2 to 5 shown in
            // three rows in a row become one run, so one quad instead of three.
            auto same = std::find_if(above.begin(), above.end(), [&](size_t i) { return runs[i].c0 == x && runs[i].c1 == e; });
            if (same != above.end()) {
                runs[*same].r1 = r + 1;
                here.push_back(*same);
            } else {
                runs.push_back(Run{x, e, r, r + 1});
                here.push_back(runs.size() - 1);
            }
            x = e;
        }
        // This row's runs become the ones the next row may extend. A run not continued here drops
        // out, so a gap ends it.
        std::swap(above, here);
    }
    // No cell in the source part shows, so there is nothing to draw.
    if (runs.empty()) return;
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(runs.size() * 4);
    idx.reserve(runs.size() * 6);
    // Texel position to the fraction of the quad where it is drawn (mirroring follows the uvs).
    auto fx = [&](double t) { return u1 != u0 ? (t / tw - u0) / (u1 - u0) : 0.0; };
    // Example with th = 256 and mirrored uvs, v0 = 1 and v1 = 0: texel 64 is 0.25 of the picture,
    // and (0.25 - 1) / -1 puts it 0.75 of the way down the quad. Equal uvs give 0 instead of a
    // division by zero.
    auto fy = [&](double t) { return v1 != v0 ? (t / th - v0) / (v1 - v0) : 0.0; };
    for (const Run& run : runs) {
        // Cuts the outer cells to the source part, as they were taken whole above and would
        // otherwise draw beyond the rectangle.
        const double a = fx(std::max(sx0, double(run.c0 * k))), b = fx(std::min(sx1, double(run.c1 * k)));
        const double e = fy(std::max(sy0, double(run.r0 * k))), f = fy(std::min(sy1, double(run.r1 * k)));
        auto at = [&](double x, double y) {
            // Position and uvs use the same two fractions, so each piece lies exactly where the
            // whole quad would show it, and pieces that share an edge compute the same corners
            // there.
            return vert(xf.xform(Vector2(p0.x + (p2.x - p0.x) * x, p0.y + (p2.y - p0.y) * y)), col, u0 + (u1 - u0) * x,
                        v0 + (v1 - v0) * y);
        };
        const int base = static_cast<int>(v.size());
        v.push_back(at(a, e));
        v.push_back(at(b, e));
        v.push_back(at(b, f));
        v.push_back(at(a, f));
        for (int q : kQuadIdx) idx.push_back(base + q);
    }
    queue(&tex, blend, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::draw_texture_swayed(Texture& tex, const Transform2D& xf, const Rect2& dest, const Rect2& src,
                                   Color modulate, bool flip_h, bool flip_v, double top_shift, BlendMode blend) {
    double tw = tex.width(), th = tex.height();
    if (tw <= 0 || th <= 0) return;
    Rect2 s = src.has_area() ? src : Rect2(0, 0, tw, th);
    double u0 = s.position.x / tw, u1 = s.end().x / tw, v0 = s.position.y / th, v1 = s.end().y / th;
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    Vector2 p0 = dest.position, p2 = dest.end();
    // Only with unrotated and unskewed axes does a band of rows stay an upright rectangle.
    const bool upright = xf.x_axis.y == 0.0 && xf.y_axis.x == 0.0;
    if (!software_ || !upright) {
        // Triangles rasterise a true slant well enough where they are cheap.
        Vector2 pos[4] = {xf.xform(Vector2(p0.x + top_shift, p0.y)), xf.xform(Vector2(p2.x + top_shift, p0.y)),
                          xf.xform(p2), xf.xform(Vector2(p0.x, p2.y))};
        Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        Color col[4] = {modulate, modulate, modulate, modulate};
        draw_quad(&tex, pos, uv, col, blend);
        return;
    }
    // The software rasteriser draws triangles far slower than copies: bands of whole source rows,
    // each shifted by the slant at its middle rounded to output pixels, edges on whole pixel rows
    // so bands meet without seams.
    const double shift_px = top_shift * xf.x_axis.x;
    const int rows = std::max(1, static_cast<int>(std::lround(s.size.y)));
    // One band for each pixel of slant and one more, but no more than there are source rows, or
    // 32. A shift of 5.2 pixels over 64 rows gives 7 bands; no shift gives one.
    const int bands = std::clamp(static_cast<int>(std::ceil(std::fabs(shift_px))) + 1, 1, std::min(rows, 32));
    const Vertex col = vert(Vector2(), modulate);
    const double h = p2.y - p0.y;
    // Spreads the rows evenly over the bands in whole numbers: 10 rows in 3 bands break at 3, 7
    // and 10.
    auto row_at = [&](int k) { return std::lround(static_cast<double>(rows) * k / bands); };
    for (int k = 0; k < bands; ++k) {
        // Fractions down the source picture; down the drawn rectangle they mirror with flip_v.
        double fa = static_cast<double>(row_at(k)) / rows, fb = static_cast<double>(row_at(k + 1)) / rows;
        if (fb <= fa) continue;
        double ta = flip_v ? 1.0 - fb : fa, tb = flip_v ? 1.0 - fa : fb;
        // The top moves by the full shift and the bottom by none. With 6 pixels and 7 equal bands
        // the first moves by round(5.57) = 6 and the last by round(0.43) = 0.
        double shift = std::round(shift_px * (1.0 - (ta + tb) * 0.5));
        double ya = std::round(xf.xform(Vector2(p0.x, p0.y + h * ta)).y);
        double yb = std::round(xf.xform(Vector2(p0.x, p0.y + h * tb)).y);
        // A band too thin to reach the next pixel row is left out. Its neighbours round to the
        // same edge, so no gap appears.
        if (ya == yb) continue;
        double xa = xf.xform(p0).x + shift, xb = xf.xform(p2).x + shift;
        // Follows the drawn position, ta to tb, because v0 and v1 are already swapped when the
        // picture is mirrored.
        double va = v0 + (v1 - v0) * ta, vb = v0 + (v1 - v0) * tb;
        Vertex v[4] = {vert(Vector2(xa, ya), col, u0, va), vert(Vector2(xb, ya), col, u1, va),
                       vert(Vector2(xb, yb), col, u1, vb), vert(Vector2(xa, yb), col, u0, vb)};
        // The bands are upright and of one colour, so they may go as rectangle copies.
        queue(&tex, blend, v, 4, kQuadIdx, 6, true);
    }
}

void Renderer::draw_quad(Texture* tex, const Vector2 pos[4], const Vector2 uv[4], const Color col[4],
                         BlendMode blend) {
    Vertex v[4];
    // Without uvs every corner gets 0. The corners may differ in colour, so the quad is queued as
    // triangles.
    for (int i = 0; i < 4; ++i) v[i] = vert(pos[i], col[i], uv ? uv[i].x : 0, uv ? uv[i].y : 0);
    queue(tex, blend, v, 4, kQuadIdx, 6);
}

void Renderer::draw_rect(const Transform2D& xf, const Rect2& rect, Color c, BlendMode blend) {
    Vector2 p0 = rect.position, p2 = rect.end();
    Vertex v[4] = {vert(xf.xform(p0), c), vert(xf.xform(Vector2(p2.x, p0.y)), c), vert(xf.xform(p2), c),
                   vert(xf.xform(Vector2(p0.x, p2.y)), c)};
    queue(nullptr, blend, v, 4, kQuadIdx, 6);
}

void Renderer::draw_rect_outline(const Transform2D& xf, const Rect2& rect, Color c, double width) {
    // Four bands inside the rectangle that do not overlap, so translucent borders stay even.
    Rect2 r = rect.abs();
    // At most half the shorter side, so that opposite bands do not cross: a 10 x 4 rectangle with
    // width 3 gets bands of 2, and its side bands shrink to nothing.
    double w = std::min({width, r.size.x * 0.5, r.size.y * 0.5});
    if (w <= 0) return;
    draw_rect(xf, Rect2(r.position.x, r.position.y, r.size.x, w), c);
    draw_rect(xf, Rect2(r.position.x, r.end().y - w, r.size.x, w), c);
    // The side bands start below the top one and end above the bottom one, so no corner is blended
    // twice.
    draw_rect(xf, Rect2(r.position.x, r.position.y + w, w, r.size.y - 2 * w), c);
    draw_rect(xf, Rect2(r.end().x - w, r.position.y + w, w, r.size.y - 2 * w), c);
}

void Renderer::draw_polygon(const Transform2D& xf, const std::vector<Vector2>& points, Color c, Texture* tex,
                            const std::vector<Vector2>& uvs, BlendMode blend) {
    if (points.size() < 3) return;
    std::vector<int> tris = triangulate_polygon(points);
    // No triangles were found for the outline, so nothing is drawn.
    if (tris.empty()) return;
    // The uvs are in texels and are divided by the texture's size below. They are used only when
    // there is one for each point.
    bool use_uv = tex && uvs.size() == points.size() && tex->width() > 0 && tex->height() > 0;
    std::vector<Vertex> v(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        double u = 0, w = 0;
        if (use_uv) {
            u = uvs[i].x / tex->width();
            w = uvs[i].y / tex->height();
        } else if (tex && tex->width() > 0 && tex->height() > 0) {
            // No uvs: the texture is laid over the polygon in its own pixels.
            u = points[i].x / tex->width();
            w = points[i].y / tex->height();
        }
        v[i] = vert(xf.xform(points[i]), c, u, w);
    }
    queue(tex, blend, v.data(), static_cast<int>(v.size()), tris.data(), static_cast<int>(tris.size()));
}

void Renderer::draw_line(const Transform2D& xf, Vector2 a, Vector2 b, Color c, double width, BlendMode blend) {
    // Such a line is one output pixel wide whatever the scale of xf, since only its end points are
    // transformed.
    if (width <= 1.0) {
        // The software rasteriser loses pixels of thin triangles: there SDL's own line drawing
        // gives exact pixels (a call of its own); accelerated backends batch thin quads.
        Vector2 p[2] = {xf.xform(a), xf.xform(b)};
        queue_lines(p, 2, c, blend);
        return;
    }
    Vertex v[4];
    {
        Vector2 d = b - a;
        double len = d.length();
        // Unlike a thin line, a wide one without length draws nothing: it has no direction to be
        // wide across.
        if (len <= 1e-12) return;
        // Half the width to each side: from (0, 0) to (10, 0) with width 4, n is (0, 2) and the
        // corners lie at y = 2 and y = -2. It is added before the transform, so the width scales
        // with xf.
        Vector2 n = Vector2(-d.y, d.x) / len * (width * 0.5);
        v[0] = vert(xf.xform(a + n), c);
        v[1] = vert(xf.xform(b + n), c);
        v[2] = vert(xf.xform(b - n), c);
        v[3] = vert(xf.xform(a - n), c);
    }
    queue(nullptr, blend, v, 4, kQuadIdx, 6);
}

void Renderer::draw_polyline(const Transform2D& xf, const std::vector<Vector2>& pts, Color c, double width,
                             bool closed, BlendMode blend) {
    size_t n = pts.size();
    if (n < 2) return;
    if (width <= 1.0) {
        std::vector<Vector2> p;
        p.reserve(n + 1);
        for (const Vector2& q : pts) p.push_back(xf.xform(q));
        // The first point is added again at the end, which draws the closing segment.
        if (closed) p.push_back(p.front());
        queue_lines(p.data(), static_cast<int>(p.size()), c, blend);
        return;
    }
    // Wide: one strip with mitred joints (capped so sharp turns do not spike).
    double hw = width * 0.5;
    auto normal_of = [&](size_t i, size_t j) {
        Vector2 d = pts[j] - pts[i];
        double l = d.length();
        return l > 1e-12 ? Vector2(-d.y / l, d.x / l) : Vector2(0, 0);
    };
    std::vector<Vertex> v;
    v.reserve(n * 2 + 2);
    // A closed line visits its first point twice, so three points give four vertex pairs and three
    // quads.
    size_t count = closed ? n + 1 : n;
    for (size_t k = 0; k < count; ++k) {
        size_t i = k % n;
        Vector2 nin, nout;
        bool has_in = closed || i > 0, has_out = closed || i + 1 < n;
        if (has_in) nin = normal_of((i + n - 1) % n, i);
        if (has_out) nout = normal_of(i, (i + 1) % n);
        // The sum of the two normals points along the middle of the corner. The end of an open
        // line has a single normal and is cut off square.
        Vector2 m = has_in && has_out ? (nin + nout) : (has_in ? nin : nout);
        double ml = m.length();
        Vector2 off;
        // On a full turn back the normals cancel out; off then stays zero and both edge vertices
        // fall on the point itself.
        if (ml > 1e-9) {
            m = m / ml;
            Vector2 ref = has_in ? nin : nout;
            double cosh = std::max(m.dot(ref), 0.5);  // miter limit 2
            // Lengthened so that the edges keep their distance from the segments: at a right angle
            // the dot product is 0.707 and the offset 1.41 times hw. The floor of 0.5 holds it to
            // twice hw.
            off = m * (hw / cosh);
        }
        v.push_back(vert(xf.xform(pts[i] + off), c));
        v.push_back(vert(xf.xform(pts[i] - off), c));
    }
    std::vector<int> idx;
    for (size_t k = 0; k + 1 < count; ++k) {
        int a = static_cast<int>(k * 2);
        // Even vertices lie on one side of the line and odd ones on the other, so each quad spans
        // two neighbouring pairs.
        int quad[6] = {a, a + 2, a + 3, a, a + 3, a + 1};
        idx.insert(idx.end(), quad, quad + 6);
    }
    queue(nullptr, blend, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void Renderer::draw_circle(const Transform2D& xf, Vector2 center, double radius, Color c, int segments,
                           BlendMode blend) {
    if (radius <= 0) return;
    if (segments <= 0) {
        // The root of the determinant is the mean scale of xf. Radius 25 at scale 2 is 50 on the
        // output and gets 40 segments; small circles still get 16, and large ones stop at 128.
        double screen_r = radius * std::sqrt(std::fabs(xf.determinant()));
        segments = std::clamp(static_cast<int>(screen_r * 0.8), 16, 128);
    }
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(segments + 1);
    idx.reserve(segments * 3);
    // Vertex 0 is the centre, and every triangle of the fan starts from it.
    v.push_back(vert(xf.xform(center), c));
    for (int i = 0; i < segments; ++i) {
        double a = 2.0 * M_PI * i / segments;
        v.push_back(vert(xf.xform(center + Vector2(std::cos(a), std::sin(a)) * radius), c));
        // The modulo closes the ring: with 16 segments the last step has i = 15, cur = 16 and next
        // = 1.
        int cur = i + 1, next = (i + 1) % segments + 1;
        idx.push_back(0);
        idx.push_back(cur);
        idx.push_back(next);
    }
    queue(nullptr, blend, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// Colour channels are clamped and rounded to bytes here, so values above 1 are cut off before any
// blending. Positions and uvs shrink from double to float.
Vertex make_vertex(Vector2 p, Color c, double u, double v) {
    Vertex out;
    out.x = static_cast<float>(p.x);
    out.y = static_cast<float>(p.y);
    out.r = byte_of(c.r);
    out.g = byte_of(c.g);
    out.b = byte_of(c.b);
    out.a = byte_of(c.a);
    out.u = static_cast<float>(u);
    out.v = static_cast<float>(v);
    return out;
}

}  // namespace mv
