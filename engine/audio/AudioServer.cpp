/*
 * Mixes registered players into stereo float output, and loads and caches the sounds they play.
 * With a device open, SDL's thread reaches mix_locked through sdl_callback; without one, update()
 * calls it for as many frames as simulated time has passed. Both ways only leave flags on the
 * players, which deliver_ends() later turns into console lines and signals outside the lock.
 * Loading is separate from mixing: decode_file does the work on the calling thread or a worker,
 * and keep() files the result by its length.
 */
#include "engine/audio/AudioServer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Console.h"

namespace mv {

namespace {

// The position in this list is the bus number, which also indexes buses_. Master must stay at 0,
// because mix_locked and bus_name treat that index specially.
const std::array<std::string, AudioServer::kBusCount> kBusNames = {"Master", "Music", "Noise", "Effect", "Jingle"};

constexpr int kChunkFrames = 1024;

}  // namespace

AudioServer& AudioServer::get() {
    static AudioServer server;
    return server;
}

AudioServer::AudioServer() = default;

AudioServer::~AudioServer() {
    // Closing the device first ends the callbacks, so no mixing can touch the players while their
    // back pointers are cleared.
    shutdown();
    // Players that outlive the mixer keep working as plain state holders.
    for (AudioPlayer* p : players_) p->server_ = nullptr;
}

// Remembers the device id it locked, so the destructor unlocks that same device. SDL's device lock
// also keeps the callback from running meanwhile.
AudioServer::Lock::Lock(const AudioServer& s) : device_(s.device_) {
    if (device_) SDL_LockAudioDevice(device_);
}

AudioServer::Lock::~Lock() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

float AudioServer::db_to_gain(double db) {
    if (!(db > kSilenceDb)) return 0.0f;  // also NaN
    // 20 dB is a factor of 10: -20 gives 0.1, 0 gives 1, and anything from 24 up gives about
    // 15.85.
    return float(std::pow(10.0, std::min(db, 24.0) / 20.0));
}

bool AudioServer::init(bool null_device) {
    // Makes a repeated init() start from a closed device and a clock at zero.
    shutdown();
    if (null_device) return true;
    // The subsystem is started only if nobody has done so, and the flag records that, so
    // shutdown() does not quit audio that other code in the process is using.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            print_line(std::string("Audio: no audio system (") + SDL_GetError() + "), running silent");
            return false;
        }
        sdl_audio_inited_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &AudioServer::sdl_callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        print_line(std::string("Audio: cannot open an audio device (") + SDL_GetError() + "), running silent");
        if (sdl_audio_inited_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            sdl_audio_inited_ = false;
        }
        return false;
    }
    device_ = dev;
    // SDL opens devices paused. The callback starts from here on, when device_ is already set and
    // Lock therefore really locks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// The device is closed before its subsystem is quit. Calling it again is harmless, since each step
// runs only if its member says there is something to undo.
void AudioServer::shutdown() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (sdl_audio_inited_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdl_audio_inited_ = false;
    }
    sim_time_ = 0.0;
    sim_frames_ = 0;
}

// Touches no members and prints nothing, because preload() runs it on a worker thread; a failure
// travels back as text in the result.
AudioServer::Decoded AudioServer::decode_file(const std::string& abs_path) {
    Decoded d;
    std::ifstream in(abs_path, std::ios::binary);
    if (!in) {
        d.error = "Audio: cannot open \"" + abs_path + "\"";
        return d;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    // Long Ogg Vorbis (music) stays compressed and is decoded as it plays.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        // The bytes are passed as a copy, since a short sound, or one that fails to open here,
        // goes on to the full decode below and still needs them.
        auto streamed = AudioStream::open_streamed(bytes, abs_path, &error);
        // Frames times channels is compared with 1,764,000 samples: 20 seconds of stereo at 44100
        // Hz, or 40 seconds of mono.
        if (streamed && streamed->frame_count() * streamed->channels() > int64_t(kResidentSamples)) {
            d.stream = std::move(streamed);
            return d;
        }
    }
    d.stream = AudioStream::decode(bytes.data(), bytes.size(), &error);
    if (!d.stream) d.error = "Audio: cannot decode \"" + abs_path + "\": " + error;
    return d;
}

// Long sounds get a weak entry and short ones a strong one, whichever way they were decoded, so a
// long WAV is not kept either. A failure is not remembered, so the next load() tries the file
// again.
std::shared_ptr<AudioStream> AudioServer::keep(const std::string& abs_path, Decoded d) {
    if (!d.stream) {
        print_line(d.error);
        return nullptr;
    }
    if (d.stream->frame_count() * d.stream->channels() > int64_t(kResidentSamples)) held_[abs_path] = d.stream;
    else cache_[abs_path] = d.stream;
    return d.stream;
}

// Looks in the strong cache, then among long sounds still in use, then among preloads, and reads
// the file itself only as a last resort.
std::shared_ptr<AudioStream> AudioServer::load(const std::string& abs_path) {
    auto it = cache_.find(abs_path);
    if (it != cache_.end()) return it->second;
    if (auto h = held_.find(abs_path); h != held_.end()) {
        if (auto live = h->second.lock()) return live;
        held_.erase(h);
    }
    if (auto p = pending_.find(abs_path); p != pending_.end()) {
        // Blocks until the worker is done. The result is copied out before the entry holding it is
        // erased.
        Decoded d = p->second.get();
        pending_.erase(p);
        return keep(abs_path, std::move(d));
    }
    return keep(abs_path, decode_file(abs_path));
}

void AudioServer::preload(const std::string& abs_path) {
    if (cache_.count(abs_path) || pending_.count(abs_path)) return;
    // An expired entry does not count as loaded, so a long sound that everyone has let go of is
    // read again.
    if (auto h = held_.find(abs_path); h != held_.end() && !h->second.expired()) return;
    // The future has to be stored: one from std::async that is dropped at once would wait in its
    // destructor, and the call would block.
    pending_[abs_path] = std::async(std::launch::async, &AudioServer::decode_file, abs_path).share();
}

bool AudioServer::is_loading(const std::string& abs_path) const {
    auto p = pending_.find(abs_path);
    // A zero wait only polls. A finished preload that load() has not taken yet is still in
    // pending_ but gives false.
    return p != pending_.end() && p->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::shared_ptr<AudioPlayer> AudioServer::create_player() { return std::make_shared<AudioPlayer>(*this); }

int AudioServer::bus_index(const std::string& name) {
    for (int i = 0; i < kBusCount; ++i)
        if (kBusNames[size_t(i)] == name) return i;
    return -1;
}

const std::string& AudioServer::bus_name(int index) {
    // An index out of range gives "Master".
    return kBusNames[size_t(index >= 0 && index < kBusCount ? index : 0)];
}

AudioServer::Bus* AudioServer::find_bus(const std::string& name, const char* what) {
    int i = bus_index(name);
    if (i < 0) {
        print_line(std::string("Audio: ") + what + ": unknown bus \"" + name + "\"");
        return nullptr;
    }
    return &buses_[size_t(i)];
}

const AudioServer::Bus* AudioServer::find_bus(const std::string& name, const char* what) const {
    return const_cast<AudioServer*>(this)->find_bus(name, what);
}

void AudioServer::set_bus_volume_db(const std::string& bus, double db) {
    Bus* b = find_bus(bus, "set_bus_volume_db");
    if (!b) return;
    Lock lock(*this);
    b->db = db;
    // The level is remembered even while muted. Setting -20 on a muted bus leaves the gain at 0,
    // and unmuting then makes it 0.1.
    b->gain = b->mute ? 0.0f : db_to_gain(db);
}

double AudioServer::get_bus_volume_db(const std::string& bus) const {
    const Bus* b = find_bus(bus, "get_bus_volume_db");
    return b ? b->db : 0.0;
}

void AudioServer::set_bus_mute(const std::string& bus, bool mute) {
    Bus* b = find_bus(bus, "set_bus_mute");
    if (!b) return;
    Lock lock(*this);
    b->mute = mute;
    b->gain = mute ? 0.0f : db_to_gain(b->db);
}

bool AudioServer::is_bus_mute(const std::string& bus) const {
    const Bus* b = find_bus(bus, "is_bus_mute");
    return b && b->mute;
}

void AudioServer::add_player(AudioPlayer* p) {
    Lock lock(*this);
    players_.push_back(p);
}

void AudioServer::remove_player(AudioPlayer* p) {
    Lock lock(*this);
    players_.erase(std::remove(players_.begin(), players_.end(), p), players_.end());
}

void AudioServer::sdl_callback(void* userdata, uint8_t* stream, int len) {
    // SDL holds the device lock while it calls us.
    static_cast<AudioServer*>(userdata)->mix_locked(reinterpret_cast<float*>(stream),
                                                    len / int(sizeof(float) * kChannels));
}

// The caller must hold the lock or be on the null device. The buffer is zeroed first because
// players add into it, and clamped only after the last one, so loud voices can still cancel each
// other out.
void AudioServer::mix_locked(float* out, int frames) {
    std::fill(out, out + size_t(frames) * kChannels, 0.0f);
    const float master = buses_[0].gain;
    for (AudioPlayer* p : players_) {
        if (!p->playing_ || p->paused_ || !p->stream_) continue;
        float gain = p->gain_ * master;
        // Bus 0 is Master itself, whose gain is already in; multiplying again would apply it
        // twice.
        if (p->bus_ != 0) gain *= buses_[size_t(p->bus_)].gain;
        p->mix_into(out, frames, gain);
    }
    for (size_t i = 0, n = size_t(frames) * kChannels; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioServer::mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    Lock lock(*this);
    mix_locked(out, frames);
}

void AudioServer::update(double dt) {
    // A NaN or infinite step would spoil sim_time_ for good, so it is ignored.
    if (is_null_device() && dt > 0.0 && std::isfinite(dt)) {
        sim_time_ += dt;
        // The small addend keeps a product such as 734.9999999 from being floored to 734 when 735
        // frames are due.
        int64_t target = int64_t(std::floor(sim_time_ * kMixRate + 1e-6));
        scratch_.resize(size_t(kChunkFrames) * kChannels);
        while (sim_frames_ < target) {
            // A step of 0.1 s owes 4410 frames, mixed as four chunks of 1024 and one of 314.
            int n = int(std::min<int64_t>(kChunkFrames, target - sim_frames_));
            mix_locked(scratch_.data(), n);
            sim_frames_ += n;
        }
    }
    deliver_ends();
}

// Collects under the lock and acts after releasing it, so that neither printing nor a handler
// holds up the audio callback. Each flag is changed as it is collected, so one end gives one
// signal and a reader's damage is not reported on every update.
void AudioServer::deliver_ends() {
    std::vector<std::pair<AudioPlayer*, std::weak_ptr<void>>> ended;
    std::vector<std::string> damaged;
    {
        Lock lock(*this);
        for (AudioPlayer* p : players_) {
            if (p->reader_ && p->reader_->damaged() && !p->damage_reported_) {
                p->damage_reported_ = true;
                damaged.push_back(p->stream_->name());
            }
            if (p->end_pending_) {
                p->end_pending_ = false;
                ended.emplace_back(p, p->lifetoken());
            }
        }
    }
    for (const std::string& name : damaged)
        print_line("Audio: \"" + name + "\" is damaged; what cannot be decoded is skipped");
    // A handler may free other players; skip those.
    for (auto& [p, token] : ended)
        if (!token.expired()) p->finished.emit();
}

}  // namespace mv
