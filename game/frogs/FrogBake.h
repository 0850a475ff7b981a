// Frog pictures made from the pose masks on the CPU: each white mask multiplied by its colour
// (body, pattern, eyes), the line art on top, one picture a frame. A world frog plays these
// stored frames, so a zone full of frogs draws one picture per frog.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace miravel::frogbake {

inline constexpr const char* kEyeColour = "7DB1B6";

// The mask picture of one layer ("body", "eyes", "shapes", "lineart", "glow") of a frame.
std::string maskpath(const std::string& folder, const std::string& layer, const std::string& species, int frame);

// The frames of a pose; empty without a species or when a colour does not read. Colours are
// RGB hex text, with or without '#'. Made pictures are kept for a while: frogs come back.
std::vector<mv::TextureRef> pose(const std::string& species, const std::string& folder, int frames,
                                 const std::string& body, const std::string& pattern,
                                 const std::string& eye = kEyeColour);

// The white rim around the frog in each frame, for the highlight under the pad cursor.
std::vector<mv::TextureRef> glow(const std::string& species, const std::string& folder, int frames);

// The still pose set in the middle of a sign backdrop (any picture of the resource folder;
// "" for the frog alone).
mv::TextureRef signpicture(const std::string& species, const std::string& body, const std::string& pattern,
                           const std::string& backdrop);

// Drops the kept pictures (tests; a language or resource change).
void clear();

}  // namespace miravel::frogbake
