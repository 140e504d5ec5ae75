#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TweenTargets.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

// Stand-ins for the UI, physics and render components that tweens drive. Each counts the calls that reach
// it after it was destroyed, which must never happen.
namespace tween_test {

inline int touchesAfterDestroy = 0;

class Touched : public engine::Behaviour
{
protected:
    void Touch() const
    {
        if (!IsAlive())
            ++touchesAfterDestroy;
    }
};

// Like a canvas group.
class FakeGroup : public Touched
{
public:
    float Alpha() const
    {
        Touch();
        return alpha;
    }
    void SetAlpha(float value)
    {
        Touch();
        alpha = value;
    }
    float alpha = 1.0f;
};

// Like an image or a label.
class FakeLabel : public Touched
{
public:
    engine::Color GetColor() const
    {
        Touch();
        return color;
    }
    void SetColor(engine::Color value)
    {
        Touch();
        color = value;
    }
    engine::Color color{1, 1, 1, 1};
};

// Like a kinematic rigid body: MovePosition is where the body will be after the next physics step.
class FakeBody : public Touched, public engine::IMovePosition
{
public:
    glm::vec3 CurrentPosition() const override
    {
        Touch();
        return position;
    }
    void MovePosition(glm::vec3 target) override
    {
        Touch();
        moves.push_back(target);
        position = target;
    }
    glm::vec3 position{0.0f};
    std::vector<glm::vec3> moves;
};

// Like a renderer's own material copy.
class FakeMaterial : public Touched, public engine::IFloatProperties
{
public:
    float GetFloat(std::string_view property) const override
    {
        Touch();
        auto found = floats.find(std::string(property));
        return found == floats.end() ? 0.0f : found->second;
    }
    void SetFloat(std::string_view property, float value) override
    {
        Touch();
        floats[std::string(property)] = value;
    }
    std::map<std::string, float> floats;
};

} // namespace tween_test
