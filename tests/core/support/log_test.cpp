// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::support {
namespace {

// Checks that log messages go to the innermost live sink, and that the outer one takes over again
// when the inner scope ends. Each sink appends to its own vector, so a misrouted line would show
// up in the wrong list.
TEST(Log, ScopedSinksNestAndRestoreTheOuterSink) {
    std::vector<std::string> outer;
    std::vector<std::string> inner;
    auto into = [](std::vector<std::string>& lines) {
        // The sink keeps a reference to the vector, so the vectors are declared outside the sinks'
        // scopes.
        return [&lines](log::Level, std::string_view category, std::string_view message) {
            lines.push_back(std::string(category) + ": " + std::string(message));
        };
    };
    {
        log::ScopedSink outerSink(into(outer));
        log::warning("a", "first");
        {
            log::ScopedSink innerSink(into(inner));
            log::error("b", "second");
        }
        log::info("c", "third");
    }
    EXPECT_EQ(outer, (std::vector<std::string>{"a: first", "c: third"}));
    EXPECT_EQ(inner, (std::vector<std::string>{"b: second"}));
}

}  // namespace
}  // namespace sorvane::support
