/*
 * Fills the pre-level window from the stored map position and starts the level from it. Awake
 * caches the number text and label image of the language blocks; OnShow then sets the number,
 * description page, hard badge, record and stars, and leaves the buff and the particle raise to a
 * timer. "Start" passes the lives check and waits one frame before Play swaps the window for the
 * game layer. The position counts from 0, so calls that need a level order get position + 1.
 */
#include "screens/GetInGameDialog.h"

#include "core/Language.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text.h"
#include "screens/HPBuyDialog.h"
#include "screens/ScreenServices.h"
#include "services/GameAdsController.h"
#include "services/TamberHelper.h"
#include "ui/GetInGameLevelLayout.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <string>

BUBBLES_COMPONENT(GetInGameDialog);

namespace {
constexpr int kChallengeBase = 10000;
constexpr const char* kLevelIndexName = "LevelIndex";
constexpr const char* kLevelName = "Level";

// Accepts an empty reference, so a scene object that was not assigned is skipped.
void SetActive(const eng::Ref<eng::GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

void GetInGameDialog::Serialize(eng::FieldVisitor& v) {
    Dialog::Serialize(v);
    v.Field("passRateText", passRateText);
    v.Field("hardText", hardText);
    v.Field("recordTag", recordTag);
    v.Field("stars", stars);
    v.Field("normalLevel", normalLevel);
    v.Field("challengeLevel", challengeLevel);
    v.Field("catImage", catImage);
    v.Field("description", description);
    v.Field("descriptionItems", descriptionItems);
    v.Field("specialDescriptionText", specialDescriptionText);
    v.Field("specialDescriptionImg", specialDescriptionImg);
    v.Field("specialSprites", specialSprites);
    v.Field("bubbleImg", bubbleImg);
    v.Field("sockIcon", sockIcon);
    v.Field("winningBuffs", winningBuffs);
    v.Field("startBtn", startBtn);
    v.Field("startBtnPos", startBtnPos);
    v.Field("parents", parents);
}

void GetInGameDialog::Awake() {
    Dialog::Awake();
    // Each block adds one entry to both lists, null when something is missing, so their indexes
    // stay in step with normalLevel.
    for (const auto& block : normalLevel) {
        eng::GameObject* index = block ? block->Find(kLevelIndexName) : nullptr;
        eng::GameObject* label = block ? block->Find(kLevelName) : nullptr;
        levelText.push_back(index ? index->GetComponent<eng::Text>() : nullptr);
        levelImg.push_back(label ? label->GetComponent<eng::Image>() : nullptr);
    }
}

int GetInGameDialog::OriginalOrder(const eng::ParticleSystem* particles) const { return particleRaise_.OriginalOrder(particles); }

void GetInGameDialog::OnShow() {
    Dialog::OnShow();
    const int position = PrefsHelper::Instance().GetCurrentLevelId();
    const bool challenge = ScreenServices::IsChallengeLevel();

    if (GetInGameLevelLayout* block = challengeLevel.get()) block->Show(position, challenge);
    const size_t own = LanguageHelper::CurrentLanguage() == Language::Arabic ? 0 : 1;
    for (size_t i = 0; i < normalLevel.size(); i++) {
        if (!normalLevel[i]) continue;
        normalLevel[i]->SetActive(i == own);
        if (i == 0 && normalLevel[i]->parent()) normalLevel[i]->parent()->SetActive(!challenge);
    }
    if (!challenge && own < levelText.size()) {
        // The label counts from 1: position 41 reads "42".
        if (levelText[own]) levelText[own]->SetText(std::to_string(position % kChallengeBase + 1));
        SetLanguageSpriteText(levelImg[own], LanguageKey::GETINGAME_LEVEL);
    }
    SetActive(catImage, challenge);

    // The buffs stay off until the timer runs, so the state of an earlier showing is not seen
    // meanwhile. Cancelling first keeps a single "buff" call pending.
    for (const auto& buff : winningBuffs) SetActive(buff, false);
    CancelInvoke("buff");
    Invoke([this] { ShowBuffAndRaiseParticles(); }, kBuffSeconds, "buff");

    ShowDescription(position);
    SetLanguageSpriteText(description.get(), LanguageKey::GETINGAME_DESCRIPTION);
    SetLanguageSpriteText(recordTag.get(), LanguageKey::GETINGAME_RECORD);

    // OrderToLevel takes an order counted from 1: position 9 asks for order 10.
    const int level = ScreenServices::OrderToLevel(position + 1);
    const bool hard = ScreenServices::IsLevelHard(level);
    if (hard) {
        const std::string head = ScreenServices::PassRateHead(level);
        if (head.empty()) {
            if (passRateText) passRateText->SetText("");
        } else {
            SetLanguageText(passRateText.get(), LanguageKey::GETINGAME_PASS, &fontSize, head);
        }
        SetLanguageText(hardText.get(), LanguageKey::GETINGAME_HARD, &fontSize);
    }
    // The whole badge is switched through the text's parent. On a level that is not hard the texts
    // are not refreshed, so they must not stay visible.
    if (hardText && hardText->gameObject()->parent()) hardText->gameObject()->parent()->SetActive(hard);

    Prefs& prefs = Prefs::Instance();
    // Without a stored score this is 0, which hides the record tag.
    const int best = prefs.GetInt(PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_SCORE_PREFIX, position), 0);
    if (eng::Image* tag = recordTag.get()) {
        tag->gameObject()->SetActive(best >= 1);
        if (best >= 1 && tag->gameObject()->childCount() > 0)
            if (auto* text = tag->gameObject()->GetChild(0)->GetComponent<eng::Text>()) text->SetText(std::to_string(best));
    }
    // The start button has two places: slot 0 when a record is shown, slot 1 when there is none.
    const size_t slot = best >= 1 ? 0 : 1;
    if (startBtn && slot < startBtnPos.size() && startBtnPos[slot]) {
        startBtn->SetParent(startBtnPos[slot].get(), false);
        // Zeroed after the change of parent, so the button sits at the new slot's origin and keeps
        // no offset from the old one.
        startBtn->transform()->SetLocalPosition({0, 0, 0});
    }

    const int earned = PrefsHelper::Instance().GetLevelStarsNum(position);
    // Each child of the row holds its lit star as first child. With 2 stars earned, children 0 and
    // 1 light up and child 2 stays dark.
    if (eng::GameObject* row = stars.get())
        for (int i = 0; i < 3 && i < row->childCount(); i++)
            if (row->GetChild(i)->childCount() > 0) row->GetChild(i)->GetChild(0)->SetActive(i < earned);
}

// Runs from the "buff" timer set in OnShow. Empty references are passed on as null, so the
// positions in the list match winningBuffs.
void GetInGameDialog::ShowBuffAndRaiseParticles() {
    std::vector<eng::GameObject*> buffs;
    for (const auto& b : winningBuffs) buffs.push_back(b.get());
    ScreenServices::InitWinningBuff(buffs);
    particleRaise_.Raise(parents, kParticleRaise);
}

// The page number is also the index into descriptionItems and tipIcons, so one entry of each is
// switched on and the others off.
void GetInGameDialog::ShowPage(int page) {
    page_ = page;
    // Built on the first call; a missing image keeps its place as null, so index 0 stays the plain
    // icon and 1 the bonus icon.
    if (tipIcons.empty()) tipIcons = {bubbleImg ? bubbleImg->gameObject() : nullptr, specialDescriptionImg ? specialDescriptionImg->gameObject() : nullptr};
    for (size_t i = 0; i < descriptionItems.size(); i++) SetActive(descriptionItems[i], int(i) == page);
    for (size_t i = 0; i < tipIcons.size(); i++)
        if (tipIcons[i]) tipIcons[i]->SetActive(int(i) == page);
}

// Picks the page by the first case that fits: challenge level, cash reward, then level coins. A
// level with a valid cash reward that was already collected ends on the plain page and does not go
// on to the coin test.
void GetInGameDialog::ShowDescription(int position) {
    Prefs& prefs = Prefs::Instance();
    int page = 0;
    const std::string* sprite = nullptr;
    if (position > kChallengeBase - 1) {
        page = 0;
    } else if (TamberHelper::DidThisLevelTamberLevelRewardValid(position)) {
        // The two rewards number their flags differently: for position 4 the cash flag is read
        // under id 5, the coin flag below under id 4.
        if (!prefs.GetBool(PrefsKeyDef::WithId(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, position + 1), false)) {
            page = 1;
            if (!specialSprites.empty()) sprite = &specialSprites[0];
            SetLanguageText(specialDescriptionText.get(), LanguageKey::GETINGAME_CASH, &cashFontSize);
        }
    } else if (position < ScreenServices::TotalLevelsCount() && ScreenServices::LevelGold(position + 1) > 0 &&
               !prefs.GetBool(PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_REWARDGET_PREFIX, position), false)) {
        page = 1;
        if (specialSprites.size() > 1) sprite = &specialSprites[1];
        SetLanguageText(specialDescriptionText.get(), LanguageKey::GETINGAME_BONUS, &bonusFontSize);
    }
    // When specialSprites is too short for the reward, the image keeps its current sprite, though
    // the bonus page still shows.
    if (sprite && specialDescriptionImg) specialDescriptionImg->SetSprite(*sprite);
    ShowPage(page);
    // The bonus page has no sock marker, so the sock checks are skipped.
    if (page == 1) {
        SetActive(sockIcon, false);
        return;
    }
    const bool socks = position >= 0 && ScreenServices::CanCollectSocks(position) && ScreenServices::SockRenderCount() > 0;
    SetActive(sockIcon, socks);
    // The sock takes the place of the plain icon. This has to follow ShowPage, which builds
    // tipIcons and has just switched that icon on.
    if (socks && !tipIcons.empty() && tipIcons[0]) tipIcons[0]->SetActive(false);
}

// Does not pass the click to Dialog::OnClick; the sounds are played here for "Exit" and in Play
// for "Start".
void GetInGameDialog::OnClick(eng::GameObject* clicked) {
    if (!clicked || !CanClick()) return;
    if (clicked->name == "Start") {
        if (!ScreenServices::CheckChallengeHP()) {
            // Set before the push, because HPBuyDialog reads it when it shows. This window stays
            // open beneath, so "Start" can be pressed again afterwards.
            HPBuyDialog::enterType = 0;
            PushLayer(LayerDef::LAYER_HPBUYDIALOG);
            return;
        }
        // The window is passed as a parameter, not captured: a coroutine copies its parameters
        // into its own frame, while captures would die with the temporary lambda before the next
        // frame. The Ref is tested again after the wait.
        StartCoroutine([](eng::Ref<GetInGameDialog> self) -> eng::Routine {
            co_await eng::NextFrame();
            if (self) self->Play();
        }(eng::Ref<GetInGameDialog>(this)));
    } else if (clicked->name == "Exit") {
        ScreenServices::PlaySound("button");
        Dismiss();
    }
}

void GetInGameDialog::Play() {
    ScreenServices::PlaySound("start");
    Dismiss();
    if (LayerManager* layers = manager()) layers->PushLayer(LayerDef::LAYER_GAME);
    GameAdsController::Instance()->ShowBanner();
}
