/*
 * Handles the jar on a frog seat from laying to eating. lay() puts the picture in the child
 * insectjar, offer() later lets the seated frog check the jar named in the host's own insectjar
 * field, and eaten() clears the picture away under a burst of stars. The last two are tasks that
 * wait, so they test again what may have changed meanwhile.
 */
#include "game/zones/JarSpot.h"

#include "engine/core/Tween.h"
#include "engine/core/Timer.h"
#include "engine/io/Files.h"
#include "engine/render/Particles.h"
#include "engine/render/Sprite.h"
#include "game/core/AudioEngine.h"
#include "game/core/HostContracts.h"
#include "game/zones/ArtIndex.h"
#include "game/zones/Footprint.h"
#include "game/zones/Insect.h"

namespace miravel::jarspot {

void lay(mv::Node* host, const std::string& jar, mv::Vector2 at) {
    if (mv::Node* old = host->get_node("insectjar")) host->remove_and_free(old);
    auto* pic = host->create_child<mv::Sprite>("insectjar");
    const std::string path = std::string(Insect::pictures) + jar + "-small.png";
    if (mv::Files::res_exists(path)) footprint::showpicture(*pic, path, ArtIndex::picture(path));
    pic->set_position(at);
    if (has_audioengine()) audioengine().play("placeitem");
}

mv::Task offer(mv::Node* host, double wait) {
    co_await mv::wait(wait);
    auto* seat = dynamic_cast<IFrogHost*>(host);
    // Read after the wait: a timer with 2 s left when the task starts with a wait of 1 s has 1 s
    // left here, and the frog is not asked.
    auto* stay = host->get_node_as<mv::Timer>("Frog/Frogtimer");
    // Only a frog that stays a while longer looks at the jar; one about to leave starts no meal.
    if (!seat || !stay || stay->is_stopped() || stay->time_left() <= 1.5 || seat->insectjar.empty()) co_return;
    if (auto* f = dynamic_cast<IFrog*>(host->get_node("Frog"))) f->checkinsectjar();
}

mv::Task eaten(mv::Node* host, mv::Vector2 at) {
    mv::Ref<mv::CanvasItem> pic(host->get_node_as<mv::CanvasItem>("insectjar"));
    // lay() frees the child it finds as insectjar, so under that name this fading picture would be
    // cut off by the next jar.
    if (pic) pic->set_name("eatenjar");  // a new jar may take the spot at once
    mv::Ref<mv::Particles> stars(host->add_child(makestars("starsVFX")));
    stars->set_position(at);
    stars->restart();
    if (pic) mv::create_tween(pic.get())->tween_property(pic.get(), "modulate:a", 0.0, 0.3);
    co_await mv::wait(1.0);
    if (pic) host->remove_and_free(pic.get());
    if (stars) host->remove_and_free(stars.get());
}

}  // namespace miravel::jarspot
