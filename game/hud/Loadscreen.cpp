#include "game/hud/Loadscreen.h"

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/ui/Panel.h"
#include "game/core/GameState.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"

namespace miravel {

Loadscreen::Loadscreen(std::string name) : mv::CanvasLayer(std::move(name), kLayer) {}

void Loadscreen::enter_tree() {
    if (has_gamestate()) gamestate().loadingscreen.connect(this, [this](bool shown) { loader(shown); });
}

void Loadscreen::ready() {
    screen_ = get_node_as<mv::Control>("Screen");
    frog_ = get_node_as<mv::Control>("Screen/sleepyfrog");
    if (!screen_ || !frog_) {
        hide();
        mv::print_line("loadscreen: its scene lacks a part");
        return;
    }
    // A game scene starts under its curtain: nothing of it shows before its first zone is built
    // and the view is placed there.
    show();
    screen_->set_modulate(mv::Color(1, 1, 1, 1));
    screen_->resized.connect(this, [this] { place_frog(); });
    place_frog();
}

void Loadscreen::place_frog() {
    if (screen_) place_frog(*screen_);
}

void Loadscreen::loader(bool shown) {
    // A hide asked for while fading in wins: the running fade stops where it is.
    if (fade_) fade_->kill();
    if (!screen_) return;
    mv::Tween* tw = mv::create_tween(screen_.get());
    if (shown) {
        show();
        place_frog();
        tw->tween_property(screen_.get(), "modulate:a", 1.0, kFade);
    } else {
        tw->tween_property(screen_.get(), "modulate:a", 0.0, kFade);
        tw->tween_callback([this] { hide(); });
    }
    fade_ = tw;
}

mv::NodeSpec Loadscreen::cover(const char* name) {
    using namespace mv;
    namespace ss = story_style;
    return node<Control>(name)
        .set([](Control& c) { notice::fill(c, MouseFilter::Stop); })  // no clicks reach what is behind
        .children(node<Panel>("Cover").set([](Panel& p) { notice::cover(p, ss::kCream); }),
                  node<TextureRect>("Reeds").set([](TextureRect& r) { notice::backdrop(r, "UI/notice/loadreeds.png"); }),
                  node<TextureRect>("sleepyfrog").set([](TextureRect& r) {
                      notice::picture(r, "UI/notice/sleepyfrog.png", {kFrogW, kFrogH});
                  }),
                  node<Label>("Loading", "loading").set([](Label& l) {
                      notice::line(l, 26, true);
                      l.set_autowrap(false);
                      l.set_font_color(ss::darker(ss::kEdge, 0.45));
                  }));
}

void Loadscreen::place_frog(mv::Control& screen) {
    auto* frog = screen.get_node_as<mv::Control>("sleepyfrog");
    if (!frog) return;
    const mv::Vector2 size = screen.get_size();
    const mv::Vector2 stretch = has_gamestate() ? gamestate().getstretchvec() : mv::Vector2(1, 1);
    frog->set_size({kFrogW, kFrogH});
    frog->set_pivot_offset({kFrogW / 2, kFrogH / 2});
    frog->set_scale(stretch);
    // Its centre at three quarters of the window, out of the way of the view's middle.
    const mv::Vector2 centre(size.x * kFrogAt, size.y * kFrogAt);
    frog->set_position(centre - mv::Vector2(kFrogW, kFrogH) / 2.0);
    if (auto* words = screen.get_node_as<mv::Control>("Loading")) {
        words->set_size({400, 40});
        words->set_position(centre + mv::Vector2(-200, kFrogH * stretch.y / 2 - 8));
    }
}

void Loadscreen::register_scene() {
    using namespace mv;
    SceneRegistry::add(kScene, node<Loadscreen>("loadscreen").children(cover("Screen")));
}

}  // namespace miravel
