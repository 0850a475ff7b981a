// Payloads of the signal bus that carry more than a few plain values.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Variant.h"
#include "engine/render/AnimatedTexture.h"

namespace miravel {

// A tip asked for on `tutopopup`.
struct TipRequest {
    std::string key;  // the tip's translation key
    mv::Vector2 point;
    std::string pointer = "none";  // "none", "upwards", "downwards", ...
    std::string sheet;             // picture sheet of the tip's animation
    int frames = 1;
    bool blocks_screen = false;
    bool click_note = false;
    bool waits_for_click = false;

    bool operator==(const TipRequest&) const = default;
};

// A request on `cameramove`: glide to a world point, or step toward a window edge.
struct CameraMove {
    std::optional<mv::Vector2> point;
    std::string edge;             // "top", "bottom", "left" or "right" when there is no point
    std::optional<double> force;  // the edge step, when not the camera's own

    static CameraMove to(mv::Vector2 p) { return CameraMove{p, "", std::nullopt}; }
    static CameraMove toward(std::string side, std::optional<double> step = std::nullopt) {
        return CameraMove{std::nullopt, std::move(side), step};
    }
    bool operator==(const CameraMove&) const = default;
};

// The picture of a popup sign: a picture file of the resource folder, or a picture made in play
// (a frog baked over the next few frames, which the sign shows as soon as they land).
struct SignPicture {
    std::string path;
    mv::AnimatedTextureRef baked;

    SignPicture() = default;
    SignPicture(std::string res_path) : path(std::move(res_path)) {}
    SignPicture(const char* res_path) : path(res_path ? res_path : "") {}
    SignPicture(mv::AnimatedTextureRef picture) : baked(std::move(picture)) {}
    bool empty() const { return path.empty() && !baked; }
};

}  // namespace miravel
