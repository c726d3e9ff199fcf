/*
 * Asks MessageFor how the operation's outcome is presented, then puts OutcomeText's wording in the
 * status bar or in an OK-only information or error box over host. Silent outcomes return before
 * any text is built.
 */
#include "ui/outcomemessage.h"

#include "lang/devicewording.h"
#include "ui/langmessagedlg.h"
#include "ui/messagehost.h"

void ShowOutcome(MessageHost &host, const ListIni &texts, DeviceOperation operation, const OperationResult &result)
{
    const Presentation presentation = MessageFor(operation, result.outcome, result.jobsAccepted).presentation;
    if (presentation == Presentation::Silent)
        return;
    const QString text = OutcomeText(texts, operation, result);
    switch (presentation) {
    case Presentation::Status:
        host.SetStatusText(text);
        break;
    case Presentation::Information:
        host.LangMessageDlg(text, DialogType::Information, DialogButton::Ok);
        break;
    case Presentation::Error:
        host.LangMessageDlg(text, DialogType::Error, DialogButton::Ok);
        break;
    case Presentation::Silent:
        break;
    }
}
