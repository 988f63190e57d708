/*
 * Slides a map button sideways by a distance worked out once from its width, the canvas and the
 * camera. Start computes that distance and, after kRecordSeconds, records the place each Hide
 * begins from. Hide and Show move by the same Distance in opposite directions, and isHide keeps
 * either from running twice in a row.
 */
#include "screens/MapButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/tween/Tween.h"

#include <vector>

BUBBLES_COMPONENT(MapButton);

namespace {
constexpr const char* kTweenName = "MapButtonSlide";
}

void MapButton::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("m_Orientation", m_Orientation);
    v.Field("offset", offset);
}

void MapButton::Start() {
    std::vector<eng::GameObject*> cameras = eng::GameObject::FindGameObjectsWithTag("MainCamera");
    std::vector<eng::GameObject*> canvases = eng::GameObject::FindGameObjectsWithTag("MainCanvas");
    eng::Camera* camera = cameras.empty() ? nullptr : cameras.front()->GetComponent<eng::Camera>();
    eng::Canvas* canvas = canvases.empty() ? nullptr : canvases.front()->GetComponent<eng::Canvas>();
    const float size = camera ? camera->orthographicSize : kDefaultOrthographicSize;
    const eng::RectTransform* own = gameObject()->rectTransform();
    const float width = own ? own->rect().width : 0;
    const float canvasHeight = canvas && canvas->rectTransform() ? canvas->rectTransform()->rect().height : 0;
    // Canvas units per camera unit: a canvas 1920 high with size 9.6 gives 960 / 9.6 = 100, so a
    // button 180 wide moves (180 + 20) / 100 = 2 units.
    const float unitsPerWorld = canvasHeight > 0 ? canvasHeight * 0.5f / size : 1;
    mMoveDist = (width + 20) / unitsPerWorld;
    // An overlay canvas's world is its own units, not the camera's: camera units are scaled back to it.
    if (canvas && canvas->effectiveRenderMode() == eng::RenderMode::ScreenSpaceOverlay && canvas->rectTransform())
        worldPerUnit_ = unitsPerWorld * canvas->rectTransform()->lossyScale().y;
    Invoke([this] { mStartPosition = transform()->position(); }, kRecordSeconds);
}

float MapButton::Distance() const {
    // Right buttons leave towards positive x, left ones towards negative x: with mMoveDist 2 and
    // offset 0.5 that is 2 or -2.5 before scaling.
    return (m_Orientation == OrientationType::Right ? mMoveDist : -mMoveDist - offset) * worldPerUnit_;
}

void MapButton::Hide() {
    if (isHide) return;
    eng::Tween::Stop(gameObject(), kTweenName);
    transform()->SetPosition(mStartPosition);
    eng::Vec3 to = mStartPosition;
    to.x += Distance();
    eng::Tween::MoveTo(gameObject(), to, {.name = kTweenName, .speed = kSpeed * worldPerUnit_, .ease = eng::Ease::Linear});
    isHide = true;
}

void MapButton::Show() {
    // While a tween runs on the object, Show does nothing and isHide stays true: the target is
    // measured from the current position and would be wrong in mid-slide.
    if (eng::Tween::IsTweening(gameObject()) || !isHide) return;
    eng::Vec3 to = transform()->position();
    to.x -= Distance();
    eng::Tween::MoveTo(gameObject(), to, {.name = kTweenName, .speed = kSpeed * worldPerUnit_, .ease = eng::Ease::Linear});
    isHide = false;
}
