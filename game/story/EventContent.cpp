/*
 * Builds the table of story cards and finds a record in it by name. Small helpers make the
 * consequence records and card() wraps them in the common shape, so the constructor reads as a
 * plain list. Events looks a card up with find() and later passes its consequences one by one to
 * Events::consequence(), so the type strings here must match the ones tested there.
 */
#include "game/core/GameState.h"
#include "game/story/EventCards.h"

namespace miravel {

namespace {

using mv::Array;
using mv::Dictionary;
using mv::Variant;

// Events::consequence() uses "type" and "dialog" from this record; the speaker does not affect
// which conversation opens.
Variant talk(const char* speaker, const char* dialogue) {
    return Dictionary{{"type", "NPCdialog"}, {"name", speaker}, {"dialog", dialogue}, {"mandatory", true}};
}
Variant plain(const char* type) { return Dictionary{{"type", type}}; }
// A consequence without a type, which matches no branch. The card still takes the usual path at
// the click and simply closes after the short wait.
Variant untyped() { return Dictionary{}; }

// The picture name is separate from the card name, so cards can share or rename pictures:
// "meetanabel" with "meetinganabel" gives Dialogues/Events/IMG/event_meetinganabel.png, and
// "notutorial" reuses the picture of "firstday".
Variant card(const char* name, const char* picture, Array consequences, const char* text = "") {
    return Dictionary{{"name", name},
                      {"recurring", false},
                      {"trigger", Dictionary{{"precondition", "automatic"}}},
                      {"image", std::string(eventscontent::kPictures) + "event_" + picture + ".png"},
                      {"text", text},
                      {"consequences", std::move(consequences)}};
}

}  // namespace

eventscontent::eventscontent() {
    const Variant store = plain("storeevent");
    const Variant journal = plain("openjournal");
    // Read once, while the table is built: a score of 12 gives the "mangrovenow" objective an
    // offset of 12. Without a game state the offset is 0, so the table can be made before a game
    // exists.
    const int64_t grove = has_gamestate() ? gamestate().grovescore : 0;
    // A talk may stand anywhere in a consequence list, since its conversation opens only after the
    // whole list has run: "memorable3" has it after the flag, "firstday" before. Names must stay
    // unique, because find() stops at the first match.
    content = Array{
        card("firstday", "firstday", {talk("Axel", "firstday"), store, plain("tutoplus")},
             "My first morning at the refuge. Axel is waiting for me by the old shop."),
        card("furnituremission", "furnituremission", {talk("Axel", "furnituremission")},
             "The refuge needs a place to sit and think. Axel has an idea."),
        card("meetanabel", "meetinganabel", {talk("Anabel", "anabel1"), store},
             "A woman with a notebook is crouching by the reeds. She has been watching the frogs."),
        card("firstnight", "firstnight", {store}, "My first night here. The frogs sing until the stars come out."),
        card("secondday", "secondday", {store}, "A second morning. The ponds look a little livelier already."),
        card("secondnight", "secondnight", {talk("Axel", "secondday"), store},
             "Another night falls. Axel lights the lamp and wants a word."),
        card("endofproto", "endofproto", {store, plain("endofproto")}, "This is as far as the road goes for now."),
        card("notutorial", "firstday", {store}, "No lessons today: the refuge is mine to shape."),
        card("firstbiomission", "bioscore20", {store, plain("biodiversity")},
             "More plants, more insects, more frogs. The wetland can hold far more life."),
        card("memorable1", "memorable1", {untyped()}, "The day the wetland woke up."),
        card("meetanita", "meetanita", {journal}, "Anita came by with her camera and a head full of plans."),
        card("meetdjena", "djena", {talk("Djena", "meetdjena"), store},
             "The colour workshop has opened its shutters. Djena is inside, covered in paint."),
        card("meetdylan", "dylan", {talk("Dylan", "meetdylan"), store},
             "Someone has moved into the shack by the ponds. He says his name is Dylan."),
        card("memorable2", "froglab", {untyped()}, "The first frog born in our own lab."),
        card("meetingjon", "meetingjon", {talk("Jon", "meetjon"), store}),
        card("anitaisback", "anitaisback", {store}),
        card("memorable3", "miravelcreated", {store, talk("Anabel", "refugeplus")}),
        card("newhorizons", "newhorizons", {talk("Anita", "newhorizons"), store}),
        card("meetekala", "meetekala", {store}),
        card("memorable4", "firstbong", {untyped()}),
        card("meetliam", "meetliam", {talk("Liam", "meetliam"), store}),
        card("bongrefuge", "bongrefuge", {journal, store}),
        card("meetjen", "meetjen", {plain("")}),
        card("memorable5", "themovie", {untyped()}),
        card("lastpush", "lastpush", {talk("Ekala", "lastpush"), store}),
        card("bongvisit", "bongvisit", {talk("Ekala", "bongvisit"), store}),
        card("mangrovenow", "mangrovenow",
             {store, Dictionary{{"type", "objective"}, {"name", "grovescore1"}, {"offset", grove}}, journal}),
        card("meetbulan", "meetbulan", {store, journal}),
        card("flowerbaskets", "flowerbaskets", {store, plain("flowerbaskets")}),
        card("batikstart", "batikstart", {store, journal}),
        card("thestorm", "thestorm", {store, journal}),
        card("memorable6", "flowerschool", {untyped()}),
        card("memorable7", "thetrain", {untyped()}),
        card("virtuouscircle", "virtuouscircle", {untyped()}),
        card("memorable8", "memorable8", {untyped()}),
    };
}

// The pointer leads into this table's own content, so it holds only while the table lives and its
// list is not changed. The match is exact, including case.
const mv::Dictionary* eventscontent::find(const std::string& name) const {
    for (const Variant& r : content)
        if (r["name"].as_string() == name) return &r.as_dict();
    return nullptr;
}

}  // namespace miravel
