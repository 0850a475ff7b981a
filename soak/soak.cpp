// The soak run: the real game headless on a fresh user folder, fed random input for a span of
// simulated time, from a seed it prints. Mouse moves, clicks, held clicks, drags and wheel notches
// at random places (half of them at the controls and areas that show), key presses of the input
// map's actions and a few plain keys, pad buttons and sticks, window resizes, and now and then a
// quit and a start again on the same folder. It stops at the first crash, stuck frame, sanitizer
// report, console line of an internal error or save that does not load again, and prints the
// seed and the last inputs: the same seed plays the same run.
#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/render/Texture.h"
#include "engine/text/TextCache.h"
#include "game/app/App.h"
#include "game/core/GameState.h"
#include "game/core/SaveSchema.h"
#include "game/zones/Economix.h"
#include "soak/ConsoleFaults.h"
#include "soak/Faults.h"
#include "soak/Targets.h"

using namespace miravel;
using mv::Vector2;

namespace {

// One simulated frame; 3600 of them make the minute that run() and step() count their listings by.
constexpr double kDt = 1.0 / 60.0;

struct Options {
    uint64_t seed = 0;
    // Tells a given seed of 0 from no seed at all.
    bool seed_given = false;
    double minutes = 20;
    double real_limit = 0;  // seconds; 0: none
    double hang = 5;
    int draw_every = 10;
    bool show_targets = false;
    bool print_inputs = false;
    std::string user_dir;
    std::string res_dir;
};

const char* kUsage =
    "usage: miravel_soak [--seed N] [--minutes M] [--real-limit SECONDS] [--hang S] [--draw-every N] [--targets] [--inputs]\n"
    "                    [--user DIR] [--res DIR]\n"
    "  --minutes M       simulated minutes to play (20)\n"
    "  --real-limit S    stop without a fault after S seconds of real time (none)\n"
    "  --hang S          a frame longer than S seconds of real time is a hang (5)\n"
    "  --draw-every N    draw one frame in N (10)\n"
    "  --targets         list what there is to click each simulated minute\n"
    "  --inputs          print every input as it is sent\n";

// Fills `o` from the arguments and returns false for an unknown option, a missing value, a number
// with text after it or a limit out of range, which main() answers with the usage text. The two
// flags take no value; the other options take the argument after them.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--targets" || a == "--inputs") {
            (a == "--targets" ? o.show_targets : o.print_inputs) = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        char* end = nullptr;
        if (a == "--seed") {
            o.seed = std::strtoull(v, &end, 10);
            o.seed_given = true;
        } else if (a == "--minutes") {
            o.minutes = std::strtod(v, &end);
        } else if (a == "--real-limit") {
            o.real_limit = std::strtod(v, &end);
        } else if (a == "--hang") {
            o.hang = std::strtod(v, &end);
        } else if (a == "--draw-every") {
            o.draw_every = static_cast<int>(std::strtol(v, &end, 10));
        } else if (a == "--user") {
            o.user_dir = v;
            // A text value has no number to parse, so `end` is put on its terminator to pass the
            // test that closes the loop.
            end = const_cast<char*>(v) + std::strlen(v);
        } else if (a == "--res") {
            o.res_dir = v;
            end = const_cast<char*>(v) + std::strlen(v);
        } else {
            return false;
        }
        // `20x` leaves `end` on the x and is refused.
        if (!end || *end) return false;
    }
    // step() divides by draw_every, so 0 must not get through. real_limit is not tested, because
    // run() takes 0 or less as no limit.
    return o.minutes > 0 && o.draw_every > 0 && o.hang > 0;
}

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
    // Output past 511 characters is cut, which is why the log lines append node paths outside the
    // format.
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

std::string at(Vector2 p) { return fmt("(%.0f,%.0f)", p.x, p.y); }

// 3725 seconds give 1:02:05.
std::string clock_text(double seconds) {
    const long s = static_cast<long>(seconds);
    return fmt("%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
}

// Keys a player presses whatever the game binds them to.
constexpr SDL_Keycode kPlainKeys[] = {SDLK_ESCAPE, SDLK_TAB,  SDLK_RETURN, SDLK_SPACE, SDLK_BACKSPACE,
                                      SDLK_LEFT,   SDLK_RIGHT, SDLK_UP,    SDLK_DOWN,  SDLK_a,
                                      SDLK_e,      SDLK_q,    SDLK_1,      SDLK_F1,    SDLK_DELETE};
// The first size is the one settle() goes back to, and it matches the starting width_ and height_.
constexpr int kSizes[][2] = {{1280, 720}, {1920, 1080}, {960, 540}, {1024, 768}, {800, 600},
                             {1366, 768}, {640, 360},   {720, 1280}, {2560, 1440}};
constexpr int kPad = 0;

// Plays one run. plan() turns random draws into gestures, later() spreads them over frames as
// small closures in steps_, and send_due() plays those that have come due before the game's frame.
// After the frame come the checks: console, quit request, screen name and memory. A false from
// step(), settle(), restart() or start_app() means the fault is already reported and the run must
// stop.
class Soak {
public:
    // rng_ can read the seed from o_ because o_ is declared first; `o` itself has been moved from
    // by then.
    explicit Soak(Options o) : o_(std::move(o)), rng_(o_.seed ^ 0x50a4c0ffee15ull) {}

    // Returns 0 for a passed run and 1 for a fault. Reaching the real-time limit ends the loop
    // early but still goes through the closing memory check, and counts as a pass if that holds.
    int run() {
        const auto began = std::chrono::steady_clock::now();
        auto real = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
        if (!start_app(false)) return 1;
        const double total = o_.minutes * 60.0;
        // 20 minutes give 72000 frames. Adding 0.5 rounds to the nearest frame, where a plain cast
        // would lose one if the quotient fell just short.
        const long frames = static_cast<long>(total / kDt + 0.5);
        bool bounded = false;
        while (frame_ < frames) {
            if (o_.real_limit > 0 && real() > o_.real_limit) {
                bounded = true;
                break;
            }
            if (!step(true)) return 1;
            if (base_ == 0 && sim() >= 5 * 60) {
                if (!settle()) return 1;
                base_ = rss_;
            }
            if (frame_ % 3600 == 0)
                std::printf("soak: %s simulated, %lu inputs, %zu screens, %.0f MB resident (%s), %.0f s real\n",
                            clock_text(sim()).c_str(), inputs_, screens_.size(), rss_ / 1048576.0, memory_use().c_str(),
                            real());
        }
        if (!settle()) return 1;
        const double took = real();
        if (bounded)
            std::printf("soak: reached the real-time bound of %.0f s after %s of simulated time, without a fault\n",
                        o_.real_limit, clock_text(sim()).c_str());
        std::printf("soak: seed %llu\n", static_cast<unsigned long long>(o_.seed));
        std::printf("soak: %s simulated in %.0f s real, %ld frames, %lu inputs, %d restarts\n",
                    clock_text(sim()).c_str(), took, frame_, inputs_, restarts_);
        std::printf("soak: %zu screens reached:\n", screens_.size());
        for (const auto& s : screens_) std::printf("  %s\n", s.c_str());
        std::printf("soak: resident memory peak %.0f MB; %.0f MB at 5 min, %.0f MB at the end\n",
                    peak_ / 1048576.0, base_ / 1048576.0, rss_ / 1048576.0);
        // Skipped for runs under 6 simulated minutes, where the baseline and the end lie too close
        // together. With a baseline of 200 MB, anything up to about 240 MB passes.
        if (base_ > 0 && sim() >= 6 * 60 && rss_ > base_ * 1.2) {
            fail(fmt("memory: resident %.0f MB at the end is more than 20 %% over %.0f MB at 5 minutes",
                     rss_ / 1048576.0, base_ / 1048576.0));
            return 1;
        }
        std::printf("soak: passed\n");
        stop_app();
        return 0;
    }

private:
    // One frame: what the player does, then the game's frame and the checks after it.
    bool step(bool playing) {
        if (playing) plan();
        // Comes after plan(), so steps planned with no delay go out in this very frame.
        send_due();
        // The watch times only the game's own frame; a restart further down lies outside it and is
        // not taken for a hang.
        soak::frame_started(frame_);
        // With a draw_every of 10, frames 0, 10 and 20 are drawn and those between are only
        // simulated.
        app_->frame(kDt, frame_ % o_.draw_every == 0);
        soak::frame_ended();
        ++frame_;
        // The console is read before a quit is acted on, so an error printed in the last frame is
        // reported before the app is torn down.
        if (!check_console()) return false;
        if (app_->tree().quit_requested() && !restart()) return false;
        if (frame_ % 30 == 0) note_screen();
        if (o_.show_targets && frame_ % 3600 == 0) {
            mv::Rng apart(0);  // listing them leaves the run's own draws alone
            const soak::Targets t = soak::find_targets(app_->tree(), screen(), apart);
            for (const auto& c : t.controls) std::printf("  control %s %s\n", at(c.at).c_str(), c.what.c_str());
            for (const auto& c : t.areas) std::printf("  area %s %s\n", at(c.at).c_str(), c.what.c_str());
        }
        if (frame_ % 600 == 0) sample_memory();
        return true;
    }

    // Memory is compared at one window size, once the hands are still for a few seconds and the
    // allocator has handed back what is free: what is left is what the game holds.
    bool settle() {
        if (width_ != kSizes[0][0] || height_ != kSizes[0][1]) {
            log(fmt("resize to %dx%d to weigh the memory", kSizes[0][0], kSizes[0][1]));
            resize(kSizes[0][0], kSizes[0][1]);
        }
        // 180 frames are 3 simulated seconds. With `false` no new gesture starts, but send_due()
        // still plays steps left over from earlier ones, such as the release of a button.
        for (int i = 0; i < 180; ++i)
            if (!step(false)) return false;
        // Has to come before the sample, which would otherwise count free memory that the
        // allocator still keeps.
        soak::release_free_memory();
        sample_memory();
        return true;
    }

    // ---------------------------------------------------------------- the program
    bool start_app(bool after_quit) {
        AppOptions opts;
        opts.headless = true;
        opts.user_dir = o_.user_dir;
        opts.res_dir = o_.res_dir;
        // Uses the current size, so a restart comes back at the size of the last resize.
        opts.width = width_;
        opts.height = height_;
        app_ = std::make_unique<App>(opts);
        // Marks where the lines of this start begin, as the capture may still hold earlier ones.
        const size_t before = capture_.lines().size();
        if (!app_->start()) return fail("the game did not start");
        for (size_t i = before; i < capture_.lines().size(); ++i)
            if (after_quit && capture_.lines()[i].rfind("no saved game", 0) == 0)
                return fail("save: the game saved on quitting did not load after a restart");
        // stop_app() resets the input state, so the pad is announced again on each start.
        mv::Input::joy_connection(kPad, true, "Soak pad");
        return true;
    }
    void stop_app() {
        // Pending steps belong to the app that is closing: a key or button release left here would
        // reach the next one.
        steps_.clear();
        // The next app has seen no press, so the button mask starts empty too.
        held_ = 0;
        app_.reset();
        mv::Input::reset();
        mv::InputMap::singleton().clear();  // as a new process finds it
    }
    // Compares the game's state from just before the app is closed with the state the next app has
    // after loading. Both sides are built by the same call, so they can be matched key by key, and
    // differences are gathered first so that one report names them together.
    bool restart() {
        log(fmt("restart on the same user folder (quit at frame %ld)", frame_), false);
        // Has to be taken before stop_app(), which destroys the app whose state it describes.
        const mv::Dictionary saved = save::write(gamestate(), has_economix() ? &economix() : nullptr);
        stop_app();
        if (!start_app(true)) return false;
        ++restarts_;
        const mv::Dictionary loaded = save::write(gamestate(), has_economix() ? &economix() : nullptr);
        std::string differ;
        for (const auto& [key, value] : saved) kept(key, value, loaded[key], differ);
        if (!differ.empty()) return fail("save: after a restart the saved game came back otherwise:" + differ);
        return true;
    }

    // Whether `loaded` still holds what `saved` held under `path`, as a load gives it back: the
    // keys that later builds added may join a dictionary; a first load fills in the save's id
    // and the day's ad counters; zone records are numbered again and their harvest timers lose
    // a few steps. Whatever else differs is written to `differ`.
    static void kept(const std::string& path, const mv::Variant& saved, const mv::Variant& loaded, std::string& differ) {
        if (path == "settings/saveid" && saved.is_string() && saved.as_string().empty()) return;
        if (path == "ad_reward_usage" && !saved.has("_last_reset_date")) return;
        if (path.ends_with("/ID") || path.ends_with("/objdata/harvesttimer")) return;
        // Walks the saved keys only, adding one part to the path per level: `settings` and
        // `saveid` become `settings/saveid`, the form that the exceptions above test for.
        if (saved.is_dict() && loaded.is_dict()) {
            for (const auto& [key, value] : saved.as_dict()) kept(path + "/" + key, value, loaded[key], differ);
            return;
        }
        // Arrays of different length skip this and are compared as whole values below, which gives
        // one entry instead of one per element.
        if (saved.is_array() && loaded.is_array() && saved.as_array().size() == loaded.as_array().size()) {
            for (size_t i = 0; i < saved.as_array().size(); ++i)
                kept(path + "/" + std::to_string(i), saved.as_array()[i], loaded.as_array()[i], differ);
            return;
        }
        if (saved == loaded) return;
        // Each side is cut to 300 characters, so a large value does not flood the report.
        differ += "\n  " + path + ": saved " + saved.to_string().substr(0, 300) + "\n  " + path + ": loaded " +
                  loaded.to_string().substr(0, 300);
    }

    // Returns false so that a caller can report and give up in one statement.
    bool fail(const std::string& what) {
        soak::report(what);
        return false;
    }

    bool check_console() {
        auto& lines = capture_.lines();
        for (const std::string& line : lines) {
            // Recorded before it is judged, so the line at fault stands last among the report's
            // console lines.
            soak::log_console(line);
            // The first 300 distinct lines are printed, each of them once; repeats are still
            // judged below.
            if (seen_lines_.insert(line).second && seen_lines_.size() <= 300) std::printf("game| %s\n", line.c_str());
            const std::string kind = soak::internal_error(line);
            if (!kind.empty()) {
                soak::report("internal error on the console (" + kind + "): " + line);
                return false;
            }
        }
        // Emptied after each frame, so a line is judged once.
        capture_.clear();
        return true;
    }

    double sim() const { return frame_ * kDt; }

    void sample_memory() {
        rss_ = soak::resident_bytes();
        peak_ = std::max(peak_, rss_);
        if (base_ == 0 && sim() >= 5 * 60) base_ = rss_;
    }

    // Where the memory goes: the heap in use, the pictures loaded, the text and drawing caches.
    std::string memory_use() const {
        return fmt("heap %.0f MB, %zu pictures, text %.0f MB, kept %.0f MB, %dx%d", soak::heap_bytes() / 1048576.0,
                   mv::Texture::cache_size(), mv::TextCache::get().bytes() / 1048576.0,
                   app_->renderer()->kept_copy_bytes() / 1048576.0, width_, height_);
    }

    void note_screen() {
        const std::string s = soak::screen_name(app_->tree(), app_->renderer()->get_size(), gamestate().location);
        // Logged at first sight only, as a note that does not add to the input count.
        if (screens_.insert(s).second) log("screen: " + s, false);
    }

    // ---------------------------------------------------------------- inputs
    void log(const std::string& what, bool input = true) {
        if (input) ++inputs_;
        // Frame 3725 gives the prefix `f3725 0:01:02`.
        const std::string line = fmt("f%ld %s ", frame_, clock_text(sim()).c_str()) + what;
        if (o_.print_inputs) std::printf("input| %s\n", line.c_str());
        soak::log_input(line, input);
    }
    // Steps are sorted by due frame, and those with the same frame keep the order they were added
    // in, so a press planned before its release also plays before it. A negative delay counts as
    // 0.
    void later(long frames, std::function<void()> step) { steps_.emplace(frame_ + std::max(0L, frames), std::move(step)); }
    void send_due() {
        while (!steps_.empty() && steps_.begin()->first <= frame_) {
            // Moved out and erased before it runs, since a step may add steps of its own. The loop
            // looks at the front again each time, so one added for the current frame still plays
            // now; press() called from a step relies on this.
            auto step = std::move(steps_.begin()->second);
            steps_.erase(steps_.begin());
            step();
        }
    }
    static void push(SDL_Event& e) { SDL_PushEvent(&e); }

    Vector2 screen() const { return app_->renderer()->get_size(); }
    int rand(int from, int to) { return static_cast<int>(rng_.randi_range(from, to)); }
    bool chance(double p) { return rng_.randf() < p; }

    // A place to aim at: half the time a control or an area that shows, else anywhere.
    Vector2 aim(std::string& what) {
        if (chance(0.5)) {
            const soak::Targets t = soak::find_targets(app_->tree(), screen(), rng_);
            // Null when nothing can be clicked; the aim then falls through to a random point.
            if (const soak::Target* picked = t.pick(rng_)) {
                what = " at " + picked->what;
                return picked->at;
            }
        }
        what.clear();
        const Vector2 s = screen();
        // Inside braces the x draw comes before the y draw by the language's rules, so the same
        // seed gives the same point.
        return {rng_.randf_range(0, s.x - 1), rng_.randf_range(0, s.y - 1)};
    }

    void motion(Vector2 to) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(to.x);
        e.motion.y = static_cast<int>(to.y);
        // Taken between whole pixels, and pointer_ is then set to the pixel sent, so the relative
        // steps of successive motions add up without drift.
        e.motion.xrel = static_cast<int>(to.x) - static_cast<int>(pointer_.x);
        e.motion.yrel = static_cast<int>(to.y) - static_cast<int>(pointer_.y);
        // The held buttons go along, so a motion between press and release reads as part of a
        // drag.
        e.motion.state = held_;
        pointer_ = Vector2(e.motion.x, e.motion.y);
        push(e);
    }
    // The pointer glides to `to` over `frames` frames, starting now.
    void glide(Vector2 to, int frames) {
        // Read when glide() is called, so a glide begun inside a later step sets out from where
        // the pointer is by then.
        const Vector2 from = pointer_;
        // From x 0 to 100 over 4 frames the motions go to 25, 50, 75 and 100, the first of them
        // with no delay.
        for (int i = 1; i <= frames; ++i) later(i - 1, [this, from, to, i, frames] { motion(from + (to - from) * (double(i) / frames)); });
    }
    void button(int sdl_button, bool pressed, int clicks = 1) {
        SDL_Event e{};
        e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(sdl_button);
        e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<Uint8>(clicks);
        // The event carries the place of the last motion, so a gesture has to glide to its target
        // before it presses.
        e.button.x = static_cast<int>(pointer_.x);
        e.button.y = static_cast<int>(pointer_.y);
        // Kept up here so that motion() reports the button until its release.
        if (pressed) held_ |= SDL_BUTTON(sdl_button);
        else held_ &= ~SDL_BUTTON(sdl_button);
        push(e);
    }
    void key(SDL_Keycode k, bool pressed) {
        SDL_Event e{};
        e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        // Looked up from the key code in the current keyboard layout, so the two fields of the
        // event agree.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        push(e);
    }
    static void pad_button(int b, bool pressed) {
        // Goes straight to the engine's input and not through the SDL queue, so no real pad has to
        // be attached.
        mv::Input::parse_input_event(mv::InputEventJoypadButton::make(kPad, b, pressed));
    }
    static void pad_axis(int axis, double v) { mv::Input::parse_input_event(mv::InputEventJoypadMotion::make(kPad, axis, v)); }

    static const char* button_name(int b) { return b == SDL_BUTTON_LEFT ? "left" : b == SDL_BUTTON_RIGHT ? "right" : "middle"; }

    // A press of `b` at the pointer, let go after `hold` frames.
    void press(int b, long hold) {
        later(0, [this, b] { button(b, true); });
        later(hold, [this, b] { button(b, false); });
        // The maximum keeps a longer wait set by the caller: a click planned in plan() has already
        // reserved at least one frame more.
        busy_until_ = std::max(busy_until_, frame_ + hold + 1);
    }

    // What the player does next; each gesture is one logged input.
    void plan() {
        // During a gesture no number is drawn. An idle frame starts something with a chance of 6
        // in 100, about one frame in 17.
        if (frame_ < busy_until_ || !chance(0.06)) return;
        static const std::vector<std::pair<int, double>> kinds = {
            {0, 20}, {1, 25}, {2, 8}, {3, 12}, {4, 3}, {5, 8}, {6, 12}, {7, 4}, {8, 6}, {9, 4}, {10, 0.6}, {11, 0.15}};
        // A weighted choice: the weights add up to 102.75. A roll of 50 falls to 30, to 5 and then
        // to -3, which picks the third entry, the held click. The quit with its 0.15 comes about
        // once in 685 choices.
        double sum = 0;
        for (const auto& k : kinds) sum += k.second;
        double roll = rng_.randf() * sum;
        int kind = 0;
        for (const auto& k : kinds)
            if ((roll -= k.second) < 0) {
                kind = k.first;
                break;
            }
        std::string what;
        switch (kind) {
            case 0: {  // a move
                const Vector2 to = aim(what);
                const int n = rand(1, 12);
                log("move to " + at(to) + what + fmt(" over %d frames", n));
                glide(to, n);
                busy_until_ = frame_ + n;
                break;
            }
            case 1:    // a click
            case 2:    // a held click
            case 4: {  // a right or middle click
                const Vector2 to = aim(what);
                const int n = rand(1, 6);
                const int b = kind == 4 ? (chance(0.7) ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE) : SDL_BUTTON_LEFT;
                // A held click lasts 0.5 to 3 simulated seconds, a plain one at most 0.1.
                const long hold = kind == 2 ? rand(30, 180) : rand(1, 6);
                const bool twice = kind == 1 && chance(0.15);
                log(fmt("%s %s at ", kind == 2 ? "held" : twice ? "double click" : "click", button_name(b)) + at(to) +
                    what + fmt(" for %ld frames", hold));
                glide(to, n);
                // The glide uses the frames 0 to n - 1, so the press falls on the frame after the
                // last motion.
                later(n, [this, b, hold] { press(b, hold); });
                busy_until_ = frame_ + n + hold + 2;
                if (twice) {
                    // With n 3 and hold 2 the button goes down at 3, up at 5, down again at 7 with
                    // a click count of 2 and up at 9; the gesture ends at 11.
                    later(n + hold + 2, [this, b] { button(b, true, 2); });
                    later(n + hold + 4, [this, b] { button(b, false, 2); });
                    busy_until_ += 4;
                }
                break;
            }
            case 3: {  // a drag
                const Vector2 from = aim(what);
                std::string to_what;
                const Vector2 to = aim(to_what);
                const int n = rand(5, 40);
                log("drag left from " + at(from) + what + " to " + at(to) + to_what + fmt(" over %d frames", n));
                glide(from, 2);
                later(2, [this] { button(SDL_BUTTON_LEFT, true); });
                // Called from a step so that it sets out from the pressed point. Its motions fill
                // the frames 3 to n + 2, and the release follows at n + 4.
                later(3, [this, to, n] { glide(to, n); });
                later(4 + n, [this] { button(SDL_BUTTON_LEFT, false); });
                busy_until_ = frame_ + n + 6;
                break;
            }
            case 5: {  // wheel notches
                const Vector2 to = aim(what);
                const int notches = rand(1, 5) * (chance(0.5) ? 1 : -1);
                log(fmt("wheel %+d at ", notches) + at(to) + what);
                glide(to, 1);
                // One event per notch, three frames apart: three notches go out at the frames 1, 4
                // and 7.
                for (int i = 0; i < std::abs(notches); ++i)
                    later(1 + i * 3, [this, notches] {
                        SDL_Event e{};
                        e.type = SDL_MOUSEWHEEL;
                        e.wheel.y = notches > 0 ? 1 : -1;
                        e.wheel.preciseY = static_cast<float>(e.wheel.y);
                        e.wheel.mouseX = static_cast<int>(pointer_.x);
                        e.wheel.mouseY = static_cast<int>(pointer_.y);
                        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                        push(e);
                    });
                busy_until_ = frame_ + 2 + std::abs(notches) * 3;
                break;
            }
            case 6:
                action();
                break;
            case 7: {  // a plain key
                const SDL_Keycode k = kPlainKeys[rand(0, static_cast<int>(std::size(kPlainKeys)) - 1)];
                const long hold = rand(1, 10);
                log("key " + std::string(SDL_GetKeyName(k)) + fmt(" for %ld frames", hold));
                // busy_until_ is left alone here, so a mouse gesture or another key may start
                // while this one is held.
                later(0, [this, k] { key(k, true); });
                later(hold, [this, k] { key(k, false); });
                break;
            }
            case 8: {  // a pad button
                const int b = rand(0, mv::JOY_BUTTON_MAX - 1);
                const long hold = rand(1, 20);
                log(fmt("pad button %d for %ld frames", b, hold));
                later(0, [b] { pad_button(b, true); });
                later(hold, [b] { pad_button(b, false); });
                break;
            }
            case 9: {  // a stick or a trigger
                const int axis = rand(0, mv::JOY_AXIS_MAX - 1);
                // Triggers are drawn from 0 to 1, sticks from -1 to 1 around their rest.
                const double v = axis >= mv::JOY_AXIS_TRIGGER_LEFT ? rng_.randf() : rng_.randf_range(-1, 1);
                const long hold = rand(5, 120);
                log(fmt("pad axis %d to %.2f for %ld frames", axis, v, hold));
                later(0, [axis, v] { pad_axis(axis, v); });
                // Back to rest, or the game would go on seeing the axis pushed.
                later(hold, [axis] { pad_axis(axis, 0); });
                break;
            }
            case 10: {  // the window's size
                const auto& s = kSizes[rand(0, static_cast<int>(std::size(kSizes)) - 1)];
                log(fmt("resize to %dx%d", s[0], s[1]));
                resize(s[0], s[1]);
                break;
            }
            case 11: {  // closing the window
                log("quit");
                SDL_Event e{};
                e.type = SDL_QUIT;
                // The game takes this from the queue during its frame; step() then finds the quit
                // request and restarts the app on the same folder.
                push(e);
                busy_until_ = frame_ + 2;
                break;
            }
        }
    }

    // A press of one of the input map's actions through one of its bindings.
    void action() {
        const auto actions = mv::InputMap::singleton().get_actions();
        if (actions.empty()) return;
        const std::string name = actions[static_cast<size_t>(rand(0, static_cast<int>(actions.size()) - 1))];
        const auto events = mv::InputMap::singleton().action_get_events(name);
        // An action without bindings is passed over with nothing logged.
        if (events.empty()) return;
        const mv::InputEvent& ev = *events[static_cast<size_t>(rand(0, static_cast<int>(events.size()) - 1))];
        const long hold = chance(0.3) ? rand(30, 150) : rand(1, 10);
        if (const auto* k = ev.as<mv::InputEventKey>()) {
            const SDL_Keycode code = k->keycode;
            log("action " + name + ": key " + SDL_GetKeyName(code) + fmt(" for %ld frames", hold));
            later(0, [this, code] { key(code, true); });
            later(hold, [this, code] { key(code, false); });
        } else if (const auto* m = ev.as<mv::InputEventMouseButton>()) {
            const int b = m->button_index == mv::MOUSE_BUTTON_RIGHT    ? SDL_BUTTON_RIGHT
                          : m->button_index == mv::MOUSE_BUTTON_MIDDLE ? SDL_BUTTON_MIDDLE
                                                                        : SDL_BUTTON_LEFT;
            if (frame_ < busy_until_) return;
            log("action " + name + ": " + button_name(b) + " button at " + at(pointer_) + fmt(" for %ld frames", hold));
            // Pressed where the pointer already is, with no glide first, unlike the clicks in
            // plan().
            press(b, hold);
        } else if (const auto* j = ev.as<mv::InputEventJoypadButton>()) {
            const int b = j->button_index;
            log("action " + name + fmt(": pad button %d for %ld frames", b, hold));
            later(0, [b] { pad_button(b, true); });
            later(hold, [b] { pad_button(b, false); });
        } else if (const auto* a = ev.as<mv::InputEventJoypadMotion>()) {
            const int axis = a->axis;
            // Pushes the axis all the way to the side that the binding names.
            const double v = a->axis_value < 0 ? -1.0 : 1.0;
            log("action " + name + fmt(": pad axis %d to %.0f for %ld frames", axis, v, hold));
            later(0, [axis, v] { pad_axis(axis, v); });
            later(hold, [axis] { pad_axis(axis, 0); });
        }
    }

    void resize(int w, int h) {
        width_ = w;
        height_ = h;
        // Resized before the event is queued, so the renderer has the new size by the time the
        // game handles it.
        app_->renderer()->set_size(w, h);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = w;
        e.window.data2 = h;
        push(e);
        // The pointer stays inside the window.
        pointer_ = Vector2(std::min(pointer_.x, w - 1.0), std::min(pointer_.y, h - 1.0));
    }

    Options o_;
    mv::Rng rng_;
    // Declared before app_, so it is destroyed after it and outlives the game whose lines it
    // collects.
    mv::ConsoleCapture capture_{false};
    std::unique_ptr<App> app_;
    int width_ = 1280;
    int height_ = 720;
    long frame_ = 0;
    long busy_until_ = 0;  // the pointer is in a gesture until then
    std::multimap<long, std::function<void()>> steps_;
    Vector2 pointer_{640, 360};
    uint32_t held_ = 0;  // SDL button mask
    unsigned long inputs_ = 0;
    int restarts_ = 0;
    std::set<std::string> screens_;
    std::set<std::string> seen_lines_;
    uint64_t rss_ = 0, peak_ = 0, base_ = 0;
};

}  // namespace

// Exits with 0 for a passed run, 1 for a fault or a missing temporary folder and 2 for wrong
// arguments; the hang watch ends the process with 3 by itself.
int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // lines reach a log as they are printed
    Options o;
    if (!parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!o.seed_given) o.seed = (static_cast<uint64_t>(std::random_device{}()) << 20) ^ std::random_device{}();
    std::string fresh;
    // Without --user the run gets a folder of its own. `fresh` keeps its name and stays empty
    // otherwise, so a folder the caller named is not deleted at the end.
    if (o.user_dir.empty()) {
        char tmpl[] = "/tmp/miravel-soak-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("miravel_soak: no temporary folder");
            return 1;
        }
        o.user_dir = fresh = tmpl;
        // A player who accepted the privacy policy before: random clicks on its Decline would
        // only end the run.
        std::FILE* consent = std::fopen((o.user_dir + "/privacy_consent.cfg").c_str(), "w");
        if (consent) {
            std::fputs("[privacy]\naccepted=true\n", consent);
            std::fclose(consent);
        }
    }
    const std::string replay = fmt("%s --seed %llu --minutes %g", argv[0], static_cast<unsigned long long>(o.seed), o.minutes);
    std::printf("soak: seed %llu, %g simulated minutes, user folder %s\nsoak: replay with %s\n",
                static_cast<unsigned long long>(o.seed), o.minutes, o.user_dir.c_str(), replay.c_str());
    std::fflush(stdout);
    // Set before the watch is installed, so a report has the seed and the command from the start.
    soak::set_replay(o.seed, replay);
    // Ctrl-C and a kill end the run rather than reaching the game as a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    soak::install_fault_watch(o.hang);

    // Simulated time from a date the seed picks, and every generator seeded from the seed.
    mv::Clock::use_simulated(true);
    // The clock is set before the app exists, so the game starts on simulated time.
    mv::Clock::set_ticks_msec(0);
    // The seed moves the start by less than 365 days: a seed of 86401 starts one day and one
    // second later than a seed of 0.
    mv::Clock::set_unix_time(1767571200 + static_cast<int64_t>(o.seed % (365 * 86400)));
    mv::Rng::seed_runs_from(o.seed);

    // The Soak object, and the app with it, is destroyed at the end of this statement, before its
    // folder is deleted below.
    int rc = Soak(o).run();
    std::fflush(stdout);
    // After a fault the fresh folder stays, so the save that led to it can still be looked at.
    if (rc == 0 && !fresh.empty()) std::filesystem::remove_all(fresh);
    return rc;
}
