#pragma once
#include "core/JsonCodec.h"
#include "core/OrderedMap.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Lists and maps in a shape the record serialiser reads and writes, so that a table document or a
// controller's list or map can live as one text (one key of the store, one resource).
//   JsonSerialization<T>     {"excel": [T, ...]}
//   JsonSerialization<K, V>  {"keys": [K, ...], "values": [V, ...]}, the i-th value under the i-th key
// Reading never throws: a text that is not JSON, or not of the wrapper's shape, reads as empty; an
// element of the wrong type is left out; every such case is logged with `source`.
template <typename... Ts>
class JsonSerialization;

template <typename T>
class JsonSerialization<T> {
public:
    std::vector<T> excel;

    JsonSerialization() = default;
    explicit JsonSerialization(std::vector<T> list) : excel(std::move(list)) {}

    const std::vector<T>& ToList() const { return excel; }

    nlohmann::json ToJson() const { return {{"excel", JsonCodec::Write(excel)}}; }
    std::string ToJsonText() const { return ToJson().dump(); }

    static JsonSerialization FromJson(const nlohmann::json& doc, const std::string& source) {
        JsonSerialization out;
        auto it = doc.is_object() ? doc.find("excel") : doc.end();
        if (!doc.is_object() || it == doc.end()) {
            eng::Log::Warn("{}: expected an object with the member \"excel\"", source);
            return out;
        }
        JsonCodec::Read(*it, out.excel, source, "excel");
        return out;
    }
    static JsonSerialization FromJsonText(const std::string& text, const std::string& source) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            eng::Log::Warn("{}: not JSON, read as an empty list", source);
            return {};
        }
        return FromJson(doc, source);
    }
};

template <typename K, typename V>
class JsonSerialization<K, V> {
public:
    std::vector<K> keys;
    std::vector<V> values;
    /// The map itself; not written, rebuilt from keys and values after reading.
    OrderedMap<K, V> excel;

    JsonSerialization() = default;
    explicit JsonSerialization(OrderedMap<K, V> map) : excel(std::move(map)) {}

    const OrderedMap<K, V>& ToDictionary() const { return excel; }

    /// Before writing: keys and values from the map, in its order.
    void OnBeforeSerialize() {
        keys = excel.Keys();
        values = excel.Values();
    }
    /// After reading: the map from keys and values. A repeated key keeps its first value; keys
    /// without a value (a shorter "values") and values without a key are dropped; both logged.
    void OnAfterDeserialize(const std::string& source = "map") {
        excel.Clear();
        const std::size_t n = std::min(keys.size(), values.size());
        if (keys.size() != values.size())
            eng::Log::Warn("{}: {} keys but {} values, keeping the first {} pairs", source, keys.size(), values.size(), n);
        excel.Reserve(n);
        for (std::size_t i = 0; i < n; i++)
            if (!excel.Add(keys[i], values[i])) eng::Log::Warn("{}: keys[{}] repeats a key, keeping its first value", source, i);
    }

    nlohmann::json ToJson() {
        OnBeforeSerialize();
        return {{"keys", JsonCodec::Write(keys)}, {"values", JsonCodec::Write(values)}};
    }
    std::string ToJsonText() { return ToJson().dump(); }

    static JsonSerialization FromJson(const nlohmann::json& doc, const std::string& source) {
        JsonSerialization out;
        const bool shaped = doc.is_object() && doc.contains("keys") && doc.contains("values") && doc["keys"].is_array() &&
                            doc["values"].is_array();
        if (!shaped) {
            eng::Log::Warn("{}: expected an object with the arrays \"keys\" and \"values\"", source);
            return out;
        }
        const auto& jk = doc["keys"];
        const auto& jv = doc["values"];
        // Pairs are read together so that a bad element drops its pair, not the alignment.
        for (std::size_t i = 0; i < std::min(jk.size(), jv.size()); i++) {
            K k{};
            V v{};
            std::string at = "[";
            at += std::to_string(i);
            at += ']';
            if (JsonCodec::Read(jk[i], k, source, "keys" + at) && JsonCodec::Read(jv[i], v, source, "values" + at)) {
                out.keys.push_back(std::move(k));
                out.values.push_back(std::move(v));
            }
        }
        if (jk.size() != jv.size())
            eng::Log::Warn("{}: {} keys but {} values, keeping the first {} pairs", source, jk.size(), jv.size(),
                           std::min(jk.size(), jv.size()));
        out.OnAfterDeserialize(source);
        return out;
    }
    static JsonSerialization FromJsonText(const std::string& text, const std::string& source) {
        auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            eng::Log::Warn("{}: not JSON, read as an empty map", source);
            return {};
        }
        return FromJson(doc, source);
    }
};
