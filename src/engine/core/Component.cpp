/*
 * Forwards name, tag and transform to the owning GameObject, giving empty or null results while
 * there is no owner, and calls methods registered by name.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace eng {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    return owner_ ? owner_->name : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return owner_ ? owner_->tag : none;
}

bool Component::CompareTag(const std::string& t) const { return owner_ && owner_->tag == t; }

bool Component::CallMethod(const std::string& method, const std::string& arg) {
    auto it = methods_.find(method);
    if (it == methods_.end()) return false;
    auto fn = it->second;  // the method may re-register itself
    fn(arg);
    return true;
}

}  // namespace eng
