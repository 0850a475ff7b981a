/*
 * Advances a video stream from process() and shows its pictures through the TextureRect base.
 * set_stream only opens the stream; play() then shows the first picture at once and resets the
 * clock.
 */
#include "engine/ui/VideoStreamPlayer.h"

namespace mv {

VideoStreamPlayer::VideoStreamPlayer(std::string name) : TextureRect(std::move(name)) {
    set_expand(true);
    set_stretch_mode(Stretch::KeepAspectCentered);
}

bool VideoStreamPlayer::set_stream(const std::string& res_path) {
    stop();
    stream_ = VideoStream::open_res(res_path);
    return stream_ != nullptr;
}

bool VideoStreamPlayer::show_next() {
    if (!stream_->next_frame(picture_)) return false;
    // A picture of unchanged size overwrites the current texture; a new one is created only for
    // the first picture or a new size.
    if (TextureRef t = get_texture(); t && t->width() == picture_.width() && t->height() == picture_.height())
        t->set_image(picture_);
    else
        set_texture(Texture::from_image(picture_));
    return true;
}

void VideoStreamPlayer::play() {
    if (!stream_) return;
    if (stream_->frames_read() > 0) stream_->rewind();
    playing_ = show_next();
    clock_ = 0;
}

void VideoStreamPlayer::stop() { playing_ = false; }

void VideoStreamPlayer::process(double dt) {
    if (!playing_ || !stream_) return;
    clock_ += dt;
    const double step = 1.0 / stream_->fps();
    // Catches up after a long step: at 25 fps a dt of 0.1 reads two pictures and carries 0.02
    // over.
    while (playing_ && clock_ >= step) {
        clock_ -= step;
        if (!show_next()) {
            playing_ = false;
            finished.emit();
        }
    }
}

}  // namespace mv
