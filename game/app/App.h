// The program: command line, window or headless target, singletons, main loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/render/Renderer.h"

namespace miravel {

struct AppOptions {
    bool headless = false;
    long frames = -1;  // quit after this many frames; -1 runs until the window closes
    std::string res_dir;
    std::string user_dir;
    std::string screenshot;
    // A developer's start past the title screen: straight into the game (the save, else a new
    // game) and on to this zone. Empty opens the title screen.
    std::string zone;
    int width = 1280;
    int height = 720;
    bool help = false;  // --help or -h: print usage() and stop
    // Parses argv; false (with `error` set) on an unknown or incomplete option.
    bool parse(const std::vector<std::string>& args, std::string* error);
    // The options, one a line.
    static const char* usage();
};

class App {
public:
    explicit App(AppOptions options);
    ~App();
    bool start();   // SDL, folders, renderer, mixer, tree, singletons, title scene
    int run();      // the loop; returns the exit code
    void frame(double dt, bool draw = true);  // one frame: input, advance, draw (unless told not to)

    mv::SceneTree& tree() { return *tree_; }
    mv::Renderer* renderer() { return renderer_.get(); }
    const AppOptions& options() const { return options_; }

private:
    static mv::Task travel_when_free(mv::SceneTree& tree, std::string zone);
    void poll_events();
    void on_quit_request();

    AppOptions options_;
    std::unique_ptr<mv::Renderer> renderer_;
    std::unique_ptr<mv::SceneTree> tree_;
    bool sdl_started_ = false;
    bool quitting_ = false;
    long frames_done_ = 0;
};

// Scenes of the game registered under their keys.
void register_game_scenes();

}  // namespace miravel
