// The placement test's grid half: every grid point of an object checked against its
// grid. With 1,000 placed objects tested in one physics frame the goal is under 0.2 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/zones/GridSystem.h"

using miravel::GridSystem;
using miravel::Vector2;

namespace {

// A pond's nine points: a 3 x 3 block of cell centres around the object's origin.
std::vector<Vector2> pond_points() {
    std::vector<Vector2> pts;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) pts.push_back(GridSystem::orthoTOdim({60.0 * i + 30, 60.0 * j + 30}) - Vector2(0, 22));
    return pts;
}

// Objects spread over the grid and a little past its edges, so both answers come up.
std::vector<Vector2> object_positions(const GridSystem& grid, int count) {
    std::vector<Vector2> out;
    for (int k = 0; k < count; ++k) {
        const double u = -120.0 + (k * 37 % (grid.gridx * 60 + 240));
        const double v = -120.0 + (k * 53 % (grid.gridy * 60 + 240));
        out.push_back(grid.get_position() + GridSystem::orthoTOdim({u, v}));
    }
    return out;
}

// The Billabong's largest grid.
void setup(GridSystem& grid) {
    grid.gridx = 22;
    grid.gridy = 12;
    grid.set_position({1560, 1692});
}

void BM_CheckzoneOneObject(benchmark::State& state) {
    GridSystem grid;
    setup(grid);
    const auto pts = pond_points();
    const Vector2 at = grid.get_position() + GridSystem::orthoTOdim({600, 300});
    for (auto _ : state) benchmark::DoNotOptimize(grid.checkzone(at, pts, true));
}
BENCHMARK(BM_CheckzoneOneObject);

void BM_CheckzoneThousandObjects(benchmark::State& state) {
    GridSystem grid;
    setup(grid);
    const auto pts = pond_points();
    const auto positions = object_positions(grid, 1000);
    for (auto _ : state) {
        int inside = 0;
        for (size_t i = 0; i < positions.size(); ++i) inside += grid.checkzone(positions[i], pts, i % 2 == 0);
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_CheckzoneThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
