// Parsing of the tessaly-batch command line and its usage text.
#include "batch/BatchOptions.h"

#include <charconv>
#include <functional>
#include <map>

namespace tessaly::batch {

namespace {

// The upper limits for --count and --sheets, repeated in their error messages.
constexpr long long kMaxLabels = 10'000'000;
constexpr long long kMaxSheets = 100'000;
constexpr double kMaxDpm = 48;   // about 1200 DPI: keeps one sheet image within memory

// from_chars must consume the whole text: "", "12x", " 5" and "+5" are refused. Overflow sets an
// error code, and a value outside [low, high] is refused too, so "0" with low 1 gives nullopt.
std::optional<long long> WholeNumber(const std::string& text, long long low, long long high)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// !(value > 0) also refuses NaN, because every comparison with NaN is false. "inf" parses but
// exceeds `high`. "0" and "-2.5" are refused.
std::optional<double> PositiveNumber(const std::string& text, double high)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0) || value > high)
        return std::nullopt;
    return value;
}

// Only exact lowercase names match: "Pages" is refused.
std::optional<PrintMode> ModeNamed(const std::string& name)
{
    if (name == "pages")
        return PrintMode::Pages;
    if (name == "labels")
        return PrintMode::Labels;
    if (name == "database")
        return PrintMode::Database;
    return std::nullopt;
}

// Applies one option with its value; returns the error text, empty when accepted.
using Setter = std::function<std::string(BatchOptions&, const std::string&)>;

const std::map<std::string, Setter>& ValueOptions()
{
    // Built once, on the first call. Each setter stores the value, then returns empty text when
    // the value is accepted.
    static const std::map<std::string, Setter> options{
        {"--folder", [](BatchOptions& o, const std::string& v) { o.folder = v; return std::string(); }},
        {"--mode",
         [](BatchOptions& o, const std::string& v) {
             o.mode = ModeNamed(v);
             return o.mode ? std::string() : "--mode takes pages, labels or database, not \"" + v + "\"";
         }},
        {"--count",
         [](BatchOptions& o, const std::string& v) {
             const auto n = WholeNumber(v, 1, kMaxLabels);
             // A refused value leaves 0 stored. This is harmless, because parsing stops on the
             // error and the options are never returned.
             o.count = n.value_or(0);
             return n ? std::string() : "--count takes a whole number from 1 to " + std::to_string(kMaxLabels);
         }},
        {"--start", [](BatchOptions& o, const std::string& v) { o.start = v; return std::string(); }},
        {"--sheets",
         [](BatchOptions& o, const std::string& v) {
             const auto n = WholeNumber(v, 1, kMaxSheets);
             o.sheets = n.value_or(0);
             return n ? std::string() : "--sheets takes a whole number from 1 to " + std::to_string(kMaxSheets);
         }},
        {"--import", [](BatchOptions& o, const std::string& v) { o.importFile = v; return std::string(); }},
        {"--stock",
         [](BatchOptions& o, const std::string& v) {
             o.stock = v;
             // An empty name is stored but refused.
             return v.empty() ? std::string("--stock needs a stock name such as \"AVERY 5160\"") : std::string();
         }},
        {"--dpm",
         [](BatchOptions& o, const std::string& v) {
             // kMaxDpm bounds the value; the message spells out its 48.
             const auto n = PositiveNumber(v, kMaxDpm);
             o.dpm = n.value_or(0);
             return n ? std::string() : "--dpm takes a number of pixels per millimetre above 0 and at most 48";
         }},
    };
    return options;
}

// The output options take a value but are kept out of ValueOptions, because only one of them may
// be given.
std::optional<OutputKind> OutputOption(const std::string& name)
{
    if (name == "--pdf")
        return OutputKind::Pdf;
    if (name == "--png")
        return OutputKind::Png;
    if (name == "--printer")
        return OutputKind::Printer;
    return std::nullopt;
}

// Tells TakeVerboseOption which argument owns the next one. --backup, --restore and --list-stocks
// are included though ParseBatchArguments does not accept them, so `--list-stocks --verbose` keeps
// "--verbose" as the search text.
bool TakesAValue(const std::string& option)
{
    return ValueOptions().count(option) > 0 || OutputOption(option) || option == "--backup" || option == "--restore" ||
           option == "--list-stocks";
}

} // namespace

bool TakeVerboseOption(std::vector<std::string>& arguments)
{
    bool verbose = false;
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Example: ["--folder", "--verbose", "p.tly", "--verbose"] keeps ["--folder", "--verbose",
        // "p.tly"] and returns true; the first "--verbose" is the folder's value.
        if (arguments[i] == "--verbose") {
            verbose = true;
            continue;
        }
        kept.push_back(arguments[i]);
        // The value is copied and skipped, so it is never tested as --verbose itself.
        if (TakesAValue(arguments[i]) && i + 1 < arguments.size())
            kept.push_back(arguments[++i]);
    }
    arguments = std::move(kept);
    return verbose;
}

ParseResult ParseBatchArguments(const std::vector<std::string>& arguments)
{
    ParseResult result;
    BatchOptions options;
    bool haveOutput = false;
    bool haveDpm = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        // Help wins only if it is reached before an error: "--bogus --help" reports the unknown
        // option.
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            return result;
        }
        if (arg == "--fine") {
            options.fine = true;
            continue;
        }
        if (arg == "--verify") {
            options.verify = true;
            continue;
        }
        const auto output = OutputOption(arg);
        const auto setter = ValueOptions().find(arg);
        if (output || setter != ValueOptions().end()) {
            // An option that needs a value but comes last on the line.
            if (i + 1 >= arguments.size()) {
                result.error = arg + " needs a value";
                return result;
            }
            // The value is taken as it stands even when it starts with '-': "--folder --pdf" sets
            // the folder to "--pdf".
            const std::string& value = arguments[++i];
            if (output) {
                // A second output option is refused even when it names the same kind.
                if (haveOutput) {
                    result.error = "give only one of --pdf, --png and --printer";
                    return result;
                }
                haveOutput = true;
                options.output = *output;
                options.target = value;
                // An empty target is refused after it is stored; the options stay unset in the
                // result anyway.
                if (value.empty()) {
                    result.error = arg + " needs a value";
                    return result;
                }
                continue;
            }
            // Only recorded here, because --dpm may come before the output is chosen; it is
            // checked after the loop.
            haveDpm = haveDpm || arg == "--dpm";
            result.error = setter->second(options, value);
            if (!result.error.empty())
                return result;
            continue;
        }
        // A lone "-" is not an option and is taken as the project.
        if (arg.size() > 1 && arg[0] == '-') {
            result.error = "unknown option " + arg;
            return result;
        }
        if (!options.project.empty()) {
            result.error = "only one project file may be given (also got " + arg + ")";
            return result;
        }
        options.project = arg;
    }
    // Only the first failing check is reported.
    if (options.project.empty())
        result.error = "no project file given";
    else if (!haveOutput)
        result.error = "choose an output: --pdf OUT.pdf, --png DIR or --printer NAME";
    else if (haveDpm && options.output != OutputKind::Png)
        result.error = "--dpm applies to --png only";
    // Options are set only on success, so callers test `options`, not `error`.
    if (result.error.empty())
        result.options = options;
    return result;
}

std::string UsageText()
{
    // The exit statuses listed here are the values of ExitCode.
    return R"(Usage: tessaly-batch [--folder DIR] PROJECT.tly [--mode pages|labels|database]
                     [--count N] [--start N] [--sheets N] [--import FILE.csv]
                     (--pdf OUT.pdf | --png DIR [--dpm N] | --printer NAME) [--fine]
                     [--stock "BRAND PART"] [--verify]
       tessaly-batch [--folder DIR] --backup FILE.tyb | --restore FILE.tyb
       tessaly-batch [--folder DIR] --list-stocks [TEXT]
       (either form also takes --verbose)

Prints the labels of a saved project without a window, through the same print runs as the
application's print command.

  --folder DIR      program folder whose article table (article.dbf), import settings
                    (TLYIMPORT.PAR) and font files (.ttf, .otf, .ttc in it or in its fonts
                    subfolder) apply; default: the folder of this executable when it may be
                    written and holds no tessaly.installed file, else the user's data folder
                    ($XDG_DATA_HOME/tessaly, or ~/.local/share/tessaly), made on first use
  --mode MODE       pages: full sheets; labels: a number of labels; database: one label per
                    copy of every article record (all records, in creation order, each
                    'quantite' times). Default: database when the label uses record fields,
                    else pages
  --sheets N        pages mode: number of sheets (default 1)
  --count N         labels mode: number of labels (default 1)
  --start N         labels and database modes: first label cell on the first sheet (default 1)
  --import FILE     replaces the article table by the records of FILE, imported with the
                    stored import settings as the automatic import does; a failed import
                    leaves the table as it was
  --pdf OUT.pdf     writes one PDF page per sheet
  --png DIR         writes sheet-0001.png, sheet-0002.png, ... into DIR (created when missing)
  --dpm N           PNG resolution in pixels per millimetre (default 11.811024 = 300 DPI)
  --printer NAME    prints one job per sheet on the installed printer NAME
  --fine            barcode quality "Fin" (default: the quality saved with the project)
  --stock NAME      prints on the label stock NAME ("AVERY 5160", as --list-stocks shows it)
                    instead of the project's own sheet; the stock's labels must be the size of
                    the project's label within 0.5 mm (a smaller or larger one is centred)
  --list-stocks [TEXT]
                    lists the label stocks (the 36 built-in ones, then the template files of
                    the machine, of the user and of the folder's templates subfolder) whose
                    brand, part, description or size ("99.1 x 38.1") match TEXT, with their
                    label size and labels per sheet, and prints nothing
  --verify          reads every barcode and DataMatrix of every printed sheet back from the
                    sheet drawn at the output's resolution (the PNG itself, or drawn for the
                    purpose for a PDF or a printer) and checks it gives the label's value
  --verbose         also writes the diagnostics of the Qt libraries on standard error (for
                    instance about XDG_RUNTIME_DIR); without it standard error holds only
                    tessaly-batch's own messages
  --backup FILE     saves the article table (article.dbf, article.mdx) into the backup FILE,
                    replacing it when it exists, and prints nothing
  --restore FILE    replaces the article table by the one in the backup FILE, after checking
                    that it opens; on any failure the table is left as it was
  --help            shows this text

Exit status: 0 printed; 2 wrong command line; 3 project missing or damaged; 4 article table
empty, unreadable or import failed; 5 invalid start label; 6 unknown printer; 7 output failed;
8 printed with errors: the output is complete, but some labels went out without a barcode or
DataMatrix whose value could not be encoded, each named on standard error (sheet, cell, record
number, shape, message), or the label holds elements this version cannot draw; 9 (with
--verify) printed, some symbols do not verify: each such label is named on standard error
(sheet, cell, record number, shape, what was read).
--backup and --restore: 0 done; 2 wrong command line; 4 the folder's table does not open;
10 the backup is missing, damaged or holds no usable article.dbf; 11 the backup could not be
written, or the restored table could not be put in place; 13 (--stock) no stock of that name,
or its labels are not the size of the project's label.
Either form: 12 the user's data folder cannot be made (no HOME, or not writable).
Progress goes to standard error when it is a terminal.
)";
}

} // namespace tessaly::batch
