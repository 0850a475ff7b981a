/*
 * Paints frog pictures by blending tinted mask layers, and remembers finished poses. pose checks
 * the colours, looks in the store, and only on a miss loads the masks and blends one picture per
 * frame. signpicture gets its frog through pose, so sign frogs share that store, while the
 * composed sign is made anew on each call. glow loads its ready-made pictures directly and
 * bypasses the store.
 */
#include "game/frogs/FrogBake.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/Variant.h"

namespace miravel::frogbake {

namespace {

using Key = std::tuple<std::string, std::string, int, std::string, std::string, std::string>;

// Enough for every frog of a full zone in two poses; beyond it the oldest go.
constexpr size_t kKept = 96;

// kept() holds the pictures and order() the same keys in the order they were made. Change both
// together, or eviction would pick keys that no longer match the map.
std::map<Key, std::vector<mv::TextureRef>>& kept() {
    static std::map<Key, std::vector<mv::TextureRef>> m;
    return m;
}
std::vector<Key>& order() {
    static std::vector<Key> o;
    return o;
}

bool readcolour(const std::string& hex, mv::Color& out) {
    bool ok = false;
    out = mv::Color::from_hex(hex, &ok);
    return ok;
}

const mv::Image& mask(const std::string& folder, const std::string& layer, const std::string& species, int frame) {
    return mv::Texture::load(maskpath(folder, layer, species, frame))->image();
}

}  // namespace

std::string maskpath(const std::string& folder, const std::string& layer, const std::string& species, int frame) {
    return folder + layer + "-" + species + std::to_string(frame) + ".png";
}

std::vector<mv::TextureRef> pose(const std::string& species, const std::string& folder, int frames,
                                 const std::string& body, const std::string& pattern, const std::string& eye) {
    mv::Color b, p, e;
    if (species.empty() || !readcolour(body, b) || !readcolour(pattern, p) || !readcolour(eye, e)) return {};
    // Clamped before the key is built, so 0 frames and 1 frame share one stored entry.
    frames = std::max(frames, 1);
    const Key key{species, folder, frames, body, pattern, eye};
    auto& m = kept();
    if (auto it = m.find(key); it != m.end()) return it->second;

    std::vector<mv::TextureRef> out;
    for (int f = 0; f < frames; ++f) {
        const mv::Image& bodymask = mask(folder, "body", species, f);
        // The body mask sets the size of the picture; an empty mask still gives one of 1 by 1.
        mv::Image img(std::max(bodymask.width(), 1), std::max(bodymask.height(), 1));
        img.blend(bodymask, 0, 0, b);
        img.blend(mask(folder, "shapes", species, f), 0, 0, p);
        img.blend(mask(folder, "eyes", species, f), 0, 0, e);
        img.blend(mask(folder, "lineart", species, f), 0, 0);
        out.push_back(mv::Texture::from_image(std::move(img)));
    }
    // Room is made before the new entry goes in, so the store stays at kKept entries or fewer. A
    // hit does not touch order(), so the pose made first goes first, however recently it was used.
    if (m.size() >= kKept && !order().empty()) {
        m.erase(order().front());
        order().erase(order().begin());
    }
    m.emplace(key, out);
    order().push_back(key);
    return out;
}

std::vector<mv::TextureRef> glow(const std::string& species, const std::string& folder, int frames) {
    std::vector<mv::TextureRef> out;
    if (species.empty()) return out;
    for (int f = 0; f < std::max(frames, 1); ++f) out.push_back(mv::Texture::load(maskpath(folder, "glow", species, f)));
    return out;
}

mv::TextureRef signpicture(const std::string& species, const std::string& body, const std::string& pattern,
                           const std::string& backdrop) {
    const auto still = pose(species, "Frogs/Masks/staticfrog/", 1, body, pattern);
    if (still.empty()) return nullptr;
    if (backdrop.empty()) return still.front();
    const mv::Image& frog = still.front()->image();
    // Works on its own copy of the backdrop, so the frog is not painted into the loaded texture.
    mv::Image img = mv::Texture::load(backdrop)->image();
    // Half the size difference centres the frog: 40 wide on a backdrop 64 wide starts at x = 12.
    img.blend(frog, (img.width() - frog.width()) / 2, (img.height() - frog.height()) / 2);
    return mv::Texture::from_image(std::move(img));
}

void clear() {
    kept().clear();
    order().clear();
}

}  // namespace miravel::frogbake
