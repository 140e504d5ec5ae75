#include "engine/core/CoreTypes.h"

int main()
{
    engine::RegisterEngineTypes();
    return 0;
}
