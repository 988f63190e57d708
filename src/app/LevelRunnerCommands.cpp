// Runner additions for level play: the script command "level ID" and the dump key "level".
#include "app/GameLayer.h"
#include "core/Prefs.h"
#include "engine/runner/Runner.h"
#include "engine/core/ScriptError.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "ui/LayerDef.h"
#include "ui/LayerManager.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <exception>
#include <string>

namespace {

nlohmann::json CellJson(const Bubble* bubble) {
    if (!bubble) return nullptr;
    nlohmann::json colors = nlohmann::json::array(), kinds = nlohmann::json::array();
    for (BubbleModel::Color c : bubble->bubbleModel.colors) colors.push_back(int(c));
    for (BubbleModel::SpecialEffectType k : bubble->bubbleModel.specialEffectTypes) kinds.push_back(int(k));
    return {{"colors", colors}, {"kinds", kinds}};
}

nlohmann::json LevelJson() {
    const GameView* view = GameView::Current();
    if (!view) return nullptr;
    nlohmann::json board = nlohmann::json::array();
    for (const GameView::Row& row : view->rows()) {
        nlohmann::json cells = nlohmann::json::array();
        for (const eng::Ref<Bubble>& cell : row.bubbles) cells.push_back(CellJson(cell.get()));
        board.push_back(std::move(cells));
    }
    // The score and the lit stars are the top bar's.
    const GameScoreManager* score = GameScoreManager::Instance();
    return {{"id", view->levelId},
            {"order", view->levelOrder},
            {"movesLeft", view->emitter() ? view->emitter()->bubbleCount() : view->levelMoves},
            {"score", score ? score->CurrentScore() : 0},
            {"stars", view->levelStars},
            {"starsLit", score ? score->currentStarGrade : 0},
            {"board", std::move(board)}};
}

// Opens a level as a test level: on the live board when there is one, else through the level layer's
// stored test level; before the game scene is up its first push does that.
long long LevelCommand(const eng::Runner::Command& c) {
    if (c.args.size() != 1) throw eng::ScriptError("usage: level ID");
    const std::string& text = c.args[0];
    int id = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size() || id < 0)
        throw eng::ScriptError("ID must be a whole number >= 0, not \"" + text + "\"");
    if (GameView* view = GameView::Current()) {
        view->ClearBubbles();
        view->PlayLevel(id, true);
        return 0;
    }
    Prefs::Instance().SetInt(GameLayer::kTestLevelKey, id);
    if (LayerManager* layers = LayerManager::sInstance) {
        try {
            layers->PushLayer(LayerDef::LAYER_GAME);
        } catch (const std::exception& e) {
            throw eng::ScriptError(e.what());
        }
    }
    return 0;
}

[[maybe_unused]] const bool kRegistered = [] {
    eng::Runner::AddCommand("level", "level ID", LevelCommand);
    eng::Runner::AddDumpKey("level", LevelJson);
    return true;
}();

}  // namespace
