/*
 * Builds the Change ID-code dialog by hand, with fixed positions and a fixed size. DialogTexts,
 * loaded by LoadLanguage, supplies every text; FormShow fills them in and clears the field each
 * time the program shows the dialog. Both button clicks and FormShow go through the host's
 * RunCommand. A change first claims the device operations, then checks the four-hex-digit code,
 * and either reports the problem or runs ChangeIdCode and shows its outcome.
 */
#include "ui/frmchangecode.h"

#include "device/deviceoperations.h"
#include "lang/textformat.h"
#include "model/progdata.h"
#include "model/radioid.h"
#include "ui/keyfilter.h"
#include "ui/langmessagedlg.h"
#include "ui/messagehost.h"
#include "ui/outcomemessage.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr QSize ClientSize(396, 306);
const QString ChangeCode = QStringLiteral("CHANGE_CODE");
const QString Common = QStringLiteral("COMMON");

// Gives the control its object name and hands the same pointer back, so it can be used inside
// member initializers.
template<typename T>
T *named(T *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
} // namespace

// Members are initialized in declaration order, and Panel1 is declared before the controls
// parented to it, so it exists when they are created.
TfrmChangeCode::TfrmChangeCode(DeviceOperations &operations, MessageHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      Panel1(named(new QFrame(this), "Panel1")),
      mmoNote(named(new QPlainTextEdit(Panel1), "mmoNote")),
      lblNewCode(named(new QLabel(Panel1), "lblNewCode")),
      edtNewCode(named(new QLineEdit(Panel1), "edtNewCode")),
      pnlDelimiter(named(new QFrame(Panel1), "pnlDelimiter")),
      btnChange(named(new QPushButton(Panel1), "btnChange")),
      btnClose(named(new QPushButton(this), "btnClose")),
      m_operations(operations),
      m_host(host)
{
    setObjectName(QStringLiteral("frmChangeCode"));
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(ClientSize);

    Panel1->setGeometry(8, 8, 380, 257);
    Panel1->setFrameShape(QFrame::StyledPanel);
    mmoNote->setGeometry(16, 16, 353, 138);
    mmoNote->setReadOnly(true);
    QPalette notePalette = mmoNote->palette();
    // The read-only note is drawn in the button colour instead of the entry colour.
    notePalette.setColor(QPalette::Base, notePalette.color(QPalette::Button));
    mmoNote->setPalette(notePalette);
    // Up to the entry field, so that longer translations are not cut off.
    lblNewCode->setGeometry(16, 172, 270, 21);
    edtNewCode->setGeometry(296, 168, 73, 21);
    // Four characters at most, to match the four hex digits the check requires; a shorter code can
    // still be entered and is refused by that check.
    edtNewCode->setMaxLength(4);
    lblNewCode->setBuddy(edtNewCode);
    KeyFilter::install(edtNewCode, &TfrmChangeCode::edtNewCodeKeyPress);
    pnlDelimiter->setGeometry(16, 198, 353, 4);
    pnlDelimiter->setFrameShape(QFrame::HLine);
    pnlDelimiter->setFrameShadow(QFrame::Sunken);
    btnChange->setGeometry(256, 208, 115, 33);
    // Enter in the code field changes the code; Escape closes the dialog.
    btnChange->setDefault(true);
    btnClose->setGeometry(313, 271, 75, 25);

    connect(btnChange, &QPushButton::clicked, this, [this] { m_host.RunCommand([this] { btnChangeClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmChangeCode::btnCloseClick);
}

bool TfrmChangeCode::edtNewCodeKeyPress(QChar &key)
{
    return ValidateRadioIdKeyPress(key);
}

void TfrmChangeCode::LoadLanguage(const QString &path)
{
    DialogTexts.LoadLanguageFile(path);
}

void TfrmChangeCode::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore. Only a show by the
    // program refills the texts and clears the field, so restoring does not wipe a code being
    // typed.
    if (!event->spontaneous())
        m_host.RunCommand([this] { FormShow(); });
}

QString TfrmChangeCode::Text(const QString &section, const QString &key) const
{
    return DialogTexts.GetText(section, key);
}

ModalResult TfrmChangeCode::Message(const QString &text, DialogType type, DialogButtons buttons)
{
    return m_host.LangMessageDlg(text, type, buttons);
}

void TfrmChangeCode::FormShow()
{
    mmoNote->clear();
    // Each line of the text becomes its own paragraph in the note.
    const QStringList note = ListIni::SplitLines(Text(ChangeCode, QStringLiteral("MEMO-ENTER_NEW_CODE_AND_CLICK_CHANGE_CODE")));
    for (const QString &line : note)
        mmoNote->appendPlainText(line);
    mmoNote->setAccessibleName(Text(ChangeCode, QStringLiteral("NAME-INSTRUCTIONS")));
    // A screen reader says the instruction with the field, where the user starts.
    edtNewCode->setAccessibleDescription(note.join(u' '));
    lblNewCode->setText(Text(ChangeCode, QStringLiteral("LABEL-NEW_RADIO_ID_CODE")));
    setWindowTitle(Text(ChangeCode, QStringLiteral("TITLE-CHANGE_ID_CODE")));
    btnChange->setText(Text(ChangeCode, QStringLiteral("BUTTON-CHANGE")));
    btnClose->setText(Text(Common, QStringLiteral("BUTTON-CLOSE")));
    edtNewCode->clear();
    edtNewCode->setFocus();
}

void TfrmChangeCode::btnChangeClick()
{
    const DeviceOperations::Claim claim(m_operations);
    // When the claim is refused, the click does nothing and shows no message.
    if (!claim)
        return;
    const QString field = edtNewCode->text();
    switch (RadioId::CheckNewCode(field)) {
    case RadioId::NewCodeCheck::NotFourCharacters:
        Message(Text(ChangeCode, QStringLiteral("MESSAGE-THE_FIELD_MUST_CONTAIN_4_HEX_DIGITS")), DialogType::Error,
                DialogButton::Ok);
        return;
    case RadioId::NewCodeCheck::OutOfRange:
        // The two N placeholders are filled with the lowest and highest allowed codes.
        Message(FormatText(Text(Common, QStringLiteral("MESSAGE-ENTERED_VALUE_MUST_BE_BETWEEN_N_AND_N")),
                           {RadioId::LowestText, RadioId::HighestText}),
                DialogType::Error, DialogButton::Ok);
        return;
    case RadioId::NewCodeCheck::Valid:
        break;
    }

    // The capture's identification of the transmitter is of no use to the configuration being
    // edited, which a change of ID leaves as it is.
    ProgData transmitter;
    // transmitter only receives what the operation reads and is discarded afterwards.
    ShowOutcome(m_host, DialogTexts, DeviceOperation::ChangeId, m_operations.ChangeIdCode(transmitter, field));
}

void TfrmChangeCode::btnCloseClick()
{
    // Closing always counts as Accepted, whatever happened before.
    done(QDialog::Accepted);
}
