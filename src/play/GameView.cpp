/*
 * Holds the bubble grid of the board being played and answers questions about it: which bubble is
 * in a cell, where a cell lies in the world, who its neighbours are and which colours are staged.
 * Awake finds the emitter, board and bubble container among the children before the other methods
 * use them. Cell changes go through SetBubbleAtCell, which adds rows on demand and keeps each
 * row's count and the colour tallies in step. Lookups that start from a bubble use its present
 * position, turned into a cell by LocateBubble in the board's frame.
 */
#include "play/GameView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/ui/EventList.h"
#include "play/BoardMovement.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/Factory.h"
#include "play/obstacles/BossObstacle.h"
#include "screens/BuyNormalBubbleTip.h"

#include <algorithm>
#include <limits>

BUBBLES_COMPONENT(GameView);

GameView* GameView::current_ = nullptr;

namespace {
// AddColors takes a colour list of exactly this length for a rainbow and leaves it out of the
// tallies.
constexpr int kRainbowColorCount = 6;
// How many of the lowest rows FixStagingColors looks at on its first call, whatever the viewport
// shows.
constexpr int kFirstRecountRows = 9;
// Reference half-height of the view, used when the scene has no main camera.
constexpr float kReferenceHalfHeight = 9.6f;
}  // namespace

GameView* GameView::Current() { return current_; }

// ---- lifecycle ----

GameView::GameView() : onWin_(std::make_unique<eng::EventList<bool>>()) {}
GameView::~GameView() = default;

// Missing children are logged and do not stop the setup. The board is looked up before the bubble
// container because the container falls back to the board's object.
void GameView::Awake() {
    current_ = this;
    eng::GameObject* root = gameObject();

    if (eng::GameObject* e = root->Find("Emitter")) _emitter = e->GetComponent<Emitter>();
    if (_emitter)
        _emitter->gameView = this;
    else
        eng::Log::Error("GameView {}: no child \"Emitter\" with an Emitter", root->Path());

    if (eng::GameObject* b = root->Find("Board")) _board = b->GetComponent<BoardMovement>();
    if (_board)
        _board->gameView = this;
    else
        eng::Log::Error("GameView {}: no child \"Board\" with a BoardMovement; cells use the board object's frame",
                        root->Path());

    _bubblesContainer = root->Find("Board/Bubbles");
    if (!_bubblesContainer) {
        eng::Log::Error("GameView {}: no \"Board/Bubbles\"; bubbles are placed under the board object", root->Path());
        _bubblesContainer = _board ? _board->gameObject() : root;
    }

    // Must have its size before bubbles enter cells, because AddColors skips any value beyond the
    // end of this list.
    _stagingColorCounts.assign(kColorValueCount, 0);

    eng::Camera* camera = eng::Camera::main();
    if (eng::GameObject* bg = root->Find("BackgroundCanvas")) _backgroundCanvas = bg->GetComponent<eng::Canvas>();
    if (_backgroundCanvas) {
        _backgroundCanvas->worldCamera = camera;
        _backgroundCanvas->sortingOrder = BACKGROUND_SORTING_ORDER;
    } else {
        eng::Log::Warn("GameView {}: no \"BackgroundCanvas\" with a Canvas", root->Path());
    }

    if (eng::GameObject* t = root->Find("TopEdge")) topEdge = t->transform();
    if (eng::GameObject* b = root->Find("BottomEdge")) bottomEdge = b->transform();
    if (bottomEdge) {
        float halfHeight = camera ? camera->orthographicSize : kReferenceHalfHeight;
        if (!camera) eng::Log::Warn("GameView: no main camera; the lower edge uses a half-height of {}", halfHeight);
        // Puts the edge kBottomEdgeMargin below the bottom of the view, as a local position, so
        // this holds for a view centred on the parent's origin.
        bottomEdge->SetLocalPosition({0, -(halfHeight + kBottomEdgeMargin), 0});
    }
}

void GameView::OnDestroy() {
    // A newer view may already have taken the slot in its Awake; then it stays.
    if (current_ == this) current_ = nullptr;
}

// The emitter, board, bubble container and edges are absent here since Awake finds them by child
// name.
void GameView::Serialize(eng::FieldVisitor& v) {
    v.Field("colCount", _colCount);
    v.Field("bubbleRadius", _bubbleRadius);
    v.Field("gravityScale", gravityScale);
    v.Field("potionEffectPrefab", potionEffectPrefab);
    v.Field("potionEffectParent", potionEffectParent);
    v.Field("hammerMovePrefab", hammerMovePrefab);
    v.Field("bombSlimeMovePrefab", bombSlimeMovePrefab);
    v.Field("colorfulMovePrefab", colorfulMovePrefab);
    v.Field("iceMoveTime", iceMoveTime);
    v.Field("scaleChangeTime", scaleChangeTime);
    v.Field("smallMoveTime", smallMoveTime);
    v.Field("remainBubbleEffect", remainBubbleEffect);
    v.Field("adcoinButton", adcoinButton);
    v.Field("shakeAnim", shakeAnim);
}

// ---- cells and rows ----

void GameView::SetBubbleAtCell(int rowFromTop, int colFromLeft, Bubble* bubble, bool setTransform, bool saveBubble,
                               bool bossLevel) {
    // Rows have no upper limit, because the grid grows downward to reach the row asked for; only
    // negative rows and columns off the board are refused.
    if (rowFromTop < 0 || colFromLeft < 0 || colFromLeft >= _colCount) {
        eng::Log::Error("SetBubbleAtCell: cell ({}, {}) is outside the board of {} columns", rowFromTop, colFromLeft,
                        _colCount);
        return;
    }
    while (rowFromTop >= int(_bubbleRows.size())) _bubbleRows.emplace_back(_colCount);

    // Taken after the rows have grown, since adding a row can move the stored ones and leave
    // earlier references dangling.
    Row& row = _bubbleRows[size_t(rowFromTop)];
    eng::Ref<Bubble>& cell = row.bubbles[size_t(colFromLeft)];
    // Only a change between empty and filled counts: filling adds one to the row and the bubble's
    // colours, emptying takes them off. Replacing one bubble by another leaves both as they are,
    // and without saveBubble the cell is written with no bookkeeping at all.
    if (saveBubble) {
        Bubble* old = cell.get();
        if (old && !bubble) {
            row.count--;
            DecreaseStagingColors(old->bubbleModel.colors);
        } else if (!old && bubble) {
            row.count++;
            IncreaseStagingColors(bubble->bubbleModel.colors);
        }
    }
    cell = bubble;

    if (setTransform && bubble) {
        eng::Transform* t = bubble->transform();
        // In a boss level the bubble is put at bossStartPos, though the grid still records it in
        // the given cell.
        eng::Vec2 target = bossLevel ? bossStartPos : GetCellCenterWorldPosition(rowFromTop, colFromLeft);
        t->SetPosition({target.x, target.y, t->position().z});
        // Parented after the world position is set and with that position kept, so the bubble
        // stays on the cell centre whatever the container's own transform.
        if (_bubblesContainer) t->SetParent(_bubblesContainer->transform(), true);
        // The local z is flattened last, because keeping the world position can leave a depth
        // offset from the container.
        eng::Vec3 local = t->localPosition();
        local.z = 0;
        t->SetLocalPosition(local);
    }
}

// Finds the free cell for a bubble coming to rest at a point. If the located cell is taken, it
// searches outward ring by ring through neighbouring cells, so a cell fewer steps away wins over
// one that is more steps away but nearer in a straight line.
GameView::ColRow GameView::SettleCell(eng::Vec2 at) const {
    const ColRow located = LocateBubble(at);
    if (!GetBubbleAtCell(located.row, located.col)) return located;
    // Cells already reached are remembered, so the rings do not turn back on themselves.
    std::vector<ColRow> ring{located}, seen{located};
    while (!ring.empty()) {
        std::vector<ColRow> next;
        ColRow best{};
        float bestDistance = std::numeric_limits<float>::max();
        for (ColRow cell : ring)
            for (const ColRow step : GameViewHelper::adjacentsOffset[size_t(cell.row & 1)]) {
                const ColRow n{cell.col + step.col, cell.row + step.row};
                // Rows below the last stored one are in bounds and read as empty, so a full board
                // still offers cells underneath.
                if (!IsCellInBounds(n.row, n.col) || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
                seen.push_back(n);
                // Occupied cells join the next ring too; the search has to pass through them to
                // get out of a filled area.
                next.push_back(n);
                if (GetBubbleAtCell(n.row, n.col)) continue;
                // Within one ring the free cell with the centre nearest to the point wins; squared
                // distance gives the same order without a root.
                const float d = (GetCellCenterWorldPosition(n.row, n.col) - at).SqrLength();
                if (d < bestDistance) {
                    bestDistance = d;
                    best = n;
                }
            }
        if (bestDistance < std::numeric_limits<float>::max()) return best;
        ring = std::move(next);
    }
    // Reached only if the rings run out with no free cell; the result is then the occupied cell,
    // so a caller cannot take it as proof of a free one.
    return located;
}

// Makes and builds the bubble but does not put it in the grid; the caller still has to pass it to
// SetBubbleAtCell. Returns null if the factory fails.
Bubble* GameView::CreateCellBubble(Factory& factory, const BubbleModel& model, int row, int col) {
    eng::GameObject* obj = factory.CreateBubble();
    Bubble* bubble = obj ? obj->GetComponent<Bubble>() : nullptr;
    if (!bubble) {
        eng::Log::Error("GameView: the factory made no bubble for cell ({}, {})", row, col);
        // An object without a Bubble component would otherwise stay behind with no owner here.
        if (obj) eng::GameObject::Destroy(obj);
        return nullptr;
    }
    // Model and view are set before Build, so they are in place while it runs.
    bubble->bubbleModel = model;
    bubble->gameView = this;
    bubble->Build(Bubble::SuperPower::None);
    return bubble;
}

void GameView::RemoveBubbleFromCell(Bubble* bubble) {
    if (!bubble) return;
    ColRow cell = LocateBubble(bubble);
    // Only the cell that holds this very bubble: a bubble that never joined the grid (a shot, a launcher
    // bubble) sits over a neighbour's cell and must not clear it. A held bubble nudged off its cell
    // centre (a ripple) is found by a look through the rows.
    if (GetBubbleAtCell(cell.row, cell.col) != bubble) {
        // A row of -1 means not found and also ends the outer loop as soon as a match sets a real
        // row.
        cell.row = -1;
        for (int r = 0; r < rowCount() && cell.row < 0; r++) {
            const Row& row = _bubbleRows[size_t(r)];
            // Relies on the row count being right: a bubble written without saveBubble into an
            // otherwise empty row would be passed over.
            if (row.count == 0) continue;
            for (size_t c = 0; c < row.bubbles.size(); c++)
                if (row.bubbles[c].get() == bubble) cell = {int(c), r};
        }
        if (cell.row < 0) return;
    }
    // Clears the cell with its bookkeeping. The bubble itself is neither moved nor destroyed.
    SetBubbleAtCell(cell.row, cell.col, nullptr, false, true, false);
}

Bubble* GameView::GetBubbleAtCell(int rowFromTop, int colFromLeft) const {
    // Out-of-range cells read as empty, which lets SettleCell and the neighbour lookups probe past
    // the edges.
    if (rowFromTop < 0 || rowFromTop >= rowCount() || colFromLeft < 0 || colFromLeft >= _colCount) return nullptr;
    const Row& row = _bubbleRows[size_t(rowFromTop)];
    if (size_t(colFromLeft) >= row.bubbles.size()) return nullptr;
    return row.bubbles[size_t(colFromLeft)].get();
}

bool GameView::IsCellInBounds(int rowFromTop, int colFromLeft) const {
    // Leaves out an upper row check on purpose of growth: a row that does not exist yet is still a
    // valid target for SetBubbleAtCell.
    return rowFromTop >= 0 && colFromLeft >= 0 && colFromLeft < _colCount;
}

int GameView::lastBusyRow() const {
    // Trailing empty rows stay stored, so the row count alone does not tell where the bubbles end.
    // Counts of 5, 3, 0 give row 1; an empty board gives -1.
    for (int r = rowCount() - 1; r >= 0; r--)
        if (_bubbleRows[size_t(r)].count > 0) return r;
    return -1;
}

// Counts the container's children, not filled cells, so bubbles that are falling or flying are
// included.
int GameView::GetBubbleCount() const { return _bubblesContainer ? _bubblesContainer->childCount() : 0; }

void GameView::ClearBubbles() {
    // The running flow is stopped before any bubble goes, so its coroutines do not resume on a
    // board that is being taken apart.
    if (gameFlow != 0) {
        StopAllCoroutines();
        gameFlow = 0;
    }
    for (Row& row : _bubbleRows)
        for (eng::Ref<Bubble>& cell : row.bubbles)
            if (Bubble* b = cell.get()) eng::GameObject::Destroy(b->gameObject());
    _bubbleRows.clear();
    // Bubbles held by no cell (falling, flying, swallowed) go with the board too; left behind they
    // would drop and score in the next level.
    if (eng::GameObject* container = _bubblesContainer)
        for (const auto& child : container->children())
            if (child && !child->pendingDestroy() && child->GetComponent<Bubble>() &&
                !child->GetComponentInChildren<BossObstacle>(true))
                eng::GameObject::Destroy(child.get());

    // The loop above passes over a bubble that carries the boss; it is destroyed here instead.
    ClearBoss();

    // Match, stop and blast flags from the old level would otherwise carry over into the next one.
    _colorMatchFlag = false;
    _stopFlag = false;
    _blastFlag = false;
    if (_emitter) _emitter->ResetParam();
    BuyNormalBubbleTip::HideBuyButton(true);
}

void GameView::ClearBoss() {
    BossObstacle* boss = BossObstacle::Instance.get();
    if (!boss) {
        eng::Log::Info("BossObstacle.Instance null");
        return;
    }
    eng::Log::Info("BossObstacle.Instance {}", boss->gameObject()->Path());
    // The boss goes by way of the bubble it sits on; a boss without a bubble is left alone.
    if (Bubble* b = boss->bubble.get()) eng::GameObject::Destroy(b->gameObject());
}

// ---- geometry ----

namespace {
// The frame that cell positions are measured in: the board's transform, or the view's own when
// there is no board. Both directions of the conversion use it, so a cell centre leads back to its
// cell.
const eng::Transform& BoardFrame(const BoardMovement* board, const eng::Component& self) {
    return board ? *board->transform() : *self.transform();
}
}  // namespace

eng::Vec2 GameView::GetCellCenterWorldPosition(int rowFromTop, int colFromLeft) const {
    return GameViewHelper::GetCellCenterWorldPosition(BoardFrame(_board, *this), rowFromTop, colFromLeft,
                                                      _bubbleRadius);
}

eng::Vec3 GameView::GetCellCenterLocalPosition(int row, int col) {
    eng::Vec2 world = GetCellCenterWorldPosition(row, col);
    // One helper object is created on first use and kept for later calls. It is moved to the
    // cell's world position and read back in the container's space, which leaves the conversion to
    // the transforms.
    if (!tempObj) tempObj = eng::GameObject::Create("tempObj");
    eng::Transform* t = tempObj->transform();
    t->SetPosition({world.x, world.y, 0});
    if (_bubblesContainer) t->SetParent(_bubblesContainer->transform(), true);
    eng::Vec3 local = t->localPosition();
    return {local.x, local.y, 0};
}

GameView::ColRow GameView::LocateBubble(const Bubble* bubble) const {
    // Cell (0, 0) is a real cell, so the result does not show that the bubble was null; the
    // neighbour lookups test for null themselves.
    if (!bubble) return {0, 0};
    return LocateBubble(bubble->transform()->position().xy());
}

GameView::ColRow GameView::LocateBubble(eng::Vec2 pos) const {
    ColRow cell = GameViewHelper::LocateBubble(eng::Vec3{pos.x, pos.y, 0}, BoardFrame(_board, *this), _bubbleRadius);
    // Points off the board snap to the nearest edge column. With 11 columns, column 12 in row -1
    // becomes column 10 in row 0. The inner max keeps the clamp's upper bound from going below its
    // lower one when there are no columns.
    cell.col = std::clamp(cell.col, 0, std::max(_colCount - 1, 0));
    cell.row = std::max(cell.row, 0);
    return cell;
}

// ---- adjacency ----

Bubble* GameView::FindNeighbor(int rowFromTop, int colFromLeft, int index) const {
    if (rowFromTop < 0) return nullptr;
    if (index < 0 || index >= GameViewHelper::kDirectionCount) {
        eng::Log::Warn("FindNeighbor: no direction {}", index);
        return nullptr;
    }
    // The step depends on whether the row is odd or even, because the same direction leads to a
    // different column offset in each.
    const ColRow step = GameViewHelper::adjacentsOffset[size_t(rowFromTop & 1)][size_t(index)];
    const int row = rowFromTop + step.row;
    const int col = colFromLeft + step.col;
    if (!IsCellInBounds(row, col)) return nullptr;
    return GetBubbleAtCell(row, col);
}

Bubble* GameView::FindNeighbor(const Bubble* bubble, int index) const {
    if (!bubble) return nullptr;
    // Starts from where the bubble is now, not from the cell that holds it, so this also works for
    // a bubble that is not in the grid.
    ColRow cell = LocateBubble(bubble);
    return FindNeighbor(cell.row, cell.col, index);
}

// Empty directions are left out, so an index in the result is not a direction. The order still
// follows the direction index.
std::vector<Bubble*> GameView::FindNeighbors(int rowFromTop, int colFromLeft) const {
    std::vector<Bubble*> out;
    out.reserve(GameViewHelper::kDirectionCount);
    for (int i = 0; i < GameViewHelper::kDirectionCount; i++)
        if (Bubble* b = FindNeighbor(rowFromTop, colFromLeft, i)) out.push_back(b);
    return out;
}

std::vector<Bubble*> GameView::FindNeighbors(const Bubble* bubble) const {
    if (!bubble) return {};
    ColRow cell = LocateBubble(bubble);
    return FindNeighbors(cell.row, cell.col);
}

// ---- colour counts ----

BubbleModel::Colors GameView::stagingColors() const {
    BubbleModel::Colors out;
    // The index is the colour value, so the colours come out in ascending order, each one once
    // however many bubbles carry it.
    for (size_t i = 0; i < _stagingColorCounts.size(); i++)
        if (_stagingColorCounts[i] > 0) out.push_back(BubbleModel::Color(int(i)));
    return out;
}

// Both directions share this, so a list that was skipped on the way in is skipped on the way out.
// The tallies balance only if a bubble's colours are the same when it leaves as when it entered. A
// bubble with two colours counts once under each.
void GameView::AddColors(const BubbleModel::Colors& colors, int step) {
    // The rainbow matches everything and must not make every colour look staged.
    if (colors.empty() || int(colors.size()) == kRainbowColorCount) return;
    for (BubbleModel::Color c : colors) {
        int i = int(c);
        if (i < 0 || i >= int(_stagingColorCounts.size())) {
            eng::Log::Warn("GameView: colour value {} has no count", i);
            continue;
        }
        _stagingColorCounts[size_t(i)] += step;
    }
}

void GameView::IncreaseStagingColors(const BubbleModel::Colors& colors) { AddColors(colors, 1); }

void GameView::DecreaseStagingColors(const BubbleModel::Colors& colors) { AddColors(colors, -1); }

// Rebuilds the colour tallies from zero and returns the bubbles that were looked at, lowest rows
// first except on the first call, which goes from top to bottom.
std::vector<Bubble*> GameView::FixStagingColors(bool first) {
    std::fill(_stagingColorCounts.begin(), _stagingColorCounts.end(), 0);
    std::vector<Bubble*> result;
    const int last = lastBusyRow();
    if (first) {
        // With the last busy row at 20 this covers rows 12 to 20, and with 4 it covers 0 to 4. On
        // an empty board last is -1 and the loop does not run.
        for (int r = std::max(last - (kFirstRecountRows - 1), 0); r <= last; r++)
            for (const eng::Ref<Bubble>& cell : _bubbleRows[size_t(r)].bubbles)
                if (Bubble* b = cell.get()) {
                    result.push_back(b);
                    IncreaseStagingColors(b->bubbleModel.colors);
                }
        return result;
    }
    // Walk up from the lowest row; everything above the first bubble out of view is out of view too.
    // Same tests as IsBubbleInViewportNew and IsBubbleInViewport, with one world position per bubble.
    for (int r = last; r >= 0; r--)
        for (const eng::Ref<Bubble>& cell : _bubbleRows[size_t(r)].bubbles) {
            Bubble* b = cell.get();
            if (!b) continue;
            const float y = b->transform()->position().y;
            const float radius = b->collider() ? b->collider()->radius() : _bubbleRadius;
            // The first bubble outside the view ends the whole walk, not just its row; the tallies
            // keep what was added so far.
            if (!(y - radius <= viewportTop && y >= viewportBottom)) return result;
            // A bubble that only peeks in at the top counts for colours but is not returned. With
            // the top at 8 and a radius of 0.5, a centre at 8.3 is tallied only, and one at 8.6
            // ends the walk.
            if (y <= viewportTop) result.push_back(b);
            IncreaseStagingColors(b->bubbleModel.colors);
        }
    return result;
}

bool GameView::IsBubbleInViewport(const eng::GameObject* bubble) const {
    if (!bubble) return false;
    float y = bubble->transform()->position().y;
    // Tests the centre alone, with both borders counted as inside.
    return y >= viewportBottom && y <= viewportTop;
}

bool GameView::IsBubbleInViewportNew(const Bubble* bubble) const {
    if (!bubble) return false;
    float y = bubble->transform()->position().y;
    float radius = bubble->collider() ? bubble->collider()->radius() : _bubbleRadius;
    // More lenient at the top than IsBubbleInViewport: the bubble's lower edge is enough there,
    // while at the bottom the centre still decides.
    return y - radius <= viewportTop && y >= viewportBottom;
}

void GameView::RemoveUsedBubble(std::vector<Bubble*>& visibleBubbles, const std::vector<Bubble*>& usedBubbles) {
    for (Bubble* used : usedBubbles) {
        if (!used) continue;
        auto it = std::find(visibleBubbles.begin(), visibleBubbles.end(), used);
        // Takes out one entry for each used bubble and keeps the order of the rest; used bubbles
        // that are not in the list change nothing.
        if (it != visibleBubbles.end()) visibleBubbles.erase(it);
    }
}

// ---- cloud registry ----

void GameView::AddCloudObstacle(CloudObstacle* cloud) {
    if (!cloud) return;
    // A cloud is listed once even if it is added twice, so one removal is enough.
    if (std::find(cloudObstacles.begin(), cloudObstacles.end(), cloud) == cloudObstacles.end())
        cloudObstacles.push_back(cloud);
}

// Removing a cloud that is not listed does nothing.
void GameView::RemoveCloudObstacle(CloudObstacle* cloud) { std::erase(cloudObstacles, cloud); }
