#pragma once
#include "play/GameViewHelper.h"

#include <vector>

class Bubble;
class Emitter;
class GameView;
class GridModel;

// Chooses the autoplay bot's next shot on the live board: every candidate aim goes through the
// launcher's own aim-line prediction to its landing cell, and the board's grid model (one reading of
// the cells for every candidate) tells what the shot would pop there and what would then drop. The head and, when a swap is allowed, the second bubble are weighed, each with a look at the
// best the other bubble could do next. Deterministic: ties go to the aim nearest straight up, then left.
class ShotPlanner {
public:
    struct Candidate {
        float degrees = 0;          ///< aim, 0 straight up, positive to the left
        GameViewHelper::ColRow cell;  ///< landing cell
        bool valid = false;
    };
    struct Plan {
        bool found = false;
        bool swap = false;      ///< swap the queue first, then shoot the new head
        float degrees = 0;
        double value = 0;
        int popped = 0;         ///< bubbles the match takes (the shot not counted)
        int dropped = 0;        ///< bubbles left hanging by nothing
    };

    /// Aims tried, in degrees: from -limit + step to limit - step.
    static std::vector<float> Aims(float limit, float step);
    /// The landing cells of every aim for the launcher's head, by the launcher's aim line.
    static std::vector<Candidate> Landings(GameView& view, Emitter& emitter, float step);
    /// The best shot; `allowSwap` lets it swap the queue first.
    static Plan Choose(GameView& view, Emitter& emitter, float step, bool allowSwap);

    /// What a bubble of `shot`'s colours landing in `cell` would take: popped and dropped counts.
    static void Evaluate(const GridModel& grid, const Bubble& shot, GameViewHelper::ColRow cell, int& popped,
                         int& dropped, int& sameNeighbours);
};
