#pragma once
#include "core/PackagedResource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vec2.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Button;
class Camera;
class Canvas;
class RectTransform;
class Sprite;
class Transform;
}  // namespace eng

// The UI tree toolbox: tag-bound buttons with their click animations, tree searches, setters and
// clean-ups, the scene switch behind a coloured mask, and a few layout formulas. Main thread only.
class SceneUtil {
public:
    static constexpr const char* TAG_NGUI_BUTTON = "Button";
    static constexpr const char* TAG_NGUI_BUTTON_ALIGNED = "ButtonAligned";
    static constexpr const char* TAG_NGUI_BUTTON_NO_ANIM = "ButtonNoAnim";
    static constexpr const char* SCENE_SWITCHER = "SceneSwitcher";
    /// The switcher template: a full-screen canvas with an image child "mask".
    static constexpr const char* SCENE_SWITCHER_TEMPLATE = "UIRes/Common/SceneSwitcher";
    static constexpr const char* CLICK_ANIMATION = "button_click";
    static constexpr const char* CLICK_ANIMATION_ALIGNED = "button_aligned_click";
    static constexpr const char* SCENE_EXIT_ANIMATION = "scene_exit";
    static constexpr const char* SCENE_ENTER_ANIMATION = "scene_enter";

    using OnClickDelegate = std::function<void(eng::GameObject* clicked)>;

    /// Debug: log how long each masked scene switch took.
    static inline bool DBG_SCENE_SWITCH_TIME = false;

    // ---- buttons ----

    /// The click animation file a tag chooses: "button_click", "button_aligned_click" or none.
    static std::string ClickAnimationOf(const std::string& tag);
    /// Binds a click on `go` (a Button is added when missing) to OnClick, after the click animation its
    /// tag chooses; a press while that animation runs is ignored. Null when `go` is null.
    static eng::Button* AttachNguiButton(eng::GameObject* go, OnClickDelegate OnClick, bool removeOldListeners = false);
    /// Binds every object of the tree, root included, whose tag contains "Button" (parents first).
    static void AttachNguiButtonsInViewTree(eng::Transform* root, const OnClickDelegate& OnClick, bool removeOldListeners = false);
    /// Binds every active object of the scene whose tag is exactly `tag`.
    static void AttachNguiButtonsByTag(const std::string& tag, const OnClickDelegate& OnClick, bool removeOldListeners = false);
    /// The same for "Button", "ButtonAligned" and "ButtonNoAnim", in this order.
    static void AttachNguiButtonsByTag(const OnClickDelegate& OnClick, bool removeOldListeners = false);
    /// Enables or disables the object's button, and its SpriteGroup's state with it.
    static void SetButtonEnabled(eng::GameObject* go, bool enabled);

    // ---- tree search: depth first, parents before children, first match wins ----

    static eng::GameObject* FindChild(eng::GameObject* root, const std::string& name);
    static eng::Transform* FindChildTransform(eng::Transform* root, const std::string& name);
    /// The found object's RectTransform, or null when it has a plain transform.
    static eng::RectTransform* FindChildRectTransform(eng::Transform* root, const std::string& name);
    /// Objects of the tree (root included) tagged exactly `tag`; with no root, the active ones of the scene.
    static std::vector<eng::GameObject*> FindObjectsWithTag(eng::GameObject* root, const std::string& tag);
    /// The root's T, else the first one in its children's trees (inactive ones too); null for no root.
    template <typename T>
    static T* GetComponentInViewTree(eng::GameObject* root) {
        return root ? root->GetComponentInChildren<T>(true) : nullptr;
    }
    /// The nearest canvas on an ancestor (the object itself not counted), or null.
    static eng::Canvas* FindRootCanvas(eng::Transform* tr);
    /// "/" and the names from the topmost ancestor down to the object: "/Canvas/Layers/Map".
    static std::string GetPathInScene(const eng::GameObject* go);
    static std::string GetPathInScene(const eng::Transform* tr);

    // ---- tree edits ----

    /// Editor-only objects never reach the packaged data: nothing to do.
    static void RemoveEditorOnlyObjects(eng::GameObject*) {}
    /// Destroys every child at the end of the frame, last first.
    static void RemoveChildren(eng::Transform* tr);
    /// Takes every child out of the tree now (last first); they are destroyed at the end of the frame.
    static void DestroyChildren(eng::GameObject* go);
    /// The same for the direct children tagged exactly `tag`.
    static void DestroyChildrenByTag(eng::GameObject* go, const std::string& tag);
    static void SetLayerInViewTree(eng::Transform* tr, int layer);
    /// Deactivates every child of `parent` but the one at `index`, which it returns (null when absent).
    static eng::GameObject* KeepOnlyChild(eng::GameObject* parent, int index);
    /// Drops one trailing "(Clone)" from the object's name.
    static void RemovePostfixCloneOfName(eng::GameObject* go);
    static std::string RemovePostfixClone(const std::string& name);
    /// A new object from the template under `canvas`, with size delta 0, anchored position 0 and scale 1.
    static eng::GameObject* AttachDialog(const PackagedResource& tpl, eng::Transform* canvas);
    /// Local position 0 and scale 1; with fillParent also size delta and anchored position 0.
    static void ResetTransformOnAttachToCanvas(eng::GameObject* go, bool fillParent);
    template <typename T>
    static bool IsComponentEnabled(eng::GameObject* go) {
        T* c = go ? go->GetComponent<T>() : nullptr;
        return c && c->enabled();
    }
    template <typename T>
    static void SetComponentEnabled(eng::GameObject* go, bool enabled) {
        if (T* c = go ? go->GetComponent<T>() : nullptr) c->SetEnabled(enabled);
    }

    // ---- setters (each does nothing when the object lacks the component) ----

    static void SetImage(eng::GameObject* go, const std::shared_ptr<eng::Sprite>& sprite);
    static void SetImage(eng::GameObject* go, const std::string& spritePath);
    static void SetImageMaterial(eng::GameObject* go, const std::string& material);
    static void SetUIPosition(eng::GameObject* go, float x, float y);
    /// The text; a TextSizeAdapter on the object fits its size again.
    static void SetText(eng::GameObject* go, const std::string& text);
    static void SetColor(eng::GameObject* go, eng::Color color);
    static void SetTitle(eng::GameObject* go, const std::string& title);
    /// The object's TagData (added on set; 0 or empty when absent on get).
    static void SetTagData(eng::GameObject* go, int data);
    static int GetTagData(eng::GameObject* go);
    static void SetTagObject(eng::GameObject* go, std::any obj);
    static std::any GetTagObject(eng::GameObject* go);
    /// Over the tree: every sprite and line renderer's colour and every particle system's start colour.
    static void ChangeColor(eng::Transform* tr, eng::Color color);

    // ---- scene switch ----

    static void GotoScene(const std::string& name);
    /// Switches scenes, behind the mask when its colour's alpha is above 0 ("scene_exit" on the switcher).
    static void GotoScene(const std::string& name, const std::string& fromName, int arg, std::any data);
    /// For the new scene to call once entered: plays "scene_enter" on the mask after a masked switch.
    static void HandleSceneEntered();
    static const std::string& sceneName() { return S().sceneName; }
    static const std::string& fromSceneName() { return S().fromSceneName; }
    static int sceneArg() { return S().sceneArg; }
    static const std::any& sceneData() { return S().sceneData; }
    static eng::Color sceneMaskColor() { return S().sSceneMaskColor; }
    static void SetSceneMaskColor(eng::Color c) { S().sSceneMaskColor = c; }
    static bool sceneMaskOn() { return S().sSceneMaskOn; }
    /// The switcher, found at the top of the scene or made from its template; null (logged) when missing.
    static eng::GameObject* FindOrMakeSceneSwitcher();

    // ---- layout ----

    /// 2 ^ lerp(log2(screen.x / design.x), log2(screen.y / design.y), match), match 0.5 unless given.
    static float CaculateCanvasScaleFactor(eng::Vec2 designSize, eng::Vec2 screenSize, std::optional<float> matchWidthOrHeight = std::nullopt);
    /// Scales a world background picture (a SpriteRenderer) to the screen's width plus a pixel each
    /// side, keeping its aspect, its top at the top of the camera's view.
    static void SetFullScreenBackground(eng::Transform* bg, eng::Camera* camera);

private:
    struct SceneState {
        std::string sceneName, fromSceneName;
        int sceneArg = 0;
        std::any sceneData;
        eng::Color sDefaultMaskColor{1, 1, 1, 1};
        eng::Color sSceneMaskColor{1, 1, 1, 1};
        bool sSceneMaskOn = false;
        double sSceneLoadTime = 0;
    };
    static SceneState& S();
    static bool ShowSceneMask(const char* animation, eng::Color color, bool deactivateAtEnd);
};
