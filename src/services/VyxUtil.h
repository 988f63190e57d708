#pragma once
#include <string>

// Static bridge to the maker's Java utility class. Unlike the other bridges it makes its handle on
// the Java class once, at the first call, and keeps it.
class VyxUtil {
public:
    static constexpr const char* kClass = "com.vyx.util.Util";

    /// Opens the feedback mail composer (the settings dialog's "Email").
    static void sendEmailWithCustomCommonInfo(const std::string& address, const std::string& subject, const std::string& additionalInfo,
                                              const std::string& suggestionText, const std::string& infoText);

private:
    struct ClassHandle {
        std::string javaClass;
    };
    static const ClassHandle& Handle();
};
