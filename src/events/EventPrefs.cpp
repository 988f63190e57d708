/*
 * Passes the stored text to the shared parser, which names the key when it logs malformed text.
 */
#include "events/EventPrefs.h"

#include "events/EventTime.h"

int64_t EventPrefs::GetTime(std::string_view key) { return EventTime::ParseSeconds(Prefs::Instance().GetString(key, "0"), key); }
