#pragma once
#include "engine/core/Routine.h"

#include <functional>
#include <optional>
#include <string>

// Fetches one text by GET, outside the scheduler's keys (two fetches of one address are two requests).
class TextDownloader {
public:
    static constexpr int DefaultTimeout = 15;  ///< seconds
    using Callback = std::function<void(const std::optional<std::string>& text)>;

    /// Calls `callback` with the response text, or nullopt on an HTTP or network error or after
    /// `timeout` seconds (0: no limit).
    static void DownloadText(const std::string& url, Callback callback, int timeout = DefaultTimeout);

private:
    static eng::Routine Fetch(std::string url, Callback callback, int timeout);
};
