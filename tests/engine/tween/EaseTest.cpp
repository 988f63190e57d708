/*
 * Checks the easing curves by their values and the reading of curve names. The tests first hold
 * every kind to the common rules at both ends, then compare single points with hand-computed
 * results, and finally check that Parse and the constructor turn names into the same kinds. They
 * differ on unknown names: Parse answers with nullopt, while the constructor warns and becomes
 * Linear.
 */
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace eng;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative char values.
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneWithoutJumpsAtTheEnds) {
    for (int k = 0; k < Ease::KindCount; k++) {
        Ease e{Ease::Kind(k)};
        SCOPED_TRACE(std::string(e.name()));
        EXPECT_NEAR(e(0), 0, 1e-6);
        EXPECT_NEAR(e(1), 1, 1e-6);
        // A point just inside each end catches a curve that is right at 0 and 1 but jumps next to
        // them. The tolerance has to allow for steep ends: a quarter circle already rises by about
        // 0.045 within the first thousandth.
        EXPECT_NEAR(e(1e-3f), 0, 0.05);
        EXPECT_NEAR(e(1 - 1e-3f), 1, 0.05);
        EXPECT_EQ(e(-0.5f), e(0)) << "clamped below";
        EXPECT_EQ(e(2.0f), e(1)) << "clamped above";
    }
}

TEST(EaseTest, CurvesHaveTheirShapes) {
    struct Case { Ease::Kind kind; float t; float expected; };
    // The in-out quadratic is 2t² in its first half, so 0.25 gives 0.125, and its mirror image in
    // the second, so 0.75 gives 1 - 0.125 = 0.875. Likewise OutCubic at 0.5 is 1 - 0.5³ = 0.875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 0.5f, std::sin(std::numbers::pi_v<float> / 4)},
        {Ease::InSine, 0.5f, 1 - std::cos(std::numbers::pi_v<float> / 4)},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // the first arc lands on the end
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(Ease::Name(c.kind)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Ease(c.kind)(c.t), c.expected, 1e-5);
    }
    for (Ease::Kind k : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint, Ease::InOutSine,
                         Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
        SCOPED_TRACE(std::string(Ease::Name(k)));
        EXPECT_NEAR(Ease(k)(0.5f), 0.5f, 1e-5) << "in-out curves are half way at half time";
        EXPECT_NEAR(Ease(k)(0.3f), 1 - Ease(k)(0.7f), 1e-5) << "and point-symmetric about it";
    }
    EXPECT_LT(Ease(Ease::InBack)(0.3f), 0) << "back pulls away first";
    EXPECT_GT(Ease(Ease::OutBack)(0.7f), 1) << "and overshoots at the end";
    EXPECT_GT(Ease(Ease::OutElastic)(0.2f), 1);
    EXPECT_GT(Ease(Ease::Spring)(0.35f), 1);
    // The bounce may touch the end value but not pass it, unlike the back, elastic and spring
    // curves above.
    for (float t = 0; t <= 1; t += 0.01f) {
        EXPECT_GE(Ease(Ease::OutBounce)(t), -1e-6) << t;
        EXPECT_LE(Ease(Ease::OutBounce)(t), 1 + 1e-6) << t;
    }
}

TEST(EaseTest, NamesAreReadInEveryUsualForm) {
    struct Case { const char* name; Ease::Kind kind; };
    // Letter case, separators and the "ease" prefix make no difference, and long forms such as
    // "quadratic" and "sinusoidal" are accepted too.
    const Case cases[] = {
        {"linear", Ease::Linear},         {"LINEAR", Ease::Linear},
        {"easeOutQuad", Ease::OutQuad},   {"easeoutquad", Ease::OutQuad},
        {"EaseOutQuad", Ease::OutQuad},   {"out-quad", Ease::OutQuad},
        {"ease_out_quad", Ease::OutQuad}, {"ease-out quadratic", Ease::OutQuad},
        {"easeInOutQuad", Ease::InOutQuad}, {"inQuad", Ease::InQuad},
        {"easeInOutSine", Ease::InOutSine}, {"ease-in sinusoidal", Ease::InSine},
        {"easeOutBack", Ease::OutBack},   {"easeInElastic", Ease::InElastic},
        {"easeOutBounce", Ease::OutBounce}, {"easeInOutExpo", Ease::InOutExpo},
        {"easeInCirc", Ease::InCirc},     {"spring", Ease::Spring},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ease::Parse(c.name), c.kind);
        EXPECT_EQ(Ease(c.name).kind(), c.kind);
    }
    // Each kind's own name must lead back to it, so a new kind needs a name that Parse can read.
    for (int k = 0; k < Ease::KindCount; k++) {
        auto name = Ease::Name(Ease::Kind(k));
        EXPECT_EQ(Ease::Parse(name), Ease::Kind(k)) << name;
        EXPECT_EQ(Ease::Parse(Lower(name)), Ease::Kind(k)) << name;
    }
}

TEST(EaseTest, UnknownNameWarnsOnceAndFallsBackToLinear) {
    Log::SetConsole(false);
    Log::ResetCounts();
    EXPECT_EQ(Ease::Parse("easeOutWobble"), std::nullopt);
    EXPECT_EQ(Ease::Parse("punch"), std::nullopt);
    Ease e("easeOutWobble");
    EXPECT_EQ(e.kind(), Ease::Linear);
    // Two failed Parse calls came before the constructor, so a count of one shows that Parse
    // itself stays silent.
    EXPECT_EQ(Log::WarningCount(), 1);
    EXPECT_TRUE(Log::Contains("easeOutWobble"));
    EXPECT_EQ(Ease("").kind(), Ease::Linear);
    EXPECT_EQ(Log::WarningCount(), 1) << "an empty name is the default, not a mistake";
}

}  // namespace
