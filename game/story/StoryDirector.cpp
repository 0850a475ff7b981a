/*
 * Moves the story on by comparing the player's objectives with a table of beats. narrativeevents()
 * starts a pass, which reads each objective record in turn, runs the first beat that fits its
 * zone, name, status and guard, and may then stop or go on to the next record. Beats give
 * dialogues, cards, techs and new objectives, and those objectives are what later beats answer.
 * Flags in `events` are the memory between passes: they keep beats from repeating and split longer
 * scenes into steps. The checks for the ending come after the records, so a beat that ends the
 * pass also puts them off.
 */
#include "game/story/StoryDirector.h"

#include <optional>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/render/CanvasItem.h"
#include "game/core/GameState.h"
#include "game/story/NPC.h"
#include "game/story/StoryActions.h"
#include "game/story/StoryBuildings.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

GameState& gs() { return gamestate(); }
bool ev(const char* flag) { return mv::array_has(gs().events, flag); }
bool owns(const char* tech) { return mv::array_has(gs().tech, tech); }
// Appends without looking for a duplicate; a beat relies on its `when` guard to record its flag
// once.
void record(const char* flag) { gs().events.push_back(flag); }
void tech(const char* id) { gs().tech.push_back(id); }
// For techs that more than one path can give, since tech() itself would add a second entry.
void techifabsent(const char* id) {
    if (!owns(id)) tech(id);
}
void tutorialflag(const char* flag) {
    if (!mv::array_has(gs().tutorial, flag)) gs().tutorial.push_back(flag);
}
using story::objective;
// With a null status a record counts whatever its state, so hasrecord("photomania") is true for a
// finished one too.
bool hasrecord(const char* name, const char* status = nullptr) {
    for (const Variant& r : gs().objectives)
        if (r["name"].as_string() == name && (!status || r["status"].as_string() == status)) return true;
    return false;
}
void walk(Vector2 to) { gs().walktoobject.emit(to); }

// One beat of the table. `record`/`status` are the objective record it answers (status
// nullptr: any); `when` its other guards; `ends` whether it always ends the pass (a beat may
// also end it by setting the flag it is given).
struct Beat {
    const char* id;
    const char* zone;
    const char* record;
    const char* status;
    // Takes no state of its own: it reads the game state when called, so a flag set by an earlier
    // beat in the same pass already counts.
    bool (*when)();
    // Both references must stay valid across the beat's waits. `endpass` is a local of pass(),
    // which awaits the beat, so it does.
    mv::Task (*run)(StoryDirector& d, bool& endpass);
    bool ends;
};

using mv::Task;
using D = StoryDirector;

// Order matters among beats that share a record, because only the first match runs. Pairs such as
// H4a and H4b exclude each other through a flag: without "memorable1" the cutscene plays, and a
// later pass that finds the flag goes on with the dialogue.
const Beat kBeats[] = {
    // ------------------------------------------------------------------------ home
    {"H1", "home", "firstfurniture", "done", [] { return !ev("gowetlands"); },
     [](D& d, bool&) -> Task {
         // Recorded before the first wait, so another pass started while the pages are open finds
         // the guard false and does not run this beat again.
         record("gowetlands");
         walk({2500, 900});
         story::hidehint(&d);
         tutorialflag("minituto-phase2");
         d.dialogue("gotowetlands");
         co_await mv::until(gs().dialogover);
         // Each page is awaited before the next is queued, so the six come one at a time and in
         // this order.
         for (const char* p : {"plants", "insects", "harvest", "kitchen", "sale", "theshack"}) co_await story::page(p);
         d.dialogue("wetlandmission");
         co_await mv::until(gs().dialogover);
         objective("firstreeds");
         story::journal();
         story::hint(&d, "objectives3");
         // The phase flag set at the start of the beat is taken out before savegame() is called.
         mv::array_erase(gs().tutorial, "minituto-phase2");
         gs().savegame();
     }, true},
    {"H2", "home", "firstreeds", "done", [] { return !ev("meetanabel"); },
     [](D& d, bool&) -> Task {
         story::hidehint(&d);
         walk({2245, 530});
         gs().playerdir.emit("right");
         d.dialogue("sheltercongrats");
         co_await mv::physics_frames(1);
         d.card("meetanabel");
         objective("breedvictulus");
     }, true},
    {"H3", "home", "breedvictulus", "done", [] { return !ev("firstbiomission"); },
     [](D& d, bool&) -> Task {
         d.card("firstbiomission");
         objective("bio15");
         co_return;
     }, true},
    {"H4a", "home", "bio15", "done", [] { return !ev("meetanita") && !ev("memorable1"); },
     [](D& d, bool&) -> Task { co_await d.cutscene(1); }, true},
    {"H4b", "home", "bio15", "done", [] { return !ev("meetanita") && ev("memorable1"); },
     [](D& d, bool&) -> Task {
         record("meetanita");
         d.dialogue("meetanita");
         co_await mv::until(gs().dialogover);
         co_await mv::wait(0.5);
         d.card("meetanita");
         // The objective's offset is the frog photo count so far: with 3 already logged it is 3,
         // and with no economix or a new log it is 0.
         int64_t photos = 0;
         if (has_economix()) {
             mv::Dictionary& genlog = economix().genlog;
             if (!genlog.has("frogphotos")) genlog["frogphotos"] = 0;
             photos = genlog["frogphotos"].as_int();
         }
         objective("vurezado10", photos);
     }, false},
    {"H5", "home", "vurezado10", "done", [] { return !ev("meetdjena"); },
     [](D& d, bool&) -> Task {
         storybuildings::showdjena(&d, true);
         storybuildings::walkto(&d, "Colorshop");
         co_await mv::wait(1.0);
         d.card("meetdjena");
         tech("Djena");
     }, false},
    {"H6", "home", "refuge3", "done", [] { return !ev("meetdylan"); },
     [](D& d, bool&) -> Task {
         d.card("meetdylan");
         tech("Dylan");
         storybuildings::walkto(&d, "Shack");
         storybuildings::showdylan(&d, true);
         co_return;
     }, false},
    {"H7", "home", "doblex5", "todo", [] { return owns("bugjars") && !ev("explainbugjars"); },
     [](D& d, bool&) -> Task {
         record("explainbugjars");
         d.dialogue("bugjars");
         co_return;
     }, false},
    {"H8", "home", "littlebees", "done", [] { return !ev("honeymaking"); },
     [](D& d, bool&) -> Task {
         d.dialogue("dylanhoney2");
         co_return;
     }, false},
    {"H9a", "home", "doblex5", "done", [] { return !ev("meetjon") && !ev("memorable2"); },
     [](D& d, bool&) -> Task { co_await d.cutscene(2); }, false},
    {"H9b", "home", "doblex5", "done", [] { return !ev("meetjon") && ev("memorable2"); },
     [](D& d, bool&) -> Task {
         tech("papermill");
         tech("Jon");
         storybuildings::firstencounter(&d);
         d.card("meetingjon");
         // The card is named "meetingjon" but the guard tests "meetjon", so that flag is recorded
         // separately.
         record("meetjon");
         co_return;
     }, false},
    {"H10", "home", "papercups", "done", [] { return !ev("happyjon"); },
     [](D& d, bool&) -> Task {
         d.dialogue("happyjon");
         record("happyjon");
         co_await mv::until(gs().dialogover);
         co_await mv::wait(0.5);
         d.card("anitaisback");
         objective("bioscore40");
     }, false},
    {"H11", "home", "breedzebras", "done", [] { return !ev("breederplus"); },
     [](D& d, bool&) -> Task {
         d.dialogue("breederplus");
         tech("breeding+");
         record("breederplus");
         co_return;
     }, false},
    {"H12a", "home", "bioscore40", "done", [] { return !ev("refugeplus") && !ev("memorable3"); },
     [](D& d, bool&) -> Task {
         co_await d.cutscene(3);
         // cutscene() returns a frame after its scene is added, not when the scene ends, so the
         // tech is given while the cutscene is starting.
         tech("managerhut");
     }, true},
    {"H12b", "home", "bioscore40", "done", [] { return !ev("refugeplus") && ev("memorable3"); },
     [](D& d, bool&) -> Task {
         d.card("memorable3");
         record("refugeplus");
         co_return;
     }, false},
    {"H13", "home", "refugeplus", "done", [] { return !ev("newhorizons"); },
     [](D& d, bool& endpass) -> Task {
         // Once "meetekala" is recorded this beat only ends the pass: later records and the ending
         // are not looked at.
         if (ev("meetekala")) {
             endpass = true;
             co_return;
         }
         d.card("newhorizons");
         tech("travel");
         tech("billabong");
         if (has_economix()) economix().checkachievement("new_horizons");
         mv::SceneTree* tree = d.get_tree();
         if (auto* button = tree ? tree->get_node_as<mv::CanvasItem>("Game/UI/%TravButton") : nullptr) button->show();
         else mv::print_line("story: newhorizons: no travel button in the HUD");
     }, false},
    {"H14", "home", "breedsmokies", "done", [] { return !owns("frogarium"); },
     [](D&, bool&) -> Task {
         // Leaves no flag behind, so the signal goes out on each home pass that reaches this beat,
         // until B5 in Billabong gives "frogarium" and the guard turns false.
         gs().gobillabong.emit();
         co_return;
     }, false},

    // ------------------------------------------------------------------- Billabong
    {"B1", "billabong", "bongscore1", nullptr, [] { return gs().bongscore >= 5 && !ev("meetliam"); },
     [](D& d, bool&) -> Task {
         // The status is null in this entry, so the beat depends on a bongscore of at least 5 and
         // not on the objective being done. It stands before B2a and goes first when both fit.
         d.card("meetliam");
         tech("Liam");
         storybuildings::showliam(&d);
         co_return;
     }, false},
    {"B2a", "billabong", "bongscore1", "done", [] { return !ev("bongrefuge") && !ev("memorable4"); },
     [](D& d, bool&) -> Task {
         // B1 may have given this tech already, or not yet if the score was under 5, so it is
         // added only when absent.
         techifabsent("Liam");
         co_await d.cutscene(4);
     }, true},
    {"B2b", "billabong", "bongscore1", "done", [] { return !ev("bongrefuge") && ev("memorable4"); },
     [](D& d, bool&) -> Task {
         techifabsent("Liam");
         record("bongrefuge");
         d.dialogue("bongrefuge");
         // An explicit 0 differs from leaving the offset out: the record then carries an "offset"
         // entry.
         objective("bonglevel1", 0);
         co_return;
     }, false},
    {"B3a", "billabong", "bonglevel1", "done", [] { return !ev("meetjen"); },
     [](D& d, bool&) -> Task {
         record("meetjen");
         d.dialogue("jenarrives", true);
         tech("Jen");
         co_return;
     }, true},
    {"B3b", "billabong", "bonglevel1", "done", [] { return ev("meetjen") && !ev("firstbaskets"); },
     [](D& d, bool&) -> Task {
         d.dialogue("firstbaskets");
         co_return;
     }, false},
    {"B4", "billabong", "firstbaskets", "done", [] { return !ev("smokyfrogs"); },
     [](D& d, bool&) -> Task {
         d.dialogue("smokyfrogs", true);
         co_await mv::wait(0.5);
         record("smokyfrogs");
     }, false},
    {"B5", "billabong", "breedsmokies", "done", [] { return !owns("frogarium"); },
     [](D& d, bool&) -> Task {
         // Given first because this tech is the guard: it stops the beat from repeating and also
         // silences H14 at home.
         tech("frogarium");
         if (!ev("photomania")) {
             d.dialogue("photomania");
             record("photomania");
             tech("ratedphotos");
             // The event flag and the objective are checked apart, so a photomania record already
             // in the list, done or not, is not doubled.
             if (!hasrecord("photomania")) objective("photomania", 0);
         }
         co_return;
     }, false},
    {"B6", "billabong", "photomania", "done", [] { return !ev("lastpush"); },
     [](D& d, bool&) -> Task {
         d.card("lastpush");
         tech("Jack");
         storybuildings::jackON(&d);
         co_return;
     }, false},
    {"B7", "billabong", "bongscore2", "done", [] { return !ev("bongvisit"); },
     [](D& d, bool&) -> Task {
         d.card("bongvisit");
         co_return;
     }, false},
    {"B8", "billabong", "bonglevel2", "done", [] { return !ev("liamsfriends"); },
     [](D& d, bool& endpass) -> Task {
         // As in H13, a story already past this point ends the pass with nothing said.
         if (ev("mangrovenow")) {
             endpass = true;
             co_return;
         }
         record("liamsfriends");
         d.dialogue("liamsfriends", true);
     }, false},

    // -------------------------------------------------------------------- Mangrove
    {"M1", "mangrove", "grovescore1", "done", [] { return !ev("meetbulan"); },
     [](D& d, bool&) -> Task {
         record("meetbulan");
         d.dialogue("meetbulan");
         tech("Bulan");
         objective("grovelevel1", 0);
         storybuildings::eraseboat(&d);
         // Must follow the recording of "meetbulan": for a plain Batikshop node, checkbulan()
         // reads that flag to decide whether Bulan is shown.
         storybuildings::checkbulan(&d);
         co_return;
     }, false},
    {"M2", "mangrove", "grovelevel1", "done", [] { return !ev("flowerpower"); },
     [](D& d, bool&) -> Task {
         record("flowerpower");
         d.dialogue("flowerpower", true);
         tech("flowerbaskets");
         storybuildings::flowerboxON(&d);
         objective("flowers1", 0);
         co_return;
     }, true},
    {"M3a", "mangrove", "flowers1", "done", [] { return !ev("memorable6"); },
     [](D& d, bool&) -> Task {
         co_await d.cutscene(6);
         // Runs once the cutscene's scene has been added, so the shack changes while the cutscene
         // is starting.
         storybuildings::flowershack(&d);
     }, true},
    {"M3b", "mangrove", "flowers1", "done", [] { return ev("memorable6") && !ev("batikproject"); },
     [](D& d, bool&) -> Task {
         d.dialogue("batikproject");
         record("batikproject");
         tech("batik");
         objective("batik1", 0);
         gs().savegame();
         co_return;
     }, false},
    {"M4", "mangrove", "batik1", "done", [] { return !ev("lineafrogs"); },
     [](D& d, bool&) -> Task {
         record("lineafrogs");
         d.dialogue("mangrovefrog", true);
         objective("lineafrog1", 0);
         co_return;
     }, false},
    {"M5", "mangrove", "flowerquest1", "done", [] { return !owns("asianset"); },
     [](D& d, bool&) -> Task {
         d.dialogue("flowerquestdone");
         // Owning this tech is what the guard tests, so no event flag is needed to keep the beat
         // from repeating.
         tech("asianset");
         co_return;
     }, false},
    {"M6", "mangrove", "lineafrog1", "done", [] { return !ev("thestorm"); },
     [](D& d, bool&) -> Task {
         record("thestorm");
         d.dialogue("thestorm");
         objective("grovescore2", 0);
         co_return;
     }, false},
    {"M7a", "mangrove", "grovescore2", "done", [] { return !ev("memorable7"); },
     [](D& d, bool&) -> Task { co_await d.cutscene(7); }, true},
    {"M7b", "mangrove", "grovescore2", "done", [] { return ev("memorable7") && !ev("almostthere"); },
     [](D& d, bool&) -> Task {
         d.dialogue("almostthere", true);
         record("almostthere");
         record("virtuouscircle");
         objective("grovelevel2", 0);
         gs().savegame();
         co_return;
     }, false},
};

}  // namespace

StoryDirector::StoryDirector(std::string name) : mv::Node(std::move(name)) {}

// The parent stands in for the director where one exists: dialogues receive it and cutscene()
// fades it. The director serves only when it has no parent.
mv::Node* StoryDirector::ticker() const { return get_parent() ? get_parent() : const_cast<StoryDirector*>(this); }

// Asked once, at the start of a pass, and not again between beats. With the tutorial on, step 34
// still blocks and step 35 lets the story run; with it off the step does not matter.
bool StoryDirector::mayrun() {
    const GameState& g = gs();
    if (g.editoron || g.gamestatus != "game" || g.selectedobject) return false;
    if (g.optionpanelopen()) return false;
    return !(g.tutorialON && g.tutosteps < 35);
}

// 3 gives "Cutscenes/cutscene3"; 8 alone has a name of its own.
std::string StoryDirector::cutscenescene(int n) {
    return n == 8 ? "Cutscenes/epilogue" : "Cutscenes/cutscene" + std::to_string(n);
}

// Does not wait for the pass, which may stay suspended in a dialogue long after this returns.
void StoryDirector::narrativeevents() { start(pass()); }

// Only emits the name; a beat goes on without waiting for the card to be closed.
void StoryDirector::card(const std::string& name) { gs().event.emit(name); }

void StoryDirector::dialogue(const std::string& name, bool call) { gs().dialog(name, ticker(), {}, "", call); }

mv::Task StoryDirector::cutscene(int n) {
    GameState& g = gs();
    // Set before the fade, so mayrun() turns away any pass started while the screen is darkening.
    g.gamestatus = "cutscene";
    // Holds the node across the waits below. If it is not a canvas item the reference is null and
    // the cutscene starts without a fade.
    mv::Ref<mv::CanvasItem> fading(dynamic_cast<mv::CanvasItem*>(ticker()));
    if (fading) {
        mv::Tween* out = mv::create_tween(fading.get());
        out->tween_property(fading.get(), "modulate:a", 0.0, kFade);
        co_await mv::until(out->finished);
    }
    const std::string key = cutscenescene(n);
    mv::SceneTree* tree = get_tree();
    mv::Node* ui = tree ? tree->get_node("Game/UI") : nullptr;
    if (ui && mv::SceneRegistry::has(key)) {
        ui->add_child(mv::SceneRegistry::make(key));
    } else {
        // A scene that cannot be made must not hold the story: it goes on as after the cutscene.
        mv::print_line("story: no scene " + key + "; its flag is recorded as if it had played");
        const std::string flag = "memorable" + std::to_string(n);
        if (!mv::array_has(g.events, flag)) g.events.push_back(flag);
        // Needed in this branch because mayrun() accepts only "game"; left at "cutscene", the
        // status would block later passes.
        g.gamestatus = "game";
        g.savegame();
    }
    // The new scene gets one frame before the faded node is made opaque again. Only the alpha is
    // reset, so a tint on the node is kept.
    co_await mv::physics_frames(1);
    if (fading) {
        mv::Color c = fading->get_modulate();
        c.a = 1.0;
        fading->set_modulate(c);
    }
}

mv::Task StoryDirector::pass() {
    if (!mayrun()) co_return;
    GameState& g = gs();
    // The first beat of the Satchel edition: the first day's card.
    if (g.satchelversion && !ev("firstday")) {
        // These steps repeat on each pass until "firstday" is recorded, so the flag and the tech
        // are added only when absent.
        tutorialflag("minituto-phase1");
        techifabsent("building");
        storybuildings::walkto(this, "Shop");
        card("firstday");
        co_return;
    }
    // A copy, so the whole pass keeps to the zone it began in even if the location changes while a
    // beat waits.
    const std::string zone = g.location;
    if (zone == "home") {
        mv::SceneTree* tree = get_tree();
        if (tree)
            for (mv::Node* n : tree->get_nodes_in_group("NPC"))
                if (auto* npc = dynamic_cast<NPC*>(n)) npc->checkbarks();
    }
    // Until "mangrovenow" is recorded, a pass in the mangrove stops at this card and reads no
    // objectives.
    if (zone == "mangrove" && !ev("mangrovenow")) {
        card("mangrovenow");
        co_return;
    }
    // The list may grow while a beat waits: walked by index, each record read afresh.
    for (size_t i = 0; i < gs().objectives.size(); ++i) {
        // Copied because a beat may append to the list and move its elements, while `name` and
        // `status` are still in use. A record added by a beat is reached in the same pass: H4b
        // adds vurezado10, and H5 answers it only once it is done.
        const Variant rec = gs().objectives[i];
        const std::string& name = rec["name"].as_string();
        const std::string& status = rec["status"].as_string();
        for (const Beat& b : kBeats) {
            if (zone != b.zone || name != b.record) continue;
            if (b.status && status != b.status) continue;
            if (!b.when()) continue;
            // Starts from the table's value; a beat may raise it to true, as H13 and B8 do.
            bool endpass = b.ends;
            co_await b.run(*this, endpass);
            if (endpass) co_return;
            // One beat per record and pass: after H9a has run, H9b has to wait for a later pass.
            break;
        }
    }
    // The ending.
    if (gs().level >= 35 && ev("memorable7") && !ev("memorable8")) {
        // The status is tested again because a beat in this same pass may have started a cutscene
        // since mayrun() was asked.
        if (hasrecord("grovelevel2", "todo") || gs().gamestatus != "game") co_return;
        // The ending takes two passes: the first gives the dialogue and records "allisgood", a
        // later one finds that flag and plays the epilogue.
        if (!ev("allisgood")) {
            dialogue("allisgood", true);
            co_await mv::wait(1.0);
            record("allisgood");
        } else {
            co_await cutscene(8);
            gs().savegame();
        }
    }
    // While the epilogue plays, the status is "cutscene" and this waits for a later pass. If its
    // scene could not be made, cutscene() has already set "memorable8" and "game", so the closing
    // tip follows at once.
    if (gs().gamestatus == "game" && ev("memorable8") && !ev("theend")) {
        record("theend");
        gs().tutopopup.emit(TipRequest{"theend", {0, 0}, "none", "tuto-theend", 1, true, true, true});
    }
}

}  // namespace miravel
