// tallowin-rep-info: prints the facts of replay files, as a table or as one JSON object per line.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramVersion.h"
#include "replayfile/Analysis.h"
#include "replayfile/FactsFormat.h"
#include "replayfile/ReplayError.h"
#include "replayfile/ReplayReader.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tallowin-rep-info [--json] [--analysis] [--no-winner] [--verify] FILE...\n"
    "       tallowin-rep-info --help | --version\n"
    "  --json       one JSON object per file and line instead of a table\n"
    "  --analysis   how the game went: actions per minute, build orders, chat, departures\n"
    "  --no-winner  skip the commands: no winner estimate, about ten times faster\n"
    "  --verify     decode every section, the map data too, and check its checksum\n"
    "  --help       this text\n"
    "  --version    the program's version\n"
    "Exits with 1 when a file cannot be read (the reason goes to stderr), 2 on bad usage.\n";

void Write(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tallowin::replay;
    bool json = false;
    bool analysis = false;
    ReadOptions options;
    options.EstimateWinner = true;
    std::vector<std::string> files;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnd || arg.empty() || arg[0] != '-') {
            files.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--analysis") {
            analysis = true;
        } else if (arg == "--no-winner") {
            options.EstimateWinner = false;
        } else if (arg == "--verify") {
            options.VerifyAll = true;
        } else if (arg == "--help" || arg == "-h") {
            Write(stdout, kUsage);
            return 0;
        } else if (arg == "--version") {
            Write(stdout, "tallowin-rep-info " + std::string(tallowin::kProgramVersion) + "\n");
            return 0;
        } else {
            Write(stderr, "tallowin-rep-info: unknown option " + std::string(arg) + "\n");
            Write(stderr, kUsage);
            return 2;
        }
    }
    if (files.empty()) {
        Write(stderr, kUsage);
        return 2;
    }

    int status = 0;
    bool first = true;
    for (const std::string& file : files) {
        try {
            if (analysis) {
                // A damaged commands section still prints what was read, marked as such.
                const GameAnalysis game = AnalyseReplayFile(file);
                if (!first && !json) Write(stdout, "\n");
                Write(stdout,
                      json ? AnalysisToJson(file, game) + '\n' : AnalysisToTable(file, game));
                first = false;
                continue;
            }
            const ReplayFacts facts = ReadReplayFile(file, options);
            if (json) {
                Write(stdout, FactsToJson(file, facts) + '\n');
            } else {
                if (!first) Write(stdout, "\n");
                Write(stdout, FactsToTable(file, facts));
            }
            first = false;
        } catch (const ReplayError& error) {
            std::fflush(stdout);
            Write(stderr, file + ": " + error.what() + "\n");
            status = 1;
        } catch (const std::exception& error) {  // out of memory, in practice
            std::fflush(stdout);
            Write(stderr, file + ": " + error.what() + "\n");
            status = 1;
        }
    }
    return status;
}
