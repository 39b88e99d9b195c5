#pragma once
// Shared set-up of the physics tests: a clean scene, default physics settings, frames of
// exactly one fixed step, and small builders for the usual bodies.
#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Counts and records the contact callbacks its object receives.
class ContactProbe : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    int collisionEnter = 0, collisionExit = 0, triggerEnter = 0, triggerExit = 0;
    Collision2D firstEnter;
    Collision2D lastExit;
    std::string lastExitOtherName;
    Collider2D* lastTriggerOther = nullptr;
    std::function<void(const Collision2D&)> onCollisionEnter;
    std::function<void(const Collision2D&)> onCollisionExit;
    std::function<void(Collider2D*)> onTriggerEnter;

    void OnCollisionEnter2D(const Collision2D& c) override {
        if (collisionEnter++ == 0) firstEnter = c;
        Note("enter", c.collider);
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        ++collisionExit;
        lastExit = c;
        lastExitOtherName = c.collider->gameObject()->name;
        Note("exit", c.collider);
        if (onCollisionExit) onCollisionExit(c);
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        ++triggerEnter;
        lastTriggerOther = other;
        Note("triggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        ++triggerExit;
        Note("triggerExit", other);
    }

private:
    void Note(const char* what, Collider2D* other) {
        if (log) log->push_back(gameObject()->name + "." + what + ":" + other->gameObject()->name);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        PhysicsModule::Init(EngineOptions{});
    }
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        Physics2D::ResetSettings();
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        Scene::Current().Clear();
        Physics2D::ResetSettings();
        Log::SetCapture(false);
    }

    // Frames of 0.02 s: exactly one fixed step each.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(Time::fixedDeltaTime);
    }

    // A static box whose top is at `top`.
    static GameObject* Ground(float top = 0.0f, float width = 40.0f, const std::string& name = "Ground") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3(0, top - 0.5f, 0));
        go->AddComponent<BoxCollider2D>()->SetSize(Vector2(width, 1.0f));
        return go;
    }

    // A dynamic ball of radius 0.5 centred at `at`.
    static GameObject* Ball(Vector2 at, const std::string& name = "Ball", float radius = 0.5f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3(at, 0));
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return go;
    }

    static Vector2 Pos(GameObject* go) { return Vector2(go->transform()->position()); }

    // Lines written by probes (kept until after TearDown, which still delivers Exits).
    std::vector<std::string> log;
};
