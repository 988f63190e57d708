#pragma once
#include <functional>
#include <string>

namespace standins {

// What the player sees of a purchase. This base is the headless presenter: it answers at once
// with the configured outcome. A window presenter overrides it with a confirmation card (buy or
// cancel). Calls come on the main thread.
class PurchasePresenter {
public:
    struct Request {
        std::string productId;
        bool approveHeadless = true;  ///< the configured answer, for a presenter that cannot ask
    };
    virtual ~PurchasePresenter() = default;
    /// Asks to confirm a purchase; `answer` must be called once, on the main thread.
    virtual void Confirm(const Request& request, std::function<void(bool approved)> answer);
};

}  // namespace standins
