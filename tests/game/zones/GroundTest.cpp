// The ground of the home zone: brown spots under water, the blocker that keeps them away, the
// grass clumps' bloom, and the nettle weeds growing, giving way and being picked.
#include <gtest/gtest.h>

#include "engine/physics/CollisionShape2D.h"
#include "game/zones/Ground.h"
#include "game/zones/Weed.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

// Drives the brown spots, grass clumps and nettle weeds of a running wetland, then checks what is
// visible, recorded or freed after a stretch of game time. The helpers look the spots up in the
// scene tree on each call, so a fresh list follows the grid as it stands, while a kept list
// follows the same spots through later steps. The waits carry the meaning: they are chosen to land
// just before or just after a delay or a fade ends. The weed tests share the game state's record
// list, so they clear or replace it before they count.
class Ground : public WetlandFixture {
protected:
    // The brown spots of the first home grid.
    std::vector<Brownspot*> spots() const {
        std::vector<Brownspot*> out;
        // front() needs at least one grid, so after the grid list is cleared this may run only
        // once new grids are made.
        auto* grid = dynamic_cast<GridSystem*>(gamestate().wetlandgrids.front().get());
        // Without a grid or its layer the list comes back empty. Callers assert that theirs is
        // not, since comparing 0 shown with 0 spots would pass.
        if (mv::Node* layer = grid ? grid->get_node("Brownspots") : nullptr)
            for (mv::Node* n : layer->get_children())
                if (auto* s = dynamic_cast<Brownspot*>(n)) out.push_back(s);
        return out;
    }
    // The spots whose patch overlaps `pond`'s own area.
    std::vector<Brownspot*> under(WetlandObject* pond) const {
        std::vector<Brownspot*> out;
        // The overlap is taken at the pond's present position, so the result is a snapshot that
        // does not change when the pond moves.
        for (Brownspot* s : spots())
            if (s->shapes_overlap(*pond)) out.push_back(s);
        return out;
    }
    static int shown(const std::vector<Brownspot*>& list) {
        int n = 0;
        // Reads the spot's own flag: under a hidden layer a spot can still count as shown.
        for (Brownspot* s : list) n += s->is_visible() ? 1 : 0;
        return n;
    }
    // Position and zone are set before the weed enters the tree, so they are in place when it
    // starts. The wetland then owns it, and the returned pointer is good only until the weed is
    // freed.
    Weed* grow(mv::Vector2 at) {
        auto made = mv::SceneRegistry::make(Weed::scenekey);
        auto* weed = dynamic_cast<Weed*>(made.get());
        if (!weed) return nullptr;
        weed->set_position(at);
        weed->zone = "home";
        wetland->add_child(std::move(made));
        return weed;
    }
};

}  // namespace

TEST_F(Ground, BrownSpotsHideUnderAWateredPondAndComeBackWhenItGoes) {
    run_for(1.0);
    ASSERT_FALSE(spots().empty()) << "the grid lays its spots";
    EXPECT_EQ(shown(spots()), static_cast<int>(spots().size())) << "dry ground everywhere at first";

    auto* pond = dynamic_cast<WetlandObject*>(load("pond5", lattice(44, 2)));
    ASSERT_NE(pond, nullptr);
    const auto covered = under(pond);
    ASSERT_FALSE(covered.empty());
    run_for(0.3);
    pond->checkbrownspots();  // as its next water step does
    // The lead of 0.2 s, the whole fade, and 0.1 s to spare.
    run_for(0.2 + Brownspot::fadetime + 0.1);
    EXPECT_EQ(shown(covered), 0) << "hidden under the water";
    EXPECT_GT(shown(spots()), 0) << "the rest stay dry";

    // Tested again while hidden: the fade-out plays again and the spot stays hidden.
    for (Brownspot* s : covered) s->checkwaterpresence();
    // 0.25 s is past the 0.2 s lead but still inside the fade. With one more fadetime the total
    // passes the fade's end by 0.05 s.
    run_for(0.25);
    EXPECT_TRUE(covered.front()->fading);
    run_for(Brownspot::fadetime);
    EXPECT_EQ(shown(covered), 0);

    // Picked up, the pond leaves the spots hidden until the check after it is set down elsewhere.
    pond->objectselected();
    pond->set_position(lattice(40, -5));
    run_for(1.0);
    EXPECT_EQ(shown(covered), 0) << "no check has run yet";
    pond->manualplace();
    run_for(0.2 + Brownspot::fadetime + 0.3);
    int back = 0;
    // A spot that the pond still overlaps in its new place is left out, as it has reason to stay
    // hidden.
    for (Brownspot* s : covered)
        if (!s->shapes_overlap(*pond)) back += s->is_visible() ? 1 : 0;
    EXPECT_GT(back, 0) << "the uncovered spots fade back in";
    // A spot is already visible while it fades in, so only its alpha shows that the fade has
    // finished.
    for (Brownspot* s : covered)
        if (s->is_visible()) EXPECT_NEAR(s->get_modulate().a, 1.0, 1e-6);
}

TEST_F(Ground, ABlockerKeepsItsSpotsHiddenAndAHiddenLayerIsLeftAlone) {
    // A blocker over the grid's first cells, as a zone scene places one, before the grid is made.
    gamestate().wetlandgrids.clear();
    // queue_free puts the removal off, so the children can be walked safely here, and the frame
    // after it clears the old grid before the new one is laid.
    for (mv::Node* c : bg->get_children()) c->queue_free();
    frames(1);
    auto* blocker = bg->add_child(std::make_unique<BrownspotBlocker>());
    blocker->add_to_group("water");
    blocker->set_monitoring(false);
    blocker->create_child<mv::CollisionShape2D>("shape", mv::Shape2D::rectangle({400, 200}))->set_position(lattice(40, -4));
    GridSystem::makezonegrids(bg, "home");
    frames(2);
    std::vector<Brownspot*> blocked;
    for (Brownspot* s : spots())
        if (s->shapes_overlap(*blocker)) blocked.push_back(s);
    ASSERT_FALSE(blocked.empty());
    // 0.7 s stays short of the 0.8 s delay, and the further 0.2 s brings it to 0.9 s, just past.
    run_for(0.7);
    EXPECT_EQ(shown(blocked), static_cast<int>(blocked.size())) << "not before its 0.8 s";
    run_for(0.2);
    EXPECT_EQ(shown(blocked), 0);
    EXPECT_EQ(blocked.front()->get_node_as<mv::CanvasItem>("SpotTexture")->get_modulate().a, 0.0);
    for (Brownspot* s : blocked) s->checkwaterpresence();
    run_for(2.0);
    EXPECT_EQ(shown(blocked), 0) << "never again";

    // While a grid's layer is hidden (being built), a check does nothing.
    auto* layer = dynamic_cast<mv::CanvasItem*>(blocked.front()->get_parent());
    layer->hide();
    Brownspot* other = nullptr;
    // Hiding the layer leaves the spots' own flags alone, so one outside the blocker is still
    // found here.
    for (Brownspot* s : spots())
        if (s->is_visible()) other = s;
    ASSERT_NE(other, nullptr);
    // Hidden by hand on dry ground, the spot would fade in if the check ran, so staying hidden
    // shows that it did not.
    other->hide();
    other->checkwaterpresence();
    run_for(1.5);
    EXPECT_FALSE(other->is_visible()) << "left as it was";
    EXPECT_FALSE(other->fading);
}

TEST_F(Ground, ClumpsBloomFromAScoreOfTwentyAndOnTheStorysSignal) {
    struct Case {
        int score;
        bool blooms;
    } cases[] = {{19, false}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The score has to be set before the clumps are added, because their flowers are counted
        // right after, with no frame in between.
        gamestate().bioscore = c.score;
        auto* clumps = dynamic_cast<Grassclumps*>(wetland->add_child(mv::SceneRegistry::make("Nature/grassclumps")));
        ASSERT_NE(clumps, nullptr);
        int layers = 0, bare = 0, mirroredbare = 0;
        for (mv::Node* clump : clumps->get_children()) {
            // A clump with three children, for example, has its picture and two flower layers, so
            // n is 2; a bare one gives 0.
            const int n = static_cast<int>(clump->get_child_count()) - 1;  // past its own picture
            layers += n;
            if (n == 0) {
                ++bare;
                if (dynamic_cast<mv::Node2D*>(clump)->get_scale().x < 0) ++mirroredbare;
            }
            for (mv::Node* f : clump->get_children()) {
                auto* s = dynamic_cast<mv::Sprite*>(f);
                if (!s || f->name() == "clump") continue;
                const char kind = Grassclumps::kindof(clump->name());
                const int layer = f->name() == "flowers1" ? 1 : 0;
                ASSERT_TRUE(s->get_texture());
                EXPECT_EQ(s->get_texture()->path(), Grassclumps::maskpicture(kind, layer));
                bool known = false;
                for (int i = 0; i < 3; ++i) known |= s->get_modulate() == mv::Color::from_hex(Grassclumps::colours(kind, layer)[i]);
                EXPECT_TRUE(known) << "one of the kind's three colours";
            }
        }
        EXPECT_EQ(layers > 0, c.blooms);
        EXPECT_EQ(mirroredbare, 0) << "only a clump with flowers is mirrored";
        // The story's signal adds flowers, never takes any.
        gamestate().wetlandflowers.emit();
        int after = 0;
        for (mv::Node* clump : clumps->get_children()) after += static_cast<int>(clump->get_child_count()) - 1;
        EXPECT_GT(after, layers);
        // The old clumps must be gone before the next case, or the signal would reach them as
        // well.
        clumps->queue_free();
        frames(1);
    }
}

TEST_F(Ground, AWeedRecordsItselfOnceGrownAndOnePickGivesOneNettle) {
    GameState& gs = gamestate();
    gs.weeds.clear();
    gs.storage["nettle"] = 150;  // the storage limit does not stop a pick
    Weed* weed = grow(lattice(45, 3));
    ASSERT_NE(weed, nullptr);
    // The record must appear between 0.4 s and 0.6 s.
    run_for(0.4);
    EXPECT_TRUE(gs.weeds.empty()) << "growing";
    run_for(0.2);
    ASSERT_EQ(gs.weeds.size(), 1u);
    EXPECT_EQ(gs.weeds[0]["type"].as_string(), "weeds");
    EXPECT_EQ(gs.weeds[0]["ID"].as_string(), weed->ID);
    EXPECT_EQ(gs.weeds[0]["position"].as_vector2(), lattice(45, 3));
    EXPECT_EQ(gs.weeds[0]["objdata"]["flip"].as_bool(), weed->mirrored());

    // The reference turns false once the weed is freed, while the plain pointer would dangle.
    mv::Ref<Weed> ref(weed);
    weed->objectselected();
    weed->objectselected();  // a second click during the pick is lost
    EXPECT_EQ(gs.storage["nettle"].as_int(), 151);
    EXPECT_TRUE(gs.weeds.empty()) << "its record goes with the pick";
    // 0.6 s falls inside the 0.7 s fade, and 0.8 s after it.
    run_for(0.6);
    EXPECT_TRUE(ref) << "still fading";
    run_for(0.2);
    EXPECT_FALSE(ref) << "freed after 0.7 s";
    EXPECT_EQ(gs.storage["nettle"].as_int(), 151);
}

TEST_F(Ground, AWeedGivesWayToPlacedThingsButNotToCarriedOnesOrWeeds) {
    GameState& gs = gamestate();
    gs.weeds.clear();
    load("pond5", lattice(44, 2));
    auto* carried = carry("pond3", lattice(40, -4));
    ASSERT_NE(carried, nullptr);
    struct Case {
        mv::Vector2 at;
        bool stays;
        const char* why;
    } cases[] = {
        {lattice(44, 2) + mv::Vector2(0, -40), false, "on a placed pond"},
        {lattice(40, -4) + mv::Vector2(0, -20), true, "under a carried pond"},
        {lattice(47, 5), true, "on open ground"},
    };
    std::vector<mv::Ref<Weed>> weeds;
    for (const Case& c : cases) weeds.emplace_back(grow(c.at));
    // Only 4 units from the weed on open ground, so the two overlap.
    Weed* onweed = grow(lattice(47, 5) + mv::Vector2(4, 0));
    run_for(0.7);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(static_cast<bool>(weeds[i]), cases[i].stays) << cases[i].why;
    EXPECT_NE(onweed, nullptr);
    // Four weeds were grown and one gave way. The count of three also shows that the weed on top
    // of another stayed.
    EXPECT_EQ(gs.weeds.size(), 3u) << "the one that gave way left no record";
}

TEST_F(Ground, ReloadedWeedsTakeOverTheirRecordsAndKeepTheCount) {
    GameState& gs = gamestate();
    gs.weeds = mv::Array{mv::Dictionary{{"type", "weeds"}, {"position", lattice(46, 4)}, {"ID", "weed0"}, {"objdata", mv::Dictionary{{"state", ""}, {"flip", false}}}},
                         mv::Dictionary{{"type", "weeds"}, {"position", lattice(48, -2)}, {"ID", "weed1"}, {"objdata", mv::Dictionary{{"state", ""}, {"flip", true}}}}};
    // Spawned with the position, identifier and data of the record already listed. Adding a record
    // instead of taking it over would leave four.
    gs.spawn("weeds", lattice(46, 4), "weed0", gs.weeds[0]["objdata"].dict());
    gs.spawn("weeds", lattice(48, -2), "weed1", gs.weeds[1]["objdata"].dict());
    run_for(1.0);
    ASSERT_EQ(gs.weeds.size(), 2u) << "the same weeds, each listed once";
    EXPECT_EQ(gs.weeds[0]["position"].as_vector2(), lattice(46, 4));
    EXPECT_EQ(gs.weeds[1]["position"].as_vector2(), lattice(48, -2));
    // rfind from position 0 returns 0 only if the text begins with "weed", so neither old
    // identifier may remain.
    for (const mv::Variant& r : gs.weeds) EXPECT_NE(r["ID"].as_string().rfind("weed", 0), 0u) << "each with a new identifier";
}
