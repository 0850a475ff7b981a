// `audioengine`: plays every sound of the game by title from the sound table,
// short sounds on a pool of reusable players, music on a crossfading pair.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Variant.h"

namespace miravel {

using mv::Array;
using mv::Variant;

class AudioEngine : public mv::Node {
public:
    AudioEngine();
    ~AudioEngine() override;

    // Reads Audio/audio_db.json once.
    void load_db();

    // An audio id, or -1 when nothing plays (unknown title, bad path, unknown type).
    int play(const std::string& audio_title);
    // Starts decoding a title on a worker thread ahead of its play, so that starting it costs
    // the frame nothing; a music title played while it still decodes starts once it is ready.
    void preload(const std::string& audio_title);
    void stop(int audio_id);
    void stopall();
    bool is_active(int audio_id) const;
    void mutesound();
    void unmutesound();
    void set_bus_volume(const std::string& bus_name, double volume_percents);
    int play_audio_stream(std::shared_ptr<mv::AudioStream> stream, const std::string& audio_bus = "Master",
                          double volume_db = 0.0, double pitch_scale = 1.0, const std::string& title = "");

    static double percent_to_db(double percent);  // 0 % and below is silence, never -inf

    mv::Dictionary audio_db;
    bool audio_db_loaded = false;
    std::vector<std::shared_ptr<mv::AudioPlayer>> available_players;
    std::map<int, mv::AudioPlayer*> existing_audio_ids;
    int next_audio_id = 0;
    std::array<std::shared_ptr<mv::AudioPlayer>, 2> background_music_players;
    std::string background_music_title;
    double transition_duration = 1.0;
    bool zumo_adisplaying = false;  // set by the web portal wrapper while it shows a break
    mv::Rng rng;

    // For tests and the debug panel.
    size_t pooled_player_count() const { return pool_.size(); }
    bool crossfading() const { return fade_.active; }

    void process(double dt) override;

private:
    struct Choice {
        std::shared_ptr<mv::AudioStream> stream;
        double db = 0.0;
        double pitch = 1.0;
    };
    std::vector<std::string> paths(const std::string& title);  // its files; empty when invalid
    bool prepare(const std::string& title);
    bool decoding(const std::string& title);
    int startmusic(const std::string& title, int id);
    std::optional<Choice> choose(const std::string& title);
    void recycle(int id, mv::AudioPlayer* player);
    int play_music(const std::string& title);
    void finish_crossfade();
    void on_music_end(int id, mv::AudioPlayer* player);
    bool is_music_player(const mv::AudioPlayer* p) const;

    std::vector<std::shared_ptr<mv::AudioPlayer>> pool_;  // every pooled player, idle or not
    std::string playing_title_;  // the music title on the first music player
    struct Waiting {
        std::string title;  // a music title waiting for its decode; "" for none
        int id = -1;
    } waiting_;
    std::map<std::string, std::vector<std::shared_ptr<mv::AudioStream>>> resources_;
    std::map<std::string, bool> unplayable_;
    std::map<mv::AudioPlayer*, mv::Connection> end_links_;
    struct Fade {
        bool active = false;
        double t = 0.0;
        double from0 = 0.0, to0 = -50.0;
        double from1 = -50.0, to1 = 0.0;
    } fade_;
};

AudioEngine& audioengine();
bool has_audioengine();

}  // namespace miravel
