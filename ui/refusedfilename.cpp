#include "ui/refusedfilename.h"

#include "config/filename.h"
#include "lang/listini.h"
#include "ui/messagehost.h"

#include <QDir>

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
