#include "series/sitelog.h"

#include "config/folderowner.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr QChar Quote = u'"';
constexpr QChar Comma = u',';

bool SyncToDisk(const QFile &file)
{
    return ::fsync(file.handle()) == 0;
}

// A new file's name reaches the disk with its folder's entry.
void SyncFolder(const QString &path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
} // namespace

const QStringList SiteLog::Header = {
    QStringLiteral("Time"),          QStringLiteral("Result"),        QStringLiteral("Radio ID before"),
    QStringLiteral("Radio ID after"), QStringLiteral("Serial number"), QStringLiteral("Product type"),
    QStringLiteral("Firmware type"), QStringLiteral("Firmware version"), QStringLiteral("Location"),
    QStringLiteral("Configuration file"),
};

SiteLog::Opened SiteLog::Open(const QString &path)
{
    Close();
    m_error.clear();
    m_radioIdsAfter.clear();
    m_needsLineEnd = false;
    m_file.setFileName(path);

    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        m_error = info.isDir() ? QString::fromLocal8Bit(std::strerror(EISDIR)) : QStringLiteral("not a regular file");
        return Opened::CannotWrite;
    }
    if (info.exists() && info.size() > 0) {
        if (const Opened existing = ReadExisting(); existing != Opened::Ready)
            return existing;
    }
    const bool created = !info.exists();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return Opened::CannotWrite;
    }
    if (created)
        GiveToFolderOwner(path);
    if (m_file.size() == 0) {
        if (!WriteDurably(QByteArray(ByteOrderMark) + CsvLine(Header))) {
            Close();
            return Opened::CannotWrite;
        }
        SyncFolder(path);
    }
    return Opened::Ready;
}

SiteLog::Opened SiteLog::ReadExisting()
{
    QFile reader(m_file.fileName());
    if (!reader.open(QIODevice::ReadOnly)) {
        m_error = reader.errorString();
        return Opened::CannotWrite;
    }
    const QByteArray bytes = reader.readAll();
    m_needsLineEnd = !bytes.endsWith('\n');
    // fromUtf8 drops the byte-order mark.
    const QList<QStringList> records = ParseCsv(QString::fromUtf8(bytes));
    if (records.isEmpty() || records.first() != Header)
        return Opened::NotASiteLog;
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QString id = RadioIdOfField(records.at(i).value(RadioIdAfterColumn));
        if (!id.isEmpty())
            m_radioIdsAfter.append(id);
    }
    return Opened::Ready;
}

void SiteLog::Close()
{
    m_file.close();
}

bool SiteLog::Append(const Line &line)
{
    QByteArray bytes = CsvLine({line.time, line.result, RadioIdField(line.radioIdBefore),
                                RadioIdField(line.radioIdAfter), line.serialNumber, line.productType,
                                line.firmwareType, line.firmwareVersion, line.location, line.configurationFile});
    if (m_needsLineEnd)
        bytes.prepend("\r\n");
    if (!WriteDurably(bytes))
        return false;
    m_needsLineEnd = false;
    return true;
}

bool SiteLog::WriteDurably(const QByteArray &bytes)
{
    if (!m_file.isOpen()) {
        m_error = m_file.errorString();
        return false;
    }
    const qint64 before = m_file.size();
    errno = 0;
    if (m_file.write(bytes) == bytes.size() && SyncToDisk(m_file))
        return true;
    // A short write (a full disk) sets errno without QFile noticing.
    m_error = m_file.error() != QFileDevice::NoError || errno == 0 ? m_file.errorString()
                                                                   : QString::fromLocal8Bit(std::strerror(errno));
    m_file.resize(before);
    return false;
}

QByteArray SiteLog::CsvLine(const QStringList &fields)
{
    QStringList cells;
    cells.reserve(fields.size());
    for (QString field : fields) {
        if (field.contains(Quote) || field.contains(Comma) || field.contains(u'\r') || field.contains(u'\n'))
            field = Quote + field.replace(Quote, QStringLiteral("\"\"")) + Quote;
        cells.append(field);
    }
    return (cells.join(Comma) + QStringLiteral("\r\n")).toUtf8();
}

QList<QStringList> SiteLog::ParseCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool pending = false;  // a record has begun
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != Quote)
                field += c;
            else if (i + 1 < text.size() && text.at(i + 1) == Quote)
                field += text.at(++i);
            else
                quoted = false;
            continue;
        }
        pending = true;
        if (c == Quote) {
            quoted = true;
        } else if (c == Comma) {
            record.append(std::exchange(field, QString()));
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            record.append(std::exchange(field, QString()));
            records.append(std::exchange(record, QStringList()));
            pending = false;
        } else {
            field += c;
        }
    }
    if (pending) {
        record.append(field);
        records.append(record);
    }
    return records;
}

QString SiteLog::RadioIdField(const QString &radioId)
{
    return radioId.isEmpty() ? QString() : QStringLiteral("0x") + radioId;
}

QString SiteLog::RadioIdOfField(const QString &field)
{
    const QString digits = field.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? field.mid(2) : field;
    if (digits.size() != 4 || !std::all_of(digits.begin(), digits.end(), IsHexDigit))
        return {};
    return digits.toUpper();
}
