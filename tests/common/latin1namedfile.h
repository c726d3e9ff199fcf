#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

// A file whose name holds a Latin-1 byte, which is not UTF-8: "caf\xE9.vantiro" unless named
// otherwise. Qt makes the name text with a replacement character in that byte's place (seen()),
// which names no file, so Qt can neither read, list nor remove it; this goes by the bytes and
// removes it again.
class Latin1NamedFile
{
public:
    Latin1NamedFile(const QString &folder, const QByteArray &content, const char *name = "caf\xE9.vantiro")
        : m_path(QFile::encodeName(folder) + '/' + name)
    {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        m_made = fd >= 0 && ::write(fd, content.constData(), std::size_t(content.size())) == content.size();
        if (fd >= 0)
            ::close(fd);
    }
    ~Latin1NamedFile() { ::unlink(m_path.constData()); }
    Latin1NamedFile(const Latin1NamedFile &) = delete;
    Latin1NamedFile &operator=(const Latin1NamedFile &) = delete;

    bool made() const { return m_made; }
    // The name as Qt makes it text ("caf\uFFFD.vantiro") in its folder.
    QString seen() const { return QFile::decodeName(m_path); }
    QByteArray content() const
    {
        QByteArray bytes;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
        char buffer[4096];
        for (ssize_t count = 0; fd >= 0 && (count = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, count);
        if (fd >= 0)
            ::close(fd);
        return bytes;
    }

private:
    QByteArray m_path;
    bool m_made = false;
};
