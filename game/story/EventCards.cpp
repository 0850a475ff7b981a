#include "game/story/EventCards.h"

#include "engine/core/Console.h"
#include "game/core/GameState.h"
#include "game/story/StoryActions.h"

namespace miravel {

namespace {

// The cards whose click does more than record their name.
struct CardRow {
    const char* name;
    const char* dialogue;  // the compulsory conversation, "" for none
    bool tutoplus;
    bool journal;
};

constexpr CardRow kCards[] = {
    {"firstday", "firstday", true, false},
    {"furnituremission", "furnituremission", false, false},
    {"meetanabel", "anabel1", false, false},
    {"secondnight", "secondday", false, false},
    {"meetanita", "", false, true},
    {"meetdjena", "meetdjena", false, false},
    {"meetdylan", "meetdylan", false, false},
    {"meetingjon", "meetjon", false, false},
    {"memorable3", "refugeplus", false, false},
    {"newhorizons", "newhorizons", false, false},
    {"meetliam", "meetliam", false, false},
    {"bongrefuge", "", false, true},
    {"lastpush", "lastpush", false, false},
    {"bongvisit", "bongvisit", false, false},
    {"mangrovenow", "", false, true},
    {"meetbulan", "", false, true},
    {"batikstart", "", false, true},
    {"thestorm", "", false, true},
};

const CardRow* row(const std::string& card) {
    for (const CardRow& r : kCards)
        if (card == r.name) return &r;
    return nullptr;
}

}  // namespace

std::string eventdialogue(const std::string& card) {
    const CardRow* r = row(card);
    return r ? r->dialogue : "";
}

void eventstandin(const std::string& card, mv::Node* origin) {
    GameState& gs = gamestate();
    mv::print_line("event card \"" + card + "\": no card panel yet; recorded as shown");
    gs.events.push_back(card);
    if (card == "mangrovenow") story::objective("grovescore1", gs.grovescore);
    if (card == "flowerbaskets")
        gs.tutopopup.emit(TipRequest{"flowermania1", {0, 0}, "none", "tuto-flowerbaskets", 16, true, true, true});
    const CardRow* r = row(card);
    if (!r) return;
    if (r->tutoplus) ++gs.tutosteps;
    if (r->journal) story::journal();
    if (*r->dialogue) gs.dialog(r->dialogue, origin, {0, 0});
}

}  // namespace miravel
