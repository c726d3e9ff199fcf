/*
 * Builds and fills the Help > About dialog. The constructor sets up the generated form at a fixed
 * size, makes OK close the dialog with an Ok result, and loads the logo. ShowAbout asks the QMV
 * for its version before filling any text, so that a failed answer can fall back to the language's
 * not-found text. It then fills the labels from the build information and the language texts,
 * centres the box over the main window and runs it modally.
 */
#include "app/frmabout.h"
#include "ui_frmabout.h"

#include "config/buildinfo.h"
#include "lang/listini.h"
#include "device/qmvversion.h"
#include "ui/centreover.h"
#include "ui/modal.h"

#include <QPixmap>

namespace {
constexpr QSize ClientSize{356, 319};

// The QMV is open only for this one question.
QString QmvVersionText(QmvLink &link, const QString &notFound)
{
    const QmvVersionAnswer answer = AskQmvVersion(link);
    // Any answer whose result is not done, whatever the reason, shows the not-found text instead
    // of a version.
    return answer.result.done() ? answer.text : notFound;
}
} // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmAbout>())
{
    ui->setupUi(this);
    // The size is 356 by 319, and the fixed-size window hint keeps it from being resized.
    setFixedSize(ClientSize);
    connect(ui->btnOk, &QPushButton::clicked, this, [this] { done(static_cast<int>(ModalResult::Ok)); });
    FormCreate();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::FormCreate()
{
    ui->imgLogo->setPixmap(QPixmap(QStringLiteral(":/pictures/logo.png")));
}

void TfrmAbout::ShowAbout(const ListIni &texts, QmvLink &link, const QWidget &mainWindow)
{
    static const QString about = QStringLiteral("HELP-ABOUT");
    const QString qmvVersion = QmvVersionText(link, texts.GetText(about, QStringLiteral("TEXT-NOT_FOUND")));

    setWindowTitle(texts.GetText(about, QStringLiteral("FORM-CAPTION_ABOUT")));
    ui->lblApplicationName->setText(BuildInfo::description());
    ui->lblApplicationVersion->setText(QStringLiteral("Version ") + BuildInfo::version());
    ui->lblCopyright->setText(BuildInfo::legalCopyright());
    ui->lblCompanyName->setText(BuildInfo::companyName());
    ui->lblQmvInfo->setText(texts.GetText(about, QStringLiteral("TEXT-QMV_INFO")) + u' ' + qmvVersion);

    // Clearing first keeps a second showing from adding the contact lines twice; the text is split
    // and appended one line at a time.
    ui->mmoInfo->clear();
    for (const QString &line : ListIni::SplitLines(texts.GetText(about, QStringLiteral("MEMO-CONTACT"))))
        ui->mmoInfo->appendPlainText(line);
    ui->mmoInfo->setAccessibleName(texts.GetText(about, QStringLiteral("NAME-CONTACT")));
    ui->btnOk->setText(texts.GetText(QStringLiteral("COMMON"), QStringLiteral("BUTTON-OK")));
    ui->btnOk->setFocus();

    CentreOver(*this, mainWindow);
    ui->imgLogo->setVisible(true);
    Modal::exec(*this);
}
