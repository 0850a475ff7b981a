/*
 * Parses the command line, then starts and runs the app; the exit code is 2 for bad arguments, 0
 * for help, 1 for a failed start, otherwise what run returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "game/app/App.h"

int main(int argc, char** argv) {
    miravel::AppOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), &error)) {
        std::fprintf(stderr, "miravel: %s\n%s", error.c_str(), miravel::AppOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(miravel::AppOptions::usage(), stdout);
        return 0;
    }
    miravel::App app(options);
    if (!app.start()) return 1;
    return app.run();
}
