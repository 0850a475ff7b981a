// One voice of the mixer: plays a stream on a bus with its own volume and
// pitch. Owned by whoever made it; it leaves the mixer when destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioStream.h"
#include "engine/core/Signal.h"

namespace mv {

class AudioServer;

class AudioPlayer : public Object {
public:
    explicit AudioPlayer(AudioServer& server);
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Replacing the stream stops the player.
    void set_stream(std::shared_ptr<AudioStream> stream);
    std::shared_ptr<AudioStream> get_stream() const { return stream_; }

    // At or below -80 dB (or -inf) the player is silent; above +24 dB is clamped.
    void set_volume_db(double db);
    double get_volume_db() const { return volume_db_; }
    // Speed and pitch together; clamped to at least 0.01.
    void set_pitch_scale(double scale);
    double get_pitch_scale() const { return pitch_; }
    // Unknown bus names print a line and route to "Master".
    void set_bus(const std::string& name);
    const std::string& get_bus() const;
    void set_loop(bool loop);
    bool is_looping() const { return loop_; }

    // Starts from `from_position` seconds; also clears a pause. Does nothing without a stream.
    void play(double from_position = 0.0);
    // Stops and rewinds; no `finished` is emitted.
    void stop();
    void seek(double seconds);
    // Seconds into the stream (stream time, so not scaled by pitch); 0 when stopped.
    double get_playback_position() const;
    // True from play() until stop() or the end; a paused player still counts as playing.
    bool is_playing() const;
    // Pausing keeps the position; resuming continues from it.
    void set_stream_paused(bool paused);
    bool get_stream_paused() const { return paused_; }

    // A non-looping sound reached its end. Emitted from AudioServer::update on the main thread.
    Signal<> finished;

private:
    friend class AudioServer;
    // Called with the mixer locked. Adds into `out` (stereo) and advances, even when `gain` is 0.
    void mix_into(float* out, int frames, float gain);
    bool frame_at(int64_t frame, float* out);
    void end_locked();

    AudioServer* server_;
    std::shared_ptr<AudioStream> stream_;
    std::unique_ptr<StreamReader> reader_;  // a streamed sound's place, for this player alone
    bool damage_reported_ = false;
    double volume_db_ = 0.0;
    float gain_ = 1.0f;
    double pitch_ = 1.0;
    int bus_ = 0;
    bool loop_ = false;
    // Shared with the audio thread; guarded by the mixer lock.
    double pos_ = 0.0;  // in stream frames
    bool playing_ = false;
    bool paused_ = false;
    bool end_pending_ = false;
};

}  // namespace mv
