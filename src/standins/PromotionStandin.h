#pragma once

namespace standins {

// The maker's cross-promotion dialog library, "com.vyx.company.recommenddialog.RecommenDialog", on
// the Java bridge. It keeps the two show intervals and tells, once per launch, whether this launch
// came through its dialog ("promotion.enteredThroughDialog"); the flag is gone once asked.
//   void EnableLog(boolean enable); void Set103ProtocolFunID(String funId); void OnGameResume(); void HeartBeat()
//   boolean GetEnterGameByRecommenDialogFlagAndConsumeIt()
//   void SetRecommenDialogShowIntervalTime1(int minute); void SetRecommenDialogShowIntervalTime2(int minute)
class PromotionStandin {
public:
    static constexpr const char* kClass = "com.vyx.company.recommenddialog.RecommenDialog";
    /// The show intervals set so far, in minutes (0 until set).
    static int IntervalMinutes(int which);
    static void Reset();
};

}  // namespace standins
