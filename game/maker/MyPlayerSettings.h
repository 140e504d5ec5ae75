#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace Brackenfly::Scripts::Settings {

// The store identity of the build; configuration only, nothing reads it at run time.
class MyPlayerSettings : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<MyPlayerSettings>& f)
    {
        f.Field("applicationIdentifier", &MyPlayerSettings::applicationIdentifier)
            .Field("logo", &MyPlayerSettings::logo);
    }

    std::string applicationIdentifier;
    engine::Sprite logo;
};

} // namespace Brackenfly::Scripts::Settings
