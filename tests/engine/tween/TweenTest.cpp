/*
 * Checks easing curves, single tweens and sequences by running frames of known length and
 * comparing exact values. Linear makes a tween on the fixture's value, Advance moves time in
 * sixteenths of a second, and Sample collects the value at even intervals; callbacks write to log
 * so that their order can be compared. A new tween shows its start in the first frame that updates
 * it and moves from the next, so tests often run a frame of length 0 before they advance. Later
 * tests cover links to objects, awaiting, time scale, physics steps and exceptions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/Tasks.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "support/engine/TestRuntime.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // A linear tween of `value` to `end`; its first update shows the start.
    Tween Linear(float end, double seconds) {
        // The lambdas hold the fixture's address, so several tweens made here work on the same
        // value; a test that makes a second one should be done with the first.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, seconds)
            .SetEase(Ease::Linear);
    }
    // Frames of a 16th of a second (exact in binary, and under the frame cap) for `seconds`.
    void Advance(double seconds) { rig.RunFor(seconds, 1.0 / 16); }
    // The value at a first frame (where new tweens start) and then every `step` seconds.
    std::vector<float> Sample(int count, double step) {
        // A frame of no length starts new tweens without using up any of their time, so sample i
        // stands at exactly i * step seconds.
        rig.Frame(0);
        std::vector<float> out{value};
        for (int i = 1; i < count; ++i) {
            Advance(step);
            out.push_back(value);
        }
        return out;
    }

    Testing::TestRuntime rig;
    float value = 0;
    std::vector<std::string> log;
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndKeepsItsName) {
    for (int i = 0; i < kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(ToString(ease));
        EXPECT_EQ(Evaluate(ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1), 1.0f);
        // Input outside 0 to 1 is clamped, even for curves that leave that range in between.
        EXPECT_EQ(Evaluate(ease, -3), 0.0f);
        EXPECT_EQ(Evaluate(ease, 7), 1.0f);
        EXPECT_EQ(EaseFromName(ToString(ease)), ease);
    }
    EXPECT_EQ(EaseFromName("OutSideways"), std::nullopt);
}

TEST(EaseTest, CurvesHaveTheirShapes) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},  {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3, 0.5f},  {Ease::InExpo, 0.5f, 1.0f / 32},
        {Ease::InOutCirc, 0.5f, 0.5f},    {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    // Some cases by hand: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, OutSine at 1/3 is the sine of
    // 30 degrees, InExpo at 0.5 is 2 to the power -5, and OutBounce touches 1 for the first time
    // at 1 / 2.75.
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} at {}", ToString(c.ease), c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    // Back dips below the start and overshoots the end; elastic rings past the end.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InElastic, 0.9f), 0.0f);
}

TEST_F(TweenTest, MovesOnFrameTimeAndCompletesOnce) {
    int completions = 0;
    Tween tween = Linear(10, 1).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_THAT(Sample(5, 0.25), ElementsAre(0, 2.5f, 5, 7.5f, 10));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(tween.ElapsedPercentage(), 1.0);
    // Frames past the end, to show that completion is not announced again.
    rig.Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    // The default ease is out-quad.
    value = 0;
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 8.0f, 1.0);
    // Half way in time, out-quad gives 1 - 0.5 * 0.5 = 0.75, and 0.75 * 8 = 6.
    EXPECT_THAT(Sample(3, 0.5), ElementsAre(0, 6, 8));
}

// Wherever in a frame a tween begins (made before the tweens' pass, after it, or made paused and
// set playing later), its time counts from that frame's, as a delay's does: each of these ends
// exactly a quarter of a second after the frame it began in, and not a frame later.
TEST_F(TweenTest, ATweenCountsFromTheFrameItBeganInWhereverInTheFrame) {
    float early = 0, late = 0, played = 0;
    const auto make = [](float& target) {
        return Tweens::To([&target] { return target; }, [&target](float v) { target = v; }, 1.0f,
                          0.25)
            .SetEase(Ease::Linear);
    };
    Tween paused = make(played);
    paused.Pause();
    // Time that passes before Play must not count for the paused tween; if it did, played would
    // run ahead of the other two below.
    rig.Frames(2, 1.0 / 16);
    EXPECT_EQ(played, 0) << "a paused tween does not move";
    // Runs work once in the given phase of the next frame. The step returns false so that it is
    // not kept; a step that stayed would make new tweens in every frame.
    const auto inPhase = [](Phase phase, std::function<void()> work) {
        Runtime::Current().Scheduler().AddStep(phase, [work = std::move(work)] {
            work();
            return false;
        });
    };
    inPhase(Phase::EarlyUpdate, [&] {
        make(early);
        paused.Play();
    });
    inPhase(Phase::LateUpdate, [&] { make(late); });
    // All three tweens begin within this one frame, at different points of it.
    rig.Frame(1.0 / 16);
    EXPECT_EQ(early, 0) << "made before the pass: at its start this frame";
    EXPECT_EQ(played, 0) << "set playing before the pass: from this frame, not from its making";
    // A quarter of a second is four frames of a sixteenth, so each frame adds a quarter of the
    // way.
    for (int frame = 1; frame <= 4; ++frame) {
        rig.Frame(1.0 / 16);
        SCOPED_TRACE(frame);
        const float expected = static_cast<float>(frame) / 4;
        EXPECT_FLOAT_EQ(early, expected);
        EXPECT_FLOAT_EQ(late, expected);
        EXPECT_FLOAT_EQ(played, expected);
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0) << "all three ended in the same frame";
}

TEST_F(TweenTest, DelayHoldsTheStartAndReadsTheValueWhenItEnds) {
    value = 3;
    Tween tween = Linear(5, 1).SetDelay(0.5).OnStart([&] { log.push_back("start"); });
    rig.Frame(0);
    Advance(0.25);
    value = 1;  // changed during the delay: the tween starts from here
    EXPECT_TRUE(log.empty());
    // Elapsed leaves the delay out.
    EXPECT_EQ(tween.Elapsed(), 0.0);
    Advance(0.25);  // 0.5 s: the delay is over
    EXPECT_THAT(log, ElementsAre("start"));
    EXPECT_EQ(value, 1);
    // From 1 to 5 in a second, so half a second gives 3; a start read when the tween was made
    // would have been 3 and given 4 here.
    Advance(0.5);
    EXPECT_EQ(value, 3);
    Advance(0.5);
    EXPECT_EQ(value, 5);
}

TEST_F(TweenTest, FromRelativeAndFromToPickTheirEnds) {
    value = 2;
    // The end value becomes an offset: 2 + 4 = 6.
    Linear(4, 1).SetRelative();
    EXPECT_THAT(Sample(3, 0.5), ElementsAre(2, 4, 6));
    value = 2;
    // Swaps the ends: the tween jumps to 10 and runs back to the 2 it found.
    Linear(10, 1).From();
    EXPECT_THAT(Sample(3, 0.5), ElementsAre(10, 6, 2));
    value = 99;
    // FromTo takes no getter, so the 99 is overwritten by the first update and plays no part.
    Tweens::FromTo([this](float v) { value = v; }, 1.0f, 3.0f, 1.0).SetEase(Ease::Linear);
    EXPECT_THAT(Sample(3, 0.5), ElementsAre(1, 2, 3));

    glm::vec3 position{0};
    Tweens::To([&] { return position; }, [&](const glm::vec3& v) { position = v; },
               glm::vec3(2, 4, 6), 1.0)
        .SetEase(Ease::Linear);
    rig.Frame(0);
    Advance(0.5);
    EXPECT_EQ(position, glm::vec3(1, 2, 3));
    Color color = Color::Clear();
    Tweens::To([&] { return color; }, [&](const Color& c) { color = c; }, Color::White(), 1.0);
    // Runs well past the end; the colour stops at its target instead of overshooting.
    Advance(2);
    EXPECT_EQ(color, Color::White());
}

TEST_F(TweenTest, LoopsRestartOrYoyoForTheirCount) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> values;  // every 0.5 s from the start
    } cases[] = {
        {LoopType::Restart, 2, {0, 2, 0, 2, 4, 4}},  // 0..4 in 1 s, twice
        {LoopType::Yoyo, 3, {0, 2, 4, 2, 0, 2, 4, 4}},
    };
    for (const auto& c : cases) {
        value = 0;
        Tween tween = Linear(4, 1).SetLoops(c.loops, c.type);
        // On the border between two passes a restarting tween already shows the start of the next
        // one, 0 at 1 s, and only the last pass rests on its end. Yoyo turns round there instead,
        // so 1 s shows 4 and 2 s shows 0. The last sample of each list lies after the end and must
        // not move.
        EXPECT_EQ(Sample(static_cast<int>(c.values.size()), 0.5), c.values)
            << (c.type == LoopType::Yoyo ? "yoyo" : "restart");
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(tween.CompletedLoops(), c.loops);
    }
    value = 0;
    Tween forever = Linear(1, 0.2).SetLoops(-1, LoopType::Yoyo);
    rig.RunFor(10);
    EXPECT_TRUE(forever.IsPlaying());
    // Ten seconds hold about 50 passes of 0.2 s; the lower bound leaves room for rounding.
    EXPECT_GT(forever.CompletedLoops(), 40);
    EXPECT_THROW(Linear(1, 1).SetLoops(0), ArgumentOutOfRangeException);
}

TEST_F(TweenTest, PauseRestartRewindAndKill) {
    Tween tween = Linear(10, 1).OnKill([&] { log.push_back("kill"); });
    tween.OnComplete([&] { log.push_back("complete"); });
    rig.Frame(0);
    Advance(0.5);
    tween.Pause();
    // This half second passes while paused and is not counted, so the value is still 5 and the
    // next quarter brings it to 7.5.
    Advance(0.5);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    Advance(0.25);
    EXPECT_EQ(value, 7.5f);
    tween.Rewind();
    EXPECT_EQ(value, 0);
    Advance(0.5);
    EXPECT_EQ(value, 0) << "rewound tweens wait, paused";
    // Starts from the beginning and sets the tween playing again, which Rewind does not.
    tween.Restart();
    Advance(0.5);
    EXPECT_EQ(value, 5);

    tween.Kill();
    EXPECT_EQ(value, 5) << "a plain kill leaves the value";
    // Killed half way, so OnKill runs without OnComplete.
    EXPECT_THAT(log, ElementsAre("kill"));
    tween.Play();
    Advance(0.5);
    EXPECT_EQ(value, 5) << "a killed tween ignores control calls";

    log.clear();
    value = 0;
    Tween other = Linear(10, 1).OnKill([&] { log.push_back("kill"); });
    other.OnComplete([&] { log.push_back("complete"); });
    Advance(0.25);
    // Passing true finishes the tween first: the setter gets the end value, then OnComplete runs,
    // then OnKill.
    other.Kill(true);
    EXPECT_EQ(value, 10);
    EXPECT_THAT(log, ElementsAre("complete", "kill"));
    EXPECT_TRUE(other.IsComplete());
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertAndCallbacksInTime) {
    float a = 0, b = 0;
    // The lambdas keep the target pointer and the name by value, because they outlive this call
    // and run frames later.
    auto track = [&](float* target, float end, double seconds, const char* name) {
        return Tweens::To([target] { return *target; }, [target](float v) { *target = v; }, end,
                          seconds)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { log.push_back(std::string(name) + " start"); })
            .OnComplete([this, name] { log.push_back(std::string(name) + " end"); });
    };
    Sequence sequence = Tweens::NewSequence();
    // Append puts an item at the sequence's current end, Join at the start of the item appended
    // last, and Insert at a given time. Callbacks take no time, so a1 still begins at 0.
    sequence.AppendCallback([&] { log.push_back("call 0"); })
        .Append(track(&a, 4, 1, "a1"))          // 0..1
        .Join(track(&b, 2, 0.5, "b1"))          // 0..0.5
        .AppendInterval(0.5)                    // 1..1.5
        .Append(track(&a, 0, 0.5, "a2"))        // 1.5..2, from the 4 that a1 left
        .Insert(0.75, track(&b, 6, 0.5, "b2"))  // 0.75..1.25
        .InsertCallback(1.2, [&] { log.push_back("call 1.2"); })
        .AppendCallback([&] { log.push_back("call end"); });
    sequence.OnComplete([&] { log.push_back("sequence end"); });
    // 1 + 0.5 + 0.5: joined and inserted items lie inside that span and do not lengthen it.
    EXPECT_EQ(sequence.Duration(), 2.0);

    rig.Frame(0);
    EXPECT_THAT(log, ElementsAre("call 0", "a1 start", "b1 start"));
    log.clear();
    Advance(0.5);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_THAT(log, ElementsAre("b1 end"));
    log.clear();
    // The half second is eight separate frames, so b2's start at 0.75 is logged in an earlier
    // frame than a1's end at 1.
    Advance(0.5);  // 1.0
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);  // b2 is half way from the 2 that b1 left to 6
    EXPECT_THAT(log, ElementsAre("b2 start", "a1 end"));
    log.clear();
    // Frames fall at 1.1875 and 1.25, so the callback at 1.2 and b2's end at 1.25 share one frame.
    // Within it b2, which began earlier, is reported first.
    Advance(0.5);  // 1.5
    EXPECT_EQ(b, 6);
    EXPECT_THAT(log, ElementsAre("b2 end", "call 1.2", "a2 start"));
    log.clear();
    Advance(0.25);  // 1.75
    EXPECT_EQ(a, 2);
    Advance(0.25);
    EXPECT_EQ(a, 0);
    EXPECT_THAT(log, ElementsAre("a2 end", "call end", "sequence end"));
    EXPECT_FALSE(sequence.IsActive());
    // A sequence that has ended takes no more items.
    EXPECT_THROW(sequence.Append(track(&a, 1, 1, "late")), InvalidOperationException);
}

TEST_F(TweenTest, SequenceEasesTheWholeLoopsAndNests) {
    Sequence inner = Tweens::NewSequence();
    inner.Append(Linear(10, 1));
    Sequence outer = Tweens::NewSequence();
    // The interval shifts inner to 1..2 on outer's clock, and from here on outer drives it.
    outer.AppendInterval(1).Append(inner);
    outer.SetEase(Ease::InQuad);
    // 2 s in all; at 1.5 s the eased time is 2 * 0.5625 = 1.125, so the inner tween is 0.125 in.
    rig.Frame(0);
    Advance(1.5);
    EXPECT_FLOAT_EQ(value, 1.25f);
    Advance(0.5);
    EXPECT_EQ(value, 10);
    // A nested tween belongs to its sequence and cannot be killed on its own.
    EXPECT_THROW(inner.Kill(), InvalidOperationException);

    // Callbacks fire on every pass; a yoyo pass crosses them backwards too.
    value = 0;
    Sequence looping = Tweens::NewSequence();
    looping.Append(Linear(1, 1)).InsertCallback(0.5, [&] { log.push_back("half"); });
    looping.SetLoops(2, LoopType::Yoyo);
    // Two passes of a second each, out and back, so the callback at 0.5 is crossed once in each
    // direction.
    EXPECT_THAT(Sample(5, 0.5), ElementsAre(0, 0.5f, 1, 0.5f, 0));
    EXPECT_THAT(log, ElementsAre("half", "half"));
    log.clear();
    value = 0;
    Sequence restarting = Tweens::NewSequence();
    restarting.Append(Linear(1, 1)).InsertCallback(0.5, [&] { log.push_back("half"); });
    restarting.SetLoops(3);
    rig.Frame(0);
    // Half a second more than the three passes need, to show that no fourth call follows.
    Advance(3.5);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, ALinkedTweenDiesWithItsObject) {
    SceneObject& car = SceneObject::Create("Car");
    // There is no SetLink here: the transform shortcuts tie their tween to the transform's object
    // by themselves.
    Tween move =
        Tweens::LocalMove(car.GetTransform(), {0, 0, 10}, 1).SetEase(Ease::Linear).OnKill([&] {
            log.push_back("move killed");
        });
    // Only the Scale step depends on the car. The sequence and its second step have no link to it,
    // so they outlive it.
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::Scale(car.GetTransform(), 2.0f, 1)).Append(Linear(5, 1)).OnKill([&] {
        log.push_back("sequence killed");
    });
    rig.Frame(0);
    Advance(0.5);
    EXPECT_EQ(car.GetTransform().LocalPosition(), glm::vec3(0, 0, 5));
    SceneObject::Destroy(car);
    rig.Frame(1.0 / 16);  // the car goes at the end of the frame; its tween on the next one
    EXPECT_TRUE(log.empty());
    rig.Frame(1.0 / 16);
    EXPECT_THAT(log, ElementsAre("move killed"));
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsComplete());
    EXPECT_TRUE(rig.Errors().empty()) << "nothing touched the destroyed car";
    // Brings the sequence's clock to 0.5 + 0.125 + 1.375 = 2 s, its full length. Its OnKill then
    // runs although Kill was never called: reaching the end is enough.
    Advance(1.375);
    EXPECT_THAT(log, ElementsAre("move killed", "sequence killed"));
    // The sequence goes on with what is left.
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(sequence.IsActive());

    log.clear();
    SceneObject& dialog = SceneObject::Create("Dialog");
    value = 0;
    Tween fade = Linear(1, 1).SetLink(dialog, LinkBehaviour::PauseWhileInactive);
    fade.OnKill([&] { log.push_back("fade killed"); });
    rig.Frame(0);
    Advance(0.5);
    dialog.SetActive(false);
    // Time spent inactive is skipped, not caught up: after reactivation the tween goes on from 0.5
    // and reaches 0.75.
    Advance(0.25);
    EXPECT_EQ(value, 0.5f) << "held while its object is inactive";
    dialog.SetActive(true);
    Advance(0.25);
    EXPECT_EQ(value, 0.75f);
    SceneObject::DestroyImmediate(dialog);
    // The link is checked before the tween moves, so this frame ends it with the value untouched.
    rig.Frame(0.1);
    EXPECT_THAT(log, ElementsAre("fade killed"));
    EXPECT_EQ(value, 0.75f);
}

TEST_F(TweenTest, TransformShortcutsMoveRotateAndScale) {
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    SceneObject& child = SceneObject::Create("Child", &parent.GetTransform());
    Transform& t = child.GetTransform();
    // Move works in world space. With the parent at x = 10 the target is (0, 0, 4) locally, which
    // is what the checks on LocalPosition see.
    Tweens::Move(t, {10, 0, 4}, 1).SetEase(Ease::Linear);
    Tweens::LocalRotate(t, {0, 90, 0}, 1).SetEase(Ease::Linear);
    Tweens::Scale(t, 3.0f, 1).SetEase(Ease::Linear);
    rig.Frame(0);
    Advance(0.5);
    EXPECT_NEAR(t.LocalPosition().z, 2, 1e-5f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(2));
    Advance(0.5);
    EXPECT_EQ(t.Position(), glm::vec3(10, 0, 4));
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0, 0, 4));
    EXPECT_NEAR(t.LocalEulerAngles().y, 90, 1e-3f);

    // Relative rotation turns through every degree.
    Tweens::LocalRotate(t, {0, 360, 0}, 1).SetRelative().SetEase(Ease::Linear);
    rig.Frame(0);
    Advance(0.5);
    EXPECT_NEAR(t.LocalEulerAngles().y, 270, 1e-2f);
}

TEST_F(TweenTest, AwaitingEndsWithCompletionOrCancellation) {
    // A coroutine lambda should capture nothing: parameters are copied into the coroutine's frame,
    // while captures stay in the lambda object. The log is therefore handed in as a pointer.
    auto await = [](Tween tween, CancellationToken token, bool kill,
                    std::vector<std::string>* out) -> Task<> {
        try {
            co_await tween.AwaitCompletion(token, kill);
            out->push_back("done");
        } catch (const OperationCanceledException&) {
            out->push_back("canceled");
        }
    };
    Tween completes = Linear(1, 0.5);
    Task<> waiting = await(completes, {}, false, &log);
    Advance(0.25);
    EXPECT_TRUE(log.empty());
    Advance(0.5);
    EXPECT_THAT(log, ElementsAre("done"));
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    // Asking after the end gives a task that is finished at once, with no frame in between.
    EXPECT_TRUE(completes.ToTask().IsCompletedSuccessfully()) << "completed already";

    log.clear();
    Tween killed = Linear(1, 1);
    await(killed, {}, false, &log).Forget();
    // Kill resumes the waiting coroutine before it returns, so the log can be checked without
    // running a frame.
    killed.Kill();
    EXPECT_THAT(log, ElementsAre("canceled"));
    EXPECT_TRUE(killed.ToTask().IsCanceled());
    log.clear();
    Tween completedByKill = Linear(1, 1);
    await(completedByKill, {}, false, &log).Forget();
    // Completing through Kill counts as completion for the waiter, not as cancellation.
    completedByKill.Kill(true);
    EXPECT_THAT(log, ElementsAre("done"));

    // A token ends the wait at the next Update; the tween runs on unless asked to die with it.
    log.clear();
    CancellationTokenSource source;
    Tween runsOn = Linear(1, 1);
    Tween dies = Linear(1, 1);
    await(runsOn, source.Token(), false, &log).Forget();
    // With true for kill, cancelling the wait also kills the tween; runsOn above keeps playing.
    await(dies, source.Token(), true, &log).Forget();
    rig.Frame(0.1);
    source.Cancel();
    EXPECT_TRUE(log.empty()) << "nothing resumes inside Cancel()";
    rig.Frame(0.1);
    EXPECT_THAT(log, ElementsAre("canceled", "canceled"));
    EXPECT_TRUE(runsOn.IsPlaying());
    EXPECT_FALSE(dies.IsActive());
    EXPECT_TRUE(rig.Errors().empty());

    // Still waiting when the run ends: teardown leaves nothing behind.
    await(Linear(1, 1).SetLoops(-1), {}, false, &log).Forget();
    rig.Frame();
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
    float unscaled = 0;
    Linear(1, 1);
    // The true handed to SetUpdate puts this tween on unscaled time.
    Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0)
        .SetEase(Ease::Linear)
        .SetUpdate(Phase::Update, true);
    rig.Frame(0);
    rig.runtime().SetTimeScale(0);
    Advance(0.5);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(unscaled, 0.5f);
    rig.runtime().SetTimeScale(2);
    // At scale 2 a quarter of a second counts as 0.5 for the scaled tween and as 0.25 for the
    // other, which goes from 0.5 to 0.75.
    Advance(0.25);
    EXPECT_EQ(value, 0.5f);
    EXPECT_EQ(unscaled, 0.75f);
}

TEST_F(TweenTest, PhysicsStepTweensMoveOnlyOnSteps) {
    Tween tween = Linear(1, 0.1).SetUpdate(Phase::FixedUpdate);
    rig.Frame(0.02);  // one step: the tween starts
    EXPECT_EQ(value, 0);
    rig.Frame(0.01);  // no step
    EXPECT_EQ(value, 0);
    // One step of 0.02 out of a length of 0.1 is a fifth of the way.
    rig.Frame(0.01);  // a step at 0.04
    EXPECT_NEAR(value, 0.2f, 1e-6f);
    // Steps at 0.06, 0.08 and 0.1 add three more fifths.
    rig.Frame(0.06);  // three steps
    EXPECT_NEAR(value, 0.8f, 1e-6f);
    rig.runtime().SetTimeScale(0);
    rig.Frames(5, 0.02);
    EXPECT_NEAR(value, 0.8f, 1e-6f) << "no steps while time stands still";
    rig.runtime().SetTimeScale(1);
    // Two steps where one would do; the value stops at 1.
    rig.Frame(0.04);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, AThrowingSetterIsLoggedAndEndsItsTween) {
    int calls = 0;
    Tween tween = Tweens::To([] { return 0.0f; },
                             [&](float) {
                                 ++calls;
                                 throw InvalidOperationException("setter broke");
                             },
                             1.0f, 1.0);
    rig.Frames(3);
    // The setter throws in its first call, and the two frames after it do not call it again, so
    // there is also just one error.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tween.IsActive());
    ASSERT_EQ(rig.Errors().size(), 1u);
    EXPECT_THAT(rig.Errors()[0], ::testing::HasSubstr("setter broke"));
}

}  // namespace
