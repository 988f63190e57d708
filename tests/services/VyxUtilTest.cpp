/*
 * Sends two five-text e-mail requests through VyxUtil, then reads the recorded Java calls back and
 * checks that each text arrived under its own argument name.
 */
#include "ServicesFixture.h"
#include "services/VyxUtil.h"

namespace {
using services_test::ServicesFixture;

class VyxUtilTest : public ServicesFixture {};

TEST_F(VyxUtilTest, TheFiveTextsReachTheJavaClassInOrder) {
    VyxUtil::sendEmailWithCustomCommonInfo("help@example.org", "Feedback", "Level 12", "Tell us more", "Device info");
    VyxUtil::sendEmailWithCustomCommonInfo("help@example.org", "Second", "Level 13", "Again", "More");  // the kept handle serves again
    const auto calls = Calls(VyxUtil::kClass, "sendEmailWithCustomCommonInfo");
    // ASSERT rather than EXPECT, because the lines below index calls[0] and calls[1] and must not
    // run on a shorter list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (nlohmann::json{{"address", "help@example.org"},
                                        {"subject", "Feedback"},
                                        {"additionalInfo", "Level 12"},
                                        {"suggestionText", "Tell us more"},
                                        {"infoText", "Device info"}}));
    EXPECT_EQ(calls[1]["subject"], "Second");
}

}  // namespace
