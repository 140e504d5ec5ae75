/*
 * Emits, moves and retires particles on the CPU and carries out a stop action when a play is over.
 * Play opens a cycle and sets _stopActionPending, which keeps Simulate working until FinishIfDone
 * clears it. Each Simulate ages and moves the living particles, then emits new ones from bursts
 * and rate, then checks for the end. Random values come from one running state, so the order of
 * the draws in EmitOne and RandomDirection decides what a seed produces.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
} // namespace

void ParticleSystem::Reflect(Fields<ParticleSystem>& fields)
{
    fields.Field("_duration", &ParticleSystem::_duration)
        .Field("_looping", &ParticleSystem::_looping)
        .Field("_playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("_lifetime", &ParticleSystem::_lifetime)
        .Field("_speed", &ParticleSystem::_speed)
        .Field("_size", &ParticleSystem::_size)
        .Field("_endSize", &ParticleSystem::_endSize)
        .Field("_startColor", &ParticleSystem::_startColor)
        .Field("_endColor", &ParticleSystem::_endColor)
        .Field("_palette", &ParticleSystem::_palette)
        .Field("_gravity", &ParticleSystem::_gravity)
        .Field("_drag", &ParticleSystem::_drag)
        .Field("_rate", &ParticleSystem::_rate)
        .Field("_bursts", &ParticleSystem::_bursts)
        .Field("_maxParticles", &ParticleSystem::_maxParticles)
        .Field("_shape", &ParticleSystem::_shape)
        .Field("_radius", &ParticleSystem::_radius)
        .Field("_angle", &ParticleSystem::_angle)
        .Field("_worldSpace", &ParticleSystem::_worldSpace)
        .Field("_additive", &ParticleSystem::_additive)
        .Field("_stopAction", &ParticleSystem::_stopAction)
        .Field("_seed", &ParticleSystem::_seed);
}

// Refills one kept list, so a returned reference shows the result of the latest call. This system
// is taken out, and callers pass withChildren as false because deeper systems are already listed.
const std::vector<ParticleSystem*>& ParticleSystem::Children() const
{
    GetGameObject().GetComponentsInChildren<ParticleSystem>(_children);
    std::erase(_children, this);
    return _children;
}

void ParticleSystem::Play(bool withChildren)
{
    if (!IsActiveAndEnabled())
        return;
    // _playing stays true while the last particles of an ended cycle die, so a Play in that time
    // does not restart it. The random state is not reset: a later play goes on with the sequence.
    if (!_playing) {
        _playing = true;
        _emitting = true;
        _stopActionPending = true;
        _cycleTime = 0.0f;
        _emitCarry = 0.0f;
        _burstFired.assign(_bursts.size(), false);
    }
    if (withChildren)
        for (ParticleSystem* child : Children())
            child->Play(false);
}

// Leaves _stopActionPending set, so the stop action still runs from a later Simulate, once the
// remaining particles here and in the children are gone.
void ParticleSystem::Stop(bool withChildren, bool clear)
{
    _playing = false;
    _emitting = false;
    if (clear)
        _particles.clear();
    if (withChildren)
        for (ParticleSystem* child : Children())
            child->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren)
{
    _particles.clear();
    if (withChildren)
        for (ParticleSystem* child : Children())
            child->Clear(false);
}

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        EmitOne();
}

bool ParticleSystem::IsEmittingOrShowing(bool withChildren) const
{
    if (_emitting || !_particles.empty())
        return true;
    return withChildren && AnyShowingUnder(GetGameObject());
}

// A finished system asks this every frame while its children play on: the walk builds no list.
bool ParticleSystem::AnyShowingUnder(const GameObject& object) const
{
    if (!object.ActiveInHierarchy())
        return false;
    bool showing = false;
    // The callback cannot end the walk, so `showing ||` skips the test once one is found. Passing
    // false leaves the descent to this function.
    object.ForEachComponent<ParticleSystem>([&](const ParticleSystem& system) {
        showing = showing || (&system != this && system.IsEmittingOrShowing(false));
    });
    for (const Transform* child : object.GetTransform().Children())
        if (!showing && child->IsAlive() && child->GetGameObject().ActiveSelf())
            showing = AnyShowingUnder(child->GetGameObject());
    return showing;
}

Color ParticleSystem::ColorOf(const Particle& particle) const
{
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // The palette may have been replaced since the particle was born; an index past its end falls
    // back to the start colour.
    if (particle.paletteIndex >= 0 && static_cast<size_t>(particle.paletteIndex) < _palette.size()) {
        const Color born = _palette[static_cast<size_t>(particle.paletteIndex)];
        return Color::Lerp(born, {born.r, born.g, born.b, _endColor.a}, t);
    }
    return Color::Lerp(_startColor, _endColor, t);
}

float ParticleSystem::SizeOf(const Particle& particle) const
{
    const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
    // With size 0.2 and _endSize 0.5, a particle halfway through its life is 0.2 * (1 - 0.5 * 0.5)
    // = 0.15.
    return particle.size * (1.0f + (_endSize - 1.0f) * t);
}

void ParticleSystem::Simulate(float deltaTime)
{
    if (!_stopActionPending && _particles.empty())
        return;
    // Living particles move before new ones are emitted, so a particle is neither aged nor moved
    // in the step that creates it.
    AdvanceParticles(deltaTime);
    if (_emitting)
        AdvanceEmission(deltaTime);
    FinishIfDone();
}

void ParticleSystem::AdvanceParticles(float deltaTime)
{
    std::erase_if(_particles, [deltaTime](Particle& particle) {
        particle.age += deltaTime;
        return particle.age >= particle.lifetime;
    });
    glm::vec3 gravity(0.0f, -GRAVITY * _gravity, 0.0f);
    // Local particles turn with the system, so gravity is turned back into its space to keep
    // pulling down in the world.
    if (!_worldSpace)
        gravity = glm::inverse(GetTransform().Rotation()) * gravity;
    // Held at zero so that strong drag stops a particle instead of reversing it: drag 20 over 0.1
    // s would give -1.
    const float keep = std::max(0.0f, 1.0f - _drag * deltaTime);
    for (Particle& particle : _particles) {
        particle.velocity = (particle.velocity + gravity * deltaTime) * keep;
        particle.position += particle.velocity * deltaTime;
    }
}

void ParticleSystem::AdvanceEmission(float deltaTime)
{
    _cycleTime += deltaTime;
    // Bursts fire before the cycle wraps, so one due just before the end is not lost when a frame
    // steps over both.
    FireDueBursts();
    // The fraction is carried between frames: at rate 10 and 0.016 s, each frame adds 0.16, and
    // the seventh reaches 1.12, emits one and keeps 0.12.
    _emitCarry += std::max(0.0f, _rate) * deltaTime;
    const int count = static_cast<int>(std::floor(_emitCarry));
    _emitCarry -= static_cast<float>(count);
    Emit(count);
    // A duration of zero or less has no end: emission goes on until Stop or OnDisable.
    if (_duration <= 0.0f || _cycleTime < _duration)
        return;
    if (!_looping) {
        _emitting = false;
        return;
    }
    // A long frame can cross several cycles: with duration 1 a time of 2.5 wraps twice, to 1.5 and
    // 0.5, rearming the bursts each time.
    while (_cycleTime >= _duration) {
        _cycleTime -= _duration;
        _burstFired.assign(_bursts.size(), false);
        FireDueBursts();
    }
}

void ParticleSystem::FireDueBursts()
{
    // SetBursts can change the list during a play; added entries start unfired.
    _burstFired.resize(_bursts.size(), false);
    for (size_t i = 0; i < _bursts.size(); ++i)
        if (!_burstFired[i] && _bursts[i]._time <= _cycleTime) {
            _burstFired[i] = true;
            Emit(_bursts[i]._count);
        }
}

void ParticleSystem::FinishIfDone()
{
    if (_emitting || !_particles.empty() || !_stopActionPending)
        return;
    // The action affects the whole game object, so it waits for the child systems too.
    if (IsEmittingOrShowing(true))
        return;
    _playing = false;
    // Cleared before the action, so it runs once for each play.
    _stopActionPending = false;
    switch (_stopAction) {
    case ParticleStopAction::None:
        break;
    case ParticleStopAction::Disable:
        GetGameObject().SetActive(false);
        break;
    case ParticleStopAction::Destroy:
        Object::Destroy(GetGameObject());
        break;
    }
}

void ParticleSystem::EmitOne()
{
    if (static_cast<int>(_particles.size()) >= _maxParticles)
        return;
    Particle particle;
    const glm::vec3 direction = RandomDirection();
    glm::vec3 start(0.0f);
    if (_shape == ParticleShape::Cone) {
        const float angle = NextUnit() * glm::two_pi<float>();
        // The square root spreads starts evenly over the disc: a draw of 0.25 lands at half the
        // radius, which encloses a quarter of the area.
        const float distance = _radius * std::sqrt(NextUnit());
        start = {distance * std::cos(angle), 0.0f, distance * std::sin(angle)};
    } else if (_shape != ParticleShape::Point) {
        // The cube root does the same for a volume: a draw of 0.125 gives half the radius.
        start = direction * (_radius * std::cbrt(NextUnit()));
    }
    glm::vec3 velocity = direction * Between(_speed);
    // Converted once at birth, so later movement of the system leaves the particle alone. The
    // velocity is only rotated, so scale does not change its speed.
    if (_worldSpace) {
        const Transform& transform = GetTransform();
        start = transform.TransformPoint(start);
        velocity = transform.Rotation() * velocity;
    }
    particle.position = start;
    particle.velocity = velocity;
    // The floor keeps the divisions by lifetime in ColorOf and SizeOf away from zero.
    particle.lifetime = std::max(1e-3f, Between(_lifetime));
    particle.size = Between(_size);
    if (!_palette.empty())
        particle.paletteIndex =
            std::min(static_cast<int>(NextUnit() * static_cast<float>(_palette.size())), static_cast<int>(_palette.size()) - 1);
    _particles.push_back(particle);
}

float ParticleSystem::NextUnit()
{
    // splitmix64: small, fast and the same everywhere.
    uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

glm::vec3 ParticleSystem::RandomDirection()
{
    if (_shape == ParticleShape::Cone) {
        const float spread = glm::radians(std::clamp(_angle, 0.0f, 90.0f));
        // An even draw of the cosine covers the cone's cap evenly, where an even draw of the angle
        // would crowd the axis. At 60 degrees a draw of 0.5 gives 0.75.
        const float cosine = 1.0f - NextUnit() * (1.0f - std::cos(spread));
        const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
        const float around = NextUnit() * glm::two_pi<float>();
        return {sine * std::cos(around), cosine, sine * std::sin(around)};
    }
    const float y = _shape == ParticleShape::Hemisphere ? NextUnit() : NextUnit() * 2.0f - 1.0f;
    const float around = NextUnit() * glm::two_pi<float>();
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {ring * std::cos(around), y, ring * std::sin(around)};
}

void ParticleSystem::Awake()
{
    _random = _seed;
    // Room for as many as live at once, made with the level rather than at the first emission in play.
    int expected = static_cast<int>(std::ceil(std::max(0.0f, _rate) * std::max(_lifetime.x, _lifetime.y))) + 1;
    for (const ParticleBurst& burst : _bursts)
        expected += std::max(0, burst._count);
    // Rate 10, lifetime 1 and one burst of 30 reserve 10 + 1 + 30 = 41, capped by _maxParticles.
    _particles.reserve(static_cast<size_t>(std::clamp(expected, 0, std::max(0, _maxParticles))));
    _burstFired.reserve(_bursts.size());
}

void ParticleSystem::OnEnable()
{
    Renderer::Current().ParticleSystems().Add(*this);
    if (_playOnAwake)
        Play(false);
}

void ParticleSystem::OnDisable()
{
    _particles.clear();
    _playing = false;
    _emitting = false;
    // Disabling drops a waiting stop action along with the particles.
    _stopActionPending = false;
    if (Renderer* renderer = Renderer::Find())
        renderer->ParticleSystems().Remove(*this);
}

} // namespace engine
