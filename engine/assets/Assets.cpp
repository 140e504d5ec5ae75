/*
 * Maps asset-relative paths onto one process-wide root folder and reads the files there as text or
 * JSON. A JSON read goes through Resolve, then ReadText, then ParseJson, which works only on the
 * text it is given and uses the file name just for messages. Unreadable files, too deep nesting,
 * syntax errors and out-of-range numbers come out as AssetError. A changed root affects only later
 * lookups.
 */
#include "engine/assets/Assets.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::filesystem::path& RootPath()
{
#ifdef TOBBLE_SOURCE_ASSETS
    static std::filesystem::path root = TOBBLE_SOURCE_ASSETS;
#else
    static std::filesystem::path root = "assets";
#endif
    return root;
}
} // namespace

const std::filesystem::path& Assets::Root()
{
    return RootPath();
}

void Assets::SetRoot(std::filesystem::path root)
{
    RootPath() = std::move(root);
}

std::filesystem::path Assets::Resolve(const std::string& relativePath)
{
    return RootPath() / relativePath;
}

bool Assets::Exists(const std::string& relativePath)
{
    // With an error code, a missing file or a failed query gives false instead of an exception. A
    // folder also gives false.
    std::error_code error;
    return std::filesystem::is_regular_file(Resolve(relativePath), error);
}

std::string Assets::ReadText(const std::string& relativePath)
{
    // Binary mode keeps the bytes as they are on disk. An empty file gives "", which ParseJson
    // then reports as a syntax error.
    std::ifstream stream(Resolve(relativePath), std::ios::binary);
    if (!stream)
        throw AssetError(relativePath, "", "the file cannot be read");
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

Json Assets::ParseJson(const std::string& text, const std::string& file)
{
    // Everything that walks a document recurses; a shipped file nests under 20 deep. Counted on the text, before
    // parsing: the parser's own callback would make every parse several times slower.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string and brackets inside
            // strings stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH)
                throw AssetError(file, "", "nested more than " + std::to_string(MAX_JSON_DEPTH) + " deep");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        // nlohmann reports the byte offset; a designer wants the line and column.
        size_t line = 1;
        size_t column = 1;
        // Columns count bytes, so a multi-byte character counts more than once. An error at the
        // end of the input can have an offset past the text, hence the second bound.
        for (size_t i = 0; i < error.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string reason = error.what();
        if (auto colon = reason.find("syntax error"); colon != std::string::npos)
            reason = reason.substr(colon);
        throw AssetError(file, "",
                         "JSON syntax error at line " + std::to_string(line) + ", column " + std::to_string(column) +
                             " (" + reason + ")");
    } catch (const Json::out_of_range& error) {
        // A number past what a double holds ("1e999").
        std::string reason = error.what();
        // Cuts the library's bracketed exception id and keeps the readable part.
        if (auto at = reason.find("] "); at != std::string::npos)
            reason = reason.substr(at + 2);
        throw AssetError(file, "", reason);
    }
}

Json Assets::ReadJson(const std::string& relativePath)
{
    return ParseJson(ReadText(relativePath), relativePath);
}

} // namespace engine
