// A home set-up with 1,000 object records: the work of every frame from the travel signal
// until the objects stand (the forced save, the tear-down, renumbering, spawning, grids and
// scenery), its own waits left out, beyond what the same frames cost with the zone simply
// standing (the physics of 1,000 areas runs every frame, set-up or not). The goal is under 50 ms.
// The zone's music title starts with it (streamed from its file): measured apart, with the music.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BenchDirs.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "game/app/App.h"
#include "game/core/AudioEngine.h"
#include "game/app/GameScene.h"
#include "game/core/GameState.h"
#include "game/core/Placeable.h"
#include "game/app/Singletons.h"

using namespace miravel;

namespace {

// Stands in for a pond, a plant or a piece of furniture: an area with its click shape.
class BenchObject : public mv::Area2D, public IPlaceable {
public:
    BenchObject() : mv::Area2D("object") {
        create_child<mv::CollisionShape2D>("Shape", mv::Shape2D::rectangle({80, 60}));
    }
    void setdata(const mv::Dictionary&) override {}
    void objectselected() override {}
    void checkoverlaps() override {}
    void manualplace() override {}
    void objectunselected() override {}
};

std::vector<Variant> game_songs() {
    GameScene scene;
    std::vector<Variant> out;
    for (const char* zone : {"home", "billabong", "mangrove"}) out.push_back(scene.songs[zone]);
    return out;
}

struct Zone {
    bench::UserDir dir;
    std::unique_ptr<mv::SceneTree> tree;
    GameScene* game = nullptr;

    explicit Zone(bool music) {
        mv::Clock::use_simulated(true);
        tree = std::make_unique<mv::SceneTree>();
        Singletons::install(*tree);
        register_game_scenes();
        for (const char* key : {"Wetlands/Objects/pond", "Wetlands/Objects/plant"})
            mv::SceneRegistry::add(key, [] { return std::make_unique<BenchObject>(); });
        // Furniture is torn down by its group, as the real pieces join it.
        mv::SceneRegistry::add("Furniture/furniture", [] {
            auto piece = std::make_unique<BenchObject>();
            piece->add_to_group("furniture");
            return piece;
        });
        GameState& gs = gamestate();
        const char* types[] = {"pond3", "berrybush2", "reeds", "armchair"};
        for (int i = 0; i < 1000; ++i)
            gs.homeobj.push_back(mv::Dictionary{
                {"type", types[i % 4]},
                {"position", mv::Vector2(200.0 + (i % 40) * 70.0, 300.0 + (i / 40) * 90.0)},
                {"ID", "H" + std::to_string(i)},
                {"objdata", mv::Dictionary{{"state", "placed"}, {"flip", i % 2 == 0}, {"watered", true},
                                           {"harvesttimer", i % 9}, {"ripetime", 8}}}});
        if (!music) {
            AudioEngine& audio = audioengine();
            audio.load_db();
            for (const Variant& list : game_songs())
                for (const Variant& title : list.as_array()) audio.audio_db.erase(title.as_string());
        }
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        settle();
    }
    ~Zone() {
        Singletons::uninstall();
        tree.reset();
        mv::Clock::use_simulated(false);
    }
    double frame() {
        const auto t0 = std::chrono::steady_clock::now();
        tree->advance(1.0 / 60.0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Frames until the set-up is over and its objects stand; the time spent inside them.
    double settle(int* frames = nullptr) {
        double work = 0;
        int n = 0;
        for (; n < 400; ++n) {
            work += frame();
            if (n > 30 && !game->settingup() && gamestate().gamestatus == "game") break;
        }
        for (int i = 0; i < 18; ++i, ++n) work += frame();  // the objects appear 0.2 s after their spawn
        if (frames) *frames = n;
        return work;
    }
    // What a frame costs with the zone standing.
    double idle() {
        double total = 0;
        for (int i = 0; i < 30; ++i) total += frame();
        return total / 30;
    }
};

void home_setup(benchmark::State& state, bool music) {
    Zone zone(music);
    for (auto _ : state) {
        const double standing = zone.idle();
        gamestate().gohomezone.emit();
        int frames = 0;
        const double work = zone.settle(&frames);
        state.SetIterationTime(std::max(0.0, work - standing * frames));
        state.counters["frames"] = frames;
        state.counters["standing_ms"] = standing * 1000;
    }
    state.counters["objects"] = static_cast<double>(zone.tree->get_node("Game/Level/YSort/Wetland")->get_child_count() +
                                                    zone.tree->get_node("Game/Level/YSort/Furniture")->get_child_count());
}
void BM_HomeSetUpThousandRecords(benchmark::State& state) { home_setup(state, false); }
void BM_HomeSetUpThousandRecordsWithMusic(benchmark::State& state) { home_setup(state, true); }
BENCHMARK(BM_HomeSetUpThousandRecords)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HomeSetUpThousandRecordsWithMusic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
