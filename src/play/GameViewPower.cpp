// The board's power targeting: which cells and bubbles a bomb, black hole, lightning or dart takes
// around the cell where it stops. The stops, the aim-line preview and the obstacle blasts share these.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "events/BossChallengeActivity.h"
#include "play/Bubble.h"
#include "play/GameView.h"
#include "play/GridModel.h"
#include "play/obstacles/BossObstacle.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <string>
#include <unordered_map>

namespace {
using RowCol = GameView::RowCol;
using ColRow = GameView::ColRow;
using PosGroups = std::vector<std::vector<RowCol>>;

// The boss takes part in a cell within this world distance of it.
constexpr float kBossReach = 1.0f;

BossObstacle* CurrentBoss() { return BossObstacle::Instance.get(); }

std::vector<RowCol> Flatten(const PosGroups& groups) {
    std::vector<RowCol> out;
    for (const auto& g : groups) out.insert(out.end(), g.begin(), g.end());
    return out;
}

std::vector<Bubble*> Flatten(const GameView::Rings& rings) {
    std::vector<Bubble*> out;
    for (const auto& r : rings) out.insert(out.end(), r.begin(), r.end());
    return out;
}

// The centre's cell (row, column) by the reading order of `state`.
RowCol Centre(ColRow rowCol, bool state) { return state ? RowCol{rowCol.col, rowCol.row} : RowCol{rowCol.row, rowCol.col}; }
}  // namespace

// ---- position rings ----

void GameView::FindNeighborPos(std::vector<RowCol>& list, int rowFromTop, int colFromLeft) const {
    GridModel::AddNeighbourPositions(list, {rowFromTop, colFromLeft});
}

std::vector<std::vector<RowCol>> GameView::FindNeighborPosFirst(ColRow rowCol) const {
    return GridModel::RingPositions(Centre(rowCol, false), 1);
}

// A true state swaps the pair before the rings are built: row 3 with col 5 is then centred on row
// 5, column 3. With false the fields are used as they stand, which is what a cell from
// LocateBubble needs.
std::vector<std::vector<RowCol>> GameView::FindNeighborPos(ColRow rowCol, bool state) const {
    return GridModel::RingPositions(Centre(rowCol, state), 2);
}

std::vector<std::vector<RowCol>> GameView::FindNeighborPos(const Bubble* bubble) const {
    return FindNeighborPos(LocateBubble(bubble), false);
}

std::vector<std::vector<RowCol>> GameView::FindNeighborPosThird(ColRow rowCol) const {
    return GridModel::RingPositions(Centre(rowCol, false), 3);
}

// ---- the boss ----

bool GameView::CheckBossIn(int adjRow, int adjCol) {
    BossChallengeActivity* challenge = BossChallengeActivity::Instance();
    if (!challenge || !challenge->IsBossLevel()) return false;
    BossObstacle* boss = CurrentBoss();
    // NeedHit doubles as the mark that a search has already taken the boss, so once it is set
    // every further cell answers false until it is cleared. This check only reads the mark;
    // BubblesOf sets it.
    if (!boss || boss->NeedHit) return false;
    const eng::Vec2 cell = GetCellCenterWorldPosition(adjRow, adjCol);
    // The distance is measured in the xy plane and the limit is inclusive: a boss exactly 1.0 away
    // still counts.
    return (cell - boss->transform()->position().xy()).Length() <= kBossReach;
}

namespace {
// One bubble list per position group: cells outside the board are dropped; the boss's bubble comes
// (once per search) before the first cell near it.
GameView::Rings BubblesOf(GameView& view, const PosGroups& groups, bool withBoss) {
    GameView::Rings out;
    for (const auto& group : groups) {
        // A list is added for each group even if it stays empty, so index i of the result matches
        // index i of the groups.
        auto& list = out.emplace_back();
        for (const RowCol p : group) {
            // Only negative rows are dropped here; a row past the last one goes on to
            // GetBubbleAtCell, and a null answer is skipped below.
            if (p.row < 0 || p.col < 0 || p.col >= view.colCount()) continue;
            BossObstacle* boss = withBoss ? CurrentBoss() : nullptr;
            if (withBoss && view.CheckBossIn(p.row, p.col)) {
                if (Bubble* b = boss ? boss->bubble.get() : nullptr) list.push_back(b);
                // Set even when the boss has no bubble to list. From here on CheckBossIn fails for
                // the remaining cells and groups, which keeps the boss from being listed twice
                // when several cells lie within its reach.
                if (boss) boss->NeedHit = true;
            }
            Bubble* b = view.GetBubbleAtCell(p.row, p.col);
            if (!b) continue;
            // A boss standing in a cell is listed through the boss check only.
            if (boss && boss->NeedHit && b == boss->bubble.get()) continue;
            list.push_back(b);
        }
    }
    return out;
}
}  // namespace

// ---- bomb ----

GameView::Rings GameView::FindNewBubbleToBomb(Bubble* bubble, int /*maxDepth*/) {
    // Takes two rings whatever depth is passed, and keeps them as separate lists. Unlike the flat
    // finders below, it includes the boss and so may set its NeedHit.
    return BubblesOf(*this, FindNeighborPos(bubble), true);
}

std::vector<Bubble*> GameView::FindNewestBubbleToBomb(ColRow rowCol, bool state) {
    // The inner Flatten merges both rings into one group and the outer one unwraps the single list
    // that comes back. Without the boss check NeedHit stays untouched, and a boss bubble found in
    // a cell is listed like any other.
    return Flatten(BubblesOf(*this, {Flatten(FindNeighborPos(rowCol, state))}, false));
}

std::vector<Bubble*> GameView::FindNewestBubbleToBomb(Bubble* bubble) {
    return FindNewestBubbleToBomb(LocateBubble(bubble), false);
}

// ---- black hole ----

GameView::Rings GameView::FindBubbleToRemove(ColRow rowCol, int grade) {
    // Grades 3 and 2 ask for that many rings; every other value, 0 and 4 included, falls back to
    // one. FindBubbleToFire relies on this, reading only the front list of a grade 1 search.
    PosGroups groups = grade == 3 ? FindNeighborPosThird(rowCol)
                       : grade == 2 ? FindNeighborPos(rowCol, false)
                                    : FindNeighborPosFirst(rowCol);
    return BubblesOf(*this, groups, true);
}

GameView::Rings GameView::FindBubbleToRemove(Bubble* bubble, int grade) {
    return FindBubbleToRemove(LocateBubble(bubble), grade);
}

std::vector<Bubble*> GameView::FindTipBubbleToRemove(ColRow rowCol, int grade) {
    return Flatten(FindBubbleToRemove(rowCol, grade));
}

// ---- lightning ----

std::vector<RowCol> GameView::FindNeighborPosHorizontal(int rowFromTop, int colFromLeft, int grade) const {
    // A negative row gives no positions, so a lightning search from there returns an empty list.
    if (rowFromTop < 0) return {};
    // This only logs. The grade is passed on unchanged, so the positions depend on how GridModel
    // treats it.
    if (grade < 0 || grade > 3) eng::Log::Warn("FindNeighborPosHorizontal: grade {} is outside 0 to 3; it is held there", grade);
    return GridModel::HorizontalPositions(rowFromTop, colFromLeft, grade);
}

std::vector<RowCol> GameView::FindNeighborPosHorizontal(ColRow rowCol, int grade) const {
    return FindNeighborPosHorizontal(rowCol.row, rowCol.col, grade);
}

std::vector<Bubble*> GameView::FindBubbleToLightning(ColRow rowCol, int grade) {
    return Flatten(BubblesOf(*this, {FindNeighborPosHorizontal(rowCol, grade)}, true));
}

std::vector<Bubble*> GameView::FindBubbleToLightning(Bubble* bubble, int grade) {
    return FindBubbleToLightning(LocateBubble(bubble), grade);
}

// ---- dart ----

std::vector<RowCol> GameView::FindNeighborPosForDart(int rowFromTop, int colFromLeft) const {
    return GridModel::DartPositions(rowFromTop, colFromLeft);
}

std::vector<RowCol> GameView::FindNeighborPosForDart(const Bubble* bubble) const {
    const ColRow cell = LocateBubble(bubble);
    return FindNeighborPosForDart(cell.row, cell.col);
}

// Keeps one entry per position, with null for a cell that is off the board or empty, so entry i
// belongs to dartPos[i]. Callers must expect nulls. The boss is not checked for.
std::vector<Bubble*> GameView::FindBubbleToDart(const std::vector<RowCol>& dartPos) const {
    std::vector<Bubble*> out;
    out.reserve(dartPos.size());
    for (const RowCol p : dartPos)
        out.push_back(p.row < 0 || p.col < 0 || p.col >= _colCount ? nullptr : GetBubbleAtCell(p.row, p.col));
    return out;
}

std::vector<Bubble*> GameView::FindBubbleToDart(Bubble* bubble) const {
    return FindBubbleToDart(FindNeighborPosForDart(bubble));
}

std::vector<Bubble*> GameView::FindTipBubbleToDart(ColRow rowCol) const {
    std::vector<Bubble*> out = FindBubbleToDart(FindNeighborPosForDart(rowCol.row, rowCol.col));
    // With the nulls gone, the indices no longer match the dart positions.
    std::erase(out, nullptr);
    return out;
}

// ---- the earlier bomb finder and bubble names ----

std::vector<Bubble*> GameView::FindBubbleToBomb(Bubble* bubble, int maxDepth) {
    if (!bubble) return {};
    // Breadth-first search in which the start has depth 1. A maxDepth of 1 therefore finds
    // nothing, 2 finds the direct neighbours and 3 also finds theirs. The start is in the map from
    // the outset, so it never appears in the result.
    std::unordered_map<Bubble*, int> depth{{bubble, 1}};
    std::deque<Bubble*> open{bubble};
    std::vector<Bubble*> out;
    while (!open.empty()) {
        Bubble* b = open.front();
        open.pop_front();
        if (depth[b] >= maxDepth) continue;
        const std::vector<Bubble*> neighbors = FindNeighbors(b);
        eng::Log::Debug("{} : {}", b->gameObject()->name, neighbors.size());
        for (Bubble* n : neighbors) {
            // Depth is recorded on discovery, not when the bubble is taken from the queue, so one
            // reached from two sides is listed once, at its shortest distance.
            if (depth.count(n)) continue;
            depth[n] = depth[b] + 1;
            out.push_back(n);
            open.push_back(n);
        }
    }
    return out;
}

int GameView::NameToNum(const std::string& bubbleName) {
    // Drops only lowercase letters and parses what is left: "bubble12" gives 12 and "a1b2" also
    // gives 12, while "Bubble12" leaves "B12" and yields 0.
    std::string rest;
    for (char ch : bubbleName)
        if (!std::islower(static_cast<unsigned char>(ch))) rest += ch;
    int value = 0;
    const char* end = rest.data() + rest.size();
    const auto [ptr, ec] = std::from_chars(rest.data(), end, value);
    // The end check rejects trailing characters, as in "12B", where from_chars alone would succeed
    // with 12. A number too large for int fails through ec.
    if (rest.empty() || ec != std::errc() || ptr != end) {
        eng::Log::Warn("NameToNum: \"{}\" holds no number; 0 is used", bubbleName);
        return 0;
    }
    return value;
}
