// Every tip the game sends, by its key: the picture sheet under Tutorial/Images, its frame
// count and how the tip waits. Senders build their request here, so a tip looks the same
// whoever asks for it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Variant.h"
#include "game/core/BusTypes.h"

namespace miravel {

struct TipEntry {
    const char* key;
    const char* sheet;
    int frames;
    bool screenblock;
    bool clicknote;
    bool waitforclick;
    const char* pad_sheet = nullptr;  // the gamepad's own picture, when it has one
    int pad_frames = 0;
};

const std::vector<TipEntry>& tiptable();
const TipEntry* find_tip(const std::string& key);

// The request for a tip of the table (the pad's sheet when a gamepad is in use); an unknown
// key gives a plain tip with no picture.
TipRequest tiprequest(const std::string& key, bool pad = false);

// A tip request as the popup queue carries it: [key, point, pointer, sheet, frames,
// screenblock, clicknote, waitforclick].
mv::Array tiprequest_to_array(const TipRequest& r);
// Seven or eight elements; missing or mistyped ones keep their defaults.
TipRequest tiprequest_from(const mv::Variant& v);

}  // namespace miravel
