/*
 * Holds the state the game's parts share and the fixed tables they read. The constructor resets
 * the saved part, fills the tables and then has fillvurezado sort the known frogs by species,
 * which needs the recipes to be there. knownfrogs and vurezado point to the same records, and
 * addknownfrog and fillvurezado keep the two in step. Volumes and bindings reach the engine
 * through hooks(), by applysettings and applycustomcontrols; joypadchanged takes the pad's changes
 * from there.
 */
#include "game/core/GameState.h"

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/Files.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "game/core/Hooks.h"
#include "game/core/NodeLookup.h"
#include "game/core/SaveSchema.h"

#ifndef MIRAVEL_SAVE_PASSWORD
#error "MIRAVEL_SAVE_PASSWORD is a setting of the build"
#endif

namespace miravel {

namespace {
Dictionary mix(std::initializer_list<std::pair<const char*, int>> entries) {
    Dictionary d;
    for (auto& [k, v] : entries) d[k] = v;
    return d;
}
Dictionary frog_mix(int victulus, int doblex, int zebra, int leopard, int smoky, int sparkly, int linea) {
    return mix({{"victulus", victulus}, {"doblex", doblex}, {"zebra", zebra}, {"leopard", leopard},
                {"smoky", smoky}, {"sparkly", sparkly}, {"linea", linea}, {"zarafa", 0}});
}
Array strings(std::initializer_list<const char*> items) {
    Array a;
    for (const char* s : items) a.push_back(s);
    return a;
}
}  // namespace

Dictionary GameState::default_settings() {
    return Dictionary{{"saveid", ""},          {"buildnb", 8.2},     {"globalvol", 70},    {"musicvol", 70},
                      {"sfxvol", 70},          {"uivol", 70},        {"resolution", "HD"}, {"screen", "fullscreen"},
                      {"padtype", "xbox"},     {"padAB", "AB"},      {"winsize", "720"},   {"panspeed", 5}};
}

Dictionary GameState::default_customcontrols() {
    // Key codes are SDL keycodes: lower-case letters, space and tab are their ASCII values.
    auto bind = [](const char* name, const char* action, int key) {
        return Variant(Dictionary{{"name", name}, {"action", action}, {"event", key}});
    };
    // Rebinding goes by the action text, not by the outer key or the display name. The four camera
    // actions must therefore be spelled as GameCamera reads them: "camera_up", not "cameraup".
    return Dictionary{{"cameraup", bind("camera up", "camera_up", 'w')},
                      {"cameradown", bind("camera down", "camera_down", 's')},
                      {"cameraleft", bind("camera left", "camera_left", 'a')},
                      {"cameraright", bind("camera right", "camera_right", 'd')},
                      {"accept", bind("accept", "ui_accept", ' ')},
                      {"editor", bind("editor", "editor", '\t')},
                      {"camera", bind("camera", "camera", 'c')},
                      {"vurezado", bind("vurezado", "vurezado", 'f')}};
}

Dictionary GameState::default_storage() {
    Dictionary d;
    for (const char* k : {"cattails", "berries", "reeds", "nettle", "saltbush", "spinifex", "niaouli", "nipa",
                          "rhizophora", "pandan", "fireflies"})
        d[k] = 0;
    return d;
}

Dictionary GameState::default_products() {
    Dictionary d;
    for (const char* k : {"jam", "candy", "catheart", "honey", "nettles", "cup", "box", "sketchbook", "spices",
                          "lotion", "drink", "basket", "strawhat", "strawmat", "syrup", "chips", "cake", "scarf",
                          "dress", "shirt"})
        d[k] = 0;
    return d;
}

#ifndef MIRAVEL_SKIP_AD
// A build that sets neither value gets 0 for both, so the constructor leaves both flags false.
#define MIRAVEL_SKIP_AD 0
#endif
#ifndef MIRAVEL_DEBUG_VERSION
#define MIRAVEL_DEBUG_VERSION 0
#endif

GameState::GameState() : mv::Node("gamestate") {
    // The build's settings decide these, nothing that the player's files hold.
    skip_ad = MIRAVEL_SKIP_AD != 0;
    debug_version = MIRAVEL_DEBUG_VERSION != 0;
    save::reset(*this);
    lastsave = mv::Clock::ticks_msec();

    // The numbers of each mix add up to 100, and the 10 of one mix becomes the 70 of the next:
    // zebra goes from 10 to 70 between the first two, smoky between the second and the third. The
    // insect mixes step the same way, with beetle and then stickbug.
    frogmix = frog_mix(70, 20, 10, 0, 0, 0, 0);
    bongfrogmix = frog_mix(0, 0, 70, 20, 10, 0, 0);
    grovefrogmix = frog_mix(0, 0, 0, 0, 70, 20, 10);
    insectmix = mix({{"fly", 70}, {"caterpillar", 20}, {"beetle", 10}, {"dragonfly", 0}});
    bonginsectmix = mix({{"beetle", 70}, {"dragonfly", 20}, {"stickbug", 10}, {"cricket", 0}});
    groveinsectmix = mix({{"stickbug", 70}, {"cricket", 20}, {"cicada", 10}, {"jewelbug", 0}});

    frogshapes = strings({"leopard", "zebra", "victulus", "doblex", "smoky", "sparkly", "linea", "zarafa"});
    frogcolors = Dictionary{{"banana", "#FFEC80"}, {"peach", "#FAA863"}, {"aqua", "#9AEAEF"}, {"pink", "FB7FCB"},
                            {"kiwi", "BED850"},    {"silver", "F9E9F8"}, {"cookie", "#C38F72"}, {"blush", "#E37676"}};
    // Four insects each, in the order of FrogData::food: for zebra, food[1] is the caterpillar. A
    // repeated insect fills a slot of its own, so victulus needs four flies. The keys also decide
    // which species fillvurezado gives a list.
    recipes = Dictionary{{"victulus", strings({"fly", "fly", "fly", "fly"})},
                         {"doblex", strings({"fly", "fly", "caterpillar", "caterpillar"})},
                         {"zebra", strings({"fly", "caterpillar", "beetle", "beetle"})},
                         {"leopard", strings({"beetle", "beetle", "dragonfly", "dragonfly"})},
                         {"smoky", strings({"beetle", "dragonfly", "stickbug", "stickbug"})},
                         {"sparkly", strings({"dragonfly", "stickbug", "cricket", "cricket"})},
                         {"linea", strings({"cricket", "cricket", "cicada", "cicada"})},
                         {"zarafa", strings({"cricket", "cicada", "jewelbug", "jewelbug"})}};
    frogtypes["staticfrog"] = Array{"Frogs/Masks/staticfrog/", 1};
    // The folder is built from the pose's name: "pondfrog" gives "Frogs/Masks/pondfrog/".
    for (const char* pose : {"halffrog", "halffrog2", "sittingfrog", "sittingfrog2", "sleepyfrog", "sleepyfrog2",
                             "peakingfrog", "peakingfrog2", "pondfrog", "pondfrog2", "victoryfrog", "victoryfrog2"})
        frogtypes[pose] = Array{std::string("Frogs/Masks/") + pose + "/", 3};
    frog_shape_chinese_name =
        Dictionary{{"victulus", "跳跳蛙"}, {"doblex", "太极蛙"}, {"zebra", "小斑蛙"}, {"leopard", "豹豹蛙"},
                   {"smoky", "绒雾蛙"},    {"sparkly", "糖霜蛙"}, {"linea", "钢琴蛙"}, {"zarafa", "斑比蛙"}};
    frog_color_chinese_name = Dictionary{{"banana", "芒"}, {"peach", "橙"},  {"aqua", "青"},   {"pink", "莓"},
                                         {"kiwi", "柠"},   {"silver", "月"}, {"cookie", "可"}, {"blush", "绯"}};
    // One list fills both directions, so they cannot disagree: "flyjar" leads to "fly" and "fly"
    // back to "flyjar". The first pair has to name its type, since the braces of the others give
    // none to deduce.
    for (auto [jar, insect] : {std::pair{"flyjar", "fly"}, {"caterjar", "caterpillar"}, {"beetlejar", "beetle"},
                               {"dragonjar", "dragonfly"}, {"stickbugjar", "stickbug"}, {"cricketjar", "cricket"},
                               {"cicadajar", "cicada"}, {"jewelbugjar", "jewelbug"}}) {
        jarnames[jar] = insect;
        insectjars[insect] = jar;
    }
    fillvurezado();

    for (const char* k : {"ad_sell_item_double_reward", "ad_accelerate_production", "ad_auto_collect",
                          "ad_helper_Dylan", "ad_helper_Jon", "ad_helper_Liam", "ad_helper_Jen", "ad_helper_Rindu",
                          "ad_helper_Bulan"})
        ad_reward_times[k] = 5;

    save_password = MIRAVEL_SAVE_PASSWORD;

    // Start of the singleton.
    hooks().joy_connection_changed.connect(this, [this](int id, bool connected) { joypadchanged(id, connected); });
    randnb.randomize();
    if (hooks().os_name() == "NX") switchsetup();
}

GameState::~GameState() = default;

int GameState::diceroll(int maxnum) {
    // Zero or a negative maximum gives 0 without drawing a number.
    if (maxnum <= 0) return 0;
    return static_cast<int>(randnb.randi_range(0, maxnum));
}

Vector2 GameState::getstretchvec() const {
    Vector2 size = hooks().window_size();
    return getstretchvec(size.x, size.y);
}

Vector2 GameState::getstretchvec(double w, double h) const {
    // Checked first, so this fixed scale wins when both flags are set. A window of 1920 by 1080
    // gives 1.5 on both axes with satchelversion, the smaller ratio, which keeps proportions;
    // without either flag it gives 1.2 across and 1.5 down.
    if (brainvaleversion) return {0.75, 0.75};
    if (satchelversion) {
        double s = std::min(w / 1280.0, h / 720.0);
        return {s, s};
    }
    return {w / 1600.0, h / 720.0};
}

void GameState::applysettings() {
    // A missing key falls back to default_volume. The uivol setting drives two buses, Jingle and
    // Effect.
    auto vol = [this](const char* key) { return settings.get(key, default_volume).as_float(); };
    hooks().set_bus_volume("Master", vol("globalvol"));
    hooks().set_bus_volume("Music", vol("musicvol"));
    hooks().set_bus_volume("Noise", vol("sfxvol"));
    hooks().set_bus_volume("Jingle", vol("uivol"));
    hooks().set_bus_volume("Effect", vol("uivol"));
}

void GameState::applycustomcontrols() {
    if (hooks().os_name() == "NX") return;
    auto& in = hooks();
    for (const auto& [id, binding] : customcontrols) {
        const std::string action = binding["action"].as_string();
        // With an empty text rebind_key would add an action without a name.
        if (action.empty()) continue;
        in.rebind_key(action, static_cast<int>(binding["event"].as_int()));
    }
    if (!settings.has("padAB")) settings["padAB"] = "AB";
    const std::string ab = settings["padAB"].as_string();
    // With the engine's hooks, -1 clears an action and binds nothing. "AB" puts padA on button 0
    // and padB on button 1, "BA" swaps them, and any other text leaves both unbound.
    int a = -1, b = -1;
    if (ab == "AB") { a = 0; b = 1; }
    else if (ab == "BA") { a = 1; b = 0; }
    in.rebind_pad("padA", a);
    in.rebind_pad("padB", b);
    displaypadAB();
}

void GameState::displaypadAB() {
    if (!joypadon) return;
    const std::string padtype = settings.get("padtype", "xbox").as_string();
    // Any other padtype leaves the two pictures as they were.
    if (padtype == "xbox") {
        OKbutton = "Icons/Switch/padA.png";
        NObutton = "Icons/Switch/padB.png";
    } else if (padtype == "ps") {
        OKbutton = "Icons/PS/cross.png";
        NObutton = "Icons/PS/circle.png";
    }
    mv::SceneTree* tree = get_tree();
    if (!tree) return;
    // iconA shows the button that the padA action is bound to. Under "BA" that is button 1, so it
    // takes the NObutton picture and iconB the other one.
    const bool swapped = settings.get("padAB", "AB").as_string() == "BA";
    for (mv::Node* n : tree->get_nodes_in_group("joypadUI")) {
        for (mv::Node* c : n->get_children()) {
            if (c->name().find("iconA") != std::string::npos) show_picture(c, swapped ? NObutton : OKbutton, "displaypadAB");
            else if (c->name().find("iconB") != std::string::npos)
                show_picture(c, swapped ? OKbutton : NObutton, "displaypadAB");
        }
    }
}

void GameState::joypadchanged(int, bool) {
    if (hooks().os_name() == "NX") {
        joypadon = true;
        return;
    }
    // The signal's arguments are ignored and pad 0 is asked instead: unplugging pad 1 while pad 0
    // is connected changes nothing. Plugging a pad in does not set joypadon here; only its loss is
    // acted on.
    if (hooks().is_pad_connected(0)) {
        mv::print_line("Joypad plugged in");
        return;
    }
    mv::print_line("Joypad disactivated");
    if (!joypadon) return;
    // GameCamera::camsettings captures the mouse in pad mode, so the pointer has to be given back.
    mv::Input::set_mouse_mode(mv::MouseMode::Visible);
    joypadon = false;
    mv::SceneTree* tree = get_tree();
    if (!tree) return;
    for (mv::Node* n : tree->get_nodes_in_group("joypadUI")) set_shown(n, false, "joypadchanged");
    if (gamestatus != "game") return;
    if (auto* list = find_node<mv::Control>(tree->root(), "Game/UI/%Actionlist", "joypadchanged")) {
        for (mv::Node* c : list->get_children()) {
            if (c->name().find("Button") == std::string::npos) continue;
            if (auto* button = dynamic_cast<mv::Control*>(c)) button->release_focus();
            if (auto* prompt = find_node<mv::CanvasItem>(c, "JoypadUI", "joypadchanged")) prompt->set_visible(false);
            padcursorOFF.emit();
        }
    }
}

mv::Image GameState::loadtoimg(const std::string& path) {
    // A refused path gives an empty image without a message; a file that cannot be read is
    // reported on the console.
    if (!mv::Files::safe_relative(path)) return mv::Image();
    bool ok = false;
    mv::Image img = mv::Image::load(mv::Files::res_path(path), &ok);
    if (!ok) mv::print_line("loadtoimg: cannot read " + path);
    return img;
}

void GameState::fillvurezado() {
    vurezado.clear();
    // The index alone adds an empty list, so a species with no known frog is present too.
    for (const std::string& shape : recipes.keys()) vurezado[shape];
    FrogList kept;
    kept.reserve(knownfrogs.size());
    // By the triple that names a frog: a long damaged list is folded in one pass.
    std::unordered_map<std::string, FrogRef> first;
    first.reserve(knownfrogs.size());
    for (FrogRef& frog : knownfrogs) {
        if (!frog) continue;
        // The zero characters keep the parts apart: without them "ab" with "c" and "a" with "bc"
        // would make the same key.
        auto [it, fresh] = first.try_emplace(frog->shapes + '\0' + frog->col1 + '\0' + frog->col2, frog);
        if (!fresh) {
            FrogRef& k = it->second;
            mv::print_line("loadgame: frog " + frogkey(*frog) + " was listed twice; kept once");
            // A meal counts if either record has it: slots 1,0,0,0 and 0,1,0,0 become 1,1,0,0. The
            // kept record is changed in place, so the lists that already hold it show the result.
            // Its own name wins unless it is empty.
            for (size_t i = 0; i < 4; ++i) k->food[i] = k->food[i] || frog->food[i];
            if (k->name.empty()) k->name = frog->name;
            continue;
        }
        kept.push_back(frog);
        // find adds nothing, unlike the index: a frog whose species has no recipe stays in
        // knownfrogs but gets no species list.
        if (FrogList* list = vurezado.find(frog->shapes)) list->push_back(frog);
    }
    knownfrogs = std::move(kept);
}

FrogRef GameState::findfrog(const std::string& shapes, const std::string& col1, const std::string& col2) const {
    // In a const method the index gives an empty list for an unknown species and adds none, so the
    // answer is then nullptr.
    for (const FrogRef& f : vurezado[shapes])
        if (f->same(shapes, col1, col2)) return f;
    return nullptr;
}

FrogRef GameState::addknownfrog(FrogRef frog) {
    if (!frog) return nullptr;
    // Callers must go on with the returned record: when the frog is already known it is the older
    // one, and the meals and name of the one passed in are not merged. Entries are not tested for
    // null because fillvurezado drops null ones and the check above refuses them.
    for (const FrogRef& f : knownfrogs)
        if (f->same(*frog)) return f;
    knownfrogs.push_back(frog);
    vurezado[frog->shapes].push_back(frog);
    return frog;
}

std::string GameState::frogdisplayname(const std::string& shapes, const std::string& col1,
                                       const std::string& col2) const {
    // Body colour, pattern colour, then species: victulus with banana and peach reads "芒橙跳跳蛙".
    return frog_color_chinese_name[col1].as_string() + frog_color_chinese_name[col2].as_string() +
           frog_shape_chinese_name[shapes].as_string();
}

void GameState::debugtext(const std::string& text) {
    mv::SceneTree* tree = get_tree();
    if (!tree) return;
    auto* panel = find_node<mv::Control>(tree->root(), "Game/UI/%DebugPanel", "debugtext");
    if (!panel) return;
    // Shown before the label is looked up, so the panel opens even when the label is not found.
    panel->set_visible(true);
    if (auto* label = find_node<mv::Label>(panel, "VBox/Label2", "debugtext")) label->set_text(text);
}

}  // namespace miravel
