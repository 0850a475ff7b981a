/*
 * Checks how Signal behaves when handlers change it during an emission: connecting, disconnecting,
 * emitting again, or destroying a slot's owner or the signal itself. Handlers write to a local log
 * or counter, and the test compares that and the remaining connections after emit returns.
 * Handlers run inside emit, so nothing here needs a frame to pass.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/core/Signal.h"

using namespace mv;

namespace {
using Log = std::vector<std::string>;
}

TEST(Signal, EmitsInConnectionOrderAndLateConnectionsWaitForTheNextEmit) {
    Signal<int> sig;
    Log log;
    sig.connect([&](int v) { log.push_back("a" + std::to_string(v)); });
    sig.connect([&](int v) {
        log.push_back("b" + std::to_string(v));
        // The condition limits this to one extra connection; without it the second emission would
        // connect another.
        if (v == 1) sig.connect([&](int w) { log.push_back("late" + std::to_string(w)); });
    });
    sig.connect([&](int v) { log.push_back("c" + std::to_string(v)); });
    sig.emit(1);
    EXPECT_EQ(log, (Log{"a1", "b1", "c1"}));
    log.clear();
    sig.emit(2);
    EXPECT_EQ(log, (Log{"a2", "b2", "c2", "late2"}));
}

TEST(Signal, ReentrantEmissionRunsNestedFirstThenFinishesTheOuter) {
    Signal<int> sig;
    Log log;
    sig.connect([&](int v) {
        log.push_back("a" + std::to_string(v));
        // Emits before the second slot has seen the current value. The calls nest as a0, a1, a2,
        // and the second slot then gets 2, 1 and 0 as the emissions unwind.
        if (v < 2) sig.emit(v + 1);
    });
    sig.connect([&](int v) { log.push_back("b" + std::to_string(v)); });
    sig.emit(0);
    EXPECT_EQ(log, (Log{"a0", "a1", "a2", "b2", "b1", "b0"}));
}

TEST(Signal, HandlerDisconnectsItselfAndALaterOne) {
    Signal<> sig;
    Log log;
    // Declared ahead of the handler, which captures them by reference and reads them only during
    // emit, when both have been assigned.
    Connection self, later;
    self = sig.connect([&] {
        log.push_back("self");
        EXPECT_TRUE(sig.disconnect(self));
        EXPECT_TRUE(sig.disconnect(later));
    });
    sig.connect([&] { log.push_back("middle"); });
    later = sig.connect([&] { log.push_back("later"); });
    sig.emit();
    EXPECT_EQ(log, (Log{"self", "middle"}));
    EXPECT_FALSE(sig.is_connected(self));
    // The handler has already removed this connection, so a second disconnect reports false.
    EXPECT_FALSE(sig.disconnect(later));
    log.clear();
    sig.emit();
    EXPECT_EQ(log, (Log{"middle"}));
    EXPECT_EQ(sig.connection_count(), 1u);
}

TEST(Signal, HandlerFreeingTheOwnerOfALaterSlotSkipsThatSlot) {
    SceneTree tree;
    Signal<> sig;
    Log log;
    Node* victim = tree.root()->create_child<Node>("Victim");
    auto plain = std::make_unique<Object>();
    sig.connect([&] {
        log.push_back("killer");
        // The victim's slot is still due in this emission, so the signal has to notice the owner's
        // death between two slots and not only before the next emit.
        tree.root()->remove_child(victim).reset();  // freed now, not at frame end
        plain.reset();
    });
    sig.connect(victim, [&] { log.push_back("victim"); });
    sig.connect(plain.get(), [&] { log.push_back("plain"); });
    sig.connect([&] { log.push_back("bystander"); });
    sig.emit();
    EXPECT_EQ(log, (Log{"killer", "bystander"}));
    // The slots of both dead owners are gone; the two without an owner remain.
    EXPECT_EQ(sig.connection_count(), 2u);
}

TEST(Signal, OneShotRunsOnceEvenWhenItReemits) {
    Signal<int> sig;
    int calls = 0;
    Connection c = sig.connect(
        [&](int v) {
            ++calls;
            // The nested emission finds no slot because the one-shot is removed before its handler
            // is called, not after it returns.
            if (v == 0) sig.emit(1);  // the one-shot is already off
        },
        CONNECT_ONE_SHOT);
    sig.emit(0);
    sig.emit(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sig.is_connected(c));
    EXPECT_EQ(sig.connection_count(), 0u);
}

TEST(Signal, OwnerFreedDisconnects) {
    Signal<int> sig;
    int calls = 0;
    auto owner = std::make_unique<Object>();
    Connection c = sig.connect(owner.get(), [&](int) { ++calls; });
    // A second slot for the same owner, so one emission adds two to calls, and destroying the
    // owner must remove both.
    sig.connect(owner.get(), [&] { ++calls; });  // argument-less handler form
    EXPECT_TRUE(sig.is_connected_owner(owner.get()));
    sig.emit(1);
    EXPECT_EQ(calls, 2);
    owner.reset();
    EXPECT_FALSE(sig.is_connected(c));
    EXPECT_EQ(sig.connection_count(), 0u);
    sig.emit(2);
    EXPECT_EQ(calls, 2);

    // disconnect_owner drops exactly that owner's slots.
    auto a = std::make_unique<Object>(), b = std::make_unique<Object>();
    sig.connect(a.get(), [&](int) { calls += 10; });
    sig.connect(b.get(), [&](int) { calls += 100; });
    sig.disconnect_owner(a.get());
    sig.emit(3);
    // The earlier 2 plus 100 from b; a surviving slot of a would make it 112.
    EXPECT_EQ(calls, 102);
}

TEST(Signal, BoundArgumentsViaCapture) {
    Signal<std::string, int> sig;
    std::vector<std::string> got;
    for (const char* who : {"frog", "toad"}) {
        std::string tag = who;
        // tag is captured by copy because it dies at the end of each loop pass, long before the
        // emit.
        sig.connect([&got, tag](const std::string& what, int n) { got.push_back(tag + ":" + what + std::to_string(n)); });
    }
    sig.emit("jump", 2);
    EXPECT_EQ(got, (std::vector<std::string>{"frog:jump2", "toad:jump2"}));
}

TEST(Signal, HandlerFreeingTheSignalsHolderEndsTheEmission) {
    struct Holder {
        Signal<> sig;
    };
    auto holder = std::make_unique<Holder>();
    int later = 0;
    // Destroys the signal while its own emit is still on the stack. A one-shot and an ordinary
    // slot follow, so neither kind may run or be tidied up afterwards.
    holder->sig.connect([&] { holder.reset(); });
    holder->sig.connect([&] { ++later; }, CONNECT_ONE_SHOT);
    holder->sig.connect([&] { ++later; });
    holder->sig.emit();  // must not touch the freed signal
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(later, 0);
}
