// The frame loop, lifecycle order, deferred destruction and weak references.
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Points at the running test's list and is null between tests, when Note drops what it is given.
std::vector<std::string>* g_events = nullptr;

void Note(const std::string& who, const std::string& what) {
    if (g_events) g_events->push_back(who + "." + what);
}

// Writes each lifecycle hook down as label.Hook. On an active object Awake and OnEnable run inside
// AddComponent, so a label set afterwards shows only from Start on.
class Recorder : public Behaviour {
public:
    std::string label = "r";
    void Awake() override { Note(label, "Awake"); }
    void OnEnable() override { Note(label, "OnEnable"); }
    void Start() override { Note(label, "Start"); }
    void FixedUpdate() override { Note(label, "FixedUpdate"); }
    void Update() override { Note(label, "Update"); }
    void LateUpdate() override { Note(label, "LateUpdate"); }
    void OnDisable() override { Note(label, "OnDisable"); }
    void OnDestroy() override { Note(label, "OnDestroy"); }
};

class Plain : public Behaviour {};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        // Set after the clear, so hooks of objects left by an earlier test are not recorded.
        g_events = &events;
    }
    void TearDown() override {
        // Clearing can fire OnDisable and OnDestroy, which write to `events`; the list is still
        // alive here, and the pointer is dropped only afterwards.
        Scene::Current().Clear();
        g_events = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    std::vector<std::string> events;
};

TEST_F(SceneFixture, FirstFramesRunHooksInOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Start is missing because it waits for the object's first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    events.clear();
    // Frame 1 at 1/60 s runs no fixed step; frame 2 (2/60 > 0.02) runs one.
    Frames(2);
    std::vector<std::string> expected{"r.Start", "r.Update", "r.LateUpdate", "r.FixedUpdate", "r.Update", "r.LateUpdate"};
    EXPECT_EQ(events, expected);
}

TEST_F(SceneFixture, FixedStepsFollowGameTime) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    Frames(60);
    // 60 frames of 1/60 s make one second, and 1 / 0.02 = 50.
    EXPECT_EQ(Count("r.FixedUpdate"), 50); // one second of 0.02 s steps
    events.clear();
    // With no game time passing no fixed step falls due, yet Update still runs in every frame.
    Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(Count("r.FixedUpdate"), 0);
    EXPECT_EQ(Count("r.Update"), 30);
}

TEST_F(SceneFixture, InactiveObjectWakesOnFirstActivation) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    Frames(2);
    // A component added to an inactive object gets no hook at all, not even Awake, until the
    // object is activated.
    EXPECT_TRUE(events.empty());
    go->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    // Awake belongs to the first activation only; OnEnable and OnDisable follow each later switch.
    EXPECT_EQ(Count("r.Awake"), 1);
    EXPECT_EQ(Count("r.OnEnable"), 2);
    EXPECT_EQ(Count("r.OnDisable"), 1);
    // No frame has run since the activation, so Start is still owed; disabling the component holds
    // it back along with Update.
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Count("r.Update"), 0);
    EXPECT_EQ(Count("r.Start"), 0);
}

TEST_F(SceneFixture, ParentDeactivationReachesChildren) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // activeSelf is the object's own switch and stays on; activeInHierarchy also needs every
    // ancestor to be active.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(r->isActiveAndEnabled());
    parent->SetActive(true);
    EXPECT_TRUE(r->isActiveAndEnabled());
    EXPECT_EQ(Count("r.OnDisable"), 1);
    // One OnEnable from AddComponent and one from the parent coming back.
    EXPECT_EQ(Count("r.OnEnable"), 2);
}

TEST_F(SceneFixture, DestroyIsDeferredAndRefsEmptyAfterwards) {
    auto* go = GameObject::Create("a");
    auto* child = GameObject::Create("child", go->transform());
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Ref<Recorder> rref(r);
    Frames(1);
    // Called between frames, this only marks the object; the next frame removes it together with
    // its child and the child's components.
    Object::Destroy(go);
    EXPECT_TRUE(ref);             // still there for the rest of the frame
    EXPECT_EQ(Count("r.OnDestroy"), 0);
    Frames(1);
    EXPECT_FALSE(ref);
    // A reference to a component empties too, though only the grandparent object was named in
    // Destroy.
    EXPECT_FALSE(rref);
    EXPECT_EQ(Count("r.OnDisable"), 1);
    EXPECT_EQ(Count("r.OnDestroy"), 1);
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(SceneFixture, DestroyWithDelayWaitsGameTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // 29 frames are about 0.483 s, short of the 0.5 s delay; the thirtieth reaches it.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(SceneFixture, DestroyImmediateEmptiesRefsAtOnce) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    Ref<GameObject> ref(go);
    Object::DestroyImmediate(go);
    // No frame is needed: the reference is empty and OnDestroy has run by the time the call
    // returns. The frame at the end runs the loop over the scene without the object.
    EXPECT_FALSE(ref);
    EXPECT_EQ(Count("r.OnDestroy"), 1);
    Frames(1);
}

TEST_F(SceneFixture, InstanceIdsAreNeverReused) {
    auto* a = GameObject::Create("a");
    int id = a->GetInstanceID();
    Object::DestroyImmediate(a);
    Frames(1);
    auto* b = GameObject::Create("b");
    EXPECT_GT(b->GetInstanceID(), id);
    // A new object could be given the old one's address, so a pointer alone proves nothing.
    // IsAlive compares the id as well, and ids only grow.
    EXPECT_FALSE(Object::IsAlive(id, b));
}

TEST_F(SceneFixture, LookupsByNamePathTagAndType) {
    auto* canvas = GameObject::Create("Canvas");
    auto* play = GameObject::Create("Play", canvas->transform());
    auto* button = GameObject::Create("Button", play->transform());
    button->tag = "Enemy";
    button->AddComponent<Plain>();
    EXPECT_EQ(GameObject::Find("Button"), button);
    // A leading slash starts the path at a root object. Path() and FindByPath below use the same
    // form without it.
    EXPECT_EQ(GameObject::Find("/Canvas/Play/Button"), button);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), button);
    EXPECT_EQ(GameObject::FindObjectOfType<Plain>(), button->GetComponent<Plain>());
    EXPECT_EQ(canvas->GetComponentInChildren<Plain>(), button->GetComponent<Plain>());
    // Switching off the middle object makes the button inactive in the hierarchy, which hides it
    // from the Find calls and from the plain child search. Passing true, or using FindByPath,
    // still reaches it.
    play->SetActive(false);
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Plain>(), nullptr);
    EXPECT_EQ(canvas->GetComponentInChildren<Plain>(), nullptr);
    EXPECT_EQ(canvas->GetComponentInChildren<Plain>(true), button->GetComponent<Plain>());
    EXPECT_EQ(Scene::Current().FindByPath("Canvas/Play/Button"), button);
    EXPECT_EQ(button->Path(), "Canvas/Play/Button");
}

TEST_F(SceneFixture, TransformHierarchyKeepsWorldPoses) {
    auto* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    auto* child = GameObject::Create("c");
    child->transform()->SetPosition({10, 5, 0});
    // The second argument keeps the world pose, so the local pose is recomputed to fit the parent.
    child->transform()->SetParent(parent->transform(), true);
    EXPECT_NEAR(child->transform()->position().x, 10, 1e-4);
    EXPECT_NEAR(child->transform()->position().y, 5, 1e-4);
    // (0, 5) in world is (5, 0) in the parent's turned frame.
    EXPECT_NEAR(child->transform()->localPosition().x, 5, 1e-4);
    EXPECT_NEAR(child->transform()->localPosition().y, 0, 1e-4);
    unsigned stamp = child->transform()->changeStamp();
    parent->transform()->SetPosition({0, 0, 0});
    // Moving the parent must raise the child's stamp too, or anything that compares stamps would
    // miss that the child's world pose changed.
    EXPECT_GT(child->transform()->changeStamp(), stamp);
    // The local offset (5, 0) turned by 90 degrees is (0, 5), so with the parent at the origin y
    // stays 5 while x goes from 10 to 0.
    EXPECT_NEAR(child->transform()->position().y, 5, 1e-4);
    EXPECT_NEAR(child->transform()->eulerAngles().z, 0, 1e-3);
    // World 0 less the parent's 90 is -90, reported as 270.
    EXPECT_NEAR(child->transform()->localEulerAngles().z, 270, 1e-3);
}

TEST_F(SceneFixture, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    // A second object in the same frame, whose Update must run although the other one throws.
    GameObject::Create("a")->AddComponent<Recorder>();
    Log::SetCapture(true);
    Log::ClearCaptured();
    Frames(1);
    // The log line names the hook, the object and the exception's own text.
    EXPECT_TRUE(Log::CapturedContains("Update of 't' threw: boom"));
    EXPECT_EQ(Count("r.Update"), 1);
    // Capture is global to the process, so it is switched off again for later tests.
    Log::SetCapture(false);
}

} // namespace
