/*
 * Holds the text table's columns and finds a row by its text key. FindKey goes through
 * LanguageMap, which turns the key into a row id, and then looks that id up in dataMap; Column
 * picks the text of one language from the row found.
 */
#include "core/LanguageData.h"

#include "engine/core/Log.h"

namespace {
const std::string kEmpty;
}  // namespace

void LanguageData::Serialize(eng::FieldVisitor& v) {
    ExcelData::Serialize(v);
    v.Field("name", name);
    v.Field("description", description);
    v.Field("type", type);
    v.Field("en", en);
    v.Field("ar", ar);
    v.Field("de", de);
    v.Field("pt", pt);
}

const OrderedMap<std::string, int32_t>& LanguageData::LanguageMap() {
    // Built only from a loaded table: an early lookup must not freeze an empty map.
    if (mapBuilt_ || dataMap.empty()) return languageMap_;
    for (const auto& [rowId, row] : dataMap) {
        if (!languageMap_.Add(row.name, rowId))
            eng::Log::Error("{}: key \"{}\" is in rows {} and {}; the first is kept", kFileName, row.name,
                            languageMap_.GetOr(row.name, 0), rowId);
    }
    mapBuilt_ = true;
    return languageMap_;
}

const LanguageData* LanguageData::FindKey(const std::string& key) {
    const int32_t* rowId = LanguageMap().Find(key);
    // The pointer refers to a row held by dataMap, so it must not be kept across Clear.
    return rowId ? dataMap.Find(*rowId) : nullptr;
}

const std::string& LanguageData::Column(Language language) const {
    switch (language) {
        case Language::English: return en;
        case Language::Arabic: return ar;
        case Language::German: return de;
        case Language::Portuguese: return pt;
    }
    // A named constant, because the function returns a reference and a temporary would dangle.
    return kEmpty;
}

void LanguageData::Clear() {
    dataMap.Clear();
    languageMap_.Clear();
    // Without this reset LanguageMap would go on returning the emptied map after new rows are
    // loaded.
    mapBuilt_ = false;
}
