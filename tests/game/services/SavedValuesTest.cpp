/*
 * Checks values that are held in memory, announced on change and kept in Prefs under a prefixed
 * key. The first read loads from the store, assigning changes the held value alone, and Save
 * writes it. The typed tests run the same checks for the int, float, string and bool classes, with
 * Variant supplying each one's prefix, sample values and raw store access. The Vector2Int class
 * has its own tests because it uses two keys and treats saving differently.
 */
#include "support/SceneTestContext.h"

#include "engine/platform/Prefs.h"
#include "game/services/BoolDataValueSavable.h"
#include "game/services/FloatDataValueSavable.h"
#include "game/services/IntDataValueSavable.h"
#include "game/services/StringDataValueSavable.h"
#include "game/services/Vector2IntDataValueSavable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Prefs;
using namespace Infrastructure;

namespace {

// How each variant keeps its value in the store. Reads use a sentinel default, so a value stored under the
// wrong kind (or the wrong key) reads as the sentinel and fails the test.
template <class S> struct Variant;

// Missing is the value expected when no key is stored. Sample differs from both Missing and Other,
// so a test can tell a loaded value from a default or an earlier assignment.
template <> struct Variant<IntDataValueSavable>
{
    using T = int32_t;
    // The space at the end belongs to the key: the name Money is stored as "IntDataValue Money".
    static constexpr const char* PREFIX = "IntDataValue ";
    static T Missing() { return 0; }
    static T Sample() { return 250; }
    static T Other() { return -7; }
    static void Store(const std::string& key, T value) { Prefs::SetInt(key, value); }
    static T Stored(const std::string& key) { return Prefs::GetInt(key, -99999); }
};

template <> struct Variant<FloatDataValueSavable>
{
    using T = float;
    static constexpr const char* PREFIX = "FloatDataValue ";
    static T Missing() { return 0.0f; }
    static T Sample() { return 2.5f; }
    // Both float samples are exact in binary, so the tests can compare them with plain equality
    // after a round trip.
    static T Other() { return -0.125f; }
    static void Store(const std::string& key, T value) { Prefs::SetFloat(key, value); }
    static T Stored(const std::string& key) { return Prefs::GetFloat(key, -99999.0f); }
};

template <> struct Variant<StringDataValueSavable>
{
    using T = std::string;
    static constexpr const char* PREFIX = "StringDataValue ";
    static T Missing() { return ""; }
    static T Sample() { return "Serane"; }
    static T Other() { return "other"; }
    static void Store(const std::string& key, T value) { Prefs::SetString(key, value); }
    static T Stored(const std::string& key) { return Prefs::GetString(key, "<sentinel>"); }
};

// A bool is kept as the integer 1 or 0.
template <> struct Variant<BoolDataValueSavable>
{
    using T = bool;
    static constexpr const char* PREFIX = "BoolDataValue ";
    static T Missing() { return false; }
    static T Sample() { return true; }
    // A bool has just two values, so Other equals Missing here; what the tests need is that both
    // differ from Sample.
    static T Other() { return false; }
    static void Store(const std::string& key, T value) { Prefs::SetInt(key, value ? 1 : 0); }
    // Looks at the raw integer before turning it into a bool, so a missing key or a value such as
    // 2 is reported and does not pass silently as false.
    static T Stored(const std::string& key)
    {
        const int stored = Prefs::GetInt(key, -99999);
        EXPECT_TRUE(stored == 0 || stored == 1) << "a bool is stored as 1 or 0, got " << stored;
        return stored == 1;
    }
};

template <class S> class SavedValueTest : public ::testing::Test
{
protected:
    using V = Variant<S>;
    using T = typename V::T;

    // Records every announced value.
    void Watch(S& value)
    {
        // The handler captures the fixture, which outlives the values because they are locals of
        // the test body.
        value.OnChangeValue += [this](T announced) { announcements.push_back(announced); };
    }

    testing_support::SceneTestContext context;
    std::vector<T> announcements;
};

using Variants =
    ::testing::Types<IntDataValueSavable, FloatDataValueSavable, StringDataValueSavable, BoolDataValueSavable>;
// Runs each typed test once per listed class. A class added to the list also needs a Variant
// specialisation, or the tests do not compile.
TYPED_TEST_SUITE(SavedValueTest, Variants);

TYPED_TEST(SavedValueTest, FirstReadOfAMissingKeyYieldsTheDefaultAndAnnouncesIt)
{
    using V = typename TestFixture::V;
    TypeParam value("Money");
    // Subscribes before the first read, because that read is what makes the announcement.
    this->Watch(value);
    EXPECT_TRUE(this->announcements.empty()) << "construction touches nothing";

    EXPECT_EQ(value.Value(), V::Missing());
    // The second read must return the same value without loading, which is why one announcement is
    // expected and not two.
    EXPECT_EQ(value.Value(), V::Missing());

    ASSERT_EQ(this->announcements.size(), 1u) << "only the first read loads";
    EXPECT_EQ(this->announcements[0], V::Missing());
    EXPECT_FALSE(value.HasSaving());
    EXPECT_FALSE(Prefs::HasKey(std::string(V::PREFIX) + "Money")) << "loading writes nothing";
}

TYPED_TEST(SavedValueTest, SaveWritesUnderThePrefixedKeyAndAFreshValueReadsItBack)
{
    using V = typename TestFixture::V;
    const std::string storeKey = std::string(V::PREFIX) + "Money";
    TypeParam value("Money");
    value.SetValue(V::Sample());
    EXPECT_FALSE(Prefs::HasKey(storeKey)) << "assigning does not write the store";

    value.Save();

    EXPECT_EQ(V::Stored(storeKey), V::Sample());
    EXPECT_TRUE(value.HasSaving());
    EXPECT_EQ(value.Value(), V::Sample()) << "a saved value counts as loaded and keeps what it holds";

    // A second object with the same key holds nothing in memory yet, so it can get the sample only
    // from the store. Its first read loads and announces it.
    TypeParam fresh("Money");
    this->Watch(fresh);
    EXPECT_TRUE(fresh.HasSaving());
    EXPECT_EQ(fresh.Value(), V::Sample());
    EXPECT_EQ(this->announcements, std::vector<typename V::T>{V::Sample()});
}

TYPED_TEST(SavedValueTest, AnAssignmentBeforeTheFirstReadIsReplacedByTheStoredValue)
{
    using V = typename TestFixture::V;
    // Writes through Prefs directly, so the key and the storage kind are checked without relying
    // on Save.
    V::Store(std::string(V::PREFIX) + "Key", V::Sample());
    TypeParam value("Key");
    this->Watch(value);

    // The assignment is announced, but it does not count as loading. The read that follows
    // therefore still loads and replaces Other with Sample, which gives two announcements in that
    // order.
    value.SetValue(V::Other());
    EXPECT_EQ(value.Value(), V::Sample());

    EXPECT_EQ(this->announcements, (std::vector<typename V::T>{V::Other(), V::Sample()}));
}

TYPED_TEST(SavedValueTest, EveryAssignmentIsAnnouncedEvenOfTheSameValue)
{
    using V = typename TestFixture::V;
    TypeParam value("Key");
    (void)value.Value();
    // Subscribes after the first read, so the announcement made by loading is not counted with the
    // two assignments.
    this->Watch(value);

    value.SetValue(V::Sample());
    value.SetValue(V::Sample());

    EXPECT_EQ(this->announcements, (std::vector<typename V::T>{V::Sample(), V::Sample()}));
    EXPECT_FALSE(value.HasSaving()) << "assigning never writes the store";
}

TYPED_TEST(SavedValueTest, AnEmptyKeyUsesTheBarePrefix)
{
    using V = typename TestFixture::V;
    TypeParam value("");
    value.SetValue(V::Sample());
    value.Save();
    EXPECT_EQ(V::Stored(V::PREFIX), V::Sample());
}

TEST(BoolSavedValueTest, OnlyAStoredOneReadsAsTrue)
{
    testing_support::SceneTestContext context;
    // The values 2 and -1 show that the test for true is equality with 1 and not merely being
    // non-zero.
    const std::vector<std::pair<int, bool>> cases = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [stored, expected] : cases) {
        Prefs::SetInt("BoolDataValue Flag", stored);
        // A new object is needed for each case, because one that has been read keeps its value and
        // would not see the next stored number.
        BoolDataValueSavable value("Flag");
        EXPECT_EQ(value.Value(), expected) << "stored " << stored;
    }
}

TEST(Vector2IntSavedValueTest, RoundTripsBothComponentsUnderTheirOwnKeys)
{
    testing_support::SceneTestContext context;
    Vector2IntDataValueSavable value("Cell");
    value.SetValue({3, -4});
    value.Save();

    // Each component has a key of its own, marked by X or Y in the prefix. The fallback 99 differs
    // from 3 and -4, so a missing key would show up.
    EXPECT_EQ(Prefs::GetInt("Vector2IntXDataValue Cell", 99), 3);
    EXPECT_EQ(Prefs::GetInt("Vector2IntYDataValue Cell", 99), -4);
    EXPECT_TRUE(value.HasSaving());
    Vector2IntDataValueSavable fresh("Cell");
    EXPECT_EQ(fresh.Value(), glm::ivec2(3, -4));
}

TEST(Vector2IntSavedValueTest, LoadsLazilyAndSavingDoesNotCountAsLoading)
{
    testing_support::SceneTestContext context;
    Vector2IntDataValueSavable value("Cell");
    EXPECT_EQ(value.Value(), glm::ivec2(0, 0)) << "missing keys read as 0";

    Vector2IntDataValueSavable unread("Other");
    unread.SetValue({1, 2});
    unread.Save();
    // Changes x in the store after the save. The first read gives 9 from this line and 2 from the
    // save, so it did load; the single-key classes count as loaded once they are saved.
    Prefs::SetInt("Vector2IntXDataValue Other", 9);
    EXPECT_EQ(unread.Value(), glm::ivec2(9, 2)) << "the first read after a save still loads";
}

TEST(Vector2IntSavedValueTest, HasSavingNeedsBothKeys)
{
    testing_support::SceneTestContext context;
    Vector2IntDataValueSavable value("Cell");
    EXPECT_FALSE(value.HasSaving());
    Prefs::SetInt("Vector2IntXDataValue Cell", 1);
    EXPECT_FALSE(value.HasSaving()) << "x alone";
    // Removes x again, so the next check sees y on its own. Together the steps cover neither key,
    // x alone, y alone and both.
    Prefs::DeleteKey("Vector2IntXDataValue Cell");
    Prefs::SetInt("Vector2IntYDataValue Cell", 1);
    EXPECT_FALSE(value.HasSaving()) << "y alone";
    Prefs::SetInt("Vector2IntXDataValue Cell", 1);
    EXPECT_TRUE(value.HasSaving());
}

} // namespace
