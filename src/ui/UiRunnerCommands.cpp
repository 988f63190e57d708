// The runner's `dialog` command and its `ui` dump key: what the top layer (and any dialog outside
// the stack) shows, and opening a layer or dialog with a message.
#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "engine/runner/Runner.h"
#include "engine/core/ScriptError.h"
#include "engine/ui/Button.h"
#include "ui/DialogRegistry.h"
#include "ui/LayerMain.h"
#include "ui/LayerManager.h"
#include "ui/Message.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

// Active texts (path -> text) and active buttons (path, interactable) under `root`, paths relative to it.
nlohmann::json Content(eng::GameObject* root) {
    // Texts are keyed by path, so of two same-named siblings the later text replaces the earlier;
    // the button array keeps both entries.
    nlohmann::json texts = nlohmann::json::object();
    nlohmann::json buttons = nlohmann::json::array();
    // A lambda cannot name itself, so it is handed to itself as the first argument in order to
    // recurse.
    auto walk = [&](auto& self, eng::GameObject* g, const std::string& path) -> void {
        // Returning here drops the whole subtree, not just this object.
        if (!g->activeInHierarchy() || g->pendingDestroy()) return;
        for (auto* t : g->GetComponents<eng::Text>())
            if (t->enabled()) texts[path.empty() ? "." : path] = t->text;
        for (auto* b : g->GetComponents<eng::Button>())
            if (b->enabled()) buttons.push_back({{"path", path.empty() ? "." : path}, {"interactable", b->IsInteractable()}});
        // The root's path is empty and is written as "."; its child Panel becomes "Panel", and a
        // button below that "Panel/btn_ok".
        for (auto& c : g->children()) self(self, c.get(), path.empty() ? c->name : path + "/" + c->name);
    };
    walk(walk, root, "");
    return {{"texts", texts}, {"buttons", buttons}};
}

// "top" stays null without a manager or a current layer, while "outside" is an array even when
// empty, so a reader finds both keys either way.
nlohmann::json UiJson() {
    nlohmann::json out = {{"top", nullptr}, {"outside", nlohmann::json::array()}};
    if (LayerManager* m = LayerManager::sInstance)
        if (LayerMain* top = m->GetCurrentLayer()) {
            nlohmann::json layer = Content(top->gameObject());
            layer["name"] = top->gameObject()->name;
            out["top"] = layer;
        }
    for (auto& [name, g] : DialogRegistry::ShownOutsideStack()) {
        nlohmann::json dialog = Content(g);
        dialog["name"] = name;
        out["outside"].push_back(dialog);
    }
    return out;
}

// Checks the whole message before opening anything, so a refused command leaves the screen as it
// was. Each failure is thrown as a ScriptError; success returns 1.
long long DialogCommand(const eng::Runner::Command& c) {
    if (c.args.empty()) throw eng::ScriptError("usage: dialog NAME [MSGJSON]");
    const std::string& name = c.args[0];
    LayerManager* manager = LayerManager::sInstance;
    if (!manager) throw eng::ScriptError("dialog " + name + ": the game scene is not up yet");
    std::optional<Message> msg;
    if (c.args.size() > 1) {
        std::string text;
        // The message arrives split into arguments and is joined again with single spaces:
        // {"what": and 1} become {"what": 1}.
        for (size_t i = 1; i < c.args.size(); i++) text += (i > 1 ? " " : "") + c.args[i];
        // With exceptions turned off, bad JSON comes back as a discarded value and can be reported
        // as a script error.
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) throw eng::ScriptError("dialog " + name + ": the message is no JSON object");
        // A missing key passes; 1.5 or "1" is refused.
        for (const char* key : {"what", "arg1", "arg2"})
            if (parsed.contains(key) && !parsed[key].is_number_integer())
                throw eng::ScriptError(std::string("dialog ") + name + ": \"" + key + "\" must be a whole number");
        if (parsed.contains("extra") && !parsed["extra"].is_string())
            throw eng::ScriptError("dialog " + name + ": \"extra\" must be a text");
        msg = Message::Obtain(text);
    }
    // A scene layer comes before a dialog class of the same name.
    if (manager->GetLayer(name)) {
        manager->PushLayer(name, true, msg);
        return 1;
    }
    if (const DialogRegistry::ShowFn* show = DialogRegistry::Find(name)) {
        // A registered dialog gets a default Message when none was given, whereas a layer gets the
        // empty optional.
        if (!(*show)(msg.value_or(Message{}))) throw eng::ScriptError("dialog " + name + ": it could not be shown");
        return 1;
    }
    throw eng::ScriptError("dialog " + name + ": no scene layer or dialog class of that name");
}

// The initializer runs during static initialization, which registers both the command and the dump
// key; the constant itself is not read.
[[maybe_unused]] const bool kRegistered = [] {
    eng::Runner::AddCommand("dialog", "dialog NAME [MSGJSON]", DialogCommand);
    eng::Runner::AddDumpKey("ui", UiJson);
    return true;
}();

}  // namespace
