// Cost of the tween step, and proof that steady play allocates nothing: every allocation of the program goes
// through the counting operator new below, and each benchmark reports the allocations per frame it measured.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long long> allocationCount{0};
} // namespace

void* operator new(std::size_t size)
{
    ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

// The replaced pair is malloc and free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using namespace engine;

constexpr double FRAME = 1.0 / 60.0;
constexpr int TWEEN_COUNT = 10000;

std::vector<Transform*> MakeObjects(int count)
{
    std::vector<Transform*> transforms;
    transforms.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        transforms.push_back(&GameObject::Create("Tweened").GetTransform());
    return transforms;
}

void ReportAllocations(benchmark::State& state, long long before, int64_t frames)
{
    state.counters["allocations_per_frame"] =
        frames > 0 ? static_cast<double>(allocationCount.load() - before) / static_cast<double>(frames) : 0.0;
}

// 10,000 endless bobs, as the level's swinging and pulsing props run all level long.
void AdvanceTenThousandTweens(benchmark::State& state)
{
    Runtime runtime;
    int index = 0;
    for (Transform* transform : MakeObjects(TWEEN_COUNT)) {
        if (index++ % 2 == 0)
            Tweens::LocalMoveY(*transform, 0.25f, 1.0f).SetLoops(-1, LoopType::Yoyo);
        else
            Tweens::Scale(*transform, 0.8f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    TweenEngine& engine = TweenEngine::Instance();
    engine.Advance(FRAME, FRAME); // every tween reads its start values
    const long long before = allocationCount.load();
    int64_t frames = 0;
    for (auto _ : state) {
        engine.Advance(FRAME, FRAME);
        ++frames;
    }
    ReportAllocations(state, before, frames);
    state.counters["active_tweens"] = static_cast<double>(engine.ActiveCount());
    state.SetItemsProcessed(frames * TWEEN_COUNT);
}
BENCHMARK(AdvanceTenThousandTweens)->Unit(benchmark::kMicrosecond);

// Tweens killed and remade every frame (the player's lateral move is remade every physics step) and short
// two-step sequences with a completion callback (button pops): the pool makes them without allocating.
void RemakeTweensEveryFrame(benchmark::State& state)
{
    Runtime runtime;
    const std::vector<Transform*> movers = MakeObjects(1000);
    const std::vector<Transform*> buttons = MakeObjects(100);
    std::vector<Tween> moves(movers.size());
    int completions = 0;
    auto frame = [&] {
        for (size_t i = 0; i < movers.size(); ++i) {
            moves[i].Kill();
            moves[i] = Tweens::LocalMoveX(*movers[i], static_cast<float>(i % 7), 0.1f);
        }
        for (Transform* button : buttons)
            if (!Tweens::IsTweening(*button))
                Tweens::NewSequence()
                    .Append(Tweens::Scale(*button, 1.25f, 0.05f))
                    .Append(Tweens::Scale(*button, 1.0f, 0.05f))
                    .SetTarget(*button)
                    .OnComplete([&completions] { ++completions; });
        TweenEngine::Instance().Advance(FRAME, FRAME);
    };
    for (int i = 0; i < 30; ++i)
        frame(); // fills the pool

    const long long before = allocationCount.load();
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    ReportAllocations(state, before, frames);
    state.counters["pooled_records"] = static_cast<double>(TweenEngine::Instance().PoolSize());
    benchmark::DoNotOptimize(completions);
}
BENCHMARK(RemakeTweensEveryFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
