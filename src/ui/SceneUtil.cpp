/*
 * Binds clicks to tagged objects, searches and edits object trees, sets component values and
 * switches scenes behind a coloured mask. A bound click runs its handler at once or, when the tag
 * names an animation, from that animation's end listener. GotoScene writes the scene's name,
 * argument and data into one shared state before it loads, so the new scene can read them through
 * the accessors. The new scene then calls HandleSceneEntered, which uses the mask flag and colour
 * left in that state to fade the mask out and resets them for the next switch.
 */
#include "ui/SceneUtil.h"

#include "core/ResourceManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "ui/KeyFrameAnimation.h"
#include "ui/SpriteGroup.h"
#include "ui/TagData.h"
#include "ui/TextHolder.h"
#include "ui/TextSizeAdapter.h"
#include "ui/UIAnimationManager.h"

#include <cmath>

// The one state shared by the scene-switch methods and the header's accessors, built on the first
// call.
SceneUtil::SceneState& SceneUtil::S() {
    static SceneState s;
    return s;
}

// ---- buttons ----

std::string SceneUtil::ClickAnimationOf(const std::string& tag) {
    // Whole tags are compared, so "ButtonNoAnim" falls through to the empty name, which
    // AttachNguiButton takes as "call the handler at once".
    if (tag == TAG_NGUI_BUTTON) return CLICK_ANIMATION;
    if (tag == TAG_NGUI_BUTTON_ALIGNED) return CLICK_ANIMATION_ALIGNED;
    return {};
}

// The tag is read here, once; changing it later does not change the animation of a button already
// bound. Without removeOldListeners the new listener joins the earlier ones, so binding an
// unanimated button twice runs its handler twice per click.
eng::Button* SceneUtil::AttachNguiButton(eng::GameObject* go, OnClickDelegate OnClick, bool removeOldListeners) {
    if (!go) return nullptr;
    std::string animation = ClickAnimationOf(go->tag);
    auto* button = go->GetComponent<eng::Button>();
    if (!button) button = go->AddComponent<eng::Button>();
    if (removeOldListeners) button->onClick.RemoveAllListeners();
    // The listener can outlive the object, so it holds a Ref and looks the object up at each click
    // instead of keeping a raw pointer.
    eng::Ref<eng::GameObject> target(go);
    button->onClick.AddListener([target, animation, OnClick] {
        eng::GameObject* g = target.get();
        if (!g || !OnClick) return;
        if (animation.empty()) {
            OnClick(g);
            return;
        }
        if (UIAnimationManager::IsAnimatingClick(g->transform())) return;
        auto anim = KeyFrameAnimation::Load(animation, g->transform());
        if (!anim) {
            OnClick(g);  // the loader logged why; the press still counts
            return;
        }
        anim->EndAsATransition();  // an endless (or absurdly long) click animation would swallow the click
        anim->isClickAnimation = true;
        // The handler runs here, when the animation ends, not at the press. The object is looked
        // up again because it may have been destroyed in between.
        anim->endListener = [target, OnClick](UIAnimation*) {
            // A throwing handler must not stop the animation from ending, or it would click every frame.
            if (eng::GameObject* t = target.get()) eng::Engine::Get().Guard("button click " + t->name, [&] { OnClick(t); });
        };
        UIAnimationManager::StartAnimation(anim);
    });
    return button;
}

void SceneUtil::AttachNguiButtonsInViewTree(eng::Transform* root, const OnClickDelegate& OnClick, bool removeOldListeners) {
    if (!root) return;
    eng::GameObject* g = root->gameObject();
    // A substring test, wider than ClickAnimationOf: a tag such as "MyButton" is bound too, but
    // gets no click animation.
    if (g->tag.find(TAG_NGUI_BUTTON) != std::string::npos) AttachNguiButton(g, OnClick, removeOldListeners);
    for (int i = 0; i < root->childCount(); i++) AttachNguiButtonsInViewTree(root->GetChild(i), OnClick, removeOldListeners);
}

void SceneUtil::AttachNguiButtonsByTag(const std::string& tag, const OnClickDelegate& OnClick, bool removeOldListeners) {
    for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag(tag)) AttachNguiButton(g, OnClick, removeOldListeners);
}

void SceneUtil::AttachNguiButtonsByTag(const OnClickDelegate& OnClick, bool removeOldListeners) {
    // The three tags are matched exactly and an object carries one tag, so a single call does not
    // bind the same object twice.
    for (const char* tag : {TAG_NGUI_BUTTON, TAG_NGUI_BUTTON_ALIGNED, TAG_NGUI_BUTTON_NO_ANIM})
        AttachNguiButtonsByTag(tag, OnClick, removeOldListeners);
}

void SceneUtil::SetButtonEnabled(eng::GameObject* go, bool enabled) {
    auto* button = go ? go->GetComponent<eng::Button>() : nullptr;
    // When the button is already in the wanted state nothing happens, and the SpriteGroup is not
    // touched either.
    if (!button || button->enabled() == enabled) return;
    button->SetEnabled(enabled);
    if (auto* group = go->GetComponent<SpriteGroup>()) group->SetStateEnabled(enabled);
}

// ---- tree search ----

eng::GameObject* SceneUtil::FindChild(eng::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    // Each child's whole subtree is searched before the next sibling. With children A and X, where
    // A also holds an X, the X inside A is returned although the other lies higher.
    for (auto& child : root->children())
        if (eng::GameObject* found = FindChild(child.get(), name)) return found;
    return nullptr;
}

eng::Transform* SceneUtil::FindChildTransform(eng::Transform* root, const std::string& name) {
    eng::GameObject* g = FindChild(root ? root->gameObject() : nullptr, name);
    return g ? g->transform() : nullptr;
}

eng::RectTransform* SceneUtil::FindChildRectTransform(eng::Transform* root, const std::string& name) {
    eng::GameObject* g = FindChild(root ? root->gameObject() : nullptr, name);
    return g ? g->rectTransform() : nullptr;
}

std::vector<eng::GameObject*> SceneUtil::FindObjectsWithTag(eng::GameObject* root, const std::string& tag) {
    // The two cases differ on inactive objects: the scene-wide search leaves them out, while the
    // walk below a root never looks at the active state and includes them.
    if (!root) return eng::GameObject::FindGameObjectsWithTag(tag);
    std::vector<eng::GameObject*> out;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
        if (g->tag == tag) out.push_back(g);
        for (auto& child : g->children()) walk(child.get());
    };
    walk(root);
    return out;
}

eng::Canvas* SceneUtil::FindRootCanvas(eng::Transform* tr) {
    // Starts at the parent, so a canvas on the object itself is passed over.
    for (eng::Transform* p = tr ? tr->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<eng::Canvas>()) return c;
    return nullptr;
}

std::string SceneUtil::GetPathInScene(const eng::GameObject* go) {
    if (!go) return {};
    std::string path = "/";
    path += go->Path();
    return path;
}

std::string SceneUtil::GetPathInScene(const eng::Transform* tr) { return GetPathInScene(tr ? tr->gameObject() : nullptr); }

// ---- tree edits ----

void SceneUtil::RemoveChildren(eng::Transform* tr) {
    if (!tr) return;
    // The children stay attached and counted until the frame ends. Code that refills or counts the
    // parent in the same frame needs DestroyChildren instead.
    for (int i = tr->childCount(); i-- > 0;) eng::GameObject::Destroy(tr->GetChild(i)->gameObject());
}

namespace {
// Destruction is always deferred; taking the child out of the tree makes it gone for the caller now.
void DetachAndDestroy(eng::GameObject* child) {
    // Deactivated before it is detached; otherwise it would stand as an active object at the top
    // of the scene until it is destroyed.
    child->SetActive(false);
    child->SetParent(nullptr, false);
    eng::GameObject::Destroy(child);
}
}  // namespace

void SceneUtil::DestroyChildren(eng::GameObject* go) {
    if (!go) return;
    // Runs backwards because each step shortens the child list. Going forwards over three
    // children, removing index 0 would move the second one there and index 1 would skip it.
    for (int i = go->childCount(); i-- > 0;) DetachAndDestroy(go->GetChild(i));
}

void SceneUtil::DestroyChildrenByTag(eng::GameObject* go, const std::string& tag) {
    if (!go) return;
    // Backwards for the same reason: removing a match shifts only the children already checked.
    for (int i = go->childCount(); i-- > 0;)
        if (eng::GameObject* child = go->GetChild(i); child->tag == tag) DetachAndDestroy(child);
}

void SceneUtil::SetLayerInViewTree(eng::Transform* tr, int layer) {
    if (!tr) return;
    tr->gameObject()->layer = layer;
    for (int i = 0; i < tr->childCount(); i++) SetLayerInViewTree(tr->GetChild(i), layer);
}

std::string SceneUtil::RemovePostfixClone(const std::string& name) {
    static const std::string suffix = "(Clone)";
    // The length is tested first, since the unsigned subtraction would wrap round for a name
    // shorter than the suffix. "Map(Clone)" gives "Map", and "Map(Clone)(Clone)" gives
    // "Map(Clone)".
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name.substr(0, name.size() - suffix.size());
    return name;
}

void SceneUtil::RemovePostfixCloneOfName(eng::GameObject* go) {
    if (go) go->name = RemovePostfixClone(go->name);
}

eng::GameObject* SceneUtil::AttachDialog(const PackagedResource& tpl, eng::Transform* canvas) {
    eng::GameObject* g = tpl.Instantiate(canvas ? canvas->gameObject() : nullptr);
    if (!g) return nullptr;
    if (auto* rt = g->rectTransform()) {
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
    }
    // Read after the anchored position is set, so x and y keep what that produced and only the
    // depth is cleared.
    eng::Vec3 p = g->transform()->localPosition();
    g->transform()->SetLocalPosition({p.x, p.y, 0});
    g->transform()->SetLocalScale({1, 1, 1});
    return g;
}

void SceneUtil::ResetTransformOnAttachToCanvas(eng::GameObject* go, bool fillParent) {
    if (!go) return;
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    // Comes after the local position is zeroed, so for a filling rectangle the anchored position
    // has the last word on where it sits.
    if (auto* rt = go->rectTransform(); rt && fillParent) {
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
    }
}

// ---- setters ----

void SceneUtil::SetImage(eng::GameObject* go, const std::shared_ptr<eng::Sprite>& sprite) {
    // Only the sprite's path is passed on; a null sprite becomes an empty path.
    SetImage(go, sprite ? sprite->path() : std::string());
}

void SceneUtil::SetImage(eng::GameObject* go, const std::string& spritePath) {
    if (auto* image = go ? go->GetComponent<eng::Image>() : nullptr) image->SetSprite(spritePath);
}

void SceneUtil::SetImageMaterial(eng::GameObject* go, const std::string& material) {
    if (auto* image = go ? go->GetComponent<eng::Image>() : nullptr) image->material = material;
}

void SceneUtil::SetUIPosition(eng::GameObject* go, float x, float y) {
    if (auto* rt = go ? go->rectTransform() : nullptr) rt->anchoredPosition = {x, y};
}

void SceneUtil::SetText(eng::GameObject* go, const std::string& text) {
    auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
    if (!t) return;
    t->SetText(text);
    // Has to follow SetText, so that the size is fitted to the new text and not the old one.
    if (auto* adapter = go->GetComponent<TextSizeAdapter>()) adapter->UpdateTextSize();
}

void SceneUtil::SetColor(eng::GameObject* go, eng::Color color) {
    // Colours a Text component only; an Image on the same object keeps its colour. ChangeColor
    // handles renderers and particles.
    if (auto* t = go ? go->GetComponent<eng::Text>() : nullptr) t->color = color;
}

void SceneUtil::SetTitle(eng::GameObject* go, const std::string& title) {
    if (auto* holder = go ? go->GetComponent<TextHolder>() : nullptr) holder->SetText(title);
}

void SceneUtil::SetTagData(eng::GameObject* go, int data) {
    if (!go) return;
    // The number and the object of SetTagObject share one TagData, so setting either leaves the
    // other as it was.
    auto* tag = go->GetComponent<TagData>();
    if (!tag) tag = go->AddComponent<TagData>();
    tag->data = data;
}

int SceneUtil::GetTagData(eng::GameObject* go) {
    auto* tag = go ? go->GetComponent<TagData>() : nullptr;
    // A result of 0 can mean a stored 0 or no TagData at all.
    return tag ? tag->data : 0;
}

void SceneUtil::SetTagObject(eng::GameObject* go, std::any obj) {
    if (!go) return;
    auto* tag = go->GetComponent<TagData>();
    if (!tag) tag = go->AddComponent<TagData>();
    tag->obj = std::move(obj);
}

std::any SceneUtil::GetTagObject(eng::GameObject* go) {
    auto* tag = go ? go->GetComponent<TagData>() : nullptr;
    // Returns a copy of the std::any, so assigning to the result does not change what is stored.
    return tag ? tag->obj : std::any();
}

void SceneUtil::ChangeColor(eng::Transform* tr, eng::Color color) {
    if (!tr) return;
    eng::GameObject* g = tr->gameObject();
    // The true argument takes in inactive children, so parts shown later already have the colour.
    // Alpha is overwritten along with the rest.
    for (auto* r : g->GetComponentsInChildren<eng::SpriteRenderer>(true)) r->color = color;
    for (auto* r : g->GetComponentsInChildren<eng::LineRenderer>(true)) r->SetColor(color);
    for (auto* p : g->GetComponentsInChildren<eng::ParticleSystem>(true)) p->startColor = color;
}

// ---- scene switch ----

eng::GameObject* SceneUtil::FindOrMakeSceneSwitcher() {
    const std::string name = std::string(SCENE_SWITCHER) + "(Clone)";
    // Reuses a switcher already at the top of the scene, but not one waiting to be destroyed,
    // which would vanish under the mask.
    for (eng::GameObject* root : eng::Engine::Get().Roots())
        if (root->name == name && !root->pendingDestroy()) return root;
    // A template that is not found throws and one of the wrong kind comes back null. Both are
    // logged and end in null, so the scene switch goes on without a mask.
    try {
        if (auto tpl = ResourceManager::LoadPrefab(SCENE_SWITCHER_TEMPLATE, true)) return tpl->Instantiate(nullptr);
        eng::Log::Error("{} is not a template: scene switch without a mask", SCENE_SWITCHER_TEMPLATE);
    } catch (const ResourceManager::NotFoundError& e) {
        eng::Log::Error("{}: scene switch without a mask", e.what());
    }
    return nullptr;
}

// False only when there is no switcher. A missing "mask" child or a missing animation still counts
// as shown.
bool SceneUtil::ShowSceneMask(const char* animation, eng::Color color, bool deactivateAtEnd) {
    eng::GameObject* sw = FindOrMakeSceneSwitcher();
    if (!sw) return false;
    sw->SetActive(true);
    if (eng::GameObject* mask = FindChild(sw, "mask"))
        if (auto* image = mask->GetComponent<eng::Image>()) image->color = color;
    auto anim = UIAnimationManager::StartAnimation(animation, sw->transform());
    if (!deactivateAtEnd) return true;
    // The animation may end after the switcher is gone, so the end step goes through a Ref.
    eng::Ref<eng::GameObject> ref(sw);
    auto done = [ref] {
        if (eng::GameObject* g = ref.get()) g->SetActive(false);
        S().sSceneMaskOn = false;
    };
    if (!anim) done();  // without its animation the mask would cover the new scene for good
    else anim->endListener = [done](UIAnimation*) { done(); };
    return true;
}

// Records the active scene as the origin, and clears the argument and data of the previous switch.
void SceneUtil::GotoScene(const std::string& name) { GotoScene(name, eng::SceneManager::ActiveSceneName(), 0, {}); }

void SceneUtil::GotoScene(const std::string& name, const std::string& fromName, int arg, std::any data) {
    auto& s = S();
    s.sceneName = name;
    s.fromSceneName = fromName;
    s.sceneArg = arg;
    s.sceneData = std::move(data);
    // Cleared first, so that a transparent colour or a missing switcher leaves it false and
    // HandleSceneEntered plays no entry animation.
    s.sSceneMaskOn = false;
    // The exit animation is started without deactivating at its end, so the mask is not hidden
    // when it finishes.
    if (s.sSceneMaskColor.a > 0 && ShowSceneMask(SCENE_EXIT_ANIMATION, s.sSceneMaskColor, false)) s.sSceneMaskOn = true;
    // Taken after the mask is set up, so the logged time leaves that work out.
    s.sSceneLoadTime = eng::Time::realtimeSinceStartup;
    eng::SceneManager::LoadScene(name);
}

void SceneUtil::HandleSceneEntered() {
    auto& s = S();
    if (!s.sSceneMaskOn) {
        // A colour chosen with SetSceneMaskColor lasts for one switch, even when that switch
        // showed no mask.
        s.sSceneMaskColor = s.sDefaultMaskColor;
        return;
    }
    // Cleared before the fade starts, so a second call for the same scene takes the branch above
    // and does not replay it.
    s.sSceneMaskOn = false;
    if (DBG_SCENE_SWITCH_TIME)
        eng::Log::Info("Load Scene: {} time={}", s.sceneName, std::lround((eng::Time::realtimeSinceStartup - s.sSceneLoadTime) * 1000));
    // The mask fades out in the switch's colour; the next switch starts from the default again.
    eng::Color color = s.sSceneMaskColor;
    s.sSceneMaskColor = s.sDefaultMaskColor;
    ShowSceneMask(SCENE_ENTER_ANIMATION, color, true);
}

// ---- layout ----

float SceneUtil::CaculateCanvasScaleFactor(eng::Vec2 designSize, eng::Vec2 screenSize, std::optional<float> matchWidthOrHeight) {
    // The logarithms below need positive ratios; a size of zero or less gives the neutral factor
    // 1.
    if (designSize.x <= 0 || designSize.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    float m = matchWidthOrHeight.value_or(0.5f);
    float lw = std::log2(screenSize.x / designSize.x);
    float lh = std::log2(screenSize.y / designSize.y);
    // Blending the logarithms makes doubling and halving cancel out. Design 1000 by 500 on a 2000
    // by 500 screen has logs 1 and 0: match 0 gives 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(lw + (lh - lw) * m);
}

void SceneUtil::SetFullScreenBackground(eng::Transform* bg, eng::Camera* camera) {
    if (!bg || !camera) return;
    auto* sr = bg->gameObject()->GetComponent<eng::SpriteRenderer>();
    auto sprite = sr ? sr->spriteAsset() : nullptr;
    eng::Vec2 drawn = sr ? sr->drawSize() : eng::Vec2{};
    // Sizes are checked because the sprite's width and both drawn sides are divisors below.
    if (!sprite || sprite->size().x <= 0 || drawn.x <= 0 || drawn.y <= 0) {
        eng::Log::Warn("SetFullScreenBackground: {} shows no picture", GetPathInScene(bg));
        return;
    }
    float o = camera->orthographicSize;
    // The view is 2 * o units high, so 2 * o / height is one pixel in world units. With o 5 and a
    // 1000 by 500 screen, e is 0.02 * 1002 = 20.04.
    float e = 2 * o / eng::Screen::height() * (eng::Screen::width() + 2);
    float f = sprite->size().y / sprite->size().x * e;
    eng::Vec3 p = bg->localPosition();
    // Lines up the top edges of a picture pivoted at its middle: with o 5 and f 12, y is -1 and
    // the picture spans -7 to 5, so the excess hangs off the bottom.
    bg->SetLocalPosition({0, (2 * o - f) / 2, p.z});
    // The picture's drawn size becomes e by f world units, whatever its natural size.
    bg->SetLocalScale({e / drawn.x, f / drawn.y, 1});
}

eng::GameObject* SceneUtil::KeepOnlyChild(eng::GameObject* parent, int index) {
    if (!parent) return nullptr;
    eng::GameObject* kept = nullptr;
    for (int i = 0; i < parent->childCount(); i++) {
        eng::GameObject* child = parent->GetChild(i);
        // The kept child is not activated, so one that was inactive stays hidden until the caller
        // shows it. An index out of range deactivates all the children and returns null.
        if (i == index) kept = child;
        else child->SetActive(false);
    }
    return kept;
}
