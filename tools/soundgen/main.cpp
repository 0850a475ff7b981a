// miravel_soundgen: synthesises every sound effect that the sound table lists.
// Music titles are scores rendered by miravel_musicrender and are passed over.
//
//   miravel_soundgen AUDIO_DB_JSON OUT_RES_DIR [--force]
//
// Paths in the table are relative to the resource folder; a file is written
// as WAV or Ogg Vorbis after its extension. A file newer than both the table
// and this program is left alone unless --force is given.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Writers.h"

namespace fs = std::filesystem;
using namespace mv::soundgen;

namespace {

// One file to make. `variant` is the file's place among its entry's usable paths; `rel` is the
// path as the table has it, for the extension and for messages.
struct Job {
    std::string title;
    int variant = 0;
    std::string rel;
    fs::path out;
};

bool is_music_type(const std::string& type) { return type == "bgmusic" || type == "music" || type == "background"; }

// A missing or unreadable file counts as infinitely old, so it never wins the comparison for the
// newest input.
fs::file_time_type mtime_or_min(const fs::path& p) {
    std::error_code ec;
    auto t = fs::last_write_time(p, ec);
    return ec ? fs::file_time_type::min() : t;
}

// The link names the running binary on Linux even when it was found through PATH; elsewhere
// argv[0] has to do.
fs::path self_path(const char* argv0) {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path(argv0) : p;
}

std::string ext_of(const std::string& rel) {
    std::string e = fs::path(rel).extension().string();
    for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s AUDIO_DB_JSON OUT_RES_DIR [--force]\n", argv[0]);
        return 2;
    }
    const fs::path db_path = argv[1];
    const fs::path out_dir = argv[2];
    // Only looked for as the third argument.
    const bool force = argc > 3 && std::string(argv[3]) == "--force";

    std::ifstream in(db_path);
    if (!in) {
        std::fprintf(stderr, "soundgen: cannot open %s\n", db_path.string().c_str());
        return 1;
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
    nlohmann::json db = nlohmann::json::parse(in, nullptr, false);
    if (db.is_discarded() || !db.is_object()) {
        std::fprintf(stderr, "soundgen: %s is not a JSON object\n", db_path.string().c_str());
        return 1;
    }

    // Bad entries are counted and passed over, so the good ones are still made; the count turns
    // the exit code to 1 at the end.
    int errors = 0;
    std::vector<Job> jobs;
    for (auto it = db.begin(); it != db.end(); ++it) {
        const auto& e = it.value();
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string() || !e.contains("path")) {
            std::fprintf(stderr, "soundgen: entry \"%s\" needs \"type\" and \"path\"\n", it.key().c_str());
            ++errors;
            continue;
        }
        // Comes after the check above, so a music entry without a path still counts as an error.
        if (is_music_type(e["type"].get<std::string>())) continue;
        std::vector<std::string> paths;
        if (e["path"].is_string()) {
            paths.push_back(e["path"].get<std::string>());
        } else if (e["path"].is_array()) {
            for (const auto& p : e["path"])
                if (p.is_string()) paths.push_back(p.get<std::string>());
        }
        if (paths.empty()) {
            std::fprintf(stderr, "soundgen: entry \"%s\" has no usable path\n", it.key().c_str());
            ++errors;
            continue;
        }
        // Numbered after non-strings were dropped: ["a.ogg", 5, "b.ogg"] gives variants 0 and 1.
        for (size_t i = 0; i < paths.size(); ++i)
            jobs.push_back({it.key(), int(i), paths[i], out_dir / paths[i]});
    }

    // The program itself counts as an input, so a rebuilt generator renders its sounds anew.
    const auto newest_input = std::max(mtime_or_min(db_path), mtime_or_min(self_path(argv[0])));
    std::vector<Job> todo;
    size_t skipped = 0;
    for (auto& j : jobs) {
        const std::string ext = ext_of(j.rel);
        if (ext != ".wav" && ext != ".ogg") {
            std::fprintf(stderr, "soundgen: \"%s\": %s is neither .wav nor .ogg\n", j.title.c_str(), j.rel.c_str());
            ++errors;
            continue;
        }
        std::error_code ec;
        // Strictly newer: a file with the same time stamp as an input is made again, since coarse
        // clocks cannot tell which came first.
        if (!force && fs::exists(j.out, ec) && fs::last_write_time(j.out, ec) > newest_input) {
            ++skipped;
            continue;
        }
        todo.push_back(j);
    }

    std::mutex report;
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    auto worker = [&]() {
        for (size_t k; (k = next.fetch_add(1)) < todo.size();) {
            const Job& j = todo[k];
            bool known = true;
            Mono m = make_effect(j.title, j.variant, &known);
            std::string error;
            bool ok = ext_of(j.rel) == ".ogg" ? write_ogg(j.out.string(), m, 0.3f, &error)
                                              : write_wav(j.out.string(), m, &error);
            // Taken only after rendering and writing, so the slow work runs in parallel and just
            // the messages wait for each other.
            std::lock_guard<std::mutex> lock(report);
            if (!known) std::printf("soundgen: no recipe for \"%s\", made one from its name\n", j.title.c_str());
            if (!ok) {
                std::fprintf(stderr, "soundgen: %s\n", error.c_str());
                ++failed;
            }
        }
    };
    // hardware_concurrency() may return 0, hence the lower bound of 1. Three jobs on eight cores
    // start three threads; with no jobs the loop below starts none.
    const unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(todo.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads && !todo.empty(); ++t) pool.emplace_back(worker);
    // All workers must be done before `failed` is read for the summary and the exit code.
    for (auto& t : pool) t.join();

    std::printf("soundgen: %zu written, %zu up to date\n", todo.size() - size_t(failed.load()),
                skipped);
    return errors + failed.load() ? 1 : 0;
}
