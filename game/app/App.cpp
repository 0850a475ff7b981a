/*
 * Turns command-line options into a running program: SDL comes up first, then the drawing target,
 * the mixer, the scene tree and the singletons, and the destructor takes them down by hand in a
 * fixed order. start() must have returned true before run() or frame(), because both dereference
 * the tree and the renderer. A quit event does not stop the loop at once: it saves a running game
 * and asks the tree to quit, and the loop ends at its next check. With a zone option the title
 * screen is passed over, and a coroutine on the tree waits for the home zone before it travels.
 */
#include "game/app/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

#include "engine/audio/AudioServer.h"
#include "engine/core/Console.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/OS.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawTree.h"
#include "engine/ui/Gui.h"
#include "game/core/EngineHooks.h"
#include "game/app/GameScene.h"
#include "game/core/GameState.h"
#include "game/app/NewGame.h"
#include "game/app/Singletons.h"
#include "game/publishing/PublishSettings.h"
#include "game/app/TitleScene.h"
#include "game/zones/InsectJar.h"

namespace miravel {

// Options are applied as they are read, so after a false return the ones before the bad argument
// are already set, and an option given twice keeps its last value.
bool AppOptions::parse(const std::vector<std::string>& args, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                if (error) *error = a + " needs a value";
                return false;
            }
            // Moving i past the value keeps the loop from reading it as an option. Whatever
            // follows is taken: in "--res --headless" the folder is named "--headless".
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            frames = std::strtol(v.c_str(), &end, 10);
            // *end is the first character strtol did not use, so "60x" is refused. 0 is accepted
            // and still draws one frame, because run() compares after frame().
            if (!end || *end || frames < 0) {
                if (error) *error = "--frames needs a whole number";
                return false;
            }
        } else if (a == "--res") {
            if (!value(res_dir)) return false;
        } else if (a == "--user") {
            if (!value(user_dir)) return false;
        } else if (a == "--screenshot") {
            if (!value(screenshot)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // The fourth conversion exists only to catch a tail: "1280x720" fills three fields and
            // passes, "1280x720p" fills four and is refused. Accepted sizes run from 320x200 to
            // 7680x4320, both ends included.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 320 || h < 200 ||
                w > 7680 || h > 4320) {
                if (error) *error = "--size is WIDTHxHEIGHT, as 1920x1080";
                return false;
            }
            width = w;
            height = h;
        } else if (a == "--zone") {
            if (!value(zone)) return false;
            if (zone != "home" && zone != "billabong" && zone != "mangrove") {
                if (error) *error = "--zone is home, billabong or mangrove";
                return false;
            }
        } else {
            if (error) *error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

const char* AppOptions::usage() {
    return "usage: miravel [options]\n"
           "  --headless            no window: software drawing, silent audio\n"
           "  --frames N            quit after N frames\n"
           "  --res DIR             the resource folder (default: res next to the program)\n"
           "  --user DIR            the folder of the save (default: the per-user data folder)\n"
           "  --screenshot FILE     write the last frame as PNG when the program quits\n"
           "  --zone Z              travel to home, billabong or mangrove once home is built\n"
           "  --size WxH            the window size (default 1280x720)\n"
           "  -h, --help            print this and quit\n";
}

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    // The members' own destructors would run only after this body, and so after SDL_Quit(); the
    // resets let go of the tree and the renderer while SDL is still up. The singletons leave
    // first, while the tree they were installed on still exists.
    Singletons::uninstall();
    tree_.reset();
    renderer_.reset();
    mv::audio().shutdown();
    if (sdl_started_) {
        mv::SdlInput::close_all_pads();
        SDL_Quit();
    }
}

bool App::start() {
    Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (!options_.headless) flags |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(flags) != 0) {
        mv::print_line(std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    // Set only after SDL_Init() succeeds, since the destructor takes it as leave to call
    // SDL_Quit().
    sdl_started_ = true;

    // The folders come first because the translations below are read from the resource folder.
    if (!options_.res_dir.empty()) mv::Files::set_res_dir(options_.res_dir);
    if (!options_.user_dir.empty()) mv::Files::set_user_dir(options_.user_dir);
    mv::translations().load_res_folder("UI/translations");

    if (!options_.headless) {
        renderer_ = mv::Renderer::create_window("Miravel", options_.width, options_.height, true, true);
        if (!renderer_) mv::print_line("no window could be opened; running headless");
    }
    if (!renderer_) renderer_ = mv::Renderer::create_software(options_.width, options_.height);
    if (!renderer_) {
        mv::print_line("no drawing target could be made");
        return false;
    }
    renderer_->make_current();
    // Asked for up front because run() saves the picture after the last frame has already been
    // presented.
    renderer_->set_keep_last_frame(!options_.screenshot.empty());
    mv::Input::set_window(renderer_->window());
    mv::SdlInput::set_touch_area(renderer_->width(), renderer_->height());
    if (renderer_->window()) mv::SdlInput::open_connected_pads();

    mv::audio().init(options_.headless);

    tree_ = std::make_unique<mv::SceneTree>();
    mv::Input::attach_tree(tree_.get());
    mv::install_gui(*tree_);
    install_engine_hooks();
    Singletons::install(*tree_);
    publishsettings().load();

    register_game_scenes();
    if (options_.zone.empty()) {
        auto title = mv::SceneRegistry::make(Titlescreen::kSceneKey);
        if (!title) return false;
        tree_->set_current_scene(std::move(title));
        return true;
    }
    // A developer's start past the menu: the save as Continue leaves it, or a new game.
    continueornew(gamestate());
    gamestate().gamestatus = "game";
    auto game = mv::SceneRegistry::make(GameScene::kSceneKey);
    if (!game) return false;
    tree_->set_current_scene(std::move(game));
    // The game scene begins at home by itself, so only the other two zones need a trip.
    if (options_.zone != "home") tree_->start(travel_when_free(*tree_, options_.zone));
    return true;
}

// Travels once the home zone has been built, as the travel menu would.
mv::Task App::travel_when_free(mv::SceneTree& tree, std::string zone) {
    // The zone name is a by-value parameter and lives in the coroutine's frame across the waits;
    // the tree is a reference and has to outlive the task. The scene is looked up afresh each
    // frame, as it may not be in the tree yet.
    for (;;) {
        co_await mv::next_frame();
        auto* game = tree.get_node_as<GameScene>("Game");
        // Until its first zone is built the scene hears no travel signal.
        if (game && game->builtzone() == "home" && !game->settingup() && gamestate().gamestatus == "game") break;
    }
    GameState& gs = gamestate();
    if (zone == "billabong") gs.gobillabong.emit();
    else gs.gomangrove.emit();
}

void App::poll_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            on_quit_request();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            mv::Window::handle_event(e);
            // Keeps the touch area that start() set in step with the drawing size.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer_)
                mv::SdlInput::set_touch_area(renderer_->width(), renderer_->height());
            continue;
        }
        mv::SdlInput::handle(e);
    }
}

void App::on_quit_request() {
    // A second quit event must not save again.
    if (quitting_) return;
    quitting_ = true;
    // Nothing else saves on close: keep what happened since the last save.
    if (tree_ && tree_->has_node("Game") && has_gamestate()) {
        returnjars();  // a jar in hand is the player's next time too
        gamestate().savegame(true, true);
    }
    tree_->quit(0);
}

void App::frame(double dt, bool draw) {
    poll_events();
    tree_->advance(dt);
    mv::audio().update(dt);
    mv::Input::flush_frame();
    // Undrawn frames stop here and do not count toward --frames, since frames_done_ rises only
    // after a present.
    if (!draw) return;
    mv::draw_tree(*tree_, *renderer_);
    renderer_->present();
    tree_->notify_frame_drawn();
    ++frames_done_;
}

int App::run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const double step = 1.0 / 60.0;
    mv::FramePacer pacer;
    while (!tree_->quit_requested()) {
        // Headless runs advance 1/60 s a frame whatever the real time, so 120 frames are 2 s of
        // play however fast the machine is.
        double dt = step;
        if (!options_.headless) {
            auto now = clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
            dt = std::clamp(dt, 0.0, 0.1);  // a stall must not jump the game ahead
        }
        frame(dt);
        if (options_.frames >= 0 && frames_done_ >= options_.frames) break;
        // frames_done_ is 1 after the first drawn frame, so the refresh rate is read at once and
        // then again at frames 121, 241 and so on.
        if (!options_.headless) {
            // The window may have moved to another display.
            if (frames_done_ % 120 == 1) pacer.set_refresh_rate(mv::Window::refresh_rate(renderer_->window()));
            pacer.wait();
        }
    }
    if (!options_.screenshot.empty()) mv::save_screenshot(*renderer_, options_.screenshot);
    return tree_->exit_code();
}

}  // namespace miravel
