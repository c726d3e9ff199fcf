/*
 * Runs one unit of a write series and hands the site log to a round. WriteAndVerify's steps share
 * the unit's state: Ready sets m_next, which Operate, Take and Complete read; Take sets m_given,
 * which Convert writes into the image when the write converts it; Convert keeps the captured image
 * that Complete lays the written blocks over. Operate resets the per-unit state, so each unit
 * starts from the settings' image. SeriesLog forwards to SiteLog, and WriteSeries joins log,
 * action and round.
 */
#include "series/writeseries.h"

#include "model/crc32.h"
#include "model/editorfields.h"
#include "series/sitelog.h"

#include <algorithm>

namespace {
// A type's name from its coded list, or its code when the list has none.
QString TypeName(const QString &name, std::uint8_t code)
{
    // A type with no name in its list is shown by its decimal code: code 3 gives "3".
    return name.isEmpty() ? QString::number(code) : name;
}

// The transmitter's identification as the editor shows it.
void ReadIdentification(const ImageBytes &image, const CodedLists &lists, SeriesUnit &unit)
{
    EditorFields fields;
    EditorMapping::ImageToFields(image, lists, fields);
    unit.serialNumber = fields[u"serial_number"].text;
    unit.productType = TypeName(fields[u"product_type"].text, image[MemoryMap::ProductType]);
    unit.firmwareType = TypeName(fields[u"firmware_type"].text, image[MemoryMap::FirmwareType]);
    unit.firmwareVersion = fields[u"firmware_version"].text;
}
} // namespace

WriteAndVerify::WriteAndVerify(const CodedLists &lists, const SiteLog &log, SeriesSettings settings)
    : m_lists(lists), m_log(log), m_settings(std::move(settings))
{
    // The editor does not change while its series runs: one checksum serves every unit.
    ImageBytes configuration = m_settings.image;
    if (m_settings.convert(configuration) == EditorMapping::Converted)
        m_configurationCrc32 = ImageCrc32(configuration);
}

std::optional<RadioIdAssignment> WriteAndVerify::Next() const
{
    return m_settings.newIds ? m_settings.newIds->Next(m_log.Contents()) : std::nullopt;
}

bool WriteAndVerify::Ready()
{
    m_next = Next();
    // False only when IDs are to be given and none is free; with IDs kept it is always true and
    // m_next stays empty.
    return !m_settings.newIds || m_next;
}

OperationResult WriteAndVerify::Operate(DeviceOperations &operations)
{
    // Per-unit state is reset here, so nothing of the previous transmitter reaches this write.
    m_data = ProgData();
    m_data.Image = m_settings.image;
    m_given.clear();
    m_request = WriteRequest();
    m_request.idPolicy = m_next ? WriteRequest::IdPolicy::Change : WriteRequest::IdPolicy::Keep;
    m_request.radioIdText = m_next ? m_next->radioId : QString();
    m_request.firmwareType = m_settings.firmwareType;
    m_request.firmwareTypeText = m_settings.firmwareTypeText;
    m_request.firmwarePolicy = WriteRequest::FirmwarePolicy::Refuse;
    // The lambda holds this, so the request must not be used after this WriteAndVerify is gone.
    m_request.convert = [this](ImageBytes &image) { return Convert(image); };
    return operations.WriteToDevice(m_data, m_request);
}

SeriesUnit WriteAndVerify::Identify(const QString &radioCode)
{
    SeriesUnit unit;
    unit.radioIdBefore = radioCode;
    // The capture stored the transmitter's identification; the conversion overwrites it.
    ReadIdentification(m_data.Image, m_lists, unit);
    unit.configurationFile = m_settings.configurationFile;
    unit.unsavedChanges = m_settings.unsavedChanges;
    unit.configurationCrc32 = m_configurationCrc32;
    return unit;
}

void WriteAndVerify::Take(SeriesUnit &unit, const std::optional<LoggedUnit> &earlier, const QString &typed)
{
    // The planned location goes only to a new transmitter whose assignment has one; otherwise the
    // typed location, and when that is empty, the location the log recorded earlier.
    const bool planned = m_next && !earlier && !m_next->location.isEmpty();
    unit.location = planned ? m_next->location : typed;
    if (unit.location.isEmpty() && earlier)
        unit.location = earlier->location;
    if (m_next)
        unit.radioIdGiven = earlier ? earlier->radioId : m_next->radioId;
    m_given = unit.radioIdGiven;
}

int WriteAndVerify::Convert(ImageBytes &image)
{
    // Kept before the conversion overwrites the capture with the configuration.
    m_captured = image;
    const int converted = m_settings.convert(image);
    // The given ID goes in only after a successful conversion; with m_given empty, the ID stays as
    // the conversion left it.
    if (converted == EditorMapping::Converted && !m_given.isEmpty())
        ProgData::TextToRadioId(m_given, &image[MemoryMap::RadioId]);
    return converted;
}

void WriteAndVerify::Complete(SeriesUnit &unit, const OperationResult &ended, DeviceOperations &operations)
{
    unit.written = ended;
    // As the write decides whether it writes the ID.
    const bool idWritten = m_next && m_next->radioId != unit.radioIdBefore;
    // When m_next's ID equals the one read before, the given ID is recorded as the one it already
    // had.
    if (m_next && !idWritten)
        unit.radioIdGiven = unit.radioIdBefore;
    // Only what is known: an ID not written is the one it had, a written one is its own once the
    // write succeeded; the read-back tells it after that.
    const WriteState write = unit.Write();
    // For example, an ID written with a write whose outcome is Unknown leaves radioIdAfter empty.
    unit.radioIdAfter = !idWritten || write == WriteState::NotWritten ? unit.radioIdBefore
                        : write == WriteState::Written                ? unit.radioIdGiven
                                                                      : QString();
    // A write not surely done gets no checksum and no read-back.
    if (write != WriteState::Written)
        return;
    // What the transmitter holds now, as far as the series knows: what its capture fetched, and
    // the blocks written over it.
    const QList<MemoryBlock> blocks = operations.WrittenBlocks(m_request, idWritten);
    ProgData held;
    held.Image = m_captured;
    for (const MemoryBlock &block : blocks)
        std::copy_n(m_data.Image.begin() + block.address, block.count, held.Image.begin() + block.address);
    unit.crc32 = TransmitterCrc32(held.Image);
    if (m_settings.readBack)
        Verify(operations, held, m_data.Image, blocks, unit);
}

void WriteAndVerify::Verify(DeviceOperations &operations, const ProgData &held, const ImageBytes &written,
                            const QList<MemoryBlock> &blocks, SeriesUnit &unit)
{
    // Reading into a copy of held leaves bytes outside the read blocks as the series believes
    // them.
    ProgData back = held;
    const OperationResult read = operations.ReadBack(back, unit.radioIdAfter);
    if (!read.done()) {
        // Address -1 marks no differing byte.
        unit.verification = {Verification::State::NotVerified, -1, read};
        return;
    }
    // After a successful read, the ID and checksum come from what the transmitter returned,
    // replacing what Complete derived.
    unit.radioIdAfter = ProgData::RadioIdToText(&back.Image[MemoryMap::RadioId]);
    unit.crc32 = TransmitterCrc32(back.Image);
    for (const MemoryBlock &block : blocks) {
        for (int address = block.address; address < block.address + block.count; ++address) {
            const auto i = static_cast<std::size_t>(address);
            // The first difference ends the comparison: with one block from 0x40 for 0x20 bytes
            // differing at 0x45 and 0x50, 0x45 is reported.
            if (back.Image[i] != written[i]) {
                unit.verification = {Verification::State::Differs, address, read};
                return;
            }
        }
    }
    unit.verification = {Verification::State::Verified, -1, read};
}

std::optional<std::pair<DeviceOperation, OperationResult>> WriteAndVerify::QmvUnavailable(const SeriesUnit &unit) const
{
    // The write is checked first, so its result is reported when both operations had this outcome.
    if (IsQmvUnavailable(unit.written.outcome))
        return std::pair{DeviceOperation::Write, unit.written};
    if (IsQmvUnavailable(unit.verification.result.outcome))
        return std::pair{DeviceOperation::Read, unit.verification.result};
    return std::nullopt;
}

QString SeriesLog::Path() const
{
    // Each SeriesLog member forwards to the SiteLog it was given.
    return m_log.Path();
}

QString SeriesLog::Error() const
{
    return m_log.Error();
}

bool SeriesLog::AppendWaiting()
{
    return m_log.AppendWaiting();
}

qsizetype SeriesLog::Waiting() const
{
    return m_log.Waiting();
}

bool SeriesLog::Append(const SeriesUnit &unit)
{
    return m_log.Append(unit);
}

std::optional<LoggedUnit> SeriesLog::Find(const SeriesUnit &unit) const
{
    // A unit is looked up by its serial number and the radio ID it answered with before the write.
    return m_log.Contents().Find(unit.serialNumber, unit.radioIdBefore);
}

WriteSeries::WriteSeries(QmvLink &link, const CodedLists &lists, SeriesFrontEnd &front, SiteLog &log,
                         SeriesSettings settings)
    : m_log(log), m_action(lists, log, std::move(settings)),
      m_round(link, lists.FirmwareTypeList, front, m_action, m_log)
{
}
