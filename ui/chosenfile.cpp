/*
 * Guards a path the user chose. RefusesFileName reports a misdecoded name as an error and returns
 * true, so the caller stops. MayReplaceFile lets a path with no existing file through. It blocks a
 * read-only file after showing the caller's message, and otherwise asks Yes/No about overwriting,
 * returning true only for Yes.
 */
#include "ui/chosenfile.h"

#include "config/filename.h"
#include "config/savefile.h"
#include "lang/listini.h"
#include "ui/messagehost.h"

#include <QDir>
#include <QFileInfo>

bool RefusesFileName(MessageHost &host, const ListIni &texts, const QString &path)
{
    if (!IsMisdecodedFileName(path))
        return false;
    // The whole path: the stray byte may be in a folder's name.
    host.LangMessageDlg(texts.Format(QStringLiteral("FILE"), QStringLiteral("MESSAGE-FILE_NAME_NN_NOT_IN_ENCODING"),
                                     {QDir::toNativeSeparators(path)}),
                        DialogType::Error, DialogButton::Ok);
    return true;
}

bool MayReplaceFile(MessageHost &host, const ListIni &texts, const QString &path, const QString &readOnlyMessage,
                    DialogType readOnlyType)
{
    const QFileInfo target(path);
    if (!target.exists())
        return true;
    if (IsReadOnlyFile(target)) {
        host.LangMessageDlg(readOnlyMessage, readOnlyType, DialogButton::Ok);
        return false;
    }
    // The question names only the file, unlike the refusal above, which shows the whole path in
    // native separators.
    const QString question = texts.Format(QStringLiteral("FILE"),
                                          QStringLiteral("MESSAGE-FILE_NN_EXISTS_DO_YOU_WANT_TO_OVERWRITE"),
                                          {target.fileName()});
    return host.LangMessageDlg(question, DialogType::Information, DialogButton::Yes | DialogButton::No)
           == ModalResult::Yes;
}
