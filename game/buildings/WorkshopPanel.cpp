/*
 * Drives a workshop panel from choosing a recipe to shelving the product. `gamestep` orders it: in
 * 0 the player sets recipe and quantity on the board and then puts materials into the machine, 1
 * waits for the start button, 2 is the run with its bonus units, 3 shows the result, and then it
 * is 0 again. `ingredients` and `products` are copies for display, while `run_` books each change
 * until `writeback` applies it to the game state. Waits and animations run as tasks beside the
 * input handlers, so flags such as `doubleclicking`, `bonusblocked` and `closing_` hold off input
 * that would cut in.
 */
#include "game/buildings/WorkshopPanel.h"

#include <algorithm>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Console.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/platform/OS.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextureRect.h"
#include "game/buildings/KitchenPanel.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Visibility.h"
#include "game/story/StoryStyle.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {

void play(const char* title) {
    if (has_audioengine()) audioengine().play(title);
}

// The token's area lies on this layer and the machine's detector masks it. Both must use the same
// bit, or a material held over the machine goes unnoticed.
constexpr uint32_t kFillLayer = 2;

}  // namespace

// Fills in what sets one workshop's panel apart; whatever a branch leaves alone keeps the default
// of `WorkshopMember`. The order of `productlabels` has to follow that of `workshopproducts`,
// because `writelabels` pairs the two by index: "hatamount" shows the count of "strawhat".
WorkshopMember workshopmember(const std::string& workshop) {
    WorkshopMember m;
    m.workshop = workshop;
    if (workshop == "basketry") {
        m.productlabels = {"basketamount", "hatamount", "matamount"};
        m.runseconds = 3.5;
        m.writebackfirst = true;
        // Hiding Exit relies on `writebackfirst` being set too, since `result` shows the button
        // again only in that branch.
        m.exithiddenduringrun = true;
        m.closesound = true;
        m.machinescale = 0.5;
    } else if (workshop == "bongkitchen") {
        m.productlabels = {"spicesamount", "lotionamount", "drinkamount"};
    } else if (workshop == "grovekitchen") {
        m.productlabels = {"syrupamount", "chipsamount", "cakeamount"};
        m.countsprodlog = false;
        // Here a right click does not call back a material that is already flying to the machine;
        // `input` reads this flag while `doubleclicking` is set.
        m.rightclickinflight = false;
    } else if (workshop == "batik") {
        m.productlabels = {"scarfamount", "shirtamount", "dressamount"};
        m.runseconds = 0;  // the press animation ends the run
    }
    return m;
}

WorkshopPanel::WorkshopPanel(std::string name) : mv::Control(std::move(name)) {}

// Looks a node up by its unique name and prints a line when the scene lacks it. The result can be
// null, so callers test it and skip that piece of the panel rather than stop.
template <class T>
T* WorkshopPanel::part(const std::string& name) const {
    T* n = get_node_as<T>("%" + name);
    if (!n) mv::print_line(this->name() + ": no " + name + " in its scene");
    return n;
}

// Gives the centre of `c` in the stage's own coordinates by going out through the control's global
// transform and back through the stage's inverse. That keeps targets right when shelves and
// machine are scaled. Callers subtract half the token's size to get its top left corner.
mv::Vector2 WorkshopPanel::stagepoint(const mv::Control* c) const {
    auto* stage = get_node_as<mv::Control>("%Stage");
    if (!c || !stage) return {};
    return stage->get_global_transform().affine_inverse().xform(c->get_global_transform().xform(c->get_size() / 2.0));
}

// ------------------------------------------------------------------ A1 opening

void WorkshopPanel::ready() {
    GameState& gs = gamestate();
    gs.gamestatus = "bongshack";
    set_modulate({1, 1, 1, 0});
    create_tween(this)->tween_property(this, "modulate:a", 1.0, 0.3);
    // From here on the panel counts on its own copies; storage and products in the game state are
    // not touched before `writeback`.
    for (const std::string& m : workshopmaterials(member.workshop)) ingredients[m] = stockcount(gs.storage, m);
    for (const std::string& p : workshopproducts(member.workshop)) products[p] = stockcount(gs.products, p);
    recipes = workshoprecipes(member.workshop);
    currentrecipe = 0;
    if (mv::Node* ui = get_parent()) set_node_visible(ui->get_node("%HarvestPanel"), false);
    gs.disableUI();
    // The hook runs after counts and recipes are loaded and before the labels are written and the
    // signals connected, so changes it makes to the counts show up at once.
    if (member.prepare) member.prepare(*this);
    writelabels();
    for (const std::string& m : workshopmaterials(member.workshop)) {
        if (auto* b = part<mv::BaseButton>(m + "button")) {
            b->set_disabled(true);
            // The raw event is taken instead of `pressed` because `ingredient_pressed` has to tell
            // a double click from a single one. `m` is captured by value, as the list it comes
            // from is gone after the loop.
            b->gui_input_signal.connect(this, [this, m](const mv::InputEvent& ev) { ingredient_pressed(ev, m); });
        }
    }
    auto on = [this](const char* name, std::function<void()> fn) {
        if (auto* b = part<mv::BaseButton>(name)) b->pressed.connect(this, std::move(fn));
    };
    on("recipeplus", [this] { changerecipe(1); });
    on("recipeminus", [this] { changerecipe(-1); });
    on("quantityplus", [this] { changequantity(1); });
    on("quantityminus", [this] { changequantity(-1); });
    on("start", [this] { ingredientsready(); });
    on("startbutton", [this] { _on_startbutton_pressed(); });
    on("Exit", [this] { _on_Exit_pressed(); });
    if (auto* fill = part<mv::Area2D>("filldetector")) {
        fill->area_entered.connect(this, [this](mv::Area2D* a) { filldetector_area_entered(a); });
        fill->area_exited.connect(this, [this](mv::Area2D* a) { filldetector_area_exited(a); });
    }
    if (auto* timer = part<mv::Timer>("gametimer")) timer->timeout.connect(this, [this] { gameover(); });
    togglecookbook();
    // The order of these three matters: the recipe comes first, then `check_quantity` finds the
    // largest batch for it, and `update_quantity` clamps and sets the arrows against that number.
    UpdateRecipes();
    check_quantity();
    update_quantity(product_quantity);
    // Called once by hand, because the signal connected next reports only later changes of size.
    _on_viewport_resized();
    resized.connect(this, [this] { _on_viewport_resized(); });
    set_physics_process(true);
}

void WorkshopPanel::writelabels() {
    for (const std::string& m : workshopmaterials(member.workshop))
        if (auto* l = part<mv::Label>(m + "amount")) l->set_text(std::to_string(stockcount(ingredients, m)));
    const std::vector<std::string> made = workshopproducts(member.workshop);
    // Stops at the shorter of the two lists, so a workshop with fewer label names than products
    // leaves the rest unwritten instead of reading past the end.
    for (size_t i = 0; i < made.size() && i < member.productlabels.size(); ++i)
        if (auto* l = part<mv::Label>(member.productlabels[i])) l->set_text(std::to_string(stockcount(products, made[i])));
}

// ------------------------------------------------------------------ A2 to A4 the board

void WorkshopPanel::togglecookbook() {
    // The board moves only in step 0. That is why `result` resets `gamestep` before it opens the
    // board again.
    if (gamestep != 0) return;
    // The task gets the new state as its argument, and the flag flips right after without waiting
    // for the animation. Code that reads `cookbookopen` therefore sees where the board is heading.
    start(bookanimation(!cookbookopen));
    cookbookopen = !cookbookopen;
}

mv::Task WorkshopPanel::bookanimation(bool opening) {
    auto* board = part<mv::Control>("recipeboard");
    auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer");
    // Board arrows and shelf buttons are opposites: one call turns the first group on and the
    // second off, or the reverse.
    auto enable = [this](bool board_live) {
        for (const char* n : {"recipeplus", "recipeminus", "quantityplus", "quantityminus"})
            if (auto* b = part<mv::BaseButton>(n)) b->set_disabled(!board_live);
        for (const std::string& m : workshopmaterials(member.workshop))
            if (auto* b = part<mv::BaseButton>(m + "button")) b->set_disabled(board_live);
    };
    if (!opening) {
        if (anim) anim->play_backwards("openrecipe");
        play("cancelmenu");
        if (auto* s = part<mv::BaseButton>("start")) s->set_disabled(true);
        enable(false);
        if (anim) co_await mv::until(anim->animation_finished);
        // Hidden only once the backward animation has ended; hiding it earlier would cut the fade
        // short.
        if (board) board->hide();
        co_return;
    }
    play("openmenu");
    if (board) board->show();
    if (anim) anim->play("openrecipe");
    // With nothing affordable the board still opens, but its start button stays dead.
    if (auto* s = part<mv::BaseButton>("start")) s->set_disabled(chosenquantity() == 0);
    enable(true);
    // The shelf stays closed until the board is: its buttons wait for ingredientsready.
    for (const std::string& m : workshopmaterials(member.workshop))
        if (auto* b = part<mv::BaseButton>(m + "button")) b->set_disabled(true);
    co_return;
}

void WorkshopPanel::changerecipe(int offset) {
    if (gamestep != 0) return;
    play("turnpage");
    // `currentrecipe` indexes `recipes`, so it has to stay within 0 to 2 for the three recipes of
    // a workshop. A plain % would give -1 for a step back from 0.
    currentrecipe = KitchenPanel::mod(currentrecipe + offset, 3);
    UpdateRecipes();
    check_quantity();
    update_quantity(product_quantity);
}

void WorkshopPanel::UpdateRecipes() {
    if (recipes.empty()) return;
    const reciperecord& r = recipes[size_t(currentrecipe)];
    const std::vector<std::string> materials = workshopmaterials(member.workshop);
    auto picture = [this, &materials](const std::string& material) -> mv::TextureRef {
        // A slot's picture is borrowed from the shelf, so a material that is not on this shelf
        // falls back to the first one there. This needs a filled material list, which each
        // workshop that has recipes also has.
        const std::string m = std::find(materials.begin(), materials.end(), material) != materials.end() ? material
                                                                                                       : materials[0];
        auto* img = get_node_as<mv::TextureRect>("%Shelves/leftshelf/HBox/VBox/" + m + "/img");
        return img ? img->get_texture() : nullptr;
    };
    if (auto* img = part<mv::TextureRect>("productimg")) img->set_texture(mv::Texture::load(r.texture));
    if (auto* s1 = part<mv::TextureRect>("slot1img")) s1->set_texture(picture(r.slot1));
    if (auto* s2 = part<mv::TextureRect>("slot2img")) s2->set_texture(picture(r.slot2));
    auto* plus = get_node_as<mv::CanvasItem>("%recipeboard/Margins/Recipe/ingredients/plus");
    auto* ingr2 = get_node_as<mv::CanvasItem>("%recipeboard/Margins/Recipe/ingredients/ingr2");
    auto* a1 = part<mv::Label>("slot1amount");
    auto* a2 = part<mv::Label>("slot2amount");
    if (r.singleingredient()) {
        // One slot stands for both amounts: "strawhat" shows 5 + 3 = 8, and the plus sign and
        // second slot disappear.
        if (a1) a1->set_text(std::to_string(r.quantity1 + r.quantity2));
        if (plus) plus->hide();
        if (ingr2) ingr2->hide();
    } else {
        if (a1) a1->set_text(std::to_string(r.quantity1));
        if (a2) a2->set_text(std::to_string(r.quantity2));
        if (plus) plus->show();
        if (ingr2) ingr2->show();
    }
    if (auto* n = part<mv::Label>("RecipeName")) n->set_text(r.name);
    // These two names are what `useingredient` and `fillmachine` compare the held material with.
    // In a single-ingredient recipe they are equal.
    slot1should = r.slot1;
    slot2should = r.slot2;
    singleingredient = r.singleingredient();
}

void WorkshopPanel::check_quantity() {
    if (recipes.empty()) return;
    // The largest batch becomes both the ceiling for the arrows and the first proposal: it is
    // written to the label below, so a change of recipe starts again from the maximum.
    product_quantity = largestbatch(recipes[size_t(currentrecipe)], ingredients);
    for (const char* n : {"slot1img", "slot2img"})
        if (auto* s = part<mv::CanvasItem>(n)) s->set_modulate({1, 1, 1, product_quantity == 0 ? 0.5 : 1.0});
    if (auto* s = part<mv::BaseButton>("start")) s->set_disabled(product_quantity < 1);
    if (auto* l = part<mv::Label>("prodquantity")) l->set_text(std::to_string(product_quantity));
}

// The label's text is the only place where the chosen quantity is kept. An empty or non-numeric
// text makes `std::stoi` throw and counts as 0, which `ingredientsready` refuses.
int WorkshopPanel::chosenquantity() const {
    auto* l = get_node_as<mv::Label>("%prodquantity");
    if (!l) return 0;
    try {
        return std::stoi(l->get_text());
    } catch (...) {
        return 0;
    }
}

void WorkshopPanel::changequantity(int offset) {
    if (gamestep != 0) return;
    play("arrowbutton");
    update_quantity(chosenquantity() + offset);
}

void WorkshopPanel::update_quantity(int quantity) {
    // The clamp needs an upper bound of at least 0, which `largestbatch` guarantees.
    quantity = std::clamp(quantity, 0, product_quantity);
    if (auto* l = part<mv::Label>("prodquantity")) l->set_text(std::to_string(quantity));
    auto arrow = [this](const char* n, bool off) {
        if (auto* b = part<mv::BaseButton>(n)) {
            b->set_disabled(off);
            b->set_modulate({1, 1, 1, off ? 0.5 : 1.0});
        }
    };
    // With a maximum of 4, minus goes dead at 1 and plus at 4, so the arrows cannot lead down to
    // 0. With a maximum of 0 both are dead.
    arrow("quantityminus", quantity <= 1);
    arrow("quantityplus", quantity >= product_quantity);
}

// ------------------------------------------------------------------ A5 to A9 ingredients

void WorkshopPanel::ingredientsready() {
    // The second test makes a repeated press harmless while materials are already being collected.
    if (chosenquantity() == 0 || ingredientavailable) return;
    ingredientavailable = true;
    if (cookbookopen) togglecookbook();
    start(shelfinvites());
}

mv::Task WorkshopPanel::shelfinvites() {
    // The wait outlasts the board's closing animation of 0.2 seconds. Both use the same
    // AnimationPlayer, so an earlier start would break into it.
    co_await mv::wait(1.0);
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->play("ingredientsshake");
    for (const std::string& m : workshopmaterials(member.workshop))
        if (auto* b = part<mv::BaseButton>(m + "button")) b->set_disabled(false);
}

void WorkshopPanel::ingredient_pressed(const mv::InputEvent& ev, const std::string& ingredient) {
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    if (!mb || mb->button_index != mv::MOUSE_BUTTON_LEFT || !mb->pressed) return;
    // The flags are tested here and not left to the buttons' disabled state. A pick needs an open
    // shelf, step 0, at least one unit in the panel's copy and no token in flight.
    if (!ingredientavailable || gamestep != 0 || stockcount(ingredients, ingredient) <= 0 || doubleclicking) return;
    selectedingredient = ingredient;
    play("takefromshelves");
    auto* token = part<mv::TextureRect>("Ingredient");
    auto* img = get_node_as<mv::TextureRect>("%Shelves/leftshelf/HBox/VBox/" + ingredient + "/img");
    if (token && img) token->set_texture(img->get_texture());
    const bool needed = ingredient == slot1should || ingredient == slot2should;
    // A double click, or any press in joypad mode, sends the material to the machine by itself;
    // otherwise the token fades in and follows the pointer until the button is released. Only a
    // material that the recipe wants takes flight.
    if (mb->double_click || gamestate().joypadon) {
        if (needed) start(flyin(ingredient));
    } else if (token) {
        token->set_modulate({1, 1, 1, 0});
        token->show();
        create_tween(token)->tween_property(token, "modulate:a", 1.0, 0.2);
    }
    writelabels();
}

// The name is taken by value because the task goes on after the caller has returned, when a
// reference could point to a string that is gone.
mv::Task WorkshopPanel::flyin(std::string ingredient) {
    // While this is set, `physics_process` does not pull the token to the pointer and `input`
    // ignores the left button's release, which would otherwise end the flight at once.
    doubleclicking = true;
    ingredientavailable = false;
    auto* token = part<mv::TextureRect>("Ingredient");
    auto* target = part<mv::Control>("filltarget");
    if (token && target) {
        token->set_position(stagepoint(target) - token->get_size() / 2.0);
        token->set_scale({0, 0});
        token->set_modulate({1, 1, 1, 1});
        token->show();
        create_tween(token)->tween_property(token, "scale", mv::Vector2(2, 2), 0.6);
    }
    co_await mv::wait(1.0);
    if (token) token->set_scale({1, 1});
    // Has to come before `useingredient`: when this material is the last one, that call closes the
    // shelf by clearing the flag, and setting it afterwards would open the shelf again.
    ingredientavailable = true;
    if (selectedingredient == ingredient) {  // a right click meanwhile took it back
        ingredientready = true;
        useingredient();
    }
    if (token) token->hide();
    doubleclicking = false;
}

void WorkshopPanel::filldetector_area_entered(mv::Area2D* area) {
    if (area && area->name() == "ingredient") fillmachine();
}

void WorkshopPanel::fillmachine() {
    // Only marks the machine as ready for a material that the recipe wants. Nothing is taken until
    // the button is released, when `input` calls `useingredient`.
    if (selectedingredient.empty() || (selectedingredient != slot1should && selectedingredient != slot2should)) return;
    if (auto* h = part<mv::CanvasItem>("pothighlight")) h->show();
    ingredientready = true;
}

void WorkshopPanel::filldetector_area_exited(mv::Area2D*) {
    // Carrying the token out again cancels the readiness, so a release outside the machine drops
    // the material back.
    ingredientready = false;
    if (auto* h = part<mv::CanvasItem>("pothighlight")) h->hide();
}

void WorkshopPanel::useingredient() {
    if (recipes.empty() || selectedingredient.empty()) return;
    const reciperecord& r = recipes[size_t(currentrecipe)];
    // `ingredientsready` has closed the board and its arrows are dead, so this number stays the
    // same for both materials and for `result`, which reads it again.
    const int c = chosenquantity();
    const std::string sel = selectedingredient;
    auto mark = [this](const char* img) {
        if (auto* s = part<mv::CanvasItem>(img)) {
            s->set_modulate({1, 1, 1, 1});
            if (mv::Node* p = s->get_parent())
                if (auto* check = p->get_node_as<mv::CanvasItem>("check")) check->show();
        }
    };
    // Lowers the displayed copy and books the same units in `run_`. For two "candy" that is 5 x 2
    // = 10 "berries" and 3 x 2 = 6 "reeds".
    auto take = [this, &sel](int units) {
        ingredients[sel] = stockcount(ingredients, sel) - units;
        run_.spend(sel, units);
    };
    if (singleingredient && sel == slot1should) {
        // One drop fills both slots with the summed amount; three "jam" take (3 + 3) x 3 = 18
        // "berries". Setting both names here is what lets the completeness test below succeed.
        take((r.quantity1 + r.quantity2) * c);
        mark("slot1img");
        slot1is = slot2is = sel;
    } else if (!singleingredient && sel == slot1should && slot1is.empty()) {
        // The branch needs an empty slot, so dropping the same material a second time is not
        // charged again.
        take(r.quantity1 * c);
        mark("slot1img");
        slot1is = sel;
    } else if (!singleingredient && sel == slot2should && slot2is.empty()) {
        take(r.quantity2 * c);
        mark("slot2img");
        slot2is = sel;
    } else {
        return;  // stays in hand
    }
    selectedingredient.clear();
    if (auto* token = part<mv::Control>("Ingredient")) {
        token->hide();
        // Back in the stage's corner the token's area is off the detector, and the next material
        // has to be brought to the machine anew.
        token->set_position({0, 0});
    }
    play("dropinthehotpot");
    // Ends the shelves' shaking as soon as one material has gone in.
    if (auto* anim = get_node_as<mv::AnimationPlayer>("AnimationPlayer")) anim->stop(false);
    writelabels();
    if (slot1is == slot1should && slot2is == slot2should) {
        // Both slots are filled: the shelf closes, and step 1 lets the start button through. From
        // here the recipe and quantity handlers refuse to act, since they work only in step 0.
        ingredientavailable = false;
        ingredientready = true;
        gamestep = 1;
        if (auto* b = part<mv::BaseButton>("startbutton")) b->set_disabled(false);
        for (const std::string& m : workshopmaterials(member.workshop))
            if (auto* b = part<mv::BaseButton>(m + "button")) {
                b->set_disabled(true);
                b->release_focus();
            }
        if (auto* h = part<mv::CanvasItem>("pothighlight")) h->hide();
    }
}

void WorkshopPanel::drop_back_ingredient() {
    if (auto* token = part<mv::TextureRect>("Ingredient")) {
        mv::Tween* tw = create_tween(token);
        tw->tween_property(token, "modulate:a", 0.0, 0.2);
        // The fade can outlast the token, so the callback holds a checked reference instead of a
        // bare pointer.
        tw->tween_callback([t = mv::Ref<mv::TextureRect>(token)] {
            if (t) t->hide();
        });
    }
    // No units need to be given back, because `useingredient` is the only place that takes them.
    // Clearing the name at once frees the hand while the token is still fading.
    selectedingredient.clear();
    writelabels();
}

// ------------------------------------------------------------------ A10 to A12 the run

void WorkshopPanel::_on_startbutton_pressed() {
    // Accepts one press per filling; a second finds step 2 and returns.
    if (gamestep != 1) return;
    gamestep = 2;
    if (member.exithiddenduringrun)
        if (auto* e = part<mv::CanvasItem>("Exit")) e->hide();
    // The workshop's own machine starts before the timer. With `runseconds` at 0 no timer runs,
    // and the run lasts until `gameover` is called some other way.
    if (member.startmachine) member.startmachine(*this);
    if (member.runseconds > 0)
        if (auto* t = part<mv::Timer>("gametimer")) t->start(member.runseconds);
}

void WorkshopPanel::tadaa() {
    // One bonus at a time, and only during the run. The block lasts until `award` has finished its
    // token, about 0.8 + 0.1 = 0.9 seconds.
    if (bonusblocked || gamestep != 2) return;
    bonusblocked = true;
    if (member.bonusprelude) member.bonusprelude(*this);
    // Counted before the animation starts, so the unit is kept even if the run ends while the
    // token is still rising.
    bonusquantity += 1;
    start(award());
}

mv::Task WorkshopPanel::award() {
    auto* stage = part<mv::Control>("Stage");
    auto* at = part<mv::Control>("tadaapos");
    if (stage && at) {
        auto* token = stage->create_child<mv::TextureRect>("plusone");
        token->set_mouse_filter(mv::MouseFilter::Ignore);
        token->set_z_index(5);
        token->set_texture(mv::Texture::load("Wetlands/Buildings/Kitchen/BGtex/icon-plusone.png"));
        const mv::Vector2 from = stagepoint(at) + mv::Vector2(50, -20);
        token->set_position(from);
        mv::Tween* tw = create_tween(token);
        tw->tween_property(token, "position", from + mv::Vector2(0, -100), 0.8);
        co_await mv::until(tw->finished);
        co_await mv::wait(0.1);
        token->queue_free();
    }
    // Also reached when the stage or the marker is missing; the block is then lifted without any
    // animation, and later bonuses still work.
    bonusblocked = false;
}

void WorkshopPanel::gameover() {
    // Only the first call in a run gets through, so `result` cannot be started twice. Leaving step
    // 2 also shuts out further bonuses before the total is formed.
    if (gamestep != 2) return;
    gamestep = 3;
    if (member.resultprelude) member.resultprelude(*this);
    start(result());
}

void WorkshopPanel::writeback() {
    run_.writeback(gamestate());
    // The copies are read back after the run has been applied, which brings a harvest that landed
    // meanwhile onto the labels too.
    for (const std::string& m : workshopmaterials(member.workshop)) ingredients[m] = stockcount(gamestate().storage, m);
    for (const std::string& p : workshopproducts(member.workshop)) products[p] = stockcount(gamestate().products, p);
    writelabels();
}

mv::Task WorkshopPanel::result() {
    play("getcooked");
    // A copy of the record, because the task waits several times and should not depend on
    // `recipes` or `currentrecipe` staying as they are.
    const reciperecord r = recipes[size_t(currentrecipe)];
    auto* token = part<mv::TextureRect>("Ingredient");
    auto* out = part<mv::Control>("productout");
    auto* shelf = get_node_as<mv::Control>("%Shelves/rightshelf/HBox/VBox/" + r.product + "/img");
    if (token && out) {
        token->set_texture(producttexture(r.product));
        token->set_position(stagepoint(out) - token->get_size() / 2.0);
        token->set_modulate({1, 1, 1, 1});
        token->set_scale({0, 0});
        token->show();
        create_tween(token)->tween_property(token, "scale", mv::Vector2(2, 2), 0.15);
    }
    co_await mv::wait(0.9);
    // The flight to the shelf takes 0.5 seconds. The fade starts 0.3 seconds in and lasts 0.2, so
    // both end together.
    if (token && shelf) create_tween(token)->tween_property(token, "position", stagepoint(shelf) - token->get_size() / 2.0, 0.5);
    co_await mv::wait(0.3);
    if (token) {
        mv::Tween* tw = create_tween(token);
        tw->tween_property(token, "modulate:a", 0.0, 0.2);
    }
    // Four chosen and two bonus units give six; the bonus costs no material. This must be read
    // before `check_quantity` below overwrites the label with the next maximum.
    const int made = chosenquantity() + bonusquantity;
    if (member.countsprodlog && has_economix()) Economix::add(economix().prodlog, r.product, made);
    products[r.product] = stockcount(products, r.product) + made;
    run_.make(r.product, made);
    writelabels();
    if (member.writebackfirst) {
        writeback();
        if (auto* e = part<mv::CanvasItem>("Exit")) e->show();
    }
    // From here the panel is ready for another round. The step, the bonus and the filled slots are
    // reset together, as a slot left filled would refuse its material next time.
    gamestep = 0;
    bonusquantity = 0;
    slot1is.clear();
    slot2is.clear();
    for (const char* n : {"slot1img", "slot2img"})
        if (auto* s = part<mv::Node>(n))
            if (mv::Node* p = s->get_parent())
                if (auto* check = p->get_node_as<mv::CanvasItem>("check")) check->hide();
    if (auto* b = part<mv::BaseButton>("startbutton")) b->set_disabled(true);
    // Works on the copies already lowered by `useingredient`, so the proposal fits what is left.
    check_quantity();
    update_quantity(product_quantity);
    ingredientavailable = false;
    co_await mv::wait(0.5);
    if (!cookbookopen) togglecookbook();
    UpdateRecipes();
    // The run goes onto the counts as they are now: a harvest that landed meanwhile stays.
    if (!member.writebackfirst) writeback();
}

// ------------------------------------------------------------------ A13, A14

void WorkshopPanel::_on_Exit_pressed() {
    if (closing_) return;
    // Set before anything else so that a second press does not start another `leave`; `input`
    // tests it too and ignores the mouse during the fade.
    closing_ = true;
    // With its shapes off the detector no longer reacts to a token that is still moving while the
    // panel fades.
    if (auto* fill = part<mv::Area2D>("filldetector"))
        for (mv::CollisionShape2D* s : fill->get_shapes()) s->set_disabled(true);
    if (member.closesound) play("closepanel");
    start(leave());
}

mv::Task WorkshopPanel::leave() {
    // While it fades the panel takes every click, so none goes through to the world or to
    // the panel's own controls.
    auto* blocker = create_child<mv::Control>("closing");
    blocker->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    blocker->set_mouse_filter(mv::MouseFilter::Stop);
    GameState& gs = gamestate();
    mv::Tween* tw = create_tween(this);
    tw->tween_property(this, "modulate:a", 0.0, 0.3);
    // The game's interface comes back while the panel is still fading, undoing what `ready`
    // switched off. In joypad mode the action panel is not asked to open.
    if (!gs.joypadon) gs.openactionpanel.emit();
    gs.enableUI();
    gs.openharvestmenu.emit();
    gs.gamestatus = "game";
    // The panel is freed only after the fade, since the tween works on it until then.
    co_await mv::until(tw->finished);
    queue_free();
}

void WorkshopPanel::_on_viewport_resized() {
    if (mv::OS::get_name() == "NX") return;
    const mv::Vector2 s = gamestate().getstretchvec();
    for (const char* n : {"Shelves", "Recipe"})
        if (auto* c = get_node_as<mv::Control>(std::string("%") + n)) c->set_scale(s);
    // The workshop's own factor multiplies the window's stretch; for "basketry" the machine is
    // drawn at half that scale.
    if (auto* m = get_node_as<mv::Control>("%Machinesystem")) m->set_scale(s * member.machinescale);
}

// ------------------------------------------------------------------ input

void WorkshopPanel::input(const mv::InputEvent& ev) {
    if (closing_) return;
    const auto* mb = ev.as<mv::InputEventMouseButton>();
    if (!mb || selectedingredient.empty()) return;
    // The left button's release decides the drag: over the machine the material is used, anywhere
    // else it fades away. A release during a flight belongs to the double click that started it
    // and is skipped.
    if (mb->button_index == mv::MOUSE_BUTTON_LEFT && !mb->pressed && !doubleclicking) {
        if (ingredientready) useingredient();
        else drop_back_ingredient();
    } else if (mb->button_index == mv::MOUSE_BUTTON_RIGHT && mb->pressed && (!doubleclicking || member.rightclickinflight)) {
        drop_back_ingredient();  // a flying one then puts nothing into the machine
    }
}

void WorkshopPanel::physics_process(double) {
    // During a flight the token stays where `flyin` put it. Otherwise half its size is subtracted,
    // so that its centre sits under the pointer.
    if (selectedingredient.empty() || doubleclicking) return;
    auto* token = get_node_as<mv::Control>("%Ingredient");
    auto* stage = get_node_as<mv::Control>("%Stage");
    if (token && stage) token->set_position(stage->screen_to_local(mv::Input::get_mouse_position()) - token->get_size() / 2.0);
}

// ------------------------------------------------------------------ scene

mv::Spec<WorkshopPanel> WorkshopPanel::scene(const WorkshopMember& member, const std::string& root) {
    using namespace mv;
    namespace st = story_style;
    auto label = [](const std::string& name, Vector2 at, int font) {
        // The unique name is what makes `part` find the label by "%" and its name. Translation is
        // off because these texts are plain counts.
        return node<Label>(name).unique().set([at, font](Label& l) {
            l.set_translate(false);
            l.set_position(at);
            l.set_size({120, 50});
            l.set_font_size(font);
            l.set_bold(true);
            l.set_font_color(st::kInk);
            l.set_mouse_filter(MouseFilter::Ignore);
        });
    };
    auto pic = [](const std::string& name, const std::string& path, Vector2 at, Vector2 size) {
        return node<TextureRect>(name).set([path, at, size](TextureRect& r) {
            // The carried token is built with an empty path and gets its picture when a material
            // is picked.
            if (!path.empty()) r.set_texture(Texture::load(path));
            r.set_expand(true);
            r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
            r.set_position(at);
            r.set_size(size);
            r.set_mouse_filter(MouseFilter::Ignore);
        });
    };
    auto button = [](const std::string& name, const char* text, Vector2 at, Vector2 size) {
        return node<Button>(name, text).unique().set([at, size](Button& b) {
            st::sun_button(b);
            b.set_translate(false);
            b.set_position(at);
            b.set_size(size);
        });
    };
    std::vector<NodeSpec> left, right;
    const std::vector<std::string> materials = workshopmaterials(member.workshop);
    for (size_t i = 0; i < materials.size(); ++i) {
        const std::string& m = materials[i];
        const double y = 20 + 150.0 * double(i);
        // The node names form the path "%Shelves/leftshelf/HBox/VBox/<material>/img", which
        // `UpdateRecipes`, `ingredient_pressed` and `flyin`'s pictures depend on; renaming a level
        // here breaks those lookups.
        left.push_back(node<Control>(m)
                           .set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); })
                           .children(pic("img", "Wetlands/Objects/Icontextures/" + m + "-small.png", {30, y}, {110, 110})
                                         .children(node<Button>(m + "button").unique().set([](Button& b) {
                                             b.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                                             b.set_flat(true);
                                         })),
                                     label(m + "amount", {160, y + 30}, 32)));
    }
    const std::vector<reciperecord> recipes = workshoprecipes(member.workshop);
    for (size_t i = 0; i < recipes.size(); ++i) {
        // Rows start at 20, 132 and 244; the last picture ends at 334, inside the shelf's 360.
        const double y = 20 + 112.0 * double(i);
        // Must yield the names that `writelabels` looks up. A row beyond the list is named after
        // its product, such as "jamamount".
        const std::string lab = i < member.productlabels.size() ? member.productlabels[i] : recipes[i].product + "amount";
        right.push_back(node<Control>(recipes[i].product)
                            .set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); })
                            .children(pic("img", recipes[i].texture, {30, y}, {90, 90}), label(lab, {150, y + 20}, 32)));
    }
    auto ingr = [&](const char* name, const char* img, const char* amount) {
        return node<HBoxContainer>(name).children(
            node<TextureRect>(img).unique().set([](TextureRect& r) {
                r.set_custom_minimum_size({72, 72});
                r.set_expand(true);
                r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                r.set_mouse_filter(MouseFilter::Ignore);
            }),
            label(amount, {}, 28).set([](Label& l) { l.set_custom_minimum_size({40, 72}); }),
            pic("check", "Icons/check-small.png", {}, {32, 32}).set([](TextureRect& r) { r.hide(); }));
    };
    auto sign = [](const char* name, const char* text) {
        return node<Label>(name, text).set([](Label& l) {
            l.set_translate(false);
            l.set_font_size(36);
            l.set_font_color(st::kInk);
        });
    };
    const double machine = member.machinescale;
    return std::move(
        node<WorkshopPanel>(root)
            .set([member](WorkshopPanel& p) {
                // `ready` reads `member` for its tables, labels and hooks, so the spec puts it on
                // the panel as part of building it. The lambda keeps its own copy, independent of
                // the caller's argument.
                p.member = member;
                p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                p.set_mouse_filter(MouseFilter::Stop);
            })
            .children(
                node<Panel>("BG").set([](Panel& p) {
                    p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                    p.set_style(StyleBox::flat(st::kCream));
                    p.set_mouse_filter(MouseFilter::Ignore);
                }),
                node<Control>("Stage")
                    .unique()
                    .set([](Control& c) {
                        // Positions below are laid out in this 1280 by 720 space, and `stagepoint`
                        // converts into it.
                        c.set_size({1280, 720});
                        c.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(
                        node<Control>("Shelves")
                            .unique()
                            .set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); })
                            .children(pic("leftboard", "Wetlands/Buildings/Kitchen/images/cupboard.png", {20, 90}, {340, 480}),
                                      node<Control>("leftshelf").set([](Control& c) {
                                          c.set_position({20, 90});
                                          c.set_mouse_filter(MouseFilter::Ignore);
                                      }).children(node<Control>("HBox").children(node<Control>("VBox").children(std::move(left)))),
                                      pic("rightboard", "Wetlands/Buildings/Kitchen/images/productshelf.png", {900, 90}, {360, 360}),
                                      node<Control>("rightshelf").set([](Control& c) {
                                          c.set_position({900, 90});
                                          c.set_mouse_filter(MouseFilter::Ignore);
                                      }).children(node<Control>("HBox").children(node<Control>("VBox").children(std::move(right))))),
                        node<Control>("Machinesystem")
                            .unique()
                            .set([machine](Control& c) {
                                c.set_position({440, 360});
                                c.set_size({400, 340});
                                c.set_mouse_filter(MouseFilter::Ignore);
                            })
                            .children(node<Control>("Filler")
                                          .set([](Control& c) { c.set_mouse_filter(MouseFilter::Ignore); })
                                          .children(pic("machine", "Wetlands/Buildings/Kitchen/images/pot.png", {90, 120}, {220, 150}),
                                                    pic("pothighlight", "Wetlands/Buildings/Kitchen/images/pothighlight.png", {70, 100}, {260, 190})
                                                        .unique()
                                                        .set([](TextureRect& r) { r.hide(); }),
                                                    node<Area2D>("filldetector")
                                                        .unique()
                                                        .set([](Area2D& a) {
                                                            a.set_position({200, 170});
                                                            // The detector only watches: it lies on no layer
                                                            // itself and masks the token's. The token's area is
                                                            // set the other way round, so the signals arise on
                                                            // the detector's side.
                                                            a.set_collision_layer(0);
                                                            a.set_collision_mask(kFillLayer);
                                                            a.set_input_pickable(false);
                                                        })
                                                        .children(node<CollisionShape2D>("Shape", Shape2D::rectangle({240, 140}))),
                                                    node<Control>("filltarget").unique().set([](Control& c) {
                                                        // The centre is (180 + 20, 150 + 20) = (200, 170),
                                                        // the detector's own position, so a flying token
                                                        // lands in the middle of it.
                                                        c.set_position({180, 150});
                                                        c.set_size({40, 40});
                                                        c.set_mouse_filter(MouseFilter::Ignore);
                                                    })),
                                      button("startbutton", "\xE2\x96\xB6", {300, 270}, {80, 56}).set([](Button& b) { b.set_disabled(true); }),
                                      node<Control>("productout").unique().set([](Control& c) {
                                          c.set_position({180, 60});
                                          c.set_size({40, 40});
                                      }),
                                      node<Control>("tadaapos").unique().set([](Control& c) {
                                          c.set_position({120, 40});
                                          c.set_size({40, 40});
                                      })),
                        node<PanelContainer>("recipeboard")
                            .unique()
                            .set([](PanelContainer& p) {
                                st::paper_panel(p);
                                p.set_position({400, 40});
                                p.set_custom_minimum_size({480, 300});
                            })
                            .children(node<MarginContainer>("Margins").children(
                                node<VBoxContainer>("Recipe")
                                    .unique()
                                    .set([](VBoxContainer& v) { v.set_separation(10); })
                                    .children(node<HBoxContainer>("selector").children(
                                                  node<Button>("recipeminus", "\xE2\x97\x80").unique().set(st::sun_button),
                                                  node<Label>("RecipeName").unique().set([](Label& l) {
                                                      st::title_text(l);
                                                      // The recipe's name is a translation key, so this
                                                      // label is translated, unlike the counts.
                                                      l.set_translate(true);
                                                      l.set_custom_minimum_size({280, 44});
                                                      l.set_h_align(TextAlign::Center);
                                                  }),
                                                  node<Button>("recipeplus", "\xE2\x96\xB6").unique().set(st::sun_button)),
                                              node<HBoxContainer>("ingredients")
                                                  .children(node<TextureRect>("productimg").unique().set([](TextureRect& r) {
                                                                r.set_custom_minimum_size({96, 96});
                                                                r.set_expand(true);
                                                                r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                                                            }),
                                                            sign("equals", "="), ingr("ingr1", "slot1img", "slot1amount"),
                                                            sign("plus", "+"), ingr("ingr2", "slot2img", "slot2amount")),
                                              node<HBoxContainer>("quantity").children(
                                                  node<Button>("quantityminus", "\xE2\x88\x92").unique().set(st::sun_button),
                                                  node<Label>("prodquantity").unique().set([](Label& l) {
                                                      // `chosenquantity` parses this text, so it has to
                                                      // remain the bare number that was set.
                                                      l.set_translate(false);
                                                      l.set_font_size(32);
                                                      l.set_custom_minimum_size({80, 44});
                                                      l.set_h_align(TextAlign::Center);
                                                  }),
                                                  node<Button>("quantityplus", "+").unique().set(st::sun_button)),
                                              node<Button>("start", "kitchen-cook").unique().set(st::sun_button)))),
                        pic("Ingredient", "", {0, 0}, {80, 80})
                            .unique()
                            .set([](TextureRect& r) {
                                r.set_z_index(4);
                                // Half of the token's 80 by 80, so growing from 0 to 2 happens
                                // around its centre and does not shift it. The area below sits at
                                // the same point.
                                r.set_pivot_offset({40, 40});
                                r.hide();
                            })
                            .children(node<Area2D>("ingredient")
                                          .set([](Area2D& a) {
                                              a.set_position({40, 40});
                                              a.set_collision_layer(kFillLayer);
                                              a.set_collision_mask(0);
                                              a.set_input_pickable(false);
                                          })
                                          .children(node<CollisionShape2D>("Shape", Shape2D::rectangle({40, 40})))),
                        button("Exit", "\xE2\x9C\x95", {1200, 18}, {56, 56})),
                node<Timer>("gametimer").unique().set([](Timer& t) { t.one_shot = true; }),
                node<AnimationPlayer>("AnimationPlayer")
                    .animation("openrecipe", Animation(0.2).track("%recipeboard", "modulate:a", {{0.0, 0.0}, {0.2, 1.0}}))
                    .animation("ingredientsshake", Animation(1.2, true).track("%Shelves", "position",
                                                                             {{0.0, Vector2(0, 0)},
                                                                              {0.1, Vector2(4, 0)},
                                                                              {0.2, Vector2(-4, 0)},
                                                                              {0.3, Vector2(0, 0)},
                                                                              {1.2, Vector2(0, 0)}}))));
}

}  // namespace miravel
