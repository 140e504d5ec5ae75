/*
 * Runs Init before UpdateFields, so UpdateFields overrides can rely on Init's setup.
 */
#include "game/panels/DevOption.h"

namespace UI {

void DevOption::Start()
{
    Init();
    UpdateFields();
}

} // namespace UI
