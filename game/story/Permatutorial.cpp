/*
 * Shows the help book: a menu of topics on the left and the pages of the chosen topic on the
 * right. enter_tree builds the content, ready finds the parts and fills the menu, and opening
 * shows the first page one physics frame later. Menu buttons and directlink go through
 * choosetopic, page buttons change currentpage, and all of them end in display, which redraws from
 * currenttopic and currentpage. button_topics_ ties the menu's buttons to positions in content and
 * must keep their order.
 */
#include "game/story/Permatutorial.h"

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "engine/platform/OS.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollContainer.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/story/HelpTopics.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {

void play(const char* title) {
    // Without an audio engine the book works in silence.
    if (has_audioengine()) audioengine().play(title);
}

// Inside the hut's picture viewport the book neither greys the game nor rescales.
bool inside_viewport(const mv::Node* n) {
    // The search starts at the parent, so the node's own name is not considered; a null node gives
    // false.
    for (const mv::Node* p = n ? n->get_parent() : nullptr; p; p = p->get_parent())
        if (p->name() == "Viewport") return true;
    return false;
}

}  // namespace

Permatutorial::Permatutorial(std::string name) : mv::Control(std::move(name)) {}

void Permatutorial::enter_tree() {
    play("tutoappears");
    // Done on entering the tree because fill_menu, called from ready, already reads it. Without a
    // game state the topics are built for an empty tech list.
    content = build_helpcontent(has_gamestate() ? gamestate().tech : mv::Array{});
}

void Permatutorial::ready() {
    panel_ = get_node_as<mv::PanelContainer>("panel");
    // This path is spelled out by node names, so renaming or moving a container in register_scene
    // must be followed here.
    leftmenu_ = get_node_as<mv::Control>("panel/Margins/HBox/leftmenu");
    menulist_ = get_node_as<mv::VBoxContainer>("%menulist");
    title_ = get_node_as<mv::Label>("%title");
    pagelabel_ = get_node_as<mv::Label>("%pagelabel");
    helptext_ = get_node_as<mv::RichLabel>("%helptext");
    helpimg_ = get_node_as<mv::TextureRect>("%helpimg");
    pageless_ = get_node_as<mv::Button>("%pageless");
    pagemore_ = get_node_as<mv::Button>("%pagemore");
    close_ = get_node_as<mv::Button>("%close");
    // Either all the parts are there or nothing is connected: the button handlers use their
    // pointers without testing them again.
    if (!panel_ || !leftmenu_ || !menulist_ || !title_ || !pagelabel_ || !helptext_ || !helpimg_ || !pageless_ ||
        !pagemore_ || !close_) {
        mv::print_line("Permatutorial: its scene lacks a part");
        return;
    }
    // Ties the mark "/RP/" to the reputation picture before display first sets a text.
    helptext_->add_image("/RP/", mv::Texture::load("Icons/reputation.png"));
    pageless_->pressed.connect(this, [this] { pageless_pressed(); });
    pagemore_->pressed.connect(this, [this] { pagemore_pressed(); });
    close_->pressed.connect(this, [this] { close_pressed(); });
    // The book opens on its first page, so there is nothing to turn back to; the forward button
    // waits for opening, where the number of pages is known.
    pageless_->set_disabled(true);
    // The scale is set before centring, because center_panel reckons with the scaled size. The
    // same steps run again on each change of size.
    auto fit = [this] {
        if (has_gamestate() && !inside_viewport(this) && mv::OS::get_name() != "NX")
            panel_->set_scale(gamestate().getstretchvec());
        center_panel();
    };
    fit();
    resized.connect(this, fit);
    fill_menu();
    start(opening());
}

std::vector<mv::Button*> Permatutorial::topic_buttons() const {
    std::vector<mv::Button*> out;
    if (!menulist_) return out;
    // Buttons on their way out are left out. The template is only queued for deletion by
    // fill_menu, and counting it would shift the buttons against button_topics_.
    for (mv::Node* c : menulist_->get_children())
        if (auto* b = dynamic_cast<mv::Button*>(c); b && !c->is_queued_for_deletion()) out.push_back(b);
    return out;
}

void Permatutorial::fill_menu() {
    mv::Node* tpl = menulist_->get_node("button");
    button_topics_.clear();
    // The two arms give a temporary array, which the const reference keeps alive until the method
    // ends.
    const mv::Array& tech = has_gamestate() ? gamestate().tech : mv::Array{};
    for (size_t i = 0; i < content.size(); ++i) {
        const mv::Dictionary& t = content[i].as_dict();
        // A topic of a building not yet built has no entry; a panel may still link to it.
        const std::string& needs = t["tech"].as_string();
        if (!needs.empty() && !mv::array_has(tech, mv::Variant(needs))) continue;
        auto* b = menulist_->create_child<mv::Button>("topic" + std::to_string(i));
        story_style::list_button(*b);
        b->set_translate(false);
        // The entry is named after the title part of the topic's first page.
        b->set_text(help_title(mv::translations().tr(t["text"].as_array()[0].as_string())));
        b->set_custom_minimum_size({0, 34});
        // The position in content, not in the menu. If topic 1 is left out, the second button
        // stands for topic 2 and button_topics_ holds 0, 2.
        const int index = static_cast<int>(i);
        b->pressed.connect(this, [this, index] { choosetopic(index); });
        button_topics_.push_back(index);
    }
    // Removed whether or not any topic was added, so the template never remains as an entry.
    if (tpl) tpl->queue_free();
}

mv::Task Permatutorial::opening() {
    co_await mv::physics_frames(1);  // a caller's directlink comes in this pause
    // A topic chosen during the pause is kept; a number outside the list becomes 0.
    if (currenttopic < 0 || size_t(currenttopic) >= content.size()) currenttopic = 0;
    // A topic that does not give its number of slides counts as one page, as does an empty book.
    totalpages = static_cast<int>(content.empty() ? 1 : content[currenttopic]["slides"].as_int(1));
    pagemore_->set_disabled(totalpages <= 1);
    display();
    co_await mv::wait(0.2);
    // Comes after the book is drawn and only for the pad; close_pressed holds the matching
    // enableUI.
    if (has_gamestate() && gamestate().joypadon && !inside_viewport(this)) gamestate().disableUI();
}

void Permatutorial::directlink(const std::string& topic) {
    // The menu goes because the caller has already chosen the topic.
    if (leftmenu_) leftmenu_->hide();
    if (panel_) {
        const mv::Vector2 min = panel_->get_custom_minimum_size();
        // Multiplies the width the panel has now, so this is for one call per book: a second would
        // apply the factor again.
        panel_->set_custom_minimum_size({min.x * kLinkedWidth, min.y});
    }
    int found = 0;  // an unknown name shows the first topic
    for (size_t i = 0; i < content.size(); ++i)
        if (content[i]["name"].as_string() == topic) {
            found = static_cast<int>(i);
            break;
        }
    // Goes the same way as a menu click, so page, buttons and texts are all reset together.
    choosetopic(found);
}

void Permatutorial::choosetopic(int index) {
    // A number out of range leaves the present topic and page as they are; with no content nothing
    // can be chosen.
    if (index < 0 || size_t(index) >= content.size()) return;
    currenttopic = index;
    // Topics differ in length, so a page kept from the last one might not exist in this one.
    currentpage = 1;
    totalpages = static_cast<int>(content[index]["slides"].as_int(1));
    // The buttons are unknown until ready has run. The chosen topic is stored all the same, and
    // opening shows it later.
    if (pageless_) pageless_->set_disabled(true);
    if (pagemore_) pagemore_->set_disabled(totalpages <= 1);
    display();
}

void Permatutorial::display() {
    // Before ready there is no title to write to, and an empty book has no topic to read.
    if (content.empty() || !title_) return;
    const mv::Dictionary& t = content[currenttopic].as_dict();
    totalpages = static_cast<int>(t["slides"].as_int(1));
    // Pages count from 1 and the arrays from 0. currentpage is kept at 1 or more, so the
    // conversion to an unsigned number does not wrap.
    const size_t page = static_cast<size_t>(currentpage - 1);
    // The number of slides and the number of texts are stored apart; a page beyond the texts looks
    // up an empty key instead of reading past the array.
    const std::string text = mv::translations().tr(t["text"].as_array().size() > page ? t["text"][page].as_string() : "");
    title_->set_text(help_title(text));
    helptext_->set_text(texttoimagepath(help_body(text)));
    const mv::Array& images = t["images"].as_array();
    // A page without a picture clears the last one, which would otherwise stay beside the new
    // text.
    helpimg_->set_texture(page < images.size() ? mv::Texture::load("Tutorial/Images/" + images[page].as_string())
                                               : nullptr);
    pagelabel_->set_text("- " + std::to_string(currentpage) + "/" + std::to_string(totalpages) + " -");
    const std::vector<mv::Button*> buttons = topic_buttons();
    // Marks the current topic. The pressed signal leads to choosetopic, so the mark is set without
    // it, or redrawing would call itself.
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->set_pressed_no_signal(button_topics_[i] == currenttopic);
    // Another text may change the panel's least size, so its place is worked out again.
    center_panel();
}

void Permatutorial::center_panel() {
    if (!panel_) return;
    const mv::Vector2 size = panel_->get_combined_minimum_size();
    panel_->set_size(size);
    const mv::Vector2 scale = panel_->get_scale();
    // Uses the size as it appears on screen. In a 1280 by 720 view, a 1000 by 600 panel at scale
    // 0.8 covers 800 by 480 and is put at (240, 120).
    panel_->set_position((mv::Control::get_viewport_size() - mv::Vector2(size.x * scale.x, size.y * scale.y)) / 2.0);
}

void Permatutorial::pageless_pressed() {
    play("turnpage");
    currentpage -= 1;
    // Having gone back, there is a page ahead again. In a topic of 3 pages, going from 2 to 1
    // leaves forward open and shuts back.
    pagemore_->set_disabled(false);
    if (currentpage <= 1) pageless_->set_disabled(true);
    // A press on page 1 would give 0, so the number is put back and the page is not redrawn.
    if (currentpage < 1) {
        currentpage = 1;
        return;
    }
    display();
}

void Permatutorial::pagemore_pressed() {
    play("turnpage");
    currentpage += 1;
    // The mirror of going back: from page 2 of 3 the book comes to 3, forward shuts and back stays
    // open.
    pageless_->set_disabled(false);
    if (currentpage >= totalpages) pagemore_->set_disabled(true);
    // Past the last page the number returns to totalpages, which keeps display within the topic.
    if (currentpage > totalpages) {
        currentpage = totalpages;
        return;
    }
    display();
}

void Permatutorial::close_pressed() {
    // The close button and the pad may both ask before the node is really gone; the second request
    // must not play the sound or enable the UI again.
    if (closing_) return;
    closing_ = true;
    play("cancelmenu");
    // Gives the UI back only to a pad player whose game is in the status "game".
    if (has_gamestate() && gamestate().joypadon && gamestate().gamestatus == "game") gamestate().enableUI();
    // In the registered scene the parent also holds the dimming panel and stops the mouse. Freeing
    // this node alone would leave the game grey and deaf to clicks.
    if (mv::Node* root = get_parent()) root->queue_free();
    else queue_free();
}

void Permatutorial::input(const mv::InputEvent& ev) {
    // The action is looked up before it is asked for, so the book also works where "padB" is not
    // defined. It closes on the release, not the press.
    if (mv::InputMap::singleton().has_action("padB") && ev.is_action_released("padB")) close_pressed();
}

void Permatutorial::register_scene() {
    using namespace mv;
    namespace st = story_style;
    // Both page buttons come from here, so they share size and style. Each name must be the one
    // ready looks up with "%".
    auto pagebutton = [](const char* name, const char* glyph) {
        return node<Button>(name, glyph).unique().set([](Button& b) {
            st::sun_button(b);
            b.set_translate(false);
            b.set_custom_minimum_size({64, 44});
        });
    };
    SceneRegistry::add(
        "Tutorial/permatutorial",
        node<Control>("Permatutorial")
            .set([](Control& c) {
                c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                c.set_mouse_filter(MouseFilter::Stop);  // the game under the book takes no clicks
            })
            .children(
                node<Panel>("Dim").set([](Panel& p) {
                    p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                    p.set_style(StyleBox::flat(Color(0.23, 0.18, 0.16, 0.35)));
                    // The dimming is only for the eye: the mouse passes through it to the root,
                    // which stops it.
                    p.set_mouse_filter(MouseFilter::Ignore);
                }),
                node<Permatutorial>("BG")
                    .set([](Permatutorial& bg) {
                        bg.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                        // This node covers the whole screen too, and leaves the presses outside
                        // its panel to the root.
                        bg.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<PanelContainer>("panel")
                                  .set([](PanelContainer& p) {
                                      st::paper_panel(p);
                                      // These are the measures directlink starts from when it
                                      // changes the width.
                                      p.set_custom_minimum_size({Permatutorial::kWidth, Permatutorial::kHeight});
                                  })
                                  .children(node<MarginContainer>("Margins")
                                                .set([](MarginContainer& m) {
                                                    m.set_margins(6, 4, 6, 4);
                                                    m.set_mouse_filter(MouseFilter::Ignore);
                                                })
                                                .children(node<HBoxContainer>("HBox")
                                                              .set([](HBoxContainer& h) {
                                                                  h.set_separation(26);
                                                                  h.set_mouse_filter(MouseFilter::Ignore);
                                                              })
                                                              .children(
                                                                  node<VBoxContainer>("leftmenu")
                                                                      .set([](VBoxContainer& v) {
                                                                          st::column(v);
                                                                          v.set_custom_minimum_size({290, 0});
                                                                      })
                                                                      .children(
                                                                          node<Label>("Heading", "help-topics").set([](Label& l) {
                                                                              l.set_font_size(24);
                                                                              l.set_bold(true);
                                                                              l.set_font_color(st::darker(st::kEdge, 0.5));
                                                                          }),
                                                                          node<ScrollContainer>("Scroll")
                                                                              .set([](ScrollContainer& s) {
                                                                                  // Entries can be scrolled up and down only.
                                                                                  s.set_h_scroll_enabled(false);
                                                                                  // The list takes the height left under the heading,
                                                                                  // so a long menu scrolls inside the panel.
                                                                                  s.set_v_size_flags(SIZE_EXPAND_FILL);
                                                                              })
                                                                              .children(node<VBoxContainer>("menulist").unique()
                                                                                            .set([](VBoxContainer& v) {
                                                                                                v.set_separation(4);
                                                                                                v.set_h_size_flags(SIZE_EXPAND_FILL);
                                                                                            })
                                                                                            .children(node<Button>("button").set(st::list_button)))),
                                                                  node<VBoxContainer>("contentbox").unique()
                                                                      .set([](VBoxContainer& v) {
                                                                          st::column(v);
                                                                          // Takes the width the menu leaves, and the whole row
                                                                          // when directlink hides the menu.
                                                                          v.set_h_size_flags(SIZE_EXPAND_FILL);
                                                                      })
                                                                      .children(
                                                                          node<HBoxContainer>("Header").children(
                                                                              node<Label>("title").unique().set([](Label& l) {
                                                                                  st::title_text(l);
                                                                                  // The title fills the header up to the close button,
                                                                                  // whatever its length.
                                                                                  l.set_h_size_flags(SIZE_EXPAND_FILL);
                                                                              }),
                                                                              node<Button>("close", "\xE2\x9C\x95").unique().set([](Button& b) {
                                                                                  st::sun_button(b);
                                                                                  b.set_translate(false);
                                                                                  b.set_custom_minimum_size({44, 44});
                                                                              })),
                                                                          node<TextureRect>("helpimg").unique().set([](TextureRect& r) {
                                                                              // A box in the proportion 16 to 9 (560 x 9 / 16 =
                                                                              // 315) is kept for the picture, so the text below
                                                                              // starts at the same height with a small picture or
                                                                              // none.
                                                                              r.set_custom_minimum_size({560, 315});
                                                                              r.set_expand(true);
                                                                              // A picture of another shape is fitted whole into
                                                                              // the box and centred, not stretched.
                                                                              r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                                                                              r.set_mouse_filter(MouseFilter::Ignore);
                                                                          }),
                                                                          node<RichLabel>("helptext").unique().set([](RichLabel& l) {
                                                                              st::body_text(l);
                                                                              // The text takes the height that is left, which
                                                                              // keeps the page buttons at the foot.
                                                                              l.set_v_size_flags(SIZE_EXPAND_FILL);
                                                                          }),
                                                                          node<HBoxContainer>("Pages")
                                                                              .set([](HBoxContainer& h) {
                                                                                  h.set_alignment(BoxAlign::Center);
                                                                                  h.set_separation(18);
                                                                              })
                                                                              .children(pagebutton("pageless", "\xE2\x97\x80"),
                                                                                        node<Label>("pagelabel").unique().set([](Label& l) {
                                                                                            // display writes finished text here, such as "- 1/3
                                                                                            // -", which is no translation key.
                                                                                            l.set_translate(false);
                                                                                            l.set_font_size(18);
                                                                                            l.set_font_color(st::kInk);
                                                                                            l.set_v_align(VAlign::Center);
                                                                                            // The least width keeps the two page buttons in
                                                                                            // place as the numbers change, as long as the text
                                                                                            // fits in it.
                                                                                            l.set_custom_minimum_size({90, 44});
                                                                                            l.set_h_align(TextAlign::Center);
                                                                                        }),
                                                                                        pagebutton("pagemore", "\xE2\x96\xB6")))))))));
}

}  // namespace miravel
