#include "ui/outcomemessage.h"

#include "lang/listini.h"
#include "lang/textformat.h"
#include "ui/langmessagedlg.h"
#include "ui/messagehost.h"

void ShowOutcome(MessageHost &host, const ListIni &texts, DeviceOperation operation, const OperationResult &result)
{
    const OutcomeMessage message = MessageFor(operation, result.outcome);
    if (message.presentation == Presentation::Silent)
        return;
    const QString text = FormatText(texts.GetText(QLatin1String(message.section), QLatin1String(message.key)),
                                    result.values);
    switch (message.presentation) {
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
