#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class Text;
}

// Tells a player who taps the map's piggy-bank button before the bank was presented how it opens:
// type 1 "reach level 6", type 2 "earn a new star".
class PiggyLockedDialog : public Dialog {
public:
    static constexpr const char* PATH = "PiggyLockedDialog";

    eng::Ref<eng::Text> okText;
    eng::Ref<eng::Text> unlockText;

    /// Adds the dialog with the tip of `type` (1 or 2; another type leaves the tip empty); null
    /// (logged) when it cannot be shown.
    static PiggyLockedDialog* Show(int type);

    /// "btn_close" and "btn_ok" close it.
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void InitText(int type);
};
