#include "game/story/Dialoguebox.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputMap.h"
#include "engine/io/Files.h"
#include "engine/io/Translation.h"
#include "engine/ui/Containers.h"
#include "game/core/AudioEngine.h"
#include "game/core/GameState.h"
#include "game/core/Visibility.h"

namespace miravel {

namespace {

const mv::Color kCream(0xFB / 255.0, 0xF3 / 255.0, 0xE4 / 255.0);
const mv::Color kEdge(0xC9 / 255.0, 0xA9 / 255.0, 0x7A / 255.0);
const mv::Color kInk(0x3B / 255.0, 0x2F / 255.0, 0x2A / 255.0);
const mv::Color kSun(0xF6 / 255.0, 0xC8 / 255.0, 0x5F / 255.0);

mv::Color darker(mv::Color c, double by) { return mv::Color(c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a); }

bool text_bool(const mv::Variant& v, bool* ok) {
    *ok = true;
    if (v.is_bool()) return v.as_bool();
    if (v.as_string() == "true") return true;
    if (v.as_string() == "false") return false;
    *ok = false;
    return false;
}

void play_sound(const char* title) {
    if (has_audioengine()) audioengine().play(title);
}

int64_t text_int(const mv::Variant& v) {
    if (v.is_number()) return v.as_int();
    try {
        return std::stoll(v.as_string());
    } catch (...) {
        return 0;
    }
}

}  // namespace

Dialoguebox::Dialoguebox() : mv::Control("Dialoguebox") {
    build();
    hide();
    set_modulate(mv::Color(1, 1, 1, 0));
}

void Dialoguebox::build() {
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_mouse_filter(mv::MouseFilter::Stop);  // the world takes no clicks while a line shows

    // A soft shadow under the paper, as the light comes from the upper left.
    auto* shadow = create_child<mv::Panel>("Shadow");
    shadow->set_style(mv::StyleBox::flat(mv::Color(0.23, 0.18, 0.16, 0.22), 14));
    shadow->set_mouse_filter(mv::MouseFilter::Ignore);
    shadow_ = shadow;

    auto* panel = create_child<mv::Panel>("Textpanel");
    panel->set_style(mv::StyleBox::flat(kCream, 12, 3, kEdge));
    panel->set_mouse_filter(mv::MouseFilter::Ignore);
    panel_ = panel;

    auto* margin = panel->create_child<mv::MarginContainer>("Margin");
    margin->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    margin->set_margins(28, 18, 28, 16);
    margin->set_mouse_filter(mv::MouseFilter::Ignore);
    auto* column = margin->create_child<mv::VBoxContainer>("Column");
    column->set_separation(8);
    column->set_mouse_filter(mv::MouseFilter::Ignore);

    auto* name = column->create_child<mv::Label>("Name");
    name->set_translate(false);
    name->set_font_size(22);
    name->set_bold(true);
    name->set_font_color(darker(kEdge, 0.45));
    name->set_mouse_filter(mv::MouseFilter::Ignore);
    name_ = name;

    auto* text = column->create_child<mv::RichLabel>("Text");
    text->set_translate(false);
    text->set_font_size(22);
    text->set_font_color(kInk);
    text->set_autowrap(true);
    text->set_v_size_flags(mv::SIZE_EXPAND_FILL);
    text->set_mouse_filter(mv::MouseFilter::Ignore);
    text_ = text;

    auto* choices = column->create_child<mv::VBoxContainer>("Choices");
    choices->set_separation(6);
    choices->set_mouse_filter(mv::MouseFilter::Ignore);
    choices_ = choices;

    auto* row = column->create_child<mv::HBoxContainer>("Buttons");
    row->set_alignment(mv::BoxAlign::End);
    row->set_mouse_filter(mv::MouseFilter::Ignore);
    auto* ok = row->create_child<mv::Button>("OKbutton", "OK");
    ok->set_translate(false);  // "OK" and "end" read the same in every language
    ok->set_font_size(20);
    ok->set_bold(true);
    ok->set_custom_minimum_size({140, 44});
    ok->set_style(mv::ButtonStyle::Normal, mv::StyleBox::flat(kSun, 10, 2, darker(kSun, 0.35)));
    ok->set_style(mv::ButtonStyle::Hover, mv::StyleBox::flat(kSun.lerp(mv::Color(1, 1, 1), 0.25), 10, 2,
                                                             darker(kSun, 0.35)));
    ok->set_style(mv::ButtonStyle::Pressed, mv::StyleBox::flat(darker(kSun, 0.12), 10, 2, darker(kSun, 0.45)));
    for (auto st : {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed})
        ok->set_font_color(st, kInk);
    ok->set_action_mode(mv::BaseButton::ActionMode::ButtonRelease);
    ok->set_focus_mode(mv::FocusMode::None);
    ok->pressed.connect(this, [this] { okpressed(); });
    ok_ = ok;
    layout();
}

void Dialoguebox::layout() {
    // Along the bottom of the window; a video call sits a little higher, framed by the call.
    const double lift = visioconf ? 60 : 0;
    auto place = [lift](mv::Control* c, mv::Vector2 shift) {
        c->set_anchor(mv::SIDE_LEFT, 0);
        c->set_anchor(mv::SIDE_RIGHT, 1);
        c->set_anchor(mv::SIDE_TOP, 1);
        c->set_anchor(mv::SIDE_BOTTOM, 1);
        c->set_offset(mv::SIDE_LEFT, 80 + shift.x);
        c->set_offset(mv::SIDE_RIGHT, -80 + shift.x);
        c->set_offset(mv::SIDE_TOP, -240 - lift + shift.y);
        c->set_offset(mv::SIDE_BOTTOM, -30 - lift + shift.y);
    };
    place(panel_.get(), {0, 0});
    place(shadow_.get(), {3, 6});
}

std::string Dialoguebox::speaker_name(const std::string& character) {
    if (character == "Player") return "ZUZI";
    if (character == "Anabel") return "ANABELLE";
    std::string up = character;
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return up;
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
    dialogue_.erase("__editor");
    layout();
}

void Dialoguebox::start(mv::Node* origin, mv::Vector2 /*pos*/, bool hideUI) {
    mv::SceneTree* tree = get_tree();
    if (hideUI && tree) set_node_visible(tree->get_node("Game/UI"), false);
    origin_ = origin ? origin : this;
    running_ = true;
    firstnode_ = true;
    show();
    start(set_status_later());
    enter_root();
}

mv::Task Dialoguebox::set_status_later() {
    co_await mv::wait(0.3);
    if (is_visible() && has_gamestate()) gamestate().gamestatus = "dialog";
}

void Dialoguebox::enter_root() {
    const mv::Variant& root = std::as_const(dialogue_)["root"];
    if (root.is_dict() && root.has("conditions")) conditionwalk(root.as_dict());
    else displaynode(root["next"].as_string());
}

std::string Dialoguebox::line_of(const mv::Dictionary& node) const { return text_in_language(node["text"]); }

void Dialoguebox::displaynode(const std::string& id) {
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
    lastnode_ = !node.has("conditions") && !node.has("next") && !node.has("choices");
    haschoices = node.has("choices");

    play_sound("dialogue");
    const std::string character = node["character"].as_string();
    if (!character.empty()) name_->set_text(speaker_name(character));
    text_->set_text(line_of(node));
    clearchoices();
    // Choices take the place of the OK button; a node whose choices make no button keeps it.
    const bool buttons = haschoices && makechoices(node) > 0;
    ok_->set_visible(!buttons);
    ok_->set_text(lastnode_ ? "end" : "OK");

    // Type the line out; the buttons wait until it is all there.
    const int chars = text_->get_total_character_count();
    type_duration_ = chars * kCharTime;
    typed_for_ = 0.0;
    typing_ = type_duration_ > 0.0;
    text_->set_percent_visible(typing_ ? 0.0 : 1.0);
    reveal_buttons(!typing_);
    if (firstnode_) {
        firstnode_ = false;
        fade_ = 0.0;
    }
    if (!typing_) displaying_ = false;
}

void Dialoguebox::reveal_buttons(bool on) {
    std::vector<mv::Control*> buttons{ok_.get()};
    for (mv::Node* c : choices_->get_children()) buttons.push_back(static_cast<mv::Control*>(c));
    for (mv::Control* b : buttons) {
        b->set_modulate(mv::Color(1, 1, 1, on ? 1.0 : 0.0));
        b->set_mouse_filter(on ? mv::MouseFilter::Stop : mv::MouseFilter::Ignore);
    }
}

std::string Dialoguebox::text_in_language(const mv::Variant& text) const {
    if (text.is_string()) return mv::translations().tr(text.as_string());
    const std::string lang = has_gamestate() ? gamestate().lang : "en";
    if (text.has(lang) && !text[lang].as_string().empty()) return text[lang].as_string();
    return text["en"].as_string();
}

std::vector<mv::Button*> Dialoguebox::choice_buttons() const {
    std::vector<mv::Button*> out;
    for (mv::Node* c : choices_->get_children())
        if (!c->is_queued_for_deletion()) out.push_back(static_cast<mv::Button*>(c));
    return out;
}

void Dialoguebox::clearchoices() {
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
        auto* b = choices_->create_child<mv::Button>("Choice", text);
        b->set_translate(false);
        b->add_to_group("choicebuttons");
        b->set_font_size(20);
        b->set_text_align(mv::TextAlign::Left);
        b->set_custom_minimum_size({0, 40});
        auto style = [](mv::Color bg, mv::Color edge) {
            mv::StyleBox st = mv::StyleBox::flat(bg, 10, 2, edge);
            st.content_margin[mv::SIDE_LEFT] = st.content_margin[mv::SIDE_RIGHT] = 16;
            return st;
        };
        b->set_style(mv::ButtonStyle::Normal, style(kCream.lerp(kSun, 0.25), kEdge));
        b->set_style(mv::ButtonStyle::Hover, style(kCream.lerp(kSun, 0.55), kEdge));
        b->set_style(mv::ButtonStyle::Pressed, style(kSun, darker(kEdge, 0.2)));
        for (auto st : {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed})
            b->set_font_color(st, kInk);
        b->set_focus_mode(mv::FocusMode::None);
        b->pressed.connect(this, [this, next] { choicepressed(next); });
        ++made;
    }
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
    padcool_ = std::max(0.0, padcool_ - dt);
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
    if (!is_visible()) return;
    auto* mb = ev.as<mv::InputEventMouseButton>();
    if (!mb || mb->button_index != mv::MOUSE_BUTTON_LEFT || !mb->pressed) return;
    accept_event();
    // A click shows the rest of the line, once the line has begun.
    if (typing_ && typed_for_ > kSkipAfter) finish_typing();
}

void Dialoguebox::input(const mv::InputEvent& ev) {
    if (!is_visible() || padcool_ > 0.0 || !ev.is<mv::InputEventJoypadButton>()) return;
    if (!mv::InputMap::singleton().has_action("padA") || !ev.is_action_released("padA")) return;
    if (typing_) {
        if (typed_for_ <= kSkipAfter) return;
        finish_typing();
    } else if (ok_->is_visible() && choice_buttons().empty()) {
        okpressed();
    } else {
        return;
    }
    padcool_ = kPadCooldown;  // one release, one step
}

void Dialoguebox::okpressed() {
    if (typing_ || !running_ || current_.empty()) return;
    play_sound("clickmain");
    const mv::Dictionary node = node_;
    runsignals(node);
    if (!running_) return;
    if (lastnode_) {
        closedialog();
    } else if (node.has("conditions")) {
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

bool Dialoguebox::testcondition(const std::string& key, const mv::Variant& test) const {
    const std::string type = test["type"].as_string();
    const mv::Variant& value = test["value"];
    auto after = [&](const char* prefix) {
        size_t at = key.find(prefix);
        return key.substr(at + std::string(prefix).size());
    };
    bool ok = false;
    if (key.find("events.") != std::string::npos) {
        bool want = text_bool(value, &ok);
        if (!ok) return false;
        bool has = has_gamestate() && mv::array_has(gamestate().events, after("events."));
        return has == want;
    }
    mv::Variant field;
    if (key.find("gamestate.") != std::string::npos) {
        if (has_gamestate()) field = gamestate().get_property(after("gamestate."));
    } else if (key.find("origin.") != std::string::npos) {
        if (mv::Node* o = origin_.get()) field = o->get_property(after("origin."));
    } else {
        field = get_property(key);
    }
    if (type == "boolean") {
        bool want = text_bool(value, &ok);
        return ok && field.is_bool() && field.as_bool() == want;
    }
    if (type == "number") {
        if (!field.is_number()) return false;
        const int64_t have = field.as_int(), want = text_int(value);
        const std::string op = test["operator"].as_string();
        if (op == "equal") return have == want;
        if (op == "greater") return have > want;
        if (op == "lower") return have < want;
        if (op == "different") return have != want;
    }
    return false;
}

void Dialoguebox::conditionwalk(const mv::Dictionary& node) {
    if (displaying_ || walking_) return;
    walking_ = true;
    std::string chosen;
    for (const mv::Variant& entry : node["conditions"].as_array()) {
        bool holds = false;
        for (const auto& [key, test] : entry.as_dict()) {
            if (key != "next" && testcondition(key, test)) holds = true;
        }
        if (holds) chosen = entry["next"].as_string();  // the last holding entry wins
    }
    walking_ = false;
    if (chosen.empty()) closedialog();
    else displaynode(chosen);
}

void Dialoguebox::closedialog() {
    if (!running_) return;
    running_ = false;
    text_->set_text("");
    name_->set_text("");
    current_.clear();
    node_.clear();
    oktarget_.clear();
    notarget_.clear();
    clearchoices();
    displaying_ = walking_ = typing_ = lastnode_ = false;
    haschoices = false;
    fade_ = -1.0;

    mv::Ref<Dialoguebox> self(this);
    dialogue_finished.emit();
    if (!self) return;

    mv::SceneTree* tree = get_tree();
    mv::Node* ui = tree ? tree->get_node("Game/UI") : nullptr;
    if (has_gamestate()) {
        GameState& gs = gamestate();
        const bool eventcard = tree && node_visible(tree->get_node("Game/UIpopups/Events"));
        // Nobody set a status to give back: the player is free again.
        std::string status = currentgamestatus.empty() ? "game" : currentgamestatus;
        if (status == "dialog" || (status == "event" && !eventcard)) status = "game";
        if (ui && ui->get_node("shackpanel")) status = "wetlandshack";
        if (ui && ui->get_node("shoppanel")) status = "shop";
        if (eventcard) status = "event";
        gs.gamestatus = status;
        if (status == "game") gs.enableUI();
        if (!gs.joypadon) gs.openactionpanel.emit();
    }
    if (!self) return;
    hide();
    set_node_visible(ui, true);
    set_modulate(mv::Color(1, 1, 1, 0));
    visioconf = false;
    currentgamestatus.clear();
    additionaldata.clear();
    origin_.reset();
}

const mv::Node::Properties& Dialoguebox::class_properties() {
    static const Properties table = Properties::declare<Dialoguebox>("Dialoguebox", mv::Control::class_properties())
                                        .read("visioconf", &Dialoguebox::visioconf)
                                        .read("haschoices", &Dialoguebox::haschoices)
                                        .read("additionaldata", &Dialoguebox::additionaldata)
                                        .read("currentgamestatus", &Dialoguebox::currentgamestatus);
    return table;
}

}  // namespace miravel
