/*
 * Runs hq_srt and draft_folder_from_index against real file-system faults: a read-only working
 * folder, a disk too small for the output, a folder where the text file goes, an unreadable drafts
 * root and a named pipe as the draft file. Each test takes the message through failureOf and
 * checks that outputs written beforehand survive. init gives every test a fresh temporary folder
 * with a work folder inside and remembers the current folder, and cleanup restores that folder
 * before the temporary one is deleted. ScopedMount holds a mount only for its own scope, and tests
 * that need one are skipped when mounting fails.
 */
#include "draftextraction.h"
#include "draftsindex.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// A mount over `folder` for the length of a test. Permission bits do not stop root, which CI runs
// as, so read-only folders and full disks are made with real mounts; where mounting is not
// allowed the test says so and is skipped.
class ScopedMount
{
public:
    // Appends the folder as the mount point; any non-zero result of QProcess::execute, including
    // mount failing to start, leaves m_mounted false.
    ScopedMount(const QString &folder, const QStringList &mountArguments)
        : m_folder(folder)
    {
        m_mounted = QProcess::execute(QStringLiteral("mount"), mountArguments + QStringList{m_folder}) == 0;
    }
    // Unmounts only what this object mounted; -l detaches the mount even while it is in use, so
    // the temporary folder can then be deleted.
    ~ScopedMount()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    bool isMounted() const { return m_mounted; }

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

class FileSystemFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readOnlyWorkingFolder();
    void diskFillsUpWhileWriting();
    void textFileIsAFolder();
    void unreadableDraftsRoot();
    void draftFileThatIsAPipe();

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_work;
    QString m_previousFolder;
};

void FileSystemFaultsTest::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    m_work = m_temp->filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(m_work));
    m_previousFolder = QDir::currentPath();
}

void FileSystemFaultsTest::cleanup()
{
    QDir::setCurrent(m_previousFolder);
    m_temp.reset();
}

void FileSystemFaultsTest::readOnlyWorkingFolder()
{
    // The old outputs are written before the bind mount, which shows this same folder read-only,
    // so they are there to be kept.
    writeOldOutputs(m_work);
    const QString draft = writeDraft(m_temp->filePath(QStringLiteral("草稿")), numberedDraft(3, "字幕"));
    // With the folder appended, this runs mount --bind -o ro with the work folder as both source
    // and mount point.
    const ScopedMount readOnly(m_work, {QStringLiteral("--bind"), QStringLiteral("-o"), QStringLiteral("ro"), m_work});
    if (!readOnly.isMounted())
        QSKIP("a read-only bind mount needs root; permission bits alone do not stop root");

    // The output folder is given explicitly, so the export writes into the mounted folder and not
    // into the current one.
    const QString message = failureOf([&] { hq_srt(draft, m_work); });

    // The refusal must name the text file and a lack of permission, not only that writing failed.
    QVERIFY2(message.contains(QStringLiteral("无法写入")) && message.contains(QStringLiteral("文本.txt"))
                 && message.contains(QStringLiteral("没有权限")),
             qPrintable(message));
    QVERIFY(oldOutputsKept(m_work));
}

void FileSystemFaultsTest::diskFillsUpWhileWriting()
{
    // With the folder appended: mount -t tmpfs -o size=64k tmpfs work, a 64 KB disk over the work
    // folder.
    const ScopedMount smallDisk(m_work, {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                         QStringLiteral("size=64k"), QStringLiteral("tmpfs")});
    if (!smallDisk.isMounted())
        QSKIP("mounting a small tmpfs needs root");
    // The outputs are written after mounting; written before, they would lie hidden under the
    // tmpfs.
    writeOldOutputs(m_work);
    // About 300 KB of text: more than the disk has left.
    const QString draft = writeDraft(m_temp->filePath(QStringLiteral("草稿")),
                                     numberedDraft(2000, "一句很长很长很长很长很长很长很长很长很长很长很长很长的字幕", 1'000'000, 900'000));

    const QString message = failureOf([&] { hq_srt(draft, m_work); });

    QVERIFY2(message.contains(QStringLiteral("无法写入")) && message.contains(QStringLiteral("磁盘已满")),
             qPrintable(message));
    QVERIFY(oldOutputsKept(m_work));
    QCOMPARE(QDir(m_work).entryList(QDir::Files).size(), 2); // no temporary file left taking space
}

void FileSystemFaultsTest::textFileIsAFolder()
{
    // Only the subtitle file is old here; the text file's place is taken by a folder.
    writeFile(QDir(m_work).filePath(QStringLiteral("字幕.srt")), kOldSubtitles);
    QVERIFY(QDir(m_work).mkdir(QStringLiteral("文本.txt")));
    const QString draft = writeDraft(m_temp->filePath(QStringLiteral("草稿")), numberedDraft(2, "字幕"));

    const QString message = failureOf([&] { hq_srt(draft, m_work); });

    QVERIFY2(message.contains(QStringLiteral("文本.txt")) && message.contains(QStringLiteral("同名文件夹")),
             qPrintable(message));
    // The old subtitles survive a refusal caused by the other file.
    QCOMPARE(readFile(QDir(m_work).filePath(QStringLiteral("字幕.srt"))), kOldSubtitles);
}

void FileSystemFaultsTest::unreadableDraftsRoot()
{
    // Checked by the effective user id, since no mount can take away read access from root.
    if (geteuid() == 0)
        QSKIP("root reads any folder whatever its permission bits, and no mount makes a folder unreadable");
    const QString root = m_temp->filePath(QStringLiteral("root"));
    QVERIFY(QDir().mkpath(root));
    // The index itself is valid; only the folder's permissions are wrong.
    writeFile(root + QStringLiteral("/root_meta_info.json"), indexJson({}));
    // An empty permission set removes read, write and search for everyone, the owner included.
    QVERIFY(QFile::setPermissions(root, QFileDevice::Permissions()));

    const QString message = failureOf([&] { draft_folder_from_index(root); });
    // Permissions are given back before QVERIFY2, which returns on failure, so the temporary
    // folder can still be removed.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY2(message.contains(QStringLiteral("无法读取剪映草稿目录")), qPrintable(message));
}

// Opening a named pipe for reading waits for a writer that never comes: it is refused instead.
void FileSystemFaultsTest::draftFileThatIsAPipe()
{
    const QString folder = m_temp->filePath(QStringLiteral("草稿"));
    QVERIFY(QDir().mkpath(folder));
    const QString pipe = QDir(folder).filePath(QStringLiteral("draft_content.json"));
    // mkfifo with mode 0600 puts a named pipe where the draft file should be.
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);

    const QString message = failureOf([&] { hq_srt(folder, m_work); });
    QVERIFY2(message.contains(QStringLiteral("不是普通文件")), qPrintable(message));
    // The refusal comes before any output is written: the work folder stays empty.
    QVERIFY(QDir(m_work).isEmpty());
}

QTEST_GUILESS_MAIN(FileSystemFaultsTest)
#include "tst_filesystemfaults.moc"
