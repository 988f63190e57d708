/*
 * Takes a bundle from its name to an open archive. Both public load calls go through
 * LoadBundleInternal, which answers from the map of open bundles, opens a packaged file, or checks
 * the stored copy of a remote one and downloads it if needed. Opens end in AddBundleItem, which
 * counts the load, and UnloadBundle counts down again. The map belongs to a single replaceable
 * instance, so delayed steps keep the name and path and ask Instance() again instead of holding a
 * pointer.
 */
#include "core/BundleManager.h"

#include "core/CoroutineTask.h"
#include "core/FileDownloadTask.h"
#include "core/MyFileUtils.h"
#include "engine/archive/AssetBundleRequest.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/AppPaths.h"
#include "engine/render/Sprite.h"
#include "engine/runner/Runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<BundleManager>& Slot() {
    static std::unique_ptr<BundleManager> instance;
    return instance;
}

// Kept outside the manager, so the address can be set before a manager exists and survives
// ResetInstance.
std::string& BaseUrlOverride() {
    static std::string url;
    return url;
}

// A bundle name is used as a file name inside its folder and nothing else.
bool IsSafeName(const std::string& name) {
    // The test for ".." finds it anywhere, so "a..b" is refused while "a.b" passes. An embedded
    // zero byte is refused because file calls that take C strings would end the name there.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos ||
        name.find('\0') != std::string::npos) {
        eng::Log::Warn("bundles: refused the bundle name \"{}\": a bundle name is a plain file name", name);
        return false;
    }
    return true;
}

bool IsDigest(const std::string& s) {
    // Digests are later compared as plain text, where "AB" and "ab" differ, so one letter case is
    // fixed here.
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The stored file's digest, or empty when it cannot be read (logged).
std::string DigestOf(const std::string& path) {
    try {
        return MyFileUtils::GetFileMD5(path);
    } catch (const std::exception& e) {
        // The empty result differs from any non-empty expected digest, so LoadBundleInternal
        // treats an unreadable file like a damaged one and downloads it again.
        eng::Log::Warn("bundles: no digest for {}: {}", path, e.what());
        return {};
    }
}

void Report(const BundleManager::Callback& callback, const BundleManager::Bundle& bundle) {
    if (callback) callback(bundle);
}

// Bundles carry their pictures as SVG text.
const bool kSpriteLoader = [] {
    // Registered as this file's globals are initialised, so no load call has to set it up. An
    // asset needs both the .svg ending, in any letter case, and an svg tag in its bytes, or it is
    // null.
    eng::AssetBundle::RegisterLoader<eng::Sprite>(
        [](const std::string& entry, const std::string& bytes) -> std::shared_ptr<eng::Sprite> {
            std::string lower = entry;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (!lower.ends_with(".svg") || bytes.find("<svg") == std::string::npos) {
                eng::Log::Warn("bundles: {} is not an SVG picture", entry);
                return nullptr;
            }
            return eng::Sprite::FromSvg("bundle:" + entry, bytes);
        });
    eng::Runner::AddFlag("bundle-url", "address the remote bundles download from (replaces baseUrl of Config/bundles.json)",
                         true, [](const std::string& url) { BundleManager::SetRemoteBaseUrl(url); });
    return true;
}();

}  // namespace

BundleManager::BundleManager()
    : mLocalPath(eng::AppPaths::DataDir() / TargetDirAndroid),
      mDownloadPath(eng::AppPaths::PersistentDir() / TargetDirAndroid),
      mBundleFileType(BundleFileTypeAndroid) {}

BundleManager& BundleManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new BundleManager());
    return *slot;
}

void BundleManager::ResetInstance() {
    auto& slot = Slot();
    // Bundles are closed whatever their retain count, so callers must be done with their assets.
    // An open still running calls Instance() when it finishes and lands in the new manager.
    if (slot)
        for (auto& [name, item] : slot->mBundleItems)
            if (item.bundle) item.bundle->Unload(true);
    slot.reset();
}

const BundleManager::BundleItem* BundleManager::FindItem(const std::string& name) const {
    auto it = mBundleItems.find(name);
    return it == mBundleItems.end() ? nullptr : &it->second;
}

std::string BundleManager::GetBundlePathInternal(const std::string& name, BundleResourceLocation location) const {
    // "bg_challenge" becomes "bg_challenge.bundleaz", while a name that already contains ".bundle"
    // is used as it is. Names are not checked here; that is left to the callers.
    const std::string file = name.find(BundleFileTypeBase) == std::string::npos ? name + mBundleFileType : name;
    switch (location) {
        case BundleResourceLocation::Local: return (mLocalPath / file).string();
        case BundleResourceLocation::Remote: return (mDownloadPath / file).string();
    }
    return {};
}

std::string BundleManager::GetBundlePath(const std::string& name, const BundleResourceBase* res) {
    if (!IsSafeName(name)) return {};
    return Instance().GetBundlePathInternal(name, res ? res->location : BundleResourceLocation::Local);
}

std::string BundleManager::GetLocalBundlePath(const std::string& name) {
    if (!IsSafeName(name)) return {};
    return Instance().GetBundlePathInternal(name, BundleResourceLocation::Local);
}

std::string BundleManager::GetRemoteBundlePath(const std::string& name) {
    if (!IsSafeName(name)) return {};
    return Instance().GetBundlePathInternal(name, BundleResourceLocation::Remote);
}

BundleManager::Bundle BundleManager::LoadBundle(const std::string& name, const BundleResourceBase* res, Callback callback,
                                                int downloadTimeoutSeconds) {
    return Instance().LoadBundleInternal(false, name, res, std::move(callback), downloadTimeoutSeconds);
}

BundleManager::Bundle BundleManager::LoadBundleAsync(const std::string& name, const BundleResourceBase* res,
                                                     Callback callback, int downloadTimeoutSeconds) {
    return Instance().LoadBundleInternal(true, name, res, std::move(callback), downloadTimeoutSeconds);
}

BundleManager::Bundle BundleManager::LoadBundleInternal(bool async, const std::string& name, const BundleResourceBase* res,
                                                        Callback callback, int downloadTimeoutSeconds) {
    const BundleResourceLocation location = res ? res->location : BundleResourceLocation::Local;
    // A remote load uses two names: `name` for the map and the file to open, res->name for the
    // file the download writes. Both become paths, so both are checked, and they have to lead to
    // the same file for the open after a download to find it.
    if (!IsSafeName(name) || (res && location == BundleResourceLocation::Remote && !IsSafeName(res->name))) {
        Report(callback, nullptr);
        return nullptr;
    }
    // An open bundle is handed out without looking at res, so a new digest or location has no
    // effect until it is unloaded. The load is counted, 1 becoming 2, before the callback runs. An
    // entry with a null bundle falls through and is tried again.
    if (auto it = mBundleItems.find(name); it != mBundleItems.end() && it->second.bundle) {
        it->second.retainCount++;
        Bundle bundle = it->second.bundle;
        Report(callback, bundle);
        return bundle;
    }
    if (location != BundleResourceLocation::Remote && location != BundleResourceLocation::Local) {
        eng::Log::Warn("bundles: {} has location {}, neither remote nor local; nothing is loaded", name,
                       static_cast<int>(location));
        Report(callback, nullptr);
        return nullptr;
    }

    const std::string path = GetBundlePathInternal(name, location);
    if (location == BundleResourceLocation::Remote) {
        std::error_code ec;
        bool stored = fs::is_regular_file(path, ec);
        const uint64_t cap = res->size > 0 ? res->size : kMaxBundleBytes;
        // The size is an upper bound: with 20000 expected, 20001 bytes are discarded and 19999 go
        // on to the digest. If the size cannot be read, file_size returns the largest value, so
        // the file counts as too big.
        if (stored && fs::file_size(path, ec) > cap) {
            eng::Log::Info("bundles: the stored {} is larger than {} bytes; downloading it again", path, cap);
            fs::remove(path, ec);
            stored = false;
        }
        if (stored && !res->md5.empty()) {
            if (const std::string digest = DigestOf(path); digest != res->md5) {
                eng::Log::Info("bundles: the stored {} does not match its digest; downloading it again", path);
                fs::remove(path, ec);
                stored = false;
            }
        }
        if (stored) {
            // Even LoadBundle opens a stored remote file through a task, so its caller gets null
            // here and the bundle through the callback.
            LoadFromFileAsync(name, path, std::move(callback));
            return nullptr;
        }
        DownloadBundle(*res, nullptr,
                       [name, path, callback](bool ok) {
                           if (ok)
                               Instance().LoadFromFileAsync(name, path, callback);
                           else
                               Report(callback, nullptr);
                       },
                       downloadTimeoutSeconds);
        return nullptr;
    }

    if (!async) {
        Bundle bundle = LoadFromFile(name, path);
        Report(callback, bundle);
        return bundle;
    }
    LoadFromFileAsync(name, path, std::move(callback));
    return nullptr;
}

BundleManager::Bundle BundleManager::LoadFromFile(const std::string& name, const std::string& path) {
    mBundleItems[name].loadStarted = true;
    // The offset comes from the bundle name, not the path, so a file packed under another name
    // would be read from the wrong place.
    Bundle bundle = eng::AssetBundle::LoadFromFile(path, CalBundleOffset(name));
    if (!bundle) RemoveIfDownloaded(path);
    AddBundleItem(name, bundle);
    return bundle;
}

void BundleManager::LoadFromFileAsync(const std::string& name, const std::string& path, Callback callback) {
    // The key holds only the name, so overlapping opens of one bundle join a single task. With
    // three of them AddBundleItem counts 1 and the two joined callbacks add 1 each, giving 3 loads
    // to hand back.
    auto task = std::make_shared<CoroutineTask>(
        "LoadBundleAsync://" + name, [name, path] { return OpenRoutine(name, path); },
        [name, callback](bool isDuplicatedTask) {
            BundleManager& m = Instance();
            auto it = m.mBundleItems.find(name);
            Bundle bundle = it == m.mBundleItems.end() ? nullptr : it->second.bundle;
            // A joined open hands out the bundle too, so it holds a load of its own.
            if (bundle && isDuplicatedTask) it->second.retainCount++;
            Report(callback, bundle);
        });
    task->StartCoroutine();
}

// The parameters are values because the coroutine goes on after its caller has returned;
// references could dangle after the co_await.
eng::Routine BundleManager::OpenRoutine(std::string name, std::string path) {
    Instance().mBundleItems[name].loadStarted = true;
    std::shared_ptr<eng::AssetBundleRequest> request = eng::AssetBundle::LoadFromFileAsync(path, CalBundleOffset(name));
    std::function<bool()> done = [request] { return request->isDone(); };
    co_await eng::WaitUntil(done);
    Bundle bundle = request->bundle();
    BundleManager& m = Instance();
    if (!bundle) m.RemoveIfDownloaded(path);
    m.AddBundleItem(name, bundle);
}

// `bundle` goes in as the newly opened one and comes out as the one the entry keeps. If LoadBundle
// opens a file while an asynchronous open of it is running, the count becomes 1; the later result
// is then unloaded, the count becomes 2 and both callers hold the same bundle. A failed open
// leaves a new entry at 0.
void BundleManager::AddBundleItem(const std::string& name, Bundle& bundle) {
    BundleItem& item = mBundleItems[name];
    if (!item.bundle)
        item.bundle = bundle;
    else if (bundle && bundle != item.bundle)
        bundle->Unload(true);  // the entry keeps the bundle it opened first
    if (item.bundle) item.retainCount++;
    bundle = item.bundle;
}

void BundleManager::RemoveIfDownloaded(const std::string& path) const {
    // Only downloads are ours to delete; the packaged folder is read-only.
    std::error_code ec;
    // Only a direct child of the download folder qualifies. Deleting it makes the next load
    // download afresh instead of failing on the same file.
    if (fs::path(path).parent_path() != mDownloadPath || !fs::exists(path, ec)) return;
    if (fs::remove(path, ec)) eng::Log::Warn("bundles: removed the unreadable download {}", path);
}

void BundleManager::UnloadBundle(const std::string& name, bool unloadAllLoadedObject) {
    BundleManager& m = Instance();
    auto it = m.mBundleItems.find(name);
    if (it == m.mBundleItems.end()) return;
    // A count of 2 drops to 1 and the bundle stays open; 1 drops to 0 and closes it. An entry
    // whose open failed stands at 0, so the first call erases it.
    if (--it->second.retainCount > 0) return;
    Bundle bundle = std::move(it->second.bundle);
    m.mBundleItems.erase(it);
    if (bundle) bundle->Unload(unloadAllLoadedObject);
}

void BundleManager::DownloadBundle(const BundleResourceBase& res, std::function<void(float)> actionProgressChange,
                                   std::function<void(bool)> actionComplete, int downloadTimeoutSeconds) {
    if (res.url.empty()) {
        eng::Log::Warn("bundles: no download address for {}", res.name);
        // actionComplete is called unchecked here and after the transfer, so it must not be empty.
        actionComplete(false);
        return;
    }
    const std::string savePath = Instance().GetBundlePathInternal(res.name, res.location);
    // The size, the digest (on the network worker while the bytes arrive) and the deadline are
    // checked by the transfer; a download that fails one is removed and logged there.
    auto task = std::make_shared<FileDownloadTask>(res.url, savePath, std::move(actionProgressChange),
                                                   [actionComplete](const std::string& error, bool) { actionComplete(error.empty()); });
    task->timeout = downloadTimeoutSeconds;
    task->maxBytes = res.size > 0 ? res.size : kMaxBundleBytes;
    // A time-out of 0 still gets a deadline of 60 seconds; one of 15 sets both limits to 15.
    task->deadlineSeconds = downloadTimeoutSeconds > 0 ? downloadTimeoutSeconds : kDownloadDeadlineSeconds;
    task->expectedMd5 = res.md5;
    task->StartDownload(true);
}

void BundleManager::LogBundle(const Bundle& bundle) {
    std::string text = "bundle=" + (bundle ? bundle->ToString() : std::string("null"));
    if (bundle) {
        text += fmt::format(" [{}]", bundle->id());
        const auto names = bundle->GetAllAssetNames();
        for (size_t i = 0; i < names.size(); i++) text += fmt::format("\ni={}\t{}", i, names[i]);
    }
    text += "\n";
    eng::Log::Debug("{}", text);
}

void BundleManager::SetRemoteBaseUrl(std::string url) { BaseUrlOverride() = std::move(url); }

std::optional<BundleResourceBase> BundleManager::RemoteResource(const std::string& name) {
    auto settings = eng::Resources::LoadJson(kSettings);
    if (!settings) return std::nullopt;  // logged by Resources
    const nlohmann::json& s = *settings;
    const nlohmann::json* entry = nullptr;
    // On a const json object, operator[] with a missing key is undefined behaviour, so each level
    // is tested before it is read. `entry` points into the document that `settings` holds.
    if (s.is_object() && s.contains("bundles") && s["bundles"].is_object() && s["bundles"].contains(name))
        entry = &s["bundles"][name];
    if (!entry || !entry->is_object()) {
        eng::Log::Warn("bundles: {} lists no bundle \"{}\"", kSettings, name);
        return std::nullopt;
    }
    auto text = [](const nlohmann::json& j, const char* key, std::string fallback) {
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
    };
    std::string base = BaseUrlOverride().empty() ? text(s, "baseUrl", "") : BaseUrlOverride();
    const std::string file = text(*entry, "file", name + std::string(BundleFileTypeAndroid));
    const std::string md5 = text(*entry, "md5", "");
    // A question mark or hash sign would end the path part of the address, and a separator or ".."
    // could lead out of the base folder.
    if (base.empty() || file.empty() || file.find_first_of("/\\?#") != std::string::npos || file.find("..") != std::string::npos) {
        eng::Log::Warn("bundles: {} gives no usable address for \"{}\"", kSettings, name);
        return std::nullopt;
    }
    if (!md5.empty() && !IsDigest(md5)) {
        eng::Log::Warn("bundles: the md5 of \"{}\" in {} is not 32 lower-case hex digits", name, kSettings);
        return std::nullopt;
    }
    uint64_t size = 0;
    if (auto it = entry->find("size"); it != entry->end()) {
        // The parser stores whole numbers from 0 up as unsigned, so -5, 20.5 and "20" fail the
        // first test. 0 is refused because in the result it means that no size is expected.
        if (!it->is_number_unsigned() || it->get<uint64_t>() == 0) {
            eng::Log::Warn("bundles: the size of \"{}\" in {} is not a positive whole number", name, kSettings);
            return std::nullopt;
        }
        size = it->get<uint64_t>();
    }
    if (!base.ends_with('/')) base += '/';
    BundleResourceBase res;
    res.name = name;
    res.url = base + file;
    res.md5 = md5;
    res.size = size;
    res.location = BundleResourceLocation::Remote;
    res.version = entry->contains("version") && (*entry)["version"].is_number_integer() ? (*entry)["version"].get<int32_t>() : 0;
    return res;
}
