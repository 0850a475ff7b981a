// Records the game's trailer: the real game, headless on simulated time, in a new game that
// stands in each of the three zones in turn while the view glides along a path over it; each
// drawn frame goes into an Ogg Theora video that the title screen's trailer player shows.
//
//   miravel_trailer --res DIR --out FILE [--seconds S] [--size WxH] [--fps N]
//
// --seconds is the time spent in each zone (6 by default).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Video.h"
#include "engine/ui/Control.h"
#include "game/app/App.h"
#include "game/app/GameScene.h"
#include "game/core/GameCamera.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/zones/GridSystem.h"

using namespace miravel;
using mv::Dictionary;

namespace {

struct Leg {
    const char* zone;
    std::vector<mv::Vector2> path;  // world points the view passes, evenly in time
    double zoom;
};

// Over the pond meadow and the refuge's buildings; along the lagoon; through the mangrove.
const std::vector<Leg> kLegs = {
    {"home", {{2700, 850}, {2300, 1150}, {1700, 1500}, {1100, 1700}}, 0.65},
    {"billabong", {{900, 1300}, {1600, 1250}, {2300, 1350}, {2700, 1500}}, 0.8},
    {"mangrove", {{1800, 900}, {2300, 1000}, {2800, 1150}, {3100, 1400}}, 0.8},
};

struct Placed {
    const char* type;
    int m, n;  // a lattice point of the first home grid (m 38..49, n -7..6)
};
const Placed kRefuge[] = {
    {"pond3", 41, -3},    {"berrybush", 41, -2}, {"reeds", 42, -3},     {"cattails", 40, -2},
    {"pond1", 46, 2},     {"berrybush", 46, 3},  {"reeds", 47, 2},      {"pond2", 39, 3},
    {"cattails", 39, 4},  {"berrybush", 40, 3},
};

mv::Vector2 along(const std::vector<mv::Vector2>& path, double t) {
    if (path.size() == 1) return path[0];
    const double x = t * static_cast<double>(path.size() - 1);
    const size_t i = std::min(path.size() - 2, static_cast<size_t>(x));
    const double f = x - static_cast<double>(i);
    const double s = f * f * (3 - 2 * f);  // eased between the points
    return path[i] + (path[i + 1] - path[i]) * s;
}

bool parse(int argc, char** argv, AppOptions& o, std::string& out, double& seconds, int& fps) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--res") o.res_dir = value();
        else if (a == "--out") out = value();
        else if (a == "--seconds") seconds = std::atof(value().c_str());
        else if (a == "--fps") fps = std::atoi(value().c_str());
        else if (a == "--size") {
            const std::string v = value();
            if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2) return false;
        } else return false;
    }
    return !o.res_dir.empty() && !out.empty() && seconds > 0 && fps > 0;
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    options.width = 960;
    options.height = 540;
    std::string out;
    double seconds = 6;
    int fps = 24;
    if (!parse(argc, argv, options, out, seconds, fps)) {
        std::fprintf(stderr, "usage: miravel_trailer --res DIR --out FILE [--seconds S] [--size WxH] [--fps N]\n");
        return 2;
    }
    char tmpl[] = "/tmp/miravel-trailer-XXXXXX";
    const char* user = mkdtemp(tmpl);
    if (!user) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    mv::Clock::use_simulated(true);
    mv::Clock::set_ticks_msec(0);
    options.headless = true;
    options.zone = "home";
    options.user_dir = std::string(user) + "/user";
    options.screenshot = std::string(user) + "/last.png";  // keeps each drawn frame
    int code = 0;
    {
        App app(options);
        if (!app.start()) return 1;
        GameState& gs = gamestate();
        gs.events.push_back("firstday");  // the story keeps its conversations for the player
        // A refuge under way: ponds with plants about them on the wetland meadow.
        int id = 0;
        for (const Placed& p : kRefuge) {
            Dictionary data{{"state", "placed"}, {"flip", p.m % 2 == 0}, {"watered", true}, {"harvesttimer", 0},
                            {"ripetime", 0}, {"singleprod", 0}, {"data", Dictionary()}};
            gs.homeobj.push_back(Dictionary{{"type", p.type},
                                            {"position", GridSystem::orthoTOdim({60.0 * p.m, 60.0 * p.n})},
                                            {"ID", std::to_string(++id)},
                                            {"objdata", data}});
        }
        auto writer = mv::VideoWriter::create(out, options.width, options.height, fps, 40);
        if (!writer) return 1;
        const double dt = 1.0 / fps;
        auto built = [&](const char* zone) {
            auto* game = app.tree().get_node_as<GameScene>("Game");
            // A zone's welcome may be talking: the popups are hidden from the picture anyway.
            return game && game->builtzone() == zone && !game->settingup() &&
                   (gs.gamestatus == "game" || gs.gamestatus == "dialog");
        };
        for (const Leg& leg : kLegs) {
            if (std::string(leg.zone) == "billabong") gs.gobillabong.emit();
            if (std::string(leg.zone) == "mangrove") gs.gomangrove.emit();
            for (int i = 0; i < 30 * fps && !built(leg.zone); ++i) app.frame(dt, false);
            if (!built(leg.zone)) {
                auto* game = app.tree().get_node_as<GameScene>("Game");
                std::fprintf(stderr, "trailer: the %s zone was not set up (built %s, status %s)\n", leg.zone,
                             game ? game->builtzone().c_str() : "-", gs.gamestatus.c_str());
                code = 1;
                break;
            }
            for (const char* layer : {"Game/UI", "Game/UIpopups"})
                if (auto* l = app.tree().get_node_as<mv::CanvasLayer>(layer)) l->hide();
            auto* cam = app.tree().get_node_as<GameCamera>("Game/Camera");
            const int frames = static_cast<int>(seconds * fps);
            for (int f = 0; f < frames && cam; ++f) {
                cam->setzoom(leg.zoom);
                cam->placeat(along(leg.path, frames > 1 ? static_cast<double>(f) / (frames - 1) : 0));
                app.frame(dt, true);
                if (!writer->write(app.renderer()->capture_last_frame())) {
                    code = 1;
                    break;
                }
            }
        }
        if (!writer->close()) code = 1;
        if (code == 0) std::printf("trailer: %d frames written to %s\n", writer->frames_written(), out.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
    return code;
}
