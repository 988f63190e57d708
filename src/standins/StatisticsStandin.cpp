/*
 * Records statistics calls made through the Java bridge as JSON lines in a local file. A static
 * initialiser registers the methods of one class; the upload methods share Append, which pairs
 * arguments with parameter names and adds one line. A mutex guards the two flags and the file
 * writes, so lines from different threads do not mix.
 */
#include "standins/StatisticsStandin.h"

#include "standins/JsonFile.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/core/Log.h"
#include "engine/net/AppPaths.h"
#include "engine/net/TimeSource.h"

#include <fstream>
#include <mutex>

namespace standins {
namespace {
using eng::JavaBridge;
using eng::JavaValue;
using T = JavaValue::Type;
using Args = std::vector<JavaValue>;

struct State {
    std::mutex mutex;
    bool logEvents = false;
    bool writeFailed = false;  // logged once until the next reset
};
State& S() {
    static State s;
    return s;
}

// Protocol 19 gives a line with the keys protocol, isNewUser, channel and time. Arguments are
// matched by position, and the loop stops at the shorter list.
void Append(int protocol, const std::vector<JavaBridge::Param>& params, const Args& args) {
    nlohmann::json line = {{"protocol", protocol}};
    for (size_t i = 0; i < params.size() && i < args.size(); i++) line[params[i].name] = args[i].ToJson();
    line["time"] = eng::TimeSource::NowMs();
    const std::string text = line.dump();
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.logEvents) eng::Log::Debug("statistics: {}", text);
    // Opening a named pipe for appending would wait for a reader for ever.
    std::error_code ec;
    // The error_code form keeps a failed check from throwing; it counts as "not there", and the
    // open below is tried. A missing file is created by that open.
    if (std::filesystem::exists(StatisticsStandin::FilePath(), ec) && !JsonFile::IsRegular(StatisticsStandin::FilePath(), "statistics"))
        return;
    std::ofstream out(StatisticsStandin::FilePath(), std::ios::app | std::ios::binary);
    out << text << "\n";
    // A failed open makes the write fail too, so this one test covers both. The flag limits the
    // error to one log line until Reset.
    if (!out && !s.writeFailed) {
        s.writeFailed = true;
        eng::Log::Error("statistics: cannot append to {}; events are kept in the journal only", StatisticsStandin::FilePath().string());
    }
}

// One parameter list serves as both the bridge signature and the JSON keys. The handler holds its
// own copy because it outlives this call.
void Upload(int protocol, const char* method, std::vector<JavaBridge::Param> params) {
    JavaBridge::Register(StatisticsStandin::kClass, method, params, T::Void, [protocol, params](const Args& a) {
        Append(protocol, params, a);
        return JavaValue();
    });
}

const bool gRegistered = [] {
    const char* cls = StatisticsStandin::kClass;
    JavaBridge::Register(cls, "init", {}, T::Void, [](const Args&) { return JavaValue(); });
    JavaBridge::Register(cls, "enableLog", {{"enable", T::Bool}}, T::Void, [](const Args& a) {
        std::lock_guard lock(S().mutex);
        // Switches only the debug log; events go to the file either way.
        S().logEvents = a[0].b();
        return JavaValue();
    });
    // Order and names matter: order ties arguments to names, and names become keys in the file.
    // Note that `funId` is a number for 103 and 105 but a text for 59.
    Upload(19, "upload19Statistics", {{"isNewUser", T::Bool}, {"channel", T::String}});
    Upload(103, "upload103Statistics",
           {{"funId", T::Int}, {"operationCode", T::String}, {"statisticsObject", T::String}, {"tab", T::String}, {"entrance", T::String}});
    Upload(105, "upload105Statistics",
           {{"funId", T::Int}, {"operationCode", T::String}, {"statisticsObject", T::String}, {"tab", T::String}, {"entrance", T::String},
            {"relatedObject", T::String}, {"result", T::String}});
    Upload(59, "upload59Statistics",
           {{"funId", T::String}, {"statisticsObject", T::String}, {"operationCode", T::String}, {"result", T::Int},
            {"entrance", T::String}, {"position", T::String}, {"assObj", T::String}, {"remarks", T::String},
            {"orderType", T::String}, {"tab", T::String}});
    return true;
}();

}  // namespace

std::filesystem::path StatisticsStandin::FilePath() { return eng::AppPaths::PersistentDir() / "stats.jsonl"; }

// Leaves the file in place, so events from later runs are added after the earlier ones.
void StatisticsStandin::Reset() {
    std::lock_guard lock(S().mutex);
    S().logEvents = false;
    S().writeFailed = false;
}

}  // namespace standins
