/*
 * Runs one tutorial page at a time, from request to clean-up. displaythetuto() starts the
 * display() coroutine, which prepares the world, walks or moves the camera where a page needs it,
 * works out a screen point and has place() put the page's bubble there. The page's button then
 * leads to closetuto_pressed(), or to menupressed() and the press() coroutine, which carries out
 * the action. Both ways end by emitting tutofinished, and finishtuto(), connected to that signal
 * in ready(), hides everything again. Scene nodes are looked up by name on each use, and a failed
 * lookup skips that step or falls back to a default point.
 */
#include "game/hud/MiniTutorial.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Translation.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Particles.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/core/GameCamera.h"
#include "game/core/HostContracts.h"
#include "game/core/Placeable.h"
#include "game/core/Selectable.h"
#include "game/hud/HUD.h"
#include "game/hud/HudStyle.h"
#include "game/hud/NoticeStyle.h"
#include "game/zones/Insect.h"

namespace miravel {

namespace {

// Each entry is a node name under "content", the tail of the text key "minituto-<name>" and the
// input to closer(). An entry added here gets its bubble from register_scene() and is hidden by
// finishtuto() with no further change, but display() still needs a branch to give it a position.
const char* const kBubbles[] = {"shop",    "inventory", "frog",    "journal", "editor",
                                "camera",  "vurezado",  "plants",  "insects", "harvest",
                                "kitchen", "sale",      "shack",   "sleep",   "achievement"};
// Unique names shared by the tutorial's own action buttons and the HUD's real ones; enable()
// relies on the two matching to lay one over the other.
const char* const kButtons[] = {"TravButton", "CamButton", "AlbButton", "FrogButton", "InvButton", "EditorButton"};

// What closes each bubble: its own button's action ("" for none: an action-list button, the
// insect or the berry closes it), or "close" for the plain close button.
const char* closer(const std::string& bubble) {
    if (bubble == "shop" || bubble == "sale") return "shop";
    if (bubble == "kitchen") return "kitchen";
    if (bubble == "shack") return "shack";
    if (bubble == "sleep") return "sleep";
    if (bubble == "achievement") return "achievement";
    // The frog page asks for no action, so its button only dismisses the bubble.
    if (bubble == "frog") return "close";
    return "";
}

GameState& gs() { return gamestate(); }

// A new home object the page stands in the world, as if placed: its record, then its object.
void placehome(const std::string& type, Vector2 at, mv::Dictionary objdata) {
    // The ID is worked out before the push, from the records already there. The record goes in
    // before the spawn because the spawn is handed the objdata held inside the stored record, not
    // the argument, which has been moved from.
    GameState& g = gs();
    const std::string id = MiniTutorial::allocateID(g.homeobj);
    g.homeobj.push_back(mv::Dictionary{{"type", type}, {"position", at}, {"ID", id}, {"objdata", std::move(objdata)}});
    g.spawn(type, at, id, g.homeobj.back()["objdata"].dict());
}

}  // namespace

const std::vector<std::string>& MiniTutorial::pages() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> all = {"shop",    "inventory", "editor", "frog",  "camera",
                                                 "journal", "plants",    "insects", "harvest", "kitchen",
                                                 "sale",    "theshack",  "sleep",  "achievement", "vurezado"};
    return all;
}

// Page and bubble names agree except for one: "theshack" gives "shack", while "shack" itself is
// refused and gives "". An empty result is how displaythetuto() recognises an unknown page.
std::string MiniTutorial::bubbleof(const std::string& page) {
    if (page == "theshack") return "shack";
    for (const char* b : kBubbles)
        if (page == b && page != "shack") return page;
    return "";
}

MiniTutorial::MiniTutorial(std::string name) : mv::Control(std::move(name)) {}

// Gives the next free ID by taking the highest number in use and adding one, so gaps are not
// refilled. With "H3" and "H10" the result is "H11"; an empty list gives "H0", because the search
// starts from -1.
std::string MiniTutorial::allocateID(const Array& objarray) {
    int64_t top = -1;
    for (const Variant& rec : objarray) {
        if (!rec.is_dict() || !rec.has("ID")) continue;
        const std::string id = rec["ID"].to_string();
        // A lone letter has no number after it. The first character is skipped whatever it is, so
        // "B7" counts as 7 too.
        if (id.size() < 2) continue;
        char* end = nullptr;
        const long long n = std::strtoll(id.c_str() + 1, &end, 10);
        // strtoll leaves end at its starting point when it reads no digits, so an ID such as
        // "Habc" is passed over instead of counting as 0.
        if (end != id.c_str() + 1) top = std::max<int64_t>(top, n);
    }
    return "H" + std::to_string(top + 1);
}

// The nodes are built with the action buttons visible and enabled, so finishtuto() is called once
// directly to reach the resting state, and from then on through the signal.
void MiniTutorial::ready() {
    hide();
    gs().tutofinished.connect(this, [this] { finishtuto(); });
    finishtuto();
    _on_viewport_resized();
}

void MiniTutorial::process(double) {
    const Vector2 w = get_viewport_size();
    // Compared each frame, so the rescale runs only when the size changes. window_ starts at (-1,
    // -1), which makes the first frame count as a change.
    if (w != window_) {
        window_ = w;
        _on_viewport_resized();
    }
}

// Only "content", which holds the bubbles, is scaled. The action buttons sit outside it because
// enable() gives them the screen position and size of the HUD's buttons directly.
void MiniTutorial::_on_viewport_resized() {
    if (auto* content = dynamic_cast<mv::Control*>(get_node("content"))) content->set_scale(gs().getstretchvec());
}

// ---------------------------------------------------------------- showing a page

void MiniTutorial::displaythetuto(const std::string& tutoname) {
    // An unknown page still emits tutofinished, so whoever waits for the page to close carries on
    // instead of waiting for a bubble that never appears.
    if (bubbleof(tutoname).empty()) {
        mv::print_line("satcheltutorial: no page \"" + tutoname + "\"; taken as read");
        gs().tutofinished.emit();
        return;
    }
    start(display(tutoname));
}

// Looks inside the level's YSort for a child with "Utilities" in its name (the last one if there
// are several), then returns that node's first child whose name contains part, ignoring case. Null
// means there is no level, no such group or no match.
mv::Node* MiniTutorial::building(const char* part) const {
    mv::SceneTree* tree = get_tree();
    mv::Node* ysort = tree ? tree->get_node("Game/Level/YSort") : nullptr;
    if (!ysort) return nullptr;
    mv::Node* utilities = nullptr;
    for (mv::Node* c : ysort->get_children())
        if (c->name().find("Utilities") != std::string::npos) utilities = c;
    if (!utilities) return nullptr;
    // "Shack" finds the zone's shack whatever it is called ("Wetlandshack").
    auto lower = [](std::string t) {
        // The cast to unsigned char matters: std::tolower is undefined for negative values, which
        // a plain char can hold for non-ASCII bytes.
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        return t;
    };
    const std::string want = lower(part);
    for (mv::Node* c : utilities->get_children())
        if (lower(c->name()).find(want) != std::string::npos) return c;
    return nullptr;
}

// Turns a world node's position into window coordinates through the current camera, or returns the
// raw position when there is no camera. A null or non-2D node gives the zero vector, so a caller's
// offset is then measured from the window's top-left corner.
Vector2 MiniTutorial::screenof(const mv::Node* world) const {
    auto* at = dynamic_cast<const mv::Node2D*>(world);
    if (!at) return {};
    auto* cam = mv::Camera2D::get_current(get_tree());
    return cam ? cam->world_to_screen(at->get_global_position()) : at->get_global_position();
}

// fx and fy are fractions of the HUD button's screen rectangle: (1, 0.5) is the middle of its
// right edge and (0.5, 1) the middle of its bottom edge. A 64 by 64 button at (10, 100) with (1,
// 0.5) gives (74, 132). A missing button gives the zero vector.
Vector2 MiniTutorial::hudbutton(const char* unique, double fx, double fy) const {
    mv::SceneTree* tree = get_tree();
    mv::Node* hud = tree ? tree->get_node("Game/UI") : nullptr;
    auto* b = hud ? dynamic_cast<mv::Control*>(hud->get_node(std::string("%") + unique)) : nullptr;
    if (!b) return {};
    const mv::Rect2 r = b->get_screen_rect();
    return r.position + Vector2(r.size.x * fx, r.size.y * fy);
}

// Only sends the walk request and returns; it does not wait for the arrival. That is why display()
// follows it with a short pause and waitcamera().
mv::Task MiniTutorial::walkto(const char* part) {
    mv::Node* b = building(part);
    if (!b) {
        mv::print_line(std::string("satcheltutorial: no ") + part + " among the zone's buildings");
        co_return;
    }
    auto* spot = dynamic_cast<mv::Node2D*>(b->get_node("walktopos"));
    auto* at = dynamic_cast<mv::Node2D*>(b);
    // The building's own "walktopos" marker is preferred; without it the target is 60 units below
    // the building's origin.
    gs().walktoobject.emit(spot ? spot->get_global_position() : at ? at->get_global_position() + Vector2(0, 60) : Vector2());
    co_return;
}

mv::Task MiniTutorial::waitcamera() {
    mv::SceneTree* tree = get_tree();
    auto* cam = tree ? dynamic_cast<GameCamera*>(tree->get_node("Game/Camera")) : nullptr;
    // Waits for camstable only while the camera is adjusting. With a camera already at rest the
    // signal may not come, and the page would hang here. The callers pause first so that an
    // adjustment set off by the walk has time to begin.
    if (cam && cam->adjusting) co_await mv::until(gs().camstable);
}

// Wakes one of the tutorial's own action buttons; finishtuto() puts it back to sleep. If the HUD
// has no button of that name, this one keeps the place it already had but is still shown.
void MiniTutorial::enable(const char* button) {
    auto* b = dynamic_cast<mv::BaseButton*>(get_node(std::string("%") + button));
    if (!b) return;
    // Over the HUD's own button, so the page points at what the player will use.
    mv::SceneTree* tree = get_tree();
    mv::Node* hud = tree ? tree->get_node("Game/UI") : nullptr;
    if (auto* own = hud ? dynamic_cast<mv::Control*>(hud->get_node(std::string("%") + button)) : nullptr) {
        const mv::Rect2 r = own->get_screen_rect();
        b->set_global_position(r.position);
        b->set_size(r.size);
    }
    b->set_disabled(false);
    b->show();
}

void MiniTutorial::place(const std::string& bubble, Vector2 at) {
    auto* b = dynamic_cast<mv::Control*>(get_node("content/" + bubble));
    if (!b) return;
    const Vector2 window = get_viewport_size();
    // The bubble's pointer tip is its top-left corner; it stays inside the window.
    Vector2 p = at;
    const Vector2 size = b->get_size();
    // The inner max keeps the upper bound at 8 or more when the window is smaller than the bubble,
    // since std::clamp needs low <= high. In a 1000 by 600 window a 380 by 170 bubble asked for at
    // (900, 500) lands at (612, 422).
    p.x = std::clamp(p.x, 8.0, std::max(8.0, window.x - size.x - 8));
    p.y = std::clamp(p.y, 8.0, std::max(8.0, window.y - size.y - 8));
    b->set_global_position(p);
    b->show();
}

// The page name is taken by value because the coroutine outlives the call that started it. The
// control itself stays hidden until the last line, so whatever a branch enables or shows on the
// way appears together with the bubble.
mv::Task MiniTutorial::display(std::string page) {
    GameState& g = gs();
    // Every page begins with edit mode switched off; the insects page turns it on again for
    // itself.
    g.editorOFF.emit();
    const std::string bubble = bubbleof(page);
    currentpage = page;
    Vector2 at;
    if (page == "shop") {
        g.products["jam"] = 0;
        co_await mv::wait(0.5);
        co_await walkto("Shop");
        co_await mv::wait(0.2);
        co_await waitcamera();
        // The position is read only after the camera has settled, because the same building lies
        // at another screen point while the view moves. Without a shop the point is (20, -70),
        // which place() brings to (20, 8).
        at = screenof(building("Shop")) + Vector2(20, -70);
    } else if (page == "inventory") {
        enable("InvButton");
        at = hudbutton("InvButton", 1, 0.5);
    } else if (page == "frog") {
        // The bath is created for this page, then the camera is sent towards it. The one-second
        // pause comes before the search and before screenof(), which depends on where the camera
        // is by then.
        placehome("bath", {1000, 1000}, mv::Dictionary{{"state", "placed"}, {"data", mv::Dictionary()}});
        g.cameramove.emit(CameraMove::to({1050, 900}));
        co_await mv::wait(1.0);
        mv::Node* bath = nullptr;
        if (mv::SceneTree* tree = get_tree())
            for (mv::Node* n : tree->get_nodes_in_group("frogfurniture")) {
                // By its node's name, or by its item where one scene serves every piece.
                auto* item = dynamic_cast<ISpawnable*>(n);
                if (n->name().find("bath") != std::string::npos || (item && item->objecttype == "bath")) bath = n;
            }
        if (bath) {
            // The frog is asked to appear only if the bath has a "Frog" child that implements
            // IFrog; the bubble is placed either way.
            if (auto* frog = dynamic_cast<IFrog*>(bath->get_node("Frog"))) frog->frogspawn();
            at = screenof(bath) + Vector2(30, -30);
        } else {
            mv::print_line("satcheltutorial: no bath to seat the frog on");
            // screenof(nullptr) adds nothing, so this is the centre of the window.
            at = screenof(nullptr) + get_viewport_size() * 0.5;
        }
    } else if (page == "journal") {
        enable("AlbButton");
        at = hudbutton("AlbButton", 1, 0.5);
    } else if (page == "editor" || page == "plants") {
        enable("EditorButton");
        at = hudbutton("EditorButton", 1, 0.5);
    } else if (page == "camera") {
        enable("CamButton");
        at = hudbutton("CamButton", 1, 0.5);
    } else if (page == "vurezado") {
        enable("FrogButton");
        at = hudbutton("FrogButton", 1, 0.5);
    } else if (page == "insects") {
        g.editorON.emit();
        if (auto* left = dynamic_cast<mv::CanvasItem*>(get_node("LeftMenu"))) left->hide();
        // Both records start with watered set to true; the bush also carries 10 in harvesttimer
        // and ripetime where the pond has 0.
        placehome("pond1", {2280, 840},
                  mv::Dictionary{{"state", "placed"}, {"flip", false}, {"watered", true}, {"harvesttimer", 0}, {"ripetime", 0}});
        // The bush stands on the cell beside the pond's, so the pond waters it.
        placehome("berrybush", {2220, 861},
                  mv::Dictionary{{"state", "placed"}, {"flip", false}, {"watered", true}, {"harvesttimer", 10}, {"ripetime", 10}});
        co_await mv::wait(0.5);
        mv::Node* pond = nullptr;
        if (mv::SceneTree* tree = get_tree())
            for (mv::Node* n : tree->get_nodes_in_group("water"))
                if (!pond && n->name().find("pond") != std::string::npos) pond = n;
        // The bubble and the insect picture are both measured from the same pond, so they stay
        // together wherever the camera stands.
        at = screenof(pond) + Vector2(0, -30);
        if (auto* insect = dynamic_cast<mv::Control*>(get_node("%insect"))) {
            insect->set_global_position(screenof(pond) + Vector2(-24, -60));
            insect->show();
        }
    } else if (page == "harvest") {
        if (auto* left = dynamic_cast<mv::CanvasItem*>(get_node("LeftMenu"))) left->show();
        co_await mv::wait(0.5);
        mv::SceneTree* tree = get_tree();
        mv::Node* hud = tree ? tree->get_node("Game/UI") : nullptr;
        auto* zone = hud ? dynamic_cast<mv::Control*>(hud->get_node("%HarvestPanel/HBox/harvestzone")) : nullptr;
        if (zone) {
            const mv::Rect2 r = zone->get_screen_rect();
            // A tenth of the way down the left edge of the harvest zone: a zone 300 high puts the
            // point 30 below its top.
            at = r.position + Vector2(0, r.size.y / 10);
        } else {
            at = get_viewport_size() * 0.5;
        }
        if (auto* berry = dynamic_cast<mv::Control*>(get_node("%berry"))) {
            // Uses the point before place() clamps it, so near a window edge the berry keeps to
            // the harvest zone even if the bubble is pushed aside.
            berry->set_global_position(at + Vector2(-70, 10));
            berry->show();
        }
    } else if (page == "kitchen") {
        co_await walkto("Kitchen");
        co_await mv::wait(0.5);
        co_await waitcamera();
        at = screenof(building("Kitchen")) + Vector2(80, 0);
    } else if (page == "sale") {
        // The sale page needs something to sell, and the shop page sets jam to 0. Three are given
        // only when there are none, so a stock the player already has is left alone.
        if (g.products.get("jam", 0).as_int() == 0) g.products["jam"] = 3;
        co_await walkto("Shop");
        co_await mv::wait(0.5);
        co_await waitcamera();
        at = screenof(building("Shop")) + Vector2(20, -100);
    } else if (page == "theshack") {
        co_await walkto("Shack");
        co_await mv::wait(0.5);
        co_await waitcamera();
        at = screenof(building("Shack")) + Vector2(0, -100);
    } else if (page == "sleep") {
        at = hudbutton("sleepbutton", 0.5, 1);
    } else if (page == "achievement") {
        at = hudbutton("cleobutton", 0.5, 1);
    }
    place(bubble, at);
    // From here the control takes the mouse itself. Doing this last, together with show(), leaves
    // the game clickable while the waits above run; finishtuto() sets the filter back to Ignore.
    set_mouse_filter(mv::MouseFilter::Stop);
    show();
}

// ---------------------------------------------------------------- closing a page

void MiniTutorial::closetuto_pressed() {
    // A hidden control means no page is on show, and an extra tutofinished would tell listeners
    // that a page had closed when none had.
    if (!is_visible()) return;
    gs().tutofinished.emit();
}

void MiniTutorial::menupressed(const std::string& action) {
    // pressing_ is set before the coroutine starts, so a second click during its pauses is dropped
    // instead of running the action and emitting tutofinished twice.
    if (!is_visible() || pressing_) return;
    pressing_ = true;
    start(press(action));
}

// Carries out the action, pauses, then closes the page. A missing HUD or building skips only the
// action, so the page still ends. Actions without a branch, such as "album", "editor" or
// "vurezado", just pause for 0.3 s and close.
mv::Task MiniTutorial::press(std::string action) {
    GameState& g = gs();
    mv::SceneTree* tree = get_tree();
    auto* hud = tree ? dynamic_cast<HUD*>(tree->get_node("Game/UI")) : nullptr;
    auto open = [this](const char* part) {
        // The building is opened through its ISelectable interface, so any class that implements
        // it will do.
        if (auto* s = dynamic_cast<ISelectable*>(building(part))) s->objectselected();
        else mv::print_line(std::string("satcheltutorial: no ") + part + " to open");
    };
    if (action == "camera") {
        if (hud) hud->_on_CamButton_pressed();
    } else if (action == "inventory") {
        g.tutorial.push_back("minituto-invopened");
        if (hud) hud->_onInvButton_pressed();
    } else if (action == "shop") {
        open("Shop");
    } else if (action == "kitchen") {
        open("Kitchen");
    } else if (action == "shack") {
        open("Shack");
    } else if (action == "insect" || action == "berry") {
        // The picture goes and its star burst starts at once; the extra 0.7 s lets the burst be
        // seen, making the page close 1 s after the press instead of 0.3 s.
        if (auto* thing = dynamic_cast<mv::CanvasItem*>(get_node("%" + action))) thing->hide();
        if (auto* vfx = dynamic_cast<mv::Particles*>(get_node("%" + action + "vfx"))) vfx->restart();
        co_await mv::wait(0.7);
    } else if (action == "sleep") {
        g.sleep.emit();
    } else if (action == "achievement") {
        g.closeachievement.emit();
    }
    co_await mv::wait(0.3);
    // Cleared before the signal goes out, so a page opened in answer to it can already take a
    // press.
    pressing_ = false;
    g.tutofinished.emit();
}

// Returns the whole scene to rest without asking which page was open, so it can be called at any
// time and repeated without harm. Any new node that a page shows has to be hidden here as well, or
// it will reappear with the next page.
void MiniTutorial::finishtuto() {
    for (const char* b : kButtons)
        if (auto* button = dynamic_cast<mv::BaseButton*>(get_node(std::string("%") + b))) {
            button->set_disabled(true);
            button->hide();
        }
    hide();
    set_mouse_filter(mv::MouseFilter::Ignore);
    for (const char* b : kBubbles)
        if (auto* bubble = dynamic_cast<mv::CanvasItem*>(get_node(std::string("content/") + b))) bubble->hide();
    for (const char* thing : {"%insect", "%berry"})
        if (auto* t = dynamic_cast<mv::CanvasItem*>(get_node(thing))) t->hide();
    currentpage.clear();
}

// ---------------------------------------------------------------- the scene

void MiniTutorial::register_scene() {
    using namespace mv;
    std::vector<NodeSpec> bubbles;
    for (const char* name : kBubbles) {
        // Captured by value in the handlers below, because they outlive this loop. The name can be
        // captured as a bare pointer, since it points into the static kBubbles table.
        const std::string action = closer(name);
        auto bubble = node<Control>(name).set([](Control& c) {
            // place() uses this size to keep the bubble inside the window, so the pieces below are
            // laid out to fit within it.
            c.set_size({380, 170});
            c.set_mouse_filter(MouseFilter::Ignore);
            c.hide();
        });
        bubble.children(node<TextureRect>("pointer").set([](TextureRect& t) {
                            hudstyle::fitted_picture(t, "UI/minituto/pointer.png", 56);
                            t.set_position({-6, -6});
                        }),
                        node<TextureRect>("bubble").set([](TextureRect& t) {
                            t.set_texture(Texture::load("UI/minituto/bubble.png"));
                            t.set_expand(true);
                            t.set_position({34, 18});
                            t.set_size({340, 150});
                            t.set_mouse_filter(MouseFilter::Ignore);
                        }),
                        node<TextureRect>("guide").set([](TextureRect& t) {
                            hudstyle::fitted_picture(t, "UI/minituto/guide.png", 64);
                            t.set_position({300, 0});
                        }),
                        node<Label>("text").set([name](Label& l) {
                            notice::line(l, 17);
                            l.set_translate(true);
                            // A text key, not the words themselves; set_translate(true) above has
                            // the label look it up.
                            l.set_text(std::string("minituto-") + name);
                            l.set_position({58, 34});
                            l.set_size({236, 80});
                        }));
        // Bubbles with an empty closer get no button of their own, because an action button, the
        // insect or the berry ends the page.
        if (!action.empty()) {
            bubble.children(node<Button>("ok")
                                .set([action](Button& b) {
                                    // The key follows the action and not the bubble, so "shop" and
                                    // "sale" share "minituto-go-shop". The temporary string lives
                                    // until action_button() returns, which is long enough for its
                                    // c_str().
                                    notice::action_button(b, action == "close" ? "minituto-ok" : ("minituto-go-" + action).c_str(), {150, 40});
                                    b.set_position({190, 118});
                                    b.set_focus_mode(FocusMode::All);
                                })
                                .on(&BaseButton::pressed, [action](Button& b) {
                                    // The handler is registered before any instance exists, so it
                                    // finds its tutorial at press time by climbing from the button
                                    // through its parents.
                                    for (Node* n = &b; n; n = n->get_parent())
                                        if (auto* mini = dynamic_cast<MiniTutorial*>(n)) {
                                            if (action == "close") mini->closetuto_pressed();
                                            else mini->menupressed(action);
                                            return;
                                        }
                                }));
        }
        bubbles.push_back(std::move(bubble));
    }
    // Builds a round HUD-style button that reports its action to the enclosing tutorial. The name
    // must equal the HUD's unique name, while the action may differ: "FrogButton" sends
    // "vurezado".
    auto actionbutton = [](const char* name, const char* glyph, const char* action) {
        return node<TextureButton>(name)
            .unique()
            .set([glyph](TextureButton& b) { hudstyle::round_button(b, glyph, 64); })
            .on(&BaseButton::pressed, [action](TextureButton& b) {
                for (Node* n = &b; n; n = n->get_parent())
                    if (auto* mini = dynamic_cast<MiniTutorial*>(n)) {
                        mini->menupressed(action);
                        return;
                    }
            });
    };
    // Returns two sibling nodes, the clickable picture and its particles. They are siblings so
    // that hiding the picture in press() does not hide the burst with it, and the name must equal
    // the action because press() looks up both "%insect" and "%insectvfx" from it.
    auto thing = [](const char* name, const char* picture, const char* action) {
        auto vfx = [name] {
            auto p = makestars(std::string(name) + "vfx");
            p->set_position({32, 32});
            return p;
        };
        return std::vector<NodeSpec>{
            node<TextureButton>(name)
                .unique()
                .set([picture](TextureButton& b) {
                    b.set_normal_texture(Texture::load(picture));
                    b.set_expand(true);
                    b.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                    b.set_size({64, 64});
                    b.hide();
                })
                .on(&BaseButton::pressed, [action](TextureButton& b) {
                    for (Node* n = &b; n; n = n->get_parent())
                        if (auto* mini = dynamic_cast<MiniTutorial*>(n)) {
                            mini->menupressed(action);
                            return;
                        }
                }),
            Spec<Particles>::from_factory(std::string(name) + "vfx", vfx).unique()};
    };
    SceneRegistry::add(
        kSceneKey,
        node<MiniTutorial>("satcheltutorial")
            .set([](MiniTutorial& m) { m.set_anchors_and_offsets_preset(LayoutPreset::FullRect); })
            .children(node<Control>("content")
                          .set([](Control& c) {
                              c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                              c.set_mouse_filter(MouseFilter::Ignore);
                          })
                          .children(std::move(bubbles)),
                      node<Control>("LeftMenu").set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); }),
                      node<Control>("Actionlist")
                          .unique()
                          .set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); })
                          .children(actionbutton("TravButton", "travel", "travel"),
                                    actionbutton("CamButton", "camera", "camera"),
                                    actionbutton("AlbButton", "album", "album"),
                                    actionbutton("FrogButton", "frog", "vurezado"),
                                    actionbutton("InvButton", "inventory", "inventory"),
                                    actionbutton("EditorButton", "blank", "editor").children(
                                        node<TextureRect>("TextureRect").set([](TextureRect& t) {
                                            hudstyle::fitted_picture(t, "Icons/NOshovel.png", 40);
                                            t.set_position({12, 12});
                                        }))),
                      node<Control>("things")
                          .set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); })
                          .children(thing("insect", "UI/minituto/insect.png", "insect")),
                      node<Control>("things2")
                          .set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); })
                          .children(thing("berry", "UI/minituto/berry.png", "berry"))));
}

}  // namespace miravel
