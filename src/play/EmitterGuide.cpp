// The launcher's tutorials: the guide finger of the first level, the bomb-bar, beam-bar and swap tips,
// the skill-bubble lessons, the boss tutorial and the guide line toward a target. Each is armed at
// most once per installation: arming stores its flag false at once, so replays show nothing.
#include "play/Emitter.h"

#include "app/GameDataManager.h"
#include "core/LanguageHelper.h"
#include "core/LanguageKey.h"
#include "core/ObstacleGuideData.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Text.h"
#include "events/BossChallengeActivity.h"
#include "play/BubbleMovement.h"
#include "play/FingerMove.h"
#include "play/GameView.h"
#include "ui/GuideMask.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

std::string CurrentFont() {
    GameDataManager* data = GameDataManager::instance.get();
    return data && !data->currentFont.empty() ? data->currentFont : LanguageHelper::CurrentFont();
}

std::string FixedFont() {
    GameDataManager* data = GameDataManager::instance.get();
    return data && !data->font856.empty() ? data->font856 : LanguageHelper::CurrentFont();
}

bool IsBossLevel() {
    BossChallengeActivity* boss = BossChallengeActivity::Instance();
    return boss && boss->IsBossLevel();
}

void SetActive(eng::GameObject* obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}
}  // namespace

// ---- arming ----

void Emitter::StartGuide() {
    CheckGuideState(needShowBombGuide, kNeedBombGuide, kBombGuideLevel);
    CheckGuideState(needShowBeamGuide, kNeedBeamGuide, kBeamGuideLevel);
    CheckGuideState(needShowSwitchGuide, kNeedSwitchGuide, kSwitchGuideLevel);
    CheckGuideState(needTeachLightningGuide, kNeedTeachLightningGuide, kLightningGuideLevel);
    CheckGuideState(needTeachBlackHoleGuide, kNeedTeachBlackHoleGuide, kBlackHoleGuideLevel);
    CheckBossGuideState();
}

// Call this once per level start: it sets flag both ways, so a second call on the same level finds
// the stored false and clears it again. The key defaults to true, which makes an installation
// without a stored value count as not yet taught. On another level, or on a boss level, the stored
// value is left alone and the tutorial can still arm later.
void Emitter::CheckGuideState(bool& flag, const char* key, int level) {
    Prefs& prefs = Prefs::Instance();
    flag = !IsBossLevel() && prefs.GetBool(key, true) && PrefsHelper::Instance().GetCurrentLevelId() == level;
    if (flag) prefs.SetBool(key, false);
}

// Matches the boss level index instead of the current level id, since CheckGuideState refuses boss
// levels.
void Emitter::CheckBossGuideState() {
    Prefs& prefs = Prefs::Instance();
    BossChallengeActivity* boss = BossChallengeActivity::Instance();
    needBossLevelGuide = boss && boss->IsBossLevel() && boss->BossLevelIndex() == kBossGuideIndex &&
                         prefs.GetBool(kNeedBossLevelGuide, true);
    if (needBossLevelGuide) prefs.SetBool(kNeedBossLevelGuide, false);
}

// ---- the guide finger ----

void Emitter::ShowFingerGuide() {
    CheckGuideState(needShowFingerGuide, kNeedFingerGuide, kFingerGuideLevel);
    FingerMove* finger = guideFinger.get();
    if (!finger) return;
    if (needShowFingerGuide) {
        finger->ResetParam();
        timeCounter = 0;
    } else {
        SetActive(finger->gameObject(), false);
    }
}

// Alternates between two phases that FingerMove::pause selects. During a sweep the tip line
// follows the finger, drawn along the path the head bubble would take; during the rest the line is
// hidden and timeCounter runs. Without a finger or a loaded head an armed guide is left as it is.
void Emitter::UpdateGuideFinger(Bubble* head) {
    FingerMove* finger = guideFinger.get();
    if (!needShowFingerGuide) {
        if (finger) SetActive(finger->gameObject(), false);
        return;
    }
    if (!finger || !head) return;
    if (!finger->pause) {
        // GetTargetDir also activates the finger object. That makes it visible again after
        // FingerMove hid it at the end of a sweep, because ResetParam only clears the counters and
        // the pause.
        const eng::Vec3 dir = GetTargetDir(finger->gameObject());
        BubbleMovement* movement = MovementOf(head);
        if (movement && CheckAngleThreshold(dir.xy()))
            UpdateLineNewRenderer(tipLine.get(), tipLinePoints_, movement->PredictPath(dir.xy()), true);
        else
            HideTipLine();
        return;
    }
    // Resting: hidden, and the next sweep starts after the rest.
    HideTipLine();
    timeCounter += eng::Time::deltaTime;
    if (timeCounter >= kFingerRestTime) {
        timeCounter = 0;
        finger->ResetParam();
    }
}

// ---- tips ----

void Emitter::ShowBombGuide() {
    if (eng::Text* text = bombGuideText.get()) LanguageHelper::SetLanguageText(text, LanguageKey::TEACH_BOMB, CurrentFont());
    SetActive(bombGuideObj.get(), true);
    needShowBombGuide = false;
}

void Emitter::ShowBeamGuide() {
    if (eng::Text* text = beamGuideText.get())
        LanguageHelper::SetLanguageText(text, LanguageKey::TEACH_BEAM, CurrentFont(), beamGuideSize);
    SetActive(beamGuideObj.get(), true);
    needShowBeamGuide = false;
}

// The first call after arming shows the tip and clears the flag, so the next call takes the branch
// below and hides it.
void Emitter::ShowSwitchGuide() {
    if (!needShowSwitchGuide) {
        SetActive(switchGuideObj.get(), false);
        return;
    }
    if (eng::Text* text = switchGuideText.get())
        LanguageHelper::SetLanguageText(text, LanguageKey::TEACH_SWITCH, FixedFont(), switchGuideSize);
    SetActive(switchGuideObj.get(), true);
    needShowSwitchGuide = false;
}

// ---- skill lessons ----

bool Emitter::ShowSkillBubbleGuide() {
    // -1 stands for no lesson. Lightning goes first, and only the chosen flag is cleared, so if
    // both were armed the black hole lesson would wait for the next call.
    int type = -1;
    if (needTeachLightningGuide) {
        type = 1;
        needTeachLightningGuide = false;
    } else if (needTeachBlackHoleGuide) {
        type = 2;
        needTeachBlackHoleGuide = false;
    }
    if (GameDataManager* data = GameDataManager::instance.get()) {
        // Written even when nothing is due, so a type left by an earlier lesson is replaced by -1
        // and false.
        data->currentUnlockType = type;
        data->needShowSkillBubble = type != -1;
    } else if (type != -1) {
        eng::Log::Warn("Emitter: no game data; the skill lesson {} teaches nothing", type);
        return false;
    }
    return type != -1;
}

// ---- the boss tutorial ----

void Emitter::ShowBossGuide() {
    // bossStartMove is the gate. It opens at once when no tutorial is due or the mask is absent,
    // as no click could open it later; otherwise it stays shut until OnBossGuideClick.
    GuideMask* mask = bossGuideMask.get();
    if (!needBossLevelGuide || !mask) {
        if (needBossLevelGuide) eng::Log::Warn("Emitter: no boss tutorial mask; the boss moves at once");
        needBossLevelGuide = false;
        if (mask) SetActive(mask->gameObject(), false);
        if (gameView) gameView->bossStartMove = true;
        return;
    }
    if (gameView) gameView->bossStartMove = false;
    if (eng::Text* text = bossGuideText.get()) LanguageHelper::SetLanguageText(text, LanguageKey::BOSS_TUTORIAL, FixedFont());
    SetActive(mask->gameObject(), true);
    const GuideMask::Handler handler(this, &Emitter::OnBossGuideClick);
    // Removing first keeps a single registration when the tutorial is shown again while the
    // handler is still attached.
    mask->RemoveOnGuideMaskClickHandler(handler);
    mask->AddOnGuideMaskClickHandler(handler);
    needBossLevelGuide = false;
}

void Emitter::OnBossGuideClick() {
    if (gameView) gameView->bossStartMove = true;
}

// ---- the guide line ----

void Emitter::CheckObstacleGuide() {
    const int p = PrefsHelper::Instance().GetCurrentLevelId();
    GameDataManager* data = GameDataManager::instance.get();
    const int level = data ? data->OrderToLevel(p + 1) : p + 1;
    eng::Log::Info("levelOrder {}currentLevel {}", p, level);
    needObstacleGuide = false;
    obstacleGuideObj.clear();
    if (const ObstacleGuideData* row = ObstacleGuideData::Instance().Find(level)) {
        eng::GameObject* container = obstacleGuideObjContainer.get();
        // guideLineIndex counts from 1: set 1 is child 0, and a 0 in the table becomes -1, which
        // the range check rejects with a warning.
        const int index = row->guideLineIndex - 1;
        if (container && index >= 0 && index < container->transform()->childCount()) {
            obstacleGuideObj = GetChilds(container->transform()->GetChild(index));
            needObstacleGuide = true;
            step = 0;
        } else {
            eng::Log::Warn("Emitter: no guide-line set {} for level {}", row->guideLineIndex, level);
        }
    }
    eng::Log::Info("needObstacleGuide {}", needObstacleGuide);
}

void Emitter::ShowObstacleGuide() {
    // Each call moves on to the next target. With two targets, the first two calls aim at entries
    // 0 and 1, and the third finds step at 2 and ends the guide, line included. CheckUserAngle can
    // end it earlier by clearing needObstacleGuide, which reaches the line at the next call here.
    if (needObstacleGuide && !obstacleGuideObj.empty() && step < int(obstacleGuideObj.size())) {
        eng::GameObject* target = obstacleGuideObj[size_t(step)];
        step++;
        needObstacleGuideLine = true;
        currentGuideObj = target;
        dirGuide = GetTargetDir(target);
        return;
    }
    needObstacleGuide = false;
    needObstacleGuideLine = false;
}

void Emitter::DrawGuideLine(Bubble* head) {
    BubbleMovement* movement = MovementOf(head);
    // The negated comparison also catches a NaN length, which like a zero one hides the line
    // instead of reaching the path prediction.
    if (!needObstacleGuideLine || !movement || !(dirGuide.xy().SqrLength() > 0)) {
        HideGuideLine();
        return;
    }
    if (guideLinePoints_.empty() && guideLine) MakeDots(guideLine.get(), guideLinePoints_);
    UpdateLineNewRenderer(guideLine.get(), guideLinePoints_, movement->PredictPath(dirGuide.xy()), false);
    guideLineShown_ = true;
}

void Emitter::HideGuideLine() {
    if (!guideLineShown_) return;
    UpdateLineNewRenderer(guideLine.get(), guideLinePoints_, {}, false);
    guideLineShown_ = false;
}

void Emitter::CheckUserAngle(eng::Vec3 dir, eng::Vec3 guide) {
    eng::Log::Info("dirGuide ({}, {}, {})", guide.x, guide.y, guide.z);
    const float a = std::atan2(dir.y, dir.x);
    const float b = std::atan2(guide.y, guide.x);
    float off = std::fabs(a - b) * kRadToDeg;
    // Folds the difference into 0 to 180, because atan2 jumps at the negative x axis. Directions
    // at 170 and -170 degrees differ by 340 before this line, which becomes the true gap of 20.
    if (off > 180) off = 360 - off;
    eng::Log::Info("angle {}", off);
    if (off > kGuideAngleTolerance) needObstacleGuide = false;
}

// Gives the offset from the launcher's first container, not normalised and flat in z, and
// activates obj on the way. A null obj gives a zero vector, which DrawGuideLine takes as no line.
// _firstContainer must be set.
eng::Vec3 Emitter::GetTargetDir(eng::GameObject* obj) {
    if (!obj) return {};
    SetActive(obj, true);
    const eng::Vec3 to = obj->transform()->position();
    const eng::Vec3 from = _firstContainer->position();
    return {to.x - from.x, to.y - from.y, 0};
}

// Takes direct children only, in sibling order, and that order becomes the order of the guide's
// steps.
std::vector<eng::GameObject*> Emitter::GetChilds(eng::Transform* parent) {
    std::vector<eng::GameObject*> out;
    if (!parent) return out;
    for (int i = 0; i < parent->childCount(); i++) out.push_back(parent->GetChild(i)->gameObject());
    return out;
}
