// The frog book in the whole program, headless: the game at home, a save's frogs, the book
// opened by the HUD's frog button or by a frog of the world, and what its grid and page show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "game/core/GameState.h"
#include "game/frogs/Vurezado.h"
#include "game/hud/Popupsign.h"
#include "game/frogs/WorldFrog.h"
#include "game/zones/WetlandObject.h"
#include "tests/game/PlayerHands.h"
#include "tests/game/core/PlayFixture.h"

namespace miravel::test {

class FrogBookFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_TRUE(settle()) << "the home zone";
    }

    // The save's frogs: `known` per species in colour order (body colours first, then
    // pattern), the first `tamed` of each with all four meals.
    static void savefrogs(const std::vector<std::tuple<std::string, int, int>>& species) {
        GameState& gs = gamestate();
        std::vector<std::string> colours;
        for (const auto& [id, hex] : gs.frogcolors) colours.push_back(id);
        for (const auto& [s, known, tamed] : species)
            for (int i = 0; i < known; ++i) {
                std::array<bool, 4> food{};
                if (i < tamed) food = {true, true, true, true};
                gs.knownfrogs.push_back(make_frog(s, colours[static_cast<size_t>(i % 8)],
                                                  colours[static_cast<size_t>(i / 8 % 8)], food));
            }
        gs.fillvurezado();
    }
    // Jars of these insects added to the inventory.
    static void givejars(const std::vector<std::string>& insects) {
        for (const std::string& i : insects)
            gamestate().inventory.push_back(mv::Array{gamestate().insectjars[i].as_string(), mv::Dictionary()});
    }
    static int jars(const std::string& insect) {
        const std::string jar = gamestate().insectjars[insect].as_string();
        int n = 0;
        for (const Variant& e : gamestate().inventory)
            if (e[0].as_string() == jar) ++n;
        return n;
    }

    Vurezado* book() { return tree().get_node_as<Vurezado>("Game/UI/Vurezado"); }
    template <class T = mv::Control>
    T* in_book(const std::string& path) {
        Vurezado* b = book();
        return b ? b->get_node_as<T>(path) : nullptr;
    }
    mv::Control* tab(const std::string& name) { return in_book("Panel/FrogMenu/Margins/VBox/But-" + name); }
    mv::Control* swab(const std::string& name) { return in_book("%Colorfilter/" + name); }
    std::string text(const std::string& path) {
        auto* l = in_book<mv::Label>(path);
        return l ? l->get_displayed_text() : "<no " + path + ">";
    }

    // The HUD's frog button, then the dashboard's cards filled in.
    void openbook() {
        hands.press("%FrogButton");
        ASSERT_NE(book(), nullptr) << "the frog button opens the book";
        ASSERT_TRUE(run_until([this] { return book()->part("%Dashboard")->is_visible(); }, 2.0)) << "the dashboard";
        run_for(0.3);
    }
    // Until the grid build has run through and its cells have grown.
    void gridbuilt() {
        ASSERT_TRUE(run_until([this] { return book() && !book()->updatingfrogs; }, 4.0)) << "the grid is built";
        run_for(0.3);
    }
    struct Cells {
        int frogs = 0, placeholders = 0, hearts = 0, stars = 0;
    };
    Cells cells() {
        Cells c;
        Vurezado* b = book();
        for (int i = 0; b && i < b->pagesize(); ++i) {
            FrogPanel* cell = b->cell(i);
            if (cell->is_disabled()) ++c.placeholders;
            else ++c.frogs;
            if (cell->get_node_as<mv::CanvasItem>("hbox/heart")->is_visible()) ++c.hearts;
            if (cell->get_node_as<mv::CanvasItem>("hbox/star")->is_visible()) ++c.stars;
        }
        return c;
    }
    // Until the close has faded the book out and freed it.
    void closebook() {
        hands.press(in_book("%CloseButton"));
        ASSERT_TRUE(run_until([this] { return book() == nullptr; }, 2.0)) << "the book closes";
        run_for(0.1);
    }

    // The sign a meal sent, read and clicked away as the player does once it has been up a
    // second; its first line, "" when no sign shows.
    std::string dismisssign() {
        auto* sign = tree().get_node_as<Popupsign>("Game/UI/popupsign");
        if (!sign) return "";
        auto* line = sign->get_node_as<mv::Label>("%Message1");
        const std::string first = line ? line->get_displayed_text() : "?";
        mv::Ref<Popupsign> alive(sign);
        run_until([&] { return !alive || alive->shown_for() > 1.1; }, 2.0);
        if (auto* c = alive ? alive->get_node_as<mv::Control>("Center") : nullptr) click(c->get_screen_rect().center());
        run_for(0.2);
        EXPECT_FALSE(alive) << "the sign closes";
        return first;
    }

    // ---- a frog of the world: a pond laid out at home, the ticker bringing a frog to it
    WetlandObject* pond() {
        if (mv::Node* layer = tree().get_node("Game/Level/YSort/Wetland"))
            for (mv::Node* c : layer->get_children())
                if (auto* w = dynamic_cast<WetlandObject*>(c); w && w->is_pond()) return w;
        return nullptr;
    }
    WorldFrog* worldfrog() {
        WetlandObject* p = pond();
        return p ? p->get_node_as<WorldFrog>("Frog") : nullptr;
    }
    void frogcomes() {
        GameState& gs = gamestate();
        gs.dayingame = 2;  // ponds take frogs from the second day
        gs.homeobj.push_back(Dictionary{{"type", "pond1"}, {"position", Vector2(2040, 1260)}, {"ID", "H0"},
                                        {"objdata", Dictionary{{"state", "placed"}, {"flip", false}}}});
        gs.gohomezone.emit();
        ASSERT_TRUE(settle()) << "the zone again, with the pond";
        run_for(0.5);
        ASSERT_NE(pond(), nullptr);
        gs.cameramove.emit(CameraMove::to(pond()->get_global_position()));
        run_for(0.8);
        ASSERT_TRUE(run_until_undrawn([&] { return !gs.frogsonscreen.empty(); }, 60.0)) << "no frog came";
        run_for(1.5);  // faded in
    }
    // A short click on the frog, as the player opens its page.
    void clickfrog() {
        WorldFrog* f = worldfrog();
        ASSERT_NE(f, nullptr);
        click(screen(f->get_global_position() + Vector2(0, -22)));
        ASSERT_TRUE(run_until([this] { return book() && book()->pageshown(); }, 2.0)) << "the frog's page";
        run_for(0.6);  // faded in
    }

    PlayerHands hands{[this] { frames(1); }, [this] { return tree().root(); },
                      [this] { return mv::Vector2(app->renderer()->width(), app->renderer()->height()); }};
};

}  // namespace miravel::test
