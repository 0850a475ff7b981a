// The zone workshops' panel: a left shelf of the zone's three materials, a right shelf of the
// workshop's three products, a recipe board and a machine. A run: a recipe and a quantity on
// the board, the ingredients carried into the machine, its start button, the member's bonus
// game while it runs, the products flying to the shelf. The four workshops differ in what a
// `WorkshopMember` says: their materials and products, the machine's run and bonus, and
// when the run is written back. The panel's scene comes from `WorkshopPanel::scene`, which a
// member dresses with its own pictures and machine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneBuilder.h"
#include "engine/core/Task.h"
#include "engine/core/Variant.h"
#include "engine/ui/Control.h"
#include "game/buildings/Workshop.h"

namespace mv {
class Area2D;
class InputEvent;
}  // namespace mv

namespace miravel {

class WorkshopPanel;

// How one workshop differs. The defaults are the Billabong kitchen's.
struct WorkshopMember {
    std::string workshop;                  // key of workshoprecipes()
    std::vector<std::string> productlabels;  // the stock labels of its three products
    double runseconds = 6.0;               // the one-shot `gametimer`; 0: the member ends the run itself
    bool writebackfirst = false;           // write back right after the counts (basketry)
    bool exithiddenduringrun = false;      // basketry
    bool countsprodlog = true;             // the Mangrove kitchen does not
    bool closesound = false;               // "closepanel" on exit (basketry)
    double machinescale = 0.7;
    bool rightclickinflight = true;        // a right click takes back a flying ingredient (not the Mangrove kitchen)
    // Member steps: the machine's start (after gamestep 2 is set) and the preludes of the bonus
    // award and of the result. Empty steps do nothing.
    std::function<void(WorkshopPanel&)> prepare;  // at opening: night background, thermometer, ...
    std::function<void(WorkshopPanel&)> startmachine;
    std::function<void(WorkshopPanel&)> bonusprelude;
    std::function<void(WorkshopPanel&)> resultprelude;
};

// The four members as the family's table gives them ("basketry", "bongkitchen",
// "grovekitchen", "batik"), without their machines' steps, which come with each member.
WorkshopMember workshopmember(const std::string& workshop);

class WorkshopPanel : public mv::Control {
public:
    explicit WorkshopPanel(std::string name = "workshoppanel");
    // The panel's scene for `member`, rooted at a node named `root`.
    static mv::Spec<WorkshopPanel> scene(const WorkshopMember& member, const std::string& root);

    WorkshopMember member;

    // ---- the run's state
    mv::Dictionary ingredients;
    mv::Dictionary products;
    std::vector<reciperecord> recipes;
    int currentrecipe = 0;
    int product_quantity = 0;
    int bonusquantity = 0;
    int gamestep = 0;
    bool cookbookopen = false;
    bool ingredientavailable = false;
    std::string selectedingredient;
    bool ingredientready = false;
    std::string slot1should, slot2should, slot1is, slot2is;
    bool singleingredient = false;
    bool doubleclicking = false;
    bool bonusblocked = false;

    // ---- operations, by step
    void togglecookbook();                                            // A2
    void changerecipe(int offset);                                    // A3
    void UpdateRecipes();
    void check_quantity();                                            // A4
    void changequantity(int offset);
    void update_quantity(int quantity);
    int chosenquantity() const;
    void ingredientsready();                                          // A5
    void ingredient_pressed(const mv::InputEvent& ev, const std::string& ingredient);  // A6
    void filldetector_area_entered(mv::Area2D* area);                 // A7
    void filldetector_area_exited(mv::Area2D* area);
    void fillmachine();
    void useingredient();                                             // A8
    void drop_back_ingredient();                                      // A9
    void _on_startbutton_pressed();                                   // A10
    void tadaa();                                                     // A11
    void gameover();                                                  // the member's end signal: A12
    void _on_Exit_pressed();                                          // A13
    void _on_viewport_resized();                                      // A14
    void writelabels();

    const WorkshopRun& run() const { return run_; }
    bool closing() const { return closing_; }

    void ready() override;
    void input(const mv::InputEvent& ev) override;
    void physics_process(double dt) override;

private:
    template <class T>
    T* part(const std::string& name) const;
    mv::Task bookanimation(bool opening);
    mv::Task shelfinvites();
    mv::Task flyin(std::string ingredient);
    mv::Task award();
    mv::Task result();
    mv::Task leave();
    void writeback();
    mv::Vector2 stagepoint(const mv::Control* c) const;

    WorkshopRun run_;
    bool closing_ = false;
};

}  // namespace miravel
