/*
 * Provides a layer stack whose notices and transitions a test can watch and control. Build writes
 * a scene as JSON, loads it through SceneLoader and replaces the manager's animation starter with
 * one that merely queues requests. A push or pop then stays in transition until EndAnimation calls
 * the stored callback, while RecLayer objects write their notices to the fixture's log in the
 * order they arrive. Layers reach that log through a static pointer, which is set in SetUp and
 * cleared in TearDown, so one fixture at a time can use it.
 */
#pragma once
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "support/EngineFixture.h"
#include "ui/LayerMain.h"
#include "ui/LayerManager.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A layer that writes every notice it gets into a shared log as "<name>:<notice>".
class RecLayer : public LayerMain {
public:
    // Borrowed from the running fixture. While it is null, notices are not recorded, though
    // throwOn still works.
    static inline std::vector<std::string>* sLog = nullptr;
    bool opaque = true;
    bool dialog = false;
    bool takeMessages = false;
    std::vector<Message> messages;
    std::vector<int> bannerChanges;
    std::vector<float> resumes;
    std::string throwOn;  // a notice ("Show", "Hide", ...) that throws after it is logged

    void OnShow() override { Note("Show"); }
    void OnTranslucentShow() override { Note("TranslucentShow"); }
    void OnEnterAnimationEnd() override { Note("EnterEnd"); }
    void OnExitAnimationStart() override { Note("ExitStart"); }
    void OnHide() override { Note("Hide"); }
    void OnTranslucentHide() override { Note("TranslucentHide"); }
    void OnAppPause() override { Note("Pause"); }
    void OnAppResume(float d) override {
        resumes.push_back(d);
        Note("Resume");
    }
    // The message is kept before the answer is given, so messages also lists those the layer
    // refused.
    bool HandleMessage(const Message& m) override {
        messages.push_back(m);
        return takeMessages;
    }
    bool IsOpaque() override { return opaque; }
    bool IsDialog() override { return dialog; }
    // The height is recorded first, then the base class does the real work; the layer's position
    // and inset still change as they would without the recording.
    bool OnBannerChange(int h) override {
        bannerChanges.push_back(h);
        return LayerMain::OnBannerChange(h);
    }
    // Lets the scene JSON set the two flags, which is how Build makes a layer opaque or a dialog.
    void Serialize(eng::FieldVisitor& v) override {
        LayerMain::Serialize(v);
        v.Field("opaque", opaque);
        v.Field("dialog", dialog);
    }

private:
    // Logging comes before the throw, so a test can see that a failing notice was delivered.
    void Note(const char* what) {
        if (sLog) sLog->push_back(name() + ":" + what);
        if (throwOn == what) throw std::runtime_error(name() + " " + what + " failed");
    }
};

// One key-frame animation the manager asked for; the test ends it by hand.
struct PendingAnimation {
    std::string animation;
    eng::Transform* target;
    std::function<void()> onEnd;
    std::string next;
};

// A root canvas holding a LayerManager and the layers named in the table, bottom first in the registry.
class LayerStackFixture : public testing_support::EngineFixture {
protected:
    struct LayerSpec {
        const char* name;
        bool opaque;
        nlohmann::json extra = nlohmann::json::object();  // further RecLayer fields
    };

    std::vector<std::string> log;
    std::deque<PendingAnimation> animations;
    LayerManager* mgr = nullptr;
    eng::GameObject* root = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        RecLayer::sLog = &log;
    }
    // The pointer is cleared before the base class tears down, so notices sent during that
    // teardown are not recorded.
    void TearDown() override {
        RecLayer::sLog = nullptr;
        EngineFixture::TearDown();
    }

    /// Builds the stack; dialogs are the translucent layers. Animated transitions wait for EndAnimation().
    void Build(const std::vector<LayerSpec>& specs, const std::string& managerType = "LayerManager") {
        nlohmann::json layers = nlohmann::json::array(), paths = nlohmann::json::array();
        for (auto& s : specs) {
            nlohmann::json fields = {{"type", "RecLayer"}, {"opaque", s.opaque}, {"dialog", !s.opaque}};
            // Applied after the defaults, so extra can replace them as well as add to them: a spec
            // with "type" set to "Dialog" yields a Dialog instead of a RecLayer.
            fields.update(s.extra);
            layers.push_back({{"name", s.name},
                              {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                              {"components", {fields}}});
            // The manager finds its layers by these paths, and their order here becomes the
            // registry order.
            paths.push_back(std::string("Layers/") + s.name);
        }
        nlohmann::json node = {
            {"name", "Root"},
            {"rect", {{"size", {720, 1280}}}},
            {"components",
             {{{"type", "Canvas"}},
              {{"type", managerType},
               {"m_Container", "Layers"},
               {"m_Layers", paths},
               {"m_LayerDefaultEnterAnimation", "layer_enter"},
               {"m_LayerDefaultExitAnimation", "layer_exit"},
               {"m_DialogDefaultEnterAnimation", "dialog_enter"},
               {"m_DialogDefaultExitAnimation", "dialog_exit"}}}},
            {"children", {{{"name", "Layers"}, {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}}, {"children", layers}}}}};
        root = eng::SceneLoader::Build(node, nullptr, "layer stack test");
        mgr = root->GetComponent<LayerManager>();
        // Returning true tells the manager that an animation is running and that onEnd will come
        // later. The lambda holds this fixture's pointer, so the manager must not start animations
        // after the fixture is gone.
        mgr->animationStarter = [this](const std::string& a, eng::Transform* t, std::function<void()> onEnd, const std::string& next) {
            animations.push_back({a, t, std::move(onEnd), next});
            return true;
        };
    }

    /// Ends the oldest running animation.
    void EndAnimation() {
        ASSERT_FALSE(animations.empty());
        // Taken out of the queue before its callback runs. The callback can start a queued push,
        // which adds its own entry to the same queue.
        PendingAnimation a = std::move(animations.front());
        animations.pop_front();
        a.onEnd();
    }
    /// Pushes, ending its entry at once.
    void Show(const std::string& name) {
        // The loop also finishes transitions that begin while an earlier one ends, so the stack is
        // at rest afterwards.
        mgr->PushLayer(name);
        while (!animations.empty()) EndAnimation();
    }

    // Null for a layer of another type, even when the manager knows the name.
    RecLayer* L(const std::string& name) const { return dynamic_cast<RecLayer*>(mgr->GetLayer(name)); }
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (auto& r : mgr->layerStack()) out.push_back(r ? r->name() : "<gone>");
        return out;
    }
    std::vector<std::string> Registry() const {
        std::vector<std::string> out;
        for (auto& r : mgr->layers()) out.push_back(r ? r->name() : "<gone>");
        return out;
    }
    // Reads the layer's own flag and not that of its parents. The name must belong to a RecLayer,
    // because the result of L is used unchecked.
    bool Active(const std::string& name) const { return L(name)->gameObject()->activeSelf(); }
    /// The log since the last call.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};
