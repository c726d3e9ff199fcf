#pragma once

#include "device/deviceoutcome.h"
#include "lang/listini.h"
#include "model/editorfields.h"

#include <QString>
#include <QStringList>

#include <memory>

// The language the tool speaks: the texts of the file chosen with --language, else the shipped
// English file's. The English file also stands in for the texts a translation lacks, and the
// built-in English for those an outdated English file lacks.
class Texts
{
public:
    Texts();

    // Speaks the language of path from now on. Throws CommandFailure when it cannot be read.
    void Load(const QString &path);

    QString Get(const QString &section, const QString &key) const;
    // A text with values. A malformed pattern gives the English text instead; CommandError when
    // that is malformed too.
    QString Format(const QString &section, const QString &key, const QStringList &values) const;
    // A text of the tool's own section.
    QString Cli(const QString &key, const QStringList &values = {}) const;
    // The message the window shows for how an operation ended; empty when it shows none.
    QString Outcome(DeviceOperation operation, const OperationResult &result) const;
    CodedLists Lists() const;
    const ListIni &Language() const { return m_texts; }
    // The language files read: the shipped English file and the one given with --language.
    QStringList Files() const;

    static QString ShippedEnglishFile();
    // Refuses (CommandFailure, exit status 2) a file read as a language file that holds none of the
    // texts the program looks up: a configuration, a binary, some other text, which would
    // otherwise pass for a translation that lacks every text.
    void RequireLanguageFile(const QString &path, const ListIni &read) const;

private:
    std::shared_ptr<const ListIni> m_english;
    ListIni m_texts;
    QString m_loaded;
};
