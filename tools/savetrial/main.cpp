// Kill trial of the save: a writer process saves a late-game-sized state over and over and is
// killed (SIGKILL) at a random moment; then a fresh process starts as the game would, loads the
// save (or its backup) and saves once. Counts the saves lost, the kills that left no file or no
// backup, and the temporary files left after the next start.
// Not part of the test run: `miravel_savetrial [kills] [user folder]`.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Console.h"
#include "engine/core/SceneTree.h"
#include "engine/io/FileOps.h"
#include "engine/io/Files.h"
#include "game/core/GameState.h"
#include "game/app/Singletons.h"

using namespace miravel;

namespace {

// About 1 MB encoded: a late game's zones full of objects with their records.
void fill_late_game(GameState& gs) {
    for (Array* zone : {&gs.wetlandobj, &gs.billabongobj, &gs.mangroveobj}) {
        zone->clear();
        for (int i = 0; i < 1600; ++i) {
            Dictionary data{{"state", i % 4}, {"harvesttimer", 120 + i}, {"grown", i % 2 == 0},
                            {"mask1", "a0c4ff"}, {"notes", std::string(48, static_cast<char>('a' + i % 26))}};
            zone->push_back(Dictionary{{"type", "pond" + std::to_string(i % 5)},
                                       {"position", mv::Vector2(i * 3.5, i * -1.25)},
                                       {"ID", "Z" + std::to_string(i)},
                                       {"objdata", data}});
        }
    }
}

// `report`: the writer's pipe, one byte once the state is built and one after each save.
int run_game(const std::string& user, bool writer, int64_t money, int report = -1) {
    mv::Files::set_user_dir(user);
    mv::Files::set_res_dir(MIRAVEL_RES_DIR);
    mv::ConsoleCapture quiet;
    mv::SceneTree tree;
    Singletons::install(tree);
    GameState& gs = gamestate();
    int rc = 0;
    if (writer) {
        fill_late_game(gs);
        const char tick = 1;
        if (::write(report, &tick, 1) != 1) return 3;
        for (int64_t n = money;; ++n) {  // until killed
            gs.money = n;
            gs.savegame(false, true);
            if (::write(report, &tick, 1) != 1) return 3;
        }
    } else {
        // The next start: load what is there, then the first save of the session.
        if (!gs.loadgame()) rc = 1;
        else if (gs.wetlandobj.size() != 1600) rc = 2;
        gs.savegame(false, true);
    }
    Singletons::uninstall();
    return rc;
}

int count_temporaries(const std::string& dir) {
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (mv::is_temporary_of(e.path().filename().string(), "savedgame.save")) {
            if (std::getenv("SAVETRIAL_VERBOSE")) std::fprintf(stderr, "left: %s\n", e.path().c_str());
            ++n;
        }
    return n;
}

int wait_for(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    std::string user = argc > 2 ? argv[2] : "";
    if (user.empty()) {
        char tmpl[] = "/tmp/miravel-killtrial-XXXXXX";
        if (!::mkdtemp(tmpl)) return 1;
        user = tmpl;
    }
    const std::string saves = user + "/SAVES";
    // Two complete saves first, so there is always a file and a backup that must survive.
    for (int i = 0; i < 2; ++i) {
        if (pid_t p = fork(); p == 0) _exit(run_game(user, false, 0));
        else wait_for(p);
    }

    std::mt19937 rng(20260101);
    int lost = 0, missing = 0, left_after_kill = 0, left_after_start = 0, max_size = 0, saves_done = 0;
    double writing_ms = 0;
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        pid_t writer = fork();
        if (writer == 0) {
            ::close(fds[0]);
            _exit(run_game(user, true, 1000 * k, fds[1]));
        }
        ::close(fds[1]);
        char buf[4096];
        if (::read(fds[0], buf, 1) != 1) return 1;  // the state is built: saves start now
        auto t0 = std::chrono::steady_clock::now();
        usleep(std::uniform_int_distribution<int>(0, 60000)(rng));
        kill(writer, SIGKILL);
        writing_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        wait_for(writer);
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) saves_done += static_cast<int>(n);
        ::close(fds[0]);
        if (std::getenv("SAVETRIAL_VERBOSE")) std::fprintf(stderr, "-- after kill %d\n", k);
        left_after_kill += count_temporaries(saves);
        // A file and a backup at every instant, whatever moment the kill hit.
        if (!std::filesystem::is_regular_file(saves + "/savedgame.save") ||
            !std::filesystem::is_regular_file(saves + "/savedgame.save.bak"))
            ++missing;

        pid_t start = fork();
        if (start == 0) _exit(run_game(user, false, 0));
        int rc = wait_for(start);
        if (rc != 0) {
            ++lost;
            std::fprintf(stderr, "kill %d: the next start could not load (%d)\n", k, rc);
        }
        if (std::getenv("SAVETRIAL_VERBOSE")) std::fprintf(stderr, "-- after start %d (rc %d)\n", k, rc);
        left_after_start += count_temporaries(saves);
        std::error_code ec;
        max_size = std::max<int>(max_size, static_cast<int>(std::filesystem::file_size(saves + "/savedgame.save", ec)));
    }
    std::printf("kills %d, saves lost %d, kills leaving no file or no backup %d, temporary files left after a "
                "kill %d, after the next start %d, save size %d bytes, %.1f ms per save\n",
                kills, lost, missing, left_after_kill, left_after_start, max_size,
                saves_done ? writing_ms / (saves_done + 0.5 * kills) : 0.0);
    if (argc <= 2) std::filesystem::remove_all(user);
    return lost == 0 && missing == 0 && left_after_start == 0 ? 0 : 1;
}
