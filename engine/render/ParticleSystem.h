#pragma once
// Sprites born, moved and faded by simple rules: the effects (sparks, smoke, digging dust,
// trails). Particles are simulated once a frame by the render system with Time::deltaTime
// (game time: they freeze while the game is paused) and drawn as camera-facing squares.
// Randomness comes from the engine's Random, so a seeded run repeats exactly.
//
// Life of a system: Play() starts emitting (playOnAwake does it when the object becomes
// active); a system that does not loop stops emitting after `duration`; Stop() stops
// emitting and lets the live particles die; Clear() removes them at once. isPlaying is
// true from Play until Stop, or until a finished non-looping system has no particles
// left. Play, Stop and Clear act on the particle systems of the children too, unless
// told otherwise. `emission.enabled` turns emission off without stopping the system.
// Deactivating the object clears its particles.
//
// Fields (files): "duration", "looping", "playOnAwake", "startDelay", "startLifetime",
// "startSpeed", "startSize" (a number, or [min, max] for a random value each particle),
// "startColor", "gravityModifier", "simulationSpace" ("Local", "World"), "maxParticles",
// "texture" (picture), "material" (texture and colour), plus the Renderer fields, and the
// modules as nested objects:
//   "emission": {"enabled": true, "rateOverTime": 10, "bursts": [{"time": 0, "count": 30}]}
//   "shape": {"enabled": true, "shapeType": "Cone" | "Circle", "angle": 25, "radius": 1,
//             "radiusThickness": 1, "arc": 360}
//   "colorOverLifetime": {"enabled": true, "keys": [{"time": 0, "color": "#ffffffff"}, ...]}
//   "sizeOverLifetime": {"enabled": true, "startFactor": 1, "endFactor": 0}
//
// Shapes follow the usual engine convention: a cone emits along the local +z axis from a
// disc of `radius` in the local xy plane, spread by `angle` degrees (rotate the object by
// -90 degrees about x to spray upwards on a side-on stage); a circle emits in the local xy
// plane outwards from its centre, within `arc` degrees from the +x axis.
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

class Material;
class Texture;
class PValue;
struct LoadContext;
struct CloneContext;
template <typename S> class RecordBuilder;

// A value that is either fixed or random in [min, max] per particle.
struct ParticleRange {
    float min = 0, max = 0;
    ParticleRange() = default;
    ParticleRange(float v) : min(v), max(v) {}
    ParticleRange(float lo, float hi) : min(lo), max(hi) {}
    float Sample() const;
};

template <typename T, typename Enable> struct FieldTraits;
template <> struct FieldTraits<ParticleRange, void> {
    static const char* Kind() { return "number or [min, max]"; }
    static bool Read(const PValue& v, ParticleRange& out, LoadContext& ctx);
    static void Copy(const ParticleRange& s, ParticleRange& d, CloneContext&) { d = s; }
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere = 0, Cone = 4, Circle = 10 };

struct ParticleBurst {
    float time = 0;
    int count = 10;
    static void Reflect(RecordBuilder<ParticleBurst>& r);
};

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    static void Reflect(RecordBuilder<ParticleEmission>& r);
};

struct ParticleShape {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25;           // degrees (cone)
    float radius = 1;
    float radiusThickness = 1;  // 0: from the rim only, 1: from the whole area
    float arc = 360;            // degrees (circle)
    static void Reflect(RecordBuilder<ParticleShape>& r);
};

struct ParticleColorKey {
    float time = 0;
    Color color = Color::White();
    static void Reflect(RecordBuilder<ParticleColorKey>& r);
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    std::vector<ParticleColorKey> keys; // by time 0..1; fewer than two keys means no change
    Color Evaluate(float t) const;
    static void Reflect(RecordBuilder<ParticleColorOverLifetime>& r);
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    float startFactor = 1;
    float endFactor = 0;
    float Evaluate(float t) const { return enabled ? startFactor + (endFactor - startFactor) * t : 1.0f; }
    static void Reflect(RecordBuilder<ParticleSizeOverLifetime>& r);
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    ParticleRange startLifetime{5};
    ParticleRange startSpeed{5};
    ParticleRange startSize{1};
    Color startColor = Color::White();
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<Material> material;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now (whether playing or not).
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds since Play (within the current loop).
    float time() const { return time_; }

    // Advances by `dt` game seconds (the render system calls this once a frame).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Render(RenderContext& ctx) override;

    // Every particle system that exists (enabled or not).
    static const std::vector<ParticleSystem*>& All();
    static void Reflect(TypeBuilder<ParticleSystem>& t);

    struct Particle {
        Vector3 position;   // world or local, by simulationSpace
        Vector3 velocity;
        float age = 0, lifetime = 1;
        float size = 1;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    template <typename F> void ForSelfAndChildren(bool withChildren, F&& f);
    void EmitOne();
    void RunBursts(float from, float to);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;        // in the current loop, after the start delay
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    size_t registryIndex_ = 0;
};
