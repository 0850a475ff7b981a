// The system the game runs on: its name (overridable, so tests can play another
// platform), its language, and opening web addresses in the browser.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mv {

class OS {
public:
    // "Linux", "Windows", "macOS", ... or the override.
    static std::string get_name();
    // "" goes back to the real name. Tests use "Android", "iOS", "NX".
    static void set_name_override(const std::string& name);
    static bool is_mobile();  // Android or iOS

    // Two-letter lower-case language of the user ("en" when unknown): the first
    // preferred locale, else LC_ALL / LC_MESSAGES / LANG.
    static std::string get_locale_language();
    // "de_DE.UTF-8", "pt-BR", "ja" -> "de", "pt", "ja"; "C", "POSIX", "" -> "".
    static std::string language_from_locale(const std::string& locale);

    // Opens an http/https address in the system browser through an argument list
    // (never a shell). Anything else, or an address with spaces, quotes or control
    // characters, prints one line and returns false.
    static bool shell_open(const std::string& url);
    static bool is_openable_url(const std::string& url);

    // What starts the browser; gets the full argument list ({"xdg-open", url}) and
    // answers whether it started. Tests put a recorder here; nullptr restores the real one.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void set_url_launcher(Launcher launcher);
};

}  // namespace mv
