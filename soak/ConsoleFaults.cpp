#include "soak/ConsoleFaults.h"

#include <algorithm>
#include <cctype>

namespace miravel::soak {

namespace {

struct Pattern {
    const char* kind;
    const char* start;  // the line begins with this ("" for anywhere)
    const char* part;   // and holds this after it ("" for nothing more)
};

// Lines the engine and the game print when code does what it must not: a node, a scene part,
// an animation or an action that the code asks for and that is not there, a task or a tween
// with no tree, a node put in two places, the game's own save that it cannot write or read
// back, a picture or a sound the tables name but the build did not make.
constexpr Pattern kPatterns[] = {
    {"internal error", "", "internal error"},
    {"task", "Task stopped by", ""},
    {"task", "wait: no scene tree", ""},
    {"tween", "create_tween: no scene tree", ""},
    {"tween", "tween_property: ", ""},
    {"tree", "add_child: ", "already has a parent"},
    {"tree", "queue_free: ", ""},
    {"scene builder", "build: ", "has a root of another class"},
    {"scene builder", "", ": alias '"},
    {"scene", "scene not found: ", ""},
    {"scene", "", " makes no "},
    {"scene", "buildobjectbutton: ", ""},
    {"scene", "spawn: no layer ", ""},
    {"scene part", "", "its scene lacks"},
    {"missing node", "", ": no node "},
    {"missing node", "", "is not the kind of node it needs"},
    {"missing node", "", ": a missing node cannot "},
    {"missing node", "objectmover: ", " has no "},
    {"missing node", "objectmover: no ", ""},
    {"missing node", "objectmenu: ", "is not under"},
    {"missing node", "solveobjconflict: ", ""},
    {"missing node", "setperson: ", ""},
    {"missing node", "loadelements: ", ""},
    {"missing node", "Tutorial: no arrow", ""},
    {"selection", "objectselection: ", ""},
    {"animation", "AnimationPlayer '", ""},
    {"animation", "AnimatedSprite: ", ""},
    {"animation", "Animation: ", ""},
    {"input map", "input map: ", ""},
    {"frog", "ghost frog", ""},
    {"frog", "registerfrog: ", ""},
    {"jar", "insectjar: ", ""},
    {"camera", "cameramove: ", ""},
    {"zone", "", ": unknown zone"},
    {"save", "savegame: ", ""},
    {"save", "loadgame: ", ""},
    {"save", "erasing double object", ""},
    {"save", "EncryptedFile: ", ""},
    {"save", "ValueCodec: cannot encode", ""},
    {"files", "Files: ", "refused path"},
    {"missing picture", "Texture: ", ""},
    {"missing picture", "ArtIndex: ", "not in the picture index"},
    {"missing sound", "AudioHandler error", ""},
    {"missing sound", "Audio: ", "unknown bus"},
    {"data", "objectinfo: no item", ""},
    {"data", "economix: ", ""},
    {"data", "get_json: ", ""},
    {"data", "insectroll: ", ""},
    {"data", "closeinsect: ", ""},
    {"data", "UIpopups: a dialogue request without", ""},
    {"renderer", "Renderer: push_target", ""},
};

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string internal_error(const std::string& line) {
    // What the game has not built yet says so, whoever says it.
    if (line.find("not built yet") != std::string::npos) return "";
    const std::string low = lower(line);
    for (const Pattern& p : kPatterns) {
        const std::string start = p.kind == std::string("internal error") ? lower(p.start) : p.start;
        const std::string& text = p.kind == std::string("internal error") ? low : line;
        if (!starts_with(text, start.c_str())) continue;
        if (*p.part && text.find(p.part, start.size()) == std::string::npos) continue;
        return p.kind;
    }
    return "";
}

}  // namespace miravel::soak
