/*
 * Lays already rendered PNGs out on an isometric cell grid and writes the scene as one image. A
 * first pass loads the pictures and works out grid positions, which fix the canvas size; a second
 * sorts them by depth and paints one frame of each. The PNGs are read from disk, so they must be
 * written beforehand.
 */
#include "tools/artgen/Preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace mv::artgen {

namespace fs = std::filesystem;

namespace {

struct Placed {
    const Job* job;
    cairo_surface_t* surface;
    double x, y;  // where the footprint's bottom vertex lands
};

}  // namespace

bool write_zone_preview(const std::vector<Job>& jobs, const std::string& res_dir, const std::string& path,
                        int frame, std::string* error) {
    // Blocks of cells, one per picture, laid in rows along the first grid axis.
    const int per_row = 8;
    const double cw = 60, ch = 21;  // half a cell
    std::vector<Placed> items;
    int block = 1;
    // Block side is the largest footprint side plus one, leaving a free cell between neighbours: a
    // 3 x 2 footprint gives 4.
    for (const auto& j : jobs)
        if (j.footprint.size() == 2 && j.anchor.size() == 2)
            block = std::max(block, int(std::max(j.footprint[0], j.footprint[1])) + 1);
    int n = 0;
    for (const auto& j : jobs) {
        if (j.footprint.size() != 2 || j.anchor.size() != 2 || j.out.find("_mask") != std::string::npos) continue;
        cairo_surface_t* s = cairo_image_surface_create_from_png((fs::path(res_dir) / j.out).c_str());
        // Cairo returns a surface object even when loading fails, so it still has to be destroyed.
        // Skipping before n grows leaves no gap in the layout.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            continue;
        }
        const int col = n % per_row, row = n / per_row;
        ++n;
        // Top corner of the block's first cell, in cells along each axis.
        const double u = col * block, v = row * block;
        const double a = j.footprint[0], b = j.footprint[1];
        const double tx = (u - v) * cw, ty = (u + v) * ch;
        // The bottom vertex lies a and b cells further along the axes. With block 4, a 3 x 2
        // picture in column 1, row 0 gets 240 + 60 = 300 and 84 + 105 = 189.
        items.push_back({&j, s, tx + (a - b) * cw, ty + (a + b) * ch});
    }
    const int rows = (n + per_row - 1) / per_row;
    const double cells_u = per_row * block, cells_v = std::max(rows, 1) * block;
    const double width = (cells_u + cells_v) * cw + 80, height = (cells_u + cells_v) * ch + 260;
    // The second axis runs to the left, so the origin moves right by its full extent plus a 40
    // pixel margin.
    const double ox = cells_v * cw + 40, oy = 200;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.55, 0.71, 0.40);
    cairo_paint(cr);
    cairo_surface_t* cell = cairo_image_surface_create_from_png((fs::path(res_dir) / "Wetlands/gridcell.png").c_str());
    if (cairo_surface_status(cell) == CAIRO_STATUS_SUCCESS) {
        for (int i = 0; i < int(cells_u); ++i)
            for (int k = 0; k < int(cells_v); ++k) {
                cairo_set_source_surface(cr, cell, ox + (i - k) * cw - 60, oy + (i + k) * ch);
                cairo_paint_with_alpha(cr, 0.35);
            }
    }
    cairo_surface_destroy(cell);
    std::stable_sort(items.begin(), items.end(), [](const Placed& p, const Placed& q) { return p.y < q.y; });
    for (const auto& it : items) {
        const int frames = int(it.job->svgs.size());
        const int f = std::clamp(frame, 0, frames - 1);
        const double fw = it.job->frame_w, fh = it.job->frame_h;
        const double x = ox + it.x - it.job->anchor[0], y = oy + it.y - it.job->anchor[1];
        cairo_save(cr);
        cairo_rectangle(cr, x, y, fw, fh);
        cairo_clip(cr);
        // Shifting the strip left by f frames brings frame f under the clip; without the clip its
        // neighbours would show too.
        cairo_set_source_surface(cr, it.surface, x - f * fw, y);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(it.surface);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    if (!ok) *error = "cannot write " + path;
    return ok;
}

}  // namespace mv::artgen
