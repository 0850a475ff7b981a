/*
 * Decodes, edits, resamples and encodes pictures held as bytes in px_, with SDL surfaces as the
 * bridge to the SDL_image codecs. Loading runs from file bytes through load_from_memory to
 * from_surface; saving runs through to_surface and ends in a file or, by way of vector_writer, in
 * a byte vector. Channel values computed as fractions return to bytes through to_byte, which
 * clamps and rounds, so the blending and resizing code can hand it values slightly out of range.
 * Drawing code clips to the picture before it indexes px_, which relies on px_ holding exactly w_
 * * h_ * 4 bytes.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Console.h"

namespace mv {

namespace {

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128. The two early returns
// keep the cast in range, since converting an out-of-range double to uint8_t is undefined. A byte
// divided by 255.0 and passed back through here comes out unchanged.
uint8_t to_byte(double v) {
    if (!(v > 0.0)) return 0;  // also NaN
    if (v >= 1.0) return 255;
    return static_cast<uint8_t>(v * 255.0 + 0.5);
}

// The static flag limits IMG_Init to one call, so every load and save path can call this first
// without caring which of them runs earliest.
void ensure_img_init() {
    static bool done = false;
    if (!done) {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        done = true;
    }
}

// SDL_RWops that appends what is written to a byte vector.
SDL_RWops* vector_writer(std::vector<uint8_t>* out) {
    // The stream only borrows the vector, which must outlive it. The callbacks are captureless
    // lambdas, as SDL needs plain function pointers, so the vector travels in data1.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = out;
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1)->size(); };
    rw->seek = [](SDL_RWops* c, Sint64 off, int whence) -> Sint64 {
        // Writers only ask where they are; the stream is append-only.
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        // A zero offset from the current position or from the end means the same thing here,
        // because the write position is always the end of the vector. Any real move is refused
        // with -1.
        if (off == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return static_cast<Sint64>(v->size());
        return -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts in objects, not bytes, so a full write returns n even though size * n bytes were
    // appended.
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto* v = static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1);
        const auto* b = static_cast<const uint8_t*>(p);
        v->insert(v->end(), b, b + size * n);
        return n;
    };
    // Frees the SDL_RWops alone; the collected bytes stay with the caller's vector.
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

// Windowed sinc: 1 at the centre, 0 at the other whole numbers and from 3 outwards, negative in
// between in places, such as about -0.135 at 1.5. The check near zero avoids dividing 0 by 0.
double lanczos3(double x) {
    x = std::fabs(x);
    if (x < 1e-9) return 1.0;
    if (x >= 3.0) return 0.0;
    double px = M_PI * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Weights of one output sample along one axis.
struct Tap {
    // Index of the first source sample; w[k] belongs to sample first + k.
    int first = 0;
    std::vector<float> w;
};

// Precomputes, for each output position, which source samples contribute and by how much, so
// resized can reuse one table for every row or column. When shrinking, the kernel is stretched by
// the scale so that all source samples count: 100 to 50 gives scale 2, support 6 and filter_scale
// 0.5. When enlarging, the support stays at 3 source samples.
std::vector<Tap> lanczos_taps(int src, int dst) {
    std::vector<Tap> taps(dst);
    double scale = static_cast<double>(src) / dst;
    double support = 3.0 * std::max(1.0, scale);
    double filter_scale = 1.0 / std::max(1.0, scale);
    for (int i = 0; i < dst; ++i) {
        // Pixel centres lie at half positions, hence the 0.5 here and on s below. With 100 to 50,
        // output 0 is centred on 1.0, between source samples 0 and 1, and its range -5..7 is cut
        // to 0..7.
        double center = (i + 0.5) * scale;
        int lo = static_cast<int>(std::floor(center - support));
        int hi = static_cast<int>(std::ceil(center + support));
        Tap& t = taps[i];
        t.first = std::max(lo, 0);
        int last = std::min(hi, src - 1);
        double sum = 0.0;
        std::vector<double> ws;
        for (int s = t.first; s <= last; ++s) {
            double wgt = lanczos3((s + 0.5 - center) * filter_scale);
            ws.push_back(wgt);
            sum += wgt;
        }
        // Dividing by the sum makes the weights add up to 1, so a flat area keeps its value, also
        // at the borders where part of the kernel was cut off.
        if (sum == 0.0) sum = 1.0;
        t.w.reserve(ws.size());
        for (double wgt : ws) t.w.push_back(static_cast<float>(wgt / sum));
    }
    return taps;
}

}  // namespace

// A non-positive width or height leaves both sizes at 0 with no pixel storage, so empty() holds.
Image::Image(int width, int height, Color fill_color) {
    if (width <= 0 || height <= 0) return;
    w_ = width;
    h_ = height;
    px_.assign(static_cast<size_t>(w_) * h_ * 4, 0);
    fill(fill_color);
}

// ---------------------------------------------------------------- IO

Image Image::from_surface(SDL_Surface* s) {
    Image img;
    if (!s) return img;
    // Converting first gives a single known byte order whatever the input format. The result is a
    // new surface, freed below, while s remains the caller's.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!conv) return img;
    img.w_ = conv->w;
    img.h_ = conv->h;
    img.px_.resize(static_cast<size_t>(img.w_) * img.h_ * 4);
    SDL_LockSurface(conv);
    // Copied row by row because a surface's pitch may include padding, whereas px_ is tightly
    // packed.
    for (int y = 0; y < img.h_; ++y)
        std::memcpy(img.px_.data() + static_cast<size_t>(y) * img.pitch(),
                    static_cast<uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch, img.pitch());
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return img;
}

// Returns null both for an empty picture and when SDL cannot create the surface, so callers treat
// the two alike.
SDL_Surface* Image::to_surface() const {
    if (empty()) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < h_; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    px_.data() + static_cast<size_t>(y) * pitch(), pitch());
    SDL_UnlockSurface(s);
    return s;
}

// Picks the decoder from the leading bytes, decodes into a surface and copies that into an Image.
// The size check guarantees the four bytes that the signature tests read. ok starts out false, so
// each early return already reports failure.
Image Image::load_from_memory(const uint8_t* data, size_t size, bool* ok) {
    if (ok) *ok = false;
    if (!data || size < 4) {
        print_line("Image: no picture data");
        return Image();
    }
    ensure_img_init();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return Image();
    static const uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
    const char* type = nullptr;
    if (std::memcmp(data, kPng, 4) == 0)
        type = "PNG";
    else if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        type = "JPG";
    // The argument 1 hands rw over to SDL_image, which closes it on success and on failure;
    // closing it here again would be a double free.
    SDL_Surface* s = type ? IMG_LoadTyped_RW(rw, 1, type) : IMG_Load_RW(rw, 1);
    if (!s) {
        print_line(std::string("Image: cannot decode picture (") + IMG_GetError() + ")");
        return Image();
    }
    Image img = from_surface(s);
    SDL_FreeSurface(s);
    if (ok) *ok = !img.empty();
    return img;
}

// Reads the whole file into memory and leaves decoding to load_from_memory, so both entry points
// recognise formats the same way.
Image Image::load(const std::string& path, bool* ok) {
    if (ok) *ok = false;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        print_line("Image: cannot open " + path);
        return Image();
    }
    Sint64 n = SDL_RWsize(rw);
    // SDL_RWsize gives a negative value when the size is unknown; that becomes an empty buffer and
    // is reported below as an empty file. A short read trims the buffer to the bytes that arrived.
    std::vector<uint8_t> bytes(n > 0 ? static_cast<size_t>(n) : 0);
    size_t got = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    bytes.resize(got);
    if (bytes.empty()) {
        print_line("Image: empty file " + path);
        return Image();
    }
    // A local flag is used because the caller's ok may be null, while the result is needed here to
    // print the path, which load_from_memory does not know.
    bool good = false;
    Image img = load_from_memory(bytes.data(), bytes.size(), &good);
    if (!good) print_line("Image: failed to load " + path);
    if (ok) *ok = good;
    return img;
}

bool Image::save_png(const std::string& path) const {
    SDL_Surface* s = to_surface();
    if (!s) {
        print_line("Image: nothing to save to " + path);
        return false;
    }
    ensure_img_init();
    int rc = IMG_SavePNG(s, path.c_str());
    // SDL_image does not take ownership of the surface, so it is freed before the result is
    // examined, on both outcomes.
    SDL_FreeSurface(s);
    if (rc != 0) print_line("Image: cannot write " + path + " (" + IMG_GetError() + ")");
    return rc == 0;
}

namespace {
// JPEG has no alpha: flatten onto black the way an opaque screen would show it.
SDL_Surface* rgb_surface(const Image& img) {
    SDL_Surface* s = img.to_surface();
    if (!s) return nullptr;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    return rgb;
}
// Out-of-range qualities are pulled to the nearest limit, so 0 becomes 1 and 250 becomes 100.
int clamp_quality(int q) { return std::clamp(q, 1, 100); }
}  // namespace

bool Image::save_jpg(const std::string& path, int quality) const {
    SDL_Surface* s = rgb_surface(*this);
    if (!s) {
        print_line("Image: nothing to save to " + path);
        return false;
    }
    ensure_img_init();
    int rc = IMG_SaveJPG(s, path.c_str(), clamp_quality(quality));
    SDL_FreeSurface(s);
    if (rc != 0) print_line("Image: cannot write " + path + " (" + IMG_GetError() + ")");
    return rc == 0;
}

std::vector<uint8_t> Image::to_png_bytes() const {
    std::vector<uint8_t> out;
    SDL_Surface* s = to_surface();
    if (!s) return out;
    ensure_img_init();
    SDL_RWops* rw = vector_writer(&out);
    // The encoder closes rw through its last argument, which runs the writer's close callback.
    // Clearing out on failure drops a partly written picture, so callers see either a complete
    // file or nothing.
    if (!rw || IMG_SavePNG_RW(s, rw, 1) != 0) out.clear();
    SDL_FreeSurface(s);
    return out;
}

std::vector<uint8_t> Image::to_jpg_bytes(int quality) const {
    std::vector<uint8_t> out;
    SDL_Surface* s = rgb_surface(*this);
    if (!s) return out;
    ensure_img_init();
    SDL_RWops* rw = vector_writer(&out);
    if (!rw || IMG_SaveJPG_RW(s, rw, 1, clamp_quality(quality)) != 0) out.clear();
    SDL_FreeSurface(s);
    return out;
}

// ---------------------------------------------------------------- pixels

Color Image::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color(0, 0, 0, 0);
    const uint8_t* p = px_.data() + (static_cast<size_t>(y) * w_ + x) * 4;
    return Color(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0);
}

void Image::set_pixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = px_.data() + (static_cast<size_t>(y) * w_ + x) * 4;
    p[0] = to_byte(c.r);
    p[1] = to_byte(c.g);
    p[2] = to_byte(c.b);
    p[3] = to_byte(c.a);
}

uint32_t Image::get_rgba(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    const uint8_t* p = px_.data() + (static_cast<size_t>(y) * w_ + x) * 4;
    // Built with shifts, so the value does not depend on the machine's byte order: bytes 255, 128,
    // 0, 255 give 0xFF8000FF. set_rgba is the exact inverse.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Image::set_rgba(int x, int y, uint32_t v) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = px_.data() + (static_cast<size_t>(y) * w_ + x) * 4;
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

void Image::fill(Color c) { fill_rect(0, 0, w_, h_, c); }

// The rectangle is cut to the picture first: x = -2 with w = 5 fills columns 0 to 2. The colour is
// converted to bytes once and then copied to each pixel.
void Image::fill_rect(int x, int y, int w, int h, Color c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
    if (x1 <= x0 || y1 <= y0) return;
    const uint8_t v[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    for (int yy = y0; yy < y1; ++yy) {
        uint8_t* p = px_.data() + (static_cast<size_t>(yy) * w_ + x0) * 4;
        for (int xx = x0; xx < x1; ++xx, p += 4) std::memcpy(p, v, 4);
    }
}

// ---------------------------------------------------------------- derived pictures

Image Image::crop(int x, int y, int w, int h) const {
    // The result has the clipped size, not the requested one: x = -2 with w = 5 yields a picture 3
    // wide whose left column is column 0 here. No overlap yields an empty picture.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
    if (x1 <= x0 || y1 <= y0) return Image();
    Image out(x1 - x0, y1 - y0);
    for (int yy = y0; yy < y1; ++yy)
        std::memcpy(out.px_.data() + static_cast<size_t>(yy - y0) * out.pitch(),
                    px_.data() + (static_cast<size_t>(yy) * w_ + x0) * 4, static_cast<size_t>(out.pitch()));
    return out;
}

Image Image::resized(int width, int height) const {
    if (width <= 0 || height <= 0 || empty()) return Image();
    // An unchanged size returns an exact copy and skips the filtering and rounding.
    if (width == w_ && height == h_) return *this;
    // Premultiplied float copy.
    std::vector<float> src(static_cast<size_t>(w_) * h_ * 4);
    for (size_t i = 0; i < static_cast<size_t>(w_) * h_; ++i) {
        float a = px_[i * 4 + 3] / 255.0f;
        src[i * 4 + 0] = px_[i * 4 + 0] / 255.0f * a;
        src[i * 4 + 1] = px_[i * 4 + 1] / 255.0f * a;
        src[i * 4 + 2] = px_[i * 4 + 2] / 255.0f * a;
        src[i * 4 + 3] = a;
    }
    // Horizontal pass: w_ x h_ -> width x h_.
    auto tx = lanczos_taps(w_, width);
    // Kept in float between the passes, as the negative kernel lobes can push values below 0 or
    // above 1 and rounding to bytes here would lose precision.
    std::vector<float> mid(static_cast<size_t>(width) * h_ * 4);
    for (int y = 0; y < h_; ++y) {
        const float* row = src.data() + static_cast<size_t>(y) * w_ * 4;
        float* out = mid.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const Tap& t = tx[x];
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < t.w.size(); ++k) {
                const float* p = row + (t.first + k) * 4;
                float wgt = t.w[k];
                acc[0] += p[0] * wgt;
                acc[1] += p[1] * wgt;
                acc[2] += p[2] * wgt;
                acc[3] += p[3] * wgt;
            }
            std::memcpy(out + x * 4, acc, sizeof acc);
        }
    }
    // Vertical pass: width x h_ -> width x height.
    auto ty = lanczos_taps(h_, height);
    Image result(width, height);
    std::vector<float> acc(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const Tap& t = ty[y];
        // Adds whole weighted rows into acc instead of walking down each column, so memory is read
        // in order.
        for (size_t k = 0; k < t.w.size(); ++k) {
            const float* row = mid.data() + (t.first + k) * width * 4;
            float wgt = t.w[k];
            for (int i = 0; i < width * 4; ++i) acc[i] += row[i] * wgt;
        }
        uint8_t* out = result.px_.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // Undoes the premultiplication: an accumulated red of 0.25 at alpha 0.5 gives 0.5,
            // stored as 128. Almost fully transparent pixels get colour 0, which avoids dividing
            // by a vanishing alpha.
            float a = std::clamp(acc[x * 4 + 3], 0.0f, 1.0f);
            float inv = a > 1e-6f ? 1.0f / a : 0.0f;
            for (int c = 0; c < 3; ++c) out[x * 4 + c] = to_byte(acc[x * 4 + c] * inv);
            out[x * 4 + 3] = to_byte(a);
        }
    }
    return result;
}

Image Image::flipped_x() const {
    Image out = *this;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            std::memcpy(out.px_.data() + (static_cast<size_t>(y) * w_ + x) * 4,
                        px_.data() + (static_cast<size_t>(y) * w_ + (w_ - 1 - x)) * 4, 4);
    return out;
}

Image Image::flipped_y() const {
    Image out = *this;
    for (int y = 0; y < h_; ++y)
        std::memcpy(out.px_.data() + static_cast<size_t>(y) * pitch(),
                    px_.data() + static_cast<size_t>(h_ - 1 - y) * pitch(), pitch());
    return out;
}

// ---------------------------------------------------------------- compositing

void Image::blit(const Image& src, int x, int y) { blit_rect(src, 0, 0, src.w_, src.h_, x, y); }

// Negative source offsets are cut first, and the destination moves along: sx = -2, sw = 5, x = 3
// becomes sx = 0, sw = 3, x = 5. Cutting at the destination then only raises sx and lowers sw by
// the same amount, so the source range stays inside src.
void Image::blit_rect(const Image& src, int sx, int sy, int sw, int sh, int x, int y) {
    // Clip the source rect to the source, then the destination.
    if (sx < 0) { sw += sx; x -= sx; sx = 0; }
    if (sy < 0) { sh += sy; y -= sy; sy = 0; }
    sw = std::min(sw, src.w_ - sx);
    sh = std::min(sh, src.h_ - sy);
    if (x < 0) { sw += x; sx -= x; x = 0; }
    if (y < 0) { sh += y; sy -= y; y = 0; }
    sw = std::min(sw, w_ - x);
    sh = std::min(sh, h_ - y);
    if (sw <= 0 || sh <= 0) return;
    for (int r = 0; r < sh; ++r)
        std::memmove(px_.data() + (static_cast<size_t>(y + r) * w_ + x) * 4,
                     src.px_.data() + (static_cast<size_t>(sy + r) * src.w_ + sx) * 4, static_cast<size_t>(sw) * 4);
}

namespace {
// Source-over of one straight-alpha pixel with coverage `k` (0..1).
inline void blend_px(uint8_t* d, float sr, float sg, float sb, float sa) {
    if (sa <= 0.0f) return;
    float da = d[3] / 255.0f;
    // oa is the combined alpha and dw the share the old pixel keeps; dividing by oa returns to
    // straight alpha. Half-transparent red on opaque blue gives oa = 1, dw = 0.5 and the bytes
    // 128, 0, 128, 255. On a fully transparent pixel dw is 0, so the source colour is stored
    // undiluted with alpha 128.
    float oa = sa + da * (1.0f - sa);
    float k = oa > 0.0f ? 1.0f / oa : 0.0f;
    float dw = da * (1.0f - sa);
    d[0] = to_byte((sr * sa + d[0] / 255.0f * dw) * k);
    d[1] = to_byte((sg * sa + d[1] / 255.0f * dw) * k);
    d[2] = to_byte((sb * sa + d[2] / 255.0f * dw) * k);
    d[3] = to_byte(oa);
}
}  // namespace

// Walks only the overlap of the two pictures; without one, the ranges are empty and nothing
// changes. Subtracting x and y turns destination coordinates back into source ones.
void Image::blend(const Image& src, int x, int y, Color m) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + src.w_, w_), y1 = std::min(y + src.h_, h_);
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            const uint8_t* s = src.px_.data() + (static_cast<size_t>(yy - y) * src.w_ + (xx - x)) * 4;
            uint8_t* d = px_.data() + (static_cast<size_t>(yy) * w_ + xx) * 4;
            blend_px(d, float(s[0] / 255.0 * m.r), float(s[1] / 255.0 * m.g), float(s[2] / 255.0 * m.b),
                     float(s[3] / 255.0 * m.a));
        }
    }
}

void Image::draw_circle(double cx, double cy, double radius, Color c, double hardness) {
    if (radius <= 0 || empty()) return;
    hardness = std::clamp(hardness, 0.0, 1.0);
    // Full coverage inside `inner`, fading to nothing at radius (at least a 1 px edge).
    double inner = std::min(radius * hardness, radius - 0.5);
    // Bounding box of the disc, cut to the picture; a disc wholly outside leaves an empty range.
    int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(cx + radius)));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(cy + radius)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= radius) continue;
            // Coverage falls linearly from inner to radius: with radius 10 and hardness 0.5, inner
            // is 5 and a pixel centre 7.5 away gets 0.5. It scales the colour's alpha.
            double cov = d <= inner ? 1.0 : (radius - d) / std::max(radius - inner, 1e-9);
            uint8_t* p = px_.data() + (static_cast<size_t>(y) * w_ + x) * 4;
            blend_px(p, float(c.r), float(c.g), float(c.b), float(std::clamp(c.a * cov, 0.0, 1.0)));
        }
    }
}

void Image::draw_line(double x0, double y0, double x1, double y1, double radius, Color c) {
    // A brush stroke: discs spaced closely enough to look continuous.
    double len = std::hypot(x1 - x0, y1 - y0);
    double step = std::max(0.5, radius * 0.5);
    // At least one step, so t stays defined when both ends coincide. A length of 10 with radius 4
    // gives step 2 and n = 5, hence six discs including both ends.
    int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        draw_circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, c);
    }
}

Color Image::average() const {
    if (empty()) return Color(0, 0, 0, 0);
    double s[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < px_.size(); i += 4)
        for (int c = 0; c < 4; ++c) s[c] += px_[i + c];
    // Folds the division by 255 and by the pixel count into one. Colours are not weighted by
    // alpha, so one opaque white and one transparent black pixel average to 0.5 in every channel.
    double n = 255.0 * static_cast<double>(w_) * h_;
    return Color(s[0] / n, s[1] / n, s[2] / n, s[3] / n);
}

}  // namespace mv
