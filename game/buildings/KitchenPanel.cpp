/*
 * Runs a cooking panel as a chain of stages, with member flags deciding which input counts at a
 * given moment. ready() copies the stock into working dictionaries and opens the recipe book;
 * confirming a quantity closes the book and unlocks the shelves; filling the slots brings up the
 * knob; the knob hands over to the mirror phase, and _cooking_finished() starts the payout. The
 * animated stages are coroutines, so a flag is set before or after a co_await according to whether
 * input must be shut out while the animation plays. Stock used and made is booked in the working
 * dictionaries and in run_, and reaches the game state when result() writes the run back.
 */
#include "game/buildings/KitchenPanel.h"

#include <algorithm>
#include <functional>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/physics/Area2D.h"
#include "engine/platform/OS.h"
#include "engine/render/Texture.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/buildings/SunRay.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Visibility.h"
#include "game/story/Permatutorial.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

// Does nothing when there is no audio engine, so callers need no check of their own.
void play(const char* title) {
    if (has_audioengine()) audioengine().play(title);
}

// Without a game state this is false, so a caller sees the flag as not yet set.
bool flagged(const char* flag) { return has_gamestate() && mv::array_has(gamestate().tutorial, flag); }

// Checks before pushing, so repeated calls from here leave one entry per flag in the tutorial
// list.
void addflag(const char* flag) {
    if (has_gamestate() && !flagged(flag)) gamestate().tutorial.push_back(flag);
}

// The has_action test comes first, so an action missing from the input map counts as not pressed
// and is never looked up on the event.
bool pressed_action(const mv::InputEvent& ev, const char* action) {
    return mv::InputMap::singleton().has_action(action) && ev.is_action_pressed(action);
}

}  // namespace

// Starts from the icon path built from the product's name and lets a non-empty objtex entry in the
// item data replace it. For "jam" without such an entry the path is Icons/jam.png.
mv::TextureRef producttexture(const std::string& product) {
    std::string path = "Icons/" + product + ".png";
    if (has_gamestate()) {
        const std::string objtex = gamestate().getItemData(product)["objtex"].as_string();
        if (!objtex.empty()) path = objtex;
    }
    return mv::Texture::load(path);
}

namespace {

// The close's draw: one time in five the hedgehog shows. Not the game's dice.
mv::Rng& closerng() {
    // Built on the first call and kept for the life of the process, so a panel opened later
    // continues the same sequence and does not restart it.
    static mv::Rng rng;
    return rng;
}

}  // namespace

KitchenPanel::KitchenPanel(std::string name) : mv::Control(std::move(name)) {}

// Finds a node by its unique scene name (the % prefix) and prints a line when it is absent. The
// result can be null, so callers test it before use.
template <class T>
T* KitchenPanel::part(const char* name) const {
    T* n = get_node_as<T>(std::string("%") + name);
    if (!n) mv::print_line(std::string("kitchenpanel: no ") + name + " in its scene");
    return n;
}

// The C++ remainder takes the sign of the left operand, so a negative result is lifted by one
// modulo: stepping back from index 0 gives -1 % 3 = -1, then 2. A modulo of zero or less returns
// 0, which avoids dividing by zero.
int KitchenPanel::mod(int number, int modulo) {
    if (modulo <= 0) return 0;
    const int r = number % modulo;
    return r < 0 ? r + modulo : r;
}

// ------------------------------------------------------------------ K1 opening

void KitchenPanel::ready() {
    GameState& gs = gamestate();
    play("closepanel");
    gs.gamestatus = "kitchen";
    gs.closeactionpanel.emit(true);
    if (auto* ruler = part<RulerGame>("Ruler")) ruler->kitchennode = this;

    // The top-up goes into storage itself and runs before the copy below, so the shelf shows it: 4
    // berries become 10, while 12 stay 12.
    if (gs.satchelversion && flagged("minituto-phase2") && stockcount(gs.storage, "berries") < 10)
        gs.storage["berries"] = 10;
    // From here on the panel counts on these copies. Ingredients put in the pot leave the copy at
    // once but stay in storage until result() writes the run back.
    for (const std::string& m : workshopmaterials("kitchen")) ingredients[m] = stockcount(gs.storage, m);
    for (const std::string& p : workshopproducts("kitchen")) products[p] = stockcount(gs.products, p);

    update_ingredients();
    if (auto* clock = part<mv::Range>("clock")) clock->set_value(0);
    for (const char* n : {"heatplate", "mirror1", "mirror2", "knob", "pothighlight", "selectedingredient"})
        if (auto* c = part<mv::CanvasItem>(n)) c->hide();

    recipes = workshoprecipes("kitchen");
    currentrecipe = 0;
    OpenCookBook();
    UpdateRecipes();
    // UpdateRecipes() has just set product_quantity, so the book starts at the largest batch. This
    // call also sets the state of the plus and minus buttons, which _check_quantity() leaves
    // alone.
    _update_quantity(product_quantity);

    // Hides the harvest panel and disables the outer UI while the kitchen is open;
    // _on_CloseButton_pressed() undoes both.
    if (mv::Node* ui = get_parent()) set_node_visible(ui->get_node("%HarvestPanel"), false);
    gs.disableUI();

    if (gs.tutorialON && gs.tutosteps == 28 && !flagged("kitchen")) kitchentutorial();
    _update_mirrors_collision_position();
    if (gs.satchelversion && flagged("minituto-phase2")) HelpButton_pressed();
    // A hint whose flag was recorded on an earlier visit is removed from the scene, so arrow()
    // later finds no node and returns.
    for (const char* n : {"intothepot", "knobarrow", "mirrorarrow"})
        if (flagged(n))
            if (mv::Node* a = get_node(std::string("%") + n)) a->queue_free();
    if (gs.joypadon) {
        if (mv::SceneTree* t = get_tree())
            for (mv::Node* n : t->get_nodes_in_group("joypadUI"))
                if (is_ancestor_of(n))
                    if (auto* c = dynamic_cast<mv::CanvasItem*>(n)) c->show();
        if (auto* pads = part<mv::CanvasItem>("chimneypads")) pads->hide();
    }

    connectcontrols();
    fitstage();
    resized.connect(this, [this] {
        fitstage();
        _on_kitchenpanel_resized();
    });
    set_physics_process(true);
}

void KitchenPanel::connectcontrols() {
    for (const std::string& m : workshopmaterials("kitchen"))
        if (auto* b = get_node_as<mv::BaseButton>("%ingredientshelf/" + m + "/img/Button")) {
            // The material name is captured by copy, because m refers to a loop element that is
            // gone by the time the signal fires.
            b->gui_input_signal.connect(this, [this, m](const mv::InputEvent& ev) { _on_ingredient_pressed(ev, m); });
            // Also fires for mouse clicks, but joypadingredient() returns at once unless the
            // joypad is on.
            b->pressed.connect(this, [this, m] { joypadingredient(m); });
        }
    auto on = [this](const char* name, std::function<void()> fn) {
        if (auto* b = part<mv::BaseButton>(name)) b->pressed.connect(this, std::move(fn));
    };
    on("recipeleft", [this] { if (cookbook_open && choosing_) ScrollRecipe(-1); });
    on("reciperight", [this] { if (cookbook_open && choosing_) ScrollRecipe(1); });
    on("minus", [this] { adjust_quantity(-1); });
    on("plus", [this] { adjust_quantity(1); });
    on("cook", [this] { _quantity_chosen(); });
}

// Scales the stage by the smaller of the two stretch factors, so it keeps its proportions, then
// centres what is left over. A 1600 by 720 panel at scale 1 puts the 1280-wide stage at x = (1600
// - 1280) / 2 = 160, y = 0. On NX the scale stays 1.
void KitchenPanel::fitstage() {
    auto* stage = part<mv::Control>("Stage");
    if (!stage) return;
    mv::Vector2 s{1, 1};
    if (mv::OS::get_name() != "NX") s = gamestate().getstretchvec();
    const double k = std::min(s.x, s.y);
    stage->set_scale({k, k});
    const mv::Vector2 size = get_size();
    stage->set_position({(size.x - kStageWidth * k) / 2.0, (size.y - kStageHeight * k) / 2.0});
}

// ------------------------------------------------------------------ K2 book

void KitchenPanel::_toggle_cookbook() { start(cookbookanimation(!cookbook_open)); }

void KitchenPanel::OpenCookBook() {
    if (!cookbook_open) _toggle_cookbook();
}

// cookbook_open changes after the animation has finished, in both directions. While the book is
// opening it still reads false, so the recipe, quantity and cook controls ignore presses; while it
// is closing it still reads true, and _quantity_chosen() relies on choosing_ instead.
mv::Task KitchenPanel::cookbookanimation(bool opening) {
    auto* book = part<mv::Control>("RecipePanel");
    auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer");
    auto show = [this](bool on) {
        for (const char* n : {"options", "plus", "minus"})
            if (auto* c = part<mv::CanvasItem>(n)) c->set_visible(on);
    };
    if (!opening) {
        // The close button stays disabled from here until result() has written the run back. Both
        // the button and padB respect that state, so the player cannot leave with ingredients half
        // spent.
        if (auto* close = part<mv::BaseButton>("CloseButton")) close->set_disabled(true);
        play("cancelmenu");
        show(false);
        if (anim) {
            anim->play_backwards("opencookbook");
            co_await mv::until(anim->animation_finished);
        }
        if (book) book->hide();
        cookbook_open = false;
        co_return;
    }
    play("openmenu");
    if (book) book->show();
    show(true);
    if (anim) {
        anim->play("opencookbook");
        co_await mv::until(anim->animation_finished);
    }
    // The flag is recorded first and arrow() gets a null flag, because passing the flag just set
    // would make arrow() return without showing anything.
    if (!flagged("intothepot")) {
        addflag("intothepot");
        arrow("intothepot", nullptr);
    }
    cookbook_open = true;
    // Allows the next confirmation; _quantity_chosen() cleared it when the previous one was
    // accepted.
    choosing_ = true;
}

// With a flag the hint appears once and is then remembered; with null it is shown on each call,
// and the caller decides when.
void KitchenPanel::arrow(const char* name, const char* flag) {
    if (flag) {
        if (flagged(flag)) return;
        addflag(flag);
    }
    auto* a = get_node_as<mv::CanvasItem>(std::string("%") + name);
    if (!a) return;
    a->show();
    if (auto* anim = a->get_node_as<mv::AnimationPlayer>("Animator")) anim->play("blink");
}

// ------------------------------------------------------------------ K3 recipes

void KitchenPanel::ScrollRecipe(int offset) {
    play("turnpage");
    currentrecipe = mod(currentrecipe + offset, 3);
    UpdateRecipes();
    _update_quantity(product_quantity);
}

// Names other than reeds and cattails fall back to berries. The shelf's own picture is preferred,
// and the file is loaded when that node is missing.
mv::TextureRef KitchenPanel::get_ingredient_texture(const std::string& name) const {
    const std::string material = (name == "reeds" || name == "cattails") ? name : "berries";
    if (auto* img = get_node_as<mv::TextureRect>("%ingredientshelf/" + material + "/img")) return img->get_texture();
    return mv::Texture::load("Wetlands/Objects/Icontextures/" + material + "-small.png");
}

// Fills the page for the current recipe and copies its needs into slot1should, slot2should and
// singleingredient, which the pot logic checks against. It ends in _check_quantity(), so
// product_quantity matches the recipe on show.
void KitchenPanel::UpdateRecipes() {
    if (recipes.empty()) return;
    const reciperecord& r = recipes[size_t(currentrecipe)];
    const std::string base = "%RecipePanel/Margins/Recipe/ingredients/";
    if (auto* img = get_node_as<mv::TextureRect>(base + "img")) img->set_texture(mv::Texture::load(r.texture));
    auto amount = [this, &base](const char* ingr, int n) {
        if (auto* l = get_node_as<mv::Label>(base + ingr + "/PanelContainer/HBox/amount")) l->set_text(std::to_string(n));
    };
    auto picture = [this, &base](const char* ingr, const std::string& material) {
        if (auto* p = get_node_as<mv::TextureRect>(base + ingr + "/PanelContainer/HBox/pic"))
            p->set_texture(get_ingredient_texture(material));
    };
    auto* plus = get_node_as<mv::CanvasItem>(base + "plus");
    auto* ingr2 = get_node_as<mv::CanvasItem>(base + "ingr2");
    auto* slot1 = part<mv::TextureRect>("slot1img");
    auto* slot2 = part<mv::TextureRect>("slot2img");
    if (slot1) slot1->set_texture(get_ingredient_texture(r.slot1));
    picture("ingr1", r.slot1);
    if (r.singleingredient()) {
        // Both quantities belong to one material here and are shown as a sum: 2 and 1 appear as 3
        // in the first slot, and the second slot is hidden. These are amounts for a single
        // product, before the chosen quantity multiplies them.
        amount("ingr1", r.quantity1 + r.quantity2);
        if (plus) plus->hide();
        if (ingr2) ingr2->hide();
        if (slot2 && slot2->get_parent_control()) slot2->get_parent_control()->hide();
    } else {
        amount("ingr1", r.quantity1);
        amount("ingr2", r.quantity2);
        picture("ingr2", r.slot2);
        if (plus) plus->show();
        if (ingr2) ingr2->show();
        if (slot2) {
            slot2->set_texture(get_ingredient_texture(r.slot2));
            if (slot2->get_parent_control()) slot2->get_parent_control()->show();
        }
    }
    if (auto* name = get_node_as<mv::Label>("%RecipePanel/Margins/Recipe/selector/RecipeName")) name->set_text(r.name);
    slot1should = r.slot1;
    slot2should = r.slot2;
    singleingredient = r.singleingredient();
    _check_quantity();
}

// ------------------------------------------------------------------ K4 quantity

void KitchenPanel::_check_quantity() {
    if (recipes.empty()) return;
    product_quantity = largestbatch(recipes[size_t(currentrecipe)], ingredients);
    const double alpha = product_quantity == 0 ? 0.5 : 1.0;
    for (const char* n : {"slot1img", "slot2img"})
        if (auto* s = part<mv::CanvasItem>(n)) s->set_modulate({1, 1, 1, alpha});
    if (auto* cook = part<mv::BaseButton>("cook")) cook->set_disabled(product_quantity < 1);
    if (auto* l = get_node_as<mv::Label>("%RecipePanel/Margins/Recipe/Quantities/amount"))
        l->set_text(std::to_string(product_quantity));
}

// The label itself holds the current choice, so it is parsed back here. std::stoi throws on text
// that is not a number or is too large, and that counts as 0, which _quantity_chosen() refuses.
int KitchenPanel::shown_quantity() const {
    auto* l = get_node_as<mv::Label>("%RecipePanel/Margins/Recipe/Quantities/amount");
    if (!l) return 0;
    try {
        return std::stoi(l->get_text());
    } catch (...) {
        return 0;
    }
}

void KitchenPanel::adjust_quantity(int offset) {
    if (!cookbook_open || recipe_chosen) return;
    play("arrowbutton");
    _update_quantity(shown_quantity() + offset);
}

// Keeps the choice between 0 and product_quantity, which must not be negative for std::clamp. With
// a ceiling of 4, a request for 5 shows 4 and disables plus; at 1 minus is disabled, so 0 normally
// shows only when the stock allows no batch.
void KitchenPanel::_update_quantity(int quantity) {
    quantity = std::clamp(quantity, 0, product_quantity);
    if (auto* l = get_node_as<mv::Label>("%RecipePanel/Margins/Recipe/Quantities/amount"))
        l->set_text(std::to_string(quantity));
    auto arrowbutton = [this](const char* n, bool off) {
        if (auto* b = part<mv::BaseButton>(n)) {
            b->set_disabled(off);
            b->set_modulate({1, 1, 1, off ? 0.5 : 1.0});
        }
    };
    arrowbutton("minus", quantity <= 1);
    arrowbutton("plus", quantity >= product_quantity);
}

// ------------------------------------------------------------------ K5 confirming

void KitchenPanel::_quantity_chosen() {
    if (!cookbook_open || !choosing_ || shown_quantity() < 1) return;
    // Cleared before the coroutine starts: cookbook_open stays true until the closing animation
    // ends, so a second press would otherwise start a second confirm().
    choosing_ = false;
    start(confirm());
}

mv::Task KitchenPanel::confirm() {
    play("startcooking");
    // The quantity is fixed at the moment of the press; a change to the label while the book
    // closes no longer counts.
    chosen_quantity = shown_quantity();
    co_await cookbookanimation(false);
    _update_mirrors_collision_position();
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("ingredientsignal");
    co_await mv::wait(0.1);
    // Set last, because this flag unlocks the shelves; until then _on_ingredient_pressed() returns
    // early.
    recipe_chosen = true;
}

// ------------------------------------------------------------------ K6 to K9 ingredients

void KitchenPanel::_on_ingredient_pressed(const mv::InputEvent& ev, const std::string& ingredient) {
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    if (!mb || mb->button_index != mv::MOUSE_BUTTON_LEFT || !mb->pressed) return;
    if (cooking || ready_to_cook || !recipe_chosen || stockcount(ingredients, ingredient) <= 0 || ingredient_selected)
        return;
    play("takefromshelves");
    selectedtype = ingredient;
    auto* token = part<mv::TextureRect>("selectedingredient");
    if (token) token->set_texture(get_ingredient_texture(ingredient));
    if (auto* a = get_node_as<mv::CanvasItem>("%intothepot"); a && a->is_visible()) a->queue_free();
    const bool needed = ingredient == slot1should || ingredient == slot2should;
    // The first click of the pair has normally been picked up and dropped back already, so the
    // hand is empty here. ingredient_selected stays false, and the release that follows triggers
    // no second drop.
    if (mb->double_click) {
        if (needed && !ingredientmoving) start(flyin(ingredient));
        return;
    }
    if (!token) return;
    token->set_modulate({1, 1, 1, 0});
    token->show();
    create_tween(token)->tween_property(token, "modulate:a", 1.0, 0.2);
    ingredient_selected = true;
    stick_mirrors();
    // Refreshes the shelf so that the button of the ingredient now in hand is disabled.
    update_ingredients();
}

// A joypad cannot drag, so the press is turned into a left double-click at the button's centre and
// takes the flying path. One flight at a time is allowed.
void KitchenPanel::joypadingredient(const std::string& ingredient) {
    if (!gamestate().joypadon || ingredientmoving) return;
    auto* b = get_node_as<mv::Control>("%ingredientshelf/" + ingredient + "/img/Button");
    const mv::Vector2 at = b ? b->get_screen_rect().center() : mv::Vector2{};
    _on_ingredient_pressed(mv::InputEventMouseButton::make(mv::MOUSE_BUTTON_LEFT, true, at, true), ingredient);
}

// Takes the name by value: the coroutine outlives the call that started it, and a reference to the
// caller's string could dangle after the first co_await.
mv::Task KitchenPanel::flyin(std::string ingredient) {
    ingredientmoving = true;
    auto* stage = part<mv::Control>("Stage");
    auto* button = get_node_as<mv::Control>("%ingredientshelf/" + ingredient + "/img");
    if (!stage || !button) {
        ingredientmoving = false;
        co_return;
    }
    auto* pic = stage->create_child<mv::TextureRect>("flyingingredient");
    pic->set_mouse_filter(mv::MouseFilter::Ignore);
    pic->set_texture(get_ingredient_texture(ingredient));
    pic->set_expand(true);
    pic->set_size({110, 110});
    pic->set_pivot_offset({55, 55});
    // stagepoint() gives a centre while position is the top left corner, so half of the 110 size
    // is subtracted here and for both targets below.
    const mv::Vector2 from = stagepoint(button) - mv::Vector2(55, 55) +
                             (ingredient == "cattails" ? mv::Vector2(10, 20) : mv::Vector2(20, 20));
    pic->set_position(from);
    pic->set_scale({0, 0});
    const mv::Vector2 centre = stagepoint(part<mv::Control>("CenterPos")) - mv::Vector2(55, 55);
    const mv::Vector2 pot = stagepoint(part<mv::Control>("CookingPos")) - mv::Vector2(55, 55);
    mv::Tween* tw = create_tween(pic);
    tw->tween_property(pic, "position", centre, 0.3);
    // parallel() joins the scale change to the move before it, so the flight has two legs of 0.3
    // seconds, 0.6 in all: growing to half size at the centre, then shrinking to nothing at the
    // pot.
    tw->parallel()->tween_property(pic, "scale", mv::Vector2(0.5, 0.5), 0.3);
    tw->tween_property(pic, "position", pot, 0.3);
    tw->parallel()->tween_property(pic, "scale", mv::Vector2(0, 0), 0.3);
    co_await mv::until(tw->finished);
    pic->queue_free();
    putinpot(ingredient, false);
    ingredientmoving = false;
}

// Only notes that the held ingredient is over the pot and wanted by the recipe. The drop itself
// waits for the mouse release in input(), which reads ingredientready.
void KitchenPanel::_on_InsidePanButton_entered(mv::Area2D* area) {
    if (!area || area->name() != "ingredient" || !ingredient_selected) return;
    if (selectedtype != slot1should && selectedtype != slot2should) return;
    if (auto* h = part<mv::CanvasItem>("pothighlight")) h->show();
    ingredientready = true;
}

void KitchenPanel::_on_InsidePanButton_exited(mv::Area2D*) {
    if (auto* h = part<mv::CanvasItem>("pothighlight")) h->hide();
    ingredientready = false;
}

void KitchenPanel::useingredient() { putinpot(selectedtype, true); }

// A flown ingredient goes in without touching the hand: one may be dragged meanwhile.
void KitchenPanel::putinpot(const std::string& sel, bool fromhand) {
    const int c = chosen_quantity;
    // Marks a slot as filled: full opacity, its check mark, and the total amount for the whole
    // batch.
    auto fill = [this](const char* img, int amount) {
        auto* s = part<mv::CanvasItem>(img);
        if (!s) return;
        s->set_modulate({1, 1, 1, 1});
        if (auto* check = s->get_node_as<mv::CanvasItem>("check")) check->show();
        if (mv::Node* p = s->get_parent())
            if (auto* l = p->get_node_as<mv::Label>("amount")) l->set_text(std::to_string(amount));
    };
    // Books the use twice: in the working copy, so the shelf count falls at once, and in run_, for
    // the write-back at the end of the run.
    auto take = [this, &sel](int units) {
        ingredients[sel] = stockcount(ingredients, sel) - units;
        run_.spend(sel, units);
        update_ingredients();
    };
    // Amounts are the recipe's quantities times the chosen number. With quantities 2 and 1 and a
    // batch of 3, a single-ingredient recipe takes 9 in one drop and fills both slots, while a
    // two-ingredient recipe takes 6 for the first slot and 3 for the second.
    if (singleingredient && sel == slot1should) {
        const int n = (recipes[size_t(currentrecipe)].quantity1 + recipes[size_t(currentrecipe)].quantity2) * c;
        take(n);
        fill("slot1img", n);
        slot1is = slot2is = sel;
    } else if (!singleingredient && sel == slot1should && slot1is.empty()) {
        const int n = recipes[size_t(currentrecipe)].quantity1 * c;
        take(n);
        fill("slot1img", n);
        slot1is = sel;
    } else if (!singleingredient && sel == slot2should && slot2is.empty()) {
        const int n = recipes[size_t(currentrecipe)].quantity2 * c;
        take(n);
        fill("slot2img", n);
        slot2is = sel;
    } else {
        return;  // not wanted here: it stays in hand
    }
    play("dropinthehotpot");
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->stop(false);
    if (fromhand) {
        ingredient_selected = false;
        // When called from useingredient(), sel refers to selectedtype itself, so this empties sel
        // too. Anything that needs the name has to come before this line.
        selectedtype.clear();
        if (auto* token = part<mv::Control>("selectedingredient")) {
            token->hide();
            token->set_position({0, 0});
        }
    }
    update_ingredients();
    // With two ingredients the first drop leaves the other slot empty, so the knob appears after
    // the second one.
    if (slot1is == slot1should && slot2is == slot2should) {
        if (auto* knob = part<mv::CanvasItem>("knob")) {
            knob->show();
            if (auto* anim = knob->get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("knob_blink");
            if (auto* b = knob->get_node_as<mv::BaseButton>("Button")) b->set_disabled(false);
        }
        // Locks the shelves against further presses and lets _on_knob_pressed() through.
        ready_to_cook = true;
        arrow("knobarrow", "knobarrow");
    }
}

// Nothing was charged when the ingredient was picked up, so nothing is given back. The hand is
// empty at once while the picture fades out over 0.2 seconds.
void KitchenPanel::drop_back_ingredient() {
    if (auto* token = part<mv::TextureRect>("selectedingredient")) {
        mv::Tween* tw = create_tween(token);
        tw->tween_property(token, "modulate:a", 0.0, 0.2);
        // The callback holds a reference it can test, in case the token is gone before the fade
        // ends.
        tw->tween_callback([t = mv::Ref<mv::TextureRect>(token)] {
            if (t) t->hide();
        });
    }
    ingredient_selected = false;
    selectedtype.clear();
    update_ingredients();
}

void KitchenPanel::update_ingredients() {
    for (const std::string& m : workshopmaterials("kitchen")) {
        const int64_t n = stockcount(ingredients, m);
        if (auto* l = get_node_as<mv::Label>("%ingredientshelf/" + m + "/Label")) l->set_text(std::to_string(n));
        // A shelf button is disabled when its stock is used up or when that material is the one in
        // hand.
        if (auto* b = get_node_as<mv::BaseButton>("%ingredientshelf/" + m + "/img/Button"))
            b->set_disabled(n <= 0 || (ingredient_selected && selectedtype == m));
    }
    for (const std::string& p : workshopproducts("kitchen"))
        if (auto* l = get_node_as<mv::Label>("%productshelf/" + p + "/Label"))
            l->set_text(std::to_string(stockcount(products, p)));
}

// ------------------------------------------------------------------ K10, K11 the run

void KitchenPanel::_on_knob_pressed() {
    auto* knob = part<mv::CanvasItem>("knob");
    auto* b = knob ? knob->get_node_as<mv::BaseButton>("Button") : nullptr;
    if (!ready_to_cook || cooking || (b && b->is_disabled())) return;
    if (b) b->set_disabled(true);
    play("startstove");
    if (auto* anim = knob->get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("RESET");
    if (auto* a = get_node_as<mv::CanvasItem>("%knobarrow"); a && a->is_visible()) a->queue_free();
    knob->hide();
    mirrorscomedown();
}

void KitchenPanel::_cooking_finished() { start(result()); }

mv::Task KitchenPanel::result() {
    GameState& gs = gamestate();
    play("getcooked");
    stopsunphase();
    // A copy, so the recipe being paid out stays the same across the waits below.
    const reciperecord r = recipes[size_t(currentrecipe)];
    auto* stage = part<mv::Control>("Stage");
    // Held as a checked reference because the picture may be freed during the wait before it is
    // used again.
    mv::Ref<mv::TextureRect> dish;
    if (stage) {
        auto* pic = stage->create_child<mv::TextureRect>("cookedproduct");
        pic->set_mouse_filter(mv::MouseFilter::Ignore);
        pic->set_texture(producttexture(r.product));
        pic->set_expand(true);
        pic->set_size({80, 80});
        pic->set_pivot_offset({40, 40});
        pic->set_z_index(5);
        pic->set_position(stagepoint(part<mv::Control>("CookingPos")) - mv::Vector2(40, 40));
        mv::Tween* tw = create_tween(pic);
        tw->tween_property(pic, "position", stagepoint(part<mv::Control>("CenterPos")) - mv::Vector2(40, 40), 0.5);
        tw->parallel()->tween_property(pic, "scale", mv::Vector2(2, 2), 0.5);
        dish = pic;
    }
    co_await mv::wait(1.0);
    if (dish) {
        auto* target = get_node_as<mv::Control>("%productshelf/" + r.product + "/img");
        mv::Tween* tw = create_tween(dish.get());
        tw->tween_property(dish.get(), "position", stagepoint(target) - mv::Vector2(40, 40), 0.5);
        // Without parallel() this follows the move: half a second to the shelf, then half a second
        // of shrinking, after which the callback frees the picture.
        tw->tween_property(dish.get(), "scale", mv::Vector2(0, 0), 0.5);
        tw->tween_callback([dish] {
            if (dish) dish->queue_free();
        });
    }
    // The bonus is added on top of the batch: 3 chosen with a bonus of 1 makes 4, and the bonus
    // costs no further ingredients.
    const int made = chosen_quantity + bonusquantity;
    products[r.product] = stockcount(products, r.product) + made;
    run_.make(r.product, made);
    if (has_economix()) Economix::add(economix().prodlog, r.product, made);
    // The run goes onto the counts as they are now: a harvest that came meanwhile stays.
    run_.writeback(gs);
    // Reads the copies again after the write-back, so the shelves and the next batch size include
    // stock that arrived during the run.
    for (const std::string& m : workshopmaterials("kitchen")) ingredients[m] = stockcount(gs.storage, m);
    for (const std::string& p : workshopproducts("kitchen")) products[p] = stockcount(gs.products, p);
    ++runs_;
    update_ingredients();  // the shelf shows what landed on it
    if (auto* close = part<mv::BaseButton>("CloseButton")) close->set_disabled(false);

    co_await mv::wait(1.0);
    start(putmirrorsaway());
    update_ingredients();
    // Works out the batch size again from the refreshed stock, so it must come after the copies
    // were reloaded.
    ScrollRecipe(0);
    if (has_economix()) economix().checkachievement("marmelade_addict");
    gs.savegame();
    // The flags are cleared at the very end, which keeps the shelves locked during the payout.
    // slot1is and slot2is must be emptied as well, or putinpot() would refuse the ingredients of
    // the next two-ingredient run; bonusquantity must return to 0, or it would be paid again.
    recipe_chosen = false;
    ready_to_cook = false;
    ingredient_selected = false;
    selectedtype.clear();
    bonusquantity = 0;
    sunraydone = false;
    slot1is.clear();
    slot2is.clear();
    for (const char* n : {"slot1img", "slot2img"})
        if (auto* s = part<mv::Node>(n)) {
            if (auto* check = s->get_node_as<mv::CanvasItem>("check")) check->hide();
            if (mv::Node* p = s->get_parent())
                if (auto* l = p->get_node_as<mv::Label>("amount")) l->set_text("");
        }
}

// ------------------------------------------------------------------ K12, K13 close, help

void KitchenPanel::_on_CloseButton_pressed() {
    auto* close = part<mv::BaseButton>("CloseButton");
    if (closing_ || (close && close->is_disabled())) return;
    // queue_free() below is deferred, so the panel can still receive events for a while; this flag
    // makes input() and a second close return early.
    closing_ = true;
    GameState& gs = gamestate();
    play("closepanel");
    gs.gamestatus = "game";
    addflag("kitchenexit");
    if (!gs.joypadon) gs.openactionpanel.emit();
    if (mv::OS::get_name() != "NX") mv::Input::set_default_cursor_shape(mv::CursorShape::Arrow);
    if (closerng().randi_range(0, 9) < 2) gs.hedgehog.emit();
    if (mv::Node* ui = get_parent()) set_node_visible(ui->get_node("%HarvestPanel"), true);
    gs.enableUI();
    queue_free();
}

// Works as a toggle: an open help book is removed, otherwise a new one is added. A book already
// queued for deletion does not count as open, so a quick second press builds a new one.
void KitchenPanel::HelpButton_pressed() {
    for (mv::Node* c : get_children())
        if (c->name().find("Permatutorial") != std::string::npos && !c->is_queued_for_deletion()) {
            c->queue_free();
            return;
        }
    std::unique_ptr<mv::Node> book = mv::SceneRegistry::make("Tutorial/permatutorial");
    if (!book) {
        mv::print_line("kitchenpanel: the help book is not built");
        return;
    }
    // Ownership moves to the panel here and book is left empty, so the returned pointer is used
    // from this point on.
    mv::Node* added = add_child(std::move(book));
    if (auto* bg = added->get_node_as<Permatutorial>("BG")) bg->directlink("kitchen");
}

// Recording the flag and moving tutosteps from 28 to 29 both break the condition in ready(), so
// this introduction does not repeat.
void KitchenPanel::kitchentutorial() {
    addflag("kitchen");
    HelpButton_pressed();
    gamestate().tutosteps = 29;
}

// ------------------------------------------------------------------ input

namespace {
bool helpopen(const mv::Node& panel) {
    for (mv::Node* c : panel.get_children())
        if (c->name().find("Permatutorial") != std::string::npos && !c->is_queued_for_deletion()) return true;
    return false;
}
}  // namespace

// The order is deliberate in effect: the signals go out first, then a mouse release settles a
// drag, and the joypad shortcuts come last, muted while the help book is open or a tutorial is
// running.
void KitchenPanel::input(const mv::InputEvent& ev) {
    if (closing_) return;
    GameState& gs = gamestate();
    click.emit(ev);
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    if ((mb && mb->button_index == mv::MOUSE_BUTTON_LEFT && mb->pressed) ||
        (gs.gamestatus == "tutorial" && pressed_action(ev, "padA")))
        mouseclick.emit();
    if (ingredient_selected && !ingredientmoving && mb && mb->button_index == mv::MOUSE_BUTTON_LEFT && !mb->pressed) {
        // Over the pot with a wanted ingredient the release uses it; anywhere else it goes back to
        // the shelf.
        if (ingredientready) useingredient();
        else drop_back_ingredient();
    }
    if (!gs.joypadon || helpopen(*this) || gs.gamestatus == "tutorial") return;
    auto* close = part<mv::BaseButton>("CloseButton");
    if (pressed_action(ev, "padB")) {
        if (close && !close->is_disabled()) _on_CloseButton_pressed();
        return;
    }
    if (pressed_action(ev, "padA")) {
        auto* knob = part<mv::CanvasItem>("knob");
        auto* cook = part<mv::BaseButton>("cook");
        // padA serves three stages in this order: the ruler while a bonus is possible, then a
        // visible knob, then the cook button. One press triggers at most one of them.
        if (bonuspossible) {
            if (auto* ruler = part<RulerGame>("Ruler")) ruler->_on_rulerclick_pressed();
        } else if (knob && knob->is_visible()) {
            _on_knob_pressed();
        } else if (cook && !cook->is_disabled()) {
            _quantity_chosen();
        }
        return;
    }
    if (pressed_action(ev, "pad_minus")) HelpButton_pressed();
}

// ------------------------------------------------------------------ helpers

mv::Vector2 KitchenPanel::stagepoint(const mv::Control* c) const {
    auto* stage = get_node_as<mv::Control>("%Stage");
    if (!c || !stage) return {};
    const mv::Vector2 centre = c->get_global_transform().xform(c->get_size() / 2.0);
    return stage->get_global_transform().affine_inverse().xform(centre);
}

mv::Vector2 KitchenPanel::pointer_in(const mv::Control* c) const {
    return c ? c->screen_to_local(mv::Input::get_mouse_position()) : mv::Vector2{};
}

// Keeps the held ingredient centred under the pointer on each physics step, in stage coordinates
// since it is placed within the stage. The lookups bypass part(), so a missing node does not print
// a line per step.
void KitchenPanel::physics_process(double) {
    if (ingredient_selected && !ingredientmoving)
        if (auto* token = get_node_as<mv::Control>("%selectedingredient"))
            if (auto* stage = get_node_as<mv::Control>("%Stage"))
                token->set_position(pointer_in(stage) - token->get_size() / 2.0);
    stick_mirrors();
    // The ray is redrawn only during the mirror phase, after stick_mirrors() has run for this
    // step.
    if (cooking) draw_sunray();
}

}  // namespace miravel
