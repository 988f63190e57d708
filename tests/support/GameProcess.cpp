#include "support/GameProcess.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace testing_support {

RunResult RunGame(const TempDir& dir, const std::string& args, const std::string& script, const std::string& data) {
    std::string cmd = std::string(BUBBLES_BINARY) + " --headless --data " + data + " --save " +
                      (dir.path() / "save.db").string() + " --dump " + (dir.path() / "dump.json").string() + " " + args;
    if (!script.empty()) cmd += " --script " + dir.Write("script.txt", script).string();
    std::filesystem::remove(dir.path() / "dump.json");
    cmd += " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir.path() / "dump.json");
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    return r;
}

}  // namespace testing_support
