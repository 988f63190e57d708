// What bomb slimes, colourful bubbles, fire bubbles and ice rings set off while a shot is resolved:
// the targets gathered when a plain shot lands, the slime and colour flights, the burning, the ice
// ring's hop to a neighbour, and the draw-order helpers the obstacles use.
#include "core/ResourceManager.h"
#include "core/SoundService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/Tween.h"
#include "play/Bubble.h"
#include "play/ColorfulEffectMove.h"
#include "play/GameView.h"
#include "play/IceRingHop.h"
#include "play/LevelDifficultyHelper.h"
#include "play/SlimeEffectMove.h"
#include "play/obstacles/BubbleObstacle.h"
#include "play/obstacles/IceRingObstacle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
using Kind = BubbleModel::SpecialEffectType;
using BubbleRefs = std::vector<eng::Ref<Bubble>>;

// Behind the other bubbles: the neighbours of an exploding bubble or of one receiving an ice ring.
constexpr int kLowerBubbleSortingOrder = GameView::BUBBLE_SORTING_ORDER - 1;
// The ring's parts that shrink during a hop: its first child and these children of that one.
constexpr int kIcePartChildren[] = {4, 5, 6};

// Inserts once, keeping the order of first insertion.
void AddOnce(BubbleRefs& set, Bubble* b) {
    if (!b) return;
    if (std::find_if(set.begin(), set.end(), [b](const eng::Ref<Bubble>& r) { return r.get() == b; }) == set.end())
        set.emplace_back(b);
}

// The set's live entries; the set itself is emptied.
std::vector<Bubble*> TakeAll(BubbleRefs& set) {
    std::vector<Bubble*> out;
    for (const auto& r : set)
        if (Bubble* b = r.get()) out.push_back(b);
    set.clear();
    return out;
}

// A copy of a flight template under the target; null (with a warning) when the template is missing.
eng::GameObject* MakeFlight(const std::string& path, Bubble* target) {
    ResourceManager::ResourcePtr prefab;
    if (!path.empty()) {
        prefab = ResourceManager::TryLoadPrefab(path);
    }
    if (!prefab) {
        eng::Log::Warn("GameView: no flight template \"{}\"; the effect lands at once", path);
        return nullptr;
    }
    return prefab->Instantiate(target->gameObject());
}

bool HasSentry(const Bubble* b) { return b->bubbleModel.HasObstacle(Kind::Sentry); }

// A bubble that is leaving the board this frame: nothing more lands on it.
bool Going(const Bubble* b) { return b->destroyFlag || b->gameObject()->pendingDestroy(); }
}  // namespace

// ---- neighbour lookups ----

std::vector<Bubble*> GameView::FindSpecialObstacle(Bubble* bubble, int priority) {
    std::vector<Bubble*> out;
    if (!bubble) return out;
    for (Bubble* n : FindNeighbors(bubble))
        if (n->hasObstacleList() && n->FindObstacle(priority)) out.push_back(n);
    return out;
}

std::vector<Bubble*> GameView::FindBombSlimes(Bubble* bubble) { return FindSpecialObstacle(bubble, int(ObstacleKind::BombSlime)); }

std::vector<Bubble*> GameView::FindClouds(Bubble* bubble) { return FindSpecialObstacle(bubble, int(ObstacleKind::Cloud)); }

std::vector<Bubble*> GameView::FindFireBubble(Bubble* bubble) { return FindSpecialObstacle(bubble, int(ObstacleKind::Fire)); }

std::vector<Bubble*> GameView::FindColorfulBubble(Bubble* bubble) { return FindSpecialObstacle(bubble, int(ObstacleKind::Colorful)); }

std::vector<Bubble*> GameView::FindScorpionTarget(Bubble* bubble) {
    std::vector<Bubble*> out;
    if (!bubble) return out;
    for (Bubble* n : FindNeighbors(bubble))
        if (!n->scorpionFlag && IsBubbleInViewport(n->gameObject())) out.push_back(n);
    return out;
}

// ---- targets gathered when a plain shot lands ----

void GameView::FindBubbleToFire(const std::vector<Bubble*>& fireSource, Rings& colorMatchedList, Bubble* source) {
    // Each landing gathers afresh: targets a shot left unused must not burn with a later fire.
    bubbleToFire.clear();
    for (Bubble* fire : fireSource) {
        if (!fire) continue;
        const Rings around = FindBubbleToRemove(fire, 1);
        if (around.empty()) continue;
        for (Bubble* n : around.front()) {
            if (!n->IsShielded(fire)) n->clearFlag = true;
            AddOnce(bubbleToFire, n);
        }
    }
    if (bubbleToFire.empty()) return;
    auto isSourceOrShot = [&](const eng::Ref<Bubble>& r) {
        const Bubble* b = r.get();
        return !b || b == source || std::find(fireSource.begin(), fireSource.end(), b) != fireSource.end();
    };
    std::erase_if(bubbleToFire, isSourceOrShot);
    auto burns = [this](const Bubble* b) {
        return std::any_of(bubbleToFire.begin(), bubbleToFire.end(), [b](const eng::Ref<Bubble>& r) { return r.get() == b; });
    };
    for (auto& ring : colorMatchedList) std::erase_if(ring, burns);
}

void GameView::FindTwoCircleBubble(const std::vector<Bubble*>& slimeSource, const std::vector<Bubble*>& fireSource,
                                   const Rings& colorMatchedList, Bubble* source, int type) {
    if (type != 1 && type != 2) {
        eng::Log::Warn("GameView: two-circle spreading of unknown type {}; nothing gathered", type);
        return;
    }
    BubbleRefs& targets = type == 1 ? bubbleToSpreadSlime : bubbleToChangeColor;
    // Each landing gathers afresh: targets a shot left unused must not be reached by a later blast.
    targets.clear();
    if (slimeSource.empty()) return;

    std::vector<const Bubble*> leaveAlone;
    for (const auto& ring : colorMatchedList)
        for (Bubble* b : ring)
            if (type == 1 || !b->IsShielded(source)) leaveAlone.push_back(b);
    if (!fireSource.empty()) {
        leaveAlone.insert(leaveAlone.end(), fireSource.begin(), fireSource.end());
        for (const auto& r : bubbleToFire)
            if (const Bubble* b = r.get()) leaveAlone.push_back(b);
    }
    if (!colorMatchedList.empty() || !fireSource.empty()) leaveAlone.push_back(source);

    auto passes = [type](const BubbleObstacle* o) { return type == 1 ? o->combinable() : o->colorChangeable(); };
    for (Bubble* from : slimeSource) {
        if (!from) continue;
        for (Bubble* b : FindNewestBubbleToBomb(from)) {
            if (std::find(leaveAlone.begin(), leaveAlone.end(), b) != leaveAlone.end()) continue;
            const auto& list = b->obstacles();
            if (!b->hasObstacleList() || std::all_of(list.begin(), list.end(), passes)) AddOnce(targets, b);
        }
    }
}

// ---- slime bomb ----

void GameView::SpreadBombSlime(Bubble* bombSource) {
    const std::vector<Bubble*> targets = TakeAll(bubbleToSpreadSlime);
    eng::Log::Debug("slime targets {}", targets.size());
    if (!bombSource) return;
    const eng::Vec3 from = bombSource->transform()->position();
    for (Bubble* target : targets) {
        eng::GameObject* flight = MakeFlight(bombSlimeMovePrefab, target);
        auto* move = flight ? flight->GetComponent<SlimeEffectMove>() : nullptr;
        if (!move) {
            if (flight) {
                eng::Log::Warn("GameView: flight template \"{}\" has no SlimeEffectMove", bombSlimeMovePrefab);
                eng::GameObject::Destroy(flight);
            }
            if (!Going(target)) target->AddObstacle(Kind::Slime);
            continue;
        }
        move->InitParam(target, from);
    }
}

// ---- recolouring ----

void GameView::ChangeColorByColorfulBubble(Bubble* colorfulBubble) {
    const std::vector<Bubble*> targets = TakeAll(bubbleToChangeColor);
    eng::Log::Debug("colour targets {}", targets.size());
    if (!colorfulBubble) return;
    const BubbleModel::Colors& own = colorfulBubble->bubbleModel.changeColors;
    const BubbleModel::Colors palette = own.empty() ? stagingColors() : own;
    const auto options = LevelDifficultyHelper::GetRandomStack(palette);
    if (options.empty()) {
        eng::Log::Warn("GameView: no colours to recolour with; {} targets keep theirs", targets.size());
        return;
    }
    const eng::Vec3 from = colorfulBubble->transform()->position();
    for (Bubble* target : targets) {
        const size_t colorCount = target->bubbleModel.colors.size();
        if (target->clearFlag || colorCount < 1 || colorCount > 2) continue;
        const BubbleModel::Combination option = LevelDifficultyHelper::GetPermutationRandomColor(options);
        eng::GameObject* flight = MakeFlight(colorfulMovePrefab, target);
        auto* move = flight ? flight->GetComponent<ColorfulEffectMove>() : nullptr;
        if (!move) {
            if (flight) {
                eng::Log::Warn("GameView: flight template \"{}\" has no ColorfulEffectMove", colorfulMovePrefab);
                eng::GameObject::Destroy(flight);
            }
            EndColorfulMove(target, option);
            continue;
        }
        move->InitParam(target, from, option);
    }
}

void GameView::EndColorfulMove(Bubble* bubble, const BubbleModel::Colors& randomColors) {
    if (!bubble) return;
    // Only a bubble in its cell is in the colour counts.
    const ColRow cell = LocateBubble(bubble);
    const bool counted = GetBubbleAtCell(cell.row, cell.col) == bubble;
    if (counted) DecreaseStagingColors(bubble->bubbleModel.colors);
    bubble->ChangeToColors(randomColors);
    if (counted) IncreaseStagingColors(bubble->bubbleModel.colors);
}

// ---- burning ----

void GameView::FireBubbles(Bubble* source) {
    eng::Log::Debug("FireBubbles {}", source ? source->superPower : -1);
    // Emptied first: a burnt bubble's own answer must not find these targets again.
    BubbleRefs targets;
    targets.swap(bubbleToFire);
    if (!source) return;
    for (const auto& target : targets)
        if (Bubble* b = target.get(); b && !b->destroyFlag) b->TakeHit(source, int(Bubble::SuperPower::Fire));
}

// ---- ice ring hop ----

bool GameView::SpreadIceRingObstacle(Bubble* bubble, Bubble*, IceRingObstacle* iceRingObstacle) {
    _iceSpreadEndFlag = false;
    Bubble* target = nullptr;
    if (bubble) {
        for (int dir : spreadOrder) {
            Bubble* n = FindNeighbor(bubble, dir);
            if (!n || n->clearFlag || Going(n)) continue;
            const auto& list = n->obstacles();
            // A bubble holds one ring: hopping onto one that has a ring, or that another ring is on
            // its way to, would lose the hopping ring.
            const bool ringed = std::any_of(list.begin(), list.end(), [](const BubbleObstacle* o) {
                return dynamic_cast<const IceRingObstacle*>(o) != nullptr;
            });
            const bool awaited = std::any_of(iceSpreadCarriers.begin(), iceSpreadCarriers.end(), [n](const auto& c) {
                const IceRingHop* h = c ? c->template GetComponent<IceRingHop>() : nullptr;
                return h && h->neighbor.get() == n;
            });
            if (ringed || awaited) continue;
            const bool free = !n->hasObstacleList();
            if (free || std::any_of(list.begin(), list.end(), [](const BubbleObstacle* o) { return o->iceSpreadable(); })) {
                target = n;
                break;
            }
        }
    }
    if (!target || !iceRingObstacle) {
        // Another ring still in flight keeps the wait going.
        _iceSpreadEndFlag = pendingIceHops == 0;
        return false;
    }

    if (!iceSoundIsPlaying) {
        SoundService::PlayObstacle("ice");
        iceSoundIsPlaying = true;
    }
    eng::GameObject* ringObj = iceRingObstacle->gameObject();
    ringObj->SetParent(target->gameObject(), true);
    RefreshSortGroup(target, kLowerBubbleSortingOrder);

    auto* hop = ringObj->AddComponent<IceRingHop>();
    hop->board = this;
    hop->neighbor = target;
    hop->ring = iceRingObstacle;
    pendingIceHops++;
    iceSpreadCarriers.emplace_back(ringObj);

    const eng::Ref<IceRingHop> hopRef(hop);
    const eng::Ref<GameView> self(this);
    eng::Tween::MoveTo(ringObj, {0, 0, 0},
                       {.time = iceMoveTime, .ease = eng::Ease::InQuad, .local = true, .onComplete = [self, hopRef] {
                            IceRingHop* h = hopRef.get();
                            if (GameView* view = self.get(); view && h)
                                view->BubbleAddObstacle({h->neighbor.get(), h->ring.get()});
                        }});
    ChangeIceScale(iceRingObstacle);
    return true;
}

void GameView::ChangeIceScale(IceRingObstacle* iceRingObstacle) {
    if (!iceRingObstacle) return;
    eng::GameObject* first = iceRingObstacle->gameObject()->GetChild(0);
    if (!first) return;
    std::vector<eng::GameObject*> parts{first};
    for (int i : kIcePartChildren)
        if (eng::GameObject* part = first->GetChild(i)) parts.push_back(part);
    const eng::Ref<GameView> self(this);
    for (eng::GameObject* part : parts) {
        const eng::Ref<eng::GameObject> partRef(part);
        eng::Tween::ScaleTo(part, smallScale,
                            {.time = scaleChangeTime, .ease = eng::Ease::InQuad, .onComplete = [self, partRef] {
                                 GameView* view = self.get();
                                 if (view && partRef) view->OnScaleSmall(partRef.get());
                             }});
    }
}

void GameView::OnScaleSmall(eng::GameObject* part) {
    if (part) StartCoroutine(RecoverOriScaleDelay(part, smallMoveTime));
}

eng::Routine GameView::RecoverOriScaleDelay(eng::GameObject* part, float delayTime) {
    const eng::Ref<eng::GameObject> partRef(part);
    co_await eng::WaitForSeconds(delayTime);
    if (eng::GameObject* p = partRef.get()) RecoverOriScale(p);
}

void GameView::RecoverOriScale(eng::GameObject* part) {
    if (part) eng::Tween::ScaleTo(part, {1, 1, 1}, {.time = scaleChangeTime, .ease = eng::Ease::InQuad});
}

void GameView::BubbleAddObstacle(SpreadIceParam spreadIceParam) {
    Bubble* neighbor = spreadIceParam._neighbor;
    IceRingObstacle* ring = spreadIceParam._iceRingObstacle;
    if (neighbor) {
        RefreshSortGroup(neighbor, BUBBLE_SORTING_ORDER);
        if (!Going(neighbor)) neighbor->AddObstacle(Kind::IceRing);
    }
    IceRingHop* hop = ring ? ring->gameObject()->GetComponent<IceRingHop>() : nullptr;
    // The flying ring's part ends here (and its hop with it); the new bubble carries a ring of its own.
    if (ring) ring->SelfHide();
    if (hop)
        hop->End();
    else
        EndIceHop();
}

void GameView::BubbleAddObstacleDelay(Bubble*) {}

void GameView::EndIceHop() {
    if (pendingIceHops > 0) pendingIceHops--;
    if (pendingIceHops > 0) return;
    _iceSpreadEndFlag = true;
    iceSoundIsPlaying = false;
}

// ---- draw order ----

std::vector<Bubble*> GameView::ChangeNeighborsOrder(Bubble* bubble, int order) {
    std::vector<Bubble*> neighbors = bubble ? FindNeighbors(bubble) : std::vector<Bubble*>{};
    eng::Log::Debug("neighbors {}", neighbors.size());
    for (Bubble* n : neighbors) {
        eng::Log::Debug("neighbor {}", n->gameObject()->name);
        if (!HasSentry(n)) RefreshSortGroup(n, order);
    }
    return neighbors;
}

void GameView::ChangeNeighborsOrder(const std::vector<Bubble*>& bubbles, int order) {
    if (bubbles.empty() || !_bubblesContainer) return;
    // A kept list may name bubbles that went since; only those still under the board are touched,
    // and a gone one is never read.
    std::vector<Bubble*> live;
    for (const auto& child : _bubblesContainer->children())
        if (auto* b = child->GetComponent<Bubble>()) live.push_back(b);
    for (Bubble* b : bubbles)
        if (b && std::find(live.begin(), live.end(), b) != live.end() && !HasSentry(b)) RefreshSortGroup(b, order);
}

void GameView::ChangeNeighborsOrder(const std::vector<eng::Ref<Bubble>>& bubbles, int order) {
    for (const auto& ref : bubbles)
        if (Bubble* b = ref.get(); b && !HasSentry(b)) RefreshSortGroup(b, order);
}

void GameView::RefreshSortGroup(Bubble* neighbor, int order) {
    if (!neighbor) return;
    if (auto* group = neighbor->gameObject()->GetComponent<eng::SortingGroup>()) group->sortingOrder = order;
}
