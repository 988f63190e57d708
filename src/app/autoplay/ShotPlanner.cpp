#include "app/autoplay/ShotPlanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "play/Bubble.h"
#include "play/BubbleMovement.h"
#include "play/Emitter.h"
#include "play/GameView.h"
#include "play/GridModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
using ColRow = GameViewHelper::ColRow;

// How much a dropped bubble is worth against a popped one: drops clear the board faster.
constexpr double kDropWeight = 2.0;
// A shot that pops nothing is still better next to its own colour (it builds a group).
constexpr double kNeighbourWeight = 0.2;
// The second bubble's best shot counts this much toward the choice of the first.
constexpr double kLookAheadWeight = 0.5;
// Below this value difference a swap is not worth it.
constexpr double kSwapMargin = 0.5;
// A power shot is aimed at the densest spot: the bubbles of a bomb's two rings around the landing cell.
constexpr int kDensityRings = 2;

double Value(int popped, int dropped, int same) {
    if (popped > 0) return popped + 1 + kDropWeight * dropped;
    return kNeighbourWeight * same;
}

bool IsPower(const Bubble& b) { return b.superPower != int(Bubble::SuperPower::None); }

int Density(const GridModel& grid, ColRow cell) {
    int count = 0;
    for (const auto& group : GridModel::RingPositions({cell.row, cell.col}, kDensityRings))
        for (const GridModel::RowCol p : group)
            if (grid.In(p.row, p.col) && grid.At(p.row, p.col).occupied) count++;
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

void ShotPlanner::Evaluate(const GridModel& grid, const Bubble& shot, ColRow cell, int& popped, int& dropped,
                           int& sameNeighbours) {
    popped = dropped = sameNeighbours = 0;
    if (!grid.In(cell.row, cell.col)) return;
    const int mask = shot.bubbleModel.colorMask();
    grid.ForEachNeighbour(cell.row, cell.col, [&](int r, int c) {
        const GridModel::Cell& n = grid.At(r, c);
        if (n.occupied && (n.colorMask & mask)) sameNeighbours++;
    });
    if (mask == 0) return;
    // Each colour of a two-colour or rainbow shot makes its own match; a cell popped by two counts once.
    std::vector<uint8_t> gone(size_t(grid.rows()) * size_t(grid.cols()), 0);
    for (const BubbleModel::Color c : shot.bubbleModel.colors) {
        const int one = BubbleModel::GetColorMask({c});
        if (one == 0) continue;
        for (const auto& ring : grid.Match(cell.row, cell.col, one))
            for (const ColRow p : ring) {
                uint8_t& g = gone[grid.Index(p.row, p.col)];
                if (!g) popped++;
                g = 1;
            }
    }
    if (popped == 0) return;
    // The shot pops with its match; what is left either hangs or drops.
    dropped = int(grid.Drops(&gone).size());
}

ShotPlanner::Plan ShotPlanner::Choose(GameView& view, Emitter& emitter, float step, bool allowSwap) {
    Plan plan;
    Bubble* head = emitter.firstBubble();
    if (!head) return plan;
    Bubble* second = emitter.secondBubble();
    const bool canSwap = allowSwap && second && !Emitter::IsProp(head) && emitter.bubbleList().size() >= 2;
    const std::vector<Candidate> landings = Landings(view, emitter, step);
    // One reading of the board serves every candidate; one more row for a landing under the last one.
    const GridModel grid = view.GridSnapshot(1);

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
                v = Density(grid, c.cell);
            } else {
                Evaluate(grid, shot, c.cell, popped, dropped, same);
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
