/*
 * Builds the node specs that the zones and the game scene are put together from: ground pieces,
 * standing props, flat decorations, buildings, markers and the saving indicator. The setters in
 * these specs copy what they need, so a caller's strings and positions need not outlive the call.
 * Ground pieces share one scale, while props and buildings share one foot height. SavingIcon is
 * the part that works per frame, following the top bar.
 */
#include "game/zones/ZoneScenes.h"

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneTree.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Control.h"
#include "game/core/GameState.h"
#include "game/zones/ZoneBuilding.h"

namespace miravel {

namespace {
// The ground pictures cover this rectangle of the zone, at half size.
const mv::Vector2 kGroundOrigin{-400, -300};
constexpr double kGroundScale = 2.0;
}  // namespace

std::string ZoneScenes::groundpicture(const std::string& zone) { return "Zones/Ground/" + zone + ".png"; }

void ZoneScenes::placeground(mv::Sprite& ground) { placepiece(ground, kGroundOrigin); }

// With centring off, `origin` is the picture's top left corner. At scale 2 a picture 100 pixels
// wide covers 200 pixels of the zone.
void ZoneScenes::placepiece(mv::Sprite& piece, mv::Vector2 origin) {
    piece.set_centered(false);
    piece.set_position(origin);
    piece.set_scale({kGroundScale, kGroundScale});
}

std::vector<mv::NodeSpec> ZoneScenes::homepieces() {
    using namespace mv;
    // Where the pictures begin (art/zones/home_pieces.svg draws them in the same places).
    const std::pair<const char*, Vector2> where[] = {
        {"wetlandBG1", {1740, 500}}, {"wetlandBG2", {-360, 2060}}, {"PathBG", {500, 800}}};
    std::vector<NodeSpec> pieces;
    for (auto& [name, origin] : where) {
        const std::string picture = std::string("Zones/Home/") + name + ".png";
        pieces.push_back(node<Sprite>(name).set([picture, origin](Sprite& s) {
            s.set_texture_path(picture);
            placepiece(s, origin);
        }));
    }
    return pieces;
}

namespace {

// The saving indicator's picture, just right of the top bar, where no button is. The bar grows
// with what it shows (the money's digits, the clock), so the picture follows its right edge and
// the HUD's scale.
class SavingIcon : public mv::Sprite {
public:
    using mv::Sprite::Sprite;
    static inline const mv::Vector2 at{862, 44};  // in the HUD's design pixels, without a top bar
    static constexpr double kGap = 34;          // design pixels between the bar and the picture's middle

    void process(double) override {
        const mv::Vector2 s = gamestate().getstretchvec();
        if (s.x <= 0 || s.y <= 0) return;
        // The fixed place serves while the bar is not in the tree or has no area yet.
        mv::Vector2 to(at.x * s.x, at.y * s.y);
        mv::SceneTree* tree = get_tree();
        if (auto* bar = tree ? dynamic_cast<mv::Control*>(tree->get_node("Game/UI/Topmenu/Bar")) : nullptr) {
            const mv::Rect2 r = bar->get_screen_rect();
            // A bar at x 10 and 800 wide, at scale 1.5, puts the icon's x at 10 + 800 + 51 = 861,
            // level with the bar's middle.
            if (r.area() > 0) to = {r.position.x + r.size.x + kGap * s.x, r.position.y + r.size.y / 2};
        }
        // The setters run only on a change, so a HUD that stands still causes no updates.
        if (s != scale_) set_scale(s);
        scale_ = s;
        if (to != get_position()) set_position(to);
    }

private:
    mv::Vector2 scale_;
};

}  // namespace

mv::NodeSpec ZoneScenes::savingindicator() {
    using namespace mv;
    Animation saving(1.6);
    // Opacity is 0 at both ends, full from 0.25 s to 1.2 s, so the tilt's jump from 0 back to -6
    // on a replay is not seen.
    saving.add_value_track("Icon", "modulate:a", {{0.0, 0.0}, {0.25, 1.0}, {1.2, 1.0}, {1.6, 0.0}});
    saving.add_value_track("Icon", "rotation_degrees", {{0.0, -6.0}, {0.4, 6.0}, {0.8, -6.0}, {1.2, 6.0}, {1.6, 0.0}});
    return node<CanvasLayer>("saving", 6).children(
        node<SavingIcon>("Icon")
            .set([](Sprite& s) {
                s.set_texture_path("UI/saving.png");
                // Transparent at first, or the icon would show before the animation has ever
                // played.
                s.set_modulate(Color(1, 1, 1, 0));
                s.set_position(SavingIcon::at);
            }),
        node<AnimationPlayer>("animator").animation("saving", saving));
}

// Uses the same foot height as ZoneBuilding::setup(), so a prop and a building with the same y
// stand on one ground line. The offset is worked out from the texture's size, hence the texture is
// set first.
mv::Spec<mv::Sprite> ZoneScenes::prop(const std::string& name, const std::string& picture, mv::Vector2 pos,
                                      bool flip) {
    return mv::node<mv::Sprite>(name).set([picture, pos, flip](mv::Sprite& s) {
        s.set_texture_path(picture);
        s.set_centered(false);
        if (const mv::TextureRef& t = s.get_texture())
            s.set_offset({-t->width() / 2.0, -t->height() + ZoneBuilding::kFoot});
        s.set_flip_h(flip);
        s.set_position(pos);
    });
}

// Unlike prop(), this leaves the sprite's centring and offset alone, so `pos` is the middle of the
// picture and not its foot.
mv::Spec<mv::Sprite> ZoneScenes::flat(const std::string& name, const std::string& picture, mv::Vector2 pos,
                                      double scale) {
    return mv::node<mv::Sprite>(name).set([picture, pos, scale](mv::Sprite& s) {
        s.set_texture_path(picture);
        s.set_position(pos);
        s.set_scale({scale, scale});
    });
}

mv::NodeSpec ZoneScenes::building(const std::string& name, const std::string& picture, mv::Vector2 pos,
                                  mv::Vector2 click, std::vector<mv::NodeSpec> children) {
    return mv::node<ZoneBuilding>(name)
        .set([picture, pos, click](ZoneBuilding& b) {
            b.setup(picture, click);
            b.set_position(pos);
        })
        .children(std::move(children));
}

mv::NodeSpec ZoneScenes::marker(const std::string& name, mv::Vector2 pos) {
    return mv::node<mv::Node2D>(name).prop("position", pos);
}

std::vector<mv::NodeSpec> ZoneScenes::props(std::span<const Placed> list) {
    std::vector<mv::NodeSpec> out;
    // The count runs over the whole list: fern, rock, fern become fern1, rock2 and fern3, so a
    // repeated picture still gets its own name.
    int n = 0;
    for (const Placed& p : list)
        out.push_back(prop(p.picture + std::to_string(++n), proppicture(p.picture), {p.x, p.y}, p.flip));
    return out;
}

mv::NodeSpec ZoneScenes::landscape(const std::string& background, std::span<const Placed> scenery) {
    using namespace mv;
    return node<YSort>("Landscape").group("zonefolder").children(
        node<Sprite>("BG").set([background](Sprite& s) {
            s.set_texture_path(background);
            placeground(s);
        }),
        props(scenery));
}

void ZoneScenes::register_scenes() {
    register_home();
    register_billabong();
    register_mangrove();
}

}  // namespace miravel
