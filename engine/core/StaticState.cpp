/*
 * Keeps the reset callbacks in a map keyed by rising tokens, so walking the map runs them in
 * registration order.
 */
#include "engine/core/StaticState.h"

#include <map>

namespace engine {

namespace {
std::map<int, std::function<void()>>& Resets()
{
    static std::map<int, std::function<void()>> resets;
    return resets;
}
int nextToken = 0;
} // namespace

int StaticState::Register(std::function<void()> reset)
{
    // Tokens start at 1 and are not reused after Remove.
    Resets().emplace(++nextToken, std::move(reset));
    return nextToken;
}

void StaticState::Remove(int token)
{
    Resets().erase(token);
}

void StaticState::ResetAll()
{
    for (auto& [token, reset] : Resets())
        reset();
}

} // namespace engine
