// Prefab files: field tables, references, nested prefabs with overrides, bound methods,
// load errors, path checks and copying live objects.
#include "AssetFolder.h"

#include "engine/EngineTypes.h"
#include "engine/resources/Event.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// Writes small JSON prefab and scene files into a folder made for the running test, loads them
// through Resources and Prefab, and checks the live objects or the log lines that result. The
// component classes stand in for game code: their Reflect tables, entered in the global
// TypeRegistry, tie a JSON key to a C++ member or method. A test writes its files first, then
// loads, then instantiates, and reads the outcome by walking the transforms. The scene, the clock
// and the log capture are global too, so the fixture resets them around every test, while
// registered types stay for the whole process.
enum class TestKind { None = 0, Fast = 1, Heavy = 2 };

// A plain struct, not a component. TestEnemy holds one directly and a list of them, so the loader
// has to reach the reference in obj through a nested record and through a list element, for
// example records[1].obj.
struct TestRecord {
    int a = 0;
    std::string b;
    Ref<GameObject> obj;
    static void Reflect(RecordBuilder<TestRecord>& r) {
        r.Field("a", &TestRecord::a);
        r.Field("b", &TestRecord::b);
        r.Field("obj", &TestRecord::obj);
    }
};

class TestPart : public Behaviour {
public:
    // A file that leaves weight out would give 1, so the tests look for 4 and 9, which can only
    // come from the JSON.
    float weight = 1;
    static void Reflect(TypeBuilder<TestPart>& t) { t.Field("weight", &TestPart::weight); }
};

class TestEnemy : public Behaviour {
public:
    float maxHP = 0;
    // Not in the field table, so no file can set it. A count above zero shows that Hit really ran.
    int hits = 0;
    std::string label;
    TestKind kind = TestKind::None;
    Vector3 offset{0, 0, 0};
    Color tint;
    // References are written in JSON as '#' and a path of child names from the root of the file;
    // '#' alone is the root itself. The field's type decides what is taken there: the object, its
    // Transform, or a component on it.
    Ref<GameObject> charObj;
    Ref<Transform> head;
    Ref<TestPart> body;
    std::vector<int> steps;
    std::vector<Ref<GameObject>> parts;
    TestRecord data;
    std::vector<TestRecord> records;
    // Assets are written as '@' and a resource path, so '@Note' finds Note.txt. An asset that
    // can't be found fails the whole prefab, as the MissingAsset case shows.
    std::shared_ptr<TextAsset> note;
    // Set in Awake alone, and kept out of the field table, so it tells whether charObj was already
    // filled at that moment. Resolving references after Awake would leave it false.
    bool awakeSawCharObj = false;
    int value = 0;

    void Awake() override { awakeSawCharObj = static_cast<bool>(charObj); }
    void Hit() { ++hits; }
    void SetValue(int v) { value = v; }
    void SetLabel(const std::string& s) { label = s; }

    // The strings are the exact JSON keys, case included: 'maxHP' is read, while 'maxHp' is
    // refused as an unknown field. Renaming one here means changing the JSON in the tests and the
    // expected error texts with it.
    static void Reflect(TypeBuilder<TestEnemy>& t) {
        t.Field("maxHP", &TestEnemy::maxHP);
        t.Field("label", &TestEnemy::label);
        t.Field("kind", &TestEnemy::kind);
        t.Field("offset", &TestEnemy::offset);
        t.Field("tint", &TestEnemy::tint);
        t.Field("charObj", &TestEnemy::charObj);
        t.Field("head", &TestEnemy::head);
        t.Field("body", &TestEnemy::body);
        t.Field("steps", &TestEnemy::steps);
        t.Field("parts", &TestEnemy::parts);
        t.Field("data", &TestEnemy::data);
        t.Field("records", &TestEnemy::records);
        t.Field("note", &TestEnemy::note);
        // Events in files and SendMessage find a method by this name. The parameter type is
        // checked against the JSON argument at load: SetValue takes 7, but 'x' is refused with
        // 'takes a whole number'.
        t.Method("Hit", &TestEnemy::Hit);
        t.Method("SetValue", &TestEnemy::SetValue);
        t.Method("SetLabel", &TestEnemy::SetLabel);
    }
};

class TestButton : public Behaviour {
public:
    // One list holds both the calls bound in a file and the listeners added from code; Invoke runs
    // the two kinds.
    EventList onClick;
    static void Reflect(TypeBuilder<TestButton>& t) { t.Field("onClick", &TestButton::onClick); }
};

class PrefabFixture : public ::testing::Test {
protected:
    // googletest runs this once per suite, and PrefabErrors inherits it as a suite of its own. The
    // same registrations are therefore made twice in a full run, and repeating them must do no
    // harm.
    static void SetUpTestSuite() {
        RegisterEngineTypes();
        auto& r = TypeRegistry::Get();
        r.Add<TestPart>("TestPart", &TestPart::Reflect).Base<Behaviour>();
        r.Add<TestEnemy>("TestEnemy", &TestEnemy::Reflect).Base<Behaviour>();
        r.Add<TestButton>("TestButton", &TestButton::Reflect).Base<Behaviour>();
        // Files write enum values by name, so 'Heavy' becomes 2. A name outside this list, such as
        // 'Slow', fails the load with 'not a TestKind'.
        r.AddEnum<TestKind>("TestKind", {{"None", 0}, {"Fast", 1}, {"Heavy", 2}});
    }
    void SetUp() override {
        // The scene is shared by the whole process, and objects left by an earlier test would
        // upset the root counts and the lookups by name.
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        assets.emplace("fistline-prefab");
        Log::SetCapture(true);
        // Lines captured in an earlier test could otherwise satisfy a check for an error that this
        // test never logged.
        Log::ClearCaptured();
    }
    // Undoes SetUp: the live objects go first, then the folder their assets were read from, and
    // capturing stops last, so whatever the clearing logs is still captured.
    void TearDown() override {
        Scene::Current().Clear();
        assets.reset();
        Log::SetCapture(false);
    }
    void Write(const std::string& rel, const std::string& text) { assets->Write(rel, text); }
    std::shared_ptr<PrefabAsset> Load(const std::string& path) { return Resources::Load<PrefabAsset>(path); }

    // Optional so that each test builds its folder in SetUp and drops it in TearDown. Write
    // dereferences it unchecked and may be called only between the two.
    std::optional<AssetFolder> assets;
};

// Puts one value of each supported shape into a single component and follows it to the live
// object. The references point at children that appear later in the file, so they can be resolved
// only once the whole tree is built.
TEST_F(PrefabFixture, FieldsAndReferencesAreSetBeforeAwake) {
    Write("Note.txt", "hello");
    Write("Prefab/Enemy.json", R"({
      "name": "Enemy", "tag": "Enemy", "layer": "Character",
      "transform": {"position": [1, 2, 0], "rotation": [0, 0, 90], "scale": [2, 2, 1]},
      "components": [
        {"type": "TestEnemy", "maxHP": 3, "label": "boss", "kind": "Heavy", "offset": [0, 1.5, 0],
         "tint": "#ff000080", "charObj": "#Ragdoll", "head": "#Ragdoll/Head", "body": "#Ragdoll/Head",
         "steps": [1, 2, 3], "parts": ["#Ragdoll", "#Ragdoll/Head", null],
         "data": {"a": 7, "b": "x", "obj": "#"}, "records": [{"a": 1}, {"a": 2, "obj": "#Ragdoll"}],
         "note": "@Note"}
      ],
      "children": [
        {"name": "Ragdoll", "children": [
          {"name": "Head", "components": [{"type": "TestPart", "weight": 4}]}
        ]}
      ]})");
    auto asset = Load("Prefab/Enemy");
    ASSERT_TRUE(asset);
    GameObject* go = Prefab::Instantiate(asset);
    ASSERT_TRUE(go);
    // Instantiate appends '(Clone)' to the root's name. The children keep theirs, which is why the
    // paths given to Find below work unchanged.
    EXPECT_EQ(go->name, "Enemy(Clone)");
    EXPECT_EQ(go->tag, "Enemy");
    auto* e = go->GetComponent<TestEnemy>();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->awakeSawCharObj);
    EXPECT_EQ(e->maxHP, 3);
    EXPECT_EQ(e->kind, TestKind::Heavy);
    // The last two hex digits of '#ff000080' are the alpha: 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_FLOAT_EQ(e->tint.a, 128.0f / 255.0f);
    EXPECT_EQ(e->charObj.get(), go->transform()->Find("Ragdoll")->gameObject());
    EXPECT_EQ(e->head.get(), go->transform()->Find("Ragdoll/Head"));
    // The JSON names only the object '#Ragdoll/Head'; the loader picks the TestPart on it because
    // of the field's type. An object without one is an error, see the RefWrongType case.
    EXPECT_EQ(e->body->weight, 4);
    EXPECT_EQ(e->steps, (std::vector<int>{1, 2, 3}));
    // A null in a list keeps its place as an empty reference, so three entries in the file give
    // three here.
    ASSERT_EQ(e->parts.size(), 3u);
    EXPECT_FALSE(e->parts[2]);
    EXPECT_EQ(e->data.obj.get(), go);
    EXPECT_EQ(e->records[1].obj.get(), e->charObj.get());
    ASSERT_TRUE(e->note);
    EXPECT_EQ(e->note->text, "hello");
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 1));
}

// An instance of a nested prefab may rename its root, move it, change its components, reach deeper
// objects through 'overrides' and add children. Whatever the instance does not mention stays as
// the prefab has it.
TEST_F(PrefabFixture, NestedPrefabTakesOverridesAndExtraChildren) {
    Write("Prefab/Common/Anchor.json", R"({"name": "Anchor", "components": [{"type": "TestEnemy", "maxHP": 1, "label": "base"}],
        "children": [{"name": "Inner", "components": [{"type": "TestPart", "weight": 1}]}]})");
    Write("Prefab/Holder.json", R"({"name": "Holder", "children": [
        {"prefab": "Prefab/Common/Anchor", "name": "Hp", "transform": {"position": [0, 1.2, 0]},
         "components": [{"type": "TestEnemy", "maxHP": 5, "charObj": "#Target"}],
         "overrides": [{"path": "Inner", "components": [{"type": "TestPart", "weight": 9}]}],
         "children": [{"name": "Extra"}]},
        {"name": "Target"}]})");
    GameObject* go = Prefab::Instantiate(Load("Prefab/Holder"));
    ASSERT_TRUE(go);
    Transform* hp = go->transform()->Find("Hp");
    ASSERT_TRUE(hp);
    EXPECT_FLOAT_EQ(hp->localPosition().y, 1.2f);
    auto* e = hp->gameObject()->GetComponent<TestEnemy>();
    // The instance's TestEnemy entry has the type of a component the prefab already carries, so
    // its fields are laid over that one. maxHP goes from 1 to 5 while label keeps 'base'.
    EXPECT_EQ(hp->gameObject()->GetComponents<TestEnemy>().size(), 1u); // merged, not added
    EXPECT_EQ(e->maxHP, 5);
    EXPECT_EQ(e->label, "base");
    // The override's reference is relative to the outer file.
    EXPECT_EQ(e->charObj.get(), go->transform()->Find("Target")->gameObject());
    // The path of an override starts at the nested prefab's root: 'Inner', not 'Hp/Inner'.
    EXPECT_EQ(hp->Find("Inner")->gameObject()->GetComponent<TestPart>()->weight, 9);
    EXPECT_TRUE(hp->Find("Extra"));
}

// A nested prefab's references in lists, records and events, overridden by its instance with
// lists of other lengths (and a reference set to null): only the instance's references are
// written, and none into the storage the prefab's reading gave up (AddressSanitizer watches).
TEST_F(PrefabFixture, OverriddenReferenceFieldsOfANestedPrefabTakeOnlyTheInstancesTargets) {
    // The prefab fills parts with two references, and records and onClick with one entry each. The
    // instance below gives one, three and two, so lists both shrink and grow after the prefab's
    // references were noted.
    Write("Prefab/Common/Switchy.json", R"({"name": "Switchy", "components": [
        {"type": "TestEnemy", "charObj": "#A", "parts": ["#A", "#B"], "records": [{"a": 1, "obj": "#A"}],
         "data": {"obj": "#B"}},
        {"type": "TestButton", "onClick": [{"target": "#A:TestEnemy", "method": "Hit"}]}],
        "children": [{"name": "A", "components": [{"type": "TestEnemy"}]}, {"name": "B"}]})");
    Write("Prefab/Room.json", R"({"name": "Room", "children": [
        {"prefab": "Prefab/Common/Switchy", "name": "S", "components": [
          {"type": "TestEnemy", "charObj": null, "parts": ["#Door"], "data": {"obj": null},
           "records": [{"a": 2, "obj": "#Door"}, {"a": 3}, {"a": 4, "obj": "#Lamp"}]},
          {"type": "TestButton", "onClick": [{"target": "#Door:TestEnemy", "method": "Hit"},
                                             {"target": "#Lamp:TestEnemy", "method": "Hit"}]}]},
        {"name": "Door", "components": [{"type": "TestEnemy"}]},
        {"name": "Lamp", "components": [{"type": "TestEnemy"}]}]})");
    GameObject* go = Prefab::Instantiate(Load("Prefab/Room"));
    ASSERT_TRUE(go);
    GameObject* s = go->transform()->Find("S")->gameObject();
    GameObject* door = go->transform()->Find("Door")->gameObject();
    GameObject* lamp = go->transform()->Find("Lamp")->gameObject();
    auto* e = s->GetComponent<TestEnemy>();
    // An explicit null counts as an override. Had it been treated like a missing key, charObj
    // would still point at the prefab's own A.
    EXPECT_FALSE(e->charObj) << "set to null by the instance";
    EXPECT_FALSE(e->data.obj);
    ASSERT_EQ(e->parts.size(), 1u);
    EXPECT_EQ(e->parts[0].get(), door);
    ASSERT_EQ(e->records.size(), 3u);
    EXPECT_EQ(e->records[0].obj.get(), door);
    // The middle record gives no obj and must stay empty; a reference written to the wrong index
    // would show here.
    EXPECT_FALSE(e->records[1].obj);
    EXPECT_EQ(e->records[2].obj.get(), lamp);
    s->GetComponent<TestButton>()->onClick.Invoke();
    EXPECT_EQ(door->GetComponent<TestEnemy>()->hits, 1);
    EXPECT_EQ(lamp->GetComponent<TestEnemy>()->hits, 1);
    // An overriding event list replaces the prefab's list and is not appended to it. Otherwise the
    // prefab's call would have raised the count on A to 1.
    EXPECT_EQ(s->transform()->Find("A")->gameObject()->GetComponent<TestEnemy>()->hits, 0);
}

// The button sits on a child, yet '#' in its targets means the root of the file, where TestEnemy
// is. A target may also name the component type after a colon; without one, the method is looked
// up on the object.
TEST_F(PrefabFixture, BoundMethodsRunWithTheirArguments) {
    Write("Prefab/Ui.json", R"({"name": "Ui", "components": [{"type": "TestEnemy"}], "children": [
        {"name": "Button", "components": [{"type": "TestButton", "onClick": [
            {"target": "#", "method": "Hit"},
            {"target": "#:TestEnemy", "method": "SetValue", "arg": 7},
            {"target": "#", "method": "SetLabel", "arg": "tapped"}]}]}]})");
    GameObject* go = Prefab::Instantiate(Load("Prefab/Ui"));
    ASSERT_TRUE(go);
    auto* button = go->transform()->Find("Button")->gameObject()->GetComponent<TestButton>();
    int code = 0;
    button->onClick.AddListener([&] { ++code; });
    button->onClick.Invoke();
    auto* e = go->GetComponent<TestEnemy>();
    EXPECT_EQ(e->hits, 1);
    EXPECT_EQ(e->value, 7);
    EXPECT_EQ(e->label, "tapped");
    EXPECT_EQ(code, 1);
    // Destroys the component behind all three bound calls while the button keeps its list. The
    // next Invoke must pass over them and still reach the listener from code, which takes code
    // from 1 to 2.
    Object::DestroyImmediate(go->GetComponent<TestEnemy>());
    button->onClick.Invoke(); // a call whose target is gone is skipped
    EXPECT_EQ(code, 2);
    const MethodArg none;
    // SendMessage answers 0 because the component that had Hit is gone from the object.
    EXPECT_EQ(SendMessage(go, "Hit", none), 0);
}

// One broken prefab and the text its error must contain. The name becomes part of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct BadCase {
    const char* name;
    const char* json;
    const char* expected; // part of the logged error
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class PrefabErrors : public PrefabFixture, public ::testing::WithParamInterface<BadCase> {};

// The mistakes have to come out at Load, before anything is instantiated. One log line must hold
// both the file and the expected text, so that an error about another file can't pass for the
// right one.
TEST_P(PrefabErrors, FailTheLoadNamingFileAndField) {
    const BadCase& c = GetParam();
    Write("Prefab/Bad.json", c.json);
    // Written for every case but used by SelfNesting alone. The file nests itself, so a loader
    // that simply followed the nesting would never come to an end.
    Write("Prefab/Self.json", R"({"name": "Self", "children": [{"prefab": "Prefab/Self"}]})");
    EXPECT_FALSE(Load("Prefab/Bad"));
    bool found = false;
    for (auto& line : Log::Captured())
        if (line.find("Prefab/Bad.json") != std::string::npos && line.find(c.expected) != std::string::npos) found = true;
    EXPECT_TRUE(found) << "no log line with '" << c.expected << "'";
    // Broken content must not leave half-built objects in the current scene.
    EXPECT_EQ(Scene::Current().RootObjects().size(), 0u) << "a failed check left objects behind";
}

// The expected texts are matched as parts of a line and tie down the loader's wording, so changing
// a message there means changing it here. List errors carry the index: 1.5 in the int list steps
// is reported at 'steps[0]'.
INSTANTIATE_TEST_SUITE_P(
    Prefab, PrefabErrors,
    ::testing::Values(
        BadCase{"UnknownType", R"({"name": "A", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
        BadCase{"UnknownField", R"({"name": "A", "components": [{"type": "TestEnemy", "maxHp": 1}]})", "unknown field 'maxHp' of TestEnemy"},
        BadCase{"WrongKind", R"({"name": "A", "components": [{"type": "TestEnemy", "maxHP": "3"}]})", "TestEnemy.maxHP: expected a number"},
        BadCase{"IntGotFraction", R"({"name": "A", "components": [{"type": "TestEnemy", "steps": [1.5]}]})", "steps[0]: expected a whole number"},
        BadCase{"BadEnum", R"({"name": "A", "components": [{"type": "TestEnemy", "kind": "Slow"}]})", "not a TestKind"},
        BadCase{"MissingRef", R"({"name": "A", "components": [{"type": "TestEnemy", "charObj": "#Nowhere"}]})", "reference '#Nowhere' not found"},
        BadCase{"RefWrongType", R"({"name": "A", "components": [{"type": "TestEnemy", "body": "#"}]})", "no component of the field's type"},
        BadCase{"NotARef", R"({"name": "A", "components": [{"type": "TestEnemy", "charObj": "Ragdoll"}]})", "expected a reference"},
        BadCase{"MissingAsset", R"({"name": "A", "components": [{"type": "TestEnemy", "note": "@NoSuch"}]})", "asset not found: @NoSuch"},
        BadCase{"MissingNested", R"({"name": "A", "children": [{"prefab": "Prefab/Nope"}]})", "nested prefab 'Prefab/Nope' could not be loaded"},
        BadCase{"BadMethod", R"({"name": "A", "components": [{"type": "TestButton", "onClick": [{"target": "#", "method": "Nope"}]}]})", "has no method 'Nope'"},
        BadCase{"MethodArgKind", R"({"name": "A", "components": [{"type": "TestEnemy"}, {"type": "TestButton", "onClick": [{"target": "#", "method": "SetValue", "arg": "x"}]}]})", "takes a whole number"},
        BadCase{"UnknownKey", R"({"name": "A", "chidren": []})", "unknown key 'chidren'"},
        BadCase{"NotJson", R"({"name": "A",)", "not valid JSON"},
        BadCase{"SelfNesting", R"({"name": "A", "children": [{"prefab": "Prefab/Self"}]})", "could not be loaded"}),
    [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

// The game registers its types in one go, and a program may do so before the engine's own
// (a data test that never opens the engine, run in the same process as a game test).
class LateBase : public Behaviour {
public:
    int power = 0;
    static void Reflect(TypeBuilder<LateBase>& t) { t.Field("power", &LateBase::power); }
};
// Its table names only extra. The field power has to be found through the base type, whose table
// lists it.
class LateDerived : public LateBase {
public:
    int extra = 0;
    static void Reflect(TypeBuilder<LateDerived>& t) { t.Field("extra", &LateDerived::extra); }
};

TEST_F(PrefabFixture, TypeRegisteredBeforeItsBaseHasTheBaseFields) {
    auto& r = TypeRegistry::Get();
    // Names LateBase as the base before that type is registered. The link can't be completed at
    // this point and has to hold once the next line has run.
    r.Add<LateDerived>("LateDerived", &LateDerived::Reflect).Base<LateBase>();
    r.Add<LateBase>("LateBase", &LateBase::Reflect).Base<Behaviour>();
    const TypeInfo* derived = r.Find<LateDerived>();
    ASSERT_NE(derived, nullptr);
    EXPECT_NE(derived->FindField("power"), nullptr);
    // Goes up two steps, from LateDerived to LateBase to Behaviour.
    EXPECT_TRUE(derived->IsA(r.Find<Behaviour>()));
    Write("Prefab/Late.json", R"({"name": "Late", "components": [{"type": "LateDerived", "power": 4, "extra": 5}]})");
    auto asset = Load("Prefab/Late");
    // Prints the captured log when the load fails, since the reason stands only there.
    ASSERT_TRUE(asset) << ::testing::PrintToString(Log::Captured());
    GameObject* go = Prefab::Instantiate(asset);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<LateDerived>()->power, 4);
    EXPECT_EQ(go->GetComponent<LateDerived>()->extra, 5);
}

// A check of the text alone, so it needs no fixture and no files. Refused are a leading slash,
// empty segments, '.' and '..', backslashes, a semicolon, letters outside ASCII and the empty
// path; underscores, digits and parentheses pass.
TEST(ResourcePaths, OnlySafeRelativePathsPass) {
    struct Case {
        const char* path;
        bool ok;
    } cases[] = {
        {"Prefab/Stage/Mode_1/Group_1/Stage_3", true}, {"Image/Punch/Punch_02", true}, {"Prefab/Effect/Fx(1)", true},
        {"../etc/passwd", false}, {"Prefab/../../x", false}, {"/etc/passwd", false}, {"Prefab//x", false},
        {"Prefab\\x", false}, {"Prefab/x;rm", false}, {"", false}, {"Prefab/./x", false}, {"Prefab/ä", false},
    };
    // EXPECT rather than ASSERT, so one wrong answer doesn't hide the others; the path is printed
    // with it.
    for (auto& c : cases) EXPECT_EQ(Resources::IsSafePath(c.path), c.ok) << c.path;
}

// Both loads answer empty, and only the log tells a path that was refused from one where no file
// was found.
TEST_F(PrefabFixture, RefusedPathIsLoggedAndAnswersEmpty) {
    EXPECT_FALSE(Load("../secret"));
    EXPECT_TRUE(Log::CapturedContains("refused path '../secret'"));
    EXPECT_FALSE(Load("Prefab/Missing"));
    EXPECT_TRUE(Log::CapturedContains("nothing at 'Prefab/Missing'"));
}

// Builds the original in code and gives it three kinds of reference: to a child, to itself and to
// an object outside the copied tree. The first two must lead into the copy, while the third still
// points at the same outside object.
TEST_F(PrefabFixture, CloneRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    GameObject* part = GameObject::Create("Part", root->transform());
    // Switched off so that the copy can be seen to take over the inactive state.
    part->SetActive(false);
    auto* e = root->AddComponent<TestEnemy>();
    e->maxHP = 4;
    e->charObj = Ref<GameObject>(part);
    e->parts = {Ref<GameObject>(outside), Ref<GameObject>(root)};
    root->transform()->SetLocalPosition({3, 0, 0});

    // AddComponent from code has no type info: the copy goes through the registry by type.
    GameObject* copy = Prefab::Clone(root);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Root(Clone)");
    auto* ce = copy->GetComponent<TestEnemy>();
    ASSERT_TRUE(ce);
    EXPECT_EQ(ce->maxHP, 4);
    GameObject* copiedPart = copy->transform()->Find("Part")->gameObject();
    EXPECT_NE(copiedPart, part);
    EXPECT_FALSE(copiedPart->activeSelf());
    EXPECT_EQ(ce->charObj.get(), copiedPart);
    EXPECT_EQ(ce->parts[0].get(), outside);
    EXPECT_EQ(ce->parts[1].get(), copy);
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(3, 0, 0));
    // The original got charObj only after AddComponent, while the copy must have it before its own
    // Awake runs.
    EXPECT_TRUE(ce->awakeSawCharObj);
}

// A scene file has several roots, so its references start with a root's name: '#Canvas/Play'.
// Managers refers to an object listed after it, which works only if references are resolved when
// all roots exist.
TEST_F(PrefabFixture, SceneFileLoadsRootsWithCrossReferences) {
    Write("Scene/Main.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "TestEnemy", "charObj": "#Canvas/Play"}]},
        {"name": "Canvas", "children": [{"name": "Play"}]}]})");
    ASSERT_TRUE(Prefab::LoadScene("Scene/Main"));
    GameObject* m = GameObject::Find("Managers");
    ASSERT_TRUE(m);
    // A leading slash makes Find follow a path from a root. Scene objects keep their plain names,
    // with no '(Clone)' added.
    EXPECT_EQ(m->GetComponent<TestEnemy>()->charObj.get(), GameObject::Find("/Canvas/Play"));
}

// Two references reach the same Ragdoll from different starting points: '#Ragdoll' inside the
// prefab counts from the instance A, and '#Level/A/Ragdoll' in the scene counts from the scene's
// roots.
TEST_F(PrefabFixture, SceneFileKeepsNestedPrefabReferencesRelative) {
    Write("Prefab/Thug.json", R"({"name": "Thug", "components": [{"type": "TestEnemy", "charObj": "#Ragdoll"}],
        "children": [{"name": "Ragdoll"}]})");
    Write("Scene/Nested.json", R"({"objects": [
        {"name": "Level", "children": [{"prefab": "Prefab/Thug", "name": "A"}]},
        {"name": "Marker"},
        {"name": "Watcher", "components": [{"type": "TestEnemy", "charObj": "#Level/A/Ragdoll"}]}]})");
    ASSERT_TRUE(Prefab::LoadScene("Scene/Nested"));
    GameObject* a = GameObject::Find("/Level/A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetComponent<TestEnemy>()->charObj.get(), a->transform()->Find("Ragdoll")->gameObject());
    EXPECT_EQ(GameObject::Find("Watcher")->GetComponent<TestEnemy>()->charObj.get(), a->transform()->Find("Ragdoll")->gameObject());
}

// A scene is built once on its first load (no separate check): a broken one is still refused
// whole, with the same lines as any refused file, and a sound one is kept for the next load.
TEST_F(PrefabFixture, SceneIsBuiltOnceAndABrokenOneLeavesNothing) {
    // Holds two mistakes, a dangling reference in Managers and a text for maxHP in Play, yet the
    // log below counts one error and names Canvas/Play. The missing target is not counted beside
    // the wrong field.
    Write("Scene/Broken.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "TestEnemy", "charObj": "#Canvas/Nowhere"}]},
        {"name": "Canvas", "children": [{"name": "Play", "components": [{"type": "TestEnemy", "maxHP": "x"}]}]}]})");
    EXPECT_FALSE(Prefab::LoadScene("Scene/Broken"));
    EXPECT_TRUE(Scene::Current().RootObjects().empty()) << "nothing of a refused scene is left";
    EXPECT_TRUE(Log::CapturedContains("Scene/Broken.json: Canvas/Play"));
    EXPECT_TRUE(Log::CapturedContains("Scene/Broken.json: not loaded (1 error)"));
    EXPECT_TRUE(Log::CapturedContains("LoadScene: 'Scene/Broken' could not be loaded"));
    EXPECT_FALSE(Load("Scene/Broken")) << "a refused scene is not kept";

    Write("Scene/Main.json", R"({"objects": [{"name": "Managers", "components": [{"type": "TestEnemy", "charObj": "#Canvas/Play"}]},
        {"name": "Canvas", "children": [{"name": "Play"}]}]})");
    ASSERT_TRUE(Prefab::LoadScene("Scene/Main"));
    EXPECT_EQ(Scene::Current().RootObjects().size(), 2u);
    // Holds the asset itself as well, so the second LoadScene below finds it in use.
    auto kept = Load("Scene/Main");
    ASSERT_TRUE(kept) << "a scene that built is kept";
    // The file is no longer valid JSON, so the next load can succeed only from the kept asset.
    Write("Scene/Main.json", "not read again");
    // Removes the first load's objects; otherwise the lookups below could find those instead of
    // new ones.
    Scene::Current().Clear();
    ASSERT_TRUE(Prefab::LoadScene("Scene/Main"));
    EXPECT_EQ(GameObject::Find("Managers")->GetComponent<TestEnemy>()->charObj.get(), GameObject::Find("/Canvas/Play"));
}

TEST_F(PrefabFixture, UnusedAssetsAreDropped) {
    Write("A.txt", "a");
    auto held = Resources::Load<TextAsset>("A");
    {
        Write("B.txt", "b");
        auto tmp = Resources::Load<TextAsset>("B");
    }
    // B is no longer held by anyone but the cache and still counts here, because leaving the scope
    // doesn't drop it. The unload takes away B alone, hence one less.
    size_t before = Resources::CachedCount();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::CachedCount(), before - 1);
    // Compares pointers: the asset still in use must be the same object, not a fresh copy with
    // equal text.
    EXPECT_EQ(Resources::Load<TextAsset>("A"), held);
}

} // namespace
