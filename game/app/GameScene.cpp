/*
 * Builds the game screen and swaps its zone in place: the scene stays, while the nodes of the old
 * zone are erased and those of the new one are made from its records. A request starts one long
 * coroutine that raises the loading screen, stops and saves the old zone, rebuilds, sets the
 * camera and fades in; a request made meanwhile waits in a single slot. Location and status in the
 * shared game state change on the way, and the ticker, the songs and the wetland grids read them,
 * so the order of these steps matters.
 */
#include "game/app/GameScene.h"

#include <algorithm>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Effects.h"
#include "engine/render/Node2D.h"
#include "engine/render/Sprite.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameCamera.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/core/NodeLookup.h"
#include "game/core/Placeable.h"
#include "game/core/Visibility.h"
#include "game/app/GameEvents.h"
#include "game/app/ZoneEvents.h"
#include "game/story/StoryDirector.h"
#include "game/story/Dialoguebox.h"
#include "game/zones/Economix.h"
#include "game/zones/GridSystem.h"
#include "game/zones/InsectJar.h"
#include "game/zones/PlayerMarker.h"
#include "game/zones/ZoneScenes.h"

namespace miravel {

namespace {

// What tells the three zones apart during a set-up.
struct ZoneInfo {
    const char* location;
    const char* folder;   // scene keys "<folder>landscape", "<folder>utilities"
    const char* letter;   // record identities: letter + index
    const char* person;   // the player's figure there
    const char* firstvisit;  // dialogue of the first visit; "" for none
};

const ZoneInfo kZones[] = {
    {"home", "Homezone/", "H", "Zuzi", ""},
    {"billabong", "Billabong/", "W", "Ekala", "meetekala"},
    {"mangrove", "Mangrove/", "W", "Taufik", "meettaufik"},
};

const ZoneInfo* zoneinfo(const std::string& location) {
    // Null for an unknown name. setupzone() dereferences the result unchecked, so requestzone()
    // has to test the name first.
    for (const ZoneInfo& z : kZones)
        if (location == z.location) return &z;
    return nullptr;
}
const ZoneInfo* zonefolder(const std::string& dir) {
    for (const ZoneInfo& z : kZones)
        if (dir == z.folder) return &z;
    return nullptr;
}

bool on_nx() { return hooks().os_name() == "NX"; }

// Hide and free at the end of the frame; a node outside any tree goes at once.
void hide_and_free(mv::Node* n) {
    set_node_visible(n, false);
    n->queue_free();
}

// The node's whole subtree stops its per-frame work and its timers.
void freeze(mv::Node* n) {
    n->set_process(false);
    n->set_physics_process(false);
    if (auto* t = dynamic_cast<mv::Timer*>(n)) t->paused = true;
    for (mv::Node* c : n->get_children()) freeze(c);
}

bool events_hold(const Array& events, const std::string& name) {
    return std::any_of(events.begin(), events.end(), [&](const Variant& e) { return e.as_string() == name; });
}

}  // namespace

GameScene::GameScene() : mv::Control("Game") {
    set_mouse_filter(mv::MouseFilter::Ignore);
    set_modulate(mv::Color(1, 1, 1, 0));  // fades in with the first zone
    songs["home"] = Array{"song6", "song1", "song4"};
    songs["billabong"] = Array{"song7", "song8", "song9"};
    songs["mangrove"] = Array{"song10", "song11", "song12"};
    // Each zone keeps its own place in its song list, so a return there goes on with the next
    // title.
    for (const ZoneInfo& z : kZones) currentsongnb[z.location] = 0;
}

void GameScene::ready() {
    playernode = get_node("Level/YSort/Player");
    start(startscene());
}

mv::Task GameScene::startscene() {
    GameState& gs = gamestate();
    const std::string os = hooks().os_name();
    if (os == "Android" || os == "iOS") gs.mobilephone = true;
    if (os == "NX") gs.switchboost(false);
    gs.applysettings();
    if (os != "NX" && !gs.brainvaleversion) {
        const mv::Vector2 hot(32, 10);
        const std::pair<const char*, mv::CursorShape> cursors[] = {
            {"Icons/hand-point.png", mv::CursorShape::Arrow},
            {"Icons/hand-grab.png", mv::CursorShape::Move},
            {"Icons/hand-pet.png", mv::CursorShape::Drag},
        };
        // A missing picture leaves its shape with the cursor it had.
        for (auto& [picture, shape] : cursors)
            if (mv::Files::res_exists(picture))
                mv::Input::set_custom_mouse_cursor(mv::Files::res_path(picture), shape, hot);
    }
    co_await mv::physics_frames(1);
    setuphome();
    gs.gohomezone.connect(this, [this] { setuphome(); });
    gs.gobillabong.connect(this, [this] { setupbillabong(); });
    gs.gomangrove.connect(this, [this] { setupmangrove(); });
    gs.openactionpanel.emit();
    if (gs.joypadon) gs.padcursorON.emit();
}

void GameScene::requestzone(const std::string& zone) {
    if (!zoneinfo(zone)) {
        mv::print_line("setup: unknown zone " + zone);
        return;
    }
    // The slot holds one name and the newest wins: ask for billabong and then mangrove during the
    // home set-up, and only mangrove is built after it.
    if (busy_) {
        // Interleaved set-ups would tear down each other's objects and lists.
        pending_ = zone;
        return;
    }
    busy_ = true;
    target_ = zone;
    start(setupzone(zone));
}

void GameScene::freezezone() {
    // These nodes stay in the tree until eraseelements() runs several waits later, so hiding the
    // zone behind the loading screen would not be enough to quiet them.
    for (const char* layer : {"Level/YSort/Wetland", "Level/YSort/Furniture", "Level/YSortFloors"})
        if (mv::Node* n = get_node(layer))
            for (mv::Node* c : n->get_children()) freeze(c);
}

mv::Task GameScene::setupzone(std::string zone) {
    // The zone name is a copy in the coroutine's frame and info refers to a static table, so both
    // hold through the waits below.
    GameState& gs = gamestate();
    const ZoneInfo& info = *zoneinfo(zone);
    const bool home = zone == "home";
    auto* player = dynamic_cast<PlayerMarker*>(playernode.get());
    // The tween is handed back as a Ref because it may be gone by the time the end of the set-up
    // looks at it.
    auto fade = [this](double to) {
        mv::Tween* tw = mv::create_tween(this);
        tw->tween_property(this, "modulate:a", to, kFade);
        return mv::Ref<mv::Tween>(tw);
    };

    // The zone's title decodes on a worker during the loading screen's wait.
    if (const int64_t song = nextsong(zone); song >= 0 && has_audioengine())
        audioengine().preload(songs[zone][static_cast<size_t>(song)].as_string());
    gs.loadingscreen.emit(true);
    co_await mv::wait(0.2);
    // The zone being left writes nothing more: its objects stop before the zone changes.
    freezezone();
    // This status holds the GameEvents ticker, so no crop ripens while the lists are being loaded.
    gs.gamestatus = "loading";
    gs.location = zone;
    // Reads the new location, so it must follow that assignment. nextsong() only looks and does
    // not advance, so the title played here is the one preloaded above.
    songbox();
    // The scene starts transparent, so the first home set-up has nothing to fade out.
    if (home && get_modulate().a >= 1.0) fade(0.0);
    if (player) player->hide();
    gs.toggleUI.emit();
    // A jar out of the inventory and on no seat has nowhere to be in the next zone.
    returnjars();
    // The first set-up checks the day before it saves, so that even this save carries the date.
    if (!daychecked_) checkday();
    // Saved before the old nodes are erased and before the new zone's records are renumbered. The
    // location has already changed by now.
    gs.savegame(true, true);
    if (home) gs.closeharvestmenu.emit();
    else fade(0.0);
    // The old zone's nodes are about to be freed; counts or a selection left standing would speak
    // for nodes that are gone.
    insects = animals = frogs = 0;
    gs.frogsonscreen.clear();
    gs.objselected = false;
    gs.selectedobject.reset();
    if (mv::Node* res = get_node("UI/Topmenu/Hbox/Ressources")) set_node_visible(res, true);
    if (home) {
        if (mv::SceneTree* tree = get_tree())
            for (mv::Node* a : tree->get_nodes_in_group("animal")) set_node_visible(a, false);
    } else {
        // Gives the fade-out a moment before the nodes vanish; at home the animals are hidden at
        // once instead.
        co_await mv::wait(0.15);
    }
    eraseelements();
    // Erased nodes go only at the end of the frame. Waiting a step keeps them from mixing with the
    // nodes of the new zone.
    co_await mv::physics_frames(1);
    // Has to come before loadelements(), which numbers the records by their place in the list.
    gs.checkdoubles(*gs.zonerecords(zone));
    co_await mv::physics_frames(1);
    loadelements(info.folder);
    // This wait also covers spawnwetlands(), which lets a physics step of its own pass before it
    // makes the grids.
    co_await mv::wait(1.0);

    if (!home) gs.openwetlandpanel.emit();
    if (player) player->setperson(info.person);
    // The counterpart of the toggle before the save; a return added between the two would leave
    // the pair broken.
    gs.toggleUI.emit();
    if (home) {
        if (gs.joypadon) {
            gs.closeactionpanel.emit(false);
            gs.padcursorON.emit();
        } else {
            gs.openactionpanel.emit();
        }
    } else if (!gs.joypadon) {
        gs.openactionpanel.emit();
    }
    gs.openharvestmenu.emit();  // every zone: its own column, and the build bar folds away
    if (player) player->show();
    // The view stands over the player before anything of the zone is drawn: no frame of
    // another place, and no glide across the zone behind the curtain.
    if (auto* cam = dynamic_cast<GameCamera*>(get_node("Camera"))) {
        cam->camsettings();
        if (player) cam->placeat(player->get_global_position());
    }
    mv::Ref<mv::Tween> fadein = fade(1.0);
    if (has_economix()) economix().updatebiodata(zone);
    gs.loadingscreen.emit(false);
    gs.camdragon = true;
    // The status stays "loading" until the fade-in has ended, so the ticker and the mouse handling
    // in input() are held until the zone is fully shown. A tween that is already gone is not
    // waited for, since its signal would no longer come.
    if (fadein && fadein->is_valid()) co_await mv::until(fadein->finished);
    gs.gamestatus = "game";
    if (mv::Node* ui = get_node("UI"))
        if (auto* lock = dynamic_cast<mv::Timer*>(ui->get_node("traveltimer"))) lock->start(kTravelLock);
    if (!home && gs.joypadon) gs.padcursorON.emit();
    if (*info.firstvisit && !events_hold(gs.events, info.firstvisit)) start(firstvisit(info.firstvisit));

    // Cleared before the waiting request is started; otherwise requestzone() would only put the
    // name back in the slot.
    busy_ = false;
    built_ = zone;
    std::string next = std::exchange(pending_, "");
    // A wish for the zone just built is dropped: home and then mangrove, both asked for during the
    // mangrove set-up, leave mangrove in the slot and no second set-up follows.
    if (!next.empty() && next != zone) requestzone(next);
}

mv::Task GameScene::firstvisit(std::string dialogue) {
    GameState& gs = gamestate();
    gs.dialog(dialogue, this, {0, 0}, "", true);
    co_await mv::wait(0.5);
    // The list is searched again because the same name may have been added during the wait.
    if (!events_hold(gs.events, dialogue)) gs.events.push_back(dialogue);
}

int64_t GameScene::nextsong(const std::string& zone) {
    const Array& list = songs[zone].as_array();
    if (list.empty()) return -1;
    const int64_t at = currentsongnb[zone].as_int();
    // An index outside the list falls back to the first song: with three songs, 3 and -1 both give
    // 0. The -1 returned for an empty list is different, and callers must test for it before
    // indexing.
    return at < 0 || at >= static_cast<int64_t>(list.size()) ? 0 : at;
}

void GameScene::songbox() {
    GameState& gs = gamestate();
    const int64_t at = nextsong(gs.location);
    if (at < 0) return;
    const Array& list = songs[gs.location].as_array();
    if (has_audioengine()) audioengine().play(list[static_cast<size_t>(at)].as_string());
    // With three songs the place runs 0, 1, 2 and back to 0.
    currentsongnb[gs.location] = (at + 1) % static_cast<int64_t>(list.size());
}

void GameScene::eraseelements() {
    mv::SceneTree* tree = get_tree();
    if (!tree) return;
    for (mv::Node* n : tree->get_nodes_in_group("zonefolder")) hide_and_free(n);
    for (mv::Node* n : tree->get_nodes_in_group("furniture")) hide_and_free(n);
    for (const char* layer : {"Level/YSortFloors", "Level/YSort/Wetland"})
        if (mv::Node* n = get_node(layer))
            for (mv::Node* c : n->get_children()) hide_and_free(c);
    // A grid is taken down through its own deletegrid(); only other members of the group are freed
    // directly.
    for (mv::Node* n : tree->get_nodes_in_group("wetlandgrid")) {
        if (auto* grid = dynamic_cast<GridSystem*>(n)) grid->deletegrid();
        else hide_and_free(n);
    }
    // loadelements() moves the far background out of its landscape to this path, so freeing the
    // landscape does not take it along.
    if (mv::Node* bg = get_node("Level/BG/BG")) hide_and_free(bg);
}

void GameScene::loadelements(const std::string& dir) {
    GameState& gs = gamestate();
    const ZoneInfo* info = zonefolder(dir);
    if (!info) {
        mv::print_line("loadelements: unknown zone folder " + dir);
        return;
    }
    const std::string zone = info->location;
    Array& list = *gs.zonerecords(zone);
    for (size_t i = 0; i < list.size(); ++i) {
        Variant& rec = list[i];
        // An entry that is no dictionary is skipped but still uses up its number, so identity and
        // list index stay in step: the third home record is "H2" whatever came before it.
        if (!rec.is_dict()) continue;
        // spawn() is handed the dictionary inside the record, so one has to be there; content of
        // another kind is replaced by an empty one.
        if (!rec.has("objdata") || !rec["objdata"].is_dict()) rec["objdata"] = Dictionary();
        const std::string id = info->letter + std::to_string(i);
        rec["ID"] = id;
        gs.spawn(rec["type"].as_string(), rec["position"].as_vector2(), id, rec["objdata"].dict());
    }
    // Weeds and flowers stay listed until their re-made nodes take their records over.
    auto remake = [&gs](Array& kept, const char* prefix) {
        for (size_t i = 0; i < kept.size(); ++i) {
            Variant& rec = kept[i];
            if (!rec.is_dict()) continue;
            if (!rec.has("objdata") || !rec["objdata"].is_dict()) rec["objdata"] = Dictionary();
            // The prefix keeps these identities apart from the zone's own: the first weed is
            // "weed0" beside the home record "H0".
            const std::string id = prefix + std::to_string(i);
            rec["ID"] = id;
            gs.spawn(rec["type"].as_string(), rec["position"].as_vector2(), id, rec["objdata"].dict());
        }
    };
    if (zone == "mangrove") remake(gs.flowers, "flower");
    if (zone == "home") remake(gs.weeds, "weed");

    if (auto* ground = dynamic_cast<mv::Sprite*>(get_node("Level/BG/BGshader")))
        ground->set_texture_path(ZoneScenes::groundpicture(zone));
    mv::Node* bg = get_node("Level/BG");
    mv::Node* ysort = get_node("Level/YSort");
    // By now the records are spawned and the ground picture is set; without these layers the
    // landscape, the grids and the utilities stay out.
    if (!bg || !ysort) {
        mv::print_line("loadelements: the game scene has no Level/BG or Level/YSort");
        return;
    }
    if (zone == "home") {
        if (auto deco = mv::SceneRegistry::make(dir + "deco")) bg->add_child(std::move(deco));
    }
    // Fixed children of BG that belong to home alone, so they are hidden in the other zones and
    // not freed.
    for (const char* piece : {"PathBG", "wetlandBG1", "wetlandBG2"})
        if (mv::Node* n = bg->get_node(piece)) set_node_visible(n, zone == "home");
    start(spawnwetlands());

    if (auto landscape = mv::SceneRegistry::make(dir + "landscape")) {
        if (zone == "home") {
            for (const char* area : {"zone1", "zone2"}) {
                const std::string closed = std::string("closedzones/closed") + area;
                if (!events_hold(gs.openedzones, area)) continue;
                // The signs of opened areas are taken out before the landscape joins the tree, so
                // they do not show even for one frame.
                if (mv::Node* sign = landscape->get_node(closed)) sign->get_parent()->remove_child(sign).reset();
            }
        }
        mv::Node* land = ysort->add_child(std::move(landscape));
        if (zone != "home") {
            // Index 1 is the place right after the ground sprite, which register_scene() makes the
            // first child of BG. The move also gives the node the path that eraseelements() looks
            // for.
            if (mv::Node* far = land->get_node("BG")) far->reparent(bg, 1);  // drawn behind, over the ground
        }
    }
    if (auto utilities = mv::SceneRegistry::make(dir + "utilities")) ysort->add_child(std::move(utilities));
}

mv::Task GameScene::spawnwetlands() {
    GameState& gs = gamestate();
    if (mv::SceneTree* tree = get_tree())
        for (mv::Node* n : tree->get_nodes_in_group("wetlandgrid"))
            if (auto* grid = dynamic_cast<GridSystem*>(n)) grid->deletegrid();
    gs.wetlandgrids.clear();
    // A copy and not a reference, since the location itself may change during the wait.
    const std::string zone = gs.location;
    co_await mv::physics_frames(1);
    if (gs.location != zone) co_return;  // another zone took over meanwhile
    GridSystem::makezonegrids(get_node("Level/BG"), zone);
}

void GameScene::checkday() {
    // Makes setupzone() check the day only at the first set-up of this scene; later trips keep the
    // date found then.
    daychecked_ = true;
    GameState& gs = gamestate();
    const Dictionary now = mv::Clock::datetime();
    const Dictionary& last = gs.lastconnected;
    bool same = true;
    // All three parts must be there and equal. An empty record therefore counts as a new day, and
    // so does a clock set back to an earlier date.
    for (const char* part : {"year", "month", "day"})
        same = same && last.has(part) && last[part].as_int(-1) == now[part].as_int();
    if (same) mv::print_line("same day");
    else newday();
    // last refers to this same dictionary, so it may be overwritten only after the comparison.
    gs.lastconnected = now;
}

void GameScene::newday() {
    mv::print_line("new day");
    // Set and not added: several days away give the same 700 as one.
    gamestate().COproduction = 700;
}

void GameScene::input(const mv::InputEvent& ev) {
    GameState& gs = gamestate();
    if (!gs.objselected || gs.gamestatus != "game" || gs.joypadon) return;
    auto* mb = ev.as<mv::InputEventMouseButton>();
    // Only the release of the left button ends a drag; a press passes through here without effect.
    if (!mb || mb->button_index != mv::MOUSE_BUTTON_LEFT || mb->pressed) return;
    // The cast gives null for an empty selection as well as for an object that cannot be placed.
    if (auto* obj = dynamic_cast<IPlaceable*>(gs.selectedobject.get())) {
        obj->dragging = false;
        // startscene() installs no custom cursors on NX, so the shape is left alone there.
        if (!on_nx()) mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    }
}

// A part of the game scene made by its own scene when that is registered, else a stand-in
// of the same name, so the game runs before every part exists.
template <class Fallback, class... A>
mv::NodeSpec part(const char* key, const char* name, A... args) {
    // The registry is asked when the scene is built, not when it is registered, because the spec
    // is made inside the factory. A part may therefore be registered after this scene, as long as
    // it is there before the scene is made.
    if (mv::SceneRegistry::has(key)) return mv::instance(key, name);
    return mv::node<Fallback>(name, args...);
}

// The popup layer: the queue's own scene once it is registered, else its fixed children.
mv::NodeSpec popups() {
    using namespace mv;
    // The child name is the same in both branches, so paths through "UIpopups" hold whichever one
    // is taken.
    if (SceneRegistry::has("UI/UIpopups")) return instance("UI/UIpopups", "UIpopups");
    return node<CanvasLayer>("UIpopups", 5).children(
        node<Timer>("UIpopuptimer").set([](Timer& t) { t.wait_time = 0.5; }), node<Dialoguebox>("Dialoguebox"),
        part<Node>("Tutorial/tutorial", "Tutorial"));
}

void GameScene::register_scene() {
    using namespace mv;
    ZoneScenes::register_scenes();
    PlayerMarker::register_scene();
    SceneRegistry::add(kSceneKey, [] {
        const std::string ground = ZoneScenes::groundpicture("home");
        // Names and nesting here are used as paths elsewhere: "Level/YSort/Player" in ready(),
        // "Level/BG/BGshader" in loadelements(), "Game" by the frog count and by the save on
        // quitting. A rename still compiles, but those lookups then find nothing.
        auto spec = node<GameScene>("Game").children(
            node<Node2D>("Level").children(
                node<Node2D>("BG").children(
                    node<Sprite>("BGshader").set([ground](Sprite& s) {
                        s.set_centered(false);
                        s.set_texture_path(ground);
                        ZoneScenes::placeground(s);
                    }),
                    ZoneScenes::homepieces()),
                node<Node2D>("YSortFloors"),
                node<YSort>("YSort").children(
                    instance(PlayerMarker::kSceneKey, "Player"),
                    node<YSort>("Wetland"),
                    node<YSort>("Furniture")),
                node<Node2D>("Pool"),
                // The clock's tint of the zone: multiplies what the zone draws, not the HUD.
                node<ScreenFilter>("nightfilter", Color(1, 1, 1, 1), BlendMode::Multiply).set([](ScreenFilter& f) {
                    // Starts hidden and white; multiplying by white would leave the picture as it
                    // is.
                    f.set_z_index(100);
                    f.hide();
                })),
            node<GameCamera>("Camera"),
            part<CanvasLayer>("UI/UI", "UI", 1),
            node<Node2D>("PadCursor"),
            popups(),
            part<Node>("UI/loadscreen", "Loadscreen"),
            ZoneScenes::savingindicator(),
            node<Timer>("cooldown").set([](Timer& t) { t.one_shot = true; }),
            node<GameEvents>("Gameevents").children(node<ZoneEvents>("Zoneevents"),
                                                     node<StoryDirector>("Storydirector")));
        // The ticker finds its story director and zone events by type among its direct children,
        // so they must stay right beneath it, whatever their names.
        return spec.build();
    });
}

}  // namespace miravel
