// A decoded sound held in memory as float samples at its own rate.
// Sounds are short or few, so decoding once on load is cheaper than
// streaming from disk in the audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mv {

class AudioStream {
public:
    // Interleaved samples; channels is 1 or 2. nullptr on bad arguments.
    static std::shared_ptr<AudioStream> from_pcm(std::vector<float> interleaved, int channels,
                                                 int sample_rate);
    // WAV (any layout SDL reads) or Ogg Vorbis, recognised by content.
    // More than two channels are folded to stereo. nullptr and `error` set on failure.
    static std::shared_ptr<AudioStream> decode(const void* data, size_t size, std::string* error = nullptr);

    double length() const { return rate_ > 0 ? double(frames_) / rate_ : 0.0; }  // seconds
    int channels() const { return channels_; }
    int sample_rate() const { return rate_; }
    int64_t frame_count() const { return frames_; }
    const std::vector<float>& samples() const { return samples_; }
    float sample(int64_t frame, int channel) const { return samples_[size_t(frame * channels_ + channel)]; }

private:
    AudioStream() = default;
    std::vector<float> samples_;
    int channels_ = 1;
    int rate_ = 0;
    int64_t frames_ = 0;
};

}  // namespace mv
