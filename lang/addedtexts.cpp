#include "lang/addedtexts.h"

#include <array>

namespace {
constexpr std::array Texts = {
    AddedTexts::Text{"COMMON", "MESSAGE-QMV_PORT_ACCESS_DENIED_NN",
                     "The QMV USB radio interface at %0:s cannot be opened: you have no permission for "
                     "this port. Add your user to the group \"dialout\" (sudo usermod -aG dialout $USER), "
                     "log out and in again, and make sure the QMV's udev rule is installed (see the README).",
                     1},
    AddedTexts::Text{"COMMON", "MESSAGE-QMV_PORT_BUSY_NN",
                     "The QMV USB radio interface at %0:s is in use by another program. Close that program "
                     "(a terminal program, ModemManager or a second VANTIRO Programmer) and try again.",
                     1},
    AddedTexts::Text{"DEVICE", "MESSAGE-QMV_SET_JOB_ERROR",
                     "The QMV did not accept the write job. Please try again.",
                     0},
    AddedTexts::Text{"DEVICE", "MESSAGE-TRANSMITTER_HAS_ID_XXXX_NOT_YYYY",
                     "The activated transmitter has the radio ID code %0:s, the configuration %1:s. "
                     "Nothing was written.",
                     2},
    AddedTexts::Text{"DEVICE", "MESSAGE-TRANSMITTER_IS_FOR_NN_NOT_MM",
                     "The configuration is for firmware type \"%0:s\", but the activated transmitter has "
                     "firmware type \"%1:s\". Nothing was written.",
                     2},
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
