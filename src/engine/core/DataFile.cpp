/*
 * Parses a small TOML-like text into a flat map from dotted keys to typed values, then answers
 * typed lookups with fallbacks. Parsing goes line by line: a header sets the current table prefix,
 * and a key line parses its value and stores it under prefix plus key. The remaining text of the
 * line is shared state that each parsing step consumes from the front, so the order of steps
 * matters. A syntax fault rejects the whole text, whereas a wrong type is found only at lookup,
 * where it is logged and the fallback is returned.
 */
#include "engine/core/DataFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>


#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {
namespace {

bool IsBareKeyChar(char c_) {
    return (c_ >= 'A' && c_ <= 'Z') || (c_ >= 'a' && c_ <= 'z') || (c_ >= '0' && c_ <= '9') ||
           c_ == '_' || c_ == '-';
}

bool IsDigit(char c_) {
    return c_ >= '0' && c_ <= '9';
}

int HexDigit(char c_) {
    if (IsDigit(c_)) {
        return c_ - '0';
    }
    if (c_ >= 'a' && c_ <= 'f') {
        return c_ - 'a' + 10;
    }
    if (c_ >= 'A' && c_ <= 'F') {
        return c_ - 'A' + 10;
    }
    return -1;
}

// Encodes without checking the code point; ParseUnicode has already refused surrogates and values
// above 0x10FFFF. For example, 0xE9 becomes the two bytes 0xC3 0xA9.
void AppendUtf8(std::string& out_, char32_t c_) {
    if (c_ < 0x80) {
        out_.push_back(static_cast<char>(c_));
    } else if (c_ < 0x800) {
        out_.push_back(static_cast<char>(0xC0 | (c_ >> 6)));
        out_.push_back(static_cast<char>(0x80 | (c_ & 0x3F)));
    } else if (c_ < 0x10000) {
        out_.push_back(static_cast<char>(0xE0 | (c_ >> 12)));
        out_.push_back(static_cast<char>(0x80 | ((c_ >> 6) & 0x3F)));
        out_.push_back(static_cast<char>(0x80 | (c_ & 0x3F)));
    } else {
        out_.push_back(static_cast<char>(0xF0 | (c_ >> 18)));
        out_.push_back(static_cast<char>(0x80 | ((c_ >> 12) & 0x3F)));
        out_.push_back(static_cast<char>(0x80 | ((c_ >> 6) & 0x3F)));
        out_.push_back(static_cast<char>(0x80 | (c_ & 0x3F)));
    }
}

// Indexed by the variant's index(), so the order here has to match the order of the alternatives
// in DataFile::Value.
const char* KindName(std::size_t index_) {
    static const char* const kNames[] = {"a boolean", "an integer", "a float", "a string",
                                         "an array of strings"};
    return kNames[index_];
}

std::string Quoted(const std::string& key_) {
    return "\"" + key_ + "\"";
}

}  // namespace

// Reads one line at a time; the first fault is logged and ends the parse.
class DataFileParser {
public:
    // Entries go straight into file_, which must outlive the parser. After a failed Run it holds
    // whatever was read before the fault.
    explicit DataFileParser(DataFile& file_) : m_file(file_) {}

    bool Run(std::string_view text_) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            text_.remove_prefix(3);
        }
        // The test on m_line gives an empty text one pass, as a single blank line. Once a line has
        // been read, an empty remainder ends the loop, so a final newline adds no extra line.
        while (!text_.empty() || m_line == 0) {
            ++m_line;
            const std::size_t end = text_.find('\n');
            m_rest = text_.substr(0, end);
            text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
            // Files with CRLF endings leave a carriage return here, which would otherwise count as
            // text after the value.
            if (!m_rest.empty() && m_rest.back() == '\r') {
                m_rest.remove_suffix(1);
            }
            if (!ParseLine()) {
                return false;
            }
        }
        return true;
    }

private:
    // Returns false so that a caller can log and give up in one statement. The line number is that
    // of the line being parsed.
    bool Fail(const std::string& message_) {
        LogWarning(m_file.m_name + ":" + std::to_string(m_line) + ": " + message_);
        return false;
    }

    void SkipSpace() {
        while (!m_rest.empty() && (m_rest.front() == ' ' || m_rest.front() == '\t')) {
            m_rest.remove_prefix(1);
        }
    }

    // Skips blanks as a side effect, so after a false result m_rest is non-empty and starts at a
    // token. It must not be used inside a string, where '#' is an ordinary character.
    bool AtLineEnd() {
        SkipSpace();
        return m_rest.empty() || m_rest.front() == '#';
    }

    bool Take(char c_) {
        if (m_rest.empty() || m_rest.front() != c_) {
            return false;
        }
        m_rest.remove_prefix(1);
        return true;
    }

    bool ParseLine() {
        if (AtLineEnd()) {
            return true;
        }
        if (Take('[')) {
            return ParseHeader();
        }
        std::string key;
        if (!ParsePath(key, "a key")) {
            return false;
        }
        SkipSpace();
        if (!Take('=')) {
            return Fail("expected '=' after key " + Quoted(key));
        }
        DataFile::Value value;
        if (!ParseValue(key, value)) {
            return false;
        }
        if (!AtLineEnd()) {
            return Fail("unexpected text after the value of " + Quoted(key));
        }
        // Under [ui], the line "size.x = 3" is stored as "ui.size.x"; before the first header the
        // key is stored as written.
        return Define(m_table.empty() ? key : m_table + "." + key, std::move(value));
    }

    bool ParseHeader() {
        if (Take('[')) {
            return ParseArrayHeader();
        }
        std::string path;
        if (!ParsePath(path, "a table name")) {
            return false;
        }
        SkipSpace();
        if (!Take(']')) {
            return Fail("expected ']' after table name " + Quoted(path));
        }
        if (!AtLineEnd()) {
            return Fail("unexpected text after table header [" + path + "]");
        }
        if (m_file.m_arrays.count(path) != 0) {
            return Fail("[" + path + "] is already an array of tables");
        }
        // Only headers written out are in this set, not the parents they imply. So [a] may follow
        // [a.b], but a second [a] is refused.
        if (!m_explicitTables.insert(path).second) {
            return Fail("table [" + path + "] appears twice");
        }
        if (!ClaimTablePath(path, true)) {
            return false;
        }
        // The prefix changes only after every check has passed, and it holds until the next
        // header.
        m_table = path;
        return true;
    }

    // [[name]] opens the next element of an array of tables; its keys read as "name.N.key".
    bool ParseArrayHeader() {
        std::string path;
        if (!ParsePath(path, "a table name")) {
            return false;
        }
        SkipSpace();
        if (!Take(']') || !Take(']')) {
            return Fail("expected ']]' after array name " + Quoted(path));
        }
        if (!AtLineEnd()) {
            return Fail("unexpected text after header [[" + path + "]]");
        }
        if (m_explicitTables.count(path) != 0) {
            return Fail("[[" + path + "]] is already a table");
        }
        if (!ClaimTablePath(path, true)) {
            return false;
        }
        // The subscript creates a missing count as zero, so elements number from 0: the second
        // [[enemy]] becomes "enemy.1" and leaves the count at 2.
        int& count = m_file.m_arrays[path];
        const std::string element = path + "." + std::to_string(count);
        ++count;
        // Listing the element as explicit makes a later [enemy.0] header fail as a repeat.
        m_explicitTables.insert(element);
        if (!ClaimTablePath(element, true)) {
            return false;
        }
        m_table = element;
        return true;
    }

    // Dotted bare keys, spaces allowed around the dots.
    bool ParsePath(std::string& path_, const char* what_) {
        // Each pass takes one segment and goes on only after a dot, so a successful path never
        // ends in one. "a . b" comes out as "a.b". The path is appended to, so callers pass an
        // empty string.
        for (;;) {
            SkipSpace();
            std::size_t n = 0;
            while (n < m_rest.size() && IsBareKeyChar(m_rest[n])) {
                ++n;
            }
            if (n == 0) {
                return Fail(std::string("expected ") + what_ + " (letters, digits, '_' or '-')" +
                            (path_.empty() ? "" : " after " + Quoted(path_ + ".")));
            }
            path_.append(m_rest.substr(0, n));
            m_rest.remove_prefix(n);
            SkipSpace();
            if (!Take('.')) {
                return true;
            }
            path_.push_back('.');
        }
    }

    // The first character selects the kind of value: a double quote opens a string and a square
    // bracket an array, while the rest is read as one token, either a boolean or a number. Only
    // the value's own text is consumed; ParseLine then checks what follows it.
    bool ParseValue(const std::string& key_, DataFile::Value& value_) {
        if (AtLineEnd()) {
            return Fail("expected a value after '=' for key " + Quoted(key_));
        }
        const char first = m_rest.front();
        if (first == '"') {
            std::string text;
            if (!ParseString(text)) {
                return false;
            }
            value_ = std::move(text);
            return true;
        }
        if (first == '[') {
            return ParseArray(value_);
        }
        if (first == '\'') {
            return Fail("strings take double quotes (key " + Quoted(key_) + ")");
        }
        // The token stops at a blank, a comment, a comma or a closing bracket, so "5# note" yields
        // "5".
        std::size_t n = 0;
        while (n < m_rest.size() && m_rest[n] != ' ' && m_rest[n] != '\t' && m_rest[n] != '#' &&
               m_rest[n] != ',' && m_rest[n] != ']') {
            ++n;
        }
        const std::string_view token = m_rest.substr(0, n);
        m_rest.remove_prefix(n);
        if (token == "true" || token == "false") {
            value_ = token == "true";
            return true;
        }
        if (!ParseNumber(token, value_)) {
            return Fail("invalid value " + Quoted(std::string(token)) + " for key " + Quoted(key_));
        }
        return true;
    }

    // Expects m_rest to start at the opening quote, which both callers check. Since m_rest holds
    // one line, a string that is not closed by the line's end fails.
    bool ParseString(std::string& out_) {
        if (m_rest.substr(0, 3) == "\"\"\"") {
            return Fail("multi-line strings are not supported");
        }
        m_rest.remove_prefix(1);
        for (;;) {
            if (m_rest.empty()) {
                return Fail("unterminated string");
            }
            const char c = m_rest.front();
            m_rest.remove_prefix(1);
            if (c == '"') {
                return true;
            }
            // Other bytes are copied unchanged, so UTF-8 text passes through as it is.
            if (c != '\\') {
                out_.push_back(c);
                continue;
            }
            if (m_rest.empty()) {
                return Fail("unterminated string");
            }
            const char e = m_rest.front();
            m_rest.remove_prefix(1);
            switch (e) {
                case '"':
                    out_.push_back('"');
                    break;
                case '\\':
                    out_.push_back('\\');
                    break;
                case 'n':
                    out_.push_back('\n');
                    break;
                case 't':
                    out_.push_back('\t');
                    break;
                case 'r':
                    out_.push_back('\r');
                    break;
                case 'u':
                case 'U':
                    if (!ParseUnicode(e == 'u' ? 4 : 8, out_)) {
                        return false;
                    }
                    break;
                default:
                    return Fail(std::string("unknown escape \\") + e + " in string");
            }
        }
    }

    bool ParseUnicode(std::size_t digits_, std::string& out_) {
        char32_t code = 0;
        for (std::size_t i = 0; i < digits_; ++i) {
            // Running out of line counts as a bad digit, so a short escape fails without reading
            // past the end. Eight digits of four bits just fit the 32-bit code.
            const int d = i < m_rest.size() ? HexDigit(m_rest[i]) : -1;
            if (d < 0) {
                return Fail("\\u needs " + std::to_string(digits_) + " hex digits");
            }
            code = code * 16 + static_cast<char32_t>(d);
        }
        m_rest.remove_prefix(digits_);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return Fail("\\u escape is not a Unicode character");
        }
        AppendUtf8(out_, code);
        return true;
    }

    bool ParseArray(DataFile::Value& value_) {
        m_rest.remove_prefix(1);
        std::vector<std::string> items;
        for (;;) {
            if (AtLineEnd()) {
                return Fail("unterminated array (an array must close on the line it opens)");
            }
            // Testing for the bracket before an item accepts both the empty array and a trailing
            // comma: ["a",] holds one string.
            if (Take(']')) {
                break;
            }
            if (m_rest.front() != '"') {
                return Fail("arrays hold only \"strings\"");
            }
            std::string item;
            if (!ParseString(item)) {
                return false;
            }
            items.push_back(std::move(item));
            if (AtLineEnd()) {
                return Fail("unterminated array (an array must close on the line it opens)");
            }
            if (Take(']')) {
                break;
            }
            if (!Take(',')) {
                return Fail("expected ',' or ']' in array");
            }
        }
        value_ = std::move(items);
        return true;
    }

    // Integers (decimal or 0x hex) and floats, '_' allowed between digits.
    static bool ParseNumber(std::string_view token_, DataFile::Value& value_) {
        // In a hex token the letters a to f also count as digits around an underscore. The x does
        // not, so 0xFF_00 is accepted and 0x_FF is refused.
        const bool hex = token_.find("0x") != std::string_view::npos;
        const auto isDigit = [hex](char c_) { return hex ? HexDigit(c_) >= 0 : IsDigit(c_); };
        // Copies the token without its underscores: 1_000 becomes 1000, while _1, 1_ and 1__0 fail
        // because each underscore needs a digit on both sides.
        std::string digits;
        for (std::size_t i = 0; i < token_.size(); ++i) {
            if (token_[i] != '_') {
                digits.push_back(token_[i]);
            } else if (i == 0 || i + 1 == token_.size() || !isDigit(token_[i - 1]) ||
                       !isDigit(token_[i + 1])) {
                return false;
            }
        }
        bool negative = false;
        std::string_view body = digits;
        // The sign is taken off by hand because from_chars does not accept a plus. The digit test
        // that follows then rejects a second sign, ".5", "inf" and "nan".
        if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
            negative = body.front() == '-';
            body.remove_prefix(1);
        }
        if (body.empty() || !IsDigit(body.front())) {
            return false;
        }
        const char* end = body.data() + body.size();
        // Hex has to be tried before the float test, since a value such as 0x1E contains an E. A
        // bare "0x" falls through and is refused by the leading-zero rule.
        if (body.size() > 2 && body[0] == '0' && body[1] == 'x') {
            long long v = 0;
            const auto r = std::from_chars(body.data() + 2, end, v, 16);
            if (r.ec != std::errc() || r.ptr != end) {
                return false;
            }
            value_ = negative ? -v : v;
            return true;
        }
        if (body.find_first_of(".eE") == std::string_view::npos) {
            // A lone 0 is fine, but 007 is refused rather than read as decimal or octal.
            if (body.size() > 1 && body[0] == '0') {
                return false;
            }
            long long v = 0;
            const auto r = std::from_chars(body.data(), end, v);
            // Both tests are needed: ec catches values that overflow, and ptr catches trailing
            // characters that from_chars stopped at, as in 12ab.
            if (r.ec != std::errc() || r.ptr != end) {
                return false;
            }
            value_ = negative ? -v : v;
            return true;
        }
        const std::size_t dot = body.find('.');
        // A dot needs a digit after it, so "1." and "1.e5" fail while "1.5e3" gives 1500.
        if (dot != std::string_view::npos && (dot + 1 >= body.size() || !IsDigit(body[dot + 1]))) {
            return false;
        }
        double v = 0.0;
        const auto r = std::from_chars(body.data(), end, v);
        if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) {
            return false;
        }
        value_ = negative ? -v : v;
        return true;
    }

    // path_ and its parents become tables; none of them may already hold a value.
    bool ClaimTablePath(const std::string& path_, bool includeSelf_) {
        // Walks the prefixes from the left: "a.b.c" visits "a", then "a.b", then the whole path if
        // includeSelf_ is set. At the last step dot is npos, which makes substr return the full
        // string.
        for (std::size_t dot = path_.find('.');; dot = path_.find('.', dot + 1)) {
            const bool last = dot == std::string::npos;
            if (last && !includeSelf_) {
                return true;
            }
            const std::string prefix = path_.substr(0, dot);
            if (const auto it = m_file.m_entries.find(prefix); it != m_file.m_entries.end()) {
                return Fail(Quoted(prefix) + " is a value (line " +
                            std::to_string(it->second.m_line) + "), not a table");
            }
            // Recorded so that Define can refuse a later value under the same name.
            m_tablePaths.insert(prefix);
            if (last) {
                return true;
            }
        }
    }

    bool Define(const std::string& key_, DataFile::Value value_) {
        // Three conflicts are ruled out before storing: the key already has a value, the key is
        // already a table, or one of its parents holds a value. With "a.b = 1" read first, "a = 2"
        // fails on the second.
        if (const auto it = m_file.m_entries.find(key_); it != m_file.m_entries.end()) {
            return Fail("duplicate key " + Quoted(key_) + " (first set on line " +
                        std::to_string(it->second.m_line) + ")");
        }
        if (m_tablePaths.count(key_) != 0) {
            return Fail(Quoted(key_) + " is already a table");
        }
        // The key itself is left out because it is about to hold a value, not become a table.
        if (!ClaimTablePath(key_, false)) {
            return false;
        }
        // The line number is kept for later messages about duplicates and wrong types.
        m_file.m_entries.emplace(key_, DataFile::Entry{std::move(value_), m_line});
        return true;
    }

    DataFile& m_file;
    int m_line = 0;
    // The unread part of the current line, a view into the text given to Run, so that text must
    // stay alive while parsing.
    std::string_view m_rest;
    std::string m_table;
    std::set<std::string> m_explicitTables;
    // Every table name seen, including parents implied by headers and dotted keys.
    std::set<std::string> m_tablePaths;
};

// Returns nullopt both when the file cannot be read and when it does not parse; the log tells
// which. The path doubles as the name shown in messages.
std::optional<DataFile> DataFile::Load(const std::string& path_) {
    // Texts and tunables are small; anything bigger is not a data file of ours.
    constexpr size_t kMaxDataFileBytes = 4u << 20;
    std::string text;
    std::string reason;
    if (!ReadTextFile(path_, kMaxDataFileBytes, text, reason)) {
        LogWarning(path_ + ": cannot read data file (" + reason + ")");
        return std::nullopt;
    }
    return Parse(text, path_);
}

std::optional<DataFile> DataFile::Parse(std::string_view text_, const std::string& name_) {
    DataFile file;
    file.m_name = name_;
    // On failure the partly filled file is dropped, so a caller never sees half the entries.
    if (!DataFileParser(file).Run(text_)) {
        return std::nullopt;
    }
    return file;
}

// A missing key returns null silently, since leaving a value out is normal. A key of another type
// also returns null, but is reported.
template <typename T>
const T* DataFile::Find(const std::string& key_, const char* wanted_) const {
    const auto it = m_entries.find(key_);
    if (it == m_entries.end()) {
        return nullptr;
    }
    if (const T* value = std::get_if<T>(&it->second.m_value)) {
        return value;
    }
    ReportOnce(key_, std::to_string(it->second.m_line) + ": " + Quoted(key_) + " is " +
                         KindName(it->second.m_value.index()) + ", expected " + wanted_ +
                         "; using the fallback");
    return nullptr;
}

void DataFile::ReportOnce(const std::string& key_, const std::string& why_) const {
    // Keyed by name alone, so a lookup repeated every frame logs once, and a second kind of fault
    // on the same key stays quiet.
    if (m_reported.insert(key_).second) {
        LogWarning(m_name + ":" + why_);
    }
}

std::string DataFile::GetString(const std::string& key_, const std::string& fallback_) const {
    const std::string* v = Find<std::string>(key_, "a string");
    return v != nullptr ? *v : fallback_;
}

int DataFile::GetInt(const std::string& key_, int fallback_) const {
    const long long* v = Find<long long>(key_, "an integer");
    if (v == nullptr) {
        return fallback_;
    }
    // Values are stored as long long, so 3000000000 parses but does not fit a 32-bit int and gives
    // the fallback instead of a truncated number.
    if (*v < INT_MIN || *v > INT_MAX) {
        ReportOnce(key_, std::to_string(m_entries.at(key_).m_line) + ": " + Quoted(key_) +
                             " is too large for an int; using the fallback");
        return fallback_;
    }
    return static_cast<int>(*v);
}

float DataFile::GetFloat(const std::string& key_, float fallback_) const {
    // Whole numbers are stored as integers, so "speed = 3" must be handled before Find<double>,
    // which would report it as the wrong type.
    if (const auto it = m_entries.find(key_); it != m_entries.end()) {
        if (const long long* i = std::get_if<long long>(&it->second.m_value)) {
            return static_cast<float>(*i);
        }
    }
    const double* v = Find<double>(key_, "a number");
    return v != nullptr ? static_cast<float>(*v) : fallback_;
}

bool DataFile::GetBool(const std::string& key_, bool fallback_) const {
    const bool* v = Find<bool>(key_, "true or false");
    return v != nullptr ? *v : fallback_;
}

std::vector<std::string> DataFile::GetStrings(const std::string& key_,
                                              const std::vector<std::string>& fallback_) const {
    const auto* v = Find<std::vector<std::string>>(key_, "an array of strings");
    // An empty array in the file is a value and is returned as such, not replaced by the fallback.
    return v != nullptr ? *v : fallback_;
}

// True for keys that hold a value, whatever its type; table and array names are not entries.
bool DataFile::Has(const std::string& key_) const {
    return m_entries.count(key_) != 0;
}

// Elements run from 0 to Count - 1 in keys such as "enemy.0.hp". An unknown name gives 0, so a
// loop over it does nothing.
int DataFile::Count(const std::string& array_) const {
    const auto it = m_arrays.find(array_);
    return it != m_arrays.end() ? it->second : 0;
}

}  // namespace engine
