#include "standins/Standins.h"

#include "engine/runner/Runner.h"
#include "standins/AbTestStandin.h"
#include "standins/AdMediation.h"
#include "standins/BuyChannelStandin.h"
#include "standins/CashRewardStandin.h"
#include "standins/DaemonStandin.h"
#include "standins/InAppStore.h"
#include "standins/PromotionStandin.h"
#include "standins/RemoteConfigService.h"
#include "standins/StandinSettings.h"
#include "standins/StatisticsStandin.h"

namespace standins {
namespace {

// The handler keeps the raw `name` pointer, so pass a string literal. The name must also have a
// branch in StandinSettings::ApplyFlag, which throws for others.
void Flag(const char* name, const char* help) {
    eng::Runner::AddFlag(name, help, true, [name](const std::string& value) { StandinSettings::ApplyFlag(name, value); });
}

// The value itself does not matter; initialising it runs the registrations during static
// initialisation.
const bool gRegistered = [] {
    Flag("ads", "ad stand-in: ready (ads fill), never (loads never answer) or fail (loads fail)");
    Flag("purchase", "purchase stand-in: approve, decline, fail or late (paid, answered at the next start)");
    Flag("remote", "remote configuration value KEY=VALUE (several joined by commas)");
    Flag("campaign", "install campaign that the buy-channel SDK reports");
    Flag("user-type", "user type that the buy-channel SDK reports (-1: not classified)");
    Flag("cash-sdk", "cash-reward SDK: ready, off (not ready) or silent (never answers)");
    Flag("cash-event", "cash-reward event answer SEQ=ANSWER, e.g. 101=1,4,0.25 or 7=0,10010 (repeatable)");
    // Early, so the game's own start-up finds the stand-ins configured for this run.
    eng::Runner::AddStartup([] { Standins::Reset(); }, -1000);
    return true;
}();

}  // namespace

void Standins::Reset() {
    // Must come first: a service that copies its settings after its reset would otherwise get the
    // old ones.
    StandinSettings::Reload();
    StatisticsStandin::Reset();
    AbTestStandin::Reset();
    BuyChannelStandin::Reset();
    CashRewardStandin::Reset();
    PromotionStandin::Reset();
    DaemonStandin::Reset();
    AdMediation::Reset();
    InAppStore::Reset();
    RemoteConfigService::Reset();
}

}  // namespace standins
