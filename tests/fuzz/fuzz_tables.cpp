#include "FuzzDir.h"
#include "FuzzSupport.h"
#include "core/BankData.h"
#include "core/CashOutData.h"
#include "core/ChallengeLevelData.h"
#include "core/DailyRewardData.h"
#include "core/DailyRewardType.h"
#include "core/JsonSerialization.h"
#include "core/LanguageData.h"
#include "core/LevelData.h"
#include "core/LevelOrderData.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

// Table documents as the start-up reads them (packaged "Excel2Json/Data_*"), and the list and map
// wrappers the stored controller state goes through. Oracle: no crash or sanitizer report; every row
// that reads writes out a text that reads back to the same row; a wrapper read back from its own
// text writes that same text again.
namespace {

const fuzz::FuzzDir& Dir() {
    static fuzz::FuzzDir dir;
    return dir;
}

template <typename T>
void CheckRowsRoundTrip(const T& table) {
    for (const auto& [id, row] : table.dataMap) {
        const nlohmann::json written = JsonCodec::Write(row);
        T back;
        FUZZ_CHECK(JsonCodec::Read(written, back, "fuzz", "row"));
        FUZZ_CHECK(JsonCodec::Write(back) == written);
        FUZZ_CHECK(back.id == id);
    }
}

template <typename T, typename After>
void LoadTable(const std::string& text, After after) {
    T& table = T::Instance();
    Dir().Write("Excel2Json/" + table.FileName() + ".json", text);
    eng::Resources::ClearCache();
    table.LoadData();
    after(table);
    CheckRowsRoundTrip(table);
}

template <typename W>
void CheckWrapper(const std::string& text) {
    auto first = W::FromJsonText(text, "fuzz");
    const std::string written = first.ToJsonText();
    auto second = W::FromJsonText(written, "fuzz");
    FUZZ_CHECK(second.ToJsonText() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const bool rooted = [] {
        eng::Resources::SetRoot(Dir().Path().string());
        return true;
    }();
    (void)rooted;
    const std::string text = fuzz::Text(data, size);

    LoadTable<LevelData>(text, [](LevelData& t) { t.InitDictionary(); });
    LoadTable<LevelOrderData>(text, [](LevelOrderData& t) { t.InitDictionary(); });
    LoadTable<LanguageData>(text, [](LanguageData&) {});
    LoadTable<CashOutData>(text, [](CashOutData& t) { t.InitList(); });
    LoadTable<BankData>(text, [](BankData&) {});
    LoadTable<DailyRewardData>(text, [](DailyRewardData& t) { t.InitDictionary(); });
    LoadTable<ChallengeLevelData>(text, [](ChallengeLevelData& t) { t.InitDictionary(); });

    CheckWrapper<JsonSerialization<DailyRewardType>>(text);
    CheckWrapper<JsonSerialization<int, DailyRewardType>>(text);
    CheckWrapper<JsonSerialization<std::string, int>>(text);
    CheckWrapper<JsonSerialization<int, std::string>>(text);
    CheckWrapper<JsonSerialization<std::string, float>>(text);
    return 0;
}
