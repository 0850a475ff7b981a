// The HUD's harvest panel: ripe crop lands on stacks of up to 10 units in its zone's column,
// a press stores them; and the flight of a caught insect's jar to the inventory button.
#include "engine/core/AnimationPlayer.h"
#include "engine/core/Tween.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/TextureRect.h"
#include "game/core/NodeLookup.h"
#include "game/core/Visibility.h"
#include "game/hud/HUD.h"
#include "game/hud/HarvestButton.h"

namespace miravel {

namespace {
// These names must match the grids that harvestpanel() builds in the HUD scene, and the strings
// that columnof and zonecolumn return. Renaming a grid means changing all of those places
// together.
constexpr const char* kColumns[] = {"%wetlandgrid", "%billabonggrid", "%mangrovegrid"};
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// A crop that is not listed gives an empty string, which additem takes as "no column" and ignores.
// Names are matched whole, so any unit digit has to be stripped before the call.
std::string HUD::columnof(const std::string& resource) {
    if (resource == "cattails" || resource == "berries" || resource == "reeds") return "%wetlandgrid";
    if (resource == "saltbush" || resource == "niaouli" || resource == "spinifex") return "%billabonggrid";
    if (resource == "nipa" || resource == "rhizophora" || resource == "pandan") return "%mangrovegrid";
    return "";
}

// Every location other than the two tested falls back to the wetland grid, so a new zone shares
// that column until it gets its own branch.
std::string HUD::zonecolumn(const std::string& location) {
    if (location == "billabong") return "%billabonggrid";
    if (location == "mangrove") return "%mangrovegrid";
    return "%wetlandgrid";
}

void HUD::makeharvestbuttons() {
    for (const char* col : kColumns) {
        mv::Node* column = get_node(col);
        if (!column) continue;
        // Each column gets a fixed pool, harvestbutton1 to harvestbutton10, that additem reuses. A
        // second call would add ten more to each column.
        for (int i = 0; i < 10; ++i) column->add_child(HarvestButton::make("harvestbutton" + std::to_string(i + 1)));
    }
}

void HUD::showzonecolumn() {
    const std::string mine = zonecolumn(gamestate().location);
    // The comparison is between a string and a C string, so it compares text. Showing one column
    // hides the other two in the same pass.
    for (const char* col : kColumns) set_node_visible(get_node(col), mine == col);
}

void HUD::additem(const std::string& name_in) {
    std::string name = name_in;
    int units = 1;
    // The digit in the name is the unit count: "reeds3" becomes 3 units of "reeds", and plain
    // "reeds" is 1 unit.
    if (auto at = name.find('2'); at != std::string::npos) {
        units = 2;
        name.erase(at, 1);
    } else if (auto at3 = name.find('3'); at3 != std::string::npos) {
        units = 3;
        name.erase(at3, 1);
    }
    const std::string col = columnof(name);
    mv::Node* column = col.empty() ? nullptr : get_node(col);
    if (!column) return;
    for (mv::Node* n : column->get_children()) {
        auto* b = dynamic_cast<HarvestButton*>(n);
        // A button that is being harvested is passed over, so new crop does not join a stack on
        // its way out.
        if (!b || b->harvesting) continue;
        // The first fitting button in child order wins. With a full reeds stack, a hidden slot and
        // then a reeds stack of 4, the crop opens the hidden slot and never reaches the third.
        if (b->type == name && b->quantity < HarvestButton::kMaxUnits && b->is_visible()) {
            b->updatequantity(units);
            return;
        }
        if (!b->is_visible()) {
            show_picture(b->get_node("icon"), "Wetlands/Objects/Icontextures/" + name + "-small.png", "additem");
            b->type = name;
            // Only the alpha is cleared, before show(), so the new stack does not pop up at full
            // strength and keeps its tint.
            mv::Color m = b->get_modulate();
            m.a = 0.0;
            b->set_modulate(m);
            b->updatequantity(units);
            b->show();
            return;
        }
    }
}

void HUD::HarvestAll_pressed() {
    const GameState& gs = gamestate();
    if (gs.tutorialON && (gs.tutosteps == 26 || gs.tutosteps == 27)) return;
    if (auto* all = part<mv::Control>("%HarvestAll")) all->release_focus();
    mv::Node* column = get_node(zonecolumn(gs.location));
    if (!column) return;
    // Each button is told through its own pressed signal, so what a press does stays defined in
    // one place.
    for (mv::Node* n : column->get_children())
        if (auto* b = dynamic_cast<mv::BaseButton*>(n)) b->emit_pressed();
}

void HUD::joypadharvest() {
    GameState& gs = gamestate();
    if (mv::Node* column = get_node(zonecolumn(gs.location))) {
        for (mv::Node* n : column->get_children()) {
            auto* b = dynamic_cast<HarvestButton*>(n);
            if (b && b->is_visible()) {
                // One press of the pad takes one stack, the first visible one; the break keeps the
                // rest for later presses.
                b->_on_Button_pressed();
                break;
            }
        }
    }
    if (auto* anim = part<mv::AnimationPlayer>("%HarvestPanel/HBox/harvestzone/JoypadUI/Anim")) anim->play("pulse");
    if (gs.tutorialON && gs.tutosteps == 26) gs.tutosteps = 27;
}

void HUD::openharvestmenu() {
    GameState& gs = gamestate();
    set_node_visible(get_node("%HarvestPanel"), true);
    showzonecolumn();
    set_node_visible(get_node("%BottomMenu"), false);
    gs.editoron = false;
    if (gs.joypadon) set_node_visible(get_node("%HarvestAll"), false);
}

void HUD::closeharvestmenu() {
    GameState& gs = gamestate();
    set_node_visible(get_node("%HarvestPanel"), false);
    for (const char* col : kColumns) set_node_visible(get_node(col), false);
    set_node_visible(get_node("%BottomMenu"), false);
    gs.editoron = false;
}

void HUD::addinsect(const std::string& kind, Vector2 screenpos) { start(jarflight(kind, screenpos)); }

// The arguments are taken by value because the coroutine goes on after addinsect has returned and
// its string reference may be gone.
mv::Task HUD::jarflight(std::string kind, Vector2 screenpos) {
    static const std::pair<const char*, const char*> jars[] = {{"fly", "flyjar"},
                                                               {"caterpillar", "caterjar"},
                                                               {"beetle", "beetlejar"},
                                                               {"dragonfly", "dragonjar"},
                                                               {"firefly", "fireflyjar"}};
    auto* jar = create_child<mv::TextureRect>("jarflight");
    // The jars are drawn with the insects; until one is there the flight goes without it.
    for (const auto& [k, pic] : jars) {
        const std::string path = std::string("Wetlands/Insects/") + pic + ".png";
        if (kind == k && mv::Files::res_exists(path)) jar->set_texture(mv::Texture::load(path));
    }
    jar->set_mouse_filter(mv::MouseFilter::Ignore);
    jar->set_size({48, 48});
    jar->set_pivot_offset({24, 24});
    jar->set_position(screenpos);
    jar->set_rotation(0);
    jar->set_scale({0, 0});
    // The jar can be freed during either wait, so it is held by a Ref and tested again before each
    // later use.
    mv::Ref<mv::TextureRect> ref(jar);
    const Vector2 vp = mv::Control::get_viewport_size();
    mv::Tween* out = mv::create_tween(jar)->set_parallel(true);
    out->tween_property(jar, "rotation", 4 * kPi, 0.3);
    // Half the jar's 48 pixels is taken off to centre it: a 1280 x 720 viewport gives (616, 336).
    // The central pivot keeps it there while it doubles in size.
    out->tween_property(jar, "position", vp / 2 - Vector2(24, 24), 0.3);
    out->tween_property(jar, "scale", Vector2(2, 2), 0.3);
    // The flight takes 0.3 seconds, which leaves 0.2 for the jar to rest in the middle.
    co_await mv::wait(0.5);
    // The inventory button sits in the action list, so the menu is opened before the jar flies
    // back to it.
    if (!ActionMenuOpen) openactionmenu();
    if (ref) {
        Vector2 target = Vector2(50, 50);
        if (auto* inv = part<mv::Control>("%InvButton")) target = inv->get_screen_rect().position + Vector2(50, 50);
        mv::Tween* back = mv::create_tween(jar)->set_parallel(true);
        back->tween_property(jar, "rotation", 0.0, 0.3);
        back->tween_property(jar, "position", target, 0.3);
        back->tween_property(jar, "scale", Vector2(0, 0), 0.3);
    }
    // This wait outlasts the 0.3 second return flight, so the jar has shrunk to nothing before it
    // is freed.
    co_await mv::wait(0.4);
    if (ref) ref->queue_free();
    GameState& gs = gamestate();
    if (gs.tutorialON && gs.tutosteps == 24) {
        // The check keeps the entry from being listed twice.
        if (!mv::array_has(gs.tutorial, "insectcollected")) gs.tutorial.push_back("insectcollected");
        for (const char* p : {"%PondsnPlants/ponds", "%PondsnPlants/vegetation", "%Actionlist/EditorButton"})
            if (auto* anim = dynamic_cast<mv::AnimationPlayer*>(get_node(std::string(p) + "/Anim"))) anim->play("RESET");
    }
    if (gs.joypadon) closeactionmenu();
}

}  // namespace miravel
