/*
 * Reads font files into memory, opens them at the requested sizes and answers which face of a
 * weight's chain has a glyph, how tall a line is and how wide a string draws. Measuring and glyph
 * lookup all go through font(), which loads a face's bytes on first need and remembers the outcome
 * in open_ by weight, index and size. Handles, metrics and glyph picks are caches over the chain,
 * so set_chain drops all three for the weight it replaces.
 */
#include "engine/text/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Console.h"

namespace mv {

namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kCjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kProbeSize = 16;
}  // namespace

Fonts& Fonts::get() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        print_line(std::string("text: TTF_Init failed: ") + TTF_GetError());
        // The chains stay empty and ttf_ok_ stays false, so font() returns nullptr from here on
        // and callers get fallback values.
        return;
    }
    ttf_ok_ = true;
    set_chain(FontWeight::Regular, {{kDejaVu, 0, false}, {kCjk, 0, false}});
    set_chain(FontWeight::Bold, {{kDejaVuBold, 0, false}, {kCjk, 0, true}});
}

Fonts::~Fonts() {
    // Open fonts have to be closed while SDL_ttf is still running, so both weights go before
    // TTF_Quit.
    close_weight(FontWeight::Regular);
    close_weight(FontWeight::Bold);
    if (ttf_ok_) TTF_Quit();
}

// Drops the weight's handles and metrics. Failed opens sit in open_ as null entries, hence the
// test before closing.
void Fonts::close_weight(FontWeight w) {
    const int wi = static_cast<int>(w);
    for (auto it = open_.begin(); it != open_.end();) {
        if (std::get<0>(it->first) == wi) {
            if (it->second) TTF_CloseFont(it->second);
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = metrics_.begin(); it != metrics_.end();)
        it = it->first.first == wi ? metrics_.erase(it) : std::next(it);
}

void Fonts::set_chain(FontWeight weight, std::vector<FontFile> files) {
    // Closing comes first because open fonts read straight from the bytes that clearing the faces
    // may release.
    close_weight(weight);
    Chain& c = chain(weight);
    c.faces.clear();
    // Old picks are indices into the old chain and would point at the wrong face.
    c.pick.clear();
    // More faces than a run index holds would never be picked anyway.
    if (files.size() > 255) files.resize(255);
    for (auto& f : files) c.faces.push_back(Face{std::move(f), nullptr, false});
}

size_t Fonts::chain_size(FontWeight weight) const { return chains_[static_cast<size_t>(weight)].faces.size(); }

int Fonts::clamp_size(int size) { return std::clamp(size, kMinSize, kMaxSize); }

// Leaves the file's bytes in face.data. A failure is kept in the face, so a missing file is looked
// for and reported once.
bool Fonts::load(Face& face) {
    if (face.data) return true;
    if (face.failed) return false;
    // Regular and bold chains share the CJK collection; keep its bytes once.
    for (auto& ch : chains_)
        for (auto& other : ch.faces)
            if (other.data && other.file.path == face.file.path) {
                // Shared ownership: replacing one chain leaves the bytes alive for the other.
                face.data = other.data;
                return true;
            }
    std::ifstream in(face.file.path, std::ios::binary);
    if (!in) {
        face.failed = true;
        print_line("text: font not found: " + face.file.path);
        return false;
    }
    face.data = std::make_shared<std::vector<char>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face.data->empty()) {
        face.data.reset();
        face.failed = true;
        print_line("text: empty font file: " + face.file.path);
        return false;
    }
    return true;
}

TTF_Font* Fonts::font(FontWeight weight, size_t index, int size) {
    if (!ttf_ok_) return nullptr;
    Chain& c = chain(weight);
    if (index >= c.faces.size()) return nullptr;
    // Clamped before the key is built, so sizes 600 and 512 share one entry.
    size = clamp_size(size);
    const auto key = std::make_tuple(static_cast<int>(weight), index, size);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    Face& face = c.faces[index];
    TTF_Font* f = nullptr;
    if (load(face)) {
        // The bytes outlive every font made from them (they are dropped only with the chain,
        // after its fonts are closed).
        SDL_RWops* rw = SDL_RWFromConstMem(face.data->data(), static_cast<int>(face.data->size()));
        // The 1 lets SDL_ttf close the stream itself; the bytes behind it still belong to the
        // face.
        f = rw ? TTF_OpenFontIndexRW(rw, 1, size, face.file.face) : nullptr;
        if (!f) {
            face.failed = true;
            face.data.reset();
            print_line("text: cannot open font " + face.file.path + ": " + TTF_GetError());
        } else if (face.file.synthetic_bold) {
            TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
    }
    // A null result is stored too, so a later call for the same key returns at once.
    open_[key] = f;
    return f;
}

// Walks the chain in order at one fixed size, since a font's glyph coverage does not depend on its
// size. The answer is cached even when no face matches, and then it is 0, the same as a match in
// the first face.
uint8_t Fonts::font_for(FontWeight weight, char32_t cp) {
    Chain& c = chain(weight);
    auto it = c.pick.find(cp);
    if (it != c.pick.end()) return it->second;
    uint8_t pick = 0;
    for (size_t i = 0; i < c.faces.size(); ++i) {
        TTF_Font* f = font(weight, i, kProbeSize);
        if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) {
            pick = static_cast<uint8_t>(i);
            break;
        }
    }
    c.pick.emplace(cp, pick);
    return pick;
}

// Takes the maximum over the whole chain so that lines mixing scripts share one height. With
// ascents 15 and 17, descents 4 and 3 and skips 19 and 20, the result is ascent 17, descent 4 and
// line height max(20, 21) = 21.
FontMetrics Fonts::metrics(FontWeight weight, int size) {
    size = clamp_size(size);
    const auto key = std::make_pair(static_cast<int>(weight), size);
    auto it = metrics_.find(key);
    if (it != metrics_.end()) return it->second;
    FontMetrics m;
    int skip = 0;
    for (size_t i = 0; i < chain(weight).faces.size(); ++i) {
        TTF_Font* f = font(weight, i, size);
        if (!f) continue;
        m.ascent = std::max(m.ascent, TTF_FontAscent(f));
        // SDL_ttf reports the descent as a negative number, while FontMetrics keeps it positive.
        m.descent = std::max(m.descent, -TTF_FontDescent(f));
        skip = std::max(skip, TTF_FontLineSkip(f));
    }
    if (m.ascent == 0 && m.descent == 0) m.ascent = size;  // no font: keep boxes sized sanely
    m.line_height = std::max(skip, m.ascent + m.descent);
    metrics_[key] = m;
    return m;
}

int Fonts::width_in(FontWeight weight, size_t index, int size, const std::string& utf8) {
    if (utf8.empty()) return 0;
    TTF_Font* f = font(weight, index, size);
    // Falls back to the first face if the requested one does not open; with no font at all the
    // width is 0.
    if (!f) f = font(weight, 0, size);
    if (!f) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool Fonts::available(FontWeight weight) { return font(weight, 0, kProbeSize) != nullptr; }

}  // namespace mv
