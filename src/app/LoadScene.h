#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// Scene switch with a loading count: counts a display percentage up to 100, one step a frame, then
// loads the scene Globe::nextSceneName. A scene may carry it; nothing else refers to it.
class LoadScene : public eng::Behaviour {
public:
    /// Set in the scene; the count does not draw on them.
    eng::Ref<eng::Image> progress;
    eng::Ref<eng::Text> loadingText;
    int offset = 70;

    void Start() override;
    void SetProgress(int) {}
    void Serialize(eng::FieldVisitor& v) override;

    /// The percentage shown so far.
    int displayProgress() const { return displayProgress_; }

private:
    eng::Routine LoadingSequence();

    int displayProgress_ = 0;
};
