#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "game/app/App.h"

int main(int argc, char** argv) {
    miravel::AppOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv + 1, argv + argc), &error)) {
        std::fprintf(stderr, "miravel: %s\nusage: miravel [--headless] [--frames N] [--res DIR] [--user DIR] "
                             "[--screenshot FILE] [--zone home|billabong|mangrove] [--size WxH]\n", error.c_str());
        return 2;
    }
    miravel::App app(options);
    if (!app.start()) return 1;
    return app.run();
}
