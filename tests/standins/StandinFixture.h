#pragma once
#include "engine/bridge/DelayQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Journal.h"
#include "engine/net/AppPaths.h"
#include "standins/StandinSettings.h"
#include "standins/Standins.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace standins_test {

// Answers by message arrive here: each method records its text and frame.
struct Receiver : eng::Behaviour {
    struct Got {
        std::string method, text;
        int64_t frame;
    };
    std::vector<Got> got;
    void Listen(const std::string& method) {
        // The handler copies the method name, since the message passes only its text.
        RegisterMethod(method, [this, method](const std::string& text) { got.push_back({method, text, eng::Time::frameCount}); });
    }
    std::vector<std::string> Texts(const std::string& method) const {
        std::vector<std::string> out;
        for (auto& g : got)
            if (g.method == method) out.push_back(g.text);
        return out;
    }
};

// Every stand-in fresh, over a scratch user data folder, with no flags and an empty journal.
class StandinFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::AppPaths::SetPersistentDir(dir.path());
        eng::DelayQueue::Clear();
        eng::Journal::Clear();
        standins::StandinSettings::ClearFlags();
        standins::Standins::Reset();
    }
    void TearDown() override {
        // Flags are process-wide, so they are dropped before the reset or the next test would
        // inherit them.
        standins::StandinSettings::ClearFlags();
        standins::Standins::Reset();
        eng::DelayQueue::Clear();
        eng::AppPaths::SetPersistentDir({});
        EngineFixture::TearDown();
    }
    /// Writes the settings file and makes every stand-in read it.
    void Settings(const std::string& json) {
        dir.Write("standins.json", json);
        standins::Standins::Reset();
    }
    // Counts 60 frames to a second and rounds up, so 0.01 gives 1 frame; the small subtraction
    // stops a rounding error from adding a frame.
    void Seconds(double s) { Frames(int(std::ceil(s * 60.0 - 1e-9))); }
    Receiver* MakeReceiver(const std::string& name, const std::vector<std::string>& methods) {
        auto* r = eng::GameObject::Create(name)->AddComponent<Receiver>();
        for (auto& m : methods) r->Listen(m);
        return r;
    }
    std::string Read(const std::string& rel) const {
        // A missing file reads as an empty string.
        std::ifstream in(dir.path() / rel);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    testing_support::TempDir dir;
};

}  // namespace standins_test
