#include "series/writeseries.h"

#include "model/crc32.h"
#include "model/editorfields.h"
#include "series/sitelog.h"

#include <algorithm>

namespace {
// A type's name from its coded list, or its code when the list has none.
QString TypeName(const QString &name, std::uint8_t code)
{
    return name.isEmpty() ? QString::number(code) : name;
}

// The transmitter's identification as the editor shows it.
void Identify(const ImageBytes &image, const CodedLists &lists, SeriesUnit &unit)
{
    EditorFields fields;
    EditorMapping::ImageToFields(image, lists, fields);
    unit.serialNumber = fields[u"serial_number"].text;
    unit.productType = TypeName(fields[u"product_type"].text, image[MemoryMap::ProductType]);
    unit.firmwareType = TypeName(fields[u"firmware_type"].text, image[MemoryMap::FirmwareType]);
    unit.firmwareVersion = fields[u"firmware_version"].text;
}
} // namespace

// One turn of the series as the device core meets it: the transmitter that answers becomes the
// unit, which the series then decides about before anything is written.
class WriteSeries::Turn final : public DeviceOperator
{
public:
    Turn(WriteSeries &series, const ProgData &data, const std::optional<RadioIdAssignment> &next)
        : m_series(series), m_data(data), m_next(next)
    {
    }

    void TransmitterChosen(DeviceOperation, const QString &radioCode) override
    {
        SeriesUnit &unit = this->unit.emplace();
        unit.radioIdBefore = radioCode;
        // The capture stored the transmitter's identification; the conversion overwrites it.
        Identify(m_data.Image, m_series.m_lists, unit);
        unit.configurationFile = m_series.m_settings.configurationFile;
        unit.unsavedChanges = m_series.m_settings.unsavedChanges;
        unit.configurationCrc32 = m_series.m_configurationCrc32;
        const std::optional<LoggedUnit> earlier = m_series.m_log.Contents().Find(unit.serialNumber, radioCode);
        if (earlier && !m_series.m_front.ProgramAgain(unit, *earlier)) {
            declined = true;
            unit.location = earlier->location;
            return;
        }
        const QString typed = m_series.m_front.TakeLocation();
        const bool planned = m_next && !earlier && !m_next->location.isEmpty();
        unit.location = planned ? m_next->location : typed;
        if (unit.location.isEmpty() && earlier)
            unit.location = earlier->location;
        if (m_next)
            unit.radioIdGiven = earlier ? earlier->radioId : m_next->radioId;
        m_series.m_front.UnitAnswered(unit);
    }

    void CaptureFailed(const OperationResult &result) override { captureFailure = result; }

    // The request's conversion: the configuration, with the ID given; nothing for a unit declined.
    int Convert(ImageBytes &image)
    {
        if (declined)
            return 0;
        captured = image;
        const int converted = m_series.m_settings.convert(image);
        if (converted == EditorMapping::Converted && unit && !unit->radioIdGiven.isEmpty())
            ProgData::TextToRadioId(unit->radioIdGiven, &image[MemoryMap::RadioId]);
        return converted;
    }

    std::optional<SeriesUnit> unit;
    std::optional<OperationResult> captureFailure;
    bool declined = false;
    ImageBytes captured{};  // the image as the capture left it, before the conversion

private:
    WriteSeries &m_series;
    const ProgData &m_data;
    const std::optional<RadioIdAssignment> &m_next;
};

WriteSeries::WriteSeries(QmvLink &link, const CodedLists &lists, TransmitterWait &wait, SeriesFrontEnd &front,
                         SiteLog &log, SeriesSettings settings)
    : m_link(link), m_lists(lists), m_wait(wait), m_front(front), m_log(log), m_settings(std::move(settings))
{
    // The editor does not change while its series runs: one checksum serves every unit.
    ImageBytes configuration = m_settings.image;
    if (m_settings.convert(configuration) == EditorMapping::Converted)
        m_configurationCrc32 = ImageCrc32(configuration);
}

WriteSeries::~WriteSeries() = default;

std::optional<RadioIdAssignment> WriteSeries::Next() const
{
    return m_settings.newIds ? m_settings.newIds->Next(m_log.Contents()) : std::nullopt;
}

SeriesStep WriteSeries::Run()
{
    SeriesStep step;
    if (!m_log.AppendWaiting()) {
        step.pause = SeriesStep::Pause::LogNotWritten;
        return step;
    }
    const std::optional<RadioIdAssignment> next = Next();
    if (m_settings.newIds && !next) {
        step.pause = SeriesStep::Pause::NoFreeRadioId;
        return step;
    }

    ProgData data;
    data.Image = m_settings.image;
    Turn turn(*this, data, next);
    WriteRequest request;
    request.idPolicy = next ? WriteRequest::IdPolicy::Change : WriteRequest::IdPolicy::Keep;
    request.radioIdText = next ? next->radioId : QString();
    request.firmwareType = m_settings.firmwareType;
    request.firmwareTypeText = m_settings.firmwareTypeText;
    request.firmwarePolicy = WriteRequest::FirmwarePolicy::Refuse;
    request.convert = [&turn](ImageBytes &image) { return turn.Convert(image); };
    // A unit's operations of its own: each unit captures its own transmitter.
    DeviceOperations operations(m_link, m_lists.FirmwareTypeList, m_wait, turn);
    const OperationResult written = operations.WriteToDevice(data, request);

    if (!turn.unit) {
        // A capture that failed on the QMV says so, rather than that no transmitter answered.
        step.operation = turn.captureFailure ? DeviceOperation::Capture : DeviceOperation::Write;
        step.ended = turn.captureFailure.value_or(written);
        if (IsQmvUnavailable(step.ended.outcome))
            step.pause = SeriesStep::Pause::QmvUnavailable;
        return step;
    }

    SeriesUnit &unit = *turn.unit;
    unit.written = turn.declined && written.outcome == DeviceOutcome::ConversionRefused
                       ? OperationResult{DeviceOutcome::Stopped}
                       : written;
    // As the write decides whether it writes the ID.
    const bool idWritten = next && next->radioId != unit.radioIdBefore;
    if (next && !idWritten)
        unit.radioIdGiven = unit.radioIdBefore;
    // Only what is known: an ID not written is the one it had, a written one is its own once the
    // write succeeded; the read-back tells it after that.
    const WriteState write = unit.Write();
    unit.radioIdAfter = !idWritten || write == WriteState::NotWritten ? unit.radioIdBefore
                        : write == WriteState::Written                ? unit.radioIdGiven
                                                                      : QString();
    if (write == WriteState::Written) {
        // What the transmitter holds now, as far as the series knows: what its capture fetched,
        // and the blocks written over it.
        const QList<MemoryBlock> blocks = operations.WrittenBlocks(request, idWritten);
        ProgData held;
        held.Image = turn.captured;
        for (const MemoryBlock &block : blocks)
            std::copy_n(data.Image.begin() + block.address, block.count, held.Image.begin() + block.address);
        unit.crc32 = TransmitterCrc32(held.Image);
        if (m_settings.readBack)
            Verify(operations, held, data.Image, blocks, unit);
    }
    unit.time = clock();
    unit.logged = m_log.Append(unit);
    if (!unit.logged)
        step.pause = SeriesStep::Pause::LogNotWritten;
    else if (IsQmvUnavailable(unit.written.outcome) || IsQmvUnavailable(unit.verification.result.outcome))
        step.pause = SeriesStep::Pause::QmvUnavailable;
    step.unit = std::move(unit);
    return step;
}

void WriteSeries::Verify(DeviceOperations &operations, const ProgData &held, const ImageBytes &written,
                         const QList<MemoryBlock> &blocks, SeriesUnit &unit)
{
    ProgData back = held;
    const OperationResult read = operations.ReadBack(back, unit.radioIdAfter);
    if (!read.done()) {
        unit.verification = {Verification::State::NotVerified, -1, read};
        return;
    }
    unit.radioIdAfter = ProgData::RadioIdToText(&back.Image[MemoryMap::RadioId]);
    unit.crc32 = TransmitterCrc32(back.Image);
    for (const MemoryBlock &block : blocks) {
        for (int address = block.address; address < block.address + block.count; ++address) {
            const auto i = static_cast<std::size_t>(address);
            if (back.Image[i] != written[i]) {
                unit.verification = {Verification::State::Differs, address, read};
                return;
            }
        }
    }
    unit.verification = {Verification::State::Verified, -1, read};
}
