// qmv, read, write and change-id: the QMV's version and the window's device operations, with the
// terminal as their front end.
#include "cli/commands.h"
#include "cli/deviceterminal.h"
#include "cli/inputfile.h"
#include "cli/jsonoutput.h"
#include "cli/qmvconnection.h"
#include "cli/qmvport.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "config/datafolders.h"
#include "config/defaultconfiguration.h"
#include "config/programsettings.h"
#include "device/deviceoperations.h"
#include "device/qmvversion.h"
#include "link/qmvlink.h"
#include "model/radioid.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using enum DeviceOutcome;

const QCommandLineOption TimeoutOption(QStringLiteral("timeout"),
                                       QStringLiteral("Ends a wait for the transmitter after SECONDS, up to 86400 "
                                                      "(default: waits until Ctrl+C)."),
                                       QStringLiteral("SECONDS"));
// The same option, as qmv waits: for the QMV's answer.
const QCommandLineOption QmvTimeoutOption(QStringLiteral("timeout"),
                                          QStringLiteral("Asks the QMV again until it answers or SECONDS have passed, "
                                                         "up to 86400 (default: asks once)."),
                                          QStringLiteral("SECONDS"));
const QCommandLineOption OutputOption(QStringLiteral("output"),
                                      QStringLiteral("Saves the configuration read to FILE (required)."),
                                      QStringLiteral("FILE"));
const QCommandLineOption BaseOption(QStringLiteral("base"),
                                    QStringLiteral("Takes the bytes a read does not replace from FILE (default: "
                                                   "the default configuration)."),
                                    QStringLiteral("FILE"));
const QCommandLineOption ChangeIdOption(QStringLiteral("change-id"),
                                        QStringLiteral("Gives the transmitter FILE's radio ID code when it has "
                                                       "another one."));

QList<QCommandLineOption> DeviceOptions()
{
    return {QmvPortOption, TimeoutOption, TraceOption};
}

QList<QCommandLineOption> ReadOptions()
{
    return QList<QCommandLineOption>{OutputOption, BaseOption} + DeviceOptions();
}

QList<QCommandLineOption> WriteOptions()
{
    return QList<QCommandLineOption>{ChangeIdOption} + DeviceOptions();
}

QList<QCommandLineOption> QmvOptions()
{
    return {QmvPortOption, QmvTimeoutOption, TraceOption, JsonOption};
}

std::optional<std::chrono::milliseconds> WaitTimeout(const Command &command, const QCommandLineParser &options)
{
    if (!options.isSet(TimeoutOption))
        return std::nullopt;
    const QString text = options.value(TimeoutOption);
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // A day at the most, which a timer holds; without --timeout a wait has no limit at all.
    if (!ok || !(seconds >= 0.001 && seconds <= 86400.0))
        UsageError(command, QStringLiteral("--timeout takes a number of seconds from 0.001 to 86400, not \"") + text
                                + QStringLiteral("\"."));
    return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

// The default configuration, found as the window finds it, without creating any folder; files
// gets the settings files consulted for it.
QString DefaultConfigurationPath(QStringList &files)
{
    ProgramSettings settings;
    settings.Open(DataFolders::LanguageFolderPath());
    for (const QString &file : {settings.SharedFileName(), settings.OwnFileName()}) {
        if (!file.isEmpty())
            files.append(file);
    }
    return FindDefaultConfiguration(settings, DataFolders::ConfigFolderPath()).path;
}

// A device command from its start to its end: the trace file, Ctrl+C, the link to the QMV and the
// terminal answering for the user. On every way out of an operation, Ctrl+C included, the core
// leaves the QMV idle (its job list reset, or the capture's radio stopped) and closes the link.
class DeviceSession
{
public:
    // files: those the command reads or writes, which the trace file must not be.
    DeviceSession(const Command &command, const Invocation &invocation, const QStringList &files = {})
        : m_invocation(invocation), m_connection(invocation, files), m_lists(invocation.texts.Lists()),
          m_front(invocation.terminal, invocation.texts, m_connection.Interrupt(),
                  WaitTimeout(command, invocation.options)),
          m_operations(m_connection.Link(), m_lists.FirmwareTypeList, m_front, m_front)
    {
    }

    QmvLink &Link() { return m_connection.Link(); }
    const QString &PortLocation() const { return m_connection.PortLocation(); }
    DeviceOperations &Operations() { return m_operations; }
    DeviceTerminal &Front() { return m_front; }
    const CodedLists &Lists() const { return m_lists; }

    // Says how an operation ended: a success on stdout, anything else on stderr. Returns the
    // command's exit status.
    int Finish(DeviceOperation operation, const OperationResult &result)
    {
        // The change-ID dialog stays open and says nothing more when no transmitter answered;
        // the terminal says what a read and a write say then.
        const QString message = m_invocation.texts.Outcome(
            result.outcome == NoTransmitter ? DeviceOperation::Read : operation, result);
        // A transmitter that has the new ID already needs nothing more: that is no failure.
        if (result.done() || result.outcome == AlreadyHasId) {
            m_invocation.terminal.Out(message);
            return ExitStatus::Success;
        }
        if (!message.isEmpty())
            m_invocation.terminal.Err(message);
        return ExitStatusOf(result);
    }

private:
    int ExitStatusOf(const OperationResult &result) const
    {
        if (m_front.Interrupted())
            return ExitStatus::Interrupted;
        if (TransmitterMayBeChanged(result))
            return ExitStatus::MaybeChanged;
        if (m_front.TimedOut() || IsDeviceFailure(result.outcome) || IsDeviceFailure(result.capture))
            return ExitStatus::DeviceError;
        switch (result.outcome) {
        case RadioIdRefused:
        case ConversionRefused:
            return ExitStatus::Failure;
        default:
            // The write's refusals where the window would ask: another radio ID without
            // --change-id, another firmware type.
            return ExitStatus::Negative;
        }
    }

    const Invocation &m_invocation;
    QmvConnection m_connection;
    CodedLists m_lists;
    DeviceTerminal m_front;
    DeviceOperations m_operations;
};

// Asked again and again within --timeout, the QMV has the time to be plugged in or to settle.
int RunQmv(const Invocation &invocation)
{
    constexpr std::chrono::milliseconds RetryPause{250};
    const std::optional<std::chrono::milliseconds> timeout = WaitTimeout(QmvCommand, invocation.options);
    const QDeadlineTimer deadline(timeout.value_or(std::chrono::milliseconds(0)));
    DeviceSession session(QmvCommand, invocation);
    for (;;) {
        const QmvVersionAnswer version = AskQmvVersion(session.Link());
        if (version.result.done()) {
            if (invocation.options.isSet(JsonOption)) {
                PrintJson(invocation.terminal, {{QStringLiteral("port"), session.PortLocation()}, {QStringLiteral("version"), version.text}});
            } else {
                invocation.terminal.Out(invocation.texts.Get(QStringLiteral("HELP-ABOUT"),
                                                             QStringLiteral("TEXT-QMV_INFO"))
                                        + u' ' + version.text);
            }
            return ExitStatus::Success;
        }
        if (session.Front().Interrupted())
            return ExitStatus::Interrupted;
        if (!timeout || deadline.hasExpired()) {
            if (timeout)
                invocation.terminal.Err(invocation.texts.Cli(QStringLiteral("DEVICE-NO_ANSWER_WITHIN_NN_SECONDS"),
                                                             {QString::number(double(timeout->count()) / 1000.0)}));
            throw CommandFailure(ExitStatus::DeviceError, invocation.texts.Outcome(DeviceOperation::Capture, version.result));
        }
        QEventLoop pause;
        QTimer::singleShot(std::min<std::chrono::milliseconds>(
                               RetryPause, std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration())),
                           &pause, &QEventLoop::quit);
        pause.exec();
    }
}

int RunRead(const Invocation &invocation)
{
    const QString output = invocation.options.value(OutputOption);
    if (output.isEmpty())
        UsageError(ReadCommand, QStringLiteral("--output FILE is required."));
    // Before the technician presses any button for it.
    RequireSavablePath(output, invocation.texts);
    QStringList read;
    const QString base = invocation.options.isSet(BaseOption) ? invocation.options.value(BaseOption)
                                                              : DefaultConfigurationPath(read);
    read.append(base);
    RequireOutputApart(output, read, invocation.texts);
    QStringList files{StreamFile(output, Access::Write)};
    for (const QString &file : read)
        files.append(StreamFile(file, Access::Read));
    ProgData data;
    data.Image = ReadConfiguration(base, invocation.texts);

    DeviceSession session(ReadCommand, invocation, files);
    const OperationResult result = session.Operations().ReadFromDevice(data);
    if (!result.done())
        return session.Finish(DeviceOperation::Read, result);
    // As the window, which shows the read configuration even so.
    EditorFields fields;
    const int converted = EditorMapping::ImageToFields(data.Image, session.Lists(), fields);
    if (converted >= 0) {
        invocation.terminal.Err(AboutParameters(
            output, data.Image, converted,
            invocation.texts.Format(QStringLiteral("DEVICE"), QStringLiteral("MESSAGE-ERROR_CONVERTING_DATA"),
                                    {QString::number(data.Image[static_cast<std::size_t>(converted)]),
                                     QString::number(converted)}),
            invocation.texts, Access::Write));
    }
    // Kept first: a read that could not be kept is reported as the save's failure alone.
    StoreConfiguration(output, data.Image, invocation.texts, invocation.terminal);
    const int status = session.Finish(DeviceOperation::Read, result);
    ReportSaved(output, invocation.texts, invocation.terminal);
    return status;
}

// The window writes what its fields hold and refuses a configuration they cannot (no
// transmissions at all, for one), and a radio ID no transmitter may have; the file is held to the
// same rules before any button is pressed, and the refusal names what in it is refused.
void RequireWritableFile(const QString &path, const ImageBytes &image, const Texts &texts)
{
    RequireConvertibleConfiguration(path, image, texts);
    if (RadioId::IsRefusedForWrite(ProgData::RadioIdToText(&image[MemoryMap::RadioId]))) {
        throw CommandFailure(ExitStatus::Failure,
                             AboutParameters(path, image, MemoryMap::RadioId,
                                             texts.Outcome(DeviceOperation::Write,
                                                           {RadioIdRefused, {RadioId::LowestText, RadioId::HighestText}}),
                                             texts));
    }
}

int RunWrite(const Invocation &invocation)
{
    const ImageBytes image = ReadConfiguration(invocation.arguments.at(0), invocation.texts);
    RequireWritableFile(invocation.arguments.at(0), image, invocation.texts);

    DeviceSession session(WriteCommand, invocation, {StreamFile(invocation.arguments.at(0), Access::Read)});
    WriteRequest request;
    request.radioIdText = ProgData::RadioIdToText(&image[MemoryMap::RadioId]);
    request.idPolicy = invocation.options.isSet(ChangeIdOption) ? WriteRequest::IdPolicy::Change
                                                                : WriteRequest::IdPolicy::Refuse;
    request.firmwareType = image[MemoryMap::FirmwareType];
    request.firmwareTypeText = CodedList::TextOfCode(session.Lists().FirmwareTypeList, request.firmwareType);
    request.firmwarePolicy = WriteRequest::FirmwarePolicy::Refuse;
    // The file's bytes as they are, over the identification the capture stored.
    request.convert = [&image](ImageBytes &target) {
        target = image;
        return EditorMapping::Converted;
    };
    ProgData data;
    data.Image = image;
    return session.Finish(DeviceOperation::Write, session.Operations().WriteToDevice(data, request));
}

// The new code, upper-cased, or the refusal the change-ID dialog shows, about the code given.
QString NewRadioId(const QString &code, const Texts &texts)
{
    static const QRegularExpression fourHexDigits(QStringLiteral("^[0-9A-Fa-f]{4}$"));
    const auto refuse = [&](const QString &message) {
        throw CommandFailure(ExitStatus::Failure, texts.Cli(QStringLiteral("MESSAGE-ABOUT_NN_NN"),
                                                            {QStringLiteral("radio_id_code ") + code, message}));
    };
    switch (RadioId::CheckNewCode(code)) {
    case RadioId::NewCodeCheck::OutOfRange:
        refuse(texts.Format(QStringLiteral("COMMON"), QStringLiteral("MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N"),
                            {RadioId::LowestText, RadioId::HighestText}));
        break;
    case RadioId::NewCodeCheck::Valid:
        // The dialog's typing filter lets only hexadecimal digits in; an argument needs the check.
        if (fourHexDigits.match(code).hasMatch())
            return code.toUpper();
        break;
    case RadioId::NewCodeCheck::NotFourCharacters:
        break;
    }
    refuse(texts.Get(QStringLiteral("CHANGE_CODE"), QStringLiteral("MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS")));
    return {};
}

int RunChangeId(const Invocation &invocation)
{
    const Texts &texts = invocation.texts;
    const QString wanted = NewRadioId(invocation.arguments.at(0), texts);

    DeviceSession session(ChangeIdCommand, invocation);
    ProgData data;
    return session.Finish(DeviceOperation::ChangeId, session.Operations().ChangeIdCode(data, wanted));
}

} // namespace

const Command QmvCommand{
    "qmv", "[--port PORT] [--timeout SECONDS] [--trace FILE] [--json]", "the QMV's version text",
    "Asks the QMV for its version text (what the About box shows) and prints it. With --timeout it\n"
    "asks again until the QMV answers or SECONDS have passed, so that a QMV being plugged in has the\n"
    "time to appear; without it, once. Exit status 3 when the QMV is missing, cannot be opened or\n"
    "does not answer.\n"
    "With --json: one object {format, port, version}.",
    0, 0, QmvOptions, RunQmv, Effect::Reports};

const Command ReadCommand{
    "read", "--output FILE [--base FILE]", "reads a transmitter's configuration",
    "Reads the configuration of the transmitter whose button is pressed, as Read from device does:\n"
    "press the button once so that the QMV learns its radio ID code, then again to read. The bytes\n"
    "a read does not replace come from --base (default: the default configuration the programmer\n"
    "uses: the one chosen with Change default config, else Default_VANTIRO.vantiro in the user's\n"
    "configuration folder, else the shipped one). The --output file is saved atomically, and only\n"
    "after a complete read; it is refused before any press when it could not be saved. --output -\n"
    "writes the configuration's 256 bytes to stdout and nothing else; --base - reads stdin.",
    0, 0, ReadOptions, RunRead, Effect::Changes};

const Command WriteCommand{
    "write", "FILE [--change-id]", "writes a configuration into a transmitter",
    "Writes the configuration in FILE into the transmitter whose button is pressed, as Write to\n"
    "device does: press the button once so that the QMV learns its radio ID code, then again to\n"
    "write. When the transmitter has another radio ID code than FILE, nothing is written unless\n"
    "--change-id is given, which gives it FILE's code; a transmitter of another firmware type is\n"
    "never written. Exit status 1 for these two refusals. FILE \"-\" is standard input.",
    1, 1, WriteOptions, RunWrite, Effect::Changes};

const Command ChangeIdCommand{
    "change-id", "NEW", "gives a transmitter a new radio ID code",
    "Gives the transmitter whose button is pressed the radio ID code NEW (four hexadecimal digits,\n"
    "not 0000 or FFFF), as Change ID-code does: press the button once so that the QMV learns its\n"
    "present code, then again to change it.",
    1, 1, DeviceOptions, RunChangeId, Effect::Changes};
