/*
 * Plays the eight story cutscenes with one class and a table of their scenes, music, text prefixes
 * and speakers. ready finds the parts and starts run, which fades the view in and starts lines;
 * that coroutine shows a line, then waits for screenclick before the next. process types the text
 * out, and click either completes the typing or emits the signal. Several tasks overlap, so they
 * test step and closing_ after their waits. closescene leads to close_task, which fades out,
 * records the scene and frees the node. The builders below name the nodes that the playing code
 * looks up.
 */
#include "game/story/Cutscene.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneTree.h"
#include "engine/core/Tween.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Translation.h"
#include "engine/platform/OS.h"
#include "engine/render/Sprite.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/TickerContracts.h"
#include "game/story/CutscenePiece.h"
#include "game/story/StoryStyle.h"
#include "engine/render/Node2D.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Panel.h"
#include <tuple>

namespace miravel {

namespace {

// Asked before an action is queried, so an input map without that action is simply skipped.
bool mapped(const char* action) { return mv::InputMap::singleton().has_action(action); }

// The cast to unsigned char matters: tolower is undefined for a negative char.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Where a member's pictures are.
std::string pictures(int n) {
    return n == 8 ? "Cutscenes/images/epilogue/" : "Cutscenes/images/cutscene" + std::to_string(n) + "/";
}

// The portrait of a speaker on the bottom bar; the player is drawn as Zuzi.
std::string portrait(const std::string& who) {
    // The case of the name is kept: "Axel" gives Axel-happy.png and "Zuzi" gives Player-happy.png.
    return "Dialogues/IMG/" + std::string(who == "Zuzi" ? "Player" : who) + "-happy.png";
}

}  // namespace

// The speakers list also sets the number of lines: line i is spoken by entry i and its text key is
// the prefix plus i, so the second line of the first row is "cut-wetlands2". A speaker added here
// needs a text under the next key. The table is built once, which keeps the pointers handed out by
// member valid.
const std::vector<Cutscene::Member>& Cutscene::members() {
    static const std::vector<Member> table = {
        {1, "Cutscenes/cutscene1", "cutscene1", "cut-wetlands", {"Axel", "Zuzi", "Axel", "Zuzi", "Axel"}},
        {2, "Cutscenes/cutscene2", "cutscene2", "cut-terrarium", {"Anabel", "Zuzi", "Anabel", "Zuzi"}},
        {3, "Cutscenes/cutscene3", "cutscene3", "cut-shed", {"Axel", "Zuzi", "Axel", "Zuzi", "Axel", "Zuzi"}},
        {4, "Cutscenes/cutscene4", "cutscene2", "cut-bongbeauty", {"Liam", "Ekala", "Liam", "Ekala"}},
        {5, "Cutscenes/cutscene5", "cutscene1", "cut-themovie", {"Liam", "Ekala", "Liam", "Ekala"}},
        {6, "Cutscenes/cutscene6", "cutscene2", "cut-flowerpower", {"Rindu", "Taufik", "Rindu", "Taufik"}},
        {7, "Cutscenes/cutscene7", "cutscene3", "cut-genevatrip", {"Axel", "Zuzi", "Axel", "Zuzi", "Axel", "Zuzi"}},
        {8, "Cutscenes/epilogue", "cutscene2", "cut-final",
         {"Axel", "Zuzi", "Axel", "Zuzi", "Axel", "Zuzi", "Zuzi", "Axel", "Zuzi", "Axel", "Zuzi"}},
    };
    return table;
}

const Cutscene::Member* Cutscene::member(int n) {
    for (const Member& m : members())
        if (m.n == n) return &m;
    return nullptr;
}

// Starts fully transparent because run fades it in. An unknown number leaves m_ null, which ready
// tests before anything plays.
Cutscene::Cutscene(int n) : mv::Control(n == 8 ? "epilogue" : "cutscene" + std::to_string(n)), n_(n), m_(member(n)) {
    debugmode = n == 1;
    set_modulate(mv::Color(1, 1, 1, 0));
}

const mv::Node::Properties& Cutscene::class_properties() {
    static const Properties table = Properties::declare<Cutscene>("Cutscene", mv::Control::class_properties())
                                        .add("debugmode", &Cutscene::debugmode)
                                        .add("lasttext", &Cutscene::lasttext)
                                        .add("step", &Cutscene::step);
    return table;
}

// Lines count from 1, so speaker(1) is entry 0; 0, a number past the end or a missing row gives
// "".
std::string Cutscene::speaker(int i) const {
    return m_ && i >= 1 && i <= static_cast<int>(m_->speakers.size()) ? m_->speakers[static_cast<size_t>(i - 1)] : "";
}

// A path that leads nowhere is ignored, so callers may name pieces that just some of the cutscenes
// have.
void Cutscene::show_node(const std::string& path, bool on) {
    if (auto* c = get_node_as<mv::CanvasItem>(path)) c->set_visible(on);
}

void Cutscene::ready() {
    bg_ = get_node_as<mv::Control>("BGimg");
    bottom_ = get_node_as<mv::Control>("Bottom");
    textpanel_ = get_node_as<mv::Control>("Bottom/textpanel");
    textbox_ = get_node_as<mv::RichLabel>("Bottom/textpanel/textbox");
    joypad_ = get_node_as<mv::Control>("%JoypadUI");
    closebutton_ = get_node_as<mv::Button>("%closebutton");
    npcname_ = get_node_as<mv::Label>("%npcname");
    // run and the tasks after it use these pointers unchecked, so nothing is started when one is
    // absent. npcname_ is not tested here, since cutscenes 7 and 8 alone build that label; its
    // users test it.
    if (!m_ || !bg_ || !bottom_ || !textpanel_ || !textbox_ || !joypad_ || !closebutton_) {
        mv::print_line("cutscene " + name() + ": its scene lacks a part");
        return;
    }
    joypad_->hide();
    closebutton_->hide();
    closebutton_->pressed.connect(this, [this] { closescene(); });
    resized.connect(this, [this] { fit(); });
    // The two timers exist in one cutscene each, the heron's in 1 and the fly's in 5.
    if (auto* t = get_node_as<mv::Timer>("herontimer")) t->timeout.connect(this, [this] { heronstep(); });
    if (auto* t = get_node_as<mv::Timer>("flytimer")) t->timeout.connect(this, [this] { flystep(); });
    start(run());
}

// Centres the picture and stands the bar on the window's lower edge. One scale serves both axes,
// so nothing is distorted. At scale 1.5 the 190 high bar takes 285, which in a 1080 high window
// puts its top at 795. A window smaller than the scaled picture gives a negative offset and crops
// both sides equally.
void Cutscene::fit() {
    const double s = inviewer() || !has_gamestate() ? 1.0 : gamestate().getstretchvec().x;
    const mv::Vector2 window = inviewer() && dynamic_cast<mv::Control*>(get_parent())
                                   ? static_cast<mv::Control*>(get_parent())->get_size()
                                   : mv::Control::get_viewport_size();
    const mv::Vector2 at((window.x - kDesignW * s) / 2.0, (window.y - kDesignH * s) / 2.0);
    for (const char* layer : {"BGscroll", "BGimg"})
        if (auto* c = get_node_as<mv::Control>(layer)) {
            c->set_scale({s, s});
            c->set_position(at);
        }
    if (bottom_) {
        bottom_->set_scale({s, s});
        bottom_->set_position({at.x, window.y - bottom_->get_size().y * s});
    }
}

// Sets the stage, then leaves the talk to lines, which runs as a task of its own. The wait for
// kInputAfter below is therefore counted beside the first line and does not delay it.
mv::Task Cutscene::run() {
    input_on_ = false;
    fit();
    mv::Tween* in = mv::create_tween(this);
    in->tween_property(this, "modulate:a", 1.0, kFade);
    GameState& gs = gamestate();
    if (mv::OS::get_name() == "NX") gs.switchboost(false);
    if (!debugmode) gs.disableUI();
    textbox_->set_visible_characters(0);
    if (has_audioengine()) audioengine().play(m_->music);
    if (auto* heron = get_node_as<CutscenePiece>("BGimg/heron")) heron->play("idle");
    if (auto* t = get_node_as<mv::Timer>("herontimer")) t->start();
    if (auto* t = get_node_as<mv::Timer>("flytimer")) t->start(3.0);
    // lines brings the panel back after a second, so these two open on the picture alone.
    if (n_ == 7 || n_ == 8) textpanel_->hide();
    if (npcname_) npcname_->hide();
    start(lines());
    co_await mv::wait(kInputAfter);
    // If closing began during the wait, input must stay off, or clicks would be taken during the
    // fade-out.
    if (!closing_) input_on_ = true;
}

// Waits for a click between lines but not after the last: four speakers mean three waits here.
// What follows the last line differs, as the epilogue has its own ending and the others run
// extras_after_last and then offer the close button.
mv::Task Cutscene::lines() {
    if (n_ == 7 || n_ == 8) {
        co_await mv::wait(1.0);
        textpanel_->show();
    }
    const int count = static_cast<int>(m_->speakers.size());
    for (int i = 1; i <= count; ++i) {
        oneline(i);
        if (i < count) co_await mv::until(screenclick);
    }
    lasttext = true;
    if (n_ == 8) {
        co_await epilogue_end();
        co_return;
    }
    co_await extras_after_last();
    co_await mv::wait(kBeforeClose);
    if (closing_) co_return;
    closebutton_->show();
    // With a pad, a further click closes the scene as well, so the button need not be reached.
    if (gamestate().joypadon) {
        joypad_->hide();
        co_await mv::until(screenclick);
        closescene();
    }
}

// Sets up one line and returns at once; process then reveals the text and linehints handles the
// delayed hint. step comes first because the delayed tasks compare it with their own line number.
void Cutscene::oneline(int i) {
    step = i;
    // The heads change before speakerlook, since mouths animates the visible head and would
    // otherwise pick the one about to be hidden.
    if (n_ == 8) heads_before(i);
    speakerlook(i);
    text_ = mv::translations().tr(m_->prefix + std::to_string(i));
    textbox_->set_text(text_);
    textbox_->set_visible_characters(0);
    typing_for_ = (n_ == 8 && (i == 2 || i == 5)) ? 1.0 : kTyping;
    typed_ = 0.0;
    typing_ = true;
    // The first four lines of the epilogue refuse clicks until linehints clears this 0.2 seconds
    // later, so a hurried double click cannot skip one.
    hold_click_ = n_ == 8 && i <= 4;
    if (n_ == 1 && (i == 2 || i == 3)) {
        if (auto* piece = get_node_as<mv::CanvasItem>(i == 2 ? "BGimg/Flowers" : "BGimg/Kids"))
            mv::create_tween(piece)->tween_property(piece, "modulate:a", 1.0, 2.0);
    }
    if (n_ == 7 && i == 5) start(frog_at_line5());
    if (n_ == 7 && i == 6)
        if (auto* eyes = get_node_as<mv::Sprite>("BGimg/zuzi/eyes"))
            eyes->set_texture(mv::Texture::load(pictures(7) + "eye_right/frog.png"));
    start(linehints(i));
}

mv::Task Cutscene::linehints(int i) {
    // The epilogue's first lines take no click at once; its hint shows on line 1 only.
    if (hold_click_) {
        co_await mv::wait(0.2);
        hold_click_ = false;
    } else {
        co_await mv::wait(kPadHint);
    }
    if (n_ == 8 && i != 1) co_return;
    if (n_ == 7 && i == 5) co_return;  // it comes after the frog
    if (gamestate().joypadon && step == i && !closing_) joypad_->show();
}

mv::Task Cutscene::frog_at_line5() {
    co_await mv::wait(2.0);
    if (step != 5 || closing_) co_return;
    if (auto* frog = get_node_as<CutscenePiece>("BGimg/frog")) frog->unpause();
    if (has_audioengine()) audioengine().play("getcooked");
    // Set before the mouths are swapped; from here on mouths leaves Axel's alone.
    surprised_ = true;
    show_node("BGimg/axel/mouth", false);
    show_node("BGimg/axel/surprised", true);
    if (auto* eyes = get_node_as<mv::Sprite>("BGimg/axel/eyes"))
        eyes->set_texture(mv::Texture::load(pictures(7) + "eye_left/frog.png"));
    co_await mv::wait(1.5);
    if (gamestate().joypadon && step == 5 && !closing_) joypad_->show();
}

// Cutscenes 7 and 8 show who speaks by the name label and a moving mouth, the others by showing
// one portrait on the bar. Just Axel and Zuzi speak in those two, so any name but Zuzi's can stand
// for Axel.
void Cutscene::speakerlook(int i) {
    const std::string who = speaker(i);
    if (n_ == 7 || n_ == 8) {
        if (npcname_) {
            npcname_->set_text(mv::translations().tr(who == "Zuzi" ? "ZUZI" : "AXEL"));
            npcname_->show();
        }
        mouths(true, who);
        return;
    }
    // The list repeats its names, so a portrait may be set more than once, each time to the same
    // value.
    for (const char* s : m_->speakers) show_node("Bottom/" + lower(s), std::string(s) == who);
}

// Gives the speaker the "talk" animation and the other the still one; with talking false both are
// still. The still animation is called "rest" in cutscene 7 and "idle" in the epilogue, as the
// scene builders name them, and the two must stay in step.
void Cutscene::mouths(bool talking, const std::string& who) {
    if (n_ == 7) {
        for (const char* person : {"axel", "zuzi"}) {
            auto* mouth = get_node_as<CutscenePiece>(std::string("BGimg/") + person + "/mouth");
            if (!mouth) continue;
            if (surprised_ && std::string(person) == "axel") continue;  // he keeps his surprise
            mouth->play(talking && lower(who) == person ? "talk" : "rest");
        }
        return;
    }
    // The epilogue: the mouth of each one's visible head.
    for (const char* person : {"axel", "zuzi"}) {
        mv::Node* figure = get_node(std::string("BGimg/") + person);
        if (!figure) continue;
        for (mv::Node* head : figure->get_children()) {
            auto* h = dynamic_cast<mv::CanvasItem*>(head);
            auto* mouth = head->get_node_as<CutscenePiece>("mouth");
            // The arms are children of the figure too but have no mouth, so they drop out here
            // together with the hidden heads.
            if (!h || !mouth || !h->is_visible()) continue;
            mouth->play(talking && lower(who) == person ? "talk" : "idle");
        }
    }
}

// Each swap hides the head that an earlier one left showing, so the lines have to come in order.
// Axel goes from base to ohreally at 5, lookfar at 8 and ohreally again at 10. A changed or added
// step must start from the look then visible, or two heads show at once.
void Cutscene::heads_before(int i) {
    auto swap = [this](const char* who, const char* from, const char* to) {
        show_node(std::string("BGimg/") + who + "/" + from, false);
        show_node(std::string("BGimg/") + who + "/" + to, true);
    };
    switch (i) {
        case 2: swap("zuzi", "head-base", "head-lookaxel"); break;
        case 5: swap("axel", "head-base", "head-ohreally"); break;
        case 6: swap("zuzi", "head-lookaxel", "head-base"); break;
        case 8: swap("axel", "head-ohreally", "head-lookfar"); break;
        case 9: swap("zuzi", "head-base", "head-lookaxel"); break;
        case 10: swap("axel", "head-lookfar", "head-ohreally"); break;
        case 11:
            show_node("BGimg/zuzi/armL", false);
            show_node("BGimg/zuzi/holdhand", true);
            break;
        default: break;
    }
}

mv::Task Cutscene::extras_after_last() {
    if (n_ != 4) co_return;
    co_await mv::wait(0.2);
    auto* croc = get_node_as<CutscenePiece>("BGimg/crocodile");
    if (!croc || closing_) co_return;
    croc->show();
    croc->play("appear");
    // "appear" is built without looping, so it comes to an end; a looping one would leave this
    // wait without a natural finish.
    co_await mv::until(croc->animation_finished);
    croc->play("idle");
}

mv::Task Cutscene::epilogue_end() {
    // The last line is read to its end before the bird comes.
    co_await mv::until(screenclick);
    textpanel_->hide();
    if (npcname_) npcname_->hide();
    joypad_->hide();
    mouths(false, "");
    if (auto* bird = get_node_as<CutscenePiece>("BGimg/bird")) {
        bird->show();
        bird->play("fly");
    }
    co_await mv::wait(2.0);
    for (const char* who : {"axel", "zuzi"}) {
        if (mv::Node* figure = get_node(std::string("BGimg/") + who))
            for (mv::Node* head : figure->get_children())
                if (head->name().rfind("head-", 0) == 0)
                    if (auto* h = dynamic_cast<mv::CanvasItem*>(head)) h->set_visible(head->name() == "head-lookbird");
    }
    co_await mv::wait(3.0);
    if (closing_) co_return;
    closebutton_->show();
    if (gamestate().joypadon) {
        co_await mv::until(screenclick);
        closescene();
    }
}

void Cutscene::heronstep() {
    auto* heron = get_node_as<CutscenePiece>("BGimg/heron");
    if (!heron) return;
    const char* anim = heronscratch_ ? "scratch" : "headflip";
    const double lasts = heronscratch_ ? 1.8 : 1.5;
    heronscratch_ = !heronscratch_;
    heron->play(anim);
    mv::Ref<CutscenePiece> h(heron);
    // The heron and the time are passed as parameters, not captured. A coroutine copies its
    // parameters into its own frame, while captures live in the lambda object, which is gone once
    // heronstep returns and the wait is still running.
    auto back = [](mv::Ref<CutscenePiece> h, double lasts) -> mv::Task {
        co_await mv::wait(lasts);
        // The heron may have gone during the wait, hence the test.
        if (h) h->play("idle");
    };
    start(back(h, lasts));
}

void Cutscene::flystep() {
    auto* frog = get_node_as<CutscenePiece>("BGimg/frog");
    if (!frog) return;
    frog->show();
    frog->play("catch");
    mv::Ref<CutscenePiece> f(frog);
    auto rest = [](Cutscene* self, mv::Ref<CutscenePiece> f) -> mv::Task {
        // The catch has 6 frames at 6.7 a second, about 0.9 seconds, so the frog is hidden as its
        // strip ends.
        co_await mv::wait(0.9);
        if (f) {
            f->pause();
            f->hide();
        }
        // The timer is one-shot, so it is started again here. The fly's round is thus 0.9 plus 3
        // seconds, and the catch cannot be restarted while it still plays.
        if (auto* t = self->get_node_as<mv::Timer>("flytimer")) t->start(3.0);
    };
    start(rest(this, f));
}

// Reached by a click during typing: it shows the whole line but emits no screenclick, so lines
// stays where it is until another click. Clearing typing_ first keeps process from cutting the
// text short again.
void Cutscene::finish_typing() {
    typing_ = false;
    textbox_->set_visible_characters(-1);
    const bool last = step == static_cast<int>(m_->speakers.size());
    if (n_ == 7) {
        // On the frog's line Axel keeps his surprise.
        if (step == 6) {
            if (auto* mouth = get_node_as<CutscenePiece>("BGimg/zuzi/mouth")) mouth->play("rest");
        } else {
            mouths(false, "");
        }
    } else if (n_ == 8) {
        mouths(false, "");
    }
    if (gamestate().joypadon && !last) joypad_->show();
}

void Cutscene::process(double dt) {
    if (auto* scroll = get_node_as<mv::Control>("BGscroll")) {
        // The landscape runs past the train's window; the strip is two screens wide.
        mv::Vector2 p = scroll->get_position();
        const double s = scroll->get_scale().x;
        const double base = inviewer() ? 0.0 : (mv::Control::get_viewport_size().x - kDesignW * s) / 2.0;
        // x is the offset from the centred position, which fit may move. It falls by 120 design
        // units a second, so at scale 1 a frame of 0.05 seconds moves it by 6.
        double x = p.x - base - 120.0 * s * dt;
        // One screen is added back, not reset to 0, so the overshoot is kept and the strip does
        // not jerk. The picture's two halves have to match for the step to go unseen.
        if (x < -kDesignW * s) x += kDesignW * s;
        scroll->set_position({base + x, p.y});
    }
    if (!typing_) return;
    typed_ += dt;
    if (typed_ >= typing_for_) {
        typing_ = false;
        textbox_->set_visible_characters(-1);
        if (n_ == 7 || n_ == 8) mouths(false, "");
        return;
    }
    // The share of the line shown follows the time: with a typing time of 1 second, a quarter of
    // it shows after 0.25.
    textbox_->set_percent_visible(typed_ / typing_for_);
}

// Ignored before run opens input, while the scene closes and during the epilogue's short hold.
// Otherwise the first click completes a line still being typed and the next one moves on.
void Cutscene::click() {
    if (!input_on_ || closing_ || hold_click_) return;
    if (typing_) {
        finish_typing();
        return;
    }
    if (gamestate().joypadon) joypad_->hide();
    screenclick.emit();
}

void Cutscene::input(const mv::InputEvent& ev) {
    if (const auto* mb = ev.as<mv::InputEventMouseButton>()) {
        if (mb->pressed && mb->button_index == mv::MOUSE_BUTTON_LEFT) click();
        // Mouse buttons end here, so a click that is also mapped to "leftclick" is not counted
        // twice.
        return;
    }
    if (mapped("leftclick") && ev.is_action_pressed("leftclick")) click();
    else if (mapped("padA") && ev.is_action_released("padA")) click();
}

// The button, a pad click and the tasks can all ask for this; closing_ lets the first through and
// turns the rest away, so the ending runs once.
void Cutscene::closescene() {
    if (closing_) return;
    closing_ = true;
    input_on_ = false;
    start(close_task());
}

mv::Task Cutscene::close_task() {
    mv::Tween* out = mv::create_tween(this);
    out->tween_property(this, "modulate:a", 0.0, kFade);
    // The state changes wait for the fade, so the game does not resume behind a picture still in
    // view.
    co_await mv::until(out->finished);
    GameState& gs = gamestate();
    const std::string mine = flag(n_);
    // A scene already in the events adds no second entry and leaves gamestatus as it is. The flag
    // goes in before savegame below, so the save is made with it present.
    if (!mv::array_has(gs.events, mine)) {
        gs.events.push_back(mine);
        if (!debugmode) gs.enableUI();
        gs.gamestatus = "game";
    }
    if (inviewer()) {
        if (auto* album = dynamic_cast<ICutsceneViewer*>(parentnode.get())) album->stopcutscene();
    } else {
        if (n_ == 6) gs.wetlandflowers.emit();
        if (n_ != 8) gs.savegame(true, true);
    }
    if (n_ != 8) gs.cameradrag.emit(false);
    mv::SceneTree* tree = get_tree();
    if (auto* root = dynamic_cast<ISongBox*>(tree ? tree->get_node("Game") : nullptr)) root->songbox();
    queue_free();
}

// Takes a record name such as "memorable7", where the last character gives 7. A longer name like
// "memorable12" leaves n at 0, and 0, like 9 or a letter, has no row, so all of these return
// nullptr. The viewer owns the new scene; the pointer returned is for use, not for deleting.
Cutscene* launchcutscene(const std::string& recordname, mv::Node* viewer, mv::Node* album) {
    const std::string prefix = "memorable";
    int n = 0;
    if (recordname.rfind(prefix, 0) == 0 && recordname.size() == prefix.size() + 1) n = recordname.back() - '0';
    const Cutscene::Member* m = Cutscene::member(n);
    if (!m || !viewer) {
        mv::print_line("album: no cutscene to replay for \"" + recordname + "\"");
        return nullptr;
    }
    std::unique_ptr<mv::Node> scene = mv::SceneRegistry::make(m->scene);
    auto* cut = dynamic_cast<Cutscene*>(scene.get());
    if (!cut) {
        mv::print_line("album: the scene " + std::string(m->scene) + " is not a cutscene");
        return nullptr;
    }
    // Set before the scene joins the tree, so the album is known by the time the cutscene starts;
    // close_task reports back to it through this.
    cut->parentnode = mv::Ref<mv::Node>(album);
    viewer->add_child(std::move(scene));
    return cut;
}


// ---------------------------------------------------------------------------- scenes

namespace {

using namespace mv;

constexpr double kBottomH = 190;
constexpr double kPortrait = 150;

// The first animation listed is the one that plays at the start, so the order of the list matters.
// The values are captured by copy and do not depend on the caller's arguments living on.
Spec<CutscenePiece> piece(const char* name, Vector2 at, std::vector<std::tuple<const char*, std::string, int, double, bool>> anims,
                          bool shown = true) {
    return node<CutscenePiece>(name).set([at, anims, shown](CutscenePiece& p) {
        p.set_position(at);
        for (const auto& [anim, strip, frames, fps, loop] : anims) p.add(anim, strip, frames, fps, loop);
        if (!anims.empty()) p.play(std::get<0>(anims.front()));
        p.set_visible(shown);
    });
}

Spec<Sprite> picture(const char* name, Vector2 at, std::string path, bool shown = true) {
    return node<Sprite>(name).set([at, path, shown](Sprite& s) {
        s.set_position(at);
        s.set_texture_path(path);
        s.set_visible(shown);
    });
}

// Built with alpha 0 but visible, since the tween in oneline raises the alpha and does not touch
// visibility.
Spec<TextureRect> overlay(const char* name, std::string path) {
    return node<TextureRect>(name).set([path](TextureRect& r) {
        r.set_size({Cutscene::kDesignW, Cutscene::kDesignH});
        r.set_texture(Texture::load(path));
        r.set_expand(true);
        r.set_mouse_filter(MouseFilter::Ignore);
        r.set_modulate(Color(1, 1, 1, 0));
    });
}

// The pictures are shared; the name of the still animation is the caller's choice because mouths
// asks for "rest" in cutscene 7 and "idle" in the epilogue.
Spec<CutscenePiece> mouth(Vector2 at, const char* rest) {
    const std::string common = "Cutscenes/images/common/";
    return piece("mouth", at, {{rest, common + "mouth_rest.png", 1, 1.0, true}, {"talk", common + "mouth_talk.png", 3, 9.0, true}});
}

// The pieces become children of BGimg, so they move and scale with it in fit. Cutscenes 2, 3 and 6
// have none and get an empty list.
std::vector<NodeSpec> pieces(int n) {
    const std::string pics = pictures(n);
    std::vector<NodeSpec> out;
    if (n == 1) {
        out.push_back(overlay("Flowers", pics + "flowers.png"));
        out.push_back(overlay("Kids", pics + "kids.png"));
        out.push_back(piece("heron", {1010, 330},
                            {{"idle", pics + "heron_idle.png", 2, 1.5, true},
                             {"scratch", pics + "heron_scratch.png", 4, 6.0, true},
                             {"headflip", pics + "heron_headflip.png", 4, 5.0, true}}));
    } else if (n == 4) {
        out.push_back(piece("crocodile", {700, 450},
                            {{"idle", pics + "croc_idle.png", 2, 1.5, true}, {"appear", pics + "croc_appear.png", 6, 6.0, false}},
                            false));
    } else if (n == 5) {
        out.push_back(piece("frog", {780, 420}, {{"catch", pics + "frog_catch.png", 6, 6.7, false}}, false));
    } else if (n == 7) {
        out.push_back(node<Node2D>("axel").prop("position", Vector2(420, 330)).children(
            picture("eyes", {0, -8}, pics + "eye_left/base.png"), mouth({0, 52}, "rest"),
            picture("surprised", {0, 54}, "Cutscenes/images/common/mouth_surprised.png", false)));
        out.push_back(node<Node2D>("zuzi").prop("position", Vector2(860, 340)).children(
            picture("eyes", {0, -8}, pics + "eye_right/base.png"), mouth({0, 52}, "rest")));
        out.push_back(node<CutscenePiece>("frog").set([pics](CutscenePiece& p) {
            p.set_position({640, 420});
            p.add("hop", pics + "frog_hop.png", 6, 6.0, true);
            p.play("hop");
            // Paused right after play, so the hop is chosen but held until frog_at_line5 lets it
            // run.
            p.pause();
        }));
    } else if (n == 8) {
        // Each look carries its own mouth, so hiding a head hides its mouth with it. The look is
        // both the node's name and part of the file name.
        auto head = [&](const char* who, const char* look, bool shown) {
            const std::string path = pics + who + "_" + look + ".png";
            return picture(look, {0, 0}, path, shown).children(mouth({0, 46}, "idle"));
        };
        out.push_back(node<Node2D>("axel").prop("position", Vector2(530, 300)).children(
            head("axel", "head-base", true), head("axel", "head-lookfar", false), head("axel", "head-ohreally", false),
            head("axel", "head-lookbird", false)));
        out.push_back(node<Node2D>("zuzi").prop("position", Vector2(760, 318)).children(
            head("zuzi", "head-base", true), head("zuzi", "head-lookaxel", false), head("zuzi", "head-lookbird", false),
            picture("armL", {-40, 190}, pics + "zuzi_armL.png"), picture("holdhand", {-80, 200}, pics + "zuzi_holdhand.png", false)));
        out.push_back(piece("bird", {1040, 170}, {{"fly", pics + "bird_fly.png", 4, 8.0, true}}, false));
    }
    return out;
}

NodeSpec scene(const Cutscene::Member& m) {
    const int n = m.n;
    std::vector<NodeSpec> kids;
    // Fills the whole window, while BGimg keeps the design's proportions, so any margin left by
    // fit shows this colour.
    kids.push_back(node<Panel>("Backdrop").set([](Panel& p) {
        p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        p.set_style(StyleBox::flat(Color(0.12, 0.1, 0.09), 0));
        p.set_mouse_filter(MouseFilter::Ignore);
    }));
    // process scrolls whatever carries this name, so building it for cutscene 7 alone is what
    // limits the movement to the train.
    if (n == 7)
        kids.push_back(node<TextureRect>("BGscroll").set([](TextureRect& r) {
            r.set_size({2 * Cutscene::kDesignW, Cutscene::kDesignH});
            r.set_texture(Texture::load(pictures(7) + "scroll.png"));
            r.set_expand(true);
            r.set_mouse_filter(MouseFilter::Ignore);
        }));
    kids.push_back(node<TextureRect>("BGimg").set([n](TextureRect& r) {
        r.set_size({Cutscene::kDesignW, Cutscene::kDesignH});
        r.set_texture(Texture::load(pictures(n) + "bg.png"));
        r.set_expand(true);
        r.set_mouse_filter(MouseFilter::Ignore);
    }).children(pieces(n)));

    std::vector<NodeSpec> bottom;
    std::vector<std::string> speakers;
    // Keeps each name once, in order of first appearance: Axel, Zuzi, Axel, Zuzi, Axel becomes
    // Axel, Zuzi. The first stands at the left and the second at the right; a third would land on
    // the second's place.
    for (const char* s : m.speakers)
        if (std::find(speakers.begin(), speakers.end(), s) == speakers.end()) speakers.push_back(s);
    if (n != 7 && n != 8)
        for (size_t i = 0; i < speakers.size(); ++i) {
            const double x = i == 0 ? 20 : Cutscene::kDesignW - 20 - kPortrait;
            const std::string who = speakers[i];
            // The lower-case name is the one speakerlook asks for under Bottom, and the portrait
            // stays hidden until its owner speaks.
            bottom.push_back(node<TextureRect>(lower(who)).unique().set([x, who](TextureRect& r) {
                r.set_position({x, 20});
                r.set_size({kPortrait, kPortrait});
                r.set_texture(Texture::load(portrait(who)));
                r.set_expand(true);
                r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                r.set_mouse_filter(MouseFilter::Ignore);
                r.hide();
            }));
        }
    bottom.push_back(node<PanelContainer>("textpanel").set([](PanelContainer& p) {
        story_style::paper_panel(p);
        p.set_mouse_filter(MouseFilter::Ignore);
        // The portraits end at 20 + 150 = 170, so starting at 190 leaves a gap of 20, and taking
        // 380 off the width does the same on the right.
        p.set_position({190, 24});
        p.set_custom_minimum_size({Cutscene::kDesignW - 380, kBottomH - 40});
        p.set_size({Cutscene::kDesignW - 380, kBottomH - 40});
    }).children(node<RichLabel>("textbox").set([](RichLabel& l) {
        story_style::body_text(l);
        l.set_font_size(24);
        l.set_custom_minimum_size({Cutscene::kDesignW - 440, 0});
    })));
    if (n == 7 || n == 8)
        bottom.push_back(node<Label>("npcname").unique().set([](Label& l) {
            story_style::title_text(l);
            l.set_position({214, -14});
            l.set_font_color(story_style::kCream);
        }));
    bottom.push_back(node<Label>("JoypadUI", "pad-continue").unique().set([](Label& l) {
        story_style::note_text(l);
        l.set_position({Cutscene::kDesignW - 420, kBottomH - 30});
        l.set_size({220, 24});
    }));
    bottom.push_back(node<Button>("closebutton", "close").unique().set([](Button& b) {
        story_style::sun_button(b);
        // Above the bar: 56 high from -70, the button ends at -14, clear of the text panel that
        // starts at 24.
        b.set_position({Cutscene::kDesignW - 180, -70});
        b.set_size({160, 56});
    }).children(node<Label>("closehint", "pad-close").set([](Label& l) {
        story_style::note_text(l);
        l.set_position({0, 58});
        l.set_size({160, 20});
        // Decided when the scene is set up, not while it plays; the first test lets that happen
        // without a game state.
        l.set_visible(has_gamestate() && gamestate().joypadon);
    })));
    kids.push_back(node<Control>("Bottom").set([](Control& c) {
        c.set_size({Cutscene::kDesignW, kBottomH});
        c.set_mouse_filter(MouseFilter::Ignore);
    }).children(std::move(bottom)));
    if (n == 1) kids.push_back(node<Timer>("herontimer").prop("wait_time", 4.0));
    if (n == 5) kids.push_back(node<Timer>("flytimer").prop("one_shot", true).prop("wait_time", 3.0));

    return node<Cutscene>(n == 8 ? "epilogue" : "cutscene" + std::to_string(n), n)
        .set([](Cutscene& c) {
            // The root covers the window and stops the mouse, so clicks on the picture do not
            // reach what lies beneath, while the decorative children ignore it.
            c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            c.set_mouse_filter(MouseFilter::Stop);
        })
        .children(std::move(kids));
}

}  // namespace

// Has to run before launchcutscene, which makes its scene from the registry under the same name.
void Cutscene::register_scenes() {
    for (const Member& m : members()) mv::SceneRegistry::add(m.scene, scene(m));
}

}  // namespace miravel
