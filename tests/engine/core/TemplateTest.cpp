/*
 * Builds object trees from small JSON templates and scenes, and checks the resulting objects,
 * their references and the log. The fixture points Resources at a temporary folder, a test writes
 * its files there, and SceneLoader or SceneManager turns them into objects whose Mover component
 * shows what was read. GameObject::Instantiate then copies such trees, where references inside the
 * tree must lead to the copy's own objects. Tests that reuse a file name clear the Resources cache
 * first, or they would get the earlier content. One further test sets up RectTransform values
 * directly, without files.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using namespace eng;
using testing_support::TempDir;

namespace {

// Carries fields of many kinds so that one component can exercise the loader's conversions. The
// initial values matter too: a field whose JSON value is rejected keeps them, and the
// malformed-input test relies on speed being 1.
struct Mover : Behaviour {
    float speed = 1;
    int count = 3;
    bool on = false;
    std::string label = "x";
    Vec2 dir{0, 1};
    Color tint;
    std::vector<int> ids;
    Ref<GameObject> target;
    Ref<Mover> peer;
    std::vector<Ref<GameObject>> list;
    // Left out of Serialize on purpose of the check: it is set by Awake alone, so it shows whether
    // target was already resolved at that moment.
    bool awakeSawTarget = false;
    // The names given here are the keys a template may use for this component; a key that matches
    // none of them, such as "bogus", is logged as an unknown field.
    void Serialize(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("on", on);
        v.Field("label", label);
        v.Field("dir", dir);
        v.Field("tint", tint);
        v.Field("ids", ids);
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("list", list);
    }
    // Runs once loading has filled the fields; if references were resolved after Awake, target
    // would still be empty here.
    void Awake() override { awakeSawTarget = bool(target); }
};
// Lets a template find the class by "type": "Mover"; a type name the registry does not know is
// logged instead of built.
BUBBLES_COMPONENT(Mover);

class TemplateTest : public testing_support::EngineFixture {
protected:
    TempDir dir;
    void SetUp() override {
        EngineFixture::SetUp();
        // Template names are paths below this root without the extension, so "Layers/Board" is
        // read from Layers/Board.json in the temporary folder.
        Resources::SetRoot(dir.path().string());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The root is global state, so it is put back to keep later tests from looking in this
        // test's folder.
        Resources::SetRoot("data");
    }
};

// Reference paths in it start at the object holding the component, and "." is that object itself.
// Row0 and Emitter come later in the text than the Mover that refers to them, so references can be
// resolved only after the children exist.
const char* kBoard = R"({
  "name": "Board", "tag": "Board", "layer": "UI",
  "transform": {"position": [1, 2, 0], "rotation": 90, "scale": 2},
  "components": [{"type": "Mover", "speed": 2.5, "count": 7, "on": true, "label": "hi", "dir": [1, 0],
                  "tint": "#FF000080", "ids": [1, 2], "target": "Bubbles/Row0", "peer": "Emitter", "list": [".", "Emitter"]}],
  "children": [
    {"name": "Bubbles", "children": [{"name": "Row0"}]},
    {"name": "Emitter", "active": false, "components": [{"type": "Mover"}]},
    {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -20]}}
  ]
})";

}  // namespace

TEST_F(TemplateTest, FieldsTransformsAndReferencesLoad) {
    dir.Write("Layers/Board.json", kBoard);
    GameObject* g = SceneLoader::Instantiate("Layers/Board");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name, "Board(Clone)");
    EXPECT_EQ(g->tag, "Board");
    // The template gives the layer by name; "UI" is stored as index 5.
    EXPECT_EQ(g->layer, 5);
    EXPECT_FLOAT_EQ(g->transform()->localEulerAngles().z, 90);
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, 2);
    auto* m = g->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->count, 7);
    EXPECT_TRUE(m->on);
    EXPECT_EQ(m->label, "hi");
    EXPECT_EQ(m->dir, (Vec2{1, 0}));
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, so a = 128/255, about
    // 0.502.
    EXPECT_NEAR(m->tint.a, 128 / 255.f, 1e-6);
    EXPECT_THAT(m->ids, testing::ElementsAre(1, 2));
    EXPECT_EQ(m->target.get(), g->Find("Bubbles/Row0"));
    // The path names an object, but peer is a Ref<Mover>, so the loader has to go on to that
    // object's Mover. Emitter being inactive does not prevent it.
    EXPECT_EQ(m->peer.get(), g->Find("Emitter")->GetComponent<Mover>());
    ASSERT_EQ(m->list.size(), 2u);
    EXPECT_EQ(m->list[0].get(), g);
    EXPECT_TRUE(m->awakeSawTarget) << "references are set before Awake";
    EXPECT_FALSE(g->Find("Emitter")->activeSelf());
    // The "rect" key is what gives Panel a RectTransform.
    EXPECT_NE(g->Find("Panel")->rectTransform(), nullptr);
}

// The including node renames the template's root, changes parts of it and adds a child beside
// those it already has. An override's path starts at the template's root, and its components are
// picked by type name; fields it does not mention, such as target, keep the template's values.
TEST_F(TemplateTest, NestedTemplateWithOverrides) {
    dir.Write("Layers/Board.json", kBoard);
    dir.Write("Layers/Level.json", R"({"name": "Level", "children": [
        {"template": "Layers/Board", "name": "MyBoard",
         "overrides": [{"path": "Emitter", "active": true, "components": {"Mover": {"speed": 9}}},
                       {"path": ".", "components": {"Mover": {"label": "over"}}}],
         "children": [{"name": "Extra"}]}]})");
    GameObject* lvl = SceneLoader::Instantiate("Layers/Level");
    ASSERT_NE(lvl, nullptr);
    GameObject* board = lvl->Find("MyBoard");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetComponent<Mover>()->label, "over");
    EXPECT_EQ(board->GetComponent<Mover>()->target.get(), board->Find("Bubbles/Row0")) << "template refs are its own";
    EXPECT_TRUE(board->Find("Emitter")->activeSelf());
    EXPECT_FLOAT_EQ(board->Find("Emitter")->GetComponent<Mover>()->speed, 9);
    EXPECT_NE(board->Find("Extra"), nullptr);
}

// References are compared with both trees: a plain copy of the pointer would still lead to the
// original's Row0, which the last check rules out.
TEST_F(TemplateTest, CloneCopiesFieldsAndRemapsInternalReferences) {
    dir.Write("Layers/Board.json", kBoard);
    GameObject* g = SceneLoader::Instantiate("Layers/Board");
    GameObject* copy = GameObject::Instantiate(g);
    ASSERT_NE(copy, nullptr);
    // The loaded object already ends in "(Clone)", and copying appends the suffix once more.
    EXPECT_EQ(copy->name, "Board(Clone)(Clone)");
    auto* m = copy->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->target.get(), copy->Find("Bubbles/Row0"));
    EXPECT_NE(m->target.get(), g->Find("Bubbles/Row0"));
}

TEST_F(TemplateTest, AnEmptySlotOfAReferenceListStaysEmptyInACopy) {
    // "Nope" names nothing, so its slot is empty after loading; a copy must not point it at anything.
    dir.Write("Layers/List.json", R"({"name": "L", "children": [{"name": "A"}],
        "components": [{"type": "Mover", "list": ["A", "Nope", null, "."]}]})");
    GameObject* g = SceneLoader::Instantiate("Layers/List");
    ASSERT_NE(g, nullptr);
    GameObject* copy = GameObject::Instantiate(g);
    ASSERT_NE(copy, nullptr);
    // The loaded tree and its copy get the same checks. All four slots must remain, since dropping
    // the empty ones would shift "." from index 3 to 1.
    for (GameObject* tree : {g, copy}) {
        SCOPED_TRACE(tree->name);
        const auto& list = tree->GetComponent<Mover>()->list;
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[0].get(), tree->Find("A"));
        EXPECT_FALSE(list[1]) << "the missing object";
        EXPECT_FALSE(list[2]) << "the null slot";
        EXPECT_EQ(list[3].get(), tree);
    }
    EXPECT_FALSE(Log::Contains("a list of object paths")) << "a null slot is not malformed";
}

TEST_F(TemplateTest, MalformedInputIsLoggedWithFileAndPathAndTheRestLoads) {
    struct Case {
        const char* json;
        // Text the log must contain. Where it holds a path, "$" is the root of the JSON document,
        // so "$.components[0].speed" is the speed of the first component.
        const char* logged;
    } cases[] = {
        {R"({"name": "A", "components": [{"type": "NoSuchThing"}]})", "unknown component type \"NoSuchThing\""},
        {R"({"name": "A", "components": [{"type": "Mover", "speed": "fast"}]})", "$.components[0].speed: expected a number"},
        {R"({"name": "A", "components": [{"type": "Mover", "dir": [1]}]})", "$.components[0].dir: expected a vector"},
        {R"({"name": "A", "components": [{"type": "Mover", "bogus": 1}]})", "unknown field \"bogus\""},
        {R"({"name": "A", "children": [5, {"name": "B"}]})", "$.children[0]: a node must be an object"},
        {R"({"name": "A", "components": [{"type": "Mover", "target": "Nope/Nothing"}]})", "no object at \"Nope/Nothing\""},
        {R"({"name": "A", "children": [{"template": "Missing/Thing"}]})", "template \"Missing/Thing\" is missing"},
        {R"({"name": "A", "children": [{"template": "Missing/Thing", "name": 5}]})", "$.children[0].name: expected a string"},
        {R"({"name": "A", "layer": "NoLayer"})", "unknown layer"},
    };
    for (auto& c : cases) {
        // All cases write the same T.json, so without this the loader could be handed the text of
        // the case before.
        Resources::ClearCache();
        dir.Write("T.json", c.json);
        GameObject* g = SceneLoader::Instantiate("T");
        // A fault inside a node costs only that part: the root is still returned.
        ASSERT_NE(g, nullptr) << c.json;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.json;
        EXPECT_TRUE(Log::Contains("T.json")) << "names the file: " << c.json;
        // Cases without a Mover skip the check. Among the others, none gives a valid speed, so the
        // default of 1 must have survived.
        if (auto* m = g->GetComponent<Mover>()) {
            EXPECT_FLOAT_EQ(m->speed, 1) << "a bad value keeps the default";
        }
    }
    Resources::ClearCache();
    dir.Write("B.json", "{ not json");
    // Text that does not parse at all yields no root to keep, so the result is null here, unlike
    // in the cases above.
    EXPECT_EQ(SceneLoader::Instantiate("B"), nullptr);
    EXPECT_TRUE(Log::Contains("malformed JSON"));
}

// The include of itself must be cut off while the outer object is still returned; otherwise
// building would never end.
TEST_F(TemplateTest, TemplateIncludingItselfStops) {
    dir.Write("Loop.json", R"({"name": "L", "children": [{"template": "Loop"}]})");
    GameObject* g = SceneLoader::Instantiate("Loop");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(Log::Contains("nested too deep"));
}

TEST_F(TemplateTest, SceneLoadReplacesTheSceneButKeepsPersistentRoots) {
    dir.Write("Scenes/One.json", R"({"roots": [{"name": "A"}, {"name": "Keep"}]})");
    // The leading "/" makes the path start at the scene's roots instead of at B, which is how B
    // can refer to an object kept from the previous scene.
    dir.Write("Scenes/Two.json", R"({"roots": [{"name": "B", "components": [{"type": "Mover", "target": "/Keep"}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    // Has to come before the switch at the end of the frame, which removes the roots not marked
    // this way, as it does with A.
    GameObject::DontDestroyOnLoad(GameObject::FindGlobal("Keep"));
    SceneManager::LoadScene("Two");
    EXPECT_NE(GameObject::FindGlobal("A"), nullptr) << "the switch waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(GameObject::FindGlobal("A"), nullptr);
    ASSERT_NE(GameObject::FindGlobal("B"), nullptr);
    EXPECT_EQ(GameObject::FindGlobal("B")->GetComponent<Mover>()->target.get(), GameObject::FindGlobal("Keep"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    // A scene that cannot be loaded returns false, and the persistent object is still there
    // afterwards.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Absent"));
    EXPECT_NE(GameObject::FindGlobal("Keep"), nullptr);
}

TEST(RectTransformTest, AnchorsPivotAndOffsets) {
    testing_support::EngineFixture* unused = nullptr;
    (void)unused;
    // This test does not use the fixture, so it clears the engine itself, before and after.
    Engine::Get().DestroyAll();
    auto* canvas = GameObject::Create("canvas", nullptr, true);
    canvas->rectTransform()->sizeDelta = {720, 1280};
    auto* panel = GameObject::Create("panel", canvas, true);
    auto* rt = panel->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    rt->sizeDelta = {-40, 200};
    rt->anchoredPosition = {0, 10};
    Rect r = rt->rect();
    // The anchors span the parent's full width and none of its height, and sizeDelta is added to
    // that span: 720 - 40 = 680 wide and 0 + 200 = 200 high.
    EXPECT_FLOAT_EQ(r.width, 680);
    EXPECT_FLOAT_EQ(r.height, 200);
    Vec3 p = rt->localPosition();  // bottom edge of a 720x1280 parent centred on its pivot
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, -640 + 10);
    // The offsets are the corners' distances from their anchors, found from position, size and
    // pivot. In x, 0 - 0.5 * -40 = 20 on the left and 0 + 0.5 * -40 = -20 on the right; in y, 10
    // below and 10 + 200 = 210 above.
    EXPECT_EQ(rt->offsetMin(), (Vec2{20, 10}));
    EXPECT_EQ(rt->offsetMax(), (Vec2{-20, 210}));
    // Moves the upper right corner while the lower left stays at (20, 10): the width becomes 720 -
    // 20 + 0 = 700 and the height 300 - 10 = 290.
    rt->SetOffsetMax({0, 300});
    EXPECT_FLOAT_EQ(rt->rect().width, 700);
    EXPECT_FLOAT_EQ(rt->rect().height, 290);
    // A local position is derived from anchors and parent size, so setting it must work back to
    // values that read as 5 again.
    rt->SetLocalPosition({5, 5, 0});
    EXPECT_FLOAT_EQ(rt->localPosition().x, 5);
    EXPECT_FLOAT_EQ(rt->localPosition().y, 5);
    Engine::Get().DestroyAll();
}

// Data that would build without end is cut off at the build's limits, with one log line naming the file.
TEST_F(TemplateTest, BuildsPastTheirLimitsAreCutOffAndLoggedOnce) {
    // A child chain far deeper than any stack allows.
    std::string deep;
    constexpr int kChain = 15000;
    // Opens kChain nested nodes, puts an empty object in the innermost list, then closes as many,
    // so the text itself is valid JSON and the nesting limit is what stops the build.
    for (int i = 0; i < kChain; i++) deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < kChain; i++) deep += "]}";
    // Two templates that include each other, three times each: 3^16 objects without the rule.
    const std::string ping = R"({"name": "Ping", "children": [{"template": "Pong"}, {"template": "Pong"}, {"template": "Pong"}]})";
    const std::string pong = R"({"name": "Pong", "children": [{"template": "Ping"}, {"template": "Ping"}, {"template": "Ping"}]})";
    // Distinct templates fanning out: 8^6 objects, each include legal.
    struct Case {
        const char* name;
        const char* root;
        const char* logged;
    } cases[] = {
        {"deep chain", "Deep", "64 levels of nesting"},
        {"mutual includes", "Ping", "it includes itself"},
        {"fan-out", "F0", "20000 objects"},
    };
    dir.Write("Deep.json", deep);
    dir.Write("Ping.json", ping);
    dir.Write("Pong.json", pong);
    // Writes F0 to F5, where each file includes the next level eight times, and F6 below is the
    // leaf. Counting all levels that is 1 + 8 + 64 + ... + 262144 = 299593 objects, far beyond the
    // 20000 allowed, though the nesting is just seven deep.
    for (int level = 0; level < 6; level++) {
        std::string kids;
        for (int i = 0; i < 8; i++) kids += std::string(i ? ", " : "") + R"({"template": "F)" + std::to_string(level + 1) + "\"}";
        dir.Write("F" + std::to_string(level) + ".json", R"({"name": "F", "children": [)" + kids + "]}");
    }
    dir.Write("F6.json", R"({"name": "Leaf"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resources::ClearCache();
        // The error count is checked per case, so it must start from zero each time.
        Log::ResetCounts();
        GameObject* g = SceneLoader::Instantiate(c.root);
        // Being cut off still returns the part that was built.
        ASSERT_NE(g, nullptr);
        int objects = 0, depth = 0;
        // A std::function, because the lambda has to call itself. The root counts as depth 1,
        // matching the limit of 64 levels.
        std::function<void(GameObject*, int)> walk = [&](GameObject* o, int d) {
            objects++;
            depth = std::max(depth, d);
            for (auto& ch : o->children()) walk(ch.get(), d + 1);
        };
        walk(g, 1);
        EXPECT_LE(objects, 20000);
        EXPECT_LE(depth, 64);
        EXPECT_TRUE(Log::Contains(c.logged));
        EXPECT_LE(Log::ErrorCount(), 3) << "one line for the cut or each refused include, not one per object";
        Engine::Get().DestroyAll();
    }
}

// A '/' in a name is escaped in the references a copy writes, so they still find their object.
TEST_F(TemplateTest, ACopyKeepsReferencesBelowNamesHoldingASlash) {
    dir.Write("Slash.json", R"({"name": "Root", "components": [{"type": "Mover"}],
        "children": [{"name": "Left/Right", "children": [{"name": "Leaf\\Node"}]}]})");
    GameObject* g = SceneLoader::Instantiate("Slash");
    ASSERT_NE(g, nullptr);
    // Taken by child index, so that finding the original does not depend on the path escaping
    // under test.
    GameObject* leaf = g->children()[0]->children()[0].get();
    g->GetComponent<Mover>()->target = Ref<GameObject>(leaf);
    GameObject* copy = GameObject::Instantiate(g);
    ASSERT_NE(copy, nullptr);
    GameObject* copiedLeaf = copy->children()[0]->children()[0].get();
    EXPECT_EQ(copy->GetComponent<Mover>()->target.get(), copiedLeaf);
    // As a path this reads Left\/Right/Leaf\\Node: an escaped slash and an escaped backslash
    // belong to the names, and the one bare slash separates the two levels.
    EXPECT_EQ(copy->Find("Left\\/Right/Leaf\\\\Node"), copiedLeaf);
}
