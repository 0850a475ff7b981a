// The Wetlands shack's panel (root `shackpanel`): the wetland's ecology figures, the tech tree
// of three rows and the helpers' cards. The clock runs while it is open, so helper jobs go on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Control.h"
#include "game/buildings/HelperPanel.h"
#include "game/buildings/TechTree.h"

namespace miravel {

// `techslot`: one button of the tech tree.
class TechSlot : public mv::Button {
public:
    static constexpr const char* kScene = "Wetlands/Buildings/Shack/techslot";
    explicit TechSlot(std::string name = "Tech");
    std::string techid;
    TechLook look;
    void apply(const TechEntry& e, const TechLook& l);
    void ready() override;
};

class ShackPanel : public mv::Control {
public:
    static constexpr const char* kScene = "Wetlands/Buildings/Shack/shackpanel";
    static constexpr double kFadeIn = 0.3;
    static constexpr double kFadeOut = 0.5;

    explicit ShackPanel(std::string name = "shackpanel");

    std::string currenttab = "info";
    int selectedhelper = 0;
    std::vector<HelperPanel*> helpermenu;
    std::vector<TechSlot*> pondbuttons, prodbuttons, buildbuttons;
    std::vector<TechEntry> ponds, prods, builds;
    std::vector<HelperInfo> helpers;

    void ready() override;
    void physics_process(double dt) override;
    void input(const mv::InputEvent& ev) override;

    void sidebar(const std::string& choice);
    void _on_CloseButton_pressed();
    void popupcollect(const std::string& picture, int64_t count);
    void updatecounts();
    void populatehelpers();
    void populatetechtree();
    void activatehelperpanel(bool activate = true);
    bool checkifstuck() const;
    void techpopup(const std::string& itemname, std::vector<TechEntry>* techarray, TechSlot* bttn);
    void techtree_cancel_pressed();
    void techtree_purchase_pressed(const std::string& itemname, std::vector<TechEntry>* techarray);
    void techcheck();
    void popupmessage(const std::string& message);
    void HelpButton_pressed();
    void opentooltip(mv::Control* obj);
    void closetooltip(const mv::InputEvent& ev, mv::Control* obj);
    mv::Ref<mv::Control> currenttooltip;
    // Fits the panel's body and popups to the window.
    void _on_viewport_resized();

    // The entry the popup shows, "" when it is closed.
    const std::string& popupshows() const { return popupitem_; }

    static void register_scenes();

private:
    void createtechspots(const std::string& grid, std::vector<TechEntry>& table, std::vector<TechSlot*>& out);
    mv::Task close_task();
    mv::Task message_task(std::string message);
    mv::Task popup_task();
    mv::Task fadetooltip(mv::Ref<mv::Control> tip);
    bool closing_ = false;
    std::string popupitem_;
    std::vector<TechEntry>* popuptable_ = nullptr;
    int messages_ = 0;
};

}  // namespace miravel
