// The Wetlands shack's tech tree: its three tables (`techentry`), how each tech button looks
// for the player's progress, and the stuck rule that makes the nettle grinder free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Variant.h"

namespace miravel {

struct TechEntry {
    std::string name;
    int64_t cost = 0;
    int64_t level = 0;
    std::string condition;
    std::string text;
    std::string tex;
    int64_t cocapture = 0;
};

std::vector<TechEntry> pondtech();
std::vector<TechEntry> prodtech();
std::vector<TechEntry> buildtech();

// What a tech button shows.
struct TechLook {
    std::string state = "available";  // "available", "locked", "owned", "tutorial"
    int lock = -1;                    // -1 none, 0 the plain lock, above 0 the level lock's level
    bool hidename = false;
    std::string picture;
    bool chain = false;     // the entry needs the one before it
    bool pricerow = true;
    std::string price;      // "" with the owned check
    bool pulse = false;
    bool blink = false;
    bool enabled = true;
    bool mouse = true;
    bool opens = true;      // a press opens the purchase popup
};

// The state of the game a button is drawn for.
struct TechContext {
    mv::Array tech;
    mv::Array events;
    int64_t level = 1;
    bool stuck = false;
    bool tutorialON = false;
    int tutosteps = 0;
    bool mobile = false;
    static TechContext now(bool stuck);
};

// The look of entry `i` of `table`.
TechLook techlook(const std::vector<TechEntry>& table, size_t i, const TechContext& ctx);

// The name shown for a tech: its id less trailing digits.
std::string techname(const std::string& id);

// Stuck: less than 60 money and no pond or no crop among the home map's records.
bool checkifstuck(const mv::Array& homeobj, int64_t money);

}  // namespace miravel
