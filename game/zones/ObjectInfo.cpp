/*
 * Builds, fills, animates and closes a panel about one placed object. register_scene describes the
 * node tree, and the other methods find its nodes by path. On entering the tree, ready either
 * claims the game status or marks the panel refused; setdata has to come after that, because it
 * reads refused_ and needs the tree for the camera and the window size. While the panel is up,
 * physics_process refreshes the ripening bar from the zone's record, found through
 * ObjectMenu::zonelist. closepanel hands the status back at once, then fades the panel and frees
 * it.
 */
#include "game/zones/ObjectInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Tween.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/core/Placeable.h"
#include "game/core/Visibility.h"
#include "game/zones/ObjectMenu.h"

namespace miravel {

namespace {

const mv::Color kInk = mv::Color::from_hex("3B2F2A");
const mv::Color kEdge = mv::Color::from_hex("C9A97A");
const mv::Color kLeaf = mv::Color::from_hex("7FA650");
const mv::Vector2 kPanelSize{600, 270};

// These paths repeat the node names given in register_scene. Renaming a node there without
// changing them leaves the picture, text or bar unfilled with no message, because the lookups just
// skip a null node.
const char* const kPicture = "Panel/Margins/VBox/HBox/TextureRect";
const char* const kText = "Panel/Margins/VBox/HBox/Text/Label";
const char* const kHarvTitle = "Panel/Margins/VBox/bottom/HarvTitle";
const char* const kHarvBar = "Panel/Margins/VBox/bottom/HarvBar";

std::string idtext(const Variant& v) { return v.is_string() ? v.as_string() : v.to_string(); }

mv::Spec<mv::Label> inklabel(const char* name, int size) {
    return mv::node<mv::Label>(name).set([size](mv::Label& l) {
        l.set_font_size(size);
        l.set_font_color(kInk);
    });
}

}  // namespace

ObjectInfo::ObjectInfo(std::string name) : mv::Control(std::move(name)) {
    // Covers the whole parent, so the Stop filter below also catches the pointer beside the panel.
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_mouse_filter(mv::MouseFilter::Stop);  // the world waits while the panel is up
}

void ObjectInfo::register_scene() {
    using mv::node;
    mv::SceneRegistry::add(
        scene,
        node<ObjectInfo>("objectinfo").children(
            node<mv::NinePatchRect>("Panel")
                .set([](mv::NinePatchRect& p) {
                    p.set_texture(mv::Texture::load("UI/editor/infopanel.png"));
                    p.set_patch_margins(24, 24, 24, 24);
                    p.set_custom_minimum_size(kPanelSize);
                    p.set_size(kPanelSize);
                    // Scaling works about this pivot, the panel's centre, so growing from scale 0
                    // in setdata keeps the centre on the flight path.
                    p.set_pivot_offset(kPanelSize * 0.5);
                })
                .children(
                    node<mv::MarginContainer>("Margins")
                        .set([](mv::MarginContainer& m) {
                            m.set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
                            m.set_margins(30, 28, 30, 30);
                            m.set_mouse_filter(mv::MouseFilter::Ignore);
                        })
                        .children(node<mv::VBoxContainer>("VBox")
                                      .set([](mv::VBoxContainer& v) {
                                          v.set_separation(14);
                                          v.set_mouse_filter(mv::MouseFilter::Ignore);
                                      })
                                      .children(
                                          node<mv::HBoxContainer>("HBox")
                                              .set([](mv::HBoxContainer& h) {
                                                  h.set_separation(22);
                                                  h.set_v_size_flags(mv::SIZE_EXPAND_FILL);
                                              })
                                              .children(
                                                  node<mv::TextureRect>("TextureRect").set([](mv::TextureRect& t) {
                                                      t.set_expand(true);
                                                      t.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
                                                      t.set_custom_minimum_size({132, 132});
                                                  }),
                                                  node<mv::MarginContainer>("Text")
                                                      .set([](mv::MarginContainer& m) {
                                                          m.set_h_size_flags(mv::SIZE_EXPAND_FILL);
                                                          m.set_margins(0, 6, 26, 0);
                                                      })
                                                      .children(inklabel("Label", 20).set([](mv::Label& l) {
                                                          l.set_autowrap(true);
                                                          l.set_v_align(mv::VAlign::Center);
                                                      }))),
                                          node<mv::VBoxContainer>("bottom")
                                              .set([](mv::VBoxContainer& v) { v.set_separation(6); })
                                              .children(inklabel("HarvTitle", 17)
                                                            .set([](mv::Label& l) {
                                                                l.set_text("objectinfo-ripening");
                                                                l.set_bold(true);
                                                            }),
                                                        node<mv::ProgressBar>("HarvBar").set([](mv::ProgressBar& b) {
                                                            b.set_custom_minimum_size({0, 22});
                                                            b.set_background_style(mv::StyleBox::flat(
                                                                mv::Color(kEdge.r, kEdge.g, kEdge.b, 0.35), 11, 2,
                                                                kEdge));
                                                            b.set_fill_style(mv::StyleBox::flat(kLeaf, 11));
                                                            b.set_percent_visible(true);
                                                        })))),
                    node<mv::TextureButton>("Close")
                        .set([](mv::TextureButton& b) {
                            b.set_state_textures("UI/editor/close");
                            b.set_expand(true);
                            b.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
                            b.set_size({48, 48});
                            // With a panel 600 wide the button starts at x 560 and, being 48 wide,
                            // ends at 608: it hangs 8 over the right edge and 8 over the top.
                            b.set_position({kPanelSize.x - 40, -8});
                        })
                        .connect(&mv::BaseButton::pressed, "", &ObjectInfo::closepanel))));
}

void ObjectInfo::ready() {
    GameState& gs = gamestate();
    if (gs.gamestatus == "objectinfo") {
        // queue_free takes effect later, so the caller can still reach this node in the meantime.
        // refused_ makes setdata and closepanel do nothing then, and the status stays with the
        // panel that holds it.
        refused_ = true;  // one panel at a time
        queue_free();
        return;
    }
    gs.gamestatus = "objectinfo";
    set_modulate(mv::Color(1, 1, 1, 0));
}

void ObjectInfo::setdata(const std::string& type, mv::Node* item, double timer, double ripe) {
    if (refused_) return;
    itemdata = gamestate().getItemData(type);
    theitem = item;
    harvesttimer = timer;
    ripetime = ripe;
    if (itemdata.empty()) mv::print_line("objectinfo: no item \"" + type + "\"");
    if (mv::Node* pic = get_node(kPicture); pic && itemdata.has("objtex"))
        show_picture(pic, itemdata["objtex"].as_string(), "objectinfo");
    if (auto* text = get_node_as<mv::Label>(kText)) text->set_text(itemdata["text"].as_string());
    harvestable = itemdata["harvestable"].as_bool();
    set_node_visible(get_node(kHarvTitle), harvestable);
    set_node_visible(get_node(kHarvBar), harvestable);
    // Sets the bar once now; otherwise it would wait for the next physics frame to show the right
    // share.
    physics_process(0);

    // From the object on screen to the middle of the window.
    auto* panel = get_node_as<mv::Control>("Panel");
    if (!panel) return;
    const mv::Vector2 size = panel->get_size();
    // The window's middle is the starting point when the item is null, is no Node2D, or no camera
    // is found; the panel then grows in place.
    mv::Vector2 from = get_viewport_size() * 0.5;
    auto* where = dynamic_cast<mv::Node2D*>(item);
    mv::SceneTree* tree = where && where->get_tree() ? where->get_tree() : get_tree();
    auto* cam = tree ? tree->get_node_as<mv::Camera2D>("Game/Camera") : nullptr;
    if (where && cam) from = cam->world_to_screen(where->get_global_position());
    // Positions are top left corners, so half the size is taken off to centre the panel. A 1280 by
    // 720 window and a 600 by 270 panel give (340, 225).
    const mv::Vector2 to = get_viewport_size() * 0.5 - size * 0.5;
    panel->set_position(from - size * 0.5);
    panel->set_scale({0, 0});
    set_modulate(mv::Color(1, 1, 1, 0));
    mv::Tween* tw = mv::create_tween(this);
    tw->tween_property(panel, "position", to, flytime);
    // Grown to the window's stretch: the panel keeps its share of a bigger or smaller window.
    mv::Vector2 stretch = gamestate().getstretchvec();
    // Written as !(x > 0) so that NaN fails along with zero and negative values; isfinite catches
    // infinity. One bad axis resets both to 1.
    if (!(stretch.x > 0) || !(stretch.y > 0) || !std::isfinite(stretch.x) || !std::isfinite(stretch.y))
        stretch = mv::Vector2(1, 1);
    tw->tween_property(panel, "scale", stretch, growtime);
    tw->tween_property(this, "modulate:a", 1.0, fadeintime);
}

// Rounds down: 40 ticks with 30 left gives 25, and 3 ticks with 2 left gives 33. More ticks left
// than the full time, such as 60 of 40, would give -50 and is clamped to 0. A zero, negative or
// non-finite time returns 0 before the division.
int ObjectInfo::ripeshare(double left, double ripe) {
    if (!(ripe > 0) || !std::isfinite(ripe) || !std::isfinite(left)) return 0;
    const double share = std::floor((ripe - left) * 100.0 / ripe);
    return static_cast<int>(std::clamp(share, 0.0, 100.0));
}

// Falls back to the harvesttimer given to setdata whenever there is no live figure: the object is
// gone or has no ID, the location has no list, no record matches, or the record's timer is not a
// number.
double ObjectInfo::ticksleft() const {
    // The production tick counts the record down: read it live so an open panel moves on.
    auto* obj = dynamic_cast<IPlaceable*>(theitem.get());
    const mv::Array* list = ObjectMenu::zonelist();
    if (!obj || obj->ID.empty() || !list) return harvesttimer;
    for (const Variant& rec : *list) {
        if (!rec.is_dict() || idtext(rec["ID"]) != obj->ID) continue;
        const Variant& t = rec["objdata"]["harvesttimer"];
        return t.is_number() ? t.as_float() : harvesttimer;
    }
    return harvesttimer;
}

void ObjectInfo::physics_process(double) {
    if (!harvestable || !(ripetime > 0)) return;
    if (auto* bar = get_node_as<mv::ProgressBar>(kHarvBar)) bar->set_value(ripeshare(ticksleft(), ripetime));
}

void ObjectInfo::closepanel() {
    // A second press during the fade must not run again: by then another panel may hold the
    // status, and setting it to "game" would take it away.
    if (closing_ || refused_) return;
    closing_ = true;
    GameState& gs = gamestate();
    gs.gamestatus = "game";
    gs.objselected = false;
    mv::Tween* fade = mv::create_tween(this);
    fade->tween_property(this, "modulate:a", 0.0, fadeouttime);
    // The panel goes in as a parameter, not a capture: parameters are kept in the coroutine's own
    // frame, while the lambda object is gone once this statement ends. The wait of 1.0 outlasts
    // the fade of 0.7, so the node is freed only after it has faded.
    start([](ObjectInfo* self) -> mv::Task {
        co_await mv::wait(closetime);
        self->queue_free();
    }(this));
}

}  // namespace miravel
