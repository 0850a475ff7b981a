#include "game/story/NPC.h"

namespace miravel {

NPC::NPC(std::string name) : mv::Node2D(std::move(name)) { add_to_group("NPC"); }

const mv::Node::Properties& NPC::class_properties() {
    static const Properties table = Properties::declare<NPC>("NPC", mv::Node2D::class_properties())
                                        .read("NPCname", &NPC::NPCname)
                                        .read("currentevent", &NPC::currentevent)
                                        .read("talking", &NPC::talking);
    return table;
}

}  // namespace miravel
