#pragma once
#include "core/ExcelDocument.h"
#include "core/JsonCodec.h"
#include "core/OrderedMap.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <string>
#include <utility>

// Base of every data table. T is the table class itself: one class is both the table and its row
// type, every row is a T, and the table is the static Instance(). A table class sets `fileName`
// in its constructor and lists its row fields in Serialize (calling this one first for "id").
//
//   class BankData : public ExcelData<BankData> {
//   public:
//       int star1 = 0;
//       BankData() { fileName = "Data_Bank"; }
//       void Serialize(eng::FieldVisitor& v) { ExcelData::Serialize(v); v.Field("star1", star1); }
//   };
template <typename T>
class ExcelData {
public:
    /// The row key.
    int32_t id = 0;
    /// The rows by id, enumerated in document order.
    OrderedMap<int32_t, T> dataMap;

    /// The table, made the first time the class is used.
    static T& Instance() {
        static T instance;
        return instance;
    }

    /// Reads the table's document into `dataMap`, replacing what it held. A missing or broken
    /// document leaves the table empty; a row that is not an object is left out; a field of the
    /// wrong type keeps its default; a repeated id keeps the first row with it. Each case is logged
    /// with the file and the row. False when the document could not be read at all.
    bool LoadData() {
        dataMap.Clear();
        auto rows = ExcelDocument::ReadRows(fileName);
        if (!rows) return false;
        const std::string source = ExcelDocument::PathOf(fileName);
        dataMap.Reserve(rows->size());
        for (std::size_t i = 0; i < rows->size(); i++) {
            const std::string where = "excel[" + std::to_string(i) + "]";
            T row;
            if (!JsonCodec::Read((*rows)[i], row, source, where)) continue;
            const int32_t key = row.id;
            if (!dataMap.Add(key, std::move(row)))
                eng::Log::Warn("{}: {}: duplicate id {}, keeping the first row with it", source, where, key);
        }
        return true;
    }

    /// The row with this id, or null.
    const T* Find(int32_t rowId) const { return dataMap.Find(rowId); }
    const std::string& FileName() const { return fileName; }

    void Serialize(eng::FieldVisitor& v) { v.Field("id", id); }

protected:
    ExcelData() = default;
    /// The table's resource name, "Data_" + name; set by the table class's constructor.
    std::string fileName;
};
