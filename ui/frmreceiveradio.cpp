/*
 * Shows a modal wait prompt while jobs for a transmitter are being polled. WaitForTransmitter
 * fills in the prompt's texts and picture and may centre the dialog over its parent. It then
 * starts the caller's poll timer at JobPoller::Interval and runs the modal loop. Each tick asks
 * the poller for an end, and a returned end closes the dialog with that code. Abort and reject end
 * it as UserAborted. After the loop the timer is stopped and the poller is forgotten, so stray
 * ticks do nothing.
 */
#include "ui/frmreceiveradio.h"

#include "lang/devicewording.h"
#include "ui/centreover.h"
#include "ui/modal.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {
constexpr QSize ClientSize(408, 230);
constexpr QSize PictureSize(100, 160);
// The action label takes this share of the group box's width: 392 × 0.58 = 227.36, truncated to
// 227.
constexpr double ActionWidthShare = 0.58;
// The smallest height the action label gets, even for an empty text.
constexpr int DesignActionHeight = 13;

QLabel *createPicture(QWidget *parent, const char *name)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setGeometry(16, 24, PictureSize.width(), PictureSize.height());
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}
} // namespace

TfrmReceiveRadio::TfrmReceiveRadio(QTimer &pollTimer, const ListIni &texts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      gbReceiveRadio(new QGroupBox(this)),
      lblAction(new QLabel(gbReceiveRadio)),
      imgTransmitter_STD(createPicture(gbReceiveRadio, "imgTransmitter_STD")),
      imgTransmitter_ID(createPicture(gbReceiveRadio, "imgTransmitter_ID")),
      btbtnAbort(new QPushButton(gbReceiveRadio)),
      m_pollTimer(pollTimer),
      m_texts(texts)
{
    setObjectName(QStringLiteral("frmReceiveRadio"));
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(ClientSize);

    gbReceiveRadio->setObjectName(QStringLiteral("gbReceiveRadio"));
    gbReceiveRadio->setGeometry(8, 8, 392, 214);

    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setGeometry(144, 40, 96, DesignActionHeight);
    lblAction->setWordWrap(true);
    lblAction->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // A missing picture leaves the place empty.
    const QPixmap transmitter(QStringLiteral(":/pictures/transmitter.png"));
    if (!transmitter.isNull())
        imgTransmitter_STD->setPixmap(transmitter.scaled(PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    btbtnAbort->setObjectName(QStringLiteral("btbtnAbort"));
    btbtnAbort->setGeometry(264, 168, 113, 33);
    btbtnAbort->setText(QStringLiteral("Abort"));
    connect(btbtnAbort, &QPushButton::clicked, this, &TfrmReceiveRadio::btbtnAbortClick);
    // The timer belongs to the caller; this dialog only reacts to its ticks.
    connect(&m_pollTimer, &QTimer::timeout, this, &TfrmReceiveRadio::tmrPollQmvInfoTimer);

    // All texts stay empty until a prompt supplies them.
    setWindowTitle(QString());
    gbReceiveRadio->setTitle(QString());
    lblAction->setText(QString());
}

void TfrmReceiveRadio::SetTitle(const QString &text)
{
    setWindowTitle(text);
}

void TfrmReceiveRadio::SetGroupCaption(const QString &text)
{
    gbReceiveRadio->setTitle(text);
}

void TfrmReceiveRadio::SetActionText(const QString &text)
{
    const int width = static_cast<int>(gbReceiveRadio->width() * ActionWidthShare);
    lblAction->resize(width, lblAction->height());
    lblAction->setText(text);
    // Word wrap needs the height of the wrapped lines, up to the abort button.
    const int room = btbtnAbort->y() - lblAction->y();
    lblAction->resize(width, std::min(room, std::max(lblAction->heightForWidth(width), DesignActionHeight)));
}

void TfrmReceiveRadio::SetAbortText(const QString &text)
{
    btbtnAbort->setText(text);
}

void TfrmReceiveRadio::ShowTransmitterPicture(WaitPrompt::Picture kind)
{
    // Shows the picture that matches kind and hides the other one.
    imgTransmitter_STD->setVisible(kind == WaitPrompt::Picture::Standard);
    imgTransmitter_ID->setVisible(kind == WaitPrompt::Picture::Id);
}

void TfrmReceiveRadio::CentreOver(const QWidget &window)
{
    ::CentreOver(*this, window);
}

WaitEnd TfrmReceiveRadio::ShowModal()
{
    // The first standard icon reads the icon themes: the program's start need not wait for that.
    if (btbtnAbort->icon().isNull())
        btbtnAbort->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // The listed ends pass through unchanged. UserAborted, and any code that is not one of the
    // listed ends, falls out of the switch and becomes UserAborted.
    switch (const auto end = static_cast<WaitEnd>(Modal::exec(*this))) {
    case WaitEnd::JobsDone:
    case WaitEnd::JobsFailed:
    case WaitEnd::GaveUp:
    case WaitEnd::QmvGone:
    case WaitEnd::NoAnswer:
        return end;
    case WaitEnd::UserAborted:
        break;
    }
    return WaitEnd::UserAborted;
}

WaitEnd TfrmReceiveRadio::WaitForTransmitter(const WaitPrompt &prompt, JobPoller &poller)
{
    const PromptTexts shown = PromptFor(m_texts, prompt);
    if (!shown.title.isEmpty())
        SetTitle(shown.title);
    if (prompt.picture)
        ShowTransmitterPicture(*prompt.picture);
    SetGroupCaption(shown.groupCaption);
    SetActionText(shown.action);
    if (!shown.abortText.isEmpty())
        SetAbortText(shown.abortText);
    // Handles pending events once, so the changes above are processed before centring and the
    // modal loop.
    QCoreApplication::processEvents();
    if (prompt.centre && parentWidget())
        CentreOver(*parentWidget());

    // The poller is set before the timer starts, so the first tick has it; it is cleared only
    // after the timer is stopped.
    m_poller = &poller;
    m_pollTimer.start(JobPoller::Interval);
    const WaitEnd end = ShowModal();
    m_pollTimer.stop();
    m_poller = nullptr;
    return end;
}

void TfrmReceiveRadio::tmrPollQmvInfoTimer()
{
    // A tick with no poller can only come from outside a wait, so the timer is stopped.
    if (!m_poller) {
        m_pollTimer.stop();
        return;
    }
    const std::optional<WaitEnd> end = m_poller->TimerTick(m_pollTimer);
    // The user may have ended the wait while the poll waited for its reply; the first answer stands.
    if (end && isVisible())
        done(static_cast<int>(*end));
}

void TfrmReceiveRadio::btbtnAbortClick()
{
    done(static_cast<int>(WaitEnd::UserAborted));
}

// Escape and other rejections count as the user aborting, not as QDialog::Rejected.
void TfrmReceiveRadio::reject()
{
    done(static_cast<int>(WaitEnd::UserAborted));
}
