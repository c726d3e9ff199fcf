/*
 * Serves the simulator on a POSIX pseudo-terminal. openTerminal creates the master/slave pair,
 * keeps the slave open and watches the master with a socket notifier. Bytes a client writes reach
 * QmvSimulator::receive through readMaster, and the simulator's output signal is written back
 * through writeMaster. start opens the terminal, then points the optional link at the slave path
 * and emits serving; replug repeats this after the simulator vanishes and plugs it back in. Open
 * failures set on the simulator are imitated on the slave device, and releasePort undoes them
 * before any change or teardown.
 */
#include "sim/ptyserver.h"

#include "sim/qmvsimulator.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bytes taken per read() call; readMaster keeps reading until the master is drained, so this only
// bounds one step.
constexpr int ReadChunk = 4096;

QString SystemError(const char *what)
{
    // errno is read here, so this must be called right after the failing call, before anything
    // else can change it.
    return QLatin1String(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

PtyServer::PtyServer(QmvSimulator &simulator, const QString &linkPath, QObject *parent)
    : QObject(parent), m_simulator(simulator), m_linkPath(linkPath)
{
    connect(&m_simulator, &QmvSimulator::output, this, &PtyServer::writeMaster);
    // vanish emits this from a zero-delay single shot, so the terminal is not torn down inside the
    // receive call that readMaster is still making.
    connect(&m_simulator, &QmvSimulator::vanished, this, &PtyServer::replug);
    connect(&m_simulator, &QmvSimulator::openFailureChanged, this, &PtyServer::applyOpenFailure);
}

PtyServer::~PtyServer()
{
    // closeTerminal releases the port first, restoring the slave's permissions while the device
    // still exists.
    closeTerminal();
    removeLink();
}

bool PtyServer::start(QString &error)
{
    // The link is made only once the slave path is known; a failed updateLink leaves the terminal
    // open.
    if (!openTerminal(error) || !updateLink(error))
        return false;
    emit serving(m_slavePath);
    return true;
}

QString PtyServer::slavePath() const
{
    return m_slavePath;
}

bool PtyServer::openTerminal(QString &error)
{
    // O_NONBLOCK makes read and write on the master return EAGAIN instead of blocking, which
    // readMaster and writeMaster rely on.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0) {
        error = SystemError("posix_openpt");
        return false;
    }
    // The slave can only be opened after grantpt and unlockpt succeed; otherwise name stays null,
    // m_slave stays -1, and the check below reports the failure.
    const char *name = (grantpt(m_master) == 0 && unlockpt(m_master) == 0) ? ptsname(m_master) : nullptr;
    if (name)
        m_slave = ::open(name, O_RDWR | O_NOCTTY);
    termios settings{};
    if (m_slave < 0 || tcgetattr(m_slave, &settings) != 0) {
        error = SystemError("pseudo-terminal");
        closeTerminal();
        return false;
    }
    // Raw mode turns off echo, line editing and character translation, so protocol bytes pass
    // through unchanged.
    cfmakeraw(&settings);
    tcsetattr(m_slave, TCSANOW, &settings);
    m_slavePath = QString::fromLocal8Bit(name);
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PtyServer::readMaster);
    return true;
}

void PtyServer::closeTerminal()
{
    releasePort();
    // The notifier goes before its descriptor is closed.
    m_notifier.reset();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // Resetting to -1 makes a second call harmless and stops writeMaster from writing to a closed
    // descriptor.
    m_master = -1;
    m_slave = -1;
}

bool PtyServer::updateLink(QString &error)
{
    if (m_linkPath.isEmpty())
        return true;
    const QFileInfo existing(m_linkPath);
    // Only a link of ours may be replaced; never a user's file.
    if (existing.exists() && !existing.isSymLink()) {
        error = m_linkPath + QStringLiteral(" exists and is not a symbolic link");
        return false;
    }
    // symlink fails on an existing path, so the previous terminal's link is removed first.
    QFile::remove(m_linkPath);
    if (::symlink(QFile::encodeName(m_slavePath).constData(), QFile::encodeName(m_linkPath).constData()) != 0) {
        error = SystemError("symlink");
        return false;
    }
    return true;
}

void PtyServer::removeLink()
{
    if (!m_linkPath.isEmpty() && QFileInfo(m_linkPath).isSymLink())
        QFile::remove(m_linkPath);
}

void PtyServer::readMaster()
{
    char buffer[ReadChunk];
    for (;;) {
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count > 0) {
            m_simulator.receive(QByteArray(buffer, count));
            continue;
        }
        // The server holds the slave open, so only EAGAIN is expected; anything else would
        // keep the notifier firing.
        if (count < 0 && errno == EINTR)
            continue;
        // End of file or a real error disables the notifier; only replug's fresh terminal gets a
        // new one.
        if (count == 0 || errno != EAGAIN)
            m_notifier->setEnabled(false);
        return;
    }
}

void PtyServer::writeMaster(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t count = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        // Also covers EAGAIN, when the master's buffer is full.
        if (count <= 0)
            return; // nobody reads and the terminal is full: the bytes are lost, as on a wire
        // Partial writes advance the offset: for 10 bytes, if write returns 4, the next call
        // writes the remaining 6 from offset 4.
        done += count;
    }
}

void PtyServer::replug()
{
    closeTerminal();
    QString error;
    // On failure the simulator stays unplugged and no terminal is served.
    if (!start(error)) {
        qWarning("QMV simulator: %s", qPrintable(error));
        return;
    }
    m_simulator.plugIn();
    // closeTerminal released the port, so the simulator's current open failure is applied again to
    // the new slave.
    applyOpenFailure(m_simulator.openProblem().kind);
}

void PtyServer::applyOpenFailure(QmvOpenFailure kind)
{
    // Releasing first means switching kinds, or to None, leaves no earlier hold or mode change
    // behind.
    releasePort();
    const QByteArray slave = QFile::encodeName(m_slavePath);
    if (kind == QmvOpenFailure::Busy) {
        // Opened through QSerialPort, the port is exclusive (root excepted) and carries a lock
        // file named after the path it was opened by, which clients use too: the link if any.
        const QString path = m_linkPath.isEmpty() ? m_slavePath : m_linkPath;
        m_holder = std::make_unique<QSerialPort>(path);
        if (!m_holder->open(QIODevice::WriteOnly)) {
            qWarning("QMV simulator: cannot hold %s: %s", qPrintable(path), qPrintable(m_holder->errorString()));
            m_holder.reset();
        }
    } else if (kind == QmvOpenFailure::AccessDenied) {
        struct stat status{};
        // stat records the mode to restore; m_denied is set only when both calls succeed, so
        // releasePort restores only a mode it actually changed.
        m_denied = ::stat(slave.constData(), &status) == 0 && ::chmod(slave.constData(), 0) == 0;
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        m_slaveMode = status.st_mode & 07777;
    }
}

void PtyServer::releasePort()
{
    m_holder.reset();
    if (m_denied)
        ::chmod(QFile::encodeName(m_slavePath).constData(), m_slaveMode);
    m_denied = false;
}
