// Rendered texts kept as textures, least recently used dropped first. The key is
// everything that changes the pixels (text, size, weight, wrap width, alignment,
// visible characters, inline boxes), not the colour: glyphs are white and tinted
// when drawn.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRaster.h"

namespace mv {

struct TextRequest {
    std::string_view text;
    TextStyle style;
    int wrap_width = 0;
    TextAlign align = TextAlign::Left;
    uint32_t visible_chars = kAllCharacters;
    const std::vector<InlineBox>* boxes = nullptr;
};

struct RenderedText {
    std::shared_ptr<const TextLayout> layout;
    TextureRef texture;  // null for text with no pixels (empty, spaces only)
};

class TextCache {
public:
    static TextCache& get();

    // Served from the cache when the same request was rendered before.
    RenderedText render(const TextRequest& req);
    // Layout only (measuring); cached alongside.
    std::shared_ptr<const TextLayout> layout(const TextRequest& req);

    // Bounds: whichever is hit first evicts the least recently used entries.
    void set_limits(size_t max_entries, size_t max_bytes);
    size_t max_entries() const { return max_entries_; }
    size_t max_bytes() const { return max_bytes_; }
    // Off: every render() lays out and rasterises anew (benchmarks, debugging).
    void set_enabled(bool on);
    bool enabled() const { return enabled_; }
    void clear();

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    uint64_t hits() const { return hits_; }
    uint64_t misses() const { return misses_; }

private:
    TextCache() = default;
    struct Entry {
        std::string key;
        std::shared_ptr<const TextLayout> layout;
        TextureRef texture;  // may be null while only the layout was asked for
        size_t bytes = 0;
    };
    using List = std::list<Entry>;
    static std::string make_key(const TextRequest& req);
    Entry& find_or_layout(const TextRequest& req, const std::string& key);
    void evict();

    // A typing effect asks for a new prefix of the same text every few frames: its pictures
    // are kept apart, a few at a time, so one typed line does not fill the cache (and the
    // driver's copies of it) with every prefix it went through.
    struct Prefix {
        std::string key;
        TextureRef texture;
    };
    static constexpr size_t kPrefixes = 4;
    std::list<Prefix> prefixes_;  // most recent first

    List entries_;  // most recent first
    std::unordered_map<std::string, List::iterator> index_;
    size_t max_entries_ = 1024;
    size_t max_bytes_ = 64u << 20;
    size_t bytes_ = 0;
    uint64_t hits_ = 0;
    uint64_t misses_ = 0;
    bool enabled_ = true;
};

}  // namespace mv
