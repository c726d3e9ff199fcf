// A language file comes from whoever wrote or edited it: any bytes must load without harm.
#include "fuzzcheck.h"

#include "lang/listini.h"
#include "model/codedlist.h"

#include <QRegularExpression>
#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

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

// Every key of a section looks up the value of its last entry (keys compare without regard to
// letter case); an empty value counts as undefined and gives the undefined text.
void Query(const ListIni &ini, const QStringList &sections)
{
    for (const QString &section : sections) {
        QStringList list;
        ini.ReadList(section, list);
        QSet<QString> seen;
        for (auto entry = list.crbegin(); entry != list.crend(); ++entry) {
            const qsizetype eq = entry->indexOf(u'=');
            if (eq < 0)
                continue;  // a line without key
            const QString key = entry->first(eq);
            const QString folded = key.toUpper();
            if (seen.contains(folded))
                continue;  // an earlier entry of a key that a later one overrides
            seen.insert(folded);
            const QString value = entry->sliced(eq + 1);
            const QString text = ini.GetText(section, key);
            FUZZ_CHECK(ini.IsTextDefined(section, key) == !value.isEmpty());
            FUZZ_CHECK(text == (value.isEmpty() ? "[" + section + "] '" + key + "' IS UNDEFINED" : value));
        }
        const QStringList texts = CodedList::ListTexts(list);
        FUZZ_CHECK(texts.size() == list.size());
        for (const QString &text : texts.mid(0, 4)) {
            const int code = CodedList::CodeOfText(list, text);
            CodedList::IndexOfCode(list, code);
            CodedList::TextOfCode(list, code);
            ListIni::SplitLines(text);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The program reads a file and hands its bytes to LoadLanguageData; starting there keeps
    // the file system out of every run. Raw data leaves the bytes where libFuzzer put them, so
    // a read past their end is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                     static_cast<qsizetype>(size));

    // The encoding of the first file read sticks. The last byte picks whether the input is that
    // first file or follows a first file with or without a byte-order mark; one parse per input
    // keeps the rate up, and the fuzzer reaches every choice by changing one byte.
    static const char *const primers[] = {"[A]\nB=c\n", "\xEF\xBB\xBF[A]\nB=c\n",
                                          "\xFF\xFE[\0A\0]\0", "\xFE\xFF\0[\0A\0]"};
    const std::size_t pick = size ? data[size - 1] % 5 : 0;
    ListIni ini;
    if (pick < 4)
        ini.LoadLanguageData(QByteArray::fromRawData(primers[pick], 8), QStringLiteral("primer.lang"));
    ini.LoadLanguageData(bytes, QStringLiteral("input.lang"));
    Query(ini, SectionsToAsk(bytes));
    return 0;
}
