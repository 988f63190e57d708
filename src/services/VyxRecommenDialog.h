#pragma once
#include "engine/core/Behaviour.h"

#include <functional>

// Drives the maker's cross-promotion dialog: passes it the log switch and the statistics id,
// tells it when the game resumes, sends its heartbeat every 10 s, and at its first activation
// runs the start-up's callback when this launch came through the dialog. Lives on its own object
// "VyxRecommenDialog", made on first use and kept across scene changes.
class VyxRecommenDialog : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "VyxRecommenDialog";
    static constexpr double kHeartBeatSeconds = 10;

    static VyxRecommenDialog* Instance();

    /// Kept for the whole run.
    std::function<void()> OnEnterGameByRecommenDialog;

    /// Stores the callback, then passes the debug-log flag and the protocol-103 id to the Java side.
    void Init(std::function<void()> onEnterGameByRecommenDialog);

    void Start() override;
    /// A resume (false) counts as the app regaining focus.
    void OnApplicationPause(bool paused) override;
};
