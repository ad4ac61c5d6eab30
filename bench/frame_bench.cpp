// Headless frame loop: a scene with many nodes, widgets and running tweens, advanced frame by
// frame as the game does (input, components, delayed steps, tweens, removals).
#include "engine/Component.h"
#include "engine/Game.h"
#include "engine/Widgets.h"

#include <benchmark/benchmark.h>

namespace {

// A component that does a little work every frame and schedules delayed steps, like a screen.
struct Busy : eng::Component {
    int n = 0;
    void update(float) override {
        if (++n % 30 == 0) after(0.25f, [this] { node().setAlpha(node().alpha() > 0.5f ? 0.4f : 1.0f); });
    }
};

void buildScene(eng::Game& g, int nodes) {
    eng::Node& root = g.persistentRoot();
    for (int i = 0; i < nodes; ++i) {
        eng::Node* n = root.createChild("n" + std::to_string(i));
        n->setLocalPosition(float(i % 30) * 30 - 450, float(i / 30) * 30 - 800);
        n->add<eng::Image>()->setSprite("Stage/get_star");
        if (i % 4 == 0)
            n->add<eng::Text>()->setText("ラベル<color=#FACC2E>" + std::to_string(i) + "</color>");
        if (i % 8 == 0) n->add<Busy>();
        auto t = eng::tween::localMoveTo(*n, {float(i % 30) * 30 - 430, n->localPosition().y + 20, 0}, 1.0f);
        t->setLoops(-1, eng::LoopType::Yoyo);
        if (i % 3 == 0) eng::tween::scaleTo(*n, {1.2f, 1.2f, 1}, 0.5f)->setLoops(-1, eng::LoopType::Yoyo);
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    eng::Game g({});
    buildScene(g, static_cast<int>(state.range(0)));
    for (auto _ : state)
        g.frame(1.0f / 60);
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.counters["tweens"] = static_cast<double>(g.tweens().count());
    state.SetLabel("time per frame");
}
BENCHMARK(BM_HeadlessFrame)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
