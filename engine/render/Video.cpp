/*
 * Turns Ogg Theora data into RGBA pictures and back. Reading goes from the file's bytes to pages,
 * then packets, then YCbCr planes that are converted; the headers must be parsed before a decoder
 * can exist. Writing runs the other way and holds one picture back until the next arrives or the
 * file is closed, so closing is a needed last step. Each class keeps its library objects in a
 * State whose destructor releases them.
 */
#include "engine/render/Video.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Console.h"
#include "engine/io/Files.h"

namespace mv {

namespace {

uint8_t clamp8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// BT.601 studio range, as Theora's colour space expects.
void yuv_to_rgba(const th_ycbcr_buffer buf, const th_info& info, Image& out) {
    const int w = static_cast<int>(info.pic_width), h = static_cast<int>(info.pic_height);
    const int px = static_cast<int>(info.pic_x), py = static_cast<int>(info.pic_y);
    // Shifts from luma to chroma coordinates: 4:4:4 halves nothing, 4:2:2 only the width, 4:2:0
    // both.
    const int xs = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int ys = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    // A caller that passes the same image for each frame keeps its buffer while the size matches.
    if (out.width() != w || out.height() != h) out = Image(w, h);
    uint8_t* dst = out.data();
    for (int y = 0; y < h; ++y) {
        const uint8_t* yr = buf[0].data + (py + y) * buf[0].stride + px;
        // The offset is added before the shift, as chroma samples are aligned to the coded frame
        // and not to the shown picture. With pic_x = 3 and halved chroma, the first pixel takes
        // luma column 3 and chroma column 1.
        const uint8_t* ur = buf[1].data + ((py + y) >> ys) * buf[1].stride;
        const uint8_t* vr = buf[2].data + ((py + y) >> ys) * buf[2].stride;
        for (int x = 0; x < w; ++x) {
            // Fixed point with 8 fraction bits; the 128 added later rounds. Luma 235 with neutral
            // chroma gives 298 * 219 + 128 = 65390, and >> 8 makes 255; luma 16 gives 0.
            const int c = 298 * (yr[x] - 16);
            const int d = ur[(px + x) >> xs] - 128, e = vr[(px + x) >> xs] - 128;
            uint8_t* p = dst + (static_cast<size_t>(y) * w + x) * 4;
            p[0] = clamp8((c + 409 * e + 128) >> 8);
            p[1] = clamp8((c - 100 * d - 208 * e + 128) >> 8);
            p[2] = clamp8((c + 516 * d + 128) >> 8);
            p[3] = 255;
        }
    }
}

}  // namespace

// ------------------------------------------------------------------------------ decoding

struct VideoStream::State {
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    // Also tells the destructor whether `stream` was ever set up.
    bool has_stream = false;
    th_info info{};
    th_comment comment{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* dec = nullptr;
    size_t fed = 0;  // bytes of the file given to the sync layer
    bool pending = false;  // `first` holds the first picture packet, read with the headers
    ogg_packet first{};
    // Owns the bytes that first.packet points to.
    std::vector<uint8_t> first_data;

    State() {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~State() {
        // start() can give up halfway, so the decoder and setup data may still be null here.
        if (dec) th_decode_free(dec);
        if (setup) th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (has_stream) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
};

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
VideoStream::VideoStream() = default;
VideoStream::~VideoStream() = default;

std::unique_ptr<VideoStream> VideoStream::open_file(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        print_line("video: cannot open \"" + Files::printable(path) + "\"");
        return nullptr;
    }
    // The whole file is held in memory, which lets rewind() start over without opening it again.
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return open_memory(std::move(bytes), path);
}

std::unique_ptr<VideoStream> VideoStream::open_res(const std::string& res_path) {
    if (!Files::res_exists(res_path)) {
        print_line("video: no \"" + Files::printable(res_path) + "\" in the resources");
        return nullptr;
    }
    return open_file(Files::res_path(res_path));
}

std::unique_ptr<VideoStream> VideoStream::open_memory(std::vector<uint8_t> bytes, const std::string& name) {
    std::unique_ptr<VideoStream> v(new VideoStream());
    // Must come before start(), which pulls its data from bytes_ through feed().
    v->bytes_ = std::move(bytes);
    v->name_ = name;
    if (!v->start()) {
        print_line("video: \"" + Files::printable(name) + "\" holds no Theora video that can be read");
        return nullptr;
    }
    return v;
}

// Reads the three headers of the first Theora stream; the packet after them is kept.
bool VideoStream::start() {
    // A new State discards the old decoder and read position, so the same code serves opening and
    // rewinding.
    s_ = std::make_unique<State>();
    frames_ = 0;
    ogg_packet op;
    // Find the stream: the first beginning page whose first packet is a Theora header.
    while (!s_->has_stream) {
        ogg_page page;
        if (ogg_sync_pageout(&s_->sync, &page) != 1) {
            if (!feed()) return false;
            continue;
        }
        if (!ogg_page_bos(&page)) continue;
        // The page is tried in a stream of its own, so a beginning page of another codec, such as
        // an audio track, leaves s_->stream untouched.
        ogg_stream_state probe;
        ogg_stream_init(&probe, ogg_page_serialno(&page));
        ogg_stream_pagein(&probe, &page);
        if (ogg_stream_packetout(&probe, &op) == 1 &&
            th_decode_headerin(&s_->info, &s_->comment, &s_->setup, &op) > 0) {
            // A plain struct copy hands the probe's buffers to s_->stream. The probe must not be
            // cleared on this path, or both would release the same memory.
            s_->stream = probe;
            s_->has_stream = true;
        } else {
            ogg_stream_clear(&probe);
        }
    }
    bool picture = false;
    while (!picture) {
        if (!read_packet(&op)) break;  // headers alone: a video without pictures
        // Positive means another header was read, 0 means the packet is already picture data, and
        // negative is an error.
        const int r = th_decode_headerin(&s_->info, &s_->comment, &s_->setup, &op);
        if (r < 0) return false;
        picture = r == 0;
    }
    if (!s_->setup) return false;
    s_->dec = th_decode_alloc(&s_->info, s_->setup);
    if (!s_->dec || s_->info.pic_width == 0 || s_->info.pic_height == 0) return false;
    if (picture) {
        // The packet's bytes belong to the stream's buffer and are overwritten by later reads, so
        // they are copied and the packet is pointed at the copy.
        s_->first_data.assign(op.packet, op.packet + op.bytes);
        s_->first = op;
        s_->first.packet = s_->first_data.data();
        s_->pending = true;
    }
    return true;
}

// More of the file to the page reader; false at its end.
bool VideoStream::feed() {
    // Hands over at most 65536 bytes a call: 150000 bytes go in as 65536, 65536 and 18928. The
    // library lends the buffer and counts the data only once ogg_sync_wrote() is told its length.
    if (s_->fed >= bytes_.size()) return false;
    const size_t n = std::min<size_t>(65536, bytes_.size() - s_->fed);
    char* buf = ogg_sync_buffer(&s_->sync, static_cast<long>(n));
    std::memcpy(buf, bytes_.data() + s_->fed, n);
    ogg_sync_wrote(&s_->sync, static_cast<long>(n));
    s_->fed += n;
    return true;
}

// `out` is really an ogg_packet*, as the header names no Ogg types. The packet stays valid only
// until the stream is read again.
bool VideoStream::read_packet(void* out) {
    auto* op = static_cast<ogg_packet*>(out);
    for (;;) {
        const int r = ogg_stream_packetout(&s_->stream, op);
        if (r == 1) return true;
        if (r < 0) continue;  // a gap: go on with what follows
        ogg_page page;
        while (ogg_sync_pageout(&s_->sync, &page) != 1)
            if (!feed()) return false;
        // Pages of other streams in the file, such as sound, are dropped here.
        if (ogg_page_serialno(&page) == s_->stream.serialno) ogg_stream_pagein(&s_->stream, &page);
    }
}

int VideoStream::width() const { return static_cast<int>(s_->info.pic_width); }
int VideoStream::height() const { return static_cast<int>(s_->info.pic_height); }
// A header with a zero denominator falls back to 30; 30000 / 1001 gives about 29.97.
double VideoStream::fps() const {
    return s_->info.fps_denominator ? static_cast<double>(s_->info.fps_numerator) / s_->info.fps_denominator : 30.0;
}

bool VideoStream::next_frame(Image& out) {
    ogg_packet op;
    // The packet start() read past the headers goes first; skipping it would lose the opening key
    // frame, on which the following frames build.
    if (s_->pending) {
        op = s_->first;
        s_->pending = false;
    } else if (!read_packet(&op)) {
        return false;
    }
    ogg_int64_t granule = 0;
    const int r = th_decode_packetin(s_->dec, &op, &granule);
    // TH_DUPFRAME is no failure: the packet repeats the previous picture, which is converted and
    // counted again to keep the timing.
    if (r != 0 && r != TH_DUPFRAME) return false;
    // These planes point into the decoder's own memory, so they are converted before the next
    // packet is decoded.
    th_ycbcr_buffer buf;
    if (th_decode_ycbcr_out(s_->dec, buf) != 0) return false;
    yuv_to_rgba(buf, s_->info, out);
    ++frames_;
    return true;
}

// Parses the headers again from the first byte and sets the frame count back to 0.
void VideoStream::rewind() {
    if (!start()) print_line("video: \"" + Files::printable(name_) + "\" cannot be played again");
}

// ------------------------------------------------------------------------------ encoding

struct VideoWriter::State {
    std::FILE* file = nullptr;
    ogg_stream_state stream{};
    th_info info{};
    th_enc_ctx* enc = nullptr;
    std::vector<uint8_t> y, u, v;

    ~State() {
        if (enc) th_encode_free(enc);
        th_info_clear(&info);
        ogg_stream_clear(&stream);
        if (file) std::fclose(file);
    }
};

VideoWriter::VideoWriter() = default;
VideoWriter::~VideoWriter() {
    // Without this, a writer dropped unclosed would lose its held-back picture; the result of
    // closing is lost here.
    if (s_ && s_->file) close();
}

std::unique_ptr<VideoWriter> VideoWriter::create(const std::string& path, int width, int height, int fps,
                                                 int quality) {
    // Sizes must be even because chroma is stored once per 2 x 2 block.
    if (width <= 0 || height <= 0 || fps <= 0 || width % 2 || height % 2) {
        print_line("video: cannot write a " + std::to_string(width) + " x " + std::to_string(height) + " video");
        return nullptr;
    }
    std::unique_ptr<VideoWriter> w(new VideoWriter());
    w->s_ = std::make_unique<State>();
    State& s = *w->s_;
    th_info_init(&s.info);
    // Theora codes in blocks of 16, so the frame is rounded up: 1080 becomes 1088, while
    // pic_height stays 1080 and tells players what to show.
    s.info.frame_width = static_cast<ogg_uint32_t>((width + 15) & ~15);
    s.info.frame_height = static_cast<ogg_uint32_t>((height + 15) & ~15);
    s.info.pic_width = static_cast<ogg_uint32_t>(width);
    s.info.pic_height = static_cast<ogg_uint32_t>(height);
    s.info.pic_x = 0;
    s.info.pic_y = 0;
    s.info.fps_numerator = static_cast<ogg_uint32_t>(fps);
    s.info.fps_denominator = 1;
    s.info.aspect_numerator = 1;
    s.info.aspect_denominator = 1;
    s.info.colorspace = TH_CS_UNSPECIFIED;
    s.info.pixel_fmt = TH_PF_420;
    // With no target bitrate, the encoder goes by quality.
    s.info.target_bitrate = 0;
    s.info.quality = std::clamp(quality, 0, 63);
    s.enc = th_encode_alloc(&s.info);
    if (!s.enc) {
        print_line("video: the encoder refused the settings");
        return nullptr;
    }
    // Opened only after the encoder accepts the settings, since "wb" empties a file that already
    // exists.
    s.file = std::fopen(path.c_str(), "wb");
    if (!s.file) {
        print_line("video: cannot write \"" + Files::printable(path) + "\"");
        return nullptr;
    }
    // The number marks every page of this stream; readers tell streams apart by it.
    ogg_stream_init(&s.stream, 0x4d52564c);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet op;
    bool first = true;
    while (th_encode_flushheader(s.enc, &comment, &op) > 0) {
        ogg_stream_packetin(&s.stream, &op);
        if (first && !w->flush_pages(true)) break;  // the first header has a page of its own
        first = false;
    }
    th_comment_clear(&comment);
    // Pushes out the remaining headers, so picture data begins on a new page.
    if (!w->flush_pages(true)) return nullptr;
    // Luma 16 with chroma 128 is black. submit() overwrites only the picture's area, so the
    // padding up to the frame size stays black.
    s.y.assign(static_cast<size_t>(s.info.frame_width) * s.info.frame_height, 16);
    s.u.assign(s.y.size() / 4, 128);
    s.v.assign(s.y.size() / 4, 128);
    return w;
}

// With `all`, part-filled pages are forced out too; otherwise only pages the library deems full
// enough are written and the rest waits. A failed write clears ok_ for good, which makes later
// write() calls return false.
bool VideoWriter::flush_pages(bool all) {
    ogg_page page;
    while (all ? ogg_stream_flush(&s_->stream, &page) : ogg_stream_pageout(&s_->stream, &page)) {
        if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), s_->file) !=
                static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), s_->file) !=
                static_cast<size_t>(page.body_len)) {
            ok_ = false;
            return false;
        }
    }
    return true;
}

bool VideoWriter::submit(const Image& frame, bool last) {
    State& s = *s_;
    const int fw = static_cast<int>(s.info.frame_width);
    const int w = frame.width(), h = frame.height();
    const uint8_t* src = frame.data();
    // Luma per pixel, chroma per 2 x 2 block, BT.601 studio range.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = src + (static_cast<size_t>(y) * w + x) * 4;
            // Rows are fw apart, not w: a picture 1000 wide lies in a plane 1008 wide. White gives
            // (220 * 255 + 128) >> 8 = 219, plus 16 = 235.
            s.y[static_cast<size_t>(y) * fw + x] = clamp8(((66 * p[0] + 129 * p[1] + 25 * p[2] + 128) >> 8) + 16);
        }
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                // k walks the block row by row: k / 2 is the row and k % 2 the column, so k = 3 is
                // the lower right pixel.
                const uint8_t* p = src + (static_cast<size_t>(2 * y + k / 2) * w + 2 * x + k % 2) * 4;
                r += p[0];
                g += p[1];
                b += p[2];
            }
            r /= 4;
            g /= 4;
            b /= 4;
            // Each set of weights sums to 0, so any grey lands on 128, the neutral value.
            s.u[static_cast<size_t>(y) * (fw / 2) + x] = clamp8(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
            s.v[static_cast<size_t>(y) * (fw / 2) + x] = clamp8(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
        }
    th_ycbcr_buffer buf;
    buf[0] = {fw, static_cast<int>(s.info.frame_height), fw, s.y.data()};
    buf[1] = {fw / 2, static_cast<int>(s.info.frame_height) / 2, fw / 2, s.u.data()};
    buf[2] = {fw / 2, static_cast<int>(s.info.frame_height) / 2, fw / 2, s.v.data()};
    if (th_encode_ycbcr_in(s.enc, buf) != 0) return ok_ = false;
    // The packet's data belongs to the encoder, and ogg_stream_packetin() copies it, so one op
    // serves the whole loop. Passing 1 for the last picture marks its packet as the end of the
    // stream.
    ogg_packet op;
    while (th_encode_packetout(s.enc, last ? 1 : 0, &op) > 0) ogg_stream_packetin(&s.stream, &op);
    ++frames_;
    return flush_pages(false);
}

bool VideoWriter::write(const Image& frame) {
    if (!s_ || !s_->file || !ok_) return false;
    // submit() trusts the picture's size to index planes allocated in create(), so a wrong size
    // has to stop here. It leaves ok_ alone, and the next picture may still be written.
    if (frame.width() != static_cast<int>(s_->info.pic_width) || frame.height() != static_cast<int>(s_->info.pic_height)) {
        print_line("video: a picture of the wrong size");
        return false;
    }
    // One picture is held back, so that the last can be marked as the end of the stream.
    if (has_pending_ && !submit(pending_, false)) return false;
    // The picture is encoded by the next write() or by close(), so an error shows up one call late
    // and frames_written() lags: after three writes it says 2, and 3 once closed.
    pending_ = frame;
    has_pending_ = true;
    return true;
}

bool VideoWriter::close() {
    if (!s_ || !s_->file) return false;
    // The result can be ignored, as each failure in submit() also clears ok_, which is returned
    // below.
    if (has_pending_) submit(pending_, true);
    has_pending_ = false;
    flush_pages(true);
    // Buffered bytes may reach the disk only now, so a failing fclose() counts as a failed write.
    const bool closed = std::fclose(s_->file) == 0;
    // Makes a second close() return false and keeps the destructors from closing the file again.
    s_->file = nullptr;
    return ok_ && closed;
}

}  // namespace mv
