/*
 * Each frame Update clamps the scroll position to limitValue, renumbers the map pieces once the
 * view has moved far enough and tells the hub when a fling starts or ends; LateUpdate clamps
 * again. The content height follows from the level count and limitValue from the grade. The limit
 * is a fraction of that height, so the height has to be applied first, and GoToLevel comes last
 * because its target is cut to limitValue. Positions are normalized, with 0 at the bottom.
 */
#include "screens/MapScrollRectController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "screens/MapLayer.h"
#include "screens/MapPart.h"
#include "screens/MapPartLevel.h"
#include "screens/MapStartPart.h"
#include "screens/ScreenServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

BUBBLES_COMPONENT(MapScrollRectController);

namespace {
constexpr int kPerPart = MapPart::MAP_PART_LEVELS_COUNT;
constexpr float kPartHeight = MapPart::MAP_PART_HEIGHT;
constexpr const char* kTweenName = "GoToLevel";

// Node number n (1-based, n >= 6) lies in piece (n - 6) div 21 at index (n - 6) mod 21.
int PartOf(int number) { return (number - 6) / kPerPart; }
// Numbers below 6 belong to the start piece and must not come here, since 5 would give index -1.
// Number 26 is index 20 of piece 0, and 27 is index 0 of piece 1.
int IndexOf(int number) { return (number - 6) % kPerPart; }
}  // namespace

void MapScrollRectController::Serialize(eng::FieldVisitor& v) {
    Behaviour::Serialize(v);
    v.Field("m_ShowButtonsVelocity", m_ShowButtonsVelocity);
    v.Field("m_PartCount", m_PartCount);
    v.Field("m_MapPartPrefab", m_MapPartPrefab);
    v.Field("m_Content", m_Content);
    v.Field("m_MapLayer", m_MapLayer);
    v.Field("imageOffset", imageOffset);
}

float MapScrollRectController::ScreenHeightUnits() { return eng::Screen::height() / eng::Screen::width() * kMapWidth; }

void MapScrollRectController::Awake() {
    scroll_ = gameObject()->GetComponent<eng::ScrollRect>();
    if (!scroll_) eng::Log::Warn("{}: no scroll view", gameObject()->Path());
    eng::RectTransform* view = scroll_ ? scroll_->viewRect() : gameObject()->rectTransform();
    mViewPortHeight = view ? view->rect().height : ScreenHeightUnits();
}

float MapScrollRectController::ContentHeight() const {
    eng::RectTransform* rt = m_Content ? m_Content->rectTransform() : nullptr;
    return rt ? rt->rect().height : 0;
}

float MapScrollRectController::VerticalPosition() const { return scroll_ ? scroll_->verticalNormalizedPosition() : 0; }

int MapScrollRectController::PartLimit() const {
    const int total = ScreenServices::TotalLevelsCount();
    if (total < 6) return -1;
    // With 100 levels the last node lies in piece (100 - 6) / 21 = 4, so pieces 0 to 4 are allowed
    // unless m_PartCount is lower.
    return std::min(m_PartCount, PartOf(total));
}

std::vector<MapPart*> MapScrollRectController::Parts() const {
    return m_Content ? m_Content->GetComponentsInChildren<MapPart>(false) : std::vector<MapPart*>{};
}

bool MapScrollRectController::FixPos() {
    if (!scroll_ || scroll_->verticalNormalizedPosition() <= limitValue) return false;
    scroll_->SetVerticalNormalizedPosition(limitValue);
    return true;
}

void MapScrollRectController::LateUpdate() {
    // Dropping the speed keeps the fling from pushing against the limit again in the next frame.
    if (FixPos()) scroll_->velocity.y = 0;
}

void MapScrollRectController::Update() {
    if (!scroll_) return;
    FixPos();
    const float pos = scroll_->verticalNormalizedPosition();
    // Compared with the last handled position, not the last frame's, so slow movement adds up
    // until it counts. The start value -1 lets the first frame at the bottom pass.
    if (std::fabs(pos - mLastPosition) > 0.01f) {
        mLastPosition = pos;
        ManageMapPart();
    }
    const float vy = scroll_->velocity.y;
    MapLayer* hub = m_MapLayer.get();
    // isScrolling makes the hub calls fire once per change. The buttons return only when the map
    // is slow and no finger is down.
    if (std::fabs(vy) < m_ShowButtonsVelocity && eng::Input::touchCount() == 0 && isScrolling) {
        isScrolling = false;
        if (hub) hub->ShowMapButton();
    } else if (std::fabs(vy) > m_ShowButtonsVelocity && !isScrolling) {
        isScrolling = true;
        if (hub) hub->HideMapButton();
    }
    if (pos <= 0 || pos >= 1) scroll_->velocity.y = vy > 0 ? m_ShowButtonsVelocity : -m_ShowButtonsVelocity;
}

void MapScrollRectController::ManageMapPart() {
    const float contentHeight = ContentHeight();
    // A content no taller than the view holds the start piece alone.
    if (contentHeight <= mViewPortHeight || PartLimit() < 0) return;
    // Height of the view's centre above the content's bottom: view 1920, content 10000 and
    // position 0.5 give 960 + 0.5 * 8080 = 5000. Positions below 0 count as 0.
    const float c = mViewPortHeight * 0.5f + std::max(0.0f, mLastPosition) * (contentHeight - mViewPortHeight);
    const int k = c <= MapStartPart::MAP_PART_HEIGHT ? 0 : int((c - MapStartPart::MAP_PART_HEIGHT) / kPartHeight);
    if (k == mLastPartId) return;
    std::vector<MapPart*> collected = Parts();
    const size_t atStart = collected.size();
    if (k == 0) {
        for (int j : {0, 1, 2}) AddMapPart(j, k, collected, atStart);
    } else {
        for (int j : {k - 1, k, k + 1}) AddMapPart(j, k, collected, atStart);
    }
    // Stored even when a piece could not be placed, so a failed one is tried again only after the
    // centre piece changes.
    mLastPartId = k;
}

// A piece more than one step from the centre is free for reuse: with centre 5, pieces 4 to 6 stay
// and piece 3 may be moved.
MapPart* MapScrollRectController::GetMapPart(int k, const std::vector<MapPart*>& collected) const {
    for (MapPart* p : collected)
        if (std::abs(p->partId() - k) > 1) return p;
    return nullptr;
}

void MapScrollRectController::AddMapPart(int j, int k, std::vector<MapPart*>& collected, size_t collectedAtStart) {
    if (j < 0 || j > PartLimit()) return;
    for (MapPart* p : collected)
        if (p->partId() == j) return;
    MapPart* part = nullptr;
    // While fewer than three pieces existed at the start of the pass, missing ones are made from
    // the template. After that, existing pieces are moved instead of creating more.
    if (collectedAtStart < 3) {
        eng::GameObject* made = m_Content ? eng::SceneLoader::Instantiate(m_MapPartPrefab, m_Content.get()) : nullptr;
        part = made ? made->GetComponent<MapPart>() : nullptr;
        if (!part) {
            eng::Log::Warn("map: no piece from template \"{}\"", m_MapPartPrefab);
            return;
        }
    } else {
        part = GetMapPart(k, collected);
        if (!part) return;
    }
    if (eng::RectTransform* rt = part->gameObject()->rectTransform()) {
        eng::Vec2 p = rt->anchoredPosition;
        rt->anchoredPosition = {p.x, MapStartPart::MAP_PART_HEIGHT + kPartHeight * j + offset};
    }
    part->SetPartId(j);
}

// The pieces repeat, so the first one stands for all: y is the place inside a piece, and the
// caller adds the height of the piece itself. The table value with h = 0 is the fallback while no
// piece exists. `number` must be at least 6.
void MapScrollRectController::NodePlace(int number, int& part, float& y, float& h) const {
    part = PartOf(number);
    const int index = IndexOf(number);
    y = MapPart::MAP_PART_LEVEL_POSITION[size_t(index)];
    h = 0;
    std::vector<MapPart*> parts = Parts();
    if (parts.empty()) return;
    std::vector<MapPartLevel*> nodes = parts.front()->gameObject()->GetComponentsInChildren<MapPartLevel>(true);
    if (index >= int(nodes.size())) return;
    if (eng::RectTransform* rt = nodes[size_t(index)]->gameObject()->rectTransform()) {
        y = rt->anchoredPosition.y;
        h = rt->rect().height;
    }
}

// For 100 levels the last node has index 10 in piece 4, so the height is nodeHeights[10] + 4 piece
// heights + 1265 + 600. Fewer than six levels give 1865.
float MapScrollRectController::ContentHeightFor(int levelCount, const std::vector<float>& nodeHeights) {
    if (levelCount < 6 || nodeHeights.size() < size_t(kPerPart)) return kFirstPartBottom + kTopMargin;
    return nodeHeights[size_t(IndexOf(levelCount))] + kPartHeight * PartOf(levelCount) + kFirstPartBottom + kTopMargin;
}

void MapScrollRectController::SetContentHeight() {
    Invoke([this] { ApplyContentHeight(); }, 0.0, "contentHeight");
}

void MapScrollRectController::ApplyContentHeight() {
    std::vector<float> heights;
    for (int n = 6; n < 6 + kPerPart; n++) {
        int part = 0;
        float y = 0, h = 0;
        NodePlace(n, part, y, h);
        heights.push_back(y);
    }
    const float height = ContentHeightFor(ScreenServices::TotalLevelsCount(), heights);
    mContentHeight = height;
    if (eng::RectTransform* rt = m_Content ? m_Content->rectTransform() : nullptr) rt->SetSizeWithCurrentAnchors(false, height);
}

void MapScrollRectController::SetLimitValue(int grade) {
    Invoke([this, grade] { ApplyLimitValue(grade); }, 0.0, "limitValue");
}

void MapScrollRectController::ApplyLimitValue(int grade) {
    int m = 30 * std::max(grade, 0) + 30;
    // The last grade reaches the last level, also when the level count is no multiple of 30.
    const int total = ScreenServices::TotalLevelsCount();
    // With 100 levels, grade 1 stops at 60, while grade 2 meets 3 >= 3 and is raised from 90 to
    // 100.
    if (grade + 1 >= total / 30) m = std::max(m, total);
    const float screen = ScreenHeightUnits();
    const float span = ContentHeight() - screen;
    int q = 0;
    float y = 0, h = 0;
    // The limit is measured from the third node past m, whereas the end picture below stands at
    // node m itself.
    NodePlace(m + 3, q, y, h);
    limitValue = span > 0 ? (kPartHeight * q + kFirstPartBottom + y - 415 - (screen - 400) + h * 0.5f) / span : 1;
    if (!(limitValue > 0)) limitValue = span > 0 ? 0 : 1;
    MapLayer* hub = m_MapLayer.get();
    if (eng::RectTransform* end = hub && hub->endImage ? hub->endImage->rectTransform() : nullptr) {
        int q2 = 0;
        float y2 = 0, h2 = 0;
        NodePlace(m, q2, y2, h2);
        end->anchoredPosition = {end->anchoredPosition.x, kPartHeight * q2 + kFirstPartBottom + y2};
    }
}

float MapScrollRectController::GetEndPosY(int grade) const {
    return imageOffset + ContentHeight() * (limitValue - 1) - 220.0f * grade;
}

// Takes a 0-based id, not a node number: id 26 is number 27, so (26 - 5) / 21 = 1 with index 0.
// Half the view is subtracted to bring the node to the middle. The inner max keeps the upper bound
// from falling below 0, which std::clamp does not allow.
float MapScrollRectController::GoToTarget(int levelId, float contentHeight, float viewportHeight, float limit) {
    if (levelId < 6 || contentHeight <= viewportHeight) return 0;
    const int p = (levelId - 5) / kPerPart, i = (levelId - 5) % kPerPart;
    const float height = kPartHeight * p + MapPart::MAP_PART_LEVEL_POSITION[size_t(i)] - viewportHeight * 0.5f + MapStartPart::MAP_PART_HEIGHT;
    return std::clamp(height / (contentHeight - viewportHeight), 0.0f, std::max(0.0f, limit));
}

void MapScrollRectController::GoToLevel(int levelId, bool state) {
    if (!scroll_) return;
    const float t = GoToTarget(levelId, ContentHeight(), mViewPortHeight, limitValue);
    // An earlier animation would keep writing its own position over the new one.
    eng::Tween::Stop(gameObject(), kTweenName);
    if (!state) {
        ChangeScrollRect(t);
        return;
    }
    // The component may be gone before the tween ends, so each step checks this reference.
    eng::Ref<MapScrollRectController> self(this);
    eng::Tween::ValueTo(
        gameObject(), scroll_->verticalNormalizedPosition(), t,
        [self](float v) {
            if (self) self->ChangeScrollRect(v);
        },
        {.name = kTweenName, .time = float(kGoToLevelSeconds)});
}

void MapScrollRectController::ChangeScrollRect(float value) {
    if (!scroll_) return;
    scroll_->StopMovement();
    scroll_->SetVerticalNormalizedPosition(value);
}
