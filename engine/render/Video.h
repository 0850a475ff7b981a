// Video in Ogg Theora: a stream that decodes a file frame by frame into RGBA pictures, and a
// writer that encodes pictures into a file. The writer serves the tool that records the game's
// trailer; the stream serves the player that shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace mv {

class VideoStream {
public:
    ~VideoStream();
    // The file's first Theora stream; null, with one console line, when the file is missing or
    // holds no readable Theora video.
    static std::unique_ptr<VideoStream> open_file(const std::string& path);
    static std::unique_ptr<VideoStream> open_res(const std::string& res_path);
    static std::unique_ptr<VideoStream> open_memory(std::vector<uint8_t> bytes, const std::string& name);

    int width() const;   // of the picture shown, not the coded frame
    int height() const;
    double fps() const;
    // The next picture, or false at the end of the video (or on a damaged packet).
    bool next_frame(Image& out);
    // Back to the first frame.
    void rewind();
    int frames_read() const { return frames_; }

private:
    VideoStream();
    bool start();
    bool feed();
    bool read_packet(void* op);  // the next packet of the video stream, pulling pages as needed
    struct State;
    std::unique_ptr<State> s_;
    std::vector<uint8_t> bytes_;
    std::string name_;
    int frames_ = 0;
};

class VideoWriter {
public:
    ~VideoWriter();
    // Pictures of `width` x `height` at `fps` frames a second; quality 0..63.
    static std::unique_ptr<VideoWriter> create(const std::string& path, int width, int height, int fps,
                                               int quality = 48);
    // The next picture; it must have the writer's size. False when the file cannot be written.
    bool write(const Image& frame);
    // Ends the stream and closes the file; true when every byte was written.
    bool close();
    int frames_written() const { return frames_; }

private:
    VideoWriter();
    bool submit(const Image& frame, bool last);
    bool flush_pages(bool all);
    struct State;
    std::unique_ptr<State> s_;
    Image pending_;
    bool has_pending_ = false;
    bool ok_ = true;
    int frames_ = 0;
};

}  // namespace mv
