#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace UI {

// One option of the developer panel. On its first frame it runs Init and then UpdateFields.
class DevOption : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<DevOption>& f)
    {
        f.Field("_needToHideDevPanel", &DevOption::_needToHideDevPanel);
    }

    // Raised when the option has been used; the panel closes when NeedToHideDevPanel is set.
    engine::Event<DevOption&> OnPropertyChanged;

    bool NeedToHideDevPanel() const { return _needToHideDevPanel; }
    void Start() override;
    virtual void Init() {}
    virtual void UpdateFields() {}

protected:
    void ChangeProperty() { OnPropertyChanged.Invoke(*this); }

private:
    bool _needToHideDevPanel = false;
};

} // namespace UI
