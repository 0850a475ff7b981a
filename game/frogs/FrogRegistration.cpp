/*
 * Decides whether a frog is already registered and carries out what follows when it is met by a
 * meal, a photo, the single-frog page or breeding. Each path looks the triple up in the game
 * state, and a new frog goes through registerfrog, which adds the record and counts it once.
 * Records are handled by reference, so meals merged into a registered record are seen by its other
 * holders. Callers must go on with the record they get back, since it can differ from the one they
 * passed in. Signs and reports drop out quietly without a baker or a tracker, and registration
 * goes on.
 */
#include "game/frogs/FrogRegistration.h"

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Translation.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"
#include "game/frogs/FrogImage.h"
#include "game/hud/Popupsign.h"
#include "game/core/PubFacade.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

std::string tr(const std::string& key) { return mv::translations().tr(key); }

FrogRef registered(const std::string& shapes, const std::string& col1, const std::string& col2) {
    return gamestate().findfrog(shapes, col1, col2);
}

std::string ids(const FrogData& f) { return f.shapes + " " + f.col1 + " " + f.col2; }

// Both counters rise before the level check so that it sees the new totals. Only panelfeed grants
// this; a taming in the world gives no reputation here.
void reward_taming() {
    GameState& gs = gamestate();
    gs.reputation += 10;
    gs.totalreputation += 10;
    gs.check_and_report_level_change("tame_frog");
}

// Replaces the first occurrence only. A text without the placeholder comes back unchanged, so a
// translation may leave one out.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

FrogRef registerfrog(const FrogRef& frog) {
    if (!frog) return nullptr;
    GameState& gs = gamestate();
    // Tested before the lookup and the registry are touched, so a refused record leaves no trace
    // but the console line.
    if (!gs.recipes.has(frog->shapes) || frog->col1.empty() || frog->col2.empty()) {
        mv::print_line("registerfrog: not a frog: " + ids(*frog));
        return nullptr;
    }
    if (FrogRef known = registered(frog->shapes, frog->col1, frog->col2)) return known;
    gs.addknownfrog(frog);
    if (has_economix()) {
        Economix& eco = economix();
        // Reached only for a triple that was not yet registered, so a frog counts once. The count
        // goes up before the checks so that they can take this frog in.
        Economix::add(eco.froglog, frog->shapes);
        eco.checkachievement("frog_lover");
        eco.checkachievement("frog_imperator");
    }
    return frog;
}

std::string frogshownname(const std::string& shapes, const std::string& col1, const std::string& col2) {
    // tr hands back the key itself when there is no translation. Equal colours use the one-colour
    // sentence if the language has one, otherwise the ordinary sentence with the colour named
    // twice.
    std::string text = tr(col1 == col2 && tr("frogname-one") != "frogname-one" ? "frogname-one" : "frogname");
    // A language without a sentence pattern falls back to the display name from the game state.
    if (text == "frogname") return gamestate().frogdisplayname(shapes, col1, col2);
    text = replaced(text, "{species}", tr("frog-" + shapes));
    text = replaced(text, "{body}", tr("frogcolor-" + col1));
    return replaced(text, "{pattern}", tr("frogcolor-" + col2));
}

std::string frogsignline(const std::string& text) {
    const size_t a = text.find(' ');
    // Exactly two spaces are accepted. With no space at all, b takes over npos from a; a third
    // space also returns the text as it came.
    const size_t b = a == std::string::npos ? a : text.find(' ', a + 1);
    if (b == std::string::npos || text.find(' ', b + 1) != std::string::npos) return text;
    // For "hopper banana peach" a is 6 and b is 13, which gives the pieces (0, 6), (7, 6) and from
    // 14 to the end.
    const std::string s = text.substr(0, a), c1 = text.substr(a + 1, b - a - 1), c2 = text.substr(b + 1);
    const GameState& gs = gamestate();
    // Keeps an ordinary sentence of three words from being read as a frog.
    if (!gs.recipes.has(s) || !gs.frogcolors.has(c1) || !gs.frogcolors.has(c2)) return text;
    return frogshownname(s, c1, c2);
}

void reportfrog(const std::string& event, const FrogData& frog, const std::string& method) {
    PubManager* pm = pubmanager();
    PubDataTrack* track = pm ? pm->get_data_track() : nullptr;
    if (!track) return;
    const GameState& gs = gamestate();
    // Any event other than "frog_tame" carries its method under "unlock_method".
    const std::string kind = event == "frog_tame" ? "tame_method" : "unlock_method";
    track->report_custom_event(event, mv::Dictionary{{"frog_shape", gs.frog_shape_chinese_name[frog.shapes]},
                                                     {"frog_color1", gs.frog_color_chinese_name[frog.col1]},
                                                     {"frog_color2", gs.frog_color_chinese_name[frog.col2]},
                                                     {kind, method}});
}

bool sendfrogsign(const std::string& message, const std::string& second, const FrogData& frog, FrogSpawner* baker,
                  mv::Node* target) {
    if (!baker || frog.shapes.empty()) return false;
    mv::AnimatedTextureRef picture = target ? animatedpictureof(target) : std::make_shared<mv::AnimatedTexture>(1);
    // A target that has no animated picture gets a new one, so the bake and the sign always share
    // one picture object.
    if (!picture) picture = std::make_shared<mv::AnimatedTexture>(1);
    baker->froggen(FrogLook::of(frog), 1, picture);
    gamestate().popupsign.emit(message, second, SignPicture(picture));
    return true;
}

// ---------------------------------------------------------------- world meal

WorldMeal worldmeal(const FrogRef& frog, FrogSpawner* baker) {
    WorldMeal out;
    if (!frog) return out;
    // Holds for a frog that is new. For a registered one it is read again below, after the meals
    // are merged.
    out.tamed = frog->tamed();
    // The game is saved only once a sign has gone out. Without a baker nothing is saved here and
    // announced stays false.
    auto announce = [&](const char* key) {
        if (!sendfrogsign(key, ids(*frog), *frog, baker)) return;
        gamestate().savegame();
        out.announced = true;
    };
    if (FrogRef known = registered(frog->shapes, frog->col1, frog->col2)) {
        out.known = true;
        out.record = known;
        // Meals are joined slot by slot and never taken away: 1,0,1,0 joined with 0,1,0,0 gives
        // 1,1,1,0.
        if (known != frog)  // a world frog holds the registered record; a stray copy gives its meal over
            for (size_t i = 0; i < 4; ++i) known->food[i] = known->food[i] || frog->food[i];
        out.tamed = known->tamed();
        if (out.tamed) announce("frog tamed!");
        return out;
    }
    out.record = registerfrog(frog);
    if (!out.record) return out;
    reportfrog("frog_unlock", *frog, out.tamed ? "feed_tame" : "interaction");
    // A new frog gets one sign, whichever case applies. If it is already tamed, the taming is
    // reported as a second event after the unlock.
    if (!out.tamed) {
        announce("new frog!");
    } else {
        announce("frog tamed!");
        reportfrog("frog_tame", *frog, "direct_feed");
    }
    return out;
}

// ---------------------------------------------------------------- photo

bool photofrog(const std::string& shapes, const std::string& col1, const std::string& col2, FrogSpawner* baker) {
    // The lookup has to come before registerfrog, which also returns a record for a known frog;
    // without it an old frog would be announced as new.
    if (shapes.empty() || shapes == "nofrog" || registered(shapes, col1, col2)) return false;
    const FrogRef frog = registerfrog(make_frog(shapes, col1, col2));
    if (!frog) return false;
    reportfrog("frog_unlock", *frog, "photo");
    sendfrogsign(tr("new frog!"), frogshownname(shapes, col1, col2), *frog, baker);
    return true;
}

// ---------------------------------------------------------------- single-frog page

bool checkfrogknown(const FrogRef& thefrog) {
    if (!thefrog) return false;
    FrogRef known;
    // Walks the whole list instead of asking the species lookup, so a frog that is listed but not
    // found under its species still counts as known. panelfeed has a fallback for that case.
    for (const FrogRef& f : gamestate().knownfrogs)
        if (f->same(*thefrog)) {
            known = f;
            break;
        }
    if (!known) return false;
    // One record: the page's meals land in the registry (only ever adding a meal).
    for (size_t i = 0; i < 4; ++i) known->food[i] = known->food[i] || thefrog->food[i];
    return true;
}

PanelFeedResult panelfeed(const FrogRef& record, const std::array<bool, 4>& before, FrogSpawner* baker,
                          mv::Node* picture) {
    PanelFeedResult out;
    if (!record) return out;
    const std::string shown = frogshownname(record->shapes, record->col1, record->col2);
    // This call also merges the page's meals into the registered record, so it must run before
    // tamed() is asked below.
    if (checkfrogknown(record)) {
        out.record = registered(record->shapes, record->col1, record->col2);
        if (!out.record) out.record = record;  // listed, but not under a species: keep the page's
        // Rewards the feed that completes the set, and no later one. From 1,1,1,0 the last meal
        // gives KnownTamed; from 1,1,1,1 the result stays Nothing.
        const bool was = before[0] && before[1] && before[2] && before[3];
        if (was || !out.record->tamed()) return out;
        out.what = PanelFeed::KnownTamed;
        // Signs still on screen are dismissed before the taming sign is sent.
        if (GameState& gs = gamestate(); gs.UInode)
            for (mv::Node* c : gs.UInode->get_children())
                if (auto* sign = dynamic_cast<Popupsign*>(c)) sign->disappear();
        sendfrogsign(tr("frog tamed!"), shown, *out.record, baker, picture);
        reward_taming();
        reportfrog("frog_tame", *out.record, "vurezado_panel_known");
        return out;
    }
    // Checked before anything is granted or reported, because registerfrog at the end would refuse
    // such a species after the reputation had been given.
    if (!gamestate().recipes.has(record->shapes)) return out;
    std::string message;
    if (record->tamed()) {
        out.what = PanelFeed::NewTamed;
        message = tr("frog tamed!");
        reward_taming();
        reportfrog("frog_unlock", *record, "vurezado_panel");
        reportfrog("frog_tame", *record, "vurezado_panel");
    } else {
        out.what = PanelFeed::NewKnown;
        message = tr("new frog!");
    }
    sendfrogsign(message, shown, *record, baker, picture);
    out.record = registerfrog(record);
    return out;
}

// ---------------------------------------------------------------- breeding

FrogRef breedingimpact(const FrogRef& offspring) {
    if (!offspring) return nullptr;
    if (FrogRef known = registered(offspring->shapes, offspring->col1, offspring->col2)) {
        // The offspring is filled in as well, so a caller still holding it sees the registered
        // name and meals.
        offspring->name = known->name;
        offspring->food = known->food;
        return known;
    }
    // Cleared before registering, because this same record is what enters the registry.
    offspring->name.clear();
    offspring->food = {};
    return registerfrog(offspring);
}

}  // namespace miravel
