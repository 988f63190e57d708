/*
 * Answers a purchase request synchronously, so the callback has run before Confirm returns.
 */
#include "standins/PurchasePresenter.h"

namespace standins {

void PurchasePresenter::Confirm(const Request& request, std::function<void(bool approved)> answer) { answer(request.approveHeadless); }

}  // namespace standins
