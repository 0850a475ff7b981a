// The font chain: DejaVu Sans for Latin scripts, WenQuanYi Micro Hei for CJK.
// Each code point is drawn with the first font of the chain that has its glyph,
// so any string of the game's languages draws. Fonts are opened once per size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace mv {

enum class FontWeight : uint8_t { Regular, Bold };

struct FontMetrics {
    int ascent = 0;       // pixels above the baseline, largest in the chain
    int descent = 0;      // pixels below the baseline (positive)
    int line_height = 0;  // distance between baselines of two lines
};

class Fonts {
public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 512;

    // Initialises SDL_ttf on first use; needs no window.
    static Fonts& get();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Replaces the chain of a weight (file paths and face index inside a collection).
    // Fonts already opened for that weight are closed.
    struct FontFile {
        std::string path;
        long face = 0;
        bool synthetic_bold = false;  // for a family without a bold face
    };
    void set_chain(FontWeight weight, std::vector<FontFile> files);
    size_t chain_size(FontWeight weight) const;

    // nullptr when the file is missing or unreadable (said once on the console).
    TTF_Font* font(FontWeight weight, size_t index, int size);
    // Index of the first font in the chain that has `cp`; 0 when none has it.
    uint8_t font_for(FontWeight weight, char32_t cp);
    FontMetrics metrics(FontWeight weight, int size);
    // Pixel width of one line of text in one font (no fallback).
    int width_in(FontWeight weight, size_t index, int size, const std::string& utf8);
    // False when not even the first font of the chain opens.
    bool available(FontWeight weight = FontWeight::Regular);
    static int clamp_size(int size);

private:
    Fonts();
    struct Face {
        FontFile file;
        std::shared_ptr<std::vector<char>> data;  // the file bytes, shared by every size
        bool failed = false;
    };
    struct Chain {
        std::vector<Face> faces;
        std::unordered_map<char32_t, uint8_t> pick;
    };
    Chain& chain(FontWeight w) { return chains_[static_cast<size_t>(w)]; }
    bool load(Face& face);
    void close_weight(FontWeight w);

    Chain chains_[2];
    std::map<std::tuple<int, size_t, int>, TTF_Font*> open_;
    std::map<std::pair<int, int>, FontMetrics> metrics_;
    bool ttf_ok_ = false;
};

}  // namespace mv
