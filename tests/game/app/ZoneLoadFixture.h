// The real game scene, headless, with zone objects that behave as the placed objects do:
// every 0.05 s each writes its state into its own record (found by its zone and ID), and a
// weed or flower records itself 0.5 s after it appears, taking over the record it was re-made
// from. The item table is the real one, its scene keys under "Tests/" (ZoneFixture).
#pragma once

#include <string>

#include "engine/core/Timer.h"
#include "game/app/App.h"
#include "game/app/GameScene.h"
#include "game/zones/PlayerMarker.h"
#include "tests/game/core/ZoneFixture.h"

namespace miravel::test {

class RecordingObject : public TestObject {
public:
    explicit RecordingObject(std::string name) : TestObject(std::move(name)) {
        auto* t = create_child<mv::Timer>("tick");
        t->wait_time = 0.05;
        t->autostart = true;
        t->timeout.connect(this, [this] { updatedata(); });
    }
    void updatedata() override {
        Dictionary* rec = gamestate().findrecord(zone, ID);
        if (!rec) return;
        Variant& data = (*rec)["objdata"];
        data["writtenby"] = zone;
        data["ticks"] = data["ticks"].as_int() + 1;
    }
};

// A weed or a flower: grows for 0.5 s, then records itself in its list.
class GrowingThing : public mv::Node2D, public ISpawnable {
public:
    GrowingThing(std::string name, bool weed) : mv::Node2D(std::move(name)), weed_(weed) {}
    void setdata(const Dictionary&) override {}
    void ready() override { start(grow()); }

private:
    mv::Task grow() {
        co_await mv::wait(0.5);
        ID = std::to_string(reinterpret_cast<uintptr_t>(this));
        GameState& gs = gamestate();
        Dictionary rec{{"type", weed_ ? "weeds" : "flower"}, {"position", get_global_position()}, {"ID", ID},
                       {"objdata", Dictionary{{"state", ""}, {"flip", false}}}};
        GameState::putrecord(weed_ ? gs.weeds : gs.flowers, rec, reloadof);
    }
    bool weed_;
};

class ZoneLoadFixture : public ZoneFixture {
protected:
    void SetUp() override {
        ZoneFixture::SetUp();
        register_game_scenes();
        const std::pair<const char*, const char*> objects[] = {
            {"Wetlands/Objects/pond", "pond"}, {"Wetlands/Objects/plant", "plant"}, {"Furniture/furniture", "furniture"}};
        for (auto [key, name] : objects)
            mv::SceneRegistry::add(std::string("Tests/") + key, [name] { return std::make_unique<RecordingObject>(name); });
        mv::SceneRegistry::add("Tests/Wetlands/Objects/weeds", [] { return std::make_unique<GrowingThing>("Weeds", true); });
        mv::SceneRegistry::add("Tests/Mangrove/vegetation/groveflower",
                               [] { return std::make_unique<GrowingThing>("groveflower", false); });
    }

    // The game scene in place of the fixture's skeleton; the first home set-up has run.
    void start_game() {
        gamestate().events.push_back("firstday");  // the story is played in its own tests
        tree->set_current_scene(mv::SceneRegistry::make(GameScene::kSceneKey));
        game = tree->get_node_as<GameScene>("Game");
        ASSERT_NE(game, nullptr);
        run_for(0.1);  // the scene starts its first set-up a frame after it enters
        ASSERT_TRUE(game->settingup());
        settle();
    }
    // Frames until no set-up runs and the world is free again (at most 10 s).
    void settle() {
        for (int i = 0; i < 600 && (game->settingup() || gamestate().gamestatus != "game"); ++i)
            tree->advance(1.0 / 60.0);
        ASSERT_FALSE(game->settingup());
    }
    void travel(Signal<>& go) {
        go.emit();
        settle();
    }

    // IDs as an earlier load left them: unique in the list, renumbered by the next load.
    static Dictionary record(const std::string& type, Vector2 at) {
        static int n = 0;
        return Dictionary{{"type", type}, {"position", at}, {"ID", "old" + std::to_string(++n)}, {"objdata", Dictionary{}}};
    }
    std::vector<ISpawnable*> objects() const {
        std::vector<ISpawnable*> out;
        for (const char* layer : {"Game/Level/YSort/Wetland", "Game/Level/YSort/Furniture"})
            if (mv::Node* n = tree->get_node(layer))
                for (mv::Node* c : n->get_children())
                    if (auto* s = dynamic_cast<ISpawnable*>(c); s && !c->is_queued_for_deletion()) out.push_back(s);
        return out;
    }
    PlayerMarker* marker() const { return tree->get_node_as<PlayerMarker>("Game/Level/YSort/Player"); }

    GameScene* game = nullptr;
};

}  // namespace miravel::test
