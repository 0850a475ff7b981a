// The new-game intro read through as a player reads it: each line left to type out, then one
// click in the middle of the window, until the game scene takes over. The caller says how a
// frame passes and how a click is made, so the title tests and the whole-program play-throughs
// share it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneTree.h"
#include "engine/ui/Label.h"
#include "game/app/Introscene.h"

namespace miravel::test {

struct IntroReader {
    std::function<void()> frame;
    std::function<void(mv::Vector2)> click;
    std::function<mv::SceneTree&()> tree;
    mv::Vector2 at{640, 360};

    Introscene* intro() { return tree().get_node_as<Introscene>("introscene"); }

    // Waits for the intro, reads its five lines and returns their texts in order.
    std::vector<std::string> read_through() {
        std::vector<std::string> lines;
        for (int i = 0; i < 120 && !(intro() && intro()->line() >= 1); ++i) frame();
        if (!intro()) {
            ADD_FAILURE() << "no intro came";
            return lines;
        }
        for (int n = 1; n <= Introscene::kLines; ++n) {
            for (int i = 0; i < 240 && intro() && intro()->typing(); ++i) frame();
            Introscene* in = intro();
            if (!in) {
                ADD_FAILURE() << "the intro ended after " << lines.size() << " lines";
                return lines;
            }
            EXPECT_EQ(in->line(), n);
            lines.push_back(in->textbox()->get_text());
            click(at);
            for (int i = 0; i < 10 && intro() && intro()->line() == n; ++i) frame();
        }
        return lines;
    }
};

}  // namespace miravel::test
