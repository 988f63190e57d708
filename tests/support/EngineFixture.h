#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support {

// Fresh engine state for each test: no objects, zero clock, data from a test folder when given.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine::Get().DestroyAll();
        eng::Time::Reset();
        eng::Input::Reset();
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
    }
    void TearDown() override {
        eng::Engine::Get().DestroyAll();
        eng::Time::Reset();
    }
    void Frames(int n) { eng::Engine::Get().RunFrames(n); }
};

// A scratch folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    /// Writes a file below the folder (creating folders) and returns its path.
    std::filesystem::path Write(const std::string& rel, const std::string& text) const;

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
