#pragma once
#include "ui/UIAnimation.h"
#include "ui/UIAnimationFrame.h"

#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <memory>
#include <string>
#include <vector>

class UIAnimationInitState;

// A tree of key-frame tracks read from a JSON file under "Layers/Animation/", bound to an object tree
// and played relative to each object's rest pose.
class KeyFrameAnimation : public UIAnimation, public std::enable_shared_from_this<KeyFrameAnimation> {
public:
    static constexpr char TIME_SPLITOR = '-';
    static constexpr const char* kFolder = "Layers/Animation/";

    /// Reads "Layers/Animation/" + path and binds it below root; null (logged) when missing or malformed.
    static std::shared_ptr<KeyFrameAnimation> Load(const std::string& path, eng::Transform* root);
    /// The same from a document already read; `source` names it in log lines.
    static std::shared_ptr<KeyFrameAnimation> Load(const nlohmann::json& doc, eng::Transform* root, const std::string& source);

    bool Animate(float dt) override;
    void Reset() override;

    /// Longest a transition or click animation may run; the game's own last under a second.
    static constexpr float kMaxTransitionSeconds = 5;
    /// Makes an endless animation end after its last key frame (layer transitions must end). Logs once.
    void EndAtLastKeyFrame();
    /// As EndAtLastKeyFrame, and one longer than kMaxTransitionSeconds ends then (logged): a
    /// transition or click that must end soon.
    void EndAsATransition();
    /// The largest key frame of every track in the tree.
    float LastKeyFrame() const;
    const std::string& GetResPath() const { return resPath; }

    eng::Transform* tr = nullptr;
    eng::Ref<eng::GameObject> trObject;
    eng::Ref<eng::Graphic> graphic;
    eng::Ref<eng::CanvasGroup> canvasGroup;
    eng::Ref<UIAnimationInitState> initState;
    std::string animationName;
    float frameTime = 0;
    float fps = 0, startDelay = 0;
    int endTime = 0;
    bool restore_on_end = false;
    float rotate_px = std::numeric_limits<float>::quiet_NaN(), rotate_py = std::numeric_limits<float>::quiet_NaN();
    float scale_px = std::numeric_limits<float>::quiet_NaN(), scale_py = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> translate_frames, rotate_frames, scale_frames, scale_xy_frames, alpha_frames;
    std::vector<std::shared_ptr<KeyFrameAnimation>> children;
    std::string resPath;
    std::unique_ptr<UIAnimationFrame> translateFrame, rotateFrame, scaleFrame, scaleXYFrame, alphaFrame;
    std::shared_ptr<const Interpolator> translateInterpolator, rotateInterpolator, scaleInterpolator, scaleXYInterpolator,
        alphaInterpolator;
    /// The animation started on the same object when this one ends (its file name), empty for none.
    std::string nextAnimation;

private:
    struct ParseError {
        std::string what;
    };
    void Parse(const nlohmann::json& node, const nlohmann::json* firstSibling, const std::string& source, const std::string& path);
    void Init(float parentFps, eng::Transform* parent, int timeLimit);
    static float FrameTime(const nlohmann::json& v, const std::string& where);
};
