/*
 * Hands tests direct references to the private fields of a board view, so that they can read or
 * set the turn's state without getters in the class itself. Each accessor takes the view and
 * returns the field in place; the struct keeps no state, and a reference is good only as long as
 * its view lives.
 */
#pragma once
#include "play/GameView.h"

// Tests reach the board's private turn and effect state through this (GameView makes it a friend).
struct GameViewProbe {
    // The return type has to be a reference: plain auto would copy, and a write through the probe
    // would never reach the board.
    static auto& topEdge(GameView& v) { return v.topEdge; }
    static auto& bottomEdge(GameView& v) { return v.bottomEdge; }
    // This is the view's own handle, so a test can compare the object behind it before and after a
    // call to see that it is reused.
    static auto& tempObj(GameView& v) { return v.tempObj; }
    static auto& cloudObstacles(GameView& v) { return v.cloudObstacles; }
    static auto& gravityScale(GameView& v) { return v.gravityScale; }
    static auto& potionEffectParent(GameView& v) { return v.potionEffectParent; }
    static auto& potionEffectPrefab(GameView& v) { return v.potionEffectPrefab; }
    // Tests set this and the next two flags in one chained assignment, then check that clearing
    // the board resets them.
    static auto& _stopFlag(GameView& v) { return v._stopFlag; }
    static auto& _blastFlag(GameView& v) { return v._blastFlag; }
    static auto& _colorMatchFlag(GameView& v) { return v._colorMatchFlag; }
    static auto& bossHitFlag(GameView& v) { return v.bossHitFlag; }
    static auto& stopCarriers(GameView& v) { return v.stopCarriers; }
    static auto& iceSpreadCarriers(GameView& v) { return v.iceSpreadCarriers; }
    static auto& flyCarriers(GameView& v) { return v.flyCarriers; }
    static auto& coinOfferCarriers(GameView& v) { return v.coinOfferCarriers; }
    // Writable too: a test sets it before placing a boss bubble, which then appears there instead
    // of at its cell's centre.
    static auto& bossStartPos(GameView& v) { return v.bossStartPos; }
    static auto& totalBubbleCount(GameView& v) { return v.totalBubbleCount; }
    static auto& _coinBubbleFlag(GameView& v) { return v._coinBubbleFlag; }
    static auto& hammerRender(GameView& v) { return v.hammerRender; }
    static auto& adcoinCloseCount(GameView& v) { return v.adcoinCloseCount; }
    static auto& bubbleToSpreadSlime(GameView& v) { return v.bubbleToSpreadSlime; }
    static auto& bubbleToChangeColor(GameView& v) { return v.bubbleToChangeColor; }
    static auto& bubbleToFire(GameView& v) { return v.bubbleToFire; }
    static auto& _iceSpreadEndFlag(GameView& v) { return v._iceSpreadEndFlag; }
    static auto& smallScale(GameView& v) { return v.smallScale; }
    static auto& iceSoundIsPlaying(GameView& v) { return v.iceSoundIsPlaying; }
    static auto& scaleChangeTime(GameView& v) { return v.scaleChangeTime; }
    static auto& smallMoveTime(GameView& v) { return v.smallMoveTime; }
    static auto& pendingIceHops(GameView& v) { return v.pendingIceHops; }
    static auto& _flyEndFlag(GameView& v) { return v._flyEndFlag; }
    static auto& fireFlag(GameView& v) { return v.fireFlag; }
    static auto& remainBubbleEffectContainer(GameView& v) { return v.remainBubbleEffectContainer; }
    static auto& shakeAnim(GameView& v) { return v.shakeAnim; }
};
