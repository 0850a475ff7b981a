#include "engine/render/CanvasLayer.h"

namespace mv {

CanvasLayer::CanvasLayer(std::string name, int layer) : Node(std::move(name)), layer_(layer) {}

bool CanvasLayer::set_property(const std::string& name, const Variant& v) {
    if (name == "layer") layer_ = static_cast<int>(v.as_int());
    else if (name == "visible") visible_ = v.as_bool();
    else if (name == "offset") offset_ = v.as_vector2();
    else if (name == "rotation") rotation_ = v.as_float();
    else if (name == "scale") scale_ = v.as_vector2();
    else return Node::set_property(name, v);
    return true;
}

Variant CanvasLayer::get_property(const std::string& name) const {
    if (name == "layer") return layer_;
    if (name == "visible") return visible_;
    if (name == "offset") return offset_;
    if (name == "rotation") return rotation_;
    if (name == "scale") return scale_;
    return Node::get_property(name);
}

}  // namespace mv
