// The publishing layer's settings: which services it uses and their ids. The resource folder
// ships them with every id and secret empty; a build's real values come from a file in the user
// folder, read over them and never printed or written back.
#pragma once

#include <string>

#include "engine/core/Variant.h"

namespace miravel {

struct SettingConfigs {
    bool isDevMode = true;
    std::string appId;
    std::string appSecret;
    std::string statelessBaseUrl;
    bool useUOSVerifyAndAnti = false;
    std::string gravity_access_token;
    std::string tobid_app_id;
    std::string tobid_reward_placement_id;
    std::string taptap_client_id;
    std::string taptap_client_token;
};

class PublishSettings {
public:
    static constexpr const char* kResource = "game-publishing/settings/SettingConfigs.cfg";
    static constexpr const char* kLocalValues = "publish_settings.cfg";  // in the user folder
    static constexpr const char* kSection = "SettingConfigs";

    // Reads the resource, then the local values over it. A missing or unreadable resource
    // leaves the layer in development mode, with one console line.
    void load();
    // The same from texts, for tests: `resource` null when the resource is missing.
    void load_texts(const std::string* resource, const std::string& local);
    void unload() { *this = PublishSettings(); }

    // Development mode also when nothing was loaded: a layer without its settings stays out
    // of the way instead of waiting for services forever.
    bool is_dev_mode() const { return !loaded_ || config_.isDevMode; }
    const std::string& get_app_id() const { return config_.appId; }
    const std::string& get_app_secret() const { return config_.appSecret; }
    const std::string& get_stateless_base_url() const { return config_.statelessBaseUrl; }
    bool is_uos_verify_and_anti_enabled() const { return loaded_ && config_.useUOSVerifyAndAnti; }
    const std::string& get_gravity_access_token() const { return config_.gravity_access_token; }
    const std::string& get_tobid_app_id() const { return config_.tobid_app_id; }
    const std::string& get_tobid_reward_placement_id() const { return config_.tobid_reward_placement_id; }
    const std::string& get_taptap_client_id() const { return config_.taptap_client_id; }
    const std::string& get_taptap_client_token() const { return config_.taptap_client_token; }
    const SettingConfigs& get_config() const { return config_; }
    bool is_config_loaded() const { return loaded_; }

private:
    void apply(const mv::Dictionary& values, bool flags_too);
    SettingConfigs config_;
    bool loaded_ = false;
};

PublishSettings& publishsettings();

}  // namespace miravel
