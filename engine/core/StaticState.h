#pragma once

#include <functional>

namespace engine {

// Every piece of class-wide (static) state registers how to reset itself, so that tests start clean.
class StaticState
{
public:
    // Returns a token to pass to Remove when the state goes away before the program ends.
    static int Register(std::function<void()> reset);
    static void Remove(int token);
    // Runs every registered reset, in registration order.
    static void ResetAll();
};

} // namespace engine
