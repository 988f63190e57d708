#pragma once
#include "core/JsonCodec.h"
#include "core/JsonSerialization.h"
#include "core/OrderedMap.h"
#include "core/Prefs.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The event controllers' lists, maps and records kept as JSON under one storage key each, in the
// list and map wrappers' shapes. An absent key and "{}" (the stored default) read as empty without
// a log line; any other text that does not fit is logged and read as empty.
class EventPrefs {
public:
    template <typename T>
    static std::vector<T> ReadList(std::string_view key) {
        const std::string text = Stored(key);
        if (IsEmpty(text)) return {};
        return JsonSerialization<T>::FromJsonText(text, std::string(key)).excel;
    }
    template <typename T>
    static void WriteList(std::string_view key, const std::vector<T>& list) {
        Prefs::Instance().SetString(key, JsonSerialization<T>(list).ToJsonText());
    }

    template <typename K, typename V>
    static OrderedMap<K, V> ReadMap(std::string_view key) {
        const std::string text = Stored(key);
        if (IsEmpty(text)) return {};
        return JsonSerialization<K, V>::FromJsonText(text, std::string(key)).excel;
    }
    template <typename K, typename V>
    static void WriteMap(std::string_view key, const OrderedMap<K, V>& map) {
        JsonSerialization<K, V> wrapper(map);
        Prefs::Instance().SetString(key, wrapper.ToJsonText());
    }

    /// A plain record; "{}" gives its defaults.
    template <typename T>
    static T ReadRecord(std::string_view key) {
        T record{};
        const std::string text = Stored(key);
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            eng::Log::Warn("{}: not JSON, read as a fresh record", key);
            return record;
        }
        JsonCodec::Read(doc, record, std::string(key), "");
        return record;
    }
    template <typename T>
    static void WriteRecord(std::string_view key, const T& record) {
        Prefs::Instance().SetString(key, JsonCodec::Write(record).dump());
    }

    /// A time stored as decimal text ("0" when absent).
    static int64_t GetTime(std::string_view key);

private:
    static std::string Stored(std::string_view key) { return Prefs::Instance().GetString(key, "{}"); }
    static bool IsEmpty(const std::string& text) { return text.empty() || text == "{}"; }
};
