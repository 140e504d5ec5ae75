#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Label.h"

namespace UI {

// The frame-rate overlay: while shown, its label gives the frames per second of real time, renewed twice a second.
class FpsCounter : public engine::Behaviour
{
public:
    static constexpr double REFRESH_INTERVAL = 0.5;

    static void Reflect(engine::Fields<FpsCounter>& f)
    {
        f.Field("_fpsCounter", &FpsCounter::_fpsCounter)
            .Field("_fpsText", &FpsCounter::_fpsText)
            .Field("_isShow", &FpsCounter::_isShow);
    }

    bool IsShow() const { return _isShow; }
    // Shows or hides the overlay object.
    void SetShow(bool value);

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::GameObject> _fpsCounter;
    engine::Ref<engine::Label> _fpsText;
    bool _isShow = true;
    double _elapsed = 0.0;
    int _frames = 0;
};

} // namespace UI
