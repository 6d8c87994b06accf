// Writes the files a new user's folder starts with: the default label "deflab.tly" (an A4
// sheet of 3 x 8 article labels: the name in field 1, an EAN-13 of field 2), in "doc" a list
// of articles to import, and the import settings "TLYIMPORT.PAR" that fit that list.
// Usage: tessaly_make_defaults OUTPUT_FOLDER
#include "data/csv/ImportSettings.h"
#include "document/core/Document.h"
#include "document/core/Page.h"
#include "labelshapes/BarcodeShape.h"
#include "labelshapes/ExtendedTextShape.h"
#include "labelshapes/LabelShapes.h"
#include "project/LayoutRecord.h"
#include "project/ProjectFile.h"
#include "sheet/SheetLayout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace tessaly;

// Sizes are in millimetres, as the sheet arithmetic below shows: three labels of 70 fill the 210
// width of A4, and eight of 37 fit its 297 height.
constexpr double kLabelWidth = 70;
constexpr double kLabelHeight = 37;

// Ties a shape to the article record field with this number, counted from 1 like the "[*1*]"
// placeholders.
values::ValueSource RecordField(int number)
{
    values::ValueSource source;
    source.valueType = 2;
    source.fieldNumber = number;
    return source;
}

void AddName(document::TdtpDocument& label)
{
    auto text = std::make_unique<labelshapes::TdtpTexteetenduShape>();
    text->SetSource(RecordField(1));
    text->SetText(QStringLiteral("[*1*]"));
    text->SetFontName(QStringLiteral("Arial"));
    text->SetFontHeightPoints(12);
    text->SetBounds(4, 3, 62, 6);
    label.Pages(0)->AddChild(std::move(text));
}

// SetInsertionDefaults comes first so that the type, source and texts set after it are not
// overwritten; the 12-digit text is only a sample, and the shown text follows field 2.
void AddBarcode(document::TdtpDocument& label)
{
    auto barcode = std::make_unique<labelshapes::TdtpBarCodeShape>();
    barcode->SetInsertionDefaults();
    barcode->Barcode().SetTyp(barcode::bcCodeEAN13);
    barcode->SetSource(RecordField(2));
    barcode->SetText(QStringLiteral("400638133393"));
    barcode->SetTextAff(QStringLiteral("[*2*]"));
    barcode->SetBounds(4, 11, 62, 23);
    label.Pages(0)->AddChild(std::move(barcode));
}

// Hands SaveProject a callback that writes the label to whatever path it asks for; scratch is a
// folder for its intermediate files, and the result is SaveProject's own.
bool WriteLabel(const QString& target, const QString& scratch)
{
    document::TdtpDocument label;
    label.SetUndoEnabled(false);
    label.SetPageWidth(kLabelWidth);
    label.SetPageHeight(kLabelHeight);
    AddName(label);
    AddBarcode(label);
    sheet::SheetLayout layout;
    layout.labelWidth = kLabelWidth;
    layout.labelHeight = kLabelHeight;
    // Centres the eight rows vertically: (297 - 8 * 37) / 2 = 0.5. All other layout members keep
    // their defaults.
    layout.outerMarginY = (297 - 8 * kLabelHeight) / 2;
    project::TBackupFile archive;
    return project::SaveProject(
        scratch.toStdString(), target.toStdString(),
        [&label](const std::filesystem::path& file) { label.SaveToFile(QString::fromStdString(file.string())); },
        project::MakeLayoutRecord(layout, 0, false), archive);
}

// The rows use ";" and CR LF, and begin with one title line, so they match the settings written by
// WriteImportSettings.
bool WriteArticles(const QString& target)
{
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("Designation;EAN;Quantite\r\n"
               "Cahier A5 96 pages;3760123450010;3\r\n"
               "Stylo bille bleu;3760123450027;10\r\n"
               "Agrafeuse de bureau;3760123450034;1\r\n");
    // flush reports whether the buffered bytes reached the file; the file closes when it goes out
    // of scope.
    return file.flush();
}

// Name in column 1, EAN in column 2, quantity in column 3, ";" between them, one title line.
bool WriteImportSettings(const QString& folder)
{
    data::ImportSettings settings;
    settings.valid = true;
    // Every field starts with no column, so only the two set next are imported; indexes are
    // 0-based, so field 1 maps to column 1.
    settings.fieldColumn.fill(data::kNoColumn);
    settings.fieldColumn[0] = 0;
    settings.fieldColumn[1] = 1;
    settings.quantitySource = 2;
    settings.separatorIndex = 1;
    settings.headerLines = 1;
    return data::WriteImportSettings(folder.toStdString(), settings);
}

} // namespace

// Exits with 2 on wrong usage and with 1 on the first failed step; the || chain skips the
// remaining steps after a failure.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: tessaly_make_defaults OUTPUT_FOLDER\n");
        return 2;
    }
    labelshapes::RegisterLabelShapes();
    const QDir out(arguments[1]);
    // The scratch folder and its contents are removed when main returns.
    QTemporaryDir scratch;
    if (!out.mkpath(QStringLiteral("doc")) || !scratch.isValid() ||
        !WriteLabel(out.filePath(QStringLiteral("deflab.tly")), scratch.path() + QLatin1Char('/')) ||
        !WriteArticles(out.filePath(QStringLiteral("doc/articles-exemple.csv"))) ||
        !WriteImportSettings(out.absolutePath() + QLatin1Char('/'))) {
        std::fprintf(stderr, "tessaly_make_defaults: cannot write into %s\n", qPrintable(arguments[1]));
        return 1;
    }
    return 0;
}
