// Readable rect comparisons for the UI tests. (A PrintTo for Rect2 would clash with
// printer instantiations other test files make, so the message is built here.)
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/render/Transform2D.h"

namespace mvtest {
inline std::string show(const mv::Rect2& r) {
    std::ostringstream s;
    s << "Rect2(" << r.position.x << ", " << r.position.y << ", " << r.size.x << ", " << r.size.y << ")";
    return s.str();
}
inline std::string show(const mv::Vector2& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}
template <class T>
::testing::AssertionResult same(const char* ea, const char* eb, const T& a, const T& b) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ea << " is " << show(a) << ", expected " << eb << " = " << show(b);
}
}  // namespace mvtest

#define EXPECT_SAME(a, b) EXPECT_PRED_FORMAT2(::mvtest::same, a, b)
