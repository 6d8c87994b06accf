// tessaly-batch as a whole process, as a script runs it: a program folder with its import
// settings, a project holding the article label on "AVERY 5160" sheets, a CSV of N articles,
// then `tessaly-batch --folder … project.tly --import articles.csv --pdf out.pdf`. Reports labels
// per second, the child's peak memory and the PDF bytes per label.
//
// Side by side with the peer: when TESSALY_PEER_COMMAND holds the peer's batch command line, with
// {csv} and {pdf} standing for the input and output files (words split on spaces), the peer runs
// on the same CSV in the same iteration, and the counters add its time, its peak memory, its PDF
// bytes per label and how many times faster we are. Without it the peer is skipped.
#include "print/ArticleLabel.h"

#include "data/csv/ImportSettings.h"
#include "labelshapes/LabelShapes.h"
#include "project/ProjectFile.h"

#include "common/OffscreenMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tessaly::bench {
namespace {

struct ProgramSetup {
    QTemporaryDir root;
    std::string prog, project, csv, pdf, peerPdf;
};

// The article CSV both sides read: a header line "item,code,text", then record i (from 1) with an
// item number, a 12-digit code from a fixed pseudo-random walk and a short text. Record i is the
// same in every file.
void WriteArticles(const std::string& csv, int records)
{
    std::ofstream out(csv, std::ios::binary);
    out << "item,code,text\n";
    char line[96];
    for (long long i = 1; i <= records; ++i) {
        const long long code = (i * 982451653LL + 123456789LL) % 1000000000000LL;
        std::snprintf(line, sizeof line, "ITEM%06lld,%012lld,Article %lld lot %c%03lld\n", i, code, i,
                      char('A' + i % 26), i % 1000);
        out << line;
    }
}

bool Prepare(ProgramSetup& setup, int records)
{
    labelshapes::RegisterLabelShapes();
    const std::string root = setup.root.path().toStdString();
    setup.prog = root + "/prog/";
    setup.project = root + "/articles.tly";
    setup.csv = root + "/articles.csv";
    setup.pdf = root + "/out.pdf";
    setup.peerPdf = root + "/peer.pdf";
    std::filesystem::create_directories(setup.prog);
    // Field 1 (the Code 128) the item, field 2 (the text) the text, field 3 (the EAN-13) the code;
    // one copy each.
    data::ImportSettings settings;
    settings.valid = true;
    settings.fieldColumn.fill(data::kNoColumn);
    settings.fieldColumn[0] = 0;
    settings.fieldColumn[1] = 2;
    settings.fieldColumn[2] = 1;
    settings.quantitySource = data::kQuantityOne;
    settings.separatorIndex = 0;   // ","
    settings.headerLines = 1;
    if (!data::WriteImportSettings(setup.prog, settings))
        return false;
    WriteArticles(setup.csv, records);
    const auto label = ArticleLabel();
    project::TBackupFile archive;
    return project::SaveProject(
        root + "/maker", setup.project,
        [&label](const std::filesystem::path& file) { label->SaveToFile(QString::fromStdString(file.string())); },
        project::MakeLayoutRecord(Avery5160(), 0, false), archive);
}

// Runs the command and waits for it; the child's peak resident memory goes to `peakKiB`.
int RunCommand(std::vector<std::string> arguments, long& peakKiB)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return -1;
    peakKiB = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The peer's command line for `setup`'s files, or nothing when TESSALY_PEER_COMMAND is not set.
std::vector<std::string> PeerCommand(const ProgramSetup& setup)
{
    const char* line = std::getenv("TESSALY_PEER_COMMAND");
    std::vector<std::string> words;
    std::istringstream in(line ? line : "");
    for (std::string word; in >> word;) {
        if (word == "{csv}")
            word = setup.csv;
        else if (word == "{pdf}")
            word = setup.peerPdf;
        words.push_back(word);
    }
    return words;
}

double BytesPerLabel(const std::string& pdf, int records)
{
    std::error_code error;
    const auto bytes = std::filesystem::file_size(pdf, error);
    return error ? 0.0 : double(bytes) / records;
}

// Runs `arguments` and gives its wall time in seconds, or a negative time when it failed.
double TimedRun(std::vector<std::string> arguments, long& peakKiB)
{
    const auto start = std::chrono::steady_clock::now();
    const int status = RunCommand(std::move(arguments), peakKiB);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return status == 0 ? elapsed.count() : -1.0 - status;
}

void BM_BatchCommandDatabaseRunToPdf(benchmark::State& state)
{
    const int records = int(state.range(0));
    ProgramSetup setup;
    if (qEnvironmentVariableIsSet("TESSALY_BENCH_KEEP")) {   // to look at the output afterwards
        setup.root.setAutoRemove(false);
        std::fprintf(stderr, "files kept in %s\n", qPrintable(setup.root.path()));
    }
    if (!Prepare(setup, records)) {
        state.SkipWithError("the program folder could not be prepared");
        return;
    }
    const std::vector<std::string> peer = PeerCommand(setup);
    long peakKiB = 0, peerPeakKiB = 0;
    for (auto _ : state) {
        const double seconds = TimedRun({TESSALY_BIN_DIR "/tessaly-batch", "--folder", setup.prog, setup.project,
                                         "--import", setup.csv, "--pdf", setup.pdf},
                                        peakKiB);
        if (seconds < 0) {
            state.SkipWithError(("tessaly-batch exited with " + std::to_string(int(-1.0 - seconds))).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["seconds"] = seconds;
        state.counters["labels_per_s"] = records / seconds;
        if (peer.empty())
            continue;
        const double peerSeconds = TimedRun(peer, peerPeakKiB);
        if (peerSeconds < 0) {
            state.SkipWithError("the peer's command failed");
            return;
        }
        state.counters["peer_seconds"] = peerSeconds;
        state.counters["times_faster_than_peer"] = peerSeconds / seconds;
    }
    state.counters["child_peak_rss_MiB"] = double(peakKiB) / 1024.0;
    state.counters["pdf_bytes_per_label"] = BytesPerLabel(setup.pdf, records);
    if (!peer.empty()) {
        state.counters["peer_peak_rss_MiB"] = double(peerPeakKiB) / 1024.0;
        state.counters["peer_pdf_bytes_per_label"] = BytesPerLabel(setup.peerPdf, records);
    }
}
BENCHMARK(BM_BatchCommandDatabaseRunToPdf)
    ->ArgName("records")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)   // memory stays flat: the table is read through a moving window
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace tessaly::bench

int main(int argc, char** argv) { return RunOffscreenBenchmarks<QGuiApplication>(argc, argv); }
