/*
 * Picks the default configuration from three candidates in turn: the stored setting, the user's
 * copy in the configuration folder and the shipped file. A candidate counts only when it is a
 * regular file.
 */
#include "config/defaultconfiguration.h"

#include "config/datafolders.h"
#include "config/programsettings.h"

#include <QFileInfo>

namespace {
// A folder or a missing path counts as absent, and a symbolic link counts by what it points to.
bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}
} // namespace

DefaultConfiguration FindDefaultConfiguration(const ProgramSettings &settings, const QString &configFolder)
{
    const QString stored = settings.Read(ProgramSettings::DefaultConfigKey);
    if (!stored.isEmpty() && (isFile(stored) || !DataFolders::IsStandardDefaultConfiguration(stored)))
        return {stored, stored};
    const QString own = configFolder + DataFolders::DefaultConfigurationName;
    const QString shipped = DataFolders::ShippedDataFolder() + DataFolders::DefaultConfigurationName;
    if (!isFile(own) && isFile(shipped))
        return {shipped, own};
    return {own, own};
}
