/*
 * Registers the achievement card's scene and fills it in for one achievement. The scene builds
 * four children with unique names, and setrow later finds them by those same names, so a rename
 * has to happen in both places. setname finds the row, reads from the gamestate whether it is won,
 * and passes both to setrow, which does the visible work.
 */
#include "game/zones/AchievementCard.h"

#include "engine/core/SceneBuilder.h"
#include "engine/io/Translation.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureRect.h"
#include "game/core/GameState.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace st = story_style;

AchievementCard::AchievementCard(std::string name) : mv::Control(std::move(name)) {}

// Each child is checked on its own, so a missing one is skipped while the others and done_ are
// still updated.
void AchievementCard::setrow(const AchievementRow& row, bool done) {
    done_ = done;
    if (auto* card = get_node_as<mv::TextureRect>("%Card")) card->set_texture(mv::Texture::load(achievement_card(row)));
    if (auto* icon = get_node_as<mv::TextureRect>("%Icon"))
        icon->set_texture(mv::Texture::load(achievement_icon(row, done ? "done" : "todo")));
    if (auto* title = get_node_as<mv::Label>("%Title")) {
        // The texts are looked up once, during this call, so after a change of language the row
        // has to be set again.
        title->set_text(mv::translations().tr(row.name + "-title"));
        title->set_font_color(done ? st::kInk : st::darker(st::kEdge, 0.35));
    }
    if (auto* desc = get_node_as<mv::Label>("%Desc")) desc->set_text(mv::translations().tr(row.name + "-desc"));
}

bool AchievementCard::setname(const std::string& name) {
    const AchievementRow* row = find_achievement_row(name);
    // An unknown name leaves the card as it was.
    if (!row) return false;
    // Without a gamestate the && stops before the list is read, and the card shows as not won.
    setrow(*row, has_gamestate() && mv::array_has(gamestate().steamachievements, mv::Variant(name)));
    return true;
}

void AchievementCard::register_scene() {
    using namespace mv;
    // The inner lambda captures by value because it runs after this one has returned and its
    // parameters are gone.
    auto text = [](double y, double h, int size, bool bold) {
        return [=](Label& l) {
            // setrow hands over text that is already translated.
            l.set_translate(false);
            l.set_position({14, y});
            l.set_size({kWidth - 28, h});
            l.set_font_size(size);
            l.set_bold(bold);
            l.set_font_color(st::kInk);
            l.set_autowrap(true);
            l.set_h_align(TextAlign::Center);
            // The title hangs at the bottom of its box (104 to 146) and the description starts at
            // the top of its own (148), so a one-line title still sits right above its
            // description.
            l.set_v_align(bold ? VAlign::Bottom : VAlign::Top);
            l.set_mouse_filter(MouseFilter::Ignore);
        };
    };
    SceneRegistry::add(
        "Homezone/Managerhut/achievementcard",
        node<AchievementCard>("AchievementCard")
            .set([](AchievementCard& c) {
                c.set_size({kWidth, kHeight});
                c.set_custom_minimum_size({kWidth, kHeight});
                c.set_mouse_filter(MouseFilter::Pass);
            })
            .children(node<TextureRect>("Card").unique().set([](TextureRect& t) {
                          t.set_size({kWidth, kHeight});
                          t.set_expand(true);
                          t.set_mouse_filter(MouseFilter::Ignore);
                      }),
                      node<TextureRect>("Icon").unique().set([](TextureRect& t) {
                          // Centred: (180 - 96) / 2 leaves 42 on either side.
                          t.set_position({(kWidth - 96) / 2, 8});
                          t.set_size({96, 96});
                          t.set_expand(true);
                          t.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                          t.set_mouse_filter(MouseFilter::Ignore);
                      }),
                      node<Label>("Title").unique().set(text(104, 42, 16, true)),
                      node<Label>("Desc").unique().set(text(148, 52, 14, false))));
}

}  // namespace miravel
