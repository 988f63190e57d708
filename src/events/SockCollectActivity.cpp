/*
 * Decides which levels carry socks, hangs them on bubbles and counts those caught. Across levels,
 * a countdown and a daily count, both stored, steer GetSockRenderCount; UpdateCollectCount and
 * UpdateCollectCountNewDay set them. Within a level, OnNewLevelStart empties `socks`,
 * GenerateSocks fills it, OnGameStart reveals the socks, and Collect and OnRoundEnd take them out.
 * A catch counts for the shot first and joins the level's count when OnRoundEnd runs.
 */
#include "events/SockCollectActivity.h"

#include "core/EventDef.h"
#include "core/EventDispatcher.h"
#include "core/GameConfig.h"
#include "core/PersistentInstance.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "core/TimeHelper.h"
#include "events/ChallengeLevelActivity.h"
#include "events/EventServices.h"
#include "play/Bubble.h"
#include "play/SockRender.h"

namespace {
using K = PrefsKeyDef;

// Zero doubles as "not loaded yet", so a real 0 is simply read again. The fallback applies only
// while the key is absent: a countdown stored as 0 comes back as 0, not as its default 1.
int Cached(int& field, const char* key, int fallback) {
    if (field == 0) field = Prefs::Instance().GetInt(key, fallback);
    return field;
}
void Store(int& field, const char* key, int value) {
    field = value;
    Prefs::Instance().SetInt(key, value);
}
}  // namespace

SockCollectActivity::SockCollectActivity() {
    intervalDay = 0;
    activityId = 4;
    durationDay = 5;
    unlockKey = K::SOCK_COLLECT_UNLOCK;
}

SockCollectActivity* SockCollectActivity::Instance() { return PersistentInstance<SockCollectActivity>::Get(kObjectName); }

int SockCollectActivity::TotalCollectCount() { return Cached(totalCollectCount_, K::SOCK_TOTAL_COLLECT_COUNT, 0); }
void SockCollectActivity::SetTotalCollectCount(int count) { Store(totalCollectCount_, K::SOCK_TOTAL_COLLECT_COUNT, count); }
int SockCollectActivity::UserCollectLevelCount() { return Cached(userCollectLevelCount_, K::SOCK_COLLECT_LEVEL_COUNT, 0); }
void SockCollectActivity::SetUserCollectLevelCount(int count) { Store(userCollectLevelCount_, K::SOCK_COLLECT_LEVEL_COUNT, count); }
int SockCollectActivity::NextCollectLevel() { return Cached(nextCollectLevel_, K::SOCK_COLLECT_LEVEL, 1); }
void SockCollectActivity::SetNextCollectLevel(int count) { Store(nextCollectLevel_, K::SOCK_COLLECT_LEVEL, count); }

bool SockCollectActivity::IsActivityEnable() { return GameConfig::Christmas_Version; }

// Clearing the played flags lets each level position count again in the new event.
void SockCollectActivity::OnActivityNew() {
    SetTotalCollectCount(0);
    SetNextCollectLevel(1);
    SetUserCollectLevelCount(0);
    auto& prefs = Prefs::Instance();
    const int levels = EventServices::TotalLevelsCount();
    for (int position = 0; position < levels; position++) prefs.SetBool(K::WithId(K::SOCK_PLAYED_LEVEL_PREFIX, position), false);
    for (int gift = 0; gift < kGiftCount; gift++) prefs.SetInt(K::WithId(K::SOCK_ITEM_GET_COUNT_PREFIX, gift), 0);
    prefs.SetBool(K::SOCK_EMITTER_SHOW_CHECK, true);
    prefs.SetBool(K::SOCK_EMITTER_SHOW, true);
}

bool SockCollectActivity::CanCollectSocks(int levelOrder) {
    return sockCollectOpen && !ChallengeLevelActivity::IsChallengeLevel(levelOrder) && !HasPlayed(levelOrder);
}

// A sock level needs the countdown at exactly 0. This class only ever sets it to 1 or more, so the
// caller has to lower it through SetNextCollectLevel as levels are won.
int SockCollectActivity::GetSockRenderCount() {
    if (UserCollectLevelCount() > kMaxLevelsPerDay - 1 || NextCollectLevel() != 0) return 0;
    return kSocksPerLevel;
}

bool SockCollectActivity::HasPlayed(int levelOrder) const {
    return Prefs::Instance().GetBool(K::WithId(K::SOCK_PLAYED_LEVEL_PREFIX, levelOrder), false);
}

void SockCollectActivity::UpdateCollectCount() {
    SetUserCollectLevelCount(UserCollectLevelCount() + 1);
    // Reads the count just raised: after the second sock level of the day the count is 2 and the
    // countdown becomes 3.
    SetNextCollectLevel(UserCollectLevelCount() + 1);
}

void SockCollectActivity::UpdateCollectCountNewDay() {
    auto& prefs = Prefs::Instance();
    const std::string today = TimeHelper::GetDateNow();
    // The date is compared as text, so any other date, earlier or later, starts a new day; with
    // nothing stored the first call does too.
    if (prefs.GetString(K::SOCK_COLLECT_DAY, "") == today) return;
    SetUserCollectLevelCount(0);
    SetNextCollectLevel(1);
    prefs.SetString(K::SOCK_COLLECT_DAY, today);
}

void SockCollectActivity::OnNewLevelStart() {
    levelCollectCount = 0;
    roundCollectCount = 0;
    socks.clear();
    EventServices::ShowScorpionCount(0);
}

void SockCollectActivity::Awake() {
    EventDispatcher::AddEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &SockCollectActivity::OnGameStart));
    listening_ = true;
}

void SockCollectActivity::OnDestroy() {
    if (!listening_) return;
    // Names the same object and method as Awake did, so that this listener is the one removed;
    // listening_ keeps a repeated call from removing it twice.
    EventDispatcher::RemoveEventListener(EventDef::EVENT_GAME_START, EventDispatcher::Func(this, &SockCollectActivity::OnGameStart));
    listening_ = false;
}

// Changes the caller's list: each bubble drawn is taken out, so no bubble gets two socks from one
// call. A null entry uses up one of the `num` turns, which can leave fewer socks.
void SockCollectActivity::GenerateSocks(std::vector<Bubble*>& visibleBubbles, int num, bool show) {
    for (int i = 0; i < num && !visibleBubbles.empty(); i++) {
        const int index = RandomUtils::Range(0, int(visibleBubbles.size()));
        Bubble* bubble = visibleBubbles[size_t(index)];
        visibleBubbles.erase(visibleBubbles.begin() + index);
        if (!bubble) continue;
        SockRender* sock = bubble->AddSockRender();
        if (!sock) return;  // no template: logged by the bubble
        // The parent link is what Collect later compares to find the sock of a bubble.
        sock->SetParent(bubble);
        socks.emplace_back(sock);
        sock->Show(show);
    }
}

void SockCollectActivity::OnGameStart() {
    for (auto& s : socks)
        if (SockRender* r = s.get(); r && !r->collected()) r->Show(true);
}

// Does nothing for a bubble without a sock. The sock leaves the list before its own Collect runs,
// so it can be neither counted twice nor chosen to leave in OnRoundEnd; the return is needed
// because erasing invalidates the iterator.
void SockCollectActivity::Collect(Bubble* bubble) {
    if (!bubble) return;
    for (auto it = socks.begin(); it != socks.end(); ++it) {
        SockRender* r = it->get();
        if (!r || r->parent.get() != bubble) continue;
        socks.erase(it);
        r->Collect();
        roundCollectCount++;
        return;
    }
}

void SockCollectActivity::OnRoundEnd(const std::vector<Bubble*>&, bool needRemoveOne) {
    if (!sockCollectOpen) return;
    if (needRemoveOne && roundCollectCount == 0) {
        // Empty references go first, so the random index below picks a sock that exists and `r`
        // cannot be null.
        std::erase_if(socks, [](const eng::Ref<SockRender>& s) { return !s; });
        if (!socks.empty()) {
            const int index = RandomUtils::Range(0, int(socks.size()));
            SockRender* r = socks[size_t(index)].get();
            socks.erase(socks.begin() + index);
            r->Leave();
        }
    }
    // The shot's count is reset after it is added: 4 in the level and 3 in the shot give 7 and 0.
    // Without the reset the next shot would add the 3 again and would not count as a miss.
    levelCollectCount += roundCollectCount;
    roundCollectCount = 0;
}
