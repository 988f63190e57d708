#include "FuzzSupport.h"
#include "ui/Message.h"

#include <nlohmann/json.hpp>

// The platform's message text. A message that reads round-trips through its JSON form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto m = Message::Obtain(fuzz::Text(data, size));
    if (!m) return 0;
    const nlohmann::json back = {{"what", m->what}, {"arg1", m->arg1}, {"arg2", m->arg2}, {"extra", m->extra}};
    auto again = Message::Obtain(back.dump());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->what == m->what && again->arg1 == m->arg1 && again->arg2 == m->arg2 && again->extra == m->extra);
    return 0;
}
