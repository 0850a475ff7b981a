// The tip pop-up at Game/UIpopups/Tutorial: one tip at a time, a paper panel with the
// translated message, a looping picture cut from a sheet of 300 x 200 cells (10 a row), an
// optional pointer triangle and an optional continue note; and the bobbing tutorial arrow
// over the HUD. Tips are asked for on gamestate.tutopopup and pass the popup queue, which
// calls `popup`; every close emits gamestate.tutoover. The classic tutorial lives in the
// child TutoEvents.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/core/Timer.h"
#include "engine/core/Tween.h"
#include "engine/render/Shapes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichLabel.h"
#include "engine/ui/TextureRect.h"
#include "game/core/BusTypes.h"

namespace miravel {

class Tutorial : public mv::Control {
public:
    static constexpr double kCooler = 2.0;      // a phone click closes the tip only after this
    static constexpr double kCooldown = 0.5;    // the status is set again after this
    static constexpr double kFade = 0.5;
    static constexpr double kFrameTime = 0.25;  // each picture frame
    static constexpr double kInputDelay = 0.3;  // clicks are ignored this long after entering
    static constexpr int kCellW = 300, kCellH = 200, kCellsPerRow = 10;

    explicit Tutorial(std::string name = "Tutorial");
    // "Tutorial/tutorial": the pop-up with its panel, picture, note, timers and TutoEvents.
    static void register_scene();

    bool screenblock = false;
    bool hasclicknote = false;
    bool waitforclick = false;
    std::string gamestat = "game";
    std::string tutoname;

    void addtostack(const TipRequest& request);
    // Called by the popup queue with the payload of a "tutorial" request.
    void popup(const mv::Variant& request);
    void popup(const TipRequest& request);
    void unpop();
    void tutoarrow(mv::Vector2 point, const std::string& side);
    void tutoarrowstop();
    // Inline pictures: "/RP/" the reputation icon, "/PO/" the coin; drawn by the label itself.
    std::string texttoimagepath(const std::string& text);

    bool is_showing() const { return is_visible() && !fading_out_; }
    bool is_fading_out() const { return fading_out_; }
    double cooler_left() const;
    int frame_count() const { return static_cast<int>(frames_.size()); }
    int shown_frame() const { return frame_; }
    // Cell n of a sheet: column n mod 10, row n div 10.
    static mv::Rect2 cell_rect(int n);

    void enter_tree() override;
    void ready() override;
    void process(double dt) override;
    void input(const mv::InputEvent& ev) override;

    static const Properties& class_properties();
    const Properties& properties() const override { return class_properties(); }

private:
    mv::Task popup_task(TipRequest request);
    mv::Task unpop_task();
    void place_panel(const TipRequest& request);
    void place_triangle(const TipRequest& request);
    void repair_status();
    void load_frames(const std::string& sheet, int frames);
    void close_by_click();
    void hud_call(const char* what, bool on);

    mv::Ref<mv::PanelContainer> panel_;
    mv::Ref<mv::RichLabel> message_;
    mv::Ref<mv::TextureRect> illustration_;
    mv::Ref<mv::Control> continue_;
    mv::Ref<mv::Polygon2D> triangle_;
    mv::Ref<mv::Timer> cooler_;
    mv::Ref<mv::Timer> cooldown_;
    mv::Ref<mv::Tween> arrow_tween_;
    TipRequest shown_;  // the tip on screen, placed again when the window changes size
    std::vector<mv::TextureRef> frames_;
    int frame_ = 0;
    double anim_time_ = 0.0;
    double since_enter_ = 0.0;
    bool opening_ = false;
    bool fading_out_ = false;
};

}  // namespace miravel
