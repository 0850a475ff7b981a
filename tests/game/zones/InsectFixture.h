// The real game scene at home with two placed ponds, headless, input through SDL: insects put
// on the ponds as the zone events do, jars taken out of the inventory as its panel does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/SceneBuilder.h"
#include "engine/ui/Control.h"
#include "game/app/App.h"
#include "game/core/GameCamera.h"
#include "game/app/GameScene.h"
#include "game/app/ZoneEvents.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Economix.h"
#include "game/zones/GridSystem.h"
#include "game/zones/Insect.h"
#include "game/zones/WetlandObject.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

inline mv::Dictionary mix(std::vector<std::pair<const char*, int>> entries) {
    mv::Dictionary d;
    for (auto [k, w] : entries) d[k] = w;
    return d;
}

inline const mv::Vector2 kInsectWindow{1280, 720};

inline mv::Vector2 pondpoint(int m, int n) { return GridSystem::orthoTOdim({60.0 * m, 60.0 * n}); }

class InsectGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        attach_input();
        mv::Control::set_viewport_size(kInsectWindow);
        register_game_scenes();
        ArtIndex::reload();
        GameState& gs = gamestate();
        gs.homeobj = mv::Array{record("pond5", pondpoint(44, 6), "H0"), record("pond1", pondpoint(47, 6), "H1")};
        gs.inventory.clear();
        gs.bioscore = 10;
        gs.events.push_back("firstday");  // the story is played in its own tests
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        camera = tree->get_node_as<GameCamera>("Game/Camera");
        ASSERT_NE(camera, nullptr);
        camera->set_viewport_size_override(kInsectWindow);
        settle();
        // The tests put their insects themselves: the zone events take no chance of their own.
        if (auto* events = tree->get_node_as<ZoneEvents>("Game/Gameevents/Zoneevents"))
            events->dice = [](int n) { return n; };
        findponds();
        ASSERT_EQ(ponds.size(), 2u);
        gs.insectcollect.connect([this](const std::string& kind, mv::Vector2 at) { collected.push_back({kind, at}); });
    }
    void TearDown() override {
        detach_input();
        mv::Control::clear_viewport_size();
        GameFixture::TearDown();
    }
    // The ponds on screen, in the order of their records (again after each zone load).
    void findponds() {
        ponds.clear();
        for (mv::Node* n : tree->get_node("Game/Level/YSort/Wetland")->get_children())
            if (auto* p = dynamic_cast<WetlandObject*>(n); p && !n->is_queued_for_deletion()) ponds.push_back(p);
    }
    static mv::Dictionary record(const char* type, mv::Vector2 at, const char* id) {
        return mv::Dictionary{{"type", type}, {"position", at}, {"ID", id}, {"objdata", mv::Dictionary{}}};
    }
    void settle() {
        run_for(0.1);
        for (int i = 0; i < 600 && (game->settingup() || gamestate().gamestatus != "game"); ++i) tree->advance(1.0 / 60.0);
        ASSERT_FALSE(game->settingup());
    }

    // As the zone events do it: the pond's child "insect" at its InsectPos, started and counted.
    Insect* putinsect(WetlandObject* pond) {
        auto made = mv::SceneRegistry::make(Insect::scene);
        auto* insect = dynamic_cast<Insect*>(made.get());
        if (!insect) return nullptr;
        made->set_name("insect");
        pond->add_child(std::move(made));
        insect->set_position(pond->get_node_as<mv::Node2D>("InsectPos")->get_position());
        pond->hasinsect = true;
        insect->spawninsect();
        game->insects += 1;
        return insect;
    }
    // The view glides over `world` as the game moves it, and stays.
    void lookat(mv::Vector2 world) {
        // The camera glides back to the player marker: the marker goes there first.
        if (auto* player = tree->get_node_as<mv::Node2D>("Game/Level/YSort/Player")) player->set_position(world);
        camera->adjustcam(world);
        for (int i = 0; i < 300 && camera->adjusting; ++i) tree->advance(1.0 / 60.0);
    }
    // The insect on screen, with the view over it.
    mv::Vector2 onscreen(Insect* insect) {
        lookat(insect->get_global_position());
        const mv::Vector2 at = camera->world_to_screen(insect->get_global_position() + mv::Vector2(0, -22));
        EXPECT_TRUE(at.x > 100 && at.x < 1180 && at.y > 150 && at.y < 620) << at.x << ", " << at.y;
        return at;
    }
    int jars(const std::string& type) const {
        int n = 0;
        for (const mv::Variant& e : gamestate().inventory) n += e[0].as_string() == type;
        return n;
    }
    static int64_t caught(const std::string& kind) { return Economix::count(economix().insectlog, kind); }

    GameScene* game = nullptr;
    GameCamera* camera = nullptr;
    std::vector<WetlandObject*> ponds;
    std::vector<std::pair<std::string, mv::Vector2>> collected;
};


}  // namespace miravel::test
