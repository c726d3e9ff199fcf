#pragma once

#include "model/progdata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Terminal;
class Texts;

// "-" as a file: standard input to read a configuration from, standard output to save one to.
inline const QString StandardStream = QStringLiteral("-");
// Whether a file is read or written, which decides the stream "-" names.
enum class Access { Read, Write };
// How a file is named in messages; "-" as the language's "standard input" or "standard output".
QString ShownName(const QString &path, const Texts &texts, Access access = Access::Read);

// Reading the files the commands are given. Each throws CommandFailure (exit status 2) with a
// message naming the file and the reason: it is missing, a folder, not a regular file (a FIFO
// or device, which is never opened) or not readable; a configuration also when its size is not
// exactly 256 bytes. Nothing is ever written on the way. A configuration may also come from
// standard input ("-") or a pipe opened for the command (process substitution, /dev/stdin).
void RequireReadableFile(const QString &path, const Texts &texts);
ImageBytes ReadConfiguration(const QString &path, const Texts &texts);
QByteArray ReadWholeFile(const QString &path, const Texts &texts);
// Whether path is standard input ("-") or a pipe opened for the command (/dev/stdin, /dev/fd/63),
// which names no file.
bool IsStream(const QString &path);
// The file "-" stands for, read or written (/dev/stdin, /dev/stdout), to compare it with others:
// the shell may have redirected it from or to one of them. Any other path as it is.
QString StreamFile(const QString &path, Access access);

// Whether a and b name the same file: the same device and inode where both exist, else the same
// place once links and "." or ".." are resolved (a file not there yet, or about to be saved
// through a link).
bool IsSameFile(const QString &a, const QString &b);

// A message of the window with what it is about, which the window shows by where it stands: the
// file, and where a parameter's value is the cause, the parameters at address with their values
// in image ("site.vantiro, max_short_tx 0, max_long_tx 0: ...").
QString AboutFile(const QString &path, const QString &message, const Texts &texts);
QString AboutParameters(const QString &path, const ImageBytes &image, int address, const QString &message,
                        const Texts &texts, Access access = Access::Read);

// The window's message for a configuration of a firmware type the editor does not take, about
// the file at path.
QString UnsupportedFirmwareMessage(const QString &path, const ImageBytes &image, const Texts &texts);
// Refuses such a configuration with that message (CommandFailure, exit status 2).
void RequireSupportedFirmware(const QString &path, const ImageBytes &image, const Texts &texts);
// Refuses, with the window's message, a configuration of such a type or one the editor's fields
// would not write (no transmissions at all, for one), naming the parameters at fault.
void RequireConvertibleConfiguration(const QString &path, const ImageBytes &image, const Texts &texts);

// Refuses, before anything is written, an output that is one of the files the command reads
// (IsSameFile, "-" as StreamFile): writing it would destroy the input, often the only copy
// (CommandFailure, exit status 2). An output that is no regular file, such as a terminal or a
// pipe, destroys nothing and passes.
void RequireOutputApart(const QString &output, const QStringList &inputs, const Texts &texts);

// Refuses, before any work is done for it, a path a configuration cannot be saved to: a folder,
// something other than a regular file, a read-only file, or a place in a folder that is missing
// or not writable, found through the links the save would follow (CommandFailure, exit status 2).
// "-", standard output, passes.
void RequireSavablePath(const QString &path, const Texts &texts);

// Saves image atomically to path; throws CommandFailure (exit status 2) when it cannot, the
// previous file left whole. SaveConfiguration also says so on stdout, as ReportSaved does. "-"
// writes the bytes to stdout, which from then on carries nothing else (Terminal), and is not
// reported.
void StoreConfiguration(const QString &path, const ImageBytes &image, const Texts &texts, Terminal &terminal);
void ReportSaved(const QString &path, const Texts &texts, Terminal &terminal);
void SaveConfiguration(const QString &path, const ImageBytes &image, const Texts &texts, Terminal &terminal);
