// What the play-throughs do with the mouse, as SDL delivers it: press a control in its middle,
// drag the ground until a point shows, buy an object from the build bar and set it on a cell,
// and read a conversation through to its end. The fixture says how a frame passes and where the
// camera and the HUD are, so the same hands serve the game scene alone and the whole program.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/BaseButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "game/core/GameCamera.h"
#include "game/core/GameState.h"
#include "game/hud/MiniTutorial.h"
#include "game/story/Dialoguebox.h"
#include "game/story/EventCards.h"
#include "game/zones/GridSystem.h"
#include "game/zones/WetlandObject.h"
#include "tests/game/zones/EditorInput.h"

namespace miravel::test {

// A lattice point of the zone; the first home grid holds m = 38 .. 49, n = -7 .. 6.
inline mv::Vector2 lattice(int m, int n) { return GridSystem::orthoTOdim({60.0 * m, 60.0 * n}); }

struct PlayerHands {
    std::function<void()> frame;
    std::function<mv::Node*()> root;  // the tree's root, to find the HUD and the zone layer
    std::function<mv::Vector2()> window;
    mv::Vector2 pointer{640, 360};

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void wait(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    GameCamera* camera() const { return dynamic_cast<GameCamera*>(root()->get_node("Game/Camera")); }
    mv::Node* ui() const { return root()->get_node("Game/UI"); }
    template <class T = mv::Control>
    T* hud(const std::string& path) const {
        mv::Node* u = ui();
        return u ? dynamic_cast<T*>(u->get_node(path)) : nullptr;
    }
    mv::Vector2 screen(mv::Vector2 world) const { return camera()->world_to_screen(world); }

    void move_to(mv::Vector2 at, bool held = false) {
        sdl::motion(pointer, at, held);
        pointer = at;
        frames(3);
    }
    // A click in the middle of a control, which must show and take presses.
    void press(mv::Control* c) {
        ASSERT_NE(c, nullptr);
        const std::string path = c->get_path();
        ASSERT_TRUE(c->is_visible_in_tree()) << path;
        ASSERT_FALSE(dynamic_cast<mv::BaseButton*>(c) && dynamic_cast<mv::BaseButton*>(c)->is_disabled()) << path;
        sdl::motion(pointer, c->get_screen_rect().center(), false);
        pointer = c->get_screen_rect().center();
        frame();
        sdl::click(pointer);
        frames(2);
    }
    void press(const std::string& hud_path) {
        auto* c = hud(hud_path);
        ASSERT_NE(c, nullptr) << hud_path;
        press(c);
    }

    // The view dragged with the left button held, until `world` shows at the window's middle.
    // The ground moves by the camera's pan speed for every pixel the pointer moves.
    void look_at(mv::Vector2 world) {
        GameCamera* cam = camera();
        ASSERT_NE(cam, nullptr);
        const mv::Vector2 middle = window() / 2.0;
        for (int tries = 0; tries < 20 && screen(world).distance_to(middle) > 60; ++tries) {
            const double z = cam->zoomlevel();
            const mv::Vector2 pull = (middle - screen(world)) / (cam->panspeed * z * z);
            move_to(middle);
            sdl::button(true, middle);
            frame();
            mv::Vector2 at = middle;
            for (int i = 0; i < 8; ++i) {
                const mv::Vector2 next = at + pull / 8.0;
                sdl::motion(at, next, true);
                at = next;
                frames(2);
            }
            frames(30);  // the view glides after the pointer
            sdl::button(false, at);
            pointer = at;
            frames(2);
        }
        ASSERT_LT(screen(world).distance_to(middle), 60) << "the view reached the grid";
    }

    // A pond and a berry bush side by side on the first grid, built from the build bar in edit
    // mode, which is left again.
    void build_pond_and_bush() {
        press("%EditorButton");
        ASSERT_TRUE(gamestate().editoron);
        look_at(lattice(43, 0));
        ASSERT_NE(buy_and_place("%ponds", "pond1", lattice(42, 0)), nullptr);
        ASSERT_NE(buy_and_place("%vegetation", "berrybush", lattice(43, 0)), nullptr);
        press("%editorexit");
        ASSERT_FALSE(gamestate().editoron);
    }

    // The object on the cell of lattice point `cell`: bought from the open category, carried
    // there under the pointer, let go and dropped with its menu.
    WetlandObject* buy_and_place(const std::string& category, const std::string& item, mv::Vector2 cell) {
        WetlandObject* obj = buy_and_carry(category, item, cell);
        if (obj) drop(obj);
        return obj;
    }
    // The same, let go on the cell with its menu open.
    WetlandObject* buy_and_carry(const std::string& category, const std::string& item, mv::Vector2 cell) {
        mv::Node* layer = root()->get_node("Game/Level/YSort/Wetland");
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        const size_t before = layer->get_child_count();
        press(category);
        if (!hud("%BuildMenu/" + item)) {
            ADD_FAILURE() << item << " is not offered";
            return nullptr;
        }
        press("%BuildMenu/" + item);
        EXPECT_EQ(layer->get_child_count(), before + 1) << item << " was made";
        auto* obj = dynamic_cast<WetlandObject*>(layer->get_children().back());
        if (!obj) {
            ADD_FAILURE() << item << " is not a wetland object";
            return nullptr;
        }
        wait(0.6);  // the fly-in, then it follows the pointer
        EXPECT_TRUE(obj->dragging) << item;
        // The object stands where the pointer is less its grip; aimed a little below the
        // lattice point, as the snap floors.
        move_to(screen(cell + mv::Vector2(0, 8) + obj->dragoffset));
        EXPECT_EQ(obj->get_position(), cell) << item << " under the pointer";
        EXPECT_TRUE(obj->placeable) << item << " may go there";
        sdl::click(pointer);  // let go
        frames(3);
        EXPECT_FALSE(obj->dragging) << item;
        return obj;
    }
    void drop(WetlandObject* obj) {
        auto* button = obj->get_node_as<mv::Control>("Menu/Menu/DropButton");
        if (!button || !button->is_visible_in_tree()) {
            ADD_FAILURE() << obj->objecttype << ": no drop button shows";
            return;
        }
        move_to(button->get_screen_rect().center());
        sdl::click(pointer);
        frames(3);
        EXPECT_TRUE(obj->placed) << obj->objecttype;
        EXPECT_EQ(gamestate().selectedobject.get(), nullptr);
    }

    // Waits until a conversation shows, up to `seconds`; whether one did.
    bool await_dialogue(Dialoguebox* box, double seconds = 6.0) {
        for (int i = 0; i < seconds * 60 && !box->is_visible_in_tree(); ++i) frame();
        wait(0.4);  // faded in
        return box->is_visible_in_tree();
    }
    // Waits until an event card shows, up to `seconds`, looks at it as it fades in and clicks
    // it. The card's name, or "" when none came.
    std::string click_card(double seconds = 6.0) {
        auto* card = dynamic_cast<Events*>(root()->get_node("Game/UIpopups/Events"));
        if (!card) return "";
        for (int i = 0; i < seconds * 60 && !card->is_visible_in_tree(); ++i) frame();
        if (!card->is_visible_in_tree()) return "";
        wait(0.6);
        const std::string name = card->currentevent["name"].as_string();
        const mv::Vector2 at = card->frame()->get_screen_rect().center();
        sdl::motion(pointer, at, false);
        pointer = at;
        frame();
        sdl::click(at);
        frames(2);
        return name;
    }
    // Plays the conversation on screen to its end: each line typed out, then a click on OK or
    // on the first choice, where they show. Returns the lines seen, in order.
    std::vector<std::string> read_through(Dialoguebox* box) {
        std::vector<std::string> lines;
        for (int guard = 0; guard < 40 && box->is_visible_in_tree() && !box->current_node().empty(); ++guard) {
            lines.push_back(box->current_node());
            wait(box->typing_time() + 0.1);
            mv::Control* target = box->ok_button();
            const auto choices = box->choice_buttons();
            if (!choices.empty()) target = choices.front();
            EXPECT_TRUE(target->is_visible_in_tree()) << box->current_node();
            const mv::Vector2 at = target->get_screen_rect().center();
            sdl::motion(pointer, at, false);
            pointer = at;
            frame();
            sdl::click(at);
            wait(0.1);
        }
        wait(0.5);
        return lines;
    }

    // The mini tutorial, when the game has one.
    MiniTutorial* minitutorial() const {
        return dynamic_cast<MiniTutorial*>(root()->get_node("Game/UIpopups/satcheltutorial"));
    }
    // Waits up to `seconds` for a mini tutorial page, then reads it: a click on what the page
    // offers (its bubble's button, the insect or the berry, or the one action button it
    // enables). Returns the page read, "" when none showed.
    static mv::Control* visible_named(mv::Node* n, const std::string& name) {
        for (mv::Node* c : n->get_children()) {
            auto* ctl = dynamic_cast<mv::Control*>(c);
            if (ctl && c->name() == name && ctl->is_visible_in_tree()) return ctl;
            if (mv::Control* found = visible_named(c, name)) return found;
        }
        return nullptr;
    }
    std::string read_page(double seconds = 6.0) {
        MiniTutorial* mini = minitutorial();
        if (!mini) return "";
        for (int i = 0; i < seconds * 60 && !mini->is_visible_in_tree(); ++i) frame();
        if (!mini->is_visible_in_tree()) return "";
        wait(0.2);
        const std::string page = mini->currentpage;
        mv::Control* target = nullptr;
        const std::string bubble = MiniTutorial::bubbleof(page);
        if (auto* ok = dynamic_cast<mv::Control*>(mini->get_node("content/" + bubble + "/ok")); ok && ok->is_visible_in_tree())
            target = ok;
        for (const char* thing : {"%insect", "%berry"})
            if (auto* c = dynamic_cast<mv::Control*>(mini->get_node(thing)); !target && c && c->is_visible_in_tree()) target = c;
        if (!target)
            if (mv::Node* list = mini->get_node("%Actionlist"))
                for (mv::Node* n : list->get_children())
                    if (auto* b = dynamic_cast<mv::BaseButton*>(n); b && b->is_visible_in_tree() && !b->is_disabled()) target = b;
        EXPECT_NE(target, nullptr) << "page " << page << " offers nothing to press";
        if (!target) return page;
        press(target);
        wait(1.2);  // its action, then the page closes
        // A page that opens a panel for a look (the basket, the kitchen, the shack): the player
        // closes it with its close button to go on.
        for (const char* panel : {"%Inventory", "kitchenpanel", "shackpanel"}) {
            auto* p = hud<mv::Control>(panel);
            if (!p || !p->is_visible_in_tree()) continue;
            mv::Control* close = visible_named(p, "CloseButton");
            EXPECT_NE(close, nullptr) << panel << " has no close button";
            if (!close) continue;
            // A panel still opening holds its close button back.
            auto* button = dynamic_cast<mv::BaseButton*>(close);
            for (int i = 0; i < 240 && button && button->is_disabled(); ++i) frame();
            wait(0.5);
            // The help book the panel opens at its first visit is read and closed first.
            if (mv::Node* book = p->get_node("Permatutorial"))
                if (auto* shut = dynamic_cast<mv::Control*>(book->get_node("BG/%close")); shut && shut->is_visible_in_tree()) {
                    press(shut);
                    wait(0.6);
                }
            press(close);
            for (int i = 0; i < 120 && (p = hud<mv::Control>(panel)) && p->is_visible_in_tree(); ++i) frame();
            EXPECT_FALSE(p && p->is_visible_in_tree()) << "the close button of " << panel << " closes it";
        }
        EXPECT_TRUE(!mini->is_visible_in_tree() || mini->currentpage != page) << "page " << page << " closed";
        return page;
    }
};

}  // namespace miravel::test
