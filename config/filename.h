#pragma once

#include <QByteArrayView>
#include <QString>

// A file name is bytes; this program holds names as text. A name whose bytes are not valid in the
// system's encoding (UTF-8, which Qt uses for file names under the C and POSIX locales too) does
// not survive the way there and back: decoded, its stray bytes become replacement characters,
// and encoded again it names another file, or none.

// Whether name comes back byte for byte from decoding and encoding.
bool IsRepresentableFileName(QByteArrayView name);

// Whether a path the window got as text (from a file dialog, a drop, its command line) is most
// likely such a decoded name: it holds a replacement character, and no file is named by its
// encoded form.
bool IsMisdecodedFileName(const QString &path);
