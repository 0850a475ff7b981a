/*
 * Shows the game state's objective records as rows that can be dragged about as one panel. On
 * entering the tree it takes new definitions and dismisses older panels; ready then finds the list
 * and starts fill_later, which asks for a check of the objectives before fill reads them. Each
 * record is joined to its definition by name, and its translated text is split into goal and
 * explanation. The node names in register_scene must agree with those ready looks up.
 */
#include "game/story/ObjectivesPanel.h"

#include "engine/core/SceneBuilder.h"
#include "engine/input/InputEvent.h"
#include "engine/io/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace st = story_style;

Objectivespanel::Objectivespanel(std::string name) : mv::PanelContainer(std::move(name)) {}

void Objectivespanel::enter_tree() {
    objectives = Objectivescontent();
    // Siblings are matched by part of their name, so "Objectives2" goes as well; another sibling
    // should not carry that word unless it may be removed.
    if (mv::Node* parent = get_parent())
        for (mv::Node* sibling : parent->get_children())
            if (sibling != this && sibling->name().find("Objectives") != std::string::npos) sibling->queue_free();
}

void Objectivespanel::ready() {
    list_ = get_node_as<mv::VBoxContainer>("%list");
    if (auto* b = get_node_as<mv::Button>("%close")) b->pressed.connect(this, [this] { close(); });
    start(fill_later());
}

mv::Task Objectivespanel::fill_later() {
    // Sent before the pause, so that statuses changed in answer to it within that frame are in the
    // records when fill reads them.
    if (has_gamestate()) gamestate().checkobjectives.emit();
    co_await mv::physics_frames(1);
    fill();
}

void Objectivespanel::fill() {
    // Covers a scene without its list and a panel shown without a game state.
    if (!list_ || !has_gamestate()) return;
    for (mv::Node* c : list_->get_children()) c->queue_free();
    const mv::Array& records = gamestate().objectives;
    auto line = [this](const std::string& text, int size, mv::Color color) {
        auto* l = list_->create_child<mv::Label>("Line");
        // The text is translated already and must not be looked up again as a key.
        l->set_translate(false);
        l->set_text(text);
        l->set_font_size(size);
        l->set_font_color(color);
        l->set_autowrap(true);
        // Gives the wrapped text a width to break at.
        l->set_custom_minimum_size({380, 0});
        // Lets the press through to the panel, so that dragging also works on top of the text.
        l->set_mouse_filter(mv::MouseFilter::Ignore);
        return l;
    };
    if (records.empty()) {
        line(mv::translations().tr("no-objectives"), 18, st::kInk);
        return;
    }
    for (const mv::Variant& r : records) {
        // A record without a definition is still shown, with its own name used as the translation
        // key.
        const mv::Dictionary* def = objectives.find(r["name"].as_string());
        const std::string text = mv::translations().tr(def ? (*def)["text"].as_string() : r["name"].as_string());
        // Any status other than "done" is treated as still to do.
        const bool done = r["status"].as_string() == "done";
        auto* row = list_->create_child<mv::HBoxContainer>("Row");
        row->set_separation(8);
        row->set_mouse_filter(mv::MouseFilter::Ignore);
        auto* goal = row->create_child<mv::Label>("Goal");
        goal->set_translate(false);
        goal->set_text("- " + objective_goal(text));
        goal->set_font_size(18);
        goal->set_bold(!done);
        goal->set_font_color(done ? st::darker(st::kEdge, 0.3) : st::kInk);
        goal->set_mouse_filter(mv::MouseFilter::Ignore);
        if (done) {
            auto* check = row->create_child<mv::TextureRect>("Check");
            check->set_texture(mv::Texture::load("Icons/check-small.png"));
            check->set_custom_minimum_size({24, 24});
            check->set_expand(true);
            check->set_stretch_mode(mv::TextureRect::Stretch::KeepAspectCentered);
            check->set_mouse_filter(mv::MouseFilter::Ignore);
            // A goal already done gets its check mark but no explanation line.
            continue;
        }
        const std::string more = objective_explanation(text);
        if (!more.empty()) line("  " + more, 15, st::darker(st::kEdge, 0.4));
    }
}

void Objectivespanel::close() {
    if (has_audioengine()) audioengine().play("cancelmenu");
    queue_free();
}

void Objectivespanel::gui_input(const mv::InputEvent& ev) {
    if (const auto* mb = ev.as<mv::InputEventMouseButton>(); mb && mb->button_index == mv::MOUSE_BUTTON_LEFT) {
        // The press starts the drag and the release ends it, as both arrive here.
        dragging_ = mb->pressed;
        // Keeps the panel from jumping to the pointer. With the panel at (60, 90) and a press at
        // (100, 120) the grab is (40, 30), and moving to (150, 200) puts the panel at (110, 170).
        grab_ = mb->global_position - get_position();
        accept_event();
        return;
    }
    if (const auto* mm = ev.as<mv::InputEventMouseMotion>(); mm && dragging_) {
        set_position(mm->global_position - grab_);
        accept_event();
    }
}

void Objectivespanel::register_scene() {
    using namespace mv;
    // The root's name holds the word enter_tree searches for, and "close" and "list" are marked
    // unique because ready finds them with "%".
    SceneRegistry::add(
        "Dialogues/objectives",
        node<Objectivespanel>("Objectives")
            .set([](Objectivespanel& p) {
                p.set_style(st::paper(24));
                p.set_position({60, 90});
                p.set_custom_minimum_size({440, 0});
            })
            .children(node<VBoxContainer>("Column").set(st::column).children(
                node<HBoxContainer>("Header").children(
                    node<Label>("Title", "objectives-title").set([](Label& l) {
                        l.set_font_size(24);
                        l.set_bold(true);
                        l.set_font_color(st::darker(st::kEdge, 0.5));
                        // Takes the spare width of the header, which pushes the close button to
                        // the right edge.
                        l.set_h_size_flags(SIZE_EXPAND_FILL);
                        l.set_mouse_filter(MouseFilter::Ignore);
                    }),
                    node<Button>("close", "\xE2\x9C\x95").unique().set([](Button& b) {
                        st::sun_button(b);
                        b.set_translate(false);
                        b.set_custom_minimum_size({40, 40});
                    })),
                node<VBoxContainer>("list").unique().set([](VBoxContainer& v) {
                    v.set_separation(4);
                    v.set_mouse_filter(MouseFilter::Ignore);
                }))));
}

}  // namespace miravel
