/*
 * Runs the column of round buttons for handling one placeable object. The menu lives two levels
 * below that object: ready takes the grandparent as objnode, and object() turns it into a usable
 * IPlaceable for the handlers. When the holder between them is shown or hidden, menushown updates
 * the store icon, nudges the camera and sets the timer that later presses the drop button by
 * itself. Every frame keepclear lifts the holder off the build bar. Deleting refunds or stores the
 * object, erases its record from the zone's list and resets the selection state.
 */
#include "game/zones/ObjectMenu.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/TextureRect.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Hooks.h"
#include "game/core/HudGate.h"
#include "game/core/Visibility.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

const mv::Color kPanel = mv::Color::from_hex("FBF3E4");
const mv::Color kEdge = mv::Color::from_hex("C9A97A");
// Comes from drawcard: the card reaches 6 past the buttons and its shadow 3 further down. Change
// the two together, or keepclear will leave the wrong gap.
constexpr double kCardBelow = 9;  // the card and its shadow reach below the buttons
constexpr double kClearGap = 8;   // room kept between the card and the build bar

bool has_part(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string idtext(const Variant& v) { return v.is_string() ? v.as_string() : v.to_string(); }

// A colour record that names at least one colour.
bool holds_colours(const Variant& data) {
    // Decides in _on_DelButton_pressed whether an object's own colours are kept: a record whose
    // three masks are all empty counts as none, and the item's default colours are used.
    if (!data.is_dict()) return false;
    for (const char* mask : {"mask1", "mask2", "mask3"})
        if (!data[mask].as_string().empty()) return true;
    return false;
}

}  // namespace

mv::Spec<mv::TextureButton> ObjectMenu::editorbutton(const char* name, const char* picture) {
    const std::string base = std::string("UI/editor/") + picture;
    // base is captured by value because the lambda may run after this function has returned and
    // its local is gone. For "confirm" it holds "UI/editor/confirm".
    return mv::node<mv::TextureButton>(name).set([base](mv::TextureButton& b) {
        b.set_state_textures(base);
        b.set_expand(true);
        b.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
        b.set_custom_minimum_size({ObjectMenu::buttonsize, ObjectMenu::buttonsize});
        b.set_h_size_flags(mv::SIZE_SHRINK_CENTER);
    });
}

mv::Spec<mv::TextureButton> ObjectMenu::storebutton(const char* name) {
    return editorbutton(name, "recycle").children(mv::node<mv::TextureRect>("Icon").set([](mv::TextureRect& t) {
        t.set_mouse_filter(mv::MouseFilter::Ignore);
        t.set_expand(true);
        t.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
        t.set_anchors_preset(mv::LayoutPreset::BottomRight);
        // Offsets count from the button's bottom right corner: -24 to 2 makes a 26 by 26 icon that
        // hangs 2 over both edges.
        t.set_offset(mv::SIDE_LEFT, -24);
        t.set_offset(mv::SIDE_TOP, -24);
        t.set_offset(mv::SIDE_RIGHT, 2);
        t.set_offset(mv::SIDE_BOTTOM, 2);
    }));
}

ObjectMenu::ObjectMenu(std::string name) : mv::VBoxContainer(std::move(name)) {
    set_separation(4);
    set_mouse_filter(mv::MouseFilter::Ignore);  // only the buttons take the pointer
}

const mv::Node::Properties& ObjectMenu::class_properties() {
    static const Properties table = Properties::declare<ObjectMenu>("ObjectMenu", mv::Control::class_properties())
        .add("placeable", &ObjectMenu::placeable)
        .add("hasflip", &ObjectMenu::hasflip)
        .add("haswalk", &ObjectMenu::haswalk);
    return table;
}

void ObjectMenu::register_scene() {
    using mv::node;
    const auto pressed = &mv::BaseButton::pressed;
    // The delete, turn and walk buttons get no handler here; ready connects them. Connecting them
    // here as well would run each handler twice, and a double turn would leave flipped as it was.
    mv::SceneRegistry::add(
        scene, node<ObjectMenu>("Menu").children(
                   editorbutton("DropButton", "confirm").connect(pressed, "", &ObjectMenu::_on_DropButton_pressed),
                   storebutton("DelButton"),
                   editorbutton("TurnButton", "turn"),
                   editorbutton("MoveButton", "move").connect(pressed, "", &ObjectMenu::_on_MoveButton_pressed),
                   editorbutton("WalkButton", "walk"),
                   editorbutton("InfoButton", "info").connect(pressed, "", &ObjectMenu::_on_InfoButton_pressed),
                   node<mv::Timer>("Timer")
                       .set([](mv::Timer& t) {
                           t.one_shot = true;
                           t.wait_time = autodropwait;
                       })
                       .connect(&mv::Timer::timeout, "", &ObjectMenu::_on_Timer_timeout)));
}

// Null covers three cases: no node, a node already queued for deletion, and a node that is no
// IPlaceable. Ask again after a call or wait that may remove the object instead of keeping the old
// pointer.
IPlaceable* ObjectMenu::object() const {
    mv::Node* n = objnode.get();
    return n && !n->is_queued_for_deletion() ? dynamic_cast<IPlaceable*>(n) : nullptr;
}

bool ObjectMenu::tutorialholds() const {
    const GameState& gs = gamestate();
    return gs.tutorialON && gs.tutosteps < 13;
}

void ObjectMenu::ready() {
    mv::Node* holder = get_parent();
    objnode = holder ? holder->get_parent() : nullptr;
    if (!object()) {
        mv::print_line("objectmenu: " + get_path() + " is not under a placeable object's Menu");
        return;
    }
    if (auto* shown = dynamic_cast<mv::CanvasItem*>(holder))
        shown->visibility_changed.connect(this, [this] { menushown(); });

    auto button = [this](const char* name) { return get_node_as<mv::BaseButton>(name); };
    if (auto* b = button("TurnButton")) b->pressed.connect(this, [this] { _on_TurnButton_pressed(); });
    if (auto* b = button("DelButton")) b->pressed.connect(this, [this] { _on_DelButton_pressed(); });
    if (auto* b = button("WalkButton")) {
        b->pressed.connect(this, [this] {
            if (IPlaceable* obj = object()) obj->_on_WalkButton_pressed();
        });
    }
    // hasflip and haswalk are acted on here, so they have to be set before the menu enters the
    // tree. Unwanted buttons are removed before the size is taken below, so the column is measured
    // without them.
    if (!hasflip)
        if (mv::Node* b = get_node("TurnButton")) remove_and_free(b);
    if (!haswalk)
        if (mv::Node* b = get_node("WalkButton")) remove_and_free(b);
    set_size(get_combined_minimum_size());

    if (auto* at = objnode->get_node_as<mv::Node2D>("MenuPos"))
        if (auto* h = dynamic_cast<mv::Node2D*>(holder)) h->set_position(at->get_position());
    if (gamestate().joypadon && get_tree())
        for (mv::Node* n : get_tree()->get_nodes_in_group("joypadUI")) set_node_visible(n, true);
    if (tutorialholds()) set_node_visible(get_node("DelButton"), false);
    if (gamestate().mobilephone) set_node_visible(get_node("MoveButton"), false);  // a finger drags it
    showdelicon();
}

void ObjectMenu::process(double) { keepclear(); }

void ObjectMenu::keepclear() {
    auto* holder = dynamic_cast<mv::Node2D*>(get_parent());
    auto* obj = holder ? dynamic_cast<mv::CanvasItem*>(holder->get_parent()) : nullptr;
    if (!obj || !holder->is_visible_in_tree()) return;
    // placed_ is where this method last put the holder. Any other position means something else
    // moved it, so that becomes the new base_, the place the menu returns to when there is room.
    if (holder->get_position() != placed_) base_ = placed_ = holder->get_position();  // placed anew
    IHudGate* hud = game_hud(gamestate());
    const double line = std::min(hud ? hud->clearbottom() : get_viewport_size().y, get_viewport_size().y) - kClearGap;
    // Screen pixels per unit of the object's space, down the window.
    const mv::Transform2D toscreen = obj->get_global_transform_with_canvas();
    // Measured between two points one unit apart, so zoom and the object's own scale are both
    // counted. Zero or less would mean dividing by zero or lifting the wrong way.
    const double perunit = toscreen.xform(base_ + mv::Vector2(0, 1)).y - toscreen.xform(base_).y;
    if (perunit <= 0) return;
    // The card's lower edge, as it would be at the object's own place for the menu.
    const double bottom = get_screen_rect().end().y + kCardBelow + (base_.y - placed_.y) * perunit;
    const double rise = std::max(0.0, bottom - line) / perunit;
    placed_ = base_ - mv::Vector2(0, rise);
    if (holder->get_position() != placed_) holder->set_position(placed_);
}

void ObjectMenu::draw_control(mv::DrawContext& ctx) { drawcard(ctx, get_rect()); }

void ObjectMenu::drawcard(mv::DrawContext& ctx, const mv::Rect2& r) {
    // A soft cream card behind the round buttons, so they read as one menu over the ground.
    mv::Rect2 card(mv::Vector2(-6, -6), r.size + mv::Vector2(12, 12));
    mv::StyleBox shadow = mv::StyleBox::flat(mv::Color(0.23, 0.18, 0.16, 0.18), 18);
    shadow.draw(ctx, mv::Rect2(card.position + mv::Vector2(2, 3), card.size));
    mv::StyleBox box = mv::StyleBox::flat(mv::Color(kPanel.r, kPanel.g, kPanel.b, 0.92), 18, 2, kEdge);
    box.draw(ctx, card);
}

// ---------------------------------------------------------------------------- buttons

void ObjectMenu::_on_DropButton_pressed() {
    IPlaceable* obj = object();
    if (!obj) return;
    auto* merge = dynamic_cast<IMegaponder*>(objnode->get_node("Megaponder"));
    if (merge && node_visible(objnode->get_node("Megaponder/mergesign"))) {
        merge->autoplacemegapond();
        return;
    }
    obj->manualplace();
}

void ObjectMenu::_on_Timer_timeout() {
    if (!object() || object()->placed) return;  // put down meanwhile
    auto retry = [this] {
        if (auto* timer = get_node_as<mv::Timer>("Timer")) timer->start(autodropretry);
    };
    // The timer is one-shot, so each refusal has to start it again. A held left button puts the
    // drop off, and placeable here is the menu's own flag, not the object's.
    if (mv::Input::is_mouse_button_pressed(mv::MOUSE_BUTTON_LEFT) || !placeable) {
        retry();
        return;
    }
    _on_DropButton_pressed();
    // The drop's own overlap test may refuse what the last one allowed: keep trying.
    IPlaceable* obj = object();
    if (obj && !obj->placed && !obj->placeable) retry();
}

void ObjectMenu::_on_TurnButton_pressed() {
    IPlaceable* obj = object();
    if (!obj) return;
    audioengine().play("clickmain");
    obj->flipped = !obj->flipped;
    obj->setflip();
}

void ObjectMenu::_on_MoveButton_pressed() {
    IPlaceable* obj = object();
    if (!obj) return;
    audioengine().play("chooseclick");
    obj->startmoving();
}

void ObjectMenu::_on_InfoButton_pressed() {
    if (!object()) return;
    audioengine().play("chooseclick");
    start(infolater());
}

mv::Task ObjectMenu::infolater() {
    IPlaceable* obj = object();
    if (!obj) co_return;
    // Put down first: the panel holds the status, and a carried object would outlive it.
    _on_DropButton_pressed();
    co_await mv::physics_frames(2);
    // Two physics frames have passed, so the old pointer may be stale. An object that is still
    // carried, or any status but "game", opens no panel.
    obj = object();
    if (obj && obj->placed && gamestate().gamestatus == "game") obj->openinfo();
}

// Returns the zone's list itself, not a copy, so erasing through it changes the game state. Null
// for any other location; callers have to check.
mv::Array* ObjectMenu::zonelist() {
    GameState& gs = gamestate();
    if (gs.location == "home") return &gs.homeobj;
    if (gs.location == "billabong") return &gs.billabongobj;
    if (gs.location == "mangrove") return &gs.mangroveobj;
    if (gs.location == "wetland") return &gs.wetlandobj;
    return nullptr;
}

void ObjectMenu::_on_DelButton_pressed() {
    GameState& gs = gamestate();
    IPlaceable* obj = object();
    if (!obj || tutorialholds() || gs.gamestatus == "flyingobject") return;
    mv::Ref<mv::Node> keep = objnode;
    obj->objectunselected();
    // objectunselected may change or remove the object, so node and pointer are both checked again
    // before anything is refunded.
    if (!keep || !(obj = object())) return;
    audioengine().play("eraseitem");

    const std::string type = obj->objecttype;
    const Dictionary item = gs.getItemData(type);
    mv::Array* list = zonelist();
    // Stays -1 when the object has no ID, the zone has no list or no record matches. The object
    // can still be refunded or stored and removed then; only the record's colours and the erase
    // are skipped.
    long at = -1;
    if (list && !obj->ID.empty()) {
        for (size_t i = 0; i < list->size(); ++i) {
            const Variant& rec = (*list)[i];
            if (rec.is_dict() && rec.has("ID") && idtext(rec["ID"]) == obj->ID) {
                at = static_cast<long>(i);
                break;
            }
        }
    }

    if (item.empty()) {
        // Nothing to refund or store: the object still goes, so a refused drop never sticks.
        mv::print_line("objectmenu: no item \"" + type + "\" to sell or store; removing it");
    } else if (item.get("wetlandonly", obj->wetlandonly).as_bool()) {
        gs.moneyup.emit(item["value"].as_int(), "recycle_object", "wetland");
    } else if (has_part(type, "wall") || has_part(type, "floor")) {
        gs.moneyup.emit(item["value"].as_int(), "recycle_object", "home");
    } else {
        if (gs.inventoryfull()) {
            gs.simplepopup.emit("inventory-full");
            // Leaves before the erase and queue_free, so with a full inventory the object and its
            // record both stay.
            return;
        }
        Variant colours = Dictionary{};
        if (item.has("colors")) {
            const Variant own = at >= 0 ? (*list)[static_cast<size_t>(at)]["objdata"]["data"] : Variant();
            colours = holds_colours(own) ? own : item["colors"];
        }
        gs.inventory.push_back(mv::Array{type, colours});
    }

    // Has to follow the colour lookup above, which reads this record by index: after the erase, at
    // no longer names it.
    if (at >= 0) list->erase(list->begin() + at);
    gs.savegamedelayed();
    gs.objselected = false;
    gs.selectedobject.reset();
    gs.camdragon = true;
    if (hooks().os_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    gs.gamestatus = "game";
    if (mv::SceneTree* tree = get_tree())
        tree->call_group_as<IBrownSpot>("brownspots", [](IBrownSpot* spot) { spot->checkwaterpresence(); });
    if (has_economix()) economix().updatebiodata();
    // Only marks the object for removal, so this menu, which sits below it, still has a tree for
    // the joypad lines that follow.
    objnode->queue_free();
    if (gs.joypadon) {
        gs.padcursorON.emit();
        mv::SceneTree* tree = get_tree();
        auto* hud = tree ? dynamic_cast<IHudGate*>(tree->get_node("Game/UI")) : nullptr;
        if (mv::Node* slots = hud ? hud->joybuildmenu() : nullptr) slots->set_property("isactive", false);
    }
}

// ---------------------------------------------------------------------------- showing

void ObjectMenu::showdelicon() {
    IPlaceable* obj = object();
    if (!obj) return;
    // Sold back (a trash can) or kept (the inventory).
    const bool sold = obj->wetlandonly || has_part(obj->objecttype, "wall") || has_part(obj->objecttype, "floor");
    if (auto* icon = get_node_as<mv::TextureRect>("DelButton/Icon"))
        icon->set_texture(mv::Texture::load(sold ? "Icons/trashcan-small.png" : "Icons/inv-small.png"));
}

void ObjectMenu::menushown() {
    showdelicon();
    camnudge();
    autodrop();
}

void ObjectMenu::autodrop() {
    auto* timer = get_node_as<mv::Timer>("Timer");
    IPlaceable* obj = object();
    auto* holder = dynamic_cast<mv::CanvasItem*>(get_parent());
    if (!timer || !obj || !holder) return;
    // Each pick-up gives the full wait; hidden by the move button the object is still carried.
    if (holder->is_visible()) timer->start(autodropwait);
    else if (obj->placed) timer->stop();
}

void ObjectMenu::camnudge() {
    mv::SceneTree* tree = get_tree();
    auto* holder = dynamic_cast<mv::Node2D*>(get_parent());
    auto* c = tree ? tree->get_node_as<mv::Camera2D>("Game/Camera") : nullptr;
    if (!holder || !c) return;
    const mv::Vector2 at = holder->get_global_position();
    // Bottom right corner of the view in world units. A view 800 wide at zoom 2 shows 400 units,
    // so with its centre at x 1000 the corner is at 1200.
    const mv::Vector2 corner = c->get_screen_center() + c->get_viewport_size() * 0.5 / c->get_zoom();
    const bool beyond = at.x > corner.x || (at.x == corner.x && at.y > corner.y);
    if (!beyond) return;
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are crossed.
    const double x = std::clamp(c->get_position().x + nudge, 0.0, std::max(0.0, c->limit_right / c->get_zoom().x));
    mv::Tween* tw = mv::create_tween(c);
    tw->tween_property(c, "position", mv::Vector2(x, c->get_position().y), nudgetime);
}

}  // namespace miravel
