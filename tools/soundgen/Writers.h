// Output formats of the generator. Files are written beside their final name
// and renamed into place, so an interrupted run never leaves a half file that
// looks up to date.
#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace mv::soundgen {

// 16-bit PCM, mono, at the buffer's rate.
bool write_wav(const std::string& path, const Mono& m, std::string* error);
// Ogg Vorbis; `quality` as libvorbisenc's VBR quality (-0.1 .. 1).
bool write_ogg(const std::string& path, const Mono& m, float quality, std::string* error);
// Interleaved samples of `channels` channels.
bool write_ogg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
               float quality, std::string* error);

}  // namespace mv::soundgen
