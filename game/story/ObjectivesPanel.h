// A small movable panel listing the player's objectives, scene "Dialogues/objectives": each
// goal on its row, a check beside the ones done, the explanation under the ones to do. Only
// one is open at a time; it is dragged by a press anywhere on it.
#pragma once

#include <string>

#include "engine/core/Task.h"
#include "engine/ui/Containers.h"
#include "game/story/Objectives.h"

namespace miravel {

class Objectivespanel : public mv::PanelContainer {
public:
    explicit Objectivespanel(std::string name = "Objectives");
    static void register_scene();

    Objectivescontent objectives;  // this panel's own copy
    bool is_dragging() const { return dragging_; }
    mv::VBoxContainer* list() const { return list_.get(); }
    void close();

    void enter_tree() override;
    void ready() override;
    void gui_input(const mv::InputEvent& ev) override;

private:
    mv::Task fill_later();
    void fill();

    mv::Ref<mv::VBoxContainer> list_;
    bool dragging_ = false;
    mv::Vector2 grab_;  // the press's offset from the panel's corner
};

}  // namespace miravel
