// Runner additions for the power shots: "booster TYPE COUNT" sets the launcher's stock of a booster
// (stored as the game stores it), and "power TYPE" loads a power bubble in front of the launcher's
// queue, as a skill reward or a booster click would, so a script can fire any power.
#include "engine/runner/Runner.h"
#include "engine/core/ScriptError.h"
#include "play/Bubble.h"
#include "play/Emitter.h"
#include "play/GameView.h"

#include <charconv>
#include <string>

namespace {
using Power = Bubble::SuperPower;

// Both commands get their launcher here. It throws instead of returning null, so the callers use
// the result unchecked and the script gets an error naming the command that failed.
Emitter* CurrentEmitter(const char* command) {
    GameView* view = GameView::Current();
    Emitter* emitter = view ? view->emitter() : nullptr;
    if (!emitter) throw eng::ScriptError(std::string(command) + ": no launcher (open a level first)");
    return emitter;
}

// The count is parsed before the launcher is looked up, so a malformed number is reported even
// when no level is open. The type is tested last, and an unknown one changes no stock.
long long BoosterCommand(const eng::Runner::Command& c) {
    if (c.args.size() != 2) throw eng::ScriptError("usage: booster bomb|beam|dart|potion COUNT");
    const std::string& type = c.args[0];
    const std::string& text = c.args[1];
    int count = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Parsing stops at the first character that is not part of a number, so the end check rejects
    // "3x". An empty text or a value too large for int sets the error code, and "-1" parses but
    // fails the range test.
    if (ec != std::errc() || end != text.data() + text.size() || count < 0)
        throw eng::ScriptError("COUNT must be a whole number >= 0, not \"" + text + "\"");
    Emitter* emitter = CurrentEmitter("booster");
    if (type == "bomb")
        emitter->SetBombCount(count);
    else if (type == "beam")
        emitter->SetBeamCount(count);
    else if (type == "dart")
        emitter->SetShurikenCount(count);
    else if (type == "potion")
        emitter->SetPotionCount(count);
    else
        throw eng::ScriptError("TYPE must be bomb, beam, dart or potion, not \"" + type + "\"");
    return 1;
}

// The name is mapped to a power before any launcher state is read, so an unknown name leaves the
// queue alone.
long long PowerCommand(const eng::Runner::Command& c) {
    if (c.args.size() != 1) throw eng::ScriptError("usage: power bomb|beam|blackhole|lightning|dart");
    const std::string& type = c.args[0];
    Power power = Power::None;
    if (type == "bomb")
        power = Power::Bomb;
    else if (type == "beam")
        power = Power::Beam;
    else if (type == "blackhole")
        power = Power::BlackHole;
    else if (type == "lightning")
        power = Power::Lightning;
    else if (type == "dart")
        power = Power::Dart;
    else
        throw eng::ScriptError("TYPE must be bomb, beam, blackhole, lightning or dart, not \"" + type + "\"");
    Emitter* emitter = CurrentEmitter("power");
    // A power is loaded only while the player could aim: control is given, no animation plays and
    // no shot is flying. Otherwise the script stops with an error instead of changing the queue in
    // mid-turn.
    if (!emitter->isControlGained() || emitter->isPlayAnim || emitter->shotInFlight())
        throw eng::ScriptError("power: the launcher is not taking aim now (wait for the turn)");
    emitter->CreateSpecialBubble(power);
    // The aiming line takes the power's number as its colour, so it matches the bubble just
    // loaded.
    emitter->SetLineColor(int(power));
    return 1;
}

// Initialising this constant registers both commands at program start. Nothing reads its value,
// hence the attribute.
[[maybe_unused]] const bool kRegistered = [] {
    eng::Runner::AddCommand("booster", "booster bomb|beam|dart|potion COUNT", BoosterCommand);
    eng::Runner::AddCommand("power", "power bomb|beam|blackhole|lightning|dart", PowerCommand);
    return true;
}();

}  // namespace
