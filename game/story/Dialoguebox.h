// The dialogue box at Game/UIpopups/Dialoguebox: plays one conversation of a dialogue file
// (Dialogues/<name>.json) line by line, with the speaker's portrait and name, typing, an OK
// button or choices, and gives the game status back when it ends. Started by gamestate.dodialog.
//
// File: {"root": {"next": id} or {"conditions": [...]}, "<id>": node, ...}; a node has
// "character", "attitude", "text" (language code to line, or one translation key), "next",
// "choices" [{"text", "next", "uuid"}], "conditions" (DialogueCondition.h), "signals"
// {"codexec": {"string": instruction}}. A node without "next", "choices" and "conditions" is
// the last one. "/RP/" and "/PO/" in a line show the reputation and coin icons.
//
// Portraits: Dialogues/IMG/<character>-<attitude>.png, in a video call
// Dialogues/visioconf/<character>-<attitude>.png; a missing attitude shows "neutral".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/TextureRect.h"

namespace miravel {

class Dialoguebox : public mv::Control {
public:
    static constexpr double kCharTime = 0.02;    // typing speed, seconds per character
    static constexpr int kImageChars = 3;        // an inline picture types as long as this
    static constexpr double kSkipAfter = 0.2;    // a click shows the whole line after this
    static constexpr double kFadeIn = 0.3;
    static constexpr double kPadCooldown = 0.2;
    // An instruction's part for after the conversation acts this long after its end.
    static constexpr double kDeferred = 0.3;
    // The box is laid out for this window and scaled to the real one.
    static constexpr double kDesignW = 1280, kDesignH = 720;

    Dialoguebox();

    // Set by the caller before start.
    std::string currentgamestatus;  // the status to give back at the end
    bool visioconf = false;         // shown as a video call
    std::string additionaldata;     // handed to the dialogue's instructions
    bool haschoices = false;

    // Reads Dialogues/<path>.json; an unreadable file gives an empty dialogue, which ends at
    // start. Lays the box out for `visioconf`.
    void loaddialogue(const std::string& path, const std::string& data = "");
    using mv::Node::start;  // tasks
    // `origin` (default: the box) is whose fields the conditions read; `pos` is not used.
    void start(mv::Node* origin, mv::Vector2 pos = {300, 300}, bool hideUI = true);

    // The id of the line on screen; "" when none.
    const std::string& current_node() const { return current_; }
    bool is_typing() const { return typing_; }
    bool is_last_node() const { return lastnode_; }
    // The choice the pad's confirm button would press.
    int pad_choice() const { return padfocus_; }
    bool has_several_speakers() const { return severalspeakers_; }
    // Seconds the line on screen takes to type out.
    double typing_time() const { return type_duration_; }
    mv::Node* originnode() const { return origin_.get(); }
    mv::Label* speaker_label() const { return name_.get(); }
    mv::RichLabel* text_label() const { return text_.get(); }
    mv::Button* ok_button() const { return ok_.get(); }
    mv::PanelContainer* text_panel() const { return panel_.get(); }
    mv::TextureRect* portrait() const { return portrait_.get(); }
    mv::Control* portrait_box() const { return portraitbox_.get(); }
    mv::Control* ipad() const { return ipad_.get(); }
    // The picture the portrait shows ("" when none).
    const std::string& portrait_path() const { return portraitpath_; }
    // The choice buttons of the line on screen.
    std::vector<mv::Button*> choice_buttons() const;

    mv::Signal<> dialogue_finished;
    mv::Signal<std::string> codexec;  // an instruction of a line left with OK

    // The instruction runner, on `codexec`: runs the instruction's part that acts at once and
    // keeps its part for after the conversation. A name the game does not know does nothing.
    void executecode(const std::string& instruction);
    // How many instructions the runner knows, and their names.
    static size_t instructioncount();
    static std::vector<std::string> instructionnames();

    void ready() override;
    void process(double dt) override;
    void gui_input(const mv::InputEvent& ev) override;
    // The pad's confirm button ("padA") does what a click does, on release.
    void input(const mv::InputEvent& ev) override;
    // "visioconf", "haschoices", "additionaldata", "currentgamestatus" and the flags below,
    // read-only, over Control's.
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }
    // The same fields alone: what conditions without a prefix may read.
    static const Properties& condition_fields();

    // The name shown for a speaker id.
    static std::string speaker_name(const std::string& character);
    // The portrait picture for a speaker and attitude, "" when the speaker has none.
    static std::string portrait_for(const std::string& character, const std::string& attitude, bool visioconf);

private:
    template <class D>
    static D& declare_fields(D& d);
    void build();
    void layout();
    void rescale();
    void enter_root();
    void displaynode(const std::string& id);
    void showspeaker(const mv::Dictionary& node);
    void conditionwalk(const mv::Dictionary& node);
    void okpressed();
    void choicepressed(const std::string& next);
    int makechoices(const mv::Dictionary& node);  // the buttons made
    mv::Button* addchoicebutton(const std::string& text);
    // The pad's choice (wrapping round), shown lit.
    void focuschoice(int index);
    void clearchoices();
    void reveal_buttons(bool on);
    std::string text_in_language(const mv::Variant& text) const;
    void runsignals(const mv::Dictionary& node);
    void hurry(const mv::InputEvent& ev);
    void finish_typing();
    void closedialog();
    void give_game_back();
    mv::Task set_status_later();
    mv::Task afterdialogue(std::function<void(Dialoguebox&)> later);

    mv::Dictionary dialogue_;
    mv::Dictionary node_;
    std::string current_;
    std::string oktarget_;  // set by an "OK" choice, followed until the next choices
    std::string notarget_;  // set by a "NO" choice; never followed
    std::string portraitpath_;
    std::vector<std::string> choicenext_;  // where each choice button leads, in order
    int padfocus_ = 0;
    mv::Ref<mv::Node> origin_;
    bool running_ = false;
    bool firstnode_ = true;
    bool lastnode_ = false;
    bool displaying_ = false;
    bool walking_ = false;
    bool typing_ = false;
    bool severalspeakers_ = false;
    double typed_for_ = 0.0;
    double type_duration_ = 0.0;
    double fade_ = -1.0;     // seconds into the fade-in; negative when none
    double padcool_ = 0.0;   // pad presses are ignored while this counts down

    mv::Ref<mv::Control> content_;
    mv::Ref<mv::TextureRect> ipad_;
    mv::Ref<mv::PanelContainer> panel_;
    mv::Ref<mv::Control> leftspacer_;
    mv::Ref<mv::Control> rightspacer_;
    mv::Ref<mv::Control> innerspacer_;
    mv::Ref<mv::Control> portraitbox_;
    mv::Ref<mv::TextureRect> portrait_;
    mv::Ref<mv::TextureRect> eyes_;
    mv::Ref<mv::VBoxContainer> column_;
    mv::Ref<mv::Label> name_;
    mv::Ref<mv::RichLabel> text_;
    mv::Ref<mv::Button> ok_;
    mv::Ref<mv::TextureRect> padicon_;
    mv::Ref<mv::VBoxContainer> choices_;
    mv::Ref<mv::Control> blocker_;
};

}  // namespace miravel
