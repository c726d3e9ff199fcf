/*
 * Writes a paper's HTML piece by piece to a file or to stdout as paper.WriteTo hands it over.
 * Every failure becomes a CommandFailure with wording.notSaved. A file goes through SaveTargetOf
 * and AtomicSave, so the old file stays until Commit succeeds.
 */
#include "cli/paperoutput.h"

#include "cli/command.h"
#include "cli/inputfile.h"
#include "cli/terminal.h"
#include "cli/texts.h"
#include "config/imagefile.h"
#include "config/savefile.h"
#include "papers/paperwording.h"

void SavePaper(const QString &path, const Paper::Document &paper, const PaperWording &wording, const Texts &texts,
               Terminal &terminal)
{
    const auto text = [&](const TextKey &key, const QStringList &values) {
        return texts.Format(QLatin1String(key.section), QLatin1String(key.key), values);
    };
    const auto fail = [&](const QString &where, const QString &reason) {
        throw CommandFailure(ExitStatus::Failure, text(wording.notSaved, {where, reason}));
    };
    // The spool's reason where the paper's own list could not be read back.
    const auto spoolError = [&paper] { return paper.spool ? paper.spool->Error() : QString(); };
    const QString shown = ShownName(path, texts, Access::Write);
    if (path == StandardStream) {
        // Reserved before the first byte, so nothing else is printed into the HTML.
        terminal.ReserveOutputForData();
        // The terminal's failure reason comes first; the spool's error is used only when the
        // terminal reports none.
        if (!paper.WriteTo([&terminal](QByteArrayView bytes) { return terminal.OutData(bytes); }))
            fail(shown, terminal.OutputFailure().isEmpty() ? spoolError() : terminal.OutputFailure());
        return;
    }
    // Through the links the user set up, as a configuration is saved.
    const SaveTarget target = SaveTargetOf(path);
    if (target.refusal)
        fail(shown, SaveResult::Failed(target.refusal).reason);
    AtomicSave save(target.path);
    bool written = true;
    // A failing save.Write leaves written false, and its failure is left to Commit's reason. A
    // WriteTo failure with every write done is put down to the spool.
    if (!paper.WriteTo([&](QByteArrayView bytes) { return written = save.Write(bytes); }) && written)
        fail(shown, spoolError());
    if (const SaveResult saved = save.Commit(); !saved)
        fail(shown, saved.reason);
    terminal.Out(text(wording.saved, {shown}));
}
