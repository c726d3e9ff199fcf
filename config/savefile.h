#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

class QFileInfo;

// How this program replaces the files it writes (configurations, the settings file).

// Read-only for this program: no write permission bit at all, or none for this user. The bits
// decide even for root, who may write anything: a file its owner marked read-only stays so.
bool IsReadOnlyFile(const QFileInfo &file);

// How a save ended: saved, or the operating system's reason why not ("Permission denied").
struct SaveResult
{
    bool saved = false;
    QString reason;

    static SaveResult Saved() { return {true, {}}; }
    // The reason errno gives, or the error number's own text when the system has none.
    static SaveResult Failed(int error);
    explicit operator bool() const { return saved; }
};

// Replaces the file at path with bytes through a new file that is renamed over it, so a failed
// or interrupted save leaves the previous file whole. True when path now holds exactly bytes.
// - The new file keeps the replaced regular file's owner, group and mode where the process may
//   set them (root always may), so a save run through sudo leaves the file with its owner. A
//   file that did not exist goes to the folder's owner when root writes it (GiveToFolderOwner).
// - path itself is replaced: a symbolic link there is replaced by the file, its target stays
//   untouched; a file with other hard links gets the new bytes under this name only, the other
//   names keep the previous content.
// - A write beyond the process's file-size limit fails the save instead of ending the process.
// On failure the result carries the reason of the step that failed.
SaveResult SaveFileAtomically(const QString &path, QByteArrayView bytes);

// SaveFileAtomically in pieces, for contents too long to hold in memory at once: the new file is
// written piece by piece beside path and replaces it only on Commit; until then, and when any
// step fails or the save is dropped unfinished, path stays as it was.
class AtomicSave
{
public:
    explicit AtomicSave(const QString &path);
    ~AtomicSave();
    AtomicSave(const AtomicSave &) = delete;
    AtomicSave &operator=(const AtomicSave &) = delete;

    // False once any step failed; Commit then gives the reason.
    bool Write(QByteArrayView bytes);
    SaveResult Commit();

private:
    struct State;
    std::unique_ptr<State> m_state;
};
