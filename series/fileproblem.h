#pragma once

#include <QString>

// What keeps a file of outside input (a log, a site plan) from being used.
struct FileProblem
{
    enum class Kind {
        NotUtf8,           // the bytes are not UTF-8 text
        NotASiteLog,       // the first line is not the header of the log
        FieldsMissing,     // the line lacks a column that is needed
        BadRadioId,        // value stands where a radio ID code belongs
        CutShort,          // the last line breaks off
        DuplicateRadioId,  // a site plan names value twice
        NoEntries,         // a site plan names no radio ID code
        TooLarge,          // the file holds more than a log may (value: the limit in bytes)
        LineTooLong,       // the line is longer than any row of the log can be
    };

    Kind kind;
    qsizetype line = 0;  // from 1; 0: the file as a whole
    QString value = {};
};
