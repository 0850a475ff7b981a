// The help book, scene "Tutorial/permatutorial": a root named Permatutorial (others test for
// a child of that name to know the book is open) and its child BG, this class, which holds
// the book's logic. It opens on the topic list, or straight on one topic through `directlink`
// called at once after the scene is added; it frees itself when closed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/Variant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/TextureRect.h"

namespace miravel {

class Permatutorial : public mv::Control {
public:
    static constexpr double kWidth = 1120, kHeight = 640;
    static constexpr double kLinkedWidth = 0.7;  // of kWidth, with the list hidden

    explicit Permatutorial(std::string name = "BG");
    static void register_scene();

    int currentpage = 1;
    int currenttopic = 0;
    int totalpages = 1;
    mv::Array content;

    void directlink(const std::string& topic);
    void choosetopic(int index);
    void pageless_pressed();
    void pagemore_pressed();
    void close_pressed();
    std::string texttoimagepath(const std::string& text) { return text; }  // "/RP/" is the label's picture

    // The topic buttons in the list, in order (each knows its index into `content`).
    std::vector<mv::Button*> topic_buttons() const;
    const std::vector<int>& topic_indices() const { return button_topics_; }
    mv::Button* pageless() const { return pageless_.get(); }
    mv::Button* pagemore() const { return pagemore_.get(); }
    mv::Button* close_button() const { return close_.get(); }

    void enter_tree() override;
    void ready() override;
    void input(const mv::InputEvent& ev) override;

private:
    mv::Task opening();
    void display();
    void fill_menu();
    void center_panel();

    std::vector<int> button_topics_;
    mv::Ref<mv::PanelContainer> panel_;
    mv::Ref<mv::Control> leftmenu_;
    mv::Ref<mv::VBoxContainer> menulist_;
    mv::Ref<mv::Label> title_;
    mv::Ref<mv::Label> pagelabel_;
    mv::Ref<mv::RichLabel> helptext_;
    mv::Ref<mv::TextureRect> helpimg_;
    mv::Ref<mv::Button> pageless_;
    mv::Ref<mv::Button> pagemore_;
    mv::Ref<mv::Button> close_;
    bool closing_ = false;
};

}  // namespace miravel
