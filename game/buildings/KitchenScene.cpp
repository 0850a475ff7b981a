// The kitchen's scene: a stage of 1280 x 720 that the panel scales to the window. The sun
// shines in through the window at the top; the mirrors ride on rails just inside the two
// chimney pillars (the walls that end a ray that misses), the pot stands on the stove between
// them, the cupboard of materials is on the left, the shelf of products and the ruler on the
// right; the recipe book opens over the middle.
#include <cmath>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/Timer.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Particles.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/buildings/KitchenPanel.h"
#include "game/buildings/SunRay.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {

using namespace mv;
namespace st = story_style;

// Pictures under the kitchen's own folder go through pic(), which puts this prefix in front:
// pic("images/arrow.png") gives "Wetlands/Buildings/Kitchen/images/arrow.png". Icons shared with
// the rest of the game, such as "Icons/check-small.png", are written out in full and must not pass
// through it.
constexpr const char* kDir = "Wetlands/Buildings/Kitchen/";
// The dragged picture's "ingredient" area stands on this layer with mask 0, and InsidePanButton
// looks for it with layer 0, so the pot's side raises the entered and exited signals. The opening
// is 240 x 130 round {640, 545}, so it spans x 520 to 760 and y 480 to 610. The token's area is 40
// wide, so it touches the opening once its centre lies between x 500 and 780.
constexpr uint32_t kPotLayer = 2;    // the token in hand and the pot's opening
// Used the same one-sided way as the pot's layer: the targets stand on it and look for nothing,
// the ball stands on none and looks for it. As bits, 2 and 32 do not overlap, so a token carried
// across the ruler is not taken for a target.
constexpr uint32_t kRulerLayer = 32;  // the ball and the ruler's targets

std::string pic(const std::string& name) { return std::string(kDir) + name; }

// A picture at a place of the stage, taking no pointer input.
Spec<TextureRect> picture(const std::string& name, const std::string& path, Vector2 at, Vector2 size) {
    // The lambda keeps its own copies of path, at and size, so it does not depend on the caller's
    // arguments staying alive. The std::move hands the finished spec to the return value while the
    // temporary of the chain still exists.
    return std::move(node<TextureRect>(name).set([path, at, size](TextureRect& r) {
        // With an empty path nothing is loaded and the node starts without a texture; its place
        // and size are set all the same.
        if (!path.empty()) r.set_texture(Texture::load(path));
        r.set_expand(true);
        // The drawing keeps its proportions inside the given size, so a file of another shape is
        // centred in the box and not stretched to fill it.
        r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
        r.set_position(at);
        r.set_size(size);
        // The pivot is the middle of the box, {28, 28} for a 56 x 56 arrow, so turning and scaling
        // leave the picture where it is. Callers can chain a later set() to replace this: the
        // spoon moves its pivot to {24, 110}, near its lower end, to swing from there.
        r.set_pivot_offset(size / 2.0);
        // Pictures overlap buttons and drop places, so by default they let the pointer through. A
        // picture that holds a button overrides this in a later set().
        r.set_mouse_filter(MouseFilter::Ignore);
    }));
}

// A plain Control that marks a spot for the panel to find by its unique name. It is given by its
// centre and not by its corner: sunraystart at {640, 90} with the default 20 x 20 ends up at {630,
// 80}. Code that wants the spot itself must add half the size back to the position.
Spec<Control> marker(const std::string& name, Vector2 centre, Vector2 size = {20, 20}) {
    return std::move(node<Control>(name).unique().set([centre, size](Control& c) {
        c.set_position(centre - size / 2.0);
        c.set_size(size);
        c.set_mouse_filter(MouseFilter::Ignore);
    }));
}

// The label is made without text; the number is filled in later. Not unique, because the same name
// ("Label" or "amount") recurs in several boxes, so it has to be reached through its parent.
Spec<Label> count_label(const std::string& name, Vector2 at, Vector2 size, int font) {
    return std::move(node<Label>(name).set([at, size, font](Label& l) {
        // The text is a number and not a key, so it stays out of translation.
        l.set_translate(false);
        l.set_position(at);
        l.set_size(size);
        l.set_font_size(font);
        l.set_bold(true);
        l.set_font_color(st::kInk);
        l.set_v_align(VAlign::Center);
        l.set_mouse_filter(MouseFilter::Ignore);
    }));
}

// An area of rectangles on `layer`, centred at `centre` of its parent.
Spec<Area2D> area(const std::string& name, Vector2 centre, Vector2 size, uint32_t layer, uint32_t mask) {
    // Unlike the pictures, an area is placed by its middle, since the rectangle lies round the
    // area's origin. The mirror's glass at {20, 40} with size {10, 80} covers x 15 to 25 and y 0
    // to 80 of its 40 x 80 picture. The layer says what the area is, the mask what it notices;
    // walls, glass and ruler targets have mask 0 and are there to be found by others.
    return std::move(node<Area2D>(name)
                         .set([centre, layer, mask](Area2D& a) {
                             a.set_position(centre);
                             a.set_collision_layer(layer);
                             a.set_collision_mask(mask);
                             // These areas are there for overlaps and rays; clicks are taken by
                             // the Controls.
                             a.set_input_pickable(false);
                         })
                         .children(node<CollisionShape2D>("Shape", Shape2D::rectangle(size))));
}

// A steady stream and not a burst: 18 particles of half a second each make about 36 a second, in
// every direction. They shrink from 5 to 1 and fade to alpha 0, so none vanishes abruptly. Both
// walls and SunTarget hold a child of this name, so it is reached through its parent.
Spec<Particles> sparkles() {
    return std::move(node<Particles>("sparkles").set([](Particles& p) {
        p.one_shot = false;
        p.explosiveness = 0.0;
        p.amount = 18;
        p.lifetime = 0.5;
        p.spread_degrees = 180;
        p.speed_min = 40;
        p.speed_max = 110;
        p.gravity = {0, 60};
        p.color_start = Color(1.0, 0.95, 0.7, 1);
        p.color_end = Color(0.96, 0.78, 0.37, 0);
        p.size_start = 5;
        p.size_end = 1;
        // Starts switched off; otherwise both walls and the pot would sparkle as soon as the scene
        // opens.
        p.set_emitting(false);
    }));
}

// A loop of 0.8 seconds for the hint arrows. The first and last keys are equal, so it repeats
// without a jump. It owns the arrow's alpha and scale while it plays, so another effect on these
// two values would be overwritten.
Spec<AnimationPlayer> blinker() {
    return std::move(node<AnimationPlayer>("Animator").animation(
        "blink", Animation(0.8, true)
                     .track("", "modulate:a", {{0.0, 1.0}, {0.4, 0.35}, {0.8, 1.0}})
                     .track("", "scale", {{0.0, Vector2(1, 1)}, {0.4, Vector2(1.12, 1.12)}, {0.8, Vector2(1, 1)}})));
}

// Places an arrow by its top left corner, as picture() does: knobarrow at {562, 598} has its
// centre at x 590, the same as the knob's, and ends at y 654, just above the knob at 656. Moving
// the knob, the pot or the rails means moving the matching arrow by hand.
Spec<TextureRect> hintarrow(const std::string& name, Vector2 at, double turn) {
    return std::move(picture(name, pic("images/arrow.png"), at, {56, 56})
                         .unique()
                         .set([turn](TextureRect& r) {
                             // The angle is in radians (mirrorarrow passes M_PI / 2, a quarter
                             // turn). It turns about the middle set by picture(), so the arrow
                             // stays on its 56 x 56 place.
                             r.set_rotation(turn);
                             // Hidden at first, so a hint shows up only when it is called for.
                             r.hide();
                         })
                         .children(blinker()));
}

// One shelf place: a picture holding a button, and its count.
Spec<Control> shelfplace(const std::string& name, double y, const std::string& icon, bool button) {
    // A material has a larger picture than a product because it is also the thing to press. The
    // count beside it shifts to suit: 40 + 110 = 150 with the label at 175, or 40 + 90 = 130 with
    // the label at 160.
    auto img = picture("img", icon, {40, 10}, button ? Vector2(110, 110) : Vector2(90, 90));
    // set() and children() change img in place, so their result is not kept; img is moved into the
    // row further down. The picture goes from Ignore to Pass, so that it takes part in pointer
    // input along with the button it holds.
    if (button)
        img.set([](TextureRect& r) { r.set_mouse_filter(MouseFilter::Pass); })
            .children(node<Button>("Button").set([](Button& b) {
                b.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                // Flat, so that the button's own frame does not cover the picture it lies on.
                b.set_flat(true);
                b.set_focus_mode(FocusMode::All);
            }));
    return std::move(node<Control>(name)
                         .set([y, button](Control& c) {
                             c.set_position({0, y});
                             // The height has to stay below the step between rows used in
                             // register_scene, or neighbours overlap: 130 against 158 for the
                             // materials, 110 against 112 for the products.
                             c.set_size({380, button ? 130.0 : 110.0});
                             c.set_mouse_filter(MouseFilter::Ignore);
                         })
                         .children(std::move(img), count_label("Label", {button ? 175.0 : 160.0, 30}, {150, 60}, 34)));
}

// Both boxes of the recipe have the same child names, so neither child is unique: a picture is
// found by way of "ingr1" or "ingr2". The picture, the gap and the number take 72 + 4 + 40 = 116
// of the box's minimum width of 120.
Spec<Control> ingredientbox(const char* name, const std::string& picname) {
    return std::move(node<Control>(name).set([](Control& c) { c.set_custom_minimum_size({120, 110}); })
                         .children(node<PanelContainer>("PanelContainer")
                                       .set([](PanelContainer& p) {
                                           p.set_style(StyleBox::flat(Color(1, 1, 1, 0.55), 12));
                                           // The card is decoration, so the pointer passes through
                                           // it.
                                           p.set_mouse_filter(MouseFilter::Ignore);
                                       })
                                       .children(node<HBoxContainer>("HBox")
                                                     .set([](HBoxContainer& h) { h.set_separation(4); })
                                                     .children(node<TextureRect>(picname).set([](TextureRect& r) {
                                                                   r.set_custom_minimum_size({72, 72});
                                                                   r.set_expand(true);
                                                                   r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                                                                   r.set_mouse_filter(MouseFilter::Ignore);
                                                               }),
                                                               node<Label>("amount").set([](Label& l) {
                                                                   l.set_translate(false);
                                                                   l.set_font_size(30);
                                                                   l.set_bold(true);
                                                                   l.set_font_color(st::kInk);
                                                                   l.set_v_align(VAlign::Center);
                                                                   // A fixed minimum width keeps the picture in place
                                                                   // when the amount changes from one figure to
                                                                   // another. The height equals the picture's, so the
                                                                   // number is centred beside it.
                                                                   l.set_custom_minimum_size({40, 72});
                                                               })))));
}

// The name is registered as unique, so it must not be used for another unique node of the scene.
// "plus" does occur twice in the book, as this button and as the sign between the ingredients, but
// the sign is not unique, so "%plus" means the button.
Spec<Button> bookbutton(const std::string& name, const char* glyph) {
    return std::move(node<Button>(name, glyph).unique().set([](Button& b) {
        st::sun_button(b);
        // The caption is a glyph such as an arrow and not a key to look up.
        b.set_translate(false);
        b.set_custom_minimum_size({52, 48});
    }));
}

// Builds the book as nested containers: a panel, margins, and a column with the selector, the
// ingredients, the quantity and the cook button. The containers place the contents, so minimum
// sizes decide the layout and positions set on the children would not last. Only the panel itself
// has a fixed place on the stage.
Spec<PanelContainer> recipebook() {
    // The signs are as high as an ingredient box, 110, and centred vertically, so "=" and "+" sit
    // level with the middle of the boxes.
    auto sign = [](const char* name, const char* text) {
        return node<Label>(name, text).set([](Label& l) {
            l.set_translate(false);
            l.set_font_size(40);
            l.set_bold(true);
            l.set_font_color(st::kInk);
            l.set_v_align(VAlign::Center);
            l.set_custom_minimum_size({30, 110});
        });
    };
    return std::move(
        node<PanelContainer>("RecipePanel")
            .unique()
            .set([](PanelContainer& p) {
                st::paper_panel(p);
                // Centred across the stage: (1280 - 540) / 2 = 370. If the width changes, this has
                // to change with it, and so does the pivot.
                p.set_position({370, 120});
                p.set_size({540, 440});
                p.set_custom_minimum_size({540, 440});
                // Half of 540 x 440. The "opencookbook" animation scales the panel from 0.9 to 1,
                // and with this pivot the book grows from its middle and not from its corner.
                p.set_pivot_offset({270, 220});
            })
            .children(node<MarginContainer>("Margins")
                          .set([](MarginContainer& m) { m.set_margins(10, 6, 10, 6); })
                          .children(node<VBoxContainer>("Recipe")
                                        .set([](VBoxContainer& v) {
                                            // The four rows need 48 + 120 + 52 + 56 and three gaps
                                            // of 14, which is 318 of the 428 left inside the
                                            // margins. The rest is shared above and below by the
                                            // centring.
                                            v.set_separation(14);
                                            v.set_alignment(BoxAlign::Center);
                                        })
                                        .children(
                                            node<HBoxContainer>("selector")
                                                .set([](HBoxContainer& h) {
                                                    h.set_alignment(BoxAlign::Center);
                                                    h.set_separation(14);
                                                })
                                                .children(bookbutton("recipeleft", "\xE2\x97\x80"),
                                                          node<Label>("RecipeName").set([](Label& l) {
                                                              st::title_text(l);
                                                              // The recipe's name is a key and has to be
                                                              // translated, unlike the signs and figures round it.
                                                              // It is set after title_text(), so it holds whatever
                                                              // that style does.
                                                              l.set_translate(true);
                                                              l.set_h_align(TextAlign::Center);
                                                              // The fixed minimum keeps the two arrows from moving
                                                              // as names of different length come up; a name wider
                                                              // than 300 would still push them apart. The row
                                                              // takes 52 + 14 + 300 + 14 + 52 = 432.
                                                              l.set_custom_minimum_size({300, 48});
                                                          }),
                                                          bookbutton("reciperight", "\xE2\x96\xB6")),
                                            node<HBoxContainer>("ingredients")
                                                .set([](HBoxContainer& h) {
                                                    h.set_alignment(BoxAlign::Center);
                                                    // With this gap the row takes 120 + 30 + 120 + 30 +
                                                    // 120 and four times 8, so 452 of the 520 inside the
                                                    // margins. A third ingredient box would not fit at
                                                    // these sizes.
                                                    h.set_separation(8);
                                                })
                                                .children(node<TextureRect>("img").set([](TextureRect& r) {
                                                              r.set_custom_minimum_size({120, 120});
                                                              r.set_expand(true);
                                                              r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                                                              r.set_mouse_filter(MouseFilter::Ignore);
                                                          }),
                                                          sign("equals", "="), ingredientbox("ingr1", "pic"),
                                                          sign("plus", "+"), ingredientbox("ingr2", "pic")),
                                            node<HBoxContainer>("Quantities")
                                                .set([](HBoxContainer& h) {
                                                    h.set_alignment(BoxAlign::Center);
                                                    h.set_separation(18);
                                                })
                                                .children(bookbutton("minus", "\xE2\x88\x92"),
                                                          node<Label>("amount").set([](Label& l) {
                                                              l.set_translate(false);
                                                              l.set_font_size(36);
                                                              l.set_bold(true);
                                                              l.set_font_color(st::kInk);
                                                              l.set_h_align(TextAlign::Center);
                                                              l.set_v_align(VAlign::Center);
                                                              // Wide enough that minus and plus stay put under the
                                                              // pointer while the amount gains or loses a digit.
                                                              l.set_custom_minimum_size({90, 52});
                                                          }),
                                                          bookbutton("plus", "+")),
                                            node<VBoxContainer>("options")
                                                .unique()
                                                .set([](VBoxContainer& v) { v.set_alignment(BoxAlign::Center); })
                                                .children(node<Button>("cook", "kitchen-cook").unique().set([](Button& b) {
                                                    st::sun_button(b);
                                                    // Set after sun_button(), so that this size stands
                                                    // whatever the style chooses.
                                                    b.set_font_size(24);
                                                    b.set_custom_minimum_size({220, 56});
                                                }))))));
}

// A slider with its rail and mirror as pictures, and the glass that the ray can hit. The glass is
// a child of the mirror's picture, so it goes wherever the picture is moved. The child must keep
// the name "mirror", because the "mirrorswiggle" animation finds it as "%mirror1/mirror" and
// "%mirror2/mirror".
Spec<MirrorSlider> mirrorrail(const std::string& name, double x, double value) {
    return std::move(
        node<MirrorSlider>(name)
            .unique()
            .set([x, value](MirrorSlider& m) {
                // The rails stand inside the walls, so a ray meets the glass before the pillar
                // behind it. The left wall covers x 440 to 470 and the glass on the rail at 480
                // covers 495 to 505; on the right the glass covers 775 to 785 and the wall 810 to
                // 840.
                m.set_position({x, 100});
                // The rail runs from y 100 to 600. With a mirror 80 high, 420 of the 500 remain
                // for its travel.
                m.set_size({40, 500});
                m.set_value(value);
            })
            .connect(&Range::value_changed, "", &KitchenPanel::_on_mirror_value_changed)
            .connect(&MirrorSlider::drag_started, "", &KitchenPanel::_on_mirror_drag_started)
            .connect(&MirrorSlider::drag_ended, "", &KitchenPanel::_on_mirror_drag_ended)
            .children(picture("rail", pic("images/rail.png"), {0, 0}, {40, 500}),
                      picture("mirror", pic("images/mirror.png"), {0, 0}, {40, 80})
                          .children(area("glass", {20, 40}, {10, 80}, KitchenPanel::kRayLayer, 0))));
}

// The small game beside the shelf. Its player moves the bare point "ballpos" from x 20 to 290 and
// back in one kRollLength, so each target is passed twice a round, once in each direction. The
// ball is a separate node with its own area, which reports to RulerBall when it enters or leaves a
// target; the button reports to RulerGame.
Spec<RulerGame> ruler() {
    std::vector<NodeSpec> targets;
    // The middles of the targets, all inside the point's run from 20 to 290. Ball and target areas
    // overlap while their centres are less than 6 + 15 = 21 apart, so the first target counts from
    // 49 to 91 and the second from 139 to 181. Closer spacing than 42 would let the ball touch two
    // at once.
    const double xs[] = {70, 160, 250};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "target" + std::to_string(i + 1);
        // The mark and its area share a middle: for the second target the picture starts at {143,
        // 44}, which with 34 x 40 puts its centre at {160, 64}, where the area is placed. The two
        // must be moved together, or the ball scores beside the drawing.
        targets.push_back(picture(n + "mark", pic("images/target.png"), {xs[i] - 17, 44}, {34, 40}));
        targets.push_back(area(n, {xs[i], 64}, {30, 30}, kRulerLayer, 0));
    }
    return std::move(
        node<RulerGame>("Ruler")
            .unique()
            .set([](RulerGame& r) {
                // All places inside the ruler are relative to this corner, so the whole game can
                // be moved here. It begins at y 500, below the product shelf, which ends at 456.
                r.set_position({860, 500});
                r.set_size({380, 120});
                r.set_mouse_filter(MouseFilter::Ignore);
            })
            .children(picture("rulerpic", pic("images/ruler.png"), {10, 40}, {300, 48}), std::move(targets),
                      node<Node2D>("ballpos").unique().prop("position", Vector2(20, 64)),
                      node<RulerBall>("rulerball")
                          .unique()
                          .set([](RulerBall& r) {
                              r.set_texture(Texture::load(pic("images/rulerball.png")));
                              r.set_expand(true);
                              // The ball is 28 x 28, so its centre starts at {20, 64}, the first
                              // key of "ballpos". Its area sits at {14, 14}, the same centre.
                              r.set_position({6, 50});
                              r.set_size({28, 28});
                              // The ball spins through a full turn about this middle; with the
                              // pivot at the corner it would swing in a circle instead.
                              r.set_pivot_offset({14, 14});
                              r.set_mouse_filter(MouseFilter::Ignore);
                          })
                          .children(area("ballarea", {14, 14}, {12, 12}, 0, kRulerLayer)
                                        .connect(&Area2D::area_entered, "%rulerball", &RulerBall::_on_ballarea_area_entered)
                                        .connect(&Area2D::area_exited, "%rulerball", &RulerBall::_on_ballarea_area_exited),
                                    node<AnimationPlayer>("AnimationPlayer")
                                        .animation("rolling", Animation(1.2, true).track("", "rotation", {{0.0, 0.0}, {1.2, 2 * M_PI}}))),
                      node<TextureButton>("rulerclick")
                          .unique()
                          .set([](TextureButton& b) {
                              b.set_normal_texture(Texture::load(pic("images/rulerbutton.png")));
                              b.set_expand(true);
                              b.set_position({314, 30});
                              b.set_size({64, 64});
                              // The "pop" animation swells the button to 1.2 and back, and this
                              // pivot keeps it centred while it does.
                              b.set_pivot_offset({32, 32});
                          })
                          .connect(&BaseButton::pressed, "%Ruler", &RulerGame::_on_rulerclick_pressed)
                          .children(node<AnimationPlayer>("AnimationPlayer")
                                        .animation("flash", Animation(0.6, true).track("", "self_modulate",
                                                                                       {{0.0, Color(1, 1, 1, 1)},
                                                                                        {0.3, Color(1, 0.86, 0.62, 1)},
                                                                                        {0.6, Color(1, 1, 1, 1)}}))
                                        .animation("pop", Animation(0.2).track("", "scale",
                                                                               {{0.0, Vector2(1, 1)},
                                                                                {0.1, Vector2(1.2, 1.2)},
                                                                                {0.2, Vector2(1, 1)}}))),
                      node<AnimationPlayer>("AnimationPlayer")
                          .animation("rolling", Animation(RulerGame::kRollLength, true)
                                                    .track("%ballpos", "position",
                                                           {{0.0, Vector2(20, 64)},
                                                            {RulerGame::kRollLength / 2, Vector2(290, 64)},
                                                            {RulerGame::kRollLength, Vector2(20, 64)}}))));
}

}  // namespace

// Describes the whole scene as a tree of specs and registers it under kScene. The order of
// siblings counts: the opaque backdrop comes first, or it would cover the stage. The panel's
// handlers and the animation tracks find nodes by name, so renaming a unique node such as
// "heatplate" or "RecipePanel" means changing its tracks at the end of this method too. Both
// timers are one-shot, so each further timeout needs a new start.
void KitchenPanel::register_scene() {
    std::vector<NodeSpec> ingredientrows, productrows;
    // Each word serves twice, as the name of the shelf's row and as part of its icon's file name:
    // "reeds" leads to "Wetlands/Objects/Icontextures/reeds-small.png". Renaming a row therefore
    // also changes the file that is loaded.
    const char* materials[] = {"berries", "cattails", "reeds"};
    // The rows start at y 24, 182 and 340; the last one ends at 470, inside the cupboard's height
    // of 500. A fourth would start at 498 and hang out below.
    for (int i = 0; i < 3; ++i) {
        const std::string m = materials[i];
        ingredientrows.push_back(
            shelfplace(m, 24 + i * 158.0, "Wetlands/Objects/Icontextures/" + m + "-small.png", true));
    }
    // The first word names the row, the second the icon, because they are not always equal: the
    // row "catheart" loads "Icons/cathearts.png".
    const char* productnames[][2] = {{"jam", "jam"}, {"candy", "candy"}, {"catheart", "cathearts"}};
    // The rows start at y 20, 132 and 244, and the last one ends at 354 of the shelf's 360.
    for (int i = 0; i < 3; ++i)
        productrows.push_back(
            shelfplace(productnames[i][0], 20 + i * 112.0, std::string("Icons/") + productnames[i][1] + ".png", false));

    // One of the two places on the card under the cupboard. The picture is unique under its own
    // name, while "check" and "amount" repeat in both slots and are found through their parents.
    // The tick starts hidden and lies over the lower right corner of the 76 x 76 picture.
    auto potslot = [](const char* box, const char* img, double x) {
        return node<Control>(box)
            .set([x](Control& c) {
                // With 170 in width, the slots at x 20 and 200 cover 20 to 190 and 200 to 370 of
                // the card's 380.
                c.set_position({x, 12});
                c.set_size({170, 76});
                c.set_mouse_filter(MouseFilter::Ignore);
            })
            .children(picture(img, "", {0, 0}, {76, 76}).unique().children(picture("check", "Icons/check-small.png", {46, 46}, {32, 32}).set([](TextureRect& r) { r.hide(); })),
                      count_label("amount", {84, 8}, {86, 60}, 30));
    };

    SceneRegistry::add(
        kScene,
        node<KitchenPanel>("kitchenpanel")
            .set([](KitchenPanel& k) {
                k.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                k.set_mouse_filter(MouseFilter::Stop);  // the world under the kitchen takes no clicks
            })
            .children(
                node<Panel>("Backdrop").set([](Panel& p) {
                    p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                    // Fully opaque, so that no part of the world shows in the strips beside or
                    // above the stage when the window has another shape than 16:9.
                    p.set_style(StyleBox::flat(Color(0.23, 0.18, 0.16, 1)));
                    p.set_mouse_filter(MouseFilter::Ignore);
                }),
                node<Control>("Stage")
                    .unique()
                    .set([](Control& c) {
                        // A fixed size and no anchors: everything below is placed in these units,
                        // and the scaling to the window is applied to this one node.
                        c.set_size({kStageWidth, kStageHeight});
                        c.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(
                        picture("BG", pic("BGtex/kitchenbg.png"), {0, 0}, {kStageWidth, kStageHeight}),
                        picture("sun", pic("images/sun.png"), {580, 30}, {120, 120}),
                        marker("sunraystart", {640, 90}),
                        node<Node2D>("walls").children(
                            area("leftwall", {455, 370}, {30, 660}, kRayLayer, 0).unique().children(sparkles()),
                            area("rightwall", {825, 370}, {30, 660}, kRayLayer, 0).unique().children(sparkles())),
                        mirrorrail("mirror1", 480, 100), mirrorrail("mirror2", 760, 100),
                        picture("pothighlight", pic("images/pothighlight.png"), {510, 470}, {260, 190}).unique(),
                        picture("smoke", pic("images/steam.png"), {560, 370}, {160, 130}).unique(),
                        picture("heatplate", pic("images/heatplate.png"), {530, 628}, {220, 34}).unique(),
                        picture("pot", pic("images/pot.png"), {530, 490}, {220, 150}),
                        area("InsidePanButton", {640, 545}, {240, 130}, 0, kPotLayer)
                            .unique()
                            .connect(&Area2D::area_entered, "", &KitchenPanel::_on_InsidePanButton_entered)
                            .connect(&Area2D::area_exited, "", &KitchenPanel::_on_InsidePanButton_exited),
                        marker("CookingPos", {640, 540}, {80, 40}),
                        marker("SunTarget", {640, 556}).children(sparkles()),
                        picture("Spoon", pic("images/spoon.png"), {742, 440}, {48, 120})
                            .unique()
                            .set([](TextureRect& r) { r.set_pivot_offset({24, 110}); })
                            .children(node<AnimationPlayer>("AnimationPlayer")
                                          .animation("stir", Animation(0.4, true).track("", "rotation", {{0.0, -0.3}, {0.2, 0.3}, {0.4, -0.3}}))
                                          .animation("RESET", Animation(0.0).track("", "rotation", {{0.0, 0.0}}))),
                        node<TextureRect>("knob")
                            .unique()
                            .set([](TextureRect& r) {
                                // The knob's player has a "RESET" beside its blink: stopping the
                                // blink halfway would leave the knob tinted, and the single white
                                // key takes that back. The spoon has the same pair, where "RESET"
                                // returns its rotation to 0 after stirring.
                                r.set_texture(Texture::load(pic("images/knob.png")));
                                r.set_expand(true);
                                r.set_position({560, 656});
                                r.set_size({60, 60});
                                r.set_pivot_offset({30, 30});
                                r.set_mouse_filter(MouseFilter::Pass);
                            })
                            .children(node<Button>("Button")
                                          .set([](Button& b) {
                                              b.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                                              // Flat, so that the knob's picture shows through the
                                              // button that covers it.
                                              b.set_flat(true);
                                          })
                                          .connect(&BaseButton::pressed, "", &KitchenPanel::_on_knob_pressed),
                                      node<AnimationPlayer>("AnimationPlayer")
                                          .animation("knob_blink", Animation(0.8, true).track("", "self_modulate",
                                                                                              {{0.0, Color(1, 1, 1, 1)},
                                                                                               {0.4, Color(1, 0.82, 0.5, 1)},
                                                                                               {0.8, Color(1, 1, 1, 1)}}))
                                          .animation("RESET", Animation(0.0).track("", "self_modulate", {{0.0, Color(1, 1, 1, 1)}}))),
                        node<RadialProgress>("clock")
                            .unique()
                            .set([](RadialProgress& c) {
                                c.set_position({672, 660});
                                c.set_size({52, 52});
                                // The range runs from 0 to 100, so the clock's value is a
                                // percentage and not a number of seconds.
                                c.set_min(0);
                                c.set_max(100);
                                c.set_inner_ratio(0.45);
                                c.set_fill_color(st::kSun);
                                c.set_background_color(Color(0.98, 0.95, 0.89, 0.9));
                                c.set_mouse_filter(MouseFilter::Ignore);
                            }),
                        picture("cupboard", pic("images/cupboard.png"), {40, 96}, {380, 500}).unique(),
                        node<Control>("ingredientshelf")
                            .unique()
                            .set([](Control& c) {
                                // The same corner and size as the cupboard's picture, but a node
                                // of its own, so that "ingredientsignal" can shake the materials
                                // by 4 to either side while the cupboard stands still. The keys of
                                // that animation hold {40, 96} as fixed numbers; if the shelf
                                // moves, they must be changed too, or it jumps back to the old
                                // place when the animation plays.
                                c.set_position({40, 96});
                                c.set_size({380, 500});
                                c.set_mouse_filter(MouseFilter::Ignore);
                            })
                            .children(std::move(ingredientrows)),
                        node<Control>("potslots")
                            .set([](Control& c) {
                                // The card begins 10 below the cupboard, which ends at y 596, and
                                // is the first child here so that it lies under the two slots.
                                c.set_position({40, 606});
                                c.set_size({380, 100});
                                c.set_mouse_filter(MouseFilter::Ignore);
                            })
                            .children(picture("potcard", pic("images/potcard.png"), {0, 0}, {380, 100}),
                                      potslot("slot1", "slot1img", 20), potslot("slot2", "slot2img", 200)),
                        picture("shelfboard", pic("images/productshelf.png"), {860, 96}, {380, 360}),
                        node<Control>("productshelf")
                            .unique()
                            .set([](Control& c) {
                                // Matches the corner and size of the shelfboard picture, so the
                                // rows are placed relative to the board. The two have to be moved
                                // together.
                                c.set_position({860, 96});
                                c.set_size({380, 360});
                                c.set_mouse_filter(MouseFilter::Ignore);
                            })
                            .children(std::move(productrows)),
                        ruler(),
                        hintarrow("intothepot", {612, 420}, 0), hintarrow("knobarrow", {562, 598}, 0),
                        hintarrow("mirrorarrow", {524, 300}, M_PI / 2),
                        node<CenterContainer>("CenterContainer")
                            .set([](CenterContainer& c) {
                                c.set_position({0, 0});
                                c.set_size({kStageWidth, kStageHeight});
                                // This container covers the whole stage and comes after the
                                // shelves, the knob and the ruler, so if it took the pointer it
                                // would keep clicks from their buttons.
                                c.set_mouse_filter(MouseFilter::Ignore);
                            })
                            .children(node<Control>("CenterPos").unique().set([](Control& c) {
                                // The container centres its child by its minimum size, which puts
                                // this 40 x 40 box at {620, 340}, with its middle at {640, 360}.
                                // Without a minimum it would shrink to a point.
                                c.set_custom_minimum_size({40, 40});
                                c.set_mouse_filter(MouseFilter::Ignore);
                            })),
                        node<Control>("chimneypads").unique().set([](Control& c) {
                            c.set_mouse_filter(MouseFilter::Ignore);
                            c.hide();
                        }),
                        recipebook(),
                        picture("selectedingredient", "", {0, 0}, {96, 96})
                            .unique()
                            .set([](TextureRect& r) { r.set_z_index(4); })
                            .children(area("ingredient", {48, 48}, {40, 40}, kPotLayer, 0)),
                        node<Button>("HelpButton", "?")
                            .unique()
                            .set([](Button& b) {
                                st::sun_button(b);
                                b.set_translate(false);
                                // The two corner buttons are placed as a pair: this one ends at x
                                // 1186, and the close button runs from 1200 to 1256, leaving 24 to
                                // the edge of the stage.
                                b.set_position({1130, 18});
                                b.set_size({56, 56});
                            })
                            .connect(&BaseButton::pressed, "", &KitchenPanel::HelpButton_pressed),
                        node<Button>("CloseButton", "\xE2\x9C\x95")
                            .unique()
                            .set([](Button& b) {
                                st::sun_button(b);
                                b.set_translate(false);
                                b.set_position({1200, 18});
                                b.set_size({56, 56});
                            })
                            .connect(&BaseButton::pressed, "", &KitchenPanel::_on_CloseButton_pressed)),
                node<Line2D>("SunRay").set([](Line2D& l) {
                    // The line is a child of the panel and not of the stage, so the stage's
                    // scaling does not reach it. Its points have to be given in the panel's
                    // coordinates, converted from places such as sunraystart, and its width stays
                    // 7 at any window size.
                    l.set_width(7);
                    l.set_default_color(Color(1.0, 0.93, 0.55, 0.85));
                    // Hidden until there is a ray to draw; no points are set here.
                    l.hide();
                }),
                node<Timer>("Cooldown").set([](Timer& t) { t.one_shot = true; }),
                node<Timer>("clocktimer")
                    .set([](Timer& t) { t.one_shot = true; })
                    .connect(&Timer::timeout, "", &KitchenPanel::clockticking),
                node<AnimationPlayer>("AnimationPlayer")
                    .animation("opencookbook", Animation(0.22)
                                                   .track("%RecipePanel", "modulate:a", {{0.0, 0.0}, {0.22, 1.0}})
                                                   .track("%RecipePanel", "scale", {{0.0, Vector2(0.9, 0.9)}, {0.22, Vector2(1, 1)}}))
                    .animation("ingredientsignal", Animation(1.2, true).track("%ingredientshelf", "position",
                                                                             {{0.0, Vector2(40, 96)},
                                                                              {0.1, Vector2(44, 96)},
                                                                              {0.2, Vector2(36, 96)},
                                                                              {0.3, Vector2(40, 96)},
                                                                              {1.2, Vector2(40, 96)}}))
                    .animation("mirrorsdown", Animation(0.6)
                                                  .track("%mirror1", "modulate:a", {{0.0, 0.0}, {0.6, 1.0}})
                                                  .track("%mirror2", "modulate:a", {{0.0, 0.0}, {0.6, 1.0}}))
                    .animation("mirrorswiggle", Animation(1.0, true)
                                                    .track("%mirror1/mirror", "self_modulate",
                                                           {{0.0, Color(1, 1, 1, 1)}, {0.5, Color(1, 0.9, 0.6, 1)}, {1.0, Color(1, 1, 1, 1)}})
                                                    .track("%mirror2/mirror", "self_modulate",
                                                           {{0.0, Color(1, 1, 1, 1)}, {0.5, Color(1, 0.9, 0.6, 1)}, {1.0, Color(1, 1, 1, 1)}}))
                    .animation("heating", Animation(0.8, true).track("%heatplate", "modulate:a", {{0.0, 0.75}, {0.4, 1.0}, {0.8, 0.75}}))));
}

}  // namespace miravel
