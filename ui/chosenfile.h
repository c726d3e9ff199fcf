#pragma once

#include "ui/langmessagedlg.h"

#include <QString>

class ListIni;
class MessageHost;

// Checks on a file name the user chose, before anything is read or written under it.

// Whether path, a name the window or a dialog got as text (from a file dialog, a drop, a typed
// field, its command line), cannot stand for the file the user chose (see IsMisdecodedFileName).
// Then it has said so over host, and nothing may be read or written under the name: it would open
// nothing, or save under another name.
bool RefusesFileName(MessageHost &host, const ListIni &texts, const QString &path);

// Whether the chosen file may be written: a new name may; an existing file only when it is not
// read-only (else readOnlyMessage is shown as readOnlyType) and the user agrees to replace it.
bool MayReplaceFile(MessageHost &host, const ListIni &texts, const QString &path, const QString &readOnlyMessage,
                    DialogType readOnlyType);
