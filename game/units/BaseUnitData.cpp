/*
 * Lists the unit record's fields for reflection and stores the two references that are found at
 * run time.
 */
#include "game/units/BaseUnitData.h"

#include "game/units/AnimationEventHandler.h"
#include "game/units/BaseAnimator.h"

namespace Unit {

void BaseUnitData::Reflect(engine::Fields<BaseUnitData>& f)
{
    // Root and Body are missing from this list because Init supplies them.
    f.Field("StartPowerValue", &BaseUnitData::StartPowerValue)
        .Field("Speed", &BaseUnitData::Speed)
        .Field("SmoothMovingRatio", &BaseUnitData::SmoothMovingRatio)
        .Field("DefaultMoveDirection", &BaseUnitData::DefaultMoveDirection)
        .Field("TurnRotateRatio", &BaseUnitData::TurnRotateRatio)
        .Field("ForwardRotateRatio", &BaseUnitData::ForwardRotateRatio)
        .Field("BaseAnimator", &BaseUnitData::BaseAnimator)
        .Field("AnimationEventHandler", &BaseUnitData::AnimationEventHandler)
        .Field("ModelTransform", &BaseUnitData::ModelTransform)
        .Field("MovingDirection", &BaseUnitData::MovingDirection);
}

void BaseUnitData::Init(engine::Transform& root, engine::Rigidbody* body)
{
    // The root comes by reference and must exist, while the body is a pointer that is stored
    // without a test.
    Root.Reset(&root);
    Body.Reset(body);
}

} // namespace Unit
