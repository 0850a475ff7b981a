// The home kitchen played in the whole program: the panel made from its scene key and put
// under the HUD as the building does, and hands that press, drag and aim with mouse events
// at the real controls.
#pragma once

#include <string>

#include "engine/core/SceneTree.h"
#include "engine/ui/BaseButton.h"
#include "engine/ui/Label.h"
#include "game/buildings/KitchenPanel.h"
#include "game/buildings/SunRay.h"
#include "tests/game/core/PlayFixture.h"

namespace miravel::test {

class KitchenFixture : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ASSERT_TRUE(settle());
    }

    // As the building opens it: made by its key, added under Game/UI under its root name.
    KitchenPanel* open_kitchen() {
        mv::Node* ui = tree().get_node("Game/UI");
        EXPECT_NE(ui, nullptr);
        if (!ui) return nullptr;
        std::unique_ptr<mv::Node> made = mv::SceneRegistry::make(KitchenPanel::kScene);
        EXPECT_NE(made, nullptr) << "the kitchen's scene is registered";
        if (!made) return nullptr;
        kitchen = dynamic_cast<KitchenPanel*>(ui->add_child(std::move(made)));
        run_for(0.5);  // the book opens
        return kitchen;
    }
    template <class T = mv::Control>
    T* part(const std::string& name) const {
        return kitchen ? kitchen->get_node_as<T>("%" + name) : nullptr;
    }
    int quantity_shown() const {
        auto* l = part<mv::Label>("RecipePanel/Margins/Recipe/Quantities/amount");
        return l ? std::stoi(l->get_text()) : -1;
    }
    mv::Vector2 centre(const std::string& name) const {
        auto* c = part(name);
        EXPECT_NE(c, nullptr) << name;
        return c ? c->get_screen_rect().center() : mv::Vector2{};
    }

    // An ingredient carried from its shelf place into the pot.
    void carry(const std::string& material) { drag(centre("ingredientshelf/" + material + "/img"), centre("CookingPos")); }
    // Chooses recipe `index` (browsing right) and `quantity`, then confirms.
    void choose(int index, int quantity) {
        for (int i = 0; i < index; ++i) {
            press(part("reciperight"));
            run_for(0.1);
        }
        while (quantity_shown() > quantity) press(part("minus"));
        ASSERT_EQ(quantity_shown(), quantity);
        press(part("cook"));
        run_for(0.6);  // the book closes, the shelf invites
        ASSERT_TRUE(kitchen->recipe_chosen);
    }
    // The mirror dragged by its glass until its value is about `value`.
    void aim(const std::string& mirror, double value) {
        auto* rail = part<MirrorSlider>(mirror);
        ASSERT_NE(rail, nullptr);
        const mv::Rect2 r = rail->get_screen_rect();
        const double k = r.size.y / rail->get_size().y;
        const mv::Vector2 glass = part(mirror + "/mirror")->get_screen_rect().center();
        const double y = r.position.y + (MirrorSlider::kMirrorHeight / 2.0 + rail->mirror_y_for(value)) * k;
        drag(glass, {glass.x, y});
    }
    // Mirror heights that carry the ray to the pot for the angle this run drew.
    static std::pair<double, double> aim_for(int sundirection) {
        return sundirection < 5 ? std::pair{80.0, 5.0} : std::pair{80.0, 40.0};
    }

    KitchenPanel* kitchen = nullptr;
};

}  // namespace miravel::test
