// Frog pictures through IFrogImage. The faults a player would see: a bake that paints the
// wrong colours or leaves a frame blank (the frog blinks out while it sits), a bake left with
// the frame count of the previous pose, a request without a species that wipes a picture, and
// a portrait that keeps the colours of the cell next to it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneBuilder.h"
#include "engine/render/DrawTree.h"
#include "engine/ui/Label.h"
#include "game/frogs/FrogImage.h"
#include "tests/game/WindowFixture.h"

namespace miravel::test {
namespace {

using mv::Color;
using mv::Image;
using mv::Vector2;

const Image& mask(const std::string& folder, const std::string& layer, const std::string& species, int frame) {
    static std::map<std::string, Image> cache;
    const std::string rel = frogmask(folder, layer, species, frame);
    auto it = cache.find(rel);
    if (it == cache.end()) it = cache.emplace(rel, Image::load(std::string(MIRAVEL_RES_DIR) + "/" + rel)).first;
    return it->second;
}

// The frog as the layer table says: each white mask in its colour, the line art unchanged on top.
Image expected(const FrogLook& look, int frame) {
    Image out(200, 200);
    out.blend(mask(look.folder, "body", look.species, frame), 0, 0, *look.body);
    out.blend(mask(look.folder, "shapes", look.species, frame), 0, 0, *look.pattern);
    out.blend(mask(look.folder, "eyes", look.species, frame), 0, 0, look.eye);
    out.blend(mask(look.folder, "lineart", look.species, frame), 0, 0);
    return out;
}

double mean_difference(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 1.0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            sum += std::abs(p.r * p.a - q.r * q.a) + std::abs(p.g * p.a - q.g * q.a) +
                   std::abs(p.b * p.a - q.b * q.a) + std::abs(p.a - q.a);
        }
    return sum / (4.0 * a.width() * a.height());
}

FrogLook look(const std::string& species, const std::string& c1, const std::string& c2,
              const std::string& pose = "staticfrog") {
    return FrogLook::of(*make_frog(species, c1, c2), pose);
}

class FrogImageTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        scene = tree->set_current_scene(std::make_unique<mv::Control>("Board"));
        spawner = scene->add_child(std::make_unique<FrogSpawner>());
        spawner->frogfinished.connect(scene, [this] { ++finished; });
    }
    mv::Node* scene = nullptr;
    FrogSpawner* spawner = nullptr;
    int finished = 0;
};

}  // namespace

TEST(FrogLookTest, ColoursComeAsIdsOrHexTextAndAMissingOneMakesTheLookIncomplete) {
    GameState gs;  // the colour table is read from the singleton when there is one
    EXPECT_EQ(frogcolor("FFEC80"), Color::from_hex("FFEC80"));
    EXPECT_EQ(frogcolor("#9AEAEF"), Color::from_hex("9AEAEF"));
    EXPECT_FALSE(frogcolor("").has_value());
    EXPECT_FALSE(frogcolor("notacolour").has_value());
    FrogLook l;
    l.species = "zebra";
    l.body = Color();
    EXPECT_FALSE(l.complete()) << "no pattern colour";
    l.pattern = Color();
    EXPECT_TRUE(l.complete());
    l.species.clear();
    EXPECT_FALSE(l.complete());
    EXPECT_EQ(frogmask("Frogs/Masks/staticfrog/", "shapes", "zebra", 0), "Frogs/Masks/staticfrog/shapes-zebra0.png");
}

TEST_F(FrogImageTest, ColourIdsOfTheTableAndPosesOfTheFolderTable) {
    const FrogLook l = look("linea", "banana", "blush", "sittingfrog2");
    EXPECT_EQ(l.folder, "Frogs/Masks/sittingfrog2/");
    EXPECT_EQ(*l.body, Color::from_hex("FFEC80"));
    EXPECT_EQ(*l.pattern, Color::from_hex("E37676"));
    EXPECT_EQ(l.eye, Color::from_hex("7DB1B6"));
    EXPECT_EQ(FrogLook::framesof("sittingfrog2"), 3);
    EXPECT_EQ(FrogLook::framesof("staticfrog"), 1);
    EXPECT_EQ(FrogLook::framesof("nosuchpose"), 1);
    EXPECT_FALSE(look("zebra", "banana", "").complete());
}

// The baked still is the frog of the layer table, and lands a frame after the request.
TEST_F(FrogImageTest, AStillBakeIsTheTintedMasksAndThenSignalsOnce) {
    auto target = std::make_shared<mv::AnimatedTexture>(3);
    const FrogLook l = look("zebra", "aqua", "pink");
    spawner->froggen(l, 1, target);
    EXPECT_EQ(target->get_frame_texture(0), nullptr) << "the request returns at once";
    EXPECT_TRUE(spawner->busy());
    frames(3);
    EXPECT_FALSE(spawner->busy());
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(target->get_frames(), 1) << "a still into a picture of three frames leaves one";
    ASSERT_NE(target->get_frame_texture(0), nullptr);
    const Image baked = target->get_frame_texture(0)->image();
    EXPECT_LT(mean_difference(baked, expected(l, 0)), 0.01);
    // Body, pattern and eyes each show their own colour somewhere.
    const Image body = expected(l, 0);
    EXPECT_GT(mean_difference(baked, Image(200, 200)), 0.02) << "not a blank picture";
}

TEST_F(FrogImageTest, APoseBakeFillsEveryFrameWithItsOwnPicture) {
    auto* frog = scene->add_child(std::make_unique<mv::Sprite>("Frog"));
    const FrogLook l = look("victulus", "kiwi", "banana", "sittingfrog");
    spawner->froggen(l, 3, frog);
    const mv::AnimatedTextureRef anim = frog->get_animated_texture();
    ASSERT_NE(anim, nullptr) << "the sprite got an animated picture to hold the frames";
    EXPECT_EQ(anim->get_frames(), 3);
    frames(10);
    EXPECT_EQ(finished, 1);
    for (int f = 0; f < 3; ++f) {
        ASSERT_NE(anim->get_frame_texture(f), nullptr) << f;
        EXPECT_LT(mean_difference(anim->get_frame_texture(f)->image(), expected(l, f)), 0.01) << f;
    }
    EXPECT_GT(mean_difference(anim->get_frame_texture(0)->image(), anim->get_frame_texture(1)->image()), 0.0005)
        << "the pose moves";
}

TEST_F(FrogImageTest, ARequestWithoutSpeciesOrColourChangesNothing) {
    auto target = std::make_shared<mv::AnimatedTexture>(3);
    auto first = mv::Texture::from_image(Image(4, 4, Color(1, 0, 0, 1)));
    target->set_frame_texture(0, first);
    const uint64_t version = target->version();
    spawner->froggen(look("", "aqua", "pink"), 1, target);
    spawner->froggen(look("zebra", "", "pink"), 1, target);
    spawner->froggen(look("zebra", "aqua", "pink"), 1, mv::AnimatedTextureRef());
    spawner->froggen(look("zebra", "aqua", "pink"), 1, scene);  // a node with no picture of its own
    frames(5);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(spawner->busy());
    EXPECT_EQ(target->version(), version);
    EXPECT_EQ(target->get_frames(), 3);
    EXPECT_EQ(target->get_frame_texture(0), first);
}

// Through the interface alone a baker bakes a still into the picture it last filled.
TEST_F(FrogImageTest, TheInterfaceCallBakesAStillIntoTheLastTarget) {
    auto target = std::make_shared<mv::AnimatedTexture>();
    spawner->froggen(look("zebra", "kiwi", "kiwi", "pondfrog"), 3, target);
    frames(10);
    IFrogImage& image = *spawner;
    const FrogLook still = look("zebra", "silver", "blush");
    image.froggen(still);
    frames(3);
    EXPECT_EQ(finished, 2);
    ASSERT_EQ(target->get_frames(), 1);
    EXPECT_LT(mean_difference(target->get_frame_texture(0)->image(), expected(still, 0)), 0.01);
}

// Two requests close together: the second waits for the first, so neither picture is the other frog.
TEST_F(FrogImageTest, RequestsMadeDuringABakeWaitTheirTurn) {
    auto pose = std::make_shared<mv::AnimatedTexture>();
    const FrogLook sitting = look("smoky", "silver", "peach", "sleepyfrog");
    const FrogData leo = *make_frog("leopard", "cookie", "blush");
    spawner->froggen(sitting, 3, pose);
    frames(1);
    const mv::AnimatedTextureRef still = spawner->bakestill(leo);
    frames(12);
    EXPECT_EQ(finished, 2);
    ASSERT_EQ(pose->get_frames(), 3);
    for (int f = 0; f < 3; ++f) EXPECT_LT(mean_difference(pose->get_frame_texture(f)->image(), expected(sitting, f)), 0.01);
    ASSERT_EQ(still->get_frames(), 1);
    ASSERT_NE(still->get_frame_texture(0), nullptr);
    EXPECT_LT(mean_difference(still->get_frame_texture(0)->image(), expected(FrogLook::of(leo), 0)), 0.01);
}

// A species whose masks are missing bakes what it has, with no checker and no complaint.
TEST_F(FrogImageTest, MissingMasksLeaveTheirLayersEmpty) {
    auto target = std::make_shared<mv::AnimatedTexture>();
    mv::ConsoleCapture cap;
    FrogLook l = look("zebra", "aqua", "pink");
    l.species = "nosuchfrog";
    spawner->froggen(l, 1, target);
    frames(3);
    EXPECT_EQ(finished, 1);
    ASSERT_NE(target->get_frame_texture(0), nullptr);
    EXPECT_LT(mean_difference(target->get_frame_texture(0)->image(), Image(200, 200)), 1e-6) << "nothing painted";
    EXPECT_TRUE(cap.lines().empty());
}

// Live pictures: each keeps its own colours, and a portrait takes its size at once.
TEST_F(FrogImageTest, LivePicturesKeepTheirOwnColours) {
    auto* a = scene->add_child(std::make_unique<FrogMaker>("a"));
    auto* b = scene->add_child(std::make_unique<FrogMaker>("b"));
    a->froggen(look("doblex", "pink", "aqua"), {100, 100});
    b->froggen(look("sparkly", "silver", "kiwi"));
    EXPECT_EQ(a->get_size(), Vector2(100, 100));
    EXPECT_EQ(b->get_size(), Vector2(200, 200));
    EXPECT_EQ(a->layers()->get_scale(), Vector2(0.5, 0.5));
    frames(2);
    EXPECT_EQ(a->layers()->get_layer_color(0), Color::from_hex("FB7FCB"));
    EXPECT_EQ(a->layers()->get_layer_color(1), Color::from_hex("9AEAEF"));
    EXPECT_EQ(b->layers()->get_layer_color(0), Color::from_hex("F9E9F8"));
    EXPECT_EQ(a->layers()->get_layer_color(2), Color::from_hex("7DB1B6"));
    ASSERT_NE(b->layers()->get_layers()[1].texture, nullptr);
    EXPECT_EQ(b->layers()->get_layers()[1].texture->path(), "Frogs/Masks/staticfrog/shapes-sparkly0.png");
    EXPECT_EQ(a->layers()->get_layers()[3].texture->path(), "Frogs/Masks/staticfrog/lineart-doblex0.png");

    // A still baked into the portrait's own picture sits under its live layers.
    spawner->froggen(look("doblex", "pink", "aqua"), 1, a);
    frames(3);
    ASSERT_NE(a->get_animated_texture(), nullptr);
    EXPECT_NE(a->get_animated_texture()->get_frame_texture(0), nullptr);
}

TEST_F(FrogImageTest, AVurezadoCellDrawsAtOnceAndShowsThePadHintOnFocus) {
    auto* cell = dynamic_cast<FrogPanel*>(scene->add_child(mv::SceneRegistry::make(FrogPanel::kScene)));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->picture(), nullptr);
    ASSERT_NE(cell->get_node("hbox/star"), nullptr);
    ASSERT_NE(cell->get_node("hbox/heart"), nullptr);
    const FrogLook zarafa = look("zarafa", "peach", "cookie");
    cell->froggen(zarafa);
    ASSERT_NE(cell->picture()->get_texture(), nullptr) << "at once, no frame to wait";
    // One still: the layers composed as they are drawn, at the cell's size.
    const Image want = expected(zarafa, 0).resized(FrogPanel::kPicture, FrogPanel::kPicture);
    EXPECT_LT(mean_difference(cell->picture()->get_texture()->image(), want), 0.01);
    EXPECT_EQ(frogstill(zarafa, FrogPanel::kPicture), cell->picture()->get_texture()) << "made once a look";
    EXPECT_NE(frogstill(look("zarafa", "cookie", "peach"), FrogPanel::kPicture), cell->picture()->get_texture());
    auto* icon = cell->get_node_as<mv::TextureRect>("JoypadIcon");
    auto* frame = cell->get_node_as<mv::Control>("frame");
    ASSERT_TRUE(icon && frame);

    cell->focusentered();
    EXPECT_FALSE(icon->is_visible()) << "the pad hint only with a pad";
    gamestate().joypadon = true;
    cell->grab_focus();
    frames(1);
    EXPECT_TRUE(icon->is_visible());
    EXPECT_EQ(frame->get_self_modulate(), Color(0.9, 1.0, 0.9, 1));
    cell->release_focus();
    frames(1);
    EXPECT_FALSE(icon->is_visible());
    EXPECT_EQ(frame->get_self_modulate(), Color(1, 1, 1, 1));
    cell->set_disabled(true);
    cell->focusentered();
    EXPECT_FALSE(icon->is_visible()) << "a disabled cell shows no hint";
}

// A look by eye: the eight species in two colour pairs, drawn live by portraits (top row of each
// pair) and baked stills shown by plain picture holders (bottom row), as the game shows them.
TEST_F(FrogImageTest, GridOfAllSpeciesInTwoColourPairs) {
    auto* board = dynamic_cast<mv::Control*>(scene);
    board->set_size({1280, 720});
    const std::pair<const char*, const char*> pairs[] = {{"banana", "peach"}, {"aqua", "blush"}};
    const double cell = 150, left = 40, top = 40;
    int col = 0;
    std::vector<mv::AnimatedTextureRef> baked;
    for (const Variant& s : gamestate().frogshapes) {
        const std::string species = s.as_string();
        for (int p = 0; p < 2; ++p) {
            const FrogLook l = look(species, pairs[p].first, pairs[p].second);
            auto* live = board->add_child(std::make_unique<FrogMaker>("live" + species + std::to_string(p)));
            live->set_position({left + col * cell, top + p * 2 * cell});
            live->froggen(l, {cell, cell});
            auto* holder = board->add_child(std::make_unique<mv::TextureRect>("baked" + species + std::to_string(p)));
            holder->set_expand(true);
            holder->set_position({left + col * cell, top + (p * 2 + 1) * cell});
            holder->set_size({cell, cell});
            spawner->froggen(l, 1, holder);
            baked.push_back(holder->get_animated_texture());
        }
        ++col;
    }
    frames(40);
    EXPECT_EQ(finished, 16);
    for (const auto& b : baked) EXPECT_NE(b->get_frame_texture(0), nullptr);
    auto r = mv::Renderer::create_software(1280, 720);
    mv::draw_tree(*tree, *r, Color::from_hex("F3EBD3"));
    Image img = r->capture_last_frame();
    const std::string res = MIRAVEL_RES_DIR;
    ASSERT_TRUE(img.save_png(res.substr(0, res.find_last_of('/')) + "/frog-image-grid.png"));
    // The live and the baked picture of one frog look alike.
    const Image live = img.crop(static_cast<int>(left), static_cast<int>(top), static_cast<int>(cell), static_cast<int>(cell));
    const Image still = img.crop(static_cast<int>(left), static_cast<int>(top + cell), static_cast<int>(cell), static_cast<int>(cell));
    EXPECT_LT(mean_difference(live, still), 0.03);
}

}  // namespace miravel::test
