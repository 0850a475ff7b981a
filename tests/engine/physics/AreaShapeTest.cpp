// Containment and overlap of placed shapes, including turned and scaled areas and
// concave polygons whose boxes overlap while the shapes do not.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "engine/core/SceneTree.h"
#include "engine/physics/Area2D.h"
#include "engine/physics/Geometry2D.h"

namespace mv {
namespace {

// An L: the square 0..100 minus its top-right quarter 50..100 x 0..50.
const std::vector<Vector2> kL = {{0, 0}, {50, 0}, {50, 50}, {100, 50}, {100, 100}, {0, 100}};

// One placement of a shape and one point to test. The point is in world coordinates, while the
// shape is given in the area's own, so the area's position, turn and scale all have to be applied.
struct ContainCase {
    const char* what;
    Shape2D shape;
    Vector2 area_pos;
    double area_rot;
    Vector2 area_scale;
    Vector2 point;
    bool inside;
    // GoogleTest finds this function by argument lookup and prints the row's text for a failing
    // case, where it would otherwise dump the raw bytes of the struct.
    friend void PrintTo(const ContainCase& c, std::ostream* os) { *os << c.what; }
};

class AreaContains : public ::testing::TestWithParam<ContainCase> {};

// No physics step runs here: contains_point must answer from the transform as it stands at the
// call.
TEST_P(AreaContains, PointTable) {
    const ContainCase& c = GetParam();
    SceneTree tree;
    auto* area = tree.root()->create_child<Area2D>("A");
    area->set_position(c.area_pos);
    area->set_rotation(c.area_rot);
    area->set_scale(c.area_scale);
    area->create_child<CollisionShape2D>("S", c.shape);
    EXPECT_EQ(area->contains_point(c.point), c.inside) << c.what;
}

const double kQuarter = M_PI / 2;

// Many points lie close to an edge. Turned by a quarter, the 100 by 20 bar covers x 190 to 210 and
// y 50 to 150, so (245, 100) falls out and (200, 145) in. The corner of the box turned by 45
// degrees is 14.14 from its centre, between 13.5 and 14.5. For the halved L at x 1000, (1037, 37)
// maps back to (74, 74) in the body and (1037, 12) to (74, 24) in the notch. A scale of 0 flattens
// the shape, and then not even its centre is inside.
INSTANTIATE_TEST_SUITE_P(
    Table, AreaContains,
    ::testing::Values(
        ContainCase{"rect centre", Shape2D::rectangle({100, 20}), {200, 100}, 0, {1, 1}, {200, 100}, true},
        ContainCase{"rect edge counts", Shape2D::rectangle({100, 20}), {200, 100}, 0, {1, 1}, {250, 110}, true},
        ContainCase{"rect just outside", Shape2D::rectangle({100, 20}), {200, 100}, 0, {1, 1}, {200, 111}, false},
        ContainCase{"rect wide end", Shape2D::rectangle({100, 20}), {200, 100}, 0, {1, 1}, {245, 100}, true},
        ContainCase{"turned rect: wide end is out", Shape2D::rectangle({100, 20}), {200, 100}, kQuarter, {1, 1},
                    {245, 100}, false},
        ContainCase{"turned rect: tall end is in", Shape2D::rectangle({100, 20}), {200, 100}, kQuarter, {1, 1},
                    {200, 145}, true},
        ContainCase{"turned 45: corner direction", Shape2D::rectangle({20, 20}), {0, 0}, M_PI / 4, {1, 1},
                    {0, 13.5}, true},
        ContainCase{"turned 45: beyond corner", Shape2D::rectangle({20, 20}), {0, 0}, M_PI / 4, {1, 1}, {0, 14.5},
                    false},
        ContainCase{"scaled rect grows", Shape2D::rectangle({10, 10}), {0, 0}, 0, {3, 1}, {14, 0}, true},
        ContainCase{"scaled rect keeps height", Shape2D::rectangle({10, 10}), {0, 0}, 0, {3, 1}, {0, 6}, false},
        ContainCase{"circle inside", Shape2D::circle(20), {50, 50}, 0, {1, 1}, {64, 64}, true},
        ContainCase{"circle outside diagonal", Shape2D::circle(20), {50, 50}, 0, {1, 1}, {65, 65}, false},
        ContainCase{"circle under uneven scale (ellipse)", Shape2D::circle(10), {0, 0}, 0, {2, 1}, {19, 0}, true},
        ContainCase{"ellipse is thin", Shape2D::circle(10), {0, 0}, 0, {2, 1}, {0, 11}, false},
        ContainCase{"mirrored circle", Shape2D::circle(10), {0, 0}, 0, {-1, 1}, {-9, 0}, true},
        ContainCase{"triangle inside", Shape2D::convex_polygon({{0, 0}, {100, 0}, {0, 100}}), {0, 0}, 0, {1, 1},
                    {20, 20}, true},
        ContainCase{"triangle past hypotenuse", Shape2D::convex_polygon({{0, 0}, {100, 0}, {0, 100}}), {0, 0}, 0,
                    {1, 1}, {60, 60}, false},
        ContainCase{"concave arm", Shape2D::concave_polygon(kL), {0, 0}, 0, {1, 1}, {25, 25}, true},
        ContainCase{"concave notch", Shape2D::concave_polygon(kL), {0, 0}, 0, {1, 1}, {75, 25}, false},
        ContainCase{"concave moved and halved", Shape2D::concave_polygon(kL), {1000, 0}, 0, {0.5, 0.5},
                    {1037, 37}, true},
        ContainCase{"concave moved notch", Shape2D::concave_polygon(kL), {1000, 0}, 0, {0.5, 0.5}, {1037, 12},
                    false},
        ContainCase{"squashed flat has no area", Shape2D::rectangle({10, 10}), {0, 0}, 0, {1, 0}, {0, 0}, false}));

TEST(AreaContainsNested, ShapeFollowsParentsAndOwnTransform) {
    SceneTree tree;
    auto* holder = tree.root()->create_child<Node2D>("Holder");
    holder->set_position({100, 0});
    holder->set_scale({2, 2});
    auto* area = holder->create_child<Area2D>("A");
    auto* shape = area->create_child<CollisionShape2D>("S", Shape2D::rectangle({10, 10}));
    shape->set_position({50, 0});  // 100 px right after the holder's scale
    EXPECT_TRUE(area->contains_point({200, 0}));
    // The holder's scale doubles size as well as distance: the centre is at 100 + 2 * 50 = 200 and
    // half the side is 2 * 5 = 10, so (209, 9) is just inside.
    EXPECT_TRUE(area->contains_point({209, 9}));
    // The area's own origin holds nothing, because its only shape has been moved away from it.
    EXPECT_FALSE(area->contains_point({100, 0}));
    shape->set_disabled(true);
    EXPECT_FALSE(area->contains_point({200, 0}));
}

TEST(AreaContainsNested, NestedAreaKeepsItsShapes) {
    SceneTree tree;
    auto* outer = tree.root()->create_child<Area2D>("Outer");
    outer->create_child<CollisionShape2D>("S", Shape2D::circle(5));
    // An area nested in another is a collider of its own: its shape must count for the inner area
    // only, neither in the outer one's list nor in its point test.
    auto* inner = outer->create_child<Area2D>("Inner");
    inner->set_position({100, 0});
    inner->create_child<CollisionShape2D>("S", Shape2D::circle(5));
    EXPECT_EQ(outer->get_shapes().size(), 1u);
    EXPECT_FALSE(outer->contains_point({100, 0}));
    EXPECT_TRUE(inner->contains_point({100, 0}));
}

// Whether a shape takes part is kept with it, so each way of editing the shape must be seen
// both by the pointer test and by the next physics step, from valid to flat and back.
TEST(AreaShapeEdits, WhetherAShapeTakesPartFollowsEveryEdit) {
    const std::vector<Vector2> flat = {{-10, 0}, {0, 0}, {10, 0}};  // points on a line: no area
    const std::vector<Vector2> tri = {{-10, -10}, {10, -10}, {0, 10}};
    // The field after is the state expected once the edit is made. The state before is taken as
    // its opposite, so a row whose edit does not switch the shape on or off cannot pass.
    struct Case {
        const char* what;
        Shape2D first;
        std::function<void(CollisionShape2D&)> edit;
        bool after;
    };
    const Case cases[] = {
        {"a flat polygon given points with area", Shape2D::concave_polygon(flat),
         [&](CollisionShape2D& s) { s.set_shape(Shape2D::convex_polygon(tri)); }, true},
        {"a polygon flattened", Shape2D::convex_polygon(tri),
         [&](CollisionShape2D& s) { s.set_shape(Shape2D::concave_polygon(flat)); }, false},
        {"a polygon whose edited points lose their area", Shape2D::convex_polygon(tri),
         [&](CollisionShape2D& s) {
             Shape2D edited = s.get_shape();
             // Moves the tip onto the line y -10 through the other two points. The edit is made on
             // a copy, so set_shape is needed to hand it back.
             edited.points[2] = {0, -10};
             s.set_shape(edited);
         }, false},
        {"a circle shrunk to nothing", Shape2D::circle(10), [](CollisionShape2D& s) { s.set_property("radius", 0.0); },
         false},
        {"a circle of nothing given a radius", Shape2D::circle(0), [](CollisionShape2D& s) { s.set_property("radius", 10.0); },
         true},
        {"a rectangle flattened", Shape2D::rectangle({20, 20}),
         [](CollisionShape2D& s) { s.set_property("size", Vector2(20, 0)); }, false},
        {"a flat rectangle given height", Shape2D::rectangle({20, 0}),
         [](CollisionShape2D& s) { s.set_property("size", Vector2(20, 20)); }, true},
        {"a shape swapped for none", Shape2D::circle(10), [](CollisionShape2D& s) { s.set_shape(Shape2D()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneTree tree;
        auto* area = tree.root()->create_child<Area2D>("A");
        auto* shape = area->create_child<CollisionShape2D>("S", c.first);
        auto* probe = tree.root()->create_child<Area2D>("Probe");
        // The probe sits on the origin, which lies inside every shape that has area here and on
        // the flat ones, so being flat is what must rule a shape out, not distance.
        probe->create_child<CollisionShape2D>("S", Shape2D::circle(3));
        // This step settles the overlap for the first shape, so the later one has an old answer to
        // replace.
        tree.advance(SceneTree::kPhysicsStep);
        const bool before = !c.after;
        ASSERT_EQ(shape->is_active(), before);
        ASSERT_EQ(area->contains_point({0, 0}), before);
        ASSERT_EQ(probe->overlaps_area(area), before);
        c.edit(*shape);
        // No step lies between the edit and these two checks: the shape's state and the point test
        // follow at once, while the overlap lists wait for the next physics step.
        EXPECT_EQ(shape->is_active(), c.after);
        EXPECT_EQ(area->contains_point({0, 0}), c.after);
        tree.advance(SceneTree::kPhysicsStep);
        EXPECT_EQ(probe->overlaps_area(area), c.after);
        EXPECT_EQ(area->overlaps_area(probe), c.after);
    }
}

// Two outlines in the same coordinates and whether they meet. The answer has no direction, so the
// test asks for it both ways round.
struct OverlapCase {
    const char* what;
    std::vector<Vector2> a, b;
    bool overlap;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.what; }
};

// Here x and y are the corner with the smallest coordinates, unlike Shape2D::rectangle, which is
// centred. box(5, 5, 10, 10) covers 5 to 15 each way.
std::vector<Vector2> box(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }

class AreaPolygonOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(AreaPolygonOverlap, GeneralAndConvexAgree) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(geometry::polygons_overlap(c.a, c.b), c.overlap) << c.what;
    // The swapped call matters when one outline lies wholly inside the other: no edges cross, so
    // the answer must come from containment, whichever of the two is the inner one.
    EXPECT_EQ(geometry::polygons_overlap(c.b, c.a), c.overlap) << c.what;
    // The separating axis test holds for convex outlines only. It would call the L and a box in
    // its notch overlapping, so rows with the L skip it.
    if (geometry::is_polygon_convex(c.a) && geometry::is_polygon_convex(c.b)) {
        EXPECT_EQ(geometry::convex_polygons_overlap(c.a, c.b), c.overlap) << c.what << " (SAT)";
    }
}

// Sharing an edge counts as overlap, as with the boxes that meet at x 10. The notch row has its
// box at x 60 to 90 and y 10 to 40, clear of the L though within its bounds; moved to start at x
// 40, it crosses the arm's side at x 50.
INSTANTIATE_TEST_SUITE_P(
    Table, AreaPolygonOverlap,
    ::testing::Values(OverlapCase{"crossing boxes", box(0, 0, 10, 10), box(5, 5, 10, 10), true},
                      OverlapCase{"apart", box(0, 0, 10, 10), box(11, 0, 10, 10), false},
                      OverlapCase{"touching edges", box(0, 0, 10, 10), box(10, 0, 10, 10), true},
                      OverlapCase{"one inside the other", box(0, 0, 100, 100), box(40, 40, 5, 5), true},
                      OverlapCase{"diamond clear of a box corner", {{20, 0}, {30, 10}, {20, 20}, {10, 10}},
                                  box(0, 0, 4, 4), false},
                      OverlapCase{"box in the L's notch", kL, box(60, 10, 30, 30), false},
                      OverlapCase{"box on the L's arm", kL, box(40, 10, 30, 30), true},
                      OverlapCase{"box inside the L", kL, box(10, 60, 10, 10), true}));

TEST(AreaShapeOverlap, CircleAgainstPolygon) {
    auto square = box(0, 0, 10, 10);
    EXPECT_TRUE(geometry::polygon_circle_overlap(square, {5, 5}, 1));     // centre inside
    // The circle's left end is at 13 - 3 = 10, exactly on the side, and contact counts.
    EXPECT_TRUE(geometry::polygon_circle_overlap(square, {13, 5}, 3));    // touches the side
    EXPECT_FALSE(geometry::polygon_circle_overlap(square, {13, 13}, 4));  // corner is 4.24 away
    // The corner at (10, 10) is 3 * sqrt(2), about 4.243, from the centre, so a radius of 4.3 just
    // reaches it. Testing only the sides' distances along x and y, 3 each, would have accepted
    // radius 4 as well.
    EXPECT_TRUE(geometry::polygon_circle_overlap(square, {13, 13}, 4.3));
}

}  // namespace
}  // namespace mv
