#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/SceneTree.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Effects.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"

using namespace mv;
using namespace mv::test;

namespace {

const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kWhite(1, 1, 1, 1), kBlack(0, 0, 0, 1);

// Left half red, right half blue: shows mirroring at a glance.
TextureRef halves_texture(int w = 20, int h = 10) {
    Image img(w, h, kRed);
    img.fill_rect(w / 2, 0, w - w / 2, h, kBlue);
    auto t = Texture::from_image(img);
    t->set_filter(false);
    return t;
}

std::vector<std::string> names(const std::vector<CanvasItem*>& items) {
    std::vector<std::string> out;
    for (auto* i : items) out.push_back(i->name());
    return out;
}

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        r = Renderer::create_software(640, 400);
        ASSERT_NE(r, nullptr);
        scene = tree.set_current_scene(std::make_unique<Node2D>("Game"));
    }
    Image frame() {
        draw_tree(tree, *r, kBlack);
        return r->capture_last_frame();
    }
    std::unique_ptr<Renderer> r;
    SceneTree tree;
    Node* scene = nullptr;
};

// The tile grid of the game: 120 x 42 px rhombi, filled polygons with 1 px outlines.
void build_grid(Node* parent, Vector2 origin, int cols, int rows) {
    auto* grid = parent->create_child<Node2D>("Grid");
    grid->set_position(origin);
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            Vector2 c((i - j) * 60.0, (i + j) * 21.0);
            std::vector<Vector2> rh = {c + Vector2(0, -21), c + Vector2(60, 0), c + Vector2(0, 21), c + Vector2(-60, 0)};
            Color fill = (i + j) % 2 ? Color(0.3, 0.6, 0.3, 1) : Color(0.4, 0.7, 0.35, 1);
            grid->create_child<Polygon2D>("Tile", rh, fill);
            auto* line = grid->create_child<Line2D>("Edge");
            line->set_points(rh);
            line->set_closed(true);
            line->set_width(1);
            line->set_default_color(Color(1, 1, 0.6, 1));
        }
}

}  // namespace

TEST_F(RenderScene, ComposedDimetricSceneShowsGridMasksSortAndMirror) {
    build_grid(scene, {320, 60}, 4, 4);

    // A white-masked piece of furniture: grey base, two white masks tinted by layer colours.
    Image base(32, 32, Color(0.5, 0.5, 0.5, 1));
    Image mask_a(32, 32, Color(1, 1, 1, 0));
    mask_a.fill_rect(0, 0, 16, 32, kWhite);
    Image mask_b(32, 32, Color(1, 1, 1, 0));
    mask_b.fill_rect(16, 16, 16, 16, kWhite);
    auto* chair = scene->create_child<MaskSprite>("Chair");
    chair->set_texture(Texture::from_image(base));
    chair->add_layer(Texture::from_image(mask_a), Color(0.9, 0.2, 0.2, 1));
    chair->add_layer(Texture::from_image(mask_b), Color(0.2, 0.3, 0.9, 1));
    chair->set_position({80, 300});
    chair->set_scale({2, 2});

    // Two pictures in the depth-sorted layer: the lower one (larger y) must cover the other,
    // although it comes first in the tree.
    auto* ysort = scene->create_child<YSort>("YSort");
    auto* front = ysort->create_child<Sprite>("Front", solid_texture(40, 40, Color(1, 0.5, 0, 1)));
    front->set_position({520, 330});
    auto* back = ysort->create_child<Sprite>("Back", solid_texture(40, 40, Color(0.6, 0, 0.8, 1)));
    back->set_position({540, 310});

    // A mirrored sprite.
    auto* mirrored = scene->create_child<Sprite>("Mirrored", halves_texture(40, 20));
    mirrored->set_position({200, 330});
    mirrored->set_scale({-1, 1});

    Image img = frame();
    ASSERT_TRUE(img.save_png(out_path("render_scene.png")));

    // Grid: the first cell's centre has its fill; its top-right edge is lit at the midpoint.
    EXPECT_TRUE(pixel_near(img, 320, 60, Color(0.4, 0.7, 0.35)));
    EXPECT_TRUE(pixel_near(img, 380, 81, Color(0.3, 0.6, 0.3)));  // the next cell along i
    bool edge_lit = false;
    for (int dy = -2; dy <= 2; ++dy) edge_lit |= pixel_near(img, 350, 50 + dy, Color(1, 1, 0.6), 8);
    EXPECT_TRUE(edge_lit);
    EXPECT_TRUE(pixel_near(img, 200, 20, kBlack));  // outside the grid

    // Masks: left half red-tinted, bottom-right blue-tinted, top-right the grey base.
    EXPECT_TRUE(pixel_near(img, 80 - 20, 300 - 20, Color(0.9, 0.2, 0.2)));
    EXPECT_TRUE(pixel_near(img, 80 + 20, 300 + 20, Color(0.2, 0.3, 0.9)));
    EXPECT_TRUE(pixel_near(img, 80 + 20, 300 - 20, Color(0.5, 0.5, 0.5)));

    // Overlap of the y-sorted pair shows the lower one.
    EXPECT_TRUE(pixel_near(img, 530, 320, Color(1, 0.5, 0)));
    EXPECT_TRUE(pixel_near(img, 550, 300, Color(0.6, 0, 0.8)));

    // Mirrored: blue on the left, red on the right.
    EXPECT_TRUE(pixel_near(img, 190, 330, kBlue));
    EXPECT_TRUE(pixel_near(img, 210, 330, kRed));
}

TEST_F(RenderScene, NestedYSortMergesIntoOneOrderTiesByTreeOrder) {
    auto* level = scene->create_child<YSort>("YSort");
    auto make = [](Node* parent, const char* name, double y) {
        auto* s = parent->create_child<Sprite>(name, solid_texture(4, 4, kWhite));
        s->set_position({0, y});
        return s;
    };
    make(level, "Player", 50);
    auto* wetland = level->create_child<YSort>("Wetland");
    wetland->set_position({0, 10});  // children sort by where they end up
    make(wetland, "Pond", 30);       // y 40
    make(wetland, "Plant", 50);      // y 60
    auto* furniture = level->create_child<YSort>("Furniture");
    make(furniture, "Chair", 55);
    make(furniture, "Lamp", 50);  // ties with Player: Player comes first in the tree
    frame();
    std::vector<std::string> got;
    for (auto& n : names(last_draw_order()))
        if (n != "YSort" && n != "Wetland" && n != "Furniture" && n != "Game") got.push_back(n);
    EXPECT_EQ(got, (std::vector<std::string>{"Pond", "Player", "Lamp", "Chair", "Plant"}));
}

TEST_F(RenderScene, ZIndexOrdersAcrossTheTreeRelativeOrAbsolute) {
    auto make = [&](Node* parent, const char* name, int z, Color c) {
        auto* s = parent->create_child<Sprite>(name, solid_texture(20, 20, c));
        s->set_position({100, 100});
        s->set_z_index(z);
        return s;
    };
    auto* a = make(scene, "A", 2, kRed);
    make(a, "AChild", -1, kGreen);  // relative: 1, below A but above B
    auto* b = make(scene, "B", 0, kBlue);
    auto* c = make(b, "BAbs", 1, kWhite);
    c->set_z_as_relative(false);  // absolute 1: ties with AChild, later in the tree
    EXPECT_EQ(a->get_child(0) ? dynamic_cast<CanvasItem*>(a->get_child(0))->get_absolute_z_index() : 99, 1);
    Image img = frame();
    EXPECT_EQ(names(last_draw_order()), (std::vector<std::string>{"Game", "B", "AChild", "BAbs", "A"}));
    EXPECT_TRUE(pixel_near(img, 100, 100, kRed));
    a->set_z_index(-1);  // now A (-1) and AChild (-2) sink below B
    frame();
    // "Game" drew nothing in the first frame, so the walk leaves it out from then on.
    EXPECT_EQ(names(last_draw_order()), (std::vector<std::string>{"AChild", "A", "B", "BAbs"}));
}

TEST_F(RenderScene, ModulateInheritsSelfModulateStaysOnTheItem) {
    auto* parent = scene->create_child<Sprite>("Parent", solid_texture(40, 40, kWhite));
    parent->set_position({100, 100});
    auto* child = parent->create_child<Sprite>("Child", solid_texture(10, 10, kWhite));
    child->set_position({30, 0});  // beside the parent
    auto* grandchild = child->create_child<Sprite>("Grandchild", solid_texture(10, 10, kWhite));
    grandchild->set_position({20, 0});
    struct Case {
        const char* what;
        Color mod, self;
        Color parent_px, child_px, grand_px;
    };
    const Case cases[] = {
        {"modulate reaches the subtree", Color(1, 0, 0, 1), Color(), kRed, kRed, kRed},
        {"self modulate only the parent", Color(), Color(0, 1, 0, 1), kGreen, kWhite, kWhite},
        {"both multiply on the parent", Color(1, 1, 0, 1), Color(0, 1, 1, 1), kGreen, Color(1, 1, 0), Color(1, 1, 0)},
        {"alpha fades over the background", Color(1, 1, 1, 0.5), Color(), Color(0.5, 0.5, 0.5), Color(0.5, 0.5, 0.5),
         Color(0.5, 0.5, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parent->set_modulate(c.mod);
        parent->set_self_modulate(c.self);
        Image img = frame();
        EXPECT_TRUE(pixel_near(img, 95, 95, c.parent_px));
        EXPECT_TRUE(pixel_near(img, 130, 100, c.child_px));
        EXPECT_TRUE(pixel_near(img, 150, 100, c.grand_px));
    }
    parent->set_modulate(Color(0.5, 0.5, 0.5, 1));
    child->set_modulate(Color(1, 0, 1, 1));
    EXPECT_EQ(grandchild->get_global_modulate(), Color(0.5, 0, 0.5, 1));
}

TEST_F(RenderScene, InvisibleItemsHideTheirSubtreeAndLeaveTheOrder) {
    auto* group = scene->create_child<Node2D>("Group");
    auto* kid = group->create_child<Sprite>("Kid", solid_texture(10, 10, kRed));
    kid->set_position({50, 50});
    auto* plain = group->create_child<Node>("Plain");  // plain nodes pass everything through
    auto* deep = plain->create_child<Sprite>("Deep", solid_texture(10, 10, kGreen));
    deep->set_position({80, 50});
    group->set_position({10, 0});
    Image img = frame();
    EXPECT_TRUE(pixel_near(img, 60, 50, kRed));
    EXPECT_TRUE(pixel_near(img, 90, 50, kGreen));
    EXPECT_EQ(deep->get_global_position(), Vector2(90, 50));
    group->hide();
    EXPECT_FALSE(deep->is_visible_in_tree());
    img = frame();
    EXPECT_TRUE(pixel_near(img, 60, 50, kBlack));
    EXPECT_TRUE(pixel_near(img, 90, 50, kBlack));
    EXPECT_EQ(names(last_draw_order()), std::vector<std::string>{}) << "nothing left that draws";
}

// The walk keeps what each parent's children are between frames: every edit of the tree
// between two frames must show in the next one, in the plain and in the y-sorted walk.
TEST_F(RenderScene, DrawOrderFollowsChildrenEditedBetweenFrames) {
    for (bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "y-sorted parent" : "plain parent");
        auto* holder = sorted ? static_cast<Node2D*>(scene->create_child<YSort>("Holder"))
                              : scene->create_child<Node2D>("Holder");
        auto add = [&](const char* name, double y) {
            auto* s = holder->create_child<Sprite>(name, solid_texture(4, 4, kWhite));
            s->set_position({10, y});
            return s;
        };
        auto drawn = [&] {
            frame();
            std::vector<std::string> got;
            for (auto& n : names(last_draw_order()))
                if (n != "Game" && n != "Holder") got.push_back(n);
            return got;
        };
        auto* a = add("A", 10);
        add("B", 20);
        EXPECT_EQ(drawn(), (std::vector<std::string>{"A", "B"}));
        add("C", 30);  // added after a frame
        EXPECT_EQ(drawn(), (std::vector<std::string>{"A", "B", "C"}));
        holder->move_child(a, 2);  // same count, other order: tree order counts unless y-sorted
        EXPECT_EQ(drawn(), sorted ? (std::vector<std::string>{"A", "B", "C"}) : (std::vector<std::string>{"B", "C", "A"}));
        holder->remove_and_free(a);  // freed, and a new child of another kind in its place
        auto* layer = holder->create_child<CanvasLayer>("Layer");
        layer->create_child<Sprite>("OnLayer", solid_texture(4, 4, kRed));
        add("D", 5);
        EXPECT_EQ(drawn(), sorted ? (std::vector<std::string>{"D", "B", "C", "OnLayer"})
                                  : (std::vector<std::string>{"B", "C", "D", "OnLayer"}));
        auto* plain = holder->create_child<Node>("Plain");  // nothing below it draws yet
        auto* deep = plain->create_child<Node>("Deeper");
        EXPECT_EQ(drawn().size(), 4u);
        deep->create_child<Sprite>("UnderPlain", solid_texture(4, 4, kWhite))->set_position({10, 40});
        EXPECT_EQ(drawn(), sorted ? (std::vector<std::string>{"D", "B", "C", "UnderPlain", "OnLayer"})
                                  : (std::vector<std::string>{"B", "C", "D", "UnderPlain", "OnLayer"}));
        scene->remove_and_free(holder);
        EXPECT_EQ(drawn(), std::vector<std::string>{});
    }
}

// Items whose draw() is the default one draw nothing, and the walk leaves them out, with whole
// branches of them, from the frame after. Whatever can make such a branch draw must bring it
// back in the next frame.
TEST_F(RenderScene, BranchesThatDrawNothingComeBackWhenTheyCanDraw) {
    auto* object = scene->create_child<Node2D>("Object");
    object->set_position({100, 50});
    auto* pic = object->create_child<Sprite>("Pic", solid_texture(10, 10, kRed));
    pic->set_centered(false);
    auto* area = object->create_child<Node2D>("Area");  // a branch of holders and markers
    auto* marker = area->create_child<Node2D>("Marker");
    marker->set_position({40, 0});
    auto* shape = area->create_child<CollisionShape2D>("Shape");
    shape->set_shape(Shape2D::rectangle({10, 10}));
    auto* hidden = object->create_child<Node2D>("Hidden");
    hidden->hide();
    frame();
    frame();
    EXPECT_EQ(names(last_draw_order()), std::vector<std::string>{"Pic"});
    EXPECT_TRUE(pixel_near(frame(), 102, 52, kRed)) << "a holder left out still places what it holds";

    // A sprite added deep in the skipped branch.
    marker->create_child<Sprite>("Late", solid_texture(6, 6, kGreen))->set_centered(false);
    EXPECT_TRUE(pixel_near(frame(), 142, 52, kGreen));
    // A drawing hook given to an item that drew nothing.
    auto* other = scene->create_child<Node2D>("Other");
    frame();
    frame();
    other->on_draw = [](DrawContext& ctx) { ctx.draw_rect(Rect2(200, 150, 8, 8), kBlue); };
    EXPECT_TRUE(pixel_near(frame(), 203, 153, kBlue));
    other->on_draw = nullptr;
    EXPECT_TRUE(pixel_near(frame(), 203, 153, kBlack));
    // A hidden holder shown again with a sprite put in while it was hidden.
    auto* inside = hidden->create_child<Sprite>("Inside", solid_texture(6, 6, kWhite));
    inside->set_centered(false);
    inside->set_position({0, 30});
    frame();
    hidden->show();
    EXPECT_TRUE(pixel_near(frame(), 102, 82, kWhite));
    // Shapes draw only in the debug view; turning it on brings them back.
    CollisionShape2D::set_debug_draw(true);
    Image img = frame();
    CollisionShape2D::set_debug_draw(false);
    EXPECT_FALSE(pixel_near(img, 95, 50, kBlack)) << "the shape's debug outline";
    EXPECT_TRUE(pixel_near(frame(), 95, 50, kBlack));
    // The holder moves: what it holds follows, skipped or not.
    object->set_position({20, 120});
    img = frame();
    EXPECT_TRUE(pixel_near(img, 22, 122, kRed));
    EXPECT_TRUE(pixel_near(img, 62, 122, kGreen));
}

TEST_F(RenderScene, ShowBehindParentDrawsFirst) {
    auto* p = scene->create_child<Sprite>("Parent", solid_texture(20, 20, kRed));
    p->set_position({50, 50});
    auto* k = p->create_child<Sprite>("Behind", solid_texture(20, 20, kBlue));
    k->set_show_behind_parent(true);
    p->create_child<Sprite>("Front", solid_texture(4, 4, kGreen));
    Image img = frame();
    EXPECT_EQ(names(last_draw_order()), (std::vector<std::string>{"Game", "Behind", "Parent", "Front"}));
    EXPECT_TRUE(pixel_near(img, 45, 45, kRed));
    EXPECT_TRUE(pixel_near(img, 50, 50, kGreen));
    // Changed between frames: the walk must not keep the old order.
    k->set_show_behind_parent(false);
    img = frame();
    EXPECT_EQ(names(last_draw_order()), (std::vector<std::string>{"Parent", "Behind", "Front"}));
    EXPECT_TRUE(pixel_near(img, 55, 55, kBlue));
    k->set_show_behind_parent(true);
    frame();
    EXPECT_EQ(names(last_draw_order()), (std::vector<std::string>{"Behind", "Parent", "Front"}));
}

TEST_F(RenderScene, CanvasLayersDrawByLayerIgnoreCameraAndWorldFades) {
    auto* cam = scene->create_child<Camera2D>("Camera");
    cam->set_position({1000, 1000});
    cam->set_zoom({2, 2});
    cam->make_current();
    auto* world_pic = scene->create_child<Sprite>("World", solid_texture(40, 40, kRed));
    world_pic->set_position({1000, 1000});  // the screen centre
    auto* hud = scene->create_child<CanvasLayer>("HUD", 2);
    auto* hud_pic = hud->create_child<Sprite>("HudPic", solid_texture(20, 20, kGreen));
    hud_pic->set_position({320, 200});  // also the screen centre, above the world
    hud_pic->set_centered(true);
    auto* under = scene->create_child<CanvasLayer>("Backdrop", -1);
    auto* sky = under->create_child<RectShape>("Sky", Rect2(0, 0, 640, 400), Color(0, 0, 0.5, 1));
    (void)sky;

    Image img = frame();
    EXPECT_TRUE(pixel_near(img, 320, 200, kGreen));           // HUD over the world
    EXPECT_TRUE(pixel_near(img, 320 + 35, 200, kRed));              // world at zoom 2: 80 px wide
    EXPECT_TRUE(pixel_near(img, 320 + 45, 200, Color(0, 0, 0.5)));  // sky below everything
    EXPECT_EQ(names(last_draw_order()), (std::vector<std::string>{"Sky", "Game", "Camera", "World", "HudPic"}));

    // Fading or hiding the world leaves the HUD alone.
    static_cast<Node2D*>(scene)->set_modulate(Color(1, 1, 1, 0.2));
    img = frame();
    EXPECT_TRUE(pixel_near(img, 320, 200, kGreen));
    EXPECT_FALSE(pixel_near(img, 320 + 35, 200, kRed));
    static_cast<Node2D*>(scene)->hide();
    img = frame();
    EXPECT_TRUE(pixel_near(img, 320, 200, kGreen));
    hud->hide();
    img = frame();
    EXPECT_FALSE(pixel_near(img, 320, 200, kGreen));
    EXPECT_FALSE(hud_pic->is_visible_in_tree());
}

TEST_F(RenderScene, SpriteFramesRegionsAndPixelPicking) {
    // A 4 x 2 sheet of 10 px frames, each frame a different grey level.
    Image sheet(40, 20);
    for (int f = 0; f < 8; ++f) sheet.fill_rect((f % 4) * 10, (f / 4) * 10, 10, 10, Color(f / 8.0, f / 8.0, f / 8.0, 1));
    auto tex = Texture::from_image(sheet);
    tex->set_filter(false);
    auto* s = scene->create_child<Sprite>("Sheet", tex);
    s->set_hframes(4);
    s->set_vframes(2);
    s->set_position({100, 100});
    for (int f : {0, 3, 6}) {
        s->set_frame(f);
        EXPECT_EQ(s->get_rect(), Rect2(-5, -5, 10, 10));
        Image img = frame();
        EXPECT_TRUE(pixel_near(img, 100, 100, Color(f / 8.0, f / 8.0, f / 8.0))) << f;
    }
    s->set_frame(99);
    EXPECT_EQ(s->get_frame(), 7);

    // Region plus offset, not centred.
    auto* reg = scene->create_child<Sprite>("Region", halves_texture(20, 10));
    reg->set_region_rect(Rect2(10, 0, 10, 10));  // the blue half only
    reg->set_centered(false);
    reg->set_offset({5, 5});
    reg->set_position({200, 100});
    Image img = frame();
    EXPECT_TRUE(pixel_near(img, 206, 106, kBlue));
    EXPECT_TRUE(pixel_near(img, 203, 103, kBlack));

    // Picking follows the picture's alpha and flips.
    Image half(10, 10, Color(1, 1, 1, 0));
    half.fill_rect(0, 0, 5, 10, kWhite);
    auto* pick = scene->create_child<Sprite>("Pick", Texture::from_image(half));
    EXPECT_TRUE(pick->is_pixel_opaque({-3, 0}));
    EXPECT_FALSE(pick->is_pixel_opaque({3, 0}));
    pick->set_flip_h(true);
    EXPECT_FALSE(pick->is_pixel_opaque({-3, 0}));
    EXPECT_TRUE(pick->is_pixel_opaque({3, 0}));
    EXPECT_FALSE(pick->is_pixel_opaque({30, 0}));
}

TEST_F(RenderScene, SubtreeRendersToImageAndScreenshotSavesTheFrame) {
    auto* level = scene->create_child<Node2D>("Level");
    level->set_position({50, 40});
    auto* pic = level->create_child<Sprite>("Pic", solid_texture(20, 20, kRed));
    pic->set_centered(false);
    auto* hud = scene->create_child<CanvasLayer>("HUD");
    hud->create_child<RectShape>("Bar", Rect2(0, 0, 640, 40), kGreen);

    Image full = frame();
    // The level alone, seen through a view that puts the world point (40, 30) at the corner.
    Image photo = render_subtree_to_image(level, *r, 64, 48, Transform2D::translation({-40, -30}), kBlack);
    ASSERT_EQ(photo.width(), 64);
    ASSERT_EQ(photo.height(), 48);
    EXPECT_TRUE(pixel_near(photo, 15, 15, kRed));
    EXPECT_TRUE(pixel_near(photo, 5, 5, kBlack));  // the HUD bar is not in the photo
    EXPECT_TRUE(pixel_near(full, 45, 35, kGreen));
    // Below the bar the photo is exactly the screen.
    EXPECT_TRUE(photo.crop(0, 10, 64, 38) == full.crop(40, 40, 64, 38));
    // Drawing the photo did not disturb the last frame.
    std::string path = out_path("render_screenshot.png");
    ASSERT_TRUE(save_screenshot(*r, path));
    bool ok = false;
    Image shot = Image::load(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(shot == full);
    std::remove(path.c_str());
}

TEST_F(RenderScene, TreeBatchesOneTexturePerCallAndSplitsAlternations) {
    auto a = solid_texture(8, 8, kRed);
    auto b = solid_texture(8, 8, kBlue);
    auto* box = scene->create_child<Node2D>("Box");
    for (int i = 0; i < 100; ++i) {
        auto* s = box->create_child<Sprite>("S", a);
        s->set_position({5.0 + (i % 20) * 10, 5.0 + (i / 20) * 10});
    }
    frame();
    EXPECT_EQ(r->draw_calls(), 1);
    // Alternating pictures at one z cannot be merged without changing the order.
    for (int i = 0; i < 100; i += 2) static_cast<Sprite*>(box->get_child(i))->set_texture(b);
    frame();
    EXPECT_EQ(r->draw_calls(), 100);
    // Putting one picture's sprites on their own z makes two runs again.
    for (int i = 0; i < 100; i += 2) static_cast<Sprite*>(box->get_child(i))->set_z_index(1);
    frame();
    EXPECT_EQ(r->draw_calls(), 2);
}

TEST_F(RenderScene, PhotoOfAScreenRectMatchesTheScreen) {
    auto* level = scene->create_child<Node2D>("Level");
    auto* cam = scene->create_child<Camera2D>("Camera");
    cam->set_position({500, 500});
    cam->set_zoom({1.5, 1.5});
    cam->make_current();
    for (int i = 0; i < 6; ++i) {
        auto* s = level->create_child<Sprite>("S", solid_texture(30, 20, Color(i / 6.0, 1 - i / 6.0, 0.5, 1)));
        s->set_position({420.0 + i * 30, 470.0 + i * 12});
        s->set_rotation(0.2 * i);
    }
    auto* hud = scene->create_child<CanvasLayer>("HUD");
    hud->create_child<RectShape>("Frame", Rect2(100, 100, 300, 10), kWhite);
    Image screen = frame();
    Rect2 shot(150, 120, 240, 160);
    Image photo = render_screen_rect_to_image(level, *r, shot, kBlack);
    ASSERT_EQ(photo.width(), 240);
    ASSERT_EQ(photo.height(), 160);
    EXPECT_TRUE(photo == screen.crop(150, 120, 240, 160));
}
