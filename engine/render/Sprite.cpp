/*
 * Shows one frame of a texture as a node and plays named frame sets on top of that. The source
 * rectangle (texture pixels) and the local rectangle are worked out on demand from region, sheet
 * grid, frame and offset, and both drawing and hit tests use them. A draw first settles the
 * current texture, then paints shadow, outline and picture from back to front through one shared
 * helper. The animated node adds only timing: it advances a frame counter and pushes the result
 * through the ordinary texture, grid and frame setters, so their clamping and signals apply.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"

namespace mv {

Sprite::Sprite(std::string name) : Node2D(std::move(name)) {}
Sprite::Sprite(std::string name, TextureRef texture) : Node2D(std::move(name)), texture_(std::move(texture)) {}

// The early return matters because an animated texture comes through here on every draw: listeners
// hear only about a real change of picture.
void Sprite::set_texture(TextureRef t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    texture_changed.emit();
}

// Shows the frame for time 0 at once, so size queries made before the first draw already have a
// picture to measure.
void Sprite::set_animated_texture(AnimatedTextureRef anim) {
    animated_ = std::move(anim);
    if (animated_) set_texture(animated_->texture_at(0));
}

// At least 1, since get_source_rect() divides by it. Setting the frame again pulls it into the new
// grid: frame 7 of a 4x2 sheet becomes 3 when hframes drops to 2, and frame_changed fires.
void Sprite::set_hframes(int n) {
    hframes_ = std::max(n, 1);
    set_frame(frame_);
}

void Sprite::set_vframes(int n) {
    vframes_ = std::max(n, 1);
    set_frame(frame_);
}

void Sprite::set_frame(int f) {
    f = std::clamp(f, 0, frame_count() - 1);
    if (f == frame_) return;
    frame_ = f;
    frame_changed.emit();
}

void Sprite::set_shadow(bool on, Vector2 offset, double squash, Color color) {
    shadow_on_ = on;
    shadow_offset_ = offset;
    shadow_squash_ = squash;
    shadow_color_ = color;
}

void Sprite::set_sway(double amplitude, double frequency, double phase) {
    sway_amp_ = amplitude;
    sway_freq_ = frequency;
    sway_phase_ = phase;
}

// Frames run row by row. On a 128x64 texture cut 4x2, frame 6 gives fx = 2 and fy = 1, so the
// result starts at (64, 32) and measures 32x32.
Rect2 Sprite::get_source_rect() const {
    if (!texture_) return Rect2();
    Rect2 base = region_on_ ? region_ : Rect2(0, 0, texture_->width(), texture_->height());
    Vector2 fs(base.size.x / hframes_, base.size.y / vframes_);
    int fx = frame_ % hframes_, fy = frame_ / hframes_;
    return Rect2(base.position + Vector2(fx * fs.x, fy * fs.y), fs);
}

Rect2 Sprite::get_rect() const {
    Vector2 size = get_source_rect().size;
    Vector2 pos = offset_;
    if (centered_) pos -= size * 0.5;
    return Rect2(pos, size);
}

// Runs the drawing map backwards: local point to a 0..1 position in the rectangle, undo the flips,
// then on to a texel. In a centred 32x32 sprite, local x = -8 gives q.x = 0.25; flipped it becomes
// 0.75, which is texel column 24 of the frame.
bool Sprite::is_pixel_opaque(Vector2 local, double threshold) const {
    if (!texture_) return false;
    Rect2 r = get_rect();
    if (!r.has_point(local)) return false;
    Vector2 q = (local - r.position) / r.size;
    if (flip_h_) q.x = 1.0 - q.x;
    if (flip_v_) q.y = 1.0 - q.y;
    Rect2 s = get_source_rect();
    Vector2 p = s.position + q * s.size;
    return texture_->is_pixel_opaque(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), threshold);
}

void Sprite::draw_picture(const DrawContext& ctx, Texture& tex, Color c, const Transform2D& extra) const {
    Rect2 src = get_source_rect();
    Rect2 rect = get_rect();
    // Only the source is scaled; the local rectangle stays. With a picture at half size, k is 0.5
    // and a source of 32x32 at (64, 32) becomes 16x16 at (32, 16), covering the same area on
    // screen.
    if (&tex != texture_.get() && tex.get_size() != texture_->get_size()) {
        // A picture of another size (a mask made at a different scale): map the same frame.
        Vector2 k = tex.get_size() / texture_->get_size();
        src = Rect2(src.position * k, src.size * k);
    }
    Transform2D xf = extra == Transform2D() ? ctx.transform : ctx.transform * extra;
    if (sway_amp_ == 0.0) {
        ctx.renderer.draw_texture(tex, xf, rect, src, c, flip_h_, flip_v_, ctx.blend);
        return;
    }
    // Depends on time alone, with no stored state. Amplitude 3, frequency 0.5 and phase 0 give a
    // shift of 3 at time 0.5 and a full cycle every 2 seconds.
    double dx = sway_amp_ * std::sin(2.0 * M_PI * sway_freq_ * ctx.time + sway_phase_);
    ctx.renderer.draw_texture_swayed(tex, xf, rect, src, c, flip_h_, flip_v_, dx, ctx.blend);
}

// The animated frame is chosen before anything is measured, so shadow, outline and picture agree
// on one texture. This can emit texture_changed in the middle of a draw.
void Sprite::draw(DrawContext& ctx) {
    if (animated_) set_texture(animated_->texture_at(ctx.time));
    if (!texture_ || texture_->width() <= 0) return;
    Color base = ctx.modulate;
    if (base.a <= 0.0) return;
    if (shadow_on_) {
        double bottom = get_rect().end().y;
        // The offset is a direction in the world: a mirrored sprite keeps its shadow's side.
        Vector2 off = get_global_transform().affine_inverse().basis_xform(shadow_offset_);
        // Read from right to left: move the bottom edge to y = 0, squash, then move back with the
        // offset added. With the bottom at 16, the top at -16 and squash 0.35, the top lands at 16
        // - 32 * 0.35 = 4.8 while the bottom stays at 16.
        Transform2D squash = Transform2D::translation(off + Vector2(0, bottom)) *
                             Transform2D::scaling(Vector2(1, shadow_squash_)) *
                             Transform2D::translation(Vector2(0, -bottom));
        Color k = shadow_color_;
        // Only the alpha of the modulate is taken over: a fading sprite fades its shadow too, but
        // a colour tint does not change it.
        k.a *= base.a;
        draw_picture(ctx, *texture_->get_silhouette(), k, squash);
    }
    if (outline_width_ > 0.0) {
        auto sil = texture_->get_silhouette();
        Color k = outline_color_;
        k.a *= base.a;
        // Diagonal copies move by the full width on both axes, so a width of 2 reaches about 2.8
        // pixels at the corners.
        static const int dirs[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& d : dirs)
            draw_picture(ctx, *sil, k, Transform2D::translation(Vector2(d[0], d[1]) * outline_width_));
    }
    draw_picture(ctx, *texture_, base, Transform2D());
}

// Built once, on the first call. "frame" and "texture" go through their setters to keep clamping
// and signals; the other entries write the fields directly.
const Node::Properties& Sprite::class_properties() {
    static const Properties table = Properties::declare<Sprite>("Sprite", Node2D::class_properties())
        .add("frame", &Sprite::get_frame, &Sprite::set_frame)
        .add("flip_h", &Sprite::flip_h_)
        .add("flip_v", &Sprite::flip_v_)
        .add("offset", &Sprite::offset_)
        .add("centered", &Sprite::centered_)
        .add(  // the resource path
            "texture", [](const Sprite& s) { return s.texture_ ? s.texture_->path() : std::string(); },
            [](Sprite& s, const std::string& path) { s.set_texture(Texture::load(path)); });
    return table;
}

// ---------------------------------------------------------------- AnimatedSprite

AnimatedSprite::AnimatedSprite(std::string name) : Sprite(std::move(name)) {}

// The name is copied first because `a` is moved from before the name is used again. The first set
// stored becomes the current one, and replacing the current set restarts it so that the old
// picture does not linger.
void AnimatedSprite::store(Anim a) {
    const std::string name = a.name;
    auto it = std::find_if(anims_.begin(), anims_.end(), [&](const Anim& x) { return x.name == name; });
    if (it != anims_.end())
        *it = std::move(a);
    else
        anims_.push_back(std::move(a));
    if (current_.empty() || current_ == name) set_animation(name);
}

void AnimatedSprite::add_animation(const std::string& name, std::vector<TextureRef> frames, double fps, bool loop) {
    Anim a;
    a.name = name;
    a.textures = std::move(frames);
    a.fps = fps;
    a.loop = loop;
    store(std::move(a));
}

void AnimatedSprite::add_sheet_animation(const std::string& name, TextureRef sheet, int hframes, int vframes,
                                         std::vector<int> indices, double fps, bool loop) {
    Anim a;
    a.name = name;
    a.sheet = std::move(sheet);
    a.hframes = std::max(hframes, 1);
    a.vframes = std::max(vframes, 1);
    // The grid is clamped by now, so an empty list always expands to at least one frame; a 3x2
    // sheet gives 0 to 5.
    if (indices.empty())
        for (int i = 0; i < a.hframes * a.vframes; ++i) indices.push_back(i);
    a.indices = std::move(indices);
    a.fps = fps;
    a.loop = loop;
    store(std::move(a));
}

// The pointer refers into anims_, so it holds only until store() adds or replaces a set.
const AnimatedSprite::Anim* AnimatedSprite::find(const std::string& name) const {
    for (const Anim& a : anims_)
        if (a.name == name) return &a;
    return nullptr;
}

bool AnimatedSprite::has_animation(const std::string& name) const { return find(name) != nullptr; }

std::vector<std::string> AnimatedSprite::get_animation_names() const {
    std::vector<std::string> out;
    for (const Anim& a : anims_) out.push_back(a.name);
    return out;
}

int AnimatedSprite::get_animation_frame_count(const std::string& name) const {
    const Anim* a = find(name);
    return a ? a->count() : 0;
}

void AnimatedSprite::apply_frame() {
    const Anim* a = find(current_);
    if (!a || a->count() == 0) return;
    int i = std::clamp(anim_frame_, 0, a->count() - 1);
    if (a->sheet) {
        set_texture(a->sheet);
        // The grid must be set before the frame, because set_frame() clamps to it: index 6 set
        // while the grid is still 1x1 would end up as 0.
        set_hframes(a->hframes);
        set_vframes(a->vframes);
        set_frame(a->indices[i]);
    } else {
        // Back to a 1x1 grid, which also forces the frame to 0; otherwise a sheet shown earlier
        // would leave this texture cut into cells.
        set_hframes(1);
        set_vframes(1);
        set_texture(a->textures[i]);
    }
}

void AnimatedSprite::set_animation(const std::string& name) {
    const Anim* a = find(name);
    if (!a) {
        print_line("AnimatedSprite: no animation \"" + name + "\" on " + this->name());
        return;
    }
    current_ = name;
    // Playing backwards starts at the end: frame 7 of 8. The max keeps an empty set at 0 instead
    // of -1.
    anim_frame_ = backwards_ ? std::max(a->count() - 1, 0) : 0;
    elapsed_ = 0.0;
    apply_frame();
}

void AnimatedSprite::set_animation_frame(int f) {
    const Anim* a = find(current_);
    if (!a) return;
    anim_frame_ = std::clamp(f, 0, std::max(a->count() - 1, 0));
    elapsed_ = 0.0;
    apply_frame();
}

void AnimatedSprite::play(const std::string& name, bool backwards) {
    const std::string& want = name.empty() ? current_ : name;
    if (!find(want)) {
        print_line("AnimatedSprite: no animation \"" + want + "\" on " + this->name());
        return;
    }
    // A call with the same name and direction is ignored while playing, so play() can be called
    // every tick without restarting.
    if (playing_ && want == current_ && backwards == backwards_) return;
    // Must come before set_animation(), which reads it to choose the starting frame. If only the
    // direction changes during play, the restart is skipped and the animation turns round from the
    // frame it is on.
    backwards_ = backwards;
    if (want != current_ || !playing_) set_animation(want);
    playing_ = true;
}

void AnimatedSprite::stop() { playing_ = false; }

// Carries leftover time over, so speed does not depend on the tick rate. At 5 fps and speed 2, a
// dt of 0.25 adds 0.5: two steps of 0.2 are taken and 0.1 is kept.
void AnimatedSprite::process(double dt) {
    if (!playing_) return;
    const Anim* a = find(current_);
    if (!a || a->count() == 0 || a->fps <= 0.0 || speed_ <= 0.0) return;
    elapsed_ += dt * speed_;
    double dur = 1.0 / a->fps;
    while (elapsed_ >= dur && playing_) {
        elapsed_ -= dur;
        int next = anim_frame_ + (backwards_ ? -1 : 1);
        if (next < 0 || next >= a->count()) {
            if (a->loop) {
                anim_frame_ = backwards_ ? a->count() - 1 : 0;
                apply_frame();
            } else {
                playing_ = false;
            }
            // A handler may start another animation; the loop re-reads state on the next frame.
            animation_finished.emit();
            // Leaving here also keeps `a` from being used after a handler has stored a set and
            // moved the list. At most one finish is emitted per call; time still owed is worked
            // off in later calls.
            return;
        }
        anim_frame_ = next;
        apply_frame();
    }
}

const Node::Properties& AnimatedSprite::class_properties() {
    static const Properties table = Properties::declare<AnimatedSprite>("AnimatedSprite", Sprite::class_properties())
        .add("animation", &AnimatedSprite::get_animation,
             [](AnimatedSprite& s, const std::string& name) { s.set_animation(name); })
        .add("playing", &AnimatedSprite::is_playing, [](AnimatedSprite& s, bool on) { on ? s.play() : s.stop(); })
        .add("speed_scale", &AnimatedSprite::speed_);
    return table;
}

}  // namespace mv
