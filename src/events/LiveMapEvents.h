/*
 * Puts the live events behind the MapEvents interface, so map code can ask through the base class
 * without including any event's header. The overrides stand grouped by event and are defined in
 * the source file, except NetworkEnable, which is answered inline by the function handed over at
 * construction.
 */
#pragma once
#include "screens/MapEvents.h"

#include <functional>
#include <utility>

// The map's questions answered by the live events themselves; installed by the start-up.
class LiveMapEvents : public MapEvents {
public:
    /// `network`: the start-up's answer whether the device has a network.
    explicit LiveMapEvents(std::function<bool()> network) : network_(std::move(network)) {}

    int64_t GoldenEggInitActivity() override;
    bool GoldenEggHasUnlocked() override;
    bool GoldenEggHasOpen() override;
    int GoldenEggHammerCount() override;

    int64_t WinningStreakInitActivity() override;

    int64_t ItemCollectInitActivity() override;
    bool ItemCollectCanCollectReward() override;
    bool ItemCollectHalloweenVersion() override;

    int64_t StarRankInitActivity() override;
    bool StarRankFirstShow() override;
    void StarRankClearFirstShow() override;
    bool StarRankNeedShowUpdateGroupDialog() override;
    void StarRankClearUpdateGroupDialog() override;
    int StarRankPlayerRank() override;
    bool StarRankRankChanged() override;
    void StarRankClearRankChanged() override;

    bool PowerBallActivityLocked() override;
    void PowerBallUnlock() override;
    int64_t PowerBallInitActivity() override;
    int PowerBallStateIndex() override;
    // Takes the plain game object, which keeps the PowerBallPanel type out of this interface; the
    // component is looked up in the definition.
    void PowerBallShowPanel(eng::GameObject* panel, int s) override;

    int64_t SockCollectInitActivity() override;
    void SockCollectUpdateCollectCountNewDay() override;
    int SockCollectNextCollectLevel() override;
    int SockCollectUserCollectLevelCount() override;

    int64_t BossChallengeInitActivity() override;
    bool BossChallengeCanCollectReward() override;
    int BossChallengeFreeCount() override;

    int64_t SnakeLadderInitActivity() override;
    void SnakeLadderUpdateFreeCount() override;
    int SnakeLadderNextCollectLevel() override;
    int SnakeLadderFreeDiceCount() override;
    int SnakeDiceCount() override;
    int SnakeFirstPlayerIndex() override;
    // An empty function counts as having a network; otherwise it is asked anew on each call, so a
    // change of connection shows at once.
    bool NetworkEnable() override { return !network_ || network_(); }

private:
    // Owned by this object for its whole life, so whatever the function captures by reference must
    // live as long.
    std::function<bool()> network_;
};
