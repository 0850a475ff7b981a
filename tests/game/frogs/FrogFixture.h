// World frogs on stand-in hosts in the game scene's skeleton, with input through the engine's
// path and simulated time. A host is a seat or a pond that holds a jar on its InsectPos.
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneBuilder.h"
#include "engine/input/InputMap.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "game/core/HostContracts.h"
#include "game/core/Placeable.h"
#include "game/frogs/WorldFrog.h"
#include "tests/game/GameSceneFixture.h"

namespace miravel::test {

class FrogHost : public mv::Node2D, public ISpawnable, public IFrogHost {
public:
    explicit FrogHost(std::string name) : mv::Node2D(std::move(name)) { placed = true; }
    void setdata(const Dictionary&) override {}
    void eatinsect() override {
        eaten.push_back(insectjar);
        insectjar.clear();
    }
    std::vector<std::string> eaten;
};

// The frog panel a click opens: it records what it was asked.
class TestFrogPanel : public mv::Node2D, public IFrogPanel {
public:
    TestFrogPanel() : mv::Node2D("Vurezado") {}
    void singlefrogpanel(const FrogRef& frog, bool fromgrid) override {
        opened.push_back(frog);
        grid = fromgrid;
    }
    void modulateON() override { set_modulate(mv::Color(1, 1, 1, 1)); }
    std::vector<FrogRef> opened;
    bool grid = true;
};

class FrogFixture : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        attach_input();
        build();
        mv::PhysicsWorld2D::for_tree(tree.get());
        tree->get_node("Game")->create_child<mv::Node2D>("UI");
        GameState& gs = gamestate();
        gs.location = "home";
        gs.gamestatus = "game";
        gs.dayingame = 2;
        gs.fillvurezado();
        mv::InputMap& map = mv::InputMap::singleton();
        if (!map.has_action("padA")) {
            map.add_action("padA");
            map.action_add_event("padA", mv::InputEventJoypadButton::make(mv::kAllDevices, mv::JOY_BUTTON_A, true));
        }
        gs.popupsign.connect(tree->get_node("Game"), [this](const std::string& a, const std::string& b, const SignPicture&) {
            signs.push_back(a + "|" + b);
        });
    }
    void TearDown() override {
        mv::SceneRegistry::remove(WorldFrog::kPanelScene);
        detach_input();
        GameSceneFixture::TearDown();
    }

    // A host at a world point with its frog; "pond..." names make ponds.
    FrogHost* host(const std::string& name, Vector2 at) {
        auto* ysort = tree->get_node("Game/Level/YSort");
        auto* h = ysort->add_child(std::make_unique<FrogHost>(name));
        h->set_position(at);
        h->create_child<mv::Node2D>("InsectPos")->set_position({46, -8});
        auto frog = mv::SceneRegistry::make(WorldFrog::kScene);
        h->add_child(std::move(frog));
        frames(1);
        return h;
    }
    static WorldFrog* frogof(FrogHost* h) { return h->get_node_as<WorldFrog>("Frog"); }

    // The frog's own dice set so that its next draw takes a known frog (the first known one when
    // one is listed), or draws a new one.
    static void nextdraw(WorldFrog* f, bool known) {
        for (uint64_t s = 1;; ++s) {
            mv::Rng r(s);
            if ((r.randi_range(1, 4) == 1) == known) {
                f->rng.seed(s);
                return;
            }
        }
    }
    static FrogRef frog(const std::string& species, const std::string& c1, const std::string& c2, std::array<bool, 4> food) {
        return make_frog(species, c1, c2, food);
    }
    // Registers a frog as an earlier meal or photo would have.
    static void know(const FrogRef& rec) { gamestate().addknownfrog(rec); }
    // A known frog made to arrive on `h` (through its real draw) and settled in.
    WorldFrog* arriveknown(FrogHost* h, const FrogRef& rec) {
        GameState& gs = gamestate();
        gs.knownfrogs.clear();
        gs.fillvurezado();
        know(rec);
        WorldFrog* f = frogof(h);
        nextdraw(f, true);
        EXPECT_TRUE(f->frogspawn());
        run_for(0.9);  // arrived and faded in
        return f;
    }
    Vector2 onscreen(WorldFrog* f) const { return camera->world_to_screen(f->get_global_position() + Vector2(0, -24)); }

    std::vector<std::string> signs;
};

}  // namespace miravel::test
