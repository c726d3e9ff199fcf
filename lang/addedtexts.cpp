#include "lang/addedtexts.h"

#include <array>

namespace {
constexpr std::array Texts = {
    AddedTexts::Text{"COMMON", "MESSAGE-QMV_PORT_ACCESS_DENIED_NN",
                     "The QMV USB radio interface at %0:s cannot be opened: you have no permission for "
                     "this port. Add your user to the group \"dialout\" (sudo usermod -aG dialout $USER), log out and in "
                     "again, and make sure the QMV's udev rule is installed (see the README).",
                     1},
    AddedTexts::Text{"COMMON", "MESSAGE-QMV_PORT_BUSY_NN",
                     "The QMV USB radio interface at %0:s is in use by another program. Close that program (a terminal "
                     "program, ModemManager or a second VANTIRO Programmer) and try again.",
                     1},
};
} // namespace

namespace AddedTexts {
std::span<const Text> all()
{
    return Texts;
}

QString builtIn(QStringView section, QStringView key)
{
    for (const Text &text : Texts) {
        if (section.compare(QLatin1String(text.section), Qt::CaseInsensitive) == 0
            && key.compare(QLatin1String(text.key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(text.english);
    }
    return {};
}
} // namespace AddedTexts
