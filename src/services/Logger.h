#pragma once
#include <string>

// Tagged lines in the platform debug log.
class Logger {
public:
    /// Writes "[tag]: msg"; never fails.
    static void Print(const std::string& tag, const std::string& msg);
};
