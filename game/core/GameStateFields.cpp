// The fields of `gamestate` that data may read by name. Read-only: data files test the
// state, they never write it. Nodes, the random generator and the save password stay out.
#include "game/core/GameState.h"

namespace miravel {

// The return type is spelled in full because it is parsed before the compiler enters the class's
// scope; inside the body plain Properties is enough. The table describes the class and not one
// object: properties() returns this same table for each GameState, and the object to read from is
// supplied separately, as the parameter of the frog lambdas shows. An entry pairs a text name with
// a way to reach the value and holds no value itself. With money at 250, the entry "money" leads
// through &GameState::money to 250; once the field is 300, the same entry gives 300.
const mv::Node::Properties& GameState::class_properties() {
    // The compiler checks the member pointers but not the strings: renaming a member breaks the
    // build here, while changing a string compiles and leaves data that uses the old name without
    // its entry. A new field cannot be read by name until it gets its own entry. Also absent are
    // jarsout, lastsave, savefailure, oldgamebackup, unknownsavekeys and unreadablesaves, so a
    // condition on "inventory" does not see the jars held in jarsout. The three frog containers go
    // through lambdas because they are converted first, by frogs_to_array or to_dict; the
    // conversion runs when the lambda is called, so it shows the registry as it is then.
    static const Properties table = Properties::declare<GameState>("gamestate")
        // editions
        .read("satchelversion", &GameState::satchelversion)
        .read("zumoversion", &GameState::zumoversion)
        .read("brainvaleversion", &GameState::brainvaleversion)
        .read("skip_ad", &GameState::skip_ad)
        .read("debug_version", &GameState::debug_version)
        .read("mobilephone", &GameState::mobilephone)
        .read("timeaccelerator", &GameState::timeaccelerator)
        // settings and input
        .read("settings", &GameState::settings)
        .read("default_volume", &GameState::default_volume)
        .read("lang", &GameState::lang)
        .read("customcontrols", &GameState::customcontrols)
        .read("joypadon", &GameState::joypadon)
        .read("OKbutton", &GameState::OKbutton)
        .read("NObutton", &GameState::NObutton)
        .read("panspeed", &GameState::panspeed)
        // mode of play
        .read("gamestatus", &GameState::gamestatus)
        .read("location", &GameState::location)
        .read("editoron", &GameState::editoron)
        .read("camdragon", &GameState::camdragon)
        .read("objselected", &GameState::objselected)
        .read("currentevents", &GameState::currentevents)
        // time and progress
        .read("dayingame", &GameState::dayingame)
        .read("hour", &GameState::hour)
        .read("minutes", &GameState::minutes)
        .read("timeingame", &GameState::timeingame)
        .read("lastconnected", &GameState::lastconnected)
        .read("money", &GameState::money)
        .read("totalmoney", &GameState::totalmoney)
        .read("reputation", &GameState::reputation)
        .read("totalreputation", &GameState::totalreputation)
        .read("level", &GameState::level)
        // possessions
        .read("storage", &GameState::storage)
        .read("products", &GameState::products)
        .read("inventory", &GameState::inventory)
        .read("inventorymax", &GameState::inventorymax)
        .read("helpers", &GameState::helpers)
        .read("tech", &GameState::tech)
        .read("palette", &GameState::palette)
        .read("playerhut", &GameState::playerhut)
        .read("ownedinhut", &GameState::ownedinhut)
        .read("openedzones", &GameState::openedzones)
        .read("usedfurniture", &GameState::usedfurniture)
        // zone objects
        .read("homeobj", &GameState::homeobj)
        .read("billabongobj", &GameState::billabongobj)
        .read("mangroveobj", &GameState::mangroveobj)
        .read("wetlandobj", &GameState::wetlandobj)
        .read("weeds", &GameState::weeds)
        .read("flowers", &GameState::flowers)
        // ecology
        .read("COproduction", &GameState::COproduction)
        .read("COcapture", &GameState::COcapture)
        .read("bongcapture", &GameState::bongcapture)
        .read("grovecapture", &GameState::grovecapture)
        .read("biodiv", &GameState::biodiv)
        .read("bongbiodiv", &GameState::bongbiodiv)
        .read("grovebiodiv", &GameState::grovebiodiv)
        .read("bioscore", &GameState::bioscore)
        .read("bongscore", &GameState::bongscore)
        .read("grovescore", &GameState::grovescore)
        .read("frogmix", &GameState::frogmix)
        .read("bongfrogmix", &GameState::bongfrogmix)
        .read("grovefrogmix", &GameState::grovefrogmix)
        .read("insectmix", &GameState::insectmix)
        .read("bonginsectmix", &GameState::bonginsectmix)
        .read("groveinsectmix", &GameState::groveinsectmix)
        // story and tutorial
        .read("events", &GameState::events)
        .read("objectives", &GameState::objectives)
        .read("achievement", &GameState::achievement)
        .read("steamachievements", &GameState::steamachievements)
        .read("tutorial", &GameState::tutorial)
        .read("tutorialON", &GameState::tutorialON)
        .read("tutosteps", &GameState::tutosteps)
        .read("albumcontent", &GameState::albumcontent)
        .read("pixrates", &GameState::pixrates)
        .read("photoquest", &GameState::photoquest)
        .read("wetlandquest", &GameState::wetlandquest)
        // frogs
        .read("knownfrogs", [](const GameState& g) { return frogs_to_array(g.knownfrogs); })
        .read("frogsonscreen", [](const GameState& g) { return frogs_to_array(g.frogsonscreen); })
        .read("vurezado", [](const GameState& g) { return g.vurezado.to_dict(); })
        .read("frogshapes", &GameState::frogshapes)
        .read("frogcolors", &GameState::frogcolors)
        .read("recipes", &GameState::recipes)
        .read("frogtypes", &GameState::frogtypes)
        .read("frog_shape_chinese_name", &GameState::frog_shape_chinese_name)
        .read("frog_color_chinese_name", &GameState::frog_color_chinese_name)
        .read("jarnames", &GameState::jarnames)
        .read("insectjars", &GameState::insectjars)
        // folders and limits
        .read("savepath", &GameState::savepath)
        .read("savefile", &GameState::savefile)
        .read("albumpath", &GameState::albumpath)
        .read("vurezadopath", &GameState::vurezadopath)
        .read("maxpic", &GameState::maxpic)
        // rewarded ads
        .read("ad_reward_times", &GameState::ad_reward_times)
        .read("ad_reward_usage", &GameState::ad_reward_usage)
        .read("total_accelerate_production_time", &GameState::total_accelerate_production_time)
        .read("total_auto_collect_time", &GameState::total_auto_collect_time);
    // The chain above runs once, on the first call, and a second thread arriving meanwhile waits
    // until it is finished; later calls come straight here. The table has static storage, so the
    // returned reference outlives the call and a caller may keep it, which would not hold for an
    // ordinary local. Being const, the table gains no entries after it is built.
    return table;
}

}  // namespace miravel
