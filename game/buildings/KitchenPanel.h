// The home kitchen, scene "Wetlands/Buildings/Kitchen/kitchenpanel", root `kitchenpanel`: a
// full-screen panel where berries, cattails and reeds from storage become jam, candy and
// cattail hearts. A run: a recipe and a quantity from the book, the ingredients carried into
// the pot, the knob turned, the two mirrors set so that the sun's ray reaches the pot (SunRay.h),
// the ruler's button pressed on its targets while the pot cooks, then the products fly to the
// shelf, the run is written into the game state and the game is saved.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"
#include "engine/core/Variant.h"
#include "engine/ui/Control.h"
#include "game/buildings/Workshop.h"

namespace mv {
class AnimationPlayer;
class Area2D;
class BaseButton;
class Button;
class Label;
class Line2D;
class Slider;
class TextureRect;
class Timer;
class InputEvent;
}  // namespace mv

namespace miravel {

class RulerGame;
struct SunPath;

// A product's picture, as the item table names it.
mv::TextureRef producttexture(const std::string& product);

class KitchenPanel : public mv::Control {
public:
    static constexpr const char* kScene = "Wetlands/Buildings/Kitchen/kitchenpanel";
    static constexpr double kStageWidth = 1280, kStageHeight = 720;
    static constexpr uint32_t kRayLayer = 16;

    explicit KitchenPanel(std::string name = "kitchenpanel");
    static void register_scene();

    // ---- the run's state
    mv::Dictionary ingredients;  // working copy of the three materials
    mv::Dictionary products;     // working copy of the three products
    std::vector<reciperecord> recipes;
    int currentrecipe = 0;
    int product_quantity = 0;
    int chosen_quantity = 0;
    int bonusquantity = 0;
    bool cookbook_open = false;
    bool recipe_chosen = false;
    bool ingredient_selected = false;
    std::string selectedtype;
    bool ingredientmoving = false;
    bool ingredientready = false;
    std::string slot1should, slot2should, slot1is, slot2is;
    bool singleingredient = false;
    bool ready_to_cook = false;
    // ---- the sun phase (SunRay.cpp)
    bool cooking = false;
    int sundirection = 0;
    bool sunraydone = false;
    int clockpercent = 0;
    bool bonuspossible = false;
    int mirror_audio_id = -1;

    // ---- operations
    void _toggle_cookbook();
    void OpenCookBook();
    void ScrollRecipe(int offset);
    void UpdateRecipes();
    mv::TextureRef get_ingredient_texture(const std::string& name) const;
    static int mod(int number, int modulo);
    void _check_quantity();
    void adjust_quantity(int offset);
    void _update_quantity(int quantity);
    int shown_quantity() const;
    void _quantity_chosen();
    void _on_ingredient_pressed(const mv::InputEvent& ev, const std::string& ingredient);
    void joypadingredient(const std::string& ingredient);
    void _on_InsidePanButton_entered(mv::Area2D* area);
    void _on_InsidePanButton_exited(mv::Area2D* area);
    void useingredient();
    void drop_back_ingredient();
    void _on_knob_pressed();
    void _cooking_finished();
    void _on_CloseButton_pressed();
    void HelpButton_pressed();
    void kitchentutorial();
    void update_ingredients();

    // sun phase (SunRay.cpp)
    void mirrorscomedown();
    void _update_mirrors_collision_position();
    void _on_mirror_value_changed(double value);
    void _on_mirror_drag_started();
    void _on_mirror_drag_ended(bool value_changed);
    void _on_kitchenpanel_resized();
    void draw_sunray();
    // The ray as the mirrors stand now, in the canvas of the panel.
    SunPath sunpath() const;
    static mv::Vector2 polar2cartesian(double r, double o);
    double sunangle() const;
    void _start_cooking();
    void clockticking();
    void stopsunphase();
    mv::Task putmirrorsaway();

    // What the run has spent and made so far (written back at its end).
    const WorkshopRun& run() const { return run_; }
    bool closing() const { return closing_; }

    mv::Signal<const mv::InputEvent&> click;
    mv::Signal<> mouseclick;

    void ready() override;
    void input(const mv::InputEvent& ev) override;
    void physics_process(double dt) override;

private:
    template <class T>
    T* part(const char* name) const;
    mv::Task confirm();
    mv::Task flyin(std::string ingredient);
    mv::Task result();
    mv::Task cookbookanimation(bool opening);
    mv::Task showbonus(std::string product);
    void fitstage();
    void connectcontrols();
    mv::Vector2 pointer_in(const mv::Control* c) const;
    mv::Vector2 stagepoint(const mv::Control* c) const;  // the centre of `c` in the stage
    void arrow(const char* name, const char* flag);
    void stick_mirrors();
    void putinpot(const std::string& material, bool fromhand);

    WorkshopRun run_;
    bool choosing_ = true;
    bool closing_ = false;
    int runs_ = 0;
    friend class RulerGame;
};

}  // namespace miravel
