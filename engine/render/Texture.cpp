#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/render/Renderer.h"

namespace mv {

namespace {

// Owns a reference to each loaded texture, so pictures stay alive until clear_cache() even when no
// node uses them.
struct Cache {
    std::unordered_map<std::string, std::shared_ptr<Texture>> by_path;
    std::unordered_set<std::string> reported;  // missing paths already printed
    std::string root;
    bool root_set = false;
};

// Built on first use, so it is ready even for a load made during static initialisation elsewhere.
Cache& cache() {
    static Cache c;
    return c;
}

// Counts up from 1, so 0 is not handed out.
uint64_t next_id() {
    static uint64_t n = 0;
    return ++n;
}

Image checker_image(int w, int h) {
    Image img(w, h, Color(1, 0, 1, 1));
    const int cell = 8;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (((x / cell) + (y / cell)) % 2) img.set_rgba(x, y, 0x000000FFu);
    return img;
}

}  // namespace

Texture::Texture(int w, int h, Kind kind) : w_(w), h_(h), kind_(kind), id_(next_id()) {}

// Goes through release_gpu() so that the owning renderer drops its pointer to this object before
// it disappears.
Texture::~Texture() { release_gpu(); }

std::shared_ptr<Texture> Texture::from_image(const Image& image) { return from_image(Image(image)); }

std::shared_ptr<Texture> Texture::from_image(Image&& image) {
    // The size is read before the image is moved from on the next line.
    std::shared_ptr<Texture> t(new Texture(image.width(), image.height(), Kind::Static));
    t->image_ = std::move(image);
    return t;
}

std::shared_ptr<Texture> Texture::placeholder(int width, int height) {
    auto t = from_image(checker_image(std::max(width, 1), std::max(height, 1)));
    t->placeholder_ = true;
    t->linear_ = false;
    return t;
}

// Has no image, so sdl_for() has nothing to upload and the content comes from drawing into it.
std::shared_ptr<Texture> Texture::make_target(int width, int height) {
    std::shared_ptr<Texture> t(new Texture(std::max(width, 1), std::max(height, 1), Kind::Target));
    return t;
}

// Trailing slashes go because load() adds its own: "assets//" becomes "assets", while a lone "/"
// stays. An empty dir returns to the default root. Pictures already cached are not reloaded from
// the new root.
void Texture::set_resource_root(const std::string& dir) {
    Cache& c = cache();
    c.root = dir;
    while (c.root.size() > 1 && c.root.back() == '/') c.root.pop_back();
    c.root_set = !dir.empty();
}

std::string Texture::resource_root() {
    Cache& c = cache();
    return c.root_set ? c.root : Files::res_dir();
}

// Textures still referenced elsewhere live on, but a later load of the same path makes a separate
// object. Missing paths are also reported afresh.
void Texture::clear_cache() {
    cache().by_path.clear();
    cache().reported.clear();
}

size_t Texture::cache_size() { return cache().by_path.size(); }

// Failures are cached as well: a path that was missing keeps returning the same placeholder,
// without touching the disk, until the cache is cleared.
std::shared_ptr<Texture> Texture::load(const std::string& res_path) {
    Cache& c = cache();
    auto it = c.by_path.find(res_path);
    if (it != c.by_path.end()) return it->second;
    std::shared_ptr<Texture> t;
    if (!Files::safe_relative(res_path)) {
        if (c.reported.insert(res_path).second)
            print_line("Texture: refused path " + Files::printable(res_path));
        t = placeholder();
    } else {
        std::string full = resource_root() + "/" + res_path;
        bool ok = false;
        Image img;
        {
            // One line per missing picture, not the decoder's chatter as well.
            ConsoleCapture quiet;
            img = Image::load(full, &ok);
        }
        if (ok) {
            t = from_image(std::move(img));
            // These two allow release_pixels() to drop the colours later, since restore_pixels()
            // can fetch them from this file.
            t->pristine_ = true;
            t->file_ = full;
        } else {
            if (c.reported.insert(res_path).second) print_line("Texture: missing picture " + res_path);
            t = placeholder();
        }
    }
    t->path_ = res_path;
    c.by_path.emplace(res_path, t);
    return t;
}

// Bypasses the cache and leaves pristine_ unset, so each call reads the file again and the result
// keeps its pixels in memory.
std::shared_ptr<Texture> Texture::load_file(const std::string& path) {
    bool ok = false;
    Image img;
    {
        ConsoleCapture quiet;
        img = Image::load(path, &ok);
    }
    std::shared_ptr<Texture> t;
    if (ok) {
        t = from_image(std::move(img));
    } else {
        print_line("Texture: missing picture " + Files::printable(path));
        t = placeholder();
    }
    t->path_ = path;
    return t;
}

void Texture::set_image(const Image& image) { set_image(Image(image)); }

void Texture::set_image(Image&& image) {
    released_ = false;
    alpha_.clear();
    alpha_.shrink_to_fit();
    // The pixels no longer match the file, so they must not be released and read back from it.
    pristine_ = false;
    bool resized = image.width() != w_ || image.height() != h_;
    image_ = std::move(image);
    // An SDL texture has a fixed size, so a new size needs a new one; with the same size the
    // existing one is kept and only refreshed.
    if (resized) {
        release_gpu();
        w_ = image_.width();
        h_ = image_.height();
    }
    placeholder_ = false;
    dirty_ = true;
    silhouette_.reset();
    coverage_.reset();
}

const Texture::Coverage& Texture::coverage() {
    if (coverage_) return *coverage_;
    coverage_ = std::make_unique<Coverage>();
    Coverage& c = *coverage_;
    constexpr int k = Coverage::kCell;
    // Rounded up so that a partial cell at the edge counts: with cells of 16, a width of 33 would
    // need 3 columns.
    c.cols = (w_ + k - 1) / k;
    c.rows = (h_ + k - 1) / k;
    // Every cell starts as shown. When there are no pixels to inspect, as for a target, this stays
    // the answer and no cell is wrongly reported empty.
    c.shown.assign(static_cast<size_t>(c.cols) * static_cast<size_t>(c.rows), 1);
    if (kind_ != Kind::Static || image_.width() != w_ || image_.height() != h_ || w_ <= 0 || h_ <= 0) return c;
    // Per texel row: which cell columns it shows in, grown by a texel sideways; then that row
    // marks the cell rows it and its neighbours fall in.
    std::vector<uint8_t> seen(c.shown.size(), 0);
    std::vector<uint8_t> cols(static_cast<size_t>(c.cols));
    bool opaque = true;
    for (int y = 0; y < h_; ++y) {
        const uint8_t* row = image_.data() + static_cast<size_t>(y) * static_cast<size_t>(image_.pitch());
        std::fill(cols.begin(), cols.end(), 0);
        bool any = false;
        for (int x = 0; x < w_; ++x) {
            const uint8_t a = row[x * 4 + 3];
            // Tested before transparent texels are skipped, so a single alpha below 255 clears it.
            opaque &= a == 255;
            if (a == 0) continue;
            any = true;
            cols[static_cast<size_t>(x / k)] = 1;
            if (x % k == 0 && x > 0) cols[static_cast<size_t>(x / k - 1)] = 1;
            if (x % k == k - 1 && x + 1 < w_) cols[static_cast<size_t>(x / k + 1)] = 1;
        }
        if (!any) continue;
        // Grows the marks by one texel up and down. With cells of 16, row 15 marks cell rows 0 and
        // 1, because row 16 is its neighbour.
        for (int cy = std::max(0, y - 1) / k; cy <= std::min(h_ - 1, y + 1) / k; ++cy)
            for (int cx = 0; cx < c.cols; ++cx)
                seen[static_cast<size_t>(cy) * static_cast<size_t>(c.cols) + static_cast<size_t>(cx)] |= cols[static_cast<size_t>(cx)];
    }
    c.shown = std::move(seen);
    c.opaque = opaque;
    for (uint8_t s : c.shown) c.any_empty |= s == 0;
    return c;
}

// Keeps one byte per pixel instead of four: 4096 instead of 16384 for a 64x64 picture. Only
// unchanged pictures from a file qualify. Coverage has to be made first, as it cannot be worked
// out once image_ is empty.
void Texture::release_pixels() {
    if (released_ || !pristine_ || kind_ != Kind::Static || image_.width() != w_ || image_.height() != h_ ||
        image_.empty())
        return;
    coverage();  // made from the colours' alpha, kept
    alpha_.resize(static_cast<size_t>(w_) * static_cast<size_t>(h_));
    for (int y = 0; y < h_; ++y) {
        const uint8_t* row = image_.data() + static_cast<size_t>(y) * static_cast<size_t>(image_.pitch());
        uint8_t* out = alpha_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
        for (int x = 0; x < w_; ++x) out[x] = row[x * 4 + 3];
    }
    image_ = Image();
    released_ = true;
}

void Texture::restore_pixels() const {
    released_ = false;
    bool ok = false;
    Image img;
    {
        ConsoleCapture quiet;
        img = Image::load(file_, &ok);
    }
    if (ok && img.width() == w_ && img.height() == h_) {
        image_ = std::move(img);
    } else {
        // The file changed or went away under us: keep the shape we know, from the alpha.
        print_line("Texture: cannot read " + path_ + " again; its colours are lost");
        image_ = Image(w_, h_);
        uint8_t* p = image_.data();
        for (size_t i = 0; i < alpha_.size(); ++i) {
            p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 255;
            p[i * 4 + 3] = alpha_[i];
        }
    }
    // Cleared last, because the fallback above still reads it.
    alpha_.clear();
    alpha_.shrink_to_fit();
}

std::shared_ptr<Texture> Texture::get_silhouette() {
    if (!silhouette_) {
        Image img(w_, h_);
        uint8_t* p = img.data();
        // Uses the kept alpha when the colours are gone, which avoids reading the file again.
        // White with the original alpha lets a tint give a flat shape.
        if (released_) {
            for (size_t i = 0; i < alpha_.size(); ++i) {
                p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 255;
                p[i * 4 + 3] = alpha_[i];
            }
        } else {
            img = image_;
            p = img.data();
            for (size_t i = 0; i < img.byte_size(); i += 4) p[i] = p[i + 1] = p[i + 2] = 255;
        }
        silhouette_ = from_image(std::move(img));
        silhouette_->linear_ = linear_;
    }
    return silhouette_;
}

bool Texture::is_pixel_opaque(int x, int y, double threshold) const {
    // The raw alpha array needs its own bounds check. The comparison is strict: at threshold 0.1
    // an alpha of 25 (0.098) fails and 26 (0.102) passes.
    if (released_) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return false;
        return alpha_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] / 255.0 > threshold;
    }
    return image_.get_pixel(x, y).a > threshold;
}

void Texture::set_filter(bool linear) {
    linear_ = linear;
    if (sdl_) SDL_SetTextureScaleMode(sdl_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// The owner is told before the SDL texture is destroyed. Setting dirty_ makes the next sdl_for()
// upload the image again.
void Texture::release_gpu() {
    if (owner_) {
        owner_->forget_texture(this);
        if (sdl_) SDL_DestroyTexture(sdl_);
    }
    sdl_ = nullptr;
    owner_ = nullptr;
    dirty_ = true;
}

SDL_Texture* Texture::sdl_for(Renderer& r) {
    // An SDL texture works only with the renderer that created it, so a request from another one
    // starts over.
    if (owner_ != &r) release_gpu();
    if (w_ <= 0 || h_ <= 0) return nullptr;
    if (!sdl_) {
        int access = kind_ == Kind::Target    ? SDL_TEXTUREACCESS_TARGET
                     : kind_ == Kind::Streaming ? SDL_TEXTUREACCESS_STREAMING
                                                : SDL_TEXTUREACCESS_STATIC;
        sdl_ = SDL_CreateTexture(r.sdl(), SDL_PIXELFORMAT_RGBA32, access, w_, h_);
        if (!sdl_) {
            print_line(std::string("Texture: cannot create (") + SDL_GetError() + ")");
            return nullptr;
        }
        SDL_SetTextureBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdl_, linear_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        owner_ = &r;
        r.adopt_texture(this);
        // A target without an image is left alone here; other kinds need their first upload.
        dirty_ = kind_ != Kind::Target || !image_.empty();
    }
    if (dirty_) {
        if (released_) restore_pixels();
        // Must come before the upload, so that draws queued earlier do not pick up the new pixels.
        r.flush_if_queued(this);
        ++content_;
        if (!image_.empty() && image_.width() == w_ && image_.height() == h_) {
            if (kind_ == Kind::Target) {
                // Targets get their pixels by being drawn to; seed them from the image once.
                SDL_Surface* s = image_.to_surface();
                SDL_Texture* tmp = s ? SDL_CreateTextureFromSurface(r.sdl(), s) : nullptr;
                if (s) SDL_FreeSurface(s);
                if (tmp) {
                    SDL_Texture* prev = SDL_GetRenderTarget(r.sdl());
                    SDL_SetRenderTarget(r.sdl(), sdl_);
                    // Copies colour and alpha as they are; blending would mix them with whatever
                    // the fresh target holds. The previous render target is put back afterwards,
                    // so this can happen in the middle of drawing.
                    SDL_SetTextureBlendMode(tmp, SDL_BLENDMODE_NONE);
                    SDL_RenderCopy(r.sdl(), tmp, nullptr, nullptr);
                    SDL_SetRenderTarget(r.sdl(), prev);
                    SDL_DestroyTexture(tmp);
                }
            } else {
                SDL_UpdateTexture(sdl_, nullptr, image_.data(), image_.pitch());
            }
        }
        dirty_ = false;
        // Comes after the upload, which needs the colours. If the driver may lose textures, the
        // pixels stay here for another upload.
        if (r.driver_keeps_pixels()) release_pixels();
    }
    return sdl_;
}

}  // namespace mv
