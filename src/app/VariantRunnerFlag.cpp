// The runner flag of the build's holiday variant: --variant halloween|christmas (off by default).
#include "core/GameConfig.h"
#include "engine/runner/Runner.h"

#include <stdexcept>
#include <string>

namespace {
[[maybe_unused]] const bool kVariantFlag = [] {
    eng::Runner::AddFlag("variant", "holiday build variant: halloween or christmas (default: none)", true, [](const std::string& value) {
        if (value != "halloween" && value != "christmas") throw std::invalid_argument("--variant takes halloween or christmas, not \"" + value + "\"");
        GameConfig::Halloween_Version = value == "halloween";
        GameConfig::Christmas_Version = value == "christmas";
    });
    return true;
}();
}  // namespace
