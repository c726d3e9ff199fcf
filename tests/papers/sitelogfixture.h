#pragma once

// Site logs as Write series writes them, for the site report's tests:
//
//   QList<SeriesUnit> units = SiteUnits(200);   // written and read back, some not
//   units[0].location = "<b>Tom & Jerry</b>";
//   WriteSiteLog(path, units);

#include "series/seriesunit.h"
#include "series/sitelogformat.h"

#include <QFile>
#include <QList>

// Unit n of a site, fitted n minutes after 09:00 on 17 May 2024: given radio ID 0100 + n (past FFFF
// from 0000 again) in
// "Room n, bed 1" from /site/ward.vantiro (CRC-32 0x89ABCDEF), written and read back unchanged;
// every 17th (from the 4th) not written as the QMV gave up waiting, every 23rd (from the 6th)
// reading back other values at 0x60.
inline SeriesUnit SiteUnit(int n)
{
    SeriesUnit unit;
    unit.time = QDateTime(QDate(2024, 5, 17), QTime(9, 0), Qt::OffsetFromUTC, 7200).addSecs(60 * n);
    unit.radioIdBefore = QStringLiteral("0042");
    unit.radioIdGiven = QString::number((0x0100 + n) % 0x10000, 16).toUpper().rightJustified(4, u'0');
    unit.radioIdAfter = unit.radioIdGiven;
    unit.serialNumber = QString::number(100000 + n);
    unit.productType = QStringLiteral("VANTIRO Push Button");
    unit.firmwareType = QStringLiteral("Standard transmitter (25)");
    unit.firmwareVersion = QStringLiteral("v2.1");
    unit.location = QStringLiteral("Room %1, bed 1").arg(n);
    unit.configurationFile = QStringLiteral("/site/ward.vantiro");
    unit.configurationCrc32 = 0x89ABCDEFu;
    unit.verification.state = Verification::State::Verified;
    unit.crc32 = 0x1234ABCDu + std::uint32_t(n);
    if (n % 17 == 3) {
        unit.written = OperationResult(DeviceOutcome::TimedOut);
        unit.radioIdAfter = unit.radioIdBefore;
        unit.verification = {};
        unit.crc32.reset();
    } else if (n % 23 == 5) {
        unit.verification.state = Verification::State::Differs;
        unit.verification.address = 0x60;
    }
    return unit;
}

inline QList<SeriesUnit> SiteUnits(int count)
{
    QList<SeriesUnit> units;
    for (int n = 0; n < count; ++n)
        units.append(SiteUnit(n));
    return units;
}

// The log of units, as a new log starts and every row is appended.
inline QByteArray SiteLogBytes(const QList<SeriesUnit> &units)
{
    const LogLayout layout(SiteLogFormat::Schema());
    QString text = QStringLiteral("\uFEFF") + layout.Header();
    for (const SeriesUnit &unit : units)
        text += layout.Line(SiteLogFormat::RowOf(unit));
    return text.toUtf8();
}

inline bool WriteSiteLog(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
