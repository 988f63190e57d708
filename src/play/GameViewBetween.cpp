// What the board does to itself between turns: winged bubbles of a drop fly to free cells instead of
// falling, the launcher's waiting bubbles give up colours that left the board, and at a level's
// start the winning streak's fire bubbles fly from the launcher onto bubbles no two of which touch.
#include "core/RandomUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "events/WinningStreakActivity.h"
#include "play/Bubble.h"
#include "play/BubbleMovement.h"
#include "play/Emitter.h"
#include "play/Factory.h"
#include "play/FlyController.h"
#include "play/GameView.h"
#include "play/LevelDifficultyHelper.h"
#include "play/obstacles/BubbleObstacle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
using RowCol = GameView::RowCol;

constexpr int kDownLeft = 4, kDownRight = 5;
// The landing search looks at the lowest busy row and this many rows above it.
constexpr int kWingsRowsAbove = 5;
// Seconds SetFireBubbleInBoard holds up its caller after sending the fire bubbles off. It is a
// fixed wait and does not ask whether each flight has landed.
constexpr double kFirePlacementTime = 1.5;
// A colour list of this size is a rainbow bubble's, which fits any board and so is never
// recoloured.
constexpr size_t kRainbowColorCount = 6;

bool Contains(const std::vector<RowCol>& list, RowCol pos) { return std::find(list.begin(), list.end(), pos) != list.end(); }

bool OnBoard(const BubbleModel::Colors& board, BubbleModel::Color c) {
    return std::find(board.begin(), board.end(), c) != board.end();
}
}  // namespace

// ---- winged flights ----

int GameView::FindWingsObstacles(const std::vector<Bubble*>& dropList) {
    // While the boss hit flag is up no flight is started, and the result of 0 tells the caller
    // that no landing cells are needed.
    if (bossHitFlag) return 0;
    int count = 0;
    for (auto it = dropList.rbegin(); it != dropList.rend(); ++it) {
        Bubble* b = *it;
        if (!b) continue;
        BubbleObstacle* wings = b->FindObstacle(ObstacleKind::Wings);
        if (!wings) continue;
        auto* fly = b->gameObject()->AddComponent<FlyController>();
        // Only a bubble whose InitParam succeeds counts as a flight. The result can therefore be
        // lower than the number of winged bubbles in the drop.
        if (!fly->InitParam(this, b, wings)) continue;
        // Registers the object the turn's flight wait rides on, so a bubble destroyed in
        // mid-flight cannot hold the turn.
        flyCarriers.emplace_back(b->gameObject());
        count++;
    }
    return count;
}

// Gives the neighbour cell only when it is free. A bad direction, a negative row, a step past the
// top or a side and an occupied cell all return an invalid result. Rows below the last one pass,
// because GetBubbleAtCell returns null there; this lets the landing search grow below the board.
GameView::BubblePosForWings GameView::FindNeighborForWings(int rowFromTop, int colFromLeft, int direction) const {
    if (direction < 0 || direction >= GameViewHelper::kDirectionCount || rowFromTop < 0) return {};
    // Odd and even rows are shifted against each other, so the column step for one direction
    // depends on the row's parity. The negative row must be ruled out first.
    const ColRow step = GameViewHelper::adjacentsOffset[size_t(rowFromTop & 1)][size_t(direction)];
    const int row = rowFromTop + step.row;
    const int col = colFromLeft + step.col;
    if (row < 0 || col < 0 || col >= _colCount || GetBubbleAtCell(row, col)) return {};
    return {true, {row, col}};
}

GameView::BubblePosForWings GameView::FindNeighborForWings(RowCol pos, int direction) const {
    return FindNeighborForWings(pos.row, pos.col, direction);
}

// Works from the cell the bubble is located in now, which LocateBubble clamps to the board's
// columns. A null bubble gives an invalid result.
GameView::BubblePosForWings GameView::FindNeighborForWings(const Bubble* bubble, int direction) const {
    if (!bubble) return {};
    const ColRow at = LocateBubble(bubble);
    return FindNeighborForWings(at.row, at.col, direction);
}

// Fills wingsEndList in two stages: first the free cells beneath bubbles in the lowest rows, then,
// if these are too few, cells further down. The first stage is not cut to wingsCount, so the list
// may hold more cells than flights. A count of 0 or less leaves the previous list as it was.
void GameView::FindEmptyBubbleRowsPos(int wingsCount) {
    if (wingsCount <= 0) return;
    wingsEndList.clear();
    std::vector<RowCol> frontier;
    const int lowest = lastBusyRow();
    eng::Log::Debug("wings: lowest busy row {}", lowest);
    // An empty board reports -1, so the search starts at row 0 and offers every cell of it.
    const int start = std::max(lowest, 0);
    // Two bubbles side by side share a cell below them, hence the duplicate check. Cells found
    // from the starting row also form the frontier from which the second stage grows downward.
    auto add = [&](RowCol pos, bool startRow) {
        if (Contains(wingsEndList, pos)) return;
        wingsEndList.push_back(pos);
        if (startRow) frontier.push_back(pos);
    };
    // With the lowest busy row at 8 this visits rows 8 down to 3, six in all.
    for (int row = start; row >= 0 && row >= start - kWingsRowsAbove; row--) {
        for (int col = 0; col < _colCount; col++) {
            if (!GetBubbleAtCell(row, col)) {
                // An empty cell in the top row can be landed on without a bubble above it; in
                // other rows an empty cell is only reached from a bubble over it.
                if (row == 0) {
                    eng::Log::Debug("wings: lastRow {}", col);
                    add({row, col}, row == start);
                }
                continue;
            }
            for (int dir : {kDownLeft, kDownRight})
                if (const BubblePosForWings n = FindNeighborForWings(row, col, dir); n.valid) add(n.pos, row == start);
        }
    }
    // Each round goes one row lower. For example, a lone bubble away from the sides yields 2
    // cells; with 4 flights the next row offers 3, of which 2 are kept, and the list ends at 4.
    while (int(wingsEndList.size()) < wingsCount) {
        std::vector<RowCol> next;
        for (RowCol cell : frontier)
            for (int dir : {kDownLeft, kDownRight}) {
                const BubblePosForWings n = FindNeighborForWings(cell, dir);
                if (n.valid && !Contains(wingsEndList, n.pos) && !Contains(next, n.pos)) next.push_back(n.pos);
            }
        // With nothing new to add, neither the list nor the frontier would change again, so the
        // loop has to stop short of the wanted count.
        if (next.empty()) {
            eng::Log::Warn("wings: only {} free cells for {} winged bubbles", wingsEndList.size(), wingsCount);
            break;
        }
        const size_t found = next.size();
        RemoveNeedlessPos(next, wingsCount - int(wingsEndList.size()));
        eng::Log::Debug("wings: {} cells one row further down, {} kept", found, next.size());
        wingsEndList.insert(wingsEndList.end(), next.begin(), next.end());
        frontier = std::move(next);
    }
}

// Drops random entries until remainCount are left, keeping the order of the rest. A scan may
// remove nothing, in which case the outer loop scans again. Early entries are likelier to go: in
// one scan the first has a chance of 1/2, the second 1/4. A negative count empties the list.
void GameView::RemoveNeedlessPos(std::vector<RowCol>& list, int remainCount) {
    const size_t keep = size_t(std::max(remainCount, 0));
    while (list.size() > keep) {
        // Each entry from the first gets an even chance; after a removal the scan starts again.
        for (size_t i = 0; i < list.size(); i++) {
            if (RandomUtils::Range(0, 2) == 0) {
                list.erase(list.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
}

// The chosen cell leaves the list, so two flights never draw the same entry. An empty list gives
// row and column -1, which the caller must not use as a cell.
GameView::RowCol GameView::GetRandomEndPos() {
    if (wingsEndList.empty()) {
        eng::Log::Error("wings: no landing cell left");
        return {-1, -1};
    }
    const int index = RandomUtils::Range(0, int(wingsEndList.size()));
    const RowCol pos = wingsEndList[size_t(index)];
    wingsEndList.erase(wingsEndList.begin() + index);
    return pos;
}

void GameView::StartFly() { _flyEndFlag = false; }

// The flag keeps no count: a single call raises it, however many flights were started.
void GameView::EndFly() { _flyEndFlag = true; }

// ---- launcher colour refresh ----

void GameView::ChangeBubbleColor() {
    const BubbleModel::Colors board = stagingColors();
    if (board.empty() || !_emitter) return;
    for (const auto& ref : _emitter->bubbleList()) {
        Bubble* b = ref.get();
        if (!b || b->superPower != int(Bubble::SuperPower::None)) continue;
        const BubbleModel::Colors& colors = b->bubbleModel.colors;
        // Also guarantees that colors[0] exists in the checks below.
        if (colors.empty() || colors.size() >= kRainbowColorCount) continue;
        if (colors.size() == 2) {
            // A two-colour bubble stays only while both its colours are on the board. If one is
            // gone it is recoloured from the board's colours, or reduced to a single colour when
            // the board has just one left.
            if (OnBoard(board, colors[0]) && OnBoard(board, colors[1])) continue;
            if (board.size() > 1) {
                b->ChangeColors(LevelDifficultyHelper::GetRandomColors(board, _stagingColorCounts));
            } else {
                eng::Log::Debug("launcher: one colour left on the board");
                b->TwoChangeToOneColor(LevelDifficultyHelper::GetRandomColor(board, _stagingColorCounts));
            }
        } else if (!OnBoard(board, colors[0])) {
            b->ChangeColors(LevelDifficultyHelper::GetRandomColor(board, _stagingColorCounts));
        }
    }
    // Comes after the loop so that it sees the bubbles' final colours.
    _emitter->SetLineColor();
}

// ---- winning-streak fire bubbles ----

void GameView::ClearFireFlag() { fireFlag = true; }

std::vector<Bubble*> GameView::GetFireReplaceBubbles() {
    std::vector<Bubble*> out;
    if (!_bubblesContainer) return out;
    for (const auto& child : _bubblesContainer->children()) {
        // An object already marked for destruction can still be listed as a child, and must not
        // become a target.
        if (child->pendingDestroy()) continue;
        Bubble* b = child->GetComponent<Bubble>();
        if (!b || b->scorpionFlag || b->FindObstacle(ObstacleKind::Cloud)) continue;
        out.push_back(b);
    }
    return out;
}

// May return fewer bubbles than asked for, since a failed one is skipped, so callers go by the
// size of the result.
std::vector<Bubble*> GameView::CreateFireBubble(int count) {
    std::vector<Bubble*> out;
    Factory* factory = Factory::Instance();
    if (!factory || !_emitter || !_bubblesContainer) {
        if (count > 0) eng::Log::Error("GameView: no factory, launcher or bubbles container; no fire bubbles");
        return out;
    }
    const BubbleModel model = BubbleModel::CreateObstacleBubbleModel(BubbleModel::SpecialEffectType::Fire);
    for (int i = 0; i < count; i++) {
        eng::GameObject* obj = factory->CreateBubble();
        Bubble* b = obj ? obj->GetComponent<Bubble>() : nullptr;
        if (!b) {
            eng::Log::Error("GameView: the factory made no fire bubble");
            if (obj) eng::GameObject::Destroy(obj);
            continue;
        }
        b->bubbleModel = model;
        b->gameView = this;
        b->Build(Bubble::SuperPower::None);
        b->UpgradeBubble(int(Bubble::SuperPower::Fire));
        _emitter->SetFireBubbleStartPos(b, _bubblesContainer->transform());
        out.push_back(b);
    }
    return out;
}

eng::Routine GameView::SetFireBubbleInBoard() {
    // ClearFireFlag raises this flag and it is lowered here at once, so each raising allows one
    // placement, and it is used up even when the streak grants nothing.
    if (!fireFlag) co_return;
    fireFlag = false;
    WinningStreakActivity* streak = WinningStreakActivity::Instance();
    if (!streak || !streak->HasWinningBuff()) co_return;
    // Collected before the fire bubbles are made, so none of them can be picked as a target.
    std::vector<Bubble*> candidates = GetFireReplaceBubbles();
    const std::vector<Bubble*> fireBubbles = CreateFireBubble(streak->GetBuffBubbleCount());
    eng::Log::Debug("fireBubbles {}", fireBubbles.size());
    for (size_t i = 0; i < fireBubbles.size(); i++) {
        Bubble* fire = fireBubbles[i];
        if (candidates.empty()) {
            // A small board has room for fewer fire bubbles than the streak grants.
            eng::Log::Info("fireBubbles: no bubble left to replace; {} not placed", fireBubbles.size() - i);
            // Bubbles from index i on have no target and would otherwise stay behind. With 3 made
            // and no candidates left after 2, i is 2 and just the last one is destroyed.
            for (size_t j = i; j < fireBubbles.size(); j++) eng::GameObject::Destroy(fireBubbles[j]->gameObject());
            break;
        }
        Bubble* target = candidates[size_t(RandomUtils::Range(0, int(candidates.size())))];
        if (auto* move = fire->gameObject()->GetComponent<BubbleMovement>())
            move->MoveToBubble(target);
        else
            eng::Log::Error("GameView: fire bubble without a movement; it stays at the launcher");
        // The target leaves the candidates together with its neighbours, up to seven bubbles in
        // all, which keeps later targets from touching this one.
        std::vector<Bubble*> taken = FindNeighbors(target);
        taken.push_back(target);
        std::erase_if(candidates, [&taken](Bubble* c) { return std::find(taken.begin(), taken.end(), c) != taken.end(); });
    }
    co_await eng::WaitForSeconds(kFirePlacementTime);
}
