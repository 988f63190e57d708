#include "play/obstacles/CounterObstacle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

BUBBLES_COMPONENT(CounterObstacle);

void CounterObstacle::Serialize(eng::FieldVisitor& v) {
    BubbleObstacle::Serialize(v);
    v.Field("animator", animator);
    v.Field("animationEvent", animationEvent);
    v.Field("totalNum", totalNum);
    v.Field("counterStart", counterStart);
    v.Field("nums", nums);
    v.Field("render", render);
}

void CounterObstacle::InitParam(int counterNum) {
    totalNum = counterNum;
    counterStart = false;
    SetNumText();
}

void CounterObstacle::SetNumText() {
    auto* r = render.get();
    if (!r) return;
    if (totalNum < 0 || totalNum >= int(nums.size())) {
        eng::Log::Warn("CounterObstacle: no digit sprite for {}, showing {}", totalNum, nums.empty() ? 0 : int(nums.size()) - 1);
        if (nums.empty()) return;
        r->sprite = totalNum < 0 ? nums.front() : nums.back();
        return;
    }
    r->sprite = nums[size_t(totalNum)];
}
