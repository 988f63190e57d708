/*
 * Works out, on a plain grid of cells, which bubbles match a shot, which still hang and which
 * positions a power covers. Match walks outward from the shot ring by ring. Attached floods from
 * the top row and then from clouds, and Drops lists the occupied cells it left unmarked. A `gone`
 * list lets a caller ask what would hang once some cells are emptied, without changing the grid.
 * The static shape functions know no grid size, so their positions can lie outside it.
 */
#include "play/GridModel.h"

#include <algorithm>

// Negative sizes become 0 before the product, since a negative int cast to size_t would ask for a
// huge vector.
GridModel::GridModel(int rows, int cols)
    : rows_(std::max(rows, 0)), cols_(std::max(cols, 0)), cells_(size_t(rows_) * size_t(cols_)) {}

GridModel::GridModel(int rows, int cols, CellReader reader) : GridModel(rows, cols) {
    known_.assign(cells_.size(), 0);
    reader_ = std::move(reader);
}

GridModel::Rings GridModel::Match(int row, int col, int colorMask) const {
    Rings rings;
    std::vector<uint8_t> seen(cells_.size(), 0);
    if (In(row, col)) seen[Index(row, col)] = 1;
    std::vector<ColRow> frontier{{col, row}}, next;
    size_t matched = 0;
    for (;;) {
        for (const ColRow from : frontier)
            ForEachNeighbour(from.row, from.col, [&](int r, int c) {
                // A cell is marked before it is tested, so one that does not match is not tested
                // again from another neighbour. Masks meet on any shared bit: 0b101 matches 0b100,
                // and 0 matches nothing.
                uint8_t& s = seen[Index(r, c)];
                if (s) return;
                s = 1;
                const Cell& n = At(r, c);
                if (n.occupied && n.matchable && (n.colorMask & colorMask)) next.push_back({c, r});
            });
        if (next.empty()) break;
        matched += next.size();
        rings.push_back(next);
        frontier.swap(next);
        next.clear();
    }
    // Passing this check also means there is at least one ring, which rings.front() below relies
    // on.
    if (matched < size_t(kMinMatched)) return {};
    const auto& first = rings.front();
    if (std::all_of(first.begin(), first.end(), [&](ColRow p) { return At(p.row, p.col).slime; })) return {};
    return rings;
}

void GridModel::Flood(int row, int col, std::vector<uint8_t>& marks, const std::vector<uint8_t>* gone,
                      std::vector<size_t>& reached) const {
    reached.clear();
    const size_t start = Index(row, col);
    marks[start] = 1;
    reached.push_back(start);
    // `reached` is both the queue and the result, and it is walked by index because push_back may
    // move its storage. With 10 columns, index 23 is row 2, column 3.
    for (size_t head = 0; head < reached.size(); head++) {
        const int r0 = int(reached[head] / size_t(cols_)), c0 = int(reached[head] % size_t(cols_));
        ForEachNeighbour(r0, c0, [&](int r, int c) {
            const size_t i = Index(r, c);
            if (marks[i] || !Occupied(i, gone)) return;
            marks[i] = 1;
            reached.push_back(i);
        });
    }
}

std::vector<uint8_t> GridModel::Attached(const std::vector<uint8_t>* gone) const {
    std::vector<uint8_t> attached(cells_.size(), 0);
    if (rows_ == 0) return attached;
    std::vector<size_t> reached;
    reached.reserve(cells_.size());
    for (int c = 0; c < cols_; c++)
        if (Occupied(Index(0, c), gone) && !attached[Index(0, c)]) Flood(0, c, attached, gone, reached);
    // A cloud holds up its cluster when the cluster holds a bubble other than clouds.
    std::vector<uint8_t> examined(cells_.size(), 0);
    for (size_t i = 0; i < cells_.size(); i++) {
        if (!Occupied(i, gone) || attached[i] || examined[i] || !Read(i).cloud) continue;
        // The cluster is marked in `examined` first and copied to `attached` only once a cell
        // without a cloud is found in it, so a cluster of clouds alone still drops.
        Flood(int(i / size_t(cols_)), int(i % size_t(cols_)), examined, gone, reached);
        const bool holdsOther = std::any_of(reached.begin(), reached.end(), [&](size_t x) { return !Read(x).cloud; });
        if (holdsOther)
            for (const size_t x : reached) attached[x] = 1;
    }
    return attached;
}

std::vector<GridModel::ColRow> GridModel::Drops(const std::vector<uint8_t>* gone) const {
    const std::vector<uint8_t> attached = Attached(gone);
    std::vector<ColRow> out;
    for (int r = 0; r < rows_; r++)
        for (int c = 0; c < cols_; c++) {
            const size_t i = Index(r, c);
            if (Occupied(i, gone) && !attached[i]) out.push_back({c, r});
        }
    return out;
}

// ---- power shapes ----

void GridModel::AddNeighbourPositions(std::vector<RowCol>& list, RowCol at) {
    if (at.row < 0) return;
    for (const ColRow step : GameViewHelper::adjacentsOffset[size_t(at.row & 1)]) {
        const RowCol p{at.row + step.row, at.col + step.col};
        if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
    }
}

GridModel::PosGroups GridModel::RingPositions(RowCol centre, int rings) {
    std::vector<RowCol> set;
    AddNeighbourPositions(set, centre);
    PosGroups groups{set};
    for (int g = 1; g < rings; g++) {
        // `set` holds the positions of all groups so far, so whatever is appended from `start` on
        // is the new group. With six neighbours in group 0, group 1 begins at set[6] and includes
        // the centre, reached by stepping back.
        const size_t start = set.size();
        for (const RowCol p : std::vector<RowCol>(groups.back())) AddNeighbourPositions(set, p);
        groups.emplace_back(set.begin() + std::ptrdiff_t(start), set.end());
    }
    return groups;
}

std::vector<GridModel::RowCol> GridModel::HorizontalPositions(int row, int col, int grade) {
    if (row < 0) return {};
    // Grade 1 at column 4 gives columns 5, 6, 3, 2; a grade of 7 is held to 3 and gives four cells
    // a side.
    grade = std::clamp(grade, 0, 3);
    std::vector<RowCol> out;
    for (int i = 1; i <= grade + 1; i++) out.push_back({row, col + i});
    for (int i = 1; i <= grade + 1; i++) out.push_back({row, col - i});
    return out;
}

std::vector<GridModel::RowCol> GridModel::DartPositions(int row, int col) {
    if (row < 0) return {};
    const auto& steps = GameViewHelper::adjacentsOffset[size_t(row & 1)];
    // This relies on the order of adjacentsOffset: entries 1 and 2 must be the two upward steps.
    // They depend on row parity, so the loop of 14 positions keeps its shape on odd and even rows.
    const ColRow upRight = steps[1], upLeft = steps[2];
    auto same = [&](int dc) { return RowCol{row, col + dc}; };
    auto up = [](RowCol p, ColRow step) { return RowCol{p.row + step.row, p.col + step.col}; };
    return {same(-1),             same(-2),             same(-3),            up(same(-3), upLeft), up(same(-2), upLeft),
            up(same(-1), upLeft), up(same(0), upLeft),  up(same(0), upRight), up(same(1), upRight), up(same(2), upRight),
            up(same(3), upRight), same(3),              same(2),              same(1)};
}
