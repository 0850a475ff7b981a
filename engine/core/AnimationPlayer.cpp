/*
 * Keeps a library of keyed animations and moves one position through the current one, writing
 * sampled values into nodes and running the callbacks passed on the way. advance() does this in a
 * fixed order: find the new position, copy the callbacks due, apply values, run the callbacks,
 * then report the end. Callbacks and signal handlers may call back into the player, so play() and
 * advance() note generation_ and a life token beforehand and give up when either shows that
 * playback was redirected or the player is gone.
 */
#include "engine/core/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"

namespace mv {

namespace {
// Frame times are sums of 1/60; absorb the rounding so 60 frames reach 1 s.
constexpr double kEpsilon = 1e-9;
// Wraps of a looping animation walked key by key inside one frame.
constexpr int kMaxWrapsPerStep = 1000;
const std::string kResetName = "RESET";

// Two int keys hold, while an int next to a float blends.
bool interpolable(const Variant& a, const Variant& b) {
    using T = Variant::Type;
    if (a.is_number() && b.is_number()) return a.is_float() || b.is_float();  // int frames stay discrete
    if (a.type() != b.type()) return false;
    return a.type() == T::Vector2 || a.type() == T::Color;
}

// Expects a pair that interpolable() accepted. Numbers blend as doubles, so int 1 and float 2.0 at
// w = 0.25 give 1.25.
Variant lerp(const Variant& a, const Variant& b, double w) {
    if (a.is_vector2()) return a.as_vector2().lerp(b.as_vector2(), w);
    if (a.is_color()) return a.as_color().lerp(b.as_color(), w);
    double x = a.as_float(), y = b.as_float();
    return x + (y - x) * w;
}

// Stable, so keys at the same time keep the order they were given in, which for method keys is the
// order they are called in.
template <class K>
void sort_by_time(std::vector<K>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}
}  // namespace

// --------------------------------------------------------------- animation

int Animation::add_value_track(std::string path, std::string property, std::vector<Key> keys, Interp interp) {
    sort_by_time(keys);
    value_tracks.push_back({std::move(path), std::move(property), interp, std::move(keys)});
    return static_cast<int>(value_tracks.size()) - 1;
}

int Animation::add_method_track(std::vector<MethodKey> keys) {
    sort_by_time(keys);
    method_tracks.push_back({std::move(keys)});
    return static_cast<int>(method_tracks.size()) - 1;
}

void Animation::add_key(int track, double time, Variant value) {
    if (track < 0 || track >= static_cast<int>(value_tracks.size())) {
        print_line("Animation: no value track " + std::to_string(track));
        return;
    }
    auto& keys = value_tracks[static_cast<size_t>(track)].keys;
    // The binary search relies on the keys being in time order. Only an exactly equal time counts
    // as the same key; there is no tolerance here.
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, double t) { return k.time < t; });
    if (it != keys.end() && it->time == time) it->value = std::move(value);
    else keys.insert(it, Key{time, std::move(value)});
}

void Animation::add_method_key(int track, double time, std::function<void()> fn) {
    if (track < 0 || track >= static_cast<int>(method_tracks.size())) {
        print_line("Animation: no method track " + std::to_string(track));
        return;
    }
    auto& keys = method_tracks[static_cast<size_t>(track)].keys;
    // Unlike value keys, method keys at one time all stay. The new one goes after its equals, so
    // they run in the order they were added.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](double t, const MethodKey& k) { return t < k.time; });
    keys.insert(it, MethodKey{time, std::move(fn)});
}

void Animation::sort_keys() {
    for (auto& t : value_tracks) sort_by_time(t.keys);
    for (auto& t : method_tracks) sort_by_time(t.keys);
}

Variant Animation::sample(const ValueTrack& track, double time) {
    const auto& k = track.keys;
    if (k.empty()) return Variant();
    if (time <= k.front().time) return k.front().value;
    if (time >= k.back().time) return k.back().value;
    // The two checks above leave a time strictly inside the track, so there is a key on both
    // sides. Since a.time <= time < b.time, the division below never sees zero, and of two keys at
    // the same time the later one rules from there on. Keys 0.0 at 0 s and -4.0 at 0.5 s give -2.0
    // at 0.25 s.
    auto next = std::upper_bound(k.begin(), k.end(), time, [](double t, const Key& key) { return t < key.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (track.interp == Interp::Discrete || !interpolable(a.value, b.value)) return a.value;
    return lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

// ------------------------------------------------------------------ player

AnimationPlayer::AnimationPlayer(std::string name) : Node(std::move(name)) {}

const Node::Properties& AnimationPlayer::class_properties() {
    static const Properties table = Properties::declare<AnimationPlayer>("AnimationPlayer", Node::class_properties())
        .add("autoplay", &AnimationPlayer::autoplay)
        .add("speed_scale", &AnimationPlayer::speed_scale);
    return table;
}

void AnimationPlayer::add_animation(const std::string& name, Animation anim) {
    if (name.empty()) {
        print_line("AnimationPlayer '" + this->name() + "': an animation needs a name");
        return;
    }
    anim.length = std::max(0.0, anim.length);
    // The track vectors are public and may have been filled in any order, while sample() needs
    // them sorted.
    anim.sort_keys();
    anims_[name] = std::move(anim);
    // A shorter replacement must not leave the position beyond its end. generation_ stays as it
    // is, so a callback that replaces the running animation does not cut the step short.
    if (name == current_) pos_ = std::min(pos_, anims_[name].length);
}

void AnimationPlayer::remove_animation(const std::string& name) {
    if (name == current_) {
        playing_ = ended_ = false;
        current_.clear();
        pos_ = 0.0;
        // Makes an advance() that is still running callbacks drop the rest of them.
        ++generation_;
    }
    anims_.erase(name);
}

const Animation* AnimationPlayer::get_animation(const std::string& name) const {
    auto it = anims_.find(name);
    return it == anims_.end() ? nullptr : &it->second;
}

std::vector<std::string> AnimationPlayer::get_animation_list() const {
    std::vector<std::string> out;
    for (const auto& [name, a] : anims_) out.push_back(name);
    return out;
}

void AnimationPlayer::set_root_node(Node* root) {
    // Kept apart from the reference, so that root_node() does not fall back to the parent merely
    // because root_ no longer gives a node.
    has_root_ = root != nullptr;
    root_ = Ref<Node>(root);
}

Node* AnimationPlayer::root_node() const { return has_root_ ? root_.get() : get_parent(); }

Node* AnimationPlayer::resolve(const std::string& path) const {
    Node* root = root_node();
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    return root->get_node(path);
}

void AnimationPlayer::warn_once(const std::string& key, const std::string& line) {
    // Keys are never removed, so each problem prints once in the player's life, not on every
    // frame.
    if (warned_.insert(key).second) print_line(line);
}

double AnimationPlayer::current_animation_length() const {
    const Animation* a = get_animation(current_);
    return a ? a->length : 0.0;
}

void AnimationPlayer::ready() {
    if (!autoplay.empty()) play(autoplay);
}

void AnimationPlayer::play(const std::string& name, double custom_speed, bool from_end) {
    const std::string n = name.empty() ? current_ : name;
    if (n.empty()) {
        print_line("AnimationPlayer '" + this->name() + "': nothing to play");
        return;
    }
    auto it = anims_.find(n);
    if (it == anims_.end()) {
        print_line("AnimationPlayer '" + this->name() + "': no animation '" + n + "'");
        return;
    }
    const double len = it->second.length;
    custom_speed_ = custom_speed;
    if (n == current_ && !ended_) {
        // Position, values and signal are left alone, so play_backwards() during playback simply
        // turns round where it is.
        if (playing_) return;  // carries on, at the new speed
        // Paused, stopped or sought: go on from here; backwards from the start means from the end.
        if (from_end && pos_ <= kEpsilon) {
            pos_ = len;
            first_step_ = true;
        }
    } else {
        current_ = n;
        pos_ = from_end ? len : 0.0;
        first_step_ = true;
        ended_ = false;
    }
    ++generation_;
    playing_ = true;
    const uint64_t gen = generation_;
    // By the time the values are set, the player may be gone or playback redirected; the start is
    // then not announced.
    std::weak_ptr<void> alive = lifetoken();
    apply_values(n, it->second, pos_);
    if (alive.expired() || gen != generation_) return;
    animation_started.emit(n);
}

void AnimationPlayer::pause() { playing_ = false; }

void AnimationPlayer::stop(bool keep_state) {
    playing_ = false;
    ended_ = false;
    // current_ is kept, so play() without a name can start the same animation again.
    pos_ = 0.0;
    first_step_ = true;
    ++generation_;
    if (keep_state) return;
    if (const Animation* a = get_animation(current_)) apply_values(current_, *a, 0.0);
}

void AnimationPlayer::assign(const std::string& name) {
    if (!has_animation(name)) {
        print_line("AnimationPlayer '" + this->name() + "': no animation '" + name + "'");
        return;
    }
    // Assigning the current animation again neither rewinds nor stops it.
    if (name == current_) return;
    ++generation_;
    current_ = name;
    pos_ = 0.0;
    first_step_ = true;
    playing_ = ended_ = false;
}

void AnimationPlayer::seek(double time, bool update) {
    auto it = anims_.find(current_);
    if (it == anims_.end()) {
        print_line("AnimationPlayer '" + this->name() + "': seek with no current animation");
        return;
    }
    const Animation& a = it->second;
    double t = std::max(0.0, time);
    // In a loop of length 1.0, time 2.3 lands on 0.3, while exactly 1.0 stays at the end. Without
    // a loop the time is clamped to the length.
    if (a.loop && a.length > kEpsilon && t > a.length) t = std::fmod(t, a.length);
    pos_ = std::min(t, a.length);
    first_step_ = true;
    // Otherwise play() would take the animation as finished and start it over instead of going on
    // from here. playing_ is untouched, so a seek during playback carries on from the new
    // position.
    ended_ = false;
    ++generation_;
    if (update) apply_values(current_, a, pos_);
}

bool AnimationPlayer::reset() {
    auto it = anims_.find(kResetName);
    if (it == anims_.end()) return false;
    // Current animation and position do not change, so a playing animation overwrites the
    // properties it shares on its next step.
    apply_values(kResetName, it->second, 0.0);
    return true;
}

void AnimationPlayer::apply_values(const std::string& anim_name, const Animation& anim, double time) {
    for (const auto& track : anim.value_tracks) {
        if (track.keys.empty()) continue;
        // Paths are resolved anew on each call, and a missing node skips only its own track. When
        // two tracks set the same property, the later one wins.
        Node* target = resolve(track.path);
        const std::string where = anim_name + "|" + track.path + "|" + track.property;
        if (!target) {
            warn_once(where, "AnimationPlayer '" + name() + "': no node '" + track.path + "' for animation '" +
                                 anim_name + "'");
            continue;
        }
        if (!target->set_property(track.property, Animation::sample(track, time)))
            warn_once(where, "AnimationPlayer '" + name() + "': '" + track.path + "' has no property '" +
                                 track.property + "'");
    }
}

void AnimationPlayer::collect_keys(const Animation& anim, const Range& r, bool forward,
                                   std::vector<std::function<void()>>& out) const {
    std::vector<const Animation::MethodKey*> hit;
    for (const auto& track : anim.method_tracks)
        for (const auto& k : track.keys) {
            // An included end is widened by kEpsilon and an excluded one narrowed by it, so a key
            // near the border of two adjoining ranges falls in exactly one. With a border at 0.5,
            // a key at 0.5 + 1e-10 is taken by the range ending there and refused by the one
            // starting there.
            bool above = r.lo_in ? k.time >= r.lo - kEpsilon : k.time > r.lo + kEpsilon;
            bool below = r.hi_in ? k.time <= r.hi + kEpsilon : k.time < r.hi - kEpsilon;
            if (above && below) hit.push_back(&k);
        }
    // Merges the tracks into play order. Keys at equal times keep track order, in both directions.
    std::stable_sort(hit.begin(), hit.end(), [forward](const Animation::MethodKey* a, const Animation::MethodKey* b) {
        return forward ? a->time < b->time : a->time > b->time;
    });
    for (const auto* k : hit)
        if (k->fn) out.push_back(k->fn);
}

void AnimationPlayer::advance(double dt) {
    if (!playing_) return;
    auto it = anims_.find(current_);
    if (it == anims_.end()) {
        playing_ = false;
        return;
    }
    const Animation& a = it->second;
    const double delta = dt * speed_scale * custom_speed_;
    // Returns before first_step_ is cleared, so a key at the start position still waits while the
    // speed is 0.
    if (delta == 0.0) return;
    const bool forward = delta > 0;
    const double len = a.length;
    double remaining = std::fabs(delta);
    bool start_in = first_step_;
    first_step_ = false;
    bool ended = false;
    // Copies: a method key may replace or remove this very animation.
    std::vector<std::function<void()>> calls;

    // Without a length there is no lap to walk: values are set at 0 and no method keys are called.
    if (a.loop && len <= kEpsilon) {
        pos_ = 0.0;
    } else if (a.loop) {
        double cur = pos_;
        for (int wraps = 0;; ++wraps) {
            // Distance to the seam in the play direction. With length 1.0, position 0.9 and a step
            // of 0.3, the first pass collects from 0.9 to 1.0, the second from 0 to 0.2, and the
            // position ends at 0.2. Landing on the seam counts as a wrap, so the keys on both its
            // sides are called in that step.
            double room = forward ? len - cur : cur;
            if (remaining < room - kEpsilon) {
                double next = forward ? cur + remaining : cur - remaining;
                if (forward) collect_keys(a, {cur, next, start_in, true}, true, calls);
                else collect_keys(a, {next, cur, true, start_in}, false, calls);
                cur = next;
                break;
            }
            if (forward) collect_keys(a, {cur, len, start_in, true}, true, calls);
            else collect_keys(a, {0.0, cur, true, start_in}, false, calls);
            remaining = std::max(0.0, remaining - room);
            cur = forward ? 0.0 : len;
            start_in = true;  // the seam's key on the other side belongs to the new lap
            // Bounds the work of a huge step. The remainder still gives the right position, but
            // method keys in the laps left over are not called.
            if (wraps == kMaxWrapsPerStep) {
                double r = std::fmod(remaining, len);
                cur = forward ? r : len - r;
                break;
            }
        }
        pos_ = cur;
    } else {
        const double prev = pos_;
        double next = forward ? prev + remaining : prev - remaining;
        // Sixty steps of 1/60 may add up to slightly less than 1, so coming within kEpsilon
        // finishes now instead of one frame later.
        if (forward && next >= len - kEpsilon) {
            next = len;
            ended = true;
        } else if (!forward && next <= kEpsilon) {
            next = 0.0;
            ended = true;
        }
        if (forward) collect_keys(a, {prev, next, start_in, true}, true, calls);
        else collect_keys(a, {next, prev, true, start_in}, false, calls);
        pos_ = next;
    }

    // A callback may change current_, and the finished signal must still name the animation that
    // ran.
    const std::string name = current_;
    const uint64_t gen = generation_;
    std::weak_ptr<void> alive = lifetoken();
    auto redirected = [&] { return alive.expired() || gen != generation_; };
    // Values go first, so callbacks find the nodes already in this frame's state.
    apply_values(name, a, pos_);
    if (redirected()) return;
    for (auto& fn : calls) {
        // The list is local, so the function being run outlives the player if it frees it. pause()
        // does not raise generation_: the remaining callbacks, and the finished signal if due,
        // still follow.
        fn();
        if (redirected()) return;  // freed, stopped, seeked or switched by the key
    }
    if (ended) {
        // The state is settled before the signal, so a handler that calls play() starts afresh and
        // nothing afterwards overwrites it.
        playing_ = false;
        ended_ = true;
        animation_finished.emit(name);
    }
}

}  // namespace mv
