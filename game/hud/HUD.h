// The HUD `Game/UI`: a layer above the world with the top bar (money, level, the zone's three
// resource counters, the clock), the action menu on the left, the edit-mode frame and its build
// bar, and the harvest panel. Panels opened over the game become its children.
// Scene key "UI/UI". The frame is HUD.cpp, the build bar HudBuildBar.cpp, the harvest panel
// HudHarvest.cpp, the scene itself HudScene.cpp.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/render/CanvasLayer.h"
#include "game/core/GameState.h"
#include "game/core/HudGate.h"

namespace mv {
class BaseButton;
class Control;
class Timer;
}  // namespace mv

namespace miravel {

class EditorSlot;
class HarvestButton;

class HUD : public mv::CanvasLayer, public IHudGate {
public:
    HUD();
    ~HUD() override;

    static constexpr const char* kSceneKey = "UI/UI";
    // The inventory panel `%Inventory`, instanced when its scene is registered.
    static constexpr const char* kInventoryKey = "Inventory/Inventory";
    static void register_scene();

    // ---- fields shared with the build bar and the harvest panel
    bool ActionMenuOpen = true;
    bool EditorMode = false;
    bool UIon = true;
    bool hidemenuoption = false;
    std::string currentcategory;
    std::vector<mv::Ref<mv::Node>> lockedbuttons;  // written by the step tutorial
    std::string openicon = "Icons/menu-small.png";
    std::string closeicon = "Icons/nomenu-small.png";
    std::string editorclose = "Icons/NOshovel.png";

    // Until the focus navigator comes, whether the action menu and the editor's category bar
    // hold the pad (`joyactionmenu.isactive`, `joyeditormenu.isactive`).
    bool joyactionactive = false;
    bool joyeditoractive = false;
    // The travel menu's focus list (`travelmenu`) and whether it holds the pad.
    std::vector<mv::Ref<mv::Control>> travelmenu;
    bool travelactive = false;

    Signal<> screenclicked;

    // ---- frame
    void enter_tree() override;
    void ready() override;
    void process(double dt) override;
    void input(const mv::InputEvent& ev) override;

    void initialize();
    void activateUI() override;
    void disactivateUI(bool darken = true) override;
    bool uiactive() const override { return is_processing_input(); }
    void settingsmenu(bool turnedon) override;
    void toggleUI();
    void actionbuttonpressed();
    void openactionmenu();
    void closeactionmenu(bool hidebutton = false);
    void toggleEditor();
    void editoron();
    void editoroff();
    void buildmenu(bool onoff);
    void triggeractionmenu() override;
    bool padactionmenuactive() const override { return joyactionactive; }
    void togglejoyeditor();
    void screenclickerON();
    void screenclickerOFF();
    double clearbottom() const override;
    // Scales the HUD's groups to the window; run when the window size changes.
    void rescale();
    // The level shown for a reputation and its bar (0 to 100).
    static int64_t levelfor(int64_t totalreputation);
    static double levelprogress(int64_t totalreputation);
    // The zone's three resources, in counter order.
    static std::vector<std::string> zoneresources(const std::string& location);

    // ---- build bar (HudBuildBar.cpp)
    // The offers of a category ("pond", "vegetation", "wall", "floor") in a zone, before tech.
    static std::vector<std::string> categoryitems(const std::string& category, const std::string& location);
    // Where an item's object goes: "Game/Level/YSortFloors", ".../Wetland" or ".../Furniture".
    static std::string parentpath(const std::string& type);
    static std::string allocateID(const Array& objarray);
    void populatebuildmenu(const std::string& category);
    void buttonON(mv::Control* slot);
    void buttonOFF(mv::Control* slot);
    void checkmoney(mv::Control* slot);
    void buildobjectbutton(EditorSlot* slot);
    void tutolocker();
    void resetbuildmenu();
    void openwetlandpanel();
    void closewetlandpanel();

    // ---- money changes (HudMoney.cpp)
    static constexpr double kMoneyCount = 0.5;  // seconds the shown figure takes to reach the money
    void moneyup(int64_t amount, const std::string& reason = "unknown", const std::string& location = "");
    void moneydown(int64_t amount, const std::string& reason = "unknown", const std::string& location = "");
    // The figure the top bar shows; it follows gamestate.money over kMoneyCount.
    int64_t shownmoney() const;

    // ---- travel menu (HudTravel.cpp)
    static constexpr double kTravelLockAtStart = 3.0;
    void _on_TravButton_pressed();
    // "home", "billabong" or "mangrove"; the wetland button passes "home", where the wetland is.
    void on_destination(const std::string& destination);
    void closetravelmenu();
    void set_travel_button_texts();
    void triggertravelmenu();

    // ---- openers and notices (HudOpeners.cpp)
    void _on_CamButton_pressed();
    void _on_AlbButton_pressed();
    void OpenVurezado();
    void _onInvButton_pressed();
    void closeinventory();
    void TutoButton_pressed();
    void _on_OptionButton_pressed();
    void _sleep_pressed();
    void _achievement_pressed();
    void _on_DebugButton_pressed();
    void _on_Button_focus_entered(const std::string& bttntype);
    void _on_Button_focus_exited(const std::string& bttntype);
    void opensignal(const std::string& first, const std::string& second, const SignPicture& picture);
    void simplepopup(const std::string& message);

    // ---- harvest panel (HudHarvest.cpp)
    // The column of a resource's zone, "" for a name outside the nine.
    static std::string columnof(const std::string& resource);
    static std::string zonecolumn(const std::string& location);
    void additem(const std::string& name);
    void addinsect(const std::string& kind, Vector2 screenpos);
    void openharvestmenu();
    void closeharvestmenu();
    void HarvestAll_pressed();
    void joypadharvest();
    void makeharvestbuttons();

    // The node of the HUD's own scene at `path` ("%money"), typed; nullptr when absent.
    template <class T>
    T* part(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }

private:
    mv::Task initialize_task();
    mv::Task toggleeditor_conflict();
    mv::Task fade_in_menus();
    mv::Task fade_in_actionbutton();
    mv::Task give_pad_to_menu();
    mv::Task purchase(mv::Ref<EditorSlot> slot);
    mv::Task jarflight(std::string kind, Vector2 screenpos);
    void updatetopbar();
    void hoverslot(mv::Control* slot, bool over);
    void markcategory(const std::string& category);
    void showzonecolumn();
    void counters_icons();
    void lockbutton(const char* path, bool locked);
    mv::Task travel_task();
    mv::Task closetravel_task();
    mv::Task camera_task();
    mv::Task vurezado_task();
    mv::Task inventory_task();
    mv::Task options_task(mv::Ref<mv::Node> panel);
    // Frees the children of `parent` whose names hold one of `parts`; true when there were any.
    static bool freechildren(mv::Node* parent, std::initializer_list<const char*> parts);
    bool cooling() const;
    void cooldown(double seconds);
    void showmoneynow();
    void countmoney(double dt);
    void focusfirst(const std::vector<mv::Control*>& buttons);
    struct MoneyCount {
        double from = 0, to = 0, shown = 0, elapsed = 0;
    } count_;
    std::vector<mv::Control*> slots() const;
    bool tutorialstep(int lo, int hi) const;
    Vector2 last_window_{-1, -1};
    std::string counters_zone_;
};

}  // namespace miravel
