// The frog picture interface `IFrogImage`: nodes that draw a frog from its white mask layers,
// each tinted by its colour (body: col1, pattern: col2, eyes: 7DB1B6) with the line art on top.
//   - `FrogMaker`: a picture control with live layers (portraits, the single-frog page);
//   - `FrogPanel`: one cell of the vurezado grid, a button with live layers;
//   - `FrogSpawner`: an offscreen view that bakes a pose, frame by frame, into an animated
//     picture (the world frog, a popup sign's picture), then emits `frogfinished`.
// Masks live at `<pose folder><layer>-<species><frame>.png`, layer body, shapes, eyes, lineart:
// every species has its own silhouette, so its body and eye masks are its own too.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/render/AnimatedTexture.h"
#include "engine/render/Effects.h"
#include "engine/render/OffscreenView.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextureRect.h"
#include "game/core/FrogData.h"

namespace miravel {

inline constexpr const char* kFrogEyeColor = "7DB1B6";
inline constexpr const char* kStillPose = "staticfrog";
inline constexpr int kFrogPictureSize = 200;  // every mask frame is 200 x 200

// "#RRGGBB", "RRGGBB" or a colour id of `gamestate.frogcolors`; nullopt for anything else.
std::optional<mv::Color> frogcolor(const std::string& text);
mv::Color frogeyecolor();

// What a frog picture shows: a species in one pose folder, in its colours.
struct FrogLook {
    std::string species;
    std::string folder = std::string("Frogs/Masks/") + kStillPose + "/";
    std::optional<mv::Color> body;
    std::optional<mv::Color> pattern;
    mv::Color eye = frogeyecolor();

    // Without a species or a colour there is nothing to draw.
    bool complete() const { return !species.empty() && body && pattern; }
    // The frog's species and colours in a pose of `gamestate.frogtypes` (its folder; the still
    // pose's when the pose is unknown).
    static FrogLook of(const FrogData& frog, const std::string& pose = kStillPose);
    // The pose's frame count in `gamestate.frogtypes`, 1 when unknown.
    static int framesof(const std::string& pose);
};

// The mask picture of one layer and frame.
std::string frogmask(const std::string& folder, const std::string& layer, const std::string& species, int frame);

// Sets the four layers of `layers` (body, pattern, eyes, line art, in drawing order) to frame
// `frame` of the look. A mask missing from the resource folder leaves its layer without a
// picture, quietly: the frog shows what it has.
void setfroglayers(mv::MaskSprite& layers, const FrogLook& look, int frame = 0);
// The look's frame in one picture of `size` x `size`: its four layers composed as they are
// drawn (the white masks in their colours, the line art on top), then scaled. One picture to
// draw where a page shows many frogs at once (the book's cells, cards and tabs); the same look
// asked again gets the same picture. Null without a species or a colour.
mv::TextureRef frogstill(const FrogLook& look, int size, int frame = 0);

// A mask sprite of the four layers, drawn from its top-left corner, base picture off.
std::unique_ptr<mv::MaskSprite> makefroglayers(const std::string& name = "layers");

// The animated picture a node shows (a Sprite or a TextureRect), made and given to it when it
// has none; null for any other node.
mv::AnimatedTextureRef animatedpictureof(mv::Node* node);

class IFrogImage {
public:
    virtual ~IFrogImage() = default;
    // Draws the look's frame 0 (a baker: bakes it as a still into its last target).
    virtual void froggen(const FrogLook& look) = 0;
};

// A picture control with live layers over its own picture (which may hold a baked still).
class FrogMaker : public mv::TextureRect, public IFrogImage {
public:
    explicit FrogMaker(std::string name = "frogmaker");

    // Sets its size at once and shows the frog from the next physics frame on.
    void froggen(const FrogLook& look) override { froggen(look, {200, 200}); }
    void froggen(const FrogLook& look, mv::Vector2 size);
    // The look as one composed still in its own picture, live layers cleared: for pictures
    // that stand still among many others.
    void stillgen(const FrogLook& look, double size);
    mv::MaskSprite* layers() { return layers_.get(); }

private:
    mv::Task show_later(FrogLook look);
    mv::Ref<mv::MaskSprite> layers_;
};

// One cell of the vurezado grid: a button with its frame (`frame`), the picture
// (`margins/img`: the frog composed into one still, since a page shows up to 144 of them), the
// pad hint `JoypadIcon` and the marks `hbox/star` and `hbox/heart`. Scene "Frogs/frogpanel".
class FrogPanel : public mv::Button, public IFrogImage {
public:
    static constexpr const char* kScene = "Frogs/frogpanel";
    static constexpr double kCell = 120;

    explicit FrogPanel(std::string name = "frogpanel");
    static void register_scene();

    void froggen(const FrogLook& look) override;
    mv::TextureRect* picture() { return icon_img_.get(); }
    static constexpr int kPicture = static_cast<int>(kCell) - 16;

    void focusentered();
    void focusexited();
    void ready() override;

private:
    mv::Ref<mv::TextureRect> icon_img_;
    mv::Ref<mv::Control> frame_;
    mv::Ref<mv::TextureRect> icon_;
};

// Bakes a pose into an animated picture: for each frame it sets its layers, waits for the next
// frame, draws its offscreen view and copies the picture into that frame. One request at a
// time; a request made while one runs waits its turn. `frogfinished` after the last frame.
class FrogSpawner : public mv::Node, public IFrogImage {
public:
    explicit FrogSpawner(std::string name = "Frogspawner");

    // Returns at once. Nothing at all (no picture, no signal) without a species or a colour, or
    // without a target.
    void froggen(const FrogLook& look, int frames, mv::AnimatedTextureRef target);
    void froggen(const FrogLook& look, int frames, mv::Node* target) {
        froggen(look, frames, animatedpictureof(target));
    }
    // A still into the last target given.
    void froggen(const FrogLook& look) override { froggen(look, 1, target_.lock()); }

    // A picture holder's picture with the frog's still baked into it over the next frames: what
    // a popup sign shows (the sign shows it as soon as the bake ends).
    mv::AnimatedTextureRef bakestill(const FrogData& frog);

    bool busy() const { return busy_; }
    mv::OffscreenView* view() { return view_.get(); }

    mv::Signal<> frogfinished;

private:
    struct Request {
        FrogLook look;
        int frames = 1;
        mv::AnimatedTextureRef target;
    };
    mv::Task bake();
    void copyframe(const Request& r, int frame);

    mv::Ref<mv::OffscreenView> view_;
    mv::Ref<mv::MaskSprite> layers_;
    std::weak_ptr<mv::AnimatedTexture> target_;
    std::deque<Request> queue_;
    bool busy_ = false;
};

}  // namespace miravel
