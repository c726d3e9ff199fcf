#pragma once

#include "config/savefile.h"
#include "model/progdata.h"

#include <QString>

#include <cstdint>

// Configuration file access. A configuration file is exactly the 256 bytes of an image.
// Saving replaces the file atomically, so a failed save leaves the previous file whole; through a
// symbolic link it replaces (or creates) the file the link points to, and the link stays, unless a
// stranger planted the link in a folder everyone may write to: that link is replaced.
// Reading never opens anything but a regular file, so a FIFO or device cannot block.

// Saved when the file now holds exactly the count bytes. An existing target that is read-only
// or not a regular file is refused, as are links that lead round in a circle.
SaveResult WriteFileBytes(const QString &path, const std::uint8_t *data, qsizetype count);
// Any file the user names for the program to write (a configuration, a paper) is saved so: through
// the links the user set up, under the same refusals.
SaveResult SaveDocument(const QString &path, QByteArrayView bytes);
// Where SaveDocument would write path, for a document written piece by piece (AtomicSave); the
// error number that refuses it, 0 when it may be written.
struct SaveTarget
{
    QString path;
    int refusal = 0;
};
SaveTarget SaveTargetOf(const QString &path);
SaveResult SaveImageFile(const QString &path, const ImageBytes &image);
// Whether a save to path would be refused or fail for want of permission, told before any work is
// done for it: the reason such a save would give (see above; a missing or unwritable folder too),
// else Saved.
SaveResult CheckSaveTarget(const QString &path);

// True when the first count bytes of an existing regular file were read; on false the buffer
// keeps its previous content.
bool ReadFileBytes(const QString &path, std::uint8_t *buffer, qsizetype count);
bool LoadImageFile(const QString &path, ImageBytes &image);

// Size of an existing readable regular file; 0 for anything else.
qint64 DiskFileSize(const QString &path);
