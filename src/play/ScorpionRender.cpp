#include "play/ScorpionRender.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/SpriteAnimator.h"
#include "ui/AnimationEvent.h"

#include <vector>

BUBBLES_COMPONENT(ScorpionRender);

namespace {
void PairField(eng::FieldVisitor& v, const char* name, ScorpionRender::EffectPair& pair) {
    std::vector<eng::Ref<eng::GameObject>> list(pair.begin(), pair.end());
    v.Field(name, list);
    for (size_t i = 0; i < pair.size(); i++) pair[i] = i < list.size() ? list[i] : nullptr;
}
}  // namespace

void ScorpionRender::Serialize(eng::FieldVisitor& v) {
    v.Field("animEvent", animEvent);
    v.Field("goastAnimEvent", goastAnimEvent);
    v.Field("animator", animator);
    v.Field("goastAnimator", goastAnimator);
    v.Field("goastMoveAnimator", goastMoveAnimator);
    v.Field("scorpionItem", scorpionItem);
    v.Field("goastItem", goastItem);
    PairField(v, "destroyEffect", destroyEffect);
    PairField(v, "collectEffect", collectEffect);
    PairField(v, "moveEffect", moveEffect);
    PairField(v, "getEffect", getEffect);
}
