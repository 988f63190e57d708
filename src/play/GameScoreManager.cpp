/*
 * Keeps the running score of a level and mirrors it in the top bar. FixStarPos starts a level: it
 * resets the score, stores the thresholds, picks the score bar or the boss bar and then calls
 * ShowCurrentScore(0) to draw the first state. Later gains go through ShowCurrentScore, which
 * lights stars one at a time through ShowStar. Moves and level number are not pushed in:
 * LateUpdate polls them from the current GameView. Awake places the bar for the screen and
 * publishes the instance together with the scorpion-count hook, and OnDestroy withdraws both.
 */
#include "play/GameScoreManager.h"

#include "core/LanguageHelper.h"
#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Text.h"
#include "events/BossChallengeActivity.h"
#include "events/ChallengeLevelActivity.h"
#include "events/EventServices.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "play/Emitter.h"
#include "play/GameView.h"

#include <algorithm>

BUBBLES_COMPONENT(GameScoreManager);

namespace {
// The design frame: camera half-height and the world line the board's top row hangs from.
constexpr float kDesignHalfHeight = 9.6f;
constexpr float kBoardTop = 8.2f;
// The language table's label that goes before a level number.
constexpr const char* kLevelLabelKey = "SkillBubble_Level";

// Sets x and leaves y as it is, on the anchored position if the object has a RectTransform and on
// the local position otherwise. A null object is ignored, so optional scene parts need no check at
// the call.
void SetAnchoredX(eng::GameObject* obj, float x) {
    if (!obj) return;
    if (eng::RectTransform* rt = obj->rectTransform()) {
        rt->anchoredPosition.x = x;
    } else {
        eng::Vec3 p = obj->transform()->localPosition();
        obj->transform()->SetLocalPosition({x, p.y, p.z});
    }
}

void SetActive(eng::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
}  // namespace

GameScoreManager* GameScoreManager::instance_ = nullptr;

GameScoreManager* GameScoreManager::Instance() { return instance_; }

// Covers the scene references and the star sounds. The score, thresholds and star grade are left
// out because FixStarPos sets them at each level start.
void GameScoreManager::Serialize(eng::FieldVisitor& v) {
    v.Field("scoreBar", scoreBar);
    v.Field("bossHPBar", bossHPBar);
    v.Field("scoreText", scoreText);
    v.Field("stars", stars);
    v.Field("itemParent", itemParent);
    v.Field("normalTrans", normalTrans);
    v.Field("collectTrans", collectTrans);
    v.Field("scorpionTipIcons", scorpionTipIcons);
    v.Field("scorpionCountText", scorpionCountText);
    v.Field("hammer", hammer);
    v.Field("hammerImg", hammerImg);
    v.Field("starSound", starSound);
    v.Field("movesText", movesText);
    v.Field("levelText", levelText);
}

void GameScoreManager::Awake() {
    instance_ = this;
    // The hook captures no pointer and asks Instance() at call time, so a call made while there is
    // no bar does nothing.
    EventServices::showScorpionCount = [](int count) {
        if (GameScoreManager* bar = Instance()) bar->ShowScorpionCount(count);
    };
    FixBarPosition(eng::Screen::width(), eng::Screen::height());
    SetActive(hammer.get(), true);
}

void GameScoreManager::OnDestroy() {
    // A bar that a newer one has already replaced must leave the instance and the hook alone, as
    // both now serve the newer bar.
    if (instance_ != this) return;
    instance_ = nullptr;
    EventServices::showScorpionCount = nullptr;
}

// ---- placement ----

float GameScoreManager::Offset(float screenWidth, float screenHeight) {
    // Guards the division by the width below; a screen without a size gets no shift.
    if (screenWidth <= 0 || screenHeight <= 0) return 0;
    // The canvas matches the screen's width, so a wider screen has fewer reference pixels above the board.
    const float canvasHeight = eng::Screen::kReferenceWidth * screenHeight / screenWidth;
    // Band height in the design minus band height on this screen. A canvas 1280 high gives 93.33 -
    // 93.33 = 0; one 960 high has a band of 960 * 1.4 / 19.2 = 70, so the bar moves up by 23.33.
    return kBarBand - canvasHeight * (kDesignHalfHeight - kBoardTop) / (2 * kDesignHalfHeight);
}

// Half of the band that is left after the offset, plus the lift: offset 0 gives 46.67 + 3 = 49.67,
// and offset 23.33 gives 35 + 3 = 38.
float GameScoreManager::ItemY(float offset) { return (kBarBand - offset) * 0.5f + kItemLift; }

float GameScoreManager::TallScreenDrop(float orthographicSize, float screenWidth, float screenHeight) {
    if (orthographicSize <= kDesignHalfHeight || screenWidth <= 0 || screenHeight <= 0) return 0;
    const float canvasHeight = eng::Screen::kReferenceWidth * screenHeight / screenWidth;
    // Here the band grows with the camera. With a half-height of 12 and a canvas 1600 high it is
    // 1600 * 3.8 / 24 = 253.33, so the bar drops by 253.33 - 93.33 = 160.
    return canvasHeight * (orthographicSize - kBoardTop) / (2 * orthographicSize) - kBarBand;
}

// Falls by one for each unit localPosY rises; a localPosY of exactly half the screen height gives
// 259.
float GameScoreManager::GetTopBarHeight(float localPosY, float screenHeight) { return 259 - (localPosY - screenHeight / 2); }

// The shift is added to the bar's current position, so each call moves it again; Awake makes the
// one call in this class.
void GameScoreManager::FixBarPosition(float screenWidth, float screenHeight) {
    eng::RectTransform* rt = gameObject()->rectTransform();
    auto moveBy = [this, rt](float dy) {
        if (rt) {
            rt->anchoredPosition.y += dy;
        } else {
            eng::Vec3 p = transform()->localPosition();
            transform()->SetLocalPosition({p.x, p.y + dy, p.z});
        }
    };
    eng::Camera* cam = eng::Camera::main();
    if (cam && cam->orthographicSize > kDesignHalfHeight) {
        // A taller screen: the camera shows more above the board, so the bar comes down to meet it.
        moveBy(-TallScreenDrop(cam->orthographicSize, screenWidth, screenHeight));
    } else {
        // Also taken when there is no main camera or its half-height is exactly the design value.
        // Only this branch sets the items' y.
        const float a = Offset(screenWidth, screenHeight);
        moveBy(a);
        const float y = ItemY(a);
        if (eng::GameObject* items = itemParent.get()) {
            for (auto& child : items->children())
                if (eng::RectTransform* item = child->rectTransform()) item->anchoredPosition.y = y;
        }
        eng::Log::Debug("GameScoreManager: bar items at y {}", y);
    }
    // The boss bar's ticks, one every tenth of its length.
    if (eng::Image* boss = bossHPBar.get()) {
        if (eng::GameObject* ticks = boss->gameObject()->GetChild(0)) {
            // Tick i stands at i * 2 / 20 * 381, so the first is at 38.1 and a tenth one would be
            // at the bar's end, 381. The loop follows the actual child count.
            for (int i = 1; i <= ticks->childCount(); i++)
                SetAnchoredX(ticks->GetChild(i - 1), float(i) * 2 / Total_Boss_HP * Total_Bar_Length);
        }
    }
}

// ---- the level ----

void GameScoreManager::WarnOnce(bool& warned, const char* what) {
    // The flag belongs to the caller, so each kind of problem is logged once on its own.
    if (warned) return;
    warned = true;
    eng::Log::Warn("GameScoreManager on {}: {}", name(), what);
}

void GameScoreManager::FixStarPos(const std::vector<int>& levelStars, int levelOrder) {
    // Grade and score must be zero before ShowCurrentScore(0) below, which adds to the score and
    // resumes lighting from the grade.
    currentStarGrade = 0;
    currentScore = 0;
    for (auto& mark : stars)
        if (mark) SetActive(mark->GetChild(1), false);
    levelScores = levelStars;
    if (!levelScores.empty() && levelScores.size() != size_t(kStarCount)) {
        eng::Log::Warn("GameScoreManager: {} star thresholds instead of {}; the last one fills the rest",
                       levelScores.size(), kStarCount);
        // Gives exactly three entries, which the indexing below relies on. {100, 200} becomes
        // {100, 200, 200}, so the last two stars light together; entries past the third are
        // dropped.
        levelScores.resize(size_t(kStarCount), levelScores.back());
    }

    if (!levelScores.empty()) {
        if (scoreBar) SetActive(scoreBar->gameObject(), true);
        if (bossHPBar) SetActive(bossHPBar->gameObject(), false);
        // Places the third threshold at 0.9 of the bar: 9000 gives a total of 10000 and a third
        // mark at 0.9 * 381 = 342.9.
        totalScore = int(float(levelScores[2]) / starRate);
        if (totalScore <= 0) {
            eng::Log::Warn("GameScoreManager: third star threshold {} leaves no bar; the marks sit at its start",
                           levelScores[2]);
            // Zero is the value that both the mark placement and the fill test for before they
            // divide.
            totalScore = 0;
        }
        if (stars.size() < size_t(kStarCount)) WarnOnce(warnedStars_, "fewer than three star marks");
        for (size_t i = 0; i < stars.size() && i < size_t(kStarCount); i++) {
            const float x = totalScore > 0 ? float(levelScores[i]) / float(totalScore) * Total_Bar_Length : 0;
            SetAnchoredX(stars[i].get(), x);
        }
    } else {
        if (bossHPBar) {
            SetActive(bossHPBar->gameObject(), true);
            bossHPBar->fillAmount = 1;
        }
        if (scoreBar) SetActive(scoreBar->gameObject(), false);
    }
    if (!scoreBar && !bossHPBar) WarnOnce(warnedBar_, "no score bar; only the number shows");

    // Draws the zero score and the empty bar. It has to follow the new thresholds, and a threshold
    // of zero or less lights its star right here.
    ShowCurrentScore(0);
    SetScorpionTip(levelOrder);
    SetActive(hammerImg.get(), false);
}

void GameScoreManager::ShowCurrentScore(int score) {
    currentScore += score;
    if (eng::Text* text = scoreText.get()) text->SetText(std::to_string(currentScore));
    // A boss level has no thresholds, so only the number changes; leaving here also keeps the loop
    // below from indexing an empty list.
    if (levelScores.empty()) return;
    // The fill stops at 1 while the number goes on. One gain can light several stars: thresholds
    // 100, 200, 300 and a jump from 0 to 250 light two. The grade only moves up here, so a
    // negative score would not put out a lit star.
    if (eng::Image* fill = scoreBar.get())
        fill->fillAmount = totalScore > 0 ? std::clamp(float(currentScore) / float(totalScore), 0.0f, 1.0f) : 0.0f;
    while (currentStarGrade < kStarCount && currentScore >= levelScores[size_t(currentStarGrade)]) ShowStar();
}

void GameScoreManager::ShowStar() {
    const size_t grade = size_t(currentStarGrade);
    if (grade < starSound.size()) SoundService::Play(starSound[grade]);
    if (grade < stars.size() && stars[grade]) SetActive(stars[grade]->GetChild(1), true);
    // Advances even if the sound or the mark is missing; otherwise the loop in ShowCurrentScore
    // would not end.
    currentStarGrade++;
}

void GameScoreManager::UpdateHP() {
    eng::Image* boss = bossHPBar.get();
    if (!boss) return;
    const int stage = BossChallengeActivity::Instance()->BossLevelIndex();
    // Stage 5 leaves (20 - 5) / 20 = 0.75 of the bar; the clamp holds stages outside 0 to 20 at a
    // full or empty bar.
    boss->fillAmount = std::clamp(float(Total_Boss_HP - stage) / float(Total_Boss_HP), 0.0f, 1.0f);
}

// ---- collected items and the hammer ----

void GameScoreManager::SetScorpionTip(int levelOrder) {
    eng::GameObject* counter = scorpionCountText ? scorpionCountText->gameObject()->parent() : nullptr;
    // Items are asked first, so they win over socks when a level could show both. Socks also need
    // a render count above zero, and a negative order goes straight to the plain holder.
    if (levelOrder >= 0 && ItemCollectActivity::Instance()->CanCollectScorpion(levelOrder)) {
        SetActive(counter, true);
        ShowTipIcon(ItemCollectActivity::Instance()->halloweenVersion ? kIconHolidayItem : kIconItem);
        SetParent(collectTrans.get());
    } else if (levelOrder >= 0 && SockCollectActivity::Instance()->CanCollectSocks(levelOrder) &&
               SockCollectActivity::Instance()->GetSockRenderCount() > 0) {
        SetActive(counter, true);
        ShowTipIcon(kIconSock);
        SetParent(collectTrans.get());
    } else {
        SetActive(counter, false);
        SetParent(normalTrans.get());
    }
}

void GameScoreManager::SetParent(eng::GameObject* holder) {
    eng::GameObject* items = itemParent.get();
    if (!items || !holder) return;
    // The world position is not kept; the items are put at the new holder's origin instead. With
    // no holder they stay where they are.
    items->SetParent(holder, false);
    if (eng::RectTransform* rt = items->rectTransform())
        rt->anchoredPosition = {0, 0};
    else
        items->transform()->SetLocalPosition({0, 0, 0});
}

void GameScoreManager::ShowTipIcon(int index) {
    // Shows at most one icon; an index outside the list hides them all.
    for (size_t i = 0; i < scorpionTipIcons.size(); i++) SetActive(scorpionTipIcons[i].get(), int(i) == index);
}

void GameScoreManager::ShowScorpionCount(int count) {
    currentScorpionCount = count;
    if (eng::Text* text = scorpionCountText.get()) text->SetText(std::to_string(currentScorpionCount));
}

// Adds to the stored count, whereas ShowScorpionCount replaces it.
void GameScoreManager::AddScorpionCount(int count) { ShowScorpionCount(currentScorpionCount + count); }

void GameScoreManager::AddHammer() { SetActive(hammerImg.get(), true); }

// ---- moves left and level number ----

std::string GameScoreManager::LevelNumber(int levelOrder) {
    if (levelOrder < 0) return "";
    // Challenge levels count from their own first position, so kFirstPosition reads as "1".
    if (ChallengeLevelActivity::IsChallengeLevel(levelOrder))
        return std::to_string(levelOrder - ChallengeLevelActivity::kFirstPosition + 1);
    // Widened before adding, so the largest int does not overflow.
    return std::to_string(int64_t(levelOrder) + 1);
}

void GameScoreManager::SetLevelText(int levelOrder) {
    eng::Text* text = levelText.get();
    if (!text) return;
    const std::string number = LevelNumber(levelOrder);
    // A boss level has no number, so the label is cleared too instead of standing alone.
    if (number.empty()) {
        text->SetText("");
        return;
    }
    LanguageHelper::SetLanguageText(text, kLevelLabelKey, text->font, std::nullopt, "", "", number);
}

void GameScoreManager::LateUpdate() {
    // The launcher keeps the moves and the board the level; the bar shows them when they change.
    const GameView* view = GameView::Current();
    const Emitter* emitter = view ? view->emitter() : nullptr;
    const int moves = emitter ? emitter->bubbleCount() : 0;
    // The stored values start at -1 and -2, which differ from the 0 moves and order -1 used
    // without a view, so the first pass writes both texts.
    if (moves != shownMoves_) {
        shownMoves_ = moves;
        if (eng::Text* text = movesText.get()) text->SetText(std::to_string(moves));
    }
    const int order = view ? view->levelOrder : -1;
    if (order != shownLevelOrder_) {
        shownLevelOrder_ = order;
        SetLevelText(order);
    }
}
