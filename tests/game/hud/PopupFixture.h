// The game scene as the popup queue and the notices see it: Game/UI is a HUD that records
// what it is asked, Game/Camera the real camera, Game/UIpopups the real queue scene with its
// dialogue box and tip pop-up, plus an event card and a mini tutorial that record what they
// are asked to open in place of the real ones.
#pragma once

#include <string>
#include <vector>

#include "engine/render/CanvasLayer.h"
#include "game/core/GameCamera.h"
#include "game/core/HudGate.h"
#include "game/hud/PopupQueue.h"
#include "game/hud/PopupTargets.h"
#include "game/story/Dialoguebox.h"
#include "engine/render/Node2D.h"
#include "tests/game/WindowFixture.h"

namespace miravel::test {

// What was opened, and when (simulated seconds).
struct Opened {
    std::string what;
    double at;
};
inline std::vector<Opened> g_opened;
inline double g_now = 0.0;

class PopupHud : public mv::CanvasLayer, public IHudGate {
public:
    PopupHud() : mv::CanvasLayer("UI", 1) {}
    std::vector<std::string> calls;
    void disactivateUI(bool) override { calls.push_back("disactivateUI"); }
    void activateUI() override { calls.push_back("activateUI"); }
    void settingsmenu(bool on) override { calls.push_back(on ? "settingsmenu:on" : "settingsmenu:off"); }
};

// An event card that stays up (status "event") until `finish`, as the real one does.
class TestEventCard : public mv::Control, public IEventCard {
public:
    TestEventCard() : mv::Control("Events") { hide(); }
    void setupevent(const std::string& name) override {
        g_opened.push_back({"event:" + name, g_now});
        show();
        gamestate().gamestatus = "event";
    }
    void finish() {
        hide();
        gamestate().gamestatus = "game";
    }
};

class TestMiniTutorial : public mv::Control, public IMiniTutorial {
public:
    TestMiniTutorial() : mv::Control("satcheltutorial") { hide(); }
    void displaythetuto(const std::string& name) override { g_opened.push_back({"mini:" + name, g_now}); }
};

class PopupFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        g_opened.clear();
        g_now = 0.0;
        auto game = std::make_unique<mv::Node2D>("Game");
        camera = game->create_child<GameCamera>();
        hud = game->create_child<PopupHud>();
        tree->set_current_scene(std::move(game));
        mv::Node* g = tree->current_scene();
        queue = static_cast<PopupQueue*>(g->add_child(mv::SceneRegistry::make(PopupQueue::kScene)));
        // The queue's own card gives way to one that records what it is asked.
        if (mv::Node* real = queue->get_node("Events")) (void)queue->remove_child(real);
        card = queue->add_child(std::make_unique<TestEventCard>());
        // The queue's own mini tutorial makes way for the one that records its pages.
        if (mv::Node* real = queue->get_node("satcheltutorial")) queue->remove_and_free(real);
        mini = queue->add_child(std::make_unique<TestMiniTutorial>());
        box = queue->get_node_as<Dialoguebox>("Dialoguebox");
        gamestate().gamestatus = "game";
        frames(1);
    }

    void frames(int n) override {
        for (int i = 0; i < n; ++i) {
            tree->advance(kFrame);
            g_now += kFrame;
        }
    }
    void run(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    void event(const std::string& name) { gamestate().UIpopup.emit("event", name); }
    std::vector<std::string> opened() const {
        std::vector<std::string> out;
        for (const auto& o : g_opened) out.push_back(o.what);
        return out;
    }
    static TipRequest tip(const std::string& key) {
        TipRequest r;
        r.key = key;
        return r;
    }

public:
    GameCamera* camera = nullptr;
    PopupHud* hud = nullptr;
    PopupQueue* queue = nullptr;
    TestEventCard* card = nullptr;
    TestMiniTutorial* mini = nullptr;
    Dialoguebox* box = nullptr;
};

}  // namespace miravel::test
