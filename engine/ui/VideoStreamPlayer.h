// A control that plays a video stream: its pictures fitted inside the control, one every
// 1/fps seconds of the tree's time; `finished` when the last one has shown.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/render/Video.h"
#include "engine/ui/TextureRect.h"

namespace mv {

class VideoStreamPlayer : public TextureRect {
public:
    explicit VideoStreamPlayer(std::string name = "VideoStreamPlayer");

    // The video of the resource folder; false (and one console line) when it cannot be read.
    bool set_stream(const std::string& res_path);
    bool has_stream() const { return stream_ != nullptr; }
    void play();  // from the start
    void stop();
    bool is_playing() const { return playing_; }
    int frame() const { return stream_ ? stream_->frames_read() : 0; }

    Signal<> finished;

    void process(double dt) override;

private:
    bool show_next();
    std::unique_ptr<VideoStream> stream_;
    Image picture_;
    bool playing_ = false;
    double clock_ = 0;
};

}  // namespace mv
