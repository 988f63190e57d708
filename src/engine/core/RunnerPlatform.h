#pragma once

namespace eng {

struct RunnerOptions;

// What the runner needs of a window back end; the render module provides one. Headless runs
// use it too (a software surface), so a screenshot works without a display.
class RunnerPlatform {
public:
    virtual ~RunnerPlatform() = default;
    /// Opens the window (or the headless surface); false when that is impossible.
    virtual bool Open(const RunnerOptions& options) = 0;
    /// Handles pending window events before a frame; false when the user closed the window.
    virtual bool PumpEvents() = 0;
    /// Shows the frame and waits for the display's pace (windowed); returns the real seconds since the last frame.
    virtual double EndFrame() = 0;
    virtual void Close() = 0;
};

}  // namespace eng
