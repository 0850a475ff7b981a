// The frog book's scene: the open book at 1280 x 720 design pixels (scaled to the window),
// the tab column on the left, and on the right the dashboard, the species grid or a frog's
// page, with the top line, the tooltips and the help and close buttons over them.
#include "engine/core/SceneBuilder.h"
#include "engine/ui/Panel.h"
#include "game/frogs/Vurezado.h"
#include "game/story/StoryStyle.h"

namespace miravel {

namespace {

using namespace mv;
namespace st = story_style;

// The jar picture of an insect's jar (the scene is made before the item table is read).
std::string jarpicture(const std::string& insect) {
    // Two insects have pictures whose names do not follow the rule; the rest take the insect's
    // name plus jar, so an insect called bee would give beejar. The result is the file name
    // jarpanel puts between Wetlands/Insects/ and .png.
    if (insect == "caterpillar") return "caterjar";
    if (insect == "dragonfly") return "dragonjar";
    return insect + "jar";
}

// The area the dashboard, the species grid and the frog's page share, in design pixels. It ends at
// 236 + 1020 = 1256 across and 92 + 610 = 702 down, inside the 1280 x 720 book. The top line takes
// its left edge and width from here too, and the tooltips are placed as offsets from this corner,
// so moving it moves them all.
constexpr double kRightX = 236, kRightY = 92, kRightW = 1020, kRightH = 610;

// Here margin is the border of the picture that the nine-patch keeps unstretched, the same on all
// four sides, and content is the padding between that border's box and what lies in it. The box
// comes back by value, so a caller may change one padding, as greenbutton does, without touching
// other plates.
StyleBox plate(const std::string& name, double margin = 18, double content = 10) {
    StyleBox s = StyleBox::nine_patch(Texture::load("UI/vurezado/" + name + ".png"), margin, margin, margin, margin);
    // The reference matters: a plain double would change a copy and leave the box's padding as it
    // was.
    for (double& m : s.content_margin) m = content;
    return s;
}

// The common look of the scene's labels. Ignoring the mouse lets clicks and hovers reach whatever
// lies behind the text, which matters for labels laid over a button, a bar or the frog grid.
Label& inked(Label& l, int px, bool bold = false) {
    l.set_font_size(px);
    l.set_bold(bold);
    l.set_font_color(st::kInk);
    l.set_mouse_filter(MouseFilter::Ignore);
    return l;
}

}  // namespace

// This and gaugefill stand outside the unnamed namespace, so they have external linkage and can be
// used beyond this file; bar() uses the pair for the gauges of this scene.
StyleBox gaugetrack() {
    StyleBox s = StyleBox::nine_patch(Texture::load("UI/vurezado/bar.png"), 11, 11, 11, 11);
    for (double& m : s.content_margin) m = 2;
    return s;
}

// One fill picture serves every gauge colour: the hex value tints it through modulate. The book's
// overall bar passes 7DBA5C and the species bar F6C85F.
StyleBox gaugefill(const std::string& hex) {
    StyleBox s = StyleBox::nine_patch(Texture::load("UI/vurezado/barfill.png"), 10, 10, 10, 10);
    s.modulate = Color::from_hex(hex);
    return s;
}

namespace {

// A green plate button with a text key: feed, feed all, back, the page's top buttons.
void greenbutton(Button& b, int px = 18) {
    // Sizes stay the same over the four states, 16 for the border and 8 for the padding, so the
    // button does not change its size when its state changes.
    b.set_style(ButtonStyle::Normal, plate("button", 16, 8));
    b.set_style(ButtonStyle::Hover, plate("button_hover", 16, 8));
    // The pressed look moves the text down by two pixels: the top padding goes from 8 to 10 and
    // the bottom from 8 to 6. The sum stays 16, so the button keeps its height and its neighbours
    // do not shift.
    StyleBox down = plate("button_pressed", 16, 8);
    down.content_margin[1] = 10;
    down.content_margin[3] = 6;
    b.set_style(ButtonStyle::Pressed, down);
    b.set_style(ButtonStyle::Disabled, plate("button_disabled", 16, 8));
    b.set_font_size(px);
    b.set_bold(true);
    for (auto s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed})
        b.set_font_color(s, Color::from_hex("FFF6DA"));
    // The disabled state gets a grey of its own, apart from the loop above, so a button that
    // cannot be used now reads differently from the cream text of the other three.
    b.set_font_color(ButtonStyle::Disabled, Color::from_hex("8A8478"));
    b.set_focus_mode(FocusMode::All);
}

// Base of the scene's still pictures. The texture is fitted inside the given size with its
// proportions kept, so a picture that is not square gets empty room at two sides rather than being
// stretched. The lambda copies path and size because it may run after this function has returned.
Spec<TextureRect> picture(const std::string& name, const std::string& path, Vector2 size) {
    return std::move(node<TextureRect>(name).set([path, size](TextureRect& r) {
        // An empty path makes a picture without a texture, as the pad icon and the recipe slots
        // start out. The size below still holds, so an empty slot keeps its 64 x 64 room.
        if (!path.empty()) r.set_texture(Texture::load(path));
        r.set_expand(true);
        r.set_stretch_mode(TextureRect::Stretch::KeepAspectCentered);
        // Both sizes are needed: a container lays its children out from the minimum size, while
        // under a plain parent, such as the swab's button, the set size is the one that counts.
        r.set_custom_minimum_size(size);
        r.set_size(size);
        r.set_mouse_filter(MouseFilter::Ignore);
    }));
}

// A picture that does take the mouse, so that hovering over it can be noticed. The second set has
// to run after the one in picture(), since it replaces Ignore with Stop.
Spec<TextureRect> infoicon(const std::string& name) {
    return std::move(picture(name, "UI/vurezado/info.png", {32, 32}).set([](TextureRect& r) {
        r.set_mouse_filter(MouseFilter::Stop);
        // Keeps the icon at its 32 pixels and in the middle of the row's height instead of being
        // stretched with the row.
        r.set_v_size_flags(SIZE_SHRINK_CENTER);
    }));
}

// A help text that starts hidden, at a fixed spot of the design area. The outer control only fixes
// the place and carries the name; the panel inside it grows downwards with the wrapped text, so a
// longer translation needs no new size here.
Spec<Control> tooltip(const std::string& name, const std::string& key, Vector2 at) {
    return std::move(node<Control>(name).unique().set([at](Control& c) {
                         c.set_position(at);
                         c.set_size({380, 10});
                         c.set_visible(false);
                         // A tip that took the mouse could steal the hover from the icon it
                         // belongs to when the two overlap.
                         c.set_mouse_filter(MouseFilter::Ignore);
                     })
                         .children(node<PanelContainer>("NinePatch")
                                       .set([](PanelContainer& p) {
                                           p.set_style(plate("tooltip", 14, 16));
                                           p.set_custom_minimum_size({380, 0});
                                       })
                                       .children(node<Label>("text", key).set([](Label& l) {
                                           inked(l, 17);
                                           l.set_autowrap(true);
                                           // The wrapping width has to follow the panel's width
                                           // and padding: 380 - 2 * 16 = 348. A wider label would
                                           // push the panel out past 380.
                                           l.set_custom_minimum_size({348, 0});
                                       }))));
}

// Base of the column's tabs and also of the two buttons on top of a frog's page, which change its
// size and alignment in a later set. The key is handed over as the button's text.
Spec<Button> tab(const std::string& name, const std::string& key) {
    return std::move(node<Button>(name, key).set([](Button& b) {
        b.set_style(ButtonStyle::Normal, plate("tab"));
        b.set_style(ButtonStyle::Hover, plate("tab_hover"));
        b.set_style(ButtonStyle::Pressed, plate("tab_pressed"));
        // A disabled tab keeps the plain plate, so switching a tab off does not alter its shape.
        b.set_style(ButtonStyle::Disabled, plate("tab"));
        for (auto s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed}) b.set_font_color(s, st::kInk);
        b.set_font_size(15);
        b.set_bold(true);
        b.set_text_align(TextAlign::Left);
        b.set_custom_minimum_size({196, 58});
        b.set_focus_mode(FocusMode::All);
        // A name too long for the tab is cut at its edge and not drawn over the page beside it.
        b.set_clip_text(true);
    }));
}

// A species tab: its name beside a small still of the species.
Spec<Button> speciestab(const std::string& species) {
    // The species string does three jobs: it ends the button's node name, it ends the text key,
    // and it picks the shape drawn in the still. A new species therefore needs the same spelling
    // in all three places.
    return std::move(tab("But-" + species, "frog-" + species).set([species](Button& b) {
        // All four states get the wider left padding. A state left out would keep the padding of
        // 10 and put its text under the picture.
        for (auto s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed, ButtonStyle::Disabled}) {
            // The style is read, changed and set back, so what tab() set for the plate and the
            // other three paddings is kept.
            StyleBox box = b.get_style(s);
            // Room for the still: it begins at 8 and is asked for at 52, which ends at 60 and
            // leaves two pixels before the name.
            box.content_margin[0] = 62;
            b.set_style(s, box);
        }
        auto* pic = b.create_child<FrogMaker>("icon");
        // Centred in the tab's height: 3 above, 52 for the still and 3 below make the 58 of the
        // tab.
        pic->set_position({8, 3});
        // The still lies on top of the button, so it must let the mouse through or clicks on the
        // picture would not press the tab.
        pic->set_mouse_filter(MouseFilter::Ignore);
        FrogLook look;
        look.species = species;
        // The same two colours for each species, so the tabs differ by the shape of the frog
        // alone.
        look.body = frogcolor("9AEAEF");
        look.pattern = frogcolor("FB7FCB");
        pic->stillgen(look, 52);
    }));
}

// A filter button made of two layers: the 44 pixel picture, set in by (56 - 44) / 2 = 6 on each
// side, and over it a marker as large as the button. The places are set by hand because a button
// does not lay out its children.
Spec<Button> swab(const std::string& name, const std::string& path) {
    return std::move(node<Button>(name).set([](Button& b) {
                         b.set_flat(true);
                         b.set_custom_minimum_size({56, 56});
                         b.set_focus_mode(FocusMode::All);
                     })
                         .children(picture("img", path, {44, 44}).set([](TextureRect& r) { r.set_position({6, 6}); }),
                                   picture("marker", "UI/vurezado/swabmark.png", {56, 56}).set([](TextureRect& r) {
                                       // Hidden at first, so no filter looks chosen when the scene
                                       // has just been made.
                                       r.set_visible(false);
                                   })));
}

// A gauge with its text laid over it. The label gets the same size as the bar and centres its text
// both ways, so the figures sit in the middle however full the bar is. Width and height come from
// the caller and have to be changed there.
Spec<ProgressBar> bar(const std::string& name, Vector2 size, const std::string& fill) {
    return std::move(node<ProgressBar>(name).set([size, fill](ProgressBar& p) {
                         p.set_custom_minimum_size(size);
                         p.set_size(size);
                         p.set_background_style(gaugetrack());
                         p.set_fill_style(gaugefill(fill));
                         p.set_mouse_filter(MouseFilter::Ignore);
                         // Without this the row would stretch the bar to its own height: the top
                         // line is 56 high and the species heading 44, while the bars are 26.
                         p.set_v_size_flags(SIZE_SHRINK_CENTER);
                     })
                         .children(node<Label>("progtext").set([size](Label& l) {
                             inked(l, 15, true);
                             // The text is shown as it is given and not looked up as a translation
                             // key. The same goes for the other labels here that switch
                             // translation off.
                             l.set_translate(false);
                             l.set_size(size);
                             l.set_h_align(TextAlign::Center);
                             l.set_v_align(VAlign::Center);
                         })));
}

NodeSpec topline() {
    return std::move(node<HBoxContainer>("Top").set([](HBoxContainer& h) {
                         // The row ends at 26 + 56 = 82, ten pixels above the pages, which begin
                         // at 92.
                         h.set_position({kRightX, 26});
                         h.set_size({kRightW, 56});
                         h.set_separation(14);
                         h.set_mouse_filter(MouseFilter::Ignore);
                     })
                         .children(node<Label>("zone").unique().set([](Label& l) {
                                       inked(l, 20, true);
                                       // The minimum width keeps the title and the bar beside it
                                       // from sliding when a short zone name takes the place of a
                                       // longer one.
                                       l.set_custom_minimum_size({180, 56});
                                       l.set_v_align(VAlign::Center);
                                   }),
                                   node<Label>("booktitle", "book-progress").set([](Label& l) {
                                       inked(l, 17);
                                       l.set_custom_minimum_size({0, 56});
                                       l.set_v_align(VAlign::Center);
                                   }),
                                   bar("genprogress", {300, 26}, "7DBA5C").unique(),
                                   node<Control>("spacer").set([](Control& c) {
                                       // An empty filler that takes the width left over, which
                                       // pushes the pad icon, the help button and the close button
                                       // to the right end of the row.
                                       c.set_h_size_flags(SIZE_EXPAND_FILL);
                                       c.set_mouse_filter(MouseFilter::Ignore);
                                   }),
                                   picture("padicon", "", {40, 40}).unique().set([](TextureRect& r) {
                                       // Starts hidden and without a texture, since the path given
                                       // above is empty.
                                       r.set_visible(false);
                                       r.set_v_size_flags(SIZE_SHRINK_CENTER);
                                   }),
                                   node<TextureButton>("HelpButton").unique().set([](TextureButton& b) {
                                       b.set_state_textures("UI/hud/help");
                                       b.set_expand(true);
                                       b.set_custom_minimum_size({52, 52});
                                       // Help and close stay out of the focus order, unlike the
                                       // tabs and swabs, so moving the focus through the book does
                                       // not stop on them.
                                       b.set_focus_mode(FocusMode::None);
                                   }),
                                   node<TextureButton>("CloseButton").unique().set([](TextureButton& b) {
                                       b.set_state_textures("UI/editor/close");
                                       b.set_expand(true);
                                       b.set_custom_minimum_size({52, 52});
                                       b.set_focus_mode(FocusMode::None);
                                   })));
}

Spec<Control> dashboard() {
    return std::move(node<Control>("Dashboard").unique().set([](Control& c) {
                         c.set_position({kRightX, kRightY});
                         c.set_size({kRightW, kRightH});
                         // The dashboard, the species grid and the frog's page fill the same
                         // rectangle and all start hidden. Whoever shows one has to hide the other
                         // two, or they are drawn over each other.
                         c.set_visible(false);
                         c.set_mouse_filter(MouseFilter::Ignore);
                     })
                         .children(node<HBoxContainer>("head")
                                       .set([](HBoxContainer& h) {
                                           h.set_size({kRightW, 40});
                                           h.set_separation(10);
                                           h.set_mouse_filter(MouseFilter::Ignore);
                                       })
                                       .children(node<Label>("title", "dashboard-title").set([](Label& l) {
                                                     inked(l, 24, true);
                                                 }),
                                                 infoicon("dashinfo").unique()),
                                   node<GridContainer>("frogdash").unique().set([](GridContainer& g) {
                                       g.set_position({0, 48});
                                       // Four columns with three gaps of 14 leave 1020 - 42 = 978,
                                       // so a card may be at most 244 pixels wide. The grid itself
                                       // is empty here.
                                       g.set_columns(4);
                                       g.set_h_separation(14);
                                       g.set_v_separation(14);
                                       g.set_mouse_filter(MouseFilter::Ignore);
                                   })));
}

// The parts stack by fixed offsets that use up the whole height: heading 0 to 44, filters 50 to
// 106, the scrolled grid 114 to 554 and the page buttons 560 to 610, which is kRightH. Making one
// part higher means moving those below it.
Spec<Control> speciesgrid() {
    return std::move(
        node<Control>("Frogpanel").unique().set([](Control& c) {
            c.set_position({kRightX, kRightY});
            c.set_size({kRightW, kRightH});
            c.set_visible(false);
            c.set_mouse_filter(MouseFilter::Ignore);
        })
            .children(
                node<HBoxContainer>("Frogcategory")
                    .set([](HBoxContainer& h) {
                        h.set_size({kRightW, 44});
                        h.set_separation(12);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<Label>("categoryname").unique().set([](Label& l) {
                                  inked(l, 26, true);
                                  l.set_translate(false);
                              }),
                              node<Label>("colorinfo").unique().set([](Label& l) {
                                  inked(l, 18);
                                  l.set_translate(false);
                                  l.set_v_size_flags(SIZE_SHRINK_CENTER);
                              }),
                              infoicon("froginfo").unique(),
                              node<Control>("Progress").set([](Control& c) {
                                  // In spite of its name this node shows nothing: it is the filler
                                  // that pushes the bar to the right end of the heading.
                                  c.set_h_size_flags(SIZE_EXPAND_FILL);
                                  c.set_mouse_filter(MouseFilter::Ignore);
                              }),
                              bar("ProgressBar", {260, 26}, "F6C85F").unique()),
                node<HBoxContainer>("Colorfilter").unique().set([](HBoxContainer& h) {
                    h.set_position({0, 50});
                    h.set_size({kRightW, 56});
                    h.set_separation(8);
                    h.set_mouse_filter(MouseFilter::Ignore);
                })
                    .children(swab("Color", "UI/vurezado/swab.png"), swab("allcolors", "UI/vurezado/allcolors.png"),
                              swab("tamed", "UI/vurezado/tamed.png")),
                node<ScrollContainer>("ScrollContainer").unique().set([](ScrollContainer& s) {
                    s.set_position({0, 114});
                    s.set_size({kRightW, 440});
                    // The grid scrolls up and down only, so its columns have to fit into the width
                    // of 1020.
                    s.set_h_scroll_enabled(false);
                    s.set_scroll_step(63);
                })
                    .children(node<GridContainer>("frogsgrid").unique().set([](GridContainer& g) {
                        // The number of columns is a constant of frogbook and not set here. The
                        // gaps count towards the width: n columns spend (n - 1) * 6 pixels on
                        // them.
                        g.set_columns(frogbook::kColumns);
                        g.set_h_separation(6);
                        g.set_v_separation(6);
                    })),
                node<Label>("Nofrog", "no-frog-yet").unique().set([](Label& l) {
                    inked(l, 22);
                    l.set_position({0, 280});
                    l.set_size({kRightW, 40});
                    l.set_h_align(TextAlign::Center);
                    l.set_visible(false);
                }),
                node<Label>("loadingfrogs", "loading-frogs").unique().set([](Label& l) {
                    inked(l, 18);
                    // Shares the bottom strip with the page buttons without touching them: this
                    // label ends at 300 and the buttons begin at 380.
                    l.set_position({0, 566});
                    l.set_size({300, 40});
                    l.set_v_align(VAlign::Center);
                    l.set_visible(false);
                }),
                node<HBoxContainer>("Pages")
                    .set([](HBoxContainer& h) {
                        // Centres the 260 wide row: 1020 / 2 - 130 = 380. Its contents need 48 +
                        // 16 + 110 + 16 + 48 = 238, and the centre alignment splits the remaining
                        // 22.
                        h.set_position({kRightW / 2 - 130, 560});
                        h.set_size({260, 50});
                        h.set_separation(16);
                        h.set_alignment(BoxAlign::Center);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<TextureButton>("LeftPage").unique().set([](TextureButton& b) {
                                  b.set_state_textures("UI/vurezado/pageleft");
                                  b.set_expand(true);
                                  b.set_custom_minimum_size({48, 48});
                              }),
                              node<Label>("pagelabel").unique().set([](Label& l) {
                                  inked(l, 18, true);
                                  l.set_translate(false);
                                  // A fixed minimum width keeps the two arrows in place while the
                                  // page number grows from one digit to several.
                                  l.set_custom_minimum_size({110, 48});
                                  l.set_h_align(TextAlign::Center);
                                  l.set_v_align(VAlign::Center);
                              }),
                              node<TextureButton>("RightPage").unique().set([](TextureButton& b) {
                                  b.set_state_textures("UI/vurezado/pageright");
                                  b.set_expand(true);
                                  b.set_custom_minimum_size({48, 48});
                              }))));
}

// A row of four empty slots named 1 to 4. The slot names repeat in the second row, so a slot has
// to be reached through its row, and the row's own name must differ for each call.
Spec<HBoxContainer> reciperow(const std::string& name) {
    std::vector<NodeSpec> slots;
    // Counts from one because the number becomes the node's name; code that holds the meals in an
    // array from zero has to add one to reach its slot.
    for (int i = 1; i <= 4; ++i)
        slots.push_back(node<PanelContainer>(std::to_string(i))
                            .set([](PanelContainer& p) {
                                p.set_style(plate("slot", 16, 8));
                                p.set_mouse_filter(MouseFilter::Ignore);
                            })
                            .children(picture("img", "", {64, 64})));
    return std::move(node<HBoxContainer>(name).unique().set([](HBoxContainer& h) {
                         h.set_separation(10);
                         h.set_mouse_filter(MouseFilter::Ignore);
                     })
                         .children(std::move(slots)));
}

// One panel for each insect of the book, in the order of that list. The panel bears the insect's
// name and its button that name with feed in front, so both can be found from the insect alone. A
// new insect in the list gets its panel here, but it also needs a jar picture.
NodeSpec jarpanel() {
    std::vector<NodeSpec> panels;
    for (const std::string& insect : frogbook::insects())
        panels.push_back(
            node<PanelContainer>(insect)
                .set([](PanelContainer& p) {
                    p.set_style(plate("jarpanel", 16, 10));
                    p.set_mouse_filter(MouseFilter::Ignore);
                })
                .children(node<VBoxContainer>("box")
                              .set([](VBoxContainer& v) {
                                  v.set_separation(6);
                                  v.set_mouse_filter(MouseFilter::Ignore);
                              })
                              .children(picture("Img", "Wetlands/Insects/" + jarpicture(insect) + ".png",
                                                {110, 100})
                                            .children(node<PanelContainer>("Panel")
                                                          .set([](PanelContainer& p) {
                                                              p.set_style(plate("tooltip", 12, 4));
                                                              // Puts the amount in the lower right corner of the
                                                              // picture: 70 + 40 reaches its full width of 110,
                                                              // and 66 + 30 = 96 stays within its height of 100.
                                                              p.set_position({70, 66});
                                                              p.set_custom_minimum_size({40, 30});
                                                              p.set_mouse_filter(MouseFilter::Ignore);
                                                          })
                                                          .children(node<Label>("amount").set([](Label& l) {
                                                              inked(l, 18, true);
                                                              l.set_translate(false);
                                                              l.set_h_align(TextAlign::Center);
                                                          }))),
                                        node<Button>("feed" + insect, "feed").set([](Button& b) {
                                            greenbutton(b, 17);
                                            // As wide as the jar picture above it, so the box
                                            // keeps one width from top to bottom.
                                            b.set_custom_minimum_size({110, 44});
                                        }))));
    return std::move(node<HBoxContainer>("jarpanel").set([](HBoxContainer& h) {
                         h.set_separation(12);
                         h.set_mouse_filter(MouseFilter::Ignore);
                     })
                         .children(std::move(panels)));
}

// Two columns: the portrait, name, status and back button take the left 330 pixels, and from 360
// on come the two buttons, the recipe and, below it, either the photos or the jars. 360 + 660 is
// the full 1020.
Spec<Control> frogpage() {
    std::vector<NodeSpec> photos;
    for (int i = 1; i <= 4; ++i) photos.push_back(picture("pic" + std::to_string(i), "Frogs/nopic.png", {130, 130}));
    return std::move(
        node<Control>("Frogpage").unique().set([](Control& c) {
            c.set_position({kRightX, kRightY});
            c.set_size({kRightW, kRightH});
            c.set_visible(false);
            c.set_mouse_filter(MouseFilter::Ignore);
        })
            .children(
                node<PanelContainer>("Portrait")
                    .set([](PanelContainer& p) {
                        // A padding of 20 leaves 330 - 40 = 290 inside, so the 270 pixel frog has
                        // ten pixels of air on each side.
                        p.set_style(plate("card", 18, 20));
                        p.set_custom_minimum_size({330, 330});
                        p.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<CenterContainer>("center")
                                  .set([](CenterContainer& c) { c.set_mouse_filter(MouseFilter::Ignore); })
                                  .children(node<FrogMaker>("frogimg").unique().set([](FrogMaker& f) {
                                      f.set_custom_minimum_size({270, 270});
                                      f.set_mouse_filter(MouseFilter::Ignore);
                                  }))),
                node<HBoxContainer>("badges")
                    .set([](HBoxContainer& h) {
                        // Lies over the upper right corner of the portrait, so this row has to
                        // come after the portrait in the list to be drawn on top of it.
                        h.set_position({268, 14});
                        h.set_separation(4);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(picture("Heart", "Icons/heart-icon.png", {46, 46}).unique(),
                              picture("Star", "UI/hud/levelstar.png", {46, 46}).unique()),
                node<Label>("Frogtype").unique().set([](Label& l) {
                    inked(l, 24, true);
                    l.set_translate(false);
                    // A long name may run over more than one line. The box ends at 344 + 70 = 414,
                    // just above the status line at 420.
                    l.set_autowrap(true);
                    l.set_position({0, 344});
                    l.set_size({330, 70});
                }),
                node<Label>("Frogstatus").unique().set([](Label& l) {
                    inked(l, 20);
                    l.set_translate(false);
                    l.set_position({0, 420});
                    l.set_size({330, 30});
                }),
                node<Button>("VurezadoButton", "back-to-book").unique().set([](Button& b) {
                    greenbutton(b);
                    b.set_position({0, 540});
                    b.set_size({240, 52});
                }),
                node<HBoxContainer>("topmenu")
                    .set([](HBoxContainer& h) {
                        h.set_position({360, 0});
                        h.set_size({660, 52});
                        h.set_separation(12);
                        h.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(tab("albumbutton", "frog-photos").unique().set([](Button& b) {
                                  // Runs after the settings in tab(), so 190 x 52 and centred text
                                  // replace the 196 x 58 and left alignment of the column.
                                  b.set_custom_minimum_size({190, 52});
                                  b.set_text_align(TextAlign::Center);
                              }),
                              tab("foodbutton", "frog-feed").unique().set([](Button& b) {
                                  b.set_custom_minimum_size({190, 52});
                                  b.set_text_align(TextAlign::Center);
                              })),
                node<VBoxContainer>("recipe")
                    .set([](VBoxContainer& v) {
                        v.set_position({360, 70});
                        v.set_separation(8);
                        v.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<HBoxContainer>("head")
                                  .set([](HBoxContainer& h) {
                                      h.set_separation(10);
                                      h.set_mouse_filter(MouseFilter::Ignore);
                                  })
                                  .children(node<Label>("title", "frog-recipe").set([](Label& l) { inked(l, 20, true); }),
                                            infoicon("recipeinfo").unique()),
                              reciperow("recipebox")),
                node<VBoxContainer>("MiniAlbum").unique().set([](VBoxContainer& v) {
                    // The photos and the jars share this spot, and just one of the two may be
                    // visible at a time. The page opens on the photos because FoodPanel hides
                    // itself below.
                    v.set_position({360, 220});
                    v.set_separation(10);
                    v.set_mouse_filter(MouseFilter::Ignore);
                })
                    .children(node<Label>("title", "frog-photos").set([](Label& l) { inked(l, 20, true); }),
                              node<HBoxContainer>("photos")
                                  .set([](HBoxContainer& h) {
                                      h.set_separation(14);
                                      h.set_mouse_filter(MouseFilter::Ignore);
                                  })
                                  .children(std::move(photos))),
                node<VBoxContainer>("FoodPanel").unique().set([](VBoxContainer& v) {
                    v.set_position({360, 220});
                    v.set_separation(12);
                    v.set_visible(false);
                    v.set_mouse_filter(MouseFilter::Ignore);
                })
                    .children(node<Label>("title", "frog-jars").set([](Label& l) { inked(l, 20, true); }), jarpanel(),
                              node<Button>("feedall", "feed-all").unique().set([](Button& b) {
                                  greenbutton(b, 20);
                                  b.set_custom_minimum_size({250, 54});
                                  // No size flags, so the column does not stretch the button over
                                  // the whole width of the jar row.
                                  b.set_h_size_flags(0);
                              }),
                              reciperow("recipebox2").set([](HBoxContainer& h) { h.set_visible(false); }))));
}

}  // namespace

// Only describes the scene and files it under kScene; the lambdas dress the nodes when the scene
// is made from it. It has to run before anything asks the registry for that scene.
void Vurezado::register_scene() {
    // The order in this list is the order down the column. Ten tabs of 58 with nine gaps of 6 take
    // 634 of the column's 660 pixels, so an eleventh, which would need 698, does not fit without
    // smaller tabs.
    std::vector<NodeSpec> tabs;
    tabs.push_back(tab("But-dashboard", "dashboard-tab").set([](Button& b) {
        for (auto s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed}) {
            StyleBox box = b.get_style(s);
            // This tab has no picture, so its text needs just a small step in from the edge and
            // not the 62 of the others.
            box.content_margin[0] = 22;
            b.set_style(s, box);
        }
    }));
    // These names are passed on to FrogLook and into the text keys, so they have to match the
    // species names used by the frogs themselves.
    for (const char* species : {"victulus", "doblex", "zebra", "leopard", "smoky", "sparkly", "linea", "zarafa"})
        tabs.push_back(speciestab(species));
    // Every tamed frog of the book, all species together.
    tabs.push_back(tab("But-tamed", "tamed-tab").set([](Button& b) {
        for (auto s : {ButtonStyle::Normal, ButtonStyle::Hover, ButtonStyle::Pressed}) {
            StyleBox box = b.get_style(s);
            // The same 62 as the species tabs, so the names line up down the column.
            box.content_margin[0] = 62;
            b.set_style(s, box);
        }
        auto* mark = b.create_child<TextureRect>("icon");
        mark->set_texture(Texture::load("UI/vurezado/tamed.png"));
        mark->set_expand(true);
        // Centred in height, 7 + 44 + 7 = 58, and ending at 56, six pixels before the text.
        mark->set_position({12, 7});
        mark->set_size({44, 44});
        mark->set_mouse_filter(MouseFilter::Ignore);
    }));
    SceneRegistry::add(
        kScene,
        node<Vurezado>("Vurezado")
            .set([](Vurezado& v) {
                v.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                v.set_mouse_filter(MouseFilter::Stop);  // the world under the book takes no clicks
            })
            .children(
                // The open book covers the window at every shape, so nothing under it needs a dim.
                node<Panel>("Book").set([](Panel& p) {
                    // The 56 pixel edge of the book keeps its shape while the middle stretches to
                    // the window.
                    p.set_style(StyleBox::nine_patch(Texture::load("UI/vurezado/book.png"), 56, 56, 56, 56));
                    p.set_anchors_and_offsets_preset(LayoutPreset::FullRect);
                    p.set_mouse_filter(MouseFilter::Stop);
                }),
                node<Control>("Panel")
                    .set([](Control& c) {
                        // The design area in which the places above are counted, while the book
                        // behind it follows the window. Its children are drawn in the order they
                        // are listed: the tooltips come last so that an open tip lies over
                        // whichever page is shown.
                        c.set_size({kWidth, kHeight});
                        c.set_mouse_filter(MouseFilter::Ignore);
                    })
                    .children(node<Control>("FrogMenu").unique().set([](Control& c) {
                                  // The column ends at 26 + 196 = 222, which leaves 14 pixels
                                  // before the pages at kRightX.
                                  c.set_position({26, 30});
                                  c.set_size({196, 660});
                                  c.set_mouse_filter(MouseFilter::Ignore);
                              })
                                  .children(node<MarginContainer>("Margins")
                                                .set([](MarginContainer& m) { m.set_mouse_filter(MouseFilter::Ignore); })
                                                .children(node<VBoxContainer>("VBox")
                                                              .set([](VBoxContainer& v) {
                                                                  v.set_separation(6);
                                                                  v.set_mouse_filter(MouseFilter::Ignore);
                                                              })
                                                              .children(std::move(tabs)))),
                              topline(), dashboard(), speciesgrid(), frogpage(),
                              tooltip("froginfotip", "frogbook-tip", {kRightX + 300, kRightY + 48}),
                              tooltip("dashboardtip", "dashboard-tip", {kRightX + 330, kRightY + 44}),
                              tooltip("recipetip", "recipe-tip", {kRightX + 600, kRightY + 110})),
                node<Timer>("cooldown").unique().set([](Timer& t) { t.one_shot = true; })));
}

}  // namespace miravel
