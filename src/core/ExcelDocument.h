#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// A table document: the packaged text "Excel2Json/" + name, one JSON object whose array "excel"
// holds the rows. Each table reads its own document, so one that is missing or broken costs only
// that table: it is logged with the file and the reason and the caller leaves the table empty.
class ExcelDocument {
public:
    /// The rows array of table `fileName` ("Data_Level"), or nothing (logged as an error).
    static std::optional<nlohmann::json> ReadRows(const std::string& fileName);
    /// The resource path of a table: "Excel2Json/" + fileName.
    static std::string PathOf(const std::string& fileName);
};
