// The wave file reader on any text: a refused file leaves the display's
// samples as they were; an accepted one reads back the same samples after
// being written out again; the text read from a file is judged as the same
// text in memory.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "fuzz_check.h"
#include "store/wave_file.h"

namespace {

bool SameSamples(const gl::WaveSamples& a, const gl::WaveSamples& b)
{
    return a.Count == b.Count && std::memcmp(a.Samples, b.Samples, sizeof a.Samples) == 0;
}

// A file of this process's own for the texts to be read back from.
const std::filesystem::path& ScratchFile()
{
    static const std::filesystem::path file = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "wave-file-fuzz-XXXXXX").string();
        FUZZ_CHECK(::mkdtemp(folder.data()) != nullptr);
        return std::filesystem::path(folder) / "record.txt";
    }();
    static const bool removedAtExit = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(file.parent_path(), ec);
    }) == 0;
    (void)removedAtExit;
    return file;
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

    // Read from a file, block by block, the text gives the same judgement.
    {
        const std::filesystem::path& file = ScratchFile();
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
        auto read = std::make_unique<gl::WaveSamples>(*before);
        const gl::WaveParse fromFile = gl::ReadWaveFile(file, *read);
        FUZZ_CHECK(fromFile.Status == parse.Status);
        FUZZ_CHECK(fromFile.Message == parse.Message);
        FUZZ_CHECK(SameSamples(*read, *shown));
    }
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
