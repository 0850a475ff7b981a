// Integrated loudness of a sound after ITU-R BS.1770: K-weighted, measured in
// 400 ms blocks, gated at -70 LUFS and 10 LU under the ungated mean. Music is
// rendered to a common loudness with it, and the data tests check sounds against it.
#pragma once

#include <cstddef>

namespace mv {

// Interleaved samples, 1 or 2 channels. A sound shorter than one block is
// measured as one block; silence (or no block above the gate) reads -70.
double integrated_loudness(const float* interleaved, size_t frames, int channels, int rate);

}  // namespace mv
