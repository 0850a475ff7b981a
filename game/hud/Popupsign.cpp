/*
 * Builds, fills and closes the sign notice. open is the way in: it refuses while another notice is
 * up, makes the registered scene, adds it to the HUD and then fills in texts, picture and badge.
 * The setters work on references that ready caches by node name, so the names in register_scene
 * must match those looked up in ready, set_backdrop and show_reputation. process counts the time
 * on screen, and input uses it to decide whether a press may close the sign.
 */
#include "game/hud/Popupsign.h"

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/io/Translation.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Panel.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/frogs/FrogRegistration.h"
#include "game/hud/NoticeStyle.h"
#include "game/story/StoryStyle.h"

namespace miravel {

Popupsign::Popupsign(std::string name) : mv::Control(std::move(name)) {}

Popupsign* Popupsign::open(mv::Node* hud, const std::string& first, const std::string& second,
                           const SignPicture& picture) {
    if (!hud) return nullptr;
    // A case-sensitive substring test on direct children: "popupsign" blocks, "Permatutorial" does
    // not.
    for (mv::Node* c : hud->get_children())
        if (c->name().find("popup") != std::string::npos) return nullptr;  // notices never stack
    auto made = mv::SceneRegistry::make(kScene);
    // The cast comes before release, so that on a wrong type made still owns the node and frees
    // it.
    auto* sign = dynamic_cast<Popupsign*>(made.get());
    if (!sign) return nullptr;
    made.release();
    sign->set_name("popupsign");
    // Ownership passes to hud here, and sign stays as a plain pointer. Adding comes before filling
    // because ready sets the references that the setters use; with them unset the setters would
    // change nothing.
    hud->add_child(std::unique_ptr<mv::Node>(sign));
    sign->set_lines(first, second);
    sign->set_picture(picture);
    // A baked frog sits on the sunburst of its news.
    if (picture.baked)
        sign->set_backdrop(mv::translations().tr(first) == mv::translations().tr("frog tamed!") ? "UI/popup/frogtamed.png"
                                                                                              : "UI/popup/newfrog.png");
    sign->show_reputation(first == mv::translations().tr("frog tamed!"));
    if (has_audioengine()) audioengine().play("getnewfrog");
    return sign;
}

void Popupsign::ready() {
    first_ = get_node_as<mv::Label>("%Message1");
    second_ = get_node_as<mv::Label>("%Message2");
    img_ = get_node_as<mv::TextureRect>("%Img");
    reputation_ = get_node_as<mv::Control>("%reputation");
    center_ = get_node_as<mv::Control>("Center");
    // A missing part is only reported: the setters check their references before use, so the
    // remaining parts can still be filled.
    if (!first_ || !second_ || !img_ || !reputation_ || !center_)
        mv::print_line("popupsign: its scene lacks a part");
    if (center_) {
        notice::stretch(*center_);
        resized.connect(this, [this] { notice::stretch(*center_); });
    }
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("open");
}

// Both lines go through the translation tables: a key shows translated, a text already
// translated shows as it is, and a frog's ids ("zebra aqua pink") show as its name.
void Popupsign::set_lines(const std::string& first, const std::string& second) {
    if (first_) first_->set_text(first);
    if (second_) {
        second_->set_text(frogsignline(second));
        second_->set_visible(!second.empty());
    }
}

// Works through the picture node because the backdrop is its child. It starts hidden, so a sign
// that never gets here shows none.
void Popupsign::set_backdrop(const std::string& res_path) {
    if (!img_) return;
    auto* back = img_->get_node_as<mv::TextureRect>("Backdrop");
    if (!back) return;
    back->set_texture(mv::Texture::load(res_path));
    back->set_visible(true);
}

void Popupsign::set_picture(const SignPicture& picture) {
    if (!img_) return;
    // A baked picture wins over a path; with neither, the picture stays as the scene made it.
    if (picture.baked) img_->set_animated_texture(picture.baked);
    else if (!picture.path.empty()) show_picture(img_.get(), picture.path, "popupsign");
}

void Popupsign::show_reputation(bool on) {
    if (!reputation_) return;
    reputation_->set_visible(on);
    if (auto* amount = reputation_->get_node_as<mv::Label>("Panel/HBox/amount")) amount->set_text("+10");
}

void Popupsign::disappear() {
    // The node lives on until the end of the frame, so a second press or call can still arrive;
    // the flag makes it do nothing.
    if (closing_) return;
    closing_ = true;
    hide();
    queue_free();
}

void Popupsign::process(double dt) { shown_for_ += dt; }

void Popupsign::input(const mv::InputEvent& ev) {
    if (closing_ || !(notice::left_press(ev) || notice::action_pressed(ev, "padB"))) return;
    // Strictly greater: with frames of 0.25 s the sum is 1.0 after four, and a press is still
    // ignored, while after five, at 1.25, it closes the sign. An early press is not remembered.
    if (shown_for_ > kCloseAfter) disappear();
}

void Popupsign::register_scene() {
    using namespace mv;
    namespace ss = story_style;
    // The parts are built from the inside out: badge and column first, then the board that takes
    // them, then the scene around it. unique() goes with the "%" lookups in ready.
    auto badge = node<Control>("reputation").unique()
                     .set([](Control& c) {
                         // x is 600 - 100 = 500, so with a width of 124 the badge ends at 624, 24
                         // past the board's right edge.
                         c.set_position({kBoardW - 100, 66});  // a sticker over the right edge
                         c.set_size({124, 52});
                         c.set_mouse_filter(MouseFilter::Ignore);
                     })
                     .children(node<PanelContainer>("Panel")
                                   .set([](PanelContainer& p) {
                                       StyleBox s = StyleBox::flat(ss::kSun, 24, 3, ss::darker(ss::kSun, 0.35));
                                       s.content_margin[0] = s.content_margin[2] = 14;
                                       s.content_margin[1] = s.content_margin[3] = 6;
                                       p.set_style(s);
                                       p.set_rotation(0.08);
                                       p.set_mouse_filter(MouseFilter::Ignore);
                                   })
                                   .children(node<HBoxContainer>("HBox")
                                                 .set([](HBoxContainer& h) { h.set_separation(6); })
                                                 .children(node<TextureRect>("icon").set([](TextureRect& r) {
                                                               r.set_texture(Texture::load("Icons/reputation.png"));
                                                               r.set_custom_minimum_size({36, 36});
                                                               r.set_expand(true);
                                                               r.set_mouse_filter(MouseFilter::Ignore);
                                                           }),
                                                           node<Label>("amount", "+10").set([](Label& l) {
                                                               notice::line(l, 26, true);
                                                               l.set_translate(false);
                                                               l.set_autowrap(false);
                                                           }))));
    auto column = node<VBoxContainer>("Column")
                      .set([](VBoxContainer& v) {
                          // The preset sets the offsets too, so it must come before the insets or
                          // it would overwrite them. Right and bottom are negative as they count
                          // from the far edges: the column is 600 - 56 - 56 = 488 wide and 480 -
                          // 92 - 36 = 352 high.
                          v.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                          v.set_offset(SIDE_LEFT, 56);
                          v.set_offset(SIDE_RIGHT, -56);
                          v.set_offset(SIDE_TOP, 92);
                          v.set_offset(SIDE_BOTTOM, -36);
                          v.set_separation(8);
                          v.set_mouse_filter(MouseFilter::Ignore);
                      })
                      .children(node<TextureRect>("Img")
                                    .unique()
                                    .set([](TextureRect& r) { notice::picture(r, "", {280, 200}); })
                                    .children(node<TextureRect>("Backdrop").set([](TextureRect& r) {
                                        r.set_show_behind_parent(true);
                                        r.set_expand(true);
                                        // Centres the 220 square on a 280 by 200 picture: 30 + 110
                                        // = 140 and -10 + 110 = 100, half of each side. It sticks
                                        // out 10 above and below.
                                        r.set_position({30, -10});
                                        r.set_size({220, 220});
                                        r.set_mouse_filter(MouseFilter::Ignore);
                                        r.set_visible(false);
                                    })),
                                node<Label>("Message1").unique().set([](Label& l) {
                                    notice::line(l, 30, true);
                                    l.set_font_color(ss::darker(ss::kEdge, 0.55));
                                }),
                                node<Label>("Message2").unique().set([](Label& l) { notice::line(l, 22); }),
                                node<Control>("Spacer").set([](Control& c) {
                                    // Takes up the spare height, which pushes the hint to the
                                    // bottom of the column.
                                    c.set_v_size_flags(SIZE_EXPAND_FILL);
                                    c.set_mouse_filter(MouseFilter::Ignore);
                                }),
                                node<Label>("Hint", "tuto-continue").set([](Label& l) {
                                    ss::note_text(l);
                                    l.set_h_align(TextAlign::Center);
                                }));
    auto board = node<Control>("Board")
                     .set([](Control& b) {
                         b.set_custom_minimum_size({kBoardW, kBoardH});
                         // The pivot is the centre, (300, 240), so the opening scale grows evenly:
                         // at 0.9 the board is 540 by 432, short by 30 at each side and by 24
                         // above and below.
                         b.set_pivot_offset({kBoardW / 2, kBoardH / 2});
                         b.set_mouse_filter(MouseFilter::Ignore);
                     })
                     .children(node<TextureRect>("Paper").set([](TextureRect& r) { notice::backdrop(r, "UI/notice/signboard.png"); }),
                               std::move(column), std::move(badge));
    // The animation tracks name their node by path, so renaming Center or Board means changing
    // them too. The opening takes 0.25 s, so it ends well before a press can close the sign.
    SceneRegistry::add(
        kScene,
        node<Popupsign>("popupsign")
            .set([](Popupsign& p) { notice::fill(p, MouseFilter::Stop); })  // the world waits under the notice
            .children(
                node<Panel>("Shade").set(notice::shade),
                node<CenterContainer>("Center")
                    .set([](CenterContainer& c) { notice::fill(c, MouseFilter::Ignore); })
                    .children(std::move(board)),
                node<AnimationPlayer>("AnimationPlayer")
                    .animation("open", Animation(kOpenTime)
                                           .track("Center/Board", "modulate:a", {{0.0, 0.0}, {kOpenTime, 1.0}})
                                           .track("Center/Board", "scale", {{0.0, Vector2(0.9, 0.9)}, {kOpenTime, Vector2(1, 1)}}))));
}

}  // namespace miravel
