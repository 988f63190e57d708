#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vec3.h"
#include "engine/core/Ref.h"

#include <functional>

class MapPartLevel;
namespace eng {
class Image;
class SpriteAnimator;
}  // namespace eng

// The newest-level marker of the maps: the player's avatar above the newest node, with the node's
// glow. After the newest level was won it walks the avatar from the previous node and, 1.1 s later,
// marks the new node and opens its pre-level window.
class MaxLevelEffect : public eng::Behaviour {
public:
    using OnClickAction = std::function<void(eng::GameObject* clicked)>;
    static constexpr double kDelaySeconds = 1.1;
    static constexpr double kFeatureOpenSeconds = 1.25;
    static constexpr double kFirstPlaceSeconds = 0.2;
    static constexpr const char* kWalkState = "Avatar_Guidelines_";
    static constexpr const char* kChallengeWalkState = "Avatar_Guidelines_Challenge_";
    static constexpr const char* kAvatarSprite = "Textures/RankPlayerIcon/Headportrait_";

    static inline eng::Ref<MaxLevelEffect> Instance;

    eng::Ref<eng::SpriteAnimator> userAnimator;
    eng::Ref<eng::Image> userIconImage;
    /// Blocks input while the avatar moves.
    eng::Ref<eng::GameObject> mask;
    eng::Vec3 challengePos{0, 133, 0};
    eng::Vec3 normalPos{0, 50, 0};

    MapPartLevel* currentLevel() const { return currentLevel_.get(); }
    MapPartLevel* currentChallengeLevel() const { return currentChallengeLevel_.get(); }
    MapPartLevel* pendingLevel() const { return setLevel_.get(); }

    /// type 0: mark at once; 1: mark after 1.1 s, then open; 2: walk the avatar from this node to the next.
    void SetNewLevel(MapPartLevel* level, int type, OnClickAction onClick = {});
    void SetUserIcon();
    /// The walk clip of a node: "Avatar_Guidelines_" + k, k its place in its piece (1..26).
    static int WalkIndex(int levelId);

    void Awake() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void SetEffectDelay();
    void SetEffect(MapPartLevel* level);
    void SetParent(MapPartLevel* level);
    void SetPos();
    void PlaceOnMarked();

    eng::Ref<MapPartLevel> currentLevel_, currentChallengeLevel_, setLevel_;
    OnClickAction onClick_;
    bool first = true;
};
