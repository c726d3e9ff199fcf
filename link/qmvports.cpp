/*
 * Lists the system's serial ports, orders them by name with digit runs compared as numbers, and
 * marks the one the QMV is to be opened on. ListSerialPorts turns each QSerialPortInfo into a
 * candidate and passes the list, with the port named by the environment variable, to
 * RankSerialPorts. FindQmvPort walks that ranked list, returns the chosen name and logs every
 * other port carrying the QMV's USB description.
 */
#include "link/qmvports.h"

#include "link/debuglog.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace {

// The number whose digits start at index, without leading zeros; index moves past it.
QStringView NumberAt(QStringView text, qsizetype &index)
{
    const qsizetype start = index;
    while (index < text.size() && text[index].isDigit())
        ++index;
    QStringView digits = text.sliced(start, index - start);
    // Leading zeros are dropped but one digit always stays, so "007" gives "7" and "000" gives
    // "0"; equal numbers then match in length and text.
    while (digits.size() > 1 && digits.front() == u'0')
        digits = digits.sliced(1);
    return digits;
}

bool IsQmv(const SerialPortCandidate &port)
{
    return port.description == QLatin1String(QmvUsbDescription);
}

} // namespace

bool PortNameLess(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const QStringView x = NumberAt(a, i);
            const QStringView y = NumberAt(b, j);
            // Without leading zeros a longer run is a larger number: for ttyUSB2 against ttyUSB10
            // the runs "2" and "10" differ in length, so ttyUSB2 comes first.
            if (x.size() != y.size())
                return x.size() < y.size();
            // Runs of equal length compare digit by digit as text, which for decimal digits is the
            // numeric order.
            if (const int order = x.compare(y); order != 0)
                return order < 0;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one name is used up, the one with fewer characters left is less, so a prefix sorts
    // first; equal remainders give false, as a strict ordering needs.
    return a.size() - i < b.size() - j;
}

QList<SerialPortCandidate> RankSerialPorts(QList<SerialPortCandidate> ports, const QString &namedPort)
{
    // stable_sort keeps names that compare equal, such as ttyS01 and ttyS1, in the order the
    // system listed them.
    std::stable_sort(ports.begin(), ports.end(), [](const SerialPortCandidate &a, const SerialPortCandidate &b) {
        return PortNameLess(a.name, b.name);
    });
    // With no name given, the first port in name order with the QMV's description is chosen; with
    // a name, only an exact name match is.
    const auto chosen = namedPort.isEmpty()
        ? std::find_if(ports.begin(), ports.end(), IsQmv)
        : std::find_if(ports.begin(), ports.end(), [&namedPort](const SerialPortCandidate &port) {
              return port.name == namedPort;
          });
    // A named port that is not listed is appended with an empty description and marked chosen, so
    // it is still opened; with no name and no QMV nothing is marked.
    if (chosen != ports.end())
        chosen->chosen = true;
    else if (!namedPort.isEmpty())
        ports.append({namedPort, QString(), true});
    return ports;
}

QList<SerialPortCandidate> ListSerialPorts()
{
    const auto hex4 = [](quint16 value) { return QString::number(value, 16).rightJustified(4, u'0'); };
    QList<SerialPortCandidate> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString ids = info.hasVendorIdentifier() && info.hasProductIdentifier()
                                ? hex4(info.vendorIdentifier()) + u':' + hex4(info.productIdentifier())
                                : QString();
        ports.append({info.systemLocation(), info.description(), false, info.manufacturer(), ids, info.serialNumber()});
    }
    return RankSerialPorts(ports, qEnvironmentVariable(QmvPortVariable));
}

QString FindQmvPort()
{
    QString found;
    for (const SerialPortCandidate &port : ListSerialPorts()) {
        if (port.chosen)
            found = port.name;
        else if (IsQmv(port))
            DebugOutput(QStringLiteral("Another QMV at ") + port.name + QStringLiteral(" is not used"));
    }
    return found;
}
