// Furnishing the home zone, played through the whole program with real input on simulated
// time: the HUD's basket opens the inventory, which pages past its 30 slots; a bath comes out,
// flies in, is placed for its first reputation, turned and put back; a frog chair is placed, a
// frog sits on it, a jar from the jar tab is laid on its insect spot and the frog eats it; a
// beehive fills over 60 game minutes and a click on its sign collects the honey.
#include <string>

#include "engine/physics/Area2D.h"
#include "game/app/GameEvents.h"
#include "game/core/HostContracts.h"
#include "game/frogs/WorldFrog.h"
#include "game/hud/HUD.h"
#include "game/zones/Economix.h"
#include "game/zones/FurnitureObject.h"
#include "game/zones/GridSystem.h"
#include "game/zones/Insect.h"
#include "game/zones/InsectJar.h"
#include "game/zones/Inventory.h"
#include "game/zones/SingleProd.h"
#include "tests/game/core/PlayFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

int count_of(const Array& inventory, const std::string& item) {
    int n = 0;
    for (const Variant& e : inventory) n += e.is_array() && !e.as_array().empty() && e[0].as_string() == item;
    return n;
}

class FurnishingPlay : public PlayFixture {
protected:
    // A saved game whose inventory holds more stacks than one page, jars and a few pieces.
    void SetUp() override {
        PlayFixture::SetUp();
        {
            GameState& gs = gamestate();
            gs.inventory.clear();
            for (int i = 0; i < 34; ++i) {
                char c[8];
                std::snprintf(c, sizeof c, "%02x%02x%02x", 40 + i * 6, 200 - i * 4, 90 + i * 3);
                gs.inventory.push_back(mv::Array{"palletchair", mv::Dictionary{{"mask1", c}, {"mask2", "f2eee3"}, {"mask3", ""}}});
            }
            for (const char* t : {"bath", "frogchair", "beehive"}) gs.inventory.push_back(mv::Array{t, mv::Dictionary()});
            for (const char* jar : {"flyjar", "caterjar", "beetlejar", "dragonjar"})
                for (int i = 0; i < 3; ++i) gs.inventory.push_back(mv::Array{jar, mv::Dictionary()});
            for (const char* t : {"building", "bugjars", "honey"}) gs.tech.push_back(t);
            gs.events.push_back("gowetlands");
            // Pieces placed before, in their colours, around the spot the view opens on.
            const mv::Vector2 view(1140, 1430);
            struct Placed {
                const char* type;
                mv::Vector2 at;
                mv::Dictionary colours;
            } placed[] = {
                {"rattanbed", {250, -215}, {{"mask1", "c98b5a"}, {"mask2", "f6efe0"}, {"mask3", ""}}},
                {"woodcouch", {-360, 300}, {{"mask1", "7a9e7e"}, {"mask2", "f2d0a4"}, {"mask3", ""}}},
                {"asiantable", {40, 320}, {}},
                {"kidteepee", {380, 280}, {{"mask1", "8ecae6"}, {"mask2", "ffd166"}, {"mask3", "f4a6c1"}}},
                {"birdhouse", {560, 110}, {{"mask1", "4fa3a5"}, {"mask2", "c8455a"}, {"mask3", ""}}},
                {"palletlamp", {-560, 250}, {}},
            };
            int id = 0;
            for (const Placed& p : placed) {
                mv::Dictionary objdata{{"state", "placed"}, {"flip", false}};
                if (!p.colours.empty()) objdata["data"] = p.colours;
                gs.homeobj.push_back(mv::Dictionary{{"type", p.type}, {"position", view + p.at}, {"ID", "H" + std::to_string(id++)}, {"objdata", objdata}});
            }
            gs.dayingame = 3;
            gs.hour = 10;
            gs.savegame(false, true);
        }
        restart();
        ASSERT_TRUE(settle());
        run_for(3.2);  // the travel lockout and the menus' fade-in
    }
    template <class T = mv::Control>
    T* hud(const std::string& path) {
        return tree().get_node_as<T>("Game/UI/" + path);
    }
    Inventory* inventory() { return tree().get_node_as<Inventory>("Game/UI/%Inventory"); }
    ObjectPanel* slot(const std::string& type) {
        Inventory* inv = inventory();
        for (const char* grid : {"%InvGrid", "%Bugjars"})
            if (mv::Node* g = inv ? inv->get_node(grid) : nullptr)
                for (mv::Node* n : g->get_children())
                    if (auto* s = dynamic_cast<ObjectPanel*>(n); s && s->hasobject && s->objecttype == type) return s;
        return nullptr;
    }
    // The last piece of the furniture layer.
    template <class T>
    T* newest() {
        mv::Node* layer = tree().get_node("Game/Level/YSort/Furniture");
        if (!layer || layer->get_children().empty()) return nullptr;
        return dynamic_cast<T*>(layer->get_children().back());
    }
    // The carried object dragged by hand: pressed where it stands, moved over `world`, let go.
    void carry_to(IPlaceable*, mv::Node2D* node, mv::Vector2 world) {
        run_for(0.7);  // the fly-in; the drag component is on half a second after the take-out
        const mv::Vector2 grip(0, -10);
        const mv::Vector2 from = screen(node->get_global_position() + grip), to = screen(world + grip);
        push_motion(from);
        frames(1);
        push_button(true, from);
        frames(2);
        for (int i = 1; i <= 12; ++i) {
            push_motion(from + (to - from) * (i / 12.0));
            frames(2);
        }
        push_button(false, to);
        frames(3);
    }
    // A piece from the inventory's second page, carried over `world` and dropped there.
    FurnitureObject* place_from_inventory(const std::string& type, mv::Vector2 world) {
        press(hud("%InvButton"));
        run_for(0.4);
        press(inventory()->get_node_as<mv::Control>("%pagemore"));
        run_for(0.2);
        press(slot(type));
        auto* piece = newest<FurnitureObject>();
        if (!piece || piece->objecttype != type) {
            ADD_FAILURE() << type << " did not come out";
            return nullptr;
        }
        carry_to(piece, piece, world);
        if (!piece->placed) press_menu(piece, "DropButton");
        EXPECT_TRUE(piece->placed) << type;
        if (gamestate().editoron) press(hud("%editorexit"));
        return piece;
    }
    void press_menu(mv::Node* obj, const std::string& button) {
        auto* b = obj->get_node_as<mv::Control>("Menu/Menu/" + button);
        if (!b) b = obj->get_node_as<mv::Control>("Menu/" + button);
        ASSERT_NE(b, nullptr) << button;
        press(b);
        run_for(0.1);
    }
};

TEST_F(FurnishingPlay, BasketInventoryPiecesAFedFrogAndHoney) {
    GameState& gs = gamestate();
    const mv::Vector2 middle = mv::Camera2D::get_current(&tree())->get_screen_center();

    // The basket opens the inventory: 34 coloured chairs and three pieces make two pages.
    press(hud("%InvButton"));
    run_for(0.4);
    Inventory* inv = inventory();
    ASSERT_NE(inv, nullptr);
    ASSERT_TRUE(inv->is_visible());
    EXPECT_EQ(gs.gamestatus, "inventory");
    EXPECT_EQ(inv->totalpages, 2);
    press(inv->get_node_as<mv::Control>("%pagemore"));
    run_for(0.3);
    EXPECT_EQ(inv->currentpage, 2);
    ASSERT_NE(slot("bath"), nullptr) << "the pieces past the first 30 stacks";
    shot("inventory-page2.png");

    // The bath comes out: it flies in, is carried, and placed grants its reputation once.
    const int64_t reputation = gs.reputation;
    press(slot("bath"));
    auto* bath = newest<FurnitureObject>();
    ASSERT_NE(bath, nullptr);
    EXPECT_EQ(bath->objecttype, "bath");
    EXPECT_FALSE(inv->is_visible());
    EXPECT_EQ(count_of(gs.inventory, "bath"), 0);
    carry_to(bath, bath, middle + mv::Vector2(-260, 130));
    if (!bath->placed) press_menu(bath, "DropButton");
    ASSERT_TRUE(bath->placed) << "placed where the pointer let go";
    EXPECT_EQ(gs.reputation, reputation + 15);
    EXPECT_TRUE(mv::array_has(gs.usedfurniture, "bath"));
    // Picked up again, turned, and put back into the inventory.
    click(screen(bath->get_global_position() + mv::Vector2(0, -20)));
    run_for(0.3);
    ASSERT_EQ(gs.selectedobject.get(), bath);
    press_menu(bath, "TurnButton");
    EXPECT_TRUE(bath->flipped);
    press_menu(bath, "DelButton");
    run_for(0.2);
    EXPECT_EQ(count_of(gs.inventory, "bath"), 1) << "back in the inventory";
    EXPECT_EQ(gs.reputation, reputation + 15);

    // A frog chair is placed; a frog comes to it.
    auto* chair = place_from_inventory("frogchair", middle + mv::Vector2(160, 150));
    ASSERT_NE(chair, nullptr);
    run_for(0.5);
    auto* frog = dynamic_cast<WorldFrog*>(chair->get_node("Frog"));
    ASSERT_NE(frog, nullptr);
    bool came = false;
    for (int i = 0; i < 40 && !came; ++i) {
        came = frog->frogspawn();  // the ticker's pick of this seat
        run_for(0.1);
    }
    ASSERT_TRUE(came);
    run_for(1.0);
    ASSERT_TRUE(chair->frogthere);
    const std::string wanted = gs.recipes[frog->frogdata->shapes][0].as_string();
    const std::string jartype = jarofinsect(wanted);

    // The jar tab: one jar out, laid on the chair's insect spot; the frog eats it.
    press(hud("%InvButton"));
    run_for(0.4);
    press(inv->get_node_as<mv::Control>("%bugjartab"));
    run_for(0.2);
    ObjectPanel* jarslot = slot(jartype);
    ASSERT_NE(jarslot, nullptr) << jartype;
    const int jars = count_of(gs.inventory, jartype);
    press(jarslot);
    auto* held = newest<InsectJar>();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(count_of(gs.inventory, jartype), jars - 1);
    carry_to(held, held, chair->get_global_position() + chair->get_node_as<mv::Node2D>("InsectPos")->get_position());
    held->checkoverlaps();
    if (held->is_inside_tree() && !held->is_queued_for_deletion()) press_menu(held, "DropButton");
    run_for(1.5);
    EXPECT_TRUE(chair->insectjar.empty()) << "eaten";
    EXPECT_TRUE(gs.jarsout.empty()) << "no jar left out or lost";
    EXPECT_EQ(count_of(gs.inventory, jartype), jars - 1) << "used once, not doubled";
    EXPECT_TRUE(frog->frogdata->food[0]);

    // A beehive placed, an hour of game time, a click on its sign.
    auto* hive = place_from_inventory("beehive", middle + mv::Vector2(380, -40));
    ASSERT_NE(hive, nullptr);
    auto* sign = hive->get_node_as<SingleProd>("singleprod");
    ASSERT_NE(sign, nullptr);
    run_for(1.2);
    ASSERT_TRUE(run_until_undrawn([&] { return sign->harvestready; }, 75.0)) << "ready within the hour";
    run_for(0.5);
    shot("furnished-home.png");
    const int64_t honey = gs.products["honey"].as_int();
    auto* area = sign->get_node_as<mv::Area2D>("prodclick");
    ASSERT_NE(area, nullptr);
    click(screen(area->get_global_position()));
    run_for(0.3);
    EXPECT_EQ(gs.products["honey"].as_int(), honey + 1);
    EXPECT_FALSE(sign->harvestready);
}

}  // namespace
