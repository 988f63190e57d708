#pragma once
#include "core/AsyncTaskScheduler.h"
#include "core/BundleManager.h"
#include "engine/core/MainThread.h"
#include "engine/net/AppPaths.h"
#include "engine/net/Http.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <functional>
#include <thread>

// A fresh scheduler and bundle store per test, with the packaged and persistent folders in a scratch
// folder ("data" and "user").
class AsyncTaskFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AsyncTaskScheduler::AllowRestart();
        eng::AppPaths::SetDataDir(tmp.path() / "data");
        eng::AppPaths::SetPersistentDir(tmp.path() / "user");
        BundleManager::ResetInstance();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::Http::Shutdown();
        eng::MainThread::Drain();
        BundleManager::ResetInstance();
        AsyncTaskScheduler::AllowRestart();
        eng::AppPaths::SetDataDir({});
        eng::AppPaths::SetPersistentDir({});
    }

    /// Runs frames of 1/60 s until `done` holds; false after 10 s of wall time (the transfers run on
    /// the HTTP worker, so real time must pass).
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    testing_support::TempDir tmp;
};
