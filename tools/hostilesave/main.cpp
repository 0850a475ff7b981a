// Writes one of the big hostile saves into a user folder, sealed with the build's password, for
// scripts/measure-hostile-saves.sh: `miravel_hostilesave frogs|array|late <count|MB|0> <user folder>`
// (late: a late game's save as the game writes it).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/io/FileOps.h"
#include "game/core/GameState.h"
#include "tests/game/HostileSaves.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: miravel_hostilesave frogs|array|late <count|MB|0> <user folder>\n");
        return 2;
    }
    const std::string kind = argv[1];
    const size_t n = std::strtoull(argv[2], nullptr, 10);
    const std::string user = argv[3];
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
