// A picture that can be drawn. It keeps its CPU image, so sizes and pixel tests work with no
// renderer at all (logic tests, --headless), and uploads itself lazily to the renderer that draws
// it. A renderer going away drops its uploads; the next renderer uploads again.
// Once a picture read from a file is uploaded to a window's renderer, whose driver keeps the
// pixels itself, it keeps only its alpha (pixel tests, outlines) and reads the file again
// should anything ask for the colours: a second full copy of every picture is a third of the
// game's memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

struct SDL_Texture;

namespace mv {

class Renderer;

class Texture {
public:
    enum class Kind { Static, Streaming, Target };

    // Picture from an image (copied).
    static std::shared_ptr<Texture> from_image(const Image& image);
    static std::shared_ptr<Texture> from_image(Image&& image);
    // Resource picture by path relative to the resource root ("UI/icons/frog.png"), shared
    // through a cache. A missing or broken file gives the magenta/black checker placeholder and
    // prints one console line (once per path); never null.
    static std::shared_ptr<Texture> load(const std::string& res_path);
    // Same, for an absolute or working-directory path; not cached.
    static std::shared_ptr<Texture> load_file(const std::string& path);
    static std::shared_ptr<Texture> placeholder(int width = 32, int height = 32);
    // The folder `load` reads from. Defaults to Files::res_dir().
    static void set_resource_root(const std::string& dir);
    static std::string resource_root();
    static void clear_cache();
    static size_t cache_size();

    // Render target of the given size (made on the current renderer when drawn to).
    static std::shared_ptr<Texture> make_target(int width, int height);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    int width() const { return w_; }
    int height() const { return h_; }
    Vector2 get_size() const { return Vector2(w_, h_); }
    const std::string& path() const { return path_; }
    bool is_placeholder() const { return placeholder_; }
    Kind kind() const { return kind_; }

    // CPU copy. For a render target this is refreshed by Renderer::read_target(). A picture
    // that gave its colours up reads its file again here.
    const Image& image() const {
        if (released_) restore_pixels();
        return image_;
    }
    // Engine use: gives up the colours of an unchanged file picture, keeping its alpha.
    void release_pixels();
    bool pixels_released() const { return released_; }
    // Replaces the pixels (size may change); uploaded again before the next draw.
    void set_image(const Image& image);
    void set_image(Image&& image);
    // In-place edit of the pixels (size must stay); uploaded again before the next draw.
    Image& edit_image() {
        if (released_) restore_pixels();
        pristine_ = false;
        dirty_ = true;
        coverage_.reset();
        silhouette_.reset();
        return image_;
    }
    // Which parts of the picture show anything, in cells of kCell texels: the window's renderer
    // leaves out the empty ones of a large picture, as drawing them costs it as much as any.
    // A cell is empty only when it and the texels around it are all fully transparent, so that
    // linear filtering never reaches a texel left out. Static pictures only (else all full).
    struct Coverage {
        static constexpr int kCell = 32;
        int cols = 0, rows = 0;
        std::vector<uint8_t> shown;  // cols * rows, row by row: 1 when the cell may show
        bool any_empty = false;
        bool opaque = false;  // every texel fully opaque
    };
    const Coverage& coverage();
    // White picture with this one's alpha, for solid-colour outlines (tint it); made once.
    std::shared_ptr<Texture> get_silhouette();
    // Alpha of a pixel in texture space (0 outside): pixel-accurate picking.
    bool is_pixel_opaque(int x, int y, double threshold = 0.1) const;
    // Linear filtering when scaled (default) or nearest.
    void set_filter(bool linear);
    bool filter() const { return linear_; }

    // Engine use: the SDL texture for renderer r, made or refreshed on demand; nullptr on failure.
    SDL_Texture* sdl_for(Renderer& r);
    void release_gpu();  // drops the upload (the image stays)
    uint64_t id() const { return id_; }
    // Moves on each time new pixels reach the uploaded texture: copies made from them follow it.
    uint64_t content_version() const { return content_; }

private:
    Texture(int w, int h, Kind kind);
    friend class Renderer;

    void restore_pixels() const;

    int w_ = 0, h_ = 0;
    Kind kind_ = Kind::Static;
    mutable Image image_;
    mutable std::vector<uint8_t> alpha_;  // one byte a texel while the colours are given up
    mutable bool released_ = false;
    bool pristine_ = false;  // pixels as read from file_, never changed since
    std::string file_;       // where a picture that gave its colours up reads them again
    std::string path_;
    bool placeholder_ = false;
    bool linear_ = true;
    bool dirty_ = true;       // image changed since the upload
    SDL_Texture* sdl_ = nullptr;
    Renderer* owner_ = nullptr;
    uint64_t id_ = 0;
    uint64_t content_ = 0;
    std::shared_ptr<Texture> silhouette_;
    std::unique_ptr<Coverage> coverage_;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace mv
