#pragma once
#include "core/FontSize.h"
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class Text;
}

// The level banner ("GameInfoDialog") over the board at each level (re)start: the goal and, on hard
// levels, the pass rate. It takes no touches and closes itself after 2 s.
class GameInfoDialog : public Dialog {
public:
    static constexpr const char* PATH = "GameInfoDialog";
    static constexpr FontSize targetSize{50, 50, 46, 0};
    static constexpr FontSize hardSize{44, 30, 35, 0};
    static constexpr FontSize passSize{28, 20, 23, 0};
    static constexpr double kShowSeconds = 2;
    static constexpr double kRetrySeconds = 0.1;

    eng::Ref<eng::GameObject> body;
    eng::Ref<eng::Text> target;
    eng::Ref<eng::GameObject> hardTag;
    eng::Ref<eng::Text> hardText, passRateText;

    void OnShow() override;
    void OnHide() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void Close();
};
