#pragma once
#include <cstdint>

// The repeating promotions of "Data_Activity": which row is running, and how long it still runs.
// A row's cycles count from its start day, whose epoch seconds are written once per row.
class ActivityHelper {
public:
    /// The id of the running promotion, -1 when none (none at all before map position 30 is unlocked).
    static int CheckActivity();
    /// Seconds left of the row's current running period; -1 while it rests, before its start, or
    /// for an id the table lacks.
    static int64_t CheckRemainTime(int id);

private:
    static int GetNewActivity();
};
