/*
 * Gives dialogs their shared behaviour on top of LayerMain: showing, clicking, closing, filling
 * texts and darkening the screen. A dialog enters through AddTemplateLayer, which puts its
 * template on the app root's layer stack, and leaves through Dismiss, which pops that stack if
 * this dialog is on top. CanClick gates both OnClick and Dismiss; neither of them tests
 * canClickButton here. AddMask converts a reference rectangle into its parent's local space and
 * covers one side of it, and AddMaskAround repeats that for the four sides.
 */
#include "ui/Dialog.h"

#include "core/LanguageHelper.h"
#include "core/SoundService.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "ui/LayerManager.h"
#include "ui/SceneUtil.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>

BUBBLES_COMPONENT(Dialog);

namespace {
constexpr const char* kMaskParentName = "mask";
constexpr const char* kMaskName = "submask";

// "AARRGGBB" or "RRGGBB" (an optional leading '#'); nothing for anything else.
std::optional<eng::Color> ParseMaskColor(std::string hex) {
    if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
    // Checking length and digits first means stoul cannot throw below, and eight hex digits still
    // fit in 32 bits.
    if ((hex.size() != 8 && hex.size() != 6) || !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    uint32_t v = uint32_t(std::stoul(hex, nullptr, 16));
    // Six digits carry no alpha and count as opaque. "99000000" gives a = 153, which becomes 0.6
    // on the next line.
    uint32_t a = hex.size() == 8 ? (v >> 24) & 255 : 255;
    return eng::Color{((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a / 255.0f};
}

// Whole units, half-way values to the even neighbour.
float RoundEven(float v) { return std::nearbyint(v); }
}  // namespace

void Dialog::Serialize(eng::FieldVisitor& v) {
    LayerMain::Serialize(v);
    v.Field("m_BanEscape", m_BanEscape);
    v.Field("canClickButton", canClickButton);
}

void Dialog::SetLanguageText(eng::Text* text, const std::string& key, const FontSize* size, const std::string& head,
                             const std::string& tail, const std::string& number) {
    if (!text) return;
    std::optional<FontSize> fontSize;
    if (size) fontSize = *size;
    LanguageHelper::SetLanguageText(text, key, text->font, fontSize, head, tail, number);
}

void Dialog::SetCountRow(eng::Text* text, int count, const std::string& head) {
    if (!text) return;
    text->SetText(head + std::to_string(count));
    // Zero and negative counts both hide the row, though the text has already been set.
    ShowRow(text, count > 0);
}

void Dialog::ShowRow(eng::Text* text, bool show) {
    if (text && text->gameObject()->parent()) text->gameObject()->parent()->SetActive(show);
}

void Dialog::SetLanguageSpriteText(eng::Image* image, const std::string& key) {
    if (image) LanguageHelper::SetLanguageSpriteText(image, key);
}

LayerMain* Dialog::AddTemplateLayer(const std::string& path) {
    LayerManager* gm = LayerManager::sAppRoot;
    if (!gm) {
        eng::Log::Error("dialog {}: no app root to show it on", path);
        return nullptr;
    }
    LayerMain* layer = gm->AddLayer(path, true);
    // The back pointer is set after AddLayer returns, so code that AddLayer itself runs comes
    // before this assignment.
    if (layer) layer->m_GameMain = gm;
    return layer;
}

void Dialog::LogWrongTemplate(const std::string& path) {
    eng::Log::Error("dialog template {} carries another kind of dialog", path);
}

void Dialog::OnShow() {
    LayerMain::OnShow();
    SoundService::Play("windows");
}

void Dialog::OnClick(eng::GameObject* clicked) {
    if (!CanClick()) return;
    LayerMain::OnClick(clicked);
    if (listener) listener(this, clicked);
}

void Dialog::Dismiss() {
    if (!CanClick()) return;
    LayerManager* m = manager();
    // PopLayer takes no layer to close, so the top one must be checked first.
    if (m->GetCurrentLayer() != this) {
        // Under a translucent top this dialog may take clicks, but the pop would close the one above.
        eng::Log::Info("dialog {}: not the top layer, not dismissed", name());
        return;
    }
    m->PopLayer(true);
}

eng::GameObject* Dialog::MaskParent() const {
    eng::RectTransform* found = SceneUtil::FindChildRectTransform(transform(), kMaskParentName);
    return found ? found->gameObject() : gameObject();
}

eng::RectTransform* Dialog::AddMask(eng::RectTransform* refRt, eng::Vec2 margin, MaskType maskType, const std::string& color) {
    eng::Color c = DEFAULT_MASK_COLOR;
    if (!color.empty()) {
        if (auto parsed = ParseMaskColor(color)) c = *parsed;
        else eng::Log::Warn("dialog {}: mask colour \"{}\" is not hex, using the default", name(), color.substr(0, 16));
    }
    // The band's numbers are in this parent's space, so the same object must be both the measuring
    // frame and the band's parent.
    eng::GameObject* parent = MaskParent();
    eng::RectTransform* prt = parent->rectTransform();
    if (!refRt || !prt) {
        eng::Log::Warn("dialog {}: mask needs a reference rectangle and a rectangle to live in", name());
        return nullptr;
    }

    eng::Vec3 corners[4];
    refRt->GetWorldCorners(corners);
    // Corners 0 and 2 serve as opposite corners. The min and max below keep left <= right and
    // bottom <= top even if the parent's space is mirrored against the world.
    eng::Vec3 lo = prt->InverseTransformPoint(corners[0]);
    eng::Vec3 hi = prt->InverseTransformPoint(corners[2]);
    // With local x from -40 to 60 and a margin of 10, left is -50 and right is 70. The bands share
    // these rounded edges, so they meet without a gap.
    float left = RoundEven(std::min(lo.x, hi.x) - margin.x);
    float bottom = RoundEven(std::min(lo.y, hi.y) - margin.y);
    float right = RoundEven(std::max(lo.x, hi.x) + margin.x);
    float top = RoundEven(std::max(lo.y, hi.y) + margin.y);

    eng::Rect pr = prt->rect();
    float x0 = pr.x, x1 = pr.x + pr.width, y0 = pr.y, y1 = pr.y + pr.height;
    // Top and Bottom span the parent's full width, while Left and Right keep to the grown
    // rectangle's height. Overlapping translucent bands would look darker. In a parent of y
    // -300..300 with bottom -20 and top 40, Top covers 40..300, Left and Right -20..40, Bottom
    // -300..-20.
    switch (maskType) {
        case MaskType::Top: y0 = top; break;
        case MaskType::Bottom: y1 = bottom; break;
        case MaskType::Left: x1 = left, y0 = bottom, y1 = top; break;
        case MaskType::Right: x0 = right, y0 = bottom, y1 = top; break;
    }

    eng::GameObject* band = eng::GameObject::Create(kMaskName, parent, true);
    eng::RectTransform* rt = band->rectTransform();
    rt->anchoredPosition = {0, 0};
    rt->SetLocalScale({1, 1, 1});
    // Anchored at the parent's pivot, so the band's numbers are measured from it.
    rt->anchorMin = rt->anchorMax = prt->pivot;
    // A pivot of zero makes anchoredPosition the band's lower left corner, matching x0 and y0.
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x0, y0};
    // A reference edge beyond the parent's edge would give a negative size; the band becomes empty
    // instead.
    rt->sizeDelta = {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    band->AddComponent<eng::Image>()->color = c;
    return rt;
}

void Dialog::AddMaskAround(eng::RectTransform* refRt, eng::Vec2 margin, const std::string& color) {
    for (MaskType t : {MaskType::Top, MaskType::Left, MaskType::Right, MaskType::Bottom}) AddMask(refRt, margin, t, color);
}

void Dialog::ShowLater(std::vector<eng::Ref<eng::GameObject>> objects, double delaySeconds) {
    for (auto& obj : objects)
        if (obj) obj->SetActive(false);
    // The lambda keeps its own copy of the references because it runs after this call has
    // returned; an object may be gone by then, hence the second test.
    Invoke(
        [objects] {
            for (auto& obj : objects)
                if (obj) obj->SetActive(true);
        },
        delaySeconds);
}
