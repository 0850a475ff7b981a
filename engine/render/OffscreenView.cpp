#include "engine/render/OffscreenView.h"

#include <algorithm>

#include "engine/render/DrawTree.h"

namespace mv {

OffscreenView::OffscreenView(std::string name, int width, int height)
    : Node(std::move(name)), content_(std::make_unique<Node2D>("Content")) {
    set_size(width, height);
}

// The content goes first: its textures let go of the renderer before it goes away.
OffscreenView::~OffscreenView() {
    content_.reset();
    target_.reset();
    renderer_.reset();
}

void OffscreenView::set_size(int width, int height) {
    w_ = std::max(width, 1);
    h_ = std::max(height, 1);
    target_.reset();
}

Image OffscreenView::render(Color clear) {
    if (!renderer_) renderer_ = Renderer::create_private_software(w_, h_);
    if (!renderer_) return Image();  // the renderer said why
    if (!target_) target_ = Texture::make_target(w_, h_);
    renderer_->push_target(target_, clear);
    if (!renderer_->drawing_to_target()) return Image();
    draw_subtree(content_.get(), *renderer_, Transform2D());
    renderer_->pop_target(true);
    return target_->image();
}

}  // namespace mv
