// The story director in a game tree of its own: Game/Level/YSort with the buildings the story
// reaches (Utilities with Shop, Colorshop, Shack, Papermill, Kitchen, Jack, Batikshop,
// Groveshack and their characters; Landscape with the boat), Game/UI with the hint label and
// the travel button, the real popup queue, and the ticker node Game/Gameevents holding the
// director. A spy writes down, in order, what the story sends on the bus.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Label.h"
#include "game/app/App.h"
#include "game/core/GameState.h"
#include "game/hud/PopupQueue.h"
#include "game/story/Dialoguebox.h"
#include "game/story/NPC.h"
#include "game/story/StoryDirector.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

// A character that counts the times it was asked for a line.
class CountingNPC : public NPC {
public:
    using NPC::NPC;
    int barks = 0;
    void checkbarks() override { ++barks; }
};

inline std::string point(Vector2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
}

class DirectorFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        register_game_scenes();
        using namespace mv;
        auto building = [](const char* name, Vector2 at, std::vector<NodeSpec> kids = {}) {
            kids.push_back(node<Node2D>("walktopos").prop("position", Vector2(10, 20)));
            return node<Node2D>(name).prop("position", at).children(std::move(kids));
        };
        auto hidden = [](const char* name) { return node<Node2D>(name).set([](Node2D& n) { n.hide(); }); };
        auto character = [](const char* name) {
            return node<CountingNPC>(name).set([](CountingNPC& n) { n.hide(); });
        };
        auto game = node<Node>("Game").children(
            node<Node2D>("Level").children(node<YSort>("YSort").children(
                node<YSort>("Utilities").children(
                    building("Shop", {1180, 1380}), building("Colorshop", {300, 300}, {character("Djena")}),
                    building("Shack", {2380, 1500}, {character("Dylan")}),
                    building("Papermill", {900, 400}, {character("Jon")}),
                    building("Kitchen", {2460, 1400}, {character("Liam"), hidden("Dog")}), hidden("Jack"),
                    building("Batikshop", {300, 1560}, {character("Bulan")}),
                    building("Groveshack", {2900, 860}, {hidden("flowerbox")}),
                    building("Basketry", {1600, 1000}, {character("Jen")})),
                node<YSort>("Landscape").children(node<Node2D>("Boat")))),
            node<Control>("UI").children(node<Label>("Tutotext").unique().set([](Label& l) { l.hide(); }),
                                         node<Control>("TravButton").unique().set([](Control& c) { c.hide(); })),
            instance(PopupQueue::kScene, "UIpopups"),
            node<Node2D>("Gameevents").children(node<StoryDirector>("Storydirector")));
        tree->set_current_scene(game.NodeSpec::build());
        director = tree->get_node_as<StoryDirector>("Game/Gameevents/Storydirector");
        queue = tree->get_node_as<PopupQueue>("Game/UIpopups");
        box = tree->get_node_as<Dialoguebox>("Game/UIpopups/Dialoguebox");
        // The story's own tests: without the pages' scene each page is taken as read at once.
        if (queue)
            if (mv::Node* pages = queue->get_node("satcheltutorial")) queue->remove_and_free(pages);
        ASSERT_NE(director, nullptr);
        ASSERT_NE(queue, nullptr);
        ASSERT_NE(box, nullptr);
        listen();
        fresh();
    }

    // A game past the first day, at home, with nothing done.
    void fresh() {
        GameState& gs = gamestate();
        gs.events = mv::Array{"firstday"};
        gs.tech = mv::Array{"pond1", "berrybush"};
        gs.objectives.clear();
        gs.tutorial.clear();
        gs.location = "home";
        gs.gamestatus = "game";
        gs.level = 1;
        gs.bongscore = 0;
        gs.editoron = false;
        gs.selectedobject.reset();
        gs.tutorialON = false;
        gs.tutosteps = 37;
        gs.satchelversion = true;
        sent.clear();
        queue->popupstack.clear();
    }

    void listen() {
        GameState& gs = gamestate();
        gs.event.connect(director, [this](const std::string& n) { sent.push_back("card:" + n); });
        gs.UIpopup.connect(director, [this](const std::string& kind, const Variant& p) {
            if (kind == "dialog") sent.push_back("dialog:" + p[0].as_string() + (p[4].as_bool() ? "(call)" : ""));
            else if (kind == "minitutorial") sent.push_back("page:" + p.as_string());
        });
        gs.walktoobject.connect(director, [this](Vector2 p) { sent.push_back("walk:" + point(p)); });
        gs.playerdir.connect(director, [this](const std::string& d) { sent.push_back("dir:" + d); });
        gs.openjournal.connect(director, [this] { sent.push_back("journal"); });
        gs.gobillabong.connect(director, [this] { sent.push_back("gobillabong"); });
        gs.tutopopup.connect(director, [this](const TipRequest& t) { sent.push_back("tip:" + t.key); });
        gs.openzone.connect(director, [this](const std::string& z) { sent.push_back("openzone:" + z); });
        gs.openhelpers.connect(director, [this] { sent.push_back("openhelpers"); });
    }

    static std::string joined(const std::vector<std::string>& v) {
        std::string out;
        for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    // What was appended to a list since `before` had `n` entries, as "a b c".
    static std::string appended(const mv::Array& list, size_t n) {
        std::vector<std::string> out;
        for (size_t i = n; i < list.size(); ++i) out.push_back(list[i].as_string());
        return joined(out);
    }
    // Objective records appended since index `n`: "name" or "name@offset".
    static std::string objectivesfrom(size_t n) {
        std::vector<std::string> out;
        const mv::Array& list = gamestate().objectives;
        for (size_t i = n; i < list.size(); ++i) {
            const Variant& r = list[i];
            std::string s = r["name"].as_string();
            if (r.has("offset")) s += "@" + std::to_string(r["offset"].as_int());
            if (r["status"].as_string() != "todo") s += "!" + r["status"].as_string();
            out.push_back(s);
        }
        return joined(out);
    }
    static void give(const std::string& name, const std::string& status) {
        gamestate().objectives.push_back(mv::Dictionary{{"name", name}, {"status", status}});
    }
    template <class T = mv::CanvasItem>
    T* at(const std::string& path) const {
        return tree->get_node_as<T>("Game/Level/YSort/" + path);
    }
    mv::Label* hintlabel() const { return tree->get_node_as<mv::Label>("Game/UI/%Tutotext"); }

    StoryDirector* director = nullptr;
    PopupQueue* queue = nullptr;
    Dialoguebox* box = nullptr;
    std::vector<std::string> sent;
};

}  // namespace miravel::test
