#include "support/GameProcess.h"

#include <sys/wait.h>

#include <algorithm>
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

std::string OneShotData(const TempDir& dir, const std::vector<int>& levels) {
    namespace fs = std::filesystem;
    const fs::path data = dir.path() / "data";
    fs::copy(BUBBLES_DATA_DIR, data, fs::copy_options::recursive);
    for (int level : levels)
        fs::copy_file(data / "Configs" / "Levels" / "901.json", data / "Configs" / "Levels" / (std::to_string(level) + ".json"),
                      fs::copy_options::overwrite_existing);
    const fs::path table = data / "Excel2Json" / "Data_Level.json";
    nlohmann::json rows;
    {
        std::ifstream in(table);
        rows = nlohmann::json::parse(in);
    }
    for (auto& row : rows.at("excel"))
        if (std::find(levels.begin(), levels.end(), row.at("id").get<int>()) != levels.end()) row["Bubble1"] = row["Bubble2"] = 3;
    std::ofstream(table) << rows.dump();
    return data.string();
}

}  // namespace testing_support
