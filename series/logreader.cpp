#include "series/logreader.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>

namespace {
constexpr qint64 PieceBytes = 64 * 1024;
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

// How many bytes at the end begin a UTF-8 character that the next piece completes.
qsizetype CutCharacter(QByteArrayView bytes)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, bytes.size()); ++back) {
        const auto byte = std::uint8_t(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// How many bytes from the start are UTF-8, up to the first byte that is not (or to a character
// cut off at the end).
qsizetype ValidUtf8Length(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = std::uint8_t(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The length of the sequence and the range of its second byte (no overlong forms, no
        // surrogates, nothing beyond U+10FFFF).
        int length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (i + length > bytes.size())
            return i;
        const auto second = std::uint8_t(bytes[i + 1]);
        if (second < low || second > high)
            return i;
        for (int k = 2; k < length; ++k) {
            if ((std::uint8_t(bytes[i + k]) & 0xC0) != 0x80)
                return i;
        }
        i += length;
    }
    return i;
}

// Where the first line ends: the first CR or LF; -1 when there is none.
qsizetype FirstLineEnd(QStringView text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return end == text.end() ? -1 : end - text.begin();
}
} // namespace

LogReader::LogReader(const LogSchema &schema, QIODevice &input) : m_schema(schema), m_input(input), m_piece(PieceBytes, 0)
{
    if (!input.isSequential() && input.size() > MaxBytes)
        Refuse({FileProblem::Kind::TooLarge, 0, QString::number(MaxBytes)});
}

LogReader::Step LogReader::Next(LogRow &row)
{
    if (m_stopped)
        return *m_stopped;
    if (!m_layout && !ReadHeader())
        return *m_stopped;
    for (;;) {
        if (!TakeRecord(m_record))
            return m_stopped ? *m_stopped : *(m_stopped = Step::End);
        const Csv::Reader::Record &record = m_record;
        if (record.length > MaxRecordLength)
            return Refuse({FileProblem::Kind::LineTooLong, record.line});
        // Anything appended after an open quote would become part of its field.
        if (record.unclosedQuote)
            return Refuse({FileProblem::Kind::CutShort, record.line});
        if (record.unended)
            m_endsWithLineEnd = false;
        if (Csv::IsBlank(record.fields))
            continue;
        if (record.unended && record.fields.size() < m_layout->HeaderFields())
            return Refuse({FileProblem::Kind::CutShort, record.line});
        row.cells = m_layout->RowOf(record.fields);
        if (m_schema.fillFromEarlier)
            m_schema.fillFromEarlier(row.cells);
        row.line = record.line;
        row.fields = record.fields.size();
        row.complete = row.fields >= m_layout->HeaderFields();
        return Step::Row;
    }
}

// The delimiter is the one with which the first line is the schema's header; the line end is the
// first line's.
bool LogReader::ReadHeader()
{
    qsizetype end = -1;
    for (;;) {
        end = FirstLineEnd(m_text);
        // A CR may be the first half of a CR LF.
        if ((end >= 0 && (m_text.at(end) == u'\n' || end + 1 < m_text.size() || m_ended || m_notUtf8))
            || (end < 0 && m_ended))
            break;
        if (m_notUtf8) {
            Refuse({FileProblem::Kind::NotUtf8});
            return false;
        }
        if (m_text.size() > MaxRecordLength) {
            Refuse({FileProblem::Kind::NotASiteLog, 1});
            return false;
        }
        if (!ReadMore())
            return false;
    }
    const QStringView firstLine = end < 0 ? QStringView(m_text) : QStringView(m_text).first(end);
    QChar delimiter = u',';
    for (const QChar candidate : {u',', u';', u'\t'}) {
        if (LogLayout::FromHeader(m_schema, Csv::Parse(firstLine, candidate).records.value(0), candidate, {})) {
            delimiter = candidate;
            break;
        }
    }
    QString lineEnd = QStringLiteral("\r\n");
    if (end >= 0 && m_text.at(end) == u'\n')
        lineEnd = QStringLiteral("\n");
    else if (end >= 0 && (end + 1 == m_text.size() || m_text.at(end + 1) != u'\n'))
        lineEnd = QStringLiteral("\r");

    m_csv.emplace(delimiter);
    m_csv->Feed(m_text);
    m_text.clear();
    if (m_ended && !m_notUtf8)
        m_csv->Finish();
    // The header record may run on past the first line, in quotes.
    Csv::Reader::Record header;
    if (!TakeRecord(header) || header.length > MaxRecordLength) {
        if (!m_stopped || m_problem.kind == FileProblem::Kind::LineTooLong || header.length > MaxRecordLength)
            Refuse({FileProblem::Kind::NotASiteLog, 1});
        return false;
    }
    if (header.unclosedQuote) {
        Refuse({FileProblem::Kind::CutShort, header.line});
        return false;
    }
    m_layout = LogLayout::FromHeader(m_schema, header.fields, delimiter, lineEnd);
    if (!m_layout) {
        Refuse({FileProblem::Kind::NotASiteLog, 1});
        return false;
    }
    m_endsWithLineEnd = !header.unended;
    return true;
}

bool LogReader::TakeRecord(Csv::Reader::Record &record)
{
    while (!m_csv->Take(record)) {
        if (m_notUtf8) {
            Refuse({FileProblem::Kind::NotUtf8});
            return false;
        }
        if (m_ended || !ReadMore())
            return false;
        m_csv->Feed(m_text);
        m_text.clear();
        if (m_ended && !m_notUtf8)
            m_csv->Finish();
        // A line that runs on is refused before it is read to its end.
        if (m_csv->PendingLength() > MaxRecordLength) {
            Refuse({FileProblem::Kind::LineTooLong, m_csv->PendingLine()});
            return false;
        }
    }
    return true;
}

bool LogReader::ReadMore()
{
    const qint64 got = m_ended ? 0 : m_input.read(m_piece.data(), std::min<qint64>(PieceBytes, MaxBytes + 1 - m_bytesRead));
    if (got < 0) {
        Fail(m_input.errorString());
        return false;
    }
    m_ended = got == 0;
    m_bytesRead += got;
    if (m_bytesRead > MaxBytes) {
        Refuse({FileProblem::Kind::TooLarge, 0, QString::number(MaxBytes)});
        return false;
    }
    m_undecoded.append(m_piece.constData(), got);
    if (!m_byteOrderMarkChecked) {
        if (m_undecoded.size() < ByteOrderMark.size() && !m_ended)
            return true;
        m_byteOrderMarkChecked = true;
        m_byteOrderMark = m_undecoded.startsWith(ByteOrderMark);
        if (m_byteOrderMark)
            m_undecoded.remove(0, ByteOrderMark.size());
    }
    // A character cut off at the end of a piece waits for the next; one cut off at the end of the
    // input is not UTF-8. The text before the first byte that is not UTF-8 is read all the same,
    // so that how the input came in pieces never changes what is found first.
    const QByteArrayView complete = QByteArrayView(m_undecoded).first(m_undecoded.size() - (m_ended ? 0 : CutCharacter(m_undecoded)));
    const qsizetype valid = ValidUtf8Length(complete);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    m_text += decoder.decode(complete.first(valid));
    m_notUtf8 = valid < complete.size() || decoder.hasError();
    m_undecoded.remove(0, complete.size());
    return true;
}

LogReader::Step LogReader::Refuse(FileProblem problem)
{
    m_problem = std::move(problem);
    return *(m_stopped = Step::Refused);
}

LogReader::Step LogReader::Fail(const QString &error)
{
    m_error = error;
    return *(m_stopped = Step::Failed);
}
