#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Digest.h"
#include "Protocol.h"

// Whatever request target arrives, a post is taken only when it is well formed, signed by the
// secret, and its name can be shown as one row of the table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    static const std::string kSecret = "fuzzsecret123";
    const std::string_view target(reinterpret_cast<const char*>(data_), size_);
    std::string game;
    std::string_view query;
    if (scores::ParseTarget(target, game, query) != scores::Route::AddScore) {
        return 0;
    }
    if (!scores::IsValidGame(game)) {
        __builtin_trap();
    }
    scores::ScorePost post;
    if (scores::CheckPost(query, kSecret, post) != scores::PostCheck::Ok) {
        return 0;
    }
    if (!scores::IsValidName(post.m_name) || scores::NameHoldsHiddenCharacter(post.m_name)) {
        __builtin_trap();
    }
    const std::string row = scores::FormatTable({{post.m_name, post.m_score}});
    if (row.find('\t') != row.rfind('\t') || row.find('\n') != row.size() - 1) {
        __builtin_trap();
    }
    return 0;
}
