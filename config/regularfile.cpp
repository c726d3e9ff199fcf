/*
 * Reads whole files after refusing existing paths that are not regular files, and turns each
 * failure into a message.
 */
#include "config/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

QString NotARegularFile(const QFileInfo &info)
{
    if (!info.exists() || info.isFile())
        return {};
    // A folder gets the system's text for EISDIR, and any other file that is not regular gets a
    // fixed message.
    return info.isDir() ? qt_error_string(EISDIR) : QStringLiteral("not a regular file");
}

std::optional<QByteArray> ReadRegularFile(const QString &path, QString &error)
{
    error = NotARegularFile(QFileInfo(path));
    // A missing path passes the check and fails at open with the system's reason.
    if (!error.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}
