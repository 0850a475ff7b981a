// Event cards: the illustrated pages that tell what just happened in the story, at
// Game/UIpopups/Events. A card is raised by name on gamestate.event, waits its turn in the
// popup queue, shows its picture and text over the game, waits for a click, then carries out
// its consequences in order and gives the game back or hands over to its conversation.
// The same table of cards is the album's journal.
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/core/Timer.h"
#include "engine/core/Variant.h"
#include "engine/ui/Control.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/TextureRect.h"
#include "game/core/PopupTargets.h"

namespace miravel {

// The 35 cards in journal order; built anew for each reader, so values taken from the game
// (the Mangrove score of "mangrovenow") are those of the moment it is made.
//
// A record: "name" (the translation key of its text, the flag it leaves and the journal's
// key), "recurring", "trigger", "image" (its picture), "text" (the writers' English working
// copy, never shown) and "consequences" [{"type", ...}] carried out in order at the click.
struct eventscontent {
    static constexpr int kCards = 35;
    static constexpr const char* kPictures = "Dialogues/Events/IMG/";

    eventscontent();
    mv::Array content;

    // The record named `name`, or nullptr.
    const mv::Dictionary* find(const std::string& name) const;
};

class Events : public mv::Control, public IEventCard {
public:
    static constexpr const char* kScene = "UI/Events";
    static constexpr double kFadeIn = 0.5;
    static constexpr double kGrow = 0.2;
    static constexpr double kFadeOut = 0.3;
    static constexpr double kCooldown = 0.5;
    static constexpr double kBeforeConsequences = 0.2;

    explicit Events(std::string name = "Events");
    static void register_scene();

    eventscontent events;
    mv::Dictionary currentevent;
    bool waitforclick = false;
    std::string initialgamestatus;

    bool eventisON() const override { return eventison_; }
    void setupevent(const std::string& theevent) override;
    void closeevent() override;
    void clicktocontinue();
    void afterevent();

    // The parts of the card, for the screen and the tests.
    mv::Control* frame() const { return frame_.get(); }
    mv::Control* clickpanel() const { return clickpanel_.get(); }
    mv::TextureRect* picture() const { return img_.get(); }
    mv::RichLabel* text() const { return maintext_.get(); }
    mv::Label* closelabel() const { return label_.get(); }
    mv::Control* padhint() const { return joypad_.get(); }

    void enter_tree() override;
    void ready() override;
    void input(const mv::InputEvent& ev) override;

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    mv::Task show_task();
    mv::Task after_task();
    mv::Task close_task();
    void handover(const std::string& dialogue);
    void consequence(const mv::Dictionary& c, std::string& dialogue);

    bool eventison_ = false;
    bool closing_ = false;
    mv::Ref<mv::Control> resizetester_;
    mv::Ref<mv::Control> frame_;
    mv::Ref<mv::RichLabel> maintext_;
    mv::Ref<mv::TextureRect> img_;
    mv::Ref<mv::Control> clickpanel_;
    mv::Ref<mv::Control> joypad_;
    mv::Ref<mv::Label> label_;
    mv::Ref<mv::Timer> cooldown_;
};

}  // namespace miravel
