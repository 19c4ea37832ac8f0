/*
 * Checks the argument count and the first word of a wave command, then either summarises a text
 * wave record or converts it to a COMTRADE pair. Reading, scaling and conversion are done by the
 * store layer; the code here picks the paths and turns results into text and exit codes. Those are
 * 0 for success, 1 for a file that could not be handled and 2 for a wrong command line. Results
 * and errors go to the two streams the caller passes in.
 */
#include "app/cli_wave.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "store/comtrade.h"
#include "store/wave_file.h"

namespace gl {

namespace {

constexpr const char* kWaveUsage =
    "usage: gensetlab-cli [--data-root DIR] wave export FILE.txt [OUTDIR]\n"
    "       gensetlab-cli wave info FILE.txt\n";

int WaveUsage(std::ostream& err)
{
    err << kWaveUsage;
    return 2;
}

int Info(const std::filesystem::path& file, std::ostream& out, std::ostream& err)
{
    auto samples = std::make_unique<WaveSamples>();
    const WaveParse parse = ReadWaveFile(file, *samples);
    if (parse.Status == WaveParseStatus::TooShort) {
        err << "gensetlab-cli: " << file.string() << ": fewer than " << kWaveFileMinLines
            << " lines, not a wave record\n";
        return 1;
    }
    if (parse.Status != WaveParseStatus::Loaded) {
        err << "gensetlab-cli: " << file.string() << ": " << parse.Message << '\n';
        return 1;
    }
    char line[160];
    // The duration follows from the count: as many samples as kComtradeSampleRate make 1000.0 ms.
    std::snprintf(line, sizeof line, "%d samples per channel, %d per second (%.1f ms)\n", samples->Count,
                  kComtradeSampleRate, samples->Count * 1000.0 / kComtradeSampleRate);
    out << file.string() << '\n' << line;
    for (int c = 0; c < kWaveChannels; ++c) {
        int peak = 0;
        // The peak is the largest magnitude in raw counts, so samples of -300 and 250 give 300. It
        // stays 0 for a channel without samples.
        for (int i = 0; i < samples->Count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples->Samples[c][i])));
        const WaveChannelScale s = ChannelScale(c);
        // Shows the peak twice, as the raw count and multiplied by the channel's PerCount into its
        // unit.
        std::snprintf(line, sizeof line, "%s\tpeak %d\t%.3f %s\n", kWaveChannelNames[c], peak, peak * s.PerCount, s.Unit);
        out << line;
    }
    return 0;
}

int Export(const std::filesystem::path& file, const std::filesystem::path& folder, const DataRootOptions& options,
           std::ostream& out, std::ostream& err)
{
    const ComtradeWrite w = ExportWaveFileAsComtrade(file, folder, ReadComtradeIdentity(options.DataRoot));
    if (!w.Ok) {
        err << "gensetlab-cli: " << w.Message << '\n';
        return 1;
    }
    out << w.Config.string() << '\n' << w.Data.string() << '\n';
    return 0;
}

}  // namespace

int RunWaveCommand(const std::vector<std::string>& args, const DataRootOptions& options, std::ostream& out,
                   std::ostream& err)
{
    if (args.size() == 2 && args[0] == "info") return Info(args[1], out, err);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "export") {
        const std::filesystem::path file = args[1];
        std::filesystem::path folder = args.size() == 3 ? std::filesystem::path(args[2]) : file.parent_path();
        // A bare name such as a.txt has an empty parent path, which becomes the current folder;
        // waves/a.txt gives waves. An empty OUTDIR is treated the same way.
        if (folder.empty()) folder = ".";
        return Export(file, folder, options, out, err);
    }
    return WaveUsage(err);
}

}  // namespace gl
