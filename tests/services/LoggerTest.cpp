/*
 * Checks that a printed line carries its tag in brackets and reaches the log ring with the console
 * off, and that the switch reads back as set.
 */
#include "engine/core/Log.h"
#include "services/Logger.h"

#include <gtest/gtest.h>

namespace {

TEST(LoggerTest, PrintTagsTheLineAndEnableSwitchesOnlyTheConsole) {
    DebugUtils::Logger::Enable(false);
    EXPECT_FALSE(DebugUtils::Logger::Enable());
    DebugUtils::Logger::Print("Board", "three popped");
    EXPECT_TRUE(eng::Log::Contains("[Board]: three popped")) << "the ring records while the console is off";
    DebugUtils::Logger::Enable(true);
    EXPECT_TRUE(DebugUtils::Logger::Enable());
    DebugUtils::Logger::Enable(false);
}

}  // namespace
