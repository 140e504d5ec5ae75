#pragma once

#include <vector>

namespace Infrastructure {

// Random indices 0..count-1, each drawn once per cycle in random order. The index drawn last is held back from
// the first draw of the next cycle, so the same index never comes twice in a row.
class RandomNoRepeat
{
public:
    void Init(int value);
    // A random index not drawn yet in this cycle; -1 when initialised with 0.
    int GetAvailable();
    // The index at position availableId of the not-yet-drawn list; -1 when there is no such position.
    int GetAvailableAtId(int availableId);
    // Starts a new cycle with every index available except, after the first cycle, the one drawn last.
    void Reset();
    void CheckAvailableIds();

    const std::vector<int>& Available() const { return _available; }
    int Count() const { return _count; }

private:
    bool HoldsBackLast() const { return _count >= 2 && _iteration >= 2; }

    std::vector<int> _available;
    int _count = 0;
    int _last = 0;
    int _iteration = 0;
    int _requestNum = 0;
};

} // namespace Infrastructure
