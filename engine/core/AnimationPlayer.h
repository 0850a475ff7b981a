// Keyframed animations built in code and played on a subtree.
//
//   Animation bob(1.0, true);
//   bob.add_value_track("Sprite", "position", {{0.0, Vector2(0, 0)}, {0.5, Vector2(0, -4)}, {1.0, Vector2(0, 0)}});
//   bob.add_method_track({{0.5, [this] { play_splash(); }}});
//   player->add_animation("bob", std::move(bob));
//   player->play("bob");
//
// Track paths resolve from the root node (the player's parent unless set). Each frame the
// player moves its position, sets every value track's sampled value, then calls the method
// keys the position passed over, in play order, in either direction.
// A key exactly at the position where playback starts (play() from the start or end,
// or after seek()) is called on the first step.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

namespace mv {

class Animation {
public:
    // Linear interpolates float, Vector2 and Color keys; anything else holds each key's value.
    enum class Interp { Linear, Discrete };
    struct Key {
        double time = 0.0;
        Variant value;
    };
    struct ValueTrack {
        std::string path;  // from the player's root node; "" or "." is the root itself
        std::string property;
        Interp interp = Interp::Linear;
        std::vector<Key> keys;  // in time order
    };
    struct MethodKey {
        double time = 0.0;
        std::function<void()> fn;
    };
    struct MethodTrack {
        std::vector<MethodKey> keys;  // in time order
    };

    Animation() = default;
    explicit Animation(double len, bool looping = false) : length(len), loop(looping) {}

    double length = 1.0;
    bool loop = false;
    std::vector<ValueTrack> value_tracks;
    std::vector<MethodTrack> method_tracks;

    // Return the track's index. Keys may come in any order.
    int add_value_track(std::string path, std::string property, std::vector<Key> keys = {},
                        Interp interp = Interp::Linear);
    int add_method_track(std::vector<MethodKey> keys = {});
    // A key at a time the track already has replaces it.
    void add_key(int track, double time, Variant value);
    void add_method_key(int track, double time, std::function<void()> fn);
    // Chained forms, for declarations:
    //   Animation(1.0, true).track("Water", "modulate:a", {{0.0, 1.0}, {0.5, 0.6}, {1.0, 1.0}}).call(0.5, splash)
    Animation& track(std::string path, std::string property, std::vector<Key> keys, Interp interp = Interp::Linear) {
        add_value_track(std::move(path), std::move(property), std::move(keys), interp);
        return *this;
    }
    // A method key on the first method track (made when there is none).
    Animation& call(double time, std::function<void()> fn) {
        if (method_tracks.empty()) add_method_track();
        add_method_key(0, time, std::move(fn));
        return *this;
    }
    // Puts every track's keys in time order (add_animation does this).
    void sort_keys();

    // The track's value at `time`: the first key's before it, the last key's after it.
    static Variant sample(const ValueTrack& track, double time);
};

class AnimationPlayer : public Node {
public:
    explicit AnimationPlayer(std::string name = "AnimationPlayer");

    // ---- library
    void add_animation(const std::string& name, Animation anim);  // replaces one of the same name
    bool has_animation(const std::string& name) const { return anims_.count(name) > 0; }
    void remove_animation(const std::string& name);
    const Animation* get_animation(const std::string& name) const;
    std::vector<std::string> get_animation_list() const;

    // Track paths resolve from here; nullptr goes back to the parent.
    void set_root_node(Node* root);
    Node* root_node() const;

    // ---- playback
    // Plays `name` ("" = the current one). The current animation, unless it has run to its
    // end, carries on from its position (after pause(), stop() or seek()); backwards from
    // position 0 starts at the end. Another animation, or one that ended, starts from the
    // start (or the end with `from_end`). The values at the position are set at once.
    void play(const std::string& name = "", double custom_speed = 1.0, bool from_end = false);
    void play_backwards(const std::string& name = "") { play(name, -1.0, true); }
    void pause();  // play() resumes
    // Stops and rewinds to 0 (play() then starts over). keep_state leaves the values as they
    // are; otherwise the values at time 0 are set.
    void stop(bool keep_state = true);
    // Moves to `time` without playing or calling method keys; `update` sets the values there.
    // Keys exactly at `time` are called when playback next moves on.
    void seek(double time, bool update = true);
    // Makes `name` the current animation without playing it (for seek()).
    void assign(const std::string& name);
    // Steps playback by `dt` seconds (process() calls this).
    void advance(double dt);
    // Sets the first keys of the "RESET" animation; false when there is none.
    bool reset();

    bool is_playing() const { return playing_; }
    // The animation playing, paused or last played; "" before any.
    const std::string& current_animation() const { return current_; }
    double current_animation_position() const { return pos_; }
    double current_animation_length() const;

    double speed_scale = 1.0;
    std::string autoplay;  // played on ready()

    Signal<std::string> animation_started;
    // A non-looping animation reached its end (its start when playing backwards).
    Signal<std::string> animation_finished;

    void ready() override;
    void process(double dt) override { advance(dt); }

    // "autoplay", "speed_scale".
    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    struct Range {
        double lo, hi;
        bool lo_in, hi_in;
    };
    void apply_values(const std::string& anim_name, const Animation& anim, double time);
    void collect_keys(const Animation& anim, const Range& r, bool forward,
                      std::vector<std::function<void()>>& out) const;
    Node* resolve(const std::string& path) const;
    void warn_once(const std::string& key, const std::string& line);

    std::map<std::string, Animation> anims_;
    std::string current_;
    double pos_ = 0.0;
    double custom_speed_ = 1.0;
    bool playing_ = false;
    bool ended_ = false;       // ran to its end; play() starts it over
    bool first_step_ = false;  // keys at the start position fire on the next step
    uint64_t generation_ = 0;  // bumped when playback is redirected, so a method key can take over
    bool has_root_ = false;
    Ref<Node> root_;
    std::set<std::string> warned_;
};

}  // namespace mv
