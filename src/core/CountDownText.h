#pragma once
#include <cstdint>
#include <string>

// The countdown text of the map's buttons and the event dialogs.
class CountDownText {
public:
    /// "hh:mm:ss": hours not wrapped at 24, all zeros at or below 0.
    static std::string Of(int64_t seconds);
};
