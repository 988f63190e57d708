#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/Message.h"

#include <string>

class LayerManager;
namespace eng {
class GameObject;
}

// Base of every screen and dialog of the layer stack. A layer is known by its object name; the
// manager (the app root) shows, hides, orders and notifies it.
class LayerMain : public eng::Behaviour {
public:
    /// The app root; set in the scene, or by whoever adds the layer from a template.
    eng::Ref<LayerManager> m_GameMain;
    /// Own enter, exit and looping animations (key-frame animation files); empty uses the manager's defaults.
    std::string m_EnterAnimation;
    std::string m_ExitAnimation;
    /// Chained after the enter animation.
    std::string m_NormalAnimation;
    /// When popped, the layer leaves the registry and its object is destroyed.
    bool m_DestroyOnClose = false;
    /// The manager insets this layer above the ad banner.
    bool m_BannerLayoutEnable = false;
    /// When not 0 the layer moves itself instead: its local y becomes this while a banner shows.
    int m_OffsetYOnBanner = 0;

    /// The sorting order last applied to the layer.
    int sortingOrder = 0;
    bool sourceDataChanged = false;
    bool canEscape = false;

    // Lifecycle notices from the manager, in slot order. Each base does what its comment says.

    /// Creation hook: binds every object of its tree whose tag contains "Button" to OnClick and clears
    /// canEscape; a layer without a name does nothing. Subclasses call it first.
    void Awake() override;
    /// It became the current layer by a push, or by the pop of an opaque layer above it. Base: nothing.
    virtual void OnShow() {}
    /// A translucent layer directly above it was popped. Base: nothing.
    virtual void OnTranslucentShow() {}
    /// Its entry ended. Base: nothing.
    virtual void OnEnterAnimationEnd() {}
    /// Its exit begins. Base: nothing.
    virtual void OnExitAnimationStart() {}
    /// It was popped, or covered by an opaque layer whose entry ended. Base: nothing.
    virtual void OnHide() {}
    /// A translucent layer finished entering directly above it. Base: nothing.
    virtual void OnTranslucentHide() {}
    /// The app came back after `pauseDuration` seconds. Base: nothing.
    virtual void OnAppResume(float pauseDuration) { (void)pauseDuration; }
    /// The app paused. Base: nothing.
    virtual void OnAppPause() {}
    /// Whether it takes clicks now: the manager's rule; false without an app root.
    virtual bool CanClick();
    /// A bound button was clicked. Base: plays the sound "button".
    virtual void OnClick(eng::GameObject* clicked);
    /// Offered a message; true when taken. Base: declines.
    virtual bool HandleMessage(const Message& msg);
    /// Opaque layers hide the layers below once they have entered. Base: true.
    virtual bool IsOpaque() { return true; }
    /// Dialogs use the manager's dialog animations. Base: false.
    virtual bool IsDialog() { return false; }
    /// Base: pops the top layer with animation.
    virtual void OnBackPressed();
    /// The banner height changed (layer units, 0 = none); true when the layer placed itself.
    /// Base: with m_OffsetYOnBanner set, moves to that y while a banner shows (0 without) and returns true.
    virtual bool OnBannerChange(int bannerHeight);

    /// Forwarded to the app root's manager, animated and without a message; null without an app root.
    LayerMain* PushLayer(const std::string& name);
    LayerMain* PopLayer();
    LayerMain* PopToLayer(const std::string& name);
    bool IsAppPausing() const;
    /// Whether the layer's object is active.
    bool IsVisible() const;

    void Serialize(eng::FieldVisitor& v) override;

protected:
    /// The manager of m_GameMain, or null.
    LayerManager* manager() const;
};
