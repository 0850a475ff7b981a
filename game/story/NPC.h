// What every character of the zones shares: who it is, the story beat it is on and whether it
// is talking. Dialogues started by a character read these as "origin.NPCname" and so on; the
// characters' own behaviour (walking, barks, quests) builds on this class.
#pragma once

#include <string>

#include "engine/render/Node2D.h"

namespace miravel {

class NPC : public mv::Node2D {
public:
    explicit NPC(std::string name = "NPC");

    std::string NPCname;       // "Axel", "Anabel", ...
    std::string currentevent;  // the story beat its next line belongs to
    bool talking = false;

    // Looks for a line to say now that the character shows; the characters' own barks
    // answer it, a plain character says nothing.
    virtual void checkbarks() {}

    // NPCname, currentevent and talking (read-only) beside Node2D's own.
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }
};

}  // namespace miravel
