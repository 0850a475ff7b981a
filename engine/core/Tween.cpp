/*
 * Runs scripted value changes for a scene tree. create_tween() picks the runner that belongs to
 * the tree; the runner owns its tweens and, on the tree's process_frame signal, calls
 * custom_step() on those still valid. custom_step() advances the clock of the current step and
 * passes it to that step's tweeners, whose update() turns it into an eased weight and calls the
 * setter, method or callback. User code can therefore kill, pause or rewind a tween in the middle
 * of its own step, so custom_step() checks for this as it goes, and dead tweens are freed later by
 * a deferred reap.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"

namespace mv {

namespace {
// Frame times are sums of 1/60; absorb the rounding so 60 frames make 1 s.
constexpr double kEpsilon = 1e-9;
// Loops of very short tweens inside one long frame.
constexpr int kMaxLoopsPerStep = 1000;

double ease_in(TweenTrans trans, double t) {
    switch (trans) {
        case TweenTrans::Linear: return t;
        case TweenTrans::Sine: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
        case TweenTrans::Quad: return t * t;
        case TweenTrans::Cubic: return t * t * t;
        // The formula gives 2^-10, about 0.001, at t = 0, so zero is handled apart to start
        // exactly at rest.
        case TweenTrans::Expo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case TweenTrans::Back: {
            constexpr double c1 = 1.70158;
            constexpr double c3 = c1 + 1.0;
            // Dips below zero before rising: at t = 0.5 it gives about 0.338 - 0.425 = -0.088, so
            // a value first moves a little away from its target.
            return c3 * t * t * t - c1 * t * t;
        }
    }
    return t;
}

// Computes the end value of a relative step. The type of the offset `b` decides the result: a
// start of 1.5 with an Int offset of 2 gives 4, since 3.5 is rounded.
Variant add_values(const Variant& a, const Variant& b) {
    switch (b.type()) {
        case Variant::Type::Int: return Variant(static_cast<int64_t>(std::llround(a.as_float() + b.as_float())));
        case Variant::Type::Float: return Variant(a.as_float() + b.as_float());
        case Variant::Type::Vector2: return Variant(a.as_vector2() + b.as_vector2());
        case Variant::Type::Color: {
            Color x = a.as_color(), y = b.as_color();
            return Variant(Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a));
        }
        // Types without a sum use the offset itself as the end value.
        default: return b;
    }
}
}  // namespace

// ------------------------------------------------------------------ runner

namespace detail {

// Owns the tweens of one tree, as a service of the tree.
class TweenRunner : public TreeExtension {
public:
    explicit TweenRunner(SceneTree& tree) : tree_(&tree) {
        tree.process_frame.connect(this, [this] { step(tree_->last_dt()); });
    }
    // For tweens made with no tree at all: never stepped.
    TweenRunner() = default;

    Tween* make(Node* bound) {
        // Without a tree there is no deferred reap, so the list is trimmed here instead.
        if (!tree_) drop_orphans();
        tweens_.push_back(std::unique_ptr<Tween>(new Tween(this, bound)));
        return tweens_.back().get();
    }

    void step(double dt) {
        // Tweens made during this pass start next frame.
        const size_t n = tweens_.size();
        // The list may grow or be reallocated while a tween runs user code. The index and the raw
        // pointer survive that, where an iterator would not.
        for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
            Tween* t = tweens_[i].get();
            if (t->is_valid()) t->custom_step(dt);
        }
    }

    // Freeing waits for a deferred call because a tween is often killed from inside its own
    // custom_step(), which still uses its members on the way out. Several deaths before that call
    // share one pass.
    void schedule_reap() {
        if (reap_pending_ || !tree_) return;
        reap_pending_ = true;
        tree_->call_deferred([this, token = lifetoken()] {
            // The runner may be destroyed before the deferred call runs; the expired token then
            // keeps reap() off a dead object.
            if (!token.expired()) reap();
        });
    }

    void reap() {
        // Cleared first, so a tween killed while the dead ones are being destroyed can schedule
        // another pass.
        reap_pending_ = false;
        std::vector<std::unique_ptr<Tween>> dead;
        for (auto& t : tweens_)
            if (!t->is_valid()) dead.push_back(std::move(t));
        std::erase(tweens_, nullptr);
        dead.clear();  // after the list is consistent again
    }

    // Orphans never run, so nothing reaps them: the killed ones and those whose node
    // is gone go when the next one is made.
    void drop_orphans() {
        std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t->is_valid() || t->bound_lost(); });
    }

    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Tween>> tweens_;
    bool reap_pending_ = false;
};

namespace {
TweenRunner& runner_for(SceneTree* tree) {
    if (tree) return tree->ext<TweenRunner>();
    // Keeps the caller's chained calls valid. Not a tree's state: no tree exists.
    static TweenRunner orphans;
    print_line("create_tween: no scene tree; the tween will not run");
    return orphans;
}
}  // namespace

}  // namespace detail

Tween* create_tween(Node* bound) {
    if (!bound) print_line("create_tween: no node to bind; the tween belongs to the tree");
    // A bound node outside a tree falls back to the current tree. If that is null too, the tween
    // goes to the orphan runner, which hands out a usable pointer but does not step it.
    SceneTree* tree = bound && bound->get_tree() ? bound->get_tree() : SceneTree::current();
    return detail::runner_for(tree).make(bound);
}

Tween* create_tween(SceneTree& tree) { return detail::runner_for(&tree).make(nullptr); }

// ----------------------------------------------------------------- tweener

Tweener& Tweener::from(Variant v) {
    from_ = std::move(v);
    has_from_ = true;
    return *this;
}
Tweener& Tweener::as_relative() {
    // Without from(), the start is read again in each loop, so a relative step adds up: an offset
    // of 10 moves 0 to 10 in the first loop and 10 to 20 in the second.
    relative_ = true;
    return *this;
}
Tweener& Tweener::set_trans(TweenTrans t) {
    trans_ = t;
    return *this;
}
Tweener& Tweener::set_ease(TweenEase e) {
    ease_ = e;
    return *this;
}
Tweener& Tweener::set_delay(double seconds) {
    delay_ = std::max(0.0, seconds);
    return *this;
}

// `t` is the time since the step began, not a frame delta, so the value is computed afresh on each
// call and rounding does not build up in it.
bool Tweener::update(double t) {
    if (done_) return true;
    if (has_target_ && target_.expired()) {  // freed target: skip quietly, the rest goes on
        done_ = true;
        return true;
    }
    const double local = t - delay_;
    if (local < -kEpsilon) return false;
    if (!started_) {
        started_ = true;
        if (kind_ == Kind::Callback) {
            // Marked done before the call, so a callback that steps the tween by hand does not
            // fire itself again.
            done_ = true;
            if (callback_) callback_();
            return true;
        }
        if (kind_ == Kind::Value) {
            if (has_from_) {
                start_ = from_;
            } else if (getter_) {
                start_ = getter_();
            } else {
                print_line("tween_property: no getter and no from(); jumping to the end value");
                start_ = to_;
            }
            final_ = relative_ ? add_values(start_, to_) : to_;
            // The getter is user code and may have freed the target, so look again before the
            // setter touches it.
            if (has_target_ && target_.expired()) {
                done_ = true;
                return true;
            }
        }
    }
    // The last update writes the exact end value, not an interpolated one. A zero duration ends
    // here at once, so the division below is not reached with zero.
    const bool end = local >= duration_ - kEpsilon;
    const double w = end ? 1.0
                         : Tween::ease_weight(trans_.value_or(tween_->trans_), ease_.value_or(tween_->ease_),
                                              local / duration_);
    // Must be set before the setter runs: if the setter calls stop(), the rewind clears done_, and
    // a later write would undo that.
    done_ = end;
    if (kind_ == Kind::Value) {
        if (setter_) setter_(end ? final_ : Tween::lerp_value(start_, final_, w));
    } else if (kind_ == Kind::Method) {
        if (method_) method_(end ? method_to_ : method_from_ + (method_to_ - method_from_) * w);
    }
    return end;
}

// ------------------------------------------------------------------- tween

Tween::Tween(detail::TweenRunner* runner, Node* bound) : runner_(runner) {
    // has_bound_ tells a tween that had no node from one whose node is gone, as the weak token
    // looks expired in both cases.
    if (bound) {
        has_bound_ = true;
        bound_ = bound->lifetoken();
        bound_node_ = bound;
    }
}

Tween::~Tween() = default;

// Adding A, then parallel() and B, then C gives the steps {A, B} and {C}. parallel() counts for
// one append. The returned reference stays good when steps_ grows, since tweeners are allocated
// one by one.
Tweener& Tween::append(std::unique_ptr<Tweener> t) {
    const bool beside = !steps_.empty() && (parallel_next_ || parallel_all_);
    parallel_next_ = false;
    if (!beside) steps_.emplace_back();
    steps_.back().push_back(std::move(t));
    return *steps_.back().back();
}

Tweener& Tween::tween_property(Node* node, const std::string& property, Variant to, double duration) {
    if (!node) {
        print_line("tween_property: no node for '" + property + "'; waiting instead");
        // The pause keeps the timing of the following steps as if the property had been animated.
        return tween_interval(duration);
    }
    // Looked up once: the class's table lives as long as the program.
    const Node::Properties::Property* prop = node->properties().find(property);
    // The setter runs once per update; the shared flag limits a failing property to one message,
    // even if the std::function is copied.
    auto warned = std::make_shared<bool>(false);
    // The node is also passed as the target, so the raw pointer in these lambdas is used only
    // while the node lives.
    return tween_property(
        node, [node, prop] { return prop ? prop->get(*node) : Variant(); },
        [node, prop, property, warned](const Variant& v) {
            const PropertyResult r = !prop ? PropertyResult::Unknown
                                     : !prop->set ? PropertyResult::ReadOnly
                                                  : prop->set(*node, v);
            if (r == PropertyResult::Ok || *warned) return;
            *warned = true;
            // prop->type is read only when the result is not Unknown; a null prop gives Unknown,
            // so it is not dereferenced.
            print_line("tween_property: '" + node->name() + "' " +
                       (r == PropertyResult::Unknown
                            ? "has no property '" + property + "'"
                            : describe_property_result(r, property, prop->type, v)));
        },
        std::move(to), duration);
}

Tweener& Tween::tween_property(const Object* target, std::function<Variant()> getter,
                               std::function<void(const Variant&)> setter, Variant to, double duration) {
    auto t = std::unique_ptr<Tweener>(new Tweener(this, Tweener::Kind::Value));
    // With a null target no lifetime is checked, and the caller must keep whatever the getter and
    // setter use alive.
    if (target) {
        t->has_target_ = true;
        t->target_ = target->lifetoken();
    }
    t->getter_ = std::move(getter);
    t->setter_ = std::move(setter);
    t->to_ = std::move(to);
    t->duration_ = std::max(0.0, duration);
    return append(std::move(t));
}

Tweener& Tween::tween_method(std::function<void(double)> fn, double from, double to, double duration) {
    auto t = std::unique_ptr<Tweener>(new Tweener(this, Tweener::Kind::Method));
    t->method_ = std::move(fn);
    t->method_from_ = from;
    t->method_to_ = to;
    t->duration_ = std::max(0.0, duration);
    return append(std::move(t));
}

// Has no duration, so apart from a delay it takes no time and the frame's time carries on into the
// next step.
Tweener& Tween::tween_callback(std::function<void()> fn) {
    auto t = std::unique_ptr<Tweener>(new Tweener(this, Tweener::Kind::Callback));
    t->callback_ = std::move(fn);
    return append(std::move(t));
}

Tweener& Tween::tween_interval(double seconds) {
    auto t = std::unique_ptr<Tweener>(new Tweener(this, Tweener::Kind::Interval));
    t->duration_ = std::max(0.0, seconds);
    return append(std::move(t));
}

Tween* Tween::parallel() {
    parallel_next_ = true;
    return this;
}
Tween* Tween::chain() {
    parallel_next_ = false;
    parallel_all_ = false;
    return this;
}
Tween* Tween::set_parallel(bool on) {
    parallel_all_ = on;
    return this;
}
Tween* Tween::set_loops(int loops) {
    // A negative count becomes 0, which means looping forever.
    loops_ = std::max(0, loops);
    return this;
}
Tween* Tween::set_trans(Trans t) {
    trans_ = t;
    return this;
}
Tween* Tween::set_ease(Ease e) {
    ease_ = e;
    return this;
}
Tween* Tween::set_speed_scale(double s) {
    speed_ = s;
    return this;
}

void Tween::play() {
    if (!dead_) running_ = true;
}
void Tween::pause() { running_ = false; }
void Tween::stop() {
    running_ = false;
    loops_done_ = 0;
    elapsed_ = 0.0;
    rewind_all();
    // A callback may call stop() and then play(), leaving running_ true. The changed epoch is what
    // tells a custom_step() in progress that its step was rewound.
    ++epoch_;
}
void Tween::kill() {
    running_ = false;
    mark_dead();
}

void Tween::mark_dead() {
    if (dead_) return;
    dead_ = true;
    runner_->schedule_reap();
}

// The state is settled before the signal, so handlers see an invalid tween. The object itself is
// still there, as freeing is deferred.
void Tween::finish() {
    running_ = false;
    mark_dead();
    finished.emit();
}

// Leaves loops_done_ alone, because this also runs between loops; stop() resets it separately.
void Tween::rewind_all() {
    current_ = 0;
    step_time_ = 0.0;
    for (auto& step : steps_)
        for (auto& t : step) t->rewind();
}

bool Tween::bound_lost() const {
    // A node queued for freeing counts as gone: its last frame sets nothing more.
    return has_bound_ && (bound_.expired() || bound_node_->is_queued_for_deletion());
}

// Parallel parts overlap, so a step lasts as long as its longest part: {0.3, 0.5} then {0.2} makes
// 0.7.
double Tween::loop_length() const {
    double total = 0.0;
    for (const auto& step : steps_) {
        double longest = 0.0;
        for (const auto& t : step) longest = std::max(longest, t->total());
        total += longest;
    }
    return total;
}

// The result tells whether the tween is still alive, so a paused tween, or one held outside the
// tree, returns true without moving.
bool Tween::custom_step(double dt) {
    if (dead_) return false;
    if (bound_lost()) {
        kill();
        return false;
    }
    if (!running_) return true;
    if (has_bound_ && !bound_node_->is_inside_tree()) return true;
    if (steps_.empty()) {
        finish();
        return false;
    }
    const uint64_t epoch = epoch_;
    // A user call may kill, pause, rewind or free the bound node: look after each one.
    auto interrupted = [&] {
        if (!dead_ && bound_lost()) kill();
        return dead_ || !running_ || epoch_ != epoch;
    };
    // A negative speed scale holds the tween in place; it does not play backwards.
    double left = std::max(0.0, dt * speed_);
    // Counts the loops finished in this call. At the cap the time still carried is dropped, so a
    // huge frame cannot stall the program.
    int loops = 0;
    // One pass handles one step. With steps of 0.3 and 0.5 and a frame of 0.4, the first pass
    // finishes step 0 and the second starts step 1 at 0.1.
    for (;;) {
        step_time_ += left;
        elapsed_ += left;
        left = 0.0;
        const size_t idx = current_;
        bool all_done = true;
        double longest = 0.0;
        // The size is read again each time, since a callback may add a parallel part to this very
        // step.
        for (size_t i = 0; i < steps_[idx].size(); ++i) {
            Tweener& tw = *steps_[idx][i];
            if (!tw.update(step_time_)) all_done = false;
            longest = std::max(longest, tw.total());
            if (interrupted()) return !dead_;
        }
        if (!all_done) return true;
        // What the step did not use carries into the next one.
        left = std::max(0.0, step_time_ - longest);
        step_time_ = 0.0;
        // Advanced before the signal, so a handler that pauses the tween resumes at the next step
        // and does not repeat this one.
        ++current_;
        step_finished.emit(static_cast<int>(idx));
        if (interrupted()) return !dead_;
        if (current_ < steps_.size()) continue;

        ++loops_done_;
        if (loops_ > 0 && loops_done_ >= loops_) {
            finish();
            return false;
        }
        rewind_all();
        loop_finished.emit(loops_done_);
        if (interrupted()) return !dead_;
        // A loop that takes no time would spin on the carried time: one per frame.
        if (loop_length() <= kEpsilon || ++loops >= kMaxLoopsPerStep) return true;
    }
}

double Tween::ease_weight(Trans trans, Ease ease, double t) {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0.0)) return 0.0;
    if (t >= 1.0) return 1.0;
    switch (ease) {
        case Ease::In: return ease_in(trans, t);
        // Out is In mirrored in time and value. InOut and OutIn squeeze both halves together: for
        // Quad at t = 0.25, InOut gives 0.25 / 2 = 0.125 and OutIn gives (1 - 0.25) / 2 = 0.375.
        case Ease::Out: return 1.0 - ease_in(trans, 1.0 - t);
        case Ease::InOut:
            return t < 0.5 ? ease_in(trans, 2.0 * t) / 2.0 : 1.0 - ease_in(trans, 2.0 - 2.0 * t) / 2.0;
        case Ease::OutIn:
            return t < 0.5 ? (1.0 - ease_in(trans, 1.0 - 2.0 * t)) / 2.0 : 0.5 + ease_in(trans, 2.0 * t - 1.0) / 2.0;
    }
    return t;
}

Variant Tween::lerp_value(const Variant& from, const Variant& to, double w) {
    switch (to.type()) {
        case Variant::Type::Int: {
            double a = from.as_float(), b = to.as_float();
            // Rounds halves away from zero: from 0 to 10 at weight 0.25 is 2.5, which becomes 3.
            return Variant(static_cast<int64_t>(std::llround(a + (b - a) * w)));
        }
        case Variant::Type::Float: {
            double a = from.as_float(), b = to.as_float();
            return Variant(a + (b - a) * w);
        }
        case Variant::Type::Vector2: return Variant(from.as_vector2().lerp(to.as_vector2(), w));
        case Variant::Type::Color: return Variant(from.as_color().lerp(to.as_color(), w));
        default: return w >= 1.0 ? to : from;
    }
}

}  // namespace mv
