/*
 * Renders each run of a layout with SDL_ttf and merges its coverage into one white image whose
 * alpha carries the glyph shapes. Positions come from the finished layout, so showing fewer
 * characters changes neither the image size nor the place of those already visible.
 */
#include "engine/text/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/text/Utf8.h"

namespace mv {

namespace {

// Glyphs of neighbouring runs may overlap by a pixel; keeping the stronger coverage
// avoids the seams a plain copy would cut.
void merge_alpha(Image& dst, SDL_Surface* src, int dx, int dy) {
    if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
    const int bpp = src->format->BytesPerPixel;
    const bool argb = src->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int y = 0; y < src->h; ++y) {
        const int ty = dy + y;
        // Glyph pixels outside the image are clipped, row by row here and by column below.
        if (ty < 0 || ty >= dst.height()) continue;
        const auto* row = static_cast<const uint8_t*>(src->pixels) + static_cast<ptrdiff_t>(y) * src->pitch;
        uint8_t* out = dst.data() + static_cast<ptrdiff_t>(ty) * dst.pitch();
        for (int x = 0; x < src->w; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dst.width()) continue;
            uint32_t px = 0;
            std::memcpy(&px, row + x * bpp, static_cast<size_t>(std::min(bpp, 4)));
            // ARGB8888 keeps alpha in the top byte of the pixel value, which spares a format
            // lookup per pixel; other formats go through SDL_GetRGBA.
            uint8_t a = static_cast<uint8_t>(px >> 24);
            if (!argb) {
                uint8_t r = 0, g = 0, b = 0;
                SDL_GetRGBA(px, src->format, &r, &g, &b, &a);
            }
            uint8_t* o = out + tx * 4;
            // Only alpha is written, since the image is already white. Coverage 120 over a stored
            // 200 leaves 200.
            if (a > o[3]) o[3] = a;
        }
    }
    if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
}

}  // namespace

Image rasterize_text(const TextLayout& layout, uint32_t visible_chars) {
    if (layout.width <= 0 || layout.height <= 0) return Image();
    Image img(layout.width, layout.height, Color(1, 1, 1, 0));
    Fonts& fonts = Fonts::get();
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        for (const TextRun& run : line.runs) {
            if (run.box >= 0 || run.text.empty() || run.first_char >= visible_chars) continue;
            TTF_Font* font = fonts.font(layout.style.weight, static_cast<size_t>(run.font), layout.style.size);
            if (!font) continue;
            std::string shown;
            const std::string* text = &run.text;
            // The limit falls inside this run: with first_char 5, 10 characters and 8 visible, its
            // first 3 are drawn. Each item in a run is one code point, which is also what
            // utf8_prefix counts.
            if (run.first_char + run.chars > visible_chars) {
                shown = std::string(utf8_prefix(run.text, visible_chars - run.first_char));
                if (shown.empty()) continue;
                text = &shown;
            }
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, text->c_str(), white);
            if (!s) continue;
            // Puts every font on a common baseline. With the line top at 40, a layout ascent of 15
            // and a font ascent of 12, the surface starts at 43.
            const int y = layout.line_top(li) + layout.metrics.ascent - TTF_FontAscent(font);
            merge_alpha(img, s, line.x + run.x, y);
            SDL_FreeSurface(s);
        }
    }
    return img;
}

}  // namespace mv
