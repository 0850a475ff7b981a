// The cutscenes: full-screen picture stories told in a few lines between two characters at
// the story's milestones, seven of them ("Cutscenes/cutscene1" to "Cutscenes/cutscene7") and
// the epilogue ("Cutscenes/epilogue"). The story director adds one under Game/UI once, when
// its beat comes; the album's journal replays any that has been seen inside its viewer.
// The first viewing leaves its flag memorable1 to memorable8.
//
// Each line types out over a fixed time; a click while it types shows it whole, the next
// click goes on. After the last line the close button comes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/core/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/TextureRect.h"
#include "game/core/PopupTargets.h"

namespace miravel {

class CutscenePiece;

class Cutscene : public mv::Control {
public:
    static constexpr double kFade = 0.5;
    static constexpr double kInputAfter = 0.5;
    static constexpr double kTyping = 2.0;
    static constexpr double kPadHint = 0.2;
    static constexpr double kBeforeClose = 1.0;
    static constexpr double kDesignW = 1280, kDesignH = 720;

    // One member of the family: its scene, music, speakers in line order, line keys
    // (<prefix>1 ... <prefix><n>) and flag.
    struct Member {
        int n;  // 1 to 7; 8 the epilogue
        const char* scene;
        const char* music;
        const char* prefix;
        std::vector<const char*> speakers;
    };
    static const std::vector<Member>& members();
    static const Member* member(int n);
    static std::string flag(int n) { return "memorable" + std::to_string(n); }

    explicit Cutscene(int n);
    static void register_scenes();

    bool debugmode = false;
    bool lasttext = false;
    int step = 0;  // the line on screen, from 1
    // The album, when it replays the cutscene in its journal viewer.
    mv::Ref<mv::Node> parentnode;
    mv::Signal<> screenclick;

    void closescene();

    int number() const { return n_; }
    bool input_on() const { return input_on_; }
    bool is_typing() const { return typing_; }
    // The seconds the line on screen takes to type.
    double typing_time() const { return typing_for_; }
    mv::RichLabel* textbox() const { return textbox_.get(); }
    mv::Button* closebutton() const { return closebutton_.get(); }
    mv::Control* padhint() const { return joypad_.get(); }
    mv::Label* npcname() const { return npcname_.get(); }
    // The portrait or figure part of a speaker ("axel", "zuzi", ...), or any named part.
    mv::Node* part(const std::string& path) const { return get_node(path); }

    void ready() override;
    void process(double dt) override;
    void input(const mv::InputEvent& ev) override;

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    mv::Task run();
    mv::Task lines();
    void oneline(int i);
    mv::Task linehints(int i);
    mv::Task close_task();
    mv::Task extras_after_last();
    mv::Task epilogue_end();
    mv::Task frog_at_line5();
    void click();
    void finish_typing();
    void fit();
    void speakerlook(int i);
    void mouths(bool talking, const std::string& speaker);
    void heads_before(int i);
    void heronstep();
    void flystep();
    std::string speaker(int i) const;
    bool inviewer() const { return bool(parentnode); }
    void show_node(const std::string& path, bool on);

    int n_;
    const Member* m_;
    bool input_on_ = false;
    bool typing_ = false;
    bool closing_ = false;
    bool hold_click_ = false;  // the epilogue's first lines take no click at once
    bool heronscratch_ = true;
    bool surprised_ = false;  // Axel has seen the frog
    double typed_ = 0.0;
    double typing_for_ = kTyping;
    std::string text_;

    mv::Ref<mv::Control> bg_;
    mv::Ref<mv::Control> bottom_;
    mv::Ref<mv::Control> textpanel_;
    mv::Ref<mv::RichLabel> textbox_;
    mv::Ref<mv::Control> joypad_;
    mv::Ref<mv::Button> closebutton_;
    mv::Ref<mv::Label> npcname_;
};

// The journal's replay: plays the cutscene of the record memorable<N> (memorable8 the
// epilogue) inside `viewer` and makes `album` its parent, whose stopcutscene() it calls at its
// end. A name that is not a cutscene's record plays nothing; the cutscene made, or nullptr.
Cutscene* launchcutscene(const std::string& recordname, mv::Node* viewer, mv::Node* album);

}  // namespace miravel
