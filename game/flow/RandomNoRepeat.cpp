/*
 * Deals out indices from a list that shrinks with each draw and is refilled when a draw finds it
 * too short. The random draw only picks a position and passes it on, so _last and _requestNum are
 * kept up to date in one place.
 */
#include "game/flow/RandomNoRepeat.h"

#include "engine/core/Random.h"

#include <algorithm>

namespace Infrastructure {

void RandomNoRepeat::Init(int value)
{
    _count = value;
    // Zero makes the Reset below count as cycle 1, so a _last left from earlier use is not held
    // back.
    _iteration = 0;
    Reset();
}

void RandomNoRepeat::Reset()
{
    _available.clear();
    _requestNum = 0;
    for (int index = 0; index < _count; ++index)
        _available.push_back(index);
    _iteration += 1;
    if (HoldsBackLast())
        _available.erase(std::remove(_available.begin(), _available.end(), _last), _available.end());
}

int RandomNoRepeat::GetAvailable()
{
    if (_available.empty())
        Reset();
    const int position = engine::Random::Range(0, static_cast<int>(_available.size()));
    return GetAvailableAtId(position);
}

int RandomNoRepeat::GetAvailableAtId(int availableId)
{
    if (availableId < 0 || availableId >= _count)
        return -1;
    if (_available.empty())
        Reset();
    if (static_cast<int>(_available.size()) <= availableId)
        Reset();
    // Right after a refill the held-back index is missing, so the last position does not exist yet.
    if (static_cast<int>(_available.size()) <= availableId)
        return -1;
    const int value = _available[static_cast<size_t>(availableId)];
    _available.erase(_available.begin() + availableId);
    // With a count of 3 and 2 drawn last, the refill is 0, 1; drawing 0 leaves 1, and 2 is then
    // appended. This must run before _last is overwritten below.
    if (_requestNum == 0 && HoldsBackLast())
        _available.push_back(_last);
    _requestNum += 1;
    _last = value;
    return value;
}

void RandomNoRepeat::CheckAvailableIds()
{
    if (_available.empty())
        Reset();
}

} // namespace Infrastructure
