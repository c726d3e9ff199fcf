// A language file comes from whoever wrote or edited it: any bytes must load without harm.
#include "fuzzcheck.h"

#include "lang/commanderror.h"
#include "lang/listini.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QString WriteFile(const QString &name, QByteArrayView bytes)
{
    static const QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes.data(), bytes.size()) == bytes.size());
    return path;
}

// The section names the input itself brings, and a few fixed ones.
QStringList SectionsToAsk(QByteArrayView bytes)
{
    QStringList sections{QString(), QStringLiteral("menu"), QStringLiteral("LIST")};
    static const QRegularExpression header(QStringLiteral("^\\s*\\[([^\\r\\n]*)\\]"),
                                           QRegularExpression::MultilineOption);
    auto it = header.globalMatch(QString::fromLatin1(bytes.data(), bytes.size()));
    for (int n = 0; it.hasNext() && n < 8; ++n)
        sections.append(it.next().captured(1).trimmed());
    return sections;
}

void Query(const ListIni &ini, const QStringList &sections)
{
    for (const QString &section : sections) {
        QStringList list;
        ini.ReadList(section, list);
        for (const QString &entry : list) {
            const QString key = entry.section(u'=', 0, 0).trimmed();
            FUZZ_CHECK(!ini.GetText(section, key).isEmpty());
            if (ini.IsTextDefined(section, key))
                FUZZ_CHECK(!ini.GetText(section, key).endsWith(QLatin1String(" IS UNDEFINED")));
        }
        const QStringList texts = ListIni::ListTexts(list);
        FUZZ_CHECK(texts.size() == list.size());
        for (const QString &text : texts.mid(0, 4)) {
            const int code = ListIni::CodeOfText(list, text);
            ListIni::IndexOfCode(list, code);
            ListIni::TextOfCode(list, code);
            ListIni::SplitLines(text);
        }
    }
}

// Loads into ini; a regular file must never be refused.
void Load(ListIni &ini, const QString &path)
{
    try {
        ini.LoadLanguageFile(path);
    } catch (const CommandError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        FUZZ_CHECK(!"a regular language file was refused");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString path = WriteFile(QStringLiteral("input.lang"), bytes);
    const QStringList sections = SectionsToAsk(bytes);

    ListIni own;
    Load(own, path);
    Query(own, sections);

    // The encoding of the first file read sticks: read the input again in an encoding that a
    // first file with another byte-order mark chose.
    static const char *const primers[] = {"[A]\nB=c\n", "\xEF\xBB\xBF[A]\nB=c\n",
                                          "\xFF\xFE[\0A\0]\0", "\xFE\xFF\0[\0A\0]"};
    const std::size_t pick = size ? data[size - 1] % 4 : 0;
    ListIni sticky;
    Load(sticky, WriteFile(QStringLiteral("primer.lang"), QByteArrayView(primers[pick], 8)));
    Load(sticky, path);
    Query(sticky, sections);
    return 0;
}
