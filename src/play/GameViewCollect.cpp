// The collectibles of a level: the bonus-coin and hammer tokens placed on the lower bubbles when the
// board is built, the event collectibles on the bubbles in view, and the release of a token when its
// bubble leaves the board. A released coin token holds the turn until its offer is over; when the
// offer cannot open at all the hold is let go at once, so the level never waits on a dialog that
// will not come.
#include "app/GameDataManager.h"
#include "core/MathHelper.h"
#include "core/Prefs.h"
#include "core/PrefsKeyDef.h"
#include "core/RandomUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "events/GoldenEggActivity.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "play/Bubble.h"
#include "play/BubbleRender.h"
#include "play/CoinRender.h"
#include "play/GameView.h"
#include "play/HammerRender.h"
#include "screens/ADCoinDialog.h"
#include "screens/ADCoinHelper.h"
#include "screens/ScreenServices.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "ui/LayerManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
using OpCode = CompanySDKID::Protocol103OperationCode;

// Turns the bonus-coin button stays after a coin token was released.
constexpr int kADCoinButtonTurns = 11;
constexpr int kHardLevelScorpions = 5;
constexpr int kScorpions = 4;

// Why no coin token was placed, as the statistic reports it.
enum class NoCoinReason : int { Refused = 0, Locked = 1, Paid = 2, NoVideo = 3, NoBubble = 4 };

void Statistic(const char* code, const std::string& object, int64_t tab) {
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, code, object, "", std::to_string(tab));
}

NoCoinReason ReasonWithoutCoin(bool emptyList) {
    if (emptyList) return NoCoinReason::NoBubble;
    if (!Prefs::Instance().GetBool(PrefsKeyDef::AD_COIN_UNLOCK, false)) return NoCoinReason::Locked;
    if (ADCoinHelper::HasPay()) return NoCoinReason::Paid;
    if (!ScreenServices::IsRewardedVideoValid()) return NoCoinReason::NoVideo;
    return NoCoinReason::Refused;
}

Bubble* PickRandom(const std::vector<Bubble*>& bubbles) {
    return bubbles.empty() ? nullptr : bubbles[size_t(RandomUtils::Range(0, int(bubbles.size())))];
}

// Whether the layer stack shows the dialog now (a push during a transition is only queued).
bool IsShown(const ADCoinDialog* dialog) {
    LayerManager* main = LayerManager::sAppRoot;
    if (!main || !dialog) return false;
    for (const auto& layer : main->layerStack())
        if (layer.get() == dialog) return true;
    return false;
}
}  // namespace

// ---- tokens placed at the level's build ----

Bubble* GameView::AddADCoinBubble(const std::vector<Bubble*>& coinBubbles) {
    const int64_t tab = int64_t(levelId) + 1;  // wide: a test level may be INT_MAX
    // The offer's rule is asked only with a bubble to carry it: a yes starts its interval.
    if (!coinBubbles.empty() && ADCoinHelper::CanShowADCoinDialog(1)) {
        Bubble* bubble = PickRandom(coinBubbles);
        if (bubble && bubble->AddNormalRender("CoinRender")) {
            Statistic(OpCode::BUBBLE_BONUS_APPEAR, "", tab);
            bubble->coinFlag = true;
            return bubble;
        }
        eng::Log::Warn("GameView: the coin token could not be made; the level has none");
        Statistic(OpCode::BUBBLE_BONUS_DISAPPEAR, std::to_string(int(NoCoinReason::Refused)), tab);
        return nullptr;
    }
    Statistic(OpCode::BUBBLE_BONUS_DISAPPEAR, std::to_string(int(ReasonWithoutCoin(coinBubbles.empty()))), tab);
    return nullptr;
}

Bubble* GameView::AddHammerBubble(const std::vector<Bubble*>& bubbles) {
    if (bubbles.empty()) return nullptr;
    GoldenEggActivity* egg = GoldenEggActivity::Instance();
    if (!egg || !egg->CanShowHammer(levelOrder)) return nullptr;
    Bubble* bubble = PickRandom(bubbles);
    if (!bubble || !bubble->AddNormalRender("HammerRender")) {
        eng::Log::Warn("GameView: the hammer token could not be made; the level has none");
        return nullptr;
    }
    bubble->hammerFlag = true;
    return bubble;
}

// ---- event collectibles ----

void GameView::GenerateScorpions(const std::vector<Bubble*>& visibleBubbles) {
    ItemCollectActivity* items = ItemCollectActivity::Instance();
    if (!items) return;
    items->OnNewLevelStart();
    if (!items->CanCollectScorpion(levelOrder)) return;
    GameDataManager* data = GameDataManager::instance.get();
    const int level = data ? data->OrderToLevel(levelOrder + 1) : levelId;
    std::vector<Bubble*> list = visibleBubbles;
    items->GenerateScorpions(list, GetScorpionNum(level), false);
}

void GameView::GenerateSocks(const std::vector<Bubble*>& visibleBubbles) {
    SockCollectActivity* socks = SockCollectActivity::Instance();
    if (!socks) return;
    socks->OnNewLevelStart();
    if (!socks->CanCollectSocks(levelOrder)) return;
    std::vector<Bubble*> list = visibleBubbles;
    socks->GenerateSocks(list, socks->GetSockRenderCount(), false);
}

int GameView::GetScorpionNum(int currentLevel) {
    GameDataManager* data = GameDataManager::instance.get();
    return data && data->IsLevelHard(currentLevel) ? kHardLevelScorpions : kScorpions;
}

// ---- token release ----

void GameView::BubbleRenderStart(Bubble* coinBubble) {
    if (!coinBubble) return;
    eng::Ref<GameView> self(this);
    std::function<void()> callback;
    BubbleRender* render = nullptr;
    eng::GameObject* carrier = coinBubble->gameObject();
    const bool coin = coinBubble->coinFlag;
    if (coin) {
        _coinBubbleFlag = false;
        adcoinCloseCount = kADCoinButtonTurns;
        callback = [self] {
            if (self) self->OnShowADCoinDialog();
        };
        render = carrier->GetComponentInChildren<CoinRender>(true);
    } else if (coinBubble->hammerFlag) {
        callback = [self] {
            if (self) self->OnHammerMoveStart();
        };
        if (GoldenEggActivity* egg = GoldenEggActivity::Instance()) egg->hammerCountFlag++;
        render = carrier->GetComponentInChildren<HammerRender>(true);
        hammerRender = render;
    } else {
        return;
    }
    // A token is released once, whichever of pop, drop or suction comes first.
    coinBubble->coinFlag = coinBubble->hammerFlag = false;
    if (!render) {
        eng::Log::Warn("GameView: bubble {} carries a token without its render; it is released at once", carrier->name);
        callback();
        return;
    }
    if (coin) coinOfferCarriers.emplace_back(render->gameObject());
    render->OnBubbleRenderDestroy(std::move(callback));
}

void GameView::OnShowADCoinDialog() {
    if (auto* button = adcoinButton.get()) button->SetActive(false);
    if (_coinBubbleFlag) return;  // the hold was already let go (the level moved on)
    if (!ScreenServices::IsRewardedVideoValid()) {
        eng::Log::Info("GameView: no rewarded video is ready; the coin offer is skipped");
        CoinBubbleEnd();
        return;
    }
    // The offer tells its board when it hides.
    ScreenServices::coinBubbleEnd = [](eng::Component* board) {
        if (auto* view = dynamic_cast<GameView*>(board)) view->CoinBubbleEnd();
    };
    const int tier = MathHelper::GetRnadomADCoins();
    ADCoinDialog* dialog = ADCoinDialog::Show(tier, this);
    if (!dialog) {
        eng::Log::Warn("GameView: the coin offer could not be opened; the turn goes on");
        CoinBubbleEnd();
        return;
    }
    Statistic(OpCode::BUBBLE_BONUS_SHOW, std::to_string(tier), int64_t(levelOrder) + 1);
    if (!IsShown(dialog)) {
        // Queued behind a transition: it may still show, but the turn does not wait for it.
        eng::Log::Info("GameView: the coin offer is queued; the turn goes on without it");
        CoinBubbleEnd();
        return;
    }
    coinOfferCarriers.emplace_back(dialog->gameObject());
}

void GameView::CoinBubbleEnd() { _coinBubbleFlag = true; }

void GameView::OnHammerMoveStart() {
    BubbleRender* render = hammerRender.get();
    if (!render) return;
    if (hammerMovePrefab.empty()) {
        eng::Log::Warn("GameView: no flying-hammer template; the hammer is not shown flying");
        return;
    }
    eng::GameObject* at = render->gameObject();
    eng::GameObject* hammer = eng::SceneLoader::Instantiate(hammerMovePrefab, at);
    if (!hammer) return;
    hammer->transform()->SetLocalPosition({0, 0, 0});
    // Up one level, so the hammer stays when the render goes.
    hammer->SetParent(at->parent(), true);
}

// ---- the bonus-coin button ----

void GameView::OnADCoinArrive(eng::GameObject* coinObj) {
    if (auto* button = adcoinButton.get()) button->SetActive(true);
    if (coinObj) eng::GameObject::Destroy(coinObj);
    _coinBubbleFlag = true;
}

void GameView::CheckADCoinButton() {
    adcoinCloseCount--;
    eng::GameObject* button = adcoinButton.get();
    if (adcoinCloseCount <= 0 && button && button->activeSelf()) button->SetActive(false);
}
