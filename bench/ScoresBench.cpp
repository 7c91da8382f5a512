/*
 * Times the high score manager reading a generated table of about 1 MiB and showing it in three
 * text columns. The table is made once, and every iteration passes the same text to the same
 * manager.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "lumenfold/scores/HighScoreManager.h"

namespace {

// A server table of about 1 MiB: "name\tscore\n" lines with names of mixed length and script.
std::string ServerText(size_t bytes_) {
    // Plain ASCII, multi-byte UTF-8 and a name holding a rich text tag.
    static const char* const kNames[] = {"Nuka",
                                         "Siku",
                                         "Zo\xC3\xAB",
                                         "\xC5\x81ucja",
                                         "ABC",
                                         "Aklak-the-brave",
                                         "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89",
                                         "<size=90>Big"};
    std::string text;
    // The loop can overshoot by less than one line, and the longest is 21 bytes, so the spare 64
    // avoid a reallocation.
    text.reserve(bytes_ + 64);
    for (int i = 0; text.size() < bytes_; ++i) {
        text += kNames[i % 8];
        text += '\t';
        // Scores lie between 1999 and 5998 and come unsorted: 1999, then 5918. A value repeats
        // only after 4,000 lines.
        text += std::to_string(1999 + (i * 7919) % 4000);
        text += '\n';
    }
    return text;
}

void BM_ParseGlobalTable(benchmark::State& state_) {
    engine::Runtime runtime;
    engine::GameObject& o = runtime.CreateObject("HighScoreManager");
    auto& manager = *o.AddComponent<lf::HighScoreManager>();
    // The three columns the table draws into, as the panel has them.
    manager.m_scoreNumber = runtime.CreateObject("ranks").AddComponent<engine::Text>();
    manager.m_localName = runtime.CreateObject("names").AddComponent<engine::Text>();
    manager.m_localScore = runtime.CreateObject("scores").AddComponent<engine::Text>();
    const std::string text = ServerText(1u << 20);
    for (auto _ : state_) {
        manager.ShowGlobalHighScores(text);
        benchmark::DoNotOptimize(manager.m_globalScores.data());
    }
    state_.SetBytesProcessed(static_cast<int64_t>(state_.iterations()) *
                             static_cast<int64_t>(text.size()));
    // Read after the loop, so it is the entry count left by the last call.
    state_.counters["entries"] = static_cast<double>(manager.m_globalScores.size());
}
BENCHMARK(BM_ParseGlobalTable)->Unit(benchmark::kMillisecond);

}  // namespace
