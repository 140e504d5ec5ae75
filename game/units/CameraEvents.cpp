/*
 * Gives the static camera event its one definition in the program.
 */
#include "game/units/CameraEvents.h"

namespace Unit {

engine::StaticEvent<> CameraEvents::OnFinalCameraEnabling;

} // namespace Unit
