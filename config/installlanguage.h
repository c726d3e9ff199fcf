#pragma once

#include <QString>

// The language code the installer recorded ("Install Language Code" of the system-wide
// "QELT"/"VANTIRO Programmer" settings; read only). Empty when there is none.
QString ReadInstallLanguageCode();
