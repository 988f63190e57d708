#pragma once
#include <cstdint>

struct Mix_Chunk;

namespace eng {

// The mixer device and its channels. Opened on first use; when no device can be opened the
// silent driver stands in, and when even that fails sounds are only timed (clips still load,
// sources still report what plays on the game clock).
class Audio {
public:
    /// A sound started on a mixer channel; stale once the channel was reused or the device closed.
    struct Voice {
        int channel = -1;
        uint64_t token = 0;
        explicit operator bool() const { return channel >= 0; }
    };

    /// Opens the device once (44.1 kHz stereo); true while a mixer device (real or silent) is up.
    static bool Open();
    static bool isOpen();
    /// Halts every channel and closes the device; clips loaded before are for the old device
    /// (clear the resource cache after closing, tests only).
    static void Close();
    /// false: never open a device, only time sounds (tests; a device that crashes the process).
    static void SetDeviceEnabled(bool on);
    /// Use the silent driver instead of a sound card (the headless runner).
    static void PreferSilentDriver();

    /// Starts a chunk on a free channel (the channel set grows when all are busy) at gain 0..1.
    static Voice Start(Mix_Chunk* chunk, bool loop, float gain);
    /// Stops the voice if its channel still plays it.
    static void Stop(const Voice& voice);
    static void SetGain(const Voice& voice, float gain);
    /// The gain the channel mixes the voice at (0..1), or -1 when the voice is stale.
    static float Gain(const Voice& voice);

    /// Output format of the open device (0 when closed).
    static int frequency();
    static int channels();
    static int bytesPerSample();
};

}  // namespace eng
