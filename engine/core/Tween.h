// Tweens: scripted changes of values over time, built as a chain of steps.
//
//   Tween* tw = create_tween(panel);                 // dies with `panel`
//   tw->tween_property(panel, "position", Vector2(0, 40), 0.3).set_trans(Tween::Trans::Back);
//   tw->parallel()->tween_property(panel, "modulate", Color(1, 1, 1, 0), 0.3);
//   tw->tween_callback([panel] { panel->queue_free(); });
//   co_await until(tw->finished);
//
// Steps run one after another; parallel() puts the next one beside the previous.
// The tree's tween runner (a service of the tree) owns every tween: it steps them at the start of each frame
// (before nodes process) and frees the finished or killed ones at the end of the frame.
// Keep a Ref<Tween> to look at one later. A tween is not reusable once finished.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/core/Variant.h"

namespace mv {

class SceneTree;
class Tween;

namespace detail {
class TweenRunner;
}

enum class TweenTrans { Linear, Sine, Quad, Cubic, Expo, Back };
enum class TweenEase { In, Out, InOut, OutIn };

// One step part: an animated value, a method fed a number, a call or a pause.
// Returned by Tween::tween_*; its setters chain.
class Tweener {
public:
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Value steps: start from `v` instead of the value read when the step starts.
    Tweener& from(Variant v);
    // Value steps: `to` is an offset from the start value.
    Tweener& as_relative();
    Tweener& set_trans(TweenTrans t);
    Tweener& set_ease(TweenEase e);
    // Waits this long inside its step before starting (and reading its start value).
    Tweener& set_delay(double seconds);

    double duration() const { return duration_; }

private:
    friend class Tween;
    enum class Kind { Value, Method, Callback, Interval };
    Tweener(Tween* owner, Kind kind) : tween_(owner), kind_(kind) {}
    // Brings the tweener to `t` seconds into its step; true once it is done.
    bool update(double t);
    double total() const { return delay_ + duration_; }
    void rewind() { started_ = done_ = false; }

    Tween* tween_;
    Kind kind_;
    double duration_ = 0.0;
    double delay_ = 0.0;
    std::optional<TweenTrans> trans_;
    std::optional<TweenEase> ease_;
    bool has_target_ = false;
    std::weak_ptr<void> target_;
    std::function<Variant()> getter_;
    std::function<void(const Variant&)> setter_;
    Variant to_, from_, start_, final_;
    bool has_from_ = false;
    bool relative_ = false;
    std::function<void(double)> method_;
    double method_from_ = 0.0, method_to_ = 0.0;
    std::function<void()> callback_;
    bool started_ = false;
    bool done_ = false;
};

class Tween : public Object {
public:
    using Trans = TweenTrans;
    using Ease = TweenEase;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    ~Tween() override;

    // ---- steps
    // A node's named property (its class's property table; looked up once, here).
    Tweener& tween_property(Node* node, const std::string& property, Variant to, double duration);
    // Any value through a getter and a setter. The getter may be empty when from() is given.
    // With a `target`, the step is skipped once the target is freed.
    Tweener& tween_property(const Object* target, std::function<Variant()> getter,
                            std::function<void(const Variant&)> setter, Variant to, double duration);
    // A plain field: a money counter (int, set rounded), a volume in dB (double), a Vector2, a Color.
    // `owner`, when given, is the object the field lives in.
    template <class T>
    Tweener& tween_value(T* field, T to, double duration, const Object* owner = nullptr);
    Tweener& tween_method(std::function<void(double)> fn, double from, double to, double duration);
    Tweener& tween_callback(std::function<void()> fn);
    Tweener& tween_interval(double seconds);

    // ---- composition
    Tween* parallel();                  // the next step runs beside the previous one
    Tween* chain();                     // the next step follows, even under set_parallel(true)
    Tween* set_parallel(bool on = true);  // every following step runs beside the previous one
    Tween* set_loops(int loops = 0);    // 0 loops forever; default 1
    Tween* set_trans(Trans t);          // default for steps that set none
    Tween* set_ease(Ease e);
    Tween* set_speed_scale(double s);

    // ---- control
    void play();   // resumes after pause() or stop()
    void pause();  // holds where it is
    void stop();   // holds and rewinds; play() starts over, reading start values again
    void kill();   // ends it without `finished`; freed at the end of the frame
    bool is_running() const { return running_ && !dead_; }
    bool is_valid() const { return !dead_; }
    int loops_done() const { return loops_done_; }
    double elapsed_time() const { return elapsed_; }
    // Moves the tween by `dt` seconds by hand; false once it is finished or killed.
    bool custom_step(double dt);

    Signal<> finished;
    Signal<int> step_finished;  // index of the step
    Signal<int> loop_finished;  // loops done so far; not for the last loop

    // Eased weight for `t` in [0, 1]; exactly 0 at 0 and 1 at 1.
    static double ease_weight(Trans trans, Ease ease, double t);
    // Interpolates float, int (rounded), Vector2 and Color by the type of `to`;
    // other types jump to `to` at weight 1.
    static Variant lerp_value(const Variant& from, const Variant& to, double weight);

private:
    friend class Tweener;
    friend class detail::TweenRunner;
    Tween(detail::TweenRunner* runner, Node* bound);
    Tweener& append(std::unique_ptr<Tweener> t);
    bool bound_lost() const;
    double loop_length() const;
    void finish();
    void mark_dead();
    void rewind_all();

    detail::TweenRunner* runner_;  // owns this tween
    bool has_bound_ = false;
    std::weak_ptr<void> bound_;
    Node* bound_node_ = nullptr;  // valid while bound_ lives
    std::vector<std::vector<std::unique_ptr<Tweener>>> steps_;
    size_t current_ = 0;
    double step_time_ = 0.0;
    double elapsed_ = 0.0;
    uint64_t epoch_ = 0;       // bumped by stop(), so a step notices a rewind from a callback
    double speed_ = 1.0;
    int loops_ = 1;
    int loops_done_ = 0;
    Trans trans_ = Trans::Linear;
    Ease ease_ = Ease::InOut;
    bool parallel_all_ = false;
    bool parallel_next_ = false;
    bool running_ = true;
    bool dead_ = false;
};

// A tween on `bound`'s tree (the current tree if `bound` is outside one), killed when
// `bound` is freed or queued for freeing, and held while `bound` is outside the tree.
Tween* create_tween(Node* bound);
// A tween owned by the tree alone.
Tween* create_tween(SceneTree& tree);

namespace detail {
template <class T>
T from_variant(const Variant& v) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) return static_cast<T>(v.as_int());
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(v.as_float());
    else if constexpr (std::is_same_v<T, Vector2>) return v.as_vector2();
    else if constexpr (std::is_same_v<T, Color>) return v.as_color();
    else static_assert(sizeof(T) == 0, "tween_value: use an integer, floating point, Vector2 or Color field");
}
}  // namespace detail

template <class T>
Tweener& Tween::tween_value(T* field, T to, double duration, const Object* owner) {
    return tween_property(
        owner, [field] { return Variant(*field); },
        [field](const Variant& v) { *field = detail::from_variant<T>(v); }, Variant(to), duration);
}

}  // namespace mv
