/*
 * Builds and repaints a price card that behaves as a button. make assembles the node tree from a
 * shared blueprint, then fills in what differs per item: name, picture, price and stored data.
 * nomoneysign later switches the card between payable and refused, and the disabled flag it sets
 * also decides which face draw_control paints. The node names given in make are the ones
 * nomoneysign looks up, so the two must change together.
 */
#include "game/hud/EditorSlot.h"

#include "engine/core/SceneBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/core/NodeLookup.h"
#include "game/hud/HudStyle.h"

namespace miravel {

EditorSlot::EditorSlot(std::string name) : mv::BaseButton(std::move(name)) {
    set_focus_mode(mv::FocusMode::All);
}

// Stores the pair and nothing more. The price label, picture and node name are filled by make, so
// a later call here leaves the card looking as before.
void EditorSlot::setdata(const std::string& type, int64_t cost) {
    objtype = type;
    objcost = cost;
}

void EditorSlot::nomoneysign(const std::string& onoff) {
    const bool broke = onoff == "on";
    set_disabled(broke);
    // The coin is reached by its full path because make does not mark it unique, unlike objimg and
    // amount, which are found by their % names.
    show_picture(get_node("VBox/money/coin"), broke ? "Icons/nocoin-xs.png" : "Icons/coin-xs.png", "nomoneysign");
    if (auto* img = dynamic_cast<mv::CanvasItem*>(get_node("%objimg")))
        img->set_modulate(broke ? mv::Color(1, 1, 1, 0.55) : mv::Color(1, 1, 1, 1));
    if (auto* amount = dynamic_cast<mv::Label*>(get_node("%amount")))
        amount->set_font_color(broke ? hudstyle::refuse() : hudstyle::ink());
}

void EditorSlot::draw_control(mv::DrawContext& ctx) {
    // The card: paper, lifted on hover, pressed down, greyed when disabled.
    const DrawMode mode = get_draw_mode();
    const char* face = "UI/hud/slot.png";
    // The tests run from strongest to weakest: a disabled card stays grey even while focused, and
    // a pressed one looks pressed although the pointer is over it. Focus borrows the hover face,
    // which shows a pad or keyboard player where they are.
    if (mode == DrawMode::Disabled) face = "UI/hud/slot_disabled.png";
    else if (mode == DrawMode::Pressed || mode == DrawMode::HoverPressed) face = "UI/hud/slot_pressed.png";
    else if (mode == DrawMode::Hover || has_focus()) face = "UI/hud/slot_hover.png";
    mv::StyleBox::nine_patch(mv::Texture::load(face), 18, 18, 18, 18).draw(ctx, mv::Rect2({}, get_size()));
}

std::unique_ptr<EditorSlot> EditorSlot::make(const std::string& item, const std::string& picture, int64_t cost) {
    using namespace mv;
    auto tex = Texture::load(picture);
    // Built on the first call and reused for later slots, so its setters may hold only what is the
    // same for every item; picture and price are applied to the built slot further down.
    static const auto spec =
        node<EditorSlot>("editorslot")
            .set([](EditorSlot& s) {
                s.set_custom_minimum_size({96, 104});
                s.set_pivot_offset({48, 52});
            })
            .children(
                node<VBoxContainer>("VBox")
                    .set([](VBoxContainer& v) {
                        // With a margin of 6 on each side, a 96 by 104 card leaves 84 by 92. The
                        // picture takes at least 68 of that height, and the remaining 24 holds the
                        // 20-high coin.
                        v.set_anchors_and_offsets_preset(LayoutPreset::FullRect, PresetMode::KeepSize, 6);
                        v.set_separation(0);
                        v.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<TextureRect>("objimg").unique().set([](TextureRect& t) {
                                  t.set_expand(true);
                                  t.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                                  t.set_custom_minimum_size({72, 68});
                                  t.set_mouse_filter(MouseFilter::Ignore);
                              }),
                              node<HBoxContainer>("money").unique().set([](HBoxContainer& h) {
                                  h.set_alignment(BoxAlign::Center);
                                  h.set_separation(3);
                                  h.set_mouse_filter(MouseFilter::Ignore);
                              }).children(node<TextureRect>("coin").set([](TextureRect& t) {
                                              t.set_expand(true);
                                              t.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                                              t.set_custom_minimum_size({20, 20});
                                              t.set_mouse_filter(MouseFilter::Ignore);
                                          }),
                                          node<Label>("amount").unique().set([](Label& l) {
                                              hudstyle::number_label(l, 17);
                                          }))),
                node<TextureRect>("lock").unique().set([](TextureRect& t) {
                    t.set_expand(true);
                    t.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                    t.set_anchors_and_offsets_preset(LayoutPreset::Center);
                    t.set_size({40, 40});
                    t.set_position({28, 30});
                    t.set_mouse_filter(MouseFilter::Ignore);
                    t.set_texture(Texture::load("Icons/lock.png"));
                    t.hide();
                }));
    auto slot = spec.build();
    slot->set_name(item);
    slot->setdata(item, cost);
    if (auto* img = slot->get_node_as<TextureRect>("%objimg")) img->set_texture(std::move(tex));
    if (auto* amount = slot->get_node_as<Label>("%amount")) amount->set_text(std::to_string(cost));
    // Also gives the coin its first picture, which the blueprint leaves unset, and the price its
    // colour.
    slot->nomoneysign("off");
    return slot;
}

}  // namespace miravel
