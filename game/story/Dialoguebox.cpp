/*
 * Plays one conversation line by line: loaddialogue fills the node dictionary, start enters at its
 * root, and displaynode puts up one node at a time until closedialog ends the run. While a line
 * types, process advances the text and a blocker catches the clicks; afterwards OK, a choice
 * button or the pad picks the id for the next displaynode. The flags running_, displaying_ and
 * typing_ decide which calls are obeyed, so a step that comes too early or after the end does
 * nothing. Set visioconf before loading and load before starting, because the load chooses the
 * layout and counts the speakers.
 */
#include "game/story/Dialoguebox.h"

#include <algorithm>
#include <utility>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/render/Texture.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Visibility.h"
#include "game/story/DialogueCondition.h"

namespace miravel {

namespace {

void play_sound(const char* title) {
    if (has_audioengine()) audioengine().play(title);
}

// Counts matches that do not overlap: in "/RP/ and /RP/" the first is at 0, the search resumes at
// 4 and finds the second at 9, so the result is 2. The marker must not be empty, or the search
// would never move on.
int count_of(const std::string& text, const std::string& marker) {
    int n = 0;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + marker.size())) ++n;
    return n;
}

}  // namespace

Dialoguebox::Dialoguebox() : mv::Control("Dialoguebox") {
    // The nodes must exist first: showing, typing and closing all reach them through the
    // references that build fills.
    build();
    hide();
    set_modulate(mv::Color(1, 1, 1, 0));
    codexec.connect(this, [this](const std::string& instruction) { executecode(instruction); });
}

void Dialoguebox::ready() {
    // A pad press that brought the game here must not also answer the first line.
    if (has_gamestate() && gamestate().joypadon) padcool_ = 0.5;
}

void Dialoguebox::loaddialogue(const std::string& path, const std::string& data) {
    additionaldata = data;
    dialogue_.clear();
    const std::string rel = "Dialogues/" + path + ".json";
    // A name from data must stay inside the dialogue folder.
    if (path.empty() || !mv::Files::safe_relative(path)) {
        mv::print_line("get_json: file cannot been read: refused dialogue name \"" + mv::Files::printable(path) +
                       "\"");
    } else {
        bool ok = false;
        std::string text = mv::Files::read_res_text(rel, &ok);
        if (!ok) {
            mv::print_line("get_json: file cannot been read: " + rel);
        } else {
            bool parsed = false;
            mv::Variant v = mv::Variant::parse_json(text, &parsed);
            if (!parsed || !v.is_dict()) mv::print_line("get_json: error while parsing " + rel);
            else dialogue_ = v.as_dict();
        }
    }
    // Removed before the speaker count below, which would otherwise take this entry for a node of
    // the conversation.
    dialogue_.erase("__editor");
    // One speaker: the portrait never turns; two or more: Zuzi answers from the other side.
    severalspeakers_ = false;
    std::string first;
    // Nodes without a character do not count, since they keep the previous speaker on screen.
    // Speakers A, "", A leave the flag false; A, "", B set it. closedialog clears the flag, so it
    // is worked out again at each load.
    for (const auto& [id, node] : dialogue_) {
        const std::string who = node["character"].as_string();
        if (id == "root" || who.empty()) continue;
        if (first.empty()) first = who;
        else if (who != first) severalspeakers_ = true;
    }
    layout();
}

void Dialoguebox::start(mv::Node* origin, mv::Vector2 /*pos*/, bool hideUI) {
    mv::SceneTree* tree = get_tree();
    if (hideUI && tree) set_node_visible(tree->get_node("Game/UI"), false);
    origin_ = origin ? origin : this;
    // Raised before the root is entered, because displaynode and closedialog both return at once
    // without it. An empty dialogue can therefore close itself in the normal way, and
    // dialogue_finished may fire before start returns.
    running_ = true;
    firstnode_ = true;
    show();
    start(set_status_later());
    enter_root();
}

// Sets the status a second time, 0.3 s after the start, over anything written to it since
// displaynode set it. A conversation that has already ended has hidden the box, and the visibility
// test then leaves the restored status alone.
mv::Task Dialoguebox::set_status_later() {
    co_await mv::wait(0.3);
    if (is_visible() && has_gamestate()) gamestate().gamestatus = "dialog";
}

void Dialoguebox::enter_root() {
    const mv::Variant& root = std::as_const(dialogue_)["root"];
    if (root.is_dict() && root.has("conditions")) conditionwalk(root.as_dict());
    else displaynode(root["next"].as_string());
}

void Dialoguebox::displaynode(const std::string& id) {
    // displaying_ stays true for as long as a line types, so a new node cannot replace one that is
    // still being written.
    if (displaying_ || !running_) return;
    const mv::Variant& entry = std::as_const(dialogue_)[id];  // looking must not add the key
    const mv::Dictionary& node = entry.as_dict();
    // An empty dialogue, a missing node or one with nothing to show ends here.
    if (id.empty() || node.empty() || (!node.has("text") && !node.has("signals"))) {
        closedialog();
        return;
    }
    displaying_ = true;
    if (has_gamestate()) gamestate().gamestatus = "dialog";
    current_ = id;
    node_ = node;
    // Having choices is enough to keep a node from being the last, even when none of them becomes
    // a button.
    lastnode_ = !node.has("conditions") && !node.has("next") && !node.has("choices");
    haschoices = node.has("choices");

    play_sound("dialogue");
    showspeaker(node);
    const std::string line = text_in_language(node["text"]);
    text_->set_text(line);
    // Must come before makechoices, which only appends to choicenext_ and expects the old targets
    // and the pad's position to be gone.
    clearchoices();
    // Choices take the place of the OK button; a node whose choices make no button keeps it.
    const bool buttons = haschoices && makechoices(node) > 0;
    ok_->set_visible(!buttons);
    ok_->set_text(mv::translations().tr(lastnode_ ? "dialog-end" : "dialog-ok"));
    // The pad's confirm button beside OK, when a pad plays and its picture is there.
    const bool pad = has_gamestate() && gamestate().joypadon && !buttons && mv::Files::res_exists(gamestate().OKbutton);
    padicon_->set_visible(pad);
    if (pad) padicon_->set_texture(mv::Texture::load(gamestate().OKbutton));

    // Type the line out; a picture in it takes as long as a few letters.
    const int pictures = count_of(line, "/RP/") + count_of(line, "/PO/");
    // The character total is taken to count each picture once, so pictures come out here and go
    // back in at their own weight. A total of 50 with 2 pictures gives 48 letters, then (48 + 2 *
    // 3) * 0.02 = 1.08 seconds.
    const int letters = text_->get_total_character_count() - pictures;
    type_duration_ = (letters + pictures * kImageChars) * kCharTime;
    typed_for_ = 0.0;
    // An empty line has no duration and counts as typed at once. This avoids dividing by zero in
    // process and lets a node with only signals offer its OK button immediately.
    typing_ = type_duration_ > 0.0;
    text_->set_percent_visible(typing_ ? 0.0 : 1.0);
    reveal_buttons(!typing_);
    // Only the opening line starts the fade; later lines appear in a box that is already opaque.
    if (firstnode_) {
        firstnode_ = false;
        fade_ = 0.0;
    }
    // finish_typing will not run for a line that never typed, so the flag is lowered here;
    // otherwise the next displaynode would be refused.
    if (!typing_) displaying_ = false;
}

// Buttons are made transparent and deaf to the mouse instead of being hidden, because the
// visibility of OK already carries a meaning: input reads it to learn whether this line offers OK
// at all. The blocker takes the opposite state, so clicks land on it exactly while the buttons
// ignore them.
void Dialoguebox::reveal_buttons(bool on) {
    std::vector<mv::Control*> buttons{ok_.get()};
    for (mv::Node* c : choices_->get_children()) buttons.push_back(static_cast<mv::Control*>(c));
    for (mv::Control* b : buttons) {
        b->set_modulate(mv::Color(1, 1, 1, on ? 1.0 : 0.0));
        b->set_mouse_filter(on ? mv::MouseFilter::Stop : mv::MouseFilter::Ignore);
    }
    blocker_->set_mouse_filter(on ? mv::MouseFilter::Ignore : mv::MouseFilter::Stop);
}

// A plain string is a translation key. Otherwise the text is a table by language, and a missing or
// empty entry for the player's language falls back to "en".
std::string Dialoguebox::text_in_language(const mv::Variant& text) const {
    if (text.is_string()) return mv::translations().tr(text.as_string());
    const std::string lang = has_gamestate() ? gamestate().lang : "en";
    if (text.has(lang) && !text[lang].as_string().empty()) return text[lang].as_string();
    return text["en"].as_string();
}

// Skips buttons queued for deletion, which can still be children in the frame where the next line
// appears. Without this the indices would not match choicenext_.
std::vector<mv::Button*> Dialoguebox::choice_buttons() const {
    std::vector<mv::Button*> out;
    for (mv::Node* c : choices_->get_children())
        if (!c->is_queued_for_deletion()) out.push_back(static_cast<mv::Button*>(c));
    return out;
}

void Dialoguebox::clearchoices() {
    choicenext_.clear();
    padfocus_ = 0;
    for (mv::Node* c : choices_->get_children()) c->queue_free();
    // Queued nodes stay until the frame ends; out of sight and reach meanwhile.
    for (mv::Node* c : choices_->get_children()) static_cast<mv::Control*>(c)->hide();
}

int Dialoguebox::makechoices(const mv::Dictionary& node) {
    oktarget_.clear();
    notarget_.clear();
    // Choices with a uuid belong to the conditions' branches, not to the player.
    const bool filtered = node.has("conditions");
    int made = 0;
    // The texts "OK" and "NO" are reserved: they store a target and make no button. With "OK" to
    // a, "Stay" to b and "Leave" to nothing, oktarget_ is a, two buttons are made and choicenext_
    // holds b and "closedialog".
    for (const mv::Variant& choice : node["choices"].as_array()) {
        if (filtered && choice.has("uuid")) continue;
        const std::string text = text_in_language(choice["text"]);
        std::string next = choice["next"].as_string();
        if (text == "OK") {
            oktarget_ = next;
            continue;
        }
        if (text == "NO") {
            notarget_ = next;
            continue;
        }
        if (next.empty()) next = "closedialog";
        mv::Button* b = addchoicebutton(text);
        b->pressed.connect(this, [this, next] { choicepressed(next); });
        choicenext_.push_back(next);
        ++made;
    }
    if (made > 0) focuschoice(0);
    return made;
}

void Dialoguebox::choicepressed(const std::string& next) {
    if (typing_ || !running_) return;
    play_sound("clickmain");
    clearchoices();
    // Leaving through a choice runs none of the line's instructions.
    if (next == "closedialog") closedialog();
    else displaynode(next);
}

void Dialoguebox::finish_typing() {
    typing_ = false;
    displaying_ = false;
    text_->set_percent_visible(1.0);
    reveal_buttons(true);
}

void Dialoguebox::process(double dt) {
    rescale();  // a new window size shows from this frame on, not at the next draw
    padcool_ = std::max(0.0, padcool_ - dt);
    // A negative fade_ means no fade is running. From 0 it counts seconds, so 0.15 s gives an
    // alpha of 0.15 / 0.3 = 0.5, and reaching 1 switches it off again.
    if (fade_ >= 0.0) {
        fade_ += dt;
        double a = std::min(1.0, fade_ / kFadeIn);
        set_modulate(mv::Color(1, 1, 1, a));
        if (a >= 1.0) fade_ = -1.0;
    }
    if (typing_) {
        typed_for_ += dt;
        if (typed_for_ >= type_duration_) finish_typing();
        else text_->set_percent_visible(typed_for_ / type_duration_);
    }
}

void Dialoguebox::gui_input(const mv::InputEvent& ev) {
    if (auto* mb = ev.as<mv::InputEventMouseButton>(); mb && mb->pressed) accept_event();  // not for the world
}

void Dialoguebox::hurry(const mv::InputEvent& ev) {
    if (!is_visible() || padcool_ > 0.0) return;
    auto* mb = ev.as<mv::InputEventMouseButton>();
    if (!mb || mb->button_index != mv::MOUSE_BUTTON_LEFT || !mb->pressed) return;
    // Taken even when it is too early to skip, so a click in the first 0.2 s does not pass through
    // to something else.
    blocker_->accept_event();
    // A click shows the rest of the line, once the line has begun.
    if (typing_ && typed_for_ > kSkipAfter) {
        finish_typing();
        padcool_ = kPadCooldown;
    }
}

void Dialoguebox::input(const mv::InputEvent& ev) {
    if (!is_visible() || padcool_ > 0.0 || !ev.is<mv::InputEventJoypadButton>()) return;
    const mv::InputMap& map = mv::InputMap::singleton();
    auto pressed = [&](const char* a) { return map.has_action(a) && ev.is_action_pressed(a); };
    // Up and down walk the choices once the line is all there.
    if (!typing_ && !choicenext_.empty() && (pressed("pad_down") || pressed("pad_up"))) {
        focuschoice(padfocus_ + (pressed("pad_down") ? 1 : -1));
        return;
    }
    // Acts on release, and the branches below run at most one step: finish the line, press the lit
    // choice, or press OK. A release that does none of these returns without starting the
    // cooldown.
    if (!map.has_action("padA") || !ev.is_action_released("padA")) return;
    if (typing_) {
        if (typed_for_ <= kSkipAfter) return;
        finish_typing();
    } else if (!choicenext_.empty()) {
        choicepressed(choicenext_[static_cast<size_t>(padfocus_)]);
    } else if (ok_->is_visible()) {
        okpressed();
    } else {
        return;
    }
    padcool_ = kPadCooldown;  // one release, one step
}

void Dialoguebox::okpressed() {
    if (typing_ || !running_ || current_.empty()) return;
    play_sound("clickmain");
    // Works on a copy because an instruction run by runsignals may end the conversation, which
    // clears node_ during the loop.
    const mv::Dictionary node = node_;
    runsignals(node);
    if (!running_) return;
    if (lastnode_) {
        closedialog();
    } else if (node.has("conditions")) {
        // Conditions come before an OK target, and that before "next". A node with choices but no
        // target from any of these closes the dialogue in the last branch.
        conditionwalk(node);
    } else if (!oktarget_.empty()) {
        displaynode(oktarget_);
    } else if (node.has("next")) {
        displaynode(node["next"].as_string());
    } else {
        closedialog();
    }
}

void Dialoguebox::runsignals(const mv::Dictionary& node) {
    for (const auto& [key, value] : node["signals"].as_dict()) {
        if (!value.is_dict()) continue;
        for (const auto& [type, inner] : value.as_dict()) {
            if (key == "codexec" && type == "string") codexec.emit(inner.as_string());
        }
    }
}

void Dialoguebox::conditionwalk(const mv::Dictionary& node) {
    if (displaying_ || walking_) return;
    // Blocks a second walk from starting while the conditions are being evaluated.
    walking_ = true;
    const std::string chosen =
        DialogueCondition::choose(node["conditions"].as_array(), {this, &condition_fields(), origin_.get()});
    walking_ = false;
    if (chosen.empty()) closedialog();
    else displaynode(chosen);
}

void Dialoguebox::closedialog() {
    if (!running_) return;
    // Lowered first, so a further call made while the box is closing returns at once.
    running_ = false;
    text_->set_text("");
    name_->set_text("");
    portrait_->set_texture(nullptr);
    portraitpath_.clear();
    current_.clear();
    node_.clear();
    oktarget_.clear();
    notarget_.clear();
    clearchoices();
    displaying_ = walking_ = typing_ = lastnode_ = severalspeakers_ = false;
    haschoices = false;
    fade_ = -1.0;
    blocker_->set_mouse_filter(mv::MouseFilter::Ignore);

    // The game is given back before anyone hears of the end: a listener that starts the next
    // thing finds the status it expects.
    mv::Ref<Dialoguebox> self(this);
    // Listeners run inside this call and may remove the box. The reference taken above shows
    // whether it still exists before another member is touched.
    give_game_back();
    if (!self) return;
    hide();
    set_modulate(mv::Color(1, 1, 1, 0));
    visioconf = false;
    currentgamestatus.clear();
    additionaldata.clear();
    origin_.reset();
    layout();
    // Emitted last, when the fields are already reset, so a listener can set up and start another
    // conversation here without having its values wiped afterwards.
    dialogue_finished.emit();
}

void Dialoguebox::give_game_back() {
    mv::SceneTree* tree = get_tree();
    mv::Node* ui = tree ? tree->get_node("Game/UI") : nullptr;
    set_node_visible(ui, true);
    if (!has_gamestate()) return;
    GameState& gs = gamestate();
    const bool eventcard = tree && node_visible(tree->get_node("Game/UIpopups/Events"));
    // Nobody set a status to give back: the player is free again.
    std::string status = currentgamestatus.empty() ? "game" : currentgamestatus;
    // A saved "dialog" would leave the game stuck in a conversation that is over, and "event" only
    // makes sense while its card shows. Later lines win over earlier ones: an open shop replaces
    // the shack, and a visible event card replaces both.
    if (status == "dialog" || (status == "event" && !eventcard)) status = "game";
    if (ui && ui->get_node("shackpanel")) status = "wetlandshack";
    if (ui && ui->get_node("shoppanel")) status = "shop";
    if (eventcard) status = "event";
    gs.gamestatus = status;
    if (status == "game") gs.enableUI();
    if (!gs.joypadon) gs.openactionpanel.emit();
}

// One list feeds both tables below, so they cannot drift apart. The quoted names are what dialogue
// conditions refer to; renaming one breaks the files that use it.
template <class D>
D& Dialoguebox::declare_fields(D& d) {
    return d.read("visioconf", &Dialoguebox::visioconf)
        .read("haschoices", &Dialoguebox::haschoices)
        .read("additionaldata", &Dialoguebox::additionaldata)
        .read("currentgamestatus", &Dialoguebox::currentgamestatus)
        .read("lastnode", &Dialoguebox::lastnode_)
        .read("firstnode", &Dialoguebox::firstnode_)
        .read("displaying", &Dialoguebox::displaying_)
        .read("typing", &Dialoguebox::typing_)
        .read("severalspeakers", &Dialoguebox::severalspeakers_);
}

const mv::Node::Properties& Dialoguebox::class_properties() {
    static const Properties table = [] {
        auto d = Properties::declare<Dialoguebox>("Dialoguebox", mv::Control::class_properties());
        return Properties(declare_fields(d));
    }();
    return table;
}

const mv::Node::Properties& Dialoguebox::condition_fields() {
    static const Properties table = [] {
        auto d = Properties::declare<Dialoguebox>("Dialoguebox");
        return Properties(declare_fields(d));
    }();
    return table;
}

}  // namespace miravel
