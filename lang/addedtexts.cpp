/*
 * Holds built-in English texts, each filed under a section and a key, and answers lookups on them.
 * Both functions read the one constant table: all hands it out whole to callers that walk every
 * entry, and builtIn scans it for one section and key. builtIn matches both without regard to case
 * and returns the English text, or an empty string when no entry fits. The table is fixed at
 * compile time, so no call can change it and the functions need no order of calls.
 */
#include "lang/addedtexts.h"

#include <array>

namespace {
// The element type and count come from the initialisers through class template argument deduction,
// so adding an entry needs no size change. Each entry gives a section, a key, the English text,
// and a number equal to the distinct %N:s values its text takes.
// MESSAGE-TRANSMITTER_HAS_ID_XXXX_NOT_YYYY uses %0:s and %1:s and counts 2, while
// PORTS-JOIN_GROUP_NN uses %0:s twice and counts 1. builtIn compares section and key without
// regard to case, so of two entries that differed only in case the later one could never be found.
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
    AddedTexts::Text{"COMMON", "MESSAGE-QMV_DID_NOT_ANSWER",
                     "The QMV USB radio interface did not answer properly. Check its USB connection and try again.",
                     0},
    AddedTexts::Text{"DEVICE", "MESSAGE-QMV_SET_JOB_ERROR",
                     "The QMV did not accept the write job. Please try again.",
                     0},
    AddedTexts::Text{"DEVICE", "MESSAGE-QMV_COULD_NOT_READ_RADIO_ID_CODE",
                     "The QMV reported that the radio ID code of the transmitter could not be read. Nothing was "
                     "done. Please try again.",
                     0},
    AddedTexts::Text{"DEVICE", "MESSAGE-QMV_NO_ANSWER_TRANSMITTER_MAY_BE_CHANGED",
                     "The QMV did not answer properly, so it is not known whether the transmitter was changed. "
                     "Read the transmitter to check.",
                     0},
    AddedTexts::Text{"DEVICE", "MESSAGE-TRANSMITTER_HAS_ID_XXXX_NOT_YYYY",
                     "The activated transmitter has the radio ID code %0:s, the configuration %1:s. "
                     "Nothing was written.",
                     2},
    AddedTexts::Text{"DEVICE", "MESSAGE-TRANSMITTER_IS_FOR_NN_NOT_MM",
                     "The configuration is for firmware type \"%0:s\", but the activated transmitter has "
                     "firmware type \"%1:s\". Nothing was written.",
                     2},
    // vantiro-cli
    AddedTexts::Text{"CLI", "MESSAGE-FILE_NN_NOT_FOUND", "%0:s: there is no such file.", 1},
    AddedTexts::Text{"CLI", "MESSAGE-FILE_NN_IS_A_FOLDER", "%0:s is a folder, not a file.", 1},
    AddedTexts::Text{"CLI", "MESSAGE-FILE_NN_IS_NOT_A_REGULAR_FILE",
                     "%0:s is not a regular file (it is a FIFO, a device or a socket) and was not opened.",
                     1},
    AddedTexts::Text{"CLI", "MESSAGE-FILE_NN_CANNOT_BE_READ_NN", "%0:s cannot be read: %1:s", 2},
    AddedTexts::Text{"CLI", "MESSAGE-FILE_NN_HAS_NN_BYTES",
                     "%0:s is not a configuration file: it holds %1:s bytes, a configuration file exactly 256.",
                     2},
    AddedTexts::Text{"CLI", "MESSAGE-FILE_NN_COULD_NOT_BE_SAVED",
                     "The configuration could not be saved to %0:s. Nothing was changed.",
                     1},
    AddedTexts::Text{"CLI", "MESSAGE-UNKNOWN_PARAMETER_NN",
                     "There is no parameter named %0:s. The command show lists every parameter name. Nothing was "
                     "written.",
                     1},
    AddedTexts::Text{"CLI", "MESSAGE-VALUE_NN_FOR_NN_REFUSED_NN",
                     "The value %0:s for %1:s is refused, nothing was written: %2:s",
                     3},
    AddedTexts::Text{"CLI", "MESSAGE-TX_COUNTS_NN_NN_BOTH_0",
                     "%0:s and %1:s must not both be 0. Nothing was written.",
                     2},
    AddedTexts::Text{"CLI", "RULE-DIGITS_ONLY", "Only decimal digits are allowed.", 0},
    AddedTexts::Text{"CLI", "RULE-N_HEX_DIGITS", "Exactly %0:s hexadecimal digits are required.", 1},
    AddedTexts::Text{"CLI", "RULE-DATE_YYMMDD", "A date takes six decimal digits, YYMMDD.", 0},
    AddedTexts::Text{"CLI", "RULE-FIRMWARE_VERSION",
                     "A firmware version is written vX.Y, with X and Y from 0 to 15.",
                     0},
    AddedTexts::Text{"CLI", "RULE-ONE_OF_NN", "Allowed are the texts and codes of the list: %0:s", 1},
    AddedTexts::Text{"CLI", "RULE-FLAG", "Allowed are 0 or false and 1 or true.", 0},
    AddedTexts::Text{"CLI", "RULE-N_BINARY_DIGITS",
                     "Exactly %0:s binary digits (0 or 1) are required, the highest bit first.",
                     1},
    AddedTexts::Text{"CLI", "HEADING-UNCOVERED_BYTES", "Bytes no parameter covers (.. marks a parameter's byte):", 0},
    AddedTexts::Text{"CLI", "OUTCOME-CONFIGURATIONS_EQUAL", "The configurations are equal.", 0},
    AddedTexts::Text{"CLI", "OUTCOME-DIFFERENCES_FOUND_NN", "Differences found: %0:s.", 1},
    AddedTexts::Text{"CLI", "PROBLEM-ENCODING_NN_DIFFERS_FROM_NN",
                     "The file is encoded in %0:s, the reference in %1:s. The programmer reads every language file "
                     "in the encoding of the first one it reads.",
                     2},
    AddedTexts::Text{"CLI", "PROBLEM-NN_NN_MISSING", "[%0:s] %1:s is missing.", 2},
    AddedTexts::Text{"CLI", "PROBLEM-NN_NN_EMPTY", "[%0:s] %1:s is empty.", 2},
    AddedTexts::Text{"CLI", "PROBLEM-NN_NN_NOT_IN_REFERENCE", "[%0:s] %1:s is not in the reference.", 2},
    AddedTexts::Text{"CLI", "PROBLEM-NN_NN_SHORTCUT_NN", "[%0:s] %1:s names no key combination: %2:s", 3},
    AddedTexts::Text{"CLI", "PROBLEM-NN_NN_LINE_BREAK",
                     "[%0:s] %1:s holds a line break, which only multi-line texts may.",
                     2},
    AddedTexts::Text{"CLI", "PROBLEM-NN_NN_MALFORMED_NN", "[%0:s] %1:s is not a valid text pattern: %2:s", 3},
    AddedTexts::Text{"CLI", "PROBLEM-NN_NN_VALUE_NN_OF_NN",
                     "[%0:s] %1:s takes the value with index %2:s, but the programmer passes only %3:s value(s).",
                     4},
    AddedTexts::Text{"CLI", "PROBLEM-NN_NN_VALUES_NN_REFERENCE_NN",
                     "[%0:s] %1:s takes %2:s value(s), the reference %3:s.",
                     4},
    AddedTexts::Text{"CLI", "INFO-ENCODING_NN", "Encoding: %0:s", 1},
    AddedTexts::Text{"CLI", "OUTCOME-NO_PROBLEMS", "No problems found.", 0},
    AddedTexts::Text{"CLI", "OUTCOME-PROBLEMS_FOUND_NN", "Problems found: %0:s.", 1},
    AddedTexts::Text{"CLI", "PORTS-NONE", "No serial ports found.", 0},
    AddedTexts::Text{"CLI", "PORTS-NO_QMV",
                     "No port has the QMV's USB description, and VANTIRO_QMV_PORT is not set.",
                     0},
    AddedTexts::Text{"CLI", "PORTS-QMV_PORT_NN", "The programmer would use %0:s.", 1},
    AddedTexts::Text{"CLI", "PORTS-MAY_OPEN", "You may open it.", 0},
    AddedTexts::Text{"CLI", "PORTS-MISSING", "It does not exist.", 0},
    AddedTexts::Text{"CLI", "PORTS-CANNOT_OPEN_NN", "It cannot be opened: %0:s", 1},
    AddedTexts::Text{"CLI", "PORTS-DENIED_NN_NN_NN_NN",
                     "You may not open it (%0:s): it belongs to user %1:s and group %2:s, mode %3:s.",
                     4},
    AddedTexts::Text{"CLI", "PORTS-JOIN_GROUP_NN",
                     "Add your user to the group %0:s (sudo usermod -aG %0:s $USER), then log out and in again.",
                     1},
    AddedTexts::Text{"CLI", "DEVICE-PROMPT_NN_NN_NN", "[%0:s] %1:s: %2:s", 3},
    AddedTexts::Text{"CLI", "DEVICE-TRANSMITTER_NN_ANSWERED", "Transmitter %0:s answered.", 1},
    AddedTexts::Text{"CLI", "DEVICE-NO_ANSWER_WITHIN_NN_SECONDS",
                     "No answer within %0:s seconds (--timeout): the wait was ended.",
                     1},
    AddedTexts::Text{"CLI", "DEVICE-INTERRUPTED",
                     "Interrupted: the operation ends as after Abort in the window, and the QMV waits for nothing "
                     "more. Press Ctrl+C again to quit at once.",
                     0},
    AddedTexts::Text{"CLI", "MESSAGE-TRACE_FILE_NN_CANNOT_BE_WRITTEN_NN", "The trace file %0:s cannot be written: %1:s", 2},
    AddedTexts::Text{"CLI", "MESSAGE-OUTPUT_NOT_WRITTEN_NN", "The results could not be written to standard output: %0:s", 1},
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
// Hands out the whole table as a read-only span. The std::array converts implicitly, and the span
// stays valid for the program's whole run because the table is a namespace-scope constant with
// static storage.
std::span<const Text> all()
{
    // Entries come in the order written above, section by section: COMMON, DEVICE, CLI, then
    // WRITE_SERIES.
    return Texts;
}

// Looks up the English text of one entry, and both section and key must match: a key that exists
// only under another section gives nothing. For example, builtIn("cli", "ports-none") matches the
// CLI entry PORTS-NONE and returns "No serial ports found.". builtIn("DEVICE", "PORTS-NONE") finds
// no entry and returns an empty string.
QString builtIn(QStringView section, QStringView key)
{
    // A linear scan over every entry in table order, repeated on each call since nothing is
    // cached. The first entry that matches wins, so with duplicates the earlier one is returned.
    for (const Text &text : Texts) {
        // QLatin1String only views the stored section and key, and Qt::CaseInsensitive lets
        // callers pass any case; a compare result of 0 means equal. Because of &&, the key is
        // compared only for entries whose section already matched. On a hit the English text is
        // decoded from UTF-8 into a new QString.
        if (section.compare(QLatin1String(text.section), Qt::CaseInsensitive) == 0
            && key.compare(QLatin1String(text.key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(text.english);
    }
    // No entry matched: a default-constructed QString, which is empty. Every text in the table is
    // non-empty, so isEmpty tells a miss from a hit.
    return {};
}
} // namespace AddedTexts
