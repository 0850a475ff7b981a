// A home zone as the zone loader builds it: Game/Level/BG with the zone's three real grids,
// Game/Level/YSortFloors, Game/Level/YSort/{Wetland, Furniture}, Game/UI and Game/Camera,
// the real item table and the real object scenes. Objects come from `gamestate().spawn` of
// records (a zone load) or are made and carried as the build bar does.
#pragma once

#include <string>

#include "engine/core/SceneBuilder.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Node2D.h"
#include "engine/render/Shapes.h"
#include "game/app/App.h"
#include "game/core/GameState.h"
#include "game/core/TickerContracts.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/FurnitureObject.h"
#include "game/zones/GridSystem.h"
#include "game/zones/WetlandObject.h"
#include "tests/game/GameFixture.h"

namespace miravel::test {

// One row of a placement table: an object of `type` carried to `at`.
struct PlaceCase {
    const char* type;
    mv::Vector2 at;
    bool placeable;
    const char* why;
};

// The root `Game` with the counters of the zone's living things, as the game scene has them.
class WetlandGame : public mv::Node2D, public ZoneCounters {
public:
    WetlandGame() : mv::Node2D("Game") {}
};

class WetlandFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        register_game_scenes();
        ArtIndex::reload();
        GameState& gs = gamestate();
        gs.location = "home";
        gs.wetlandgrids.clear();
        auto game = std::make_unique<WetlandGame>();
        counters = game.get();
        auto* level = game->create_child<mv::Node2D>("Level");
        bg = level->create_child<mv::Node2D>("BG");
        floors = level->create_child<mv::Node2D>("YSortFloors");
        auto* ysort = level->create_child<mv::YSort>("YSort");
        wetland = ysort->create_child<mv::YSort>("Wetland");
        furniture = ysort->create_child<mv::YSort>("Furniture");
        ui = game->create_child<mv::CanvasLayer>("UI", 1);
        camera = game->create_child<mv::Camera2D>("Camera");
        camera->set_viewport_size_override({1280, 720});
        camera->set_position({2400, 800});
        camera->make_current();
        tree->set_current_scene(std::move(game));
        mv::PhysicsWorld2D::for_tree(tree.get());
        GridSystem::makezonegrids(bg, "home");
        frames(2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) tree->advance(1.0 / 60.0);
    }

    // A lattice point of the zone: m steps along the first grid axis, n along the second.
    // The first home grid holds the cells of the lattice points m = 38 .. 49, n = -7 .. 6.
    static mv::Vector2 lattice(int m, int n) { return GridSystem::orthoTOdim({60.0 * m, 60.0 * n}); }

    // Ground under the first home grid and the grids' lattice shown, for pictures.
    void lay_ground() {
        auto* ground = bg->add_child(std::make_unique<mv::Polygon2D>(
            "Ground", std::vector<mv::Vector2>{{1500, 300}, {3700, 300}, {3700, 1600}, {1500, 1600}},
            mv::Color(0.55, 0.62, 0.38, 1)));
        bg->move_child(ground, 0);
        for (mv::Ref<mv::Node>& g : gamestate().wetlandgrids)
            if (auto* grid = dynamic_cast<GridSystem*>(g.get())) grid->showgrid();
    }

    // A record of the home list, spawned as a zone load does; the object after its 0.2 s.
    mv::Node* load(const std::string& type, mv::Vector2 pos, mv::Dictionary objdata = {}) {
        GameState& gs = gamestate();
        const std::string id = "H" + std::to_string(gs.homeobj.size());
        gs.homeobj.push_back(mv::Dictionary{{"type", type}, {"position", pos}, {"ID", id}, {"objdata", objdata}});
        gs.spawn(type, pos, id, gs.homeobj.back()["objdata"].dict());
        frames(13);  // 0.2 s and the entering frame
        return find(id);
    }

    // The build bar's way: a new object, carried, with a record holding only state and flip.
    template <class T = WetlandObject>
    T* carry(const std::string& type, mv::Vector2 pos) {
        GameState& gs = gamestate();
        mv::Dictionary item = gs.getItemData(type);
        auto made = mv::SceneRegistry::make(item["objscene"].as_string());
        auto* obj = dynamic_cast<T*>(made.get());
        if (!obj) return nullptr;
        obj->placed = false;
        obj->objecttype = type;
        obj->set_position(pos);
        mv::Node* layer = type.find("floor") != std::string::npos ? floors
                          : dynamic_cast<FurnitureObject*>(obj)  ? furniture
                                                                  : wetland;
        layer->add_child(std::move(made));
        obj->setdata(item);
        obj->objectselected();
        const std::string id = "W" + std::to_string(gs.homeobj.size());
        gs.homeobj.push_back(mv::Dictionary{{"type", type},
                                            {"position", pos},
                                            {"ID", id},
                                            {"objdata", mv::Dictionary{{"state", obj->state}, {"flip", false}}}});
        obj->ID = id;
        run_for(0.3);          // as long as its fly-in
        obj->checkoverlaps();  // as the drag component does each physics frame
        return obj;
    }

    // The object made from record `id`, by its ID.
    mv::Node* find(const std::string& id) const {
        for (mv::Node* layer : {wetland, furniture, floors})
            for (mv::Node* c : layer->get_children())
                if (auto* p = dynamic_cast<IPlaceable*>(c); p && p->ID == id) return c;
        return nullptr;
    }
    mv::Dictionary& objdata(size_t index) { return gamestate().homeobj[index]["objdata"].dict(); }
    static mv::Sprite* sprite(mv::Node* n) { return n ? n->get_node_as<mv::Sprite>("Sprite") : nullptr; }
    static int frame(mv::Node* n) { return sprite(n) ? sprite(n)->get_frame() : -1; }

    ZoneCounters* counters = nullptr;
    mv::Node2D* bg = nullptr;
    mv::Node* floors = nullptr;
    mv::Node* wetland = nullptr;
    mv::Node* furniture = nullptr;
    mv::CanvasLayer* ui = nullptr;
    mv::Camera2D* camera = nullptr;
};

}  // namespace miravel::test
