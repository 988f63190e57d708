/*
 * Shows the coin balance and lends itself to whichever screen needs it, through function hooks in
 * ScreenServices that the screens call without knowing this class. Awake prepares the canvas and
 * installs the hooks, Start picks the picture, subscribes to balance changes and writes the first
 * number, and OnDestroy undoes both. A move through the hooks changes the parent, the sorting
 * order and the button state, then stores the entry code and level that the store hooks hand back
 * as text. gHookOwner records which instance installed the hooks last, so that instance alone
 * clears them.
 */
#include "play/CoinsController.h"

#include "app/GameDataManager.h"
#include "core/PrefsHelper.h"
#include "core/PrefsKeyDef.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "screens/ScreenServices.h"
#include "services/CompanySDKHelper.h"
#include "services/CompanySDKID.h"
#include "ui/LayerDef.h"
#include "ui/LayerMain.h"
#include "ui/LayerManager.h"

#include <string>

BUBBLES_COMPONENT(CoinsController);

namespace {
// Set only while a widget is alive; the screens' coin-widget hooks point at it.
CoinsController* gHookOwner = nullptr;
}  // namespace

CoinsController::CoinsController() {
    // The shop button calls it by name from the template.
    RegisterMethod("GoToStore", [this](const std::string&) { GoToStore(); });
}

void CoinsController::Serialize(eng::FieldVisitor& v) {
    v.Field("m_CoinsNumText", m_CoinsNumText);
    v.Field("canvas", canvas);
    v.Field("btn", btn);
    v.Field("sprites", sprites);
    v.Field("plusImg", plusImg);
    v.Field("typeOfEnterPage", typeOfEnterPage);
    v.Field("currentLevel", currentLevel);
}

CoinsController* CoinsController::AddCoinsComponent(eng::Transform* parent) {
    // Without a parent the template is instantiated under null.
    eng::GameObject* g = eng::SceneLoader::Instantiate(PATH, parent ? parent->gameObject() : nullptr);
    CoinsController* widget = g ? g->GetComponent<CoinsController>() : nullptr;
    if (!widget) {
        eng::Log::Error("coin widget: template {} is missing or carries no widget", PATH);
        // An instance without the widget component is destroyed here, so a failed call leaves no
        // stray object in the scene.
        if (g) eng::GameObject::Destroy(g);
        return nullptr;
    }
    return widget;
}

void CoinsController::Awake() {
    if (!canvas) {
        eng::Canvas* own = gameObject()->GetComponent<eng::Canvas>();
        canvas = own ? own : gameObject()->AddComponent<eng::Canvas>();
    }
    // It draws above the screen it sits on, not as part of it.
    canvas->overrideSorting = true;

    // The hooks outlive this call and can run at a later time, so each captures a Ref instead of
    // the raw this and tests it before use.
    eng::Ref<CoinsController> self(this);
    // Taking ownership here makes an older widget's OnDestroy skip the clearing, so its end does
    // not remove the hooks installed below.
    gHookOwner = this;
    ScreenServices::moveCoinWidget = [self](eng::GameObject* screen, int enterPage, int level) {
        CoinsController* widget = self.get();
        if (!widget) {
            eng::Log::Warn("coin widget: gone; screen {} shows no balance", screen ? screen->name : "?");
            return;
        }
        widget->SetParent(screen ? screen->transform() : nullptr);
        // The parent may be null and the move refused, yet the entry code and level are stored
        // either way.
        widget->SetStatisticsParam(enterPage, level);
    };
    // Both store hooks answer with an empty string once the widget is gone, so the caller gets a
    // value in either case.
    ScreenServices::storeEnterPage = [self] {
        CoinsController* widget = self.get();
        return widget ? std::to_string(widget->typeOfEnterPage) : std::string();
    };
    ScreenServices::storeEnterLevel = [self] {
        CoinsController* widget = self.get();
        return widget ? widget->GetEnterLevel() : std::string();
    };
    ScreenServices::reparentCoinWidget = [self](eng::GameObject* screen) {
        if (CoinsController* widget = self.get()) widget->SetParent(screen ? screen->transform() : nullptr);
    };
}

void CoinsController::Start() {
    SetImage();
    PrefsHelper::Instance().AddCoinsNumListener(Prefs::Listener(this, &CoinsController::OnCoinsNumChange));
    listening_ = true;
    // The listener reports later changes only, so the balance already stored has to be written
    // once by hand.
    WriteBalance();
}

void CoinsController::OnDestroy() {
    // The flag is set in Start, so a widget destroyed before Start ran has no listener to take
    // off.
    if (listening_) PrefsHelper::Instance().RemoveCoinsNumListener(Prefs::Listener(this, &CoinsController::OnCoinsNumChange));
    listening_ = false;
    // Only when the hooks are still ours: a newer widget may have taken them over.
    if (gHookOwner != this) return;
    gHookOwner = nullptr;
    ScreenServices::moveCoinWidget = nullptr;
    ScreenServices::storeEnterPage = nullptr;
    ScreenServices::storeEnterLevel = nullptr;
    ScreenServices::reparentCoinWidget = nullptr;
}

void CoinsController::SetImage() {
    const bool noShop = GameDataManager::NeedHideShop();
    // Index 1 needs a list of at least two sprites; with only one sprite and no shop, the test
    // below fails, a warning is logged and the current picture stays.
    const size_t index = noShop ? 1 : 0;
    if (index < sprites.size() && !sprites[index].empty()) {
        if (auto* image = gameObject()->GetComponent<eng::Image>()) {
            image->SetSprite(sprites[index]);
            // The size is taken after the sprite is set, because it follows from the new picture.
            image->SetNativeSize();
        } else {
            eng::Log::Warn("coin widget {}: no image for its picture", gameObject()->Path());
        }
    } else {
        eng::Log::Warn("coin widget {}: no picture {} among {} sprites", gameObject()->Path(), index, sprites.size());
    }
    // The plus sign follows the shop setting even when no picture was found above.
    if (plusImg) plusImg->gameObject()->SetActive(!noShop);
}

void CoinsController::OnCoinsNumChange(const std::string& key) {
    if (key == PrefsKeyDef::COINS_NUM) WriteBalance();
}

void CoinsController::WriteBalance() {
    if (m_CoinsNumText) m_CoinsNumText->SetText(std::to_string(PrefsHelper::Instance().GetCoins()));
}

void CoinsController::SetParent(eng::Transform* parent) {
    if (!parent) {
        eng::Log::Warn("coin widget: no screen to move onto; it stays on {}", gameObject()->parent() ? gameObject()->parent()->name : "the scene");
        return;
    }
    // Laid out by its own anchors in the new screen, which fills the frame like the old one.
    gameObject()->SetParent(parent->gameObject(), false);
    const eng::Canvas* above = eng::Canvas::Of(parent->gameObject());
    const eng::Canvas* sorting = above ? above->sortingCanvas() : nullptr;
    // The order is relative to the canvas that governs the screen's sorting: a screen at 20 puts
    // the widget at 30, and a screen without a canvas counts as 0 and gives 10. It is computed
    // again on each move, since screens can differ.
    if (canvas) canvas->sortingOrder = (sorting ? sorting->sortingOrder : 0) + kSortingAboveParent;
    // Inside the store the widget does not open the store again.
    const auto* layer = parent->gameObject()->GetComponent<LayerMain>();
    const bool inStore = layer && layer->name() == LayerDef::LAYER_STOREDIALOG;
    // Set on every move in both directions, so the button works again once the widget leaves the
    // store for another screen.
    if (btn) btn->SetInteractable(!inStore);
}

void CoinsController::SetStatisticsParam(int enterType, int level) {
    typeOfEnterPage = enterType;
    currentLevel = level;
}

// Only -1 stands for no level: 0 gives "0" and 12 gives "12".
std::string CoinsController::GetEnterLevel() const { return currentLevel == -1 ? std::string() : std::to_string(currentLevel); }

void CoinsController::GoToStore() {
    // The entry is reported before the check for the store layer, so a press counts even when the
    // store cannot be opened.
    CompanySDKHelper::StatisticsFor103(CompanySDKID::IDForProtocol103, CompanySDKID::Protocol103OperationCode::BUBBLE_SHOP_ENTER, "",
                                       std::to_string(typeOfEnterPage), "");
    LayerManager* layers = LayerManager::sInstance;
    if (!layers || !layers->IsLayerAttached(LayerDef::LAYER_STOREDIALOG)) {
        eng::Log::Warn("coin widget: no layer stack with a {} to open", LayerDef::LAYER_STOREDIALOG);
        return;
    }
    layers->PushLayer(LayerDef::LAYER_STOREDIALOG);
}
