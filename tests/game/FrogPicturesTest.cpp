// Frog masks break in ways a player sees at once: a missing frame leaves a layer blank, a mask
// with colour of its own skews every tint, a pattern that spills past the body paints the
// grass, and species that share a shape cannot be told apart. The grid test paints every
// species in two colour pairs, as the game does, into the build folder for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "game/core/GameState.h"

namespace fs = std::filesystem;
using namespace mv;

namespace {

const char* const kLayers[] = {"body", "eyes", "shapes", "lineart", "glow"};
const Color kEye = Color::from_hex("7DB1B6");

std::string mask_path(const std::string& folder, const std::string& layer, const std::string& species, int frame) {
    return folder + layer + "-" + species + std::to_string(frame) + ".png";
}

// Loaded once: the tests below read the same few thousand pictures.
const Image& picture(const std::string& rel) {
    static std::map<std::string, Image> cache;
    auto it = cache.find(rel);
    if (it == cache.end()) {
        bool ok = false;
        Image img = Image::load((fs::path(MIRAVEL_RES_DIR) / rel).string(), &ok);
        it = cache.emplace(rel, ok ? img : Image()).first;
    }
    return it->second;
}

const miravel::GameState& tables() {
    static miravel::GameState gs;
    return gs;
}

std::vector<std::string> species_list() {
    std::vector<std::string> out;
    for (const Variant& s : tables().frogshapes) out.push_back(s.as_string());
    return out;
}

double coverage(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) sum += img.get_pixel(x, y).a;
    return sum / (img.width() * img.height());
}

// Mean alpha difference of two pictures of one size.
double alpha_difference(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += std::abs(a.get_pixel(x, y).a - b.get_pixel(x, y).a);
    return sum / (a.width() * a.height());
}

// The frog as the engine paints it: each white mask multiplied by its colour, the line art on top.
Image paint(const std::string& folder, const std::string& species, int frame, Color body, Color pattern) {
    Image out(200, 200);
    out.blend(picture(mask_path(folder, "body", species, frame)), 0, 0, body);
    out.blend(picture(mask_path(folder, "shapes", species, frame)), 0, 0, pattern);
    out.blend(picture(mask_path(folder, "eyes", species, frame)), 0, 0, kEye);
    out.blend(picture(mask_path(folder, "lineart", species, frame)), 0, 0);
    return out;
}

}  // namespace

TEST(FrogPictures, EveryPoseAndSpeciesHasItsLayersForEachFrame) {
    const auto species = species_list();
    ASSERT_EQ(species.size(), 8u);
    ASSERT_EQ(tables().frogtypes.size(), 13u);
    int checked = 0;
    for (const auto& [pose, entry] : tables().frogtypes) {
        const std::string folder = entry[0].as_string();
        const int frames = static_cast<int>(entry[1].as_int());
        for (const auto& s : species)
            for (const char* layer : kLayers) {
                for (int f = 0; f < frames; ++f) {
                    const std::string rel = mask_path(folder, layer, s, f);
                    SCOPED_TRACE(rel);
                    const Image& img = picture(rel);
                    ASSERT_FALSE(img.empty()) << "missing";
                    EXPECT_EQ(img.width(), 200);
                    EXPECT_EQ(img.height(), 200);
                    ++checked;
                }
                EXPECT_FALSE(fs::exists(fs::path(MIRAVEL_RES_DIR) / mask_path(folder, layer, s, frames)))
                    << pose << " has more frames than the pose table plays";
            }
    }
    EXPECT_EQ(checked, 8 * 5 * (1 + 12 * 3));
}

// Tinting multiplies: any colour in a mask would shift the frog's colour; the pattern and the
// eyes must sit on the body, or they would float on the ground beside the frog.
TEST(FrogPictures, MasksAreWhiteAndStayOnTheBody) {
    for (const auto& [pose, entry] : tables().frogtypes) {
        const std::string folder = entry[0].as_string();
        for (const auto& s : species_list())
            for (int f = 0; f < entry[1].as_int(); ++f) {
                SCOPED_TRACE(folder + s + std::to_string(f));
                const Image& body = picture(mask_path(folder, "body", s, f));
                const Image& shapes = picture(mask_path(folder, "shapes", s, f));
                const Image& eyes = picture(mask_path(folder, "eyes", s, f));
                ASSERT_FALSE(body.empty() || shapes.empty() || eyes.empty());
                EXPECT_GT(coverage(body), 0.06) << "the body is a frog, not a speck";
                EXPECT_GT(coverage(shapes), 0.05 * coverage(body)) << "every species shows its pattern";
                for (const Image* m : {&body, &shapes, &eyes})
                    for (int y = 0; y < 200; ++y)
                        for (int x = 0; x < 200; ++x) {
                            const Color c = m->get_pixel(x, y);
                            if (c.a < 0.05) continue;
                            ASSERT_GT(std::min({c.r, c.g, c.b}), 0.97) << "colour in a mask at " << x << "," << y;
                            // Edges are smoothed a little differently layer by layer: a pixel
                            // of body within reach is enough.
                            double under = 0;
                            for (int dy = -1; dy <= 1; ++dy)
                                for (int dx = -1; dx <= 1; ++dx) under = std::max(under, body.get_pixel(x + dx, y + dy).a);
                            ASSERT_LE(c.a, under + 0.08) << "off the body at " << x << "," << y;
                        }
                // The highlight rim lies around the frog, not over it, and is white too.
                const Image& glow = picture(mask_path(folder, "glow", s, f));
                ASSERT_FALSE(glow.empty());
                EXPECT_GT(coverage(glow), 0.01);
                for (int y = 0; y < 200; ++y)
                    for (int x = 0; x < 200; ++x) {
                        const Color c = glow.get_pixel(x, y);
                        if (c.a < 0.05) continue;
                        ASSERT_GT(std::min({c.r, c.g, c.b}), 0.97) << "colour in the rim at " << x << "," << y;
                        ASSERT_LT(std::min(c.a, body.get_pixel(x, y).a), 0.6) << "rim over the frog at " << x << "," << y;
                    }
                // The pattern leaves the irises clear, so the layers stack in either order.
                for (int y = 0; y < 200; ++y)
                    for (int x = 0; x < 200; ++x)
                        if (eyes.get_pixel(x, y).a > 0.9) {
                            ASSERT_LT(shapes.get_pixel(x, y).a, 0.1) << "pattern over an eye at " << x << "," << y;
                        }
            }
    }
}

TEST(FrogPictures, SpeciesDifferInShapeAndPattern) {
    const auto species = species_list();
    for (size_t i = 0; i < species.size(); ++i)
        for (size_t j = i + 1; j < species.size(); ++j) {
            SCOPED_TRACE(species[i] + " / " + species[j]);
            const std::string dir = "Frogs/Masks/staticfrog/";
            EXPECT_GT(alpha_difference(picture(mask_path(dir, "body", species[i], 0)),
                                       picture(mask_path(dir, "body", species[j], 0))),
                      0.01)
                << "same silhouette";
            EXPECT_GT(alpha_difference(picture(mask_path(dir, "shapes", species[i], 0)),
                                       picture(mask_path(dir, "shapes", species[j], 0))),
                      0.02)
                << "same pattern";
        }
}

// Played at six frames a second: frames that do not differ stand still, frames far apart jitter.
TEST(FrogPictures, PosesMoveGently) {
    struct Case {
        const char* pose;
        double most;  // largest change of the body between two frames
    } cases[] = {{"sittingfrog", 0.02},  {"sittingfrog2", 0.02}, {"halffrog", 0.02},   {"halffrog2", 0.03},
                 {"sleepyfrog", 0.02},   {"sleepyfrog2", 0.02},  {"peakingfrog", 0.02}, {"peakingfrog2", 0.04},
                 {"pondfrog", 0.02},     {"pondfrog2", 0.02},    {"victoryfrog", 0.2},  {"victoryfrog2", 0.1}};
    for (const auto& c : cases)
        for (const auto& s : species_list()) {
            SCOPED_TRACE(std::string(c.pose) + " " + s);
            const std::string dir = std::string("Frogs/Masks/") + c.pose + "/";
            for (int f = 0; f < 3; ++f) {
                const int g = (f + 1) % 3;
                const double body = alpha_difference(picture(mask_path(dir, "body", s, f)), picture(mask_path(dir, "body", s, g)));
                const double line =
                    alpha_difference(picture(mask_path(dir, "lineart", s, f)), picture(mask_path(dir, "lineart", s, g)));
                EXPECT_GT(body + line, 0.0005) << "frames " << f << " and " << g << " are the same";
                EXPECT_LT(body, c.most) << "frames " << f << " and " << g << " jump";
            }
        }
}

// Writes build/frog-grid.png: a row a species; still pictures in two colour pairs, then every
// pose (first frame) in turn, at the size the world shows them.
TEST(FrogPictures, ContactGridOfAllSpecies) {
    const auto species = species_list();
    std::vector<Color> colours;
    for (const auto& [id, hex] : tables().frogcolors) colours.push_back(Color::from_hex(hex.as_string()));
    ASSERT_EQ(colours.size(), 8u);
    std::vector<std::pair<std::string, int>> cells = {{"staticfrog", 0}, {"staticfrog", 0}};
    for (const auto& [pose, entry] : tables().frogtypes)
        if (pose != "staticfrog") cells.emplace_back(pose, 0);
    const int cell = 120;
    Image grid(cell * static_cast<int>(cells.size()), cell * static_cast<int>(species.size()), Color::from_hex("DCE8B8"));
    for (size_t r = 0; r < species.size(); ++r) {
        const Color a1 = colours[r % 6], a2 = colours[(r + 2) % 6];
        const Color b1 = colours[(r + 3) % 8], b2 = colours[(r + 6) % 8];
        for (size_t c = 0; c < cells.size(); ++c) {
            const bool second = c % 2 == 1;
            const std::string folder = tables().frogtypes[cells[c].first][0].as_string();
            if ((r + c) % 2) grid.fill_rect(int(c) * cell, int(r) * cell, cell, cell, Color::from_hex("D2E2AC"));
            const Image frog = paint(folder, species[r], cells[c].second, second ? b1 : a1, second ? b2 : a2);
            grid.blend(frog.resized(cell, cell), int(c) * cell, int(r) * cell);
        }
    }
    const fs::path out = fs::path(MIRAVEL_RES_DIR).parent_path() / "frog-grid.png";
    ASSERT_TRUE(grid.save_png(out.string()));
    // And the still pictures at full size, as the frog panel shows them: both pairs of each species.
    Image stills(200 * static_cast<int>(species.size()), 400, Color::from_hex("FBF3E4"));
    for (size_t r = 0; r < species.size(); ++r)
        for (int pair = 0; pair < 2; ++pair) {
            const Color body = pair ? colours[(r + 3) % 8] : colours[r % 6];
            const Color pattern = pair ? colours[(r + 6) % 8] : colours[(r + 2) % 6];
            stills.blend(paint("Frogs/Masks/staticfrog/", species[r], 0, body, pattern), int(r) * 200, pair * 200);
        }
    ASSERT_TRUE(stills.save_png((fs::path(MIRAVEL_RES_DIR).parent_path() / "frog-stills.png").string()));
    // And two frogs at zoom 0.5, 1 and 2, as the style guide asks every picture to be seen.
    Image zoom(1400, 400, Color::from_hex("DCE8B8"));
    for (int i = 0; i < 2; ++i) {
        const Image frog = paint("Frogs/Masks/staticfrog/", i ? "sparkly" : "victulus", 0, colours[i * 3], colours[i * 3 + 2]);
        zoom.blend(frog.resized(100, 100), i * 700, 300);
        // The second one at zoom 1 under the pad cursor, with its rim of light.
        if (i) zoom.blend(picture("Frogs/Masks/staticfrog/glow-sparkly0.png"), i * 700 + 100, 200, Color::from_hex("F6C85F"));
        zoom.blend(frog, i * 700 + 100, 200);
        zoom.blend(frog.resized(400, 400), i * 700 + 300, 0);
    }
    ASSERT_TRUE(zoom.save_png((fs::path(MIRAVEL_RES_DIR).parent_path() / "frog-zoom.png").string()));
    // And every frame of every pose, a row a pose, for three species of different builds.
    const char* const builds[] = {"victulus", "smoky", "zarafa"};
    Image frames(cell * 9, cell * static_cast<int>(tables().frogtypes.size()), Color::from_hex("DCE8B8"));
    int row = 0;
    for (const auto& [pose, entry] : tables().frogtypes) {
        for (int b = 0; b < 3; ++b)
            for (int f = 0; f < entry[1].as_int(); ++f)
                frames.blend(paint(entry[0].as_string(), builds[b], f, colours[b * 2], colours[b * 2 + 1]).resized(cell, cell),
                             (b * 3 + f) * cell, row * cell);
        ++row;
    }
    ASSERT_TRUE(frames.save_png((fs::path(MIRAVEL_RES_DIR).parent_path() / "frog-frames.png").string()));
    // A painted frog carries both of its colours.
    const Image frog = paint("Frogs/Masks/staticfrog/", "zebra", 0, colours[0], colours[3]);
    EXPECT_GT(frog.average().a, 0.08);
}
