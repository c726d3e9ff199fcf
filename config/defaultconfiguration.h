#pragma once

#include <QString>

class ProgramSettings;

// The default configuration: what New loads, and where vantiro-cli read takes the bytes a read
// does not replace from.
struct DefaultConfiguration
{
    QString path;     // the file to load
    QString setting;  // what the settings keep naming from now on
};

// Found without creating anything, in this order:
// - the file the settings name, while it exists, and also while it is missing unless it is a
//   configuration folder's default configuration (IsStandardDefaultConfiguration): a file the
//   user chose stays chosen, and New asks for another when it is gone, while the default of a
//   data folder that has moved since gives way to the next two;
// - the user's copy in configFolder;
// - the shipped one, which stands in while the settings keep naming the user's copy for a later
//   start to make.
// When none of them exists, the user's copy, which New then asks for.
DefaultConfiguration FindDefaultConfiguration(const ProgramSettings &settings, const QString &configFolder);
