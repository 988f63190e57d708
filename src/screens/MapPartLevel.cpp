/*
 * Draws one level node and keeps it in step with stored progress. SetLevelId moves the node's
 * listeners to a new position and redraws it; after that, key changes and the map-show event lead
 * back to refreshLevel or SetStars. refreshLevel also decides whether this node gets the shared
 * newest-level marker. Clicks, marker callbacks and the end of a reward icon's animation all go
 * through OnClick, so the same checks apply to each. Positions count from 0 while some stored keys
 * use the level number, hence the id + 1 in places.
 */
#include "screens/MapPartLevel.h"

#include "core/ColorHelper.h"
#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"
#include "screens/MaxLevelEffect.h"
#include "screens/ScreenServices.h"
#include "services/ABTestRemoteConfig.h"
#include "services/TamberHelper.h"
#include "ui/AnimationEvent.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"
#include "ui/SceneUtil.h"

BUBBLES_COMPONENT(MapPartLevel);

namespace {
constexpr int kChallengeBase = 10000;
constexpr int kLastChallengePosition = 10014;
}  // namespace

void MapPartLevel::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("m_LevelIdText", m_LevelIdText);
    v.Field("m_Bg", m_Bg);
    v.Field("locationEffect", locationEffect);
}

void MapPartLevel::Awake() { InitEffect(); }

// The icon's first child is expected to carry the animator and the event relay. Without a child
// the icon can still be shown and hidden, but has nothing to play. Each relay found gets
// OnIconUpEnd as a handler, which OnDestroy takes off again.
MapPartLevel::Icon MapPartLevel::FindIcon(const char* name) {
    Icon icon;
    icon.object = gameObject()->Find(name);
    if (!icon.object || icon.object->childCount() == 0) return icon;
    eng::GameObject* player = icon.object->GetChild(0);
    icon.animator = player->GetComponent<eng::SpriteAnimator>();
    icon.relay = player->GetComponent<AnimationEvent>();
    if (icon.relay) icon.relay->AddOnEventTriggerHandler(AnimationEvent::Handler(this, &MapPartLevel::OnIconUpEnd));
    return icon;
}

void MapPartLevel::InitEffect() {
    m_Stars.clear();
    if (eng::GameObject* stars = gameObject()->Find(kStarsName))
        for (auto& s : stars->children()) m_Stars.push_back(s.get());
    treasure_ = FindIcon(kTreasureName);
    money_ = FindIcon(kMoneyIconName);
    egg_ = FindIcon(kGoldenEggName);
    treasure = treasure_.object;
    moneyIcon = money_.object;
    goldenEggIcon = egg_.object;
}

void MapPartLevel::Start() {
    EventDispatcher::AddEventListener(EventDef::EVENT_ON_MAP_SHOW, EventDispatcher::Func(this, &MapPartLevel::OnMapShow));
    // The node's click is its own: the layer's binding of the start piece's nodes is replaced.
    eng::Ref<MapPartLevel> self(this);
    // The callback holds a Ref and tests it before use, so a click does nothing once the node is
    // gone.
    SceneUtil::AttachNguiButton(
        gameObject(),
        [self](eng::GameObject* go) {
            if (self) self->OnClick(go);
        },
        true);
}

void MapPartLevel::OnDestroy() {
    // Everything registered with longer-lived objects is undone here, using the same object and
    // method pairs as at registration; a handler left behind would call into a destroyed node.
    Listen(mLevelId, false);
    EventDispatcher::RemoveEventListener(EventDef::EVENT_ON_MAP_SHOW, EventDispatcher::Func(this, &MapPartLevel::OnMapShow));
    for (Icon* icon : {&treasure_, &money_, &egg_})
        if (icon->relay) icon->relay->RemoveOnEventTriggerHandler(AnimationEvent::Handler(this, &MapPartLevel::OnIconUpEnd));
}

// Picks up changes that have no listener here, such as a collected coin reward or an icon's
// used-up flag.
void MapPartLevel::OnMapShow() { refreshLevel(mLevelId); }

// Adds or removes the three key listeners of a position. Removal needs the id they were added with
// and is skipped while nothing is registered, as on the first SetLevelId, when mLevelId is still
// -1.
void MapPartLevel::Listen(int id, bool on) {
    PrefsHelper& prefs = PrefsHelper::Instance();
    const PrefsHelper::Listener stars(this, &MapPartLevel::OnStarsChange);
    const PrefsHelper::Listener unlock(this, &MapPartLevel::OnUnlock);
    const PrefsHelper::Listener tamber(this, &MapPartLevel::OnTamberLevelRewardChange);
    if (on) {
        prefs.AddStarsNumListener(id, stars);
        prefs.AddUnlockLevelListener(id, unlock);
        prefs.AddTamberLevelRewardListener(id + 1, tamber);
    } else if (listening_) {
        prefs.RemoveStarsNumListener(id, stars);
        prefs.RemoveUnlockLevelListener(id, unlock);
        prefs.RemoveTamberLevelRewardListener(id + 1, tamber);
    }
    listening_ = on;
}

void MapPartLevel::SetLevelId(int id) {
    // The old position must be released before mLevelId changes, or its listeners would stay
    // registered under an id the node no longer knows.
    Listen(mLevelId, false);
    mLevelId = id;
    Listen(mLevelId, true);
    refreshLevel(id);
    // refreshLevel doesn't touch the stars, so they are read and drawn separately.
    mStarsNum = PrefsHelper::Instance().GetLevelStarsNum(id);
    SetStars(mStarsNum);
    // Nodes past the last level are hidden, except in challenge mode, whose ids start at
    // kChallengeBase.
    gameObject()->SetActive(id < ScreenServices::TotalLevelsCount() || ScreenServices::IsChallengeLevel());
}

void MapPartLevel::OnStarsChange(const std::string& key) {
    if (key != PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_STARS_PREFIX, mLevelId)) return;
    mStarsNum = PrefsHelper::Instance().GetLevelStarsNum(mLevelId);
    SetStars(mStarsNum);
}

void MapPartLevel::OnUnlock(const std::string& key) {
    // With the new layout, an unlock doesn't redraw the node at once.
    if (key == PrefsKeyDef::WithId(PrefsKeyDef::IS_LEVEL_UNLOCKED_PREFIX, mLevelId) && !ABTestRemoteConfig::UseNewLayout())
        refreshLevel(mLevelId);
}

void MapPartLevel::OnTamberLevelRewardChange(const std::string& key) {
    if (key == PrefsKeyDef::WithId(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, mLevelId + 1)) refreshLevel(mLevelId);
}

// With no stars the holders are hidden altogether. With n = 2 all three holders show, but only the
// first two have their inner child on.
void MapPartLevel::SetStars(int n) {
    for (size_t i = 0; i < m_Stars.size(); i++) {
        m_Stars[i]->SetActive(n > 0);
        if (n > 0 && m_Stars[i]->childCount() > 0) m_Stars[i]->GetChild(0)->SetActive(int(i) < n);
    }
    if (eng::Text* label = m_LevelIdText.get()) label->color = n > 0 ? ColorHelper::GetTextColor() : eng::Color::White();
}

// A missing flag counts as true, so an icon may show until PlayUpAnim stores false for the
// position.
bool MapPartLevel::CanShowIcon(int id) {
    return Prefs::Instance().GetBool(PrefsKeyDef::WithId(PrefsKeyDef::FIRST_MAX_LEVEL_FLAG_PREFIX, id), true);
}

void MapPartLevel::refreshLevel(int id) {
    if (id < 0) return;
    PrefsHelper& helper = PrefsHelper::Instance();
    Prefs& prefs = Prefs::Instance();
    const int total = ScreenServices::TotalLevelsCount();
    // The remainder restarts challenge numbering at 1: id 10003 reads "4", while id 25 reads "26".
    if (eng::Text* label = m_LevelIdText.get()) label->SetText(std::to_string(id % kChallengeBase + 1));
    if (eng::Image* bg = m_Bg.get()) bg->SetSprite(helper.isLevelUnlocked(id) ? kClickableSprite : kUnclickableSprite);

    if (id < kChallengeBase) {
        goldenEgg_ = false;
        // The cash reward is considered first and rules out both the chest and the egg for this
        // node.
        if (TamberHelper::DidThisLevelTamberLevelRewardValid(id)) {
            const bool taken = prefs.GetBool(PrefsKeyDef::WithId(PrefsKeyDef::TAMBER_REWARD_GET_STATUS_PRE, id + 1), false);
            if (moneyIcon) moneyIcon->SetActive(!taken && CanShowIcon(id));
            if (treasure) treasure->SetActive(false);
        } else {
            // The range test comes first, so LevelGold is not asked about a level beyond the
            // total.
            const bool coins = id < total && ScreenServices::LevelGold(id + 1) >= 1 &&
                               !prefs.GetBool(PrefsKeyDef::WithId(PrefsKeyDef::LEVEL_REWARDGET_PREFIX, id), false);
            if (treasure) treasure->SetActive(coins && CanShowIcon(id));
            if (moneyIcon) moneyIcon->SetActive(false);
            // The egg belongs to position 6, labelled "7", and needs every one of these
            // conditions; on other nodes goldenEgg_ ends up false.
            goldenEgg_ = id == kGoldenEggLevel && !ScreenServices::GoldenEggUnlocked() && ABTestRemoteConfig::UseNewLayout() &&
                         TamberHelper::CanShowTamber() && ABTestRemoteConfig::DidTamberLevelRewardValid() && CanShowIcon(kGoldenEggLevel);
        }
        if (goldenEggIcon) goldenEggIcon->SetActive(goldenEgg_);
    }

    // The marker: the newest position, or the last level once the player is past the end.
    const bool challenge = ScreenServices::IsChallengeLevel();
    int d = std::max(helper.GetMaxUnlockedLevelId(), challenge ? kChallengeBase : 0);
    bool pastEnd = false;
    // Steps back to the last real position when progress has run past the end. With 100 levels and
    // a newest position of 100, d becomes 99; in challenge mode 10015 becomes 10014. Clearing the
    // move request here also sends the code below into the branch without movement.
    if (d > kLastChallengePosition || (d < kChallengeBase && d >= total)) {
        ScreenServices::SetNeedMoveUser(false);
        pastEnd = true;
        d -= 1;
    }
    MaxLevelEffect* marker = MaxLevelEffect::Instance.get();
    // Without a pending move, the node at d takes the marker and the other nodes switch off their
    // own location effect. Past the end, the last node's effect goes off as well.
    if (!ScreenServices::GetNeedMoveUser()) {
        if (id == d && marker)
            marker->SetNewLevel(this, 0);
        else if (locationEffect)
            locationEffect->SetActive(false);
        if (pastEnd && locationEffect) locationEffect->SetActive(false);
    } else if (marker) {
        eng::Ref<MapPartLevel> self(this);
        // During a move two nodes report to the marker: the newest one, with a callback that
        // forwards to OnClick, and the one just before it. With d = 12 these are positions 12 and
        // 11.
        if (id == d)
            marker->SetNewLevel(this, 1, [self](eng::GameObject* go) {
                if (self) self->OnClick(go);
            });
        else if (id == d - 1)
            marker->SetNewLevel(this, 2);
    }
}

void MapPartLevel::OnClick(eng::GameObject* go) {
    (void)go;
    LayerManager* layers = LayerManager::sInstance;
    // Positions beyond the newest are ignored, and so are clicks while another layer is on top of
    // the map.
    if (mLevelId > PrefsHelper::Instance().GetMaxUnlockedLevelId() || !layers || !layers->IsCurrentLayer(LayerDef::LAYER_MAP)) return;
    ScreenServices::PlaySound("button");
    // The chosen level is stored before the dialog is pushed, so it is already in place when the
    // dialog opens.
    PrefsHelper::Instance().SetCurrentLevelId(mLevelId);
    ScreenServices::ClearBossLevel();
    layers->PushLayer(LayerDef::LAYER_GETINGAMEDIALOG);
}

bool MapPartLevel::PlayUpAnim(int levelId, bool playNext) {
    // Stored before the early returns, so a value from an earlier call can't linger. OnIconUpEnd
    // reads it later, when the animation ends.
    needPlayNextLevel = playNext;
    if (levelId >= kChallengeBase || !CanShowIcon(levelId)) return false;
    Icon* icon = nullptr;
    const char* state = nullptr;
    // The icon that refreshLevel left visible decides what plays; the egg uses the same state name
    // as the chest.
    if (treasure && treasure->activeSelf()) {
        icon = &treasure_;
        state = kTreasureState;
    } else if (moneyIcon && moneyIcon->activeSelf()) {
        icon = &money_;
        state = kMoneyState;
    } else if (goldenEggIcon && goldenEggIcon->activeSelf()) {
        icon = &egg_;
        state = kTreasureState;
    }
    // Returning here keeps the flag, so a position with no visible icon doesn't use up its single
    // showing.
    if (!icon) return false;
    if (icon->animator) icon->animator->Play(state);
    // Only the flag changes now. The icon stays active while it animates, and the next
    // refreshLevel hides it through CanShowIcon.
    Prefs::Instance().SetBool(PrefsKeyDef::WithId(PrefsKeyDef::FIRST_MAX_LEVEL_FLAG_PREFIX, levelId), false);
    return true;
}

void MapPartLevel::OnIconUpEnd() {
    if (needPlayNextLevel) OnClick(gameObject());
}
