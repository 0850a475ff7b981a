// The mixer: float32 stereo at 44100 Hz on an SDL audio device, or on a null
// device that mixes only when the main loop calls update(dt), so headless runs
// and tests advance sound positions in simulated time.
//
// Buses: "Master" and four buses that route into it. Bus and player state is
// changed on the main thread under the device lock; the audio callback only
// mixes and marks ended players, and update() emits their `finished` signals.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/AudioStream.h"

namespace mv {

class AudioServer {
public:
    static constexpr int kMixRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBusCount = 5;
    // At or below this, a volume is silence.
    static constexpr double kSilenceDb = -80.0;

    // The program's mixer.
    static AudioServer& get();

    // Starts as a null device; init() may open a real one.
    AudioServer();
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // Opens the default SDL audio device unless `null_device`. When no device can be
    // opened it prints a line, stays on the null device and returns false.
    bool init(bool null_device);
    // Closes the device; the mixer goes on as a null device.
    void shutdown();
    bool is_null_device() const { return device_ == 0; }

    // Decoded once per path and kept; long Ogg Vorbis (music) is kept compressed instead and
    // decoded as it plays. Missing or undecodable file: nullptr and one console line; data found
    // damaged while playing gives a console line too. A path being preloaded is waited for.
    std::shared_ptr<AudioStream> load(const std::string& abs_path);
    // Starts reading on a worker thread, so that a later load() finds it done: the file read and,
    // for a sound decoded whole, its decode are more than a frame has. Nothing when the path is
    // loaded or under way.
    void preload(const std::string& abs_path);
    // A preload of this path still decoding.
    bool is_loading(const std::string& abs_path) const;
    void clear_cache() {
        pending_.clear();  // waits for the workers
        cache_.clear();
        held_.clear();
    }
    // Sounds longer than this (in samples) are streamed when Ogg Vorbis, and not kept once no
    // player holds them.
    static constexpr size_t kResidentSamples = size_t(44100) * 2 * 20;

    std::shared_ptr<AudioPlayer> create_player();

    // Unknown bus names print a line and change nothing.
    void set_bus_volume_db(const std::string& bus, double db);
    double get_bus_volume_db(const std::string& bus) const;
    void set_bus_mute(const std::string& bus, bool mute);
    bool is_bus_mute(const std::string& bus) const;
    // -1 for an unknown name.
    static int bus_index(const std::string& name);
    static const std::string& bus_name(int index);

    // Once per frame on the main thread. Null device: mixes `dt` seconds (output
    // discarded). Either way, then emits `finished` for players that ended.
    void update(double dt);
    // Mixes `frames` stereo frames into `out` (overwritten), advancing every player.
    // For tests and tools on the null device; ends are announced by the next update().
    void mix(float* out, int frames);

    int player_count() const { return int(players_.size()); }

    // dB to amplitude; exactly 0 at or below kSilenceDb, for NaN and -inf.
    static float db_to_gain(double db);

    // Holds the mixer lock for a scope (no-op on the null device), e.g. to start
    // two players on the same sample.
    class Lock {
    public:
        explicit Lock(const AudioServer& s);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        uint32_t device_;
    };

private:
    friend class AudioPlayer;
    struct Bus {
        double db = 0.0;
        bool mute = false;
        float gain = 1.0f;
    };

    static void sdl_callback(void* userdata, uint8_t* stream, int len);
    void mix_locked(float* out, int frames);
    void deliver_ends();
    void add_player(AudioPlayer* p);
    void remove_player(AudioPlayer* p);
    Bus* find_bus(const std::string& name, const char* what);
    const Bus* find_bus(const std::string& name, const char* what) const;

    uint32_t device_ = 0;
    bool sdl_audio_inited_ = false;
    std::array<Bus, kBusCount> buses_{};
    std::vector<AudioPlayer*> players_;
    std::unordered_map<std::string, std::shared_ptr<AudioStream>> cache_;
    // Long sounds (music) stay loaded only while something holds them, so a radio that plays
    // every title does not keep them all.
    std::unordered_map<std::string, std::weak_ptr<AudioStream>> held_;
    // Preloads under way or done and not yet taken by load().
    struct Decoded {
        std::shared_ptr<AudioStream> stream;
        std::string error;  // printed on the main thread when taken
    };
    std::unordered_map<std::string, std::shared_future<Decoded>> pending_;
    static Decoded decode_file(const std::string& abs_path);
    std::shared_ptr<AudioStream> keep(const std::string& abs_path, Decoded d);
    // Null-device clock: frames owed are derived from the total time so rounding never drifts.
    double sim_time_ = 0.0;
    int64_t sim_frames_ = 0;
    std::vector<float> scratch_;
};

inline AudioServer& audio() { return AudioServer::get(); }

}  // namespace mv
