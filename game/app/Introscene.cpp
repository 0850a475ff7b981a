/*
 * Tells the opening through one coroutine, run, which ready starts once the nodes are in their
 * first state. For each line, run types the text with a tween, starts during beside it for the
 * figure and the pad hint, and then waits on screenclick, which click emits from the input path.
 * The two sides share line_, by which a late during sees that its line has passed, and accepting_,
 * which keeps input shut until the curtain is up and again after the last line. When the loop
 * ends, ministart replaces the game data before startgame fades out and changes scene.
 */
#include "game/app/Introscene.h"

#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputMap.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/TextureRect.h"
#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/core/Visibility.h"
#include "game/hud/Loadscreen.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {

namespace ss = story_style;

// Backdrop and Fader both use this colour, so the closing fade ends in the tone that surrounds the
// picture.
const mv::Color kFaderColour(0xda / 255.0, 0xe0 / 255.0, 0xc4 / 255.0);
// Where the keeper and the frog stand on the picture (its own pixels).
const mv::Vector2 kAxelAt(180, 126), kAxelSize(300, 480);
const mv::Vector2 kFrogAt(780, 368), kFrogSize(220, 180);
constexpr int kTextSize = 24;

bool isnx() { return hooks().os_name() == "NX"; }

// Replaces the whole modulate with white at alpha 0, so a later tween of modulate:a to 1 gives the
// untinted picture. A null node is accepted.
void transparent(mv::CanvasItem* c) {
    if (c) c->set_modulate(mv::Color(1, 1, 1, 0));
}

}  // namespace

const Introscene::Line Introscene::kScript[kLines] = {
    {"cut-intro4", "", 0, 0.2},
    {"cut-intro5", "%Axel", 1.0, 1.7},
    {"cut-intro6", "%Frog", 1.5, 2.2},
    {"cut-intro7", "", 0, 0.2},
    {"cut-intro8", "", 0, 0.5},
};

Introscene::Introscene() : mv::Control("introscene") {}

mv::Label* Introscene::textbox() const { return get_node_as<mv::Label>("Bottom/Textpanel/textbox"); }

// A negative count of visible characters means the whole text is shown, so it does not count as
// typing; 12 of 40 does, 40 of 40 does not.
bool Introscene::typing() const {
    const mv::Label* box = textbox();
    return box && box->get_visible_characters() >= 0 &&
           box->get_visible_characters() < box->get_total_character_count();
}

void Introscene::ready() {
    notice::fill(*this, mv::MouseFilter::Stop);
    auto* fader = get_node_as<mv::Control>("Fader");
    transparent(fader);
    if (fader) fader->hide();
    transparent(get_node_as<mv::Control>("Bottom"));
    // Input stays shut until run has waited out the curtain.
    accepting_ = false;
    if (isnx()) gamestate().switchboost(false);
    set_node_visible(get_node("BGwetland"), false);
    transparent(get_node_as<mv::Control>("%Axel"));
    transparent(get_node_as<mv::Control>("%Frog"));
    if (mv::Label* box = textbox()) {
        box->set_text("");
        box->set_visible_characters(0);
    }
    hint(false);
    if (auto* curtain = get_node_as<mv::Control>("Curtain")) Loadscreen::place_frog(*curtain);
    // Later size changes go through the signal; the direct call after it handles the size the
    // window already has.
    resized.connect(this, [this] { place(); });
    place();
    start(run());
}

// The picture keeps its proportions in the middle of the window; the bar lies along its foot.
void Introscene::place() {
    const mv::Vector2 s = gamestate().getstretchvec();
    const mv::Vector2 size = get_size();
    // Half of the space left over goes on each side. With a stretch of 1 and a 1600 by 720 window,
    // the picture starts at x = 160, y = 0 and the bar at y = 720 - 150 = 570.
    const mv::Vector2 at((size.x - kPictureW * s.x) / 2, (size.y - kPictureH * s.y) / 2);
    if (auto* picture = get_node_as<mv::Control>("BGwetland")) {
        picture->set_scale(s);
        picture->set_position(at);
    }
    if (auto* bar = get_node_as<mv::Control>("Bottom")) {
        bar->set_scale(s);
        bar->set_position({at.x, at.y + (kPictureH - kBarH) * s.y});
    }
}

void Introscene::hint(bool shown) {
    auto* pad = get_node_as<mv::TextureRect>("%JoypadUI");
    if (!pad) return;
    const GameState& gs = gamestate();
    // A request to show counts only while a joypad is on, so callers need not check for one.
    shown = shown && gs.joypadon;
    // If the button's picture does not exist, the texture already set stays.
    if (shown && mv::Files::res_exists(gs.OKbutton)) pad->set_texture(mv::Texture::load(gs.OKbutton));
    pad->set_visible(shown);
}

mv::Task Introscene::run() {
    // The title's curtain lifts while the picture is set.
    if (auto* curtain = get_node_as<mv::Control>("Curtain")) {
        mv::Tween* lift = mv::create_tween(curtain);
        lift->tween_property(curtain, "modulate:a", 0.0, kFade);
        lift->tween_callback([curtain] { curtain->hide(); });
    }
    // As long as the curtain's fade, so clicks count only from when it has lifted.
    co_await mv::wait(kFade);
    accepting_ = true;
    place();

    auto* picture = get_node_as<mv::Control>("BGwetland");
    if (picture) picture->show();
    if (auto* bar = get_node_as<mv::Control>("Bottom")) {
        mv::Tween* in = mv::create_tween(bar);
        in->tween_property(bar, "modulate:a", 1.0, kFade);
        co_await mv::until(in->finished);
    }
    mv::Label* box = textbox();
    // Without a textbox the loop is skipped and the new game is started at once.
    for (int i = 0; i < kLines && box; ++i) {
        // Counts from 1, since 0 tells click that no line is up yet.
        line_ = i + 1;
        box->set_text(mv::translations().tr(kScript[i].key));
        box->set_visible_characters(0);
        // Read after set_text, because the length depends on the translation. The time is fixed,
        // so 40 characters type at 20 a second and 100 at 50.
        const int length = box->get_total_character_count();
        mv::Tween* typing = mv::create_tween(box);
        typing->tween_property(box, "visible_characters", length, kTypeTime);
        tweener = typing;
        // Runs beside this coroutine, which goes straight on to wait for the click.
        start(during(i));
        co_await mv::until(screenclick);
    }
    // Closed before the data is replaced, so further presses during the fade do nothing.
    accepting_ = false;
    ministart();
}

// What comes while line `index` shows: its figure, then the pad hint.
mv::Task Introscene::during(int index) {
    const Line& l = kScript[index];
    double waited = 0;
    if (*l.figure) {
        co_await mv::wait(l.figureat);
        waited = l.figureat;
        // There is no check of line_ here: a figure still fades in when the player has already
        // moved on, so none is missing from the later lines.
        if (auto* figure = get_node_as<mv::Control>(l.figure)) {
            mv::Tween* in = mv::create_tween(figure);
            in->tween_property(figure, "modulate:a", 1.0, kFade);
        }
    }
    co_await mv::wait(l.hintat - waited);
    // A quick player may be on a later line by now; the hint then belongs to that line's own
    // during.
    if (line_ == index + 1) hint(true);
}

void Introscene::input(const mv::InputEvent& ev) {
    if (!accepting_) return;
    const mv::InputMap& map = mv::InputMap::singleton();
    // The pad counts on release, and the action is looked up first because the map may not have
    // it.
    const bool press = notice::left_press(ev) || (map.has_action("padA") && ev.is_action_released("padA"));
    if (!press) return;
    if (auto* t = get_tree()) t->set_input_as_handled();
    click();
}

void Introscene::click() {
    mv::Label* box = textbox();
    // Presses while the bar is still fading in end here, already marked as handled.
    if (!box || line_ == 0) return;
    const int length = box->get_total_character_count();
    const int shown = box->get_visible_characters() < 0 ? length : box->get_visible_characters();
    // The last two characters count as shown. In a line of 40, a click at 37 reveals the rest,
    // while one at 38 moves on.
    if (shown < length - 2) {
        // The typing must stop first, or the tween would go on writing its own count over the -1.
        if (tweener) tweener->kill();
        box->set_visible_characters(-1);
        hint(true);
        return;
    }
    box->set_visible_characters(-1);
    hint(false);
    screenclick.emit();
}

// The member hides the free function of the same name, so the namespace has to be spelled out;
// ministart does likewise.
void Introscene::erasealldata() { miravel::erasealldata(gamestate()); }

// The old game goes only now, with the new one written in its place: its save waits as the
// backup until the new game's first save.
void Introscene::ministart() {
    erasealldata();
    miravel::ministart(gamestate());
    startgame();
}

void Introscene::startgame() {
    auto* fader = get_node_as<mv::Control>("Fader");
    // With no Fader to wait for, the scene changes at once.
    if (!fader) {
        gamestate().gamestatus = "game";
        if (mv::SceneTree* tree = get_tree()) tree->change_scene_to(GameScene::kSceneKey);
        return;
    }
    fader->show();
    mv::Tween* in = mv::create_tween(fader);
    in->tween_property(fader, "modulate:a", 1.0, kFade);
    in->tween_callback([this] {
        // Turns back on what ready switched off.
        if (isnx()) gamestate().switchboost(true);
        gamestate().gamestatus = "game";
        if (mv::SceneTree* tree = get_tree()) tree->change_scene_to(GameScene::kSceneKey);
    });
}

void Introscene::register_scene() {
    using namespace mv;
    auto figure = [](const char* name, const char* picture, Vector2 at, Vector2 size) {
        // Captured by value, so the setter stays valid after this helper has returned. The unique
        // name is what lets the script find the figure as %Axel or %Frog.
        return node<TextureRect>(name).unique().set([=](TextureRect& r) {
            r.set_texture(Texture::load(picture));
            r.set_expand(true);
            r.set_position(at);
            r.set_size(size);
            r.set_mouse_filter(MouseFilter::Ignore);
        });
    };
    auto wetland = node<TextureRect>("BGwetland")
                       .set([](TextureRect& r) {
                           r.set_texture(Texture::load("Cutscenes/images/intro/wetland.png"));
                           r.set_expand(true);
                           r.set_size({kPictureW, kPictureH});
                           r.set_mouse_filter(MouseFilter::Ignore);
                       })
                       .children(figure("Axel", "Cutscenes/images/intro/axel.png", kAxelAt, kAxelSize),
                                 figure("Frog", "Cutscenes/images/intro/frog.png", kFrogAt, kFrogSize));
    auto text = node<RichLabel>("textbox").set([](RichLabel& l) {
        // run sets text that is already translated, so the label must not look it up again as a
        // key.
        l.set_translate(false);
        l.set_font_size(kTextSize);
        l.set_font_color(ss::kInk);
        l.set_autowrap(true);
        l.set_position({28, 22});
        // 1120 wide from x = 28 ends at 1148, just short of the pad hint, which starts at 1280 -
        // 80 - 48 = 1152.
        l.set_size({kPictureW - 2 * 80, kBarH - 44});
        l.set_mouse_filter(MouseFilter::Ignore);
    });
    auto bottom = node<Control>("Bottom")
                      .set([](Control& c) {
                          c.set_size({kPictureW, kBarH});
                          c.set_mouse_filter(MouseFilter::Ignore);
                      })
                      .children(node<Panel>("Textpanel")
                                    .set([](Panel& p) {
                                        p.set_style(ss::paper(24));
                                        p.set_position({40, 0});
                                        p.set_size({kPictureW - 80, kBarH - 12});
                                        p.set_mouse_filter(MouseFilter::Ignore);
                                    })
                                    .children(std::move(text),
                                              node<TextureRect>("JoypadUI").unique().set([](TextureRect& r) {
                                                  r.set_expand(true);
                                                  r.set_size({32, 32});
                                                  r.set_position({kPictureW - 80 - 48, kBarH - 12 - 46});
                                                  r.set_mouse_filter(MouseFilter::Ignore);
                                                  r.hide();
                                              })));
    SceneRegistry::add(kSceneKey,
                       node<Introscene>("introscene")
                           .children(node<Panel>("Backdrop").set([](Panel& p) { notice::cover(p, kFaderColour); }),
                                     std::move(wetland), std::move(bottom),
                                     node<Panel>("Fader").set([](Panel& p) { notice::cover(p, kFaderColour); }),
                                     Loadscreen::cover("Curtain")));
}

}  // namespace miravel
