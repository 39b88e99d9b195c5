// Every reader of the engine's JSON files (prefabs and stage files, the start scene, clips,
// materials, meshes, input scripts) answers any broken text with an error that names the
// file, never with a crash: numbers too big for a double or a float, nesting that would run
// a recursive reader out of stack, syntax errors, whole numbers that do not fit an int.
#include "AssetFolder.h"

#include "engine/EngineTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/input/InputScript.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/JsonNesting.h"
#include "engine/resources/PValue.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

std::string Nested(int levels, const std::string& open, const std::string& close) {
    std::string s;
    s.reserve(static_cast<size_t>(levels) * (open.size() + close.size()) + 4);
    for (int i = 0; i < levels; ++i) s += open;
    s += "1";
    for (int i = 0; i < levels; ++i) s += close;
    return s;
}

struct BadText {
    const char* what;
    std::string text;
    const char* reason; // part of the logged error
};

std::vector<BadText> BadTexts() {
    return {
        {"a number too big for a double", R"({"name": "x", "v": 1e309})", "number overflow"},
        {"a negative one", R"({"name": "x", "v": [0, -1e309]})", "number overflow"},
        {"a number too big for a float", R"({"name": "x", "v": 3.5e38})", "out of range"},
        {"100,000 nested arrays", Nested(100000, "[", "]"), "nested deeper than"},
        {"100,000 nested objects", Nested(100000, "{\"a\":", "}"), "nested deeper than"},
        {"a syntax error", R"({"name": "x", "v": })", "parse error"},
    };
}

class JsonReaders : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEngineTypes(); }
    void SetUp() override {
        Scene::Current().Clear();
        assets.emplace("fistline-json");
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        Scene::Current().Clear();
        assets.reset();
        Log::SetCapture(false);
    }
    void Write(const std::string& rel, const std::string& text) { assets->Write(rel, text); }
    // A logged line that names `file` and gives `reason`.
    static bool Logged(const std::string& file, const std::string& reason) {
        for (const auto& line : Log::Captured())
            if (line.find(file) != std::string::npos && line.find(reason) != std::string::npos) return true;
        return false;
    }

    std::optional<AssetFolder> assets;
};

struct Reader {
    const char* what;
    const char* file; // resource path; the file is <file>.json
    std::function<bool(const std::string& path)> load;
};

TEST_F(JsonReaders, EveryReaderTurnsBrokenTextIntoAnErrorNamingTheFile) {
    const Reader readers[] = {
        {"prefab", "Prefab/Stage/Mode_1/Group_1/Stage_1", [](auto& p) { return Resources::Load<PrefabAsset>(p) != nullptr; }},
        {"start scene", "Scene/Main", [](auto& p) { return Prefab::LoadScene(p); }},
        {"clip", "Anim/Wave", [](auto& p) { return Resources::Load<AnimationClip>(p) != nullptr; }},
        {"material", "Material/Face", [](auto& p) { return Resources::Load<Material>(p) != nullptr; }},
        {"mesh", "Mesh/Quad", [](auto& p) { return Resources::Load<Mesh>(p) != nullptr; }},
    };
    for (const BadText& bad : BadTexts()) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(reader.what) + ", " + bad.what);
            Resources::UnloadUnusedAssets();
            Log::ClearCaptured();
            Write(std::string(reader.file) + ".json", bad.text);
            EXPECT_FALSE(reader.load(reader.file));
            EXPECT_TRUE(Logged(std::string(reader.file) + ".json", bad.reason)) << "no error names the file and the reason";
        }
        SCOPED_TRACE(std::string("input script, ") + bad.what);
        std::vector<InputScriptEntry> entries;
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::Parse(bad.text, "play.json", entries, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find("play.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(bad.reason), std::string::npos) << errors[0];
    }
}

// Deep text inside a string is just text; nesting up to the bound reads.
TEST_F(JsonReaders, NestingIsCountedOutsideStringsOnly) {
    PValue v;
    std::string err;
    EXPECT_TRUE(PValue::ParseJson("[\"" + std::string(100000, '[') + "\\\"{\"]", v, err)) << err;
    EXPECT_TRUE(PValue::ParseJson(Nested(JsonNesting::kMaxDepth, "[", "]"), v, err)) << err;
    EXPECT_FALSE(PValue::ParseJson(Nested(JsonNesting::kMaxDepth + 1, "[", "]"), v, err));
    EXPECT_NE(err.find("at byte 256"), std::string::npos) << err;
}

// Plain text is read by a quick reader, anything else (escapes, comments, a byte order mark,
// errors) by the general parser: both must give the same values, in the same order.
TEST_F(JsonReaders, QuickAndGeneralReadingGiveTheSameValues) {
    const struct {
        const char* text;
        const char* value; // as written back, or null when the text is refused
    } cases[] = {
        {R"({"b": 1, "a": [true, null, "x"], "b": 2})", R"({"b":2,"a":[true,null,"x"]})"}, // first place, last value
        {"{\"t\": \"\xc3\xa9\\n\"}", R"({"t":"é\n"})"},
        {R"({"t": "\u00e9\n"})", R"({"t":"é\n"})"},
        {"\xef\xbb\xbf// a comment\n{\"t\": 1 /* here */}", R"({"t":1})"},
        {"[-0, 18446744073709551615, 18446744073709551616, -9223372036854775809, 0.5, 1E2]",
         "[0,1.8446744073709552e+19,1.8446744073709552e+19,-9.223372036854776e+18,0.5,100.0]"},
        {"[01]", nullptr},
        {"[1.]", nullptr},
        {"\"\xed\xa0\x80\"", nullptr}, // a surrogate written out in UTF-8
        {"\"tab\there\"", nullptr},   // a raw control character
        {"[1] [2]", nullptr},
        {"[1e400]", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PValue v;
        std::string err;
        const bool read = PValue::ParseJson(c.text, v, err);
        EXPECT_EQ(read, c.value != nullptr) << err;
        if (read && c.value) {
            EXPECT_EQ(v.ToJson(), c.value);
        } else {
            EXPECT_FALSE(err.empty());
        }
    }
    PValue v;
    std::string err;
    ASSERT_TRUE(PValue::ParseJson("[3, 3.0, -3]", v, err));
    EXPECT_TRUE(v.items[0].integral && !v.items[1].integral && v.items[2].integral) << "a number keeps whether it was written whole";
}

// A whole number that does not fit an int is an error of the field, not a wrapped value.
TEST_F(JsonReaders, WholeNumbersBeyondAnIntAreRefused) {
    for (const char* number : {"99999999999", "2147483648", "-2147483649", "18446744073709551615"}) {
        SCOPED_TRACE(number);
        Resources::UnloadUnusedAssets();
        Log::ClearCaptured();
        Write("Prefab/Big.json", std::string(R"({"name": "Big", "components": [{"type": "Canvas", "sortingOrder": )") + number + "}]}");
        EXPECT_EQ(Resources::Load<PrefabAsset>("Prefab/Big"), nullptr);
        EXPECT_TRUE(Logged("Prefab/Big.json", "sortingOrder")) << "the error names the file and the field";
    }
    Resources::UnloadUnusedAssets();
    Write("Prefab/Big.json", R"({"name": "Big", "components": [{"type": "Canvas", "sortingOrder": -2147483648}]})");
    EXPECT_NE(Resources::Load<PrefabAsset>("Prefab/Big"), nullptr);
}

} // namespace
