/*
 * Folds the frame count, game time, random state and each live object's name, active flag and
 * local transform into one 64-bit number. The order of the calls is part of the result, so
 * reordering or adding a value changes every checksum.
 */
#include "engine/core/StateChecksum.h"

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include <string_view>

namespace engine {

namespace {
// FNV-1a, 64 bits: cheap, and every byte moves the result.
class Digest
{
public:
    void Bytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            _value ^= bytes[i];
            _value *= PRIME;
        }
    }
    // Hashes the raw bytes of the value, so T must have no padding, and 0.0 and -0.0 give
    // different results.
    template <class T> void Value(T value) { Bytes(&value, sizeof(value)); }
    void Text(std::string_view text)
    {
        // The length goes first so that "ab" then "c" differs from "a" then "bc".
        Value(text.size());
        Bytes(text.data(), text.size());
    }
    uint64_t Result() const { return _value; }

private:
    static constexpr uint64_t PRIME = 1099511628211ull;
    uint64_t _value = 14695981039346656037ull;
};
} // namespace

uint64_t StateChecksum::Of(const Runtime& runtime)
{
    Digest digest;
    digest.Value(Time::FrameCount());
    // The time's own bytes (the browser build's library has no std::bit_cast).
    digest.Value(Time::CurrentTime());
    digest.Value(Random::PeekBits());
    runtime.ForEachObject([&](GameObject& object) {
        const Transform& transform = object.GetTransform();
        digest.Text(object.Name());
        digest.Value(object.ActiveSelf());
        digest.Value(transform.LocalPosition());
        digest.Value(transform.LocalRotation());
        digest.Value(transform.LocalScale());
    });
    return digest.Result();
}

} // namespace engine
