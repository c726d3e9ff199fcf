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
    AddedTexts::Text{"WRITE_SERIES", "MENU-WRITE_SERIES", "Write &series...", 0},
    AddedTexts::Text{"WRITE_SERIES", "MENU-WRITE_SERIES-SHORTCUT", "Ctrl+Shift+W", 0},
    AddedTexts::Text{"WRITE_SERIES", "TITLE-WRITE_SERIES", "Write series", 0},
    AddedTexts::Text{"WRITE_SERIES", "GROUP-SETTINGS", "Series", 0},
    AddedTexts::Text{"WRITE_SERIES", "RADIO-KEEP_IDS",
                     "&Every transmitter keeps its radio ID code (only the configuration is written)",
                     0},
    AddedTexts::Text{"WRITE_SERIES", "RADIO-ASSIGN_IDS",
                     "&Give the transmitters new radio ID codes, counting up from",
                     0},
    AddedTexts::Text{"WRITE_SERIES", "CHECK-READ_BACK", "&Read back after writing", 0},
    AddedTexts::Text{"WRITE_SERIES", "LABEL-LOG_FILE", "Site &log (CSV file)", 0},
    AddedTexts::Text{"WRITE_SERIES", "BUTTON-CHOOSE_LOG_FILE", "&Choose...", 0},
    AddedTexts::Text{"WRITE_SERIES", "TITLE-CHOOSE_LOG_FILE", "Site log", 0},
    AddedTexts::Text{"WRITE_SERIES", "FILTER-LOG_FILE", "Site log (*.csv)", 0},
    AddedTexts::Text{"WRITE_SERIES", "GROUP-NEXT_TRANSMITTER", "Transmitter", 0},
    AddedTexts::Text{"WRITE_SERIES", "GROUP-TRANSMITTER_NN", "Transmitter %0:s", 1},
    AddedTexts::Text{"WRITE_SERIES", "LABEL-LOCATION", "L&ocation of the next transmitter", 0},
    AddedTexts::Text{"WRITE_SERIES", "LABEL-CHOOSE_AND_START",
                     "Choose how radio ID codes are handled and the site log, then click Start. Every "
                     "transmitter pressed after that gets the editor's configuration.",
                     0},
    AddedTexts::Text{"WRITE_SERIES", "LABEL-QMV_UNAVAILABLE", "Connect the QMV and click Retry, or click Finish.", 0},
    AddedTexts::Text{"WRITE_SERIES", "LABEL-FINISHED_NN_NN",
                     "The series has ended: %0:s transmitters written, %1:s failed.",
                     2},
    AddedTexts::Text{"WRITE_SERIES", "BUTTON-START", "&Start", 0},
    AddedTexts::Text{"WRITE_SERIES", "BUTTON-FINISH", "&Finish", 0},
    AddedTexts::Text{"WRITE_SERIES", "COLUMN-TIME", "Time", 0},
    AddedTexts::Text{"WRITE_SERIES", "COLUMN-RADIO_ID", "Radio ID code", 0},
    AddedTexts::Text{"WRITE_SERIES", "COLUMN-SERIAL_NUMBER", "Serial number", 0},
    AddedTexts::Text{"WRITE_SERIES", "COLUMN-PRODUCT_TYPE", "Product type", 0},
    AddedTexts::Text{"WRITE_SERIES", "COLUMN-FIRMWARE", "Firmware", 0},
    AddedTexts::Text{"WRITE_SERIES", "COLUMN-LOCATION", "Location", 0},
    AddedTexts::Text{"WRITE_SERIES", "COLUMN-RESULT", "Result", 0},
    AddedTexts::Text{"WRITE_SERIES", "RESULT-WRITTEN_AND_VERIFIED", "Written and read back unchanged.", 0},
    AddedTexts::Text{"WRITE_SERIES", "RESULT-READ_BACK_DIFFERS_AT_NN",
                     "The transmitter reads back other values than were written (address %0:s).",
                     1},
    AddedTexts::Text{"WRITE_SERIES", "MESSAGE-CANNOT_WRITE_LOG_NN_NN",
                     "The site log %0:s cannot be written: %1:s. No further transmitter is programmed; the "
                     "lines already in the log are kept.",
                     2},
    AddedTexts::Text{"WRITE_SERIES", "MESSAGE-NOT_A_SITE_LOG_NN",
                     "%0:s is not a site log of this program: its first line is not the log's header. Choose a "
                     "new file or an earlier site log.",
                     1},
    AddedTexts::Text{"WRITE_SERIES", "MESSAGE-NO_FREE_RADIO_ID",
                     "Every radio ID code from 0001 to FFFE is in the site log already; no further transmitter "
                     "can be given a new one.",
                     0},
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
