#include "LevelFlowFixture.h"

#include "core/RandomUtils.h"
#include "engine/core/Log.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A popping shot leaves its cell and the board before the turn's drop, strays and scroll run, so one
// shot on one board ends the same way whatever the seed and the frame it is fired on.
class PopOrderTest : public LevelFlowFixture {
protected:
    static constexpr float kR = 0.468f;
    static constexpr float kTop = 8.2f;

    // The board as rows of colour letters (R G B Y, '.' empty), the trailing empties cut.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (int r = 0; r <= view->lastBusyRow(); r++) {
            std::string row;
            for (int c = 0; c < view->colCount(); c++) {
                const Bubble* b = view->GetBubbleAtCell(r, c);
                char ch = '.';
                if (b && !b->bubbleModel.colors.empty()) {
                    switch (b->bubbleModel.colors[0]) {
                        case Color::Red: ch = 'R'; break;
                        case Color::Green: ch = 'G'; break;
                        case Color::Blue: ch = 'B'; break;
                        case Color::Yellow: ch = 'Y'; break;
                        default: ch = '?'; break;
                    }
                }
                row += ch;
            }
            out.push_back(row.substr(0, row.find_last_not_of('.') + 1));
        }
        return out;
    }
    int CellCount() const {
        int n = 0;
        for (int r = 0; r < view->rowCount(); r++)
            for (int c = 0; c < view->colCount(); c++) n += view->GetBubbleAtCell(r, c) != nullptr;
        return n;
    }
    // Where the turn's scroll must leave the board: the lowest row that holds a bubble `distance`
    // above the launcher, never below the top height.
    float ExpectedBoardY() const {
        const BoardMovement* board = view->board();
        const float rowStep = std::sqrt(3.0f) * kR;
        const int row = view->lastBusyRow();
        if (row < 0) return kTop;
        return std::max(kTop, emitter->transform()->position().y + board->distance + kR + float(row) * rowStep);
    }
};

TEST_F(PopOrderTest, APoppingShotScoresOnlyItsHitAndLeavesNothingHangingWhateverTheSeedAndTheFrame) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        float aim;
        int score;        // hit points plus 100 per bubble that really fell
        int dropped;      // bubbles the drop counted
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"the shot pops two: no drop",
         {"GGGGGGGGGGG", "....BB"}, 0, 30, 0, {"GGGGGGGGGGG"}},
        {"a red that hung only from the popped shot falls in the same turn",
         {"GGGGGGGGGGG", ".....BBY", ".....R.Y"}, -3, 130, 1, {"GGGGGGGGGGG", ".......Y", ".......Y"}},
        {"a pop in a new lowest row: the scroll measures the rows still held",
         {"GGGGGGGGGGG", "RRRRRRRRRR", "YYYYYYYYYYY", "RRRRRRRRRR", "YYYYYYYYYYY", "RRRRRRRRRR",
          "YYYYYYYYYYY", "RRRRRRRRRR", "YYYYYYYYYYY", "RRRRRRRRRR", "....BB"},
         0, 30, 0,
         {"GGGGGGGGGGG", "RRRRRRRRRR", "YYYYYYYYYYY", "RRRRRRRRRR", "YYYYYYYYYYY", "RRRRRRRRRR",
          "YYYYYYYYYYY", "RRRRRRRRRR", "YYYYYYYYYYY", "RRRRRRRRRR"}},
    };
    for (const Case& c : cases) {
        for (const uint32_t seed : {1u, 2u, 7u}) {
            for (const int delay : {0, 2, 5}) {
                SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed) + ", " + std::to_string(delay) +
                             " frames");
                Reopen(901);
                RandomUtils::Seed(seed);
                Play(Board(c.board, 10));
                ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 8)) << "the launcher never took aim";
                Step(delay);
                emitter->firstBubble()->ChangeToColors({Color::Blue});
                MarkLog();
                const int before = Score();
                Shoot(c.aim);
                // The turn has ended once the launcher takes aim again.
                ASSERT_TRUE(RunUntil([this] { return !Aiming(); }, 2));
                ASSERT_TRUE(RunUntil([this] { return Aiming(); }, 10)) << "the turn never ended";

                EXPECT_EQ(Score() - before, c.score);
                EXPECT_TRUE(Logged("dropCount " + std::to_string(c.dropped)));
                EXPECT_EQ(Rows(), c.after);
                // The next turn starts with every bubble hanging and no stray left to fall.
                EXPECT_EQ(int(view->FindAttachedBubbleSet().size()), CellCount());
                std::vector<Bubble*> strays;
                view->FixBubbleListBug(strays);
                EXPECT_TRUE(strays.empty());
                EXPECT_NEAR(view->board()->transform()->position().y, ExpectedBoardY(), 1e-3f);
            }
        }
    }
}

}  // namespace
