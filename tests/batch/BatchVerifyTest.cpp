// --verify: every printed symbol is read back from the sheet as printed. A database run of 1,000
// records, five of which print a text over their DataMatrix, names exactly those five labels and
// exits with 9; the same run without the overdrawn texts exits with 0.
#include "BatchFixture.h"

#include "data/csv/ImportSettings.h"
#include "labelshapes/DatamatrixShape.h"
#include "labelshapes/ExtendedTextShape.h"

#include <QRegularExpression>

#include <set>

namespace tessaly::batch {
namespace {

constexpr int kRecords = 1000;
const std::set<int> kOverdrawn{3, 250, 251, 777, 1000};

class BatchVerify : public BatchCommand {
protected:
    // A DataMatrix of field 1 under a large text of field 2.
    QString MakeVerifyProject()
    {
        document::TdtpDocument label;
        label.SetUndoEnabled(false);
        label.SetPageWidth(60);
        label.SetPageHeight(30);
        auto matrix = std::make_unique<labelshapes::TdtpBDatamatrixShape>();
        matrix->SetInsertionDefaults();
        matrix->SetTextAff("[*1*]");
        values::ValueSource source;
        source.valueType = 2;
        source.fieldNumber = 1;
        matrix->SetSource(source);
        matrix->SetBounds(22, 8, 14, 14);
        label.Pages(0)->AddChild(std::move(matrix));
        auto text = std::make_unique<labelshapes::TdtpTexteetenduShape>();
        text->SetText(QStringLiteral("[*2*]"));
        text->SetFontHeight(9);
        text->SetBounds(20, 7, 30, 12);
        label.Pages(0)->AddChild(std::move(text));
        return SaveProject(label, "verify.tly");
    }

    void WriteArticles(bool overdraw)
    {
        WriteTwoFieldImportSettings();
        QByteArray csv;
        for (int r = 1; r <= kRecords; ++r)
            csv += QStringLiteral("DM-%1,%2\n").arg(r).arg(overdraw && kOverdrawn.count(r) ? "WWW" : "").toUtf8();
        WriteFile("articles.csv", csv);
    }
};

TEST_F(BatchVerify, OverdrawnSymbolsAreNamedWithStatus9AndACleanRunExits0)
{
    const QString project = MakeVerifyProject();
    WriteArticles(true);
    const Outcome r = Run({project, "--import", Path("articles.csv"), "--png", Path("png"), "--verify"});
    EXPECT_EQ(r.status, 9) << r.errors.toStdString();
    // Two labels a sheet: record r on sheet (r + 1) / 2, in cell 2 - r % 2.
    std::set<int> named;
    const QRegularExpression line(
        QStringLiteral("^tessaly-batch: sheet (\\d+), cell (\\d+), record (\\d+), TdtpBDatamatrixShape: does not verify"),
        QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(r.errors); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const int record = m.captured(3).toInt();
        named.insert(record);
        EXPECT_EQ(m.captured(1).toInt(), (record + 1) / 2);
        EXPECT_EQ(m.captured(2).toInt(), 2 - record % 2);
    }
    EXPECT_EQ(named, kOverdrawn) << r.errors.toStdString();
    EXPECT_EQ(r.errors.count("does not verify"), int(kOverdrawn.size())) << r.errors.toStdString();
    EXPECT_TRUE(QFile::exists(Path("png/sheet-0500.png")));

    WriteArticles(false);
    const Outcome clean = Run({project, "--import", Path("articles.csv"), "--png", Path("clean"), "--verify"});
    EXPECT_EQ(clean.status, 0) << clean.errors.toStdString();
    EXPECT_TRUE(clean.errors.isEmpty()) << clean.errors.toStdString();

    // Without --verify nothing is read back: the overdrawn run exits with 0.
    WriteArticles(true);
    EXPECT_EQ(Run({project, "--import", Path("articles.csv"), "--mode", "labels", "--count", "2", "--pdf", Path("a.pdf")}).status,
              0);
}

// A PDF is drawn for the purpose at 300 DPI and read back the same way.
TEST_F(BatchVerify, PdfRunsAreVerifiedToo)
{
    const QString project = MakeVerifyProject();
    WriteArticles(true);
    const Outcome r = Run({project, "--import", Path("articles.csv"), "--pdf", Path("out.pdf"), "--verify"});
    EXPECT_EQ(r.status, 9) << r.errors.toStdString();
    EXPECT_EQ(r.errors.count("does not verify"), int(kOverdrawn.size())) << r.errors.toStdString();
}

} // namespace
} // namespace tessaly::batch
