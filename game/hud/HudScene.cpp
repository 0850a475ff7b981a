// The HUD's scene, registered as "UI/UI". Sizes are design pixels of a 1280 x 720 window;
// the groups under the layer (top bar, left menu, bottom bar, harvest panel) are scaled to
// the window by HUD::rescale.
#include "engine/core/AnimationPlayer.h"
#include "engine/core/SceneBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Containers.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Range.h"
#include "engine/ui/TextureButton.h"
#include "engine/ui/TextureRect.h"
#include "game/hud/GameClock.h"
#include "game/hud/HUD.h"
#include "game/hud/AdOffers.h"
#include "game/hud/Sleeppanel.h"
#include "game/hud/HudStyle.h"
#include "game/hud/PanelRegistry.h"

namespace miravel {

namespace {

using namespace mv;

// Anchored at (ax, ay) of the parent, offset by (x, y), sized w x h.
void place(Control& c, double ax, double ay, double x, double y, double w, double h) {
    // Left and right share one anchor, and so do top and bottom, so the control keeps its w x h
    // whatever the parent's size. For example, (0, 1, 16, -142, 1248, 130) in a 1280 x 720 group
    // spans x 16 to 1264 and y 578 to 708.
    c.set_anchor(SIDE_LEFT, ax);
    c.set_anchor(SIDE_RIGHT, ax);
    c.set_anchor(SIDE_TOP, ay);
    c.set_anchor(SIDE_BOTTOM, ay);
    c.set_offset(SIDE_LEFT, x);
    c.set_offset(SIDE_TOP, y);
    c.set_offset(SIDE_RIGHT, x + w);
    c.set_offset(SIDE_BOTTOM, y + h);
}

// The 24 pixel borders stay unstretched, so the same picture serves panels of any size. A panel
// smaller than 48 pixels either way would have no middle left.
StyleBox paper() { return StyleBox::nine_patch(Texture::load("UI/editor/infopanel.png"), 24, 24, 24, 24); }

// Margins are given as left, top, right, bottom, the order in which content_margin stores them.
// They hold the content off the paper's drawn edge.
StyleBox paper_with(double l, double t, double r, double b) {
    StyleBox s = paper();
    s.content_margin[0] = l;
    s.content_margin[1] = t;
    s.content_margin[2] = r;
    s.content_margin[3] = b;
    return s;
}

// A group that covers the window in design pixels and lets the pointer through its gaps.
Spec<Control> group(const char* name) {
    return std::move(node<Control>(name).unique().set([](Control& c) {
        c.set_mouse_filter(MouseFilter::Ignore);
        // The size is fixed because children are anchored against it: an anchor of 1 means 1280 or
        // 720 here. Scaling to the real window happens on the group as a whole, so children should
        // go on using design pixels.
        c.set_size({1280, 720});
    }));
}

// The lock fills the lower right of its button. For a size of 64 it is 28.8 pixels wide and starts
// at 35.2, so it ends exactly on the button's edge.
Spec<TextureRect> lock_icon(double size) {
    return std::move(node<TextureRect>("lock").set([size](TextureRect& t) {
        hudstyle::fitted_picture(t, "Icons/lock.png", size * 0.45);
        t.set_position({size * 0.55, size * 0.55});
        // It starts hidden, so a button looks unlocked until other code shows the lock.
        t.hide();
    }));
}

// A round button of the left menu or the bottom bar, with its lock and its tutorial pulse.
Spec<TextureButton> round(const char* name, const char* glyph, double size) {
    // The player is always called "Anim", which lets other code reach it as the button's path plus
    // "/Anim"; jarflight does so to play "RESET". The pulse starts and ends at the same scale, so
    // its repeats join without a jump.
    return std::move(
        node<TextureButton>(name)
            .unique()
            .set([glyph, size](TextureButton& b) { hudstyle::round_button(b, glyph, size); })
            .children(lock_icon(size),
                      node<AnimationPlayer>("Anim")
                          .animation("pulse", Animation(0.8, true).track("..", "scale", {{0.0, Vector2(1, 1)},
                                                                                          {0.4, Vector2(1.1, 1.1)},
                                                                                          {0.8, Vector2(1, 1)}}))
                          .animation("RESET", Animation(0.0).track("..", "scale", {{0.0, Vector2(1, 1)}}))));
}

// The caller picks the name and may add more settings afterwards. Those run after number_label, so
// they win over its defaults.
Spec<Label> number(const char* name, int px) {
    return std::move(node<Label>(name).set([px](Label& l) { hudstyle::number_label(l, px); }));
}

// Only the counter itself has a unique name. Its children carry the same names in all three copies
// on the top bar, so they must be reached through their own counter, as in "%Ressource2/Label".
Spec<Control> counter(const char* name) {
    return std::move(node<Control>(name).unique().set([](Control& c) {
        c.set_custom_minimum_size({124, 48});
        c.set_mouse_filter(MouseFilter::Ignore);
    }).children(
        node<TextureRect>("img").set([](TextureRect& t) {
            hudstyle::fitted_picture(t, "", 44);
            t.set_position({0, 2});
        }),
        node<Label>("Label").set([](Label& l) {
            hudstyle::number_label(l, 20);
            l.set_h_align(TextAlign::Left);
            // Text and bar both start at 50, clear of the 44 pixel picture. The label's 74 pixels
            // then end exactly at the counter's width of 124.
            l.set_position({50, 0});
            l.set_size({74, 28});
        }),
        node<ProgressBar>("ProgressBar").set([](ProgressBar& p) {
            p.set_position({50, 30});
            p.set_size({68, 10});
            // The bar only displays a value, so it leaves the pointer to whatever lies behind it.
            p.set_mouse_filter(MouseFilter::Ignore);
            p.set_background_style(StyleBox::flat(Color::from_hex("#E9DCC3"), 5, 1, hudstyle::edge()));
            p.set_fill_style(StyleBox::flat(Color::from_hex("#7DBA5C"), 5));
        })));
}

// The clock `%Time`: its face, then HH:MM (`Panel/VBox/Hbox/hour`, `minute`); the day label
// beside them stays hidden.
Spec<GameClock> clockface() {
    // Hour and minute share one fixed minimum width, so the digits do not shift sideways as the
    // time changes. With the 8 pixel colon they take 26 + 8 + 26 = 60 of the box's 80 pixels.
    auto digits = [](const char* name) {
        return std::move(number(name, 20).set([](Label& l) { l.set_custom_minimum_size({26, 40}); }));
    };
    // The node's type matters as well as its name: _achievement_pressed finds "%Time" and casts it
    // to IClockPanel before it can claim an objective.
    return std::move(node<GameClock>("Time").unique().set([](GameClock& c) {
        c.set_custom_minimum_size({132, 48});
    }).children(
        node<TextureRect>("face").set([](TextureRect& t) {
            hudstyle::fitted_picture(t, "UI/hud/clockface.png", 48);
            // These settings come after fitted_picture so that they have the last word: the face
            // is stretched over the whole 132 x 48 clock instead of being fitted to 48.
            t.set_custom_minimum_size({132, 48});
            t.set_size({132, 48});
            t.set_stretch_mode(TextureRect::Stretch::Scale);
        }),
        node<Control>("Panel").set([](Control& c) {
            // The digits start at 46, to the right of the dial, and end at 126, inside the clock's
            // width of 132.
            c.set_position({46, 2});
            c.set_size({80, 44});
            c.set_mouse_filter(MouseFilter::Ignore);
        }).children(node<VBoxContainer>("VBox").set([](VBoxContainer& v) {
            v.set_size({80, 44});
            v.set_alignment(BoxAlign::Center);
            v.set_mouse_filter(MouseFilter::Ignore);
        }).children(node<HBoxContainer>("Hbox").set([](HBoxContainer& h) {
            h.set_separation(0);
            h.set_alignment(BoxAlign::Center);
            h.set_mouse_filter(MouseFilter::Ignore);
        }).children(digits("hour"), number("colon", 20).set([](Label& l) {
                        l.set_text(":");
                        l.set_custom_minimum_size({8, 40});
                    }),
                    digits("minute"),
                    node<Label>("day").set([](Label& l) {
                        // number_label runs first and hide() last, so the label is already styled
                        // if it is ever shown.
                        hudstyle::number_label(l, 14);
                        l.hide();
                    }))))));
}

// The Zuzi button `%cleobutton`: the player's face, a halo that blinks while an objective waits
// and a badge. Its `animator` shows it ("appear"), blinks it, opens the objective panel from it
// ("openpanel") and takes it down ("RESET").
Spec<TextureButton> zuzibutton() {
    // The offsets of the glow, face, badge and arrow are worked out from this size. A few of them,
    // such as the glow's -14, are plain numbers and have to be changed by hand along with it.
    constexpr double kSize = 56;
    const Vector2 small(0.3, 0.3), full(1, 1);
    Animation reset(0.0);
    // RESET leaves the button at full scale but transparent and invisible, so a later "appear"
    // starts from a known state. Each property that "appear" changes is set back here.
    reset.track(".", "scale", {{0.0, full}})
        .track(".", "modulate:a", {{0.0, 0.0}})
        .track("glow", "modulate:a", {{0.0, 0.0}})
        .track(".", "visible", {{0.0, false}});
    Animation appear(0.5);
    // Visibility is keyed at time 0, otherwise the rest would play on a hidden button. The scale
    // overshoots to 1.15 at 0.3 seconds and settles at 1, while the button is fully opaque after
    // 0.2.
    appear.track(".", "visible", {{0.0, true}})
        .track(".", "scale", {{0.0, small}, {0.3, Vector2(1.15, 1.15)}, {0.5, full}})
        .track(".", "modulate:a", {{0.0, 0.0}, {0.2, 1.0}})
        .track("glow", "modulate:a", {{0.0, 0.0}, {0.3, 1.0}, {0.5, 0.4}});
    Animation blink(1.2, true);
    // Every track ends on the value it began with, so the loop has no visible seam. The halo's
    // alpha stays between 0.25 and 1 and never goes out completely.
    blink.track("glow", "modulate:a", {{0.0, 0.25}, {0.6, 1.0}, {1.2, 0.25}})
        .track("glow", "scale", {{0.0, full}, {0.6, Vector2(1.12, 1.12)}, {1.2, full}})
        .track("badge", "scale", {{0.0, full}, {0.6, Vector2(1.2, 1.2)}, {1.2, full}});
    Animation open(0.2);
    // Paths start at the button: three steps up lead through Row and Bar to Topmenu, where the
    // objective panel is a child. Moving the button to another depth breaks these tracks.
    open.track("../../../achievementpanel", "visible", {{0.0, true}})
        .track("../../../achievementpanel", "modulate:a", {{0.0, 0.0}, {0.2, 1.0}})
        .track("../../../achievementpanel", "scale", {{0.0, Vector2(0.9, 0.9)}, {0.2, full}})
        .track("glow", "modulate:a", {{0.0, 0.4}, {0.2, 0.0}});
    return std::move(
        node<TextureButton>("cleobutton").unique().set([](TextureButton& b) {
            hudstyle::round_button(b, "blank", kSize);
        }).children(
            node<TextureRect>("glow").set([](TextureRect& t) {
                // The halo is 56 + 28 = 84 pixels wide, and an offset of (56 - 84) / 2 = -14
                // centres it on the button. Its pivot of 42 lets "blink" swell it evenly.
                hudstyle::fitted_picture(t, "UI/hud/claimglow.png", kSize + 28);
                t.set_position({-14, -14});
                t.set_pivot_offset({(kSize + 28) / 2, (kSize + 28) / 2});
                // The negative index puts the halo behind the button it belongs to, although
                // children are normally drawn over their parent.
                t.set_z_index(-1);
            }),
            node<TextureRect>("face").set([](TextureRect& t) {
                // The face is 44 pixels wide, which leaves 6 on either side of the button. It sits
                // one pixel higher than centred.
                hudstyle::fitted_picture(t, "Dialogues/IMG/Player-happy.png", kSize - 12);
                t.set_position({6, 5});
            }),
            node<TextureRect>("badge").set([](TextureRect& t) {
                hudstyle::fitted_picture(t, "UI/hud/claimbadge.png", 24);
                // The badge starts at (34, 32) and so reaches 2 pixels past the button's right
                // edge. The pivot at half its 24 pixels keeps it in place while "blink" scales it.
                t.set_position({kSize - 22, kSize - 24});
                t.set_pivot_offset({12, 12});
            }),
            node<TextureRect>("achtutoarrow").unique().set([](TextureRect& t) {
                hudstyle::fitted_picture(t, "UI/tutoarrow.png", 40);
                // The arrow hangs 4 pixels below the button and is centred under it, since 8 + 40
                // + 8 = 56.
                t.set_position({8, kSize + 4});
                t.hide();
            }),
            node<AnimationPlayer>("animator")
                .animation("RESET", std::move(reset))
                .animation("appear", std::move(appear))
                .animation("blink", std::move(blink))
                .animation("openpanel", std::move(open))));
}

// The objective panel `%achievementpanel`, under the top bar: the goal of the met objective
// (`%objectivetype`) and its OK and NO (`Panel/Margins/VBox/choice/...`).
Spec<Control> objectivepanel() {
    // Both answers are built the same way, and the flag only picks the palette: gold for the
    // confirming button, cream for the other. The node name is part of the path other code uses,
    // so it is separate from the text key.
    auto choice = [](const char* name, const char* key, bool confirm) {
        return std::move(node<Button>(name).set([key, confirm](Button& b) {
            b.set_text(key);
            b.set_font_size(17);
            b.set_bold(true);
            b.set_custom_minimum_size({150, 44});
            b.set_focus_mode(FocusMode::All);
            const Color face = Color::from_hex(confirm ? "#F6C85F" : "#FBF3E4");
            const Color hover = Color::from_hex(confirm ? "#F9D886" : "#FFF9EE");
            const Color down = Color::from_hex(confirm ? "#E2B24A" : "#EDE0C8");
            const Color rim = Color::from_hex(confirm ? "#C99A2E" : "#C9A97A");
            b.set_style(ButtonStyle::Normal, StyleBox::flat(face, 12, 2, rim));
            b.set_style(ButtonStyle::Hover, StyleBox::flat(hover, 12, 2, rim));
            // Focus and hover share a face colour, so the thicker, dark rim is what tells a pad
            // user which button is chosen.
            b.set_style(ButtonStyle::Focus, StyleBox::flat(hover, 12, 3, hudstyle::ink()));
            b.set_style(ButtonStyle::Pressed, StyleBox::flat(down, 12, 2, rim));
            // All four states get the same text colour, so the text does not change colour when
            // the state does.
            for (auto s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed, ButtonStyle::Focus})
                b.set_font_color(s, hudstyle::ink());
        }));
    };
    return std::move(node<Control>("achievementpanel").unique().set([](Control& c) {
        // With the anchor at the middle, -210 is half the width, which centres the panel: in 1280
        // pixels it spans 430 to 850.
        place(c, 0.5, 0, -210, 96, 420, 300);
        // The pivot is the middle of the top edge, so when "openpanel" scales the panel from 0.9
        // to 1 it grows downwards and its top stays put.
        c.set_pivot_offset({210, 0});
        // The outer box is a fixed 300 pixels high, while the paper inside is as tall as its
        // content needs. The box lets the pointer through and only the paper stops it, so no
        // unseen strip below the paper blocks clicks.
        c.set_mouse_filter(MouseFilter::Ignore);
        c.hide();
    }).children(node<PanelContainer>("Panel").set([](PanelContainer& p) {
        p.set_style(paper_with(26, 18, 26, 22));
        // Only the width is fixed; a height of 0 lets the paper grow with a goal text that wraps.
        // The side margins leave 420 - 52 = 368 pixels, enough for the 360 pixel labels.
        p.set_custom_minimum_size({420, 0});
        p.set_mouse_filter(MouseFilter::Stop);
    }).children(node<MarginContainer>("Margins").children(node<VBoxContainer>("VBox").set([](VBoxContainer& v) {
        v.set_separation(10);
        v.set_alignment(BoxAlign::Center);
    }).children(
        node<TextureRect>("medal").set([](TextureRect& t) {
            hudstyle::fitted_picture(t, "UI/hud/objectivemedal.png", 80);
            t.set_h_size_flags(SIZE_SHRINK_CENTER);
        }),
        node<Label>("title").set([](Label& l) {
            hudstyle::text_label(l, 22, "obj-met-title");
            l.set_bold(true);
        }),
        node<Label>("objectivetype").unique().set([](Label& l) {
            hudstyle::number_label(l, 18);
            // The bold setting has to follow number_label to take effect over whatever that helper
            // chose. Wrapping needs the fixed width below, or a long goal would widen the panel.
            l.set_bold(false);
            l.set_autowrap(true);
            l.set_custom_minimum_size({360, 48});
        }),
        node<Label>("hint").set([](Label& l) {
            hudstyle::text_label(l, 15, "obj-met-hint");
            l.set_font_color(Color::from_hex("#7A6650"));
            l.set_autowrap(true);
            l.set_custom_minimum_size({360, 0});
        }),
        node<HBoxContainer>("choice").set([](HBoxContainer& h) {
            // The two 150 pixel buttons and this gap take 320 pixels, so they fit within the width
            // of the labels above.
            h.set_separation(20);
            h.set_alignment(BoxAlign::Center);
        }).children(choice("NO", "obj-met-later", false), choice("OK", "obj-met-ok", true)))))));
}

Spec<Control> topmenu() {
    auto bar =
        node<PanelContainer>("Bar")
            .set([](PanelContainer& p) {
                p.set_style(paper_with(18, 10, 18, 12));
                p.set_position({12, 8});
                // The bar stops the pointer, so a click between its buttons does not land on the
                // world behind it.
                p.set_mouse_filter(MouseFilter::Stop);
            })
            .children(node<HBoxContainer>("Row").set([](HBoxContainer& h) { h.set_separation(14); }).children(
                node<HBoxContainer>("Money").set([](HBoxContainer& h) {
                    h.set_separation(6);
                    h.set_mouse_filter(MouseFilter::Ignore);
                }).children(node<TextureRect>("coin").set([](TextureRect& t) {
                                hudstyle::fitted_picture(t, "Icons/coin.png", 40);
                            }),
                            number("money", 22).unique().set([](Label& l) {
                                // showmoneynow and countmoney rewrite this label through "%money".
                                // The minimum width and left alignment keep the first digit in
                                // place while the figure is counting.
                                l.set_custom_minimum_size({78, 40});
                                l.set_h_align(TextAlign::Left);
                            })),
                node<Control>("Level").set([](Control& c) {
                    // The width has to hold what is placed by hand inside: the star takes the
                    // first 48 pixels, and the bar beside it runs from 54 to 116.
                    c.set_custom_minimum_size({118, 48});
                    c.set_mouse_filter(MouseFilter::Ignore);
                }).children(node<TextureRect>("star").set([](TextureRect& t) {
                                hudstyle::fitted_picture(t, "UI/hud/levelstar.png", 48);
                            }),
                            number("level", 18).unique().set([](Label& l) {
                                // The number lies over the star, with the same width of 48, and is
                                // set 3 pixels lower to suit the star's shape.
                                l.set_position({0, 3});
                                l.set_size({48, 44});
                            }),
                            node<Label>("Caption").set([](Label& l) {
                                hudstyle::text_label(l, 14, "hud-level");
                                l.set_h_align(TextAlign::Left);
                                l.set_position({54, 2});
                                l.set_size({64, 22});
                            }),
                            node<ProgressBar>("levelprog").unique().set([](ProgressBar& p) {
                                p.set_position({54, 28});
                                p.set_size({62, 10});
                                // The range makes the bar's value a percentage, so level progress
                                // must be turned into 0 to 100 before it is set.
                                p.set_min(0);
                                p.set_max(100);
                                p.set_mouse_filter(MouseFilter::Ignore);
                                p.set_background_style(StyleBox::flat(Color::from_hex("#E9DCC3"), 5, 1, hudstyle::edge()));
                                p.set_fill_style(StyleBox::flat(hudstyle::highlight(), 5));
                            })),
                counter("Ressource1"), counter("Ressource2"), counter("Ressource3"),
                clockface(),
                node<TextureButton>("sleepbutton").unique().set([](TextureButton& b) {
                    hudstyle::round_button(b, "sleep", 48);
                    // The button is both disabled and hidden at the start, so code that offers
                    // sleep has to undo both. Showing it alone would give a button that does not
                    // react.
                    b.set_disabled(true);
                    b.hide();
                }).connect(&BaseButton::pressed, "", &HUD::_sleep_pressed),
                zuzibutton(),
                node<TextureButton>("Achievements").unique().set([](TextureButton& b) {
                    hudstyle::round_button(b, "options", 48);
                    // The handler is connected from the start, so showing the button is enough to
                    // make it work.
                    b.hide();
                }).connect(&BaseButton::pressed, "", &HUD::_achievement_pressed),
                node<TextureButton>("DebugButton").unique().set([](TextureButton& b) {
                    hudstyle::round_button(b, "options", 48);
                    b.hide();  // shown in debug builds that carry the debug panel
                }).connect(&BaseButton::pressed, "", &HUD::_on_DebugButton_pressed)));
    // The story's hint: one line under the bar, beside the left menu, lifted off the ground by
    // a light shadow.
    auto hint = node<Label>("Tutotext").unique().set([](Label& l) {
        hudstyle::text_label(l, 17, "");
        l.set_bold(true);
        l.set_h_align(TextAlign::Left);
        l.set_shadow_color(Color(0.96, 0.93, 0.86, 0.85));
        l.set_shadow_offset({1, 1});
        // The text starts at 104, clear of the left menu's 64 pixel buttons, which end at 80.
        l.set_position({104, 88});
        l.set_size({720, 30});
        // The label is 720 pixels wide however short its text, so it must let the pointer through
        // or an unseen strip would block the world.
        l.set_mouse_filter(MouseFilter::Ignore);
        l.hide();
    });
    // Later children are drawn over earlier ones, so the objective panel comes last and covers the
    // hint line it overlaps.
    return std::move(group("Topmenu").children(std::move(bar), std::move(hint), objectivepanel()));
}

// A travel card: the zone's picture (four states), its title on the card's banner
// (`margins/VBox/title`) and a pin on the card of the zone on show.
Spec<TextureButton> travelcard(const char* name, const char* picture, const char* destination) {
    // The title, pin and pivot are placed from these two values, so changing the card's size keeps
    // them in position.
    constexpr double kW = 150, kH = 112;
    return std::move(
        node<TextureButton>(name)
            .unique()
            .set([picture](TextureButton& b) {
                // The picture name is only the stem; the focused state adds "_hover.png" to it. A
                // new card needs its pictures under this folder with matching endings.
                const std::string base = std::string("UI/hud/travel/") + picture;
                b.set_state_textures(base);
                b.set_focused_texture(Texture::load(base + "_hover.png"));  // the pad's choice glows
                b.set_expand(true);
                b.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                b.set_custom_minimum_size({kW, kH});
                b.set_size({kW, kH});
                b.set_pivot_offset({kW / 2, kH / 2});
                b.set_focus_mode(FocusMode::All);
            })
            .children(node<Control>("margins").set([](Control& c) {
                          c.set_size({kW, kH});
                          c.set_mouse_filter(MouseFilter::Ignore);
                      }).children(node<VBoxContainer>("VBox").set([](VBoxContainer& v) {
                          // The banner starts at 112 - 34 = 78 and is 26 high, so it ends 8 pixels
                          // above the card's lower edge. The side margins are 8 as well.
                          v.set_position({8, kH - 34});
                          v.set_size({kW - 16, 26});
                          v.set_mouse_filter(MouseFilter::Ignore);
                      }).children(node<Label>("title").set([](Label& l) {
                          hudstyle::number_label(l, 15);
                          l.set_custom_minimum_size({kW - 16, 26});
                      }))),
                      node<TextureRect>("here").set([](TextureRect& t) {
                          hudstyle::fitted_picture(t, "UI/hud/travel/here.png", 34);
                          // The 34 pixel pin starts at 150 - 38 = 112, which leaves 4 pixels to
                          // the right edge, the same as above it.
                          t.set_position({kW - 38, 4});
                          t.hide();
                      }))
            .on(&BaseButton::pressed, [destination](TextureButton& b) {
                // The HUD is reached through the button's owner, so the scene can be described
                // before any HUD exists. If the owner is not a HUD, the press does nothing. The
                // destination is kept as a bare pointer and must therefore be a string literal or
                // live as long.
                if (auto* hud = dynamic_cast<HUD*>(b.get_owner())) hud->on_destination(destination);
            }));
}

Spec<PanelContainer> travelmenu() {
    return std::move(node<PanelContainer>("travelmenu").unique().set([](PanelContainer& p) {
        p.set_style(paper_with(16, 12, 16, 16));
        // The menu opens beside the action list: it starts level with the list's top at 152 and 12
        // pixels to the right of its buttons.
        p.set_position({92, 152});
        p.hide();
    }).children(node<VBoxContainer>("List").set([](VBoxContainer& v) { v.set_separation(8); }).children(
        node<HBoxContainer>("Header").set([](HBoxContainer& h) { h.set_separation(8); }).children(
            node<Label>("caption").set([](Label& l) {
                hudstyle::text_label(l, 18, "travel-where");
                l.set_bold(true);
                l.set_h_align(TextAlign::Left);
                // The caption takes all the spare width, which pushes the close button to the
                // right end of the header.
                l.set_h_size_flags(SIZE_EXPAND_FILL);
            }),
            node<TextureButton>("exittravel").unique().set([](TextureButton& b) {
                b.set_state_textures("UI/editor/close");
                b.set_expand(true);
                b.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
                b.set_custom_minimum_size({40, 40});
                b.set_focus_mode(FocusMode::All);
            }).connect(&BaseButton::pressed, "", &HUD::closetravelmenu)),
        node<GridContainer>("Cards").set([](GridContainer& g) {
            // Two columns put the four cards in two rows, 150 + 10 + 150 = 310 pixels wide. The
            // mangrove card is hidden at first, so the second row starts with one card showing.
            g.set_columns(2);
            g.set_h_separation(10);
            g.set_v_separation(10);
            g.set_mouse_filter(MouseFilter::Ignore);
        }).children(travelcard("travhome", "home", "home"), travelcard("travwetlands", "wetland", "home"),
                    travelcard("travbillabong", "billabong", "billabong"),
                    travelcard("travmangrove", "mangrove", "mangrove").set([](TextureButton& b) { b.hide(); })))));
}

Spec<Control> leftmenu() {
    // Adds the focus handlers to a finished button. The word is what the HUD's handlers compare,
    // not the node's name, so it has to be "settings" or "permatuto" for the button to grow and
    // shrink.
    auto focus = [](Spec<TextureButton> b, const char* word) {
        return std::move(b.on(&Control::focus_entered, [word](TextureButton& t) {
                              if (auto* hud = dynamic_cast<HUD*>(t.get_owner())) hud->_on_Button_focus_entered(word);
                          }).on(&Control::focus_exited, [word](TextureButton& t) {
                              if (auto* hud = dynamic_cast<HUD*>(t.get_owner())) hud->_on_Button_focus_exited(word);
                          }));
    };
    return std::move(group("LeftMenu").children(
        node<TextureButton>("actionbutton").unique().set([](TextureButton& b) {
            hudstyle::round_button(b, "menu", 52);
            // This replaces the normal picture that round_button has just set, so it must stay
            // after that call.
            b.set_normal_texture(Texture::load("Icons/nomenu-small.png"));
            // The 52 pixel button at 22 and the 64 pixel list buttons at 16 share a centre line at
            // 48; so does the shovel picture below.
            b.set_position({22, 92});
        }).connect(&BaseButton::pressed, "", &HUD::actionbuttonpressed),
        node<TextureRect>("editorpadicon").unique().set([](TextureRect& t) {
            hudstyle::fitted_picture(t, "UI/hud/shovel.png", 40);
            t.set_position({28, 150});
            t.hide();
        }),
        node<VBoxContainer>("Actionlist").unique().set([](VBoxContainer& v) {
            v.set_separation(8);
            // The x of 16 is also the end value of "ShowMenu" and the start of "HideMenu", so the
            // three must change together or the list jumps. The six 64 pixel buttons with their
            // gaps reach down to 152 + 424 = 576, just above the bottom bar at 578.
            v.set_position({16, 152});
            v.set_mouse_filter(MouseFilter::Ignore);
        }).children(round("TravButton", "travel", 64).connect(&BaseButton::pressed, "", &HUD::_on_TravButton_pressed),
                    round("CamButton", "camera", 64).connect(&BaseButton::pressed, "", &HUD::_on_CamButton_pressed),
                    round("AlbButton", "album", 64).connect(&BaseButton::pressed, "", &HUD::_on_AlbButton_pressed),
                    round("FrogButton", "frog", 64).connect(&BaseButton::pressed, "", &HUD::OpenVurezado),
                    round("InvButton", "inventory", 64).connect(&BaseButton::pressed, "", &HUD::_onInvButton_pressed),
                    round("EditorButton", "blank", 64)
                        .children(node<Control>("Margins").set([](Control& c) {
                            // These wrappers are plain Controls with no layout of their own, so
                            // their size and the picture's offset are set by hand: 12 + 40 + 12 =
                            // 64. They ignore the pointer so that the press reaches the button.
                            c.set_size({64, 64});
                            c.set_mouse_filter(MouseFilter::Ignore);
                        }).children(node<Control>("VBox").set([](Control& c) {
                            c.set_size({64, 64});
                            c.set_mouse_filter(MouseFilter::Ignore);
                        }).children(node<TextureRect>("TextureRect").set([](TextureRect& t) {
                            hudstyle::fitted_picture(t, "Icons/NOshovel.png", 40);
                            t.set_position({12, 12});
                        }))))
                        .connect(&BaseButton::pressed, "", &HUD::toggleEditor)),
        travelmenu(),
        node<HBoxContainer>("Settingsmenu").unique().set([](HBoxContainer& h) {
            h.set_separation(10);
            // The row hangs from the group's lower edge, from 650 to 706. Its two 52 pixel buttons
            // and the gap take 114 of the 120 pixels.
            place(h, 0, 1, 18, -70, 120, 56);
            h.set_mouse_filter(MouseFilter::Ignore);
        }).children(focus(round("TutoButton", "help", 52), "permatuto")
                        .connect(&BaseButton::pressed, "", &HUD::TutoButton_pressed),
                    focus(round("OptionButton", "options", 52), "settings")
                        .connect(&BaseButton::pressed, "", &HUD::_on_OptionButton_pressed))));
}

// The third argument is the key handed to populatebuildmenu and differs from the node name in
// places: the button "ponds" asks for "pond". It is captured as a pointer, so it should be a
// string literal.
Spec<TextureButton> category(const char* name, const char* glyph, const char* cat) {
    return std::move(round(name, glyph, 52).on(&BaseButton::pressed, [cat](TextureButton& b) {
        if (auto* hud = dynamic_cast<HUD*>(b.get_owner())) hud->populatebuildmenu(cat);
    }));
}

Spec<Control> bottommenu() {
    // The whole group starts hidden, and both openharvestmenu and closeharvestmenu hide it through
    // "%BottomMenu". What is shown inside it stays unseen until the group is shown.
    return std::move(group("BottomMenu").set([](Control& c) { c.hide(); }).children(
        node<PanelContainer>("bottomline").unique().set([](PanelContainer& p) {
            p.set_style(paper_with(16, 12, 16, 14));
            // The bar spans x 16 to 1264 and y 578 to 708, which leaves 16 pixels at the sides and
            // 12 below it.
            place(p, 0, 1, 16, -142, 1248, 130);
            p.set_mouse_filter(MouseFilter::Stop);
        }).children(node<HBoxContainer>("Row").set([](HBoxContainer& h) { h.set_separation(12); }).children(
            round("editorstuff", "inventory", 52).set([](TextureButton& b) {
                // Without this flag the row would be free to stretch the round button to the bar's
                // full height.
                b.set_v_size_flags(SIZE_SHRINK_CENTER);
            }).connect(&BaseButton::pressed, "", &HUD::_onInvButton_pressed),
            node<VBoxContainer>("Categories").set([](VBoxContainer& v) {
                // The two rows of categories have unique names of their own, so one row can be
                // shown without the other.
                v.set_separation(4);
                v.set_alignment(BoxAlign::Center);
            }).children(
                node<HBoxContainer>("PondsnPlants").unique().set([](HBoxContainer& h) { h.set_separation(4); })
                    .children(category("ponds", "ponds", "pond"), category("vegetation", "vegetation", "vegetation")),
                node<HBoxContainer>("FloorsnWalls").unique().set([](HBoxContainer& h) { h.set_separation(4); })
                    .children(category("floors", "floors", "floor"), category("walls", "walls", "wall"))),
            node<Panel>("Rule").set([](Panel& p) {
                p.set_style(StyleBox::flat(hudstyle::edge(), 1));
                // The panel is only 2 pixels wide, so its flat fill reads as an upright line
                // between the categories and the build slots.
                p.set_custom_minimum_size({2, 96});
                p.set_v_size_flags(SIZE_SHRINK_CENTER);
            }),
            node<HBoxContainer>("BuildMenu").unique().set([](HBoxContainer& h) {
                // The row has no children in the scene, so anything in it is added at run time. It
                // ignores the pointer, so gaps between slots fall through to the bar.
                h.set_separation(8);
                h.set_v_size_flags(SIZE_SHRINK_CENTER);
                h.set_mouse_filter(MouseFilter::Ignore);
            }),
            node<Label>("buildhint").unique().set([](Label& l) {
                hudstyle::text_label(l, 17, "hud-buildhint");
                l.set_font_color(Color::from_hex("#7A6650"));
                // The hint takes the width that the row's other children leave free.
                l.set_h_size_flags(SIZE_EXPAND_FILL);
            }))),
        node<TextureButton>("togglebuild").unique().set([](TextureButton& b) {
            hudstyle::round_button(b, "blank", 44);
            // As with the action button, the arrow replaces the picture from round_button and has
            // to be set after it.
            b.set_normal_texture(Texture::load("Icons/arrowU.png"));
            // Half of 44 is taken off the middle to centre the button, and 186 - 44 = 142 makes
            // its lower edge meet the top of the bottom bar exactly. Moving the bar means moving
            // this too.
            place(b, 0.5, 1, -22, -186, 44, 44);
            b.hide();
        }).children(node<Control>("JoypadUI").group("joypadUI").set([](Control& c) { c.hide(); })
                        .children(node<Control>("tooltip"))),
        node<Label>("padeditorlabel").unique().set([](Label& l) {
            hudstyle::text_label(l, 14, "");
            l.set_translate(true);
            // The label begins 8 pixels to the right of the toggle button's edge. Its 28 pixel
            // height from 542 shares the button's middle line at 556.
            place(l, 0.5, 1, 30, -178, 140, 28);
            l.hide();
        })));
}

Spec<Control> harvestpanel() {
    // The three grids differ only in name, and those names are the ones the harvest code looks up
    // with "%". With ten buttons each, two columns make at most five rows.
    auto column = [](const char* name) {
        return std::move(node<GridContainer>(name).unique().set([](GridContainer& g) {
            g.set_columns(2);
            g.set_h_separation(6);
            g.set_v_separation(6);
            g.set_mouse_filter(MouseFilter::Ignore);
        }));
    };
    // joypadharvest reaches the pulse through "HBox/harvestzone/JoypadUI/Anim" under this group,
    // so renaming or moving any node on that path stops the pulse.
    return std::move(group("HarvestPanel").children(
        node<Control>("HBox").set([](Control& c) {
            // The box spans x 1112 to 1264 and y 96 to 616. That reaches below the top of the
            // bottom bar at 578, and openharvestmenu hides the bottom menu when it shows this
            // panel.
            place(c, 1, 0, -168, 96, 152, 520);
            c.set_mouse_filter(MouseFilter::Ignore);
        }).children(node<PanelContainer>("harvestzone").set([](PanelContainer& p) {
            p.set_style(paper_with(12, 10, 12, 14));
            // The paper stops the pointer, so a press that misses a stack does not act on the
            // world behind the panel.
            p.set_mouse_filter(MouseFilter::Stop);
        }).children(
            node<VBoxContainer>("List").set([](VBoxContainer& v) { v.set_separation(8); }).children(
                node<Label>("Title").set([](Label& l) {
                    hudstyle::text_label(l, 16, "hud-harvest");
                    l.set_bold(true);
                    l.set_custom_minimum_size({134, 24});
                }),
                column("wetlandgrid"), column("billabonggrid"), column("mangrovegrid"),
                node<Button>("HarvestAll").unique().set([](Button& b) {
                    // The text is a key like the other labels' and not the wording itself.
                    // openharvestmenu hides this button when the joypad is on.
                    b.set_text("hud-harvestall");
                    b.set_font_size(15);
                    b.set_bold(true);
                    b.set_custom_minimum_size({134, 38});
                    b.set_style(ButtonStyle::Normal, StyleBox::flat(Color::from_hex("#F6C85F"), 12, 2, Color::from_hex("#C99A2E")));
                    b.set_style(ButtonStyle::Hover, StyleBox::flat(Color::from_hex("#F9D886"), 12, 2, Color::from_hex("#C99A2E")));
                    b.set_style(ButtonStyle::Pressed, StyleBox::flat(Color::from_hex("#E2B24A"), 12, 2, Color::from_hex("#A87F25")));
                    // The text colour is set state by state, so a state added to the styles above
                    // needs adding here as well.
                    for (auto s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed}) b.set_font_color(s, hudstyle::ink());
                }).connect(&BaseButton::pressed, "", &HUD::HarvestAll_pressed)),
            node<Control>("JoypadUI").group("joypadUI").set([](Control& c) { c.hide(); })
                .children(node<AnimationPlayer>("Anim").animation(
                    "pulse", Animation(0.4).track("..", "scale", {{0.0, Vector2(1, 1)}, {0.2, Vector2(1.2, 1.2)}, {0.4, Vector2(1, 1)}})))))));
}

// A panel of the HUD's own scene (the inventory, the debug panel) when its scene is built, else
// an empty hidden stand-in of the same name, so the HUD's paths hold either way.
Spec<Node> panel_or_stand_in(const char* panel, const char* name) {
    // The factory runs when the node is made and not when the scene is described, so the registry
    // is asked at that later moment. Both names are captured as pointers and must outlive the
    // spec.
    return std::move(Spec<Node>::from_factory(name, [panel, name] {
        std::unique_ptr<Node> made;
        if (PanelRegistry::built(panel)) made = PanelRegistry::make(panel, "HUD");
        // This covers two cases: the panel is not built, or making it gave nothing. Either way the
        // caller gets a node.
        if (!made) {
            auto stand_in = std::make_unique<Control>(name);
            stand_in->hide();
            made = std::move(stand_in);
        }
        // A real panel may come with a name of its own, so it is renamed here; otherwise lookups
        // such as "%Inventory" would miss it.
        made->set_name(name);
        return made;
    }).unique());
}

Spec<HUD> hudscene() {
    auto menu_anim = [](bool show) {
        // One builder serves both directions by swapping the ends, so showing and hiding mirror
        // each other. At -96 the 64 pixel buttons end at -32, fully off the left side.
        const double from = show ? -96.0 : 16.0, to = show ? 16.0 : -96.0;
        return Animation(0.22)
            .track("LeftMenu/Actionlist", "position:x", {{0.0, from}, {0.22, to}})
            .track("LeftMenu/Actionlist", "modulate:a", {{0.0, show ? 0.0 : 1.0}, {0.22, show ? 1.0 : 0.0}});
    };
    // The order of the children is also the drawing order: the left menu lies over the bars, and
    // sleepBG comes after them all so that it covers them while the world sleeps.
    return std::move(node<HUD>("UI").children(
        node<Control>("screenclicker").set([](Control& c) {
            c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            c.set_mouse_filter(MouseFilter::Ignore);
            c.hide();
        }),
        node<Panel>("Editorframe").unique().set([](Panel& p) {
            // The fill is transparent and the centre is not drawn, which leaves a 6 pixel gold
            // border with the game visible inside it.
            StyleBox frame = StyleBox::flat(Color(0, 0, 0, 0), 18, 6, Color::from_hex("#F6C85F"));
            frame.draw_center = false;
            p.set_style(frame);
            p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            // The frame covers the whole window, so it must ignore the pointer or nothing could be
            // edited beneath it. Its exit button still takes presses.
            p.set_mouse_filter(MouseFilter::Ignore);
            p.hide();
        }).children(node<TextureButton>("editorexit").unique().set([](TextureButton& b) {
            hudstyle::round_button(b, "confirm", 60);
            // The button is anchored to the upper right corner: 84 - 60 = 24 pixels from the right
            // edge and 20 from the top. It calls the same toggle as the left menu's editor button.
            place(b, 1, 0, -84, 20, 60, 60);
        }).children(lock_icon(60)).connect(&BaseButton::pressed, "", &HUD::toggleEditor)),
        topmenu(), harvestpanel(), bottommenu(), leftmenu(),
        panel_or_stand_in("inventory", "Inventory"),
        panel_or_stand_in("debug", "DebugPanel"),
        node<Control>("sleepBG").unique().set([](Control& c) {
            // This node sits outside the scaled groups, so it follows the real window through its
            // anchors and leaves no uncovered edge.
            c.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            c.set_mouse_filter(MouseFilter::Stop);  // the sleeping world takes no clicks
            c.hide();
        }).children(node<Panel>("night").set([](Panel& p) {
                        p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                        p.set_style(StyleBox::flat(Color::from_hex("#1E2A44")));
                        // The night picture passes the pointer on, so sleepBG alone decides that
                        // clicks stop.
                        p.set_mouse_filter(MouseFilter::Ignore);
                    }),
                    node<TextureRect>("sleepyfrog").set([](TextureRect& t) {
                        hudstyle::fitted_picture(t, "UI/sleep/sleepyfrog.png", 0);
                    })),
        instance<AdOffers>(AdOffers::kSceneKey, "AdOffers"),
        node<AnimationPlayer>("MenuAnim").animation("ShowMenu", menu_anim(true)).animation("HideMenu", menu_anim(false))));
}

}  // namespace

void HUD::register_scene() {
    // The HUD scene holds an instance of AdOffers looked up by its key, so that scene is
    // registered before the HUD's. The sleep panel is registered here too, as the HUD's sleep
    // button opens it.
    Sleeppanel::register_scene();
    AdOffers::register_scene();
    SceneRegistry::add(kSceneKey, hudscene());
}

}  // namespace miravel
