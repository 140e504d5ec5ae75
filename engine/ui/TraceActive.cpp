/*
 * Turns the enable and disable callbacks into one shared trace write, which returns early when
 * recording is off or the object has a Canvas.
 */
#include "engine/ui/TraceActive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Canvas.h"

namespace engine {

void TraceActive::OnEnable()
{
    Write(true);
}

void TraceActive::OnDisable()
{
    Write(false);
}

void TraceActive::Write(bool active) const
{
    if (!Trace::Recording() || GetComponent<Canvas>())
        return;
    Trace::Write("active", {{"path", GetGameObject().Path()}, {"active", active}});
}

} // namespace engine
