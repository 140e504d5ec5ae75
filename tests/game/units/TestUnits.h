#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/units/BaseAnimator.h"
#include "game/units/BaseUnit.h"
#include "game/units/Power.h"

#include <string>
#include <vector>

namespace units_test {

// A driver of its own kind that writes down every request instead of playing it.
class RecordingAnimator : public Animators::BaseAnimator
{
public:
    void PlayRun() override { calls.push_back("Run"); }
    void PlayAttack() override { calls.push_back("Attack"); }
    void PlayWin() override { calls.push_back("Win"); }
    void PlayIdle() override { calls.push_back("Idle"); }
    void PlayDie() override { calls.push_back("Die"); }

    std::vector<std::string> calls;
};

// The smallest concrete unit: Win and Die only raise the events.
class TestUnit : public Unit::BaseUnit
{
public:
    void Win() override { OnWin(); }
    void Die() override { OnDie(); }
};

// A unit object as the assets make one: a body, its power, the unit, and a model child with a recording driver.
struct TestUnitObject
{
    explicit TestUnitObject(float startPower = 5.0f, const std::string& name = "Unit")
    {
        engine::GameObject& object = engine::GameObject::Create(name);
        body = &object.AddComponent<engine::Rigidbody>();
        power = &object.AddComponent<Unit::Power>();
        // The record is read when the unit wakes, so the start value is set on an inactive object first.
        object.SetActive(false);
        unit = &object.AddComponent<TestUnit>();
        unit->BaseUnitData().StartPowerValue = startPower;
        engine::GameObject& model = engine::GameObject::Create("Model", &object.GetTransform());
        driver = &model.AddComponent<RecordingAnimator>();
        unit->BaseUnitData().BaseAnimator.Reset(driver);
        unit->BaseUnitData().ModelTransform.Reset(&model.GetTransform());
        object.SetActive(true);
    }

    engine::Rigidbody* body = nullptr;
    Unit::Power* power = nullptr;
    TestUnit* unit = nullptr;
    RecordingAnimator* driver = nullptr;
};

} // namespace units_test
