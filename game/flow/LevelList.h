#pragma once

#include "engine/core/Reflection.h"

#include <string>
#include <utility>
#include <vector>

namespace Infrastructure {

// What both project level lists hold: a debug switch, the one entry played while it is on, and the authored list.
template <class Entry, class DebugEntry> class LevelList
{
public:
    bool IsDebug() const { return _isDebug; }
    const DebugEntry& Debug() const { return _debug; }
    const std::vector<Entry>& Entries() const { return _entries; }
    // Names no level at all: neither a list nor a debug entry.
    bool IsEmpty() const { return _entries.empty() && !_isDebug && !IsSet(_debug); }

    void SetDebug(bool isDebug, DebugEntry debug)
    {
        _isDebug = isDebug;
        _debug = std::move(debug);
    }
    void SetEntries(std::vector<Entry> entries) { _entries = std::move(entries); }

protected:
    // The three fields under the names the list's config file uses.
    template <class C>
    static void ReflectList(engine::Fields<C>& f, const char* isDebug, const char* debug, const char* entries)
    {
        f.Field(isDebug, &LevelList::_isDebug).Field(debug, &LevelList::_debug).Field(entries, &LevelList::_entries);
    }

private:
    static bool IsSet(const std::string& path) { return !path.empty(); }
    template <class T> static bool IsSet(const T& reference) { return static_cast<bool>(reference); }

    bool _isDebug = false;
    DebugEntry _debug{};
    std::vector<Entry> _entries;
};

} // namespace Infrastructure
