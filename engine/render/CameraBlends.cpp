/*
 * Picks the blend for a change of shots and turns elapsed time into the new shot's weight.
 */
#include "engine/render/CameraBlends.h"

#include <algorithm>

namespace engine {

float CameraBlend::Weight(double elapsed) const
{
    // Returning here also keeps a time of 0 out of the division below.
    if (IsCut())
        return 1.0f;
    const float t = std::clamp(static_cast<float>(elapsed / _time), 0.0f, 1.0f);
    if (_style == CameraBlendStyle::Linear)
        return t;
    // Smoothstep starts and ends with no speed: 0.5 s of a 2 s blend gives t 0.25 and weight
    // 0.15625.
    return t * t * (3.0f - 2.0f * t);
}

CameraBlend CameraBlends::Find(std::string_view from, std::string_view to) const
{
    const CameraBlendRule* best = nullptr;
    int bestRank = 0;
    for (const CameraBlendRule& rule : _blends) {
        const bool fromMatches = rule._from == from || rule._from == "*";
        const bool toMatches = rule._to == to || rule._to == "*";
        if (!fromMatches || !toMatches)
            continue;
        // 3: both named, 2: only the target named, 1: only the source named, 0: both wildcards.
        const int rank =
            (rule._to == to && rule._to != "*" ? 2 : 0) + (rule._from == from && rule._from != "*" ? 1 : 0);
        // Only a strictly higher rank replaces the best, so the earlier of two equal rules wins.
        if (!best || rank > bestRank) {
            best = &rule;
            bestRank = rank;
        }
    }
    if (!best)
        return _default;
    return {best->_style, best->_time};
}

} // namespace engine
