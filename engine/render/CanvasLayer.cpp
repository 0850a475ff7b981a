/*
 * Builds one shared property table on the first call, starting from Node's own table and tying
 * each name to a member pointer rather than to a getter and setter.
 */
#include "engine/render/CanvasLayer.h"

namespace mv {

CanvasLayer::CanvasLayer(std::string name, int layer) : Node(std::move(name)), layer_(layer) {}

const Node::Properties& CanvasLayer::class_properties() {
    static const Properties table = Properties::declare<CanvasLayer>("CanvasLayer", Node::class_properties())
        .add("layer", &CanvasLayer::layer_)
        .add("visible", &CanvasLayer::visible_)
        .add("offset", &CanvasLayer::offset_)
        .add("rotation", &CanvasLayer::rotation_)
        .add("scale", &CanvasLayer::scale_);
    return table;
}

}  // namespace mv
