#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/panels/ResourceData.h"

#include <glm/vec3.hpp>

namespace UI {

// One counter of the money panel: an icon and the displayed number. The number it shows is its own
// (_currentResourceCount), so flying coins can add to it as they land, behind the handler's true value.
class ResourceViewElement : public engine::Behaviour
{
public:
    static constexpr float PULSE_SCALE = 1.15f;
    static constexpr float PULSE_UP_DURATION = 0.1f;
    static constexpr float PULSE_DOWN_DURATION = 0.3f;

    static void Reflect(engine::Fields<ResourceViewElement>& f);

    // Shows the data's icon and the handler's current value.
    void Init(ResourceData& resourceData, bool autoHide);
    Enums::ResourceType Type() const;
    glm::vec3 ResourceIconPosition() const;
    int CurrentResourceCount() const { return _currentResourceCount; }

    void RefreshText();
    void ScaleIcon();
    void AddResource(int value);
    void SubtractResource(int value);
    void SetResourceCount(int value);
    void UpdateResourceCount();
    // Active when forced, when it does not hide itself, or when it has something to show.
    void SetCanvasShow(bool force);

private:
    void ApplyVisibility();

    engine::Ref<engine::Label> _resourceCountText;
    engine::Ref<engine::Image> _resourceIcon;
    int _currentResourceCount = 0;
    engine::Ref<ResourceData> _resourceData;
    bool _autoHide = false;
};

} // namespace UI
