#pragma once

namespace standins {

// The stand-ins for the outside services as a whole. Each one reads its settings on first use;
// the runner resets them all once its flags are parsed and the user data folder is known.
// The runner flags (--ads, --purchase, --remote, --campaign, --user-type, --cash-sdk) are added here.
class Standins {
public:
    /// Reads the settings file and the flags again and puts every stand-in back to its state at start.
    static void Reset();
};

}  // namespace standins
