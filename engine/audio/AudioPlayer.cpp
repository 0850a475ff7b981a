#include "engine/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/AudioServer.h"
#include "engine/core/Console.h"

namespace mv {

namespace {

// Locks the player's mixer if it still has one.
class PlayerLock {
public:
    explicit PlayerLock(AudioServer* s) {
        if (s) lock_.emplace(*s);
    }

private:
    std::optional<AudioServer::Lock> lock_;
};

}  // namespace

AudioPlayer::AudioPlayer(AudioServer& server) : server_(&server) { server.add_player(this); }

AudioPlayer::~AudioPlayer() {
    if (server_) server_->remove_player(this);
}

void AudioPlayer::set_stream(std::shared_ptr<AudioStream> stream) {
    std::shared_ptr<AudioStream> old;
    // Opening the decoder reads headers: done before the lock, so the audio thread never waits on it.
    std::unique_ptr<StreamReader> reader = stream && stream->is_streamed() ? std::make_unique<StreamReader>(stream) : nullptr;
    {
        PlayerLock lock(server_);
        old = std::move(stream_);
        stream_ = std::move(stream);
        std::swap(reader_, reader);
        damage_reported_ = false;
        playing_ = false;
        end_pending_ = false;
        pos_ = 0.0;
    }
    // `old` may be the last reference; free it and the old reader outside the lock.
}

void AudioPlayer::set_volume_db(double db) {
    float g = AudioServer::db_to_gain(db);
    PlayerLock lock(server_);
    volume_db_ = db;
    gain_ = g;
}

void AudioPlayer::set_pitch_scale(double scale) {
    if (!(scale >= 0.01)) scale = 0.01;  // also NaN
    if (scale > 64.0) scale = 64.0;
    PlayerLock lock(server_);
    pitch_ = scale;
}

void AudioPlayer::set_bus(const std::string& name) {
    int i = AudioServer::bus_index(name);
    if (i < 0) {
        print_line("Audio: set_bus: unknown bus \"" + name + "\", using \"Master\"");
        i = 0;
    }
    PlayerLock lock(server_);
    bus_ = i;
}

const std::string& AudioPlayer::get_bus() const { return AudioServer::bus_name(bus_); }

void AudioPlayer::set_loop(bool loop) {
    PlayerLock lock(server_);
    loop_ = loop;
}

void AudioPlayer::play(double from_position) {
    if (!stream_) return;
    PlayerLock lock(server_);
    playing_ = true;
    paused_ = false;
    end_pending_ = false;
    pos_ = 0.0;
    if (from_position > 0.0 && std::isfinite(from_position)) {
        double frames = double(stream_->frame_count());
        pos_ = std::min(from_position * stream_->sample_rate(), frames);
        if (loop_ && pos_ >= frames) pos_ = std::fmod(from_position * stream_->sample_rate(), frames);
    }
}

void AudioPlayer::stop() {
    PlayerLock lock(server_);
    playing_ = false;
    paused_ = false;
    end_pending_ = false;
    pos_ = 0.0;
}

void AudioPlayer::seek(double seconds) {
    if (!stream_ || !std::isfinite(seconds)) return;
    PlayerLock lock(server_);
    double frames = double(stream_->frame_count());
    double p = std::max(0.0, seconds * stream_->sample_rate());
    pos_ = (loop_ && p >= frames) ? std::fmod(p, frames) : std::min(p, frames);
}

double AudioPlayer::get_playback_position() const {
    PlayerLock lock(server_);
    if (!stream_ || !playing_) return 0.0;
    return pos_ / stream_->sample_rate();
}

bool AudioPlayer::is_playing() const {
    PlayerLock lock(server_);
    return playing_;
}

void AudioPlayer::set_stream_paused(bool paused) {
    PlayerLock lock(server_);
    paused_ = paused;
}

void AudioPlayer::end_locked() {
    playing_ = false;
    pos_ = 0.0;
    end_pending_ = true;
}

bool AudioPlayer::frame_at(int64_t frame, float* out) {
    if (reader_) return reader_->read(frame, out);
    const AudioStream& s = *stream_;
    const float* p = s.samples().data() + frame * s.channels();
    out[0] = p[0];
    out[1] = s.channels() == 2 ? p[1] : p[0];
    return true;
}

void AudioPlayer::mix_into(float* out, int frames, float gain) {
    const AudioStream& s = *stream_;
    const int64_t n = s.frame_count();
    const double dn = double(n);
    const int ch = s.channels();
    const double step = pitch_ * s.sample_rate() / AudioServer::kMixRate;
    const bool audible = gain != 0.0f;

    // A seek may have left the position at the very end.
    if (pos_ >= dn) {
        if (!loop_) {
            end_locked();
            return;
        }
        pos_ = std::fmod(pos_, dn);
    }
    for (int i = 0; i < frames; ++i) {
        if (audible) {
            int64_t a = int64_t(pos_);
            int64_t b = a + 1 < n ? a + 1 : (loop_ ? 0 : a);
            float fa[2], fb[2];
            if (!frame_at(a, fa)) {
                // Streamed data that ends before its stated length (or is damaged from here on)
                // ends where it can no longer be read; a loop goes round, unless nothing reads at all.
                if (!loop_ || a == 0) {
                    end_locked();
                    return;
                }
                pos_ = 0.0;
                continue;
            }
            // The frame after the last of a loop is the first: a streamed sound reads it when it
            // gets there rather than seeking back for one sample.
            if (b < a && reader_) b = a;
            if (!frame_at(b, fb)) std::copy(fa, fa + 2, fb);
            if (ch == 1) fa[1] = fa[0], fb[1] = fb[0];
            const float t = float(pos_ - double(a));
            out[2 * i] += (fa[0] + (fb[0] - fa[0]) * t) * gain;
            out[2 * i + 1] += (fa[1] + (fb[1] - fa[1]) * t) * gain;
        }
        pos_ += step;
        if (pos_ >= dn) {
            if (!loop_) {
                end_locked();
                return;
            }
            pos_ = std::fmod(pos_, dn);
        }
    }
}

}  // namespace mv
