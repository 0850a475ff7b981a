// The dialogue box at Game/UIpopups/Dialoguebox: plays one conversation of a dialogue file
// (Dialogues/<name>.json), one line at a time with the speaker's name, and gives the game
// status back when it ends. Started by gamestate.dodialog.
//
// File: {"root": {"next": id} or {"conditions": [...]}, "<id>": node, ...}; a node has
// "character", "text" (language code to line, or one translation key), "next", "choices"
// [{"text", "next", "uuid"}], "conditions", "signals" {"codexec": {"string": instruction}}.
// A node without "next", "choices" and "conditions" is the last one.
#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RichLabel.h"

namespace miravel {

class Dialoguebox : public mv::Control {
public:
    static constexpr double kCharTime = 0.02;    // typing speed, seconds per character
    static constexpr double kSkipAfter = 0.2;    // a click shows the whole line after this
    static constexpr double kFadeIn = 0.3;
    static constexpr double kPadCooldown = 0.2;

    Dialoguebox();

    // Set by the caller before start.
    std::string currentgamestatus;  // the status to give back at the end
    bool visioconf = false;         // shown as a video call
    std::string additionaldata;     // handed to the dialogue's instructions
    bool haschoices = false;

    // Reads Dialogues/<path>.json; an unreadable file gives an empty dialogue.
    void loaddialogue(const std::string& path, const std::string& data = "");
    using mv::Node::start;  // tasks
    // `origin` (default: the box) is whose fields the conditions read; `pos` is not used.
    void start(mv::Node* origin, mv::Vector2 pos = {300, 300}, bool hideUI = true);

    // The id of the line on screen; "" when none.
    const std::string& current_node() const { return current_; }
    bool is_typing() const { return typing_; }
    bool is_last_node() const { return lastnode_; }
    mv::Node* originnode() const { return origin_.get(); }
    mv::Label* speaker_label() const { return name_.get(); }
    mv::RichLabel* text_label() const { return text_.get(); }
    mv::Button* ok_button() const { return ok_.get(); }
    mv::Panel* text_panel() const { return panel_.get(); }
    // The choice buttons of the line on screen.
    std::vector<mv::Button*> choice_buttons() const;

    mv::Signal<> dialogue_finished;
    mv::Signal<std::string> codexec;  // an instruction of a line left with OK

    void process(double dt) override;
    void gui_input(const mv::InputEvent& ev) override;
    // The pad's confirm button ("padA") does what a click does, on release.
    void input(const mv::InputEvent& ev) override;
    // "visioconf", "haschoices", "additionaldata", "currentgamestatus": read by conditions.
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

    // The name shown for a speaker id.
    static std::string speaker_name(const std::string& character);

private:
    void build();
    void layout();
    void enter_root();
    void displaynode(const std::string& id);
    void conditionwalk(const mv::Dictionary& node);
    bool testcondition(const std::string& key, const mv::Variant& test) const;
    void okpressed();
    void choicepressed(const std::string& next);
    int makechoices(const mv::Dictionary& node);  // the buttons made
    void clearchoices();
    void reveal_buttons(bool on);
    std::string text_in_language(const mv::Variant& text) const;
    void runsignals(const mv::Dictionary& node);
    void finish_typing();
    void closedialog();
    mv::Task set_status_later();
    std::string line_of(const mv::Dictionary& node) const;

    mv::Dictionary dialogue_;
    mv::Dictionary node_;
    std::string current_;
    std::string oktarget_;  // set by an "OK" choice, followed until the next choices
    std::string notarget_;  // set by a "NO" choice; never followed
    mv::Ref<mv::Node> origin_;
    bool running_ = false;
    bool firstnode_ = true;
    bool lastnode_ = false;
    bool displaying_ = false;
    bool walking_ = false;
    bool typing_ = false;
    double typed_for_ = 0.0;
    double type_duration_ = 0.0;
    double fade_ = -1.0;
    double padcool_ = 0.0;  // pad presses are ignored while this counts down  // seconds into the fade-in; negative when none

    mv::Ref<mv::Panel> shadow_;
    mv::Ref<mv::Panel> panel_;
    mv::Ref<mv::Label> name_;
    mv::Ref<mv::RichLabel> text_;
    mv::Ref<mv::Button> ok_;
    mv::Ref<mv::VBoxContainer> choices_;
};

}  // namespace miravel
