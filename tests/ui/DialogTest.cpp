/*
 * Checks dialogs on a real layer stack: how they enter, when they may be dismissed, their button
 * lock and the masks they draw around a rectangle. The fixture builds the stack with GameMain as
 * its manager and resources from the packaged data, so template dialogs can be loaded by their
 * real names. Key-frame transitions wait in the animations queue until a test calls EndAnimation,
 * which lets it tap or dismiss in the middle of one. Button click animations are different: they
 * run on engine frames, and Press steps those itself.
 */
#include "LayerStackSupport.h"

#include "app/GameMain.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "ui/Dialog.h"
#include "ui/NormalTipDialog.h"
#include "ui/UIAnimationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The app root over "Map" and two plain dialogs, with the packaged templates.
class DialogTest : public LayerStackFixture {
protected:
    // The root is switched before Build, and the cache is emptied so that nothing loaded from the
    // old root is reused. With GameMain as manager, Map is already on the stack when Build
    // returns; the last TakeLog drops the notices from that start.
    void SetUp() override {
        LayerStackFixture::SetUp();
        oldRoot_ = eng::Resources::Root();
        eng::Resources::SetRoot(BUBBLES_DATA_DIR);
        eng::Resources::ClearCache();
        eng::Audio::SetDeviceEnabled(false);
        nlohmann::json dialog = {{"type", "Dialog"}, {"m_GameMain", "/Root"}};
        Build({{"Map", true}, {"D1", false, dialog}, {"D2", false, dialog}}, "GameMain");
        TakeLog();
    }
    // The layers are torn down while the packaged root is still set. The cache is then emptied
    // again, so the next test does not see packaged resources under its own root.
    void TearDown() override {
        LayerStackFixture::TearDown();
        eng::Resources::SetRoot(oldRoot_);
        eng::Resources::ClearCache();
        eng::Audio::SetDeviceEnabled(true);
    }
    // Gives null for an unknown name and also for a layer that is not a Dialog, such as Map.
    Dialog* D(const std::string& name) const { return dynamic_cast<Dialog*>(mgr->GetLayer(name)); }
    // A missing path fails the test but returns from this helper alone, so the caller goes on. The
    // limit of 120 frames keeps a click animation that does not end from hanging the test.
    void Press(LayerMain* layer, const std::string& path) {
        eng::GameObject* g = layer->gameObject()->Find(path);
        ASSERT_NE(g, nullptr) << path;
        g->GetComponent<eng::Button>()->Press();
        // A tagged button acts when its click animation ends.
        for (int i = 0; i < 120 && UIAnimationManager::IsAnimatingClick(g->transform()); i++) Frames(1);
    }

private:
    std::string oldRoot_;
};

// Follows one tip from entry to removal. The same button is pressed twice: during the entry it
// must change neither the stack nor the animation queue, and after EndAnimation it must start the
// exit.
TEST_F(DialogTest, ATipDialogIgnoresTapsWhileEnteringAndClosesOnOk) {
    NormalTipDialog* tip = NormalTipDialog::Show("Some_Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->name(), "NormalTipDialog");
    EXPECT_EQ(tip->m_GameMain.get(), GameMain::Instance);
    EXPECT_TRUE(tip->IsDialog());
    EXPECT_FALSE(tip->IsOpaque());
    EXPECT_EQ(tip->descriptionText->text, "Some_Tip") << "without a language table the key shows";
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations.front().animation, "dialog_enter");

    Press(tip, "Panel/btn_ok");
    EXPECT_EQ(Stack(), (Strings{"Map", "NormalTipDialog"})) << "a tap during the entry does nothing";
    EXPECT_EQ(animations.size(), 1u);

    EndAnimation();
    EXPECT_EQ(TakeLog(), Strings{"Map:TranslucentHide"});
    Press(tip, "Panel/btn_ok");
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations.front().animation, "dialog_exit");
    EXPECT_EQ(TakeLog(), Strings{"Map:TranslucentShow"});
    EndAnimation();
    EXPECT_EQ(Stack(), Strings{"Map"});
    EXPECT_EQ(mgr->GetLayer("NormalTipDialog"), nullptr) << "a template dialog leaves with its pop";
}

TEST_F(DialogTest, OnlyTheTopDialogOfTwoIsDismissed) {
    Show("D1");
    Show("D2");
    TakeLog();
    // Since the click rule would allow D1, the refusal below has to come from Dismiss itself
    // looking at the top of the stack.
    ASSERT_TRUE(D("D1")->CanClick()) << "the click rule lets the dialog directly under a translucent top act";
    int lines = int(eng::Log::Recent().size());

    D("D1")->Dismiss();
    EXPECT_EQ(Stack(), (Strings{"Map", "D1", "D2"}));
    EXPECT_TRUE(animations.empty()) << "nothing popped";
    // One new log line is expected, but the recent log stops growing at its capacity; when it is
    // already full the count stays as it was.
    EXPECT_EQ(int(eng::Log::Recent().size()), std::min<int>(lines + 1, int(eng::Log::Capacity)));
    EXPECT_TRUE(eng::Log::Contains("dialog D1: not the top layer"));

    D("D2")->Dismiss();
    EndAnimation();
    EXPECT_EQ(Stack(), (Strings{"Map", "D1"}));
    D("D1")->Dismiss();
    EndAnimation();
    EXPECT_EQ(Stack(), Strings{"Map"});
}

TEST_F(DialogTest, DismissDuringATransitionDoesNothing) {
    // PushLayer instead of Show leaves the entry unfinished. The one queued animation after
    // Dismiss is that entry, so no exit was started.
    mgr->PushLayer("D1");
    D("D1")->Dismiss();
    EXPECT_EQ(animations.size(), 1u);
    EndAnimation();
    EXPECT_EQ(Stack(), (Strings{"Map", "D1"}));
}

TEST_F(DialogTest, TheButtonLockStartsLockedAndIsReleasedByTheDialog) {
    Dialog* d = D("D1");
    EXPECT_FALSE(d->CanClickButton());
    d->ReleaseControl();
    EXPECT_TRUE(d->CanClickButton());
    d->GetControl();
    EXPECT_FALSE(d->CanClickButton());
}

TEST_F(DialogTest, MasksDarkenEverythingButTheReferenceRectangle) {
    Show("D1");
    Dialog* d = D("D1");
    eng::Canvas::UpdateRootLayouts();
    eng::GameObject* target = eng::GameObject::Create("Target", d->gameObject(), true);
    auto* rt = target->rectTransform();
    rt->sizeDelta = {100.4f, 50};
    rt->anchoredPosition = {10, 20};
    d->AddMaskAround(rt, {5, 5}, "");
    std::vector<eng::RectTransform*> bands;
    // The bands are told apart by child order alone: top, left, right, bottom. The table below
    // must keep the same order.
    for (auto& c : d->gameObject()->children())
        if (c->name == "submask") bands.push_back(c->rectTransform());
    ASSERT_EQ(bands.size(), 4u);
    // Parent 720 x 1280 around its pivot; the target spans x -40.2..60.2, y -5..45, plus 5.
    struct Band {
        float x, y, w, h;
    };
    // The bands meet without overlap: top and bottom take the full width of 720, while the sides
    // fill just the 60 units between y -10 and 50. The side widths 315 and 295 leave a hole 110
    // wide.
    const Band expected[] = {
        {-360, 50, 720, 590},    // top
        {-360, -10, 315, 60},    // left: up to round(-45.2) = -45
        {65, -10, 295, 60},      // right: from round(65.2) = 65
        {-360, -640, 720, 630},  // bottom
    };
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(bands[i]->anchoredPosition.x, expected[i].x);
        EXPECT_FLOAT_EQ(bands[i]->anchoredPosition.y, expected[i].y);
        EXPECT_FLOAT_EQ(bands[i]->sizeDelta.x, expected[i].w);
        EXPECT_FLOAT_EQ(bands[i]->sizeDelta.y, expected[i].h);
        EXPECT_EQ(bands[i]->gameObject()->GetComponent<eng::Image>()->color, Dialog::DEFAULT_MASK_COLOR);
    }
    // The colour text puts alpha first: 80 is 128 of 255, FF is full red, and green and blue are
    // 0.
    eng::RectTransform* red = d->AddMask(rt, {0, 0}, Dialog::MaskType::Top, "80FF0000");
    EXPECT_EQ(red->gameObject()->GetComponent<eng::Image>()->color, (eng::Color{1, 0, 0, 128.0f / 255.0f}));
}

}  // namespace
