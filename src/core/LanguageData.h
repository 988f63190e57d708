#pragma once
#include "core/ExcelData.h"
#include "core/Language.h"
#include "core/OrderedMap.h"

#include <cstdint>
#include <string>

// "Data_Language": one row per text key with one column per language. For a text picture the
// columns hold the picture's file name under "LanguageText/<language>/".
class LanguageData : public ExcelData<LanguageData> {
public:
    static constexpr const char* kFileName = "Data_Language";

    std::string name;         ///< the text key
    std::string description;  ///< for translators; the game does not read it
    int32_t type = 0;         ///< 0 text, 1 text picture; the game does not read it
    std::string en, ar, de, pt;

    LanguageData() { fileName = kFileName; }
    void Serialize(eng::FieldVisitor& v);

    /// Text key -> row id, built on the first lookup that finds rows and kept from then on, so rows
    /// loaded later are not in it. A lookup before the table has rows gets an empty map that is not
    /// kept. Of two rows with one key the first stays (the second is logged).
    const OrderedMap<std::string, int32_t>& LanguageMap();
    /// The row of a text key, or null.
    const LanguageData* FindKey(const std::string& key);

    /// The column of a language; empty for a value outside the four languages.
    const std::string& Column(Language language) const;

    /// Drops every row and the key map (tests).
    void Clear();

private:
    OrderedMap<std::string, int32_t> languageMap_;
    bool mapBuilt_ = false;
};
