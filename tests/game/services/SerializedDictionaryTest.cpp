/*
 * Checks a dictionary that is stored as two parallel lists, one of keys and one of values. The
 * first two tests call the conversion hooks by hand, one for each direction. The other two send
 * JSON text through the engine's Serializer by way of ReadDictionary and expect either the right
 * entries or an AssetError that names the file, the path and the reason.
 */
#include "support/SceneTestContext.h"

#include "engine/core/Reflection.h"
#include "game/services/SerializedDictionary.h"

#include <gtest/gtest.h>

#include <string>

using Common::SerializedDictionary;
using engine::Json;

namespace {

// Exceptions pass through to the caller, and the file name given to the context is the one that
// the failing cases expect back in the error.
template <class K, class V> SerializedDictionary<K, V> ReadDictionary(const char* text)
{
    SerializedDictionary<K, V> dictionary;
    engine::ReadContext context("Dictionary.json");
    engine::Serializer<SerializedDictionary<K, V>>::Read(Json::parse(text), dictionary, context);
    return dictionary;
}

TEST(SerializedDictionaryTest, ParallelListsRebuildTheDictionaryLaterKeysWinSurplusIgnored)
{
    SerializedDictionary<std::string, int> dictionary{{"stale", 9}};
    dictionary.KeyData() = {"a", "b", "a"};
    dictionary.ValueData() = {1, 2, 3, 4};

    // Pairs go by index: a=1, b=2, then the second a overwrites 1 with 3, and the 4 has no key.
    // The stale entry has to go as well, since the lists replace the old contents.
    dictionary.OnAfterDeserialize();

    EXPECT_EQ(dictionary, (SerializedDictionary<std::string, int>{{"a", 3}, {"b", 2}}));
}

TEST(SerializedDictionaryTest, SerialisingListsEveryEntryInEnumerationOrder)
{
    SerializedDictionary<int, std::string> dictionary{{8, "Warning"}, {0, "LightImpact"}};
    // Leftover key without a value: it would show up in the result if the hook appended to the
    // lists instead of refilling them.
    dictionary.KeyData() = {5};

    dictionary.OnBeforeSerialize();

    // 8 was inserted first, yet 0 leads, because enumeration goes by ascending key.
    EXPECT_EQ(dictionary.KeyData(), (std::vector<int>{0, 8}));
    EXPECT_EQ(dictionary.ValueData(), (std::vector<std::string>{"LightImpact", "Warning"}));
}

TEST(SerializedDictionaryTest, AssetsWriteItAsPairsOrAsAnObject)
{
    const auto pairs = ReadDictionary<std::string, int>(R"([{"key": "a", "value": 1}, {"key": "b", "value": 2},
                                                             {"key": "a", "value": 3}])");
    EXPECT_EQ(pairs, (SerializedDictionary<std::string, int>{{"a", 3}, {"b", 2}}));

    // JSON object keys are strings, so each one has to be converted to an integer, sign included.
    const auto numbered = ReadDictionary<int, std::string>(R"({"0": "HeavyImpact", "-2": "Selection"})");
    EXPECT_EQ(numbered, (SerializedDictionary<int, std::string>{{0, "HeavyImpact"}, {-2, "Selection"}}));
    EXPECT_EQ(numbered.KeyData().size(), 2u) << "what was read stays as the serialised lists";
}

TEST(SerializedDictionaryTest, BadEntriesFailWithTheirJsonPath)
{
    struct Case
    {
        const char* text;
        const char* jsonPath;
        const char* reason;
    };
    // In a list the path holds the element's index, in an object the member's name, so "/1" means
    // the second element in the first case and the key "1" in the fourth. An empty path is the
    // root value itself.
    const Case cases[] = {
        {R"([{"key": 1, "value": "x"}, {"key": 2}])", "/1", "exactly \"key\" and \"value\""},
        {R"([{"key": "one", "value": "x"}])", "/0/key", "expected an integer"},
        {R"({"1": "x", "two": "y"})", "/two", "is not a number"},
        {R"({"1": 5})", "/1", "expected a string"},
        {R"("nope")", "", "expected a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)ReadDictionary<int, std::string>(c.text);
            ADD_FAILURE() << "expected an asset error";
        } catch (const engine::AssetError& error) {
            EXPECT_EQ(error.File, "Dictionary.json");
            EXPECT_EQ(error.JsonPath, c.jsonPath);
            EXPECT_NE(error.Reason.find(c.reason), std::string::npos) << error.Reason;
        }
    }
}

} // namespace
