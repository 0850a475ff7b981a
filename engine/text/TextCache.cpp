/*
 * Keeps layouts and the textures drawn from them, so repeated text is neither broken into lines
 * nor rasterised again. A request becomes a string key, index_ finds its entry in the entries_
 * list, and render() fills in the texture the first time pixels are wanted. Each use moves an
 * entry to the front, and evict() drops from the back. Partly shown texts share the full text's
 * layout but keep their textures in the small prefixes_ list, outside the entry and byte limits.
 */
#include "engine/text/TextCache.h"

namespace mv {

TextCache& TextCache::get() {
    static TextCache cache;
    return cache;
}

// Values that lay out alike are folded together: sizes are clamped, and any wrap width of 0 or
// less becomes 0. Boxes go in by marker and size, because a changed picture size moves the text
// around it.
std::string TextCache::make_key(const TextRequest& req) {
    std::string k;
    k.reserve(req.text.size() + 32);
    k.append(req.text);
    k += '\0';
    k += std::to_string(Fonts::clamp_size(req.style.size));
    k += ',';
    k += std::to_string(static_cast<int>(req.style.weight));
    k += ',';
    k += std::to_string(req.wrap_width > 0 ? req.wrap_width : 0);
    k += ',';
    k += std::to_string(static_cast<int>(req.align));
    k += ',';
    k += std::to_string(req.visible_chars);
    if (req.boxes) {
        for (const auto& b : *req.boxes) {
            k += '\0';
            k += b.marker;
            k += ':';
            k += std::to_string(b.width);
            k += 'x';
            k += std::to_string(b.height);
        }
    }
    return k;
}

// Expects key to be make_key(req). The returned reference is the front entry, which stays valid
// until a later call evicts or clears it.
TextCache::Entry& TextCache::find_or_layout(const TextRequest& req, const std::string& key) {
    auto it = index_.find(key);
    if (it != index_.end()) {
        // Splicing relinks the node without moving it, so the iterator stored in index_ stays
        // valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return entries_.front();
    }
    std::shared_ptr<const TextLayout> layout;
    if (req.visible_chars != kAllCharacters) {
        // A typing effect shows prefixes of one layout: share it.
        TextRequest full = req;
        full.visible_chars = kAllCharacters;
        layout = find_or_layout(full, make_key(full)).layout;
    } else {
        layout = std::make_shared<TextLayout>(
            layout_text(req.text, req.style, req.wrap_width, req.align, req.boxes));
    }
    entries_.push_front(Entry{key, std::move(layout), nullptr, 0});
    index_[key] = entries_.begin();
    evict();
    return entries_.front();
}

std::shared_ptr<const TextLayout> TextCache::layout(const TextRequest& req) {
    TextRequest full = req;
    // The layout does not depend on how many characters are shown, so one entry serves every
    // prefix.
    full.visible_chars = kAllCharacters;
    if (!enabled_)
        return std::make_shared<TextLayout>(layout_text(req.text, req.style, req.wrap_width, req.align, req.boxes));
    return find_or_layout(full, make_key(full)).layout;
}

RenderedText TextCache::render(const TextRequest& req) {
    if (!enabled_) {
        ++misses_;
        auto layout =
            std::make_shared<TextLayout>(layout_text(req.text, req.style, req.wrap_width, req.align, req.boxes));
        Image img = rasterize_text(*layout, req.visible_chars);
        TextureRef tex = img.empty() ? nullptr : Texture::from_image(std::move(img));
        return {std::move(layout), std::move(tex)};
    }
    const std::string key = make_key(req);
    if (req.visible_chars != kAllCharacters) {
        TextRequest full = req;
        full.visible_chars = kAllCharacters;
        // Held as a shared_ptr, so the layout lives on in the result even after its entry is
        // evicted.
        std::shared_ptr<const TextLayout> layout = find_or_layout(full, make_key(full)).layout;
        for (auto it = prefixes_.begin(); it != prefixes_.end(); ++it) {
            if (it->key != key) continue;
            ++hits_;
            prefixes_.splice(prefixes_.begin(), prefixes_, it);
            return {std::move(layout), prefixes_.front().texture};
        }
        ++misses_;
        Image img = rasterize_text(*layout, req.visible_chars);
        TextureRef tex = img.empty() ? nullptr : Texture::from_image(std::move(img));
        prefixes_.push_front(Prefix{key, tex});
        // The list is searched one by one, which is cheap at this length; the oldest picture goes
        // first.
        if (prefixes_.size() > kPrefixes) prefixes_.pop_back();
        return {std::move(layout), std::move(tex)};
    }
    Entry& e = find_or_layout(req, key);
    // An entry made by layout() has no texture and zero bytes, so its first render counts as a
    // miss.
    if (e.texture || e.bytes > 0) {
        ++hits_;
        return {e.layout, e.texture};
    }
    ++misses_;
    Image img = rasterize_text(*e.layout, req.visible_chars);
    // An empty picture still counts one byte so the next call knows it was tried.
    const size_t bytes = img.empty() ? 1 : img.byte_size();
    if (!img.empty()) e.texture = Texture::from_image(std::move(img));
    e.bytes = bytes;
    bytes_ += bytes;
    RenderedText out{e.layout, e.texture};
    evict();
    return out;
}

// Drops from the back until both limits hold. With a limit of 100 bytes, a 50-byte front entry and
// a 60-byte older one total 110, so the older one goes and 50 remain.
void TextCache::evict() {
    // The front entry is the one just asked for; it stays even when over the bounds.
    while (entries_.size() > 1 && (entries_.size() > max_entries_ || bytes_ > max_bytes_)) {
        Entry& last = entries_.back();
        bytes_ -= last.bytes;
        // The index entry goes first, since the key is read from the node about to be destroyed.
        index_.erase(last.key);
        entries_.pop_back();
    }
}

void TextCache::set_limits(size_t max_entries, size_t max_bytes) {
    // At least one entry is kept, because callers hold a reference to the front one.
    max_entries_ = max_entries > 0 ? max_entries : 1;
    max_bytes_ = max_bytes;
    evict();
}

void TextCache::set_enabled(bool on) {
    enabled_ = on;
    if (!on) clear();
}

// Empties every stored text but leaves the hit and miss counters running.
void TextCache::clear() {
    prefixes_.clear();
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace mv
