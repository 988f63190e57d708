#pragma once
#include "engine/core/Ref.h"
#include "ui/Dialog.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// Five challenge lives for coins. Pushed without a message after enterType was set.
class HPBuyDialog : public Dialog {
public:
    static constexpr const char* PATH = "HPBuyDialog";
    static constexpr int kPrice = 50;
    static constexpr int kLives = 5;
    static constexpr int kEnterPage = 7;

    /// 0 when opened from the lives widget or the pre-level window: its statistics carry no level;
    /// above 0 (a restart path) they carry the current map position + 1.
    static inline int enterType = 0;

    eng::Ref<eng::Image> titleImg;
    eng::Ref<eng::Image> descriptionTitleImg;
    eng::Ref<eng::Text> descriptionText;
    eng::Ref<eng::Text> priceText;

    /// Map position and level id of the statistics (-1 when enterType is 0).
    int levelOrder = -1;
    int currentLevel = -1;

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    std::string Tab() const;
};
