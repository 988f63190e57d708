#pragma once
#include "engine/core/RunnerPlatform.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class GraphicsDevice;

// The runner's window back end on SDL2: a resizable portrait window (450 x 800) showing the
// 720 x 1280 frame letterboxed, paced by vsync (or a ~60 fps delay without it), with touches,
// mouse, back key and pause on focus loss. Nothing is drawn while the window is hidden, minimised
// or paused; on a display whose OpenGL is a software rasteriser SDL's software renderer draws. Headless it draws with the software renderer into a
// 720 x 1280 surface, and only when a screenshot asks for a frame.
class SdlPlatform : public RunnerPlatform {
public:
    bool Open(const RunnerOptions& options) override;
    bool PumpEvents() override;
    double EndFrame() override;
    void Close() override;
    ~SdlPlatform() override;

    static constexpr int kWindowWidth = 450, kWindowHeight = 800;

    /// Where typed text goes: the UI module installs these; while `active` answers true the window
    /// collects text input (the on-screen keyboard on a phone) and passes it on.
    struct TextInputHooks {
        std::function<bool()> active;
        std::function<void(const std::string& utf8)> text;
        std::function<void()> backspace;
        std::function<void()> submit;
    };
    static void SetTextInputHooks(TextInputHooks hooks);

private:
    void UpdateWindowSize();
    void UpdateTextInput();
    /// Draws only while someone can see the window: not while hidden or minimised, and while paused
    /// only to repaint what an expose lost.
    void UpdateDrawing();
    bool MakeRenderer();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<GraphicsDevice> device_;
    bool headless_ = false;
    bool vsync_ = false;
    bool textInput_ = false;
    bool hidden_ = false;       // hidden or minimised
    bool exposed_ = false;      // a repaint is owed while paused
    bool drawing_ = true;
    bool noGpu_ = false;        // no GPU device: the software renderer without an OpenGL look
    unsigned long long lastTicks_ = 0;
    unsigned long long openTicks_ = 0;
    long long presents_ = 0;
    std::string rendererName_;
};

}  // namespace eng
