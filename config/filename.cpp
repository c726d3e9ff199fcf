/*
 * Checks whether a file name survives Qt's decoding to text and encoding back.
 */
#include "config/filename.h"

#include <QFile>

#include <sys/stat.h>

bool IsRepresentableFileName(QByteArrayView name)
{
    return QFile::encodeName(QFile::decodeName(name.toByteArray())) == name;
}

bool IsMisdecodedFileName(const QString &path)
{
    struct stat entry {};
    // lstat fails only when no entry, not even a dangling link, has that name.
    return path.contains(QChar::ReplacementCharacter) && ::lstat(QFile::encodeName(path).constData(), &entry) != 0;
}
