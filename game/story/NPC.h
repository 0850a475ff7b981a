// A character of the zones: one node kind for the whole cast, told apart by `NPCname`. A click
// plays its next bark (once each, in its order, as the story allows) or its everyday line; a
// character with a quest shows its bubble, and a click then plays the quest's conversation and
// gives what the quest gives, once. Jack swaps fireflies for insect furniture. Dialogues started
// by a character read "origin.NPCname" and so on.
//
// The node draws nothing itself: the scene gives it its picture and, where it stands apart from
// a building, its click area. It adds the bubble ("bubble") over its picture when the scene has
// none, and a click area ("Collision") over the picture when it has no area of its own.
#pragma once

#include <functional>
#include <string>

#include "engine/core/SceneBuilder.h"
#include "engine/core/Task.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Area2D.h"
#include "engine/render/Node2D.h"

namespace miravel {

class NPC : public mv::Node2D {
public:
    static constexpr const char* kBubble = "Characters/questbubble.png";
    static constexpr int kTrade = 10;  // fireflies for one piece of insect furniture

    explicit NPC(std::string name = "NPC");

    std::string NPCname;       // "Axel", "Anabel", ...
    std::string currentevent;  // the pending quest's dialogue; "" when none
    bool talking = false;      // a quest's conversation runs
    mv::Ref<mv::Area2D> parentarea;  // the building's click area, for the pad cursor

    // Sets the pending quest from the game state (never clears one); nothing while talking.
    virtual void checkbarks();
    void click_NPC(const mv::InputEvent& ev);
    // The pad cursor's talk: a left press handed to click_NPC.
    void joypadclick();
    // The next bark, or the everyday line; Jack's fireflies exchange.
    void defaultspeech();
    // Jack's gift of insect furniture for 10 fireflies; false when nothing was given.
    bool giveinsectfurniture();

    // Whether a conversation can be told: its file is in the resources. Tests may stand in.
    static std::function<bool(const std::string&)> conversationexists;

    // The character speaks at all (its gate: shown, or the tech of its name, or both).
    bool speaks() const;
    bool bubbleshown() const;

    void ready() override;

    // A character standing at `at` (its feet) with its zone picture Characters/<name>.png.
    static mv::Spec<NPC> spec(const std::string& who, mv::Vector2 at, bool flip = false);

    // NPCname, currentevent and talking (read-only) beside Node2D's own.
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    mv::Task quest(std::string name);
    // Queues the conversation; false (one console line) when it has no file yet.
    bool say(const std::string& dialogue, bool visioconf = false);
    mv::Task trade();
    void showbubble(bool on);
};

}  // namespace miravel
