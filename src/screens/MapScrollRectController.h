#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

class MapLayer;
class MapPart;
class MapPartLevel;
namespace eng {
class ScrollRect;
}

// The normal map's scroll view: it keeps three repeating pieces around the view's centre and
// renumbers them as the view moves, limits the scroll to the band of 30 levels reached, places the
// end picture, slides the hub's side buttons away during a fling and scrolls to a given level.
// Heights are map units: the map is 1080 units wide.
class MapScrollRectController : public eng::Behaviour {
public:
    static constexpr float kMapWidth = 1080;
    static constexpr float offset = 300;
    /// Content above the last node and below the first piece (the start piece and the offset).
    static constexpr float kTopMargin = 600;
    static constexpr float kFirstPartBottom = 965 + offset;
    static constexpr double kGoToLevelSeconds = 1.5;

    float m_ShowButtonsVelocity = 10;
    int m_PartCount = 0;
    /// Template of a repeating piece.
    std::string m_MapPartPrefab;
    eng::Ref<eng::GameObject> m_Content;
    eng::Ref<MapLayer> m_MapLayer;
    float limitValue = 1;
    float imageOffset = 0;

    void GoToLevel(int levelId, bool state);
    /// Content height from the level count, one frame later.
    void SetContentHeight();
    /// Scroll limit and end picture for a grade, one frame later.
    void SetLimitValue(int grade);
    float GetEndPosY(int grade) const;
    void ChangeScrollRect(float value);

    // What the frame, the tests and the dump read.
    void ApplyContentHeight();
    void ApplyLimitValue(int grade);
    void ManageMapPart();
    /// The highest piece index placed: m_PartCount, lowered to what the level count needs (-1: none).
    int PartLimit() const;
    float ContentHeight() const;
    float ViewportHeight() const { return mViewPortHeight; }
    float VerticalPosition() const;
    int lastPartId() const { return mLastPartId; }
    bool scrolling() const { return isScrolling; }
    /// The pieces under the content, in child order.
    std::vector<MapPart*> Parts() const;
    eng::ScrollRect* scrollRect() const { return scroll_; }
    /// Content height of a level count, with a piece's node heights (the template's).
    static float ContentHeightFor(int levelCount, const std::vector<float>& nodeHeights);
    /// The normalized target of GoToLevel, before the limit.
    static float GoToTarget(int levelId, float contentHeight, float viewportHeight, float limit);
    /// The map-unit height of the screen (screen height / width * 1080).
    static float ScreenHeightUnits();

    void Awake() override;
    void Update() override;
    /// The scroll view moves the content after Update: the limit holds on what is drawn too.
    void LateUpdate() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    /// Clamps the position to limitValue; true when it was above.
    bool FixPos();
    void AddMapPart(int j, int k, std::vector<MapPart*>& collected, size_t collectedAtStart);
    MapPart* GetMapPart(int k, const std::vector<MapPart*>& collected) const;
    /// Vertical place and height of node `number` (1-based, from 6 on) of the pieces, from the first piece.
    void NodePlace(int number, int& part, float& y, float& h) const;

    eng::ScrollRect* scroll_ = nullptr;
    float mLastPosition = -1;
    int mLastPartId = -1;
    float mContentHeight = -1;
    float mViewPortHeight = -1;
    bool isScrolling = false;
};
