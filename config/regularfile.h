#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFileInfo;

// Only regular files are read or appended to: a FIFO would block, a device never end.

// Why path cannot be used although it exists: a folder or another file that is not a regular
// one; empty when it is a regular file or does not exist.
QString NotARegularFile(const QFileInfo &info);

// The whole of a regular file; nothing, with the system's reason in error, when it cannot be read.
std::optional<QByteArray> ReadRegularFile(const QString &path, QString &error);
