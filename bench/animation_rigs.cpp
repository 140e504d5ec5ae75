// The per-frame cost of animated character rigs: 60 humanoids (a third of them players punching on the attack
// layer, the rest enemies running), each frame a whole engine frame of 1/60 s. The same scene with every animator
// switched off gives the cost of the rest of the frame (physics following the kinematic ragdoll bodies), so the
// difference is what animation costs.
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int RIGS = 60;

struct Crowd
{
    std::unique_ptr<engine::Runtime> runtime;
    std::vector<engine::Animator*> animators;
    std::vector<engine::Animator*> players;
};

// Rigs spread over a track, all running; players also punch twice a second.
Crowd MakeCrowd(int rigs)
{
    engine::RegisterEngineTypes();
    Crowd crowd;
    crowd.runtime = std::make_unique<engine::Runtime>();
    engine::PrefabLoader::ClearCache();
    for (int i = 0; i < rigs; ++i) {
        const bool player = i % 3 == 0;
        engine::GameObject& rig =
            engine::PrefabLoader::Instantiate(player ? "prefabs/rigs/Player.json" : "prefabs/rigs/Enemy.json");
        rig.GetTransform().SetPosition({static_cast<float>(i % 6) * 1.5f, 0.0f, static_cast<float>(i / 6) * 3.0f});
        engine::Animator* animator = rig.GetComponent<engine::Animator>();
        animator->SetBool("Run", true);
        if (player)
            animator->SetLayerWeight(animator->GetLayerIndex("AttackLayer"), 1.0f);
        crowd.animators.push_back(animator);
        if (player)
            crowd.players.push_back(animator);
    }
    // Past the first frames, so every cross-fade of the start is over.
    for (int frame = 0; frame < 30; ++frame)
        crowd.runtime->RunFrame(FRAME);
    return crowd;
}

void RunFrames(benchmark::State& state, Crowd& crowd)
{
    int64_t frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (engine::Animator* player : crowd.players) {
                player->SetBool("LeftPunch", frame % 60 == 0);
                player->SetTrigger("Attack");
            }
        crowd.runtime->RunFrame(FRAME);
    }
    state.counters["rigs"] = static_cast<double>(crowd.animators.size());
}

// A whole frame with 60 animated rigs.
void BM_FrameWithAnimatedRigs(benchmark::State& state)
{
    Crowd crowd = MakeCrowd(static_cast<int>(state.range(0)));
    RunFrames(state, crowd);
}
BENCHMARK(BM_FrameWithAnimatedRigs)->Arg(RIGS)->Unit(benchmark::kMicrosecond);

// The same frame with every animator off: the rest of the frame's cost.
void BM_FrameWithStillRigs(benchmark::State& state)
{
    Crowd crowd = MakeCrowd(static_cast<int>(state.range(0)));
    for (engine::Animator* animator : crowd.animators)
        animator->SetEnabled(false);
    RunFrames(state, crowd);
}
BENCHMARK(BM_FrameWithStillRigs)->Arg(RIGS)->Unit(benchmark::kMicrosecond);

// The animation step alone (transitions, sampling, blending, writing the bones).
void BM_AnimationStepOnly(benchmark::State& state)
{
    Crowd crowd = MakeCrowd(static_cast<int>(state.range(0)));
    engine::AnimationSystem& system = engine::AnimationSystem::Current();
    for (auto _ : state)
        system.OnAnimation();
    state.counters["rigs"] = static_cast<double>(crowd.animators.size());
    state.counters["per_rig_us"] =
        benchmark::Counter(static_cast<double>(crowd.animators.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationStepOnly)->Arg(RIGS)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
