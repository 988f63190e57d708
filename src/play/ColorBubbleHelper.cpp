/*
 * Publishes the most recently awakened helper as the shared instance and passes its three tables
 * through the field visitor as JSON.
 */
#include "play/ColorBubbleHelper.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"

#include <nlohmann/json.hpp>

BUBBLES_COMPONENT(ColorBubbleHelper);

ColorBubbleHelper* ColorBubbleHelper::instance_ = nullptr;

void ColorBubbleHelper::Awake() { instance_ = this; }

void ColorBubbleHelper::OnDestroy() {
    // A newer helper may have replaced this one, and its pointer must survive.
    if (instance_ == this) instance_ = nullptr;
}

void ColorBubbleHelper::Serialize(eng::FieldVisitor& v) {
    for (auto [name, table] : {std::pair{"soleColor", &soleColor}, {"leftColor", &leftColor}, {"rightColor", &rightColor}}) {
        nlohmann::json doc = table->ToJson();
        v.Field(name, doc);
        // Reading back also resets the table's lookup map.
        table->FromJson(doc);
    }
}
