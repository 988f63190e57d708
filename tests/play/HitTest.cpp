/*
 * Checks what happens from the moment a shot stops: where it settles, which bubbles it pops and
 * when, what it reports to the launcher, and how obstacles take part. Boards are drawn from rows
 * of letters, a shot is placed by hand at a world point and then stopped, so no flight or physics
 * is involved. The callback on the shot collects reports, while probes on the view show the flags
 * that let a turn go on. Effects come in two stages, marks and reports at once and pops over the
 * following time, so the tests check first, step the engine and then check again. Destroyed
 * objects disappear only when a frame ends, which is why weak references are tested after a step.
 */
#include "GameViewProbe.h"
#include "MatchFixture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SortingGroup.h"
#include "play/MoveParam.h"
#include "play/RippleEffector.h"
#include "play/obstacles/BubbleObstacle.h"

#include <algorithm>
#include <string>
#include <tuple>

namespace {

using Cell = std::pair<int, int>;

// An obstacle whose answers a test sets, noting every question it is asked.
class ScriptedObstacle : public BubbleObstacle {
public:
    // Put before each question in the log, so that two obstacles on one bubble can be told apart.
    std::string label;
    bool shields = false, early = false, late = false;
    // Borrowed and optional: with null the obstacle answers without noting anything. The vector
    // has to outlive the obstacle's last hit.
    std::vector<std::string>* log = nullptr;

    // The priority is a protected matter of the base class, so it can be given here and nowhere
    // else in the tests.
    explicit ScriptedObstacle(int priority) { _priority = priority; }
    bool Shielding(Bubble*) override { return Note("shield", shields); }
    bool EarlyTakeHit(Bubble*) override { return Note("early", early); }
    bool LateTakeHit(Bubble*) override { return Note("late", late); }

private:
    // Notes the question before the answer takes effect, so the log holds the order of asking
    // whatever the answers are. Label "A" asked for a shield gives "A shield".
    bool Note(const char* what, bool answer) {
        if (log) log->push_back(label + " " + what);
        return answer;
    }
};

// One call of the launcher's callback. The equality is there so that whole vectors of reports can
// be compared at once.
struct Report {
    int count, power;
    bool operator==(const Report&) const = default;
};

class HitTest : public MatchFixture {
protected:
    // Filled by the callback of each shot made below. An empty list therefore means that no
    // callback ran, which differs from a report of {0, 0}.
    std::vector<Report> reports;

    /// A shot resting at a world point, carrying the launcher's callback as a flight would.
    Bubble* ShotAtPoint(const Colors& colors, eng::Vec2 point) {
        Bubble* shot = MakeBubble(colors);
        shot->transform()->SetPosition({point.x, point.y, 0});
        shot->onBubbleHit = [this](int count, int power) { reports.push_back({count, power}); };
        return shot;
    }
    Bubble* ShotInCell(const Colors& colors, int row, int col) {
        return ShotAtPoint(colors, view->GetCellCenterWorldPosition(row, col));
    }
    // With stopEnd true the shot has reached the board and joins it; false stands for a shot
    // stopped short, which blasts alone.
    static void Stop(Bubble* shot, bool stopEnd = true) { shot->BubbleStopped(MoveParam{{0, 1}, stopEnd}); }
    // Advances by a chosen time instead of a whole number of frames, so pops can be timed in
    // hundredths of a second.
    static void Step(double seconds) { eng::Engine::Get().Step(seconds); }
    /// Explosions made so far, by template name.
    int Explosions(const std::string& name) const {
        // Explosions are made beside the bubbles container, so its parent's children are searched.
        // Instances carry the template's name with "(Clone)" added. One already marked for
        // destruction stays in the list until the frame ends and must not be counted.
        int n = 0;
        for (const auto& child : view->bubblesContainer()->parent()->children())
            n += child->name == name + "(Clone)" && !child->pendingDestroy();
        return n;
    }
};

// ---------------------------------------------------------------- landing

TEST_F(HitTest, APlainShotSettlesInTheNearestFreeCell) {
    // Offsets are given in bubble radii, so the cases hold at any board size. In the second case
    // the point lies to the right of the taken centre, so of the two free cells below it, (1,0)
    // and (1,1), the second is nearer. In the third, (3,2) lies straight below (1,2), because both
    // rows are odd and share the same shift.
    const float r = view->bubbleRadius();
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Cell near;          // the point is this cell's centre ...
        eng::Vec2 offset;   // ... moved by this much
        Cell expected;
    } cases[] = {
        {"the free cell under its centre", {"RRR"}, {1, 1}, {0, 0}, {1, 1}},
        {"over a taken cell: the nearest free one beside it", {"RRR"}, {0, 1}, {0.35f * r, -0.6f * r}, {1, 1}},
        {"every cell around taken: the nearest free one further out", {"BBBBBB", "BBBBBB", "BBBBBB"}, {1, 2}, {0, 0},
         {3, 2}},
        {"above the top row: row 0", {".R"}, {0, 0}, {0, 2 * r}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Draw(c.rows);
        const eng::Vec2 centre = view->GetCellCenterWorldPosition(c.near.first, c.near.second);
        Bubble* shot = ShotAtPoint({Color::Green}, {centre.x + c.offset.x, centre.y + c.offset.y});
        Stop(shot);
        EXPECT_EQ(view->GetBubbleAtCell(c.expected.first, c.expected.second), shot);
        const eng::Vec2 rest = view->GetCellCenterWorldPosition(c.expected.first, c.expected.second);
        EXPECT_NEAR(shot->transform()->position().x, rest.x, 1e-4f);
        EXPECT_NEAR(shot->transform()->position().y, rest.y, 1e-4f);
        // The search for a free cell must leave the bubbles already on the board in place, even
        // the one the shot was lying on.
        for (const auto& [cell, b] : at) EXPECT_EQ(view->GetBubbleAtCell(cell.first, cell.second), b) << "not displaced";
        // All cases share one view. The fixture's two maps have to be emptied as well, since they
        // would still point to bubbles that are gone, and the two frames let the destruction
        // finish before the next board is drawn.
        view->ClearBubbles();
        at.clear();
        cellOf.clear();
        Frames(2);
    }
}

// ---------------------------------------------------------------- the plain match

TEST_F(HitTest, AMatchPopsRingByRingAFifthOfATenthApartThenDropsWhatHungFromIt) {
    HearSounds();
    // The star is the shot's cell (1,1). Row 1 sits half a cell to the right, so the cell touches
    // (0,2) but not (0,3). The red row therefore pops in three rings, one bubble each: (0,2),
    // (0,3), then (0,4), from which the blue one hangs.
    Draw({"..RRR", ".*..B", "Y"});
    Bubble* shot = ShotInCell({Color::Red}, 1, 1);
    // A weak reference turns false when its bubble is destroyed. The raw pointer does not and may
    // no longer be followed after the steps below.
    eng::Ref<Bubble> shotRef(shot);
    std::vector<eng::Ref<Bubble>> rings{At(0, 2), At(0, 3), At(0, 4)};
    eng::Ref<Bubble> hanging(At(1, 4));

    Stop(shot);
    EXPECT_EQ(reports, (std::vector<Report>{{4, 0}})) << "three bubbles and the shot, told at once";
    EXPECT_FALSE(shot->onBubbleHit);
    EXPECT_TRUE(GameViewProbe::_colorMatchFlag(*view));
    EXPECT_TRUE(shot->clearFlag);
    for (const auto& b : rings) EXPECT_TRUE(b->clearFlag);
    EXPECT_EQ(Explosions("GeneralExplosion"), 1) << "the shot blasts first";
    EXPECT_FALSE(shot->renderObject()->activeSelf());
    // The shot is hidden but keeps its cell and its object, because it runs the sequence that pops
    // the others.
    EXPECT_EQ(view->GetBubbleAtCell(1, 1), shot);

    std::vector<double> popped(rings.size(), -1);
    double stopAt = -1, shotGoneAt = -1;
    // Steps of 0.01 s for 0.4 s in total. A pop is seen at the end of its step and so up to 0.01 s
    // late, which is why the checks below allow 0.05 to 0.06 between rings.
    for (int frame = 1; frame <= 40; frame++) {
        Step(0.01);
        const double t = eng::Time::time;
        for (size_t k = 0; k < rings.size(); k++)
            if (!rings[k] && popped[k] < 0) popped[k] = t;
        if (GameViewProbe::_stopFlag(*view) && stopAt < 0) stopAt = t;
        if (!shotRef && shotGoneAt < 0) shotGoneAt = t;
    }
    ASSERT_GT(popped[0], 0);
    EXPECT_GE(popped[0], 0.05 - 1e-6);
    EXPECT_LE(popped[0], 0.06 + 1e-6);
    for (size_t k = 1; k < rings.size(); k++) {
        EXPECT_GE(popped[k] - popped[k - 1], 0.05 - 1e-6) << "ring " << k;
        EXPECT_LE(popped[k] - popped[k - 1], 0.06 + 1e-6) << "ring " << k;
    }
    EXPECT_GE(stopAt - popped.back(), 0.05 - 1e-6) << "the stop flag waits one more interval";
    // The tolerance lets the shot vanish in the same step as the stop flag, but not before it.
    EXPECT_GT(shotGoneAt, stopAt - 1e-9) << "the shot goes once its sequence has ended";
    EXPECT_TRUE(GameViewProbe::_blastFlag(*view));
    EXPECT_EQ(Explosions("GeneralExplosion"), 4);
    const std::vector<std::string> heard = Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "pop"), 4);

    // The turn drops next: the blue bubble hung only from the popped ones.
    ASSERT_TRUE(hanging);
    // Dropping is a separate step of the turn, called here by hand. The cells are free at once,
    // while the falling bubble lives on with a physics body.
    view->BubbleDrop();
    EXPECT_EQ(view->GetBubbleAtCell(1, 4), nullptr);
    EXPECT_EQ(view->GetBubbleAtCell(2, 0), nullptr) << "the yellow one hung from nothing";
    EXPECT_NE(hanging->gameObject()->GetComponent<eng::Rigidbody2D>(), nullptr);
    EXPECT_EQ(score->CurrentScore(), 200);
}

TEST_F(HitTest, AShotThatMatchesNothingStaysInItsCellAndStillEndsTheShot) {
    HearSounds();
    Draw({"..B", ".*"});
    // The shot touches the blue bubble at (0,2), so it has a neighbour but no match.
    Bubble* shot = ShotInCell({Color::Red}, 1, 1);
    eng::Ref<Bubble> shotRef(shot);
    Stop(shot);
    EXPECT_EQ(reports, (std::vector<Report>{{0, 0}}));
    EXPECT_FALSE(GameViewProbe::_colorMatchFlag(*view));
    EXPECT_FALSE(shot->clearFlag);
    // A tenth of a second is enough for the turn to be released. The half second after it gives a
    // late pop the time to show up, if there were one.
    for (int i = 0; i < 10; i++) Step(0.01);
    EXPECT_TRUE(GameViewProbe::_stopFlag(*view));
    EXPECT_TRUE(shot->effectEnd);
    for (int i = 0; i < 50; i++) Step(0.01);
    ASSERT_TRUE(shotRef);
    EXPECT_EQ(view->GetBubbleAtCell(1, 1), shot);
    EXPECT_TRUE(shot->renderObject()->activeSelf());
    EXPECT_FALSE(GameViewProbe::_blastFlag(*view));
    EXPECT_EQ(Explosions("GeneralExplosion"), 0);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"collision"}));
    // In flight a shot may be drawn at another depth; once it has settled it has to be sorted like
    // the rest of the board.
    EXPECT_EQ(shot->gameObject()->GetComponent<eng::SortingGroup>()->sortingOrder, GameView::BUBBLE_SORTING_ORDER);
}

TEST_F(HitTest, TheLandedShotRipplesItsNeighbours) {
    Draw({".RB", ".*"});
    Bubble* shot = ShotInCell({Color::Green}, 1, 1);
    Stop(shot);
    // Both drawn bubbles touch the landing cell. A ripple may start with a delay, so one that is
    // planned counts as well as one that is running.
    for (const auto& [cell, b] : at) {
        auto* ripple = b->gameObject()->GetComponent<RippleEffector>();
        ASSERT_NE(ripple, nullptr);
        EXPECT_TRUE(ripple->_hasSchedule || ripple->isRunning) << cell.first << "," << cell.second;
    }
}

TEST_F(HitTest, TheStopPutsTheFlightsBodyAwayAndTheColliderBackAsASolidOne) {
    Bubble* shot = ShotInCell({Color::Green}, 0, 3);
    // Puts the shot into the state of a flight: a trigger collider, switched off, and a kinematic
    // body.
    shot->collider()->SetTrigger(true);
    shot->collider()->SetEnabled(false);
    shot->gameObject()->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
    Stop(shot);
    EXPECT_TRUE(shot->collider()->enabled());
    EXPECT_FALSE(shot->collider()->isTrigger());
    // The collider is set back within the call, but removing a component takes effect at the end
    // of the frame, so the body is looked for one step later.
    Frames(1);
    EXPECT_EQ(shot->gameObject()->GetComponent<eng::Rigidbody2D>(), nullptr);
}

TEST_F(HitTest, AMatchedBubbleUnderAShieldStaysWhileTheRestPops) {
    // The stone at (0,2) links the shot to the red bubble at (0,3), which the shot does not touch.
    // So the shielded bubble still passes the match on and counts in the report, three with the
    // shot, although it stays.
    Draw({"..sR", ".*"});
    Bubble* shot = ShotInCell({Color::Red}, 1, 1);
    eng::Ref<Bubble> stone(At(0, 2)), plain(At(0, 3));
    Stop(shot);
    EXPECT_EQ(reports, (std::vector<Report>{{3, 0}}));
    EXPECT_FALSE(stone->clearFlag) << "shielded from the shot: not marked";
    EXPECT_TRUE(plain->clearFlag);
    for (int i = 0; i < 30; i++) Step(0.01);
    EXPECT_TRUE(GameViewProbe::_stopFlag(*view));
    ASSERT_TRUE(stone);
    EXPECT_EQ(view->GetBubbleAtCell(0, 2), stone.get());
    EXPECT_FALSE(plain);
}

TEST_F(HitTest, ATwoColourBubbleBlastsOncePerColour) {
    // The bubble of two colours at (0,2) touches the shot and counts as a match through its red
    // half. It makes two explosions, one per colour, while the other two bubbles make one each.
    Draw({"..w", ".*R"});
    Stop(ShotInCell({Color::Red}, 1, 1));
    for (int i = 0; i < 20; i++) Step(0.01);
    EXPECT_EQ(Explosions("GeneralExplosion"), 4) << "the shot, the red one and the two halves";
    for (int i = 0; i < 200; i++) Step(0.01);
    EXPECT_EQ(Explosions("GeneralExplosion"), 0) << "explosions last 2 s";
}

// ---------------------------------------------------------------- shots that never join the board

TEST_F(HitTest, AShotStoppedShortReportsNothingBlastsAndEndsTheShot) {
    Draw({"RR"});
    // It rests over a live bubble's cell without ever having been put in a cell.
    Bubble* shot = ShotInCell({Color::Red}, 0, 1);
    eng::Ref<Bubble> shotRef(shot);
    Stop(shot, false);
    // Unlike a shot that lands without a match, which reports {0, 0}, this one makes no call at
    // all; the turn is released by the stop flag alone.
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(GameViewProbe::_stopFlag(*view));
    EXPECT_EQ(Explosions("GeneralExplosion"), 1);
    Frames(2);
    EXPECT_FALSE(shotRef);
    EXPECT_EQ(view->GetBubbleAtCell(0, 1), At(0, 1)) << "the live bubble keeps its cell";
    // Removing the shot must not clear the cell beneath it or lower the row's count, because the
    // shot was never entered there.
    EXPECT_EQ(view->rows()[0].count, 2);
    EXPECT_EQ(Count(Color::Red), 2);
}

TEST_F(HitTest, AShotLeavingByTheBottomReportsNothingTakenAndClearsNoLiveCell) {
    Draw({"RR"});
    Bubble* shot = ShotInCell({Color::Green}, 0, 0);
    eng::Ref<Bubble> shotRef(shot);
    shot->BubbleEndBottom();
    // This exit does report, with nothing taken, whereas a shot stopped short stays silent. The
    // callback is then dropped, so it cannot run a second time.
    EXPECT_EQ(reports, (std::vector<Report>{{0, 0}}));
    EXPECT_FALSE(shot->onBubbleHit);
    EXPECT_TRUE(GameViewProbe::_stopFlag(*view));
    EXPECT_EQ(Explosions("GeneralExplosion"), 0) << "no blast";
    Frames(1);
    EXPECT_FALSE(shotRef);
    EXPECT_EQ(view->GetBubbleAtCell(0, 0), At(0, 0));
    EXPECT_EQ(view->rows()[0].count, 2);
    EXPECT_EQ(Count(Color::Red), 2);
}

// ---------------------------------------------------------------- the hit protocol

TEST_F(HitTest, AHitAsksTheObstaclesInProtocolOrder) {
    struct Case {
        const char* what;
        bool aShields, aEarly, aLate, bShields, bEarly, bLate;
        std::vector<std::string> log;
        std::vector<std::string> left;
        bool blasts;
    } cases[] = {
        {"no shield: both asked early, then the bubble blasts, then the ones left are asked late",
         false, true, false, false, false, true,
         {"A shield", "B shield", "A early", "B early", "B late"}, {}, true},
        {"the first shield ends the asking and keeps the bubble", true, true, false, true, false, false,
         {"A shield", "A late", "B late"}, {"A", "B"}, false},
        {"a later shield keeps it too", false, false, true, true, false, false,
         {"A shield", "B shield", "A late", "B late"}, {"B"}, false},
    };
    // In the first case A answers true early and leaves, so it is not asked late; B leaves on its
    // late answer. In the second, A's shield ends the asking: B is not asked to shield and nobody
    // is asked early, so A stays although its early answer would be true. In the third, B shields
    // and A leaves late. A true answer to a hit means that the obstacle is used up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bubble* b = Place(0, 0, {Color::Red});
        eng::Ref<Bubble> ref(b);
        std::vector<std::string> log;
        // Rising priorities match the order in which the obstacles are appended, so the list is
        // already in the order the log expects.
        int priority = 90;
        for (auto [label, shields, early, late] : {std::tuple{"A", c.aShields, c.aEarly, c.aLate},
                                                   std::tuple{"B", c.bShields, c.bEarly, c.bLate}}) {
            auto* o = eng::GameObject::Create(label, b->gameObject())->AddComponent<ScriptedObstacle>(priority++);
            o->label = label;
            o->shields = shields;
            o->early = early;
            o->late = late;
            o->log = &log;
            o->bubble = b;
            b->obstacles().push_back(o);
        }
        Bubble* source = MakeBubble({Color::Red});
        b->TakeHit(source, int(Bubble::SuperPower::None));
        EXPECT_EQ(log, c.log);
        std::vector<std::string> left;
        // The cast is valid because nothing but scripted obstacles has been put on this bubble.
        for (BubbleObstacle* o : b->obstacles()) left.push_back(static_cast<ScriptedObstacle*>(o)->label);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(b->destroyFlag, c.blasts);
        Frames(1);
        EXPECT_EQ(!ref, c.blasts);
        // A bubble kept by its shield would still be there in the next case, which uses cell (0,0)
        // again.
        if (ref) eng::GameObject::Destroy(ref->gameObject());
        view->ClearBubbles();
        Frames(1);
    }
}

TEST_F(HitTest, ABubbleWithoutColoursIsLeftToItsObstacles) {
    Draw({"d"});
    eng::Ref<Bubble> diamond(At(0, 0));
    // With no obstacle left to protect it and a bomb as the source, the missing colour is the one
    // thing that can keep the bubble from blasting.
    diamond->obstacles().clear();  // nothing shields it here
    diamond->TakeHit(MakeBubble({Color::Red}), int(Bubble::SuperPower::Bomb));
    Frames(1);
    ASSERT_TRUE(diamond);
    EXPECT_FALSE(diamond->destroyFlag);
    EXPECT_EQ(view->GetBubbleAtCell(0, 0), diamond.get());
}

}  // namespace
