// A sound at its own rate: short sounds decoded once into float samples; music kept as its
// compressed file and decoded as it plays (a decoded title would be tens of megabytes).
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
    // Ogg Vorbis kept compressed, read by a StreamReader per player. `name` names it in console
    // lines. nullptr and `error` set when its headers cannot be read.
    static std::shared_ptr<AudioStream> open_streamed(std::vector<unsigned char> file, std::string name,
                                                      std::string* error = nullptr);
    bool is_streamed() const { return !file_.empty(); }
    const std::string& name() const { return name_; }

    double length() const { return rate_ > 0 ? double(frames_) / rate_ : 0.0; }  // seconds
    int channels() const { return channels_; }
    int sample_rate() const { return rate_; }
    int64_t frame_count() const { return frames_; }
    // Decoded sounds only (empty for a streamed one).
    const std::vector<float>& samples() const { return samples_; }
    float sample(int64_t frame, int channel) const { return samples_[size_t(frame * channels_ + channel)]; }

private:
    friend class StreamReader;
    AudioStream() = default;
    std::vector<float> samples_;
    std::vector<unsigned char> file_;  // streamed: the compressed file
    std::string name_;
    int channels_ = 1;
    int rate_ = 0;
    int64_t frames_ = 0;
};

// One player's place in a streamed sound: decodes a block ahead of where it reads, and seeks when
// sent elsewhere. Not shared between threads: the mixer uses it under its lock.
class StreamReader {
public:
    static constexpr int kBlockFrames = 4096;
    explicit StreamReader(std::shared_ptr<const AudioStream> stream);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    // Frame `frame` into out[0 .. channels). False where no data can be had: past the data's real
    // end, or data that cannot be decoded from there on. Gaps in the data are skipped; either
    // way damaged() then says so.
    bool read(int64_t frame, float* out);
    bool damaged() const { return damaged_; }
    // Frames decoded since it was made (tests check that sequential reads decode each block once).
    int64_t decoded_frames() const { return decoded_; }

private:
    bool decode_block();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<const AudioStream> stream_;
    std::vector<float> block_;
    int64_t block_start_ = 0, block_frames_ = 0;
    int64_t next_ = 0;  // the frame the decoder gives next
    int64_t decoded_ = 0;
    bool damaged_ = false;
};

}  // namespace mv
