// The UI draw pass of the real start scene during play (the in-stage screen and everything
// else on the canvases that is shown): every canvas drawn into a draw list, as each headless
// frame does, without rasterising.
#include "GameBench.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_UiDrawPassInPlay(benchmark::State& state) {
    if (!gamebench::Boot() || !gamebench::LoadStage(1)) {
        state.SkipWithError("the game did not boot");
        return;
    }
    DrawList list;
    size_t triangles = 0;
    for (auto _ : state) {
        list.Reset();
        RenderContext ctx(list, 1080, 1920, nullptr);
        for (Canvas* c : Canvas::RootCanvasesInDrawOrder())
            if (c->IsDrawn()) UiRenderer::DrawCanvas(*c, ctx);
        triangles = list.TriangleCount();
        benchmark::DoNotOptimize(list);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_UiDrawPassInPlay)->Unit(benchmark::kMicrosecond);

} // namespace
