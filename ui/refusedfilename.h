#pragma once

#include <QString>

class ListIni;
class MessageHost;

// Whether path, a name the window or a dialog got as text (from a file dialog, a drop, a typed
// field, its command line), cannot stand for the file the user chose (see IsMisdecodedFileName).
// Then it has said so over host, and nothing may be read or written under the name: it would open
// nothing, or save under another name.
bool RefusesFileName(MessageHost &host, const ListIni &texts, const QString &path);
