#include "series/writeseries.h"

#include "lang/devicewording.h"
#include "lang/listini.h"
#include "lang/textformat.h"
#include "model/editorfields.h"

namespace {
constexpr int NoId = 0x0000;
constexpr int AnyId = 0xFFFF;
constexpr int IdCount = 0x10000;

QString IdText(int id)
{
    return QString::number(id, 16).rightJustified(4, u'0').toUpper();
}

// A type's name from its coded list, or its code when the list has none.
QString TypeName(const QString &name, std::uint8_t code)
{
    return name.isEmpty() ? QString::number(code) : name;
}

QString IsoTime(const QDateTime &time)
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}
} // namespace

RadioIdPool::RadioIdPool(const QString &start, const QStringList &used) : m_start(start.toInt(nullptr, 16))
{
    for (const QString &id : used)
        MarkUsed(id);
}

bool RadioIdPool::IsStart(const QString &text)
{
    const QString id = SiteLog::RadioIdOfField(text);
    return !id.isEmpty() && id == text.toUpper() && id != IdText(NoId) && id != IdText(AnyId);
}

QString RadioIdPool::Next() const
{
    for (int step = 0; step < IdCount; ++step) {
        const int id = (m_start + step) % IdCount;
        if (id != NoId && id != AnyId && !m_used.contains(id))
            return IdText(id);
    }
    return {};
}

void RadioIdPool::MarkUsed(const QString &id)
{
    bool ok = false;
    const int value = id.toInt(&ok, 16);
    if (ok)
        m_used.insert(value);
}

WriteSeries::WriteSeries(QmvLink &link, const ListIni &texts, const QStringList &productTypes,
                         const QStringList &firmwareTypes, TransmitterWait &wait, SiteLog &log, SeriesSettings settings)
    : m_texts(texts), m_productTypes(productTypes), m_firmwareTypes(firmwareTypes), m_log(log),
      m_settings(std::move(settings)), m_operations(link, firmwareTypes, wait, *this)
{
    if (!m_settings.firstRadioId.isEmpty())
        m_ids.emplace(m_settings.firstRadioId, log.RadioIdsAfter());
}

QString WriteSeries::Text(const char *key) const
{
    return m_texts.GetText(QStringLiteral("WRITE_SERIES"), QLatin1String(key));
}

SeriesUnit WriteSeries::Run(const std::function<QString()> &location)
{
    SeriesUnit unit;
    std::optional<QString> assigned;
    if (m_ids) {
        assigned = m_ids->Next();
        if (assigned->isEmpty()) {
            unit.problem = SeriesUnit::Problem::NoFreeRadioId;
            return unit;
        }
    }

    WriteRequest request;
    request.idPolicy = assigned ? WriteRequest::IdPolicy::Change : WriteRequest::IdPolicy::Keep;
    // Keeping the ID there is nothing to compare the transmitter's with, and nothing to refuse.
    request.radioIdText = assigned.value_or(QString());
    request.firmwareType = m_settings.firmwareType;
    request.firmwareTypeText = m_settings.firmwareTypeText;
    request.firmwarePolicy = WriteRequest::FirmwarePolicy::Refuse;
    request.convert = [this, &assigned](ImageBytes &image) {
        const int converted = m_settings.convert(image);
        if (converted == EditorMapping::Converted && assigned)
            ProgData::TextToRadioId(*assigned, &image[MemoryMap::RadioId]);
        return converted;
    };

    ProgData data;
    data.Image = m_settings.image;
    // Each unit captures its own transmitter; it never goes on with the one before.
    m_operations.ForgetTransmitter();
    m_captureFailure.reset();
    m_unit = &unit;
    m_data = &data;
    m_location = &location;
    const OperationResult written = m_operations.WriteToDevice(data, request);
    m_unit = nullptr;
    m_data = nullptr;
    m_location = nullptr;

    const QString before = unit.line.radioIdBefore;
    // As the write decides whether it writes the ID.
    const bool changeId = assigned && *assigned != before;
    unit.line.radioIdAfter = written.done() && changeId ? *assigned : before;
    Ending ending = Ended(DeviceOperation::Write, written);
    if (written.done() && m_settings.readBack)
        ending = Verify(data, request, changeId, unit.line.radioIdAfter);

    unit.time = clock();
    unit.line.time = IsoTime(unit.time);
    unit.line.result = ending.text;
    unit.line.configurationFile = m_settings.configurationFile;
    unit.succeeded = ending.succeeded;
    if (ending.qmvUnavailable)
        unit.problem = SeriesUnit::Problem::QmvUnavailable;
    if (unit.HasTransmitter()) {
        if (m_ids)
            m_ids->MarkUsed(unit.line.radioIdAfter);
        if (!m_log.Append(unit.line))
            unit.problem = SeriesUnit::Problem::LogNotWritten;
    }
    return unit;
}

WriteSeries::Ending WriteSeries::Ended(DeviceOperation operation, const OperationResult &result) const
{
    // A capture that failed on the QMV says so, rather than that no transmitter answered.
    const bool captureFailed = m_captureFailure && !result.done();
    const OperationResult &shown = captureFailed ? *m_captureFailure : result;
    Ending ending;
    ending.succeeded = result.done();
    ending.text = OutcomeText(m_texts, captureFailed ? DeviceOperation::Capture : operation, shown);
    ending.qmvUnavailable = IsQmvUnavailable(shown.outcome) || IsQmvUnavailable(result.outcome);
    return ending;
}

WriteSeries::Ending WriteSeries::Verify(const ProgData &written, const WriteRequest &request, bool changeId,
                                        const QString &radioCode)
{
    ProgData back = written;
    const OperationResult read = m_operations.ReadBack(back, radioCode);
    if (!read.done())
        return Ended(DeviceOperation::Read, read);
    for (const MemoryBlock &block : DeviceOperations::WrittenBlocks(request, changeId)) {
        for (int address = block.address; address < block.address + block.count; ++address) {
            const auto i = static_cast<std::size_t>(address);
            if (back.Image[i] != written.Image[i])
                return {false, FormatText(Text("RESULT-READ_BACK_DIFFERS_AT_NN"),
                                          {QStringLiteral("0x") + ProgData::ByteToHex(static_cast<std::uint8_t>(address))}),
                        false};
        }
    }
    return {true, Text("RESULT-WRITTEN_AND_VERIFIED"), false};
}

void WriteSeries::TransmitterChosen(DeviceOperation, const QString &radioCode)
{
    if (!m_unit)
        return;
    // The write's conversion overwrites the transmitter's identification with the editor's.
    SiteLog::Line &line = m_unit->line;
    const ImageBytes &image = m_data->Image;
    CodedLists lists;
    lists.ProductTypeList = m_productTypes;
    lists.FirmwareTypeList = m_firmwareTypes;
    EditorFields fields;
    EditorMapping::ImageToFields(image, lists, fields);
    line.radioIdBefore = radioCode;
    line.serialNumber = fields[u"serial_number"].text;
    line.productType = TypeName(fields[u"product_type"].text, image[MemoryMap::ProductType]);
    line.firmwareType = TypeName(fields[u"firmware_type"].text, image[MemoryMap::FirmwareType]);
    line.firmwareVersion = fields[u"firmware_version"].text;
    line.location = (*m_location)();
}

void WriteSeries::CaptureFailed(const OperationResult &result)
{
    m_captureFailure = result;
}
