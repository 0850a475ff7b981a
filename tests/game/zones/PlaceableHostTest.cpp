// What a placed object offers the rest of the game: the frog seat of a pond, the editor's
// drag component and menu once their scenes exist, the info panel, the fly-in and the walk.
#include "game/app/App.h"
#include <gtest/gtest.h>

#include "engine/core/Timer.h"
#include "tests/game/zones/WetlandFixture.h"

using namespace miravel;
using namespace miravel::test;

namespace {

std::vector<std::string> g_heard;

class FakeFrog : public mv::Node2D, public IFrog {
public:
    // The child names matter, since cases look them up by path. The root and its sprite are both
    // called "Frog", so "Frog" asked of the pond gives this node and "Frog" asked of this node
    // gives the sprite.
    FakeFrog() : mv::Node2D("Frog") {
        create_child<mv::Sprite>("Frog");
        create_child<mv::Node2D>("Editorfrog")->hide();
        create_child<mv::Timer>("Frogtimer");
    }
    // Frees the seat on the parent, so a case sees the departure both in `frogthere` and in the
    // log.
    void Frogtimer_timeout() override {
        if (auto* host = dynamic_cast<IFrogHost*>(get_parent())) host->frogthere = false;
        g_heard.push_back("frog leaves");
    }
    void flipfrog(bool) override { g_heard.push_back("frog turned"); }
    bool frogspawn() override { return false; }
    void checkinsectjar() override {
        // The parent must be a frog host, as the cast is not checked. The jar is logged before
        // eatinsect() because eating empties `insectjar`.
        auto* host = dynamic_cast<IFrogHost*>(get_parent());
        g_heard.push_back("frog checks " + host->insectjar);
        // Only "flyjar" is eaten here; other jars are looked at and left, which gives the cases
        // both outcomes.
        if (host->insectjar == "flyjar") host->eatinsect();
    }
};

class FakeMenu : public mv::Node2D, public IObjectMenu {
public:
    FakeMenu() : mv::Node2D("objectmenu") {
        for (const char* b : {"DropButton", "DelButton", "MoveButton", "TurnButton", "WalkButton"})
            create_child<mv::Sprite>(b);
    }
    bool placeable = false;
    void _on_DelButton_pressed() override { g_heard.push_back("deleted"); }
    // Adds `placeable` by name on top of the Node2D properties, so the flag can be reached without
    // knowing this class. The table is built on the first call and shared afterwards.
    static const Properties& class_properties() {
        static const Properties table = Properties::declare<FakeMenu>("FakeMenu", mv::Node2D::class_properties())
                                            .add("placeable", &FakeMenu::placeable);
        return table;
    }
    const Properties& properties() const override { return class_properties(); }
};

class FakeInfo : public mv::Node, public IObjectInfo {
public:
    FakeInfo() : mv::Node("Objectinfo") {}
    // Puts all arguments in one line of text. The timer is cut to a whole number, so type
    // "pandan", node "plant", timer 7 and ripe 22 become "info pandan plant 7 22".
    void setinfo(const std::string& type, mv::Node* object, double timer, int64_t ripe) override {
        g_heard.push_back("info " + type + " " + object->name() + " " + std::to_string(static_cast<int>(timer)) +
                          " " + std::to_string(ripe));
    }
};

class Hosts : public WetlandFixture {
protected:
    // Each case starts without the frog and editor scenes, and puts its stand-ins in their place.
    static void remove_parts() {
        for (const char* key : {"Frogs/frog", "Objects/objectmover", "Objects/objectmenu", "Objects/objectinfo"})
            mv::SceneRegistry::remove(key);
    }
    void SetUp() override {
        WetlandFixture::SetUp();
        // Must follow the base SetUp, which registers the game's scenes; removed any earlier, they
        // would be back.
        remove_parts();
        g_heard.clear();
    }
    void TearDown() override {
        remove_parts();
        register_game_scenes();  // the game's own editor scenes for the cases after these
        WetlandFixture::TearDown();
    }
    // Each factory makes a new node per call, so two objects never share a frog or a menu. A case
    // calls this before it loads or carries anything, because the parts are fetched while the
    // object settles in.
    static void editor_scenes() {
        mv::SceneRegistry::add("Frogs/frog", [] { return std::make_unique<FakeFrog>(); });
        mv::SceneRegistry::add("Objects/objectmover", [] { return std::make_unique<mv::Node>("Mover"); });
        mv::SceneRegistry::add("Objects/objectmenu", [] { return std::make_unique<FakeMenu>(); });
        mv::SceneRegistry::add("Objects/objectinfo", [] { return std::make_unique<FakeInfo>(); });
    }
};

}  // namespace

TEST_F(Hosts, APondIsAFrogHostThatSendsItsFrogAwayWhenPickedUp) {
    editor_scenes();
    auto* pond = dynamic_cast<WetlandObject*>(load("pond5", lattice(42, 2)));
    ASSERT_TRUE(pond);
    auto* frog = dynamic_cast<FakeFrog*>(pond->get_node("Frog"));
    ASSERT_NE(frog, nullptr) << "the frog's own scene once it is registered";
    EXPECT_EQ(g_heard, std::vector<std::string>{"frog turned"}) << "setdata turns the pond as its record says";
    g_heard.clear();
    EXPECT_TRUE(pond->is_in_group("frogfurniture"));
    // The frog is present but hidden, and its sprite is fully transparent as well.
    EXPECT_FALSE(frog->is_visible());
    EXPECT_EQ(frog->get_node_as<mv::CanvasItem>("Frog")->get_modulate().a, 0.0);
    EXPECT_EQ(pond->insectjar, "") << "a pond holds no jar";

    gamestate().editoron = true;
    pond->editorfrog();
    EXPECT_TRUE(frog->get_node_as<mv::CanvasItem>("Editorfrog")->is_visible());
    gamestate().editoron = false;
    pond->editorfrog();
    EXPECT_FALSE(frog->get_node_as<mv::CanvasItem>("Editorfrog")->is_visible());

    // Seated by hand, so that picking up the pond has a frog to send away. The pick-up logs "frog
    // leaves" and setflip() logs "frog turned", in that order.
    pond->frogthere = true;
    pond->objectselected();
    EXPECT_FALSE(pond->frogthere);
    pond->flipped = true;
    pond->setflip();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"frog leaves", "frog turned"}));
}

TEST_F(Hosts, AJarOnAPondIsCheckedByTheFrogThatStaysAndEatenOnce) {
    editor_scenes();
    auto* pond = dynamic_cast<WetlandObject*>(load("pond5", lattice(42, 2)));
    ASSERT_TRUE(pond);
    g_heard.clear();
    // The time left on this timer decides whether the frog looks at a jar, so the case restarts it
    // before each one.
    auto* stay = pond->get_node_as<mv::Timer>("Frog/Frogtimer");
    stay->start(5.0);  // a frog sits there
    ASSERT_TRUE(pond->placeinsect("flyjar"));
    EXPECT_FALSE(pond->placeinsect("beetlejar")) << "one jar at a time";
    EXPECT_EQ(pond->insectjar, "flyjar");
    ASSERT_NE(pond->get_node("insectjar"), nullptr);
    // The two waits bracket the check: nothing at 0.9 s after the jar is set down, done by 1.1 s.
    run_for(0.9);
    EXPECT_TRUE(g_heard.empty());
    run_for(0.2);
    EXPECT_EQ(g_heard, std::vector<std::string>{"frog checks flyjar"});
    EXPECT_EQ(pond->insectjar, "") << "eaten";
    EXPECT_EQ(pond->get_node("insectjar"), nullptr) << "its picture fades out apart";
    // The eaten jar's picture and its stars may linger under other names, but both must be gone
    // after this wait.
    run_for(1.1);
    EXPECT_EQ(pond->get_node("eatenjar"), nullptr);
    EXPECT_EQ(pond->get_node("starsVFX"), nullptr);

    // A frog about to leave does not look; a jar it does not eat stays on the seat.
    g_heard.clear();
    // With 2 s left at the start, about 1 s remains when the jar would be checked, and the frog
    // ignores it. Started at 5 s, about 4 s remain and it looks.
    stay->start(2.0);
    ASSERT_TRUE(pond->placeinsect("cicadajar"));
    run_for(1.1);
    EXPECT_TRUE(g_heard.empty());
    EXPECT_EQ(pond->insectjar, "cicadajar");
    // Emptied by hand, since a seat that still holds a jar refuses the next one.
    pond->insectjar.clear();
    stay->start(5.0);
    ASSERT_TRUE(pond->placeinsect("beetlejar"));
    run_for(1.1);
    EXPECT_EQ(g_heard, std::vector<std::string>{"frog checks beetlejar"});
    EXPECT_EQ(pond->insectjar, "beetlejar");
}

TEST_F(Hosts, WithoutTheFrogsSceneAPondKeepsASeatWithItsParts) {
    auto* pond = load("pond1", lattice(42, 2));
    ASSERT_TRUE(pond);
    // These are the same paths FakeFrog provides, so lookups by path work with or without the
    // frog's scene.
    for (const char* part : {"Frog", "Frog/Frog", "Frog/Editorfrog", "Frog/Frogtimer"})
        EXPECT_NE(pond->get_node(part), nullptr) << part;
    EXPECT_EQ(pond->get_node("Menu")->get_child_count(), 0u) << "an empty menu holder until the editor's menu exists";
    EXPECT_EQ(pond->get_node("objectmover"), nullptr);
    dynamic_cast<WetlandObject*>(pond)->openinfo();  // nothing to open yet: no crash, nothing added
    EXPECT_EQ(ui->get_child_count(), 0u);
}

TEST_F(Hosts, TheEditorsPartsArriveByTheirSceneKeys) {
    editor_scenes();
    auto* plant = carry("pandan", lattice(44, 2));
    ASSERT_TRUE(plant);
    ASSERT_NE(plant->get_node("objectmover"), nullptr) << "added one physics frame after entering";
    EXPECT_EQ(plant->mover.get(), plant->get_node("objectmover"));
    auto* menu = dynamic_cast<FakeMenu*>(plant->get_node("Menu/Menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->placeable) << "the menu hears the placement test";
    EXPECT_EQ(menu->get_node_as<mv::CanvasItem>("DropButton")->get_modulate(), mv::Color(0.6, 1, 0.6, 1));
    // Column 20 lies outside the first grid's columns 38 to 49, so the test has to refuse it and
    // the button turns from green to grey.
    plant->set_position(lattice(20, 0));
    frames(2);
    plant->checkoverlaps();
    EXPECT_FALSE(menu->placeable);
    EXPECT_EQ(menu->get_node_as<mv::CanvasItem>("DropButton")->get_modulate(), mv::Color(0.6, 0.6, 0.6, 1));

    // A value set by hand, so it can be recognised in the logged line.
    plant->harvesttimer = 7;
    plant->openinfo();
    auto* pond = dynamic_cast<WetlandObject*>(load("pond1", lattice(40, 2)));
    // Loading a pond logs exactly one "frog turned". Dropping the last entry removes that one and
    // keeps the pandan's line before it.
    g_heard.pop_back();  // the new pond told its frog how it stands
    pond->openinfo();
    // Opening the second panel leaves the first in place.
    EXPECT_EQ(ui->get_child_count(), 2u);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"info pandan plant 7 22", "info pond1 pond -1 -1"}));
}

TEST_F(Hosts, ANewObjectFliesInAndTheWalkButtonSendsThePlayer) {
    GameState& gs = gamestate();
    // The raw pointer stays good after the move below, because the tree then owns the object. The
    // type is set before the object enters the tree and setdata() follows, the same order carry()
    // uses.
    auto made = mv::SceneRegistry::make("Wetlands/Objects/plant");
    auto* plant = dynamic_cast<WetlandObject*>(made.get());
    plant->objecttype = "nipa";
    wetland->add_child(std::move(made));
    plant->setdata(gs.getItemData("nipa"));
    plant->objectselected();
    // The target is 13 and 7 units off a lattice point on purpose, so the landing has something to
    // snap.
    plant->spawnVFX(lattice(44, 0) + mv::Vector2(0, -100), lattice(44, 2) + mv::Vector2(13, 7));
    EXPECT_EQ(gs.gamestatus, "flyingobject");
    EXPECT_EQ(plant->get_scale(), mv::Vector2(0, 0));
    run_for(0.4);
    EXPECT_EQ(gs.gamestatus, "game");
    EXPECT_EQ(plant->get_position(), lattice(44, 2)) << "snapped once it has landed";
    EXPECT_EQ(plant->get_scale(), mv::Vector2(1, 1));
    EXPECT_EQ(gs.selectedobject.get(), plant);

    mv::Vector2 walked;
    std::string facing;
    // Both listeners are connected before the press, which is when the signals are sent.
    gs.walktoobject.connect(plant, [&](mv::Vector2 at) { walked = at; });
    gs.playerdir.connect(plant, [&](const std::string& d) { facing = d; });
    // No drag component is registered in this case, so the placement test is run by hand before
    // the press that also drops the plant.
    plant->checkoverlaps();
    plant->_on_WalkButton_pressed();
    EXPECT_TRUE(plant->placed);
    EXPECT_EQ(walked, plant->get_node_as<mv::Node2D>("Walktopos")->get_global_position());
    EXPECT_EQ(facing, "right");
}
