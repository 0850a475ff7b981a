// `economix`: the ecology model (EcologyModel.h) and the saved statistics counters
// (name to whole number; a missing key counts as 0 and the first writer creates it).
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Variant.h"
#include "game/zones/EcologyModel.h"

namespace miravel {

class Economix : public mv::Node, public EcologyModel {
public:
    Economix() : mv::Node("economix") {}
    mv::Dictionary prodlog;
    mv::Dictionary froglog;
    mv::Dictionary genlog;
    mv::Dictionary insectlog;

    static mv::Dictionary default_insectlog();
};

Economix& economix();
bool has_economix();

}  // namespace miravel
