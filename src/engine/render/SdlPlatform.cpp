/*
 * Connects SDL to the engine: it opens a window with a renderer, turns SDL events into input,
 * pause and resize calls, and paces the frames. PumpEvents gathers window state into flags and
 * from them decides whether the device draws; EndFrame relies on that choice to present, to pick
 * its way of waiting and to report the elapsed seconds. Text typed by the player goes out through
 * hooks shared by the whole process. A headless run gets a software device and skips window,
 * events and waiting.
 */
#include "engine/render/SdlPlatform.h"

#include "engine/core/AppLifecycle.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/net/TimeSource.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/core/RunnerRegistry.h"
#include "engine/core/RunnerOptions.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace eng {
namespace {
// The constant exists for its initialiser's side effects, which install the platform and the flag
// that Open later looks up in the options.
const bool kRegistered = [] {
    RunnerRegistry::SetPlatform(std::make_unique<SdlPlatform>());
    RunnerRegistry::AddFlag("render-frames", "headless: draw every frame, not only for screenshots (profiling)", false);
    return true;
}();

std::map<SDL_FingerID, int>& Fingers() {
    static std::map<SDL_FingerID, int> ids;
    return ids;
}

// Mouse and fingers share the touch list: the mouse is finger 0, fingers count from 1.
int FingerId(SDL_FingerID f, bool add) {
    // A new finger gets one more than the highest id in use: with 1 and 3 held the next is 4, and
    // once all are lifted numbering restarts at 1. Without `add` an unknown finger yields -1, so a
    // motion or release with no recorded press can be dropped.
    auto& ids = Fingers();
    if (auto it = ids.find(f); it != ids.end()) return it->second;
    if (!add) return -1;
    int next = 1;
    for (auto& [k, v] : ids) next = std::max(next, v + 1);
    ids[f] = next;
    return next;
}

// Built on first use, so hooks can be installed before a platform object exists.
SdlPlatform::TextInputHooks& Hooks() {
    static SdlPlatform::TextInputHooks hooks;
    return hooks;
}

// True when the renderer is OpenGL drawn by a CPU rasteriser (Mesa's llvmpipe or softpipe): there
// SDL's software renderer costs about half as much for the same frames.
bool SoftwareOpenGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    // Fetched at run time, so nothing here links to OpenGL directly; a missing function or a null
    // answer counts as not software.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string n(reinterpret_cast<const char*>(name));
    Log::Info("OpenGL renderer: {}", n);
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software Rasterizer") != std::string::npos;
}

// True when the system shows no GPU device (Linux: no DRM node, no NVIDIA device). OpenGL there is a
// CPU rasteriser, which the game leaves for the software renderer anyway; loading it only to see
// that costs about 55 MB resident (the driver and its compiler).
bool NoGpuDevice() {
#ifdef __linux__
    // With an error code, a missing /dev/dri gives an empty loop instead of an exception, and the
    // answer is then true.
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec)) return false;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("render", 0) == 0) return false;
    }
    return true;
#else
    // Elsewhere a GPU is assumed, and SoftwareOpenGl judges the renderer once it is made.
    return false;
#endif
}

std::string LanguageFromSystem() {
    std::string lang = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // Only the first preference counts: French followed by German still gives "en". The
        // language is copied before the list is freed.
        if (locales[0].language) {
            std::string l = locales[0].language;
            if (l == "ar" || l == "de" || l == "pt") lang = l;
        }
        SDL_free(locales);
    }
    return lang;
}
}  // namespace

SdlPlatform::~SdlPlatform() { Close(); }

void SdlPlatform::SetTextInputHooks(TextInputHooks hooks) { Hooks() = std::move(hooks); }

void SdlPlatform::UpdateTextInput() {
    // An unset `active` hook counts as false. SDL is called only when the answer changes, not on
    // every pump.
    bool want = Hooks().active && Hooks().active();
    if (want == textInput_) return;
    textInput_ = want;
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void SdlPlatform::UpdateWindowSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Screen::SetWindowSize({float(w), float(h)});
}

bool SdlPlatform::Open(const RunnerOptions& options) {
    headless_ = options.headless;
    if (headless_) {
        // The last argument 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // `options` is const here, so the detected language is written to the registry's copy; a
    // language given by the caller wins.
    if (options.systemLanguage.empty()) RunnerRegistry::mutableOptions().systemLanguage = LanguageFromSystem();

    if (headless_) {
        device_ = GraphicsDevice::CreateSoftware(int(Screen::kReferenceWidth), int(Screen::kReferenceHeight));
        if (!device_) return false;
        device_->SetAutoRender(options.extra.count("render-frames") > 0);
        // A window of the reference size makes the scale 1, so window and reference pixels match
        // apart from the flipped y.
        Screen::SetWindowSize(Screen::referenceSize());
        return true;
    }

    // With SDL's synthetic events left on, one press could arrive twice, as the mouse and as a
    // finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as a key event, which PumpEvents passes on as back.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // SDL reads this when a texture is created, so it has to be set before the device makes any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Choosing for itself, the game leaves a CPU-rasterised OpenGL for the software renderer, so the
    // look at it needs none of the rasteriser's threads (a GPU's driver ignores the setting). Set
    // before the video starts: the OpenGL library is loaded with the window.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) setenv("LP_NUM_THREADS", "0", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("SDL video cannot start: {}", SDL_GetError());
        return false;
    }
    // Made for OpenGL at once: SDL would make the window again for its OpenGL renderer.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A driver chosen through the hint skips the probe. "opengles2" still gets an OpenGL window,
    // "software" does not.
    noGpu_ = !driver && NoGpuDevice();
    const bool gl = !noGpu_ && (!driver || std::string(driver).rfind("opengl", 0) == 0);
    window_ = SDL_CreateWindow("Bubbles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth, kWindowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gl ? SDL_WINDOW_OPENGL : 0));
    if (!window_) {
        Log::Error("cannot open the window: {}", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    // The device is built on the renderer, so this comes first.
    if (!MakeRenderer()) return false;
    device_ = std::make_unique<GraphicsDevice>(renderer_);
    UpdateWindowSize();
    SDL_StopTextInput();  // on until a text field asks for it
    lastTicks_ = openTicks_ = SDL_GetPerformanceCounter();
    // The values are read when the dump is made; the device checks cover a dump taken after Close
    // has reset it.
    RunnerRegistry::AddDumpKey("window", [this] {
        const double s = double(SDL_GetPerformanceCounter() - openTicks_) / double(SDL_GetPerformanceFrequency());
        return nlohmann::json{{"renderer", rendererName_}, {"presents", presents_}, {"seconds", s},
                              {"drawn", device_ ? device_->stats().framesDrawn : 0},
                              {"drawnInPart", device_ ? device_->stats().framesDrawnInPart : 0},
                              {"textures", device_ ? device_->textureCount() : 0},
                              {"textureMiB", device_ ? double(device_->textureBytes()) / (1 << 20) : 0.0}};
    });
    return true;
}

// Tries the preferred renderer first, then any with vsync, then software, and fails only when all
// of them do.
bool SdlPlatform::MakeRenderer() {
    if (noGpu_) {
        // The frame goes to the window as it is (shared memory on X11), not as an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    // An explicit driver hint is respected even if its OpenGL runs on the CPU.
    if (renderer_ && !noGpu_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && SoftwareOpenGl(renderer_)) {
        // A window holds one renderer at a time, so the old one must go before its replacement is
        // made.
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::Error("cannot make a renderer: {}", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The creation flag is only a request, so vsync is taken from what the renderer reports.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    rendererName_ = info.name ? info.name : "?";
    Log::Info("window renderer {} ({})", rendererName_, vsync_ ? "vsync" : "timed");
    return true;
}

void SdlPlatform::UpdateDrawing() {
    if (!device_) return;
    // While paused, an expose turns drawing on until EndFrame presents and clears `exposed_`; the
    // next call turns it off again.
    const bool draw = !hidden_ && (!AppLifecycle::paused() || exposed_);
    if (draw && !drawing_) device_->Invalidate();  // what was shown before may be gone
    drawing_ = draw;
    device_->SetAutoRender(draw);
}

bool SdlPlatform::PumpEvents() {
    if (headless_) return true;
    // Runs before the queue is read, so the keys of this batch are judged by the current text
    // state.
    UpdateTextInput();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // Quitting is the only way this returns false; events still queued are left unread.
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateWindowSize();
                        if (device_) device_->Invalidate();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        if (device_) device_->Invalidate();
                        exposed_ = true;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                        hidden_ = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        hidden_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Losing focus and minimising can both be reported for one action; the
                        // check keeps the second from pausing again.
                        if (!AppLifecycle::paused()) AppLifecycle::Pause(TimeSource::NowMs());
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        hidden_ = true;
                        if (!AppLifecycle::paused()) AppLifecycle::Pause(TimeSource::NowMs());
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (AppLifecycle::paused()) AppLifecycle::Resume();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        // Undoes the mark set by minimising, without which drawing would stay off.
                        hidden_ = false;
                        if (AppLifecycle::paused()) AppLifecycle::Resume();
                        break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (!AppLifecycle::paused()) AppLifecycle::Pause(TimeSource::NowMs());
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (AppLifecycle::paused()) AppLifecycle::Resume();
                break;
            case SDL_KEYDOWN:
                // Key repeat is ignored for back and submit, so holding the key acts once, but is
                // let through for backspace, so holding it keeps deleting.
                if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                    Input::FeedBack();
                else if (textInput_ && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE && Hooks().backspace)
                    Hooks().backspace();
                else if (textInput_ && !e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
                         Hooks().submit)
                    Hooks().submit();
                break;
            case SDL_TEXTINPUT:
                if (textInput_ && Hooks().text) Hooks().text(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::FeedDown(0, Screen::WindowToReference({float(e.button.x), float(e.button.y)}));
                break;
            case SDL_MOUSEMOTION:
                // Moves count only with the left button held; plain hovering never reaches the
                // input.
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    Input::FeedMove(0, Screen::WindowToReference({float(e.motion.x), float(e.motion.y)}));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::FeedUp(0, Screen::WindowToReference({float(e.button.x), float(e.button.y)}));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window: (0.5, 0.5) in 450 x 800
                // becomes (225, 400), then (360, 640) in reference pixels.
                Vec2 win = Screen::windowSize();
                Vec2 p = Screen::WindowToReference({e.tfinger.x * win.x, e.tfinger.y * win.y});
                int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERDOWN) Input::FeedDown(id, p);
                else if (e.type == SDL_FINGERMOTION) Input::FeedMove(id, p);
                else {
                    Input::FeedUp(id, p);
                    // Erased after the release is fed, which still needs the id; the next press is
                    // numbered afresh.
                    Fingers().erase(e.tfinger.fingerId);
                }
                break;
            }
            default: break;
        }
    }
    // Done after the queue is drained, so a hide and show in one batch count by their final state.
    UpdateDrawing();
    return true;
}

double SdlPlatform::EndFrame() {
    // A fixed step with no waiting lets headless runs go as fast as they can while game time stays
    // even.
    if (headless_) return 1.0 / 60.0;
    if (device_ && device_->drewLastFrame()) {
        SDL_RenderPresent(renderer_);
        presents_++;
        // The owed repaint is now on screen, so a paused window can go quiet again.
        exposed_ = false;
    }
    // Without vsync, or on a frame that was not drawn, wait out the rest of a 60 Hz frame: an idle
    // game must not spin a core. Not drawing, the wait ends early for an event.
    const double freq = double(SDL_GetPerformanceFrequency());
    const double target = 1.0 / 60.0;
    double elapsed = double(SDL_GetPerformanceCounter() - lastTicks_) / freq;
    // The 1 ms margin skips waits too short to matter. With 5 ms used, about 11.67 ms remain and
    // the wait is cut to 11, ending slightly early rather than late.
    if (elapsed < target - 0.001) {
        const int ms = int((target - elapsed) * 1000.0);
        // The null event pointer leaves the waking event in the queue for the next PumpEvents.
        if (drawing_) SDL_Delay(Uint32(ms));
        else SDL_WaitEventTimeout(nullptr, ms);
    }
    // The clock is read again so the returned time includes the wait, and the same reading starts
    // the next frame, so no time is lost between frames.
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = double(now - lastTicks_) / freq;
    lastTicks_ = now;
    return dt;
}

// Goes from dependent to owner: device, renderer, window, then SDL's video. Clearing the pointers
// makes a second call do nothing, as when the destructor follows an explicit Close; headless, both
// are null and only the device is released.
void SdlPlatform::Close() {
    device_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (renderer_ || window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    renderer_ = nullptr;
    window_ = nullptr;
}

}  // namespace eng
