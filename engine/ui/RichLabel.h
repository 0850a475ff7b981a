// A label with small pictures in the text: markers such as "/RP/" are replaced by the
// texture registered for them, sized to the line unless a size is given. Markers can be
// registered for every label (game icons) or for one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Label.h"

namespace mv {

class RichLabel : public Label {
public:
    explicit RichLabel(std::string name = "RichLabel", std::string text = "");

    // size (0, 0): as tall as a line, width by the picture's aspect.
    static void register_image(const std::string& marker, TextureRef tex, Vector2 size = Vector2());
    static void unregister_image(const std::string& marker);
    static void clear_registered_images();
    void add_image(const std::string& marker, TextureRef tex, Vector2 size = Vector2());
    void remove_image(const std::string& marker);

    // Where the inline pictures land in local space, in text order (tests, hit checks).
    std::vector<Rect2> get_image_rects() const;

protected:
    const std::vector<InlineBox>* inline_boxes() const override;
    void draw_inline(DrawContext& ctx, const TextLayout& l, Vector2 origin) override;

private:
    struct Picture {
        TextureRef texture;
        Vector2 size;
    };
    static std::map<std::string, Picture>& registry();
    static uint64_t& registry_version();
    void rebuild_boxes() const;
    const Picture* picture_for(const std::string& marker) const;

    std::map<std::string, Picture> own_;
    mutable std::vector<InlineBox> boxes_;
    mutable std::vector<std::string> box_markers_;
    mutable uint64_t built_version_ = 0;
    mutable int built_size_ = 0;
    mutable bool boxes_dirty_ = true;
};

}  // namespace mv
