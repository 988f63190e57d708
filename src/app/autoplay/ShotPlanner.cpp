#include "app/autoplay/ShotPlanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "play/Bubble.h"
#include "play/BubbleMovement.h"
#include "play/Emitter.h"
#include "play/GameView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {
using ColRow = GameViewHelper::ColRow;

constexpr int kCloudPriority = -4;
// How much a dropped bubble is worth against a popped one: drops clear the board faster.
constexpr double kDropWeight = 2.0;
// A shot that pops nothing is still better next to its own colour (it builds a group).
constexpr double kNeighbourWeight = 0.2;
// The second bubble's best shot counts this much toward the choice of the first.
constexpr double kLookAheadWeight = 0.5;
// Below this value difference a swap is not worth it.
constexpr double kSwapMargin = 0.5;

// The cell a shot resting at `at` settles in, as hit resolution finds it: the located cell when it is
// free, else the free neighbour nearest to the shot, ring by ring.

// The cells of the board as they are, one more row below for a landing under the last one.
struct Snapshot {
    int rows = 0, cols = 0;
    std::vector<Bubble*> cells;
    Snapshot(const GameView& view, int extraRows) : rows(view.rowCount() + extraRows), cols(view.colCount()) {
        cells.assign(size_t(rows) * size_t(cols), nullptr);
        for (int r = 0; r < view.rowCount(); r++)
            for (int c = 0; c < cols; c++) cells[size_t(r * cols + c)] = view.rows()[size_t(r)].bubbles[size_t(c)].get();
    }
    bool In(int r, int c) const { return r >= 0 && r < rows && c >= 0 && c < cols; }
};

template <typename F>
void ForNeighbours(const Snapshot& s, int row, int col, F&& f) {
    for (const ColRow step : GameViewHelper::adjacentsOffset[size_t(row & 1)]) {
        const int r = row + step.row, c = col + step.col;
        if (s.In(r, c)) f(r, c);
    }
}

double Value(int popped, int dropped, int same) {
    if (popped > 0) return popped + 1 + kDropWeight * dropped;
    return kNeighbourWeight * same;
}

bool IsPower(const Bubble& b) { return b.superPower != int(Bubble::SuperPower::None); }

// A power shot is aimed at the densest spot: the bubbles within two steps of the landing cell.
int Density(const GameView& view, ColRow cell) {
    const Snapshot s(view, 2);
    std::vector<uint8_t> seen(s.cells.size(), 0);
    std::vector<ColRow> frontier{cell};
    int count = 0;
    if (s.In(cell.row, cell.col)) seen[size_t(cell.row * s.cols + cell.col)] = 1;
    for (int depth = 0; depth < 2; depth++) {
        std::vector<ColRow> next;
        for (ColRow at : frontier)
            ForNeighbours(s, at.row, at.col, [&](int r, int c) {
                uint8_t& m = seen[size_t(r * s.cols + c)];
                if (m) return;
                m = 1;
                next.push_back({c, r});
                if (s.cells[size_t(r * s.cols + c)]) count++;
            });
        frontier = std::move(next);
    }
    return count;
}
}  // namespace

std::vector<float> ShotPlanner::Aims(float limit, float step) {
    std::vector<float> out;
    if (step <= 0) return out;
    const int n = int(std::floor((limit - 1e-3f) / step));
    // Straight up first, then outward alternating left and right: the first best found wins ties.
    out.push_back(0);
    for (int i = 1; i <= n; i++) {
        out.push_back(float(i) * step);
        out.push_back(-float(i) * step);
    }
    return out;
}

std::vector<ShotPlanner::Candidate> ShotPlanner::Landings(GameView& view, Emitter& emitter, float step) {
    std::vector<Candidate> out;
    Bubble* head = emitter.firstBubble();
    BubbleMovement* movement = head ? head->gameObject()->GetComponent<BubbleMovement>() : nullptr;
    if (!movement || !emitter.firstContainer()) return out;
    const float launcherY = emitter.firstContainer()->position().y;
    for (float degrees : Aims(emitter.angle, step)) {
        Candidate c;
        c.degrees = degrees;
        const std::vector<eng::Vec3> points = movement->PredictPath(Emitter::AimDirection(degrees));
        // A path that ends nowhere, or back down at the launcher's height, lands on nothing.
        if (points.size() >= 2 && points.back().y > launcherY + 1.0f) {
            c.cell = view.SettleCell(points.back().xy());
            c.valid = c.cell.row >= 0;
        }
        out.push_back(c);
    }
    return out;
}

void ShotPlanner::Evaluate(GameView& view, Bubble& shot, ColRow cell, int& popped, int& dropped, int& sameNeighbours) {
    popped = dropped = sameNeighbours = 0;
    Snapshot s(view, std::max(0, cell.row + 1 - view.rowCount()));
    if (!s.In(cell.row, cell.col)) return;
    const int mask = shot.bubbleModel.colorMask();
    ForNeighbours(s, cell.row, cell.col, [&](int r, int c) {
        const Bubble* n = s.cells[size_t(r * s.cols + c)];
        if (n && (n->bubbleModel.colorMask() & mask)) sameNeighbours++;
    });
    const GameView::Rings rings = view.FindNewColorMatchedBubbles(&shot, cell.row, cell.col);
    if (rings.empty()) return;

    std::vector<uint8_t> gone(s.cells.size(), 0);
    for (const auto& ring : rings)
        for (const Bubble* b : ring)
            for (size_t i = 0; i < s.cells.size(); i++)
                if (s.cells[i] == b && !gone[i]) {
                    gone[i] = 1;
                    popped++;
                    break;
                }
    // The shot itself pops with its match; what is left either hangs from row 0 or drops.
    std::vector<uint8_t> attached(s.cells.size(), 0);
    std::vector<ColRow> queue;
    auto occupied = [&](int r, int c) {
        const size_t i = size_t(r * s.cols + c);
        return s.cells[i] && !gone[i];
    };
    auto flood = [&](int r0, int c0, std::vector<uint8_t>& marks, std::vector<ColRow>& out) {
        out.clear();
        marks[size_t(r0 * s.cols + c0)] = 1;
        out.push_back({c0, r0});
        for (size_t h = 0; h < out.size(); h++) {
            const ColRow at = out[h];
            ForNeighbours(s, at.row, at.col, [&](int r, int c) {
                uint8_t& m = marks[size_t(r * s.cols + c)];
                if (m || !occupied(r, c)) return;
                m = 1;
                out.push_back({c, r});
            });
        }
    };
    for (int c = 0; c < s.cols; c++)
        if (occupied(0, c) && !attached[size_t(c)]) flood(0, c, attached, queue);
    // A cluster holding a cloud and another bubble still hangs.
    std::vector<uint8_t> examined(s.cells.size(), 0);
    for (int r = 0; r < s.rows; r++)
        for (int c = 0; c < s.cols; c++) {
            const size_t i = size_t(r * s.cols + c);
            if (!occupied(r, c) || attached[i] || examined[i]) continue;
            flood(r, c, examined, queue);
            bool cloud = false;
            for (const ColRow x : queue) cloud = cloud || s.cells[size_t(x.row * s.cols + x.col)]->FindObstacle(kCloudPriority);
            if (cloud && queue.size() > 1)
                for (const ColRow x : queue) attached[size_t(x.row * s.cols + x.col)] = 1;
            else
                dropped += int(queue.size());
        }
}

ShotPlanner::Plan ShotPlanner::Choose(GameView& view, Emitter& emitter, float step, bool allowSwap) {
    Plan plan;
    Bubble* head = emitter.firstBubble();
    if (!head) return plan;
    Bubble* second = emitter.secondBubble();
    const bool canSwap = allowSwap && second && !Emitter::IsProp(head) && emitter.bubbleList().size() >= 2;
    const std::vector<Candidate> landings = Landings(view, emitter, step);

    struct Best {
        double value = -1;
        float degrees = 0;
        int popped = 0, dropped = 0;
        bool found = false;
    };
    auto best = [&](Bubble& shot) {
        Best b;
        for (const Candidate& c : landings) {
            if (!c.valid) continue;
            int popped = 0, dropped = 0, same = 0;
            double v;
            if (IsPower(shot)) {
                v = Density(view, c.cell);
            } else {
                Evaluate(view, shot, c.cell, popped, dropped, same);
                v = Value(popped, dropped, same);
            }
            if (!b.found || v > b.value + 1e-9) b = {v, c.degrees, popped, dropped, true};
        }
        return b;
    };
    const Best own = best(*head);
    if (!own.found) return plan;
    Best other;
    if (second) other = best(*second);
    const double keep = own.value + (other.found ? kLookAheadWeight * other.value : 0);
    const double swapped = other.found ? other.value + kLookAheadWeight * own.value : -1;
    plan.found = true;
    if (canSwap && other.found && other.value > own.value + kSwapMargin && swapped > keep - 1e-9) {
        plan.swap = true;
        plan.degrees = other.degrees;
        plan.value = other.value;
        plan.popped = other.popped;
        plan.dropped = other.dropped;
    } else {
        plan.degrees = own.degrees;
        plan.value = own.value;
        plan.popped = own.popped;
        plan.dropped = own.dropped;
    }
    return plan;
}
