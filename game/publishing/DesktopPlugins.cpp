/*
 * Implements the consent, analytics and rewarded-ad plugins for the desktop with a config file, a
 * log file and overlay panels. Consent is read once, cached in known_ and asked for through a
 * panel when it is not stored. Analytics calls all pass through line, which appends one JSON entry
 * per call. Ads go through a cycle of init, load and show, each step unlocking the next and
 * reporting by signal. The panels are handed their plugin with set_plugin, so that they can report
 * back through answer, card_finished and card_closed.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/Files.h"
#include "engine/render/CanvasLayer.h"
#include "game/publishing/PubPlugins.h"
#include "game/publishing/PublishingPanels.h"

namespace miravel {

namespace {

constexpr int kOverlayLayer = 120;  // above the game's popups and its loading screen

// The scene under a layer of its own on `host`; null (with a line) when it cannot be made.
template <class T>
T* overlay(mv::Node& host, const char* layer_name, const char* scene) {
    // The new scene is made and its type checked before the old layer is touched, so a failure
    // leaves the present overlay standing. `made` owns the node until add_child takes it over.
    std::unique_ptr<mv::Node> made = mv::SceneRegistry::make(scene);
    if (!made || !dynamic_cast<T*>(made.get())) return nullptr;
    if (mv::Node* old = host.get_node(layer_name)) old->queue_free();
    auto* layer = host.create_child<mv::CanvasLayer>(layer_name, kOverlayLayer);
    return static_cast<T*>(layer->add_child(std::move(made)));
}

}  // namespace

// ---- consent

bool DesktopPrivacy::isPrivacyPolicyAccepted() {
    // Below 0 means the file has not been read yet; afterwards known_ is 0 or 1 and the file is
    // not opened again.
    if (known_ < 0) {
        mv::ConfigFile cfg;
        // Only a plain file that loads and holds a real boolean true counts. A missing file, the
        // number 1 or the text "true" all mean not accepted.
        const bool stored = mv::Files::kind(kFile) == mv::Files::Kind::File && cfg.load(kFile) &&
                            cfg.get_value("privacy", "accepted", false).is_bool() &&
                            cfg.get_value("privacy", "accepted", false).as_bool();
        known_ = stored ? 1 : 0;
    }
    return known_ == 1;
}

// With consent already stored no panel appears and no signal is sent, so a caller cannot rely on
// privacy_accepted arriving.
void DesktopPrivacy::showPrivacyPolicy(mv::Node& host) {
    if (isPrivacyPolicyAccepted()) return;  // asked once, on the first start
    auto* panel = overlay<ConsentPanel>(host, "ConsentLayer", ConsentPanel::kScene);
    if (!panel) {
        mv::print_line("PubPrivacyPlugin: the consent panel could not be made");
        return;
    }
    panel->set_plugin(this);
}

void DesktopPrivacy::answer(bool accepted) {
    if (accepted) {
        // Set before saving, so the consent holds for this run even when the file cannot be
        // written.
        known_ = 1;
        mv::ConfigFile cfg;
        cfg.set_value("privacy", "accepted", true);
        cfg.set_value("privacy", "date", mv::Clock::unix_time());
        if (!cfg.save(kFile)) mv::print_line("PubPrivacyPlugin: the consent could not be kept; it is asked again next time");
        privacy_accepted.emit();
    } else {
        // A refusal is not stored, so the question comes up again at the next start.
        privacy_rejected.emit();
    }
}

// ---- analytics file

void AnalyticsFile::initializeGravity(const std::string&, const std::string&, const std::string&,
                                      const std::string& channel, bool) {
    channel_ = channel;
    // Must be set before the call to line, which drops entries until then. Of the arguments only
    // the channel is used.
    initialized_ = true;
    line("start", "", mv::Dictionary{{"channel", channel_}});
}

void AnalyticsFile::reportCustomEvent(const std::string& name, const mv::Dictionary& params) {
    line("event", name, params);
}

void AnalyticsFile::reportAdShowEvent(const std::string& ad_union_type, const std::string& placement_id,
                                      const std::string& source_id, const std::string& ad_type,
                                      const std::string& adn_type, double ecpm) {
    line("ad_show", "", mv::Dictionary{{"ad_union_type", ad_union_type},
                                       {"placement_id", placement_id},
                                       {"source_id", source_id},
                                       {"ad_type", ad_type},
                                       {"adn_type", adn_type},
                                       {"ecpm", ecpm}});
}

// An entry has "time", "type" and "params", plus "name" when there is one: the start entry has
// none, a custom event carries its own.
void AnalyticsFile::line(const std::string& kind, const std::string& name, const mv::Dictionary& params) {
    if (!initialized_) return;
    mv::Dictionary entry{{"time", mv::Clock::unix_time()}, {"type", kind}};
    if (!name.empty()) entry["name"] = name;
    entry["params"] = params;
    const std::string text = mv::Variant(entry).dump_json(-1) + "\n";
    std::string why;
    if (!mv::Files::make_dirs("ANALYTICS", &why)) {
        // failed_ only silences repeated messages; later entries still try to write.
        if (!failed_) mv::print_line("analytics: cannot make its folder: " + why);
        failed_ = true;
        return;
    }
    // Nothing below the user folder is reached through a link; a stray one is refused.
    if (mv::Files::kind(kFile) != mv::Files::Kind::None && mv::Files::kind(kFile) != mv::Files::Kind::File) {
        if (!failed_) mv::print_line("analytics: " + std::string(kFile) + " is not a plain file");
        failed_ = true;
        return;
    }
    const std::string path = mv::Files::user_path(kFile);
    std::error_code ec;
    // A file that does not exist yet counts as size 0.
    const auto size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    // The new entry is counted before it is written, and a total equal to the limit still fits. If
    // the limit were 100, a file of 95 would take an entry of 5, but an entry of 6 would first
    // move the file to kPrevious, replacing the one kept there. If the size cannot be read, the
    // move is skipped.
    if (!ec && static_cast<int64_t>(size + text.size()) > kMaxBytes) {
        std::filesystem::rename(path, mv::Files::user_path(kPrevious), ec);
        // When the move fails the old file is dropped, so the log cannot grow past its limit.
        if (ec) std::filesystem::remove(path, ec);
    }
    // Append mode creates the file again after a move, and binary mode keeps the line end a single
    // "\n" on each platform.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
    if (!out) {
        if (!failed_) mv::print_line("analytics: cannot write " + std::string(kFile));
        failed_ = true;
    }
}

// ---- rewarded card

void DesktopAds::tobidInit(const std::string&) {
    // Set before the signal, so a listener that loads an ad at once is not turned away.
    initialized_ = true;
    init_callback.emit(mv::Dictionary{{"event", "init_success"}});
}

void DesktopAds::loadRewardedAd(const std::string& placement_id, const std::string&) {
    if (!initialized_) return;
    placement_ = placement_id.empty() ? kPlacement : placement_id;
    // Loading finishes at once here: the card counts as ready before load_success goes out, and a
    // listener may show it directly.
    ready_ = true;
    rewarded_ad_callback.emit(mv::Dictionary{{"event", "load_success"}, {"placement_id", placement_}});
}

void DesktopAds::showRewardedAd(mv::Node& host) {
    if (!ready_) return;
    ready_ = false;  // one card per load
    auto* card = overlay<RewardedCard>(host, "RewardedLayer", RewardedCard::kScene);
    if (!card) {
        // The load is used up even though no card appeared; another loadRewardedAd is needed
        // before the next try.
        rewarded_ad_callback.emit(mv::Dictionary{{"event", "play_error"},
                                                 {"placement_id", placement_},
                                                 {"error_code", 1},
                                                 {"error_message", "the rewarded card could not be made"}});
        return;
    }
    card->set_plugin(this);
    rewarded_ad_callback.emit(mv::Dictionary{{"event", "play_start"},
                                             {"placement_id", placement_},
                                             {"network_id", "desktop"},
                                             {"network_name", "desktop"},
                                             {"e_cpm", 0},
                                             {"currency", ""}});
}

void DesktopAds::card_finished() {
    rewarded_ad_callback.emit(mv::Dictionary{{"event", "play_end"}});
    rewarded_ad_callback.emit(mv::Dictionary{{"event", "rewarded"}, {"is_reward", true}});
}

// card_finished already reports a granted reward, so only a refusal is sent from here.
// card_finished followed by card_closed(true) gives play_end, rewarded with true, then closed;
// card_closed(false) alone gives rewarded with false, then closed.
void DesktopAds::card_closed(bool rewarded) {
    if (!rewarded) rewarded_ad_callback.emit(mv::Dictionary{{"event", "rewarded"}, {"is_reward", false}});
    rewarded_ad_callback.emit(mv::Dictionary{{"event", "closed"}});
}

}  // namespace miravel
