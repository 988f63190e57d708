/*
 * Checks how text is split into runs of one direction, how a paragraph finds its base direction
 * and how UTF-8 is decoded and encoded. A table drives the run test; the others call the static
 * functions directly.
 */
#include "engine/render/BidiText.h"

#include <gtest/gtest.h>

using namespace eng;
using Run = BidiText::Run;

namespace {
struct BidiCase {
    const char* what;
    std::string text;
    std::vector<Run> runs;  // visual order, left to right
};

std::string Describe(const std::vector<Run>& runs) {
    std::string s;
    // The level is left out, so a case that fails only on its level prints runs that look right.
    for (auto& r : runs) s += "[" + r.text + (r.rtl ? " rtl" : " ltr") + (r.arabic ? " arabic" : "") + "]";
    return s;
}

TEST(BidiText, SplitsLinesIntoRunsOfOneDirectionInVisualOrder) {
    // Even levels run left to right, odd ones right to left. A number after Arabic gets level 2
    // even in a Latin paragraph, so it lands left of the level 1 word.
    const BidiCase cases[] = {
        {"pure Latin", "Level complete!", {{"Level complete!", false, false, 0}}},
        {"pure Arabic", "مرحبا بالعالم", {{"مرحبا بالعالم", true, true, 1}}},
        {"Arabic with digits: the number sits left of the words", "المستوى 12", {{"12", false, false, 2}, {"المستوى ", true, true, 1}}},
        {"Arabic with a Latin word", "مرحبا Bob!", {{"!", true, false, 1}, {"Bob", false, false, 2}, {"مرحبا ", true, true, 1}}},
        {"Latin with an Arabic word and a number", "Level مرحبا 5",
         {{"Level ", false, false, 0}, {"5", false, false, 2}, {"مرحبا ", true, true, 1}}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        auto runs = BidiText::VisualRuns(c.text);
        EXPECT_EQ(runs, c.runs) << c.what << ": got " << Describe(runs);
    }
}

TEST(BidiText, ParagraphDirectionComesFromTheFirstStrongCharacter) {
    EXPECT_FALSE(BidiText::IsRtl("12 Level"));
    EXPECT_TRUE(BidiText::IsRtl("12 المستوى"));
    EXPECT_FALSE(BidiText::IsRtl("123"));
    // Forced directions override it.
    auto runs = BidiText::VisualRuns("abc", BidiText::Base::RightToLeft);
    ASSERT_EQ(runs.size(), 1u);
    // Latin inside a level 1 paragraph rises to the next even level, 2.
    EXPECT_EQ(runs[0].level, 2);
}

TEST(BidiText, DecodesBrokenUtf8WithReplacementCharacters) {
    // The literal is split because b is a hex digit and would otherwise join the escape before it.
    EXPECT_EQ(BidiText::Decode("a\xff" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    EXPECT_EQ(BidiText::Decode("\xd8"), (std::u32string{0xFFFD}));
    EXPECT_EQ(BidiText::Encode(BidiText::Decode("é مرحبا €")), "é مرحبا €");
}
}  // namespace
