/*
 * Hands out three paths that arrive as preprocessor macros, which the build must define as string
 * literals.
 */
#include "support/TestPaths.h"

namespace testing_support {

const char* TestAssetsFolder()
{
    return TOBBLE_TEST_ASSETS_FOLDER;
}

const char* TestFixturesFolder()
{
    return TOBBLE_TEST_FIXTURES_FOLDER;
}

const char* ProgramBinary()
{
    return TOBBLE_PROGRAM_BINARY;
}

} // namespace testing_support
