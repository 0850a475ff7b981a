/*
 * Runs the title screen from the first language choice to the scene change that leaves it. ready()
 * loads the save, wires the buttons and then holds the menu back until the sign-in succeeds, or
 * shows it at once when there is no sign-in service. Buttons that leave the title set loadinggame,
 * which blocks further choices, and pass through leave(), which lowers the curtain before changing
 * scene. Pad use is tracked in gamestate().joypadon, and two focus lists, one for the menu and one
 * for the new-game question, decide which button the pad starts on.
 */
#include "game/app/TitleScene.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/platform/OS.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/app/GameScene.h"
#include "game/app/NewGame.h"
#include "game/app/Trailerplayer.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/core/PubFacade.h"
#include "game/core/StatLogs.h"
#include "game/hud/Loadscreen.h"
#include "game/hud/NoticeStyle.h"
#include "game/hud/PanelRegistry.h"
#include "game/core/Visibility.h"
#include "game/story/StoryStyle.h"

#ifndef MIRAVEL_PRODUCT_URL
// The build can define both addresses; left empty, they hide their buttons.
#define MIRAVEL_PRODUCT_URL ""
#endif
#ifndef MIRAVEL_COMMUNITY_URL
#define MIRAVEL_COMMUNITY_URL ""
#endif

namespace miravel {

// ready() reads these once to show or hide the buttons, so a change has to come before the scene
// is ready. The press handlers read them again.
std::string Titlescreen::productpage = MIRAVEL_PRODUCT_URL;
std::string Titlescreen::communitypage = MIRAVEL_COMMUNITY_URL;

namespace {

// Where the parts stand at 1280 x 720; they scale with the window from there.
const mv::Vector2 kLogoAt(70, 28), kLogoSize(560, 200);
const mv::Vector2 kMenuAt(150, 236);
const mv::Vector2 kStickersAt(150, 630);
constexpr double kButtonW = 300, kButtonH = 54;

// audioengine() aborts when nothing is installed, so the check lets the title run silently without
// it.
void play(const char* sound) {
    if (has_audioengine()) audioengine().play(sound);
}

// Null while no renderer is current.
SDL_Window* window() {
    mv::Renderer* r = mv::Renderer::current();
    return r ? r->window() : nullptr;
}

// A null control counts as not shown, so a failed node lookup can be passed straight in.
bool shown(const mv::Control* c) { return c && c->is_visible_in_tree(); }

}  // namespace

// The list becomes active even when no button qualifies, so isactive alone does not prove that one
// of them has the focus.
void FocusList::enablefirstbutton() {
    isactive = true;
    for (auto& b : buttons)
        if (b && b->is_visible_in_tree() && !b->is_disabled() && b->can_take_focus()) {
            b->grab_focus();
            return;
        }
}

Titlescreen::Titlescreen() : mv::Control("Titlescreen"), buildnumber(kBuildNumber) {}

// Also serves as the sign that the sign-in is over: retrylogin() and waitforlogin() both stop once
// the menu is up.
bool Titlescreen::menushown() const { return shown(get_node_as<mv::Control>("%Menu")); }

void Titlescreen::ready() {
    notice::fill(*this, mv::MouseFilter::Ignore);
    GameState& gs = gamestate();
    gs.gamestatus = "titlescreen";
    // The system language is set first and stays when no save loads. Loading may overwrite
    // gs.lang, which is why it is checked and applied a second time below. A code outside the
    // list, such as "it", becomes "en".
    gs.lang = pickedlanguage(mv::OS::get_locale_language());
    mv::translations().set_locale(gs.lang);
    savegameexists = hassavegame(gs);
    gs.lang = pickedlanguage(gs.lang);  // a save may hold any text here
    mv::translations().set_locale(gs.lang);

    auto* cont = get_node_as<mv::Button>("%Continue");
    auto* newg = get_node_as<mv::Button>("%NewGame");
    auto* options = get_node_as<mv::Button>("%Options");
    // With one of the three missing, ready() ends here: no signal is connected and no sign-in is
    // started.
    if (!cont || !newg || !options) {
        mv::print_line("Titlescreen: its scene lacks a menu button");
        return;
    }
    cont->set_disabled(!savegameexists);
    // Without a save the pad must not land on a button that does nothing.
    if (!savegameexists) cont->set_focus_mode(mv::FocusMode::None);
    set_node_visible(get_node("%NewgamePopup"), false);
    if (auto* curtain = get_node_as<mv::Control>("loadingscreen")) {
        // The curtain starts fully transparent as well as hidden, because leave() shows it and
        // then raises its alpha from this value to 1.
        curtain->set_modulate(mv::Color(1, 1, 1, 0));
        curtain->hide();
    }
    if (auto* notice = get_node_as<mv::Label>("%savenotice")) {
        // Only the file name of the last save moved aside is shown, not its whole path.
        const std::string moved =
            gs.unreadablesaves.empty() ? "" : std::filesystem::path(gs.unreadablesaves.back()).filename().string();
        std::string text = mv::translations().tr("title-unreadable");
        // The 6 is the length of "{file}". A translation without the placeholder is shown as it
        // stands.
        if (const size_t at = text.find("{file}"); at != std::string::npos) text.replace(at, 6, moved);
        // The text is already translated and holds a file name, so the label must not treat it as
        // a translation key.
        notice->set_translate(false);
        notice->set_text(text);
        notice->set_visible(!gs.unreadablesaves.empty());
    }
    play("song1");
    // Each visit to the title starts in mouse mode; input() turns the pad on at the first clear
    // stick movement.
    gs.joypadon = false;
    mv::Input::set_mouse_mode(mv::MouseMode::Visible);

    cont->pressed.connect(this, [this] { continuegame(); });
    newg->pressed.connect(this, [this] { newgame(); });
    // The settings panel comes with its own scene; until it exists there is nothing to open.
    options->set_visible(PanelRegistry::built("settings"));
    options->pressed.connect(this, [this] { _on_Options_pressed(); });
    if (auto* trailer = get_node_as<mv::Button>("%Trailer")) {
        trailer->set_visible(Trailerplayer::available());
        trailer->pressed.connect(this, [this] { _on_Trailer_pressed(); });
    }
    if (auto* b = get_node_as<mv::Button>("%cancelnew")) b->pressed.connect(this, [this] { nonewgame(); });
    if (auto* b = get_node_as<mv::Button>("%acceptnew")) b->pressed.connect(this, [this] { newgameconfirmed(); });
    if (auto* b = get_node_as<mv::Button>("%Retry")) b->pressed.connect(this, [this] { retrylogin(); });
    if (auto* sticker = get_node_as<mv::Button>("%fullgamesticker")) {
        sticker->set_visible(!productpage.empty());
        sticker->pressed.connect(this, [this] { _on_sticker_pressed(); });
        auto* shadow = get_node_as<mv::Control>("%stickershadow");
        if (shadow) shadow->set_visible(!productpage.empty());
        // Hovering lifts the sticker by 5 and pushes its shadow out by 5, so the offset between
        // them grows from 4 to 14 on each axis. The moves are relative, so the parts return to
        // their places only if each entry is matched by one exit.
        sticker->mouse_entered.connect(this, [sticker, shadow] {
            sticker->set_position(sticker->get_position() + mv::Vector2(-5, -5));
            if (shadow) shadow->set_position(shadow->get_position() + mv::Vector2(5, 5));
        });
        sticker->mouse_exited.connect(this, [sticker, shadow] {
            sticker->set_position(sticker->get_position() + mv::Vector2(5, 5));
            if (shadow) shadow->set_position(shadow->get_position() + mv::Vector2(-5, -5));
        });
    }
    if (auto* community = get_node_as<mv::Button>("%Community")) {
        community->set_visible(!communitypage.empty());
        community->pressed.connect(this, [this] { _on_discord_pressed(); });
    }
    // Retry is left out: it has no JoypadUI child in the scene, so prompts() would find nothing to
    // drive.
    for (const char* b : {"%Continue", "%NewGame", "%Options", "%Trailer", "%cancelnew", "%acceptnew"})
        if (auto* button = get_node_as<mv::BaseButton>(b)) prompts(*button);
    // Built here while the menu may still be hidden, and again in showmenu() before the focus is
    // set.
    buildmenulist();

    char version[64];
    // %g prints the number without trailing zeros: 8.2 reads 8.2, while 8.0 would read 8.
    std::snprintf(version, sizeof version, "%s build n°%g", gs.zumoversion ? "Zumo" : "Satchel", buildnumber);
    if (auto* v = get_node_as<mv::Label>("%version")) {
        v->set_translate(false);
        v->set_text(version);
    }
    mv::Window::set_title(window(), "Miravel");
    if (gs.brainvaleversion) {
        mv::Window::set_size(window(), 960, 540);
        const std::string hand = "Icons/hand-mini.png";
        for (auto shape : {mv::CursorShape::Arrow, mv::CursorShape::Move, mv::CursorShape::Drag})
            if (mv::Files::res_exists(hand)) mv::Input::set_custom_mouse_cursor(mv::Files::res_path(hand), shape, {16, 5});
    }

    // The signal is connected only now, so the direct call below does the first layout, with any
    // window size set above already requested.
    resized.connect(this, [this] { _on_Titlescreen_resized(); });
    _on_Titlescreen_resized();

    // The menu waits for the sign-in; it says so meanwhile, and offers to try again after a while.
    SDKLogin* login = sdklogin();
    if (!login) {
        mv::print_line("Titlescreen: no sign-in service; showing the menu");
        showmenu();
        return;
    }
    // Connected before the state is checked and before login() is called, so a sign-in that
    // finishes at once still opens the menu. The connection also outlasts the wait: a success
    // after the failure line appeared brings up the menu all the same.
    login->login_success.connect(this, [this](const std::string&, const std::string& channel) {
        // The player's id stays out of the console.
        mv::print_line("SDK登录成功，显示菜单 - channel: " + channel);
        showmenu();
    });
    if (login->is_login_success()) {
        showmenu();
        return;
    }
    // The first attempt takes the same path as a press on Retry.
    retrylogin();
}

// Starts one sign-in attempt with its own time limit. It does nothing without a service or once
// the menu is up.
void Titlescreen::retrylogin() {
    SDKLogin* login = sdklogin();
    if (!login || menushown()) return;
    loginstate(true, false);
    ++login_attempt_;
    // The wait starts before login(), so its attempt number is fixed first; if login() succeeds at
    // once, the wait later finds the menu shown and ends quietly.
    start(waitforlogin());
    login->login();
}

mv::Task Titlescreen::waitforlogin() {
    // Remembers which attempt this wait belongs to. If retrylogin() runs again after 4 s, the
    // counter goes from 1 to 2; the first wait wakes at 10 s, sees the mismatch and ends, and only
    // the second may report failure, at 14 s.
    const int attempt = login_attempt_;
    co_await mv::wait(kLoginWait);
    if (attempt != login_attempt_ || menushown()) co_return;
    mv::print_line("Titlescreen: the sign-in did not finish within " + std::to_string(static_cast<int>(kLoginWait)) +
                   " s");
    loginstate(false, true);
}

// Used with three pairs: connecting, failed, and neither once the menu shows. Retry follows the
// failure line, so it cannot be pressed while an attempt is still within its time.
void Titlescreen::loginstate(bool connecting, bool failed) {
    set_node_visible(get_node("%Connecting"), connecting);
    set_node_visible(get_node("%Loginfailed"), failed);
    set_node_visible(get_node("%Retry"), failed);
    refit();
    // The menu is still hidden at this point, so Retry takes the focus directly, outside both
    // focus lists.
    if (failed && gamestate().joypadon)
        if (auto* retry = get_node_as<mv::Control>("%Retry")) retry->grab_focus();
}

// The order matters: the menu has to be visible before enablefirstbutton(), which skips buttons
// that are not visible in the tree. Only a player already on the pad gets a focused button.
void Titlescreen::showmenu() {
    loginstate(false, false);
    set_node_visible(get_node("%Menu"), true);
    refit();
    buildmenulist();
    if (gamestate().joypadon) mainmenu.enablefirstbutton();
}

// The frame shrinks to the lines it shows now.
void Titlescreen::refit() {
    if (auto* frame = get_node_as<mv::Control>("Menuframe")) frame->set_size({0, 0});
}

void Titlescreen::buildmenulist() {
    mainmenu.buttons.clear();
    // The order is the order in which the pad's first focus is sought. Without a save Continue is
    // disabled and left out, so New game comes first.
    for (const char* b : {"%Continue", "%NewGame", "%Options", "%Trailer"})
        if (auto* button = get_node_as<mv::BaseButton>(b); button && button->is_visible() && !button->is_disabled())
            mainmenu.buttons.emplace_back(button);
    confirmmenu.buttons.clear();
    // The button that keeps the old game stands first, so a pad player who confirms without moving
    // does not start over.
    for (const char* b : {"%cancelnew", "%acceptnew"})
        if (auto* button = get_node_as<mv::BaseButton>(b)) confirmmenu.buttons.emplace_back(button);
}

// Wires the small pad picture beside a button to its focus. Buttons without a JoypadUI child are
// left alone.
void Titlescreen::prompts(mv::BaseButton& b) {
    mv::Control* prompt = b.get_node_as<mv::Control>("JoypadUI");
    if (!prompt) return;
    prompt->set_visible(false);
    b.focus_entered.connect(this, [prompt] {
        const GameState& gs = gamestate();
        // The padAB setting tells which face button accepts: "AB", also the default, shows the OK
        // picture, any other value the NO picture. It is read at each focus, so a change in the
        // settings shows without rebuilding the scene.
        const bool ab = gs.settings.get("padAB", "AB").as_string() == "AB";
        prompt->set_visible(gs.joypadon);
        const std::string os = hooks().os_name();
        const std::string picture = ab ? gs.OKbutton : gs.NObutton;
        // The pad's button pictures come with the button prompts; until then the focus shows alone.
        if (gs.joypadon && os != "NX" && os != "UWP" && mv::Files::res_exists(picture))
            if (auto* icon = prompt->get_node_as<mv::TextureRect>("iconA")) icon->set_texture(mv::Texture::load(picture));
    });
    b.focus_exited.connect(this, [prompt] { prompt->set_visible(false); });
}

void Titlescreen::_on_Titlescreen_resized() {
    const mv::Vector2 s = gamestate().getstretchvec();
    // Scale and position use the same factors, so the layout keeps its proportions. At 1.5 on both
    // axes the menu frame goes from (150, 236) to (225, 354).
    auto place = [&](const char* path, mv::Vector2 at) {
        if (auto* c = get_node_as<mv::Control>(path)) {
            c->set_scale(s);
            c->set_position({at.x * s.x, at.y * s.y});
        }
    };
    place("Logocontrol", kLogoAt);
    place("Menuframe", kMenuAt);
    place("Stickers", kStickersAt);
    if (auto* v = get_node_as<mv::Control>("%version")) {
        v->set_size({240, 24});
        // The version label is not scaled; it keeps a margin of 20 on the right and 10 below. In a
        // 1280 x 720 window it sits at (1020, 686).
        v->set_position(get_size() - mv::Vector2(260, 34));
    }
    if (auto* curtain = get_node_as<mv::Control>("loadingscreen")) Loadscreen::place_frog(*curtain);
}

void Titlescreen::continuegame() {
    if (loadinggame || !savegameexists) return;
    // Set before the fade starts, so a second press during the 0.2 s returns at the check above.
    loadinggame = true;
    play("clickmain");
    start(leave(0.2, GameScene::kSceneKey));
}

// Asks before replacing a save and goes straight on when there is none. loadinggame stays false
// while the question is open, because the player may still go back to the menu.
void Titlescreen::newgame() {
    if (loadinggame) return;
    play("clickmain");
    if (!savegameexists) {
        newgameconfirmed();
        return;
    }
    set_node_visible(get_node("%NewgamePopup"), true);
    if (gamestate().joypadon) start(confirmwithpad());
}

mv::Task Titlescreen::confirmwithpad() {
    co_await mv::wait(0.2);
    mainmenu.deactivate();
    confirmmenu.enablefirstbutton();
}

// Hands the pad back to the main menu's first button before the question is hidden.
void Titlescreen::nonewgame() {
    confirmmenu.deactivate();
    if (gamestate().joypadon) mainmenu.enablefirstbutton();
    play("cancelmenu");
    set_node_visible(get_node("%NewgamePopup"), false);
}

void Titlescreen::newgameconfirmed() {
    if (loadinggame) return;
    loadinggame = true;
    confirmmenu.deactivate();
    play("clickmain");
    // The reset is done in memory before the curtain falls, so the intro opens on the new state.
    // statlogs() is null when no economix is installed.
    resetgamestate(gamestate(), statlogs());
    start(leave(0.3, kIntroKey));
}

// The scene key is taken by value because the coroutine goes on after its caller has returned; a
// reference to the caller's temporary string would be dead after the first wait.
mv::Task Titlescreen::leave(double fade, std::string scene) {
    if (auto* curtain = get_node_as<mv::Control>("loadingscreen")) {
        curtain->show();
        Loadscreen::place_frog(*curtain);
        mv::Tween* tw = mv::create_tween(curtain);
        tw->tween_property(curtain, "modulate:a", 1.0, fade);
        // The scene changes only when the curtain is opaque, so the switch is not seen. Without a
        // curtain node there is no wait.
        co_await mv::until(tw->finished);
    }
    GameState& gs = gamestate();
    // Only Continue repairs the progress and sets the status to "game" here; the intro and the
    // trailer go by without either.
    if (scene == GameScene::kSceneKey) {
        continuerepairs(gs);
        gs.gamestatus = "game";
    }
    if (mv::SceneTree* tree = get_tree()) tree->change_scene_to(scene);
}

void Titlescreen::_on_Trailer_pressed() {
    if (loadinggame) return;
    loadinggame = true;
    play("clickmain");
    start(leave(0.2, Trailerplayer::kSceneKey));
}

void Titlescreen::_on_Options_pressed() {
    mv::SceneTree* tree = get_tree();
    if (!tree || loadinggame) return;
    // The panel is added beside this scene, under the root, so a child there with this name means
    // the settings are already open.
    for (mv::Node* n : tree->root()->get_children())
        if (n->name().find("Settingspanel") != std::string::npos) return;
    start(openoptions());
}

mv::Task Titlescreen::openoptions() {
    co_await mv::wait(0.2);
    play("clickmain");
    auto panel = PanelRegistry::make("settings", "Titlescreen");
    // If no panel could be made, the main menu keeps its active state.
    if (!panel) co_return;
    // The parent takes ownership, so the panel is a neighbour of the title and not its child.
    if (mv::Node* parent = get_parent()) parent->add_child(std::move(panel));
    mainmenu.deactivate();
}

void Titlescreen::_on_sticker_pressed() {
    if (!productpage.empty()) mv::OS::shell_open(productpage);
}

void Titlescreen::_on_discord_pressed() {
    if (!communitypage.empty()) mv::OS::shell_open(communitypage);
}

void Titlescreen::input(const mv::InputEvent& ev) {
    // Nothing below runs once a scene change has begun, so neither a late Escape nor a stick can
    // disturb the fade.
    if (hooks().os_name() == "NX" || loadinggame) return;
    if (PubManager* pm = pubmanager(); pm && pm->asking_player()) return;  // the consent first
    GameState& gs = gamestate();
    const auto* key = ev.as<mv::InputEventKey>();
    const bool cancel = notice::action_pressed(ev, "ui_cancel") || (key && key->pressed && key->keycode == SDLK_ESCAPE);
    if (cancel) {
        mv::Window::set_fullscreen(window(), true);
        gs.settings["screen"] = "fullscreen";
        if (PanelRegistry::built("settings")) _on_Options_pressed();
        return;
    }
    // In mouse mode only a stick or trigger axis from 0 to 3 past the dead zone of 0.2 switches
    // over: a drift of 0.15 is ignored, while -0.35 counts. Pad buttons alone do not switch.
    if (!gs.joypadon) {
        if (const auto* m = ev.as<mv::InputEventJoypadMotion>();
            m && m->axis >= 0 && m->axis <= 3 && (m->axis_value > kPadStick || m->axis_value < -kPadStick)) {
            gs.joypadon = true;
            start(padmodeon());
        }
        return;
    }
    // Any mouse event or key event, a key release included, returns control to the mouse.
    if (ev.as<mv::InputEventMouse>() || key) padmodeoff();
}

mv::Task Titlescreen::padmodeon() {
    mv::Input::warp_mouse({0, 0});
    co_await mv::physics_frames(1);
    // A mouse or key event during the awaited frame may have ended pad mode already; capturing the
    // mouse then would leave the player without a pointer.
    if (!gamestate().joypadon) co_return;
    mv::Input::set_mouse_mode(mv::MouseMode::Captured);
    // Focus left over from the mouse is dropped first, so the list chosen below begins at its own
    // first button.
    for (auto& b : mainmenu.buttons)
        if (b) b->release_focus();
    if (!confirmmenu.isactive) {
        if (shown(get_node_as<mv::Control>("%NewgamePopup"))) confirmmenu.enablefirstbutton();
        else mainmenu.enablefirstbutton();
    }
}

void Titlescreen::padmodeoff() {
    gamestate().joypadon = false;
    mainmenu.deactivate();
    mv::Input::set_mouse_mode(mv::MouseMode::Visible);
}

// Builds the node tree that ready() searches. Nodes marked unique are the ones it finds with a %
// path; Menuframe, Stickers, Logocontrol and loadingscreen are looked up by plain name as direct
// children, so moving one deeper breaks its lookup.
void Titlescreen::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    // Each menu button gets its own JoypadUI, so the name repeats and cannot be unique; prompts()
    // looks it up from the button.
    auto prompt = [] {
        return node<Control>("JoypadUI").group("joypadUI").children(node<TextureRect>("iconA").set([](TextureRect& r) {
            // Centres the 36-high picture on the 54-high button, (54 - 36) / 2 = 9 from the top,
            // and leaves a gap of 10 to the button's left edge.
            r.set_position({-46, (kButtonH - 36) / 2});
            r.set_size({36, 36});
            r.set_expand(true);
            r.set_mouse_filter(MouseFilter::Ignore);
        }));
    };
    auto menubutton = [&](const char* name, const char* key) {
        return node<Button>(name, key)
            .unique()
            .set([](Button& b) {
                ss::sun_button(b);
                b.set_focus_mode(FocusMode::All);  // the pad walks the menu
                b.set_custom_minimum_size({kButtonW, kButtonH});
                b.set_font_size(22);
            })
            .children(prompt());
    };
    auto note = [](const char* name, const char* key, bool bold) {
        return node<Label>(name, key).unique().set([bold](Label& l) {
            notice::line(l, bold ? 18 : 16, bold);
            l.set_custom_minimum_size({kButtonW + 60, 0});
        });
    };
    SceneRegistry::add(
        kSceneKey,
        node<Titlescreen>("Titlescreen").children(
            node<TextureRect>("BGimage").set([](TextureRect& r) { notice::backdrop(r, "UI/title/titlebg.png"); }),
            node<Control>("Logocontrol")
                .set([](Control& c) {
                    c.set_size(kLogoSize);
                    c.set_mouse_filter(MouseFilter::Ignore);
                })
                .children(node<TextureRect>("Logo").set([](TextureRect& r) {
                    notice::picture(r, "UI/title/logo.png", kLogoSize);
                    r.set_size(kLogoSize);
                })),
            node<PanelContainer>("Menuframe")
                .set([](PanelContainer& p) { p.set_style(ss::paper(28)); })
                .children(node<VBoxContainer>("Column")
                              .set([](VBoxContainer& c) {
                                  ss::column(c);
                                  c.set_separation(14);
                              })
                              .children(note("savenotice", "", false), note("Connecting", "title-connecting", true),
                                        note("Loginfailed", "title-loginfailed", false),
                                        node<Button>("Retry", "title-retry").unique().set([](Button& b) {
                                            ss::sun_button(b);
                                            b.set_custom_minimum_size({kButtonW, kButtonH});
                                        }),
                                        node<VBoxContainer>("Menu")
                                            .unique()
                                            .set([](VBoxContainer& c) {
                                                c.set_separation(14);
                                                // Stays hidden until showmenu(), which menushown()
                                                // relies on to tell whether the sign-in is done.
                                                c.set_visible(false);
                                            })
                                            .children(menubutton("Continue", "title-continue"),
                                                      menubutton("NewGame", "title-newgame"),
                                                      menubutton("Options", "title-settings"),
                                                      menubutton("Trailer", "title-trailer")))),
            node<Control>("Stickers")
                .set([](Control& c) {
                    // The 380 width holds both buttons: 170 for the store, a gap of 20, and 170
                    // for the community, ending at 360.
                    c.set_size({kButtonW + 80, 60});
                    c.set_mouse_filter(MouseFilter::Ignore);
                })
                .children(node<Panel>("stickershadow").unique().set([](Panel& p) {
                              p.set_style(StyleBox::flat(Color(ss::kInk.r, ss::kInk.g, ss::kInk.b, 0.25), 10));
                              // Offset by 4 from the store button of the same size, so a strip
                              // shows below and to the right.
                              p.set_position({4, 4});
                              p.set_size({170, 48});
                              p.set_mouse_filter(MouseFilter::Ignore);
                          }),
                          node<Button>("fullgamesticker", "title-store").unique().set([](Button& b) {
                              ss::sun_button(b);
                              b.set_position({0, 0});
                              b.set_size({170, 48});
                          }),
                          node<Button>("Community", "title-community").unique().set([](Button& b) {
                              ss::list_button(b);
                              // Set after ss::list_button, so these lines have the last word on
                              // toggling and alignment: this button opens a page and has no state
                              // to keep.
                              b.set_toggle_mode(false);
                              b.set_text_align(TextAlign::Center);
                              b.set_position({190, 0});
                              b.set_size({170, 48});
                          })),
            node<Label>("version").unique().set([](Label& l) {
                l.set_font_size(15);
                l.set_font_color(ss::kCream);
                l.set_shadow_color(Color(ss::kInk.r, ss::kInk.g, ss::kInk.b, 0.6));
                l.set_shadow_offset({1, 1});
                l.set_h_align(TextAlign::Right);
                l.set_mouse_filter(MouseFilter::Ignore);
            }),
            node<Control>("NewgamePopup")
                .unique()
                .set([](Control& c) { notice::fill(c, MouseFilter::Stop); })
                .children(node<Panel>("Shade").set(notice::shade),
                          node<CenterContainer>("Center")
                              .set([](CenterContainer& c) { notice::fill(c, MouseFilter::Ignore); })
                              .children(node<PanelContainer>("Card")
                                            .set([](PanelContainer& p) { p.set_style(ss::paper(36)); })
                                            .children(node<VBoxContainer>("Column").set(ss::column).children(
                                                node<Label>("Question", "title-newgame-confirm").set([](Label& l) {
                                                    notice::line(l, 22);
                                                    // The question's minimum width also sets how narrow
                                                    // the card can get around it.
                                                    l.set_custom_minimum_size({480, 0});
                                                }),
                                                node<HBoxContainer>("Buttons")
                                                    .set([](HBoxContainer& h) {
                                                        h.set_alignment(BoxAlign::Center);
                                                        h.set_separation(32);
                                                    })
                                                    .children(menubutton("cancelnew", "title-keepgame"),
                                                              menubutton("acceptnew", "title-startanew")))))),
            Loadscreen::cover("loadingscreen")));
}

}  // namespace miravel
