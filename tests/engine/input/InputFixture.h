// Input state is program-wide: each test starts and ends with an empty map and no held keys.
#pragma once

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputMap.h"

namespace mv {

class CleanInputTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    void TearDown() override { clean(); }
    static void clean() {
        InputMap::singleton().clear();
        Input::reset();
    }
    InputMap& map = InputMap::singleton();
};

}  // namespace mv
