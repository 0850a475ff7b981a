// One offer of the build bar: the item's picture and its price; pressing it buys the item.
// Built by `EditorSlot::make`, named after its item.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/BaseButton.h"

namespace miravel {

class EditorSlot : public mv::BaseButton {
public:
    explicit EditorSlot(std::string name = "editorslot");

    std::string objtype;  // item name
    int64_t objcost = 0;  // the item's "value"

    void setdata(const std::string& type, int64_t cost);
    // "on": the player cannot pay; any other value: they can.
    void nomoneysign(const std::string& onoff);

    void draw_control(mv::DrawContext& ctx) override;

    // A slot with its picture, price row, coin and lock, not yet in a tree.
    static std::unique_ptr<EditorSlot> make(const std::string& item, const std::string& picture, int64_t cost);
};

}  // namespace miravel
