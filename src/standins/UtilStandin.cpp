/*
 * Turns the bridge's feedback-mail call into one link and hands it to the URL opener. The handler
 * is registered during static initialisation, so no start-up call is needed. MailLink joins the
 * parts after Encode has escaped each one.
 */
#include "standins/UtilStandin.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/bridge/UrlOpener.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cctype>

namespace standins {
namespace {
using eng::JavaValue;
using T = JavaValue::Type;

// Works byte by byte, so a UTF-8 é becomes %C3%A9, a space %20 and a newline %0A. Escaping & and ?
// keeps typed text from starting another field of the link.
std::string Encode(const std::string& text, bool address) {
    std::string out;
    // The unsigned type matters: std::isalnum is undefined for negative values other than EOF, and
    // a sign-extended byte would print more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (address && c == '@')) out += char(c);
        else out += fmt::format("%{:02X}", unsigned(c));
    }
    return out;
}

const bool gRegistered = [] {
    eng::JavaBridge::Register(UtilStandin::kClass, "sendEmailWithCustomCommonInfo",
                              {{"address", T::String}, {"subject", T::String}, {"additionalInfo", T::String},
                               {"suggestionText", T::String}, {"infoText", T::String}},
                              T::Void, [](const std::vector<JavaValue>& a) {
                                  if (a[0].str().empty()) {
                                      eng::Log::Warn("mail: no address to send the feedback to");
                                      return JavaValue();
                                  }
                                  // The indices follow the parameter list above, not the order of
                                  // the body.
                                  const std::string body =
                                      a[3].str() + "\n\n" + a[4].str() + "\n" + a[2].str() + "\nDevice: desktop stand-in";
                                  eng::UrlOpener::Open(UtilStandin::MailLink(a[0].str(), a[1].str(), body));
                                  return JavaValue();
                              });
    return true;
}();

}  // namespace

std::string UtilStandin::MailLink(const std::string& address, const std::string& subject, const std::string& body) {
    return "mailto:" + Encode(address, true) + "?subject=" + Encode(subject, false) + "&body=" + Encode(body, false);
}

}  // namespace standins
