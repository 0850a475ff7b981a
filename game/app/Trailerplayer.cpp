/*
 * Loops the trailer and returns to the title scene on the first press, or without one when the
 * stream cannot be set. Both ways out go through leave(), which starts a coroutine that waits
 * kLeave seconds and then changes the scene.
 */
#include "game/app/Trailerplayer.h"

#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputMap.h"
#include "engine/io/Files.h"
#include "game/app/TitleScene.h"
#include "game/hud/NoticeStyle.h"

namespace miravel {

Trailerplayer::Trailerplayer() : mv::VideoStreamPlayer("trailerplayer") {}

bool Trailerplayer::available() { return mv::Files::res_exists(kVideo); }

void Trailerplayer::ready() {
    notice::fill(*this, mv::MouseFilter::Stop);
    if (!set_stream(kVideo)) {
        // Nothing to show: straight back.
        leave();
        return;
    }
    finished.connect(this, [this] { play(); });  // the trailer loops
    play();
}

void Trailerplayer::input(const mv::InputEvent& ev) {
    const mv::InputMap& map = mv::InputMap::singleton();
    auto pressed = [&](const char* a) { return map.has_action(a) && ev.is_action_pressed(a); };
    // The player fills the window: a left button let go is let go on it.
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    const bool released = mb && !mb->pressed && mb->button_index == mv::MOUSE_BUTTON_LEFT;
    if (notice::left_press(ev) || released || pressed("padA") || pressed("padB") || ev.is<mv::InputEventKey>())
        leave();
}

void Trailerplayer::leave() {
    // The node can still take input during the 0.2 s wait; without this flag a second press would
    // start a second coroutine and ask for the scene change twice.
    if (leaving_) return;
    leaving_ = true;
    start(backtotitle());
}

mv::Task Trailerplayer::backtotitle() {
    co_await mv::wait(kLeave);
    // The tree is fetched after the wait, since the node may have left it meanwhile.
    if (mv::SceneTree* tree = get_tree()) tree->change_scene_to(Titlescreen::kSceneKey);
}

void Trailerplayer::register_scene() {
    mv::SceneRegistry::add(kSceneKey, mv::node<Trailerplayer>("trailerplayer").set([](Trailerplayer& p) {
        p.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
    }));
}

}  // namespace miravel
