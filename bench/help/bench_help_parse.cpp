// Reading a help file into topics: the time follows the file's size, however
// many topics it holds (200,000 topics in 5 MB included).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/help/help_file.h"

namespace {

// `topics` short topics, a title and a line of text each: 25 bytes a topic.
std::string ManyTopics(int topics) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(topics) * 26);
  for (int i = 0; i < topics; ++i) bytes += "@topic " + std::to_string(i) + " T\ntext of it\n";
  return bytes;
}

void ParseTopics(benchmark::State& state) {
  const std::string bytes = ManyTopics(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    platform::help::HelpFile file = platform::help::ParseHelpFile(bytes);
    benchmark::DoNotOptimize(file.topics.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ParseTopics)->RangeMultiplier(2)->Range(25000, 200000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
