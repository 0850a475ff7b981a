// Writes one of the big hostile saves into a user folder, sealed with the build's password, for
// scripts/measure-hostile-saves.sh: `miravel_hostilesave frogs|array|late <count|MB|0> <user folder>`
// (late: a late game's save as the game writes it), and `miravel_hostilesave load 0 <user folder>`
// loads what is there as the start does, printing the time and how much the peak memory grew.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/FileOps.h"
#include "engine/io/Files.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"
#include "tests/game/HostileSaves.h"

namespace {

long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

int load(const std::string& user) {
    mv::Files::set_user_dir(user);
    mv::Files::set_res_dir(MIRAVEL_RES_DIR);
    mv::SceneTree tree;
    miravel::Singletons::install(tree);
    const long before = peak_kb();
    const auto t0 = std::chrono::steady_clock::now();
    bool loaded;
    {
        mv::ConsoleCapture quiet;
        loaded = miravel::gamestate().loadgame();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("load %s: %.1f ms, peak grew %.1f MB\n", loaded ? "ok" : "refused", ms, (peak_kb() - before) / 1024.0);
    miravel::Singletons::uninstall();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: miravel_hostilesave frogs|array|late|load <count|MB|0> <user folder>\n");
        return 2;
    }
    const std::string kind = argv[1];
    const size_t n = std::strtoull(argv[2], nullptr, 10);
    const std::string user = argv[3];
    if (kind == "load") return load(user);
    miravel::GameState gs;  // for the build's password
    std::vector<uint8_t> plain;
    if (kind == "late") {
        miravel::hostile::fill_late_game(gs);
        plain = mv::encode_value(mv::Variant(gs.build_savedata()));
    } else if (kind == "frogs") plain = miravel::hostile::many_frogs_save(n);
    else if (kind == "array") plain = miravel::hostile::long_array_save(n << 20);
    else return 2;
    if (!mv::make_dirs_abs(user + "/SAVES")) return 1;
    // Sealed whatever its size: the game must refuse what is too big itself.
    const std::vector<uint8_t> sealed = miravel::hostile::seal_any_size(plain, gs.save_password);
    std::ofstream(user + "/SAVES/" + gs.savefile, std::ios::binary)
        .write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
    std::printf("%s: %zu bytes\n", kind.c_str(), plain.size());
    return 0;
}
