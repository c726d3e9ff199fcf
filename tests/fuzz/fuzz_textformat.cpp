// Text patterns come from language files; a malformed one may only ever throw CommandError.
#include "fuzzcheck.h"

#include "lang/commanderror.h"
#include "lang/textformat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // NUL-separated: the pattern, then up to eight values.
    const QStringList parts = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                                static_cast<qsizetype>(size))
                                  .split(QChar(u'\0'));
    const QString &pattern = parts.first();
    const QStringList values = parts.mid(1, 8);

    try {
        const QString result = FormatText(pattern, values);
        if (!pattern.contains(u'%'))
            FUZZ_CHECK(result == pattern);
    } catch (const CommandError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
    }

    // With every "%" doubled the pattern holds no placeholder and comes back as it was.
    QString literal = pattern;
    literal.replace(u'%', QLatin1String("%%"));
    try {
        FUZZ_CHECK(FormatText(literal, values) == pattern);
    } catch (const CommandError &) {
        FUZZ_CHECK(!"an escaped pattern was refused");
    }
    return 0;
}
