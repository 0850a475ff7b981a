// The one step by which a frog becomes known (its triple enters the registry) and tamed (all
// four meals of its recipe eaten). Four places take it: a meal in the world, a photo, feeding
// in the single-frog page and breeding. They share the lookup and the registration and differ
// in what they announce, report and grant; each path below is one call.
#pragma once

#include <array>
#include <string>

#include "game/core/FrogData.h"

namespace mv {
class Node;
}

namespace miravel {

class FrogSpawner;

// ---------------------------------------------------------------- shared pieces

// Registers a new record: into `knownfrogs` and its species' list of `vurezado`, one more in
// `economix.froglog` under the species, then the "frog_lover" and "frog_imperator" checks.
// A triple already registered is not registered again: its record is returned and nothing
// counts. A record without a known species or a colour is refused (null, one console line).
FrogRef registerfrog(const FrogRef& frog);

// The frog's name as the player reads it, in the current language ("Hopper in banana and
// peach"; in Chinese the display name itself, 芒橙跳跳蛙).
std::string frogshownname(const std::string& shapes, const std::string& col1, const std::string& col2);
// "species col1 col2" read back as a frog's shown name; the text itself when it is not a frog.
std::string frogsignline(const std::string& text);

// `frog_unlock` / `frog_tame` with the frog's display names and `<kind>_method` = method,
// through the publishing tracker when there is one.
void reportfrog(const std::string& event, const FrogData& frog, const std::string& method);

// Bakes the frog's still through `baker` into a new picture holder's picture (or into the
// picture of `target`) and sends the popup sign with it at once; the sign shows the picture as
// soon as the bake ends. False (nothing sent) without a baker or a species.
bool sendfrogsign(const std::string& message, const std::string& second, const FrogData& frog, FrogSpawner* baker,
                  mv::Node* target = nullptr);

// ---------------------------------------------------------------- the four paths

// A meal of a frog in the world. `frog` is the world frog's record after the meal (its eaten
// slot set). Registers it when new; announces "new frog!" or "frog tamed!" (untranslated keys,
// the ids on the second line), then saves. A known frog that is not yet tamed gets nothing.
struct WorldMeal {
    FrogRef record;          // the registered record the world frog keeps using
    bool known = false;      // registered before the meal
    bool tamed = false;      // all four eaten now
    bool announced = false;  // a sign was sent and the game saved: the frog's hold may end
};
WorldMeal worldmeal(const FrogRef& frog, FrogSpawner* baker);

// A confirmed photo of a frog: a new frog is registered with nothing eaten and announced;
// a known one changes nothing. True when the frog was new.
bool photofrog(const std::string& shapes, const std::string& col1, const std::string& col2, FrogSpawner* baker);

// Feeding in the single-frog page, after each feed. `record` is the page's record (its food
// is the page's list, the meal just set), `before` its food before this feed, `picture` the
// page's large frog picture that the still is baked into for the sign. The caller marks the
// world frog that opened the page and refreshes the breeder from the result.
enum class PanelFeed {
    Nothing,      // registered, still not tamed (or tamed before)
    NewKnown,     // met now, not tamed: "new frog!"
    NewTamed,     // met and tamed at once: +10 reputation, unlock and tame reports
    KnownTamed,   // registered, tamed by this feed: +10 reputation, tame report
};
struct PanelFeedResult {
    PanelFeed what = PanelFeed::Nothing;
    FrogRef record;  // the registered record from now on
};
PanelFeedResult panelfeed(const FrogRef& record, const std::array<bool, 4>& before, FrogSpawner* baker,
                          mv::Node* picture);
// The page's lookup: the registered record of the frog's triple takes the page's meals; true
// when the frog is registered.
bool checkfrogknown(const FrogRef& thefrog);

// Breeding: a known offspring takes the registered record's name and meals (and is that
// record from then on); a new one starts unnamed and unfed and is registered. No report.
FrogRef breedingimpact(const FrogRef& offspring);

}  // namespace miravel
