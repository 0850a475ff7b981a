// The engine's pieces together, as the game uses them: a dimetric zone with tinted
// masks and depth sorting under a HUD of labels in every language and a button,
// drawn in the software target and driven by real input events on simulated time.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Task.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/DrawTree.h"
#include "engine/render/Effects.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Label.h"
#include "tests/engine/render/RenderTestUtil.h"

using namespace mv;
using namespace mv::test;

namespace {

const Color kBg(0.05, 0.08, 0.12, 1);
const Color kTileA(0.4, 0.7, 0.35, 1), kTileB(0.3, 0.6, 0.3, 1);
const Color kMaskRed(0.9, 0.2, 0.2, 1), kMaskBlue(0.2, 0.3, 0.9, 1);
const Color kFront(1, 0.5, 0, 1), kBack(0.6, 0, 0.8, 1);
const Color kButtonBg(0.1, 0.5, 0.8, 1);

struct Showcase {
    std::unique_ptr<Renderer> r = Renderer::create_software(1280, 720);
    SceneTree tree;
    Node2D* world = nullptr;
    Area2D* pond = nullptr;
    Button* button = nullptr;
    std::vector<Label*> labels;
    int pond_clicks = 0;
    int presses = 0;
    int after_press = 0;

    Showcase() {
        install_gui(tree);
        PhysicsWorld2D::for_tree(&tree);
        Input::reset();
        Input::attach_tree(&tree);
        world = static_cast<Node2D*>(tree.set_current_scene(zone().build()));
        pond = world->get_node_as<Area2D>("%Pond");
        Node* hud = tree.root()->add_child(interface().build());  // beside the scene, unfaded by it
        button = hud->get_node_as<Button>("Harvest");
        for (Node* l : hud->find_children_containing("Lang")) labels.push_back(static_cast<Label*>(l));
    }

    // A dimetric zone: a grid of 5 x 5 rhombi (120 x 42), a depth-sorted layer with a
    // colourable chair, two overlapping pieces and a clickable pond.
    NodeSpec zone() {
        std::vector<NodeSpec> grid;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                Vector2 c((i - j) * 60.0, (i + j) * 21.0);
                std::vector<Vector2> rh = {c + Vector2(0, -21), c + Vector2(60, 0), c + Vector2(0, 21),
                                           c + Vector2(-60, 0)};
                grid.push_back(node<Polygon2D>("Tile", rh, (i + j) % 2 ? kTileB : kTileA));
                grid.push_back(node<Line2D>("Edge")
                                   .set([rh](Line2D& e) {
                                       e.set_points(rh);
                                       e.set_closed(true);
                                   })
                                   .prop("width", 1)
                                   .prop("default_color", Color(1, 1, 0.6, 1)));
            }
        return node<Node2D>("Game").children(
            node<Camera2D>("Camera").prop("position", Vector2(640, 360)).prop("current", true),
            node<Node2D>("BG").prop("position", Vector2(640, 200)).children(std::move(grid)),
            node<YSort>("YSort").children(
                // Grey base, white masks tinted by their layer colours.
                node<MaskSprite>("Chair")
                    .set([](MaskSprite& chair) {
                        Image base(32, 32, Color(0.5, 0.5, 0.5, 1)), left(32, 32, Color(1, 1, 1, 0)),
                            corner(32, 32, Color(1, 1, 1, 0));
                        left.fill_rect(0, 0, 16, 32, Color(1, 1, 1, 1));
                        corner.fill_rect(16, 16, 16, 16, Color(1, 1, 1, 1));
                        chair.set_texture(Texture::from_image(base));
                        chair.add_layer(Texture::from_image(left), kMaskRed);
                        chair.add_layer(Texture::from_image(corner), kMaskBlue);
                    })
                    .prop("position", Vector2(300, 450))
                    .prop("scale", Vector2(2, 2)),
                // The lower of two overlapping pieces covers the other, whatever the tree order.
                node<Sprite>("Front", solid_texture(40, 40, kFront)).prop("position", Vector2(900, 480)),
                node<Sprite>("Back", solid_texture(40, 40, kBack)).prop("position", Vector2(920, 460)),
                node<Area2D>("Pond")
                    .unique()
                    .prop("position", Vector2(640, 600))
                    .on(&Area2D::input_event,
                        [this](const InputEvent& ev, int) {
                            if (auto* mb = ev.as<InputEventMouseButton>(); mb && mb->pressed) ++pond_clicks;
                        })
                    .children(node<CollisionShape2D>("Shape", Shape2D::rectangle({200, 80})))));
    }

    // The HUD: one label per language and a button.
    NodeSpec interface() {
        const char* texts[] = {"Miravel", "Marécage", "湿地を守る", "Frösche", "Añadir", "青蛙湿地", "Ação"};
        std::vector<NodeSpec> langs;
        for (int i = 0; i < 7; ++i)
            langs.push_back(node<Label>("Lang" + std::to_string(i), texts[i])
                                .set([](Label& l) {
                                    l.set_translate(false);
                                    l.set_font_size(22);
                                })
                                .prop("font_color", Color(1, 1, 1, 1))
                                .prop("position", Vector2(20, 20.0 + 34 * i))
                                .prop("size", Vector2(220, 30)));
        return node<CanvasLayer>("UI").prop("layer", 1).children(
            std::move(langs),
            node<Button>("Harvest", "Harvest")
                .set([](Button& b) {
                    b.set_translate(false);
                    b.set_style(ButtonStyle::Normal, StyleBox::flat(kButtonBg, 6));
                    b.set_style(ButtonStyle::Hover, StyleBox::flat(kButtonBg, 6));
                })
                .prop("position", Vector2(560, 560))  // over the pond: the HUD takes clicks first
                .prop("size", Vector2(160, 40))
                .on(&Button::pressed, [this] {
                    ++presses;
                    tree.start(later());
                }));
    }
    ~Showcase() { Input::attach_tree(nullptr); }

    Task later() {
        co_await wait(0.5);
        ++after_press;
    }
    Image frame() {
        draw_tree(tree, *r, kBg);
        return r->capture_last_frame();
    }
    // A real SDL mouse event through the engine's translation and the tree.
    void click(int x, int y) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SdlInput::handle(e);
            tree.advance(1.0 / 60);
        }
    }
};

int lit_pixels(const Image& img, const Rect2& rect, Color bg) {
    int n = 0;
    for (int y = static_cast<int>(rect.position.y); y < rect.position.y + rect.size.y; ++y)
        for (int x = static_cast<int>(rect.position.x); x < rect.position.x + rect.size.x; ++x)
            if (!pixel_near(img, x, y, bg, 12)) ++n;
    return n;
}

}  // namespace

TEST(Showcase, ZoneAndHudDrawAtTheirPlaces) {
    Showcase s;
    ASSERT_NE(s.r, nullptr);
    s.tree.advance(1.0 / 60);
    Image img = s.frame();
    ASSERT_TRUE(img.save_png(out_path("showcase.png")));

    EXPECT_TRUE(pixel_near(img, 640, 200, kTileA));         // first tile's centre
    EXPECT_TRUE(pixel_near(img, 700, 221, kTileB));         // the next one along
    EXPECT_TRUE(pixel_near(img, 300 - 20, 450 - 20, kMaskRed));
    EXPECT_TRUE(pixel_near(img, 300 + 20, 450 + 20, kMaskBlue));
    EXPECT_TRUE(pixel_near(img, 300 + 20, 450 - 20, Color(0.5, 0.5, 0.5, 1)));
    EXPECT_TRUE(pixel_near(img, 910, 470, kFront));         // overlap shows the lower piece
    EXPECT_TRUE(pixel_near(img, 930, 450, kBack));
    EXPECT_TRUE(pixel_near(img, 570, 565, kButtonBg, 8));   // button corner area, inside the rounding
    for (Label* l : s.labels) EXPECT_GT(lit_pixels(img, l->get_global_rect(), kBg), 40) << l->name();
}

TEST(Showcase, InputReachesTheHudFirstThenTheWorld) {
    Showcase s;
    s.frame();
    s.click(640, 580);  // on the button, which lies over the pond
    EXPECT_EQ(s.presses, 1);
    EXPECT_EQ(s.pond_clicks, 0);
    s.click(640, 630);  // on the pond below the button
    EXPECT_EQ(s.pond_clicks, 1);
    EXPECT_EQ(s.presses, 1);
    s.click(100, 700);  // on nothing
    EXPECT_EQ(s.pond_clicks, 1);

    // What the press started waits half a second of game time: 4 frames of clicks so far.
    for (int i = 0; i < 20; ++i) s.tree.advance(1.0 / 60);
    EXPECT_EQ(s.after_press, 0);
    for (int i = 0; i < 8; ++i) s.tree.advance(1.0 / 60);
    EXPECT_EQ(s.after_press, 1);
}
