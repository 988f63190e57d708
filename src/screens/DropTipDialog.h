#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <mutex>
#include <vector>

namespace eng {
class GameObject;
class Text;
}  // namespace eng

// The in-level praise toast ("+" and the dropped count) and the ten-moves warning, outside the layer
// stack: one object made on first use, shown for a moment and hidden again. A toast asked for while
// one shows is dropped, not queued.
class DropTipDialog : public eng::Behaviour {
public:
    static constexpr const char* PATH = "Layers/Prefab/Dialogs/DropTipDialog";
    /// Seconds a toast stays.
    static constexpr float kShowSeconds = 1.5f;
    // Tip types: 0 new record, 1 wonderful, 2 amazing, 3 good, 4 ten moves left (no count).
    static constexpr int kMovesWarning = 4;

    eng::Ref<eng::Text> tipText;
    /// One object per tip type, by type; not direct children of the toast.
    std::vector<eng::Ref<eng::GameObject>> tipImgs;

    /// The toast, made on first use under "Canvas/Layers" with its own sorting.
    static DropTipDialog* Instance();
    /// Shows tip `type` with "+" and `count` (no count for the warning) for 1.5 s, unless one shows.
    void Show(int type, int count);
    bool showing() const { return currentShow; }
    /// The toast while it shows a tip, else null (never makes it).
    static DropTipDialog* Showing();

    void Awake() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    static eng::GameObject* Parent();
    void SetChildren(bool on);

    static inline eng::Ref<DropTipDialog> instance;
    static inline std::mutex lock;
    std::vector<eng::Ref<eng::GameObject>> childs;
    bool currentShow = false;
};
