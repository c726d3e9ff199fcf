#pragma once

#include <QString>

// The program's own version information, generated from the CMake project at build time.
namespace BuildInfo {
QString description();  // "VANTIRO Programmer"
QString version();      // "1.1.0"
QString companyName();
QString legalCopyright();
} // namespace BuildInfo
