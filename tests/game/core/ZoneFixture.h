// A game scene as the zone code sees it: Game/Level/YSort/{Wetland,Furniture},
// Level/YSortFloors, a HUD at Game/UI that records what it is asked, Game/PadCursor,
// Game/UIpopups with the dialogue box. Zone objects are small clickable areas that record
// every call; the item table is the real one with its scene keys moved under "Tests/",
// where these objects are registered.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Timer.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/SdlInput.h"
#include "engine/io/Json.h"
#include "engine/io/Translation.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Gui.h"
#include "game/core/HudGate.h"
#include "game/core/Placeable.h"
#include "game/story/Dialoguebox.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

// Every call a zone object or the HUD receives, in order ("selected:pond", ...).
inline std::vector<std::string> g_calls;
// Adds to one list shared by objects and HUD, so a test can check the order of calls across both.
inline void note(const std::string& s) { g_calls.push_back(s); }

// Stands in for the placeable, the insect sign and the jar at once, so one class can serve as the
// root of each registered scene. Its methods mostly write down their name and the node's name in
// place of real behaviour.
class TestObject : public mv::Area2D, public IPlaceable, public IInsectSign, public IInsectJar {
public:
    explicit TestObject(std::string name, mv::Vector2 size = {80, 60}) : mv::Area2D(std::move(name)) {
        create_child<mv::CollisionShape2D>("Shape", mv::Shape2D::rectangle(size));
        // Passes clicks on to GameState as the zone's own objects do, so tests can drive selection
        // through real input.
        input_event.connect(this, [this](const mv::InputEvent& ev, int) {
            auto* mb = ev.as<mv::InputEventMouseButton>();
            // Other events and other buttons are dropped. For the rest, pressed is compared with
            // membership in "building": an ordinary object reacts when pressed is true, a building
            // when it is false, so one click selects once either way.
            if (!mb || mb->button_index != mv::MOUSE_BUTTON_LEFT) return;
            // Buildings answer the release, the rest the press.
            if (mb->pressed != is_in_group("building")) gamestate().objectselection(this);
        });
    }
    // The last dictionary given to setdata, kept for tests to compare.
    Dictionary data;
    void setdata(const Dictionary& d) override {
        data = d;
        note("setdata:" + name());
    }
    void objectselected() override { note("selected:" + name()); }
    void closeinsect() override { note("caught:" + name()); }
    void checkoverlaps() override { note("checkoverlaps:" + name()); }
    // Also clears the selection, so after a manual place GameState holds no selected object.
    void manualplace() override {
        note("manualplace:" + name());
        gamestate().selectedobject.reset();
    }
    void objectunselected() override { note("unselected:" + name()); }
    void _on_InvButton_pressed() override { note("toinventory:" + name()); }
};

// Sits two levels below its object, inside a plain node that is also called "Menu". The delete
// note climbs both levels to name the object and not the menu.
class TestMenu : public mv::Node, public IObjectMenu {
public:
    TestMenu() : mv::Node("Menu") {}
    void _on_DelButton_pressed() override { note("delete:" + get_parent()->get_parent()->name()); }
};

// Adds no behaviour; tests read the location it inherits from the interface to see what spawn
// wrote there.
class TestSingleProd : public mv::Node, public ISingleProd {
public:
    TestSingleProd() : mv::Node("singleprod") {}
};

// Takes the place of the real HUD at Game/UI and notes each request with its argument as a word,
// such as "disactivateUI:dark".
class TestHud : public mv::CanvasLayer, public IHudGate {
public:
    TestHud() : mv::CanvasLayer("UI", 1) {}
    void disactivateUI(bool darken) override { note(std::string("disactivateUI:") + (darken ? "dark" : "plain")); }
    void activateUI() override { note("activateUI"); }
    void settingsmenu(bool on) override { note(std::string("settingsmenu:") + (on ? "on" : "off")); }
    mv::Node* joybuildmenu() const override { return buildslots.get(); }
    // Empty until a test sets it; joybuildmenu then returns null.
    mv::Ref<mv::Node> buildslots;
};

// Builds the scene before each test and keeps pointers to its main nodes. Time moves only when a
// test advances it, so delays can be checked on both sides.
class ZoneFixture : public GameFixture {
protected:
    // The base set-up comes first because the tree and user_dir used below belong to it. Item
    // table and test scenes are ready before the Game scene becomes current.
    void SetUp() override {
        GameFixture::SetUp();
        // The list is global and would otherwise still hold calls from the previous test in the
        // same process.
        g_calls.clear();
        attach_input();
        use_test_item_table();
        register_test_scenes();

        auto game = std::make_unique<mv::Node2D>("Game");
        auto* level = game->create_child<mv::Node2D>("Level");
        auto* ysort = level->create_child<mv::YSort>("YSort");
        wetland = ysort->create_child<mv::YSort>("Wetland");
        furniture = ysort->create_child<mv::YSort>("Furniture");
        floors = level->create_child<mv::Node2D>("YSortFloors");
        hud = game->create_child<TestHud>();
        padcursor = game->create_child<mv::Node2D>("PadCursor");
        popups = game->create_child<mv::CanvasLayer>("UIpopups", 5);
        popups->create_child<mv::Timer>("UIpopuptimer");
        box = popups->create_child<Dialoguebox>();
        // Ownership moves to the tree, but the nodes stay where they are in memory, so the
        // pointers taken above remain valid.
        tree->set_current_scene(std::move(game));
        tree->advance(1.0 / 60.0);
    }
    void TearDown() override {
        // Undone in reverse order: input is detached while the base fixture still stands.
        detach_input();
        GameFixture::TearDown();
    }

    // The real item table, its scene keys under "Tests/"; "bath" names a scene nobody made.
    void use_test_item_table() {
        Variant table = mv::get_json("Objects/objectdata.json");
        for (Variant& rec : table.arr()) {
            // Items without a scene key stay as they are, so tests can spawn them and expect
            // nothing, as with "jam".
            if (!rec.has("objscene")) continue;
            rec["objscene"] = "Tests/" + rec["objscene"].as_string();
            // Replaces the prefixed key just written. No scene is registered under this one, which
            // gives an item that has a scene key but no scene.
            if (rec["name"].as_string() == "bath") rec["objscene"] = "Tests/nowhere";
        }
        const std::string dir = user_dir + "/testres";
        std::filesystem::create_directories(dir + "/Objects");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the table is read back.
        std::ofstream(dir + "/Objects/objectdata.json") << table.dump_json();
        // The resource directory is switched for the reload alone. The temporary one holds just
        // this table, so anything loaded later needs the real directory again.
        mv::Files::set_res_dir(dir);
        gamestate().reload_item_table();
        mv::Files::set_res_dir(MIRAVEL_RES_DIR);
    }

    // Each scene gets the same children: the nested Menu and the singleprod node. The key is what
    // the item table asks for, and root becomes the node's name, so they may differ, as with
    // "weeds" and "Weeds".
    static void register_test_scenes() {
        auto add = [](const std::string& key, const std::string& root) {
            // root is captured by copy because the factory runs long after add has returned.
            mv::SceneRegistry::add("Tests/" + key, [root] {
                auto obj = std::make_unique<TestObject>(root);
                obj->create_child<mv::Node>("Menu")->add_child(std::make_unique<TestMenu>());
                obj->add_child(std::make_unique<TestSingleProd>());
                return obj;
            });
        };
        add("Wetlands/Objects/pond", "pond");
        add("Wetlands/Objects/megapond", "megapond");
        add("Wetlands/Objects/plant", "plant");
        add("Wetlands/Objects/weeds", "Weeds");
        add("Mangrove/vegetation/groveflower", "groveflower");
        add("Furniture/furniture", "furniture");
        add("Objects/floor", "floor");
        add("Objects/wall", "wall");
        add("Wetlands/Insects/jar", "jar");
    }

    // A clickable object straight in a layer, at a screen position (no camera: world = screen).
    TestObject* put(mv::Node* layer, const std::string& name, mv::Vector2 pos, mv::Vector2 size = {80, 60}) {
        auto* o = layer->add_child(std::make_unique<TestObject>(name, size));
        o->set_position(pos);
        return o;
    }

    // A left press and release as SDL delivers them, through the engine's input path.
    void click(mv::Vector2 at) {
        // Sends both halves of a click, since ordinary objects answer the press and buildings the
        // release.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            // SDL mouse positions are whole pixels, so a fraction is cut off: 120.7 becomes 120.
            e.button.x = static_cast<Sint32>(at.x);
            e.button.y = static_cast<Sint32>(at.y);
            mv::SdlInput::handle(e);
        }
    }

    // Frees every object of the zone and forgets the calls.
    void clear_zone() {
        // queue_free leaves the nodes in place until the next tick, so the layers are not emptied
        // while they are being walked. All three layer pointers must still be alive.
        for (mv::Node* layer : {wetland, furniture, floors})
            for (mv::Node* c : layer->get_children()) c->queue_free();
        tree->advance(1.0 / 60.0);
        // Comes after the tick so that calls noted while the objects go away are dropped as well.
        g_calls.clear();
    }

    std::vector<std::string> calls_starting(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 tries the start of the string only, which makes it a prefix test:
        // "selected:" matches "selected:pond" but not "unselected:pond".
        for (const auto& c : g_calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // These pointers do not own their nodes. Once a test frees a node or takes the scene away, the
    // matching pointer dangles and must not be used again in that test; SetUp assigns new ones for
    // the next.
    mv::Node* wetland = nullptr;
    mv::Node* furniture = nullptr;
    mv::Node* floors = nullptr;
    TestHud* hud = nullptr;
    mv::Node2D* padcursor = nullptr;
    mv::CanvasLayer* popups = nullptr;
    Dialoguebox* box = nullptr;
};

}  // namespace miravel::test
