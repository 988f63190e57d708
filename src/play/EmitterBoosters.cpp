// The launcher's boosters: the stock of bombs, beams, darts and potions with their buttons, the bomb
// and beam energy bars, arming a power bubble at the head of the queue (with cancelling, changing and
// refunds), the potion, the purchase offers, and the rainbow skin's ten-ball counter with its reload.
#include "play/Emitter.h"

#include "app/GameDataManager.h"
#include "core/Prefs.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "core/LanguageKey.h"
#include "core/MathHelper.h"
#include "core/ResourceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Image.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Text.h"
#include "engine/tween/Tween.h"
#include "play/Factory.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/LauncherRainbowController.h"
#include "screens/PotionLimitDialog.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {
using Power = Bubble::SuperPower;
using Op = CompanySDKID::Protocol103OperationCode;

// Seconds the potion effect stays after the colour is removed, given to Destroy as its delay so
// the effect can fade out over the cleared board.
constexpr double kPotionEffectLinger = 1.0;
// The flight's start and both places that stop it must use this same name, or an old flight would
// keep moving the picture.
constexpr const char* kArmTween = "BoosterArm";


// Accepts null, so optional scene references need no check at the call. The comparison uses the
// object's own flag, not its parents', and skips a switch that would change nothing.
void SetActive(eng::GameObject* obj, bool on) {
    if (obj && obj->activeSelf() != on) obj->SetActive(on);
}

void ShowBubble(Bubble* b, bool on) {
    if (b) SetActive(b->gameObject(), on);
}

const char* PowerName(Power p) {
    switch (p) {
        case Power::Bomb: return "Bomb";
        case Power::Beam: return "Beam";
        case Power::BlackHole: return "BlackHole";
        case Power::Lightning: return "Lightning";
        case Power::Fire: return "Fire";
        case Power::Dart: return "Dart";
        case Power::None: break;
    }
    return "None";
}

// A queue bubble made by the launcher itself, at the head's place, drawn like the queue.
Bubble* MakeQueueBubble(eng::GameObject* launcher, eng::Vec3 at, const std::string& name) {
    // A missing factory, a missing object and an object without a Bubble component all end in the
    // one null check below, so callers have a single failure to handle.
    Factory* factory = Factory::Instance();
    eng::GameObject* obj = factory ? factory->CreateBubble() : nullptr;
    Bubble* bubble = obj ? obj->GetComponent<Bubble>() : nullptr;
    if (!bubble) {
        eng::Log::Error("Emitter: no {} could be made (factory {})", name, factory ? "present" : "missing");
        // An object that came without the component is destroyed here, because no caller would
        // ever learn of it.
        if (obj) eng::GameObject::Destroy(obj);
        return nullptr;
    }
    obj->name = name;
    obj->SetParent(launcher, false);
    // Local to the launcher, which became the parent on the line before; the z of the given place
    // is replaced by -1.
    obj->transform()->SetLocalPosition({at.x, at.y, -1});
    return bubble;
}

// Expects a bubble that is not null. The sorting group is added when absent, so the draw order
// applies to the bubble as a whole, and the collider is switched off so a waiting bubble takes no
// part in collisions.
void DrawLikeQueue(Bubble* bubble) {
    auto* group = bubble->gameObject()->GetComponent<eng::SortingGroup>();
    if (!group) group = bubble->gameObject()->AddComponent<eng::SortingGroup>();
    group->sortingOrder = Emitter::kQueueSortingOrder;
    if (eng::CircleCollider2D* c = bubble->collider()) c->SetEnabled(false);
}

// Opens an offer with the board's purchase message, so SetMsg has to run first: it creates the
// message when there is none and fills in what is offered. A failure is logged and reported as
// false, and leaves stock and energy untouched.
bool PushBuyLayer(GameView* view, const char* layer) {
    LayerManager* m = LayerManager::sInstance;
    if (!m || !view || !view->msg) {
        eng::Log::Warn("Emitter: the offer {} cannot open (layer stack {}, board message {})", layer,
                       m ? "present" : "missing", view && view->msg ? "present" : "missing");
        return false;
    }
    try {
        m->PushLayer(layer, *view->msg);
    } catch (const std::exception& e) {
        // A scene without the offer's layer: the click only does nothing.
        eng::Log::Error("Emitter: the offer {} cannot open: {}", layer, e.what());
        return false;
    }
    return true;
}
}  // namespace

struct Emitter::BoosterKind {
    Power power;
};

// ---- stock ----

void Emitter::LoadStock() {
    // Going through the setters refreshes the buttons as well; each setter also writes the value
    // it was given straight back to the preferences, which changes nothing for a stored count.
    Prefs& prefs = Prefs::Instance();
    SetBombCount(prefs.GetInt(PrefsKeyDef::BOMB_COUNT, 0));
    SetBeamCount(prefs.GetInt(PrefsKeyDef::BEAM_COUNT, 0));
    SetShurikenCount(prefs.GetInt(PrefsKeyDef::SHURIKEN_COUNT, 0));
    SetPotionCount(prefs.GetInt(PrefsKeyDef::POTION_COUNT, 0));
}

// The member is set before the button is refreshed, because UpdateBombText reads it. There is no
// lower bound here: code that spends checks for a stock above zero first.
void Emitter::SetBombCount(int n) {
    bombCount_ = n;
    Prefs::Instance().SetInt(PrefsKeyDef::BOMB_COUNT, n);
    UpdateBombText();
}

void Emitter::SetBeamCount(int n) {
    beamCount_ = n;
    Prefs::Instance().SetInt(PrefsKeyDef::BEAM_COUNT, n);
    UpdateBeamText();
}

void Emitter::SetShurikenCount(int n) {
    shurikenCount_ = n;
    Prefs::Instance().SetInt(PrefsKeyDef::SHURIKEN_COUNT, n);
    UpdateShurikenText();
}

void Emitter::SetPotionCount(int n) {
    potionCount_ = n;
    Prefs::Instance().SetInt(PrefsKeyDef::POTION_COUNT, n);
    UpdatePotionText();
}

// The number and the plus sign exclude each other and depend on the stock alone. With stock 0 and
// a full bar the plus stays visible while the icon already shows its ready sprite.
void Emitter::UpdateBoosterButton(eng::Text* text, eng::GameObject* plus, eng::Image* icon,
                                  const std::vector<std::string>& sprites, int stock, bool full) {
    const bool has = stock > 0;
    if (text) {
        SetActive(text->gameObject(), has);
        if (has) text->SetText(std::to_string(stock));
    }
    SetActive(plus, !has);
    // A full bar pays as well as the stock, so its icon shows ready too.
    const size_t look = has || full ? 1 : 0;
    // A sprite list shorter than two entries leaves the icon as it is instead of reading past the
    // end.
    if (icon && look < sprites.size()) icon->SetSprite(sprites[look]);
}

void Emitter::UpdateBombText() {
    UpdateBoosterButton(bombCountText.get(), bombPlus.get(), bombIcon.get(), bombIconImg, bombCount_, energyBombCount == 1);
}

void Emitter::UpdateBeamText() {
    UpdateBoosterButton(beamCountText.get(), beamPlus.get(), beamIcon.get(), beamIconImg, beamCount_, energyBeamCount == 1);
}

// Darts and potions have no energy bar, so their icons follow the stock alone.
void Emitter::UpdateShurikenText() {
    UpdateBoosterButton(shurikenCountText.get(), shurikenPlus.get(), shurikenIcon.get(), shurikenIconImg, shurikenCount_, false);
}

void Emitter::UpdatePotionText() {
    UpdateBoosterButton(potionCountText.get(), potionPlus.get(), potionIcon.get(), potionIconImg, potionCount_, false);
}

void Emitter::SetSpecialBubbleCount(int type, int num, bool useNow) {
    if (type < kBoosterBomb || type > kBoosterPotion) {
        eng::Log::Warn("Emitter: no booster kind {}; {} not added", type, num);
        return;
    }
    // A negative amount is turned into 0 rather than refused outright, so useNow is still honoured
    // below.
    if (num < 0) {
        eng::Log::Warn("Emitter: {} boosters of kind {} cannot be added; the stock stays", num, type);
        num = 0;
    }
    switch (type) {
        case kBoosterBomb: SetBombCount(bombCount_ + num); break;
        case kBoosterBeam: SetBeamCount(beamCount_ + num); break;
        case kBoosterDart: SetShurikenCount(shurikenCount_ + num); break;
        default: SetPotionCount(potionCount_ + num); break;
    }
    // The stock is raised before the click, so the click can pay from it: from 0 with 3 bought,
    // the stock becomes 3 and then 2. If the bar is full the click takes the bar instead and the 3
    // remain.
    if (!useNow) return;
    switch (type) {
        case kBoosterBomb: OnClickBomb(); break;
        case kBoosterBeam: OnClickBeam(); break;
        case kBoosterDart: OnClickShuriken(); break;
        default: OnClickPotion(); break;
    }
}

// ---- energy bars ----

void Emitter::UpdateBombEnergy(int dropCount, bool clear) {
    if (dropCount > 0 && needShowBombGuide) ShowBombGuide();
    // Remembered so that the sound plays on the step that fills the bar, not on later drops while
    // it is already full.
    const int before = dropBubbleCount;
    // Clear wins over dropCount, and the lower bound keeps a negative count from pushing the bar
    // below empty.
    dropBubbleCount = clear ? 0 : std::max(0, dropBubbleCount + dropCount);
    constexpr int full = GameView::EnergyBomb_TotalCount;
    // The full flag is set before UpdateBombText in both branches, since the icon depends on it.
    // Energy beyond the mark is discarded: with a mark of 20, 18 plus 5 is stored as 20, not 23.
    if (dropBubbleCount < full) {
        energyBombCount = 0;
        SetActive(bombFullEffect.get(), false);
        UpdateBombText();
    } else {
        if (before < full) PlaySound("energy");
        energyBombCount = 1;
        dropBubbleCount = full;
        SetActive(bombFullEffect.get(), true);
        UpdateBombText();
    }
    // The cast comes before the division; in whole numbers a partly filled bar would come out as
    // 0. After the clamping above the rate lies between 0 and 1.
    ChangeBombImgPosition(float(dropBubbleCount) / full);
}

void Emitter::UpdateBeamEnergy(int beamCount, bool clear) {
    // The tutorial waits for exactly 1, the amount AddBeamBubbleCount passes for a hit. Clearing
    // passes 0 and so does not start it.
    if (beamCount == 1 && needShowBeamGuide) ShowBeamGuide();
    const int before = beamBubbleCount;
    beamBubbleCount = clear ? 0 : std::max(0, beamBubbleCount + beamCount);
    // Same scheme as the bomb bar: flag first, then the button, then the fill, with the surplus
    // cut off at the full mark.
    constexpr int full = GameView::EnergyBeam_TotalCount;
    if (beamBubbleCount < full) {
        energyBeamCount = 0;
        SetActive(beamFullEffect.get(), false);
        UpdateBeamText();
    } else {
        if (before < full) PlaySound("energy");
        energyBeamCount = 1;
        beamBubbleCount = full;
        SetActive(beamFullEffect.get(), true);
        UpdateBeamText();
    }
    ChangeBeamImgPosition(float(beamBubbleCount) / full);
}

void Emitter::ChangeBombImgPosition(float rate) { SlideFill(energyBombImg.get(), bombImgOriPos, kBombFillTween, rate); }

void Emitter::ChangeBeamImgPosition(float rate) { SlideFill(energyBeamImg.get(), beamImgOriPos, kBeamFillTween, rate); }

void Emitter::SlideFill(eng::GameObject* fill, eng::Vec3& origin, const char* tweenName, float rate) {
    if (!fill) return;
    // A new slide takes over from one still running instead of both writing the fill.
    eng::Tween::Stop(fill, tweenName);
    // Starting from the current position lets an interrupted slide continue from where it stopped,
    // without a jump.
    origin = fill->transform()->localPosition();
    const eng::Vec3 from = origin;
    eng::Ref<eng::GameObject> target = fill;
    // The target height is rate * 128 - 128: an empty bar ends at -128, a half-full one at -64 and
    // a full one at 0. Only y is animated; x and z keep their starting values.
    eng::Tween::ValueTo(
        fill, from.y, rate * fullHeight - fullHeight,
        [target, from](float y) {
            // The tween can outlast the fill, so the reference is checked on each step. The start
            // position is captured by value because this function has returned by then.
            if (eng::GameObject* f = target.get()) f->transform()->SetLocalPosition({from.x, y, from.z});
        },
        {.name = tweenName, .time = kFillSlideTime});
}

// ---- the shot's result ----

void Emitter::AddBeamBubbleCount(int hitBubbleCount, int power) {
    eng::Log::Info("hitBubbleCount {}", hitBubbleCount);
    // The size of the hit matters for the score alone; the bar gains one step whether the shot
    // took one bubble or ten.
    if (hitBubbleCount >= 1) {
        if (GameScoreManager* score = GameScoreManager::Instance())
            score->ShowCurrentScore(MathHelper::GetScoreByHit(hitBubbleCount));
        else
            eng::Log::Warn("Emitter: no score keeper; {} hit points are lost", MathHelper::GetScoreByHit(hitBubbleCount));
        // A beam that hits still scores but does not charge the bar, so beams cannot pay for
        // further beams. A beam that hits nothing is treated as a miss like other shots.
        if (power != int(Power::Beam)) UpdateBeamEnergy(1, false);
        return;
    }
    // A miss empties the bar, unless it is full already: it counts hits in a row.
    if (beamBubbleCount >= GameView::EnergyBeam_TotalCount) return;
    UpdateBeamEnergy(0, true);
}

// ---- booster buttons ----

void Emitter::OnClickBomb() { OnClickPowerBooster({Power::Bomb}); }
void Emitter::OnClickBeam() { OnClickPowerBooster({Power::Beam}); }
void Emitter::OnClickShuriken() { OnClickPowerBooster({Power::Dart}); }

// The head decides what a click means: a plain head gets a new power bubble in front of it, a head
// with the same power is cancelled, and a head with another power is changed in place. The last
// two rely on IsProp being true just for bomb, beam and dart.
void Emitter::OnClickPowerBooster(const BoosterKind& kind) {
    Bubble* head = firstBubble();
    // isPlayAnim keeps a second click from starting another sequence, or paying twice, while one
    // is running.
    if (!head || !canSwitchSpecial || isPlayAnim) return;
    PlaySound("item");
    Arming arming = Arming::Create;
    if (!IsProp(head)) {
        // A failed payment has taken nothing and may have opened an offer, so the queue is left
        // alone.
        if (!PayBooster(kind)) return;
    } else if (Power(head->superPower) == kind.power) {
        // Cancel: the power goes back into the stock and a plain bubble takes its place.
        eng::Tween::Stop(head->gameObject());
        eng::GameObject::Destroy(head->gameObject());
        _bubbleList.erase(_bubbleList.begin());
        // Undoes the increment CreateSpecialBubble made for this bubble; it has to happen before
        // the reload, which fills the queue anew.
        _loadedBubbleCount--;
        PushUpBubble(colorRange, true, false, SuperPower::None);
        // Paying from a full bar clears canSwitchSpecial and so blocks this click at the top. The
        // refund therefore goes to the stock, where the power came from.
        RefundPower(int(kind.power));
        return;
    } else {
        // Pay first, refund second: if the new power cannot be paid for, the head keeps its old
        // one and nothing is given back. With 2 bombs and 1 beam in stock and a beam at the head,
        // clicking the bomb leaves 1 bomb and 2 beams.
        if (!PayBooster(kind)) return;
        RefundPower(head->superPower);
        arming = Arming::Change;
    }

    const bool dart = kind.power == Power::Dart;
    isPlayAnim = true;
    if (eng::GameObject* anim = MoveAnimOf(kind.power)) {
        SetActive(anim, true);
        // The power flies from its button to the head while it is armed.
        eng::Tween::Stop(anim, kArmTween);
        // The button's place is kept so the picture can return to it on arrival and be ready for
        // the next flight. The flight keeps its own z.
        const eng::Vec3 home = anim->transform()->localPosition();
        const eng::Vec3 to = PlaceOf(_firstContainer);
        eng::Ref<eng::GameObject> ref = anim;
        eng::Tween::MoveTo(anim, {to.x, to.y, home.z},
                           {.name = kArmTween,
                            .time = dart ? shurikenAnimTime : animTime,
                            .local = true,
                            .onComplete = [ref, home] {
                                if (eng::GameObject* a = ref.get()) a->transform()->SetLocalPosition(home);
                            }});
    }
    // The first wait equals the flight time, so the power appears at the head as the picture
    // arrives. A scene without the picture still goes through the same waits.
    boosterFlow_ = StartCoroutine(PlayArming(kind.power, arming, dart ? shurikenAnimTime : animTime,
                                             dart ? shurikenAnimDelayTime : animDelayTime));
}

eng::GameObject* Emitter::MoveAnimOf(SuperPower power) const {
    switch (power) {
        case Power::Bomb: return bombMoveAnim.get();
        case Power::Beam: return beamMoveAnim.get();
        case Power::Dart: return shurikenMoveAnim.get();
        default: return nullptr;
    }
}

// Runs in two waits: after the first the power bubble is made or the head's picture is changed,
// after the second the aim line and the upgrade follow and the launcher is released.
eng::Routine Emitter::PlayArming(SuperPower power, Arming arming, float first, float second) {
    // Taken before the wait, so a head that is replaced or destroyed in the meantime is recognised
    // below and not repainted.
    eng::Ref<Bubble> changed = firstBubble();
    co_await eng::WaitForSeconds(first);
    if (arming == Arming::Create) {
        CreateSpecialBubble(power);
    } else if (Bubble* head = changed.get(); head && head == firstBubble()) {
        head->ChangeRenderObject(int(power));
    }
    co_await eng::WaitForSeconds(second);
    SetLineColor(int(power));
    if (Bubble* head = firstBubble()) head->UpgradeBubble(int(power));
    SetActive(MoveAnimOf(power), false);
    // Until this point aiming, swapping and booster clicks are blocked. Whatever stops this
    // routine early has to settle isPlayAnim itself.
    isPlayAnim = false;
    boosterFlow_ = 0;
}

// True means the power has been paid for, false that nothing was taken. Powers without a button
// are refused.
bool Emitter::PayBooster(const BoosterKind& kind) {
    switch (kind.power) {
        case Power::Bomb: return UseBombBubble();
        case Power::Beam: return UseBeamBubble();
        case Power::Dart: return UseShurikenBubble();
        default: return false;
    }
}

// Returns one unit to the stock. Powers that have no stock, such as fire or none, are ignored.
void Emitter::RefundPower(int power) {
    switch (Power(power)) {
        case Power::Bomb: SetBombCount(bombCount_ + 1); break;
        case Power::Beam: SetBeamCount(beamCount_ + 1); break;
        case Power::Dart: SetShurikenCount(shurikenCount_ + 1); break;
        default: break;
    }
}

// Payment is tried in a fixed order: the full bar, then the stock, then the purchase offer. Taking
// the bar first spares the stock.
bool Emitter::UseBombBubble() {
    if (dropBubbleCount >= GameView::EnergyBomb_TotalCount) {
        // A count of 0 together with clear empties the bar and resets its icon without starting
        // the bomb tutorial.
        UpdateBombEnergy(0, true);
        // A free booster can neither be cancelled nor switched until it is shot.
        canSwitchSpecial = false;
        return true;
    }
    if (bombCount_ > 0) {
        SetBombCount(bombCount_ - 1);
        return true;
    }
    // The message must be filled before the layer is pushed, because the push hands it over and
    // gives up without one.
    SetMsg(0);
    Statistic(Op::BUBBLE_PROPBUY_SHOW, "1");
    PushBuyLayer(gameView, LayerDef::LAYER_BUBBLEBUYDIALOG);
    return false;
}

bool Emitter::UseBeamBubble() {
    // For whole numbers this is the same test as "at least the full count": with 7 needed, 7 is
    // greater than 6.
    if (beamBubbleCount > GameView::EnergyBeam_TotalCount - 1) {
        UpdateBeamEnergy(0, true);
        canSwitchSpecial = false;
        return true;
    }
    if (beamCount_ > 0) {
        SetBeamCount(beamCount_ - 1);
        return true;
    }
    SetMsg(1);
    Statistic(Op::BUBBLE_PROPBUY_SHOW, "2");
    PushBuyLayer(gameView, LayerDef::LAYER_BUBBLEBUYDIALOG);
    return false;
}

// With no bar to pay from, canSwitchSpecial is left alone, so a dart can still be cancelled or
// changed.
bool Emitter::UseShurikenBubble() {
    if (shurikenCount_ > 0) {
        SetShurikenCount(shurikenCount_ - 1);
        return true;
    }
    SetMsg(4);
    PushBuyLayer(gameView, LayerDef::LAYER_PROPBUYDIALOG);
    return false;
}

bool Emitter::UsePotionBubble() {
    if (potionCount_ > 0) {
        SetPotionCount(potionCount_ - 1);
        return true;
    }
    SetMsg(5);
    PushBuyLayer(gameView, LayerDef::LAYER_PROPBUYDIALOG);
    return false;
}

void Emitter::CreateSpecialBubble(SuperPower power) {
    const eng::Vec3 at = PlaceOf(_firstContainer);
    Bubble* bubble = MakeQueueBubble(gameObject(), at, std::string(PowerName(power)) + "Bubble");
    if (!bubble) return;
    // Counted only once the bubble exists; a failed creation returns above with the count and the
    // queue unchanged.
    _loadedBubbleCount++;
    bubble->bubbleModel = BubbleModel{};
    // The board and a fresh model are in place before Build runs.
    bubble->gameView = gameView;
    bubble->Build(int(power));
    DrawLikeQueue(bubble);
    // The bubbles behind wait hidden where they are; the next reload brings them back.
    for (auto& b : _bubbleList) {
        if (Bubble* q = b.get()) {
            // A move still under way is finished before the bubble is hidden, so it does not keep
            // running on a hidden object.
            SettleQueueBubble(q);
            ShowBubble(q, false);
        }
    }
    // Inserted after the loop, otherwise the new bubble would be hidden with the rest. A queue of
    // A, B becomes bomb, A, B with A and B hidden, and the scales are then set for the shifted
    // slots.
    _bubbleList.insert(_bubbleList.begin(), eng::Ref<Bubble>(bubble));
    ShowBubble(bubble, true);
    SetBubbleScale();
}

// ---- the potion ----

void Emitter::OnClickPotion() {
    // Unlike the power boosters, the potion ignores canSwitchSpecial: it acts on the board and
    // does not replace the head, so it can be used with a free power waiting there.
    if (!firstBubble() || isPlayAnim) return;
    if (!gameView) {
        eng::Log::Warn("Emitter: no board to use a potion on");
        return;
    }
    GameView::ColorBubbleMap dic;
    Colors list;
    const int r = gameView->CheckPotionUse(dic, list);
    // The board is asked before payment, so a refused potion costs nothing. Codes other than the
    // two with a dialog are just logged.
    if (r != 0) {
        eng::Log::Info("Remove fail {}", r);
        if (r == kPotionUsedAlready)
            PotionLimitDialog::Show(LanguageKey::ERROR_ONLYONEPOTION);
        else if (r == kPotionOneColorLeft)
            PotionLimitDialog::Show(LanguageKey::ERROR_ONLYONECOLOR);
        return;
    }
    if (!UsePotionBubble()) return;
    // Counted only after payment, so closing the purchase offer does not use up the level's
    // potion.
    gameView->potionUseCount++;
    Statistic(Op::BUBBLE_PROP_USE, "4");
    // Clears a leftover arming flight before boosterFlow_ is overwritten with the potion's own id.
    StopBoosterSequence();
    isPlayAnim = true;
    boosterFlow_ = StartCoroutine(PlayPotionAnim());
}

eng::Routine Emitter::PlayPotionAnim() {
    eng::Ref<eng::GameObject> effect;
    if (!potionBombEffectPrefab.empty()) {
        ResourceManager::ResourcePtr prefab = ResourceManager::TryLoadPrefab(potionBombEffectPrefab);
        if (eng::GameObject* fx = prefab ? prefab->Instantiate(gameObject()) : nullptr) {
            const eng::Vec3 at = PlaceOf(_firstContainer);
            fx->transform()->SetLocalPosition({at.x, at.y, -2});
            effect = fx;
        } else {
            eng::Log::Warn("Emitter: no potion effect template {}", potionBombEffectPrefab);
        }
    }
    // The wait does not depend on the effect, so a missing template changes the picture but not
    // the moment the colour goes.
    co_await eng::WaitForSeconds(potionAnimTime);
    PlaySound("Potion", true);
    if (effect) eng::GameObject::Destroy(effect, float(kPotionEffectLinger));
    if (gameView) {
        // The board is read again now: a bubble may have gone while the potion played.
        GameView::ColorBubbleMap dic;
        Colors list;
        gameView->GetColoredBubble(dic, list);
        gameView->RemoveOneColor(dic, list);
    }
    isPlayAnim = false;
    boosterFlow_ = 0;
}

// Stops the running sequence and hides its flying pictures. isPlayAnim is left as it is: the
// stopped routine no longer reaches the line that resets it, so the caller has to set it.
void Emitter::StopBoosterSequence() {
    if (boosterFlow_ != 0) StopCoroutine(boosterFlow_);
    boosterFlow_ = 0;
    for (eng::GameObject* anim : {bombMoveAnim.get(), beamMoveAnim.get(), shurikenMoveAnim.get()}) {
        if (!anim) continue;
        eng::Tween::Stop(anim, kArmTween);
        SetActive(anim, false);
    }
}

// ---- the rainbow counter ----

void Emitter::AdvanceRainbowCounter(const Bubble* shot) {
    if (skin_ != kSkinRainbow || IsProp(shot)) return;
    // Power shots do not count towards the rainbow: 23 shots with 2 bombs and 1 beam among them
    // give 20 plain ones. The current shot must be counted already, since a total of 0 would also
    // ask for a rainbow.
    const int plain = currentLevelShootCount - bombUseCount - beamUseCount - dartUseCount;
    // The remainder of a negative number is negative in C++; adding 10 and taking it again keeps n
    // from 0 to 9, so -3 becomes 7.
    const int n = ((plain % kRainbowBallCount) + kRainbowBallCount) % kRainbowBallCount;
    LauncherRainbowController* counter = rainbowLauncher.get();
    if (n != 0) {
        // Ball indices start at 0: the 21st plain shot gives n = 1 and shows ball 0, the 29th
        // shows ball 8, and the 30th goes on to the last ball below.
        if (counter) counter->ShowBall(n - 1);
        return;
    }
    // Set even when the scene has no counter, so the rainbow bubble does not depend on its
    // display.
    needRainbowBall = true;
    if (counter) counter->ShowBall(kRainbowBallCount - 1);
}

// Puts a hidden rainbow bubble at the head and leaves showing it to ShowRainbowBubble. If the
// bubble cannot be made, the routine still runs and releases the launcher.
void Emitter::PushUpRainbowBubble() {
    StopBoosterSequence();
    isPlayAnim = true;
    if (LauncherRainbowController* counter = rainbowLauncher.get()) counter->PlayFullAnim();

    Bubble* bubble = MakeQueueBubble(gameObject(), PlaceOf(_firstContainer), "RainbowBubble");
    std::vector<eng::Ref<Bubble>> queue;
    if (bubble) {
        _loadedBubbleCount++;
        bubble->bubbleModel = BubbleModel::CreateRainbowBubbleModel();
        bubble->gameView = gameView;
        bubble->Build(int(SuperPower::None));
        DrawLikeQueue(bubble);
        ShowBubble(bubble, false);
        queue.emplace_back(bubble);
    }
    // Empty slots are dropped while the queue is rebuilt: an emptied head followed by B becomes
    // rainbow, B.
    for (auto& b : _bubbleList)
        if (b) queue.push_back(b);
    _bubbleList = std::move(queue);
    SetBubbleScale();
    boosterFlow_ = StartCoroutine(ShowRainbowBubble());
}

eng::Routine Emitter::ShowRainbowBubble() {
    co_await eng::WaitForSeconds(kRainbowShowDelay);
    if (LauncherRainbowController* counter = rainbowLauncher.get()) counter->HideBalls();
    ShowBubble(firstBubble(), true);
    // Called after the rainbow has become the head, because without an argument the dot colour is
    // taken from the head.
    SetLineColor();
    isPlayAnim = false;
    // The request stays set through the whole animation and is cleared once the bubble is visible.
    needRainbowBall = false;
    ShowBubble(secondBubble(), true);
    boosterFlow_ = 0;
}
