// sheet: a configuration's sheet, the window's File > Print..., as an HTML document.
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/paperoutput.h"
#include "cli/texts.h"
#include "papers/configurationsheet.h"
#include "papers/paperwording.h"

#include <QFileInfo>

namespace {

// The option takes a value, and that value is the path SavePaper writes the sheet to.
const QCommandLineOption OutputOption(QStringLiteral("output"), QStringLiteral("Writes the sheet to OUT."),
                                      QStringLiteral("OUT"));

QList<QCommandLineOption> SheetOptions()
{
    return {OutputOption};
}

// Refuses the call when --output is absent. It then reads and checks FILE, fills a SheetSource,
// and has SavePaper write the ConfigurationSheet built in the language in use with the locale's
// paper size.
int RunSheet(const Invocation &invocation)
{
    if (!invocation.options.isSet(OutputOption))
        UsageError(SheetCommand, QStringLiteral("--output FILE is missing."));
    const QString file = invocation.arguments.at(0);
    const QString output = invocation.options.value(OutputOption);
    SheetSource source;
    source.image = ReadConfiguration(file, invocation.texts);
    // The firmware check comes after the read and before the sheet is built or saved.
    RequireSupportedFirmware(file, source.image, invocation.texts);
    // Standard input has no path to resolve, so its shown name takes the path's place. A file
    // given as "conf.bin" from /home/x appears on the sheet as "/home/x/conf.bin", whatever folder
    // the tool ran in.
    source.filePath = file == StandardStream ? ShownName(file, invocation.texts) : QFileInfo(file).absoluteFilePath();
    // The moment of this run becomes the sheet's date.
    source.made = QDateTime::currentDateTime();
    SavePaper(output, ConfigurationSheet(source, invocation.texts.Language(), Paper::LocaleSize()), SheetWording,
              invocation.texts, invocation.terminal);
    return ExitStatus::Success;
}

} // namespace

const Command SheetCommand{
    "sheet", "FILE --output OUT", "the configuration sheet as an HTML document",
    "Writes the configuration sheet of the configuration in FILE to OUT: the page the window's\n"
    "File > Print... gives, in the language in use, as HTML (UTF-8) with the paper size of the\n"
    "locale (A4, or Letter where the locale's paper is Letter). It shows the radio ID, product,\n"
    "firmware, file, date, every field the editor shows with its label and value, page by page and\n"
    "group by group, and the bytes no parameter holds as show lists them; every page names the sheet,\n"
    "the file, the date, the program and \"Page n of m\". OUT is replaced atomically (through a\n"
    "symbolic link in its place) and may not be FILE; \"-\" as FILE reads standard input, as OUT\n"
    "writes the document to standard output.",
    1, 1, SheetOptions, RunSheet, Effect::Changes};
