/*
 * Keeps the collectibles of a level and the stored state of the event's cycle. OnNewLevelStart
 * empties the level's lists, GenerateScorpions places items, and OnGameStart reveals them. During
 * a shot Collect counts catches in roundCollectCount; OnRoundEnd then uses that count to decide on
 * a leaver and on replacements before adding it to levelCollectCount and clearing it. Items that
 * find no room wait in hideScorpionCount for a later shot, while the cycle's total, reward flag
 * and per-level flags live in Prefs.
 */
#include "events/ItemCollectActivity.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/GameConfig.h"
#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "events/ChallengeLevelActivity.h"
#include "events/EventServices.h"
#include "events/RankListController.h"
#include "play/Bubble.h"
#include "play/GameView.h"
#include "play/ScorpionRender.h"

#include <algorithm>

namespace {
std::string LevelKey(int levelOrder) { return PrefsKeyDef::WithId(PrefsKeyDef::ITEM_COLLECT_LEVEL_PREFIX, levelOrder); }
}  // namespace

ItemCollectActivity::ItemCollectActivity() {
    activityId = 0;
    durationDay = 4;
    intervalDay = 0;
    unlockKey = PrefsKeyDef::ITEM_COLLECT_UNLOCK;
    auto& prefs = Prefs::Instance();
    canCollectReward = prefs.GetBool(PrefsKeyDef::ITEM_COLLECT_REWARD_FLAG, false);
    halloweenVersion = prefs.GetBool(PrefsKeyDef::ITEM_COLLECT_HALLOWEEN_VERSION, false);
}

ItemCollectActivity* ItemCollectActivity::Instance() { return PersistentInstance<ItemCollectActivity>::Get(kObjectName); }

int ItemCollectActivity::TotalCollectCount() {
    // 0 also stands for "not loaded yet", so the store is read on each call until the total is
    // above zero.
    if (totalCollectCount_ == 0) totalCollectCount_ = Prefs::Instance().GetInt(PrefsKeyDef::ITEM_TOTAL_COLLECT_COUNT, 0);
    return totalCollectCount_;
}

void ItemCollectActivity::SetTotalCollectCount(int count) {
    totalCollectCount_ = count;
    Prefs::Instance().SetInt(PrefsKeyDef::ITEM_TOTAL_COLLECT_COUNT, count);
}

void ItemCollectActivity::OnActivityNew() {
    SetTotalCollectCount(0);
    auto& prefs = Prefs::Instance();
    prefs.SetBool(PrefsKeyDef::ITEM_COLLECT_HALLOWEEN_VERSION, GameConfig::Halloween_Version);
    // Apart from the constructor's restore, this is where the look changes, so a running cycle
    // keeps its look even if the build flag differs after an update.
    halloweenVersion = GameConfig::Halloween_Version;
    SetRewardFlag(true);
    const int levels = EventServices::TotalLevelsCount();
    for (int position = 0; position < levels; position++) prefs.SetBool(LevelKey(position), false);
    RankListController::Instance()->InitNewRankList();
}

bool ItemCollectActivity::IsActivityEnable() {
    // Each variant has its own first-prize key, so a prize won in one does not retire the other.
    const char* key = GameConfig::Halloween_Version ? PrefsKeyDef::ITEM_COLLECT_HALLOWEEN_RANK_FIRST : PrefsKeyDef::ITEM_COLLECT_RANK_FIRST;
    return !Prefs::Instance().GetBool(key, false);
}

bool ItemCollectActivity::CanCollectScorpion(int levelOrder) const {
    return itemCollectOpen && !ChallengeLevelActivity::IsChallengeLevel(levelOrder) && !HasGetReward(levelOrder);
}

void ItemCollectActivity::OnNewLevelStart() {
    levelCollectCount = 0;
    roundCollectCount = 0;
    hideScorpionCount = 0;
    scorpions.clear();
    scorpionBackCounter.clear();
    EventServices::ShowScorpionCount(0);
}

void ItemCollectActivity::SetRewardFlag(bool state) {
    canCollectReward = state;
    Prefs::Instance().SetBool(PrefsKeyDef::ITEM_COLLECT_REWARD_FLAG, state);
}

bool ItemCollectActivity::HasGetReward(int levelOrder) const { return Prefs::Instance().GetBool(LevelKey(levelOrder), false); }

void ItemCollectActivity::Awake() {
    EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &ItemCollectActivity::OnGameStart));
    listening_ = true;
}

void ItemCollectActivity::OnDestroy() {
    if (!listening_) return;
    EventDispatcher::RemoveEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &ItemCollectActivity::OnGameStart));
    listening_ = false;
}

void ItemCollectActivity::GenerateScorpions(std::vector<Bubble*>& visibleBubbles, int num, bool show) {
    for (int i = 0; i < num && !visibleBubbles.empty(); i++) {
        const int index = RandomUtils::Range(0, int(visibleBubbles.size()));
        Bubble* bubble = visibleBubbles[size_t(index)];
        // Taken out before anything else, so no bubble is drawn twice; the caller's list shrinks
        // with it. A null entry still uses up one of the num draws.
        visibleBubbles.erase(visibleBubbles.begin() + index);
        if (!bubble) continue;
        ScorpionRender* render = bubble->AddScorpionRender();
        if (!render) return;  // no template: logged by the bubble
        render->SetParent(bubble);
        scorpions.emplace_back(render);
        render->Show(show);
    }
}

void ItemCollectActivity::OnGameStart() {
    for (auto& s : scorpions)
        if (ScorpionRender* r = s.get(); r && !r->collected()) r->Show(true);
}

void ItemCollectActivity::Collect(Bubble* bubble) {
    if (!bubble) return;
    for (auto it = scorpions.begin(); it != scorpions.end(); ++it) {
        ScorpionRender* r = it->get();
        if (!r || r->parent.get() != bubble) continue;
        // Off the list before it flies, so OnRoundEnd neither moves nor removes a caught item and
        // a second call for the same bubble finds nothing.
        scorpions.erase(it);
        r->Collect();
        roundCollectCount++;
        return;
    }
}

void ItemCollectActivity::OnRoundEnd(std::vector<Bubble*> visibleBubbles, bool needRemoveOne) {
    if (!itemCollectOpen) return;
    if (needRemoveOne && roundCollectCount == 0) {
        for (auto it = scorpions.begin(); it != scorpions.end(); ++it) {
            ScorpionRender* r = it->get();
            if (!r) continue;
            scorpions.erase(it);
            r->Remove();
            // The loop below already lowers this new entry in the same call: 3 becomes 2 now, 1
            // after the next shot and 0 after the one following, when the item is due back.
            scorpionBackCounter.push_back(kBackTurns);
            break;
        }
    }
    int returning = 0;
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (int i = int(scorpionBackCounter.size()) - 1; i >= 0; i--) {
        if (--scorpionBackCounter[size_t(i)] <= 0) {
            scorpionBackCounter.erase(scorpionBackCounter.begin() + i);
            returning++;
        }
    }
    // One item back from its wait, two caught in this shot and one left over from before make 4 to
    // place.
    const int owed = returning + roundCollectCount + hideScorpionCount;
    for (auto& s : scorpions) {
        ScorpionRender* r = s.get();
        if (!r) continue;
        r->Move();
        // The parent is read after Move, and occupied bubbles leave the local copy of the list, so
        // no bubble gets a second item and the size test below counts free ones.
        if (owed > 0) std::erase(visibleBubbles, r->parent.get());
    }
    GameView* board = visibleBubbles.empty() || !visibleBubbles.front() ? nullptr : visibleBubbles.front()->gameView;
    if (owed > 0 && int(visibleBubbles.size()) > kRefillMinVisible && board && board->GetBubbleCount() > kRefillMinBoard) {
        GenerateScorpions(visibleBubbles, owed, true);
        hideScorpionCount = 0;
    } else {
        // The whole debt is carried to the next shot, so a board too small for a refill loses none
        // of it.
        hideScorpionCount = owed;
    }
    levelCollectCount += roundCollectCount;
    roundCollectCount = 0;
}
