// tessaly-batch under faults, in real conditions: mistyped and endless inputs, a folder or a
// table the user may not write (runs as another user), two runs at once on one table.
#include "BatchFixture.h"

#include "data/dbf/DbfTable.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <set>
#include <unistd.h>

namespace tessaly::batch {
namespace {

// Field 1 of the table's live records, in file order; a repeated record number fails the test.
QStringList StoredValues(const QString& table)
{
    data::DbfTable t(table.toStdString(), true);
    const int num = t.fieldIndex("num");
    const int f1 = t.fieldIndex("f1");
    QStringList values;
    std::set<std::int64_t> numbers;
    for (std::uint32_t r = 0; r < t.recordCount(); ++r) {
        if (t.isDeleted(r))
            continue;
        EXPECT_TRUE(numbers.insert(t.integer(r, num).value_or(0)).second) << "record number twice";
        values << QString::fromStdString(t.text(r, f1));
    }
    return values;
}

// A tmpfs of `kilobytes` mounted on `folder` for the test's life; not mounted where the machine
// refuses (not root, no mount rights).
class SmallDisk {
public:
    SmallDisk(const QString& folder, int kilobytes) : folder_(folder)
    {
        QDir().mkpath(folder);
        mounted_ = QProcess::execute("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(kilobytes), "tmpfs",
                                               folder}) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_)
            QProcess::execute("umount", {"-l", folder_});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

private:
    QString folder_;
    bool mounted_ = false;
};

class BatchFaults : public BatchCommand {
protected:
    QString Table() const { return Prog() + "article.dbf"; }

    // Runs as the user "nobody", who may read the test's files but owns none of them; false when
    // the machine does not allow it (not root).
    bool CanRunAsAnotherUser()
    {
        if (::geteuid() != 0)
            return false;
        QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther);
        EXPECT_TRUE(QDir(root.path()).mkpath("out"));
        QFile::setPermissions(Path("out"), QFileDevice::Permissions(0x7777));
        return true;
    }
    // A project printing article field 1, and a table imported from `csv` by the files' owner.
    QString ProjectWithTable(const QByteArray& csv)
    {
        const QString project = MakeProject(true);
        WriteFile("old.csv", csv);
        const Outcome r = Run({project, "--import", Path("old.csv"), "--png", Path("png")});
        EXPECT_EQ(r.status, 0) << r.errors.toStdString();
        return project;
    }
    static QStringList AsNobody() { return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}; }
};

TEST_F(BatchFaults, ImportChecksTheCsvBeforeTouchingTheTable)
{
    const QString project = ProjectWithTable("OLD1,1\n");
    ASSERT_TRUE(QDir(root.path()).mkpath("folder.csv"));
    WriteFile("empty.csv", "");
    WriteFile("nul.csv", QByteArray(64, '\0'));
    WriteFile("cr.csv", QByteArray(64, '\r'));
    struct Case {
        QString csv;
        const char* message;
    };
    const Case cases[] = {
        {Path("mistyped.csv"), "Could not open the file"},
        {Path("folder.csv"), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},   // would never end
        {Path("empty.csv"), "holds no record"},
        {Path("nul.csv"), "holds no record"},
        {Path("cr.csv"), "holds no record"},
    };
    for (const Case& c : cases) {
        const Outcome r = Run({project, "--import", c.csv, "--pdf", Path("o.pdf")});
        EXPECT_EQ(r.status, 4) << c.csv.toStdString();
        EXPECT_TRUE(r.errors.contains(c.message)) << r.errors.toStdString();
        EXPECT_FALSE(r.errors.contains("article-import")) << r.errors.toStdString();
        EXPECT_EQ(StoredValues(Table()), QStringList{"OLD1"});
        EXPECT_FALSE(QFile::exists(Path("o.pdf")));
    }
}

// A folder the user may not write, holding a table and index the user may write: the table cannot
// be replaced, so the run fails and the table is left as it was (it was appended to).
TEST_F(BatchFaults, ImportThatCannotReplaceTheTableLeavesItAsItWas)
{
    if (!CanRunAsAnotherUser())
        GTEST_SKIP() << "needs root to run as another user";
    const QString project = ProjectWithTable("OLD1,1\nOLD2,1\n");
    WriteFile("new.csv", "NEW1,1\n");
    for (const QString& file : {Table(), Prog() + "article.mdx"})
        QFile::setPermissions(file, QFileDevice::Permissions(0x6666));

    const Outcome r = Run({project, "--import", Path("new.csv"), "--png", Path("out/png")}, AsNobody());
    EXPECT_EQ(r.status, 4) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains("cannot import")) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains("Permission denied")) << r.errors.toStdString();
    EXPECT_EQ(StoredValues(Table()), (QStringList{"OLD1", "OLD2"}));
    EXPECT_FALSE(QFile::exists(Path("out/png/sheet-0001.png")));
}

TEST_F(BatchFaults, PrintOnlyRunReadsATableTheUserMayNotWrite)
{
    if (!CanRunAsAnotherUser())
        GTEST_SKIP() << "needs root to run as another user";
    const QString project = ProjectWithTable("A100,1\n");
    ASSERT_EQ(QFileInfo(Table()).permissions() & QFileDevice::WriteOther, 0);

    const Outcome r = Run({project, "--png", Path("out/png")}, AsNobody());
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QImage sheet(Path("out/png/sheet-0001.png"));
    EXPECT_EQ(Decode(sheet.copy(0, 0, sheet.width(), sheet.height() / 2)), "A100");
}

// Two scripts import different files into one folder at once, again and again. The table always
// holds one file whole, and each run prints the labels of its own file only. Each file prints
// two labels (its first and last lines); the many lines between, of quantity 0, make the
// imports long enough to overlap.
TEST_F(BatchFaults, TwoImportsAtOnceNeverMerge)
{
    const QString project = MakeProject(true);
    const QStringList names{"A", "B"};
    for (const QString& name : names) {
        QByteArray csv = name.toLatin1() + "FIRST,1\n";
        for (int i = 0; i < 3000; ++i)
            csv += name.toLatin1() + QByteArray::number(i) + ",0\n";
        WriteFile(name + ".csv", csv + name.toLatin1() + "LAST,1\n");
    }
    int printed = 0;
    for (int round = 0; round < 50; ++round) {
        QProcess runs[2];
        for (int i = 0; i < 2; ++i) {
            QDir(Path(names[i])).removeRecursively();
            Start(runs[i], {project, "--import", Path(names[i] + ".csv"), "--png", Path(names[i])});
        }
        for (int i = 0; i < 2; ++i) {
            const Outcome r = Finish(runs[i]);
            ASSERT_TRUE(r.status == 0 || r.status == 4) << r.errors.toStdString();
            if (r.status != 0)
                continue;
            ++printed;
            const QImage sheet(Path(names[i] + "/sheet-0001.png"));
            const int half = sheet.height() / 2;
            EXPECT_EQ(Decode(sheet.copy(0, 0, sheet.width(), half)), names[i].toStdString() + "FIRST");
            EXPECT_EQ(Decode(sheet.copy(0, half, sheet.width(), half)), names[i].toStdString() + "LAST");
            EXPECT_FALSE(QFile::exists(Path(names[i] + "/sheet-0002.png"))) << "round " << round;
        }
        const QStringList stored = StoredValues(Table());
        ASSERT_EQ(stored.size(), 3002) << "round " << round;
        const QString name = stored.front().left(1);
        EXPECT_EQ(stored.filter(QRegularExpression("^" + name)).size(), 3002) << "round " << round;
    }
    EXPECT_GT(printed, 50);
}

// Pages of a PDF file written whole (ended by its trailer); -1 when the file is cut or missing.
int WholePdfPages(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = pdf.readAll();
    if (!bytes.startsWith("%PDF") || !bytes.endsWith("%%EOF\n"))
        return -1;
    return int(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

// The run's own files beside `target` ("<name>.<pid>-XXXXXX.part").
QStringList PartFiles(const QString& target)
{
    const QFileInfo info(target);
    return info.dir().entryList({info.fileName() + ".*.part"}, QDir::Files | QDir::Hidden | QDir::System);
}

// A short run into the file a long run is writing: each run writes a file of its own, both
// succeed, and the target is the file of the later one to finish, whole.
TEST_F(BatchFaults, TwoRunsWritingOnePdfEachWriteTheirOwnFile)
{
    const QString project = MakeProject(false);
    const QString target = Path("o.pdf");
    constexpr int kLong = 3000;
    QProcess longRun;
    Start(longRun, {project, "--sheets", QString::number(kLong), "--pdf", target});
    for (int i = 0; i < 2000 && PartFiles(target).isEmpty() && longRun.state() != QProcess::NotRunning; ++i)
        QThread::msleep(5);
    const Outcome shortRun = Run({project, "--sheets", "2", "--pdf", target});
    ASSERT_NE(longRun.state(), QProcess::NotRunning) << "the long run ended before the short one";
    EXPECT_EQ(shortRun.status, 0) << shortRun.errors.toStdString();
    EXPECT_EQ(WholePdfPages(target), 2) << "the short run's file replaced the target whole";
    const Outcome longOutcome = Finish(longRun);
    EXPECT_EQ(longOutcome.status, 0) << longOutcome.errors.toStdString();
    EXPECT_EQ(WholePdfPages(target), kLong) << "the later run to finish wins whole";
    EXPECT_EQ(PartFiles(target), QStringList());
}

// A symbolic link planted where a run writes is never followed: the file it points to stays as
// it was and the target becomes a file of its own.
TEST_F(BatchFaults, LinkPlantedBesideThePdfIsNotFollowed)
{
    WriteFile("victim", "precious");
    const QString target = Path("x.pdf");
    ASSERT_TRUE(QFile::link(Path("victim"), target + ".part"));
    ASSERT_TRUE(QFile::link(Path("victim"), target));

    const Outcome r = Run({MakeProject(false), "--sheets", "1", "--pdf", target});
    EXPECT_EQ(r.status, 0) << r.errors.toStdString();
    QFile victim(Path("victim"));
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "precious");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(WholePdfPages(target), 1);
}

// A run killed while writing leaves its file; the next run into the same target removes it.
TEST_F(BatchFaults, KilledRunsFileIsRemovedByTheNextRun)
{
    const QString project = MakeProject(false);
    const QString target = Path("k.pdf");
    QProcess killed;
    Start(killed, {project, "--sheets", "3000", "--pdf", target});
    for (int i = 0; i < 2000 && PartFiles(target).isEmpty() && killed.state() != QProcess::NotRunning; ++i)
        QThread::msleep(5);
    killed.kill();
    Finish(killed);
    ASSERT_EQ(PartFiles(target).size(), 1);

    const Outcome next = Run({project, "--sheets", "1", "--pdf", target});
    EXPECT_EQ(next.status, 0) << next.errors.toStdString();
    EXPECT_EQ(PartFiles(target), QStringList());
    EXPECT_EQ(WholePdfPages(target), 1);
}

TEST_F(BatchFaults, FullDiskFailsThePdfAndKeepsTheOldFile)
{
    SmallDisk disk(Path("disk"), 96);
    if (!disk.Mounted()) {
        if (qgetenv("CI") == "true")
            FAIL() << "mounting a small tmpfs was refused";
        GTEST_SKIP() << "mounting a small tmpfs was refused (needs root)";
    }
    WriteFile("disk/out.pdf", "%PDF-1.4 the good old file");
    const Outcome r = Run({MakeProject(false), "--sheets", "400", "--pdf", Path("disk/out.pdf")});
    EXPECT_EQ(r.status, 7) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains("No space left on device")) << r.errors.toStdString();
    QFile old(Path("disk/out.pdf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "%PDF-1.4 the good old file");
    EXPECT_EQ(QDir(Path("disk")).entryList(QDir::Files), QStringList{"out.pdf"}) << "the partial file is removed";

    // The sheets as pictures: the run names the sheet it could not write and why.
    const Outcome png = Run({MakeProject(false), "--sheets", "400", "--png", Path("disk/png")});
    EXPECT_EQ(png.status, 7) << png.errors.toStdString();
    EXPECT_TRUE(png.errors.contains(QRegularExpression("cannot write .*sheet-\\d+\\.png: No space left on device")))
        << png.errors.toStdString();
}

// With too little memory a run fails with status 7, never killed by a second error while the
// PDF is ended during the unwinding. The address-space limit that lets the program start at all
// depends on the machine: it is found first, the run is then tried with a little more.
TEST_F(BatchFaults, OutOfMemoryFailsTheRunWithStatus7)
{
    const QString project = MakeProject(false);
    const auto runWithin = [&](qint64 megabytes) {
        QFile::remove(Path("o.pdf"));   // a run that got through leaves its file
        return Run({project, "--sheets", "20", "--pdf", Path("o.pdf")},
                   {"prlimit", QString("--as=%1").arg(megabytes << 20)});
    };
    // Below some limit the program never gets to print: the loader cannot map the libraries
    // (127), or a library dies while starting, where nothing can catch it (the Qt libraries'
    // static initialisers throw std::bad_alloc before main; the font library crashes reading its
    // configuration). Such a run is killed before it made its file beside the PDF; those limits
    // say nothing about how a run fails and are stepped over. A run killed while printing leaves
    // that file behind and fails the test.
    const auto neverStarted = [&](const Outcome& r) {
        const bool diedBeforePrinting = r.status < 0 && PartFiles(Path("o.pdf")).isEmpty();
        return r.status == 127 || diedBeforePrinting;
    };
    qint64 startable = 48;
    while (startable < 1024 && neverStarted(runWithin(startable)))
        startable += 4;
    ASSERT_LT(startable, 1024);
    // The window between starting and finishing is narrow, as a run's memory stays flat: back down
    // to the lowest limit the program starts in, then grow a megabyte at a time until a run gets
    // through.
    while (startable > 48 && !neverStarted(runWithin(startable - 1)))
        --startable;
    int outOfMemory = 0;
    for (qint64 extra = 0; extra <= 32; ++extra) {
        const Outcome r = runWithin(startable + extra);
        if (neverStarted(r))
            continue;
        EXPECT_TRUE(r.status == 0 || r.status == 7)
            << startable + extra << " MB, status " << r.status << ": " << r.errors.toStdString();
        if (r.status == 0)
            break;
        if (r.status == 7) {
            ++outOfMemory;
            // Out of memory while printing, or while Qt starts (its platform plugin then fails).
            EXPECT_TRUE(r.errors.contains("out of memory") || r.errors.contains("bad_alloc") ||
                        r.errors.contains("Qt could not go on"))
                << r.errors.toStdString();
            EXPECT_FALSE(QFile::exists(Path("o.pdf")));
            EXPECT_EQ(PartFiles(Path("o.pdf")), QStringList());
        }
    }
    EXPECT_GT(outOfMemory, 0) << "no run ran out of memory above " << startable << " MB";
}

} // namespace
} // namespace tessaly::batch
