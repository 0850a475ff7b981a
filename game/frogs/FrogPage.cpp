// The single-frog page of the frog book: the frog, its status and its recipe; opened from the
// world or on a freshly bred frog, the food view feeds it jar by jar until it is tamed.
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/io/Translation.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Visibility.h"
#include "game/frogs/FrogRegistration.h"
#include "game/frogs/Vurezado.h"

namespace miravel {

namespace {

// Gives -1 without an audio engine, which `stopsound` takes as nothing to stop, so the result can
// be kept unchecked.
int play(const char* title) { return has_audioengine() ? audioengine().play(title) : -1; }

std::string tr(const std::string& key) { return mv::translations().tr(key); }

mv::Node* jarpanelof(mv::Node* foodview, const std::string& insect) {
    return foodview ? foodview->get_node("jarpanel/" + insect) : nullptr;
}

}  // namespace

// The id is taken by reference and reset to -1, so a second stop through the same variable does
// nothing.
void Vurezado::stopsound(int& id) {
    if (id >= 0 && has_audioengine()) audioengine().stop(id);
    id = -1;
}

// The insect's name comes twice in the path: for "fly" it would be `jarpanel/fly/box/feedfly`.
// Null when the food view or the insect's panel is missing.
mv::BaseButton* Vurezado::feedbutton(const std::string& insect) const {
    mv::Node* panel = jarpanelof(foodview_.get(), insect);
    return panel ? panel->get_node_as<mv::BaseButton>("box/feed" + insect) : nullptr;
}

void Vurezado::setstatus(const std::string& key) {
    // The key is kept untranslated, so `status_` doesn't depend on the language shown; only the
    // label is translated.
    status_ = key;
    if (frogstatus_) frogstatus_->set_text(tr("Status:") + " " + tr(key));
}

// The chosen top button of the page wears the chosen tab's plate.
void Vurezado::topmark(bool food) {
    shapestyle(dynamic_cast<mv::Button*>(albumbutton_.get()), !food);
    shapestyle(dynamic_cast<mv::Button*>(foodbutton_.get()), food);
}

// Fills the page for one frog. `vurezadoorigin` tells the way in: true from the book, with a back
// button and no feeding; false from outside it, with the status "frogpanel" and the jars of the
// frog's species. The page is first drawn from the record given and then corrected by what the
// registry knows.
void Vurezado::singlefrogpanel(const FrogRef& frog, bool vurezadoorigin) {
    if (!frog || frog->shapes.empty() || frog->col1.empty() || frog->col2.empty()) {
        // No frog to show: the book goes, and gives the game back as it found it.
        if (has_gamestate() && !frogarium()) {
            // A book opened during the tutorial hands back "game"; any other status returns as it
            // was.
            gamestate().gamestatus = initialstatus == "tutorial" ? "game" : initialstatus;
            gamestate().enableUI();
        }
        if (auto* world = dynamic_cast<WorldFrog*>(sendingfrog.get())) world->frogpanelclosed();
        queue_free();
        return;
    }
    if (!has_gamestate() || !page_) return;
    GameState& gs = gamestate();
    vurezadoopen = vurezadoorigin;
    frogshapesnavigator.isactive = false;
    frogsfilternavigator.isactive = false;
    frogsalbumnavigator.isactive = false;
    gs.closeactionpanel.emit(true);
    // The page works on its own copy, so writing meals to `singlefrog->food` doesn't touch the
    // caller's record.
    singlefrog = copy_frog(*frog);
    set_node_visible(frogmenu_.get(), false);
    ++dashserial_;
    dashboardopen = false;
    set_node_visible(dashboard_.get(), false);
    const bool tamed = singlefrog->tamed();
    if (!vurezadoorigin) {
        gs.gamestatus = "frogpanel";
        if (gs.tutorialON && gs.tutosteps == 6)
            for (int i = 0; i < 8; ++i) gs.inventory.push_back(mv::Array{"flyjar", mv::Dictionary()});
        set_node_visible(back_.get(), false);
        const auto group = frogbook::jargroup(singlefrog->shapes);
        std::vector<mv::Control*> buttons;
        // Walks all insects and not just this species' group, so that panels left visible by the
        // frog before are hidden again.
        for (const std::string& insect : frogbook::insects()) {
            const bool shown = std::find(group.begin(), group.end(), insect) != group.end();
            set_node_visible(jarpanelof(foodview_.get(), insect), shown);
        }
        for (const std::string& insect : group) buttons.push_back(feedbutton(insect));
        foodjars.take(buttons);
        set_node_visible(foodbutton_.get(), !tamed);
    } else {
        set_node_visible(back_.get(), true);
        set_node_visible(foodbutton_.get(), false);
    }
    topmark(false);
    set_node_visible(frogpanel_.get(), false);
    set_node_visible(page_.get(), true);
    set_node_visible(frogimg_.get(), true);
    start(drawpage(singlefrog));
    if (frogtype_) frogtype_->set_text(frogshownname(singlefrog->shapes, singlefrog->col1, singlefrog->col2));
    eatenfood = singlefrog->food;
    updaterecipe();
    updatejarpanels();
    // Starts at "unknown" with both marks hidden and lets the registry raise it; otherwise a page
    // used again would keep the last frog's star or heart.
    setstatus("unknown");
    set_node_visible(heart_.get(), false);
    set_node_visible(star_.get(), false);
    if (checkfrogknown(singlefrog)) {
        setstatus("known");
        // A name outranks taming: a named frog wears the star, one that is only tamed the heart,
        // and both read "tamed".
        if (singlefrog->named()) {
            setstatus("tamed");
            set_node_visible(star_.get(), true);
        } else if (singlefrog->tamed()) {
            setstatus("tamed");
            set_node_visible(heart_.get(), true);
        }
        // The registry may know meals the record given did not.
        if (singlefrog->tamed()) set_node_visible(foodbutton_.get(), false);
        // Drawn a second time because `checkfrogknown` may have added meals to `eatenfood` since
        // the first.
        updaterecipe();
        updatejarpanels();
    }
    checkfrognamed();
    if (gs.joypadon) foodtopmenu.isactive = !tamed && !vurezadoorigin;
}

mv::Task Vurezado::drawpage(FrogRef frog) {
    co_await mv::physics_frames(1);
    // Another frog may have been opened during the wait. Comparing the refs drops the late
    // drawing, so it can't replace the newer frog.
    if (!frogimg_ || !frog || singlefrog != frog) co_return;
    frogimg_->froggen(FrogLook::of(*frog), {270, 270});
}

// More than a test: the first registry entry for the same frog has its meals merged into `thefrog`
// and `eatenfood`. A record with {1,0,0,0} and an entry with {0,1,0,0} give {1,1,0,0}. The const
// covers the ref, not the frog behind it.
bool Vurezado::checkfrogknown(const FrogRef& thefrog) {
    if (!thefrog || !has_gamestate()) return false;
    for (const FrogRef& f : gamestate().knownfrogs)
        if (f && f->same(*thefrog)) {
            // Only ever adds a meal: a page opened on an old copy never undoes one.
            for (size_t i = 0; i < 4; ++i) thefrog->food[i] = thefrog->food[i] || f->food[i];
            // The namespace is needed: the bare name would find this method and call it again
            // without end.
            miravel::checkfrogknown(thefrog);
            eatenfood = thefrog->food;
            return true;
        }
    return false;
}

void Vurezado::checkfrognamed() {
    // The name line and the photo strip come with the frog's photos.
}

void Vurezado::backbutton() {
    // Only a page opened from the book has a menu to go back to.
    if (!vurezadoopen) return;
    play("cancelmenu");
    set_node_visible(frogmenu_.get(), true);
    set_node_visible(back_.get(), false);
    set_node_visible(page_.get(), false);
    rebuild();
    if (has_gamestate() && gamestate().joypadon) {
        // Gives the pad back to the three book navigators that `singlefrogpanel` switched off.
        foodjars.isactive = false;
        frogshapesnavigator.isactive = true;
        frogsfilternavigator.isactive = true;
        frogsalbumnavigator.isactive = true;
    }
}

void Vurezado::foodpanel() {
    GameState& gs = gamestate();
    if (gs.tutorialON && gs.tutosteps == 6) gs.tutounpop.emit();
    // The button's visibility is the permission to feed: it is hidden for a tamed frog and for a
    // page opened from the book. The tutorial signal above goes out either way.
    if (!node_visible(foodbutton_.get())) return;
    play("openmenu");
    set_node_visible(miniAlbum_.get(), false);
    set_node_visible(foodview_.get(), true);
    topmark(true);
    // Counted afresh before the two updates, because `updatejarpanels` shows and tests `foodmax`,
    // not the inventory.
    foodmax = frogbook::countjars(gs.inventory);
    updaterecipe();
    updatejarpanels();
    if (gs.joypadon) {
        foodjars.isactive = true;
        foodjars.focusfirst();
        foodtopmenu.isactive = true;
    }
}

void Vurezado::CloseFoodPanel() {
    play("cancelmenu");
    set_node_visible(miniAlbum_.get(), true);
    set_node_visible(foodview_.get(), false);
    topmark(false);
    // Only the jar navigator goes off; `foodtopmenu` keeps its state.
    if (has_gamestate() && gamestate().joypadon) foodjars.isactive = false;
}

void Vurezado::updaterecipe() {
    if (!singlefrog) return;
    const auto recipe = frogbook::recipeof(singlefrog->shapes);
    for (const char* row : {"%recipebox", "%recipebox2"}) {
        mv::Node* box = get_node(row);
        if (!box) continue;
        // Nodes count from 1 and slots from 0: `3/img` shows slot 2, as a heart once eaten, else
        // as the insect at that place in the recipe.
        for (int i = 1; i <= 4; ++i)
            if (auto* img = box->get_node_as<mv::TextureRect>(std::to_string(i) + "/img"))
                img->set_texture(mv::Texture::load(eatenfood[i - 1] ? "Icons/heart-icon.png"
                                                                    : "Wetlands/Insects/" + recipe[i - 1] + "spot.png"));
    }
}

// Works from `foodmax`, `eatenfood` and the recipe, so it has to run after a change to any of
// them, or the buttons offer meals that can't be given.
void Vurezado::updatejarpanels() {
    if (!singlefrog) return;
    const auto recipe = frogbook::recipeof(singlefrog->shapes);
    for (const std::string& insect : frogbook::insects()) {
        mv::Node* panel = jarpanelof(foodview_.get(), insect);
        if (!panel) continue;
        if (auto* amount = panel->get_node_as<mv::Label>("box/Img/Panel/amount"))
            amount->set_text(std::to_string(foodmax[insect]));
        if (mv::BaseButton* b = feedbutton(insect)) b->set_disabled(!frogbook::canfeed(insect, recipe, eatenfood, foodmax));
    }
    if (feedall_) feedall_->set_disabled(!frogbook::canfeedall(recipe, eatenfood, foodmax));
}

void Vurezado::feedjar(const std::string& insect) {
    if (!singlefrog || !has_gamestate()) return;
    GameState& gs = gamestate();
    if (foodmax[insect] < 1) {
        play("cancelmenu");
        return;
    }
    stopsound(stove_);
    // `laststove_` still holds the id after `stopsound` has reset `stove_` to -1.
    stove_ = laststove_ = play("startstove");
    const auto recipe = frogbook::recipeof(singlefrog->shapes);
    // Found before a jar is spent: with a negative slot the `||` below stops ahead of `spendjar`,
    // so no jar is lost.
    const int slot = frogbook::openslot(insect, recipe, eatenfood);
    // Nothing to eat, or no jar in the inventory after all: the jar stays and the stove stops.
    if (slot < 0 || !frogbook::spendjar(gs.inventory, insectTOjar(insect))) {
        stopsound(stove_);
        if (slot >= 0) {
            // The inventory had no such jar although `foodmax` counted one; the recount brings the
            // numbers and buttons back in step.
            foodmax = frogbook::countjars(gs.inventory);
            updatejarpanels();
        }
        return;
    }
    play("clickmain");
    foodmax[insect] -= 1;
    // Copied before the slot is filled, since `updatefrog` needs both states: feeding slot 2 sets
    // {1,0,0,0} here against {1,0,1,0} after.
    const std::array<bool, 4> before = eatenfood;
    eatenfood[static_cast<size_t>(slot)] = true;
    feedjuice(insect, slot);
    // Has to come before `updatefrog`, which hands `singlefrog` to `panelfeed` and asks it whether
    // the frog is tamed.
    singlefrog->food = eatenfood;
    updaterecipe();
    updatejarpanels();
    updatefrog(before);
    stopsound(stove_);
}

void Vurezado::feedall() {
    if (!singlefrog || !has_gamestate()) return;
    GameState& gs = gamestate();
    const auto recipe = frogbook::recipeof(singlefrog->shapes);
    // Every open slot is fed or none is: the jars on hand must cover them all.
    if (!frogbook::canfeedall(recipe, eatenfood, frogbook::countjars(gs.inventory)) ||
        !frogbook::canfeedall(recipe, eatenfood, foodmax)) {
        play("cancelmenu");
        return;
    }
    stopsound(stove_);
    stove_ = laststove_ = play("startstove");
    const std::array<bool, 4> before = eatenfood;
    for (size_t i = 0; i < 4; ++i) {
        if (eatenfood[i]) continue;
        if (!frogbook::spendjar(gs.inventory, insectTOjar(recipe[i]))) continue;  // counted above: never
        // Each slot spends and counts its own jar: a recipe with the same insect in two open slots
        // takes its count from 2 to 0.
        foodmax[recipe[i]] -= 1;
        eatenfood[i] = true;
        feedjuice(recipe[i], static_cast<int>(i));
    }
    singlefrog->food = eatenfood;
    start(feedallend(stove_));
    // The sound now belongs to `feedallend`, which has its own copy of the id. Clearing this one
    // keeps the next feeding from stopping that sound early.
    stove_ = -1;
    updaterecipe();
    updatejarpanels();
    updatefrog(before);
    checkfrognamed();
}

mv::Task Vurezado::feedallend(int sound) {
    co_await mv::wait(0.2);
    stopsound(sound);
}

void Vurezado::feedjuice(const std::string& insect, int /*recipeslot*/) {
    mv::Node* panel = jarpanelof(foodview_.get(), insect);
    auto* img = panel ? panel->get_node_as<mv::Control>("box/Img") : nullptr;
    if (!img) return;
    start(blinking(mv::Ref<mv::Control>(img)));
}

mv::Task Vurezado::blinking(mv::Ref<mv::Control> img) {
    feeding = true;
    ++blinks_;
    // The id is local because `feedall` can start several blinks at once, and each stops its own
    // sound.
    int sound = play("dragmirror");
    mv::Tween* tw = mv::create_tween(img.get());
    // Four steps of 0.2 make the 0.8 seconds waited below; change one with the other, or the sound
    // and the `feeding` flag no longer end with the fade.
    for (double a : {0.5, 1.0, 0.5, 1.0}) tw->tween_property(img.get(), "modulate", mv::Color(1, 1, 1, a), 0.2);
    co_await mv::wait(0.8);
    // The first blink to end lets the panel close, as the others end with it.
    feeding = false;
    --blinks_;
    stopsound(sound);
}

// Expects the new meals in `singlefrog->food` already and the old ones in `before`. A record
// returned by `panelfeed` becomes the page's frog, so whatever reads `singlefrog` here comes after
// that swap.
void Vurezado::updatefrog(const std::array<bool, 4>& before) {
    const PanelFeedResult r = panelfeed(singlefrog, before, spawner_.get(), frogimg_.get());
    if (r.record) singlefrog = r.record;
    if (auto* frog = dynamic_cast<WorldFrog*>(sendingfrog.get())) frog->checkfrogstatus();
    bredfrog();
    const bool tamed = singlefrog->tamed();
    if (r.what == PanelFeed::NewKnown) setstatus("known");
    if (tamed) {
        setstatus("tamed");
        set_node_visible(singlefrog->named() ? star_.get() : heart_.get(), true);
        set_node_visible(foodbutton_.get(), false);
        // Overrides what `updatejarpanels` has just set, so that a tamed frog can't be fed
        // further.
        for (const std::string& insect : frogbook::insects())
            if (mv::BaseButton* b = feedbutton(insect)) b->set_disabled(true);
        if (feedall_) feedall_->set_disabled(true);
    }
    checkfrognamed();
}

// Rebuilds the breeder's list from the registry instead of adding one frog, so repeated calls
// don't pile up entries. The search drops a ref that the registry lists twice.
void Vurezado::bredfrog() {
    mv::Node* node = get_node("/root/Game/UI/BreederPanel");
    auto* breeder = dynamic_cast<IBreederPanel*>(node);
    if (!breeder) return;
    breeder->tamedfrogs.clear();
    for (const FrogRef& f : gamestate().knownfrogs)
        if (f && f->tamed() &&
            std::find(breeder->tamedfrogs.begin(), breeder->tamedfrogs.end(), f) == breeder->tamedfrogs.end())
            breeder->tamedfrogs.push_back(f);
    start(refreshbreeder());
}

mv::Task Vurezado::refreshbreeder() {
    co_await mv::physics_frames(1);
    // Looked up anew after each wait: the panel may be gone by then, and a pointer kept across the
    // wait would dangle.
    auto* breeder = dynamic_cast<IBreederPanel*>(get_node("/root/Game/UI/BreederPanel"));
    if (!breeder) co_return;
    breeder->applyfilters(breeder->currentfilters[1]);
    co_await mv::physics_frames(1);
    breeder = dynamic_cast<IBreederPanel*>(get_node("/root/Game/UI/BreederPanel"));
    if (breeder) breeder->applyfilters(breeder->currentfilters[2]);
}

void Vurezado::padhints() {}

}  // namespace miravel
