// What the running game does not reach yet. Every game component must sit on a scene or template or
// be made by code, every static hook must be set by game code, every scene layer must be a real
// screen and every bridge must have a caller, unless the lists below name the feature that will wire
// it. A listed entry that has become wired fails too, so the lists shrink as features arrive.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Components that nothing places yet, with what will place them.
const std::map<std::string, std::string> kUnplacedComponents = {
    {"LoadScene", "the loading screen of a scene switch: no Part places one"},
    {"SpritePackerContainer", "the packed sprite atlas template: no Part ships one"},
    {"TextSizeAdapter", "the meta-game and event screen templates (subsystems 4 and 5)"},
    {"RectTransformListener", "the meta-game and event screen templates (subsystems 4 and 5)"},
    {"ImageSizeAdapter", "the meta-game and event screen templates (subsystems 4 and 5)"},
    {"MaskProgressBar", "the meta-game and event screen templates (subsystems 4 and 5)"},
    {"SpriteGroup", "the meta-game and event screen templates (subsystems 4 and 5)"},
    {"TextHolder", "the meta-game and event screen templates (subsystems 4 and 5)"},
    {"SimpleSwitch", "the settings dialog's switches (4.115)"},
    {"DestroyOnParticleFinish", "the effect templates of the screens (subsystems 4 and 5)"},
    {"DestroyOnTrailFinish", "the effect templates of the screens (subsystems 4 and 5)"},
};
// Placed on no object by design: nothing in the game uses them.
const std::set<std::string> kUnplacedByDesign = {"TopBarAdjust", "BottomBarAdjust", "DropEffector", "BubbleDropMove", "ColorBubbleHelper"};

// Static hooks that only tests set, with what will install them.
const std::map<std::string, std::string> kUnsetHooks = {
    {"ScreenServices::userAddStar", "the star-rank league (5.107)"},
    {"ScreenServices::powerBallPick", "the power-ball lottery (5.113)"},
};
// Seams whose empty entry is the live service itself: tests replace them, the game needs not set them.
const std::set<std::string> kSeamsOverLiveDefault = {
    "MathHelper::randomRange", "MathHelper::currentLevelStarThresholds", "MathHelper::newLimitPiggyBank",
    "LevelDifficultyHelper::difficultySwitch", "ScreenServices::isRewardedVideoValid", "ScreenServices::handleRewardAD",
    "ScreenServices::onGameFinish", "ScreenServices::statisticsFor103", "ScreenServices::canShowVideoCount",
    "ScreenServices::timeNow", "ScreenServices::dateNow", "ScreenServices::countDownTime", "ScreenServices::getAdIntervalTime",
    "ScreenServices::setAdIntervalTime", "ScreenServices::obstacleTipKey", "ScreenServices::hideBanner",
    "ScreenServices::remoteAppVersion", "ScreenServices::canShowTamber", "ScreenServices::buyUserType",
};

// Placeholder layers of "GameScene", with the screen that replaces each.
const std::map<std::string, std::string> kPlaceholderLayers = {
    {"DropTipDialog", "drop tip (4.116)"},
    {"SettingDialog", "settings dialog (4.115)"},
    {"RatingDialog", "rating dialog (4.115)"},
    {"PrivacyInfoDialog", "built by no Part"},
    {"DiscountDialog", "skill discount (4.113)"},
    {"ExitGameDialog", "exit dialog (4.115)"},
    {"TurnTableDialog", "prize wheel (4.112)"},
    {"BossCountBuyDialog", "boss challenge (5.109)"},
    {"BossEndWindow", "boss challenge end window (5.109, 5.110)"},
    {"SockTurnTableDialog", "sock wheel (5.112)"},
    {"SnakeGame", "snake and ladder board (5.118)"},
    {"SkillBubbleDialog", "skill bubbles (4.113)"},
};

// Bridges and helpers whose only caller is a feature still to come.
const std::map<std::string, std::string> kUncalled = {
    {"VyxUtil::", "the settings dialog's \"Email\" (4.115)"},
    {"ExtensionMethods::Shuffle", "the power-ball draw (5.113)"},
    {"TamberHelper::GetCashData", "the star-rank and power-ball cash prizes (5.107, 5.113)"},
};

// Folders under src that count as game code. Registered components, hooks and bridge callers are
// looked for only here, while creations, base classes and assignments are read from all of src.
const char* const kGameFolders[] = {"app", "core", "ui", "play", "services", "screens", "events"};

struct SourceFile {
    fs::path path;
    std::string text;
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Extensions are compared exactly, with their dot. The directory iterator promises no order, so
// nothing may depend on the order of the result.
std::vector<SourceFile> Sources(const fs::path& root, const std::vector<std::string>& exts) {
    std::vector<SourceFile> out;
    for (auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        for (auto& x : exts)
            if (ext == x) out.push_back({e.path(), Read(e.path())});
    }
    return out;
}

// Loads the sources and data files once for the whole suite. The tests share both lists and must
// only read them, or one test's result would depend on another.
class WiringAuditTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path src = fs::path(BUBBLES_SOURCE_DIR) / "src";
        code = new std::vector<SourceFile>(Sources(src, {".h", ".cpp"}));
        data = new std::vector<SourceFile>(Sources(BUBBLES_DATA_DIR, {".json"}));
    }
    static void TearDownTestSuite() {
        delete code;
        delete data;
    }
    // The generic form has forward slashes on every platform. With a slash on both sides of the
    // folder name, "/src/ui/Foo.h" and "/src/ui/sub/Foo.h" match, but "/src/uikit/Foo.h" does not.
    static bool InGameFolder(const fs::path& p) {
        const std::string s = p.generic_string();
        for (const char* f : kGameFolders)
            if (s.find(std::string("/src/") + f + "/") != std::string::npos) return true;
        return false;
    }
    static inline std::vector<SourceFile>* code = nullptr;
    static inline std::vector<SourceFile>* data = nullptr;
};

// Compares the registered components with the names that data or code brings to life, in both
// directions: an unlisted one must be live, a listed one must not be.
TEST_F(WiringAuditTest, EveryGameComponentIsPlacedOrMadeUnlessListed) {
    std::map<std::string, std::string> registered;  // name -> file
    std::set<std::string> made, placed;
    std::multimap<std::string, std::string> bases;  // derived -> base
    // The patterns capture bare names. The last one takes the first public base and drops "eng::",
    // so "class Foo final : public eng::Bar" gives Foo -> Bar.
    const std::regex reg(R"(BUBBLES_COMPONENT\((\w+)\))"), add(R"((?:AddComponent|PersistentInstance)<(\w+)>)"),
        derive(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:eng::)?(\w+))");
    for (auto& f : *code) {
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), add), end; it != end; ++it) made.insert((*it)[1]);
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), derive), end; it != end; ++it) bases.emplace((*it)[1], (*it)[2]);
        // Comes after the two scans above on purpose: code outside the game folders may create a
        // component or stand in the inheritance chain, but its own registrations are not audited.
        if (!InGameFolder(f.path)) continue;
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), reg), end; it != end; ++it) registered[(*it)[1]] = f.path.filename().string();
    }
    // Data names a component either as a "type" value or as the key of an object. The second
    // pattern also collects keys that are no components; the check below looks up registered names
    // only.
    const std::regex type(R"re("type"\s*:\s*"(\w+)")re"), key(R"re("(\w+)"\s*:\s*\{)re");
    for (auto& f : *data) {
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), type), end; it != end; ++it) placed.insert((*it)[1]);
        for (std::sregex_iterator it(f.text.begin(), f.text.end(), key), end; it != end; ++it) placed.insert((*it)[1]);
    }
    // A base counts as live when a live class derives from it.
    std::set<std::string> live;
    for (auto& n : placed) live.insert(n);
    for (auto& n : made) live.insert(n);
    // Repeats until a pass adds nothing, because the map's order may visit a base before its
    // derived class is live. With B -> A and C -> B and only C live, the first pass adds B, the
    // second A, and the third ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& [derived, base] : bases)
            if (live.count(derived) && live.insert(base).second) grew = true;
    }
    // An empty scan would let the loop below pass without checking anything, for instance after a
    // rename of the macro.
    ASSERT_GT(registered.size(), 50u) << "the scan found no components";
    for (auto& [name, file] : registered) {
        const bool listed = kUnplacedComponents.count(name) || kUnplacedByDesign.count(name);
        if (live.count(name))
            EXPECT_FALSE(listed) << name << " is placed or made now: take it off the audit list";
        else
            EXPECT_TRUE(listed) << name << " (" << file << ") is on no scene or template and made by no code";
    }
    // Catches list entries whose component was renamed or removed; the loop above sees registered
    // names only and would never reach them.
    for (auto& [name, why] : kUnplacedComponents) EXPECT_TRUE(registered.count(name)) << name << " is no registered component";
}

// Works on plain text in three steps: find the hooks declared in game headers, collect the names
// that the code assigns, then hold both against the lists.
TEST_F(WiringAuditTest, EveryStaticHookIsSetByGameCodeUnlessListed) {
    struct Hook {
        std::string cls, name;
        // True when the declaration itself carries an initializer, which counts as being set.
        bool setAtDeclaration = false;
    };
    std::vector<Hook> hooks;
    // The first pattern stops right behind the opening "<", since a regex cannot balance nested
    // brackets. The second wants the keyword at the start of a line, so an indented nested class
    // does not become the owner of the hooks after it.
    const std::regex decl(R"(static inline std::function<)"), classDecl(R"(\n(?:class|struct)\s+(\w+))");
    for (auto& f : *code) {
        if (!InGameFolder(f.path) || f.path.extension() != ".h") continue;
        const std::string& s = f.text;
        for (std::sregex_iterator it(s.begin(), s.end(), decl), end; it != end; ++it) {
            size_t i = size_t(it->position() + it->length());
            // Starts at depth 1 for the bracket already matched and ends just behind its partner.
            // In "std::function<std::vector<int>()> pick" the depth goes 1, 2, 1, 0, which leaves
            // i before " pick".
            for (int depth = 1; i < s.size() && depth > 0; i++) depth += s[i] == '<' ? 1 : s[i] == '>' ? -1 : 0;
            while (i < s.size() && std::isspace((unsigned char)s[i])) i++;
            size_t j = i;
            while (j < s.size() && (std::isalnum((unsigned char)s[j]) || s[j] == '_')) j++;
            const std::string name = s.substr(i, j - i);
            while (j < s.size() && std::isspace((unsigned char)s[j])) j++;
            // The class is the last one opened before the declaration.
            const std::string before = s.substr(0, size_t(it->position()));
            std::string cls;
            for (std::sregex_iterator c(before.begin(), before.end(), classDecl), e; c != e; ++c) cls = (*c)[1];
            // The character after the name decides: "=" or "{" starts an initial value, while a
            // plain ";" leaves the hook empty.
            hooks.push_back({cls, name, j < s.size() && (s[j] == '=' || s[j] == '{')});
        }
    }
    ASSERT_GT(hooks.size(), 20u) << "the scan found no hooks";
    // Every assignment of a value in the code: "Class::name" anywhere, and bare names per file stem.
    std::set<std::string> qualified;
    // Keyed by file name without extension, so Foo.h and Foo.cpp share one set. It is looked up by
    // class name: "pick = f" in Foo.cpp counts for Foo::pick.
    std::map<std::string, std::set<std::string>> bareByStem;
    // The cast matters because isalnum is undefined for negative char values, which bytes outside
    // ASCII can have.
    auto ident = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
    for (auto& f : *code) {
        const std::string& t = f.text;
        // The bounds keep both t[i - 1] and t[i + 1] inside the text.
        for (size_t i = 1; i + 1 < t.size(); i++) {
            // Lets only a plain "=" through. The first sign of "==" is dropped by the character
            // after it, the second by the one before, as are "<=", "+=" and the like.
            if (t[i] != '=' || t[i + 1] == '=' || std::string("=!<>+-*/%&|^").find(t[i - 1]) != std::string::npos) continue;
            size_t r = i + 1;
            while (r < t.size() && std::isspace((unsigned char)t[r])) r++;
            // Emptying a hook does not set it, so a reset to nullptr or {} is not recorded.
            if (t.compare(r, 7, "nullptr") == 0 || t.compare(r, 2, "{}") == 0) continue;
            size_t e = i;
            while (e > 0 && std::isspace((unsigned char)t[e - 1])) e--;
            size_t b = e;
            while (b > 0 && ident(t[b - 1])) b--;
            // No identifier stands before the sign, as in "a[i] = 1" or a "[=]" capture.
            if (b == e) continue;
            const std::string name = t.substr(b, e - b);
            // For "Foo::pick = f" the sign is at 10, e is 9, b is 5 and q runs back from 3 to 0,
            // which records "Foo::pick". Outer namespaces are cut off, to match the bare class
            // names of the hooks.
            if (b >= 2 && t[b - 1] == ':' && t[b - 2] == ':') {
                size_t q = b - 2;
                while (q > 0 && ident(t[q - 1])) q--;
                qualified.insert(t.substr(q, b - 2 - q) + "::" + name);
            } else if (b == 0 || (t[b - 1] != '.' && t[b - 1] != '>')) {
                // Names behind "." or "->" were filtered out, as they belong to some other object.
                bareByStem[f.path.stem().string()].insert(name);
            }
        }
    }
    for (const Hook& h : hooks) {
        const std::string full = h.cls + "::" + h.name;
        // Skipped before both checks, so these seams may be set by game code or left empty.
        if (kSeamsOverLiveDefault.count(full)) continue;
        const bool set = h.setAtDeclaration || qualified.count(full) || bareByStem[h.cls].count(h.name);
        const bool listed = kUnsetHooks.count(full) > 0;
        if (set)
            EXPECT_FALSE(listed) << full << " is set by game code now: take it off the audit list";
        else
            EXPECT_TRUE(listed) << full << " is set only by tests";
    }
    // The reverse check: an entry whose hook was renamed or removed matches no declaration, and
    // the loop above would not notice it.
    for (auto& [name, why] : kUnsetHooks) EXPECT_TRUE(std::any_of(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.cls + "::" + h.name == name; })) << name << " is no static hook";
}

TEST_F(WiringAuditTest, EveryPlaceholderLayerOfTheGameSceneIsListed) {
    // A missing or malformed scene file makes parse throw, which fails the test here.
    const auto scene = nlohmann::json::parse(Read(fs::path(BUBBLES_DATA_DIR) / "Scenes" / "GameScene.json"));
    std::set<std::string> placeholders, layers;
    // A lambda cannot name itself, so it receives itself as an argument. The explicit return type
    // is needed because the recursive call comes before one could be deduced.
    auto walk = [&](auto& self, const nlohmann::json& node) -> void {
        if (node.contains("template") && node["template"].is_string()) {
            const std::string t = node["template"];
            const std::string name = node.value("name", "");
            // rfind with position 0 tests for a prefix: "Layers/Placeholders/Foo" counts as a
            // placeholder, "Layers/Foo" only as a layer.
            if (t.rfind("Layers/Placeholders/", 0) == 0) placeholders.insert(name);
            layers.insert(name);
        }
        // Children are visited even when the node has no template, so layers nested under plain
        // nodes are found too.
        if (node.contains("children"))
            for (auto& c : node["children"]) self(self, c);
    };
    for (auto& r : scene["roots"]) walk(walk, r);
    // Shows that the walk met templates at all; without any, the next loop would have nothing to
    // check.
    ASSERT_FALSE(layers.empty());
    for (auto& name : placeholders) EXPECT_TRUE(kPlaceholderLayers.count(name)) << "placeholder layer " << name << " is not listed";
    // When a real screen replaces a placeholder, its template path changes and its entry must
    // leave the list.
    for (auto& [name, screen] : kPlaceholderLayers)
        EXPECT_TRUE(placeholders.count(name)) << name << " is no placeholder now (" << screen << "): take it off the audit list";
}

// Starts from the list: an entry passes as long as no game file outside its own class's files
// contains its text.
TEST_F(WiringAuditTest, EveryBridgeHasAGameCallerUnlessListed) {
    for (auto& [member, feature] : kUncalled) {
        // "ExtensionMethods::Shuffle" gives "ExtensionMethods". The entry "VyxUtil::" names no
        // member, so a use of any member of that class counts as a call.
        const std::string cls = member.substr(0, member.find("::"));
        bool called = false;
        // Files named after the class are left out, because a definition there spells the same
        // "Class::member" text as a call.
        for (auto& f : *code)
            if (InGameFolder(f.path) && f.path.stem() != cls && f.text.find(member) != std::string::npos) called = true;
        EXPECT_FALSE(called) << member << " has a caller now (" << feature << "): take it off the audit list";
    }
}

}  // namespace
