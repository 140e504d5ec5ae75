/*
 * Turns a line-based text script into pointer and key events with frame numbers, plus optional
 * recorded data: a seed, frame times and checksums. Load reads a file and hands its text to Parse,
 * which splits it into lines, sends '#@' lines to ParseDirective and the others to the event
 * parsers, then sorts what it gathered by frame. The first malformed line throws
 * ScriptedInputError with source and line number, so no partial script is returned. Afterwards
 * FeedFrame walks the sorted events with two cursors and queues those of the given frame into
 * Input, which requires frame numbers that never go backwards.
 */
#include "engine/platform/ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace engine {

namespace {
constexpr std::string_view DIRECTIVE = "#@";

// The views point into the caller's text, so they are valid only as long as that text is. '\r'
// counts as a blank, which lets files with Windows line ends parse the same way. A blank line
// gives an empty vector.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t position = 0;
    while (position < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", position);
        if (start == std::string_view::npos)
            break;
        // For the last word the search returns npos, the largest size_t; min turns that into the
        // end of the line.
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        position = end;
    }
    return words;
}

// [[noreturn]] is what lets ParsePhase end in a call to this without returning a value. The
// message reads like "demo.txt:4: reason".
[[noreturn]] void Fail(std::string_view source, int line, const std::string& reason)
{
    throw ScriptedInputError(std::string(source) + ":" + std::to_string(line) + ": " + reason);
}

int64_t ParseFrame(std::string_view word, std::string_view source, int line)
{
    int64_t frame = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), frame);
    // from_chars stops quietly at the first character it can't use, so "12a" would give 12;
    // comparing the end pointer refuses it. Overflow is reported through the error code.
    if (error != std::errc() || end != word.data() + word.size())
        Fail(source, line, "the frame '" + std::string(word) + "' is not a whole number");
    if (frame < 1)
        Fail(source, line, "the frame must be 1 or more (the first frame is 1), got " + std::string(word));
    return frame;
}

PointerPhase ParsePhase(std::string_view word, std::string_view source, int line)
{
    if (word == "down")
        return PointerPhase::Down;
    if (word == "move")
        return PointerPhase::Move;
    if (word == "up")
        return PointerPhase::Up;
    Fail(source, line, "unknown event '" + std::string(word) + "' (expected down, move, up or key)");
}

#ifdef __cpp_lib_to_chars
template <class T> bool ReadReal(std::string_view word, T& value)
{
    // Also accepts "inf" and "nan", so callers that need a finite value must check for it
    // themselves.
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}
#else
// A standard library without floating-point charconv: strtof or strtod, held to what from_chars accepts (no sign plus,
// no hexadecimal).
template <class T> bool ReadReal(std::string_view word, T& value)
{
    if (word.empty() || word.front() == '+' || word.find_first_of("xX") != std::string_view::npos)
        return false;
    // strtof and strtod need a terminated string, which a view into the middle of a line is not.
    const std::string text(word);
    char* end = nullptr;
    // A successful strtof or strtod doesn't clear errno, so an old ERANGE would otherwise make a
    // good number fail.
    errno = 0;
    if constexpr (std::is_same_v<T, float>)
        value = std::strtof(text.c_str(), &end);
    else
        value = std::strtod(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}
#endif

float ParseCoordinate(std::string_view word, std::string_view source, int line)
{
    float value = 0.0f;
    if (!ReadReal(word, value) || !std::isfinite(value))
        Fail(source, line, "the coordinate '" + std::string(word) + "' is not a number");
    return value;
}

template <class T>
T ParseNumber(std::string_view word, std::string_view source, int line, const char* what, int base = 10)
{
    T value{};
    bool read = false;
    // The branch is chosen at compile time because the from_chars overload taking a base exists
    // only for integers. For unsigned types it takes no minus sign, so a seed of "-1" is refused,
    // as is 4294967296, one past the uint32_t range. In base 16 a "0x" prefix fails too: reading
    // stops at the 'x'.
    if constexpr (std::is_floating_point_v<T>) {
        read = ReadReal(word, value);
    } else {
        const std::from_chars_result result = std::from_chars(word.data(), word.data() + word.size(), value, base);
        read = result.ec == std::errc() && result.ptr == word.data() + word.size();
    }
    if (!read)
        Fail(source, line, std::string("the ") + what + " '" + std::string(word) + "' is not valid");
    return value;
}

ScriptedKeyEvent ParseKeyLine(const std::vector<std::string_view>& words, std::string_view source, int line)
{
    if (words.size() != 3)
        Fail(source, line, "expected 'FRAME key K', got " + std::to_string(words.size()) + " words");
    ScriptedKeyEvent event;
    event.frame = ParseFrame(words[0], source, line);
    event.line = line;
    // Navigation names must match exactly, including case. On a match only navigation is set, and
    // FeedFrame tests that field first to decide which queue to use.
    for (NavigationKey key :
         {NavigationKey::Left, NavigationKey::Right, NavigationKey::Up, NavigationKey::Down, NavigationKey::Submit})
        if (words[2] == NavigationKeyName(key)) {
            event.navigation = key;
            return event;
        }
    if (words[2].size() != 1 || !Input::IsKeyName(words[2][0]))
        Fail(source, line,
             "unknown key '" + std::string(words[2]) +
                 "' (expected a number key, a letter, Left, Right, Up, Down or Enter)");
    // Letters are stored in upper case, so "a" and "A" script the same key. The cast is needed
    // because toupper is undefined for negative char values.
    event.key = static_cast<char>(std::toupper(static_cast<unsigned char>(words[2][0])));
    return event;
}

ScriptedPointerEvent ParseLine(const std::vector<std::string_view>& words, std::string_view source, int line)
{
    if (words.size() != 4)
        Fail(source, line, "expected 'FRAME down|move|up X Y', got " + std::to_string(words.size()) + " words");
    ScriptedPointerEvent event;
    event.frame = ParseFrame(words[0], source, line);
    event.phase = ParsePhase(words[1], source, line);
    event.position = {ParseCoordinate(words[2], source, line), ParseCoordinate(words[3], source, line)};
    event.line = line;
    return event;
}
} // namespace

ScriptedInput ScriptedInput::Parse(std::string_view text, std::string_view source)
{
    ScriptedInput input;
    int lineNumber = 0;
    size_t position = 0;
    // With <= the text after the last newline is handled as a line too, even when empty; position
    // then becomes size + 1 and ends the loop.
    while (position <= text.size()) {
        const size_t end = std::min(text.find('\n', position), text.size());
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        // This test must come before comments are cut at '#', or a directive would vanish as a
        // comment. Only a '#@' that is first on its line counts: in "5 key A #@ seed 1" the tail
        // is an ordinary comment.
        if (const size_t start = line.find_first_not_of(" \t");
            start != std::string_view::npos && line.substr(start).starts_with(DIRECTIVE)) {
            input.ParseDirective(line.substr(start + DIRECTIVE.size()), source, lineNumber);
            continue;
        }
        // Directives never get here, so a trailing comment on one counts as extra words and is
        // refused.
        line = line.substr(0, std::min(line.find('#'), line.size()));
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.size() >= 2 && words[1] == "key")
            input._keys.push_back(ParseKeyLine(words, source, lineNumber));
        else if (!words.empty())
            input._events.push_back(ParseLine(words, source, lineNumber));
    }
    // Lines may be in any frame order, but the sort must be stable: a down and an up in the same
    // frame have to stay in file order.
    std::stable_sort(input._events.begin(), input._events.end(),
                     [](const ScriptedPointerEvent& a, const ScriptedPointerEvent& b) { return a.frame < b.frame; });
    std::stable_sort(input._keys.begin(), input._keys.end(),
                     [](const ScriptedKeyEvent& a, const ScriptedKeyEvent& b) { return a.frame < b.frame; });
    std::stable_sort(input._checksums.begin(), input._checksums.end(),
                     [](const RecordedChecksum& a, const RecordedChecksum& b) { return a.frame < b.frame; });
    // The last frame is the highest one named by an event, key, frame time or checksum, so a
    // recording can run on after its final input.
    if (!input._events.empty())
        input._lastFrame = input._events.back().frame;
    if (!input._keys.empty())
        input._lastFrame = std::max(input._lastFrame, input._keys.back().frame);
    if (!input._frameTimes.empty())
        input._lastFrame = std::max(input._lastFrame, input._frameTimes.rbegin()->first);
    if (!input._checksums.empty())
        input._lastFrame = std::max(input._lastFrame, input._checksums.back().frame);
    return input;
}

// The text after '#@' needs no leading blank: "#@seed 7" and "#@ seed 7" read alike. Repeated
// seeds, or frame times for the same frame, overwrite the earlier value, while repeated checksums
// are all kept.
void ScriptedInput::ParseDirective(std::string_view line, std::string_view source, int lineNumber)
{
    const std::vector<std::string_view> words = SplitWords(line);
    // Must run before words[1] or words[2] is read, since it guarantees they exist.
    const auto expect = [&](size_t count, const char* form) {
        if (words.size() != count)
            Fail(source, lineNumber, std::string("expected '#@ ") + form + "'");
    };
    if (words.empty())
        Fail(source, lineNumber, "an empty '#@' line (expected seed, delta or checksum)");
    if (words[0] == "seed") {
        expect(2, "seed N");
        _seed = ParseNumber<uint32_t>(words[1], source, lineNumber, "seed");
    } else if (words[0] == "delta") {
        expect(3, "delta FRAME SECONDS");
        const double seconds = ParseNumber<double>(words[2], source, lineNumber, "frame time");
        // Zero is a valid frame time; negative, infinite and NaN values are refused.
        if (!std::isfinite(seconds) || seconds < 0.0)
            Fail(source, lineNumber, "the frame time '" + std::string(words[2]) + "' is not a duration");
        _frameTimes[ParseFrame(words[1], source, lineNumber)] = seconds;
    } else if (words[0] == "checksum") {
        expect(3, "checksum FRAME HEX");
        _checksums.push_back({ParseFrame(words[1], source, lineNumber),
                              ParseNumber<uint64_t>(words[2], source, lineNumber, "checksum", 16)});
    } else {
        Fail(source, lineNumber, "unknown recording line '#@ " + std::string(words[0]) + "'");
    }
}

// Only a frame with its own delta line has a time; the value of an earlier frame is not carried
// forward.
std::optional<double> ScriptedInput::FrameTime(int64_t frame) const
{
    auto found = _frameTimes.find(frame);
    if (found == _frameTimes.end())
        return std::nullopt;
    return found->second;
}

ScriptedInput ScriptedInput::Load(const std::filesystem::path& file)
{
    // A folder opens as a stream on Linux and reads as an empty file.
    if (std::error_code error; std::filesystem::is_directory(file, error))
        throw ScriptedInputError(file.string() + ": the input file is a folder");
    // A missing file reaches this point, because the error-code form of is_directory returns false
    // instead of throwing, and is reported below.
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw ScriptedInputError(file.string() + ": the input file cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    return Parse(text.str(), file.string());
}

// Events of skipped frames are dropped, not queued late: with events at 3, 5 and 5, a first call
// with 5 passes over the one at 3 and queues the other two. The cursors never move back, so a
// repeated or earlier frame queues nothing again. Within a frame, pointer events go before keys,
// whatever their order in the file.
void ScriptedInput::FeedFrame(int64_t frame)
{
    while (_next < _events.size() && _events[_next].frame < frame)
        ++_next;
    while (_next < _events.size() && _events[_next].frame == frame) {
        Input::QueuePointer(_events[_next].phase, _events[_next].position);
        ++_next;
    }
    while (_nextKey < _keys.size() && _keys[_nextKey].frame < frame)
        ++_nextKey;
    for (; _nextKey < _keys.size() && _keys[_nextKey].frame == frame; ++_nextKey) {
        if (_keys[_nextKey].navigation)
            Input::QueueNavigation(*_keys[_nextKey].navigation);
        else
            Input::QueueKey(_keys[_nextKey].key);
    }
}

} // namespace engine
