/*
 * Closes a full-screen ad through the delay queue once its seconds have passed, completed only if
 * the request says so.
 */
#include "standins/AdPresenter.h"

#include "engine/bridge/DelayQueue.h"

namespace standins {

void AdPresenter::Show(const Request& request, std::function<void(Result)> onClosed) {
    Result result;
    result.completed = request.watchToEnd;
    eng::DelayQueue::After(request.seconds, [onClosed = std::move(onClosed), result] { onClosed(result); });
}

void AdPresenter::SetBanner(bool, float) {}

}  // namespace standins
