/*
 * Offers extra moves once per level attempt and turns a click into a BubbleBuyDialog offer. Awake
 * publishes the component as Instance and fills the one message that each click sends; the static
 * show and hide calls work through Instance and change nothing while it is null. needShowBtn is
 * the latch between them: showing clears it, hiding with reset sets it again.
 */
#include "screens/BuyNormalBubbleTip.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "screens/ScreenServices.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <string>

BUBBLES_COMPONENT(BuyNormalBubbleTip);

void BuyNormalBubbleTip::Serialize(eng::FieldVisitor& v) {
    v.Field("button", button);
    v.Field("needShowBtn", needShowBtn);
}

eng::GameObject* BuyNormalBubbleTip::Target() const { return button ? button.get() : gameObject(); }

void BuyNormalBubbleTip::Awake() {
    Instance = this;
    msg.arg1 = kOffer;
    msg.arg2 = kPrice;
    msg.extra = kText;
    eng::GameObject* target = Target();
    auto* b = target->GetComponent<eng::Button>();
    if (!b) b = target->AddComponent<eng::Button>();
    eng::Ref<BuyNormalBubbleTip> self(this);
    b->onClick.AddListener([self] {
        if (self) self->GoToBuyDialog();
    });
    // Hidden until the launcher reaches 10 moves left.
    if (target != gameObject()) target->SetActive(false);
}

void BuyNormalBubbleTip::OnDestroy() {
    // Cleared only while it still points here, so a button created later by another level screen
    // stays registered.
    if (Instance == this) Instance = nullptr;
}

void BuyNormalBubbleTip::ShowBuyButton() {
    BuyNormalBubbleTip* tip = Instance;
    if (!tip) {
        eng::Log::Warn("+10 moves button: none on the level screen");
        return;
    }
    if (!tip->needShowBtn) return;
    tip->needShowBtn = false;
    tip->Target()->SetActive(true);
}

void BuyNormalBubbleTip::HideBuyButton(bool reset) {
    BuyNormalBubbleTip* tip = Instance;
    if (!tip) return;
    tip->Target()->SetActive(false);
    if (reset) tip->needShowBtn = true;
}

void BuyNormalBubbleTip::GoToBuyDialog() {
    // Reported before the layer check, so the click counts even when no dialog can open.
    ScreenServices::StatisticsFor103("bubble_addmove_show", "1", "", std::to_string(ScreenServices::CurrentLevelId() + 1));
    LayerManager* m = LayerManager::sInstance;
    if (!m) {
        eng::Log::Warn("+10 moves button: no layer stack to open the offer on");
        return;
    }
    m->PushLayer(LayerDef::LAYER_BUBBLEBUYDIALOG, msg);
}
