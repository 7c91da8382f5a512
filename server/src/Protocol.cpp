/*
 * Turns the text of a score request into checked values and writes score tables back as text.
 * ParseTarget splits the target into a route, a game and a raw query. CheckPost takes such a query
 * through splitting, decoding, validation and the digest check, and fills in a post only when all
 * of them pass. The functions share no state, and the views they pass around point into the
 * caller's buffer, which must outlive them.
 */
#include "Protocol.h"

#include "Digest.h"

#include <charconv>

namespace scores {

// Takes both letter cases. No digit is worth -1, so callers test for a value below zero.
int HexValue(char c_) {
    if (c_ >= '0' && c_ <= '9')
        return c_ - '0';
    if (c_ >= 'a' && c_ <= 'f')
        return c_ - 'a' + 10;
    if (c_ >= 'A' && c_ <= 'F')
        return c_ - 'A' + 10;
    return -1;
}

namespace {

// An MD5 digest is 16 bytes, so 32 hex digits; uppercase ones are refused.
bool IsLowerHexDigest(std::string_view text_) {
    if (text_.size() != 32)
        return false;
    for (char c : text_) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

}  // namespace

bool IsHiddenCharacter(uint32_t cp_) {
    // Unicode's default-ignorable code points and the bidi controls: drawn as nothing, or
    // reordering what follows, so one name could pass for another.
    static constexpr uint32_t kRanges[][2] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
        {0x17B4, 0x17B5},   {0x180B, 0x180F}, {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x206F},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    };
    // Both ends of a range are included. U+200D and U+FE0F fall inside, so an emoji built with
    // either is refused too.
    for (const auto& range : kRanges) {
        if (cp_ >= range[0] && cp_ <= range[1])
            return true;
    }
    return false;
}

// Works on the path as sent, without decoding, so a percent escape or a slash is refused along
// with other characters outside the list.
bool IsValidGame(std::string_view game_) {
    if (game_.empty() || game_.size() > kMaxGameLength || game_ == "." || game_ == "..") {
        return false;
    }
    for (char c : game_) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

// "/abc/display.php?x=1" gives game_ "abc", query_ "x=1" and Route::Display. The script must match
// exactly, so "/abc/d/display.php" is NotFound. game_ may already be set when the answer is
// NotFound, so look at the route first.
Route ParseTarget(std::string_view target_, std::string& game_, std::string_view& query_) {
    if (target_.empty() || target_[0] != '/')
        return Route::NotFound;
    std::string_view path = target_;
    query_ = {};
    if (size_t q = target_.find('?'); q != std::string_view::npos) {
        path = target_.substr(0, q);
        query_ = target_.substr(q + 1);
    }
    size_t slash = path.find('/', 1);
    if (slash == std::string_view::npos)
        return Route::NotFound;
    std::string_view game = path.substr(1, slash - 1);
    std::string_view script = path.substr(slash);
    if (!IsValidGame(game))
        return Route::NotFound;
    game_.assign(game);
    if (script == "/addscore.php")
        return Route::AddScore;
    if (script == "/display.php")
        return Route::Display;
    if (script == "/daily.php")
        return Route::DailyToken;
    if (script == "/run.php")
        return Route::Run;
    if (script == "/daily-table.php")
        return Route::DailyTable;
    return Route::NotFound;
}

// "a+b%41" becomes "a bA". Any byte can come out, control characters included, so the result still
// needs validating. On false out_ holds only the part decoded so far.
bool DecodeQueryValue(std::string_view in_, std::string& out_) {
    out_.clear();
    out_.reserve(in_.size());
    for (size_t i = 0; i < in_.size(); ++i) {
        char c = in_[i];
        if (c == '+') {
            out_.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: at i = 0, "%41" has size 3 and passes, while
            // "%4" has size 2 and is refused.
            if (i + 2 >= in_.size())
                return false;
            int high = HexValue(in_[i + 1]);
            int low = HexValue(in_[i + 2]);
            if (high < 0 || low < 0)
                return false;
            out_.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out_.push_back(c);
        }
    }
    return true;
}

// Decodes the UTF-8 by hand and refuses an empty name. The bytes E2 82 AC give 0x2, then 0x82,
// then 0x20AC, one code point. The length limit counts code points, not bytes.
bool IsValidName(std::string_view name_) {
    int codePoints = 0;
    size_t i = 0;
    while (i < name_.size()) {
        unsigned char lead = static_cast<unsigned char>(name_[i]);
        uint32_t cp = 0;
        int extra = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // C0 and C1 could only spell values below 0x80, so leads start at C2 and the overlong
            // test below needs no two-byte case.
            cp = lead & 0x1F;
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0F;
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (extra > 0 && i + extra >= name_.size())
            return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(name_[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        // A tab or line feed would break every client's table; C1 controls likewise.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || IsHiddenCharacter(cp))
            return false;
        i += static_cast<size_t>(extra) + 1;
        if (++codePoints > kMaxNameCodePoints)
            return false;
    }
    return codePoints >= 1;
}

// Accepts one spelling per number: "0" passes, while "-0", "007" and "+5" do not. score_ is
// written only on success.
bool ParseScore(std::string_view text_, int32_t& score_) {
    std::string_view digits = text_;
    if (!digits.empty() && digits[0] == '-')
        digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 10)
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    if (digits[0] == '0' && (digits.size() > 1 || text_[0] == '-'))
        return false;
    // Ten digits fit in 64 bits, so 9999999999 is read whole and then refused by the range test.
    int64_t value = 0;
    auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    if (error != std::errc() || end != text_.data() + text_.size())
        return false;
    if (value < INT32_MIN || value > INT32_MAX)
        return false;
    score_ = static_cast<int32_t>(value);
    return true;
}

// Lets CheckPost report a hidden character as such; IsValidName refuses it too, but without saying
// why.
bool NameHoldsHiddenCharacter(std::string_view name_) {
    // Only well-formed sequences are looked at; anything else IsValidName refuses anyway.
    for (size_t i = 0; i < name_.size(); ++i) {
        const auto lead = static_cast<unsigned char>(name_[i]);
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (extra == 0 || i + static_cast<size_t>(extra) >= name_.size())
            continue;
        // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. E2 80 8B gives U+200B.
        uint32_t cp = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(name_[i + static_cast<size_t>(k)]) & 0x3F);
        if (IsHiddenCharacter(cp))
            return true;
    }
    return false;
}

// post_ is written only on Ok, and its m_game is left for the caller to set.
PostCheck CheckPost(std::string_view query_, std::string_view secret_, ScorePost& post_) {
    std::string_view rawName, rawScore, rawHash;
    bool haveName = false, haveScore = false, haveHash = false;
    while (!query_.empty()) {
        size_t amp = query_.find('&');
        std::string_view pair = query_.substr(0, amp);
        query_ = amp == std::string_view::npos ? std::string_view() : query_.substr(amp + 1);
        size_t eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        std::string_view value =
            eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        // Unknown keys are skipped, even when repeated. "name" without an equals sign is refused
        // here; "name=" gets through and fails later in IsValidName.
        bool* seen = nullptr;
        std::string_view* slot = nullptr;
        if (key == "name") {
            seen = &haveName;
            slot = &rawName;
        } else if (key == "score") {
            seen = &haveScore;
            slot = &rawScore;
        } else if (key == "hash") {
            seen = &haveHash;
            slot = &rawHash;
        } else {
            continue;
        }
        // A repeated field could mean different things to a proxy and to us.
        if (*seen || eq == std::string_view::npos)
            return PostCheck::Malformed;
        *seen = true;
        *slot = value;
    }
    if (!haveName || !haveScore || !haveHash)
        return PostCheck::Malformed;
    std::string name, scoreText, hash;
    if (!DecodeQueryValue(rawName, name) || !DecodeQueryValue(rawScore, scoreText) ||
        !DecodeQueryValue(rawHash, hash)) {
        return PostCheck::Malformed;
    }
    // Must come before IsValidName, which would turn this case into a plain Malformed.
    if (NameHoldsHiddenCharacter(name))
        return PostCheck::HiddenCharacter;
    int32_t score = 0;
    if (!IsValidName(name) || !ParseScore(scoreText, score) || !IsLowerHexDigest(hash)) {
        return PostCheck::Malformed;
    }
    // The digest covers the decoded name, the score's text and the secret, in that order with
    // nothing between: "Ann" and "120" give "Ann120" plus the secret.
    std::string signedText;
    signedText.reserve(name.size() + scoreText.size() + secret_.size());
    signedText.append(name).append(scoreText).append(secret_);
    if (!DigestsEqual(Md5Hex(signedText), hash))
        return PostCheck::BadDigest;
    post_.m_name = std::move(name);
    post_.m_score = score;
    return PostCheck::Ok;
}

// One line per entry, as in "Ann", tab, "120", line feed; no entries give an empty body. Nothing
// is escaped, so names must already have passed IsValidName.
std::string FormatTable(const std::vector<ScoreEntry>& entries_) {
    std::string body;
    for (const ScoreEntry& entry : entries_) {
        body.append(entry.m_name).push_back('\t');
        body.append(std::to_string(entry.m_score)).push_back('\n');
    }
    return body;
}

}  // namespace scores
