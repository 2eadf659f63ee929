// The text layer's number conversions against their C library counterparts,
// side by side on the same values: a report column ("_ _ ##.###") against
// snprintf("%8.3f"), and textToNumber against strtold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>
#include "textlayer/maskformatter.h"
#include "textlayer/numbertext.h"

namespace {

constexpr std::size_t kValueCount = 4096;

// Singles of the sizes a report shows: -1000 to 1000 with a spread of
// magnitudes, widened to extended as the programs hand them over.
const std::vector<extended>& reportValues() {
    static const std::vector<extended> values = [] {
        std::mt19937 generator(12345);
        std::uniform_real_distribution<float> mantissa(-1.0f, 1.0f);
        std::uniform_int_distribution<int> scale(0, 3);
        const float scales[] = {1.0f, 10.0f, 100.0f, 1000.0f};
        std::vector<extended> result;
        for (std::size_t i = 0; i < kValueCount; ++i) {
            const extended scaleFactor = scales[scale(generator)];
            const float single = static_cast<float>(mantissa(generator) * scaleFactor);
            result.push_back(single);
        }
        return result;
    }();
    return values;
}

// The texts the programs read: numbers as the formatter writes them.
const std::vector<Text>& numberTexts() {
    static const std::vector<Text> texts = [] {
        std::vector<Text> result;
        for (extended value : reportValues()) result.push_back(maskNumber("_ _ ##.###", value));
        return result;
    }();
    return texts;
}

void maskAddNumberColumn(benchmark::State& state) {
    const std::vector<extended>& values = reportValues();
    const Text mask = "_ _ ##.###";
    MaskFormatter formatter;
    std::size_t i = 0;
    for (auto _ : state) {
        formatter.maskBegin(mask);
        formatter.maskAddNumber(values[i]);
        Text text = formatter.maskFinish();
        benchmark::DoNotOptimize(text);
        i = (i + 1) % kValueCount;
    }
}
BENCHMARK(maskAddNumberColumn)->Name("maskAddNumber \"_ _ ##.###\"");

void snprintfColumn(benchmark::State& state) {
    const std::vector<extended>& values = reportValues();
    char buffer[64];
    std::size_t i = 0;
    for (auto _ : state) {
        const int length = std::snprintf(buffer, sizeof buffer, "%8.3f", static_cast<double>(values[i]));
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(buffer);
        i = (i + 1) % kValueCount;
    }
}
BENCHMARK(snprintfColumn)->Name("snprintf \"%8.3f\"");

// Reads the number texts one after another with read.
template <typename Read>
void readEach(benchmark::State& state, Read read) {
    const std::vector<Text>& texts = numberTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        extended value = read(texts[i]);
        benchmark::DoNotOptimize(value);
        i = (i + 1) % kValueCount;
    }
}

void textToNumberRead(benchmark::State& state) {
    readEach(state, [](const Text& text) { return textToNumber(text); });
}
BENCHMARK(textToNumberRead)->Name("textToNumber");

void strtoldRead(benchmark::State& state) {
    readEach(state, [](const Text& text) { return std::strtold(text.c_str(), nullptr); });
}
BENCHMARK(strtoldRead)->Name("strtold");

}  // namespace
