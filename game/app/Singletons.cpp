/*
 * Keeps one program-wide instance of each service as a node under the tree's root and hands it out
 * through free functions. install() builds the set and uninstall() takes it down, both through the
 * file-level references that the accessors read. Accessors that return a reference abort the
 * program when nothing is installed, while those that return a pointer give null. The has_
 * functions let a caller ask first.
 */
#include "game/app/Singletons.h"

#include <cstdio>
#include <cstdlib>

#include "game/core/Hooks.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/publishing/PlatformAchievements.h"
#include "game/publishing/PubStartup.h"
#include "game/publishing/PublishSettings.h"
#include "game/core/PubFacade.h"
#include "game/zones/Economix.h"

namespace miravel {

namespace {
mv::Ref<GameState> g_gamestate;
mv::Ref<Economix> g_economix;
mv::Ref<AudioEngine> g_audioengine;
mv::Ref<PubManager> g_pubmanager;
mv::Ref<SDKLogin> g_sdklogin;
mv::Ref<PlatformAchievements> g_platformachievements;

// Every caller relies on the singleton: going on without it would only crash later, elsewhere.
template <class T>
T& installed(const mv::Ref<T>& ref, const char* name) {
    if (T* p = ref.get()) return *p;
    std::fprintf(stderr, "fatal: %s was used before the program's singletons were installed\n", name);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

GameState& gamestate() { return installed(g_gamestate, "gamestate"); }
bool has_gamestate() { return static_cast<bool>(g_gamestate); }
Economix& economix() { return installed(g_economix, "economix"); }
bool has_economix() { return static_cast<bool>(g_economix); }
// The economix node doubles as the StatLogs, so this is null exactly while has_economix() is
// false.
StatLogs* statlogs() { return g_economix.get(); }
AudioEngine& audioengine() { return installed(g_audioengine, "audioengine"); }
bool has_audioengine() { return static_cast<bool>(g_audioengine); }
PubManager* pubmanager() { return g_pubmanager.get(); }
SDKLogin* sdklogin() { return g_sdklogin.get(); }
PlatformAchievements* platformachievements() { return g_platformachievements.get(); }

void Singletons::install(mv::SceneTree& tree) {
    // A second install replaces the first set instead of leaving two under the root.
    uninstall();
    mv::Node* root = tree.root();
    g_gamestate = root->create_child<GameState>();
    g_economix = root->create_child<Economix>();
    g_audioengine = root->create_child<AudioEngine>();
    // uninstall() leaves this hook in place, so it asks for the engine at each call: a volume
    // change between two installs does nothing instead of aborting.
    hooks().set_bus_volume = [](const std::string& bus, double percent) {
        if (has_audioengine()) audioengine().set_bus_volume(bus, percent);
    };
    // Development mode until the program reads the settings: a tree built without them stays
    // clear of the consent and the services.
    publishsettings().unload();
    g_pubmanager = root->create_child<PubStartup>();
    g_sdklogin = root->create_child<SDKLogin>();
    g_platformachievements = root->create_child<PlatformAchievements>();
}

void Singletons::uninstall() {
    // Runs against the order of creation, so gamestate goes last, after economix, which reads
    // through it. An empty reference or a node already out of the tree is skipped.
    for (mv::Node* n : std::initializer_list<mv::Node*>{g_platformachievements.get(), g_sdklogin.get(),
                                                        g_pubmanager.get(), g_audioengine.get(), g_economix.get(),
                                                        g_gamestate.get()}) {
        if (n && n->get_parent()) n->get_parent()->remove_child(n).reset();  // freed before the next install
    }
    g_gamestate.reset();
    g_economix.reset();
    g_audioengine.reset();
    g_pubmanager.reset();
    g_sdklogin.reset();
    g_platformachievements.reset();
}

}  // namespace miravel
