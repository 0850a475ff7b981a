// The frog book, scene "Frogs/vurezado" with the root `Vurezado`: one full-screen panel with
// the browser (the dashboard of species cards, the species tabs, the colour filters and the
// paged grid of 144 cells) and the page of a single frog, where a frog opened from the world
// or freshly bred is fed jar by jar until it is tamed. Made on demand, freed when it closes;
// it restores the game status it found (inside the Frogarium the status "frogarium").
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/Timer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Range.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/frogs/FrogBook.h"
#include "game/frogs/FrogImage.h"
#include "game/frogs/WorldFrog.h"

namespace miravel {

// The book's gauges: a cream track and a fill in a colour ("RRGGBB").
mv::StyleBox gaugetrack();
mv::StyleBox gaugefill(const std::string& hex);

// The breeder panel as the book sees it (node `Game/UI/BreederPanel` while open).
class IBreederPanel {
public:
    virtual ~IBreederPanel() = default;
    virtual void applyfilters(const mv::Array& filterdata) = 0;
    FrogList tamedfrogs;
    std::map<int, mv::Array> currentfilters{{1, mv::Array{1, "", ""}}, {2, mv::Array{2, "", ""}}};
};

// The Frogarium as the book sees it: the book is added inside its node "Viewport".
class IFrogarium {
public:
    virtual ~IFrogarium() = default;
    virtual void showUI(bool on) = 0;
    bool hasvurezado = false;
};

// The stand-in for the focus navigator: a list of controls that holds the pad or not.
struct PadList {
    std::vector<mv::Ref<mv::Control>> items;
    bool isactive = false;
    int columns = 1;
    int at = -1;  // the item it stands on, when the focus went elsewhere
    void take(const std::vector<mv::Control*>& controls);
    // Focuses the first enabled item; false when none.
    bool focusfirst();
    // Moves the focus by `by` items, wrapping; a tab list presses the item it lands on.
    void move(int by, bool press);
    int focused() const;
    // Stands on `c` (a tab chosen by the mouse) without focusing it.
    void standon(const mv::Control* c);
};

class Vurezado : public mv::Control, public IFrogPanel {
public:
    static constexpr const char* kScene = "Frogs/vurezado";
    static constexpr double kWidth = 1280, kHeight = 720;  // design size of `Panel`
    static void register_scene();

    explicit Vurezado(std::string name = "Vurezado");

    // ---- the openers of the breeder and the Frogarium (the HUD and the world frog open
    // the book through the panel registry and `WorldFrog::openfrogpanel`)
    // The breeder panel's book button: the browser over the breeder. One console line and
    // nothing else when no breeder panel is open.
    static Vurezado* openfrombreeder(mv::Node* hud);
    // A finished breeding: the offspring's page in single-frog mode.
    static Vurezado* openafterbreeding(mv::Node* hud, const FrogRef& offspring);
    // Inside the Frogarium's "Viewport". One console line when it has none.
    static Vurezado* openinfrogarium(mv::Node* frogarium);

    // ---- browser fields (names as the rest of the game reads them)
    std::string selectedshape = "leopard";
    std::string selectedcolor = "none";
    FrogList frogalbum;
    int pixperpage = frogbook::kPixPerPage;
    int pageoffset = 0;
    bool dashboardopen = false;
    bool displaying = false;
    bool updatingfrogs = false;
    bool vurezadoopen = true;
    std::string initialstatus = "game";
    std::map<std::string, int> progressperfrog;
    mv::Ref<mv::Control> currenttooltip;
    PadList frogshapesnavigator, frogsfilternavigator, frogsalbumnavigator;

    // ---- page fields
    FrogRef singlefrog;
    std::array<bool, 4> eatenfood{};
    std::map<std::string, int> foodmax;
    bool feeding = false;
    PadList foodtopmenu, foodjars;

    // ---- browser
    void modulateON() override;
    void opendashboard();
    void shapechoice_pressed(const std::string& shape);
    void allcolors();
    void tamedfilter();
    void colorfilter_pressed(int colnumber);
    void RightPage_pressed();
    void LeftPage_pressed();
    void CloseButton_pressed();
    void HelpButton_pressed();
    void froginfoclicked(const mv::InputEvent& ev);
    void dashboardclick(const mv::InputEvent& ev);
    void recipepanelclicked(const mv::InputEvent& ev);
    void _on_Viewport_resized();
    void frogboxinput(int box);
    void frogboxmouseon(int box);
    void frogboxmouseoff(int box);
    void createfrogalbum();
    void populatecolors();
    void opentooltip(mv::Control* tooltip);
    void closetooltip(const mv::InputEvent& ev, mv::Control* tooltip);
    void frogscrollbar(double value);

    // ---- page
    void singlefrogpanel(const FrogRef& frog, bool vurezadoorigin = true) override;
    void backbutton();
    void foodpanel();
    void CloseFoodPanel();
    void feedjar(const std::string& insect);
    void feedall();
    void updaterecipe();
    void updatejarpanels();
    void feedjuice(const std::string& insect, int recipeslot);
    static std::string insectTOjar(const std::string& insect) { return frogbook::insectTOjar(insect); }
    void bredfrog();
    void updatefrog(const std::array<bool, 4>& before);
    bool checkfrogknown(const FrogRef& thefrog);
    void checkfrognamed();

    // ---- what tests and the HUD look at
    bool frogarium() const;           // added inside a Frogarium's "Viewport"
    bool pageshown() const;           // the single-frog page is up
    bool foodshown() const;
    bool closing() const { return closing_; }
    int pagesize() const;             // cells on the page, fillers included
    mv::GridContainer* grid() const { return frogsgrid_.get(); }
    FrogPanel* cell(int box) const;
    mv::BaseButton* feedbutton(const std::string& insect) const;
    mv::BaseButton* feedallbutton() const { return feedall_.get(); }
    mv::BaseButton* foodbutton() const { return foodbutton_.get(); }
    mv::Control* part(const std::string& path) const { return get_node_as<mv::Control>(path); }
    const std::string& statusline() const;
    int laststove() const { return laststove_; }  // the last "startstove" sound started

    void enter_tree() override;
    void ready() override;
    void input(const mv::InputEvent& ev) override;

private:
    mv::Task entering();
    mv::Task filldashboard();
    mv::Task updatedex();
    mv::Task tooltipping(mv::Ref<mv::Control> tooltip);
    mv::Task fadetooltip(mv::Ref<mv::Control> tooltip);
    mv::Task closingtask();
    mv::Task drawpage(FrogRef frog);
    mv::Task blinking(mv::Ref<mv::Control> img);
    mv::Task feedallend(int sound);
    mv::Task refreshbreeder();
    void turnpage(int by);
    void rebuild();  // the list, the offset kept inside it, and the grid
    void markfilter(mv::Node* chosen);
    void marktab(const std::string& tab);
    void pagebuttons();
    void showheader();
    void setstatus(const std::string& key);
    void shapestyle(mv::Button* tab, bool chosen);
    void topmark(bool food);
    void padhints();
    bool helpopen() const;
    void stopsound(int& id);

    mv::Ref<mv::Control> panel_, frogmenu_, dashboard_, frogpanel_, page_, foodview_, miniAlbum_;
    mv::Ref<mv::GridContainer> frogsgrid_, frogdash_;
    mv::Ref<mv::ScrollContainer> scroll_;
    mv::Ref<mv::HBoxContainer> colorfilter_;
    mv::Ref<mv::Label> nofrog_, loading_, categoryname_, colorinfo_, progtext_, genprogtext_, zonecaption_, pagelabel_;
    mv::Ref<mv::Label> frogtype_, frogstatus_;
    mv::Ref<mv::ProgressBar> progress_, genprogress_;
    mv::Ref<mv::BaseButton> leftpage_, rightpage_, help_, close_, back_, albumbutton_, foodbutton_, feedall_;
    mv::Ref<mv::Control> heart_, star_, padicon_;
    mv::Ref<FrogMaker> frogimg_;
    mv::Ref<FrogSpawner> spawner_;
    mv::Ref<mv::Timer> cooldown_;
    std::string tab_ = "dashboard";  // the tab marked chosen
    std::string status_;
    int dashserial_ = 0;   // a later dashboard fill wins
    int buildserial_ = 0;  // a later grid build wins
    int blinks_ = 0;
    int stove_ = -1;       // the "startstove" sound while a feed runs
    int laststove_ = -1;
    bool closing_ = false;
};

}  // namespace miravel
