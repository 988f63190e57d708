/*
 * Runs the game binary as a child process and turns what it leaves behind into values that tests
 * can check. RunGame builds a shell command, collects the output and parses the dump; the other
 * functions prepare the data folder for such a run or pick layers and journal records out of its
 * dump.
 */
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
    // Removes the dump of an earlier run in the same folder, so that a run which writes none
    // cannot pass off the old one as its own.
    std::filesystem::remove(dir.path() / "dump.json");
    // Error output joins the normal output, so both end up in one string.
    cmd += " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    // Waits for the process to end, so the dump is read only after it has been written.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir.path() / "dump.json");
    // Parsing does not throw; malformed text gives a discarded value.
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    return r;
}

std::string OneShotData(const TempDir& dir, int levels) {
    namespace fs = std::filesystem;
    const fs::path data = dir.path() / "data";
    // Existing files are not overwritten but raise an error, so call this once per folder.
    fs::copy(BUBBLES_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path assets = data / "Configs" / "Levels";
    for (int id = 1; id <= levels; id++)
        fs::copy_file(assets / "901.json", assets / (std::to_string(id) + ".json"), fs::copy_options::overwrite_existing);
    EditRows(data / "Excel2Json" / "Data_Level.json", [levels](nlohmann::json& row) {
        // With 2 levels, the rows with ids 1 and 2 change and the rest stay as shipped.
        if (row.at("id").get<int>() <= levels) row["Bubble1"] = row["Bubble2"] = 3;
    });
    return data.string();
}

std::vector<std::string> ActiveLayers(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (auto& l : dump.at("layers"))
        if (l.at("active").get<bool>()) out.push_back(l.at("name").get<std::string>());
    return out;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

std::vector<nlohmann::json> Stats103(const nlohmann::json& dump, const std::string& code) {
    std::vector<nlohmann::json> out;
    for (auto& e : dump.at("journal"))
        if (e.at("method") == "upload103Statistics" && e.at("args").at("operationCode") == code) out.push_back(e.at("args"));
    return out;
}

std::vector<std::string> Records103(const nlohmann::json& dump, const std::string& code) {
    std::vector<std::string> out;
    for (auto& a : Stats103(dump, code))
        out.push_back(a["statisticsObject"].get<std::string>() + "|" + a["entrance"].get<std::string>() + "|" + a["tab"].get<std::string>());
    return out;
}

void EditRows(const std::filesystem::path& table, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json doc;
    {
        // The inner block closes the reader before the same file is opened for writing, which
        // empties it.
        std::ifstream in(table);
        doc = nlohmann::json::parse(in);
    }
    for (auto& row : doc.at("excel")) edit(row);
    std::ofstream(table) << doc.dump();
}

}  // namespace testing_support
