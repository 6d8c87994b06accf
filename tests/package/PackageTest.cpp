// The Debian package end to end: built with CPack from this build tree, checked by the Debian
// and freedesktop tools, unpacked into a scratch root and run there as an unprivileged user with
// a scratch HOME. Everything the programs write must land in that HOME's data folder.
#include "support/Command.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace {

using tessaly::testsupport::CommandResult;
using tessaly::testsupport::RunCommand;
using namespace std::chrono_literals;

constexpr uid_t kNobody = 65534;

std::string Text(const QString& text) { return text.toStdString(); }

// Every file and folder under `root`, relative to it, sorted.
QStringList Tree(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

QByteArray Read(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A package only building or testing needs. (The ZXing library itself is a run-time one: printed
// symbols are read back with it.)
bool BuildOrTestPackage(const QString& name)
{
    static const QStringList tools{"cmake", "gcc", "g++", "clang", "cups-pdf", "lintian", "ninja-build", "zbar-tools",
                                   "libdmtx-utils"};
    return name.endsWith("-dev") || name.contains("gtest") || name.contains("googletest") || name.contains("benchmark") ||
           tools.contains(name);
}

// Gives a folder tree to the unprivileged user (as root) and lets everyone into it.
void HandOver(const QString& folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths{folder};
    while (it.hasNext())
        paths << it.next();
    if (::geteuid() != 0)
        return;
    for (const QString& path : paths)
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0) << Text(path);
}

class Package : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing;
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian", "desktop-file-validate", "appstreamcli", "man",
                                 "update-mime-database", "setpriv"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                missing += std::string(missing.empty() ? "" : ", ") + tool;
        if (!missing.empty()) {
            const std::string why = "needs " + missing + " (scripts/debian-packages.txt lists their packages)";
            if (std::getenv("CI"))
                FAIL() << why;
            GTEST_SKIP() << why;
        }
        ASSERT_TRUE(scratch.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    }

    QString Path(const QString& name) const { return scratch.filePath(name); }

    // Runs `program` of the unpacked tree as the unprivileged user (root drops to nobody), with
    // nothing of this process's environment but a PATH, the scratch HOME and no print server.
    CommandResult RunAsUser(const QString& program, const QStringList& arguments, std::chrono::seconds timeout = 60s)
    {
        std::vector<std::string> line;
        if (::geteuid() == 0)
            line = {"--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        for (const QString& part : QStringList{"env", "-i", "PATH=/usr/bin:/bin", "HOME=" + Path("home"), "LC_ALL=C",
                                               "QT_QPA_PLATFORM=offscreen", "CUPS_SERVER=/nonexistent/cups.sock", program})
            line.push_back(Text(part));
        for (const QString& argument : arguments)
            line.push_back(Text(argument));
        if (::geteuid() == 0)
            return RunCommand("setpriv", line, timeout);
        const std::string env = line.front();
        line.erase(line.begin());
        return RunCommand(env, line, timeout);
    }

    QTemporaryDir scratch;
};

TEST_F(Package, InstallsAndKeepsEveryUsersFilesInTheirDataFolder)
{
    // Build: CPack from this build tree's install rules.
    const CommandResult built =
        RunCommand(TESSALY_CPACK, {"-G", "DEB", "--config", TESSALY_CPACK_CONFIG, "-B", Text(Path("pkg"))}, 280s);
    ASSERT_EQ(built.exitCode, 0) << built.output;
    const QStringList debs = QDir(Path("pkg")).entryList({"*.deb"});
    ASSERT_EQ(debs.size(), 1) << built.output;
    const std::string deb = Text(Path("pkg/" + debs[0]));

    // Dependencies: run-time libraries and fonts, nothing to build or test with.
    const CommandResult depends = RunCommand("dpkg-deb", {"-f", deb, "Depends"});
    ASSERT_EQ(depends.exitCode, 0) << depends.output;
    std::cout << "Depends: " << depends.output;
    for (const char* lib : {"libqt6widgets6", "libqt6printsupport6", "libpugixml1v5", "fonts-liberation2"})
        EXPECT_NE(depends.output.find(lib), std::string::npos) << lib;
    for (const QString& dependency : QString::fromStdString(depends.output).split(',')) {
        const QString name = dependency.trimmed().section(' ', 0, 0);
        EXPECT_FALSE(BuildOrTestPackage(name)) << Text(name);
    }

    const CommandResult lintian = RunCommand("lintian", {"--fail-on", "error", "--tag-display-limit", "0", deb}, 280s);
    std::cout << "lintian:\n" << lintian.output;
    EXPECT_TRUE(lintian.finished);
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output;

    // Unpacked as dpkg would install it, into a scratch root.
    const QString root = Path("root");
    const CommandResult unpacked = RunCommand("dpkg-deb", {"-x", deb, Text(root)});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    const QString usr = root + "/usr";
    const QString id = QStringLiteral(TESSALY_APP_ID);
    for (const QString& file : QStringList{"bin/tessaly", "bin/tessaly-batch", "bin/tessaly.installed", "share/tessaly/manual/manual.fr.md",
                                "share/tessaly/manual/manual.en.md", "share/tessaly/defaults/deflab.tly",
                                "share/icons/hicolor/scalable/apps/tessaly.svg", "share/mime/packages/tessaly.xml",
                                "share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
                                "share/man/man1/tessaly.1.gz", "share/man/man1/tessaly-batch.1.gz"})
        EXPECT_TRUE(QFile::exists(usr + "/" + file)) << Text(file);

    // The freedesktop files, as their own validators and shared-mime-info see them.
    const CommandResult desktop = RunCommand("desktop-file-validate", {Text(usr + "/share/applications/" + id + ".desktop")});
    EXPECT_EQ(desktop.exitCode, 0) << desktop.output;
    EXPECT_EQ(desktop.output.find("error"), std::string::npos) << desktop.output;
    const CommandResult appstream =
        RunCommand("appstreamcli", {"validate", "--no-net", Text(usr + "/share/metainfo/" + id + ".metainfo.xml")}, 60s);
    EXPECT_EQ(appstream.exitCode, 0) << appstream.output;
    ASSERT_TRUE(QDir().mkpath(Path("mime/packages")));
    ASSERT_TRUE(QFile::copy(usr + "/share/mime/packages/tessaly.xml", Path("mime/packages/tessaly.xml")));
    const CommandResult mime = RunCommand("update-mime-database", {Text(Path("mime"))}, 60s);
    EXPECT_EQ(mime.exitCode, 0) << mime.output;
    const QByteArray globs = Read(Path("mime/globs2"));
    EXPECT_TRUE(globs.contains("application/x-tessaly-project:*.tly")) << globs.toStdString();
    EXPECT_TRUE(globs.contains("application/x-tessaly-backup:*.tyb")) << globs.toStdString();
    for (const char* page : {"tessaly.1.gz", "tessaly-batch.1.gz"}) {
        const CommandResult man = RunCommand("man", {"-l", Text(usr + "/share/man/man1/" + page)}, 30s);
        EXPECT_EQ(man.exitCode, 0) << man.output;
        EXPECT_NE(man.output.find("EXIT STATUS"), std::string::npos) << page;
    }

    // Run as a user: everything lands in the scratch HOME's data folder.
    ASSERT_TRUE(QDir().mkpath(Path("home")));
    HandOver(Path("home"));
    const QStringList installedTree = Tree(root);
    const QString data = Path("home") + "/.local/share/tessaly/";
    const CommandResult help = RunAsUser(usr + "/bin/tessaly-batch", {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("Program folder without --folder: " + Text(data) + " (installed"), std::string::npos)
        << help.output;
    EXPECT_FALSE(QFile::exists(data)) << "--help only says which folder";

    const CommandResult backup = RunAsUser(usr + "/bin/tessaly-batch", {"--backup", Path("home/first.tyb")});
    EXPECT_EQ(backup.exitCode, 0) << backup.output;
    for (const char* file : {"deflab.tly", "TLYIMPORT.PAR", "doc/articles-exemple.csv", "article.dbf", ".defaults-copied"})
        EXPECT_TRUE(QFile::exists(data + file)) << file;

    // The window, offscreen: the automatic import of the sample articles, then it quits.
    ASSERT_TRUE(QFile::copy(data + "doc/articles-exemple.csv", data + "impdataautoprintquit.csv"));
    HandOver(Path("home"));
    const CommandResult window = RunAsUser(usr + "/bin/tessaly", {});
    EXPECT_TRUE(window.finished) << window.output;
    EXPECT_EQ(window.exitCode, 0) << window.output;
    QByteArray parameters = Read(data + "TESSALY.PAR");
    ASSERT_EQ(parameters.size(), 236) << window.output;

    // A second start finds the table and the parameters again.
    const CommandResult printed = RunAsUser(usr + "/bin/tessaly-batch", {data + "deflab.tly", "--pdf", Path("home/labels.pdf")});
    EXPECT_EQ(printed.exitCode, 0) << printed.output;
    EXPECT_TRUE(Read(Path("home/labels.pdf")).startsWith("%PDF")) << printed.output;
    parameters[230] = 0x5A;   // a reserved byte, carried over by every start that reads the file
    {
        QFile file(data + "TESSALY.PAR");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(parameters);
    }
    EXPECT_EQ(RunAsUser(usr + "/bin/tessaly", {}).exitCode, 0);
    EXPECT_EQ(Read(data + "TESSALY.PAR").mid(230, 1), QByteArray("\x5A"));

    // Nothing was written beside the executables, nor anywhere else in the installed tree.
    EXPECT_EQ(Tree(root), installedTree);

    // Without the marker, a folder the user cannot write still means installed.
    if (::geteuid() == 0) {
        ASSERT_TRUE(QFile::remove(usr + "/bin/tessaly.installed"));
        EXPECT_NE(RunAsUser(usr + "/bin/tessaly-batch", {"--help"}).output.find("(installed"), std::string::npos);
    }

    // A portable copy (a folder the user may write, no marker) keeps its files beside itself.
    const QString portable = Path("home/portable");
    ASSERT_TRUE(QDir().mkpath(portable));
    ASSERT_TRUE(QFile::copy(usr + "/bin/tessaly-batch", portable + "/tessaly-batch"));
    HandOver(Path("home"));
    const QStringList userFiles = Tree(data);
    const CommandResult portableRun = RunAsUser(portable + "/tessaly-batch", {"--backup", Path("home/portable.tyb")});
    EXPECT_EQ(portableRun.exitCode, 0) << portableRun.output;
    EXPECT_TRUE(QFile::exists(portable + "/article.dbf"));
    EXPECT_EQ(Tree(data), userFiles);
}

} // namespace
