/*
 * Carries out small story steps by appending to the shared game state, emitting its signals or
 * changing the HUD's hint label. The label is looked up through the caller's tree at each call, so
 * no pointer to the HUD is kept.
 */
#include "game/story/StoryActions.h"

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/Label.h"
#include "game/core/GameState.h"
#include "game/story/Objectives.h"

namespace miravel::story {

namespace {
mv::Label* hintlabel(const mv::Node* from) {
    mv::SceneTree* tree = from ? from->get_tree() : nullptr;
    return tree ? tree->get_node_as<mv::Label>("Game/UI/%Tutotext") : nullptr;
}
}  // namespace

void hint(const mv::Node* from, const std::string& key) {
    mv::Label* label = hintlabel(from);
    if (!label) {
        mv::print_line("story: no hint label in the HUD for " + key);
        return;
    }
    label->set_text(key);
    label->show();
}

void hidehint(const mv::Node* from) {
    if (mv::Label* label = hintlabel(from)) label->hide();
}

// `name` is taken by value because the task outlives the call that made it. The wait ends on the
// next `tutofinished`, without checking which page sent it.
mv::Task page(std::string name) {
    gamestate().UIpopup.emit("minitutorial", mv::Variant(name));
    co_await mv::until(gamestate().tutofinished);
}

void objective(const std::string& name, std::optional<int64_t> offset) {
    gamestate().objectives.push_back(objectiverecord(name, offset));
}

void journal() { gamestate().openjournal.emit(); }

}  // namespace miravel::story
