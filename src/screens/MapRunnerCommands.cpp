// Runner additions for the level map: the dump key "map", the script command "tapnode ID" and the flag
// "--app-version", the version the map compares with the remote one.
#include "core/AppVersion.h"
#include "core/PrefsHelper.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/Text.h"
#include "engine/runner/Runner.h"
#include "engine/core/ScriptError.h"
#include "screens/MapLayer.h"
#include "screens/MapPart.h"
#include "screens/MapPartLevel.h"
#include "screens/MapScrollRectController.h"
#include "screens/MaxLevelEffect.h"
#include "screens/ScreenServices.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

namespace {
// Press and release share this one finger id, so they form a single tap.
constexpr int kFinger = 0;

// Visits an object before its children, depth first. An object waiting for destruction is skipped
// with its whole subtree, while inactive ones are still visited, so callers that want only shown
// objects must test for that themselves.
void Walk(eng::GameObject* g, const std::function<void(eng::GameObject*)>& fn) {
    if (g->pendingDestroy()) return;
    fn(g);
    for (auto& ch : g->children()) Walk(ch.get(), fn);
}

// Gathers nodes on hidden objects as well; MapJson and TapNode filter with activeInHierarchy
// afterwards. The pointers are not owned, so use them at once and do not keep them across frames.
std::vector<MapPartLevel*> Nodes() {
    std::vector<MapPartLevel*> nodes;
    for (eng::GameObject* r : eng::Engine::Get().Roots())
        Walk(r, [&](eng::GameObject* g) {
            if (auto* n = g->GetComponent<MapPartLevel>()) nodes.push_back(n);
        });
    return nodes;
}

// The first component of type T in the scene.
template <typename T>
T* FirstOf() {
    T* found = nullptr;
    for (eng::GameObject* r : eng::Engine::Get().Roots())
        Walk(r, [&](eng::GameObject* g) {
            // The walk cannot stop early, so this test keeps the first hit and lets later objects
            // pass without overwriting it.
            if (!found) found = g->GetComponent<T>();
        });
    return found;
}

// The order of the tests is the priority: with the treasure and the money icon both active the
// answer is "treasure". Null means no icon and becomes a JSON null in the dump.
const char* IconOf(const MapPartLevel* n) {
    if (n->treasureIcon() && n->treasureIcon()->activeSelf()) return "treasure";
    if (n->moneyIconObject() && n->moneyIconObject()->activeSelf()) return "money";
    if (n->goldenEggObject() && n->goldenEggObject()->activeSelf()) return "egg";
    return nullptr;
}

// Gives the centre of the object's rectangle in screen coordinates. `ok` is false when the object
// has no rectangle or no canvas, and the returned point then means nothing.
eng::Vec2 ScreenPoint(eng::GameObject* g, bool& ok) {
    eng::RectTransform* rt = g->rectTransform();
    eng::Canvas* canvas = eng::Canvas::Of(g);
    ok = rt && canvas;
    if (!ok) return {};
    // Layouts are brought up to date first, since the rectangle read below could otherwise still
    // hold its place from before a change in this frame.
    eng::Canvas::UpdateRootLayouts();
    return canvas->WorldToScreenPoint(rt->TransformPoint({rt->rect().center().x, rt->rect().center().y, 0}));
}

nlohmann::json MapJson() {
    MapScrollRectController* map = FirstOf<MapScrollRectController>();
    if (!map) return nullptr;
    MapLayer* hub = FirstOf<MapLayer>();
    nlohmann::json pieces = nlohmann::json::array();
    for (MapPart* p : map->Parts()) {
        eng::RectTransform* rt = p->gameObject()->rectTransform();
        pieces.push_back({{"index", p->partId()}, {"y", rt ? rt->anchoredPosition.y : 0}});
    }
    nlohmann::json nodes = nlohmann::json::array();
    for (MapPartLevel* n : Nodes()) {
        // Nodes not bound to a level (id below 0) and nodes hidden by themselves or by a parent
        // stay out of the dump.
        if (n->levelId() < 0 || !n->gameObject()->activeInHierarchy()) continue;
        const char* icon = IconOf(n);
        bool ok = false;
        const eng::Vec2 at = ScreenPoint(n->gameObject(), ok);
        nodes.push_back({{"id", n->levelId()},
                         {"label", n->m_LevelIdText ? n->m_LevelIdText->text : std::string()},
                         {"unlocked", n->m_Bg && n->m_Bg->sprite == MapPartLevel::kClickableSprite},
                         {"stars", n->starsNum()},
                         {"icon", icon ? nlohmann::json(icon) : nlohmann::json(nullptr)},
                         {"glow", n->locationEffect && n->locationEffect->activeSelf()},
                         {"screen", {at.x, at.y}}});
    }
    // Stays null while no marker exists. The level id comes from the normal map's slot, also when
    // the challenge map is shown.
    nlohmann::json marker = nullptr;
    if (MaxLevelEffect* m = MaxLevelEffect::Instance.get()) {
        MapPartLevel* cur = m->currentLevel();
        marker = {{"active", m->gameObject()->activeInHierarchy()},
                  {"levelId", cur ? nlohmann::json(cur->levelId()) : nlohmann::json(nullptr)},
                  {"avatar", m->userIconImage ? m->userIconImage->sprite : std::string()},
                  {"walk", m->userAnimator && m->userAnimator->isPlaying() ? m->userAnimator->currentState() : std::string()},
                  {"mask", m->mask && m->mask->activeSelf()}};
    }
    return {{"position", map->VerticalPosition()},
            {"limit", map->limitValue},
            {"contentHeight", map->ContentHeight()},
            {"viewportHeight", map->ViewportHeight()},
            {"partCount", map->PartLimit()},
            {"pieces", std::move(pieces)},
            {"nodes", std::move(nodes)},
            {"marker", std::move(marker)},
            {"needMoveUser", ScreenServices::GetNeedMoveUser()},
            {"queue", hub ? nlohmann::json(hub->QueueLabels()) : nlohmann::json::array()},
            {"challenge", ScreenServices::IsChallengeLevel()}};
}

long long TapNode(const eng::Runner::Command& c) {
    if (c.args.size() != 1) throw eng::ScriptError("usage: tapnode ID");
    const std::string& text = c.args[0];
    int id = -1;
    // The whole argument must be a number: for "12x" from_chars stops at the x, so `end` falls
    // short of the text's end. "-3" parses but fails the sign test, and a number too big for int
    // sets `ec`.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size() || id < 0)
        throw eng::ScriptError("ID must be a whole number >= 0, not \"" + text + "\"");
    MapPartLevel* node = nullptr;
    for (MapPartLevel* n : Nodes())
        if (n->levelId() == id && n->gameObject()->activeInHierarchy()) node = n;
    if (!node) throw eng::ScriptError(fmt::format("no shown map node is bound to {}", id));
    bool ok = false;
    const eng::Vec2 at = ScreenPoint(node->gameObject(), ok);
    if (!ok) throw eng::ScriptError(fmt::format("node {} is not on a canvas", id));
    // Only the centre is tested, edges included: a node partly in view is refused when its centre,
    // where the tap would land, is outside.
    if (at.x < 0 || at.y < 0 || at.x > eng::Screen::width() || at.y > eng::Screen::height())
        throw eng::ScriptError(fmt::format("node {} is off the screen (its centre is at {:.1f}, {:.1f})", id, at.x, at.y));
    eng::Input::FeedDown(kFinger, at);
    eng::Input::FeedUp(kFinger, at);
    return 2;
}

// The lambda runs during static initialisation, so the dump key, the command and the flag are
// registered without a call from elsewhere.
const bool kRegistered = [] {
    eng::Runner::AddDumpKey("map", MapJson);
    eng::Runner::AddCommand("tapnode", "tapnode ID", TapNode);
    eng::Runner::AddFlag("app-version", "the app version the map compares with the remote \"app_android_version\" (default the built one)",
                         true, [](const std::string& v) { AppVersion::Set(v); });
    eng::Runner::AddShutdown([] { AppVersion::Set(""); });
    return true;
}();
}  // namespace
