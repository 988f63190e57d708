#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The level's top bar: the score with its progress bar and three star marks at the level's star
// thresholds (a boss HP bar in its place in a boss level), the collected-item counter, the hammer
// slot, and the moves left and level number of the board being played. Every score gain of a level
// passes through it; the result windows read CurrentScore once the level has ended. One lives on the
// level screen; Instance() finds it. Every part is optional: a keeper without a bar still counts.
class GameScoreManager : public eng::Behaviour {
public:
    /// Length of the score bar and the boss HP bar in the bars' own units.
    static constexpr float Total_Bar_Length = 381;
    /// The third threshold's share of a full bar.
    static constexpr float starRate = 0.9f;
    static constexpr int Total_Boss_HP = 20;
    static constexpr int kStarCount = 3;
    /// Reference pixels of the screen band above the board (camera top 9.6 to board top 8.2 of 19.2).
    static constexpr float kBarBand = 1280.0f * (9.6f - 8.2f) / 19.2f;
    /// The items sit this far above the band's middle, clear of the bar's lower rim.
    static constexpr float kItemLift = 3;
    static constexpr int kIconItem = 0, kIconHolidayItem = 1, kIconSock = 2;

    // ---- scene values ----
    eng::Ref<eng::Image> scoreBar;          ///< filled; its object also holds the star marks
    eng::Ref<eng::Image> bossHPBar;         ///< filled; its first child holds the tick marks
    eng::Ref<eng::Text> scoreText;
    std::vector<eng::Ref<eng::GameObject>> stars;  ///< the three marks; child 1 of each is its lit star
    eng::Ref<eng::GameObject> itemParent;   ///< the bar's items, moved between the two holders
    eng::Ref<eng::GameObject> normalTrans;  ///< holder without the collected-item counter
    eng::Ref<eng::GameObject> collectTrans; ///< holder with it
    std::vector<eng::Ref<eng::GameObject>> scorpionTipIcons;  ///< 0 item, 1 holiday item, 2 sock
    eng::Ref<eng::Text> scorpionCountText;  ///< its parent is the counter
    eng::Ref<eng::GameObject> hammer;       ///< the hammer slot
    eng::Ref<eng::GameObject> hammerImg;    ///< the collected hammer
    std::vector<std::string> starSound{"star_mid1", "star_mid2", "star_mid3"};
    eng::Ref<eng::Text> movesText;          ///< the launcher's moves left
    eng::Ref<eng::Text> levelText;          ///< the level number, after the language's label

    // ---- state ----
    std::vector<int> levelScores;  ///< the level's three thresholds; empty in a boss level
    int totalScore = 0;            ///< the score of a full bar
    int currentStarGrade = 0;      ///< stars lit so far, 0 to 3
    int currentScorpionCount = 0;

    /// The live top bar, or null.
    static GameScoreManager* Instance();

    // ---- placement (pure, for a screen of that size in reference pixels) ----
    /// How far the bar moves up on a screen wider than the design frame (0 on 9:16).
    static float Offset(float screenWidth, float screenHeight);
    /// The anchored y of the bar's items for that offset.
    static float ItemY(float offset);
    /// How far the bar moves down when the camera shows more than the design height, so that it
    /// still meets the board's top line (0 at the design half-height).
    static float TallScreenDrop(float orthographicSize, float screenWidth, float screenHeight);
    /// Places the bar for the screen and spaces the boss bar's ticks.
    void FixBarPosition(float screenWidth, float screenHeight);

    // ---- the level ----
    /// Level start: thresholds (none in a boss level) and the map position (-1 in a boss level).
    void FixStarPos(const std::vector<int>& levelStars, int levelOrder);
    /// Adds points; lights each star whose threshold is reached, with its sound, in order.
    void ShowCurrentScore(int score);
    /// The same: the name the launcher and the board use.
    void AddScore(int score) { ShowCurrentScore(score); }
    int CurrentScore() const { return currentScore; }
    /// The boss HP bar after a stage: (20 - stage index) / 20.
    void UpdateHP();
    void ShowScorpionCount(int count);
    void AddScorpionCount(int count);
    void AddHammer();
    /// Which counter the level shows (none, item, holiday item, sock) and where the items go.
    void SetScorpionTip(int levelOrder);
    void ShowTipIcon(int index);
    /// The text a level number reads as on the bar ("" for a boss level).
    static std::string LevelNumber(int levelOrder);
    static float GetTopBarHeight(float localPosY, float screenHeight);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Serialize(eng::FieldVisitor& v) override;

private:
    void ShowStar();
    void SetParent(eng::GameObject* holder);
    void SetLevelText(int levelOrder);
    void WarnOnce(bool& warned, const char* what);

    int currentScore = 0;
    int shownMoves_ = -1;
    int shownLevelOrder_ = -2;
    bool warnedBar_ = false;
    bool warnedStars_ = false;

    static GameScoreManager* instance_;
};
