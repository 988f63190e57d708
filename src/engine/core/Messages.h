#pragma once
#include <string>

namespace eng {

// Delivery of a message with one string to a named object's method, as the platform side sends
// answers: queued now, delivered at the start of a later frame on the main thread.
class Messages {
public:
    /// Safe from any thread. A missing object or method is logged at delivery.
    static void Send(const std::string& objectName, const std::string& method, const std::string& arg);
    /// Delivers at once on the main thread; false when nothing took it.
    static bool Deliver(const std::string& objectName, const std::string& method, const std::string& arg);
};

}  // namespace eng
