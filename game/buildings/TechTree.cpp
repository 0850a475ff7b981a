/*
 * Supplies the tables of purchasable techs and turns one row, plus a snapshot of the player's
 * progress, into the look of its button. `TechContext::now` copies the global state once;
 * `techlook` then works only on that copy and the table, so it changes nothing in the game. Its
 * steps run from weak to strong: progress locks, then the tutorial's lock, then ownership, which
 * overwrites both. Rows that name a condition rely on table order, because the row just before
 * them is consulted too.
 */
#include "game/buildings/TechTree.h"

#include "game/core/GameState.h"

namespace miravel {

namespace {

const char* kSubstitute = "Icons/tuto-small.png";

bool owns(const mv::Array& a, const std::string& v) { return mv::array_has(a, v); }

// Puts the button into a locked state; a level lock is never replaced by another lock.
void lockitem(TechLook& b, int level = 0, bool hidename = false, const std::string& img = kSubstitute) {
    // With a level lock of 3 in place, a later call with level 0 changes nothing, not even the
    // picture. A plain lock (0) can be overlaid, so a second call may still hide the name.
    if (b.lock > 0) return;
    b.lock = level;
    b.state = "locked";
    b.enabled = false;
    if (hidename) {
        b.picture = img;
        b.hidename = true;
        b.pricerow = false;
    }
}

}  // namespace

std::vector<TechEntry> pondtech() {
    std::vector<TechEntry> out;
    const std::pair<int64_t, int64_t> costs[] = {{10, 0}, {30, 0}, {40, 3}, {50, 3}, {50, 6}, {50, 6}};
    int n = 0;
    for (auto [cost, level] : costs) {
        const std::string name = "pond" + std::to_string(++n);
        out.push_back({name, cost, level, "", "pond-info", "Wetlands/Objects/Icontextures/" + name + ".png"});
    }
    return out;
}

std::vector<TechEntry> prodtech() {
    const std::string icons = "Wetlands/Objects/Icontextures/";
    auto crop = [&](const char* name, int64_t cost, int64_t level, const char* cond, const char* text) {
        return TechEntry{name, cost, level, cond, text, icons + name + ".png"};
    };
    // A row with a condition stands right after the row it names, since `techlook` checks both the
    // condition and the previous row: "reeds2" at index 7 names "reeds" at index 6.
    return {crop("berrybush", 10, 0, "", "berrybush-info"),
            crop("berrybush2", 30, 3, "berrybush", "berrybush-info"),
            crop("berrybush3", 60, 6, "berrybush2", "berrybush-info"),
            crop("cattails", 30, 0, "", "cattail-info"),
            crop("cattails2", 60, 3, "cattails", "cattail-info"),
            crop("cattails3", 100, 6, "cattails2", "cattail-info"),
            crop("reeds", 10, 0, "", "reeds-info"),
            crop("reeds2", 40, 3, "reeds", "reeds-info"),
            crop("reeds3", 80, 6, "reeds2", "reeds-info"),
            {"nettles", 70, 0, "", "nettles-info", "Furniture/icontextures/bp_nettlegrinder.png"},
            {"honey", 90, 0, "", "honey-info", "Wetlands/Objects/Icontextures/bp_honey.png"},
            {"insecthotel", 100, 0, "", "insecthotel-info", "Furniture/icontextures/bp_insecthotel.png"}};
}

std::vector<TechEntry> buildtech() {
    std::vector<TechEntry> out;
    const std::pair<const char*, int64_t> parts[] = {{"woodfloor", 0}, {"woodwall", 0},  {"stonewall", 3},
                                                     {"stonefloor", 3}, {"fencewall", 6}, {"bushwall", 6}};
    for (auto [name, level] : parts)
        out.push_back({name, 100, level, "", "", std::string("Furniture/icontextures/") + name + ".png"});
    return out;
}

TechContext TechContext::now(bool stuck) {
    const GameState& gs = gamestate();
    TechContext c;
    c.tech = gs.tech;
    c.events = gs.events;
    c.level = gs.level;
    c.stuck = stuck;
    c.tutorialON = gs.tutorialON;
    c.tutosteps = gs.tutosteps;
    c.mobile = gs.satchelversion;
    return c;
}

std::string techname(const std::string& id) {
    // Strips digits from the end only: "berrybush2" gives "berrybush", and an id of digits alone
    // gives an empty string.
    size_t end = id.size();
    while (end > 0 && id[end - 1] >= '0' && id[end - 1] <= '9') --end;
    return id.substr(0, end);
}

TechLook techlook(const std::vector<TechEntry>& table, size_t i, const TechContext& ctx) {
    const TechEntry& e = table[i];
    TechLook b;
    b.picture = e.tex;
    const bool owned = owns(ctx.tech, e.name);
    if (!owned) {
        b.price = std::to_string(e.cost);
        // Below the required level the chain is not looked at: "berrybush2" at level 2 gets lock 3
        // and a hidden name, and `chain` stays false.
        if (e.level > 0 && ctx.level < e.level) {
            lockitem(b, static_cast<int>(e.level), true);
        } else if (!e.condition.empty()) {
            const TechEntry& before = table[i == 0 ? 0 : i - 1];
            if (!owns(ctx.tech, before.name)) lockitem(b);
            b.chain = true;
            if (!owns(ctx.tech, e.condition)) {
                b.opens = false;
                b.pricerow = false;
            }
        }
        if (e.name == "nettles" && !owns(ctx.events, "nettlegrinder")) {
            if (ctx.stuck) {
                b.price = "0";
                b.pulse = true;
            } else {
                lockitem(b, 0, true, "Furniture/icontextures/bp_nettlegrinder_lock.png");
            }
        } else if (e.name == "honey" && !owns(ctx.events, "honeymaking")) {
            lockitem(b, 0, true, "Wetlands/Objects/Icontextures/bp_honey_locked.png");
        } else if (e.name == "insecthotel" && !owns(ctx.events, "insecthotel")) {
            lockitem(b, 0, true, "Furniture/icontextures/bp_insecthotel_locked.png");
        }
    }
    if (ctx.tutorialON && ctx.tutosteps >= 15 && ctx.tutosteps <= 30 && e.name != "pond1") {
        lockitem(b);
        b.mouse = false;
        // From step 17 to 29 this one button is reopened by writing the fields directly, because
        // `lockitem` has just closed it; steps 15, 16 and 30 keep it shut.
        if (ctx.tutosteps >= 17 && ctx.tutosteps <= 29 && e.name == "berrybush") {
            b.state = "tutorial";
            b.pricerow = true;
            b.lock = -1;
            b.mouse = true;
            b.enabled = true;
        }
    }
    if (ctx.mobile && !owned) {
        if (e.name == "reeds") b.blink = true;
        if (e.name == "cattails" && owns(ctx.tech, "reeds")) b.blink = true;
    }
    // Ownership comes after every lock, so an owned row shows its real picture and no price even
    // during the tutorial; `mouse` keeps the tutorial's value.
    if (owned) {
        b.state = "owned";
        b.lock = -1;
        b.pricerow = true;
        b.price = "";
        b.enabled = false;
        b.hidename = false;
        b.picture = e.tex;
    }
    if (ctx.tutorialON && ctx.tutosteps == 17 && e.name == "berrybush" && !owned) b.pulse = true;
    // Must follow all changes to `enabled`: a locked or owned button opens no popup even where the
    // chain rule left `opens` true.
    b.opens = b.opens && b.enabled;
    return b;
}

bool checkifstuck(const mv::Array& homeobj, int64_t money) {
    int ponds = 0, crops = 0;
    for (const mv::Variant& r : homeobj) {
        const std::string type = r["type"].as_string();
        if (type.find("pond") != std::string::npos) ++ponds;
        if (type.find("berry") != std::string::npos || type.find("cat") != std::string::npos ||
            type.find("reed") != std::string::npos)
            ++crops;
    }
    // With 59 money, two ponds and no crop the player is stuck; with 60 money, or with one of
    // each, not. Types match by substring, so numbered variants count as well.
    return money < 60 && (ponds == 0 || crops == 0);
}

}  // namespace miravel
