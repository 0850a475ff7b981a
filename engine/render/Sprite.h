// Textured node: whole texture, a region, or one frame of a sheet (hframes x vframes), centred
// or not, with an offset and flips. Built-in looks the game uses on many pictures: a solid
// outline around the picture, a squashed black shadow under it, and wind sway (the top edge
// moves sideways over time while the bottom stays put).
#pragma once

#include <string>
#include <vector>

#include "engine/render/AnimatedTexture.h"
#include "engine/render/Node2D.h"
#include "engine/render/Texture.h"

namespace mv {

class Sprite : public Node2D {
public:
    explicit Sprite(std::string name = "Sprite");
    Sprite(std::string name, TextureRef texture);

    const TextureRef& get_texture() const { return texture_; }
    void set_texture(TextureRef t);
    void set_texture_path(const std::string& res_path) { set_texture(Texture::load(res_path)); }
    // An animated picture: each draw shows its frame at the tree's time (and that frame is the
    // texture the rest of the sprite measures). Null goes back to the plain texture, kept as it was.
    const AnimatedTextureRef& get_animated_texture() const { return animated_; }
    void set_animated_texture(AnimatedTextureRef anim);

    bool is_centered() const { return centered_; }
    void set_centered(bool on) { centered_ = on; }
    Vector2 get_offset() const { return offset_; }
    void set_offset(Vector2 o) { offset_ = o; }
    bool is_flipped_h() const { return flip_h_; }
    void set_flip_h(bool on) { flip_h_ = on; }
    bool is_flipped_v() const { return flip_v_; }
    void set_flip_v(bool on) { flip_v_ = on; }

    bool is_region_enabled() const { return region_on_; }
    void set_region_enabled(bool on) { region_on_ = on; }
    Rect2 get_region_rect() const { return region_; }
    void set_region_rect(const Rect2& r) { region_ = r; region_on_ = true; }

    int get_hframes() const { return hframes_; }
    void set_hframes(int n);
    int get_vframes() const { return vframes_; }
    void set_vframes(int n);
    int get_frame() const { return frame_; }
    void set_frame(int f);  // clamped to the sheet
    int frame_count() const { return hframes_ * vframes_; }

    // Texture pixels shown (region, then the frame within it).
    Rect2 get_source_rect() const;
    // Local rectangle covered (before flips, which mirror the picture inside it).
    Rect2 get_rect() const;
    // Local point over an opaque pixel (flips and frames taken into account).
    bool is_pixel_opaque(Vector2 local, double threshold = 0.1) const;

    // ---- looks
    // Outline: the picture drawn in `color` shifted by `width` px in 8 directions, behind it.
    void set_outline(Color color, double width = 2.0) { outline_color_ = color; outline_width_ = width; }
    void clear_outline() { outline_width_ = 0; }
    double get_outline_width() const { return outline_width_; }
    // Shadow: the picture in `color` (black, half alpha by default), squashed vertically by
    // `squash` about the picture's bottom edge and moved by `offset` (canvas pixels, so mirrored
    // or rotated sprites cast it the same way), drawn behind it.
    void set_shadow(bool on, Vector2 offset = Vector2(6, 0), double squash = 0.35, Color color = Color(0, 0, 0, 0.5));
    bool has_shadow() const { return shadow_on_; }
    // Sway: the top edge moves by amplitude * sin(2 pi * frequency * time + phase) pixels.
    void set_sway(double amplitude, double frequency = 0.5, double phase = 0.0);
    double get_sway_amplitude() const { return sway_amp_; }

    void draw(DrawContext& ctx) override;

    Signal<> texture_changed;
    Signal<> frame_changed;

    // Adds "frame", "flip_h", "flip_v", "offset", "centered", "texture" (resource path).
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

protected:
    // Draws `tex` with this sprite's geometry (frame, flips, sway) through `ctx`, tinted `c`;
    // `extra` is applied in local space before the geometry.
    void draw_picture(const DrawContext& ctx, Texture& tex, Color c, const Transform2D& extra) const;

private:
    TextureRef texture_;
    AnimatedTextureRef animated_;
    Vector2 offset_;
    Rect2 region_;
    int hframes_ = 1, vframes_ = 1, frame_ = 0;
    bool centered_ = true;
    bool flip_h_ = false, flip_v_ = false;
    bool region_on_ = false;
    Color outline_color_{1, 1, 1, 1};
    double outline_width_ = 0.0;
    bool shadow_on_ = false;
    Vector2 shadow_offset_{6, 0};
    double shadow_squash_ = 0.35;
    Color shadow_color_{0, 0, 0, 0.5};
    double sway_amp_ = 0.0, sway_freq_ = 0.5, sway_phase_ = 0.0;
};

// Frame sets by name: either a list of textures or frames of one sheet.
class AnimatedSprite : public Sprite {
public:
    explicit AnimatedSprite(std::string name = "AnimatedSprite");

    void add_animation(const std::string& name, std::vector<TextureRef> frames, double fps = 5.0, bool loop = true);
    // Frames `indices` (row-major) of a sheet cut into hframes x vframes; empty = all of them.
    void add_sheet_animation(const std::string& name, TextureRef sheet, int hframes, int vframes,
                             std::vector<int> indices = {}, double fps = 5.0, bool loop = true);
    bool has_animation(const std::string& name) const;
    std::vector<std::string> get_animation_names() const;
    int get_animation_frame_count(const std::string& name) const;

    // Starts `name` (or the current animation when empty) from its first frame, unless it is
    // already playing. An unknown name prints a line and changes nothing.
    void play(const std::string& name = "", bool backwards = false);
    void stop();  // stays on the current frame
    bool is_playing() const { return playing_; }
    const std::string& get_animation() const { return current_; }
    void set_animation(const std::string& name);  // shows its first frame, keeps playing state
    int get_animation_frame() const { return anim_frame_; }
    void set_animation_frame(int f);
    double get_speed_scale() const { return speed_; }
    void set_speed_scale(double s) { speed_ = s; }

    // Emitted when the last frame has been shown for its time: once for a one-shot animation
    // (which then stops), at every wrap for a looping one.
    Signal<> animation_finished;

    void process(double dt) override;

    // Adds "animation", "playing", "speed_scale".
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    struct Anim {
        std::string name;
        std::vector<TextureRef> textures;  // list form
        TextureRef sheet;                  // sheet form
        int hframes = 1, vframes = 1;
        std::vector<int> indices;
        double fps = 5.0;
        bool loop = true;
        int count() const { return sheet ? static_cast<int>(indices.size()) : static_cast<int>(textures.size()); }
    };
    const Anim* find(const std::string& name) const;
    void store(Anim a);  // adds, or replaces the set of that name
    void apply_frame();

    std::vector<Anim> anims_;
    std::string current_;
    int anim_frame_ = 0;
    double elapsed_ = 0.0;
    double speed_ = 1.0;
    bool playing_ = false;
    bool backwards_ = false;
};

}  // namespace mv
