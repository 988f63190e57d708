#pragma once
#include "core/BundleOffset.h"
#include "core/BundleResourceBase.h"
#include "engine/archive/AssetBundle.h"
#include "engine/core/Routine.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Finds, downloads, opens and counts the asset bundles. A bundle file is BundleOffset::Of(name) filler
// bytes and then a ustar archive of named assets (eng::AssetBundle). A remote bundle is downloaded once
// into the persistent folder and must match its expected MD5; a packaged one is read from the data
// folder. Every load reports through its callback (the bundle, or null), on the main thread.
// A bundle name is a plain file name: one with a path separator or ".." is refused.
//
// Typical use (the challenge map):
//   auto res = BundleManager::RemoteResource("bg_challenge");
//   BundleManager::LoadBundleAsync("bg_challenge", res ? &*res : nullptr, [](const BundleManager::Bundle& b) {
//       if (b) image->sprite = b->LoadAsset<eng::Sprite>("bg_Challenge");
//   }, 0);
class BundleManager {
public:
    using Bundle = std::shared_ptr<eng::AssetBundle>;
    using Callback = std::function<void(const Bundle& bundle)>;

    /// One entry of the loaded bundles.
    struct BundleItem {
        Bundle bundle;         ///< the open bundle, or null while none could be opened
        int retainCount = 0;   ///< how many loads the bundle answers for
        bool loadStarted = false;
    };

    static constexpr std::string_view BundleFileTypeAndroid = ".bundleaz";
    static constexpr std::string_view BundleFileTypeIOS = ".bundleiz";
    static constexpr std::string_view BundleFileTypeMacOS = ".bundlemz";
    static constexpr std::string_view BundleFileTypeWin = ".bundlewz";
    static constexpr std::string_view TargetNameAndroid = "Android";
    static constexpr std::string_view TargetNameIOS = "iOS";
    static constexpr std::string_view TargetNameMacOS = "MacOS";
    static constexpr std::string_view TargetNameWin = "Win";
    static constexpr std::string_view TargetDirAndroid = "Bundles_Android";
    static constexpr std::string_view TargetDirIOS = "Bundles_iOS";
    static constexpr std::string_view TargetDirMacOS = "Bundles_MacOS";
    static constexpr std::string_view TargetDirWin = "Bundles_Win";
    static constexpr std::string_view BundleFileTypeBase = BundleOffset::BundleFileTypeBase;
    static constexpr std::string_view EXTRA_NAME_TAG_BEGIN = BundleOffset::EXTRA_NAME_TAG_BEGIN;
    static constexpr std::string_view EXTRA_NAME_TAG_END = BundleOffset::EXTRA_NAME_TAG_END;
    static constexpr std::string_view BundleEncryption = BundleOffset::BundleEncryption;
    /// The settings resource with the remote bundles' addresses and digests.
    static constexpr const char* kSettings = "Config/bundles";
    /// A remote bundle without an expected size is refused past this many bytes (the game's is 20 KB).
    static constexpr uint64_t kMaxBundleBytes = 64ull << 20;
    /// A bundle download without a time-out of its own ends after this many seconds of wall time.
    static constexpr long kDownloadDeadlineSeconds = 60;

    /// Made on first use with the folders of eng::AppPaths.
    static BundleManager& Instance();
    /// Closes every bundle and forgets the entries; the next use reads the folders again (tests).
    static void ResetInstance();

    /// The file of `name` in res->location, or in the packaged folder when res is null; empty for a
    /// refused name or a location that is neither remote nor local.
    static std::string GetBundlePath(const std::string& name, const BundleResourceBase* res);
    static std::string GetLocalBundlePath(const std::string& name);
    static std::string GetRemoteBundlePath(const std::string& name);

    /// Returns the bundle when it is already open or is packaged (opened now), else null; always
    /// reports through `callback`. A remote bundle loads as with LoadBundleAsync.
    /// downloadTimeoutSeconds: 0 = no limit.
    static Bundle LoadBundle(const std::string& name, const BundleResourceBase* res, Callback callback,
                             int downloadTimeoutSeconds);
    /// Like LoadBundle, but a packaged bundle is opened on a worker thread; returns the bundle only
    /// when it is already open. Opens of one name at the same time share one read.
    static Bundle LoadBundleAsync(const std::string& name, const BundleResourceBase* res, Callback callback,
                                  int downloadTimeoutSeconds);
    /// Gives one load back; the last one closes the bundle.
    static void UnloadBundle(const std::string& name, bool unloadAllLoadedObject);
    /// The filler length of the bundle's files.
    static uint32_t CalBundleOffset(const std::string& name) { return BundleOffset::Of(name); }
    /// A debug line listing the bundle's assets.
    static void LogBundle(const Bundle& bundle);
    static std::string GetCurrentPlatformTargetName() { return std::string(TargetNameAndroid); }

    /// The remote description of `name` from the settings "Config/bundles": {"baseUrl": "http://...",
    /// "bundles": {"bg_challenge": {"file": "bg_challenge.bundleaz", "md5": "<32 hex>"}}}. The runner
    /// flag --bundle-url replaces baseUrl. nullopt (logged) when the settings or the entry are missing
    /// or malformed; the caller then loads its packaged copy.
    static std::optional<BundleResourceBase> RemoteResource(const std::string& name);
    /// Replaces the settings' baseUrl (empty: use the settings' own).
    static void SetRemoteBaseUrl(std::string url);

    /// The entry of a name, or null (tests, debugging).
    const BundleItem* FindItem(const std::string& name) const;
    const std::filesystem::path& localPath() const { return mLocalPath; }
    const std::filesystem::path& downloadPath() const { return mDownloadPath; }

private:
    BundleManager();
    Bundle LoadBundleInternal(bool async, const std::string& name, const BundleResourceBase* res, Callback callback,
                              int downloadTimeoutSeconds);
    std::string GetBundlePathInternal(const std::string& name, BundleResourceLocation location) const;
    Bundle LoadFromFile(const std::string& name, const std::string& path);
    void LoadFromFileAsync(const std::string& name, const std::string& path, Callback callback);
    void AddBundleItem(const std::string& name, Bundle& bundle);
    void RemoveIfDownloaded(const std::string& path) const;
    static void DownloadBundle(const BundleResourceBase& res, std::function<void(float)> actionProgressChange,
                               std::function<void(bool)> actionComplete, int downloadTimeoutSeconds);
    static eng::Routine OpenRoutine(std::string name, std::string path);

    std::map<std::string, BundleItem> mBundleItems;
    std::filesystem::path mLocalPath;
    std::filesystem::path mDownloadPath;
    std::string mBundleFileType;
};
