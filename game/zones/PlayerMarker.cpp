/*
 * Moves the player's figure by cuts instead of steps. Signals of the game state arrive at the
 * handlers connected in enter_tree; walktoobject filters them by game status and starts the jump
 * coroutine, which fades, moves and fades back. setperson takes the direct way and sets position
 * and facing at once, from the zone's own marks. Both finish the move by telling the view where to
 * look.
 */
#include "game/zones/PlayerMarker.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "game/core/GameCamera.h"
#include "game/core/GameState.h"

namespace miravel {

namespace {

bool has_tech(const std::string& name) {
    const Array& tech = gamestate().tech;
    return std::any_of(tech.begin(), tech.end(), [&](const Variant& t) { return t.as_string() == name; });
}

GameCamera* camera(const mv::Node* from) {
    mv::SceneTree* tree = from->get_tree();
    return tree ? tree->get_node_as<GameCamera>("Game/Camera") : nullptr;
}

}  // namespace

// The negative x scale mirrors the picture, so a new marker faces left and facingleft() answers
// true.
PlayerMarker::PlayerMarker(std::string name) : mv::Node2D(std::move(name)) { set_scale({-kSize, kSize}); }

void PlayerMarker::enter_tree() {
    GameState& gs = gamestate();
    gs.playernode = this;
    gs.walktoobject.connect(this, [this](Vector2 pos) { walktoobject(pos); });
    gs.playerdir.connect(this, [this](const std::string& dir) { playerdir(dir); });
}

void PlayerMarker::walktoobject(Vector2 pos) {
    const std::string& status = gamestate().gamestatus;
    if (status != "game" && status != "movecam") return;
    start(jump(pos));
}

// The position changes after the fade-out has finished, so the cut itself is not seen. The view is
// sent on before the fade-in starts. With kFade at 0.2 and the pause of 0.1, a jump takes about
// 0.5 s.
mv::Task PlayerMarker::jump(Vector2 pos) {
    mv::Tween* out = mv::create_tween(this);
    out->tween_property(this, "modulate:a", 0.0, kFade);
    co_await mv::until(out->finished);
    set_global_position(pos);
    co_await mv::wait(0.1);
    GameState& gs = gamestate();
    mv::SceneTree* tree = get_tree();
    // With the pad in use its cursor node moves the view; if that node is absent or is no
    // IViewMover, the camera does it.
    auto* pad = gs.joypadon && tree ? dynamic_cast<IViewMover*>(tree->get_node("Game/PadCursor")) : nullptr;
    if (pad) pad->adjustcam(pos);
    else if (GameCamera* cam = camera(this)) cam->adjustcam(pos);
    mv::Tween* in = mv::create_tween(this);
    in->tween_property(this, "modulate:a", 1.0, kFade);
}

// The scale is replaced as a whole, so y has to be given again with kSize or the figure would lose
// its size.
void PlayerMarker::playerdir(const std::string& dir) { set_scale({dir == "left" ? -kSize : kSize, kSize}); }

void PlayerMarker::setperson(const std::string& name) {
    GameState& gs = gamestate();
    if (name == "Zuzi")
        if (auto* figure = dynamic_cast<mv::CanvasItem*>(get_node("Zuzi"))) figure->show();
    const bool hut = has_tech("managerhut");
    const bool home = gs.location == "home";
    // Home with the hut and the mangrove face right; home without the hut and other zones face
    // left.
    playerdir((home && hut) || gs.location == "mangrove" ? "right" : "left");
    mv::SceneTree* tree = get_tree();
    mv::Node* ysort = tree ? tree->get_node("Game/Level/YSort") : nullptr;
    mv::Node* utilities = ysort ? ysort->find_child_containing("Utilities") : nullptr;
    if (!utilities) {
        mv::print_line("setperson: the zone has no utilities");
        return;
    }
    // At home the start spot depends on the hut: without it the figure stands at the shop's mark.
    const char* spot = home && !hut ? "Shop/walktopos" : "Spawnpoint";
    if (auto* mark = dynamic_cast<mv::Node2D*>(utilities->get_node(spot))) set_global_position(mark->get_global_position());
    else mv::print_line(std::string("setperson: the zone has no ") + spot);
    if (home && !hut) playerdir("left");
    if (GameCamera* cam = camera(this)) cam->adjustcam(get_position());
}

void PlayerMarker::register_scene() {
    using namespace mv;
    SceneRegistry::add(kSceneKey, node<PlayerMarker>("Player").children(
        node<Sprite>("Zuzi").set([](Sprite& s) {
            s.set_texture_path(kPicture);
            // The picture's feet stand on the marker's point.
            s.set_centered(false);
            const TextureRef& t = s.get_texture();
            // Without a texture the size falls back to 120 x 220, which makes the offset below
            // (-60, -212).
            const Vector2 size = t ? Vector2(t->width(), t->height()) : Vector2(120, 220);
            s.set_offset({-size.x / 2, -size.y + 8});  // the feet are 8 px above the bottom
        })));
}

}  // namespace miravel
