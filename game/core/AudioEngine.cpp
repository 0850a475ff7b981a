/*
 * Turns a sound title into playback: `play` looks the title up in the JSON table, picks a
 * variation, volume and pitch, and hands the stream to a pooled player. Titles of type "bgmusic"
 * go to a pair of music players instead, where index 0 holds the established track and index 1 the
 * incoming one until a crossfade ends and they swap. `process` advances that fade and starts a
 * music title that had to wait for its decode. Ids for both kinds come from one counter and are
 * what `stop` and `is_active` take.
 */
#include "game/core/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioServer.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"

namespace miravel {

namespace {
// The level an incoming track starts from and an outgoing one fades down to.
constexpr double kMusicFloorDb = -50.0;

// An empty result means an unknown type, which `play` turns into -1.
std::string type_bus(const std::string& type) {
    if (type == "effect") return "Effect";
    if (type == "background" || type == "music" || type == "bgmusic") return "Music";
    if (type == "noise") return "Noise";
    if (type == "jingle") return "Jingle";
    return "";
}
}  // namespace

AudioEngine::AudioEngine() : mv::Node("audioengine") {
    set_process_priority(-10);
    load_db();
    for (auto& p : background_music_players) {
        p = mv::audio().create_player();
        p->set_bus("Music");
        // The mixer wraps on the sample: restarting from the end notice would
        // leave a gap of up to a game frame in music written to loop seamlessly.
        p->set_loop(true);
    }
}

AudioEngine::~AudioEngine() = default;

double AudioEngine::percent_to_db(double percent) {
    // Written as a negated test so that NaN also ends up as silence. Otherwise 100 % is 0 dB, 50 %
    // about -6 dB and 200 % about +6 dB.
    if (!(percent > 0)) return mv::AudioServer::kSilenceDb;
    return std::max(mv::AudioServer::kSilenceDb, 20.0 * std::log10(percent / 100.0));
}

void AudioEngine::load_db() {
    if (audio_db_loaded) return;
    // Set before reading, so a missing or malformed file is not tried again; the table then stays
    // empty and `play` finds no title.
    audio_db_loaded = true;
    bool ok = false;
    std::string text = mv::Files::read_res_text("Audio/audio_db.json", &ok);
    if (!ok) {
        mv::print_line("audio json not loaded");
        return;
    }
    bool parsed = false;
    Variant db = Variant::parse_json(text, &parsed);
    if (!parsed || !db.is_dict()) {
        mv::print_line("AudioHandler JSON parsing error: Audio/audio_db.json");
        return;
    }
    audio_db = db.as_dict();
}

std::vector<std::string> AudioEngine::paths(const std::string& title) {
    // A reference into the table: a one-element array is replaced there by its element, so later
    // calls find a plain string. An empty array, or a longer one holding something other than
    // strings, yields no files.
    Variant& path = audio_db[title]["path"];
    if (path.is_array() && path.size() == 1) path = Variant(path[0]);
    std::vector<std::string> out;
    if (path.is_array() && path.size() >= 2 &&
        std::all_of(path.as_array().begin(), path.as_array().end(), [](const Variant& p) { return p.is_string(); })) {
        for (const Variant& p : path.as_array()) out.push_back(mv::Files::res_path(p.as_string()));
    } else if (path.is_string()) {
        out.push_back(mv::Files::res_path(path.as_string()));
    }
    return out;
}

bool AudioEngine::prepare(const std::string& title) {
    // A title that failed once is remembered, so its error is printed once and its path is not
    // examined again.
    if (unplayable_.count(title)) return false;
    if (resources_.count(title)) return true;
    const std::vector<std::string> files = paths(title);
    if (files.empty()) {
        mv::print_line("AudioHandler error: invalid path type, use string or non-empty string array only.");
        unplayable_[title] = true;
        return false;
    }
    std::vector<std::shared_ptr<mv::AudioStream>> loaded;
    for (const std::string& f : files) loaded.push_back(mv::audio().load(f));
    // With several variations, the order starts as one random index, which makes the first play
    // random; `choose` refills it from there.
    if (loaded.size() > 1)
        audio_db[title]["order"] = Array{static_cast<int64_t>(rng.randi_range(0, static_cast<int64_t>(loaded.size()) - 1))};
    resources_[title] = std::move(loaded);
    return true;
}

void AudioEngine::preload(const std::string& title) {
    if (!audio_db.has(title) || resources_.count(title) || unplayable_.count(title)) return;
    for (const std::string& f : paths(title)) mv::audio().preload(f);
}

// A title counts as decoding while at least one of its files is loading. Once `prepare` has stored
// its streams, the answer is false.
bool AudioEngine::decoding(const std::string& title) {
    if (resources_.count(title) || !audio_db.has(title)) return false;
    const std::vector<std::string> files = paths(title);
    return std::any_of(files.begin(), files.end(), [](const std::string& f) { return mv::audio().is_loading(f); });
}

std::optional<AudioEngine::Choice> AudioEngine::choose(const std::string& title) {
    if (!prepare(title)) return std::nullopt;
    auto& list = resources_[title];
    Variant& entry = audio_db[title];
    size_t index = 0;
    if (list.size() > 1) {
        Array& order = entry["order"].arr();
        if (order.empty()) order.push_back(0);
        // The order is consumed from its back. With three variations and order [1], 1 plays and
        // the refill holds 0 and 2 shuffled; those play before 1 can return, so no variation plays
        // twice in a row.
        index = static_cast<size_t>(order.back().as_int());
        order.pop_back();
        if (order.empty()) {
            // Every other variation once, in random order, before this one comes back.
            for (size_t i = 0; i < list.size(); ++i)
                if (i != index) order.push_back(static_cast<int64_t>(i));
            for (size_t i = order.size(); i > 1; --i)
                std::swap(order[i - 1], order[static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(i) - 1))]);
        }
    }
    Choice c;
    c.stream = index < list.size() ? list[index] : nullptr;
    auto varied = [&](const char* key, const char* var_key) {
        double base = entry[key].is_number() ? entry[key].as_float() : 100.0;
        double v = entry[var_key].as_float();
        // The variation is a percentage of the base, not of full scale: volume 80 with variation
        // 10 lands between 72 and 88. A missing base counts as 100.
        if (v != 0.0) base += base / 100.0 * v * rng.randf_range(-1.0, 1.0);
        return base;
    };
    double volume = varied("volume", "volume_variation");
    c.db = percent_to_db(volume);
    // The floor keeps the pitch positive however far the variation lowers the speed.
    c.pitch = std::max(0.01, varied("speed", "speed_variation") / 100.0);
    return c;
}

int AudioEngine::play(const std::string& audio_title) {
    if (!audio_db.has(audio_title)) {
        mv::print_line("AudioHandler error: \"" + audio_title + "\" not found in database");
        return -1;
    }
    const std::string type = audio_db[audio_title]["type"].as_string();
    // Only "bgmusic" crossfades. The types "background" and "music" share the Music bus but play
    // on pooled players like effects.
    if (type == "bgmusic") return play_music(audio_title);
    const std::string bus = type_bus(type);
    if (bus.empty()) {
        mv::print_line("AudioHandler error: unknown audio type \"" + type + "\".");
        return -1;
    }
    auto c = choose(audio_title);
    if (!c) return -1;
    return play_audio_stream(c->stream, bus, c->db, c->pitch, audio_title);
}

int AudioEngine::play_audio_stream(std::shared_ptr<mv::AudioStream> stream, const std::string& audio_bus,
                                   double volume_db, double pitch_scale, const std::string&) {
    const int id = next_audio_id++;
    // The pool grows only when no player is idle, so its size is the largest number of pooled
    // sounds that were held at once.
    if (available_players.empty()) {
        auto p = mv::audio().create_player();
        pool_.push_back(p);
        available_players.push_back(p);
    }
    std::shared_ptr<mv::AudioPlayer> player = available_players.back();
    available_players.pop_back();
    mv::AudioPlayer* raw = player.get();
    // The link is kept so `recycle` can cut it. Left connected, the handler of an old id would
    // fire when the reused player ends a later sound.
    end_links_[raw] = raw->finished.connect(this, [this, id, raw] { recycle(id, raw); });
    raw->set_stream(std::move(stream));
    raw->set_volume_db(volume_db);
    raw->set_pitch_scale(pitch_scale);
    raw->set_bus(audio_bus);
    raw->play();
    existing_audio_ids[id] = raw;
    // A sound started during a break is paused at once, along with the others, and waits for
    // `unmutesound`.
    if (zumo_adisplaying) mutesound();
    return id;
}

void AudioEngine::recycle(int id, mv::AudioPlayer* player) {
    player->stop();
    player->set_stream(nullptr);
    if (auto it = end_links_.find(player); it != end_links_.end()) {
        player->finished.disconnect(it->second);
        end_links_.erase(it);
    }
    // `pool_` owns the player throughout; returning it to the idle list is what lets the next
    // sound take it.
    for (auto& p : pool_)
        if (p.get() == player) available_players.push_back(p);
    existing_audio_ids.erase(id);
}

bool AudioEngine::is_music_player(const mv::AudioPlayer* p) const {
    return p == background_music_players[0].get() || p == background_music_players[1].get();
}

void AudioEngine::stop(int audio_id) {
    // A title still waiting for its decode has an id but no player, so stopping it means dropping
    // the request before the player lookup.
    if (waiting_.id == audio_id && !waiting_.title.empty()) waiting_ = Waiting{};
    auto it = existing_audio_ids.find(audio_id);
    if (it == existing_audio_ids.end()) return;
    mv::AudioPlayer* p = it->second;
    // Music players belong to the fixed pair, so they are stopped and emptied without going
    // through the pool.
    if (is_music_player(p)) {
        p->stop();
        p->set_stream(nullptr);
        return;
    }
    recycle(audio_id, p);
}

void AudioEngine::stopall() {
    // The ids are copied first because `stop` erases entries from the map being walked.
    std::vector<int> ids;
    for (auto& [id, p] : existing_audio_ids) ids.push_back(id);
    for (int id : ids) stop(id);
}

bool AudioEngine::is_active(int audio_id) const { return existing_audio_ids.count(audio_id) > 0; }

void AudioEngine::mutesound() {
    for (auto& [id, p] : existing_audio_ids) p->set_stream_paused(true);
    for (auto& p : background_music_players) p->set_stream_paused(true);
}

void AudioEngine::unmutesound() {
    for (auto& [id, p] : existing_audio_ids) p->set_stream_paused(false);
    for (auto& p : background_music_players) p->set_stream_paused(false);
}

void AudioEngine::set_bus_volume(const std::string& bus_name, double volume_percents) {
    mv::audio().set_bus_volume_db(bus_name, percent_to_db(volume_percents));
}

int AudioEngine::play_music(const std::string& title) {
    // A request during a crossfade first completes the running one.
    if (fade_.active) finish_crossfade();
    // The id is given out before the decode ends, so the caller can already stop a title that is
    // still waiting.
    const int id = next_audio_id++;
    background_music_title = title;
    // Still decoding on its worker: the title playing goes on until the new one is ready.
    if (decoding(title)) {
        // There is one waiting slot, so a newer request replaces an older one.
        waiting_ = Waiting{title, id};
        return id;
    }
    waiting_ = Waiting{};
    return startmusic(title, id);
}

int AudioEngine::startmusic(const std::string& title, int id) {
    auto& p0 = background_music_players[0];
    auto& p1 = background_music_players[1];
    // The outgoing track's position is saved so that the title resumes there when it is next
    // played: left at 42 seconds, it comes back at 42. This relies on index 0 holding the playing
    // title, which is why a running fade is finished first.
    if (!playing_title_.empty() && audio_db.has(playing_title_))
        audio_db[playing_title_]["position"] = p0->get_playback_position();
    auto c = choose(title);
    // On failure the current track plays on, since neither player has been touched yet.
    if (!c) return -1;
    playing_title_ = title;
    p1->set_stream(c->stream);
    p1->set_bus("Music");
    p1->set_volume_db(kMusicFloorDb);
    p1->set_pitch_scale(c->pitch);
    // Index 0 goes from its present volume to the floor while index 1 climbs from the floor to the
    // chosen volume.
    fade_ = Fade{true, 0.0, p0->get_volume_db(), kMusicFloorDb, kMusicFloorDb, c->db};
    mv::AudioPlayer* raw = p1.get();
    // This player may still carry the handler of an earlier track, with that track's id, so it is
    // cut before the new one is connected.
    if (auto it = end_links_.find(raw); it != end_links_.end()) raw->finished.disconnect(it->second);
    end_links_[raw] = raw->finished.connect(this, [this, id, raw] { on_music_end(id, raw); });
    const Variant& pos = audio_db[title]["position"];
    p1->play(pos.is_number() ? pos.as_float() : 0.0);
    existing_audio_ids[id] = raw;
    if (zumo_adisplaying) mutesound();
    return id;
}

void AudioEngine::on_music_end(int id, mv::AudioPlayer* player) {
    // The index is compared when the track ends, not when it was started, because the pair may
    // have swapped since.
    if (player == background_music_players[0].get()) {
        player->play(0.0);  // music loops until another title replaces it
        return;
    }
    existing_audio_ids.erase(id);
}

void AudioEngine::finish_crossfade() {
    fade_.active = false;
    auto& p0 = background_music_players[0];
    auto& p1 = background_music_players[1];
    p0->stop();
    p0->set_volume_db(fade_.to0);
    p1->set_volume_db(fade_.to1);
    // After the swap the new track is at index 0 and the stopped player is free for the next one.
    // Ids and end links are keyed to the player itself, so they stay valid.
    std::swap(p0, p1);
}

void AudioEngine::process(double dt) {
    if (!waiting_.title.empty() && !decoding(waiting_.title)) {
        // The slot is emptied before starting, so a title that fails to start is not retried each
        // frame.
        const Waiting w = std::exchange(waiting_, Waiting{});
        startmusic(w.title, w.id);
    }
    if (!fade_.active) return;
    fade_.t += dt;
    // A duration of 0 or less completes the fade in one frame. The ramp is linear in decibels:
    // from 0 dB, the outgoing track is at -25 halfway.
    const double k = transition_duration > 0 ? std::min(1.0, fade_.t / transition_duration) : 1.0;
    background_music_players[0]->set_volume_db(fade_.from0 + (fade_.to0 - fade_.from0) * k);
    background_music_players[1]->set_volume_db(fade_.from1 + (fade_.to1 - fade_.from1) * k);
    if (k >= 1.0) finish_crossfade();
}

}  // namespace miravel
