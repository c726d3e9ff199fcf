/*
 * Exercises the configuration file functions against real POSIX files. The checks cover a
 * byte-for-byte round trip, the rule that a load needs at least 256 bytes, and the refusal of
 * folders, FIFOs, devices, missing parents and circular links with the matching error text. They
 * also cover a failed save that leaves the previous file whole and no temporary file, kept owner,
 * group and mode, and hard and symbolic links. `init()` rebuilds a folder of awkward targets
 * before every test. `FifoProbe` shows whether the code under test opened the FIFO for reading,
 * which it must not. The fork case and the root-only rows run with changed process limits or
 * ownership.
 */
#include "config/imagefile.h"

#include <QtTest>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The read-only fixture's bytes, compared after every refused save to show that the file was left
// alone.
const QByteArray ReadOnlyContent(256, '\x11');

// Each byte holds its own index, so a byte that is dropped, shifted or repeated shows up as a
// mismatch.
ImageBytes CountingImage()
{
    ImageBytes image;
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i);
    return image;
}

QByteArray Bytes(const ImageBytes &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.data()), static_cast<qsizetype>(image.size()));
}

QByteArray FileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses `lstat`, so a symbolic link is described as itself rather than followed; the symbolic-link
// test relies on that for `S_ISLNK`. On failure it warns and gives an all-zero status.
struct stat Status(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        qWarning() << "no status of" << path;
    return status;
}

// QVERIFY and QCOMPARE return only from this helper, and the failure is still recorded for the
// test.
void WriteFixture(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Holds a writer blocked on a FIFO's open until a reader appears. If the code under test opens
// the FIFO for reading it is not left blocked (the writer is there), and the probe shows it.
class FifoProbe
{
public:
    // The writer thread starts inside the initializer list. `m_path` and `m_opened` are declared
    // before `m_writer`, so both exist before the thread uses them; reordering the fields would
    // break that.
    explicit FifoProbe(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_writer([this] {
            // Opening for writing without O_NONBLOCK blocks until some process opens the FIFO for
            // reading.
            const int fd = ::open(m_path.constData(), O_WRONLY);
            // Set once the open returns, whether or not it succeeded.
            m_opened = true;
            if (fd >= 0)
                ::close(fd);
        })
    {
    }
    ~FifoProbe()
    {
        // A non-blocking reader opens at once and releases the blocked writer so that `join` can
        // return. It is closed only after the join, so the writer's open has completed by then.
        const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        m_writer.join();
        if (reader >= 0)
            ::close(reader);
    }
    bool ReaderAppeared() const { return m_opened; }

private:
    QByteArray m_path;
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};

} // namespace

class ConfigurationFileAccess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void savedImageLoadsBackByteForByte();
    void saveReplacesALongerFile();
    void loadNeedsAtLeast256Bytes_data();
    void loadNeedsAtLeast256Bytes();
    void nonFilesAreNeitherOpenedNorSized_data();
    void nonFilesAreNeitherOpenedNorSized();
    void saveRefusesTargetsItMustNotReplace_data();
    void saveRefusesTargetsItMustNotReplace();
    void failedSaveLeavesThePreviousFileWhole();
    void replacingKeepsOwnerGroupAndMode_data();
    void replacingKeepsOwnerGroupAndMode();
    void savingThroughAHardLinkReplacesOnlyThatName();
    void savingThroughASymbolicLinkSavesWhereItPoints_data();
    void savingThroughASymbolicLinkSavesWhereItPoints();

private:
    QString Path(const QString &name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Every test starts with a fresh folder holding the awkward targets: a FIFO, a link to it, a
// folder and a read-only configuration file.
void ConfigurationFileAccess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The FIFO is recreated in each fresh folder, and the symbolic link made next to it points at
    // it.
    QCOMPARE(::mkfifo(QFile::encodeName(Path("pipe.vantiro")).constData(), 0644), 0);
    QVERIFY(QFile::link(Path("pipe.vantiro"), Path("link.vantiro")));
    QVERIFY(QDir(m_dir->path()).mkdir("folder.vantiro"));
    WriteFixture(Path("readonly.vantiro"), ReadOnlyContent);
    // Read permission for owner and group only, so a save by the owner is refused with EACCES.
    QVERIFY(QFile::setPermissions(Path("readonly.vantiro"), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
}

void ConfigurationFileAccess::savedImageLoadsBackByteForByte()
{
    const QString path = Path("config.vantiro");
    QVERIFY(SaveImageFile(path, CountingImage()));
    QCOMPARE(DiskFileSize(path), 256);
    // The umask can only be read by setting it, so it is set to 0 and restored at once. With a
    // umask of 022 the expected mode is 0644.
    const mode_t umask = ::umask(0);
    ::umask(umask);
    QCOMPARE(Status(path).st_mode & 07777, 0666 & ~umask);  // a new file's usual permissions
    ImageBytes loaded{};
    QVERIFY(LoadImageFile(path, loaded));
    QCOMPARE(loaded, CountingImage());
}

void ConfigurationFileAccess::saveReplacesALongerFile()
{
    const QString path = Path("long.vantiro");
    WriteFixture(path, QByteArray(300, '\x55'));
    QVERIFY(SaveImageFile(path, CountingImage()));
    QCOMPARE(FileContent(path), Bytes(CountingImage()));
}

void ConfigurationFileAccess::loadNeedsAtLeast256Bytes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("loads");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("255 bytes") << 255 << false;
    QTest::newRow("256 bytes") << 256 << true;
    QTest::newRow("300 bytes") << 300 << true;
}

void ConfigurationFileAccess::loadNeedsAtLeast256Bytes()
{
    QFETCH(int, size);
    QFETCH(bool, loads);
    // Bytes run downward from 255, so in the 300-byte case byte 256 is 255 again. Only the first
    // 256 bytes may land in the image.
    QByteArray content(size, '\0');
    for (int i = 0; i < size; ++i)
        content[i] = static_cast<char>(255 - i % 256);
    const QString path = Path("sized.vantiro");
    WriteFixture(path, content);

    QCOMPARE(DiskFileSize(path), size);
    ImageBytes image;
    // 0x77 everywhere shows that a refused load leaves the image untouched.
    image.fill(0x77);
    QCOMPARE(LoadImageFile(path, image), loads);
    QCOMPARE(Bytes(image), loads ? content.left(256) : QByteArray(256, '\x77'));
}

void ConfigurationFileAccess::nonFilesAreNeitherOpenedNorSized_data()
{
    QTest::addColumn<QString>("path");  // relative to the test's folder
    QTest::newRow("folder") << "folder.vantiro";
    QTest::newRow("FIFO") << "pipe.vantiro";
    QTest::newRow("symbolic link to a FIFO") << "link.vantiro";
    QTest::newRow("missing") << "missing.vantiro";
    // An absolute path, which `QDir::filePath` returns unchanged.
    QTest::newRow("device /dev/zero") << "/dev/zero";
}

void ConfigurationFileAccess::nonFilesAreNeitherOpenedNorSized()
{
    QFETCH(QString, path);
    // A writer waits on the FIFO for every row. If the load opened it for reading, even through
    // the link, the probe would see it.
    FifoProbe probe(Path("pipe.vantiro"));
    ImageBytes image;
    image.fill(0x77);
    QVERIFY(!LoadImageFile(Path(path), image));
    QCOMPARE(Bytes(image), QByteArray(256, '\x77'));
    // Anything that is not a regular file is reported with a size of 0.
    QCOMPARE(DiskFileSize(Path(path)), 0);
    QVERIFY(!probe.ReaderAppeared());
}

void ConfigurationFileAccess::saveRefusesTargetsItMustNotReplace_data()
{
    QTest::addColumn<QString>("path");  // relative to the test's folder
    QTest::addColumn<int>("reason");    // the error number whose text the refusal carries
    QTest::newRow("read-only file") << "readonly.vantiro" << EACCES;
    QTest::newRow("folder") << "folder.vantiro" << EISDIR;
    // A FIFO, reached directly or through a link, is refused with EINVAL.
    QTest::newRow("FIFO") << "pipe.vantiro" << EINVAL;
    QTest::newRow("symbolic link to a FIFO") << "link.vantiro" << EINVAL;
    QTest::newRow("missing parent folder") << "no/such/folder.vantiro" << ENOENT;
    QTest::newRow("links in a circle") << "circle-a.vantiro" << ELOOP;
}

void ConfigurationFileAccess::saveRefusesTargetsItMustNotReplace()
{
    QFETCH(QString, path);
    QFETCH(int, reason);
    FifoProbe probe(Path("pipe.vantiro"));
    // The two links point at each other, and resolving either one fails with ELOOP. The folder is
    // fresh, so creating them cannot fail with EEXIST.
    QCOMPARE(::symlink("circle-b.vantiro", QFile::encodeName(Path("circle-a.vantiro")).constData()), 0);
    QCOMPARE(::symlink("circle-a.vantiro", QFile::encodeName(Path("circle-b.vantiro")).constData()), 0);
    // The check made before a save must give the same reason as the save itself.
    const SaveResult checked = CheckSaveTarget(Path(path));
    const SaveResult saved = SaveImageFile(Path(path), CountingImage());
    QVERIFY(!saved);
    // The refusal carries the system's text for the error number of the row.
    QCOMPARE(saved.reason, qt_error_string(reason));
    QCOMPARE(checked.reason, saved.reason);
    // Every awkward target must still be what `init()` made: the links, the folder, the FIFO and
    // the read-only file's content.
    QVERIFY(QFileInfo(Path("circle-a.vantiro")).isSymLink());
    QVERIFY(!probe.ReaderAppeared());
    QCOMPARE(FileContent(Path("readonly.vantiro")), ReadOnlyContent);
    QVERIFY(QFileInfo(Path("folder.vantiro")).isDir());
    QVERIFY(QFileInfo(Path("link.vantiro")).isSymLink());
    QVERIFY(QFileInfo::exists(Path("pipe.vantiro")) && !QFileInfo(Path("pipe.vantiro")).isFile());
}

void ConfigurationFileAccess::failedSaveLeavesThePreviousFileWhole()
{
    const QString path = Path("kept.vantiro");
    const QByteArray previous(256, '\x42');
    WriteFixture(path, previous);

    // The file-size limit is set only in the child, so the test process keeps its own limit.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Writing past 100 bytes raises SIGXFSZ, which by default ends the process.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(SaveImageFile(path, CountingImage()) ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // If SIGXFSZ ended the child, `WIFEXITED` is false. The save therefore has to keep the signal
    // from ending the process. Exit 0 means it reported failure, and exit 1 means it claimed
    // success.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);  // the save reported failure
    QCOMPARE(FileContent(path), previous);
    // No temporary file left behind either.
    QCOMPARE(QDir(m_dir->path()).entryList({"kept*"}, QDir::Files | QDir::Hidden),
             QStringList{"kept.vantiro"});
}

void ConfigurationFileAccess::replacingKeepsOwnerGroupAndMode_data()
{
    QTest::addColumn<bool>("othersFile");  // owned by another user and group, saved as root
    QTest::addColumn<uint>("mode");
    QTest::newRow("another user's file") << true << 0640u;
    QTest::newRow("own private file") << false << 0600u;
    // The set-group-ID bit is part of the compared mode, so it must survive the replacement.
    QTest::newRow("own set-group-ID file") << false << 02664u;
}

void ConfigurationFileAccess::replacingKeepsOwnerGroupAndMode()
{
    QFETCH(bool, othersFile);
    QFETCH(uint, mode);
    if (othersFile && ::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const QString path = Path("owned.vantiro");
    WriteFixture(path, QByteArray(256, '\x42'));
    const QByteArray name = QFile::encodeName(path);
    // 4321 and 4322 are IDs that differ from the test's own user and group; only root may set
    // them.
    const uid_t owner = othersFile ? 4321 : ::geteuid();
    const gid_t group = othersFile ? 4322 : ::getegid();
    QCOMPARE(::chown(name.constData(), owner, group), 0);
    QCOMPARE(::chmod(name.constData(), mode), 0);

    QVERIFY(SaveImageFile(path, CountingImage()));

    QCOMPARE(FileContent(path), Bytes(CountingImage()));
    const struct stat saved = Status(path);
    QCOMPARE(saved.st_uid, owner);
    QCOMPARE(saved.st_gid, group);
    // The mode is compared with all twelve permission bits, including set-user-ID, set-group-ID
    // and sticky.
    QCOMPARE(saved.st_mode & 07777, mode);
}

// The name the user chose gets the new content; the file's other name keeps the previous one.
void ConfigurationFileAccess::savingThroughAHardLinkReplacesOnlyThatName()
{
    const QByteArray previous(256, '\x42');
    WriteFixture(Path("original.vantiro"), previous);
    const QByteArray original = QFile::encodeName(Path("original.vantiro"));
    const QByteArray chosen = QFile::encodeName(Path("chosen.vantiro"));
    // The two names share one file before the save.
    QCOMPARE(::link(original.constData(), chosen.constData()), 0);

    QVERIFY(SaveImageFile(Path("chosen.vantiro"), CountingImage()));

    QCOMPARE(FileContent(Path("chosen.vantiro")), Bytes(CountingImage()));
    // The other name still reads the previous bytes, so the save gives the chosen name new content
    // without writing into the shared file.
    QCOMPARE(FileContent(Path("original.vantiro")), previous);
}

void ConfigurationFileAccess::savingThroughASymbolicLinkSavesWhereItPoints_data()
{
    QTest::addColumn<bool>("planted");  // by another user, in a folder everyone may write to
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("viaSecondLink");  // the link points at a link to the file
    QTest::newRow("the user's own link") << false << true << false;
    QTest::newRow("the user's own link to a file not there yet") << false << false << false;
    QTest::newRow("a link to a link to a file not there yet") << false << false << true;
    QTest::newRow("a stranger's link in a shared folder") << true << true << false;
    QTest::newRow("a stranger's link to nothing in a shared folder") << true << false << false;
}

// A link to a configuration on a stick or a share stays a link and its file gets the content,
// whether it was there or not; a stranger's link in a shared folder is replaced, its target
// untouched.
void ConfigurationFileAccess::savingThroughASymbolicLinkSavesWhereItPoints()
{
    QFETCH(bool, planted);
    QFETCH(bool, targetExists);
    QFETCH(bool, viaSecondLink);
    if (planted && ::geteuid() != 0)
        QSKIP("needs root to plant a link as another user");
    const QByteArray previous(256, '\x42');
    QVERIFY(QDir().mkpath(Path("stick")) && QDir().mkpath(Path("shared")));
    if (targetExists)
        WriteFixture(Path("stick/site.vantiro"), previous);
    if (planted)
        QCOMPARE(::chmod(QFile::encodeName(Path("shared")).constData(), 01777), 0);
    QByteArray pointsAt = QFile::encodeName(Path("stick/site.vantiro"));
    if (viaSecondLink) {
        QCOMPARE(::symlink("site.vantiro", QFile::encodeName(Path("stick/current.vantiro")).constData()), 0);
        // The chain is relative: shared/site.vantiro leads to ../stick/current.vantiro, which
        // leads to site.vantiro in stick.
        pointsAt = "../stick/current.vantiro";
    }
    const QByteArray link = QFile::encodeName(Path("shared/site.vantiro"));
    QCOMPARE(::symlink(pointsAt.constData(), link.constData()), 0);
    if (planted)
        QCOMPARE(::lchown(link.constData(), 4242, 4242), 0);

    QVERIFY(CheckSaveTarget(Path("shared/site.vantiro")));
    QVERIFY(SaveImageFile(Path("shared/site.vantiro"), CountingImage()));

    QCOMPARE(FileContent(Path("shared/site.vantiro")), Bytes(CountingImage()));
    // Only a link that was not planted by another user is still a link after the save.
    QCOMPARE(S_ISLNK(Status(Path("shared/site.vantiro")).st_mode), !planted);
    // A planted link's target keeps its bytes. If the target did not exist, it still does not, and
    // `FileContent` then gives an empty array.
    QCOMPARE(FileContent(Path("stick/site.vantiro")),
             planted ? (targetExists ? previous : QByteArray()) : Bytes(CountingImage()));
}

QTEST_GUILESS_MAIN(ConfigurationFileAccess)
#include "tst_imagefile.moc"
