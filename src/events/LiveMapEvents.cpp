/*
 * Answers the map's questions by passing them to the activities and controllers of the live
 * events, reached through their Instance accessors. No event state is kept here, so an answer
 * reflects what the event holds at the moment of the call. Most methods are plain forwards; the
 * exceptions are the panel call, which looks up a component on the object it is given, and the two
 * queries that adapt a result for the map.
 */
#include "events/LiveMapEvents.h"

#include "engine/core/GameObject.h"
#include "events/BossChallengeActivity.h"
#include "events/GoldenEggActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/PowerBallActivity.h"
#include "events/PowerBallController.h"
#include "events/PowerBallPanel.h"
#include "events/SnakeLadderActivity.h"
#include "events/SnakePlayerDataController.h"
#include "events/SockCollectActivity.h"
#include "events/StarRankActivity.h"
#include "events/StarRankListController.h"
#include "events/WinningStreakActivity.h"

int64_t LiveMapEvents::GoldenEggInitActivity() { return GoldenEggActivity::Instance()->InitActivity(); }
bool LiveMapEvents::GoldenEggHasUnlocked() { return GoldenEggActivity::Instance()->HasUnlocked(); }
bool LiveMapEvents::GoldenEggHasOpen() { return GoldenEggActivity::Instance()->HasOpen(); }
int LiveMapEvents::GoldenEggHammerCount() { return GoldenEggActivity::Instance()->HammerCount(); }

int64_t LiveMapEvents::WinningStreakInitActivity() { return WinningStreakActivity::Instance()->InitActivity(); }

int64_t LiveMapEvents::ItemCollectInitActivity() { return ItemCollectActivity::Instance()->InitActivity(); }
// This and the next query read plain fields and start nothing: the values are those restored by
// the activity's constructor or set since, whether or not InitActivity has run.
bool LiveMapEvents::ItemCollectCanCollectReward() { return ItemCollectActivity::Instance()->canCollectReward; }
bool LiveMapEvents::ItemCollectHalloweenVersion() { return ItemCollectActivity::Instance()->halloweenVersion; }

int64_t LiveMapEvents::StarRankInitActivity() { return StarRankActivity::Instance().InitActivity(); }
// Reading leaves the flag set, so the map has to call the matching clear once it has acted, or the
// next query answers true again. The group-dialog and rank-changed pairs below work the same way.
bool LiveMapEvents::StarRankFirstShow() { return StarRankActivity::Instance().firstShow; }
void LiveMapEvents::StarRankClearFirstShow() { StarRankActivity::Instance().firstShow = false; }
bool LiveMapEvents::StarRankNeedShowUpdateGroupDialog() { return StarRankActivity::Instance().needShowUpdateGroupDialog; }
void LiveMapEvents::StarRankClearUpdateGroupDialog() { StarRankActivity::Instance().needShowUpdateGroupDialog = false; }
int LiveMapEvents::StarRankPlayerRank() { return StarRankListController::Instance().rankUserData.rank; }
bool LiveMapEvents::StarRankRankChanged() { return StarRankListController::Instance().rankChanged; }
void LiveMapEvents::StarRankClearRankChanged() { StarRankListController::Instance().rankChanged = false; }

bool LiveMapEvents::PowerBallActivityLocked() { return PowerBallActivity::Instance().ActivityLocked(); }
void LiveMapEvents::PowerBallUnlock() { PowerBallActivity::Instance().Unlock(); }
int64_t LiveMapEvents::PowerBallInitActivity() { return PowerBallActivity::Instance().InitActivity(); }
int LiveMapEvents::PowerBallStateIndex() { return PowerBallController::Instance().GetStateIndex(); }
// A null panel, or one without a PowerBallPanel component, is passed over silently, so the caller
// needs no check of its own.
void LiveMapEvents::PowerBallShowPanel(eng::GameObject* panel, int s) {
    if (PowerBallPanel* p = panel ? panel->GetComponent<PowerBallPanel>() : nullptr) p->ShowPanel(s);
}

int64_t LiveMapEvents::SockCollectInitActivity() { return SockCollectActivity::Instance()->InitActivity(); }
void LiveMapEvents::SockCollectUpdateCollectCountNewDay() { SockCollectActivity::Instance()->UpdateCollectCountNewDay(); }
int LiveMapEvents::SockCollectNextCollectLevel() { return SockCollectActivity::Instance()->NextCollectLevel(); }
int LiveMapEvents::SockCollectUserCollectLevelCount() { return SockCollectActivity::Instance()->UserCollectLevelCount(); }

int64_t LiveMapEvents::BossChallengeInitActivity() { return BossChallengeActivity::Instance()->InitActivity(); }
bool LiveMapEvents::BossChallengeCanCollectReward() { return BossChallengeActivity::Instance()->canCollectReward; }
int LiveMapEvents::BossChallengeFreeCount() {
    // Needed because GetFreeCount takes a second argument; the map gets the returned count and
    // whatever is in canBuy is dropped.
    int canBuy = 0;
    return BossChallengeActivity::Instance()->GetFreeCount(canBuy);
}

int64_t LiveMapEvents::SnakeLadderInitActivity() { return SnakeLadderActivity::Instance()->InitActivity(); }
void LiveMapEvents::SnakeLadderUpdateFreeCount() { SnakeLadderActivity::Instance()->UpdateFreeCount(); }
int LiveMapEvents::SnakeLadderNextCollectLevel() { return SnakeLadderActivity::Instance()->NextCollectLevel(); }
int LiveMapEvents::SnakeLadderFreeDiceCount() { return SnakeLadderActivity::Instance()->FreeDiceCount(); }
int LiveMapEvents::SnakeDiceCount() { return SnakePlayerDataController::Instance().SnakeDiceCount(); }
// Before any player data exists the answer is 1; otherwise it is the index stored in the first
// entry, which is not its position in the list.
int LiveMapEvents::SnakeFirstPlayerIndex() {
    const auto& players = SnakePlayerDataController::Instance().playerDatas;
    return players.empty() ? 1 : players.front().index;
}
