#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DailyRuns.h"
#include "HttpRequest.h"
#include "Protocol.h"

namespace {

bool Inside(std::string_view part_, std::string_view whole_) {
    return part_.empty() || (part_.data() >= whole_.data() &&
                             part_.data() + part_.size() <= whole_.data() + whole_.size());
}

// A request the server takes must be what the checks behind it can read: a signed post whose
// name fits one row, or a run post whose header lines are the ones the replay is given.
void CheckRequest(const scores::HttpRequest& request_) {
    std::string game;
    std::string_view query;
    const scores::Route route = scores::ParseTarget(request_.m_target, game, query);
    if (route != scores::Route::NotFound && !scores::IsValidGame(game))
        __builtin_trap();
    if (!request_.m_body.empty() && (request_.m_method != "POST" || route != scores::Route::Run))
        __builtin_trap();
    if (route == scores::Route::AddScore) {
        scores::ScorePost post;
        if (scores::CheckPost(query, "fuzzsecret123", post) == scores::PostCheck::Ok &&
            (!scores::IsValidName(post.m_name) || scores::NameHoldsHiddenCharacter(post.m_name)))
            __builtin_trap();
    }
    if (route == scores::Route::Run && request_.m_method == "POST") {
        if (request_.m_body.size() > scores::kMaxRunPostBytes)
            __builtin_trap();
        scores::RunPost post;
        std::string error;
        const int status = scores::ParseRunPost(request_.m_body, post, error);
        if (status != 0 &&
            (status != 400 || error.empty() || error.find('\n') != std::string::npos))
            __builtin_trap();
        if (status == 0 &&
            (post.m_token.size() != 32 || post.m_initials.size() != 3 || post.m_record.empty() ||
             post.m_token.find_first_not_of("0123456789abcdef") != std::string::npos))
            __builtin_trap();
    }
}

}  // namespace

// Bytes as they arrive on one connection, read request after request as the server reads them.
// The first byte picks a point to cut the input at: a request read whole from the bytes before it
// must be read the same from all of them, and one refused stays refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data_, size_t size_) {
    if (size_ == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data_ + 1), size_ - 1);
    std::string_view in = bytes;
    const bool trusted = (data_[0] & 1) != 0;
    const size_t cut = static_cast<size_t>(data_[0]) * in.size() / 255;
    for (int count = 0; !in.empty() && count < 64; ++count) {
        scores::HttpRequest request;
        const scores::ParseResult result = scores::ParseRequest(in, "192.0.2.1", trusted, request);
        if (result.m_skipped > in.size())
            __builtin_trap();
        if (result.m_outcome == scores::ParseOutcome::Refused) {
            if (result.m_status < 400 || result.m_reason.empty() ||
                !result.m_reason.ends_with('\n'))
                __builtin_trap();
            return 0;
        }
        if (result.m_outcome == scores::ParseOutcome::NeedMore)
            return 0;
        const std::string_view taken = in.substr(result.m_skipped);
        if (result.m_length == 0 || result.m_length > taken.size() ||
            !Inside(request.m_method, taken.substr(0, result.m_length)) ||
            !Inside(request.m_target, taken.substr(0, result.m_length)) ||
            !Inside(request.m_body, taken.substr(0, result.m_length)) ||
            request.m_target.size() > scores::kMaxTargetBytes || request.m_client.empty())
            __builtin_trap();
        if (count == 0 && cut < bytes.size()) {
            scores::HttpRequest early;
            const scores::ParseResult prefix = scores::ParseRequest(
                std::string_view(bytes).substr(0, cut), "192.0.2.1", trusted, early);
            if ((prefix.m_outcome == scores::ParseOutcome::Done &&
                 (prefix.m_length != result.m_length || early.m_target != request.m_target ||
                  early.m_body != request.m_body || early.m_client != request.m_client)) ||
                prefix.m_outcome == scores::ParseOutcome::Refused)
                __builtin_trap();
        }
        CheckRequest(request);
        in.remove_prefix(result.m_skipped + result.m_length);
    }
    return 0;
}
