#pragma once

// The checkout's assets and test fixtures and the built program, for the tests. The folders are compiled into
// TestPaths.cpp alone, so that every other test compiles the same in any checkout and a clone elsewhere gets it from
// the compiler cache.
namespace testing_support {

const char* TestAssetsFolder();
const char* TestFixturesFolder();
const char* ProgramBinary();

} // namespace testing_support

#define TOBBLE_TEST_ASSETS (::testing_support::TestAssetsFolder())
#define TOBBLE_TEST_FIXTURES (::testing_support::TestFixturesFolder())
#define TOBBLE_BINARY (::testing_support::ProgramBinary())
