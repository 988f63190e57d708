// World values read after a change in the chain are those of a chain that was never read before:
// a cached value never outlives a local change, a reparent, or a UI layout change above it.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "support/EngineFixture.h"

#include <functional>

using namespace eng;

namespace {

// root / mid / leaf, plus a spare parent to move into; `ui` makes mid a UI element under a UI root.
struct Chain {
    // The leaf and the spare are plain objects even when ui is set.
    GameObject *root, *mid, *leaf, *spare;
    // Two chains built with the same flag start with equal values. Each object gets local values
    // that are not neutral, so leaving one level out of the calculation would show in the leaf's
    // world values.
    explicit Chain(bool ui) {
        root = GameObject::Create("root", nullptr, ui);
        mid = GameObject::Create("mid", root, ui);
        leaf = GameObject::Create("leaf", mid);
        spare = GameObject::Create("spare");
        root->transform()->SetLocalPosition({1.5f, -2.25f, 0});
        root->transform()->SetLocalEulerAngles({0, 0, 30});
        mid->transform()->SetLocalPosition({0.75f, 3.1f, 1});
        mid->transform()->SetLocalScale({2, 0.5f, 1});
        leaf->transform()->SetLocalPosition({-1.2f, 0.4f, 0});
        leaf->transform()->SetLocalEulerAngles({0, 0, -12.5f});
        spare->transform()->SetLocalPosition({10, 20, 0});
        spare->transform()->SetLocalEulerAngles({0, 0, 90});
        spare->transform()->SetLocalScale({3, 3, 1});
    }
};

// Holds the world values compared between chains; point is a local point sent through the whole
// chain, so it depends on position, rotation and scale together.
struct World {
    Vec3 position, scale, point;
    float rotation;
};

// Also used for its side effect: asking for the values fills whatever the transforms cache, which
// is why some callers discard the result.
World Read(const GameObject* g) {
    const Transform* t = g->transform();
    return {t->position(), t->lossyScale(), t->TransformPoint({0.5f, -0.25f, 0}), t->rotationZ()};
}

void ExpectSame(const World& a, const World& b, const char* what) {
    // Bit for bit: the cache keeps the fresh walk's order of operations.
    EXPECT_EQ(a.position, b.position) << what;
    EXPECT_EQ(a.scale, b.scale) << what;
    EXPECT_EQ(a.point, b.point) << what;
    EXPECT_EQ(a.rotation, b.rotation) << what;
}

class TransformTest : public testing_support::EngineFixture {};

}  // namespace

TEST_F(TransformTest, AChangeAboveIsSeenBelowAsByAChainNeverRead) {
    struct Row {
        const char* what;
        bool ui;
        // Takes the chain as a parameter so that the same change can be applied to both chains of
        // a row.
        std::function<void(Chain&)> change;
    };
    const Row rows[] = {
        {"root moved", false, [](Chain& c) { c.root->transform()->SetLocalPosition({4, 5, 0}); }},
        {"root turned", false, [](Chain& c) { c.root->transform()->SetLocalEulerAngles({0, 0, -75}); }},
        {"mid scaled", false, [](Chain& c) { c.mid->transform()->SetLocalScale({0.25f, 4, 2}); }},
        {"mid placed in world", false, [](Chain& c) { c.mid->transform()->SetPosition({-3, 7, 0}); }},
        {"mid turned in world", false, [](Chain& c) { c.mid->transform()->SetRotationZ(45); }},
        {"mid moved to spare", false, [](Chain& c) { c.mid->SetParent(c.spare, false); }},
        {"mid moved to spare, world kept", false, [](Chain& c) { c.mid->SetParent(c.spare, true); }},
        {"mid made a root", false, [](Chain& c) { c.mid->SetParent(nullptr, false); }},
        {"spare moved after mid joined it", false,
         [](Chain& c) {
             // Reading the leaf between the two steps fills its values under the new parent, so
             // moving spare afterwards has something to make stale.
             c.mid->SetParent(c.spare, false);
             (void)Read(c.leaf);
             c.spare->transform()->SetLocalPosition({-8, 1, 0});
         }},
        {"UI mid re-anchored", true, [](Chain& c) { c.mid->rectTransform()->anchoredPosition = {12, -4}; }},
        {"UI root resized", true,
         [](Chain& c) {
             // With both anchors at the parent's lower left corner, mid's place follows from the
             // root's size. The resize must therefore reach mid and leaf although neither has a
             // value of its own changed.
             auto* m = c.mid->rectTransform();
             m->anchorMin = {0, 0};
             m->anchorMax = {0, 0};
             c.root->rectTransform()->sizeDelta = {300, 80};
         }},
    };
    for (const Row& row : rows) {
        Engine::Get().DestroyAll();
        // The loop reads warm before its change but not cold; both then get the same change, so a
        // stale value in warm shows up as a difference.
        Chain warm(row.ui), cold(row.ui);
        World before = Read(warm.leaf);
        // The leaf was read just above; reading the others too, spare included, leaves no object
        // of the chain without earlier values.
        for (GameObject* g : {warm.root, warm.mid, warm.spare}) (void)Read(g);
        row.change(warm);
        row.change(cold);
        World after = Read(warm.leaf);
        // Makes sure the change really moved the leaf. A change without effect would let the
        // comparisons below pass and prove nothing.
        EXPECT_NE(after.position, before.position) << row.what;
        ExpectSame(after, Read(cold.leaf), row.what);
        // Checks the middle object as well, since it can be stale independently of the leaf.
        ExpectSame(Read(warm.mid), Read(cold.mid), row.what);
    }
}
