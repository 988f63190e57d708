/*
 * Hands tests references to the launcher's own private members, so a case can drive the launcher
 * through its public calls and then read a scene object or counter, or overwrite one to set up a
 * state. Each accessor takes the launcher to look into and the probe itself holds no state, so it
 * works just as well on a launcher built later in a test. A reference is good only as long as the
 * launcher it came from.
 */
#pragma once
#include "play/Emitter.h"

// Tests reach the launcher's private scene references and tutorial state through this (Emitter makes it a
// friend).
struct EmitterProbe {
    // The `auto&` matters here and in the accessors below: plain `auto` would return a copy, so a
    // write such as `skillBubbleCount(e) = 0` could not reach the launcher. Deducing the type also
    // needs the full Emitter definition, not just a forward declaration.
    static auto& gap(Emitter& e) { return e.gap; }
    static auto& tipLine(Emitter& e) { return e.tipLine; }
    static auto& bombRange(Emitter& e) { return e.bombRange; }
    static auto& rangeSprites(Emitter& e) { return e.rangeSprites; }
    // The order of the entries counts: the tests expect entry 0 on the dots for a head of one
    // colour or a given Lightning power, and entry 1 for a rainbow head.
    static auto& centerSprites(Emitter& e) { return e.centerSprites; }
    // With the three-bubble skin entry 1 is active and entry 0 is not. swapBtns follows the same
    // index, so the two lists have to stay in step.
    static auto& launchers(Emitter& e) { return e.launchers; }
    static auto& swapBtns(Emitter& e) { return e.swapBtns; }
    static auto& _bubbleCountText(Emitter& e) { return e._bubbleCountText; }
    static auto& guideLine(Emitter& e) { return e.guideLine; }
    // InitParam sets this from the number of moves, so a test that wants plain queue bubbles has
    // to write 0 after that call, not before it.
    static auto& skillBubbleCount(Emitter& e) { return e.skillBubbleCount; }
    // True while a finger aims, and false again after a lift that fires nothing.
    static auto& startBow(Emitter& e) { return e.startBow; }
    static auto& energyBombImg(Emitter& e) { return e.energyBombImg; }
    static auto& energyBeamImg(Emitter& e) { return e.energyBeamImg; }
    static auto& bombFullEffect(Emitter& e) { return e.bombFullEffect; }
    static auto& beamFullEffect(Emitter& e) { return e.beamFullEffect; }
    static auto& bombMoveAnim(Emitter& e) { return e.bombMoveAnim; }
    static auto& beamMoveAnim(Emitter& e) { return e.beamMoveAnim; }
    static auto& shurikenMoveAnim(Emitter& e) { return e.shurikenMoveAnim; }
    static auto& bombCountText(Emitter& e) { return e.bombCountText; }
    static auto& beamCountText(Emitter& e) { return e.beamCountText; }
    static auto& shurikenCountText(Emitter& e) { return e.shurikenCountText; }
    static auto& potionCountText(Emitter& e) { return e.potionCountText; }
    static auto& bombPlus(Emitter& e) { return e.bombPlus; }
    static auto& beamPlus(Emitter& e) { return e.beamPlus; }
    static auto& shurikenPlus(Emitter& e) { return e.shurikenPlus; }
    static auto& potionPlus(Emitter& e) { return e.potionPlus; }
    static auto& bombIcon(Emitter& e) { return e.bombIcon; }
    static auto& beamIcon(Emitter& e) { return e.beamIcon; }
    static auto& shurikenIcon(Emitter& e) { return e.shurikenIcon; }
    static auto& potionIcon(Emitter& e) { return e.potionIcon; }
    static auto& bombIconImg(Emitter& e) { return e.bombIconImg; }
    static auto& beamIconImg(Emitter& e) { return e.beamIconImg; }
    static auto& shurikenIconImg(Emitter& e) { return e.shurikenIconImg; }
    static auto& potionIconImg(Emitter& e) { return e.potionIconImg; }
    static auto& animTime(Emitter& e) { return e.animTime; }
    static auto& animDelayTime(Emitter& e) { return e.animDelayTime; }
    static auto& potionAnimTime(Emitter& e) { return e.potionAnimTime; }
    static auto& rainbowLauncher(Emitter& e) { return e.rainbowLauncher; }
    static auto& dropBubbleCount(Emitter& e) { return e.dropBubbleCount; }
    static auto& energyBombCount(Emitter& e) { return e.energyBombCount; }
    static auto& beamBubbleCount(Emitter& e) { return e.beamBubbleCount; }
    static auto& energyBeamCount(Emitter& e) { return e.energyBeamCount; }
    static auto& guideFinger(Emitter& e) { return e.guideFinger; }
    static auto& switchGuideObj(Emitter& e) { return e.switchGuideObj; }
    static auto& bombGuideObj(Emitter& e) { return e.bombGuideObj; }
    static auto& beamGuideObj(Emitter& e) { return e.beamGuideObj; }
    static auto& switchGuideText(Emitter& e) { return e.switchGuideText; }
    static auto& bombGuideText(Emitter& e) { return e.bombGuideText; }
    static auto& beamGuideText(Emitter& e) { return e.beamGuideText; }
    static auto& bossGuideMask(Emitter& e) { return e.bossGuideMask; }
    static auto& bossGuideText(Emitter& e) { return e.bossGuideText; }
    static auto& obstacleGuideObjContainer(Emitter& e) { return e.obstacleGuideObjContainer; }
    static auto& needShowFingerGuide(Emitter& e) { return e.needShowFingerGuide; }
    static auto& needShowBombGuide(Emitter& e) { return e.needShowBombGuide; }
    static auto& needShowBeamGuide(Emitter& e) { return e.needShowBeamGuide; }
    static auto& needShowSwitchGuide(Emitter& e) { return e.needShowSwitchGuide; }
    static auto& needTeachLightningGuide(Emitter& e) { return e.needTeachLightningGuide; }
    static auto& needTeachBlackHoleGuide(Emitter& e) { return e.needTeachBlackHoleGuide; }
    static auto& needBossLevelGuide(Emitter& e) { return e.needBossLevelGuide; }
    static auto& needObstacleGuide(Emitter& e) { return e.needObstacleGuide; }
    static auto& needObstacleGuideLine(Emitter& e) { return e.needObstacleGuideLine; }
    static auto& obstacleGuideObj(Emitter& e) { return e.obstacleGuideObj; }
    static auto& step(Emitter& e) { return e.step; }
    static auto& currentGuideObj(Emitter& e) { return e.currentGuideObj; }
    static auto& dirGuide(Emitter& e) { return e.dirGuide; }
};
