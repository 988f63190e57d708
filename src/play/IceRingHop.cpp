/*
 * Tells the board that a hop has ended, at most once, whether End is called directly or through
 * destruction.
 */
#include "play/IceRingHop.h"

#include "play/GameView.h"

void IceRingHop::End() {
    if (ended_) return;
    ended_ = true;
    if (GameView* view = board.get()) view->EndIceHop();
}

void IceRingHop::OnDestroy() { End(); }
