/*
 * Locates, loads and parses a table's text, then hands back only its rows array. Every failed step
 * goes through one helper that logs the reason and returns nothing, so callers need only test the
 * result.
 */
#include "core/ExcelDocument.h"

#include "core/ResourceDef.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

std::string ExcelDocument::PathOf(const std::string& fileName) { return std::string(ResourceDef::SHEET_DIR) + fileName; }

std::optional<nlohmann::json> ExcelDocument::ReadRows(const std::string& fileName) {
    const std::string path = PathOf(fileName);
    auto fail = [&](const std::string& why) {
        eng::Log::Error("Cannot load json file: {} ({}: {}); the table stays empty", fileName, path, why);
        return std::nullopt;
    };
    if (fileName.empty()) return fail("the table has no resource name");
    if (!eng::Resources::Locate(path)) return fail("not found");
    auto text = eng::Resources::LoadText(path);
    if (!text) return fail("unreadable");
    nlohmann::json doc;
    // The parser throws on malformed text; catching it here turns a broken document into the same
    // empty result as an absent one.
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // syntax, and numbers out of range
        return fail(e.what());
    }
    if (!doc.is_object()) return fail("not a JSON object");
    auto it = doc.find(ResourceDef::EXCEL_KEY);
    if (it == doc.end() || !it->is_array()) return fail("no array \"excel\"");
    // The array is moved out of the local document, which spares a deep copy of all rows.
    return std::move(*it);
}
