#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Button;
class Canvas;
class Image;
class Text;
class Transform;
}  // namespace eng

// The coin balance widget: shows the stored balance and follows every write of it, and opens the
// store from its button. The map makes one and moves it onto each screen that spends coins, with that
// screen's entry code and level, which the store reports in its statistics. The newest widget answers
// the screens' coin-widget calls.
class CoinsController : public eng::Behaviour {
public:
    static constexpr const char* PATH = "Layers/Prefab/Coins/Coins";
    static constexpr int INITIAL_COINS_VALUE = 0;
    /// The widget's canvas sorts this far above the canvas of the screen it is on.
    static constexpr int kSortingAboveParent = 10;

    // ---- scene values ----
    eng::Ref<eng::Text> m_CoinsNumText;
    eng::Ref<eng::Canvas> canvas;
    eng::Ref<eng::Button> btn;
    /// The widget's picture: 0 with the shop, 1 in the build without a shop.
    std::vector<std::string> sprites;
    eng::Ref<eng::Image> plusImg;

    /// Entry code of the screen that shows the widget, and its level (-1: none), for the store's statistics.
    int typeOfEnterPage = 0;
    int currentLevel = -1;

    /// Makes the widget from its template under `parent`; null (logged) when the template is unusable.
    static CoinsController* AddCoinsComponent(eng::Transform* parent);

    /// Moves the widget onto a screen, sorting above its canvas; the shop button is off inside the store.
    void SetParent(eng::Transform* parent);
    void SetStatisticsParam(int enterType, int level);
    /// currentLevel as text, "" when it is -1.
    std::string GetEnterLevel() const;
    /// The shop button: reports the entry and opens the store.
    void GoToStore();
    /// The picture of the build variant at its own size, with or without the plus sign.
    void SetImage();
    /// Balance listener: rewrites the balance for "coins_num", ignores other keys.
    void OnCoinsNumChange(const std::string& key);

    CoinsController();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void WriteBalance();
    bool listening_ = false;
};
