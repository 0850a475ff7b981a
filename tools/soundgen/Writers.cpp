/*
 * Encodes sample buffers as WAV or Ogg Vorbis. Both formats are first built whole in memory and
 * then handed to one save step, so an encoder that refuses its settings leaves the disk untouched.
 * Failures come back as false with a message in `error`, which must not be null.
 */
#include "tools/soundgen/Writers.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace mv::soundgen {

namespace {

// Low byte first, as RIFF wants it, whatever the byte order of the machine.
void put16(std::vector<char>& b, uint16_t v) {
    b.push_back(char(v & 0xff));
    b.push_back(char(v >> 8));
}

void put32(std::vector<char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
}

void put_tag(std::vector<char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

bool save(const std::string& path, const std::vector<char>& bytes, std::string* error) {
    std::error_code ec;
    // A failure here is not reported on its own: if the folder is really missing, opening the file
    // below fails.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), std::streamsize(bytes.size()))) {
            *error = "cannot write " + tmp;
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        *error = "cannot rename to " + path + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool write_wav(const std::string& path, const Mono& m, std::string* error) {
    const uint32_t data_bytes = uint32_t(m.data.size() * 2);
    std::vector<char> b;
    b.reserve(44 + data_bytes);
    put_tag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
    put32(b, 36 + data_bytes);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, uint32_t(m.rate));
    put32(b, uint32_t(m.rate) * 2);
    put16(b, 2);
    put16(b, 16);
    put_tag(b, "data");
    put32(b, data_bytes);
    // Clamped before the cast, since louder samples would wrap round to the other sign. Scaling by
    // 32767 keeps both sides even: -1 becomes -32767.
    for (float v : m.data) put16(b, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    return save(path, b, error);
}

bool write_ogg(const std::string& path, const Mono& m, float quality, std::string* error) {
    return write_ogg(path, m.data, 1, m.rate, quality, error);
}

bool write_ogg(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
               float quality, std::string* error) {
    if (channels < 1) {
        *error = "no channels to encode";
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        *error = "vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "miravel_soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial keeps the output byte-identical between runs.
    ogg_stream_init(&os, int(hash_seed(std::filesystem::path(path).filename().string()) & 0x7fffffff));

    std::vector<char> bytes;
    auto put_page = [&](const ogg_page& pg) {
        bytes.insert(bytes.end(), reinterpret_cast<const char*>(pg.header),
                     reinterpret_cast<const char*>(pg.header) + pg.header_len);
        bytes.insert(bytes.end(), reinterpret_cast<const char*>(pg.body),
                     reinterpret_cast<const char*>(pg.body) + pg.body_len);
    };
    // A Vorbis stream opens with these three packets in this order. Flushing after them ends the
    // page, so the audio starts on a fresh one.
    ogg_packet header, header_comm, header_code;
    vorbis_analysis_headerout(&vd, &vc, &header, &header_comm, &header_code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &header_comm);
    ogg_stream_packetin(&os, &header_code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) put_page(og);

    // Takes out every block the encoder has ready. The packet argument of vorbis_analysis is null
    // because the packets come from the bitrate manager, and pages are stored only once they are
    // full.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) put_page(og);
            }
        }
    };
    const size_t chunk = 4096;
    const size_t ch = size_t(channels);
    // A trailing incomplete frame is dropped: 7 samples in stereo make 3 frames.
    const size_t frames = interleaved.size() / ch;
    for (size_t at = 0; at < frames; at += chunk) {
        size_t n = std::min(chunk, frames - at);
        float** buf = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; ++i)
            for (size_t c = 0; c < ch; ++c) buf[c][i] = interleaved[(at + i) * ch + c];
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // Writing zero samples marks the end of the stream. The encoder then releases what it held
    // back, so it has to be drained again before the last, partly filled page is flushed.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &og) != 0) put_page(og);

    // Torn down in reverse order of setup, as the block and the encoder state refer to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return save(path, bytes, error);
}

}  // namespace mv::soundgen
