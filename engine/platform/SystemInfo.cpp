/*
 * Reads the product name and machine id from small text files of a Linux system and turns them
 * into a model name and a hashed identifier. Both answers live in one shared state object: the
 * first call reads and computes, and later calls return a reference to the kept string. The
 * identifier path runs from ReadMachineId through HmacSha256 and Hex. SetSourcesForTests swaps the
 * paths and empties the kept values, so the next call reads again.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/platform/Application.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace engine {

namespace {
const std::filesystem::path SYSTEM_PRODUCT_NAME = "/sys/devices/virtual/dmi/id/product_name";
// Tried in this order; the first file with a nonblank id wins.
const std::vector<std::filesystem::path> SYSTEM_MACHINE_IDS = {"/etc/machine-id", "/var/lib/dbus/machine-id"};

// An empty path stands for the system's own file, and an empty optional for a value not read yet.
struct SystemInfoState
{
    std::filesystem::path productNameFile;
    std::filesystem::path machineIdFile;
    std::optional<std::string> model;
    std::optional<std::string> identifier;
};

// Built on the first call and kept until the program ends, so references to the strings inside it
// outlive the call that returned them.
SystemInfoState& State()
{
    static SystemInfoState state;
    return state;
}

// A missing, unreadable or blank file gives an empty string, so callers have one case to test. For
// " ab\n", first is 1 and last is 2, and substr(1, 2) gives "ab".
std::string ReadTrimmed(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return {};
    // Reads until the stream ends and does not ask for the file's size, which sysfs does not
    // report as the length of the text.
    std::ostringstream text;
    text << stream.rdbuf();
    std::string value = text.str();
    const size_t first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = value.find_last_not_of(" \t\r\n");
    return value.substr(first, last - first + 1);
}

// SHA-256 (FIPS 180-4), enough for one HMAC; no crypto library is among our dependencies.
class Sha256
{
public:
    // Gathers bytes until a block of 64 is full and compresses it at once, so between calls
    // _blockSize stays within 0 to 63. Input may arrive in pieces of any size with the same
    // result.
    void Add(const uint8_t* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            _block[_blockSize++] = data[i];
            if (_blockSize == 64) {
                Compress();
                _blockSize = 0;
            }
        }
        _length += size;
    }
    void Add(const std::string& text) { Add(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }

    // Call once, after the last Add: the padding goes through the same block and state, so the
    // object cannot take more data afterwards.
    std::array<uint8_t, 32> Finish()
    {
        // Taken before the padding, because Add counts the padding bytes in _length too.
        const uint64_t bits = _length * 8;
        const uint8_t one = 0x80;
        Add(&one, 1);
        const uint8_t zero = 0;
        // Leaves exactly 8 bytes of the block for the length. A 3-byte message plus the 0x80 byte
        // needs 52 zeros; a 60-byte one fills its block with 3 zeros, which compresses it, and
        // then needs 56 more.
        while (_blockSize != 56)
            Add(&zero, 1);
        // Highest byte first. The eighth byte completes the block, so the last Compress happens
        // inside this loop.
        for (int shift = 56; shift >= 0; shift -= 8) {
            const auto byte = static_cast<uint8_t>(bits >> shift);
            Add(&byte, 1);
        }
        std::array<uint8_t, 32> digest{};
        // Each state word gives four bytes, highest first: byte 5 is _state[1] shifted right by
        // 16.
        for (size_t i = 0; i < 32; ++i)
            digest[i] = static_cast<uint8_t>(_state[i / 4] >> (24 - 8 * (i % 4)));
        return digest;
    }

private:
    // The count must be 1 to 31; a shift by 32 is undefined for this type.
    static uint32_t Rotate(uint32_t value, int count) { return (value >> count) | (value << (32 - count)); }

    void Compress()
    {
        static constexpr std::array<uint32_t, 64> K = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
        std::array<uint32_t, 64> w{};
        // Words are built highest byte first, whatever the byte order of the processor.
        for (size_t i = 0; i < 16; ++i)
            w[i] = uint32_t{_block[4 * i]} << 24 | uint32_t{_block[4 * i + 1]} << 16 |
                   uint32_t{_block[4 * i + 2]} << 8 | uint32_t{_block[4 * i + 3]};
        for (size_t i = 16; i < 64; ++i) {
            const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The rounds work on a copy, which is then added to the old state, so each block's result
        // depends on all blocks before it.
        std::array<uint32_t, 8> v = _state;
        for (size_t i = 0; i < 64; ++i) {
            const uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
            const uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const uint32_t t1 = v[7] + s1 + choice + K[i] + w[i];
            const uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
            const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const uint32_t t2 = s0 + majority;
            // The whole list is computed from the old values before the assignment, so the shift
            // by one place needs no temporaries.
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (size_t i = 0; i < 8; ++i)
            _state[i] += v[i];
    }

    std::array<uint32_t, 8> _state = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<uint8_t, 64> _block{};
    size_t _blockSize = 0;
    uint64_t _length = 0;
};

// HMAC (RFC 2104) over SHA-256.
std::array<uint8_t, 32> HmacSha256(const std::string& key, const std::string& message)
{
    // Starts as zeros, which pads a shorter key to the full 64 bytes. A key of exactly 64 bytes is
    // used as it is; one of 65 is replaced by its 32-byte digest.
    std::array<uint8_t, 64> block{};
    if (key.size() > block.size()) {
        Sha256 hash;
        hash.Add(key);
        const std::array<uint8_t, 32> digest = hash.Finish();
        std::copy(digest.begin(), digest.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<uint8_t, 64> inner{};
    std::array<uint8_t, 64> outer{};
    for (size_t i = 0; i < block.size(); ++i) {
        inner[i] = block[i] ^ 0x36;
        outer[i] = block[i] ^ 0x5c;
    }
    // The message is hashed behind the inner pad, and that digest is hashed again behind the outer
    // pad. Swapping the pads or the order of the Add calls would change every identifier.
    Sha256 innerHash;
    innerHash.Add(inner.data(), inner.size());
    innerHash.Add(message);
    const std::array<uint8_t, 32> innerDigest = innerHash.Finish();
    Sha256 outerHash;
    outerHash.Add(outer.data(), outer.size());
    outerHash.Add(innerDigest.data(), innerDigest.size());
    return outerHash.Finish();
}

std::string Hex(const std::array<uint8_t, 32>& bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : bytes) {
        // High half first, so 0x4f becomes "4f" and 32 bytes become 64 digits.
        text.push_back(DIGITS[byte >> 4]);
        text.push_back(DIGITS[byte & 0xF]);
    }
    return text;
}

// A file set by a test replaces the whole system list. If it is missing or blank the result is
// empty, with no fall back to the real machine id.
std::string ReadMachineId()
{
    const SystemInfoState& state = State();
    if (!state.machineIdFile.empty())
        return ReadTrimmed(state.machineIdFile);
    for (const std::filesystem::path& path : SYSTEM_MACHINE_IDS)
        if (std::string id = ReadTrimmed(path); !id.empty())
            return id;
    return {};
}
} // namespace

const std::string& SystemInfo::DeviceModel()
{
    SystemInfoState& state = State();
    if (!state.model) {
        std::string model = ReadTrimmed(state.productNameFile.empty() ? SYSTEM_PRODUCT_NAME : state.productNameFile);
        // The fallback is kept like a real value, so a file that appears later is not noticed.
        state.model = model.empty() ? std::string(FALLBACK_MODEL) : model;
    }
    return *state.model;
}

const std::string& SystemInfo::DeviceUniqueIdentifier()
{
    SystemInfoState& state = State();
    if (!state.identifier) {
        const std::string machineId = ReadMachineId();
        // The application identifier is read only on this first computation; changing it later
        // does not change the kept result.
        state.identifier = machineId.empty() ? std::string(UNSUPPORTED_IDENTIFIER)
                                             : Hex(HmacSha256(machineId, Application::Identifier()));
    }
    return *state.identifier;
}

// References returned earlier by DeviceModel or DeviceUniqueIdentifier become invalid here,
// because the strings they point to are destroyed.
void SystemInfo::SetSourcesForTests(std::filesystem::path productNameFile, std::filesystem::path machineIdFile)
{
    SystemInfoState& state = State();
    state.productNameFile = std::move(productNameFile);
    state.machineIdFile = std::move(machineIdFile);
    state.model.reset();
    state.identifier.reset();
}

} // namespace engine
