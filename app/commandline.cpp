#include "app/commandline.h"

#include "config/filename.h"
#include "config/imagefile.h"
#include "model/progdata.h"

#include <QFileInfo>

CommandLine ProcessCommandLine(const QStringList &arguments)
{
    CommandLine result;
    for (const QString &argument : arguments) {
        // A file the user named, though its name cannot be opened: loading it tells them why.
        if (IsMisdecodedFileName(argument)) {
            result.ConfigurationFile = argument;
            break;
        }
        // Only a regular file is sized; a FIFO or a device is never opened.
        if (QFileInfo(argument).isFile()) {
            if (DiskFileSize(argument) == MemoryMap::ImageSize) {
                result.ConfigurationFile = argument;
                break;
            }
            continue;
        }
        const QString lower = argument.toLower();
        if (lower == u"-debug_view_all")
            result.DebugViewAll = true;
        else if (lower == u"-debug_write_product")
            result.DebugWriteProduct = true;
        else if (lower == u"-debug_write_delivery_date")
            result.DebugWriteDeliveryDate = true;
    }
    return result;
}
