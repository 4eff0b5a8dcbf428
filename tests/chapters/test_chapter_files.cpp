// Deleting the chapter files: regular "*.pnk" files of the folder only.
#include "chapters/ChapterFiles.h"
#include "platform/files/LockedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

TEST(ChapterFiles, DeletesRegularPnkFilesAndNothingElse)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Temp/folder.pnk")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Temp/sub")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("outside")));
    const QString temp = dir.filePath(QStringLiteral("Temp"));
    for (const char *name : { "{00000000-0000-0000-0000-000000000001}.pnk", ".hidden.pnk",
             "readonly.pnk", "keep.txt", "keep.pnk.txt", "folder.pnk/inner.pnk", "sub/deep.pnk" })
        touch(temp + QLatin1Char('/') + QLatin1String(name));
    QFile::setPermissions(temp + QStringLiteral("/readonly.pnk"), QFileDevice::ReadOwner);
    const QString victim = dir.filePath(QStringLiteral("outside/victim.pnk"));
    touch(victim);
    ASSERT_TRUE(QFile::link(victim, temp + QStringLiteral("/link.pnk")));

    ChapterFiles::DeleteAll(temp);

    QStringList left = QDir(temp).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    left.sort();
    EXPECT_EQ(left, QStringList({ "folder.pnk", "keep.pnk.txt", "keep.txt", "link.pnk", "sub" }));
    EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/folder.pnk/inner.pnk")));
    EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/sub/deep.pnk")));
    EXPECT_TRUE(QFile::exists(victim));
}

// A chapter file that a running copy of the program holds stays; once that
// copy lets it go, it goes with the others.
TEST(ChapterFiles, AHeldFileStaysUntilItIsLetGo)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    LockedFile held = LockedFile::Create(root.filePath(QStringLiteral("{held}.pnk")));
    touch(root.filePath(QStringLiteral("{free}.pnk")));

    ChapterFiles::DeleteAll(root.path());
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList { "{held}.pnk" });

    held.Release();
    ChapterFiles::DeleteAll(root.path());
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Files).isEmpty());
}

// Without a folder there is nothing to delete: a missing folder is not made,
// and neither an empty name nor a chapter file's own name stands for the
// current folder or the folder the file is in.
TEST(ChapterFiles, AMissingFolderIsNoError)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString file = root.filePath(QStringLiteral("{free}.pnk"));
    touch(file);
    const QString absent = root.filePath(QStringLiteral("absent"));
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    for (const QString &folder : { absent, QString(), file }) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_NO_THROW(ChapterFiles::DeleteAll(folder));
    }
    QDir::setCurrent(current);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFileInfo::exists(absent));
}

} // namespace
