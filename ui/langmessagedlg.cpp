#include "ui/langmessagedlg.h"

#include "lang/linebreaks.h"
#include "lang/listini.h"
#include "ui/centreover.h"
#include "ui/modal.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace {
struct ButtonKind {
    const char *key;
    int result;  // 0: the button does not close the box
};

// In bit order, which is also their order from left to right.
constexpr std::array<ButtonKind, 12> ButtonKinds{{
    {"BUTTON-YES", MsgDlg::mrYes},
    {"BUTTON-NO", MsgDlg::mrNo},
    {"BUTTON-OK", MsgDlg::mrOk},
    {"BUTTON-CANCEL", MsgDlg::mrCancel},
    {"BUTTON-ABORT", MsgDlg::mrAbort},
    {"BUTTON-RETRY", MsgDlg::mrRetry},
    {"BUTTON-IGNORE", MsgDlg::mrIgnore},
    {"BUTTON-ALL", MsgDlg::mrAll},
    {"BUTTON-NO_TO_ALL", MsgDlg::mrNoToAll},
    {"BUTTON-YES_TO_ALL", MsgDlg::mrYesToAll},
    {"BUTTON-HELP", 0},
    {"BUTTON-CLOSE", MsgDlg::mrClose},
}};

struct TypeLook {
    QMessageBox::Icon icon;
    const char *captionKey;  // nullptr: the platform's caption stays
};

constexpr std::array<TypeLook, 5> TypeLooks{{
    {QMessageBox::Warning, "CAPTION-WARNING"},
    {QMessageBox::Critical, "CAPTION-ERROR"},
    {QMessageBox::Information, "CAPTION-INFORMATION"},
    {QMessageBox::Question, "CAPTION-CONFIRMATION"},
    {QMessageBox::NoIcon, nullptr},
}};

class LangMessageBox : public QMessageBox
{
public:
    explicit LangMessageBox(QWidget *over) : QMessageBox(over), m_over(over) {}
    bool closedFromTitleBar() const { return m_closedFromTitleBar; }

protected:
    // QMessageBox would turn the title-bar close into its escape button.
    void closeEvent(QCloseEvent *event) override
    {
        m_closedFromTitleBar = true;
        QDialog::closeEvent(event);
    }

    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);  // gives the box its final size
        if (m_over)
            CentreOver(*this, *m_over);
    }

private:
    QWidget *m_over;
    bool m_closedFromTitleBar = false;
};
} // namespace

int LangMessageDlg(const ListIni &texts, QWidget *over, const QString &text, int type, int buttons)
{
    static const QString common = QStringLiteral("COMMON");
    LangMessageBox box(over);
    box.setText(UnifyLineBreaks(text));
    if (type >= 0 && type < int(TypeLooks.size())) {
        box.setIcon(TypeLooks[type].icon);
        if (TypeLooks[type].captionKey)
            box.setWindowTitle(texts.GetText(common, QString::fromLatin1(TypeLooks[type].captionKey)));
    }

    std::array<QPushButton *, ButtonKinds.size()> shown{};
    for (std::size_t bit = 0; bit < ButtonKinds.size(); ++bit) {
        if (!(buttons & (1 << bit)))
            continue;
        // One role for all keeps them in bit order.
        shown[bit] = box.addButton(texts.GetText(common, QString::fromLatin1(ButtonKinds[bit].key)),
                                   QMessageBox::ActionRole);
        if (ButtonKinds[bit].result == 0)
            QObject::disconnect(shown[bit], &QAbstractButton::clicked, nullptr, nullptr);
    }
    auto firstPresent = [&](std::initializer_list<int> results) -> QPushButton * {
        for (const int result : results)
            for (std::size_t bit = 0; bit < ButtonKinds.size(); ++bit)
                if (ButtonKinds[bit].result == result && shown[bit])
                    return shown[bit];
        return nullptr;
    };
    if (QPushButton *button = firstPresent({MsgDlg::mrOk, MsgDlg::mrYes, MsgDlg::mrRetry}))
        box.setDefaultButton(button);
    if (QPushButton *button = firstPresent({MsgDlg::mrCancel, MsgDlg::mrNo, MsgDlg::mrOk}))
        box.setEscapeButton(button);

    Modal::exec(box);
    if (box.closedFromTitleBar())
        return MsgDlg::mrCancel;
    for (std::size_t bit = 0; bit < ButtonKinds.size(); ++bit)
        if (shown[bit] && shown[bit] == box.clickedButton())
            return ButtonKinds[bit].result;
    return MsgDlg::mrCancel;
}
