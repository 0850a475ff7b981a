/*
 * Turns the flat unit list gamestate.inventory into slots on screen, and a pressed slot into a
 * piece carried in the zone. Slots know nothing of the panel: they emit selectobj and recycleobj
 * on the game state, and the panel, connected in its ready, answers with dragobject and
 * recycleobject. populateslots rebuilds the listing from the inventory and showpage copies one
 * page of it into the reused slots, so a change to the inventory shows only after populateslots
 * has run again. The dictionary a slot carries is also the key by which removeunit finds the unit
 * to take out, so its form has to match the stored one. register_scene must have run before a
 * panel becomes ready, because the slots are made from the scene it registers.
 */
#include "game/zones/Inventory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera2D.h"
#include "engine/input/InputMap.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Range.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Placeable.h"
#include "game/hud/HudStyle.h"
#include "game/zones/FurnitureObject.h"
#include "game/zones/InsectJar.h"
#include "game/zones/PlaceableParts.h"

namespace miravel {

namespace {

using namespace mv;

const Color kInk = Color::from_hex("3B2F2A");
const Color kHover(0.9, 1, 0.9, 1);
const Color kDimmed(0.78, 0.78, 0.78, 1);
// populateslots takes the first four as the jars listed from the start and adds the later pairs
// once their zone is known, so reordering this list changes which jars show first.
const char* const kJarTypes[] = {"flyjar", "caterjar", "beetlejar", "dragonjar", "cricketjar", "stickbugjar", "cicadajar", "jewelbugjar"};

// A plain substring test: it also matches "unknownjar", which setdata therefore has to exclude by
// name, and it keeps any type with "jar" in its name off the furniture tab.
bool isjar(const std::string& type) { return type.find("jar") != std::string::npos; }

// Asks the item's description, not the unit: the key alone counts, whatever its value. Units of
// such items are never stacked, since each may have its own colours.
bool colourable(const Dictionary& item) { return item.has("colors"); }

// Climbs from the node itself to the nearest panel above it, or gives nullptr. A button's spec is
// written before any panel exists, so its handler has to look the panel up when it is pressed.
Inventory* panelof(Node* n) {
    for (; n; n = n->get_parent())
        if (auto* p = dynamic_cast<Inventory*>(n)) return p;
    return nullptr;
}

StyleBox slotstyle(const char* fill, const char* edge) {
    return StyleBox::flat(Color::from_hex(fill), 12, 2, Color::from_hex(edge));
}

// A cream button of the panel with ink text; `fillc` and `edge` colour it at rest.
void paperbutton(Button& b, const std::string& text, int px, Vector2 size, const char* fillc = "#FFF6DA",
                 const char* edge = "#C9A97A") {
    b.set_text(text);
    b.set_font_size(px);
    b.set_custom_minimum_size(size);
    b.set_style(ButtonStyle::Normal, slotstyle(fillc, edge));
    b.set_style(ButtonStyle::Hover, slotstyle("#FFFBEA", "#F6C85F"));
    b.set_style(ButtonStyle::Pressed, slotstyle("#F1E4C4", edge));
    for (auto s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed}) b.set_font_color(s, kInk);
}

// Both names are captured as bare pointers, so pass string literals or other text that outlives
// the spec.
Spec<Button> tabbutton(const char* name, const char* key) {
    return std::move(node<Button>(name).unique().set([key](Button& b) { paperbutton(b, translations().tr(key), 17, {150, 40}); }));
}

// The name does double duty: it is the node's name and the keyword handed to filter_pressed, which
// finds the button to highlight by comparing the two. It is kept as a bare pointer for the
// handler, so it must be a literal.
Spec<Button> filterbutton(const char* name, const char* key) {
    return std::move(node<Button>(name)
                         .set([key](Button& b) { paperbutton(b, translations().tr(key), 15, {96, 32}, "#FBF3E4"); })
                         .on(&BaseButton::pressed, [name](Button& b) {
                             if (auto* p = panelof(&b)) p->filter_pressed(name);
                         }));
}

// The glyph is the stem of four picture files: "close" loads close.png, close_hover.png,
// close_pressed.png and close_disabled.png from UI/editor.
Spec<TextureButton> editorbutton(const char* name, const char* glyph, double size) {
    return std::move(node<TextureButton>(name).unique().set([glyph, size](TextureButton& b) {
        const std::string base = std::string("UI/editor/") + glyph;
        b.set_normal_texture(Texture::load(base + ".png"));
        b.set_hover_texture(Texture::load(base + "_hover.png"));
        b.set_pressed_texture(Texture::load(base + "_pressed.png"));
        b.set_disabled_texture(Texture::load(base + "_disabled.png"));
        b.set_expand(true);
        b.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
        b.set_custom_minimum_size({size, size});
    }));
}

// The body and its three masks are all built with this, so they cover the same rectangle and the
// masks line up with the body. Ignoring the mouse lets a press through to the slot underneath.
Spec<TextureRect> fill(const char* name) {
    return std::move(node<TextureRect>(name).set([](TextureRect& t) {
        t.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        t.set_expand(true);  // the slot decides the size, not the picture
        t.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
        t.set_mouse_filter(MouseFilter::Ignore);
    }));
}

// The node names here are the paths that ObjectPanel's methods and populateslots look up. Those
// lookups skip a missing node without a message, so a renamed node simply stops being updated.
Spec<ObjectPanel> slotspec() {
    return std::move(node<ObjectPanel>("objectpanel").set([](ObjectPanel& b) {
        b.set_custom_minimum_size({80, 80});
        b.set_style(ButtonStyle::Normal, slotstyle("#FFF6DA", "#D9C29A"));
        b.set_style(ButtonStyle::Hover, slotstyle("#FFFBEA", "#F6C85F"));
        b.set_style(ButtonStyle::Pressed, slotstyle("#F1E4C4", "#C9A97A"));
        b.set_style(ButtonStyle::Disabled, slotstyle("#EFE8DA", "#D8CDBB"));
    }).children(
        node<Control>("Image").set([](Control& c) {
            c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            c.set_mouse_filter(MouseFilter::Ignore);
        }).children(node<Control>("margins").set([](Control& c) {
            c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            // Six pixels on each side leave a picture of 68 by 68 in a slot of 80.
            c.set_offset(SIDE_LEFT, 6);
            c.set_offset(SIDE_TOP, 6);
            c.set_offset(SIDE_RIGHT, -6);
            c.set_offset(SIDE_BOTTOM, -6);
            c.set_mouse_filter(MouseFilter::Ignore);
        }).children(fill("ObjTex"), fill("mask1"), fill("mask2"), fill("mask3"))),
        node<Control>("amount").set([](Control& c) {
            c.set_position({50, 54});
            c.set_size({28, 22});
            c.set_mouse_filter(MouseFilter::Ignore);
        }).children(node<Panel>("amount").set([](Panel& p) {
            p.set_style(StyleBox::flat(Color::from_hex("#F6C85F"), 10, 1, Color::from_hex("#C99A2E")));
            p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            p.set_mouse_filter(MouseFilter::Ignore);
        }).children(node<Label>("label").set([](Label& l) {
            hudstyle::number_label(l, 14);
            l.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        }))),
        node<TextureButton>("recycle").set([](TextureButton& b) {
            // Thrown away, not stored: the trash can of walls and floors.
            b.set_normal_texture(Texture::load("Icons/trashcan-small.png"));
            b.set_expand(true);
            b.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
            b.set_position({54, 2});
            b.set_size({24, 24});
        }).on(&BaseButton::pressed, [](TextureButton& b) {
            // The slot is found as the direct parent, so this button has to stay an immediate
            // child of the slot.
            if (auto* slot = dynamic_cast<ObjectPanel*>(b.get_parent())) slot->_on_recycle_pressed();
        }),
        node<TextureRect>("lock").set([](TextureRect& t) {
            hudstyle::fitted_picture(t, "Icons/lock.png", 30);
            t.set_position({25, 25});
            t.set_mouse_filter(MouseFilter::Ignore);
            t.hide();
        }),
        node<Control>("bottom").set([](Control& c) {
            c.set_position({4, 54});
            c.set_size({50, 22});
            c.set_mouse_filter(MouseFilter::Ignore);
        }).children(node<TextureRect>("frogs").set([](TextureRect& t) {
                        hudstyle::fitted_picture(t, "UI/hud/frog.png", 22);
                        t.set_mouse_filter(MouseFilter::Ignore);
                        t.hide();
                    }),
                    node<TextureRect>("colors").set([](TextureRect& t) {
                        hudstyle::fitted_picture(t, "Icons/colors-small.png", 22);
                        t.set_position({24, 0});
                        t.set_mouse_filter(MouseFilter::Ignore);
                        t.hide();
                    })),
        node<Control>("fireflyjauge").set([](Control& c) {
            c.set_position({8, 70});
            c.set_size({68, 10});
            c.set_mouse_filter(MouseFilter::Ignore);
            c.hide();
        }).children(node<ProgressBar>("jauge").set([](ProgressBar& p) {
            p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            // fireflyjar sets the stored number as the value, so 7 fireflies fill seven tenths of
            // the bar.
            p.set_max(10);
            p.set_background_style(StyleBox::flat(Color::from_hex("#E9DCC3"), 5, 1, hudstyle::edge()));
            p.set_fill_style(StyleBox::flat(Color::from_hex("#F6C85F"), 5));
        }))));
}

}  // namespace

// ---------------------------------------------------------------- a slot

ObjectPanel::ObjectPanel(std::string name) : mv::Button(std::move(name)) {}

// Connects the slot's own signals. The hover tint needs an object in the slot, so empty ones stay
// plain under the pointer.
void ObjectPanel::ready() {
    pressed.connect(this, [this] { _on_ObjectPanel_pressed(); });
    mouse_entered.connect(this, [this] {
        if (!is_disabled() && hasobject) set_self_modulate(kHover);
    });
    // A slot that was disabled while under the pointer is not reset here, which is why setdata
    // restores the colour itself when it empties a slot.
    mouse_exited.connect(this, [this] {
        if (!is_disabled()) set_self_modulate(Color(1, 1, 1, 1));
    });
}

// Fills the slot, or empties it when `picture` is empty. The steps build on each other: the fields
// are stored before updatequantity reads them, updatecolors replaces the plain icon afterwards,
// and the jar lock comes last so that it overrules the enabling done earlier.
void ObjectPanel::setdata(const std::string& picture, int idx, const std::string& scene, const std::string& type, int count,
                          const Dictionary& data) {
    auto* icon = get_node_as<TextureRect>("Image/margins/ObjTex");
    auto show = [this](const char* path, bool on) {
        if (auto* c = get_node_as<CanvasItem>(path)) c->set_visible(on);
    };
    // Slots are reused from page to page, so the lock and masks of the previous object go first,
    // whatever comes next.
    show("lock", false);
    for (const char* m : {"Image/margins/mask1", "Image/margins/mask2", "Image/margins/mask3"}) show(m, false);
    if (!picture.empty()) {
        if (icon) icon->set_texture(Texture::load(picture));
        objidx = idx;
        objscene = scene;
        objecttype = type;
        objdata = data;
        quantity = count;
        hasobject = true;
        // For a jar slot this holds only until updatequantity below, which disables it again while
        // the count is 0.
        set_disabled(false);
        show("amount", true);
        show("recycle", !jarslot);
        updatequantity();
        // A single piece shows no number, while a jar slot keeps its number even at 0 or 1.
        if (quantity < 2 && !jarslot) show("amount", false);
        // Only a unit with mask colours is redrawn from its body and masks; any other keeps the
        // icon loaded above.
        const Variant& c = data["data"];
        if (c.is_dict() && c.has("mask1"))
            updatecolors(type, FurnitureObject::colortext(c["mask1"]), FurnitureObject::colortext(c["mask2"]),
                         FurnitureObject::colortext(c["mask3"]));
        GameState& gs = gamestate();
        // Hiding the trash can covers the mouse only. The gamepad calls _on_recycle_pressed
        // directly, so the same test is repeated there.
        if (gs.tutorialON && gs.tutosteps < 15) show("recycle", false);
    } else {
        hasobject = false;
        objecttype.clear();
        objdata = Dictionary();
        quantity = 0;
        if (icon) icon->set_texture(nullptr);
        for (const char* p : {"amount", "recycle", "bottom/frogs", "bottom/colors", "fireflyjauge"}) show(p, false);
        set_disabled(true);
        // Inventory::input recycles the slot that has the focus, so an emptied slot must not keep
        // it.
        release_focus();
        set_self_modulate(Color(1, 1, 1, 1));
    }
    // A jar is locked for either of two reasons: the "bugjars" tech is missing, or the jar has no
    // use in the current zone. "unknownjar" is left out because populateslots sets its lock
    // itself.
    if (jarslot && isjar(type) && type != "unknownjar") {
        GameState& gs = gamestate();
        if (!array_has(gs.tech, Variant("bugjars")) || !bugjaravailable(type)) {
            set_disabled(true);
            show("lock", true);
        }
    }
}

// Writes the number and, for a jar slot, decides again whether it can be pressed. In the home zone
// a flyjar slot goes from disabled at 0 to enabled at 1; in "mangrove" it stays disabled however
// many there are. Furniture slots only get the new text.
void ObjectPanel::updatequantity() {
    if (auto* l = get_node_as<Label>("amount/amount/label")) l->set_text(std::to_string(quantity));
    if (!jarslot) return;
    // Without the tech the number does not matter: the slot stays locked, and the line that could
    // enable it is not reached.
    if (!array_has(gamestate().tech, Variant("bugjars"))) {
        set_disabled(true);
        if (auto* lock = get_node_as<CanvasItem>("lock")) lock->show();
        return;
    }
    set_disabled(quantity == 0 || !bugjaravailable(objecttype));
}

void ObjectPanel::displayfrog(bool on) {
    if (auto* c = get_node_as<CanvasItem>("bottom/frogs")) c->set_visible(on);
}

void ObjectPanel::displaycolors(bool on) {
    if (auto* c = get_node_as<CanvasItem>("bottom/colors")) c->set_visible(on);
}

// Rebuilds the picture from the piece's own folder: the body as the icon, then one tinted layer
// for each mask in use. Layers not in use are hidden, so nothing of an earlier colouring stays.
void ObjectPanel::updatecolors(const std::string& type, const std::string& c1, const std::string& c2, const std::string& c3) {
    // The body with its masks, like the piece in the zone: a transparent mask leaves it.
    const std::string dir = std::string(FurnitureObject::piecepictures) + type + "/";
    if (auto* icon = get_node_as<TextureRect>("Image/margins/ObjTex")) icon->set_texture(Texture::load(dir + "body.png"));
    // The second and third colours alone decide how many masks count; the first is not asked.
    const int used = FurnitureObject::maskcount(c2, c3);
    const std::string colours[3] = {c1, c2, c3};
    for (int k = 1; k <= 3; ++k) {
        auto* layer = get_node_as<TextureRect>("Image/margins/mask" + std::to_string(k));
        if (!layer) continue;
        // An empty colour is not parsed at all and leaves this false, which hides the layer.
        bool ok = false;
        const Color c = colours[k - 1].empty() ? Color() : Color::from_hex(colours[k - 1], &ok);
        // Three conditions have to hold: the mask is within the count, its colour can be read, and
        // its picture exists. With a count of 2, the third layer stays hidden even if it has a
        // colour.
        const bool on = k <= used && ok && Files::res_exists(dir + "mask" + std::to_string(k) + ".png");
        layer->set_visible(on);
        if (!on) continue;
        layer->set_texture(Texture::load(dir + "mask" + std::to_string(k) + ".png"));
        layer->set_self_modulate(c);
    }
}

// Fills the slot without setdata, because fireflies are a number in gamestate.storage and not
// units in the inventory. It shows only the count and the gauge, and relies on the slot having
// been emptied in the panel's ready, which hid the trash can and the signs.
void ObjectPanel::fireflyjar() {
    GameState& gs = gamestate();
    if (auto* icon = get_node_as<TextureRect>("Image/margins/ObjTex")) icon->set_texture(Texture::load("Wetlands/Insects/fireflyjar-small.png"));
    quantity = static_cast<int>(gs.storage["fireflies"].as_int());
    if (auto* l = get_node_as<Label>("amount/amount/label")) l->set_text(std::to_string(quantity));
    if (auto* c = get_node_as<CanvasItem>("amount")) c->show();
    if (auto* g = get_node_as<CanvasItem>("fireflyjauge")) g->show();
    if (auto* bar = get_node_as<ProgressBar>("fireflyjauge/jauge")) bar->set_value(quantity);
    // The gauge pulses when the jar is full.
    if (auto* g = get_node_as<Node2D>("fireflyjauge")) g->set_modulate(quantity == 10 ? Color(1, 0.95, 0.7, 1) : Color(1, 1, 1, 1));
    set_disabled(true);  // fireflies are shown, not taken out
}

// Tells whether a jar can be used in the current zone. Any location other than "billabong" and
// "mangrove" falls back to the home list: a cricketjar is refused at home but accepted in both
// other zones, and a beetlejar is accepted at home and in "billabong" but not in "mangrove".
bool ObjectPanel::bugjaravailable(const std::string& type) {
    const std::string& zone = gamestate().location;
    static const std::vector<std::string> home = {"flyjar", "caterjar", "beetlejar", "dragonjar"};
    static const std::vector<std::string> bong = {"beetlejar", "dragonjar", "stickbugjar", "cricketjar"};
    static const std::vector<std::string> grove = {"stickbugjar", "cricketjar", "cicadajar", "jewelbugjar"};
    const auto& list = zone == "billabong" ? bong : zone == "mangrove" ? grove : home;
    return std::find(list.begin(), list.end(), type) != list.end();
}

// Hands the slot's stored data to the panel by signal; Inventory::dragobject does the work.
// Testing `hasobject` as well covers slots that show a picture but hold nothing, such as the
// unknown jars.
void ObjectPanel::_on_ObjectPanel_pressed() {
    if (is_disabled() || !hasobject) return;
    gamestate().selectobj.emit(objscene, objecttype, objidx, objdata);
}

// Only raises the request. The unit leaves the inventory after the question is answered, in
// Inventory::OKrecycle.
void ObjectPanel::_on_recycle_pressed() {
    GameState& gs = gamestate();
    if (gs.tutorialON && gs.tutosteps < 15) return;
    if (hasobject) gs.recycleobj.emit(objecttype, objdata);
}

// ---------------------------------------------------------------- the panel

Inventory::Inventory(std::string name) : mv::Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Stop);  // the world waits while the panel is up
}

// Starts hidden and transparent, as activateinventory expects: it shows the panel and then fades
// it in. The slots are made once here and only refilled later, so the order in slots_ is the order
// on a page.
void Inventory::ready() {
    hide();
    set_modulate(Color(1, 1, 1, 0));
    GameState& gs = gamestate();
    gs.selectobj.connect(this, [this](const std::string& s, const std::string& t, int i, const Dictionary& d) { dragobject(s, t, i, d); });
    gs.recycleobj.connect(this, [this](const std::string& t, const Dictionary& d) { recycleobject(t, d); });
    auto make = [](Node* into, std::vector<Ref<ObjectPanel>>& list, int n, bool jars) {
        if (!into) return;
        for (int i = 0; i < n; ++i) {
            std::unique_ptr<Node> made = SceneRegistry::make(slotscene);
            // Taken before the node is moved into the tree; the tree then owns the slot and this
            // pointer stays valid.
            auto* slot = dynamic_cast<ObjectPanel*>(made.get());
            if (!slot) return;
            // Set once and never changed: every later setdata and updatequantity branches on it.
            slot->jarslot = jars;
            into->add_child(std::move(made));
            slot->setdata("", 0, "", "", 0, {});
            list.emplace_back(slot);
        }
    };
    make(get_node("%InvGrid"), slots_, maxperpage, false);
    // Eight slots for the jar types and a ninth for the fireflies.
    make(get_node("%Bugjars"), jarslots_, 9, true);
    if (auto* c = get_node_as<BaseButton>("%CloseButton")) c->pressed.connect(this, [this] { _CloseButton_pressed(); });
    if (auto* b = get_node_as<BaseButton>("%furnituretab")) b->pressed.connect(this, [this] { _on_furnituretab_pressed(); });
    if (auto* b = get_node_as<BaseButton>("%bugjartab")) b->pressed.connect(this, [this] { _on_bugjartab_pressed(); });
    if (auto* b = get_node_as<BaseButton>("%pageless")) b->pressed.connect(this, [this] { pageless(); });
    if (auto* b = get_node_as<BaseButton>("%pagemore")) b->pressed.connect(this, [this] { pagemore(); });
    if (auto* b = get_node_as<BaseButton>("%OKButton")) b->pressed.connect(this, [this] { OKrecycle(); });
    if (auto* b = get_node_as<BaseButton>("%NOButton")) b->pressed.connect(this, [this] { NOrecycle(); });
}

// The branches exclude each other, so one event does at most one thing. The tab tests let the left
// shoulder work only from the jars and the right one only from the furniture.
void Inventory::input(const InputEvent& ev) {
    if (!is_visible()) return;
    // Checked first in each branch, so the event is never asked about an action the input map does
    // not have.
    auto mapped = [](const char* action) { return InputMap::singleton().has_action(action); };
    if (mapped("padB") && ev.is_action_released("padB")) {
        _CloseButton_pressed();
    } else if (mapped("padL") && ev.is_action_pressed("padL") && currenttab == "bugjars") {
        _on_furnituretab_pressed();
    } else if (mapped("padR") && ev.is_action_pressed("padR") && currenttab == "furniture") {
        _on_bugjartab_pressed();
    } else if (mapped("padX") && ev.is_action_released("padX") && currenttab == "furniture" && !displayedinv.empty()) {
        // The slot with the focus asks its question exactly as if its trash can had been pressed,
        // so the tutorial rule and the open popup are respected here too.
        for (auto& s : slots_)
            if (s && s->has_focus()) s->_on_recycle_pressed();
    }
}

// Changes only the alpha: at 0 the panel still counts as visible and still takes input, so showing
// and hiding is left to the callers.
void Inventory::fade(double to, double seconds) { create_tween(this)->tween_property(this, "modulate:a", to, seconds); }

// Opens the panel from its first page. A call while it is already open returns at once, so the
// player's page and tab are not reset.
void Inventory::activateinventory() {
    if (is_visible()) return;
    GameState& gs = gamestate();
    // _CloseButton_pressed looks for this exact value before it gives the state back to "game".
    gs.gamestatus = "inventory";
    const bool editing = gs.editoron;
    if (auto* sp = get_node_as<Control>("spacer")) sp->set_custom_minimum_size({editing ? 10.0 : 115.0, 0});
    if (auto* p = get_node_as<Control>("%InvPanel")) p->set_position({editing ? 10.0 : 115.0, 8});
    // It opens on the object tab, also after a jar was taken out of the jar tab.
    _on_furnituretab_pressed();
    if (auto* sc = get_node_as<ScrollContainer>("%ScrollContainer")) sc->set_v_scroll(0);
    // Shown only after the tab was chosen: the tab switch hides the page row while the panel is
    // invisible, and populateslots below decides about that row once the stacks are counted.
    show();
    fade(1.0, 0.3);
    filter = "none";
    if (auto* none = get_node_as<CanvasItem>("%InvPanel/Margins/VBox/Filtermenu/none")) none->set_self_modulate(kHover);
    currentpage = 1;
    populateslots();
    gs.disableUI(false);
}

// Brings a unit's colours into one stored form: colour values become hex text, and `masknb` is
// counted afresh from the second and third masks. It edits the dictionary in place, so inventory
// and listing agree and removeunit can compare them for equality. A dictionary without "mask3" is
// left as it is.
void Inventory::normalise(Dictionary& coldata) {
    if (!coldata.has("mask3")) return;
    for (const char* k : {"mask1", "mask2", "mask3"}) {
        const Variant& v = coldata[k];
        if (v.is_color()) coldata[k] = v.as_color().to_hex(true);
    }
    const std::string c2 = FurnitureObject::colortext(coldata["mask2"]), c3 = FurnitureObject::colortext(coldata["mask3"]);
    coldata["masknb"] = static_cast<int64_t>(FurnitureObject::maskcount(c2, c3));
}

// Rebuilds the whole listing from gamestate.inventory: jars are set aside, colourable units get
// one entry each, and plain units are stacked by type. It then fixes the page range, refills the
// jar tab and ends in showpage. It is run again after each change of page, filter or contents.
void Inventory::populateslots() {
    GameState& gs = gamestate();
    displayedinv.clear();
    insects = Array();
    // Taken by reference because the loop also repairs and normalises the stored units themselves.
    for (Variant& unit : gs.inventory) {
        // A malformed entry is not shown, but it stays in the inventory.
        if (!unit.is_array() || unit.as_array().empty()) continue;
        const std::string type = unit[0].as_string();
        if (isjar(type)) {
            insects.push_back(unit);
            continue;
        }
        const Dictionary item = gs.getItemData(type);
        if (colourable(item)) {
            Array& pair = unit.arr();
            // A colourable unit without a colour dictionary gets an empty one: [type] becomes
            // [type, {}]. removeunit passes over coloured units that have no dictionary, so
            // without this the piece would be listed but could not be taken out.
            if (pair.size() < 2 || !pair[1].is_dict()) {
                if (pair.size() < 2) pair.push_back(Dictionary());
                else pair[1] = Dictionary();
            }
            normalise(pair[1].dict());
            // Copied after normalise, so the entry equals the stored dictionary.
            displayedinv.push_back({type, pair[1].as_dict(), 1});
            continue;
        }
        // Three plain units of one type end up as one entry with a count of 3.
        auto stack = std::find_if(displayedinv.begin(), displayedinv.end(),
                                  [&](const Entry& e) { return e.type == type && e.coldata.empty() && !colourable(gs.getItemData(e.type)); });
        if (stack != displayedinv.end()) ++stack->count;
        else displayedinv.push_back({type, {}, 1});
    }
    // More stacks than slots page through the listing.
    totalpages = std::max(1, static_cast<int>((displayedinv.size() + maxperpage - 1) / maxperpage));
    // When the last entry of page 3 is thrown away and two pages remain, the panel steps back to
    // page 2 instead of showing an empty one.
    currentpage = std::clamp(currentpage, 1, totalpages);
    if (auto* row = get_node_as<CanvasItem>("%InvPanel/Margins/VBox/BottomMenu/pages")) row->set_visible(totalpages > 1);
    if (auto* l = get_node_as<Label>("%InvPanel/Margins/VBox/BottomMenu/pages/pagenb"))
        l->set_text(translations().tr("inv-page") + " " + std::to_string(currentpage) + "/" + std::to_string(totalpages));

    // The jar tab: the zones' jars in order, the later ones once their zone is known.
    std::vector<std::string> kinds(kJarTypes, kJarTypes + 4);
    // The position in `kinds` is the slot's position. The pairs are appended, so with "mangrove"
    // known and "billabong" not, the cicadajar takes the fifth slot.
    if (array_has(gs.tech, Variant("billabong"))) kinds.insert(kinds.end(), {"cricketjar", "stickbugjar"});
    if (array_has(gs.tech, Variant("mangrove"))) kinds.insert(kinds.end(), {"cicadajar", "jewelbugjar"});
    for (size_t i = 0; i < jarslots_.size() && i < 8; ++i) {
        ObjectPanel* slot = jarslots_[i].get();
        if (!slot) continue;
        if (i < kinds.size()) {
            slot->set_name(kinds[i]);
            const Dictionary item = gs.getItemData(kinds[i]);
            // Starts at 0; the loop over `insects` below counts the jars in.
            slot->setdata(item["objtex"].as_string(), 0, item["objscene"].as_string(), kinds[i], 0, {});
        } else {
            slot->set_name("unknownjar" + std::to_string(i));
            slot->setdata("Wetlands/Insects/unknownjar.png", 0, "", "unknownjar", 0, {});
            // setdata treats any slot with a picture as holding an object, so that is undone
            // afterwards: with `hasobject` false, neither press nor hover does anything.
            slot->set_disabled(true);
            slot->hasobject = false;
            if (auto* lock = slot->get_node_as<CanvasItem>("lock")) lock->show();
            if (auto* a = slot->get_node_as<CanvasItem>("amount")) a->hide();
        }
    }
    // Each unit raises the first slot of its type by one, and updatequantity enables the slot when
    // the count leaves 0. A jar whose type is not listed yet finds no slot and is not counted,
    // though it stays in the inventory.
    for (const Variant& jar : insects) {
        for (auto& ref : jarslots_) {
            ObjectPanel* slot = ref.get();
            if (slot && slot->objecttype == jar[0].as_string()) {
                ++slot->quantity;
                slot->updatequantity();
                break;
            }
        }
    }
    if (jarslots_.size() > 8 && jarslots_[8]) {
        ObjectPanel* ff = jarslots_[8].get();
        if (array_has(gs.tech, Variant("fireflies"))) ff->fireflyjar();
        else ff->setdata("", 0, "", "", 0, {});
    }
    showpage();
}

// Copies the current page into the slots. It needs populateslots to have run first, which keeps
// currentpage at 1 or more; on page 2 the first slot shows displayedinv[maxperpage].
void Inventory::showpage() {
    GameState& gs = gamestate();
    const size_t first = static_cast<size_t>((currentpage - 1) * maxperpage);
    for (size_t i = 0; i < slots_.size(); ++i) {
        ObjectPanel* slot = slots_[i].get();
        if (!slot) continue;
        const size_t at = first + i;
        if (at >= displayedinv.size()) {
            // Slots past the end are emptied explicitly, or they would keep the object of the page
            // shown before.
            slot->setdata("", 0, "", "", 0, {});
            continue;
        }
        const Entry& e = displayedinv[at];
        const Dictionary item = gs.getItemData(e.type);
        Dictionary data;
        // The key is present only for colourable items, and removeunit takes its presence as the
        // sign to compare colours rather than the type alone.
        if (colourable(item)) data["data"] = e.coldata;
        if (item.has("singleprod")) data["singleprod"] = static_cast<int64_t>(0);
        if (item.has("reputation")) data["reputation"] = item["reputation"];
        slot->setdata(item["objtex"].as_string(), static_cast<int>(at), item["objscene"].as_string(), e.type, e.count, data);
        // setdata leaves both signs alone when it fills a slot, so they are set for each object,
        // also to off.
        slot->displayfrog(item["frogs"].as_bool());
        slot->displaycolors(colourable(item));
    }
}

// Gives the highest number in the list plus one, so gaps are not filled: with "H3" and "H7" the
// next at home is "H8". Other zones get the letter W, and an empty list starts at 1.
std::string Inventory::allocateID(const Array& list, const std::string& zone) {
    int64_t top = 0;
    for (const Variant& r : list) {
        const Variant& id = r["ID"];
        const std::string text = id.is_string() ? id.as_string() : id.to_string();
        if (text.size() < 2) continue;
        char* end = nullptr;
        const long long n = std::strtoll(text.c_str() + 1, &end, 10);
        // Counts an ID only if everything after its first character is a number; "H7b" is ignored.
        if (end && *end == '\0') top = std::max<int64_t>(top, n);
    }
    return (zone == "home" ? "H" : "W") + std::to_string(top + 1);
}

// Takes out one unit, the first that matches, and tells whether there was one. Plain units of a
// type are interchangeable, so the type is enough; a coloured unit must have exactly the slot's
// colour dictionary, or a piece of another colour would be lost.
bool Inventory::removeunit(const std::string& type, const Dictionary& slotdata) {
    Array& inv = gamestate().inventory;
    const bool coloured = slotdata.has("data");
    for (auto it = inv.begin(); it != inv.end(); ++it) {
        if (!it->is_array() || it->as_array().empty() || (*it)[0].as_string() != type) continue;
        if (coloured) {
            // A unit without a second element is treated as null here and passed over.
            const Variant& mine = it->as_array().size() > 1 ? (*it)[1] : Variant();
            if (!mine.is_dict() || mine.as_dict() != slotdata["data"].as_dict()) continue;
        }
        inv.erase(it);
        // Leaves right after erasing, because the iterator is no longer valid.
        return true;
    }
    return false;
}

// Takes the pressed object out into the zone: it makes the piece, writes its zone record, removes
// the unit, saves, and then gives way to edit mode. The slot's index is not used; the unit is
// found by its type and data. If nothing was made, the panel fades back in and the inventory is
// unchanged.
void Inventory::dragobject(const std::string& scene, const std::string& type, int, const Dictionary& data) {
    GameState& gs = gamestate();
    if (gs.satchelversion && array_has(gs.tutorial, Variant("minituto-invopened"))) {
        // The mini tutorial places the bath itself.
        for (auto it = gs.inventory.begin(); it != gs.inventory.end(); ++it)
            if (it->is_array() && !it->as_array().empty() && (*it)[0].as_string() == "bath") {
                gs.inventory.erase(it);
                break;
            }
        // Removing the mark makes this branch run only once; later presses take the normal way.
        array_erase(gs.tutorial, Variant("minituto-invopened"));
        _CloseButton_pressed();
        return;
    }
    auto* popup = get_node_as<CanvasItem>("%Popup");
    // Refused while the throw-away question is open, while the panel is hidden, for an object
    // without a scene, and when the signal arrives again before this call has ended.
    if ((popup && popup->is_visible()) || !is_visible() || spawning || scene.empty()) return;
    spawning = true;
    fade(0.0, 0.2);
    SceneTree* tree = get_tree();
    Node* layer = tree ? tree->get_node("Game/Level/YSort/Furniture") : nullptr;
    auto* cam = Camera2D::get_current(tree);
    const double zoom = cam ? cam->get_zoom().x : 1.0;
    const Vector2 topleft = cam ? cam->get_view_rect().position : Vector2();
    Vector2 button;
    if (auto* inv = tree ? tree->get_node_as<Control>("Game/UI/%InvButton") : nullptr) button = inv->get_position();
    // Turns the button's screen position into a world point, then moves 100 world units to the
    // right. With the view's corner at (1000, 500), the button at (40, 600) and zoom 2, the origin
    // is (1120, 800).
    const Vector2 origin = topleft + button / zoom + Vector2(100, 0);
    Node* made = nullptr;
    if (isjar(type)) {
        // takeoutjar removes the jar from the inventory, lists it and saves, so the record and
        // removal of the other branch must not be repeated for jars.
        made = takeoutjar(type, origin);
    } else if (layer && SceneRegistry::has(scene)) {
        std::unique_ptr<Node> obj = SceneRegistry::make(scene);
        // Read before the object is moved into the layer. If the scene is no placeable, `made`
        // stays null, the object is dropped and the panel comes back below.
        auto* piece = dynamic_cast<IPlaceable*>(obj.get());
        if (piece) {
            // Type and zone are set before the piece enters the tree, so they are already there
            // when it does.
            piece->objecttype = type;
            piece->zone = gs.location;
            made = layer->add_child(std::move(obj));
            piece->spawnVFX(origin, origin + Vector2(200, 0));
            piece->setdata(data);
            piece->objectselected();
            // Its record first, then the unit out: a save in between never loses the piece.
            if (Array* list = gs.zonerecords(gs.location)) {
                Dictionary objdata;
                objdata["state"] = piece->state;
                // Only the colours go into the record; the slot's other keys, "singleprod" and
                // "reputation", stay behind.
                objdata["data"] = data.has("data") ? data["data"] : Variant(Dictionary());
                Dictionary record;
                record["type"] = type;
                record["position"] = dynamic_cast<Node2D*>(made) ? dynamic_cast<Node2D*>(made)->get_position() : Vector2();
                // Computed before the record joins the list, then given to the piece as well, so
                // the node and its record can be matched.
                record["ID"] = allocateID(*list, gs.location);
                record["objdata"] = objdata;
                piece->ID = record["ID"].as_string();
                list->push_back(record);
            }
            removeunit(type, data);
            gs.savegame();
        }
    } else {
        print_line("inventory: no scene " + scene + " for " + type);
    }
    // Undoes the fade and clears `spawning`; otherwise the panel would stay transparent and refuse
    // every later press.
    if (!made) {
        spawning = false;
        fade(1.0, 0.1);
        return;
    }
    // With a gamepad the piece follows at once; otherwise the action panel is opened for it.
    if (auto* p = dynamic_cast<IPlaceable*>(made); p && gs.joypadon) p->dragging = true;
    else gs.openactionpanel.emit();
    gs.enableUI();
    gs.editorON.emit();
    gs.gamestatus = "game";
    spawning = false;
    hide();
    start(pickup(Ref<Node>(made)));
}

// Waits half a second before switching the mover on, a little longer than a jar's flight of 0.4 s.
// The reference is passed by value so that it lives as long as the coroutine, and it is tested
// after the wait in case the piece has gone by then.
Task Inventory::pickup(Ref<Node> obj) {
    co_await wait(0.5);
    if (obj) parts::switchmover(obj->get_node("objectmover"), true);
}

// Remembers the object and asks. A second request while the question is open is ignored, so the
// answer applies to the object that was asked about.
void Inventory::recycleobject(const std::string& type, const Dictionary& data) {
    auto* popup = get_node_as<CanvasItem>("%Popup");
    if ((popup && popup->is_visible()) || type.empty()) return;
    objecttorecycle = Array{type, data};
    if (popup) popup->show();
}

// Carries out the removal that recycleobject stored. Type and data are copied out before the store
// is cleared, and an empty store means nothing was asked, so a repeated press does nothing.
void Inventory::OKrecycle() {
    if (objecttorecycle.size() < 2) return;
    const std::string type = objecttorecycle[0].as_string();
    const Dictionary data = objecttorecycle[1].as_dict();
    objecttorecycle = Array();
    if (removeunit(type, data)) {
        if (data.has("data")) audioengine().play("eraseitem");
        // Refills from the shortened inventory: a stack of 3 now shows 2, and the page is pulled
        // back if it no longer exists.
        populateslots();
    }
    gamestate().savegame();
    if (auto* popup = get_node_as<CanvasItem>("%Popup")) popup->hide();
}

// Forgets the stored object, so a later OKrecycle has nothing to remove.
void Inventory::NOrecycle() {
    objecttorecycle = Array();
    if (auto* popup = get_node_as<CanvasItem>("%Popup")) popup->hide();
}

void Inventory::_CloseButton_pressed() {
    GameState& gs = gamestate();
    if (is_visible()) audioengine().play("closepanel");
    if (auto* popup = get_node_as<CanvasItem>("%Popup")) popup->hide();
    if (gs.joypadon) {
        gs.closeactionpanel.emit(false);
        gs.padcursorON.emit();
    }
    // The state goes back to "game" only if no other panel is open and it is still "inventory", so
    // a state set by something else is not overwritten.
    if (!gs.panelopen() && gs.gamestatus == "inventory") {
        gs.gamestatus = "game";
        gs.enableUI();
    }
    // Hidden before the tab is switched back, so the switch leaves the page row hidden as well.
    hide();
    set_modulate(Color(1, 1, 1, 0));
    _on_furnituretab_pressed();
    displayedinv.clear();
    insects = Array();
    for (auto& s : slots_)
        if (s) s->setdata("", 0, "", "", 0, {});
    array_erase(gs.tutorial, Variant("minituto-invopened"));
}

// Besides answering its tab, this sets the starting view when the panel opens and closes, which is
// why the page row also depends on the panel being visible.
void Inventory::_on_furnituretab_pressed() {
    if (auto* c = get_node_as<CanvasItem>("%ScrollContainer")) c->show();
    if (auto* c = get_node_as<CanvasItem>("%Bugjarpanel")) c->hide();
    if (auto* c = get_node_as<CanvasItem>("%InvPanel/Margins/VBox/Filtermenu")) c->show();
    if (auto* t = get_node_as<CanvasItem>("%furnituretab")) t->set_self_modulate(Color(1, 1, 1, 1));
    if (auto* t = get_node_as<CanvasItem>("%bugjartab")) t->set_self_modulate(kDimmed);
    if (auto* row = get_node_as<CanvasItem>("%InvPanel/Margins/VBox/BottomMenu/pages")) row->set_visible(totalpages > 1 && is_visible());
    currenttab = "furniture";
}

// The jars fit into nine fixed slots, so the filters and the page row are hidden along with the
// furniture list.
void Inventory::_on_bugjartab_pressed() {
    if (auto* c = get_node_as<CanvasItem>("%ScrollContainer")) c->hide();
    if (auto* c = get_node_as<CanvasItem>("%Bugjarpanel")) c->show();
    if (auto* c = get_node_as<CanvasItem>("%InvPanel/Margins/VBox/Filtermenu")) c->hide();
    if (auto* row = get_node_as<CanvasItem>("%InvPanel/Margins/VBox/BottomMenu/pages")) row->hide();
    if (auto* t = get_node_as<CanvasItem>("%furnituretab")) t->set_self_modulate(kDimmed);
    if (auto* t = get_node_as<CanvasItem>("%bugjartab")) t->set_self_modulate(Color(1, 1, 1, 1));
    currenttab = "bugjars";
}

void Inventory::filter_pressed(const std::string& keyword) {
    audioengine().play("clickmain");
    // Every button in the row is coloured again, so the highlight moves to the one whose node name
    // is the keyword.
    if (Node* row = get_node("%InvPanel/Margins/VBox/Filtermenu"))
        for (Node* b : row->get_children())
            if (auto* c = dynamic_cast<CanvasItem*>(b)) c->set_self_modulate(b->name() == keyword ? kHover : Color(1, 1, 1, 1));
    filter = keyword;
    populateslots();
}

// The sound plays even on the first page, where nothing else happens. It goes through
// populateslots and not just showpage, because the page number is written there.
void Inventory::pageless() {
    audioengine().play("turnpage");
    if (currentpage <= 1) return;
    --currentpage;
    populateslots();
}

// The limit is the page count from the latest populateslots.
void Inventory::pagemore() {
    audioengine().play("turnpage");
    if (currentpage >= totalpages) return;
    ++currentpage;
    populateslots();
}

// Registers two scenes: the single slot, which ready instantiates for each place in the grids, and
// the panel around them. Nodes marked unique are the ones the code reaches with "%".
void Inventory::register_scene() {
    SceneRegistry::add(slotscene, slotspec());
    auto pagebutton = [](const char* name, const char* text) {
        return std::move(node<Button>(name).unique().set([text](Button& b) { paperbutton(b, text, 20, {44, 34}); }));
    };
    auto confirm = [](const char* name, const char* key, const char* fillc, const char* edge) {
        return std::move(node<Button>(name).unique().set([=](Button& b) { paperbutton(b, translations().tr(key), 18, {120, 42}, fillc, edge); }));
    };
    SceneRegistry::add(
        scene,
        node<Inventory>("Inventory").children(
            node<Control>("spacer").set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); }),
            node<PanelContainer>("InvPanel").unique().set([](PanelContainer& p) {
                p.set_style(StyleBox::nine_patch(Texture::load("UI/editor/infopanel.png"), 24, 24, 24, 24));
                // Only a starting place: activateinventory sets the position at each opening,
                // further left in edit mode.
                p.set_position({115, 8});
                p.set_size({500, 704});
                p.set_mouse_filter(MouseFilter::Stop);
            }).children(node<MarginContainer>("Margins").set([](MarginContainer& m) {
                m.set_margins(18, 14, 18, 14);
            }).children(node<VBoxContainer>("VBox").set([](VBoxContainer& v) { v.set_separation(8); }).children(
                node<HBoxContainer>("Tabs").set([](HBoxContainer& h) { h.set_separation(8); }).children(
                    tabbutton("furnituretab", "inv-furniture"), tabbutton("bugjartab", "inv-bugjars"),
                    node<Control>("gap").set([](Control& c) { c.set_h_size_flags(SIZE_EXPAND_FILL); }),
                    editorbutton("CloseButton", "close", 40)),
                node<HBoxContainer>("Filtermenu").set([](HBoxContainer& h) { h.set_separation(6); }).children(
                    filterbutton("none", "inv-filter-all"), filterbutton("frogs", "inv-filter-frogs"),
                    filterbutton("colors", "inv-filter-colors")),
                node<ScrollContainer>("ScrollContainer").unique().set([](ScrollContainer& s) {
                    // Five slots of 80 with four gaps of 7 take 428 of the 460 width, and six rows
                    // with gaps of 8 take 520 of the 522 height; further rows scroll.
                    s.set_custom_minimum_size({460, 522});
                    s.set_v_size_flags(SIZE_EXPAND_FILL);
                }).children(node<GridContainer>("InvGrid").unique().set([](GridContainer& g) {
                    g.set_columns(5);
                    g.set_h_separation(7);
                    g.set_v_separation(8);
                })),
                node<Control>("Bugjarpanel").unique().set([](Control& c) {
                    c.set_custom_minimum_size({460, 300});
                    c.hide();
                }).children(node<GridContainer>("Bugjars").unique().set([](GridContainer& g) {
                    // Nine slots make three rows: 288 wide and 272 high, which fits the 460 by 300
                    // area from the position given below.
                    g.set_columns(3);
                    g.set_h_separation(24);
                    g.set_v_separation(16);
                    g.set_position({100, 20});
                })),
                node<HBoxContainer>("BottomMenu").set([](HBoxContainer& h) { h.set_alignment(BoxAlign::Center); }).children(
                    node<HBoxContainer>("pages").set([](HBoxContainer& h) {
                        h.set_separation(12);
                        // Hidden until populateslots counts more than one page.
                        h.hide();
                    }).children(pagebutton("pageless", "<"),
                                node<Label>("pagenb").set([](Label& l) {
                                    l.set_font_size(17);
                                    l.set_font_color(kInk);
                                    l.set_custom_minimum_size({120, 34});
                                    l.set_h_align(TextAlign::Center);
                                    l.set_v_align(VAlign::Center);
                                }),
                                pagebutton("pagemore", ">")))))),
            node<PanelContainer>("Popup").unique().set([](PanelContainer& p) {
                p.set_style(StyleBox::nine_patch(Texture::load("UI/editor/infopanel.png"), 24, 24, 24, 24));
                p.set_position({440, 270});
                p.set_size({400, 170});
                // Whether this popup is visible is itself the sign that a question is open:
                // dragobject and recycleobject test it and refuse until OK, NO or closing the
                // panel hides it.
                p.hide();
            }).children(node<MarginContainer>("Margins").set([](MarginContainer& m) { m.set_margins(24, 20, 24, 20); })
                            .children(node<VBoxContainer>("VBox").set([](VBoxContainer& v) { v.set_separation(16); }).children(
                                node<Label>("text").set([](Label& l) {
                                    l.set_text(translations().tr("inv-recycle"));
                                    l.set_font_size(18);
                                    l.set_font_color(kInk);
                                    l.set_autowrap(true);
                                    l.set_h_align(TextAlign::Center);
                                }),
                                node<HBoxContainer>("buttons").set([](HBoxContainer& h) {
                                    h.set_separation(24);
                                    h.set_alignment(BoxAlign::Center);
                                }).children(confirm("NOButton", "inv-keep", "#FBF3E4", "#C9A97A"),
                                            confirm("OKButton", "inv-throwaway", "#F6C85F", "#C99A2E")))))));
}

}  // namespace miravel
