/*
 * Turns a tip's key into a full request, and a request into the plain array the popup queue
 * carries and back again. tiprequest finds the key in a fixed table and copies that row, leaving
 * point and pointer at their defaults. The two array functions rely on the same element order, so
 * a change to one needs the same change in the other.
 */
#include "game/story/TipTable.h"

namespace miravel {

const std::vector<TipEntry>& tiptable() {
    // Built on the first call and kept until the program ends, so the pointers find_tip hands out
    // stay valid. Rows without pad values get a null pad_sheet.
    static const std::vector<TipEntry> table = {
        {"shop1", "tuto-shop", 30, true, true, false},
        {"inventory1", "tuto-inventory", 30, false, false, false},
        {"editor1", "tuto-editor", 30, true, true, false, "tuto-editor-pad", 27},
        {"frogs1", "tuto-froginfo", 10, true, true, true},
        {"feedfrog1", "tuto-frogfeed", 17, true, true, true},
        {"camera1", "tuto-camera", 7, false, false, false},
        {"vurezado1", "tuto-vurezado", 8, false, false, false},
        {"objectives1", "tuto-objectives", 10, false, false, false},
        {"firsttravel1", "tuto-travel", 9, false, false, false},
        {"shack1", "tuto-shack", 10, true, true, false},
        {"editor2", "tuto-editor", 30, false, false, false, "tuto-editor-pad", 27},
        {"pondandbush1", "tuto-natureobj", 50, false, false, false},
        {"insects1", "tuto-insects", 15, false, false, false},
        {"harvest1", "tuto-harvest", 20, false, false, false},
        {"gokitchen1", "tuto-harvest", 20, true, true, false},
        {"wetlandend1", "tuto-travel", 9, false, false, false},
        {"shop2", "tuto-sale", 1, true, true, true},
        {"permatutorial1", "tuto-help", 7, true, true, true},
        {"megaponds1", "tuto-megapond", 25, true, true, false},
        {"colorshop1", "tuto-colors", 29, true, true, false},
        {"sleep1", "tuto-night", 1, true, true, true},
        {"placeandfeed1", "tuto-placefeed", 29, true, true, false},
        {"biodiversity1", "tuto-biodiversity", 1, true, true, false},
        {"achievements1", "tuto-achievements", 7, true, true, false},
        {"helpers1", "tuto-helpers", 16, true, true, false},
        {"flowermania1", "tuto-flowerbaskets", 16, true, true, true},
        {"newhorizons1", "tuto-travel", 9, true, true, true},
        {"newhorizons2", "tuto-travel", 9, true, true, true},
        {"fireflies1", "tuto-fireflies", 20, true, true, true},
        {"photoquest1", "tuto-photoquest", 1, true, true, true},
        {"frogarium1", "tuto-vurezado", 8, true, true, true},
        {"photomania1", "tuto-camera", 7, true, true, true},
        {"theend", "tuto-theend", 1, true, true, true},
    };
    return table;
}

const TipEntry* find_tip(const std::string& key) {
    for (const TipEntry& e : tiptable())
        if (key == e.key) return &e;
    // Null means an unknown key, so callers must test the result.
    return nullptr;
}

TipRequest tiprequest(const std::string& key, bool pad) {
    TipRequest r;
    r.key = key;
    const TipEntry* e = find_tip(key);
    if (!e) return r;
    // One test picks both the sheet and its frame count, which must match: editor1 gives
    // tuto-editor with 30 frames, or tuto-editor-pad with 27 when pad is true. A tip without a pad
    // sheet keeps its normal picture.
    const bool padpic = pad && e->pad_sheet;
    r.sheet = padpic ? e->pad_sheet : e->sheet;
    r.frames = padpic ? e->pad_frames : e->frames;
    r.blocks_screen = e->screenblock;
    r.click_note = e->clicknote;
    r.waits_for_click = e->waitforclick;
    return r;
}

mv::Array tiprequest_to_array(const TipRequest& r) {
    return {r.key, r.point, r.pointer, r.sheet, r.frames, r.blocks_screen, r.click_note, r.waits_for_click};
}

TipRequest tiprequest_from(const mv::Variant& v) {
    TipRequest r;
    const mv::Array& a = v.as_array();
    auto at = [&](size_t i) -> const mv::Variant& {
        // Static because at returns a reference, which has to outlive the call.
        static const mv::Variant nil;
        return i < a.size() ? a[i] : nil;
    };
    r.key = at(0).as_string();
    if (at(1).is_vector2()) r.point = at(1).as_vector2();
    if (at(2).is_string()) r.pointer = at(2).as_string();
    r.sheet = at(3).as_string();
    r.frames = static_cast<int>(at(4).as_int(1));
    r.blocks_screen = at(5).as_bool();
    r.click_note = at(6).as_bool();
    // An array of seven elements has no wait flag and gives a tip that does not wait for a click.
    r.waits_for_click = a.size() >= 8 && at(7).as_bool();
    return r;
}

}  // namespace miravel
