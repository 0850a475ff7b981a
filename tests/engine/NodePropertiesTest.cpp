// Every engine node class answers to the property names it had before the tables, with
// the same effect; the names come from one registration per class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AnimationPlayer.h"
#include "engine/core/Timer.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/CollisionShape2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/CanvasLayer.h"
#include "engine/render/Effects.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Range.h"

using namespace mv;

namespace {

using Names = std::vector<std::string>;

// Uses EXPECT rather than ASSERT, so one missing name does not hide the ones after it; each
// failure prints the class name and the property name. Only presence is checked: a class may carry
// extra names and still pass, and nothing here reads or writes a value.
void expect_has(const Node& n, const Names& names) {
    for (const auto& name : names) EXPECT_TRUE(n.has_property(name)) << n.properties().class_name() << " " << name;
}

}  // namespace

// Works on default-constructed nodes and asks only whether a name is registered. Renaming or
// dropping a listed property fails here, while a newly added one goes unnoticed until it is put in
// a list.
TEST(NodeProperties, EachClassKeepsItsNames) {
    const Names node = {"name"};
    // Component paths such as "modulate:a" are listed beside the whole property because
    // has_property must accept both forms.
    const Names canvas = {"visible", "modulate", "modulate:a", "self_modulate", "self_modulate:a", "z_index"};
    const Names node2d = {"position", "position:x", "position:y", "rotation", "rotation_degrees", "scale",
                          "global_position"};
    // Both spellings of a property, such as "size" and "rect_size", have to stay available; the
    // next test writes through one and reads through the other.
    const Names control = {"position", "rect_position", "position:x", "position:y", "size", "rect_size",
                           "scale", "rect_scale", "rotation", "pivot_offset", "rect_pivot_offset",
                           "custom_minimum_size", "rect_min_size"};
    Sprite sprite;
    expect_has(sprite, node), expect_has(sprite, canvas), expect_has(sprite, node2d);
    expect_has(sprite, {"frame", "flip_h", "flip_v", "offset", "centered", "texture"});
    AnimatedSprite anim;
    expect_has(anim, {"frame", "texture", "animation", "playing", "speed_scale", "position"});
    PointLight light;
    expect_has(light, {"energy", "color", "position", "modulate"});
    ScreenFilter filter;
    expect_has(filter, {"color", "visible", "modulate:a"});
    Polygon2D poly;
    expect_has(poly, {"color", "position"});
    Line2D line;
    expect_has(line, {"width", "default_color", "position"});
    RectShape rect;
    expect_has(rect, {"color", "scale"});
    Camera2D cam;
    expect_has(cam, {"zoom", "offset", "current", "position"});
    CanvasLayer layer;
    expect_has(layer, {"name", "layer", "visible", "offset", "rotation", "scale"});
    Area2D area;
    expect_has(area, {"monitoring", "monitorable", "input_pickable", "collision_layer", "collision_mask", "position"});
    CollisionShape2D shape;
    // Both names must be present on the same default shape, although a circle refuses "size" and a
    // rectangle refuses "radius" when set. A true has_property therefore does not promise that
    // set_property will succeed.
    expect_has(shape, {"disabled", "radius", "size", "position"});
    Label label;
    expect_has(label, control), expect_has(label, canvas);
    expect_has(label, {"text", "visible_characters", "percent_visible", "font_color"});
    Button button;
    expect_has(button, control);
    expect_has(button, {"text", "disabled", "pressed", "toggle_mode"});
    Range range;
    expect_has(range, {"value", "min_value", "max_value", "step", "size"});
    Timer timer;
    expect_has(timer, {"wait_time", "one_shot", "autostart", "paused"});
    AnimationPlayer player;
    expect_has(player, {"autoplay", "speed_scale"});

    EXPECT_EQ(sprite.properties().class_name(), "Sprite");
    EXPECT_EQ(label.properties().class_name(), "Label");
    // The reported name belongs to the class whose table is in use, so a YSort answers with its
    // inherited one. Registering properties for YSort under its own name would change this
    // expectation.
    EXPECT_EQ(YSort().properties().class_name(), "Node2D");  // declares nothing of its own
}

// Mostly writes by name and reads back through the typed getter, which shows that the name reaches
// the real state of the node. The bool from set_property tells whether the write was accepted.
TEST(NodeProperties, SetAndGetThroughTheClassApi) {
    Node2D n;
    EXPECT_TRUE(n.set_property("position", Vector2(3, 4)));
    // A component write must leave the other component alone: (3, 4) with y set to 9 gives (3, 9).
    // The value is an integer literal, so numeric conversion is covered too.
    EXPECT_TRUE(n.set_property("position:y", 9));
    EXPECT_EQ(n.get_position(), Vector2(3, 9));
    // Degrees go in and radians come out: 90 * pi / 180 is about 1.5707963, compared with a
    // tolerance because the conversion is floating point.
    EXPECT_TRUE(n.set_property("rotation_degrees", 90));
    EXPECT_NEAR(n.get_rotation(), 1.5707963, 1e-6);
    EXPECT_TRUE(n.set_property("modulate:a", 0.5));
    EXPECT_EQ(n.get_modulate(), Color(1, 1, 1, 0.5));
    // An out-of-range value still counts as accepted: the call returns true and the stored value
    // is the limit, not 99999.
    EXPECT_TRUE(n.set_property("z_index", 99999));  // clamped by the setter
    EXPECT_EQ(n.get_property("z_index"), Variant(CanvasItem::kZMax));
    EXPECT_TRUE(n.set_property("visible", false));
    EXPECT_FALSE(n.is_visible());

    Label l;
    EXPECT_TRUE(l.set_property("text", "Hello"));
    EXPECT_EQ(l.get_text(), "Hello");
    // Written under the alias, then read through the getter and under "size", so both names must
    // share one value.
    EXPECT_TRUE(l.set_property("rect_size", Vector2(120, 30)));
    EXPECT_EQ(l.get_size(), Vector2(120, 30));
    EXPECT_EQ(l.get_property("size"), Variant(Vector2(120, 30)));
    EXPECT_TRUE(l.set_property("position:x", 40));
    EXPECT_EQ(l.get_position().x, 40);
    EXPECT_TRUE(l.set_property("visible_characters", 2));
    EXPECT_EQ(l.get_visible_characters(), 2);

    Area2D a;
    EXPECT_TRUE(a.set_property("collision_mask", 5));
    EXPECT_EQ(a.get_property("collision_mask"), Variant(5));

    // The shape's "radius" is there for a circle, "size" for a rectangle.
    CollisionShape2D circle("C", Shape2D::circle(4));
    // The radius is set from an integer but compared with a floating-point Variant.
    EXPECT_TRUE(circle.set_property("radius", 6));
    EXPECT_EQ(circle.get_property("radius"), Variant(6.0));
    // A property that does not fit the current shape is refused with false, and reading it yields
    // nil. The component path "size:x" has to give nil as well, since there is no whole value to
    // take x from.
    EXPECT_FALSE(circle.set_property("size", Vector2(2, 2)));
    EXPECT_TRUE(circle.get_property("size").is_nil());
    EXPECT_TRUE(circle.get_property("size:x").is_nil());
    CollisionShape2D box("B", Shape2D::rectangle({10, 20}));
    // Changing one component of a rectangle keeps the other: (10, 20) becomes (10, 30).
    EXPECT_TRUE(box.set_property("size:y", 30));
    EXPECT_EQ(box.get_property("size"), Variant(Vector2(10, 30)));
    EXPECT_FALSE(box.set_property("radius", 3));

    Camera2D cam;
    EXPECT_TRUE(cam.set_property("zoom", Vector2(2, 2)));
    EXPECT_EQ(cam.get_zoom(), Vector2(2, 2));

    AnimationPlayer player;
    EXPECT_TRUE(player.set_property("autoplay", "idle"));
    // Here autoplay is read straight from the public member, so the property must write to that
    // same field.
    EXPECT_EQ(player.autoplay, "idle");
}
