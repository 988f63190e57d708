#pragma once
#include "engine/core/Ref.h"
#include "screens/LevelExit.h"
#include "ui/Dialog.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The in-level offer of one booster or of extra moves, chosen by the pushed Message: `arg1` the offer
// (0 bomb, 1 beam, 2 ten moves, 3 five moves with a full beam bar: the relive), `arg2` the price in
// coins (`extra` is not read). The relive also offers a free rewarded video. Any other offer, or a price
// of 0 or below, is refused: the dialog closes without a purchase, a relive as if declined.
class BubbleBuyDialog : public Dialog {
public:
    static constexpr const char* PATH = "BubbleBuyDialog";
    static constexpr int kBomb = 0, kBeam = 1, kTenMoves = 2, kRelive = 3;
    /// Seconds between two refreshes of the video button.
    static constexpr float kVideoRefresh = 1.0f;
    static constexpr FontSize videoBtnSize{60, 60, 30, 50};
    static constexpr eng::Color kVideoReadyColor{70.0f / 255.0f, 0, 0, 1};

    /// Free relive videos left in the running level or boss run; the level start sets it to 1.
    static inline int remainVideoCount = 1;

    eng::Ref<eng::Image> titleImg;
    eng::Ref<eng::Image> descriptionTitleImg;
    eng::Ref<eng::Text> descriptionText;
    eng::Ref<eng::Text> priceText;
    /// The offer's picture, one sprite path per offer, shown at its native size.
    eng::Ref<eng::Image> bubbleImg;
    std::vector<std::string> bubbleImages;
    eng::Ref<eng::GameObject> videoBtn;
    eng::Ref<eng::Text> videoBtnText;
    /// Sprite paths of the video button: [0] ready, [1] waiting.
    std::vector<std::string> videoBtnImages;

    int type = kBomb;
    int price = 0;
    bool canWatchVideo = false;
    /// The level the offer was made in.
    LevelExit level;

    /// Relive index of "bubble_game_relive": "4" boss level, "6" a level carrying socks, else "1".
    std::string ReliveIndex() const;

    void OnShow() override;
    void OnTranslucentShow() override;
    void OnDisable() override;
    bool HandleMessage(const Message& msg) override;
    void OnClick(eng::GameObject* clicked) override;
    void Serialize(eng::FieldVisitor& v) override;

    /// The video button now: hidden but for the relive; with the A/B switch on, shown while a video is
    /// ready and one is left; else always shown, waiting 600 s after a relive video was watched.
    void RefreshVideoButton();

private:
    std::string Tab() const { return level.Tab(); }
    void ShowCoinWidget();
    void Buy();
    void BuyStatistics();
    void Video();
    void Exit();
    void OnVideoFinished();
    void SetVideoLook(int sprite, const eng::Color& color);
};
