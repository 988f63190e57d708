#pragma once
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class GameView;
namespace eng {
class GameObject;
}

// The runner's autoplay mode (--autoplay LEVELS): plays levels through the real board and launcher,
// headless on the virtual clock, one run per level and seed, and writes one JSON line per run.
// It closes the dialogs a player taps away, aims with the launcher's finger path, may swap, uses a
// booster only when told (--autoplay-boosters) and chooses each shot with ShotPlanner. A run that goes past its moves plus a margin, or
// that stops making progress, is stopped and reported as "stuck": a fault of the level or the game.
class AutoplayBot {
public:
    struct Options {
        std::vector<int> levels;
        std::vector<uint64_t> seeds{1};
        int moves = 0;          ///< move limit played instead of the level's (0: the level's own)
        int margin = 5;         ///< shots past the move limit before a run counts as stuck
        float aimStep = 1.0f;   ///< degrees between two aims tried
        bool swap = true;
        int boosters = 0;       ///< bombs the bot may use per level (0: none)
        bool fullEnd = false;   ///< watch a win's whole end sequence instead of scoring it at its start
        std::string out;        ///< JSON lines file; empty: standard output
    };

    /// Parses "1-20,25,30-32" into level ids; throws std::invalid_argument on a bad list.
    static std::vector<int> ParseList(const std::string& text);

    explicit AutoplayBot(Options options);
    /// One frame of the bot, before input is read.
    void Step();
    bool finished() const { return phase_ == Phase::Done; }
    const std::vector<nlohmann::json>& results() const { return results_; }

    /// The bot of this run, when --autoplay was given.
    static AutoplayBot* Instance();

private:
    enum class Phase { Boot, Settle, Playing, Done };

    /// The board is on top and the layer stack has been still for a moment (dialogs are tapped away).
    bool ReadyToBegin();
    void BeginRun();
    void PlayFrame(GameView& view);
    void Finish(GameView& view, const std::string& result, const std::string& reason);
    /// Taps the close button of the top layer when it is a dialog; true when it found one.
    bool CloseTopDialog();
    void Tap(eng::GameObject* target);
    void Emit(const nlohmann::json& line);
    bool FingerIdle() const;

    Options options_;
    Phase phase_ = Phase::Boot;
    size_t run_ = 0;  ///< index into levels x seeds
    long long frame_ = 0;
    long long waitUntil_ = 0;  ///< frame before which the bot does nothing
    long long runStartFrame_ = 0, lastProgressFrame_ = 0, settleStart_ = 0;
    std::chrono::steady_clock::time_point runStart_;
    int runLevel_ = 0;
    uint64_t runSeed_ = 0;
    int moveLimit_ = 0;
    int lastShots_ = 0;
    int movesLeftAtEnd_ = -1;
    int swapsThisTurn_ = 0;
    int blockedTries_ = 0;
    int swaps_ = 0;
    int boostersUsed_ = 0;
    int stableFrames_ = 0;
    int settleFrames_ = 0;
    int scoreOverride_ = -1;
    bool poppedToGame_ = false;
    int listenerView_ = 0;
    const GameView* listenedView_ = nullptr;
    std::optional<nlohmann::json> storeSnapshot_;
    std::unique_ptr<std::ofstream> file_;
    std::vector<nlohmann::json> results_;
};
