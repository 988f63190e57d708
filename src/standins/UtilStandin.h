#pragma once
#include <string>

namespace standins {

// The maker's utility class, "com.vyx.util.Util", on the Java bridge. The feedback mail becomes a
// mailto: link (the suggestion text, then the info text, the additional info and the device
// line, as the body) handed to the device's open-URL call, which records it and opens the mail
// composer only in a window.
//   void sendEmailWithCustomCommonInfo(String address, String subject, String additionalInfo,
//                                      String suggestionText, String infoText)
class UtilStandin {
public:
    static constexpr const char* kClass = "com.vyx.util.Util";
    /// The mailto: link for a mail (every part percent-encoded).
    static std::string MailLink(const std::string& address, const std::string& subject, const std::string& body);
};

}  // namespace standins
