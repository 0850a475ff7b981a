// The bus signals carry typed payloads: a sender with the wrong values does not compile.
#include <string>
#include <utility>

#include "tests/game/GameFixture.h"

using namespace miravel;
using miravel::test::GameFixture;

namespace {

// True when s.emit(a...) would compile. A call that does not fit makes the concept false instead
// of stopping the build, which is what lets the asserts below state what must be refused. Implicit
// conversions count as a fit, so a true result does not prove that the parameter types are
// identical.
template <class S, class... A>
concept emits = requires(S& s, A&&... a) { s.emit(std::forward<A>(a)...); };

// Applying a member pointer to a GameState& yields a reference to the signal; stripping the
// reference leaves the signal type that emits needs. declval keeps this unevaluated, so no
// GameState is built.
template <auto Member, class... A>
constexpr bool sends = emits<std::remove_reference_t<decltype(std::declval<GameState&>().*Member)>, A...>;

using Str = std::string;

static_assert(sends<&GameState::harvestready, Str, Vector2>);
// The refused forms below cover two mistakes: one untyped Variant or Array in place of the
// separate values, and a missing or surplus argument.
static_assert(!sends<&GameState::harvestready, Variant>);
static_assert(!sends<&GameState::harvestready, Str>);
static_assert(sends<&GameState::insectcollect, Str, Vector2>);
static_assert(sends<&GameState::moneyup, int64_t, Str, Str>);
static_assert(!sends<&GameState::moneyup, Array, Str, Str>);  // no more one-element arrays
static_assert(sends<&GameState::moneydown, int64_t, Str, Str>);
static_assert(sends<&GameState::closeactionpanel, bool>);
static_assert(!sends<&GameState::closeactionpanel>);
static_assert(sends<&GameState::popupsign, Str, Str, Str>);  // a picture file
static_assert(sends<&GameState::popupsign, Str, Str, mv::AnimatedTextureRef>);  // a baked picture
static_assert(!sends<&GameState::popupsign, Array>);
static_assert(sends<&GameState::popupcollect, Str, int64_t>);
static_assert(sends<&GameState::loadingscreen, bool>);
static_assert(sends<&GameState::UIpopup, Str, Variant>);
static_assert(sends<&GameState::erasepic, int, Str>);
static_assert(sends<&GameState::selectobj, Str, Str, int, Dictionary>);
static_assert(!sends<&GameState::selectobj, Array>);
static_assert(sends<&GameState::recycleobj, Str, Dictionary>);
static_assert(sends<&GameState::tutopopup, TipRequest>);
static_assert(!sends<&GameState::tutopopup, Array>);
static_assert(sends<&GameState::tutoarrow, Vector2, Str>);
static_assert(sends<&GameState::cameramove, CameraMove>);
static_assert(!sends<&GameState::cameramove, Vector2>);
static_assert(sends<&GameState::openzone, Str>);
static_assert(!sends<&GameState::openzone, Array>);
static_assert(sends<&GameState::walktoobject, Vector2>);
static_assert(sends<&GameState::cameradrag, bool>);
// A signal without payload: the empty argument list fits and a bool is too much.
static_assert(sends<&GameState::padcursorOFF>);
static_assert(!sends<&GameState::padcursorOFF, bool>);

using SignalBusTest = GameFixture;

}  // namespace

// Connects two listeners with the HUD node as their owner, emits, frees the node and emits again.
// The second round must leave both lists unchanged, so one harvest and two camera moves remain.
TEST_F(SignalBusTest, ListenersGetTheValuesAndEndWithTheirNode) {
    GameState& gs = gamestate();
    auto* hud = tree->root()->create_child<mv::Node>("HUD");
    std::vector<std::pair<std::string, Vector2>> harvests;
    std::vector<CameraMove> moves;
    gs.harvestready.connect(hud, [&](std::string item, Vector2 at) { harvests.emplace_back(item, at); });
    gs.cameramove.connect(hud, [&](CameraMove m) { moves.push_back(m); });
    gs.harvestready.emit("berries", Vector2(40, 60));
    gs.cameramove.emit(CameraMove::toward("left"));
    gs.cameramove.emit(CameraMove::to(Vector2(1050, 900)));
    // queue_free only marks the node; the tree carries it out during advance, here with no time
    // passing. The later emits therefore meet a bus whose listeners' owner is gone.
    hud->queue_free();
    tree->advance(0.0);
    gs.harvestready.emit("reeds", Vector2(1, 2));
    gs.cameramove.emit(CameraMove::toward("top", 30));
    ASSERT_EQ(harvests.size(), 1u);
    EXPECT_EQ(harvests[0].first, "berries");
    EXPECT_EQ(harvests[0].second, Vector2(40, 60));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].edge, "left");
    // toward() names an edge and leaves the point unset, while to() fills the point; a listener
    // can tell the two kinds of move apart by that.
    EXPECT_FALSE(moves[0].point);
    EXPECT_EQ(moves[1].point, Vector2(1050, 900));
}
