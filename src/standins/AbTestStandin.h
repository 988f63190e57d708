#pragma once

namespace standins {

// The maker's A/B-test SDK, "com.vyx.companysdk.abtest.VyxABTestManager", on the Java bridge.
// A fetch is answered after "abtest.answerSeconds" with the text "abtest.answer" ("1" is success)
// as a message to the object and method named in the call; with a success the configured
// "abtest.values" become what containsKey and getStringCfgValue see, at the moment of the answer.
// A fetch before init answers "0".
//   void init(int cid, int cid2)
//   void fectch(String object, String method, int[] sids, int userType, String channel)
//   boolean containsKey(String name)
//   String getStringCfgValue(String name)   (null for a key the last answer lacks)
//   void enableLog(boolean enable)
class AbTestStandin {
public:
    static constexpr const char* kClass = "com.vyx.companysdk.abtest.VyxABTestManager";
    static void Reset();
};

}  // namespace standins
