// The dialogue box's nodes, its two layouts (a paper band along the bottom, or a video call on
// the tablet) and the speaker's portrait and name.
#include <cctype>

#include "engine/core/SceneBuilder.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/render/Texture.h"
#include "game/core/GameState.h"
#include "game/core/NodeLookup.h"
#include "game/story/Dialoguebox.h"

namespace miravel {

namespace {

// Colour channels run from 0 to 1, so the hex bytes are divided by 255.0: 0xFB is 251 and gives
// about 0.98. The divisor must stay a floating-point number, as integer division would turn these
// channels into 0.
const mv::Color kCream(0xFB / 255.0, 0xF3 / 255.0, 0xE4 / 255.0);
const mv::Color kEdge(0xC9 / 255.0, 0xA9 / 255.0, 0x7A / 255.0);
const mv::Color kInk(0x3B / 255.0, 0x2F / 255.0, 0x2A / 255.0);
const mv::Color kSun(0xF6 / 255.0, 0xC8 / 255.0, 0x5F / 255.0);

// Scales the three colour channels and keeps alpha. With by = 0.35 a channel keeps 65 percent, so
// kSun's red goes from 246 to about 160.
mv::Color darker(mv::Color c, double by) { return mv::Color(c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a); }

constexpr const char* kFrame = "UI/dialogue/frame.png";  // nine-patch, corners of 40 px
constexpr double kFrameMargin = 40;
constexpr const char* kIpad = "UI/dialogue/ipad.png";

// Where things stand in the 1280 x 720 design: the paper band, the tablet and the call's screen.
const mv::Rect2 kBand(60, 470, 1160, 234);
// The screen lies 36 px inside the tablet on all four sides: 176 - 140 and 64 - 28 at the top
// left, 1140 - 1104 and 692 - 656 at the bottom right. Move or resize the two together, or the
// call's text runs onto the tablet's rim.
const mv::Rect2 kTablet(140, 28, 1000, 664);
const mv::Rect2 kScreen(176, 64, 928, 592);
constexpr double kPortraitSize = 204;          // square, on the band
// The height has to fit the call's screen: 592 less the Margin node's 14 above and 14 below leaves
// 564, so 520 fits with 44 to spare.
const mv::Vector2 kCallPortrait(340, 520);     // the caller's picture on the tablet

// The anchors are set first, so that position and size then count from the parent's top-left
// corner, in design pixels. rescale turns them into window pixels by scaling the whole content
// node.
void place(mv::Control* c, const mv::Rect2& r) {
    c->set_anchors_preset(mv::LayoutPreset::TopLeft);
    c->set_position(r.position);
    c->set_size(r.size);
}

// An empty control that holds a minimum width in a row. It has a unique name so that layout and
// showspeaker can reach it to show, hide or resize it, and it ignores the mouse like the rest of
// the box's background.
mv::Spec<mv::Control> spacer(const char* name, double width) {
    return mv::node<mv::Control>(name).unique().set([width](mv::Control& c) {
        c.set_custom_minimum_size({width, 0});
        c.set_mouse_filter(mv::MouseFilter::Ignore);
    });
}

// For nodes that only arrange or decorate. By ignoring the mouse they leave the click to the
// Dialoguebox behind them, whose gui_input keeps it from the world.
template <class T>
void quiet(T& c) {
    c.set_mouse_filter(mv::MouseFilter::Ignore);
}

void style_ok(mv::Button& ok) {
    ok.set_translate(false);  // its caption is set already translated
    ok.set_font_size(20);
    ok.set_bold(true);
    ok.set_custom_minimum_size({150, 44});
    ok.set_style(mv::ButtonStyle::Normal, mv::StyleBox::flat(kSun, 10, 2, darker(kSun, 0.35)));
    ok.set_style(mv::ButtonStyle::Hover,
                 mv::StyleBox::flat(kSun.lerp(mv::Color(1, 1, 1), 0.25), 10, 2, darker(kSun, 0.35)));
    ok.set_style(mv::ButtonStyle::Pressed, mv::StyleBox::flat(darker(kSun, 0.12), 10, 2, darker(kSun, 0.45)));
    for (auto st : {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed})
        ok.set_font_color(st, kInk);
    // Pressing on release matches the pad, whose confirm button also acts on release in input.
    ok.set_action_mode(mv::BaseButton::ActionMode::ButtonRelease);
    // The button takes no focus of its own; the pad reaches it through input, which applies the
    // cooldown and the typing check first.
    ok.set_focus_mode(mv::FocusMode::None);
}

// Content/{ipad, Textpanel/Margin/Row/{Leftspacer, Portraitbox, Column, Rightspacer}, Blocker}
mv::Spec<mv::Control> content_scene() {
    using mv::node;
    // The order of the children is also the drawing order: the tablet lies behind the text panel,
    // and the blocker comes last to cover both. Nodes marked unique are the ones looked up by "%"
    // name, so a name changed here must be changed at its lookup too.
    return node<mv::Control>("Content").set(quiet<mv::Control>).children(
        node<mv::TextureRect>("ipad").unique().set([](mv::TextureRect& t) {
            t.set_texture(mv::Texture::load(kIpad));
            t.set_expand(true);
            t.set_stretch_mode(mv::TextureRect::Stretch::Scale);
            t.set_mouse_filter(mv::MouseFilter::Ignore);
            place(&t, kTablet);
            t.hide();
        }),
        node<mv::PanelContainer>("Textpanel").unique().set(quiet<mv::PanelContainer>).children(
            node<mv::MarginContainer>("Margin").set([](mv::MarginContainer& m) {
                m.set_margins(18, 14, 22, 14);
                m.set_mouse_filter(mv::MouseFilter::Ignore);
            }).children(
                node<mv::HBoxContainer>("Row").unique().set([](mv::HBoxContainer& row) {
                    row.set_separation(18);
                    row.set_mouse_filter(mv::MouseFilter::Ignore);
                }).children(
                    spacer("Leftspacer", 8),
                    node<mv::Control>("Portraitbox").unique().set(quiet<mv::Control>).children(
                        node<mv::TextureRect>("Portrait").unique().set([](mv::TextureRect& t) {
                            t.set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
                            // Expanding frees the picture from its own pixel size, so the minimum
                            // size layout gives to Portraitbox decides how large it is. The
                            // stretch mode then keeps its proportions inside that space.
                            t.set_expand(true);
                            t.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
                            t.set_mouse_filter(mv::MouseFilter::Ignore);
                        }),
                        // Blinks drawn over the portrait; the dialogue keeps them shut away.
                        node<mv::TextureRect>("Eyes").unique().set([](mv::TextureRect& t) {
                            t.set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
                            t.set_mouse_filter(mv::MouseFilter::Ignore);
                            t.hide();
                        })),
                    node<mv::VBoxContainer>("Column").unique().set([](mv::VBoxContainer& col) {
                        col.set_separation(8);
                        // The column takes the width that the portrait and the spacers leave over,
                        // which is what the text wraps to.
                        col.set_h_size_flags(mv::SIZE_EXPAND_FILL);
                        col.set_mouse_filter(mv::MouseFilter::Ignore);
                    }).children(
                        spacer("Topspacer", 0),
                        node<mv::Label>("Name").unique().set([](mv::Label& name) {
                            name.set_translate(false);  // made from the speaker's id
                            name.set_font_size(22);
                            name.set_bold(true);
                            name.set_font_color(darker(kEdge, 0.45));
                            name.set_mouse_filter(mv::MouseFilter::Ignore);
                        }),
                        node<mv::HBoxContainer>("Textarea").set(quiet<mv::HBoxContainer>).children(
                            spacer("Innerspacer", 6),
                            node<mv::RichLabel>("Text").unique().set([](mv::RichLabel& text) {
                                // The line arrives already in the player's language from
                                // text_in_language, so it must not be looked up as a key again.
                                text.set_translate(false);
                                text.set_font_size(22);
                                text.set_font_color(kInk);
                                text.set_autowrap(true);
                                text.set_h_size_flags(mv::SIZE_EXPAND_FILL);
                                text.set_mouse_filter(mv::MouseFilter::Ignore);
                                // These two markers must stay the same as the ones displaynode
                                // counts, or the typing time no longer fits the line.
                                text.add_image("/RP/", mv::Texture::load("Icons/reputation.png"));
                                text.add_image("/PO/", mv::Texture::load("Icons/coin-xs.png"));
                            })),
                        node<mv::Control>("Gap").set([](mv::Control& gap) {
                            // Takes up the spare height, which pushes the choices and the OK row
                            // to the bottom however short the line is.
                            gap.set_v_size_flags(mv::SIZE_EXPAND_FILL);
                            gap.set_mouse_filter(mv::MouseFilter::Ignore);
                        }),
                        node<mv::VBoxContainer>("Choices").unique().set([](mv::VBoxContainer& c) {
                            c.set_separation(6);
                            c.set_mouse_filter(mv::MouseFilter::Ignore);
                        }),
                        node<mv::HBoxContainer>("Buttons").unique().set([](mv::HBoxContainer& row) {
                            // Aligned to the end, the row keeps OK at the right edge with the
                            // pad's picture just before it, whether or not that picture shows.
                            row.set_alignment(mv::BoxAlign::End);
                            row.set_separation(10);
                            row.set_mouse_filter(mv::MouseFilter::Ignore);
                        }).children(
                            node<mv::TextureRect>("joypadUI").unique().set([](mv::TextureRect& t) {
                                t.set_custom_minimum_size({40, 40});
                                t.set_expand(true);
                                t.set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
                                t.set_mouse_filter(mv::MouseFilter::Ignore);
                                t.hide();
                            }),
                            node<mv::Button>("OKbutton", "OK").unique().set(style_ok)),
                        spacer("Bottomspacer", 0)),
                    spacer("Rightspacer", 16)))),
        // Over everything while a line types: the click that hurries it lands here.
        node<mv::Control>("Blocker").unique().set([](mv::Control& b) {
            b.set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
            // Lets clicks through until reveal_buttons switches it to Stop for a line that types.
            // finish_typing and closedialog switch it back.
            b.set_mouse_filter(mv::MouseFilter::Ignore);
        }));
}

}  // namespace

void Dialoguebox::build() {
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_mouse_filter(mv::MouseFilter::Stop);  // the world takes no clicks while a line shows
    auto* content = add_child(content_scene().build());
    // The content keeps the design size for good. Positions inside it are written for 1280 x 720,
    // and only rescale adapts it to the window.
    content->set_size({kDesignW, kDesignH});
    content_ = content;
    constexpr const char* who = "Dialoguebox";
    // These lookups fill the references the other methods use without testing them, so they must
    // all be done before layout is called at the end.
    ipad_ = find_node<mv::TextureRect>(content, "%ipad", who);
    panel_ = find_node<mv::PanelContainer>(content, "%Textpanel", who);
    leftspacer_ = find_node<mv::Control>(content, "%Leftspacer", who);
    rightspacer_ = find_node<mv::Control>(content, "%Rightspacer", who);
    innerspacer_ = find_node<mv::Control>(content, "%Innerspacer", who);
    portraitbox_ = find_node<mv::Control>(content, "%Portraitbox", who);
    portrait_ = find_node<mv::TextureRect>(content, "%Portrait", who);
    eyes_ = find_node<mv::TextureRect>(content, "%Eyes", who);
    column_ = find_node<mv::VBoxContainer>(content, "%Column", who);
    name_ = find_node<mv::Label>(content, "%Name", who);
    text_ = find_node<mv::RichLabel>(content, "%Text", who);
    choices_ = find_node<mv::VBoxContainer>(content, "%Choices", who);
    padicon_ = find_node<mv::TextureRect>(content, "%joypadUI", who);
    ok_ = find_node<mv::Button>(content, "%OKbutton", who);
    blocker_ = find_node<mv::Control>(content, "%Blocker", who);
    ok_->pressed.connect(this, [this] { okpressed(); });
    // The blocker has no class of its own; its input is passed to hurry, which can finish the line
    // early.
    blocker_->gui_input_signal.connect(this, [this](const mv::InputEvent& ev) { hurry(ev); });
    layout();
}

namespace {

mv::StyleBox choice_style(mv::Color bg, mv::Color edge, double border = 2) {
    mv::StyleBox st = mv::StyleBox::flat(bg, 10, border, edge);
    // The side margins keep the left-aligned text of a choice away from the rounded border.
    st.content_margin[mv::SIDE_LEFT] = st.content_margin[mv::SIDE_RIGHT] = 16;
    return st;
}

}  // namespace

// Makes only the button and its look. makechoices connects the press and stores the target, and
// must do so once for each button to keep both lists in step.
mv::Button* Dialoguebox::addchoicebutton(const std::string& text) {
    auto* b = choices_->create_child<mv::Button>("Choice", text);
    b->set_translate(false);  // the file's own line in the player's language
    b->add_to_group("choicebuttons");
    b->set_font_size(20);
    b->set_text_align(mv::TextAlign::Left);
    b->set_custom_minimum_size({0, 40});
    // focuschoice sets this style again on choices that are not lit, so the two places need the
    // same colours. Its lit style borrows the hover fill, with a darker and thicker edge.
    b->set_style(mv::ButtonStyle::Normal, choice_style(kCream.lerp(kSun, 0.25), kEdge));
    b->set_style(mv::ButtonStyle::Hover, choice_style(kCream.lerp(kSun, 0.55), kEdge));
    b->set_style(mv::ButtonStyle::Pressed, choice_style(kSun, darker(kEdge, 0.2)));
    for (auto st : {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed})
        b->set_font_color(st, kInk);
    b->set_focus_mode(mv::FocusMode::None);
    return b;
}

void Dialoguebox::focuschoice(int index) {
    const std::vector<mv::Button*> buttons = choice_buttons();
    if (buttons.empty()) return;
    const int n = static_cast<int>(buttons.size());
    // Wraps in both directions. The remainder of a negative number is negative or zero in C++,
    // hence the added n: with 3 choices, index -1 gives -1, then 2, and index 3 gives 0.
    padfocus_ = ((index % n) + n) % n;
    const bool pad = has_gamestate() && gamestate().joypadon;
    for (int i = 0; i < n; ++i) {
        // Without a pad nothing is lit, but padfocus_ is still kept within range.
        const bool lit = pad && i == padfocus_;
        buttons[static_cast<size_t>(i)]->set_style(
            mv::ButtonStyle::Normal, lit ? choice_style(kCream.lerp(kSun, 0.55), darker(kSun, 0.35), 3)
                                         : choice_style(kCream.lerp(kSun, 0.25), kEdge));
    }
}

// Runs from build, from loaddialogue and again when a conversation closes, so each setting is
// written for both cases; one set in a single branch would carry over into the other layout.
void Dialoguebox::layout() {
    panel_->set_v_grow_direction(mv::GrowDirection::Begin);  // more choices push the top up
    if (visioconf) {
        // The caller fills the tablet's screen; the paper goes, the tablet shows through.
        panel_->set_style(mv::StyleBox::empty());
        place(panel_.get(), kScreen);
        portraitbox_->set_custom_minimum_size(kCallPortrait);
    } else {
        mv::StyleBox paper = mv::StyleBox::nine_patch(mv::Texture::load(kFrame), kFrameMargin, kFrameMargin,
                                                      kFrameMargin, kFrameMargin);
        for (double& m : paper.content_margin) m = 6;  // the corners' sprigs may sit behind the portrait
        panel_->set_style(paper);
        place(panel_.get(), kBand);
        portraitbox_->set_custom_minimum_size({kPortraitSize, kPortraitSize});
    }
    // The tablet and the right spacer belong to the call, the inner spacer before the text to the
    // paper band.
    ipad_->set_visible(visioconf);
    rightspacer_->set_visible(visioconf);
    innerspacer_->set_visible(!visioconf);
    // Hidden by default; showspeaker brings it back when the portrait moves to the right.
    leftspacer_->hide();
    // On the tablet the text keeps clear of the card's edges.
    const double inset = visioconf ? 22 : 0;
    for (const char* name : {"%Topspacer", "%Bottomspacer"}) {
        if (auto* c = find_node<mv::Control>(content_.get(), name, "Dialoguebox")) {
            c->set_custom_minimum_size({0, inset});
            c->set_visible(visioconf);
        }
    }
    // 18 is the separation the row is built with, so closing a call puts it back.
    if (auto* row = dynamic_cast<mv::HBoxContainer*>(portraitbox_->get_parent())) row->set_separation(visioconf ? 40 : 18);
    rescale();
}

void Dialoguebox::rescale() {
    if (!content_) return;
    const mv::Vector2 size = get_size();
    // A control that has no size yet would give a scale of zero, so the last scale is kept until a
    // real size arrives.
    if (size.x <= 0 || size.y <= 0) return;
    const mv::Vector2 s = has_gamestate() ? gamestate().getstretchvec(size.x, size.y)
                                          : mv::Vector2(size.x / kDesignW, size.y / kDesignH);
    // Centres the scaled design. In a 1920 x 1080 window the plain ratio is 1.5 both ways and the
    // offset is 0; at scale 1 in a 1600 x 720 window, x becomes (1600 - 1280) / 2 = 160.
    const mv::Vector2 at((size.x - kDesignW * s.x) / 2, (size.y - kDesignH * s.y) / 2);
    // process calls this in every frame, so an unchanged window stops here without touching the
    // node. Equal input gives equal results, which makes the exact comparison good enough.
    if (content_->get_scale() == s && content_->get_position() == at) return;
    content_->set_scale(s);
    content_->set_position(at);
}

// Two ids have a display name of their own; others are shown in capitals, so "Fox" becomes "FOX".
// The id itself stays unchanged for the portrait's file name.
std::string Dialoguebox::speaker_name(const std::string& character) {
    if (character == "Player") return "ZUZI";
    if (character == "Anabel") return "ANABELLE";
    std::string up = character;
    // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
    // of accented letters can have where char is signed.
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return up;
}

std::string Dialoguebox::portrait_for(const std::string& character, const std::string& attitude, bool visioconf) {
    // Both parts come from dialogue data and end up in a path, so each is checked before it is
    // joined. A refused character gives no portrait, a refused attitude only falls back to
    // "neutral".
    if (character.empty() || !mv::Files::safe_relative(character)) return "";
    const std::string dir = visioconf ? "Dialogues/visioconf/" : "Dialogues/IMG/";
    const std::string mood = attitude.empty() || !mv::Files::safe_relative(attitude) ? "neutral" : attitude;
    // For "Anabel" and "angry" outside a call this tries Dialogues/IMG/Anabel-angry.png, then
    // Anabel-neutral.png, and gives "" if neither exists. The other folder is not searched, so a
    // call needs pictures of its own.
    for (const std::string& m : {mood, std::string("neutral")}) {
        const std::string path = dir + character + "-" + m + ".png";
        if (mv::Files::res_exists(path)) return path;
    }
    return "";
}

void Dialoguebox::showspeaker(const mv::Dictionary& node) {
    const std::string character = node["character"].as_string();
    // The name, the picture and the side all stay as they are, because nothing below runs.
    if (character.empty()) return;  // the previous speaker stays
    name_->set_text(speaker_name(character));
    portraitpath_ = portrait_for(character, node["attitude"].as_string(), visioconf);
    if (portraitpath_.empty()) mv::print_line("Dialoguebox: no portrait for " + mv::Files::printable(character));
    portrait_->set_texture(portraitpath_.empty() ? nullptr : mv::Texture::load(portraitpath_));
    // Without a picture the whole box is hidden, not just left empty, so the text column can use
    // its width.
    portraitbox_->set_visible(!portraitpath_.empty());
    eyes_->hide();
    // In a talk between two, Zuzi answers from the right, facing the other speaker.
    const bool right = severalspeakers_ && !visioconf && character == "Player";
    portrait_->set_flip_h(right);
    // The spacer keeps the text off the left edge once the portrait has gone. Moving Portraitbox
    // to index 2 shifts Column down to 1, giving Leftspacer, Column, Portraitbox, Rightspacer;
    // index 1 restores the built order. This is done for each named speaker, so the previous side
    // does not matter.
    leftspacer_->set_visible(right);
    // Row: Leftspacer, then the portrait and the column in speaking order, then Rightspacer.
    portraitbox_->get_parent()->move_child(portraitbox_.get(), right ? 2 : 1);
}

}  // namespace miravel
