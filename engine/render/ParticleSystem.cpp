/*
 * Spawns particles, ages and moves them, and turns them into textured squares. Simulate first
 * ages, removes and moves the live particles, then advances the emission clock and spawns new ones
 * through Emit and EmitOne; Render writes four vertices and six indices for each particle in the
 * list. Play and Stop just set flags and clocks, and Simulate acts on them at its next call.
 * Constructor and destructor keep the process-wide list that All returns.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"

#include <algorithm>
#include <cmath>

// ---- ranges and modules ---------------------------------------------------------------------

float ParticleRange::Sample() const { return min == max ? min : Random::Range(min, max); }

bool FieldTraits<ParticleRange, void>::Read(const PValue& v, ParticleRange& out, LoadContext& ctx) {
    if (v.IsNumber()) {
        out = ParticleRange(static_cast<float>(v.number));
        return true;
    }
    if (v.IsArray() && v.items.size() == 2 && v.items[0].IsNumber() && v.items[1].IsNumber()) {
        float a = static_cast<float>(v.items[0].number), b = static_cast<float>(v.items[1].number);
        // A pair given backwards is put in order: [5, 2] reads as 2 to 5.
        out = ParticleRange(std::min(a, b), std::max(a, b));
        return true;
    }
    return ctx.Error("expected a number or [min, max], got " + v.Describe());
}

void ParticleBurst::Reflect(RecordBuilder<ParticleBurst>& r) {
    r.Field("time", &ParticleBurst::time);
    r.Field("count", &ParticleBurst::count);
}

void ParticleEmission::Reflect(RecordBuilder<ParticleEmission>& r) {
    r.Field("enabled", &ParticleEmission::enabled);
    r.Field("rateOverTime", &ParticleEmission::rateOverTime);
    r.Field("bursts", &ParticleEmission::bursts);
}

void ParticleShape::Reflect(RecordBuilder<ParticleShape>& r) {
    r.Field("enabled", &ParticleShape::enabled);
    r.Field("shapeType", &ParticleShape::shapeType);
    r.Field("angle", &ParticleShape::angle);
    r.Field("radius", &ParticleShape::radius);
    r.Field("radiusThickness", &ParticleShape::radiusThickness);
    r.Field("arc", &ParticleShape::arc);
}

void ParticleColorKey::Reflect(RecordBuilder<ParticleColorKey>& r) {
    r.Field("time", &ParticleColorKey::time);
    r.Field("color", &ParticleColorKey::color);
}

void ParticleColorOverLifetime::Reflect(RecordBuilder<ParticleColorOverLifetime>& r) {
    r.Field("enabled", &ParticleColorOverLifetime::enabled);
    r.Field("keys", &ParticleColorOverLifetime::keys);
}

// Blends between the first two neighbouring keys that enclose t, so the keys must be sorted by
// time. Before the first key and after the last the end colour holds, and a single key gives its
// colour throughout. With keys at 0.2 and 0.6, t = 0.3 lies (0.3 - 0.2) / 0.4 = 0.25 of the way.
Color ParticleColorOverLifetime::Evaluate(float t) const {
    if (!enabled || keys.empty()) return Color::White();
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i) {
        const ParticleColorKey& a = keys[i - 1];
        const ParticleColorKey& b = keys[i];
        if (t <= b.time) {
            float span = b.time - a.time;
            // Keys closer together than 1e-6 jump to the later colour instead of dividing by
            // almost zero.
            return Color::Lerp(a.color, b.color, span > 1e-6f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().color;
}

void ParticleSizeOverLifetime::Reflect(RecordBuilder<ParticleSizeOverLifetime>& r) {
    r.Field("enabled", &ParticleSizeOverLifetime::enabled);
    r.Field("startFactor", &ParticleSizeOverLifetime::startFactor);
    r.Field("endFactor", &ParticleSizeOverLifetime::endFactor);
}

// ---- the system ---------------------------------------------------------------------------------

namespace {
// Never freed: objects still in the scene when the process exits are destroyed after
// every function-local static.
std::vector<ParticleSystem*>& Registry() {
    static auto* r = new std::vector<ParticleSystem*>();
    return *r;
}

// A soft round dot, for systems with neither texture nor material.
const Texture* DefaultParticleTexture() {
    static std::shared_ptr<Texture> tex = [] {
        const int n = 32;
        std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                // Alpha falls from 1 at the centre to 0 at the inscribed circle, and the corners
                // clamp to 0. The factor 1.6 below makes everything with a >= 0.625 fully opaque,
                // a core of 0.375 of the radius.
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(std::min(1.0f, a * 1.6f) * 255.0f));
            }
        return Texture::Create(n, n, px.data(), "Default-Particle");
    }();
    return tex.get();
}
} // namespace

ParticleSystem::ParticleSystem() {
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

// Removes this system without a search: the last one moves into its slot and takes over its index,
// so A, B, C without A becomes C, B. If this is the last one, the two assignments change nothing.
// The order is therefore not stable, and systems must not be created or destroyed while someone
// iterates over All().
ParticleSystem::~ParticleSystem() {
    auto& r = Registry();
    ParticleSystem* last = r.back();
    r[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    r.pop_back();
}

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        // A system that is already emitting is not restarted. One that was stopped, or has
        // finished emitting while particles are still alive, starts over with a fresh clock and
        // delay and keeps those particles.
        if (ps.playing_ && ps.emitting_) return;
        ps.playing_ = true;
        ps.emitting_ = true;
        ps.time_ = 0;
        ps.delayLeft_ = std::max(0.0f, ps.startDelay);
        ps.emitCarry_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.emitting_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::OnEnable() {
    // Starts this system alone; a child goes by its own playOnAwake.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Stop(false);
    Clear(false);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued, and the live ones stay.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos(0), dir(0, 0, 1);
    if (shape.enabled) {
        const float thick = Mathf::Clamp01(shape.radiusThickness);
        switch (shape.shapeType) {
        case ParticleSystemShapeType::Cone: {
            float theta = Random::value() * 2 * Mathf::PI;
            // The square root spreads points evenly over the disc's area: with full thickness, a
            // random value of 0.75 gives f = 0.5, and a quarter of the area lies inside half the
            // radius. Thickness 0 gives f = 1, the rim.
            float f = std::sqrt(1.0f - thick * Random::value());
            float r = shape.radius * f;
            pos = Vector3(std::cos(theta) * r, std::sin(theta) * r, 0);
            // Points farther out lean farther: the rim leaves at the full angle.
            float tilt = shape.angle * Mathf::Deg2Rad * (shape.radius > 1e-6f ? f : Random::value());
            // This vector has length 1, so startSpeed alone sets the speed. With a radius near
            // zero the tilt was drawn at random, since all points then start at the tip and f
            // would say nothing about their place.
            dir = Vector3(std::cos(theta) * std::sin(tilt), std::sin(theta) * std::sin(tilt), std::cos(tilt));
            break;
        }
        case ParticleSystemShapeType::Circle: {
            float theta = Random::value() * shape.arc * Mathf::Deg2Rad;
            float r = shape.radius * std::sqrt(1.0f - thick * Random::value());
            dir = Vector3(std::cos(theta), std::sin(theta), 0);
            pos = dir * r;
            break;
        }
        case ParticleSystemShapeType::Sphere: {
            // A uniform height z with a uniform angle gives evenly spread directions; s is the
            // radius of the ring at that height. The cube root below does the same for the volume:
            // with full thickness, a random value of 0.875 gives half the radius.
            float z = Random::Range(-1.0f, 1.0f), theta = Random::value() * 2 * Mathf::PI;
            float s = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = Vector3(s * std::cos(theta), s * std::sin(theta), z);
            pos = dir * (shape.radius * std::cbrt(1.0f - thick * Random::value()));
            break;
        }
        }
    }
    Particle p;
    // The lower bound keeps the division age / lifetime in Render away from zero.
    p.lifetime = std::max(0.001f, startLifetime.Sample());
    float speed = startSpeed.Sample();
    p.size = startSize.Sample();
    p.color = startColor;
    // World particles are placed once, at birth, and do not follow the object afterwards. Local
    // ones stay in object space and are transformed again at each Render.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// Adjoining windows share an edge without firing twice: a burst at 0.5 is left out of 0 to 0.5 and
// taken by 0.5 to 1. The bursts may be listed in any order.
void ParticleSystem::RunBursts(float from, float to) {
    for (const ParticleBurst& b : emission.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    if (!particles_.empty()) {
        Vector3 g(0, -9.81f * gravityModifier * dt, 0);
        // Gravity points down in the world, so local particles need it turned into the object's
        // space.
        if (simulationSpace == ParticleSystemSimulationSpace::Local && gravityModifier != 0) g = transform()->InverseTransformDirection(g);
        // Ageing happens inside the predicate, which remove_if applies exactly once per particle.
        // Survivors keep their order, and with it their drawing order.
        auto dead = [dt](Particle& p) {
            p.age += dt;
            return p.age >= p.lifetime;
        };
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());
        for (Particle& p : particles_) {
            p.velocity += g;
            p.position += p.velocity * dt;
        }
    }
    if (playing_ && emitting_ && dt > 0) {
        float step = dt;
        if (delayLeft_ > 0) {
            delayLeft_ -= step;
            // Time left over after the delay is spent on emission: with 0.02 s of delay and a step
            // of 0.05 s, 0.03 s remain.
            step = delayLeft_ < 0 ? -delayLeft_ : 0.0f;
            delayLeft_ = std::max(0.0f, delayLeft_);
        }
        const float length = std::max(duration, 0.001f);
        // Bursts fire in the half-open window [time, time + step), so one at 0 fires on
        // the first frame of each loop.
        for (int guard = 0; step > 0 && guard < 10000; ++guard) {
            // A step that crosses the loop's end is split there: at time 0.9 of a 1 s loop, a step
            // of 0.3 becomes 0.1 and 0.2. The lower bound of 0 covers a duration shortened while
            // playing; the guard limits the work of one very long step.
            float chunk = std::max(0.0f, std::min(step, length - time_));
            // The clock runs on while emission is off, so bursts due in that time are missed, not
            // postponed.
            if (emission.enabled) {
                RunBursts(time_, time_ + chunk);
                // Fractions carry over between frames: a rate of 10 with steps of 0.016 s adds
                // 0.16 each time, so the seventh step reaches 1.12, emits one particle and keeps
                // 0.12.
                emitCarry_ += emission.rateOverTime * chunk;
                int n = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(n);
                Emit(n);
            }
            time_ += chunk;
            step -= chunk;
            if (time_ >= length - 1e-6f) {
                if (!looping) {
                    emitting_ = false;
                    break;
                }
                time_ = 0;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Render(RenderContext& ctx) {
    if (particles_.empty()) return;
    const Texture* tex = material && material->mainTexture ? material->mainTexture.get() : texture ? texture.get() : DefaultParticleTexture();
    const Color tint = material ? material->color : Color::White();
    const bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4 toPixel = local ? ctx.worldToPixel() * transform()->localToWorldMatrix() : ctx.worldToPixel();
    // Size is the full width in world units: size 1 at 100 pixels per unit gives h = 50. The
    // object's scale moves local particles but does not enlarge their squares.
    const float halfScale = 0.5f * ctx.pixelsPerUnit();

    const int count = static_cast<int>(particles_.size());
    // Space is reserved for all particles at once, so hidden ones must fill their slots too
    // instead of being skipped.
    DrawList::Span s = ctx.drawList().Reserve(tex, count * 4, count * 6);
    int used = 0;
    for (const Particle& p : particles_) {
        Vector4 px = toPixel * Vector4(p.position, 1.0f);
        float t = p.age / p.lifetime;
        float h = p.size * sizeOverLifetime.Evaluate(t) * halfScale;
        Color c = p.color * colorOverLifetime.Evaluate(t) * tint;
        bool hidden = h <= 0 || c.a <= 0 || px.z < ctx.nearClip() || px.z > ctx.farClip();
        if (hidden) h = 0; // degenerate: draws nothing, keeps the reserved layout simple
        RenderVertex* v = s.vertices + used * 4;
        v[0] = RenderVertex::Make(px.x - h, px.y - h, c, 0, 0);
        v[1] = RenderVertex::Make(px.x + h, px.y - h, c, 1, 0);
        v[2] = RenderVertex::Make(px.x + h, px.y + h, c, 1, 1);
        v[3] = RenderVertex::Make(px.x - h, px.y + h, c, 0, 1);
        int* i = s.indices + used * 6;
        // Indices count from the start of the shared vertex list, hence the base. With base 100
        // the third particle starts at 108 and uses 108, 109, 110 and 108, 110, 111.
        const int b = s.base + used * 4;
        i[0] = b;
        i[1] = b + 1;
        i[2] = b + 2;
        i[3] = b;
        i[4] = b + 2;
        i[5] = b + 3;
        ++used;
    }
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("texture", &ParticleSystem::texture);
    t.Field("material", &ParticleSystem::material);
    t.Field("emission", &ParticleSystem::emission);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
}
