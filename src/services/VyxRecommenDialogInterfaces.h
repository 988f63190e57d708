#pragma once
#include <string>

// Static bridge to the maker's cross-promotion dialog Java class.
class VyxRecommenDialogInterfaces {
public:
    static constexpr const char* kClass = "com.vyx.company.recommenddialog.RecommenDialog";
    static void EnableLog(bool enableLog);
    static void Set103ProtocolFunID(const std::string& funID);
    static void OnGameResume();
    /// Whether this launch came through the promotion dialog; the Java side forgets it once asked.
    static bool GetEnterGameByRecommenDialogFlagAndConsumeIt();
    static void HeartBeat();
    /// The first and second show intervals of the dialog, in minutes.
    static void SetRecommenDialogShowIntervalTime1(int minute);
    static void SetRecommenDialogShowIntervalTime2(int minute);
};
