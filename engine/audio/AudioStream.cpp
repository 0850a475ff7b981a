/*
 * Turns WAV and Ogg Vorbis bytes into float samples in -1 to 1, mono or stereo, at the file's own
 * rate. A sound is either decoded whole, ending in from_pcm, or opened as a stream that keeps the
 * compressed file, from which each StreamReader decodes blocks on demand. libvorbis reads from
 * memory through the mem_ callbacks. Since a reader has its own decoder and file position, several
 * can read one stream at different places.
 */
#include "engine/audio/AudioStream.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace mv {

namespace {

constexpr int kMaxRate = 384000;
// A corrupt header may claim any length; never reserve more than this up front.
constexpr int64_t kMaxReserveFrames = int64_t(48000) * 60 * 10;

void set_error(std::string* error, const std::string& text) {
    if (error) *error = text;
}

std::shared_ptr<AudioStream> decode_wav(const void* data, size_t size, std::string* error) {
    // SDL takes the size as an int, so it is capped before the cast.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(std::min<size_t>(size, size_t(INT32_MAX))));
    if (!rw) {
        set_error(error, SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // The 1 makes SDL close rw, on failure too, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
        set_error(error, std::string("bad WAV: ") + SDL_GetError());
        return nullptr;
    }
    int out_ch = spec.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt{};
    // The rate is the same on both sides, so only sample format and channel count are converted.
    // The result is negative for an unsupported layout, 0 when the data already fits, and
    // otherwise a conversion has to run.
    int rc = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, Uint8(out_ch), spec.freq);
    if (rc < 0) {
        set_error(error, std::string("unsupported WAV layout: ") + SDL_GetError());
        SDL_FreeWAV(buf);
        return nullptr;
    }
    std::vector<float> samples;
    if (rc == 0) {
        samples.resize(len / sizeof(float));
        std::memcpy(samples.data(), buf, samples.size() * sizeof(float));
    } else {
        cvt.len = int(len);
        // SDL converts in place, so the buffer must have room for the largest intermediate size.
        // 1000 bytes of 16-bit mono become 2000 bytes, or 500 floats; len_cvt gives that final
        // size.
        std::vector<Uint8> work(size_t(len) * size_t(cvt.len_mult));
        std::memcpy(work.data(), buf, len);
        cvt.buf = work.data();
        if (SDL_ConvertAudio(&cvt) < 0) {
            set_error(error, std::string("WAV conversion failed: ") + SDL_GetError());
            SDL_FreeWAV(buf);
            return nullptr;
        }
        samples.resize(size_t(cvt.len_cvt) / sizeof(float));
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    }
    SDL_FreeWAV(buf);
    // Drops an incomplete last frame, which from_pcm would refuse: 7 floats of stereo become 6.
    samples.resize(samples.size() - samples.size() % size_t(out_ch));
    auto s = AudioStream::from_pcm(std::move(samples), out_ch, spec.freq);
    if (!s) set_error(error, "WAV has no samples");
    return s;
}

// A read position over bytes owned elsewhere, which must outlive it. mem_read and mem_seek keep
// pos at or below size.
struct MemoryFile {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// Follows fread: returns whole items, fewer near the end and 0 at it. The subtraction cannot wrap,
// because pos never passes size.
size_t mem_read(void* ptr, size_t size, size_t nmemb, void* src) {
    auto* f = static_cast<MemoryFile*>(src);
    if (size == 0) return 0;
    size_t want = size * nmemb;
    size_t n = std::min(want, f->size - f->pos);
    std::memcpy(ptr, f->data + f->pos, n);
    f->pos += n;
    return n / size;
}

int mem_seek(void* src, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(src);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(f->pos) : ogg_int64_t(f->size);
    ogg_int64_t to = base + offset;
    // The end itself is a valid target, as libvorbis seeks there to learn the length. A refused
    // seek leaves the position as it was.
    if (to < 0 || to > ogg_int64_t(f->size)) return -1;
    f->pos = size_t(to);
    return 0;
}

long mem_tell(void* src) { return long(static_cast<MemoryFile*>(src)->pos); }

std::shared_ptr<AudioStream> decode_vorbis(const void* data, size_t size, std::string* error) {
    MemoryFile mf{static_cast<const unsigned char*>(data), size, 0};
    // There is no close callback, since the bytes belong to the caller.
    ov_callbacks cb{mem_read, mem_seek, nullptr, mem_tell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&mf, &vf, nullptr, 0, cb) < 0) {
        set_error(error, "bad Ogg Vorbis header");
        return nullptr;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    if (!vi || vi->channels < 1 || vi->rate <= 0 || vi->rate > kMaxRate) {
        ov_clear(&vf);
        set_error(error, "bad Ogg Vorbis stream info");
        return nullptr;
    }
    const int out_ch = vi->channels >= 2 ? 2 : 1;
    const int rate = int(vi->rate);
    std::vector<float> samples;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    // The total is negative when libvorbis cannot tell it. The cap limits only the reservation, at
    // 28.8 million frames; a longer sound still decodes and the vector grows.
    if (total > 0) samples.reserve(size_t(std::min<int64_t>(total, kMaxReserveFrames)) * size_t(out_ch));
    bool failed = false;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns frames per channel, often fewer than asked for. The pcm pointers belong to
        // libvorbis and hold only until the next call.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n == OV_HOLE) continue;  // a gap in the data; keep what follows
        if (n < 0) {
            // An error ends the decoding but keeps what came before it; the sound is refused only
            // if there was nothing.
            failed = true;
            break;
        }
        // Chained streams may change layout between sections.
        vorbis_info* si = ov_info(&vf, section);
        int ch = si ? si->channels : 1;
        for (long i = 0; i < n; ++i) {
            if (out_ch == 1) {
                samples.push_back(pcm[0][i]);
            } else {
                samples.push_back(pcm[0][i]);
                // A mono section inside a stereo sound goes to both sides, and channels past the
                // second are dropped.
                samples.push_back(pcm[ch >= 2 ? 1 : 0][i]);
            }
        }
    }
    ov_clear(&vf);
    if (failed && samples.empty()) {
        set_error(error, "corrupt Ogg Vorbis data");
        return nullptr;
    }
    auto s = AudioStream::from_pcm(std::move(samples), out_ch, rate);
    if (!s) set_error(error, "Ogg Vorbis has no samples");
    return s;
}

// Frames beyond what is decoded that are reached by decoding on rather than seeking.
constexpr int64_t kSkipAhead = 44100;
// A header may claim any length: beyond a day it is not music.
constexpr int64_t kMaxStreamedSeconds = 24 * 3600;

}  // namespace

// The decoder keeps a pointer to mf, so both live together on the heap at a fixed address. open
// says whether vf has to be cleared.
struct StreamReader::Impl {
    MemoryFile mf{nullptr, 0, 0};
    OggVorbis_File vf{};
    bool open = false;
};

// Opens the file just long enough to check its header and length, then clears that decoder and
// keeps only the compressed bytes. No audio is decoded into the stream here.
std::shared_ptr<AudioStream> AudioStream::open_streamed(std::vector<unsigned char> file, std::string name,
                                                        std::string* error) {
    if (file.size() < 12 || std::memcmp(file.data(), "OggS", 4) != 0) {
        set_error(error, "not an Ogg Vorbis file");
        return nullptr;
    }
    MemoryFile mf{file.data(), file.size(), 0};
    OggVorbis_File vf;
    if (ov_open_callbacks(&mf, &vf, nullptr, 0, ov_callbacks{mem_read, mem_seek, nullptr, mem_tell}) < 0) {
        set_error(error, "bad Ogg Vorbis header");
        return nullptr;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    // Negative when the length is unknown, which the check below refuses along with zero. At 44100
    // Hz the upper limit comes to 3,810,240,000 frames.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    const bool good = vi && vi->channels >= 1 && vi->rate > 0 && vi->rate <= kMaxRate;
    std::shared_ptr<AudioStream> s;
    if (!good) {
        set_error(error, "bad Ogg Vorbis stream info");
    } else if (total <= 0 || total > int64_t(vi->rate) * kMaxStreamedSeconds) {
        set_error(error, "Ogg Vorbis has no samples");
    } else {
        s.reset(new AudioStream());
        s->channels_ = vi->channels >= 2 ? 2 : 1;
        s->rate_ = int(vi->rate);
        s->frames_ = total;
        s->name_ = std::move(name);
    }
    ov_clear(&vf);
    if (s) s->file_ = std::move(file);
    return s;
}

// Holding the stream keeps alive the file bytes that mf points into. For a null or fully decoded
// stream the reader stays closed and read() gives silence.
StreamReader::StreamReader(std::shared_ptr<const AudioStream> stream)
    : impl_(std::make_unique<Impl>()), stream_(std::move(stream)) {
    if (!stream_ || !stream_->is_streamed()) return;
    impl_->mf = MemoryFile{stream_->file_.data(), stream_->file_.size(), 0};
    impl_->open = ov_open_callbacks(&impl_->mf, &impl_->vf, nullptr, 0,
                                    ov_callbacks{mem_read, mem_seek, nullptr, mem_tell}) >= 0;
    if (!impl_->open) damaged_ = true;
    // This is the most a block can hold, and clear() keeps the capacity, so decode_block does not
    // reallocate.
    block_.reserve(size_t(kBlockFrames) * size_t(stream_->channels_));
}

StreamReader::~StreamReader() {
    if (impl_->open) ov_clear(&impl_->vf);
}

// Replaces the block with the frames that follow the decoder's position, numbered from next_. It
// may come back short at the end or at an error, and returns false only when nothing was decoded.
bool StreamReader::decode_block() {
    const int out_ch = stream_->channels_;
    block_.clear();
    block_start_ = next_;
    block_frames_ = 0;
    for (int holes = 0; block_frames_ < kBlockFrames;) {
        float** pcm = nullptr;
        int section = 0;
        // Asks only for what is still missing, so the block never exceeds kBlockFrames.
        long n = ov_read_float(&impl_->vf, &pcm, int(kBlockFrames - block_frames_), &section);
        if (n == 0) break;  // the end of the data
        if (n == OV_HOLE) {
            // A gap in the data: what follows still plays.
            damaged_ = true;
            // Bounds the work one call spends on broken data: the 65th gap ends the block with
            // whatever it has.
            if (++holes > 64) break;
            continue;
        }
        if (n < 0) {
            damaged_ = true;
            break;
        }
        // Chained streams may change layout between sections.
        vorbis_info* si = ov_info(&impl_->vf, section);
        const int ch = si ? si->channels : 1;
        for (long i = 0; i < n; ++i) {
            block_.push_back(pcm[0][i]);
            if (out_ch == 2) block_.push_back(pcm[ch >= 2 ? 1 : 0][i]);
        }
        block_frames_ += n;
    }
    // The negated test also catches NaN, for which every comparison is false; it becomes 0.
    for (float& v : block_)
        if (!(v >= -1.0f && v <= 1.0f)) v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : 0.0f);
    next_ += block_frames_;
    decoded_ += block_frames_;
    return block_frames_ > 0;
}

// Serves a frame from the current block, decodes on to one a little ahead, and seeks for one
// behind or far ahead. With a block of frames 1000 to 1999 and next_ at 2000, 1500 is copied, 2500
// is decoded up to, and 500 or 46100 needs a seek.
bool StreamReader::read(int64_t frame, float* out) {
    const int ch = stream_ ? stream_->channels_ : 1;
    // Zeroed first, so every failing path leaves silence in out.
    for (int c = 0; c < ch; ++c) out[c] = 0.0f;
    if (!impl_->open || frame < 0 || frame >= stream_->frames_) return false;
    if (frame < block_start_ || frame >= block_start_ + block_frames_) {
        if (frame < block_start_ || frame >= next_ + kSkipAhead) {
            if (ov_pcm_seek(&impl_->vf, frame) != 0) {
                damaged_ = true;
                // An empty block matches no frame, so later reads cannot take old samples for the
                // wrong place.
                block_frames_ = 0;
                return false;
            }
            // Must be set before decoding, because decode_block takes the new block's start from
            // it.
            next_ = frame;
            block_frames_ = 0;
        }
        do {
            // Also ends the loop when the data runs out before the length the header claimed.
            if (!decode_block()) return false;
        } while (frame >= block_start_ + block_frames_);
    }
    const float* p = block_.data() + size_t(frame - block_start_) * size_t(ch);
    for (int c = 0; c < ch; ++c) out[c] = p[c];
    return true;
}

// Takes only whole frames of one or two channels at a rate up to kMaxRate, and returns null for
// anything else, empty input included. Out-of-range samples are clamped rather than refused.
std::shared_ptr<AudioStream> AudioStream::from_pcm(std::vector<float> interleaved, int channels, int sample_rate) {
    if ((channels != 1 && channels != 2) || sample_rate <= 0 || sample_rate > kMaxRate) return nullptr;
    if (interleaved.empty() || interleaved.size() % size_t(channels) != 0) return nullptr;
    for (float& v : interleaved)
        if (!(v >= -1.0f && v <= 1.0f)) v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : 0.0f);  // NaN becomes 0
    std::shared_ptr<AudioStream> s(new AudioStream());
    s->channels_ = channels;
    s->rate_ = sample_rate;
    s->frames_ = int64_t(interleaved.size() / size_t(channels));
    s->samples_ = std::move(interleaved);
    return s;
}

// Picks the decoder by the first four bytes, not by a file name. The length check comes first so
// that those bytes can be read.
std::shared_ptr<AudioStream> AudioStream::decode(const void* data, size_t size, std::string* error) {
    if (!data || size < 12) {
        set_error(error, "file too short");
        return nullptr;
    }
    const char* p = static_cast<const char*>(data);
    if (std::memcmp(p, "RIFF", 4) == 0 || std::memcmp(p, "RIFX", 4) == 0) return decode_wav(data, size, error);
    if (std::memcmp(p, "OggS", 4) == 0) return decode_vorbis(data, size, error);
    set_error(error, "not a WAV or Ogg Vorbis file");
    return nullptr;
}

}  // namespace mv
