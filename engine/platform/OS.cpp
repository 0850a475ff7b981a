/*
 * Names the platform, finds the user's language and hands web addresses to xdg-open. The language
 * comes from SDL's first locale, then from the environment, each cut down by
 * language_from_locale(). shell_open() checks the address first, then uses the launcher that was
 * set or else spawns a child process. The name override and the launcher are process-wide statics
 * without a lock, so set them before other threads read them.
 */
#include "engine/platform/OS.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <thread>

#include "engine/core/Console.h"

extern char** environ;

namespace mv {

namespace {

std::string& name_override() {
    static std::string s;
    return s;
}

bool spawn_detached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers lead into argv's own strings, which stay alive through the spawn; the cast only
    // meets the C signature, since posix_spawnp does not write to them.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) {
        print_line("open url: cannot start " + argv[0]);
        return false;
    }
    // Reap the launcher when it ends so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

OS::Launcher& launcher() {
    static OS::Launcher l;
    return l;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string OS::get_name() {
    if (!name_override().empty()) return name_override();
    std::string p = SDL_GetPlatform();
    if (p == "Mac OS X") return "macOS";
    return p;
}

void OS::set_name_override(const std::string& name) { name_override() = name; }

bool OS::is_mobile() {
    std::string n = get_name();
    return n == "Android" || n == "iOS";
}

std::string OS::language_from_locale(const std::string& locale) {
    size_t n = 0;
    while (n < locale.size() && std::isalpha(static_cast<unsigned char>(locale[n]))) ++n;
    std::string lang = lower(locale.substr(0, n));
    // "C.UTF-8" stops at the dot, gives "c" and is dropped here, while "pt-BR" stops at the dash
    // and goes on as "pt".
    if (lang == "c" || lang == "posix" || lang.size() < 2 || lang.size() > 3) return "";
    return lang.substr(0, 2);
}

std::string OS::get_locale_language() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string lang = locales[0].language ? language_from_locale(locales[0].language) : "";
        // The language has to be copied into lang before this, because the strings belong to the
        // list being freed.
        SDL_free(locales);
        if (!lang.empty()) return lang;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string lang = language_from_locale(v);
        if (!lang.empty()) return lang;
    }
    return "en";
}

bool OS::is_openable_url(const std::string& url) {
    std::string l = lower(url);
    size_t rest = 0;
    if (l.rfind("https://", 0) == 0) rest = 8;
    else if (l.rfind("http://", 0) == 0) rest = 7;
    else return false;
    if (url.size() <= rest) return false;
    // A host must follow, and nothing a browser or launcher could read as a second argument.
    unsigned char first = static_cast<unsigned char>(url[rest]);
    // '[' opens an IPv6 literal.
    if (!std::isalnum(first) && first != '[') return false;
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
        if (c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>' || c == '{' || c == '}' ||
            c == '|' || c == '^')
            return false;
    }
    return true;
}

bool OS::shell_open(const std::string& url) {
    if (!is_openable_url(url)) {
        print_line("open url: refused " + url);
        return false;
    }
    std::vector<std::string> argv{"xdg-open", url};
    // An empty launcher tests false, which is how nullptr brings back spawn_detached().
    if (launcher()) return launcher()(argv);
    return spawn_detached(argv);
}

void OS::set_url_launcher(Launcher l) { launcher() = std::move(l); }

}  // namespace mv
