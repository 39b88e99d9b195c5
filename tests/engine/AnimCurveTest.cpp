// Animation curves: Hermite evaluation, clamping, presets, tangents and the file forms.
#include "engine/EngineTypes.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks curves built in code and curves read from JSON against values worked out by hand, then
// the easing functions at their ends and a few known points. ReadCurve is the way in for the JSON
// tests: it parses the text, hands the value to the field reader with a context that gathers
// errors, and returns the curve. It also checks that the reader's result agrees with the error
// list, so a reader that fails silently, or succeeds with complaints, fails the test. Callers that
// expect errors pass errorsOut; without it the messages are dropped.
AnimationCurve ReadCurve(const std::string& json, std::vector<std::string>* errorsOut = nullptr) {
    PValue v;
    std::string err;
    EXPECT_TRUE(PValue::ParseJson(json, v, err)) << err;
    std::vector<std::string> errors;
    LoadContext ctx;
    ctx.file = "Prefab/Test.json";
    ctx.where = "curve";
    ctx.errors = &errors;
    AnimationCurve c;
    bool ok = FieldTraits<AnimationCurve>::Read(v, c, ctx);
    EXPECT_EQ(ok, errors.empty());
    if (errorsOut) *errorsOut = errors;
    return c;
}

TEST(AnimCurve, HermiteBetweenKeysAndClampedOutside) {
    // v0 = 0 with out-slope 2, v1 = 1 with in-slope 0: at the middle
    // h10 * dt * 2 + h01 * 1 = 0.125 * 2 + 0.5 = 0.75.
    AnimationCurve c({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(-5), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(7), 1);
    // Segments are found by time, also with a key in between and keys given out of order.
    AnimationCurve three({{2, 4, 0, 0}, {0, 0, 0, 0}, {1, 2, 0, 0}});
    // The keys are sorted by time to (0,0), (1,2), (2,4), with flat tangents, so 1.5 is midway
    // between 2 and 4 and gives 3.
    EXPECT_FLOAT_EQ(three.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(three.Evaluate(1.5f), 3);
    // A curve without keys evaluates to 0, and one with a single key gives that key's value at
    // other times too.
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_EQ(AnimationCurve({{1, 5, 0, 0}}).Evaluate(0), 5);
}

TEST(AnimCurve, InfiniteTangentIsAStep) {
    float inf = std::numeric_limits<float>::infinity();
    AnimationCurve c({{0, 1, 0, inf}, {1, 3, inf, 0}});
    // An infinite tangent holds the left key's value up to the next key, with no blend and no NaN
    // from the Hermite terms.
    EXPECT_FLOAT_EQ(c.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 3);
}

TEST(AnimCurve, Presets) {
    struct Case {
        AnimationCurve curve;
        float t, expected;
    } cases[] = {
        {AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {AnimationCurve::Linear(0, 0, 2, 10), 3, 10},
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f}, // 3s^2 - 2s^3
        {AnimationCurve::EaseInOut(1, 2, 3, 6), 2, 4},
        {AnimationCurve::Constant(0, 1, 7), 0.3f, 7},
        {AnimationCurve::Linear(1, 4, 1, 9), 1, 4}, // zero span: one key
    };
    // Linear from (0,0) to (2,10) has slope 5, so 0.5 gives 2.5, and time 3 is clamped to 10. With
    // a zero span the start value 4 wins over 9.
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
}

// The slopes beside the plateau's middle key are 1 and 0. A plain average of 0.5 there would push
// the curve above 1 in the flat half, so a smooth tangent has to flatten at such a key.
TEST(AnimCurve, SmoothTangentsDoNotOvershoot) {
    AnimationCurve peak = ReadCurve("[[0, 0], [1, 1], [2, 0]]");
    AnimationCurve plateau = ReadCurve("[[0, 0], [1, 1], [2, 1]]");
    for (float t = 0; t <= 2.0f; t += 0.05f) {
        EXPECT_LE(peak.Evaluate(t), 1.0f + 1e-6f) << t;
        EXPECT_LE(plateau.Evaluate(t), 1.0f + 1e-6f) << t;
        EXPECT_GE(plateau.Evaluate(t), -1e-6f) << t;
    }
    EXPECT_FLOAT_EQ(peak.keys()[1].outTangent, 0);
    // Two keys make a straight line.
    EXPECT_NEAR(ReadCurve("[[0, 0], [1, 10]]").Evaluate(0.3f), 3.0f, 1e-5f);
    // A rising run keeps a centred slope in the middle.
    AnimationCurve ramp = ReadCurve("[[0, 0], [1, 1], [2, 2]]");
    // The centred slope runs from the key before to the key after: (2 - 0) / (2 - 0) = 1.
    EXPECT_FLOAT_EQ(ramp.keys()[1].inTangent, 1);
    EXPECT_NEAR(ramp.Evaluate(1.5f), 1.5f, 1e-5f);
}

TEST(AnimCurve, FileForms) {
    struct Case {
        const char* json;
        float t, expected;
    } cases[] = {
        {"[[0, 0], [1, 10]]", 0.5f, 5},
        {"[[1, 10], [0, 0]]", 0.25f, 2.5f},
        {"[[0, 0, 0, 2], [1, 1, 0, 0]]", 0.5f, 0.75f},
        // The second key gets the smooth tangent of an end key (slope 1): 0.25 + 0.5 - 0.125.
        {R"([{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, {"time": 1, "value": 1}])", 0.5f, 0.625f},
        {R"({"keys": [[0, 0], [1, 1]], "tangents": "Flat"})", 0.25f, 0.15625f},
        {R"({"keys": [[0, 1], [1, 3]], "tangents": "Constant"})", 0.9f, 1},
        {R"({"keys": [[0, 0], [1, 1], [3, 0]], "tangents": "Linear"})", 2, 0.5f},
        {R"({"preset": "EaseInOut", "timeStart": 0, "valueStart": 0, "timeEnd": 2, "valueEnd": 1})", 1, 0.5f},
        {R"({"preset": "Linear", "timeEnd": 4, "valueEnd": 8})", 1, 2},
        {R"({"preset": "Constant", "value": 3})", 0.5f, 3},
    };
    // Unsorted pairs are put in time order, so the second case still gives 2.5. Linear tangents
    // from (1,1) to (3,0) give 0.5 at time 2, and a Linear preset without start fields begins at
    // (0,0), giving 8 / 4 = 2 at time 1.
    for (const Case& c : cases) EXPECT_NEAR(ReadCurve(c.json).Evaluate(c.t), c.expected, 1e-5f) << c.json;
}

TEST(AnimCurve, BadFileFormsNameTheProblem) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"3", "expected a curve"},
        {"[[0]]", "[time, value]"},
        {"[[0, \"a\"]]", "[time, value]"},
        {R"([{"time": 0}])", "missing 'value'"},
        {R"([{"time": 0, "value": 1, "inTangent": 0}])", "both 'inTangent' and 'outTangent'"},
        {R"([{"time": 0, "value": 1, "slope": 0}])", "unknown field 'slope'"},
        {R"({"preset": "Bouncy"})", "unknown curve preset 'Bouncy'"},
        {R"({"preset": "Linear", "value": 1})", "unknown field 'value'"},
        {R"({"keys": [[0, 0]], "tangents": "Wobbly"})", "unknown tangent mode"},
        {R"({"frames": []})", "unknown field 'frames'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        ReadCurve(c.json, &errors);
        // Must stop the test here, since errors[0] is read next. Only the first error is compared,
        // so the expected problem has to be the first one reported.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors[0].find("Prefab/Test.json: curve"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.json << " -> " << errors[0];
    }
}

TEST(AnimEase, EveryTypeStartsAtZeroAndEndsAtOne) {
    // The loop relies on the enum running without gaps from 0 to InOutBounce; a type numbered
    // after that would not be checked.
    for (int i = 0; i <= static_cast<int>(EaseType::InOutBounce); ++i) {
        auto e = static_cast<EaseType>(i);
        EXPECT_FLOAT_EQ(Ease::Evaluate(e, 0), 0) << i;
        EXPECT_NEAR(Ease::Evaluate(e, 1), 1, 1e-6f) << i;
        // Samples just inside the ends catch a formula that jumps to its end value. The tolerance
        // leaves room for steep curves: a quarter circle is still about 0.0014 away here.
        EXPECT_NEAR(Ease::Evaluate(e, 0.999999f), 1, 2e-3f) << i;
        EXPECT_NEAR(Ease::Evaluate(e, 1e-6f), 0, 2e-3f) << i;
    }
    EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Ease::Evaluate(EaseType::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(Ease::Evaluate(EaseType::OutBack, 0.7f), 1.0f); // overshoots before settling
}

} // namespace
