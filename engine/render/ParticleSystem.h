#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

// What a system does to its object once it has stopped and its last particle has died.
enum class ParticleStopAction
{
    None,
    Disable,
    Destroy
};

// Where particles start and which way they fly (in the system's own space; +y is the cone's axis).
enum class ParticleShape
{
    Sphere,
    Hemisphere,
    Cone,
    Point
};

template <> struct EnumNames<ParticleStopAction>
{
    static constexpr std::pair<const char*, ParticleStopAction> names[] = {{"None", ParticleStopAction::None},
                                                                           {"Disable", ParticleStopAction::Disable},
                                                                           {"Destroy", ParticleStopAction::Destroy}};
};

template <> struct EnumNames<ParticleShape>
{
    static constexpr std::pair<const char*, ParticleShape> names[] = {{"Sphere", ParticleShape::Sphere},
                                                                      {"Hemisphere", ParticleShape::Hemisphere},
                                                                      {"Cone", ParticleShape::Cone},
                                                                      {"Point", ParticleShape::Point}};
};

// A number of particles emitted at once, `_time` seconds into each cycle.
struct ParticleBurst
{
    float _time = 0.0f;
    int _count = 30;
    static void Reflect(Fields<ParticleBurst>& fields)
    {
        fields.Field("_time", &ParticleBurst::_time).Field("_count", &ParticleBurst::_count);
    }
};

struct Particle
{
    glm::vec3 position{0.0f}; // in world space or the system's space, as the system simulates
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    // The palette colour it was given at birth; -1 for the system's start colour.
    int paletteIndex = -1;
};

// Particles simulated in game time every frame, with or without a window, so that stop actions happen in
// headless runs too. Random values come from the system's own seed: the same plays give the same particles.
class ParticleSystem : public Behaviour
{
public:
    static void Reflect(Fields<ParticleSystem>& fields);

    // Starts emitting from the beginning of a cycle; a playing system keeps playing.
    void Play(bool withChildren = true);
    // Stops emitting; particles already out live on unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    // From Play until it stops: by Stop, or when a non-looping cycle has ended and its particles have died.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    // Emitting or still showing particles (with the child systems' too).
    bool IsEmittingOrShowing(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    bool SimulatesInWorldSpace() const { return _worldSpace; }
    bool Additive() const { return _additive; }
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    ParticleStopAction StopAction() const { return _stopAction; }
    void SetStopAction(ParticleStopAction action) { _stopAction = action; }
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetLooping(bool looping) { _looping = looping; }
    void SetRate(float perSecond) { _rate = perSecond; }
    void SetLifetime(float minimum, float maximum) { _lifetime = {minimum, maximum}; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    // With a palette, each new particle takes one of its colours (fading to the end colour's alpha) instead of
    // the start colour; empty goes back to the start colour.
    void SetPalette(std::vector<Color> palette) { _palette = std::move(palette); }
    const std::vector<Color>& Palette() const { return _palette; }

    // Advances the system (the renderer calls this once a frame with the frame's game time).
    void Simulate(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The systems below this one; the list is kept between calls.
    const std::vector<ParticleSystem*>& Children() const;
    bool AnyShowingUnder(const GameObject& object) const;
    void AdvanceParticles(float deltaTime);
    void AdvanceEmission(float deltaTime);
    void FireDueBursts();
    void FinishIfDone();
    void EmitOne();
    float NextUnit();
    float Between(glm::vec2 range) { return range.x + (range.y - range.x) * NextUnit(); }
    glm::vec3 RandomDirection();

    float _duration = 1.0f;
    bool _looping = false;
    bool _playOnAwake = true;
    glm::vec2 _lifetime{1.0f, 1.0f};
    glm::vec2 _speed{5.0f, 5.0f};
    glm::vec2 _size{0.2f, 0.2f};
    float _endSize = 1.0f; // size at the end of a particle's life, as a fraction of its start size
    Color _startColor = Color::White();
    Color _endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::vector<Color> _palette;
    float _gravity = 0.0f; // multiples of 9.81 m/s² downwards
    float _drag = 0.0f;    // fraction of speed lost per second
    float _rate = 10.0f;
    std::vector<ParticleBurst> _bursts;
    int _maxParticles = 1000;
    ParticleShape _shape = ParticleShape::Cone;
    float _radius = 0.5f;
    float _angle = 25.0f;
    bool _worldSpace = false;
    bool _additive = false;
    ParticleStopAction _stopAction = ParticleStopAction::None;
    uint32_t _seed = 1;

    std::vector<Particle> _particles;
    std::vector<bool> _burstFired;
    mutable std::vector<ParticleSystem*> _children;
    uint64_t _random = 0;
    float _cycleTime = 0.0f;
    float _emitCarry = 0.0f;
    bool _playing = false;
    bool _emitting = false;
    bool _stopActionPending = false;
};

} // namespace engine
