// The instruction runner of the dialogue box: what a dialogue line's instruction does to the
// game. Each instruction has a part that acts at once, while the conversation is still open,
// and a part that waits for the end of the whole conversation and 0.3 s more.
#include <functional>
#include <unordered_map>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "game/core/GameState.h"
#include "game/story/Dialoguebox.h"
#include "game/story/Permatutorial.h"
#include "game/story/StoryActions.h"
#include "game/story/StoryBuildings.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

// Maps instruction names from dialogue data to game effects. executecode() looks the name up in a
// fixed table, runs the entry's immediate part, and hands whatever is left to afterdialogue(),
// which waits on the box for the conversation to end. An immediate part returns an empty Later
// when nothing remains, and a deferred part gets the box back as its argument instead of capturing
// it. The small helpers above the table wrap the saves, cards, tips and counted objectives that
// many entries share.
GameState& gs() { return gamestate(); }
using story::journal;
using story::objective;
using Later = std::function<void(Dialoguebox&)>;
// Runs the part that acts at once and hands back the part for after the conversation.
using Instruction = Later (*)(Dialoguebox&);

void save() { gs().savegame(); }
void card(const char* name) { gs().event.emit(name); }
void tip(const char* key, const char* sheet, int frames) {
    gs().tutopopup.emit(TipRequest{key, {0, 0}, "none", sheet, frames, true, true, true});
}
// The member pointer picks which log of the economy is read; without an economy the count is 0, so
// an objective built on it starts from nothing.
int64_t logcount(const mv::Dictionary StatLogs::*log, const char* key) {
    return has_economix() ? Economix::count(economix().*log, key) : 0;
}

// Adds a scene under the HUD; one line when either is missing.
mv::Node* underhud(const Dialoguebox& box, const std::string& key) {
    mv::SceneTree* tree = box.get_tree();
    mv::Node* ui = tree ? tree->get_node("Game/UI") : nullptr;
    if (!ui || !mv::SceneRegistry::has(key)) {
        mv::print_line("executecode: no HUD or no scene " + key + " to show");
        return nullptr;
    }
    return ui->add_child(mv::SceneRegistry::make(key));
}

// An objective counted from 0 and a save at once; the journal after the conversation.
Later savedobjective(const char* name) {
    // The objective is set before the save so that the save already holds it.
    objective(name, 0);
    save();
    return [](Dialoguebox&) { journal(); };
}

// The first-day lessons of the Satchel edition: its pages wait in the popup queue until the
// conversation has closed, then the furniture mission is given.
mv::Task firstday(mv::Ref<Dialoguebox> box) {
    // Each page is awaited in turn, so the next one is requested only when the one before is done.
    for (const char* p : {"shop", "inventory", "editor", "frog", "camera"}) co_await story::page(p);
    // The pages can take long, and the box may be gone by then; the mission needs it as its
    // origin.
    if (!box) co_return;
    gs().dialog("furnituremission", box.get());
    objective("firstfurniture", 0);
    gs().reputation = 20;
    // run_dialog() emits dialogover once a dialogue has finished, so the journal page comes after
    // the mission's conversation.
    co_await mv::until(gs().dialogover);
    co_await story::page("journal");
    journal();
    if (box) story::hint(box.get(), "objectives2");
    // Removed last, so the entry stays in the tutorial list until the whole sequence has run.
    mv::array_erase(gs().tutorial, "minituto-phase1");
}

// `run` acts at once and hands back what is left for after the conversation; an
// instruction with nothing to do at once has only `after`.
struct Entry {
    const char* name;
    Instruction run;
    // A plain function without the box; an entry whose deferred part needs the box returns it from
    // `run` instead.
    void (*after)() = nullptr;
};

// Built on the first call and shared afterwards. The map points into the static array, whose
// entries never move, so the pointers stay valid. emplace keeps the first of two entries with the
// same name.
const std::unordered_map<std::string, const Entry*>& instructions() {
    static const Entry entries[] = {
        {"closedzone", [](Dialoguebox& box) -> Later {
             gs().openzone.emit(box.additionaldata);
             return {};
         }},
        {"firstday", [](Dialoguebox& box) -> Later {
             // In other editions the name is still known, but nothing happens.
             if (gs().satchelversion) box.start(firstday(mv::Ref<Dialoguebox>(&box)));
             return {};
         }},
        {"endofproto", [](Dialoguebox&) -> Later {
             gs().tutorial.push_back("endofproto");
             return {};
         }},
        {"tutoplus", [](Dialoguebox&) -> Later {
             ++gs().tutosteps;
             return {};
         }},
        {"openjournal", [](Dialoguebox&) -> Later {
             journal();
             return {};
         }},
        {"protostop", [](Dialoguebox& box) -> Later {
             underhud(box, "UI/protofinished");
             return {};
         }},
        {"levelfive", nullptr, [] {
             objective("refuge3", 0);
             journal();
         }},
        {"bugjars", [](Dialoguebox&) -> Later {
             gs().tech.push_back("bugjars");
             // Counted while the conversation is open and captured by value: with three doblex
             // frogs, two of them tamed, the objective later starts at 2, even if the third is
             // tamed in between.
             int64_t fed = 0;
             for (const FrogRef& f : gs().knownfrogs)
                 if (f && f->shapes == "doblex" && f->tamed()) ++fed;
             return [fed](Dialoguebox&) {
                 objective("doblex5", fed);
                 journal();
             };
         }},
        {"openobjectives", nullptr, journal},
        {"openhelpers", nullptr, [] { gs().openhelpers.emit(); }},
        {"twobeehives", nullptr, [] {
             objective("littlebees", 0);
             journal();
         }},
        {"unlockhoney", nullptr, [] { gs().events.push_back("honeymaking"); }},
        {"megapond", [](Dialoguebox&) -> Later {
             return [](Dialoguebox& box) {
                 // underhud() gives null when the HUD or the scene is missing, and then no page is
                 // opened.
                 if (mv::Node* book = underhud(box, "Tutorial/permatutorial"))
                     if (auto* bg = book->get_node_as<Permatutorial>("BG")) bg->directlink("megaponds");
             };
         }},
        {"papercups", nullptr, [] {
             // Cups already in the production log count towards the objective from the start.
             objective("papercups", logcount(&StatLogs::prodlog, "cup"));
             journal();
         }},
        {"refugeplus", nullptr, [] {
             objective("refugeplus", 0);
             journal();
         }},
        {"newhorizons", nullptr, [] { tip("newhorizons1", "tuto-travel", 9); }},
        {"meetekala", nullptr, [] {
             card("meetekala");
             objective("bongscore1", 0);
         }},
        {"meetliam", [](Dialoguebox&) -> Later {
             return [](Dialoguebox& box) { storybuildings::walkto(&box, "Kitchen"); };
         }},
        {"bongrefuge", nullptr, [] {
             card("bongrefuge");
             gs().openzone.emit("zone3");
         }},
        {"meetjen", [](Dialoguebox& box) -> Later {
             // The status leaves "dialog" while the box is still open; dodialog() also checks that
             // the box is hidden, so no second dialogue starts over this one.
             gs().gamestatus = "movecam";
             storybuildings::jenappears(&box);
             return [](Dialoguebox&) { card("meetjen"); };
         }},
        {"firstbaskets", [](Dialoguebox&) -> Later {
             // The flag and the objective are set at once, but the save waits for the end of the
             // conversation and so holds both.
             gs().events.push_back("firstbaskets");
             objective("firstbaskets", 0);
             return [](Dialoguebox&) {
                 journal();
                 save();
             };
         }},
        {"breedsmoky", [](Dialoguebox&) -> Later {
             objective("breedsmokies", logcount(&StatLogs::genlog, "breedsmoky"));
             save();
             return [](Dialoguebox&) { journal(); };
         }},
        {"namefrogs", [](Dialoguebox&) -> Later {
             // Only saves at once; no objective is set here.
             save();
             return [](Dialoguebox&) { journal(); };
         }},
        {"photomania", [](Dialoguebox&) { return savedobjective("photomania"); }},
        {"bongscore2", [](Dialoguebox&) { return savedobjective("bongscore2"); }},
        {"bonglevel2", [](Dialoguebox&) { return savedobjective("bonglevel2"); }},
        {"startmangrove", [](Dialoguebox&) -> Later {
             gs().tech.push_back("mangrove");
             if (has_economix()) economix().checkachievement("mangrove_magic");
             return [](Dialoguebox&) { tip("newhorizons2", "tuto-travel", 9); };
         }},
        {"meetbulan", nullptr, [] { card("meetbulan"); }},
        {"flowerbaskets", nullptr, [] { card("flowerbaskets"); }},
        {"batikstart", nullptr, [] { card("batikstart"); }},
        {"flowerquest1", [](Dialoguebox&) { return savedobjective("flowerquest1"); }},
        {"fireflytuto", nullptr, [] {
             tip("fireflies1", "tuto-fireflies", 20);
             save();
         }},
        {"photoquest", nullptr, [] { tip("photoquest1", "tuto-photoquest", 1); }},
    };
    static const std::unordered_map<std::string, const Entry*> table = [] {
        std::unordered_map<std::string, const Entry*> t;
        for (const Entry& e : entries) t.emplace(e.name, &e);
        return t;
    }();
    return table;
}

}  // namespace

// Must be started before the conversation ends, because it waits for a signal that is still to
// come. `later` is taken by value so that it lives in the task through both waits.
mv::Task Dialoguebox::afterdialogue(std::function<void(Dialoguebox&)> later) {
    co_await mv::until(dialogue_finished);
    co_await mv::wait(kDeferred);
    later(*this);
}

void Dialoguebox::executecode(const std::string& instruction) {
    const auto& table = instructions();
    const auto it = table.find(instruction);
    // The name comes from a data file: only the game's own instructions run.
    if (it == table.end()) {
        mv::print_line("executecode: unknown instruction \"" + mv::Files::printable(instruction) + "\"; nothing done");
        return;
    }
    const Entry& e = *it->second;
    // An entry without `run` has its `after` wrapped to fit the Later type; the wrapper ignores
    // the box.
    Later later = e.run ? e.run(*this) : Later([f = e.after](Dialoguebox&) { f(); });
    // An empty Later means the work is done, and no task is started. The box owns the task, which
    // uses the box when it resumes.
    if (later) start(afterdialogue(std::move(later)));
}

size_t Dialoguebox::instructioncount() { return instructions().size(); }

// The names come in the map's own order, which is unspecified; sort them if the order matters.
std::vector<std::string> Dialoguebox::instructionnames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : instructions()) names.push_back(name);
    return names;
}

}  // namespace miravel
