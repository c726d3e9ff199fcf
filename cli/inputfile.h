#pragma once

#include "model/progdata.h"

#include <QByteArray>
#include <QString>

class Texts;

// Reading the files the commands are given. Each throws CommandFailure (exit status 2) with a
// message naming the file and the reason: it is missing, a folder, not a regular file (a FIFO
// or device, which is never opened) or not readable; a configuration also when its size is not
// exactly 256 bytes. Nothing is ever written on the way.
void RequireReadableFile(const QString &path, const Texts &texts);
ImageBytes ReadConfiguration(const QString &path, const Texts &texts);
QByteArray ReadWholeFile(const QString &path, const Texts &texts);
