// How long one circuit evaluation takes, taken over every circuit state in a shuffled order, so
// that the compiler cannot fold the calls and the branch predictor cannot learn the sequence.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "main_window/circuit.h"

namespace {

std::vector<circuit::State> everyStateShuffled() {
    std::vector<circuit::State> states;
    for (int switches = 0; switches < 16; ++switches) {
        for (std::int16_t fault = 0; fault <= 22; ++fault) {
            for (std::int16_t pen = 0; pen <= 12; ++pen) {
                for (const bool fuseBlown : {false, true}) {
                    auto bit = [&](int n) {
                        return static_cast<std::int16_t>((switches >> n) & 1);
                    };
                    states.push_back({bit(0), bit(1), bit(2), bit(3), fault, pen, fuseBlown});
                }
            }
        }
    }
    std::mt19937 random(20240611);
    std::shuffle(states.begin(), states.end(), random);
    return states;
}

void BM_EvaluateOneState(benchmark::State& run) {
    const std::vector<circuit::State> states = everyStateShuffled();
    std::size_t next = 0;
    for (auto _ : run) {
        const circuit::State* state = &states[next];
        benchmark::DoNotOptimize(state);
        circuit::Outcome outcome = circuit::evaluate(*state);
        benchmark::DoNotOptimize(outcome);
        if (++next == states.size()) {
            next = 0;
        }
    }
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(BM_EvaluateOneState);

}  // namespace
