#pragma once
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

// Tables read from a scratch data folder, with the log counters cleared; the data root is put back
// afterwards.
class TableFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = eng::Resources::Root();
        eng::Resources::SetRoot(dir.path().string());
        eng::Log::SetConsole(false);
        eng::Log::ResetCounts();
    }
    void TearDown() override { eng::Resources::SetRoot(savedRoot_); }

    /// Writes "Excel2Json/<name>.json".
    void Table(const std::string& name, const std::string& json) const { dir.Write("Excel2Json/" + name + ".json", json); }

    testing_support::TempDir dir;

private:
    std::string savedRoot_;
};
