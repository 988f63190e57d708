#pragma once
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Vec2.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace eng {

// A list of callbacks fired by a UI component (a click, a value change). Code adds listeners at run
// time; templates bind calls of a registered method on an object by path (targets[i].methods[i](args[i])),
// where an empty argument passes the event's own value as text.
template <typename... A>
class EventList {
public:
    using Fn = std::function<void(A...)>;

    /// Adds a listener; returns an id for RemoveListener.
    int AddListener(Fn fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    /// Removes the listeners added at run time; the template's bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return int(listeners_.size()); }
    int persistentCount() const { return int(methods_.size()); }

    /// Calls the bindings, then the listeners, in the order they were added. A listener added or removed
    /// during the call takes effect from the next one; a throwing listener is logged and the rest still run.
    void Invoke(A... args) const {
        for (size_t i = 0; i < methods_.size(); i++) {
            GameObject* target = i < targets_.size() ? targets_[i].get() : nullptr;
            const std::string& method = methods_[i];
            if (!target || method.empty()) {
                Log::Warn("UI event binding {} has no {}", i, target ? "method" : "target object");
                continue;
            }
            std::string arg = i < args_.size() && !args_[i].empty() ? args_[i] : Text(args...);
            Engine::Get().Guard("UI event " + method, [&] {
                if (!target->SendMessage(method, arg)) Log::Warn("UI event: no method {} on {}", method, target->Path());
            });
        }
        auto copy = listeners_;
        for (auto& e : copy) Engine::Get().Guard("UI event listener", [&] { e.fn(args...); });
    }

    /// Declares the template bindings as the fields <prefix>Targets, <prefix>Methods and <prefix>Args.
    void Serialize(FieldVisitor& v, const std::string& prefix) {
        v.Field((prefix + "Targets").c_str(), targets_);
        v.Field((prefix + "Methods").c_str(), methods_);
        v.Field((prefix + "Args").c_str(), args_);
    }
    /// Adds a binding in code (what a template declares).
    void AddPersistent(GameObject* target, const std::string& method, const std::string& arg = {}) {
        targets_.resize(methods_.size());
        args_.resize(methods_.size());
        targets_.push_back(target);
        methods_.push_back(method);
        args_.push_back(arg);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    static std::string Text() { return {}; }
    static std::string Text(bool b) { return b ? "true" : "false"; }
    static std::string Text(const std::string& s) { return s; }
    static std::string Text(Vec2 p) { return fmt::format("{},{}", p.x, p.y); }
    template <typename T>
    static std::string Text(const T& t) { return fmt::format("{}", t); }

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    std::vector<Ref<GameObject>> targets_;
    std::vector<std::string> methods_, args_;
};

}  // namespace eng
