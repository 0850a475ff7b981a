/*
 * Turns a frog record into pictures: `FrogLook::of` resolves its pose folder and colours,
 * `frogmask` names the mask files, and four tinted layers stacked in a fixed order make the frog.
 * From there two routes part. `setfroglayers` fills live sprite layers, which `FrogMaker` shows
 * directly and `FrogSpawner` renders offscreen into an animated picture, both over the coming
 * frames. `frogstill` composes the layers into one texture at once, for `FrogPanel` and
 * `FrogMaker::stillgen`, and keeps scaled masks and finished stills in caches shared by the whole
 * program.
 */
#include "game/frogs/FrogImage.h"

#include <map>

#include "engine/io/Files.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Panel.h"
#include "engine/core/SceneBuilder.h"
#include "game/core/GameState.h"

namespace miravel {

using mv::Color;
using mv::Vector2;

namespace {
// The position here is the layer number: the same index picks the tint in `setfroglayers` and
// `frogstill`, so a new order has to be followed in both tint lists. The words are also part of
// the mask file names.
constexpr const char* kLayerNames[] = {"body", "shapes", "eyes", "lineart"};
enum LayerIndex { kBody, kShapes, kEyes, kLine };

mv::TextureRef mask_or_none(const std::string& path) {
    // A missing picture stays a gap: the checker placeholder must never paint a frog (or a cell).
    if (!mv::Files::res_exists(path)) return nullptr;
    return mv::Texture::load(path);
}
}  // namespace

std::optional<Color> frogcolor(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // The table goes first, so an id that also reads as hex takes the table's colour. The value
    // found passes through this function again, so it may be hex or another id.
    if (has_gamestate() && gamestate().frogcolors.has(text)) return frogcolor(gamestate().frogcolors[text].as_string());
    bool ok = false;
    const Color c = Color::from_hex(text, &ok);
    if (!ok) return std::nullopt;
    return c;
}

Color frogeyecolor() { return Color::from_hex(kFrogEyeColor); }

FrogLook FrogLook::of(const FrogData& frog, const std::string& pose) {
    FrogLook look;
    look.species = frog.shapes;
    if (has_gamestate()) {
        const mv::Variant& entry = gamestate().frogtypes[pose];
        // An entry is a pair, folder then frame count; any other shape leaves the default folder.
        // The folder is joined to the file name as it stands, so it has to end with a slash.
        if (entry.is_array() && entry.size() == 2) look.folder = entry[0].as_string();
    }
    // A colour that can't be resolved stays nullopt and makes `complete()` false: `frogstill` and
    // the spawner then refuse the look, while live layers take a default tint.
    look.body = frogcolor(frog.col1);
    look.pattern = frogcolor(frog.col2);
    return look;
}

int FrogLook::framesof(const std::string& pose) {
    if (!has_gamestate()) return 1;
    const mv::Variant& entry = gamestate().frogtypes[pose];
    // A count of 0 or less in the table becomes 1 too, so a caller can always loop over at least
    // one frame.
    return entry.is_array() && entry.size() == 2 ? static_cast<int>(std::max<int64_t>(entry[1].as_int(), 1)) : 1;
}

// For the still pose, layer "body", species "x" and frame 0 this gives
// `Frogs/Masks/staticfrog/body-x0.png`.
std::string frogmask(const std::string& folder, const std::string& layer, const std::string& species, int frame) {
    return folder + layer + "-" + species + std::to_string(frame) + ".png";
}

void setfroglayers(mv::MaskSprite& layers, const FrogLook& look, int frame) {
    while (layers.layer_count() < 4) layers.add_layer(nullptr, Color());
    const Color tints[] = {look.body.value_or(Color()), look.pattern.value_or(Color()), look.eye, Color()};
    for (int i = 0; i < 4; ++i) {
        // Set even when the mask is null, which clears the picture that the frog shown before left
        // in this layer.
        layers.set_layer_texture(i, mask_or_none(frogmask(look.folder, kLayerNames[i], look.species, frame)));
        layers.set_layer_color(i, tints[i]);
    }
}

namespace {
// A mask at a still's size, made once: every colour of a species shares it.
const mv::Image* sizedmask(const std::string& path, int size) {
    // A `std::map` keeps its elements in place as it grows and nothing is erased here, so the
    // pointers handed out stay valid. The size is in the key: one mask at 104 and at 200 makes two
    // entries.
    static std::map<std::string, mv::Image> made;
    const std::string key = path + "@" + std::to_string(size);
    if (auto it = made.find(key); it != made.end()) return &it->second;
    mv::TextureRef mask = mask_or_none(path);
    // A missing mask is not remembered, so its file is looked for again at the next request.
    if (!mask) return nullptr;
    const mv::Image& full = mask->image();
    return &made.emplace(key, size == full.width() ? full : full.resized(size, size)).first->second;
}
}  // namespace

mv::TextureRef frogstill(const FrogLook& look, int size, int frame) {
    // This test also covers the plain `*look.body` and `*look.pattern` below, which need both
    // colours to be set.
    if (!look.complete() || size <= 0) return nullptr;
    static std::map<std::string, mv::TextureRef> made;
    // The key has to name whatever changes the picture. A new property of the look that affects
    // drawing must join it, or two different frogs would share one still.
    const std::string key = look.folder + look.species + "|" + look.body->to_hex() + look.pattern->to_hex() +
                            look.eye.to_hex() + "|" + std::to_string(size) + "|" + std::to_string(frame);
    if (auto it = made.find(key); it != made.end()) return it->second;
    // The masks are scaled first and then composed: a quarter of the work at a cell's size.
    mv::Image out(size, size);
    const Color tints[] = {*look.body, *look.pattern, look.eye, Color(1, 1, 1, 1)};
    // Later layers cover earlier ones, so the line art comes last. A layer without a mask is
    // skipped, and the still is cached without it.
    for (int i = 0; i < 4; ++i)
        if (const mv::Image* mask = sizedmask(frogmask(look.folder, kLayerNames[i], look.species, frame), size))
            out.blend(*mask, 0, 0, tints[i]);
    mv::TextureRef still = mv::Texture::from_image(std::move(out));
    // Cleared before the insert, so the new still survives. A dropped look is composed again when
    // next asked for, from the scaled masks that `sizedmask` still holds.
    if (made.size() >= 600) made.clear();  // a whole book's worth, then start again
    made.emplace(key, still);
    return still;
}

std::unique_ptr<mv::MaskSprite> makefroglayers(const std::string& name) {
    auto layers = std::make_unique<mv::MaskSprite>(name);
    layers->set_draw_base(false);
    layers->set_centered(false);
    // The four layers exist from the start without pictures, so `setfroglayers` adds none and only
    // swaps textures and tints.
    for (int i = 0; i < 4; ++i) layers->add_layer(nullptr, Color());
    // The base picture sets the sprite's size; the layers draw over it with its geometry.
    layers->set_texture(mv::Texture::from_image(mv::Image(kFrogPictureSize, kFrogPictureSize)));
    return layers;
}

// A null node fails both casts and gives null. A picture made here is stored on the node first, so
// the node and the caller share the same one.
mv::AnimatedTextureRef animatedpictureof(mv::Node* node) {
    if (auto* s = dynamic_cast<mv::Sprite*>(node)) {
        if (!s->get_animated_texture()) s->set_animated_texture(std::make_shared<mv::AnimatedTexture>());
        return s->get_animated_texture();
    }
    if (auto* r = dynamic_cast<mv::TextureRect*>(node)) {
        if (!r->get_animated_texture()) r->set_animated_texture(std::make_shared<mv::AnimatedTexture>());
        return r->get_animated_texture();
    }
    return nullptr;
}

// ------------------------------------------------------------------ frogmaker

FrogMaker::FrogMaker(std::string name) : mv::TextureRect(std::move(name)) {
    set_expand(true);
    set_stretch_mode(Stretch::KeepAspectCentered);
    set_mouse_filter(mv::MouseFilter::Ignore);
    layers_ = add_child(makefroglayers());
}

void FrogMaker::froggen(const FrogLook& look, Vector2 size) {
    set_custom_minimum_size(size);
    set_size(size);
    // The masks are 200 wide, so a size of 270 scales the layers by 1.35.
    if (layers_) layers_->set_scale(size / static_cast<double>(kFrogPictureSize));
    start(show_later(look));
}

void FrogMaker::stillgen(const FrogLook& look, double size) {
    set_custom_minimum_size({size, size});
    set_size({size, size});
    set_expand(true);
    if (layers_)
        for (int i = 0; i < layers_->layer_count(); ++i) layers_->set_layer_texture(i, nullptr);
    // The still is composed in whole pixels: a size of 90.5 asks for one of 90. An incomplete look
    // gives null and leaves the control without a picture.
    set_texture(frogstill(look, static_cast<int>(size)));
}

// The look is taken by value because the caller's object may be gone when the wait ends; the
// layers are tested after the wait for the same reason.
mv::Task FrogMaker::show_later(FrogLook look) {
    co_await mv::physics_frames(1);  // the new size settles first
    if (layers_) setfroglayers(*layers_, look, 0);
}

// ------------------------------------------------------------------ frogpanel

FrogPanel::FrogPanel(std::string name) : mv::Button(std::move(name)) {}

void FrogPanel::ready() {
    mv::Button::ready();
    // These paths repeat the node names given in `register_scene`, so a rename there has to be
    // matched here. The other methods test each part for null.
    icon_img_ = get_node_as<mv::TextureRect>("margins/img");
    frame_ = get_node_as<mv::Control>("frame");
    icon_ = get_node_as<mv::TextureRect>("JoypadIcon");
    if (!icon_img_ || !frame_ || !icon_) mv::print_line("frogpanel: its scene lacks a part");
    if (icon_ && has_gamestate()) {
        GameState& gs = gamestate();
        const bool swapped = gs.settings["padAB"].as_string() == "BA";
        // The pad's button pictures come with gamepad support; until then the hint stays empty.
        icon_->set_texture(mask_or_none(swapped ? gs.NObutton : gs.OKbutton));
        gs.displaypadAB();
    }
    focus_entered.connect(this, [this] { focusentered(); });
    focus_exited.connect(this, [this] { focusexited(); });
}

void FrogPanel::froggen(const FrogLook& look) {
    // Composed at 104 (120 - 16), the room left by margins of 8 on either side.
    if (icon_img_) icon_img_->set_texture(frogstill(look, kPicture));
}

void FrogPanel::focusentered() {
    if (!has_gamestate() || !gamestate().joypadon) return;
    // A disabled cell gets the tinted frame but no button hint.
    if (icon_) icon_->set_visible(!is_disabled());
    if (frame_) frame_->set_self_modulate(Color(0.9, 1.0, 0.9, 1));
}

// Doesn't ask whether a pad is in use, so a cell marked earlier is reset even if the pad was
// switched off since.
void FrogPanel::focusexited() {
    if (icon_) icon_->set_visible(false);
    if (frame_) frame_->set_self_modulate(Color(1, 1, 1, 1));
}

void FrogPanel::register_scene() {
    using namespace mv;
    const double pic = kCell - 16;
    // The picture path is kept as a bare pointer, so pass string literals, which outlive the
    // builder.
    auto mark = [](const char* name, const char* picture) {
        return node<TextureRect>(name).set([picture](TextureRect& r) {
            r.set_texture(Texture::load(picture));
            r.set_expand(true);
            r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
            r.set_custom_minimum_size({26, 26});
            r.set_mouse_filter(MouseFilter::Ignore);
            r.set_visible(false);
        });
    };
    SceneRegistry::add(
        kScene,
        node<FrogPanel>("frogpanel")
            .set([](FrogPanel& b) {
                b.set_custom_minimum_size({kCell, kCell});
                b.set_flat(true);
                b.set_focus_mode(FocusMode::All);
            })
            .children(
                node<Panel>("frame").set([](Panel& p) {
                    p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                    p.set_style(StyleBox::nine_patch(Texture::load("UI/vurezado/cell.png"), 16, 16, 16, 16));
                    p.set_mouse_filter(MouseFilter::Ignore);
                }),
                node<MarginContainer>("margins")
                    .set([](MarginContainer& m) {
                        m.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                        m.set_margins(8, 8, 8, 8);
                        m.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<TextureRect>("img").set([pic](TextureRect& r) {
                        r.set_custom_minimum_size({pic, pic});
                        r.set_expand(true);
                        r.set_mouse_filter(MouseFilter::Ignore);
                    })),
                node<HBoxContainer>("hbox")
                    .set([](HBoxContainer& h) {
                        h.set_position({6, 6});
                        h.set_separation(2);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(mark("star", "UI/hud/levelstar.png"), mark("heart", "Frogs/Effects/heart.png")),
                node<TextureRect>("JoypadIcon").set([](TextureRect& r) {
                    r.set_expand(true);
                    r.set_custom_minimum_size({30, 30});
                    r.set_size({30, 30});
                    // The hint is 30 wide, so a corner at 120 - 34 = 86 leaves 4 to the right and
                    // bottom edges.
                    r.set_position({kCell - 34, kCell - 34});
                    r.set_mouse_filter(MouseFilter::Ignore);
                    r.set_visible(false);
                })));
}

// ------------------------------------------------------------------ frogspawner

FrogSpawner::FrogSpawner(std::string name) : mv::Node(std::move(name)) {
    view_ = add_child(std::make_unique<mv::OffscreenView>("Viewport", kFrogPictureSize, kFrogPictureSize));
    layers_ = view_->content()->add_child(makefroglayers());
}

void FrogSpawner::froggen(const FrogLook& look, int frames, mv::AnimatedTextureRef target) {
    if (!look.complete() || !target) return;
    // Kept for the one-argument `froggen`, and only weakly, so a discarded picture isn't held
    // alive by it; the queued request holds the target strongly until it is baked.
    target_ = target;
    queue_.push_back(Request{look, std::clamp(frames, 1, mv::AnimatedTexture::kMaxFrames), std::move(target)});
    // A running `bake` reaches the new request by itself. A second loop would change the same
    // layers during the first one's waits.
    if (!busy_) start(bake());
}

mv::AnimatedTextureRef FrogSpawner::bakestill(const FrogData& frog) {
    // The caller gets the picture before it is filled. With an incomplete look it stays unfilled
    // and no signal follows.
    auto picture = std::make_shared<mv::AnimatedTexture>(1);
    froggen(FrogLook::of(frog), 1, picture);
    return picture;
}

void FrogSpawner::copyframe(const Request& r, int frame) {
    const mv::Image img = view_ ? view_->render() : mv::Image();
    r.target->set_frame_texture(frame, img.empty() ? nullptr : mv::Texture::from_image(img));
}

mv::Task FrogSpawner::bake() {
    busy_ = true;
    while (!queue_.empty()) {
        // A copy, since the queue entry goes on the next line while the work lasts several frames;
        // it also keeps the target alive until then.
        const Request r = queue_.front();
        queue_.pop_front();
        if (!layers_) break;
        if (r.frames < 2) {
            setfroglayers(*layers_, r.look, 0);
            co_await mv::next_frame();
            r.target->set_frames(1);
            copyframe(r, 0);
        } else {
            r.target->set_frames(r.frames);
            for (int f = 0; f < r.frames; ++f) {
                setfroglayers(*layers_, r.look, f);
                // The layers are set first and a frame passes before the render, so that the view
                // has drawn this frame's masks when it is copied.
                co_await mv::next_frame();
                copyframe(r, f);
                co_await mv::physics_frames(1);
            }
        }
        // Emitted once for each request baked, without naming it: with several waiting, the signal
        // alone doesn't tell which picture is done.
        frogfinished.emit();
    }
    busy_ = false;
}

}  // namespace miravel
