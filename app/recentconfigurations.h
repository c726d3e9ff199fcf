#pragma once

#include "config/savefile.h"

#include <QString>
#include <QStringList>

// The configurations last opened or saved, the latest first, at most Capacity of them. They are
// the user's history, not a setting, so they live in the user's own state folder
// ($XDG_STATE_HOME, else ~/.local/state), one file URL a line. Every call reads the file as it is
// now, so that two programmers running side by side keep one list.
class RecentConfigurations
{
public:
    static constexpr int Capacity = 8;

    // $XDG_STATE_HOME/QELT/VANTIRO Programmer/RecentConfigurations (an XDG_STATE_HOME that is not
    // an absolute path counts as unset).
    static QString DefaultPath();
    explicit RecentConfigurations(QString path = DefaultPath());

    QString FileName() const { return m_path; }
    // Absolute paths; empty when the file is missing or unreadable.
    QStringList Paths() const;
    // Puts path (made absolute) first, dropping an earlier entry of it and what no longer fits.
    SaveResult Add(const QString &path);
    SaveResult Remove(const QString &path);
    SaveResult Clear();

private:
    SaveResult Store(const QStringList &paths);

    QString m_path;
};
