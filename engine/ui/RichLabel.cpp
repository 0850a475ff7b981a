/*
 * Gives the text layout a box for each known marker and draws the matching picture where the
 * layout placed it. Pictures come from a registry shared by all labels and from the label's own
 * map, which wins. The merged list is cached in boxes_, and layout runs refer to it by index, so
 * its order matters. A version counter tells labels that the shared registry has changed.
 */
#include "engine/ui/RichLabel.h"

#include <cmath>

namespace mv {

RichLabel::RichLabel(std::string name, std::string text) : Label(std::move(name), std::move(text)) {}

std::map<std::string, RichLabel::Picture>& RichLabel::registry() {
    static std::map<std::string, Picture> r;
    return r;
}

// Starts at 1 while a label's built_version_ starts at 0, so a new label never looks up to date.
uint64_t& RichLabel::registry_version() {
    static uint64_t v = 1;
    return v;
}

void RichLabel::register_image(const std::string& marker, TextureRef tex, Vector2 size) {
    // Null textures are refused here and in add_image(), which is why rebuild_boxes() can use the
    // texture unchecked.
    if (marker.empty() || !tex) return;
    registry()[marker] = Picture{std::move(tex), size};
    ++registry_version();
}

void RichLabel::unregister_image(const std::string& marker) {
    if (registry().erase(marker)) ++registry_version();
}

void RichLabel::clear_registered_images() {
    registry().clear();
    ++registry_version();
}

void RichLabel::add_image(const std::string& marker, TextureRef tex, Vector2 size) {
    if (marker.empty() || !tex) return;
    own_[marker] = Picture{std::move(tex), size};
    boxes_dirty_ = true;
    update_minimum_size();
}

void RichLabel::remove_image(const std::string& marker) {
    if (own_.erase(marker)) {
        boxes_dirty_ = true;
        update_minimum_size();
    }
}

// The pointer leads into a map node and stays valid until that marker is erased.
const RichLabel::Picture* RichLabel::picture_for(const std::string& marker) const {
    auto it = own_.find(marker);
    if (it != own_.end()) return &it->second;
    auto g = registry().find(marker);
    return g != registry().end() ? &g->second : nullptr;
}

void RichLabel::rebuild_boxes() const {
    const int size = get_font_size();
    // A const method that refreshes mutable caches: it rebuilds after a change to the label's own
    // pictures, the shared registry or the font size.
    if (!boxes_dirty_ && built_version_ == registry_version() && built_size_ == size) return;
    boxes_dirty_ = false;
    built_version_ = registry_version();
    built_size_ = size;
    boxes_.clear();
    std::map<std::string, const Picture*> all;
    for (const auto& [m, p] : registry()) all[m] = &p;
    // Own pictures overwrite shared ones, leaving one box per marker, sorted by marker.
    for (const auto& [m, p] : own_) all[m] = &p;
    const int line_h = Fonts::get().metrics(is_bold() ? FontWeight::Bold : FontWeight::Regular, size).line_height;
    for (const auto& [m, p] : all) {
        InlineBox b;
        b.marker = m;
        if (p->size.x > 0 && p->size.y > 0) {
            b.width = static_cast<int>(std::lround(p->size.x));
            b.height = static_cast<int>(std::lround(p->size.y));
        } else {
            // Scales the width to the line height: a 32x16 texture on a 20 pixel line becomes
            // 40x20. The lower limit of 1 avoids dividing by zero.
            const double th = std::max(1, p->texture->height());
            b.height = line_h;
            b.width = static_cast<int>(std::lround(p->texture->width() * line_h / th));
        }
        boxes_.push_back(std::move(b));
    }
}

const std::vector<InlineBox>* RichLabel::inline_boxes() const {
    rebuild_boxes();
    return boxes_.empty() ? nullptr : &boxes_;
}

void RichLabel::draw_inline(DrawContext& ctx, const TextLayout& l, Vector2 origin) {
    const uint32_t visible = get_visible_characters() < 0 ? kAllCharacters : static_cast<uint32_t>(get_visible_characters());
    for (size_t li = 0; li < l.lines.size(); ++li) {
        const TextLine& line = l.lines[li];
        for (const TextRun& run : line.runs) {
            // Skips runs without a picture, those not yet revealed, and indices beyond the current
            // box list.
            if (run.box < 0 || run.first_char >= visible || static_cast<size_t>(run.box) >= boxes_.size()) continue;
            const InlineBox& b = boxes_[static_cast<size_t>(run.box)];
            const Picture* p = picture_for(b.marker);
            if (!p || !p->texture) continue;
            // Centres the box on its line: height 14 on a line of 20 starts 3 pixels down, and a
            // height of 26 starts 3 pixels above. get_image_rects() repeats this formula, so
            // change both together.
            const double y = l.line_top(li) + std::floor((l.metrics.line_height - b.height) / 2.0);
            ctx.draw_texture_rect(*p->texture, Rect2(origin + Vector2(line.x + run.x, y), Vector2(b.width, b.height)));
        }
    }
}

// Unlike draw_inline(), the loop makes no visible-character check of its own.
std::vector<Rect2> RichLabel::get_image_rects() const {
    std::vector<Rect2> out;
    refresh_layout();  // the wrap width is the current width
    const std::string shown = get_displayed_text();
    const auto layout = TextCache::get().layout(text_request(shown));
    const Vector2 origin = text_origin(*layout);
    for (size_t li = 0; li < layout->lines.size(); ++li) {
        const TextLine& line = layout->lines[li];
        for (const TextRun& run : line.runs) {
            if (run.box < 0 || static_cast<size_t>(run.box) >= boxes_.size()) continue;
            const InlineBox& b = boxes_[static_cast<size_t>(run.box)];
            const double y = layout->line_top(li) + std::floor((layout->metrics.line_height - b.height) / 2.0);
            out.emplace_back(origin + Vector2(line.x + run.x, y), Vector2(b.width, b.height));
        }
    }
    return out;
}

}  // namespace mv
