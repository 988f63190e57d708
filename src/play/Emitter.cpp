/*
 * Keeps the queue of bubbles waiting to be fired, turns a single touch into an aim line and a
 * shot, and counts the moves left. Update follows the finger, asks the head's BubbleMovement for
 * the path, draws it as dots and calls Shoot on release. Shoot empties the head slot but leaves it
 * in the list; PushUpBubble later removes that slot, loads a new bubble at the back and moves the
 * rest up. Swapping and aiming both need _isControlGained set and isPlayAnim clear. Awake has to
 * run first, because the containers, dots and skin it sets are used later without further checks.
 */
#include "play/Emitter.h"

#include "app/GameDataManager.h"
#include "core/ColorHelper.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/ResourceManager.h"
#include "core/SoundService.h"
#include "core/TimeHelper.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "events/BossChallengeActivity.h"
#include "events/ChallengeLevelActivity.h"
#include "events/GoldenEggActivity.h"
#include "play/BeamTipController.h"
#include "play/BubbleMovement.h"
#include "play/Factory.h"
#include "play/FingerMove.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/LauncherRainbowController.h"
#include "play/TipLinePoint.h"
#include "play/obstacles/BossObstacle.h"
#include "screens/BuyNormalBubbleTip.h"
#include "screens/DropTipDialog.h"
#include "screens/ScreenServices.h"
#include "ui/GuideMask.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

BUBBLES_COMPONENT(Emitter);

namespace {
using Power = Bubble::SuperPower;
using Op = CompanySDKID::Protocol103OperationCode;

// A head with exactly this many colours gets the white aim line and the second centre sprite in
// SetLineColor.
constexpr int kRainbowColorCount = 6;
// Multiplying by this turns radians into degrees; AimDirection divides by it to go back.
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
// Shorter aims have no direction to speak of.
constexpr float kMinAimSqrLength = 1e-8f;
// Range marker sprites.
constexpr size_t kBombRangeSprite = 0;
// Indices 1 to 3 between the two markers belong to the black hole's grades, so the order of
// rangeSprites in the scene matters.
constexpr size_t kDartRangeSprite = 4;
// Skill type of the black hole, whose grade picks its range marker.
constexpr int kBlackHoleSkill = 2;
constexpr int kLightningSkill = 1;

// Falls back to the standard skin when there is no data manager, so the launcher can still set
// itself up.
int CurrentSkin() {
    GameDataManager* data = GameDataManager::instance.get();
    return data ? data->currentEmitter : Emitter::kSkinStandard;
}

int SkillGrade(int type) {
    GameDataManager* data = GameDataManager::instance.get();
    return data ? data->GetSkillBubbleGrade(type) : 1;
}


// Adds the SortingGroup on first use, so the caller need not know whether the bubble already
// carries one.
void SetSortingOrder(Bubble* bubble, int order) {
    auto* group = bubble->gameObject()->GetComponent<eng::SortingGroup>();
    if (!group) group = bubble->gameObject()->AddComponent<eng::SortingGroup>();
    group->sortingOrder = order;
}

void SetColliderEnabled(Bubble* bubble, bool on) {
    if (eng::CircleCollider2D* c = bubble->collider()) c->SetEnabled(on);
}

// Accepts null, which lets callers pass secondBubble() or thirdBubble() unchecked, and leaves a
// bubble alone when it is already in the wanted state.
void Show(Bubble* bubble, bool on) {
    if (bubble && bubble->gameObject()->activeSelf() != on) bubble->gameObject()->SetActive(on);
}
}  // namespace

// The two sources are brought to the same base before the final step: an id of 5 from the data
// manager gives "6", and without the manager a stored id of 4 also gives "6", because the fallback
// adds 1 first.
std::string Emitter::LevelTab() {
    GameDataManager* data = GameDataManager::instance.get();
    const int id = data ? data->GetCurrentLevelId() : PrefsHelper::Instance().GetCurrentLevelId() + 1;
    return std::to_string(id + 1);
}

void Emitter::Statistic(const char* code, const std::string& object) {
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, code, object, "", LevelTab());
}

void Emitter::PlaySound(const std::string& name, bool obstacle) {
    if (obstacle)
        SoundService::PlayObstacle(name);
    else
        SoundService::Play(name);
}

// ---- lifecycle ----

void Emitter::Awake() {
    // The swap buttons call it by name.
    RegisterMethod("SwapBubble", [this](const std::string&) { SwapBubble(); });
    // So do the booster buttons and the boss tutorial's mask.
    RegisterMethod("OnClickBomb", [this](const std::string&) { OnClickBomb(); });
    RegisterMethod("OnClickBeam", [this](const std::string&) { OnClickBeam(); });
    RegisterMethod("OnClickShuriken", [this](const std::string&) { OnClickShuriken(); });
    RegisterMethod("OnClickPotion", [this](const std::string&) { OnClickPotion(); });
    RegisterMethod("OnBossGuideClick", [this](const std::string&) { OnBossGuideClick(); });
    eng::GameObject* root = gameObject();
    // A missing child is logged and replaced by the launcher's own transform, so the container
    // pointers set from this are usable and the queue code needs no null check for them.
    auto container = [&](const char* name) {
        eng::GameObject* child = root->Find(name);
        if (!child) {
            eng::Log::Error("Emitter {}: no child \"{}\"; its bubbles rest on the launcher itself", root->Path(), name);
            return transform();
        }
        return child->transform();
    };
    // InitBow, PlayBow and the rainbow counter check below work from this copy, so it must be read
    // before them; a skin chosen later does not reach them by itself.
    skin_ = CurrentSkin();
    _firstContainer = container("First");
    if (threeBubbleSkin()) {
        _secondContainer = container("SecondNew");
        _thirdContainer = container("ThirdNew");
    } else {
        // _thirdContainer is not assigned on this branch, which is why SwapBubble tests each place
        // before it uses it.
        _secondContainer = container("Second");
    }

    // Written as a negated range so that NaN, for which both comparisons are false, is replaced as
    // well.
    if (!(angle > 0 && angle <= kMaxAngle)) {
        eng::Log::Warn("Emitter: angle limit {} must be above 0 and at most {}; using {}", angle, kMaxAngle,
                       kDefaultAngle);
        angle = kDefaultAngle;
    }
    // The gap is the step between dots. With 0 the loop in ShowPointInTipLine would not advance
    // along the path and would pile the dots up on one point.
    if (!(gap > 0)) {
        eng::Log::Warn("Emitter: dot gap {} must be above 0; using 0.5", gap);
        gap = 0.5f;
    }

    InitBow();
    MakeTipLinePoints();
    HideTipLine();
    SetBubbleCount(_bubbleCount);
    if (eng::GameObject* fill = energyBombImg.get()) bombImgOriPos = fill->transform()->localPosition();
    if (eng::GameObject* fill = energyBeamImg.get()) beamImgOriPos = fill->transform()->localPosition();
    for (eng::GameObject* obj : {bombMoveAnim.get(), beamMoveAnim.get(), shurikenMoveAnim.get(), bombGuideObj.get(),
                                 beamGuideObj.get(), switchGuideObj.get()})
        if (obj) obj->SetActive(false);
    if (FingerMove* finger = guideFinger.get()) finger->gameObject()->SetActive(false);
    // Only the rainbow skin shows its counter.
    if (LauncherRainbowController* counter = rainbowLauncher.get(); counter && skin_ != kSkinRainbow)
        counter->gameObject()->SetActive(false);
    UpdateBombText();
    UpdateBeamText();
    UpdateShurikenText();
    UpdatePotionText();

    // The hooks live outside this object and can be called after it is destroyed. They therefore
    // hold a Ref, which is checked on each call, and log a warning when the launcher is gone.
    eng::Ref<Emitter> self = this;
    hookOwner_ = this;
    ScreenServices::addBubbleCount = [self](int count) {
        if (Emitter* e = self.get())
            e->AddBubbleCount(count);
        else
            eng::Log::Warn("screens: the launcher is gone; {} moves are not added", count);
    };
    ScreenServices::setSpecialBubbleCount = [self](int type, int num, bool useNow) {
        if (Emitter* e = self.get())
            e->SetSpecialBubbleCount(type, num, useNow);
        else
            eng::Log::Warn("screens: the launcher is gone; {} boosters of kind {} are not added", num, type);
    };
}

void Emitter::OnDestroy() {
    // The mask keeps a plain pointer to this launcher.
    if (GuideMask* mask = bossGuideMask.get()) mask->RemoveOnGuideMaskClickHandler(GuideMask::Handler(this, &Emitter::OnBossGuideClick));
    // Only when the hooks are still ours: a newer launcher may have taken them over.
    if (hookOwner_ != this) return;
    hookOwner_ = nullptr;
    ScreenServices::addBubbleCount = nullptr;
    ScreenServices::setSpecialBubbleCount = nullptr;
}

// The strings are the keys under which the visitor finds each value. Renaming one cuts the member
// off from data stored under the old key, even if the member keeps its name.
void Emitter::Serialize(eng::FieldVisitor& v) {
    v.Field("angle", angle);
    v.Field("gap", gap);
    v.Field("tipLinePointCount", tipLinePointCount);
    v.Field("tipLinePointPrefab", tipLinePointPrefab);
    v.Field("tipLine", tipLine);
    v.Field("bombRange", bombRange);
    v.Field("rangeSprites", rangeSprites);
    v.Field("centerSprites", centerSprites);
    v.Field("bowAnim", bowAnim);
    v.Field("launchers", launchers);
    v.Field("swapBtns", swapBtns);
    v.Field("_bubbleCountText", _bubbleCountText);
    v.Field("guideLine", guideLine);

    v.Field("bombCountText", bombCountText);
    v.Field("beamCountText", beamCountText);
    v.Field("shurikenCountText", shurikenCountText);
    v.Field("potionCountText", potionCountText);
    v.Field("bombPlus", bombPlus);
    v.Field("beamPlus", beamPlus);
    v.Field("shurikenPlus", shurikenPlus);
    v.Field("potionPlus", potionPlus);
    v.Field("bombIcon", bombIcon);
    v.Field("beamIcon", beamIcon);
    v.Field("shurikenIcon", shurikenIcon);
    v.Field("potionIcon", potionIcon);
    v.Field("bombIconImg", bombIconImg);
    v.Field("beamIconImg", beamIconImg);
    v.Field("shurikenIconImg", shurikenIconImg);
    v.Field("potionIconImg", potionIconImg);
    v.Field("energyBombImg", energyBombImg);
    v.Field("energyBeamImg", energyBeamImg);
    v.Field("bombFullEffect", bombFullEffect);
    v.Field("beamFullEffect", beamFullEffect);
    v.Field("bombMoveAnim", bombMoveAnim);
    v.Field("beamMoveAnim", beamMoveAnim);
    v.Field("shurikenMoveAnim", shurikenMoveAnim);
    v.Field("animTime", animTime);
    v.Field("animDelayTime", animDelayTime);
    v.Field("shurikenAnimTime", shurikenAnimTime);
    v.Field("shurikenAnimDelayTime", shurikenAnimDelayTime);
    v.Field("shurikenBombStartTime", shurikenBombStartTime);
    v.Field("shurikenBombDelayTime", shurikenBombDelayTime);
    v.Field("potionBombEffectPrefab", potionBombEffectPrefab);
    v.Field("potionAnimTime", potionAnimTime);
    v.Field("rainbowLauncher", rainbowLauncher);

    v.Field("guideFinger", guideFinger);
    v.Field("switchGuideObj", switchGuideObj);
    v.Field("switchGuideText", switchGuideText);
    v.Field("bombGuideObj", bombGuideObj);
    v.Field("bombGuideText", bombGuideText);
    v.Field("beamGuideObj", beamGuideObj);
    v.Field("beamGuideText", beamGuideText);
    v.Field("bossGuideMask", bossGuideMask);
    v.Field("bossGuideText", bossGuideText);
    v.Field("obstacleGuideObjContainer", obstacleGuideObjContainer);
}

void Emitter::InitBow() {
    for (auto& l : launchers)
        if (l) l->SetActive(false);
    // Picture 1 goes with the three-bubble skin, 2 with the rainbow skin and 0 with the others.
    // All pictures were switched off just before, so whatever was active in the scene, one at most
    // ends up shown.
    const size_t shown = skin_ == kSkinThreeBubble ? 1 : skin_ == kSkinRainbow ? 2 : 0;
    if (shown < launchers.size() && launchers[shown])
        launchers[shown]->SetActive(true);
    else
        eng::Log::Warn("Emitter: no launcher picture {} for skin {}", shown, skin_);

    if (eng::Text* text = _bubbleCountText.get())
        text->transform()->SetLocalPosition(threeBubbleSkin() ? eng::Vec3{0, -0.5f, 0} : eng::Vec3{0, 3.7f, 0});

    // Entry 0 is the swap button of the two-bubble queue and entry 1 that of the three-bubble
    // queue; either may be absent from the list.
    if (!swapBtns.empty() && swapBtns[0]) swapBtns[0]->SetActive(!threeBubbleSkin());
    if (swapBtns.size() > 1 && swapBtns[1]) swapBtns[1]->SetActive(threeBubbleSkin());
}

void Emitter::MakeTipLinePoints() {
    // Both lists hold plain pointers to dots, so they are emptied before being filled again.
    // Without a tipLine they stay empty, and the drawing loops then simply run over no dots.
    tipLinePoints_.clear();
    guideLinePoints_.clear();
    if (!tipLine) {
        eng::Log::Error("Emitter {}: no tipLine; the aim line is not drawn", gameObject()->Path());
        return;
    }
    MakeDots(tipLine.get(), tipLinePoints_);
    // The guide line's dots (as many as the aim line's) are made when it is first drawn.
}

void Emitter::MakeDots(eng::GameObject* line, std::vector<TipLinePoint*>& dots) {
    // Dots already in the scene are used first; the template makes up the rest.
    for (auto* dot : line->GetComponentsInChildren<TipLinePoint>(true)) dots.push_back(dot);
    // The template is loaded only when the scene has too few dots. With 12 in the scene and a
    // count of 20, eight are made and named TipLinePoint12 to TipLinePoint19; a scene with more
    // dots than the count keeps them all.
    ResourceManager::ResourcePtr prefab;
    if (int(dots.size()) < tipLinePointCount) {
        prefab = ResourceManager::TryLoadPrefab(tipLinePointPrefab);
        if (!prefab) eng::Log::Error("Emitter: no aim-dot template {}; {} dots only", tipLinePointPrefab, dots.size());
    }
    while (prefab && int(dots.size()) < tipLinePointCount) {
        eng::GameObject* obj = prefab->Instantiate(line);
        TipLinePoint* dot = obj ? obj->GetComponent<TipLinePoint>() : nullptr;
        // Such a copy would not make the list longer, so the loop has to end here or it would go
        // on instantiating forever.
        if (!dot) {
            eng::Log::Error("Emitter: aim-dot template {} carries no TipLinePoint", tipLinePointPrefab);
            if (obj) eng::GameObject::Destroy(obj);
            break;
        }
        obj->name = "TipLinePoint" + std::to_string(dots.size());
        dots.push_back(dot);
    }
    for (TipLinePoint* dot : dots) dot->Hide();
}

// ---- moves ----

void Emitter::SetBubbleCount(int count) {
    // The count and its text change together here; other methods should go through this one so
    // that the display does not fall behind.
    _bubbleCount = count;
    if (eng::Text* text = _bubbleCountText.get()) text->SetText(std::to_string(count));
}

void Emitter::AddBubbleCount(int count) {
    SetBubbleCount(_bubbleCount + count);
    // Exactly 5 is taken to mean the continue offer and ends in a restart of the stage. Any other
    // amount just tops up the count and the queue, so a different reward of 5 moves would take
    // this path too.
    if (count == 5) {
        // The continue offer comes with a full beam bar; the level sequence starts again in its short
        // form, whose set-up reloads the queue; a boss stage restarts its own sequence.
        UpdateBeamEnergy(GameView::EnergyBeam_TotalCount, false);
        if (gameView && !BossChallengeActivity::Instance()->IsBossLevel()) gameView->StartGame(false);
        else if (gameView) gameView->StartBossGame(false);
        return;
    }
    // Near the end of a level the queue may have shrunk to its head, so one push is needed for
    // each slot behind it. PushUpBubble loads nothing when the queue is full, which makes the
    // extra calls harmless. An empty head slot is kept here, since removeFirst is false.
    const int reloads = threeBubbleSkin() ? 2 : 1;
    for (int i = 0; i < reloads; i++) PushUpBubble(colorRange, false, false, SuperPower::None);
}

void Emitter::InitParam(int moves) {
    LoadStock();
    dropBubbleCount = 0;
    bombUseCount = beamUseCount = dartUseCount = 0;
    // One skill bubble per ten moves, rounded up: 25 moves give (25 + 9) / 10 = 3, 30 moves also
    // give 3, and 0 or fewer give none.
    skillBubbleCount = moves > 0 ? int((int64_t(moves) + 9) / 10) : 0;  // wide: moves may be INT_MAX
    UpdateBombEnergy(0, true);
    UpdateBeamEnergy(0, true);
    StartGuide();
    currentLevelShootCount = 0;
    needRainbowBall = false;
    if (LauncherRainbowController* counter = rainbowLauncher.get()) counter->HideBalls();
    // A bar-paid booster left unshot in the last level must not block this one's boosters.
    canSwitchSpecial = true;
    if (gameView) {
        gameView->potionUseCount = 0;
        if (eng::GameObject* coin = gameView->adcoinButton.get()) coin->SetActive(false);
        gameView->ClearFireFlag();
    }
    if (GoldenEggActivity* egg = GoldenEggActivity::Instance()) egg->ClearHammerCountFlag();
}

// Fills the board's pending message from the table, overwriting only what the row defines. Offer 0
// followed by offer 2 leaves arg1 at 0 and arg2 at 10 and changes just the text to "10 Shots
// Left", so the order of calls matters for rows with -1 or null. An unknown type changes nothing.
void Emitter::SetMsg(int type) {
    struct Offer {
        int arg1, arg2;  // -1: unchanged
        const char* extra;  // null: unchanged
    };
    static constexpr Offer kOffers[] = {
        {0, 10, "Explodes nearby bubbles"}, {1, 12, "Blasts everything in its way"}, {-1, -1, "10 Shots Left"},
        {3, 15, "Get 5 extra moves\n+ free Beam"}, {0, 15, nullptr}, {1, 20, nullptr},
    };
    if (!gameView) {
        eng::Log::Warn("Emitter: no board to hold the offer {}", type);
        return;
    }
    if (type < 0 || type >= int(std::size(kOffers))) {
        eng::Log::Warn("Emitter: no offer {}; the message stays as it is", type);
        return;
    }
    // Created on first use and then kept, because the rows with unchanged fields rely on the
    // values of an earlier call.
    if (!gameView->msg) gameView->msg.emplace();
    Message& msg = *gameView->msg;
    const Offer& offer = kOffers[type];
    if (offer.arg1 >= 0) msg.arg1 = offer.arg1;
    if (offer.arg2 >= 0) msg.arg2 = offer.arg2;
    if (offer.extra) msg.extra = offer.extra;
}

// Clears the launcher of everything that belongs to the current board: running sequences, the
// queue, a flying shot, player control and the touch being followed. The move count is left as it
// is, so whoever starts the next board has to set it.
void Emitter::ResetParam() {
    // An arming, potion or rainbow reload still running belongs to the queue that is going.
    StopBoosterSequence();
    // Left set, this would keep PushUpBubble from moving the next queue's head into place.
    isPlayAnim = false;
    // Goes back to 0 together with the list. PushUpBubble compares it with _bubbleCount, and a
    // stale value would make it believe that moves are already covered by loaded bubbles.
    _loadedBubbleCount = 0;
    for (auto& b : _bubbleList)
        if (Bubble* bubble = b.get()) eng::GameObject::Destroy(bubble->gameObject());
    _bubbleList.clear();
    // A shot still on its way belongs to the board that is going.
    if (BubbleMovement* shot = lastShot_.get(); shot && shot->isFlying()) eng::GameObject::Destroy(shot->gameObject());
    // A shot that has already landed is not destroyed above; the launcher merely lets go of it.
    lastShot_.reset();
    _isControlGained = false;
    _isPressing = false;
    HideTipLine();
}

// ---- the queue ----

void Emitter::PushUpBubble(const Colors& currentColorRange, bool removeFirst, bool decreaseColorRange,
                           SuperPower skillPower) {
    // Removes the slot that ClearFirstBubble left empty. The front must really be empty, so a call
    // with removeFirst set cannot throw away a live bubble.
    if (removeFirst && !_bubbleList.empty() && !_bubbleList.front()) _bubbleList.erase(_bubbleList.begin());
    const size_t maxSlotsBeforeLoad = threeBubbleSkin() ? 2 : 1;
    // The difference is the number of moves that have no bubble yet. With 2 moves left and 2
    // bubbles loaded it is 0, so nothing is made and the queue runs down to its end. The size
    // check caps the queue at two bubbles, or three with the three-bubble skin.
    if (_bubbleCount - _loadedBubbleCount >= 1 && _bubbleList.size() <= maxSlotsBeforeLoad) {
        Factory* factory = Factory::Instance();
        eng::GameObject* obj = factory ? factory->CreateBubble() : nullptr;
        Bubble* bubble = obj ? obj->GetComponent<Bubble>() : nullptr;
        if (!bubble) {
            eng::Log::Error("Emitter: no bubble could be made for the queue (factory {})", factory ? "present" : "missing");
            // The half-made object is removed and _loadedBubbleCount has not been raised, so a
            // later call can try again for the same move.
            if (obj) eng::GameObject::Destroy(obj);
        } else {
            _loadedBubbleCount++;
            obj->name = "Bubble";
            obj->SetParent(gameObject(), false);
            // A new bubble starts at the last place of the queue, converted to the launcher's
            // space because it has just become the launcher's child.
            const eng::Vec3 at = PlaceOf(threeBubbleSkin() ? _thirdContainer : _secondContainer);
            obj->transform()->SetLocalPosition({at.x, at.y, -1});

            // Stands in for the board's colour counts when there is no board: one zero for each
            // colour value.
            static const std::vector<int> kNoCounts(GameView::kColorValueCount, 0);
            bubble->bubbleModel = BubbleModel::CreateRandomBubbleModel(
                skillBubbleCount, currentColorRange, int(skillPower), gameView ? gameView->stagingColorCounts() : kNoCounts);
            // Takes the new bubble's first colour out of secondBubbleColorRange, so a caller can
            // draw the following bubble from the remaining colours.
            if (decreaseColorRange && !bubble->bubbleModel.colors.empty())
                SetSecondBubbleColorRange(bubble->bubbleModel.colors.front());

            bubble->gameView = gameView;
            const int power = bubble->bubbleModel.superPower;
            bubble->Build(power);
            SetSortingOrder(bubble, power == int(Power::BlackHole) ? kQueueSortingOrder - 1 : kQueueSortingOrder);
            // The collider is off while the bubble waits, so it takes no part in collisions from
            // inside the queue.
            SetColliderEnabled(bubble, false);
            _bubbleList.emplace_back(bubble);
            // Starts hidden. It is revealed when the bubble ahead of it arrives, through
            // OnFirstBubbleEnd or OnSecondBubbleEnd, so it does not show on top of one that has
            // yet to leave that place.
            Show(bubble, false);
        }
    }

    if (Bubble* head = firstBubble()) {
        SetLineColor(head->bubbleModel.superPower);
        // During a booster animation the head is neither shown nor moved here, and the arrival
        // callbacks make the same check before they reveal the next bubble.
        if (!isPlayAnim) {
            Show(head, true);
            MoveToContainer(head, _firstContainer, kPushUpTween, &Emitter::OnFirstBubbleEnd);
        }
    } else {
        eng::Log::Info("firstBubble null");
    }
    if (threeBubbleSkin())
        if (Bubble* second = secondBubble()) MoveToContainer(second, _secondContainer, kPushUpTween, &Emitter::OnSecondBubbleEnd);
    SetBubbleScale();
}

// Slides a queue bubble to a container at constant speed, so the time taken depends on the
// distance. The bubble's own z is kept. A null tweenName skips stopping an earlier move, which is
// then up to the caller, as in SwapBubble; a null onArrive means that nothing follows. The
// callback holds a Ref because the launcher may be gone when the move ends.
void Emitter::MoveToContainer(Bubble* bubble, eng::Transform* container, const char* tweenName,
                              void (Emitter::*onArrive)()) {
    eng::Transform* t = bubble->transform();
    const eng::Vec3 to = PlaceOf(container);
    // A second reload in a row restarts the move instead of running two against each other.
    if (tweenName) eng::Tween::Stop(bubble->gameObject(), tweenName);
    eng::Ref<Emitter> self = this;
    eng::Tween::MoveTo(bubble->gameObject(), {to.x, to.y, t->localPosition().z},
                       {.name = tweenName ? tweenName : "",
                        .speed = kQueueSpeed,
                        .ease = eng::Ease::Linear,
                        .local = true,
                        .onComplete = [self, onArrive] {
                            if (Emitter* e = self.get(); e && onArrive) (e->*onArrive)();
                        }});
}

// Goes through world space, so a container may sit at any depth of the hierarchy while the result
// still fits the launcher's direct children.
eng::Vec3 Emitter::PlaceOf(const eng::Transform* container) const {
    return transform()->InverseTransformPoint(container->position());
}

void Emitter::OnFirstBubbleEnd() {
    if (!isPlayAnim) Show(secondBubble(), true);
}

void Emitter::OnSecondBubbleEnd() {
    if (!isPlayAnim) Show(thirdBubble(), true);
}

void Emitter::SetBubbleScale() {
    // Size follows the slot, not the bubble. While the fired head's empty slot is still in the
    // list, the next bubble sits at index 1 and stays small until PushUpBubble removes that slot.
    for (size_t i = 0; i < _bubbleList.size(); i++)
        if (Bubble* b = _bubbleList[i].get()) b->SetRenderScale(i == 0 ? big : small);
}

void Emitter::SetSecondBubbleColorRange(BubbleModel::Color color) {
    // Rebuilt from colorRange on each call, so just the latest colour is missing: from A, B, C
    // with B given, A and C remain. If B is the sole colour in range, the result is empty.
    secondBubbleColorRange.clear();
    for (BubbleModel::Color c : colorRange)
        if (c != color) secondBubbleColorRange.push_back(c);
}

void Emitter::SettleQueueBubble(Bubble* bubble) {
    if (!bubble) return;
    // Stopping the head halfway must not leave the next bubble hidden, so its arrival step is run
    // here by hand. Shoot calls this before ClearFirstBubble, since afterwards the bubble no
    // longer counts as the head.
    const bool wasHead = bubble == firstBubble();
    if (eng::Tween::Stop(bubble->gameObject()) > 0 && wasHead) OnFirstBubbleEnd();
}

// Covers the three boosters that SwapBubble refuses to move away from the head. Lightning, black
// hole and fire bubbles do not count, and null gives false.
bool Emitter::IsProp(const Bubble* bubble) {
    if (!bubble) return false;
    const auto p = Power(bubble->superPower);
    return p == Power::Bomb || p == Power::Beam || p == Power::Dart;
}

void Emitter::SwapBubble() {
    if (!_isControlGained || _bubbleList.size() < 2 || isPlayAnim) return;
    Bubble* head = firstBubble();
    Bubble* second = secondBubble();
    // An empty slot (the head after its shot) has nothing to swap with.
    if (!head || !second || IsProp(head) || eng::Tween::IsTweening(second->gameObject())) return;

    // With three bubbles the queue turns by one, A B C becoming B C A, so repeated swaps bring
    // each to the head. With two, or with an empty third slot, the first two change places.
    if (threeBubbleSkin() && _bubbleList.size() >= 3 && thirdBubble())
        std::rotate(_bubbleList.begin(), _bubbleList.begin() + 1, _bubbleList.begin() + 3);
    else
        std::swap(_bubbleList[0], _bubbleList[1]);

    PlaySound("change");
    // Line colour and scale are read from the new order, so both calls must come after the
    // rotation or swap.
    SetLineColor();
    SetBubbleScale();
    // Every bubble of the queue ends visible at its new place, whatever move it was in.
    eng::Transform* places[] = {_firstContainer, _secondContainer, _thirdContainer};
    for (size_t i = 0; i < _bubbleList.size() && i < 3; i++) {
        Bubble* b = _bubbleList[i].get();
        if (!b || !places[i]) continue;
        // Stopping the move also drops the reveal that was to follow it, hence the bubble is shown
        // directly on the next line.
        eng::Tween::Stop(b->gameObject());
        Show(b, true);
        MoveToContainer(b, places[i], nullptr, nullptr);
    }
}

// Lets go of the head but keeps its slot, so the second bubble stays at index 1 until PushUpBubble
// is called with removeFirst. With state true a move is spent too: 10 moves and 2 loaded become 9
// and 1. With false they become 10 and 1, which leaves room to load a replacement for the same
// move.
void Emitter::ClearFirstBubble(bool state) {
    if (!_bubbleList.empty()) _bubbleList.front().reset();
    if (state) {
        SetBubbleCount(_bubbleCount - 1);
        // An equality test, so the warning comes on the shot that reaches this number and not
        // again on the shots below it.
        if (_bubbleCount == kMovesWarning) {
            if (DropTipDialog* tip = DropTipDialog::Instance()) tip->Show(DropTipDialog::kMovesWarning, 0);
            BuyNormalBubbleTip::ShowBuyButton();
        }
    }
    _loadedBubbleCount--;
}

void Emitter::SetFireBubbleStartPos(Bubble* bubble, eng::Transform* parent) {
    if (!bubble) return;
    eng::Transform* t = bubble->transform();
    // Placed in world space before the parent changes; the z cleared afterwards is then measured
    // in the new parent's space.
    t->SetPosition(_firstContainer->position());
    t->SetParent(parent, true);
    eng::Vec3 local = t->localPosition();
    local.z = 0;
    t->SetLocalPosition(local);
    SetSortingOrder(bubble, kFireStartSortingOrder);
}

// ---- line colour ----

void Emitter::SetLineColor() {
    if (Bubble* head = firstBubble()) SetLineColor(head->bubbleModel.superPower);
}

// The first matching case wins: a power's own colour, then white for a six-colour head, then the
// head's first colour, and white when there is nothing to go by. A head with two colours therefore
// shows just the first. The power comes from the caller, while the colours are read from the
// current head.
void Emitter::SetLineColor(int power) {
    // An index past the end of the list gives an empty name instead of reading out of bounds.
    auto sprite = [this](size_t i) { return i < centerSprites.size() ? centerSprites[i] : std::string(); };
    Bubble* head = firstBubble();
    if (power != int(Power::None)) {
        TipLinePoint::ChangeLineColor(ColorHelper::GetSuperPowerColor(power), sprite(0));
    } else if (head && int(head->bubbleModel.colors.size()) == kRainbowColorCount) {
        TipLinePoint::ChangeLineColor(eng::Color::White(), sprite(1));
    } else if (head && !head->bubbleModel.colors.empty()) {
        TipLinePoint::ChangeLineColor(ColorHelper::ColorToScenaColor(head->bubbleModel.colors.front()), sprite(0));
    } else {
        TipLinePoint::ChangeLineColor(eng::Color::White(), sprite(0));
    }
}

// ---- shooting ----

BubbleMovement* Emitter::MovementOf(const Bubble* bubble) const {
    return bubble ? bubble->gameObject()->GetComponent<BubbleMovement>() : nullptr;
}

bool Emitter::shotInFlight() const {
    BubbleMovement* shot = lastShot_.get();
    return shot && shot->isFlying();
}

// Fires the head along dir, whose length carries the speed. All refusals come before the first
// change of state, so a rejected shot costs no move, sends no statistics and leaves the queue as
// it was.
void Emitter::Shoot(eng::Vec2 dir) {
    Bubble* head = firstBubble();
    if (!head) {
        eng::Log::Warn("Emitter: nothing to shoot");
        return;
    }
    BubbleMovement* movement = MovementOf(head);
    if (!movement) {
        eng::Log::Error("Emitter: the head {} cannot fly (no BubbleMovement)", head->gameObject()->name);
        return;
    }
    if (shotInFlight()) {
        eng::Log::Warn("Emitter: a shot is still flying; no second one leaves");
        return;
    }
    // The negated comparison also turns away NaN, and the finite checks turn away infinite
    // components that would pass the length test.
    if (!(dir.SqrLength() > kMinAimSqrLength) || !std::isfinite(dir.x) || !std::isfinite(dir.y)) {
        eng::Log::Warn("Emitter: no shot along ({}, {})", dir.x, dir.y);
        return;
    }

    Prefs& prefs = Prefs::Instance();
    // The flag is stored in the preferences, so the level clock and the begin event start with the
    // first shot, and later shots skip this until the flag is cleared.
    if (!prefs.GetBool(PrefsKeyDef::LEVEL_FIRSTSHOOTFLAG, false)) {
        TimeHelper::levelTime = 0;
        const bool challenge = ChallengeLevelActivity::IsChallengeLevel(PrefsHelper::Instance().GetCurrentLevelId());
        Statistic(challenge ? Op::BUBBLE_CHALLENGE_BEGIN : Op::BUBBLE_GAME_BEGIN, "");
        prefs.SetBool(PrefsKeyDef::LEVEL_FIRSTSHOOTFLAG, true);
    }
    SendShotStatistics(head);

    eng::Ref<Emitter> self = this;
    // Wraps the callback that was already set instead of replacing it: the earlier one runs first,
    // then the hit feeds the beam bar. The Ref covers a hit that arrives after the launcher has
    // gone.
    head->onBubbleHit = [previous = std::move(head->onBubbleHit), self](int count, int power) {
        if (previous) previous(count, power);
        if (Emitter* e = self.get()) e->AddBeamBubbleCount(count, power);
    };

    // Ends any queue move still running on the head; otherwise the tween and the flight would both
    // set its position.
    SettleQueueBubble(head);
    lastShot_ = movement;
    movement->ShootBubble(dir);

    canSwitchSpecial = true;
    // From here the queue no longer knows the bubble. The local head pointer still serves the
    // rainbow counter below.
    ClearFirstBubble(true);
    currentLevelShootCount++;
    AdvanceRainbowCounter(head);
}

// Besides reporting, this raises the booster use counters, so it must run once per shot. An
// ordinary bubble is reported as a skill only when it has two or more colours; a single-colour or
// fire bubble sends nothing.
void Emitter::SendShotStatistics(const Bubble* head) {
    switch (Power(head->superPower)) {
        case Power::None:
            if (head->bubbleModel.colors.size() >= 2) Statistic(Op::BUBBLE_SKILL_USE, "1");
            break;
        case Power::Lightning:
            Statistic(Op::BUBBLE_SKILL_USE, "2");
            PlaySound("lightning_shoot", true);
            break;
        case Power::BlackHole: Statistic(Op::BUBBLE_SKILL_USE, "3"); break;
        case Power::Bomb:
            Statistic(Op::BUBBLE_PROP_USE, "1");
            bombUseCount++;
            break;
        case Power::Beam:
            Statistic(Op::BUBBLE_PROP_USE, "2");
            beamUseCount++;
            break;
        case Power::Dart:
            Statistic(Op::BUBBLE_PROP_USE, "3");
            dartUseCount++;
            break;
        case Power::Fire: break;
    }
}

// ---- aiming ----

float Emitter::AimAngle(eng::Vec2 dir) {
    // The z rotation that turns straight up into dir: counter-clockwise, so left of up is positive.
    float theta = std::atan2(-dir.x, dir.y) * kRadToDeg;
    // Keeps the result above -180 and up to 180, so straight down has one value. For example, (1,
    // 1) gives -45 and (-1, 0) gives 90.
    if (theta <= -180) theta += 360;
    return theta;
}

eng::Vec2 Emitter::AimDirection(float degrees) {
    // The inverse of AimAngle, with a result of length 1: 0 gives (0, 1) and 90 gives (-1, 0).
    const float rad = degrees / kRadToDeg;
    return {-std::sin(rad), std::cos(rad)};
}

// Accepts aims inside a cone around straight up, its edges excluded: with a limit of 70, an aim at
// 69 to either side passes and one at 70 does not. Too short an aim is refused because its angle
// would mean nothing.
bool Emitter::CheckAngleThreshold(eng::Vec2 dir) const {
    if (!(dir.SqrLength() > kMinAimSqrLength)) return false;
    return std::fabs(AimAngle(dir)) < angle;
}

void Emitter::Update() {
    Bubble* head = firstBubble();
    // A selected UI object takes control away, as do a missing head, a running booster animation
    // and _isControlGained being off.
    const bool control = head && !eng::EventSystem::Get().currentSelectedGameObject() && _isControlGained && !isPlayAnim;
    // The guide finger and the guide line are drawn even without control.
    const bool guiding = needShowFingerGuide || needObstacleGuideLine;
    if (!control && !guiding) {
        // A touch the launcher does not follow can neither aim nor fire later.
        _isPressing = false;
        // Checked first so that an idle launcher does not hide the same line again each frame.
        if (!linePoints_.empty() || startBow) HideTipLine();
        HideGuideLine();
        if (FingerMove* finger = guideFinger.get(); finger && finger->gameObject()->activeSelf())
            finger->gameObject()->SetActive(false);
        return;
    }

    bool release = false;
    // One finger aims. A second one clears _isPressing, so lifting both fires nothing; if one
    // finger stays down alone, its next phase picks the aim up again.
    if (eng::Input::touchCount() == 1) {
        const eng::Touch touch = eng::Input::GetTouch(0);
        const bool wasPressing = _isPressing;
        switch (touch.phase) {
            case eng::TouchPhase::Began:
            case eng::TouchPhase::Moved:
            case eng::TouchPhase::Stationary:
                _isPressing = true;
                _screenPosition = touch.position;
                break;
            case eng::TouchPhase::Ended:
            case eng::TouchPhase::Canceled:
                // Only a touch this launcher followed fires: its last position is the aim.
                release = wasPressing;
                break;
        }
        // Sliding onto the UI drops the aim, and a lift there fires nothing. Sliding back onto the
        // board resumes it, because a moved or resting touch sets _isPressing again.
        if ((_isPressing || release) && OverUi(touch)) {
            _isPressing = false;
            release = false;
        }
        // The finger goes at the first touch on the board; a tap on a dialog or button leaves it.
        if (_isPressing) needShowFingerGuide = false;
    } else {
        _isPressing = false;
    }
    // Without control a touch only ends the guide finger: it neither aims nor fires.
    if (!control) {
        _isPressing = false;
        release = false;
    }

    UpdateGuideFinger(head);
    DrawGuideLine(head);

    // Stays empty unless an aim is worked out below, and the shot at the end depends on that.
    std::vector<eng::Vec3> points;
    if (release || _isPressing) {
        eng::Camera* camera = eng::Camera::main();
        BubbleMovement* movement = MovementOf(head);
        if (!camera || !movement) {
            if (!camera && !warnedNoCamera_) eng::Log::Error("Emitter: no main camera; aiming is off");
            if (!movement && !warnedNoMovement_) eng::Log::Error("Emitter: the head cannot fly (no BubbleMovement)");
            // Remembers what has been reported, since this branch would otherwise log the same
            // error on each frame of a touch.
            warnedNoCamera_ = warnedNoCamera_ || !camera;
            warnedNoMovement_ = warnedNoMovement_ || !movement;
            HideTipLine();
            return;
        }
        const eng::Vec3 from = _firstContainer->position();
        // The conversion needs the distance from the camera to the launcher's plane: with the
        // camera at z -10 and the launcher at 0, that is 10.
        const float depth = from.z - camera->transform()->position().z;
        const eng::Vec3 world = camera->ScreenToWorldPoint({_screenPosition.x, _screenPosition.y, depth});
        const eng::Vec2 dir = world.xy() - from.xy();
        // Also applies on the frame of the release, so letting go outside the permitted cone
        // cancels the shot.
        if (!CheckAngleThreshold(dir)) {
            HideTipLine();
            return;
        }
        points = movement->PredictPath(dir);
        UpdateLineNewRenderer(tipLine.get(), tipLinePoints_, points, true);
    } else if (!needShowFingerGuide) {
        HideTipLine();
    }

    if (release && points.size() >= 2) {
        // The shot follows the first leg of the predicted path, the same one that was drawn. A leg
        // from (0, 0) to (3, 4) gives (0.6, 0.8), which is then scaled by kShootSpeed.
        const eng::Vec2 d = (points[1] - points[0]).xy().Normalized();
        HideTipLine();
        // The obstacle guide line ends with this release, and the chosen direction is compared
        // with dirGuide before the bubble leaves.
        if (needObstacleGuide) {
            HideGuideLine();
            needObstacleGuideLine = false;
            CheckUserAngle({d.x, d.y, 0}, dirGuide);
        }
        // A first leg of no length gives no direction: nothing leaves.
        if (d.SqrLength() > 0) Shoot(d * kShootSpeed);
    }
}

bool Emitter::OverUi(const eng::Touch& touch) const {
    // The event system has hit-tested a finger that is down at its place this frame already; a lift
    // is tested at the last place the launcher kept.
    eng::EventSystem& events = eng::EventSystem::Get();
    const bool down = touch.phase == eng::TouchPhase::Began || touch.phase == eng::TouchPhase::Moved ||
                      touch.phase == eng::TouchPhase::Stationary;
    // With the event system disabled there is no result from this frame to ask for, so a finger
    // that is down is hit-tested directly as well.
    if (down && events.enabled) return events.IsPointerOverGameObject(touch.fingerId);
    return !eng::EventSystem::RaycastAll(_screenPosition).empty();
}

// An empty path is the signal to hide; this also resets the bow, the range marker and the marked
// bubbles.
void Emitter::HideTipLine() { UpdateLineNewRenderer(tipLine.get(), tipLinePoints_, {}, true); }

void Emitter::PlayBow(bool draw) {
    eng::SpriteAnimator* anim = bowAnim.get();
    if (!anim) return;
    // The rainbow launcher has its own clip names. In both sets the first clip draws the bow and
    // the second lets it go.
    if (skin_ == kSkinRainbow)
        anim->Play(draw ? "Launcher1_hit1" : "Launcher1_hit2");
    else
        anim->Play(draw ? "hit_1" : "hit_2");
}

// Draws a path of two or more points and hides the line for anything shorter. It serves both the
// aim line and the guide line; isTrueLine marks the aim line, and only that one touches
// linePoints_, the power preview and the bow. The points are taken by value, so flattening their z
// leaves the caller's path unchanged.
void Emitter::UpdateLineNewRenderer(eng::GameObject* line, const std::vector<TipLinePoint*>& dots,
                                    std::vector<eng::Vec3> points, bool isTrueLine) {
    if (points.size() >= 2) {
        for (eng::Vec3& p : points) p.z = -1;
        Bubble* head = firstBubble();
        if (isTrueLine && head) PreviewPower(head, points.back());
        ShowPointInTipLine(dots, points, isTrueLine);
        if (line && !line->activeSelf()) line->SetActive(true);
        if (isTrueLine) {
            linePoints_ = points;
            // The flag makes the bow play its clip on the change from hidden to aiming, not again
            // on each frame of the aim.
            if (!startBow) {
                startBow = true;
                PlayBow(true);
            }
        }
        return;
    }
    if (line && line->activeSelf()) line->SetActive(false);
    if (!isTrueLine) return;
    linePoints_.clear();
    if (eng::SpriteRenderer* range = bombRange.get(); range && range->gameObject()->activeSelf())
        range->gameObject()->SetActive(false);
    if (BeamTipController* tips = BeamTipController::Current()) tips->HideAll();
    if (startBow) {
        startBow = false;
        PlayBow(false);
    }
}

// Shows what the head's power would take if it stopped at landing. The point is turned into a cell
// and back into that cell's centre, so the range marker sits on the grid and jumps from cell to
// cell as the aim moves.
void Emitter::PreviewPower(const Bubble* head, eng::Vec3 landing) {
    if (!gameView) return;
    const GameView::ColRow cell = gameView->LocateBubble(landing.xy());
    const eng::Vec2 center = gameView->GetCellCenterWorldPosition(cell.row, cell.col);
    auto showRange = [&](size_t sprite) {
        eng::SpriteRenderer* range = bombRange.get();
        if (!range) return;
        // An index beyond the list leaves the previous picture in place; the marker is still moved
        // and shown.
        if (sprite < rangeSprites.size()) range->SetSprite(rangeSprites[sprite]);
        eng::Transform* t = range->transform();
        t->SetPosition({center.x, center.y, t->position().z});
        if (!range->gameObject()->activeSelf()) range->gameObject()->SetActive(true);
    };
    // The bubbles the shot would take are marked (the power's own finder, as its stop will ask it).
    // Every preview may show the boss again: the finders' mark only keeps it from being listed twice.
    if (BossObstacle* boss = BossObstacle::Instance.get()) boss->NeedHit = false;
    std::vector<Bubble*> tips;
    switch (Power(head->superPower)) {
        case Power::Bomb:
            showRange(kBombRangeSprite);
            tips = gameView->FindNewestBubbleToBomb(cell, false);
            break;
        case Power::BlackHole: {
            const int grade = SkillGrade(kBlackHoleSkill);
            // Grades outside 1 to 3 use the nearest marker, while the finder below receives the
            // grade unchanged: grade 5 shows marker 3 but is searched as 5.
            showRange(size_t(std::clamp(grade, 1, 3)));
            tips = gameView->FindTipBubbleToRemove(cell, grade);
            break;
        }
        case Power::Dart:
            showRange(kDartRangeSprite);
            tips = gameView->FindTipBubbleToDart(cell);
            break;
        // The beam works from a direction instead of a cell, here the line from the head to the
        // landing point.
        case Power::Beam: tips = head->GetHits(landing.xy() - head->transform()->position().xy()); break;
        case Power::Lightning: tips = gameView->FindBubbleToLightning(cell, SkillGrade(kLightningSkill)); break;
        // These have no preview, so they return before the tip controller is asked for.
        case Power::None:
        case Power::Fire: return;
    }
    BeamTipController::Instance()->ShowTip(tips);
}

// Lays the dots along the path leg by leg, starting afresh at each corner. With a gap of 0.5, a
// leg of length 1.2 gets dots at 0, 0.5 and 1.0. On the last leg one more follows at 1.5, past the
// end, if its x lies within kExtraDotMaxX of the middle. When the dots run out, the rest of the
// path stays undrawn.
void Emitter::ShowPointInTipLine(const std::vector<TipLinePoint*>& dots, const std::vector<eng::Vec3>& points,
                                 bool isTrueLine) {
    Bubble* head = firstBubble();
    const bool isBeam = head && Power(head->superPower) == Power::Beam;
    size_t i = 0;
    eng::Vec3 p = points.empty() ? eng::Vec3{} : points.front();
    const size_t segments = points.size() >= 2 ? points.size() - 1 : 0;
    for (size_t k = 0; k < segments && i < dots.size(); k++) {
        const eng::Vec3 a = points[k], b = points[k + 1];
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        p = a;
        // A segment of no length has no direction and carries no dot.
        if (length < 1e-6) continue;
        const double ux = dx / length, uy = dy / length, uz = dz / length;
        // Dots at the segment's start and every gap after it, short of its end.
        int n = 0;
        // The distance is computed as n times the gap and not summed up, so rounding errors do not
        // build up along a long leg.
        for (double t = 0; t < length && i < dots.size(); t = double(++n) * gap) {
            p = {float(a.x + ux * t), float(a.y + uy * t), float(a.z + uz * t)};
            dots[i]->Show(int(i), p, isBeam, isTrueLine);
            i++;
        }
        const double next = double(n) * gap;
        p = {float(a.x + ux * next), float(a.y + uy * next), float(a.z + uz * next)};
        if (k + 1 == segments && i < dots.size() && p.x >= -kExtraDotMaxX && p.x <= kExtraDotMaxX) {
            dots[i]->Show(int(i), p, isBeam, isTrueLine);
            i++;
        }
    }
    // Dots the path did not need are still updated, with -1 in place of their index in the line,
    // so none keeps its state from a longer path drawn before.
    for (; i < dots.size(); i++) dots[i]->Show(-1, p, isBeam, isTrueLine);
}
