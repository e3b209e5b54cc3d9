// Bytes sent to the terminal per frame of a battle view, and the time the
// renderer takes for them: each frame marks some cells of the core map, as
// the steps between two frame ticks do.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/renderer.h"

namespace skarmix {
namespace {

constexpr int Rows = 25;
constexpr int MapRows = Rows - 1;  // the last row is the status line

// MARKS cells a frame, scattered at random (args 1) or in one run as an imp
// walks (args 0), in the two warriors' colours.
void RendererFrame(benchmark::State& state) {
  const int marks = static_cast<int>(state.range(0));
  const bool scattered = state.range(1) != 0;
  std::mt19937 random(88);
  ScreenMemory screen;
  for (int y = 1; y <= MapRows; ++y)
    for (int x = 1; x <= ScreenColumns; ++x) screen.At(x, y) = {250, 0x08};
  Renderer renderer;
  renderer.Frame(screen, Rows, {});
  const uint64_t start = renderer.BytesSent();
  int walker = 0;
  for (auto _ : state) {
    for (int i = 0; i < marks; ++i) {
      constexpr int Cells = MapRows * ScreenColumns;
      int cell = scattered ? static_cast<int>(random() % Cells) : walker % Cells;
      // Each lap of the imp marks the core in the other colour.
      uint8_t attr = (scattered ? i : walker / Cells) % 2 ? 0x0a : 0x0c;
      screen.Cells[cell] = {scattered ? uint8_t{254} : uint8_t{249}, attr};
      ++walker;
    }
    benchmark::DoNotOptimize(renderer.Frame(screen, Rows, {}).size());
  }
  state.counters["bytes_per_frame"] =
      static_cast<double>(renderer.BytesSent() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(RendererFrame)->Args({20, 1})->Args({200, 1})->Args({800, 1})->Args({800, 0});

// The whole frame drawn again, as after a resize.
void RendererFullRedraw(benchmark::State& state) {
  ScreenMemory screen;
  std::mt19937 random(88);
  for (ScreenCell& cell : screen.Cells)
    cell = {250, static_cast<uint8_t>(random() % 2 ? 0x0a : 0x08)};
  Renderer renderer;
  for (auto _ : state) {
    renderer.Invalidate();
    benchmark::DoNotOptimize(renderer.Frame(screen, Rows, {}).size());
  }
  state.counters["bytes_per_frame"] =
      static_cast<double>(renderer.BytesSent()) / static_cast<double>(state.iterations());
}
BENCHMARK(RendererFullRedraw);

}  // namespace
}  // namespace skarmix
