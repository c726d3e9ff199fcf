// show and diff: a configuration's parameters as the editor decodes them, and where two differ.
#include "cli/commands.h"
#include "cli/inputfile.h"
#include "cli/jsonoutput.h"
#include "cli/terminal.h"
#include "cli/textcolumns.h"
#include "cli/texts.h"
#include "model/crc32.h"
#include "model/imagediff.h"
#include "model/parametervalues.h"
#include "model/transfers.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <array>

namespace {

using Parameters::Parameter;
using Parameters::Shown;

// Shared by show and diff, which both take --json and nothing else.
QList<QCommandLineOption> JsonOnly()
{
    return {JsonOption};
}

// One configuration as read: the path as shown, the raw image, and the editor's decoding of it.
struct Configuration
{
    // Kept with native separators, ready for display and for the JSON "file", "a" and "b" keys.
    QString path;
    ImageBytes image;
    // Indexed in step with Parameters::all(): RunShow and RunDiff read shown[i] as the value of
    // parameters[i].
    std::vector<Shown> shown;
};

// As the window does when it opens such a file, the tool shows it and warns of a firmware type
// the editor does not take.
Configuration Load(const QString &path, const Invocation &invocation)
{
    const Texts &texts = invocation.texts;
    const ImageBytes image = ReadConfiguration(path, texts);
    // A firmware type the editor does not take only raises a warning here, so show and diff still
    // report on such a file.
    if (!MemoryMap::IsSupportedFirmware(image[MemoryMap::FirmwareType]))
        invocation.terminal.Err(UnsupportedFirmwareMessage(path, image, texts));
    return {QDir::toNativeSeparators(path), image, Parameters::Show(image, texts.Lists())};
}

// Cuts a hex string into two-character pairs joined by spaces, so "0A1B2C" becomes "0A 1B 2C". An
// odd length leaves one character in the last piece.
QString SpacedBytes(const QString &raw)
{
    QStringList pairs;
    for (qsizetype i = 0; i < raw.size(); i += 2)
        pairs.append(raw.mid(i, 2));
    return pairs.join(u' ');
}

QString ValueText(const Shown &shown)
{
    // A bool prints as "true" or "false"; every other value prints through toString.
    const QString value = shown.value.typeId() == QMetaType::Bool ? (shown.value.toBool() ? QStringLiteral("true")
                                                                                          : QStringLiteral("false"))
                                                                   : shown.value.toString();
    // The code list's text, where there is one, follows in parentheses: value 3 with text "High"
    // gives "3 (High)".
    return shown.text.isEmpty() ? value : value + QStringLiteral(" (") + shown.text + u')';
}

// Runs of bytes that no parameter holds: start address and length.
std::vector<std::pair<int, int>> UncoveredRuns()
{
    // Walks every image address once, in order, so runs come out sorted and never overlap.
    std::vector<std::pair<int, int>> runs;
    for (int address = 0; address < MemoryMap::ImageSize; ++address) {
        if (Parameters::IsCovered(address))
            continue;
        // An uncovered address that directly follows the last run extends it. With 5, 6 and 7
        // uncovered the run is (5, 3); a later 9 starts (9, 1), because 5 + 3 = 8.
        if (!runs.empty() && runs.back().first + runs.back().second == address)
            ++runs.back().second;
        else
            runs.emplace_back(address, 1);
    }
    return runs;
}

QString Byte(const ImageBytes &image, int address)
{
    return ProgData::ByteToHex(image[static_cast<std::size_t>(address)]);
}

// What the checksum of a transmitter covers: "0x08-0x35, 0x39-0x3E, 0x60-0x64".
QString KnownRanges()
{
    QStringList ranges;
    // Each block is a count and a start address. A one-byte block prints one address, and a longer
    // one prints its first and last: a count of 3 at 0x08 gives "0x08-0x0A".
    for (const auto &[count, address] : TransferPlan().KnownBlocks())
        ranges.append(count == 1 ? Address(address) : Address(address) + u'-' + Address(address + count - 1));
    return ranges.join(QStringLiteral(", "));
}

// Loads FILE, then prints either one JSON object or the text report: the parameter table, the hex
// dump of uncovered bytes and the checksum line.
int RunShow(const Invocation &invocation)
{
    const Configuration configuration = Load(invocation.arguments.at(0), invocation);
    const auto parameters = Parameters::all();

    if (invocation.options.isSet(JsonOption)) {
        QJsonArray fields;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            // The parameter's own fields come first, and the keys of its decoded value are merged
            // into the same object; where a key appears in both, insert keeps the decoded one.
            QJsonObject field = ParameterJson(parameters[i]);
            const QJsonObject shown = ShownJson(configuration.shown[i]);
            for (auto it = shown.begin(); it != shown.end(); ++it)
                field.insert(it.key(), it.value());
            fields.append(field);
        }
        QJsonArray uncovered;
        // A run's bytes are written as one unspaced hex string, for example "0A1B" for a run of
        // width 2.
        for (const auto &[address, width] : UncoveredRuns()) {
            QString raw;
            for (int i = 0; i < width; ++i)
                raw += Byte(configuration.image, address + i);
            uncovered.append(QJsonObject{{QStringLiteral("address"), address},
                                         {QStringLiteral("width"), width},
                                         {QStringLiteral("raw"), raw}});
        }
        PrintJson(invocation.terminal, {{QStringLiteral("file"), configuration.path},
                                        {QStringLiteral("fields"), fields},
                                        {QStringLiteral("uncovered"), uncovered},
                                        {QStringLiteral("crc32"), Crc32Text(TransmitterCrc32(configuration.image))}});
        return ExitStatus::Success;
    }

    // The text report has one row per parameter: name, address, width and raw bytes in fixed
    // columns, then the value. Column pads each cell, or adds a single space where the text is as
    // wide or wider.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter &parameter = parameters[i];
        invocation.terminal.Out(Column(QLatin1String(parameter.name), 28) + Column(Address(parameter.address), 6)
                                + Column(QString::number(parameter.width), 3)
                                + Column(SpacedBytes(configuration.shown[i].raw), 13)
                                + ValueText(configuration.shown[i]));
    }
    invocation.terminal.Out(QString());
    invocation.terminal.Out(invocation.texts.Cli(QStringLiteral("HEADING-UNCOVERED_BYTES")));
    // The dump shows 16 bytes a row under a heading of column digits 0 to F, each right-justified
    // to two characters to line up with the byte cells.
    constexpr int RowLength = 16;
    QStringList heading;
    for (int column = 0; column < RowLength; ++column)
        heading.append(Hex(column, 1).rightJustified(2));
    invocation.terminal.Out(QStringLiteral("      ") + heading.join(u' '));
    for (int row = 0; row < MemoryMap::ImageSize; row += RowLength) {
        QStringList cells;
        for (int address = row; address < row + RowLength; ++address)
            cells.append(Parameters::IsCovered(address) ? QStringLiteral("..") : Byte(configuration.image, address));
        // Each row begins with its start address: the row at 32 prints "0x20".
        invocation.terminal.Out(Address(row) + QStringLiteral("  ") + cells.join(u' '));
    }
    invocation.terminal.Out(QString());
    // The message takes two values: the address ranges the checksum covers and the CRC-32 itself.
    invocation.terminal.Out(invocation.texts.Cli(QStringLiteral("TEXT-TRANSMITTER_CHECKSUM_NN_NN"),
                                                 {KnownRanges(), Crc32Text(TransmitterCrc32(configuration.image))}));
    return ExitStatus::Success;
}

int RunDiff(const Invocation &invocation)
{
    // Refused before either file is read, because standard input can be consumed only once.
    if (invocation.arguments.at(0) == StandardStream && invocation.arguments.at(1) == StandardStream)
        UsageError(DiffCommand, QStringLiteral("standard input can be read only once: give \"-\" for A or for B."));
    const Configuration a = Load(invocation.arguments.at(0), invocation);
    const Configuration b = Load(invocation.arguments.at(1), invocation);
    const auto parameters = Parameters::all();

    // The result holds the indices of the parameters whose values differ and the runs of differing
    // uncovered bytes.
    const ImageDiff diff = DiffImages(a.image, a.shown, b.image, b.shown);
    const std::vector<std::size_t> &fields = diff.fields;
    const std::vector<std::pair<int, int>> &runs = diff.uncovered;
    // Renders a run's bytes from one image. JSON joins them with no separator, and the text table
    // joins them with spaces.
    const auto bytes = [](const ImageBytes &image, const std::pair<int, int> &run, const QString &separator) {
        QStringList shown;
        for (int address = run.first; address < run.first + run.second; ++address)
            shown.append(Byte(image, address));
        return shown.join(separator);
    };
    // The total of differing fields and runs; zero means the two files are equal and gives
    // ExitStatus::Success, any other count ExitStatus::Negative.
    const std::size_t differences = diff.Count();

    if (invocation.options.isSet(JsonOption)) {
        QJsonArray fieldDifferences;
        for (std::size_t i : fields) {
            QJsonObject field = ParameterJson(parameters[i]);
            field.insert(QStringLiteral("a"), ShownJson(a.shown[i]));
            field.insert(QStringLiteral("b"), ShownJson(b.shown[i]));
            fieldDifferences.append(field);
        }
        QJsonArray byteDifferences;
        for (const auto &run : runs) {
            byteDifferences.append(QJsonObject{{QStringLiteral("address"), run.first},
                                               {QStringLiteral("width"), run.second},
                                               {QStringLiteral("a"), bytes(a.image, run, QString())},
                                               {QStringLiteral("b"), bytes(b.image, run, QString())}});
        }
        PrintJson(invocation.terminal, {{QStringLiteral("a"), a.path},
                                        {QStringLiteral("b"), b.path},
                                        {QStringLiteral("equal"), differences == 0},
                                        {QStringLiteral("fields"), fieldDifferences},
                                        {QStringLiteral("uncovered"), byteDifferences}});
        return differences == 0 ? ExitStatus::Success : ExitStatus::Negative;
    }

    // Where, A, B: the columns as wide as their widest entry.
    std::vector<std::array<QString, 3>> rows;
    for (std::size_t i : fields)
        rows.push_back({QLatin1String(parameters[i].name), ValueText(a.shown[i]), ValueText(b.shown[i])});
    for (const auto &run : runs) {
        // A one-byte run prints one address, and a longer run prints its range: (5, 3) prints
        // "0x05-0x07".
        const QString where = run.second == 1 ? Address(run.first)
                                              : Address(run.first) + u'-' + Address(run.first + run.second - 1);
        rows.push_back({where, bytes(a.image, run, QStringLiteral(" ")), bytes(b.image, run, QStringLiteral(" "))});
    }
    // The first two columns start at 26 and 28 display columns and widen to fit their widest
    // entry. The B column is last and takes no padding.
    qsizetype whereWidth = 26;
    qsizetype aWidth = 28;
    for (const auto &row : rows) {
        whereWidth = std::max(whereWidth, DisplayWidth(row[0]));
        aWidth = std::max(aWidth, DisplayWidth(row[1]));
    }
    // The ---/+++ header lines appear only when something differs.
    if (differences > 0) {
        invocation.terminal.Out(QStringLiteral("--- ") + a.path);
        invocation.terminal.Out(QStringLiteral("+++ ") + b.path);
    }
    for (const auto &row : rows)
        invocation.terminal.Out(Column(row[0], whereWidth + 2) + Column(row[1], aWidth + 2) + row[2]);
    invocation.terminal.Out(differences == 0
                                ? invocation.texts.Cli(QStringLiteral("OUTCOME-CONFIGURATIONS_EQUAL"))
                                : invocation.texts.Cli(QStringLiteral("OUTCOME-DIFFERENCES_FOUND_NN"),
                                                       {QString::number(differences)}));
    return differences == 0 ? ExitStatus::Success : ExitStatus::Negative;
}

} // namespace

const Command ShowCommand{
    "show", "FILE [--json]", "every parameter of a configuration file",
    "Prints every parameter of the configuration in FILE as the editor shows it: name, address,\n"
    "width in bytes, raw bytes, value and, where a code list applies, its text. Then the bytes no\n"
    "parameter covers, as a hex dump in which \"..\" marks a parameter's byte, and the CRC-32 of the\n"
    "bytes a read from a transmitter fetches (that line names them), taken in address order: the\n"
    "site log's CRC-32 of a transmitter written and read back. FILE \"-\" is standard input; a pipe\n"
    "(process substitution) is read as well.\n"
    "With --json: one object {format, file, fields: [{name, address, width, raw, value, text}],\n"
    "uncovered: [{address, width, raw}], crc32}, crc32 written as the site log writes it (0x1234ABCD).",
    1, 1, JsonOnly, RunShow, Effect::Reports};

const Command DiffCommand{
    "diff", "A B [--json]", "the parameters and bytes in which two files differ",
    "Prints the parameters, and the bytes no parameter covers, whose values differ between the\n"
    "configurations in A and B, side by side. Exit status 0 when they are equal, 1 when not.\n"
    "Neighbouring bytes no parameter covers are shown as one run (0x05-0x07). A configuration of a\n"
    "firmware type the editor does not take is compared all the same, after a warning. A or B \"-\"\n"
    "is standard input.\n"
    "With --json: one object {format, a, b, equal, fields: [{name, address, width, a: {raw, value,\n"
    "text}, b: {...}}], uncovered: [{address, width, a, b}]}, a and b the run's bytes in hex.",
    2, 2, JsonOnly, RunDiff, Effect::Reports};
