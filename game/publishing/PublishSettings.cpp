/*
 * Fills the one shared settings object in two layers: the shipped resource first, then the player
 * folder's file over it. load() fetches both texts and load_texts() does the merging through
 * apply(), which skips empty or wrongly typed values. Nothing counts as loaded until the resource
 * has parsed, so the local file alone cannot take the layer out of development mode.
 */
#include "game/publishing/PublishSettings.h"

#include "engine/core/Console.h"
#include "engine/io/ConfigFile.h"
#include "engine/io/Files.h"

namespace miravel {

namespace {

mv::Dictionary section_of(const std::string& text, bool* ok) {
    mv::ConfigFile cfg;
    *ok = cfg.parse(text);
    mv::Dictionary out;
    for (const std::string& key : cfg.section_keys(PublishSettings::kSection))
        out[key] = cfg.get_value(PublishSettings::kSection, key);
    return out;
}

}  // namespace

PublishSettings& publishsettings() {
    // Built on the first call and shared by all callers afterwards.
    static PublishSettings settings;
    return settings;
}

void PublishSettings::apply(const mv::Dictionary& values, bool flags_too) {
    auto text = [&](const char* key, std::string& field) {
        const mv::Variant& v = values.get(key, mv::Variant());
        // An empty text leaves the field alone, so a blank local entry cannot erase a shipped id.
        if (v.is_string() && !v.as_string().empty()) field = v.as_string();
    };
    auto flag = [&](const char* key, bool& field) {
        const mv::Variant& v = values.get(key, mv::Variant());
        // Only a real boolean counts. A resource that lacks isDevMode, or gives it as a string,
        // keeps the default of true.
        if (v.is_bool()) field = v.as_bool();
    };
    if (flags_too) {
        flag("isDevMode", config_.isDevMode);
        flag("useUOSVerifyAndAnti", config_.useUOSVerifyAndAnti);
    }
    text("appId", config_.appId);
    text("appSecret", config_.appSecret);
    text("statelessBaseUrl", config_.statelessBaseUrl);
    text("gravity_access_token", config_.gravity_access_token);
    text("tobid_app_id", config_.tobid_app_id);
    text("tobid_reward_placement_id", config_.tobid_reward_placement_id);
    text("taptap_client_id", config_.taptap_client_id);
    text("taptap_client_token", config_.taptap_client_token);
}

void PublishSettings::load_texts(const std::string* resource, const std::string& local) {
    // Because apply() skips empty values, ids from an earlier load would survive a reload without
    // this reset.
    unload();
    if (!resource) {
        mv::print_line("PublishSettings: no settings resource " + std::string(kResource) +
                       "; the publishing layer runs in development mode");
        return;
    }
    bool ok = false;
    const mv::Dictionary shipped = section_of(*resource, &ok);
    // A resource that parses but has no entries in the section is treated as unreadable too.
    if (!ok || shipped.empty()) {
        mv::print_line("PublishSettings: the settings resource " + std::string(kResource) +
                       " is unreadable; the publishing layer runs in development mode");
        return;
    }
    apply(shipped, true);
    loaded_ = true;
    // Only ids and secrets come from the local file: the build decides the modes. Its values
    // stay out of the console, even when a line of it is bad.
    if (!local.empty()) {
        mv::ConfigFile cfg;
        cfg.parse(local);
        mv::Dictionary values;
        for (const std::string& key : cfg.section_keys(kSection)) values[key] = cfg.get_value(kSection, key);
        apply(values, false);
    }
}

void PublishSettings::load() {
    bool ok = false;
    std::string resource;
    if (mv::Files::res_exists(kResource)) resource = mv::Files::read_res_text(kResource, &ok);
    std::string local;
    if (mv::Files::kind(kLocalValues) == mv::Files::Kind::File) local = mv::Files::read_text(kLocalValues);
    // A resource that exists but cannot be read is passed as null, just like a missing one.
    load_texts(ok ? &resource : nullptr, local);
}

}  // namespace miravel
