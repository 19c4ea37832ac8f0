// The wave file reader on any text: a refused file leaves the display's
// samples as they were; an accepted one reads back the same samples after
// being written out again.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "store/wave_file.h"

namespace {

bool SameSamples(const gl::WaveSamples& a, const gl::WaveSamples& b)
{
    return a.Count == b.Count && std::memcmp(a.Samples, b.Samples, sizeof a.Samples) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // What the display shows before: a recognisable earlier record.
    auto shown = std::make_unique<gl::WaveSamples>();
    for (int c = 0; c < gl::kWaveChannels; ++c)
        for (int n = 0; n < gl::kWaveDisplayPoints; ++n) shown->Samples[c][n] = static_cast<int16_t>(c * 1000 + n % 997);
    shown->Count = 1234;
    auto before = std::make_unique<gl::WaveSamples>(*shown);

    const gl::WaveParse parse = gl::ParseWaveFile(text, *shown);
    if (parse.Status != gl::WaveParseStatus::Loaded) {
        FUZZ_CHECK(SameSamples(*shown, *before));
        FUZZ_CHECK(parse.Message.size() < 400);  // offending text is cut, never echoed whole
        return 0;
    }
    FUZZ_CHECK(shown->Count >= gl::kWaveFileMinLines && shown->Count <= gl::kWaveFileMaxLines);
    for (int c = 0; c < gl::kWaveChannels; ++c)
        for (int n = shown->Count; n < gl::kWaveDisplayPoints; ++n) FUZZ_CHECK(shown->Samples[c][n] == 0);

    auto again = std::make_unique<gl::WaveSamples>();
    const gl::WaveParse back = gl::ParseWaveFile(gl::FormatWaveFile(*shown), *again);
    FUZZ_CHECK(back.Status == gl::WaveParseStatus::Loaded);
    FUZZ_CHECK(SameSamples(*shown, *again));
    return 0;
}
