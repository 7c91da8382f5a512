#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A TOML file (read with toml++) whose values are strings, integers, finite floats, booleans
// and arrays of strings. Keys are read with dots: "hud.lose_title". An array of tables
// ([[name]] headers) reads element N's keys as "name.N.key".
class DataFile {
public:
    // nullopt when the file is missing or malformed, after one log line naming file and line.
    static std::optional<DataFile> Load(const std::string& path_);
    // name_ is what the log lines call the text (usually its path).
    static std::optional<DataFile> Parse(std::string_view text_, const std::string& name_);

    // A missing key reads the fallback quietly; a key of another type reads the fallback
    // and logs once per key. An integer reads as a float, never the other way round.
    std::string GetString(const std::string& key_, const std::string& fallback_) const;
    int GetInt(const std::string& key_, int fallback_) const;
    float GetFloat(const std::string& key_, float fallback_) const;
    bool GetBool(const std::string& key_, bool fallback_) const;
    std::vector<std::string> GetStrings(const std::string& key_,
                                        const std::vector<std::string>& fallback_) const;
    bool Has(const std::string& key_) const;
    // Number of [[array_]] elements; 0 when there are none.
    int Count(const std::string& array_) const;

    const std::string& Name() const { return m_name; }

private:
    using Value = std::variant<bool, long long, double, std::string, std::vector<std::string>>;
    struct Entry {
        Value m_value;
        int m_line = 0;
    };
    friend class DataFileParser;

    DataFile() = default;
    // The value if key_ holds a T, else null; a value of another type is reported once.
    template <typename T>
    const T* Find(const std::string& key_, const char* wanted_) const;
    void ReportOnce(const std::string& key_, const std::string& why_) const;

    std::string m_name;
    std::map<std::string, Entry> m_entries;
    std::map<std::string, int> m_arrays;
    mutable std::set<std::string> m_reported;
};

}  // namespace engine
