// miravel_artgen: rasterises the SVG sources under art/ into the resource folder.
//
//   miravel_artgen ART_DIR OUT_RES_DIR [--force] [--only TEXT] [-j N] [--dump DIR]
//                  [--sheet PNG [--zoom 0.5,1,2]] [--zone PNG [--stage N]]
//
// Every art/**/manifest.json lists outputs (see art/README.md). A picture is rendered again
// only when its expanded SVG differs from the one it was last rendered from (stamps kept in
// OUT_RES_DIR/.artgen-stamps.json). A broken source prints one line and the run fails.
// OUT_RES_DIR/artindex.json lists every picture's frames, frame size, anchor and footprint.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/artgen/Manifest.h"
#include "tools/artgen/Preview.h"
#include "tools/artgen/Raster.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace mv::artgen;

namespace {

// Bump when the rasteriser itself draws differently, so every picture is made again.
constexpr const char* kRenderVersion = "artgen-1";

// Two jobs with the same string must draw the same picture, so what changes the pixels has to be
// fed in here. Anchor, footprint and note are left out on purpose: they go only to artindex.json,
// which is rebuilt without rendering.
std::string hash_of(const Job& j) {
    unsigned long long h = 1469598103934665603ull;
    auto feed = [&](const std::string& s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        // Closes each string with a byte that does not occur in UTF-8 text, so frames "ab","c" and
        // "a","bc" hash differently.
        h = (h ^ 0xff) * 1099511628211ull;
    };
    feed(kRenderVersion);
    // A 64 by 32 job with an empty post and 4 columns feeds "64x32/4"; with no columns the slash
    // part is missing.
    feed(std::to_string(j.frame_w) + "x" + std::to_string(j.frame_h) + j.post + (j.columns > 0 ? "/" + std::to_string(j.columns) : ""));
    for (const auto& s : j.svgs) feed(s);
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", h);
    return buf;
}

// A missing file, text that does not parse and a top level that is not an object all give an empty
// object. For the stamps this means that nothing counts as fresh and the pictures are rendered
// again.
json read_json(const fs::path& p) {
    std::ifstream in(p);
    if (!in) return json::object();
    // With exceptions turned off, bad text gives a discarded value, which fails the is_object test
    // below.
    json j = json::parse(in, nullptr, false);
    return j.is_object() ? j : json::object();
}

// Writes only when the text changed, so readers' time stamps stay meaningful.
bool write_if_changed(const fs::path& p, const std::string& text) {
    // Both sides are handled in binary, so the comparison sees the exact bytes that would be
    // written.
    std::ifstream in(p, std::ios::binary);
    if (in) {
        std::ostringstream ss;
        ss << in.rdbuf();
        if (ss.str() == text) return true;
    }
    std::error_code ec;
    // An error here is not looked at by itself: if the folder is still missing, the open below
    // fails and the result is false.
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// "0.5,1,2"; parts that are not positive numbers are skipped.
std::vector<double> parse_zooms(const std::string& s) {
    std::vector<double> z;
    std::stringstream ss(s);
    for (std::string part; std::getline(ss, part, ',');) {
        char* end = nullptr;
        const double v = std::strtod(part.c_str(), &end);
        // The first test drops parts where strtod read no number, the others keep the zoom above 0
        // and at most 8. "0.5,abc,9,2" gives 0.5 and 2; if nothing is left, the single zoom 1 is
        // used.
        if (end != part.c_str() && v > 0 && v <= 8) z.push_back(v);
    }
    return z.empty() ? std::vector<double>{1.0} : z;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ART_DIR OUT_RES_DIR [--force] [--only TEXT] [-j N] [--dump DIR] [--sheet PNG [--zoom 0.5,1,2]] [--zone PNG [--stage N]]\n",
                     argv[0]);
        return 2;
    }
    const fs::path art_dir = argv[1];
    const fs::path out_dir = argv[2];
    bool force = false;
    std::string only, sheet, dump, zone;
    int stage = 2;
    std::vector<double> zooms{1.0};
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. A
    // 16-core machine gets 6 threads; -j replaces the number without that upper limit.
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 6u));
    // Options with a value match only if another argument follows, so a trailing "--only" ends in
    // the unknown-argument branch and the run stops with 2.
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--force") force = true;
        else if (a == "--only" && i + 1 < argc) only = argv[++i];
        else if (a == "--sheet" && i + 1 < argc) sheet = argv[++i];
        else if (a == "--zoom" && i + 1 < argc) zooms = parse_zooms(argv[++i]);
        else if (a == "--dump" && i + 1 < argc) dump = argv[++i];
        else if (a == "--zone" && i + 1 < argc) zone = argv[++i];
        else if (a == "--stage" && i + 1 < argc) stage = std::atoi(argv[++i]);
        else if (a == "-j" && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "artgen: unknown argument %s\n", a.c_str());
            return 2;
        }
    }

    // Collects problems from manifests, rendering and previews. They do not stop the run: the
    // other pictures are still made, and the exit code becomes 1 at the end.
    std::vector<std::string> errors;
    Params palette;
    std::string perr;
    // Unlike later errors this one ends the run at once, because the manifests are all loaded with
    // the palette.
    if (!load_palette((art_dir / "palette.json").string(), &palette, &perr)) {
        std::fprintf(stderr, "artgen: %s\n", perr.c_str());
        return 1;
    }
    std::vector<fs::path> manifests;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(art_dir, ec), end; it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().filename() == "manifest.json") manifests.push_back(it->path());
    // Directory iteration has no fixed order. Sorting gives the jobs, and with them the sheet and
    // the messages from loading, the same order on each run.
    std::sort(manifests.begin(), manifests.end());

    std::vector<Job> jobs;
    for (const auto& m : manifests) {
        auto part = load_manifest(art_dir.string(), m.string(), palette, &errors);
        for (auto& j : part) jobs.push_back(std::move(j));
    }
    {
        // Runs before the --only filter, so a clash is reported even when the filter would hide
        // it. Sorting brings equal names together; a name used three times gives two messages.
        std::vector<std::string> seen;
        for (const auto& j : jobs) seen.push_back(j.out);
        std::sort(seen.begin(), seen.end());
        for (size_t i = 1; i < seen.size(); ++i)
            if (seen[i] == seen[i - 1]) errors.push_back("two outputs write " + seen[i]);
    }
    // A plain, case-sensitive substring test on the output path. The shortened list is what dump,
    // sheet and zone get to see as well.
    if (!only.empty())
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [&](const Job& j) { return j.out.find(only) == std::string::npos; }),
                   jobs.end());

    // Expanded sources, for reading what librsvg was given.
    if (!dump.empty()) {
        // Frame 0 of "ui/a.png" becomes "ui/a.png.0.svg" under the dump folder, with subfolders
        // made as needed.
        for (const auto& j : jobs)
            for (size_t f = 0; f < j.svgs.size(); ++f)
                write_if_changed(fs::path(dump) / (j.out + "." + std::to_string(f) + ".svg"), j.svgs[f]);
    }

    const fs::path stamp_path = out_dir / ".artgen-stamps.json";
    json stamps = read_json(stamp_path);
    // Holds indices into jobs, as do hashes and done by position, so jobs must not be reordered or
    // resized from here on.
    std::vector<size_t> todo;
    std::vector<std::string> hashes(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Computed even with --force, since the new stamp is taken from it after rendering.
        hashes[i] = hash_of(jobs[i]);
        // A matching stamp is not enough: a picture deleted from the output folder has to be made
        // again too.
        const bool fresh = fs::exists(out_dir / jobs[i].out, ec) && stamps.value(jobs[i].out, std::string()) == hashes[i];
        if (force || !fresh) todo.push_back(i);
    }

    std::mutex lock;
    std::atomic<size_t> next{0};
    std::vector<char> done(jobs.size(), 0);
    auto worker = [&]() {
        for (size_t k; (k = next.fetch_add(1)) < todo.size();) {
            const Job& j = jobs[todo[k]];
            std::string error;
            // Rendering happens outside the lock so that the threads really run side by side; the
            // lock covers only done and errors.
            const bool ok = render_job(j, (out_dir / j.out).string(), &error);
            std::lock_guard<std::mutex> g(lock);
            if (ok) done[todo[k]] = 1;
            else errors.push_back(j.source + ": " + error);
        }
    };
    std::vector<std::thread> pool;
    // Starts no more threads than there are pictures to make, and none when all are up to date.
    for (unsigned t = 0; t < threads && t < todo.size(); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();

    size_t written = 0;
    // Only a finished picture gets a new stamp. A changed source that failed keeps its old stamp
    // or none, so the next run tries it again. Stamps of jobs filtered out by --only stay as they
    // were read.
    for (size_t i = 0; i < jobs.size(); ++i)
        if (done[i]) {
            stamps[jobs[i].out] = hashes[i];
            ++written;
        }
    write_if_changed(stamp_path, stamps.dump(1));

    // With --only the job list is partial, and writing the index from it would drop the other
    // pictures.
    if (only.empty()) {
        json index = json::object();
        for (const auto& j : jobs) {
            // Failed jobs are listed too, as the entry comes from the manifest and not from the
            // rendered file. Optional keys appear only when they are set.
            json e = {{"frames", j.svgs.size()}, {"frame_size", {j.frame_w, j.frame_h}}};
            if (!j.anchor.empty()) e["anchor"] = j.anchor;
            if (!j.footprint.empty()) e["footprint"] = j.footprint;
            if (!j.note.empty()) e["note"] = j.note;
            if (!j.post.empty()) e["kind"] = j.post;
            if (j.columns > 0) e["columns"] = j.columns;
            if (j.blank_ok) e["blank_ok"] = true;
            index[j.out] = e;
        }
        write_if_changed(out_dir / "artindex.json", index.dump(1) + "\n");
    }

    if (!sheet.empty()) {
        std::string error;
        if (!write_sheet(jobs, out_dir.string(), sheet, zooms, &error)) errors.push_back(error);
    }

    if (!zone.empty()) {
        std::string error;
        if (!write_zone_preview(jobs, out_dir.string(), zone, stage, &error)) errors.push_back(error);
    }

    for (const auto& e : errors) std::fprintf(stderr, "artgen: %s\n", e.c_str());
    // Failures are in neither number: of 10 jobs with 3 to do and one broken, it prints 2 written,
    // 7 up to date and FAILED.
    std::printf("artgen: %zu pictures written, %zu up to date%s\n", written, jobs.size() - todo.size(),
                errors.empty() ? "" : ", FAILED");
    return errors.empty() ? 0 : 1;
}
