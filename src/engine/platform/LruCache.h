#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

// Keeps values by key within a byte budget, dropping the least recently used first. Values
// used in the current frame are never dropped, so the budget may overflow for one frame
// rather than throw away what is about to be drawn.
template <class Value>
class LruCache {
public:
    explicit LruCache(size_t budgetBytes_) : m_budget(budgetBytes_) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    void BeginFrame() {
        ++m_frame;
        Trim();
    }

    // Null when absent; a hit counts as a use this frame.
    Value* Find(const std::string& key_) {
        auto it = m_index.find(key_);
        if (it == m_index.end()) {
            return nullptr;
        }
        it->second->m_lastFrame = m_frame;
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        return &it->second->m_value;
    }

    Value& Insert(const std::string& key_, Value value_, size_t bytes_) {
        if (auto it = m_index.find(key_); it != m_index.end()) {
            m_bytes -= it->second->m_bytes;
            m_entries.erase(it->second);
            m_index.erase(it);
        }
        m_entries.push_front(Entry{key_, std::move(value_), bytes_, m_frame});
        m_index.emplace(key_, m_entries.begin());
        m_bytes += bytes_;
        Trim();
        return m_entries.front().m_value;
    }

    // Removes and hands back the value (the caller may keep it under another key).
    bool Take(const std::string& key_, Value& out_) {
        auto it = m_index.find(key_);
        if (it == m_index.end()) {
            return false;
        }
        out_ = std::move(it->second->m_value);
        m_bytes -= it->second->m_bytes;
        m_entries.erase(it->second);
        m_index.erase(it);
        return true;
    }

    void SetBudget(size_t budgetBytes_) {
        m_budget = budgetBytes_;
        Trim();
    }

    void Clear() {
        m_index.clear();
        m_entries.clear();
        m_bytes = 0;
    }

    size_t Bytes() const { return m_bytes; }
    size_t Count() const { return m_entries.size(); }
    size_t Budget() const { return m_budget; }

private:
    struct Entry {
        std::string m_key;
        Value m_value;
        size_t m_bytes;
        uint64_t m_lastFrame;
    };

    void Trim() {
        while (m_bytes > m_budget && !m_entries.empty() &&
               m_entries.back().m_lastFrame != m_frame) {
            m_bytes -= m_entries.back().m_bytes;
            m_index.erase(m_entries.back().m_key);
            m_entries.pop_back();
        }
    }

    std::list<Entry> m_entries;  // most recent first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> m_index;
    size_t m_budget;
    size_t m_bytes = 0;
    uint64_t m_frame = 0;
};

}  // namespace engine
