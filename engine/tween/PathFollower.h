#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/tween/SplinePath.h"

#include <utility>

namespace engine {

// What a follower does at the end of an open path (or at the start point of a closed one).
enum class PathEndBehaviour
{
    Loop,    // carry on from the start
    Reverse, // travel back, and so on
    Stop     // stay at the end
};

template <> struct EnumNames<PathEndBehaviour>
{
    static constexpr std::pair<const char*, PathEndBehaviour> names[] = {
        {"Loop", PathEndBehaviour::Loop}, {"Reverse", PathEndBehaviour::Reverse}, {"Stop", PathEndBehaviour::Stop}};
};

// Moves its object along a SplinePath at `_speed` world units per second of game time, every frame from the
// start of the path; with `_orient` it faces the way it travels (up stays the path object's up).
class PathFollower : public Behaviour
{
public:
    template <class C> static void Reflect(Fields<C>& fields)
    {
        fields.Field("_path", &PathFollower::_path)
            .Field("_speed", &PathFollower::_speed)
            .Field("_endBehaviour", &PathFollower::_endBehaviour)
            .Field("_orient", &PathFollower::_orient);
    }

    // Starts over at the beginning of the new path, placed there at once.
    void SetPath(SplinePath* path);
    SplinePath* Path() const { return _path.Get(); }
    void SetSpeed(float speed) { _speed = speed; }
    float Speed() const { return _speed; }
    // Distance travelled along the path from its start.
    float Distance() const { return static_cast<float>(_distance); }
    // +1 while moving towards the end, -1 while coming back.
    int Direction() const { return _direction; }
    // Moves by `seconds` of travel and places the object (Update does this with the frame time).
    void Advance(double seconds);

    void Start() override;
    void Update() override;

private:
    void Place();

    Ref<SplinePath> _path;
    float _speed = 1.0f;
    PathEndBehaviour _endBehaviour = PathEndBehaviour::Loop;
    bool _orient = true;

    double _distance = 0.0;
    int _direction = 1;
};

} // namespace engine
