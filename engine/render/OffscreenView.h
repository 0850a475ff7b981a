// A picture drawn apart from the screen: what it holds is drawn only into its own image, by a
// software renderer of its own, when asked. The content is not part of the scene tree, so the
// screen never shows it and it costs nothing between two renders.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Node2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace mv {

class OffscreenView : public Node {
public:
    explicit OffscreenView(std::string name = "OffscreenView", int width = 200, int height = 200);
    ~OffscreenView() override;

    int width() const { return w_; }
    int height() const { return h_; }
    void set_size(int width, int height);  // at least 1 x 1

    // The root of what the view shows; its origin is the view's top-left corner.
    Node2D* content() { return content_.get(); }

    // Draws the content into a new image of the view's size, clear where nothing is drawn.
    // An empty image (and one console line) when no renderer can be made.
    Image render(Color clear = Color(0, 0, 0, 0));

private:
    std::unique_ptr<Node2D> content_;
    std::unique_ptr<Renderer> renderer_;
    TextureRef target_;
    int w_ = 200, h_ = 200;
};

}  // namespace mv
