/*
 * Checks how ResourceManager finds, types, caches and reports resources, using small files written
 * to a temporary directory. The fixture makes that directory the resource root, and tests then
 * load by path without extension. Two caches are involved, ResourceManager's own and the one in
 * eng::Resources, so a test that deletes a file must clear the engine's as well before it can tell
 * which of them answered. Missing or unsuitable files end in an exception, a null result or the
 * default sprite, depending on the loader called, and the warning counts show how often that was
 * logged.
 */
#include "core/ResourceManager.h"
#include "core/SpritePackerLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// The width and height given here become the sprite's size, which the sprite test reads back as
// 100 for the icon.
std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><rect width=\"100%\" height=\"100%\" fill=\"#f00\"/></svg>";
}

// A short silent 16-bit mono PCM file.
std::string Wav() {
    // 80 samples at 8000 Hz last 10 ms and take 160 bytes.
    const uint32_t rate = 8000, samples = 80, dataBytes = samples * 2;
    std::string s;
    // RIFF stores numbers with the low byte first, so both helpers write bytes in that order
    // whatever the host uses.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) s.push_back(char((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; i++) s.push_back(char((v >> (8 * i)) & 0xff)); };
    s += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the format chunk,
    // 8 for the data header and then the samples, 196 in all.
    u32(36 + dataBytes);
    s += "WAVEfmt ";
    // Length of the format fields that follow: PCM tag, channel count, sample rate, bytes per
    // second, bytes per frame and bits per sample. The derived ones must agree with 16-bit mono,
    // hence rate * 2 and 2.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    s += "data";
    u32(dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

class ResourceManagerTest : public testing_support::EngineFixture {
protected:
    testing_support::TempDir dir;
    std::string oldRoot;

    void SetUp() override {
        EngineFixture::SetUp();
        oldRoot = eng::Resources::Root();
        dir.Write("UIRes/default.svg", Svg(10, 10));
        dir.Write("UIRes/icon.svg", Svg(100, 50));
        // Has sprite settings but no image beside it, so the path resolves to a file that cannot
        // become a sprite.
        dir.Write("UIRes/orphan.json", R"({"border": [1, 1, 1, 1]})");
        dir.Write("Layers/Prefab/Dialogs/Box.json",
                  R"({"name": "Box", "rect": {"size": [10, 10]}, "components": [{"type": "SpriteRenderer", "sprite": "UIRes/icon"}]})");
        dir.Write("Excel2Json/Data_Shop.json", R"({"excel": [{"id": 1}, {"id": 2}]})");
        dir.Write("Excel2Json/Sub_Folder.json", R"({"excel": ["a.png", "b"]})");
        // Valid JSON without the excel array, for the sheet that loads empty with a warning.
        dir.Write("Excel2Json/Data_Bare.json", R"({"rows": []})");
        dir.Write("Layers/Animation/pulse.json", R"({"fps": 24, "end_time": 6, "scale_frames": [0, 1, 6, 2]})");
        dir.Write("Audios/pop.wav", Wav());
        dir.Write("Audios/notsound.json", R"({"not": "a sound"})");
        dir.Write("Notes/readme.txt", "plain words");
        eng::Resources::SetRoot(dir.path().string());
        // The cache outlives a test, and the same paths recur in each one, so an old entry could
        // answer in place of the files just written.
        ResourceManager::ClearCache();
    }
    void TearDown() override {
        ResourceManager::ClearCache();
        eng::Resources::SetRoot(oldRoot);
        EngineFixture::TearDown();
    }
};

}  // namespace

TEST_F(ResourceManagerTest, LoadsByKindAndRefusesWhatDoesNotFit) {
    using K = PackagedResource::Kind;
    struct Case {
        const char* path;
        int type;
        K kind;
    } found[] = {
        {"UIRes/icon", 0, K::Sprite},
        {"UIRes/icon", ResourceManager::TYPE_SPRITE, K::Sprite},
        {"Layers/Prefab/Dialogs/Box", 0, K::Template},
        {"Layers/Prefab/Dialogs/Box", ResourceManager::TYPE_GAMEOBJECT, K::Template},
        {"Excel2Json/Data_Shop", ResourceManager::TYPE_TEXT, K::Text},
        {"Notes/readme", 0, K::Text},
        {"Audios/pop", ResourceManager::TYPE_AUDIOCLIP, K::AudioClip},
        {"Audios/pop", 0, K::AudioClip},
    };
    // Type 0 accepts whatever the file turns out to be, while any other type has to match it.
    for (auto& c : found) {
        auto r = ResourceManager::LoadResource(c.path, false, c.type);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->kind(), c.kind) << c.path << " type " << c.type;
    }
    EXPECT_EQ(ResourceManager::LoadResource("Excel2Json/Data_Shop", false)->json()->at("excel").size(), 2u);
    EXPECT_EQ(ResourceManager::LoadResource("Notes/readme", false)->text(), "plain words");
    // Text that does not parse as JSON gives a null json() and can still be read through text().
    EXPECT_FALSE(ResourceManager::LoadResource("Notes/readme", false)->json());

    // The sprite, prefab and sound mismatches name files that exist; it is the requested type that
    // makes them count as not found.
    struct Miss {
        const char* path;
        int type;
    } missing[] = {{"Nowhere/thing", 0}, {"Layers/Prefab/Dialogs/Box", ResourceManager::TYPE_SPRITE},
                   {"UIRes/icon", ResourceManager::TYPE_AUDIOCLIP}, {"Audios/notsound", ResourceManager::TYPE_AUDIOCLIP},
                   {"../outside", 0}};
    for (auto& m : missing) {
        try {
            // Caching is requested here so that the count of zero below proves something about
            // misses; the successful loads above did not ask for it.
            ResourceManager::LoadResource(m.path, true, m.type);
            ADD_FAILURE() << m.path << " type " << m.type << " should be missing";
        } catch (const ResourceManager::NotFoundError& e) {
            EXPECT_EQ(e.path(), m.path);
        }
    }
    EXPECT_EQ(ResourceManager::CachedCount(), 0u) << "misses are never cached";
}

TEST_F(ResourceManagerTest, CachingKeepsTheIdenticalObjectWithoutReadingAgain) {
    const std::string path = "Layers/Prefab/Dialogs/Box";
    auto first = ResourceManager::LoadResource(path, true);
    auto second = ResourceManager::LoadResource(path, true);
    EXPECT_EQ(first, second);

    // With the file gone and the engine's cache empty, only ResourceManager's own entry can still
    // answer.
    std::filesystem::remove(dir.path() / "Layers/Prefab/Dialogs/Box.json");
    eng::Resources::ClearCache();
    // The flag decides whether a load is stored. An existing entry is returned even when it is
    // false.
    EXPECT_EQ(ResourceManager::LoadResource(path, false), first) << "the cached entry answers without the file";
    EXPECT_EQ(ResourceManager::LoadResource(path, true, ResourceManager::TYPE_SPRITE), first) << "whatever the type asks";

    auto uncached = ResourceManager::LoadResource("Excel2Json/Data_Shop", false);
    // The first object is still held in uncached, so its address cannot be reused and the
    // inequality proves that a second one was made.
    EXPECT_NE(ResourceManager::LoadResource("Excel2Json/Data_Shop", false), uncached);
    std::filesystem::remove(dir.path() / "Excel2Json/Data_Shop.json");
    eng::Resources::ClearCache();
    EXPECT_THROW(ResourceManager::LoadResource("Excel2Json/Data_Shop", false), ResourceManager::NotFoundError);
}

TEST_F(ResourceManagerTest, PrefabsInstantiateAndExposeTheirComponents) {
    auto box = ResourceManager::LoadPrefab("Layers/Prefab/Dialogs/Box", true);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->RootComponent("SpriteRenderer").value("sprite", ""), "UIRes/icon");
    // An absent component gives a null JSON value, so callers can test for it without catching
    // anything.
    EXPECT_TRUE(box->RootComponent("Image").is_null());
    eng::GameObject* g = box->Instantiate();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->name, "Box(Clone)");

    // A file of the wrong kind returns null, whereas a missing file throws.
    EXPECT_FALSE(ResourceManager::LoadPrefab("Excel2Json/Data_Shop", false)) << "a table is no template";
    EXPECT_FALSE(ResourceManager::LoadPrefab("UIRes/icon", false));
    EXPECT_THROW(ResourceManager::LoadPrefab("Layers/Prefab/Dialogs/Gone", false), ResourceManager::NotFoundError);
}

TEST_F(ResourceManagerTest, MissingSpriteFallsBackToTheDefaultWithOneLogLine) {
    auto icon = ResourceManager::LoadSprite("UIRes/icon", true);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size().x, 100);
    EXPECT_EQ(eng::Log::WarningCount(), 0);

    auto fallback = ResourceManager::LoadSprite("UIRes/missing", false);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->path(), ResourceManager::DEFAULT_SPRITE);
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    EXPECT_TRUE(eng::Log::Contains("UIRes/missing"));

    eng::Log::ResetCounts();
    // This file exists but is no sprite. The default still comes back, now with two warnings, one
    // of them naming the path.
    EXPECT_EQ(ResourceManager::LoadSprite("UIRes/orphan", false)->path(), ResourceManager::DEFAULT_SPRITE);
    EXPECT_EQ(eng::Log::WarningCount(), 2);
    EXPECT_TRUE(eng::Log::Contains("Not a sprite: UIRes/orphan"));

    eng::Log::ResetCounts();
    ResourceManager::LoadResource("Layers/Prefab/Dialogs/Box", true);
    // A cache hit ignores the requested type, so the sprite loader receives the template and
    // returns null, with neither fallback nor warning.
    EXPECT_FALSE(ResourceManager::LoadSprite("Layers/Prefab/Dialogs/Box", true)) << "a cached template is no sprite";
    EXPECT_EQ(eng::Log::WarningCount(), 0);

    // The default may be cached by now, so both caches and the file must go before the fallback
    // itself can fail. That case throws.
    ResourceManager::ClearCache();
    std::filesystem::remove(dir.path() / "UIRes/default.svg");
    eng::Resources::ClearCache();
    EXPECT_THROW(ResourceManager::LoadSprite("UIRes/missing", false), ResourceManager::NotFoundError);
}

// A missing sound used to rethrow out of the loader and abort the click or game handler that played it.
TEST_F(ResourceManagerTest, MissingAudioClipPlaysNothingAndLogsOnce) {
    // The same missing name is asked for three times, yet the count below allows one warning.
    for (int i = 0; i < 3; i++) {
        std::shared_ptr<eng::AudioClip> clip;
        EXPECT_NO_THROW(clip = ResourceManager::LoadAudioClip("nope", true));
        EXPECT_FALSE(clip);
    }
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    EXPECT_TRUE(eng::Log::Contains("Audios/nope"));

    eng::Log::ResetCounts();
    // Caching on or off makes no difference: the second request for an unsuitable file stays
    // silent.
    EXPECT_FALSE(ResourceManager::LoadAudioClip("notsound", true));
    EXPECT_FALSE(ResourceManager::LoadAudioClip("notsound", false));
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    EXPECT_TRUE(eng::Log::Contains("Not a AudioClip: Audios/notsound"));

    auto pop = ResourceManager::LoadAudioClip("pop", true);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->name(), "pop");
    EXPECT_EQ(ResourceManager::LoadAudioClip("pop", true), pop);
}

TEST_F(ResourceManagerTest, SheetsAnimationsAndFiles) {
    EXPECT_EQ(ResourceManager::LoadSheet("Data_Shop").size(), 2u);
    // The slash becomes an underscore, so Sub/Folder reads Excel2Json/Sub_Folder.json.
    EXPECT_EQ(ResourceManager::GetFiles("Sub/Folder"), (std::vector<std::string>{"a.png", "b"}));
    eng::Log::ResetCounts();
    EXPECT_TRUE(ResourceManager::LoadSheet("Data_Bare").empty());
    EXPECT_EQ(eng::Log::WarningCount(), 1);
    EXPECT_THROW(ResourceManager::LoadSheet("Data_None"), ResourceManager::NotFoundError);

    auto anim = ResourceManager::LoadAnim("pulse");
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->at("end_time"), 6);
    EXPECT_EQ(ResourceManager::LoadAnim("pulse"), anim) << "animation files are cached";

    // Unlike the load functions, this one wants the extension. It also refuses a path that climbs
    // out of the root, even where such a file might exist.
    EXPECT_TRUE(ResourceManager::IsResourceExist("UIRes/icon.svg"));
    EXPECT_FALSE(ResourceManager::IsResourceExist("UIRes/icon"));
    EXPECT_FALSE(ResourceManager::IsResourceExist("../UIRes/icon.svg"));
    EXPECT_FALSE(ResourceManager::IsResourceExist(""));
}

// Only a final .png or .jpg is removed, in any letter case: UIRes/a.b.png keeps its inner dot, and
// a bare png has no dot to cut at.
TEST(ResourceManagerNames, RemoveFileExtension) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"icon.png", "icon"}, {"Icon.PNG", "Icon"}, {"photo.Jpg", "photo"}, {"UIRes/a.b.png", "UIRes/a.b"},
                 {"art.svg", "art.svg"}, {"noext", "noext"}, {"png", "png"}, {"icon.png.txt", "icon.png.txt"}};
    for (auto& c : cases) EXPECT_EQ(ResourceManager::RemoveFileExtension(c.in), c.out) << c.in;
}

TEST_F(ResourceManagerTest, SpritePackerLooksUpThePackedContainer) {
    eng::Log::ResetCounts();
    // No container file exists yet, so the lookup fails and leaves behind a loader object without
    // a table.
    EXPECT_FALSE(SpritePackerLoader::Load("icons/one"));
    EXPECT_TRUE(eng::Log::Contains("Cannot load "));
    EXPECT_FALSE(SpritePackerLoader::Load("icons/one")) << "the loader stays up; no second attempt";
    EXPECT_EQ(eng::Log::WarningCount(), 1);

    eng::GameObject* loader = eng::GameObject::FindGlobal("/SpritePackerLoader");
    ASSERT_TRUE(loader);
    eng::GameObject::Destroy(loader);
    // Lets the destruction take effect; until then the old loader with no table would keep
    // answering.
    Frames(1);
    // The two arrays pair up by index: icons/one with UIRes/icon, then icons/two first with
    // UIRes/default and again with UIRes/icon, which replaces it.
    dir.Write("SpritePackerContainer.json",
              R"({"name": "SpritePackerContainer", "components": [{"type": "SpritePackerContainer",
                  "m_Sprites": ["UIRes/icon", "UIRes/default", "UIRes/icon"], "m_Paths": ["icons/one", "icons/two", "icons/two"]}]})");
    auto one = SpritePackerLoader::Load("icons/one");
    ASSERT_TRUE(one) << "a destroyed loader is made again with the table";
    EXPECT_EQ(one->path(), "UIRes/icon");
    EXPECT_EQ(SpritePackerLoader::SpritePathOf("icons/two"), "UIRes/icon") << "a later equal path wins";
    EXPECT_FALSE(SpritePackerLoader::Load("icons/three"));
}
