/*
 * Turns a parsed list of shots into video jobs, one for each shot and format, and runs them from
 * the command line. RunCreatives reads the shots file and the game's assets, has PlanCreatives
 * check the one against the other, and hands the resulting jobs to CreativeRenderer. Within a
 * plan, a ShotReader reads one shot in a set order, because the frame ranges of key presses depend
 * on the length read before them. Faults gather in the plan's error list rather than stopping the
 * work, so one run reports many of them and the sound shots still get rendered. What a job plays
 * is a text of pointer events, stretched to the picture's size, followed by the recorder's key
 * presses.
 */
#include "app/Creatives.h"

#include "app/CreativeRenderer.h"
#include "engine/assets/Assets.h"
#include "engine/platform/ScriptedInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace app {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// Turns seconds into frames wherever a shot gives a time, and sets the ceiling of the "frames"
// field: 60 * 60 * 60 = 216000 frames, one hour.
constexpr int FRAMES_PER_SECOND = 60;
// A shot that hides the interface with `"interface": false` does so from here on, after the bot's tap to play.
constexpr int64_t HIDE_FROM_FRAME = 120;
// Every format keeps its short side at or above the smallest window's 320 pixels.
constexpr double MIN_SCALE = 0.3;
// The size recorded input files are taken on unless a shot says otherwise.
constexpr glm::ivec2 INPUT_SIZE{1080, 1920};
// CheckFields refuses a key that is not in this list, and that drops the whole shot. A new field
// needs an entry here as well as the code that reads it.
const std::vector<std::string> SHOT_FIELDS = {"name",   "level",    "seed",    "bot",   "input",     "input_size",
                                              "time",   "grant",    "skin",    "money", "interface", "length",
                                              "frames", "end_card", "formats", "notice"};

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : ", ") + word;
    return text;
}

// Shortest form: 0.25, 1.5, 10.
template <class T> std::string Number(T value)
{
    return fmt::format("{}", value);
}

// A failure gives a null document and sets `error`; a success leaves `error` as it was. Callers
// can therefore read several files in a row and test `error` once, and the last failure is the one
// they see.
Json ReadJsonFile(const fs::path& file, std::string& error)
{
    std::ifstream stream(file);
    if (!stream) {
        error = "cannot read " + file.string();
        return nullptr;
    }
    try {
        return Json::parse(stream);
    } catch (const std::exception& failure) {
        error = file.string() + ": " + failure.what();
        return nullptr;
    }
}

// The first component of `type` anywhere in a scene or prefab document.
const Json* FindComponent(const Json& node, const std::string& type)
{
    if (node.is_object()) {
        if (node.value("type", "") == type)
            return &node;
        // The search goes depth first, and objects are walked in key order, not in the order of
        // the file, which decides what "first" means when a type occurs twice. The pointer leads
        // into the caller's document and is good only as long as that document lives.
        for (const auto& [key, value] : node.items())
            if (const Json* found = FindComponent(value, type))
                return found;
    } else if (node.is_array()) {
        for (const Json& value : node)
            if (const Json* found = FindComponent(value, type))
                return found;
    }
    return nullptr;
}

// A one-character string is taken in upper case, so "m" gives 'M'; an empty or longer string, or a
// field left out, gives the fallback.
char KeyField(const Json& recorder, const char* field, char fallback)
{
    const std::string name = recorder.value(field, std::string(1, fallback));
    return name.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))) : fallback;
}

// Reads one shot, adding "shots[i].field: reason" for each fault.
class ShotReader
{
public:
    // The shot, the assets and the error list are held by reference and must outlive the reader.
    // The list is shared by the whole plan, while the failed flag belongs to this one shot.
    ShotReader(const Json& shot, size_t index, const fs::path& baseFolder, const CreativeAssets& assets,
               std::vector<std::string>& errors)
        : _shot(shot), _prefix("shots[" + std::to_string(index) + "]"), _baseFolder(baseFolder), _assets(assets),
          _errors(errors)
    {
    }

    bool Fails() const { return _failed; }

    // Records the fault and lets reading go on, so that several faults of a shot come out in one
    // run. An empty field blames the shot itself: "shots[2]: reason" instead of "shots[2].skin:
    // reason".
    void Fail(const std::string& field, const std::string& reason)
    {
        _errors.push_back(_prefix + (field.empty() ? "" : "." + field) + ": " + reason);
        _failed = true;
    }

    void CheckFields()
    {
        for (const auto& [key, value] : _shot.items())
            if (std::find(SHOT_FIELDS.begin(), SHOT_FIELDS.end(), key) == SHOT_FIELDS.end())
                Fail(key, "unknown field (fields: " + Joined(SHOT_FIELDS) + ")");
    }

    // A whole number in [low, high], or nothing when the field is left out.
    std::optional<int64_t> Whole(const Json& value, const std::string& field, int64_t low, int64_t high)
    {
        // 3 and 3.0 both count as whole, 3.5 does not. The range is checked on the double before
        // the cast, because casting a double that does not fit the integer type is undefined.
        if (value.is_number_integer() ||
            (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>())) {
            const double number = value.get<double>();
            if (number >= static_cast<double>(low) && number <= static_cast<double>(high))
                return static_cast<int64_t>(number);
        }
        Fail(field, fmt::format("needs a whole number from {} to {}, got {}", low, high, value.dump()));
        return std::nullopt;
    }

    // Nothing comes back both for a field left out and for a bad one; only the bad one calls Fail.
    // Callers can use a default in either case, since a failed shot never reaches the plan.
    // Seconds, Text and List keep the same rule.
    std::optional<int64_t> Whole(const std::string& field, int64_t low, int64_t high)
    {
        if (!_shot.contains(field))
            return std::nullopt;
        return Whole(_shot[field], field, low, high);
    }

    std::optional<double> Seconds(const std::string& field)
    {
        if (!_shot.contains(field))
            return std::nullopt;
        const Json& value = _shot[field];
        if (value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() > 0.0)
            return value.get<double>();
        Fail(field, "needs a number of seconds above 0, got " + value.dump());
        return std::nullopt;
    }

    std::optional<std::string> Text(const std::string& field)
    {
        if (!_shot.contains(field))
            return std::nullopt;
        if (_shot[field].is_string() && !_shot[field].get<std::string>().empty())
            return _shot[field].get<std::string>();
        Fail(field, "needs a text, got " + _shot[field].dump());
        return std::nullopt;
    }

    const Json* List(const std::string& field)
    {
        if (!_shot.contains(field))
            return nullptr;
        if (_shot[field].is_array())
            return &_shot[field];
        Fail(field, "needs a list, got " + _shot[field].dump());
        return nullptr;
    }

    // Where the run starts: the level, the balance and the worn skin.
    void ReadStart(CreativeJob& job)
    {
        job.level = static_cast<int>(Whole("level", 1, _assets.levelCount).value_or(1));
        if (std::optional<int64_t> seed = Whole("seed", 0, UINT32_MAX))
            job.seed = static_cast<uint32_t>(*seed);
        if (std::optional<int64_t> money = Whole("money", 0, 1'000'000'000))
            job.money = static_cast<int>(*money);
        if (_shot.contains("notice")) {
            if (_shot["notice"].is_boolean())
                job.notice = _shot["notice"].get<bool>();
            else
                Fail("notice", "needs true or false, got " + _shot["notice"].dump());
        }
        // The skin is stored even when it is unknown; the fault recorded just before keeps the
        // shot out of the plan.
        if (std::optional<std::string> skin = Text("skin")) {
            if (std::find(_assets.skins.begin(), _assets.skins.end(), *skin) == _assets.skins.end())
                Fail("skin", "unknown skin \"" + *skin + "\" (skins: " + Joined(_assets.skins) + ")");
            job.skin = skin;
        }
    }

    // The shot's length in frames, the end card's share of it.
    void ReadLength(int64_t& frames, int64_t& endCardFrames)
    {
        const std::optional<double> seconds = Seconds("length");
        const std::optional<int64_t> counted = Whole("frames", 1, 60 * 60 * FRAMES_PER_SECOND);
        // Equal answers mean both were given or neither: the message then blames "frames" for the
        // first case and "length" for the second. It is held back once the shot has a fault, so
        // that "length": "ten", already reported as a bad number, is not reported as missing too.
        if (seconds.has_value() == counted.has_value() && !_failed)
            Fail(seconds ? "frames" : "length",
                 "give the shot's length in seconds (\"length\") or frames (\"frames\"), one of the two");
        // A length of 2.5 seconds gives 150 frames. Zero stands for a length that could not be
        // read; the checks that follow allow for it, so they add no faults of their own.
        frames = counted ? *counted : seconds ? static_cast<int64_t>(std::llround(*seconds * FRAMES_PER_SECOND)) : 0;
        endCardFrames = 0;
        if (std::optional<double> card = Seconds("end_card")) {
            endCardFrames = static_cast<int64_t>(std::llround(*card * FRAMES_PER_SECOND));
            // Being strictly shorter keeps the end card's key press off the first frame: with 600
            // frames and a card of 599, it falls on frame 2.
            if (frames > 0 && endCardFrames >= frames)
                Fail("end_card", fmt::format("the end card ({} s) must be shorter than the shot ({} s)", Number(*card),
                                             Number(static_cast<double>(frames) / FRAMES_PER_SECOND)));
        }
    }

    // The pointer events: the bot's, or an input file's stretched from the size it was taken on to `size`.
    void ReadPlay(bool& bot, std::string& base)
    {
        const bool botGiven = _shot.contains("bot");
        if (botGiven && !_shot["bot"].is_boolean())
            Fail("bot", "needs true or false, got " + _shot["bot"].dump());
        bot = botGiven && _shot["bot"].is_boolean() && _shot["bot"].get<bool>();
        const std::optional<std::string> input = Text("input");
        // The two being equal is the fault: bot and input file together, or neither. "bot": false
        // without an input counts as neither.
        if (bot == input.has_value()) {
            Fail(input ? "input" : "bot",
                 "a shot is played by the bot (\"bot\": true) or from an input file (\"input\"), one of the two");
            return;
        }
        _inputSize = INPUT_SIZE;
        if (std::optional<std::string> size = Text("input_size")) {
            int width = 0;
            int height = 0;
            char x = 0;
            std::istringstream words(*size);
            // Reaching the end of the text right after the height is part of the test, so
            // "1080x1920px" is refused. Both sides must be above zero because StretchedInput
            // divides by them.
            if (!(words >> width >> x >> height) || x != 'x' || width <= 0 || height <= 0 || !words.eof())
                Fail("input_size", "needs a size WxH such as 1080x1920, got \"" + *size + "\"");
            else
                _inputSize = {width, height};
        }
        // A shot played by the bot ends here with `base` empty, which PlanCreatives takes as
        // nothing to stretch.
        if (!input)
            return;
        const fs::path file = fs::path(*input).is_absolute() ? fs::path(*input) : _baseFolder / *input;
        std::ifstream stream(file, std::ios::binary);
        // Opening a directory as a stream can succeed on Linux, so it is ruled out by a check of
        // its own. The overload with an error code keeps a failed lookup from throwing.
        if (std::error_code error; fs::is_directory(file, error) || !stream) {
            Fail("input", "cannot read the input file " + file.string());
            return;
        }
        std::ostringstream text;
        text << stream.rdbuf();
        // The parsed result is thrown away; the call is made for its exception, so a file the
        // parser refuses becomes a fault of this shot before any video is started.
        try {
            engine::ScriptedInput::Parse(text.str(), file.string());
        } catch (const std::exception& failure) {
            Fail("input", failure.what());
            return;
        }
        // The text is kept at its recorded size, since the stretch differs from format to format
        // and is done once the picture's size is known.
        base = text.str();
    }

    // Key presses by frame: time presets, grants, interface switches.
    void ReadKeys(int64_t frames, std::vector<std::pair<int64_t, char>>& keys)
    {
        // Presses are added in the order time, grant, interface, not by frame; InputWithKeys sorts
        // them later. The upper bound of at least 1 used in these readers keeps the range valid
        // when the length could not be read and `frames` is 0.
        ReadTime(frames, keys);
        if (const Json* grants = List("grant"))
            for (size_t i = 0; i < grants->size(); ++i)
                if (std::optional<int64_t> frame =
                        Whole((*grants)[i], fmt::format("grant[{}]", i), 1, std::max<int64_t>(frames, 1)))
                    keys.emplace_back(*frame, _assets.grantKey);
        ReadInterface(frames, keys);
    }

    glm::ivec2 InputSize() const { return _inputSize; }

private:
    void ReadTime(int64_t frames, std::vector<std::pair<int64_t, char>>& keys)
    {
        const Json* changes = List("time");
        if (!changes)
            return;
        std::vector<std::string> choices;
        for (float preset : _assets.presets)
            choices.push_back(Number(preset));
        for (size_t i = 0; i < changes->size(); ++i) {
            const std::string field = fmt::format("time[{}]", i);
            const Json& change = (*changes)[i];
            if (!change.is_object() || !change.contains("frame") || !change.contains("scale")) {
                Fail(field, "needs {\"frame\": N, \"scale\": S}, got " + change.dump());
                continue;
            }
            // The frame is read before the scale is judged and tested after it, so an entry with
            // both wrong reports both.
            const std::optional<int64_t> frame =
                Whole(change["frame"], field + ".frame", 1, std::max<int64_t>(frames, 1));
            // The recorder keeps its presets as floats: 0.3 there is the float nearest 0.3.
            const auto preset =
                change["scale"].is_number()
                    ? std::find(_assets.presets.begin(), _assets.presets.end(), change["scale"].get<float>())
                    : _assets.presets.end();
            if (preset == _assets.presets.end()) {
                Fail(field + ".scale",
                     change["scale"].dump() + " is not a time preset (choices: " + Joined(choices) + ")");
                continue;
            }
            // The key is the preset's place in the list counted from 1: with 0.25, 0.5, 1, 1.5 and
            // 2, a scale of 1 is at index 2 and gives '3'. One digit is enough because
            // CreativeAssets::Read takes at most nine presets.
            if (frame)
                keys.emplace_back(*frame, static_cast<char>('1' + (preset - _assets.presets.begin())));
        }
    }

    void ReadInterface(int64_t frames, std::vector<std::pair<int64_t, char>>& keys)
    {
        if (!_shot.contains("interface"))
            return;
        const Json& value = _shot["interface"];
        if (value.is_boolean()) {
            // A shot shorter than the usual hiding frame gets the press on its last frame: with 90
            // frames, min(120, 90) = 90. True adds no press, as the interface is taken to be shown
            // at the start.
            if (!value.get<bool>())
                keys.emplace_back(std::min(HIDE_FROM_FRAME, std::max<int64_t>(frames, 1)), _assets.hideKey);
            return;
        }
        if (!value.is_array()) {
            Fail("interface",
                 "needs true, false or a list of {\"frame\": N, \"shown\": true|false}, got " + value.dump());
            return;
        }
        bool shown = true;
        int64_t last = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            const std::string field = fmt::format("interface[{}]", i);
            const Json& change = value[i];
            if (!change.is_object() || !change.contains("frame") || !change.contains("shown") ||
                !change["shown"].is_boolean()) {
                Fail(field, "needs {\"frame\": N, \"shown\": true|false}, got " + change.dump());
                continue;
            }
            // Frames must rise strictly: after an entry at 100 the next may be 101 at the
            // earliest. Each press is worked out from the state the entries before it left, so
            // their order in the list has to be their order in time.
            const std::optional<int64_t> frame =
                Whole(change["frame"], field + ".frame", last + 1, std::max<int64_t>(frames, last + 1));
            if (!frame)
                continue;
            // Moves on even for an entry that causes no press. Hidden at 60, hidden again at 90
            // and shown at 120 gives presses at 60 and 120, yet the third entry still had to come
            // after 90.
            last = *frame;
            // Only a change of state is a press: the key switches.
            if (change["shown"].get<bool>() != shown) {
                shown = !shown;
                keys.emplace_back(*frame, _assets.hideKey);
            }
        }
    }

    const Json& _shot;
    const std::string _prefix;
    const fs::path _baseFolder;
    const CreativeAssets& _assets;
    std::vector<std::string>& _errors;
    glm::ivec2 _inputSize = INPUT_SIZE;
    bool _failed = false;
};

// A recorded input for another screen: its points stretched, its checksums dropped (the keys and the shape change
// the run), seed and frame times kept.
std::string StretchedInput(const std::string& text, glm::ivec2 from, glm::ivec2 to)
{
    // Each axis has its own factor, so points keep their relative place but not the shape of a
    // gesture. From 1080x1920 to 1080x1080 the factors are 1 and 0.5625, and the point 540 960
    // becomes 540.00 540.00.
    const glm::dvec2 scale = glm::dvec2(to) / glm::dvec2(from);
    std::istringstream lines(text);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string frame;
        std::string phase;
        double x = 0.0;
        double y = 0.0;
        if (line.find("#@ checksum") != std::string::npos)
            continue;
        // Only lines of the form frame, phase, x, y are rewritten; comments and other kinds of
        // line fail the read or the phase test and pass through as they are.
        if ((words >> frame >> phase >> x >> y) && (phase == "down" || phase == "move" || phase == "up"))
            line = fmt::format("{} {} {:.2f} {:.2f}", frame, phase, x * scale.x, y * scale.y);
        // Every kept line ends in a newline, even if the file's last one had none. InputWithKeys
        // relies on this when it appends its own lines.
        result += line + "\n";
    }
    return result;
}

std::string InputWithKeys(std::string input, std::vector<std::pair<int64_t, char>> keys)
{
    // Stable, so presses on the same frame stay in the order they were read: time, grant,
    // interface, end card. The sorted presses follow the pointer events as a block and are not
    // merged among them by frame.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!keys.empty())
        input += "# the shot's recorder keys\n";
    for (const auto& [frame, key] : keys)
        input += fmt::format("{} key {}\n", frame, key);
    return input;
}

bool IsPlainName(const std::string& name)
{
    // The name becomes part of the output path, so it may hold no separator and may not begin with
    // a dot, which also rules out "..". That keeps the videos directly in the output folder.
    return !name.empty() && name.front() != '.' && name.size() <= 120 &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // The cast matters: isalnum is undefined for a negative char, which bytes of
               // non-ASCII text can be.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
           });
}

// The formats of a shot; all four when it names none.
std::vector<AdFormat> ReadFormats(const Json& shot, ShotReader& reader)
{
    if (!shot.contains("formats"))
        return AdFormats();
    std::vector<std::string> choices;
    for (const AdFormat& format : AdFormats())
        choices.push_back(format.name);
    const Json* list = reader.List("formats");
    std::vector<AdFormat> formats;
    for (size_t i = 0; list && i < list->size(); ++i) {
        const Json& name = (*list)[i];
        const auto found = std::find_if(AdFormats().begin(), AdFormats().end(), [&](const AdFormat& format) {
            return name.is_string() && format.name == name.get<std::string>();
        });
        // A repeated format is a fault because both videos would be written to the same output
        // file.
        if (found == AdFormats().end())
            reader.Fail(fmt::format("formats[{}]", i),
                        "unknown format " + name.dump() + " (choices: " + Joined(choices) + ")");
        else if (std::any_of(formats.begin(), formats.end(), [&](const AdFormat& f) { return f.name == found->name; }))
            reader.Fail(fmt::format("formats[{}]", i), "format " + name.dump() + " is named twice");
        else
            formats.push_back(*found);
    }
    // An empty list is not the same as a missing one: leaving the field out asks for all formats,
    // while [] is refused.
    if (list && list->empty())
        reader.Fail("formats", "names no format (choices: " + Joined(choices) + ")");
    return formats;
}

// Halves each side, rounds and doubles again, so the result is even and at least 2. The 4:5 format
// at 0.35 is 378 by 472.5, halved and rounded to 189 and 236, which gives 378x472.
glm::ivec2 Scaled(glm::ivec2 size, double scale)
{
    // Even sides, as the video's colour format needs.
    return glm::max(glm::ivec2(2), glm::ivec2(glm::round(glm::dvec2(size) * scale / 2.0)) * 2);
}
} // namespace

const std::vector<AdFormat>& AdFormats()
{
    // One list for the whole run, handed out by reference. ReadFormats compares iterators taken
    // from separate calls, which works only because they all refer to this same vector.
    static const std::vector<AdFormat> formats = {{"9:16", {1080, 1920}, "9x16"},
                                                  {"1:1", {1080, 1080}, "1x1"},
                                                  {"16:9", {1920, 1080}, "16x9"},
                                                  {"4:5", {1080, 1350}, "4x5"}};
    return formats;
}

std::optional<CreativeAssets> CreativeAssets::Read(std::string& error)
{
    CreativeAssets assets;
    // `error` must be empty on entry: it is tested once after all three reads, so text left in it
    // would look like a failed read.
    const Json boot = ReadJsonFile(engine::Assets::Resolve("scenes/Boot.json"), error);
    const Json levels = ReadJsonFile(engine::Assets::Resolve("config/LevelTemplatesContainer.json"), error);
    const Json skins = ReadJsonFile(engine::Assets::Resolve("skins/Skins.json"), error);
    if (!error.empty())
        return std::nullopt;
    if (const Json* recorder = FindComponent(boot, "CreativeRecorder")) {
        if (recorder->contains("_timeScalePresets") && (*recorder)["_timeScalePresets"].is_array()) {
            // The built-in presets give way only when the recorder has a list of its own. Nine is
            // the limit because ReadTime turns a preset's place into a single digit key.
            assets.presets.clear();
            for (const Json& preset : (*recorder)["_timeScalePresets"])
                if (preset.is_number() && assets.presets.size() < 9)
                    assets.presets.push_back(preset.get<float>());
        }
        assets.grantKey = KeyField(*recorder, "_grantKey", assets.grantKey);
        assets.hideKey = KeyField(*recorder, "_hideInterfaceKey", assets.hideKey);
        assets.endCardKey = KeyField(*recorder, "_endCardKey", assets.endCardKey);
    } else {
        error = "the boot scene holds no CreativeRecorder to record with";
        return std::nullopt;
    }
    // At least 1, so that the range 1 to levelCount, which a shot's level is checked against, is
    // valid even for an empty list.
    assets.levelCount = static_cast<int>(std::max<size_t>(1, levels.value("levels", Json::array()).size()));
    assets.listVersion = levels.value("listVersion", 1);
    assets.skins.clear();
    for (const Json& skin : skins.value("skins", Json::array()))
        assets.skins.push_back(skin.value("name", ""));
    return assets;
}

CreativesPlan PlanCreatives(const Json& document, const fs::path& baseFolder, const CreativeAssets& assets)
{
    CreativesPlan plan;
    plan.outputFolder = baseFolder;
    // Without a list of shots there is nothing to plan, so this fault ends the planning. Those
    // after it are noted and the rest of the file is still read.
    if (!document.is_object() || !document.contains("shots") || !document["shots"].is_array()) {
        plan.errors.push_back("shots: the file needs {\"shots\": [...]}, a list of shots");
        return plan;
    }
    for (const auto& [key, value] : document.items())
        if (key != "shots" && key != "output" && key != "scale")
            plan.errors.push_back(key + ": unknown field (fields: shots, output, scale)");
    if (document.contains("output")) {
        // The folder is joined to the base folder; an absolute path replaces the base, as the path
        // operator does.
        if (document["output"].is_string() && !document["output"].get<std::string>().empty())
            plan.outputFolder = baseFolder / document["output"].get<std::string>();
        else
            plan.errors.push_back("output: needs the name of a folder, got " + document["output"].dump());
    }
    // Stays at full size when the field is bad. The videos are still planned, but the recorded
    // fault makes RunCreatives return 1.
    double scale = 1.0;
    if (document.contains("scale")) {
        const Json& value = document["scale"];
        if (value.is_number() && value.get<double>() >= MIN_SCALE && value.get<double>() <= 1.0)
            scale = value.get<double>();
        else
            plan.errors.push_back(fmt::format(
                "scale: needs a number from {} to 1 (a window is at least 320 pixels on its short side), got {}",
                MIN_SCALE, value.dump()));
    }
    const Json& shots = document["shots"];
    plan.shots = shots.size();
    // Maps a name to the first shot that used it. The name stays taken even if that shot fails
    // later on, so a second shot of the same name is refused either way.
    std::map<std::string, size_t> names;
    for (size_t index = 0; index < shots.size(); ++index) {
        const Json& shot = shots[index];
        ShotReader reader(shot, index, baseFolder, assets, plan.errors);
        if (!shot.is_object()) {
            reader.Fail("", "a shot is an object of fields, got " + shot.dump());
            continue;
        }
        reader.CheckFields();
        CreativeJob base;
        base.shot = index;
        std::optional<std::string> name = reader.Text("name");
        if (!name)
            reader.Fail("name", "every shot needs a name; its videos are named after it");
        else if (!IsPlainName(*name))
            reader.Fail("name", "\"" + *name + "\" is not a plain file name (letters, digits, '-', '_', '.')");
        else if (const auto taken = names.find(*name); taken != names.end())
            reader.Fail("name", fmt::format("\"{}\" is taken by shots[{}]", *name, taken->second));
        else
            names.emplace(*name, index);
        reader.ReadStart(base);
        int64_t endCardFrames = 0;
        // Must come before ReadKeys, which checks its frames against the length.
        reader.ReadLength(base.frames, endCardFrames);
        std::string recorded;
        reader.ReadPlay(base.bot, recorded);
        std::vector<std::pair<int64_t, char>> keys;
        reader.ReadKeys(base.frames, keys);
        // The press falls on the first frame of the card's share: 600 frames with a card of 120
        // give frame 481, and 481 to 600 are 120 frames.
        if (endCardFrames > 0)
            keys.emplace_back(base.frames - endCardFrames + 1, assets.endCardKey);
        const std::vector<AdFormat> formats = ReadFormats(shot, reader);
        // Tested after the formats are read, so that their faults are reported too. One fault
        // drops the shot in every format. Past this point the name is known to be set, as a
        // missing one has failed the shot.
        if (reader.Fails())
            continue;
        for (const AdFormat& format : formats) {
            CreativeJob job = base;
            job.size = Scaled(format.size, scale);
            job.label = fmt::format("shots[{}] {} {}", index, *name, format.name);
            job.output = plan.outputFolder / (*name + "-" + format.tag + ".mp4");
            // The stretch starts from the recorded text for each format, and goes to the size
            // after scaling, so rounding does not build up from one format to the next.
            job.input = InputWithKeys(
                recorded.empty() ? std::string() : StretchedInput(recorded, reader.InputSize(), job.size), keys);
            plan.jobs.push_back(std::move(job));
        }
    }
    return plan;
}

std::string ProgressLine(size_t videosDone, size_t videos, int64_t framesDone, int64_t frames,
                         std::optional<double> secondsLeft, size_t width)
{
    // No frames at all count as no progress. The clamp keeps the filled part within the width;
    // otherwise the unsigned subtraction that gives the empty part would wrap around.
    const double share =
        frames > 0 ? std::clamp(static_cast<double>(framesDone) / static_cast<double>(frames), 0.0, 1.0) : 0.0;
    // Rounded down, so the bar is full only when the frames are all done: 150 of 600 at a width of
    // 24 fills 6 places and leaves 18.
    const size_t filled = static_cast<size_t>(std::floor(share * static_cast<double>(width)));
    std::string left = "?";
    if (secondsLeft) {
        // Rounded up and never below zero: 65.2 seconds left reads "1:06", and a negative estimate
        // reads "0:00".
        const int64_t seconds = static_cast<int64_t>(std::ceil(std::max(0.0, *secondsLeft)));
        left = fmt::format("{}:{:02}", seconds / 60, seconds % 60);
    }
    return fmt::format("[{}{}] {}/{} videos  {}/{} frames  {} left", std::string(filled, '#'),
                       std::string(width - filled, '-'), videosDone, videos, framesDone, frames, left);
}

} // namespace app

namespace app {

int RunCreatives(const Options& options, const std::string& programPath, std::ostream& out)
{
    std::string error;
    const fs::path file = options.creativesFile;
    const Json document = ReadJsonFile(file, error);
    const std::optional<CreativeAssets> assets = error.empty() ? CreativeAssets::Read(error) : std::nullopt;
    if (!assets) {
        out << "tobble-rush: " << error << "\n";
        return 1;
    }
    // A bare file name such as "shots.json" has an empty parent path, so the current folder takes
    // its place as the base for relative paths.
    const CreativesPlan plan =
        PlanCreatives(document, file.parent_path().empty() ? fs::path(".") : file.parent_path(), *assets);
    for (const std::string& fault : plan.errors)
        out << file.string() << ": " << fault << "\n";
    // A folder that exists already is no error here. The error code is used so that a failure ends
    // in a message and a return value, not an exception.
    std::error_code fsError;
    fs::create_directories(plan.outputFolder, fsError);
    if (fsError) {
        out << "tobble-rush: cannot make the output folder " << plan.outputFolder.string() << ": " << fsError.message()
            << "\n";
        return 1;
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. By
    // default half the cores are used: 8 give 4 videos at once, and a single core still gives 1.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = options.jobs.value_or(std::max(1, cores / 2));
    out << fmt::format("{} videos of {} shots, {} at once, into {}\n", plan.jobs.size(), plan.shots, jobs,
                       plan.outputFolder.string());
    CreativeRenderer renderer(programPath, engine::Assets::Root().string(), jobs, ::isatty(STDOUT_FILENO) != 0, out);
    const size_t failed = plan.jobs.empty() ? 0 : renderer.Render(plan.jobs, *assets);
    // Success needs both no failed video and no fault in the plan, so a file with one bad shot
    // returns 1 even when all the planned videos were made.
    if (failed == 0 && plan.errors.empty())
        return 0;
    out << fmt::format("{} of {} videos not made; {} faults in {}\n", failed, plan.jobs.size(), plan.errors.size(),
                       file.string());
    return 1;
}

} // namespace app
