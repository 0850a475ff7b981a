/*
 * Turns expanded SVG frames into PNG files and lays finished PNGs out on a contact sheet.
 * render_job draws the frames into one surface, optionally converts it with to_mask, then writes a
 * temporary file and renames it. write_sheet works from the files on disk, so it shows what
 * earlier render_job calls left there. It places the pictures first and paints them afterwards,
 * because the sheet's height is known only once the layout is done.
 */
#include "tools/artgen/Raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace mv::artgen {

namespace fs = std::filesystem;

namespace {

// White layer whose alpha is the picture's coverage times its lightness, so a tint drawn with
// it keeps the shading. Cairo pixels are premultiplied ARGB in native order.
void to_mask(cairo_surface_t* surface) {
    // Direct pixel access needs pending drawing flushed first and the surface marked dirty
    // afterwards, or cairo may work with stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        // Stride is in bytes and may exceed w * 4, so the row address is computed before the cast
        // to 32-bit pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            const double a = (p >> 24) / 255.0;
            // Clear pixels are already right for a mask, and skipping them avoids dividing by zero
            // below.
            if (a <= 0) continue;
            // Dividing by alpha undoes the premultiplication, so lightness is judged on the real
            // colour and coverage is not counted twice.
            const double r = ((p >> 16) & 255) / 255.0 / a, g = ((p >> 8) & 255) / 255.0 / a, b = (p & 255) / 255.0 / a;
            const double light = std::clamp(0.299 * r + 0.587 * g + 0.114 * b, 0.0, 1.0);
            const uint32_t v = uint32_t(std::lround(a * light * 255));
            // Premultiplied white has colour bytes equal to its alpha. A half-covered mid grey
            // 0x80404040 has lightness 0.5, so v is 64 and the pixel becomes 0x40404040.
            row[x] = (v << 24) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace

bool render_job(const Job& job, const std::string& out_path, std::string* error) {
    const int frames = int(job.svgs.size());
    // Wrapping applies only when columns is below the frame count: 10 frames with columns 4 make 3
    // rows, the last two tiles staying clear. With columns 0, or 10 and more, they form one row.
    const int cols = job.columns > 0 && job.columns < frames ? job.columns : frames;
    const int rows = (frames + cols - 1) / cols;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.frame_w * cols, job.frame_h * rows);
    cairo_t* cr = cairo_create(surface);
    bool ok = true;
    for (int f = 0; f < frames && ok; ++f) {
        GError* err = nullptr;
        const std::string& svg = job.svgs[f];
        RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
        if (h) {
            // The viewport is the frame's tile, into which librsvg fits the document. With 4
            // columns, frame 5 goes to column 1, row 1.
            RsvgRectangle viewport{double(job.frame_w * (f % cols)), double(job.frame_h * (f / cols)),
                                    double(job.frame_w), double(job.frame_h)};
            if (!rsvg_handle_render_document(h, cr, &viewport, &err)) ok = false;
            g_object_unref(h);
        } else {
            ok = false;
        }
        if (!ok) {
            *error = "frame " + std::to_string(f) + ": " + (err ? err->message : "librsvg failed");
            // The message has been copied into the string by now, so the GError can be freed.
            if (err) g_error_free(err);
        }
    }
    cairo_destroy(cr);
    if (ok && job.post == "mask") to_mask(surface);
    if (ok) {
        std::error_code ec;
        // The result in ec is not examined here; a folder that could not be made shows up as a
        // failed PNG write below.
        fs::create_directories(fs::path(out_path).parent_path(), ec);
        const std::string tmp = out_path + ".tmp";
        if (cairo_surface_write_to_png(surface, tmp.c_str()) != CAIRO_STATUS_SUCCESS) {
            *error = "cannot write " + tmp;
            ok = false;
        } else {
            // The temporary file sits beside the target, so the rename stays within one folder and
            // an existing picture is kept until the new one is complete.
            fs::rename(tmp, out_path, ec);
            if (ec) {
                *error = "cannot move " + tmp + " into place: " + ec.message();
                ok = false;
            }
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

bool write_sheet(const std::vector<Job>& jobs, const std::string& res_dir, const std::string& path,
                 const std::vector<double>& zooms, std::string* error) {
    const double width = 2400, pad = 14, label = 16;
    struct Item {
        // Held open from layout until painting, then destroyed right after its picture is drawn.
        cairo_surface_t* s;
        std::string name;
        double x, y, w, h, zoom;
    };
    std::vector<Item> items;
    double x = pad, y = pad, row_h = 0;
    for (double zoom : zooms) {
        for (const auto& j : jobs) {
            cairo_surface_t* s = cairo_image_surface_create_from_png((fs::path(res_dir) / j.out).c_str());
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(s);
                continue;
            }
            const double w = cairo_image_surface_get_width(s) * zoom, h = cairo_image_surface_get_height(s) * zoom;
            // Narrow pictures still take 150 pixels of width, which leaves room for their labels.
            const double cell_w = std::max(w, 150.0);
            if (x + cell_w > width - pad) {
                x = pad;
                // row_h holds the tallest picture of the row; the label's height is added only
                // when the row ends.
                y += row_h + label + pad;
                row_h = 0;
            }
            items.push_back({s, fs::path(j.out).stem().string(), x, y, w, h, zoom});
            x += cell_w + pad;
            row_h = std::max(row_h, h);
        }
        // Each zoom level starts on a fresh row, with a wider gap above it.
        x = pad;
        y += row_h + label + pad * 3;
        row_h = 0;
    }
    const int height = int(std::ceil(y + pad));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), std::max(height, 1));
    cairo_t* cr = cairo_create(sheet);
    // Meadow ground, like a zone, with faint grid lines so sizes can be judged.
    cairo_set_source_rgb(cr, 0.58, 0.72, 0.42);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    for (const auto& it : items) {
        cairo_save(cr);
        cairo_translate(cr, it.x, it.y);
        cairo_scale(cr, it.zoom, it.zoom);
        cairo_set_source_surface(cr, it.s, 0, 0);
        // The filter belongs to the current source pattern, so it must be set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        // Restoring drops the zoom, so labels keep the same text size at every scale.
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.23, 0.18, 0.16, 0.9);
        cairo_move_to(cr, it.x, it.y + it.h + 13);
        // Three characters of the number are kept: 0.5 gives " x0.5" and 2 gives " x2.0".
        const std::string text = it.name + (it.zoom != 1 ? " x" + std::to_string(it.zoom).substr(0, 3) : "");
        cairo_show_text(cr, text.c_str());
        cairo_surface_destroy(it.s);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) *error = "cannot write " + path;
    return ok;
}

}  // namespace mv::artgen
