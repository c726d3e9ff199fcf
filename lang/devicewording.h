#pragma once

#include "device/deviceoutcome.h"
#include "device/transmitterwait.h"
#include "lang/listini.h"

#include <QString>

struct PortAccess;

// The words of the device operations, in one place: which text tells each outcome and how a
// front end shows it, what each wait for the transmitter says, and both in a language's words.

// How a front end shows an outcome.
enum class Presentation {
    Silent,       // nothing: the user knows already
    Status,       // a line in the status bar (no action needed)
    Information,  // an information box
    Error,        // an error box: the user must act
};

struct TextKey
{
    const char *section = nullptr;
    const char *key = nullptr;
};

struct OutcomeMessage
{
    Presentation presentation = Presentation::Silent;
    TextKey text;
    // A sentence after the text, where the outcome says more than the text alone.
    TextKey addition = {};
};

// The message of an outcome of an operation; jobsAccepted: the QMV had taken the operation's
// jobs (OperationResult::jobsAccepted), after which a failure may have changed the transmitter.
// Outcomes of another front end's making (IdDiffers, FirmwareMismatch from the command line) have
// their own added texts. A Silent message may still have a text, for a front end that always
// says how a command ended (the terminal).
OutcomeMessage MessageFor(DeviceOperation operation, DeviceOutcome outcome, bool jobsAccepted = false);

// The message of an outcome in words; empty when the outcome has none. A port the user may not
// open gets the advice for that port as it is now (PortAccessAdvice) after its name.
QString OutcomeText(const ListIni &texts, DeviceOperation operation, const OperationResult &result,
                    ListIni::PatternFault fault = ListIni::PatternFault::Raise);

// What a user who may not open the QMV's port can do about it: join the port's group where its
// members may open it (GroupToJoin); otherwise have the QMV's udev rule installed, naming the
// port's owner, group and mode where they are known.
QString PortAccessAdvice(const ListIni &texts, const PortAccess &access,
                         ListIni::PatternFault fault = ListIni::PatternFault::Raise);

// What a wait shows; an empty title or abort text leaves the one shown before.
struct PromptTexts
{
    QString title;
    QString groupCaption;
    QString action;
    QString abortText;
};
PromptTexts PromptFor(const ListIni &texts, const WaitPrompt &prompt);
