// What a landed shot pops and what falls afterwards: the colour match ring by ring outward from the
// shot, the attachment to the top row (or to a cloud), the drop with its score and praise, and the
// potion's recolouring of one colour.
//
// The searches walk cells, not positions: every bubble they meet is the content of a cell, so its
// cell is known from the step that reached it and no bubble needs locating.
#include "core/MathHelper.h"
#include "core/RandomUtils.h"
#include "core/ResourceManager.h"
#include "core/SoundService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "events/ItemCollectActivity.h"
#include "events/SockCollectActivity.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/FlyController.h"
#include "play/GameScoreManager.h"
#include "play/GameView.h"
#include "play/GridModel.h"
#include "play/ObstacleKind.h"
#include "play/LevelDifficultyHelper.h"
#include "play/effects/EffectDelay.h"
#include "play/obstacles/BubbleObstacle.h"
#include "play/obstacles/EyeObstacle.h"
#include "play/obstacles/SlimeObstacle.h"
#include "screens/DropTipDialog.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <random>
#include <typeinfo>

namespace {
using Color = BubbleModel::Color;

// A match needs this many bubbles besides the shot.
constexpr int kMinMatched = GridModel::kMinMatched;
// Drops above this size earn praise.
constexpr int kPraiseAbove = 4;
// Fall of a dropped bubble: launch speed (units per second) and tilt from straight up (degrees).
constexpr float kFallSpeedMin = 3, kFallSpeedMax = 5;
constexpr float kFallTiltMax = 45;
constexpr float kFallLifetime = 5;
// The potion's effect on a recoloured bubble.
constexpr float kPotionEffectLifetime = 2;

struct Cell {
    Bubble* bubble;
    int row, col;
};

// One flag per cell of the grid as it is now.
class CellMarks {
public:
    CellMarks(int rows, int cols) : cols_(cols), marks_(size_t(std::max(rows, 0) * std::max(cols, 0)), 0) {}
    bool Test(int row, int col) const { return marks_[Index(row, col)] != 0; }
    void Set(int row, int col) { marks_[Index(row, col)] = 1; }
    /// Sets the flag; false when it was set already.
    bool TestAndSet(int row, int col) {
        uint8_t& m = marks_[Index(row, col)];
        if (m) return false;
        m = 1;
        return true;
    }

private:
    size_t Index(int row, int col) const { return size_t(row) * size_t(cols_) + size_t(col); }
    int cols_;
    std::vector<uint8_t> marks_;
};

// The cells' contents as they are now, read once (with an empty border: the strays' set reads every
// index). Cells go by index.
class Grid {
public:
    explicit Grid(const GameView& view)
        : rows(view.rowCount()), cols(view.colCount()), stride_(cols + 2),
          cells_(size_t(rows + 2) * size_t(stride_), nullptr) {
        for (int r = 0; r < rows; r++) {
            const auto& row = view.rows()[size_t(r)].bubbles;
            for (int c = 0; c < cols; c++) cells_[Index(r, c)] = row[size_t(c)].get();
        }
    }
    size_t Index(int row, int col) const { return size_t(row + 1) * size_t(stride_) + size_t(col + 1); }
    size_t size() const { return cells_.size(); }
    Bubble* At(size_t index) const { return cells_[index]; }
    Bubble* At(int row, int col) const { return cells_[Index(row, col)]; }
    const int rows, cols;

private:
    const int stride_;
    std::vector<Bubble*> cells_;
};

// Calls f(row, col) for every neighbour cell of (row, col) inside the grid, in direction order.
template <typename F>
void ForEachNeighborCell(int rows, int cols, int row, int col, F&& f) {
    for (const GameView::ColRow step : GameViewHelper::adjacentsOffset[size_t(row & 1)]) {
        const int r = row + step.row, c = col + step.col;
        if (r >= 0 && r < rows && c >= 0 && c < cols) f(r, c);
    }
}

bool InGrid(const GameView& view, int row, int col) {
    return row >= 0 && row < view.rowCount() && col >= 0 && col < view.colCount();
}

Bubble* CellContent(const GameView& view, int row, int col) {
    return view.rows()[size_t(row)].bubbles[size_t(col)].get();
}

bool CarriesSlime(const Bubble* b) {
    // The slime kind itself: a bomb slime does not stop a match.
    for (const BubbleObstacle* o : b->obstacles())
        if (typeid(*o) == typeid(SlimeObstacle)) return true;
    return false;
}

bool AllCarrySlime(const std::vector<Bubble*>& direct) {
    return !direct.empty() && std::all_of(direct.begin(), direct.end(), CarriesSlime);
}

int MaskOf(Color c) { return c == Color::Random ? 0 : 1 << (int(c) - 1); }

// A cell's rules as its bubble stands now. The shot itself never joins its own match.
void ReadCell(const GameView& view, Bubble* b, const Bubble* shot, GridModel::Cell& cell) {
    if (!b) return;
    cell.occupied = true;
    cell.colorMask = b->bubbleModel.colorMask();
    cell.matchable = b != shot && view.CheckBubbleObstacle(b);
    cell.slime = CarriesSlime(b);
    cell.cloud = b->FindObstacle(ObstacleKind::Cloud) != nullptr;
}

// The cells that hang, by the model's cell index, from a reading of the cells. Hanging asks only
// whether a cell is taken and holds a cloud.
std::vector<uint8_t> AttachedCells(const Grid& grid) {
    return GridModel(grid.rows, grid.cols, [&grid](int r, int c, GridModel::Cell& cell) {
        const Bubble* b = grid.At(r, c);
        cell.occupied = b != nullptr;
        // Most bubbles carry nothing: no call to look through an empty list.
        cell.cloud = b && !b->obstacles().empty() && b->FindObstacle(ObstacleKind::Cloud) != nullptr;
    }).Attached();
}

// The objects of the bubbles that cells hold: an open-addressed set of pointers, so that telling
// whether a child of the container is held needs no look into the child.
class HeldObjects {
public:
    explicit HeldObjects(const Grid& grid) {
        size_t n = 0;
        for (size_t i = 0; i < grid.size(); i++) n += grid.At(i) != nullptr;
        int bits = 4;
        while ((size_t(1) << bits) < 2 * n) bits++;
        shift_ = 64 - bits;
        slots_.assign(size_t(1) << bits, nullptr);
        for (size_t i = 0; i < grid.size(); i++)
            if (const Bubble* b = grid.At(i)) Insert(b->gameObject());
    }
    bool Contains(const eng::GameObject* g) const {
        for (size_t i = Slot(g);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == g) return true;
            if (!slots_[i]) return false;
        }
    }

private:
    size_t Slot(const eng::GameObject* g) const {
        return size_t((uint64_t(reinterpret_cast<uintptr_t>(g)) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void Insert(const eng::GameObject* g) {
        size_t i = Slot(g);
        while (slots_[i] && slots_[i] != g) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = g;
    }
    int shift_ = 60;
    std::vector<const eng::GameObject*> slots_;
};

// Appends the strays among the container's children: bubble objects without a body yet, off the
// boss path, whose located cell is empty. A bubble that a cell holds sits in that cell and is no
// stray, so only the children no cell holds are located.
void AppendStrays(const GameView& view, const Grid& grid, std::vector<Bubble*>& dropList) {
    const eng::GameObject* container = view.bubblesContainer();
    if (!container) return;
    const HeldObjects held(grid);
    for (const auto& child : container->children()) {
        if (held.Contains(child.get()) || child->pendingDestroy()) continue;
        Bubble* b = child->GetComponent<Bubble>();
        // A bubble that popped this turn (the shot, a delayed obstacle end) is going, not falling.
        if (!b || b->destroyFlag) continue;
        if (!child->GetComponent<eng::Rigidbody2D>() && view.CheckBubbleNull(b)) dropList.push_back(b);
    }
}

void PlaySound(const std::string& name) {
    SoundService::Play(name);
}

float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(RandomUtils::Generator()); }

// Sends a dropped bubble off the board: no more contacts, a body under the board's gravity, launched
// upward and a little sideways.
void Fall(Bubble* b, float gravityScale) {
    if (auto* collider = b->collider()) collider->SetEnabled(false);
    if (BubbleObstacle* sentry = b->FindObstacle(ObstacleKind::Sentry)) {
        if (auto* own = sentry->gameObject()->GetComponent<eng::CircleCollider2D>()) own->SetEnabled(false);
        if (auto* group = b->gameObject()->GetComponent<eng::SortingGroup>()) group->SetEnabled(true);
    }
    auto* body = b->gameObject()->AddComponent<eng::Rigidbody2D>();
    body->SetGravityScale(gravityScale);
    const float speed = Uniform(kFallSpeedMin, kFallSpeedMax);
    float tilt = Uniform(0, kFallTiltMax) * std::numbers::pi_v<float> / 180;
    if (MathHelper::RandomRange(0, 2) == 0) tilt = -tilt;
    body->SetVelocity({-std::sin(tilt) * speed, std::cos(tilt) * speed});
    // A winged bubble's flight controller keeps its bubble.
    const FlyController* fly = b->gameObject()->GetComponent<FlyController>();
    if (!fly || !fly->bound()) eng::GameObject::Destroy(b->gameObject(), kFallLifetime);
}
}  // namespace

// ---- the colour match ----

GameView::Rings GameView::FindNewColorMatchedBubbles(Bubble* bubble, int rowFromTop, int colFromLeft) {
    if (!bubble) return {};
    const BubbleModel::Colors& colors = bubble->bubbleModel.colors;
    if (bubble->bubbleModel.colorMask() == 0) return {};
    if (colors.size() == 1) return FindNewColorMatchedBubbles(bubble, rowFromTop, colFromLeft, MaskOf(colors[0]));

    // Each colour of a two-colour or rainbow shot must make its own match.
    std::vector<Bubble*> merged, list;
    std::vector<int> mergedOrder, order;
    for (Color c : colors) {
        if (MaskOf(c) == 0) continue;
        GetListAndOrder(FindNewColorMatchedBubbles(bubble, rowFromTop, colFromLeft, MaskOf(c)), list, order);
        MergeList(merged, mergedOrder, list, order);
    }
    return GetResultList(merged, mergedOrder);
}

GameView::Rings GameView::FindNewColorMatchedBubbles(Bubble* bubble, int rowFromTop, int colFromLeft, int colorMask) {
    Rings rings;
    if (!bubble) return rings;
    for (const auto& cells : GridSnapshot(0, bubble).Match(rowFromTop, colFromLeft, colorMask)) {
        auto& ring = rings.emplace_back();
        ring.reserve(cells.size());
        for (const ColRow p : cells) ring.push_back(CellContent(*this, p.row, p.col));
    }
    return rings;
}

GridModel GameView::GridSnapshot(int extraRows, const Bubble* shot) const {
    // Read cell by cell as the rules reach them: a match looks at a few cells of a tall board.
    const int rows = rowCount();
    return GridModel(rows + std::max(extraRows, 0), _colCount, [this, rows, shot](int r, int c, GridModel::Cell& cell) {
        if (r < rows) ReadCell(*this, CellContent(*this, r, c), shot, cell);
    });
}

void GameView::GetListAndOrder(const Rings& list, std::vector<Bubble*>& outList, std::vector<int>& order) {
    outList.clear();
    order.clear();
    for (size_t i = 0; i < list.size(); i++)
        for (Bubble* b : list[i]) {
            outList.push_back(b);
            order.push_back(int(i));
        }
}

void GameView::MergeList(std::vector<Bubble*>& list1, std::vector<int>& order1, const std::vector<Bubble*>& list2,
                         const std::vector<int>& order2) {
    const size_t n = std::min(list2.size(), order2.size());
    for (size_t j = 0; j < n; j++) {
        auto it = std::find(list1.begin(), list1.end(), list2[j]);
        if (it == list1.end()) {
            list1.push_back(list2[j]);
            order1.push_back(order2[j]);
        } else {
            int& kept = order1[size_t(it - list1.begin())];
            kept = std::min(kept, order2[j]);
        }
    }
}

GameView::Rings GameView::GetResultList(const std::vector<Bubble*>& list, const std::vector<int>& orderList) {
    Rings rings;
    const size_t n = std::min(list.size(), orderList.size());
    for (int ringNumber = 0;; ringNumber++) {
        std::vector<Bubble*> ring;
        for (size_t i = 0; i < n; i++)
            if (orderList[i] == ringNumber) ring.push_back(list[i]);
        if (ring.empty()) break;
        rings.push_back(std::move(ring));
    }
    return rings;
}

bool GameView::CheckBubbleObstacle(Bubble* neighbor) const {
    if (!neighbor) return false;
    if (auto* eye = dynamic_cast<EyeObstacle*>(neighbor->FindObstacle(ObstacleKind::Eye))) return eye->Count() == 0;
    return true;
}

std::vector<Bubble*> GameView::FindColorMatchedBubbles(Bubble* bubble, int rowFromTop, int colFromLeft) {
    std::vector<Bubble*> matched, direct;
    if (!bubble) return matched;
    const int mask = bubble->bubbleModel.colorMask();
    CellMarks seen(rowCount(), _colCount);
    if (InGrid(*this, rowFromTop, colFromLeft)) seen.Set(rowFromTop, colFromLeft);
    std::vector<Cell> queue{{bubble, rowFromTop, colFromLeft}};
    for (size_t head = 0; head < queue.size(); head++) {
        const Cell from = queue[head];
        ForEachNeighborCell(rowCount(), _colCount, from.row, from.col, [&](int r, int c) {
            if (!seen.TestAndSet(r, c)) return;
            Bubble* n = CellContent(*this, r, c);
            if (!n || n == bubble || !(n->bubbleModel.colorMask() & mask)) return;
            matched.push_back(n);
            if (head == 0) direct.push_back(n);
            queue.push_back({n, r, c});
        });
    }
    if (matched.size() < size_t(kMinMatched) || AllCarrySlime(direct)) matched.clear();
    return matched;
}

void GameView::DebugListCount(const Rings& list) {
    size_t total = 0;
    for (const auto& ring : list) total += ring.size();
    eng::Log::Debug("rings {} bubbles {}", list.size(), total);
}

bool GameView::ListContains(const Rings& list, const Bubble* bubble) {
    return std::any_of(list.begin(), list.end(), [bubble](const std::vector<Bubble*>& ring) {
        return std::find(ring.begin(), ring.end(), bubble) != ring.end();
    });
}

// ---- attachment and drop ----

std::unordered_set<Bubble*> GameView::FindAttachedBubbleSet() {
    const std::vector<uint8_t> attached = AttachedCells(Grid(*this));
    std::unordered_set<Bubble*> ret;
    for (int r = 0; r < rowCount(); r++)
        for (int c = 0; c < _colCount; c++)
            if (attached[size_t(r) * size_t(_colCount) + size_t(c)]) ret.insert(CellContent(*this, r, c));
    return ret;
}

void GameView::AddToAttachedBubble(std::unordered_set<Bubble*>& cloudAttached, std::unordered_set<Bubble*>& ret) {
    ret.insert(cloudAttached.begin(), cloudAttached.end());
}

std::vector<Bubble*> GameView::FindDropBubbles() {
    const Grid grid(*this);
    const std::vector<uint8_t> attached = AttachedCells(grid);
    std::vector<Bubble*> dropList;
    for (int r = 0; r < grid.rows; r++)
        for (int c = 0; c < grid.cols; c++) {
            Bubble* b = grid.At(r, c);
            if (!b || (attached[size_t(r) * size_t(grid.cols) + size_t(c)] && !bossHitFlag)) continue;
            BubbleRenderStart(b);
            if (b->scorpionFlag)
                ItemCollectActivity::Instance()->Collect(b);
            else if (b->sockFlag)
                SockCollectActivity::Instance()->Collect(b);
            dropList.push_back(b);
        }
    // The strays (FixBubbleListBug), from the same reading of the cells.
    AppendStrays(*this, grid, dropList);
    return dropList;
}

void GameView::FixBubbleListBug(std::vector<Bubble*>& dropList) { AppendStrays(*this, Grid(*this), dropList); }

bool GameView::CheckBubbleNull(Bubble* child) const {
    if (!child || child->bubbleModel.bossOrder != 0) return false;
    const ColRow at = LocateBubble(child);
    return GetBubbleAtCell(at.row, at.col) == nullptr;
}

void GameView::BubbleDrop() {
    std::vector<Bubble*> dropList = FindDropBubbles();
    const int wings = FindWingsObstacles(dropList);
    _flyEndFlag = wings == 0;
    for (Bubble* b : dropList) RemoveBubbleFromCell(b);
    FindEmptyBubbleRowsPos(wings);
    eng::Log::Info("dropList {} {}", dropList.size(), wings);

    const int dropped = int(dropList.size()) - wings;
    if (dropped > kPraiseAbove) {
        const int tier = MathHelper::GetDropTip(dropped);
        if (tier >= 0) {
            if (DropTipDialog* tip = DropTipDialog::Instance()) tip->Show(tier, dropped);
            PlaySound("drop");
        }
    }
    if (_emitter) _emitter->UpdateBombEnergy(dropped, false);
    eng::Log::Info("dropCount {}", dropped);
    if (GameScoreManager* score = GameScoreManager::Instance())
        score->AddScore(MathHelper::GetScoreByDrop(dropped));
    else if (dropped > 0)
        eng::Log::Warn("GameView: no score keeper; {} dropped bubbles score nothing", dropped);

    for (Bubble* b : dropList) Fall(b, gravityScale);
}

// ---- the potion ----

int GameView::CheckPotionUse(ColorBubbleMap& dic, BubbleModel::Colors& list) {
    if (potionUseCount > 0) return -1;
    GetColoredBubble(dic, list);
    return list.size() < 2 ? -2 : 0;
}

void GameView::GetColoredBubble(ColorBubbleMap& dic, BubbleModel::Colors& list) {
    dic.clear();
    list.clear();
    for (const Row& row : _bubbleRows)
        for (const eng::Ref<Bubble>& cell : row.bubbles) {
            Bubble* b = cell.get();
            if (!b) continue;
            const std::optional<BubbleModel::Colors> colors = CheckBubbleColor(b);
            if (!colors) continue;
            for (size_t i = 0; i < colors->size(); i++) {
                const Color c = (*colors)[i];
                if (std::find(colors->begin(), colors->begin() + long(i), c) != colors->begin() + long(i)) continue;
                if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
                dic[c].push_back(b);
            }
        }
}

std::optional<BubbleModel::Colors> GameView::CheckBubbleColor(Bubble* bubble) const {
    if (!bubble) return std::nullopt;
    const BubbleModel::Colors& colors = bubble->bubbleModel.colors;
    if (colors.size() != 1 && colors.size() != 2) return std::nullopt;
    for (const BubbleObstacle* o : bubble->obstacles())
        if (!o->colorChangeable()) return std::nullopt;
    return colors;
}

bool GameView::RemoveOneColor(ColorBubbleMap& dic, BubbleModel::Colors& list) {
    if (list.empty()) {
        eng::Log::Warn("RemoveOneColor: no colour to take off the board");
        return false;
    }
    const Color drawn = MathHelper::GetRandomData(list);
    const std::vector<BubbleModel::Combination> stack = LevelDifficultyHelper::GetRandomStack(list);
    const std::vector<Bubble*>& bubbles = dic[drawn];
    ResourceManager::ResourcePtr effect;
    if (!potionEffectPrefab.empty()) {
        effect = ResourceManager::TryLoadPrefab(potionEffectPrefab);
        if (!effect) eng::Log::Warn("RemoveOneColor: no potion effect template {}", potionEffectPrefab);
    }
    bool inView = true;
    for (auto it = bubbles.rbegin(); it != bubbles.rend(); ++it) {
        Bubble* b = *it;
        if (!b) continue;
        // From the lowest bubble up: effects only while every one so far shows.
        if (inView && !IsBubbleInViewportNew(b)) inView = false;
        if (eng::GameObject* fx = inView && effect ? effect->Instantiate(potionEffectParent.get()) : nullptr) {
            fx->transform()->SetPosition(b->transform()->position());
            if (!fx->GetComponent<EffectDelay>()) fx->AddComponent<EffectDelay>();
            eng::GameObject::Destroy(fx, kPotionEffectLifetime);
        }
        DecreaseStagingColors(b->bubbleModel.colors);
        b->ChangeToColors(LevelDifficultyHelper::GetPermutationRandomColor(stack));
        IncreaseStagingColors(b->bubbleModel.colors);
    }
    ChangeBubbleColor();
    return true;
}
