/*
 * Builds and runs a localised message box: the dialog type picks the icon and caption, the button
 * bits pick the buttons, and all texts come from the "COMMON" section. The box runs through
 * Modal::exec, so an installed handler may answer it. Afterwards, the clicked button is mapped
 * back to its result through the same table that created it.
 */
#include "ui/langmessagedlg.h"

#include "lang/linebreaks.h"
#include "lang/listini.h"
#include "ui/centreover.h"
#include "ui/modal.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <optional>

namespace {
struct ButtonKind {
    DialogButton button;
    const char *key;
    std::optional<ModalResult> result;  // none: the button does not close the box
};

// In bit order, which is also their order from left to right.
constexpr std::array<ButtonKind, 12> ButtonKinds{{
    {DialogButton::Yes, "BUTTON-YES", ModalResult::Yes},
    {DialogButton::No, "BUTTON-NO", ModalResult::No},
    {DialogButton::Ok, "BUTTON-OK", ModalResult::Ok},
    {DialogButton::Cancel, "BUTTON-CANCEL", ModalResult::Cancel},
    {DialogButton::Abort, "BUTTON-ABORT", ModalResult::Abort},
    {DialogButton::Retry, "BUTTON-RETRY", ModalResult::Retry},
    {DialogButton::Ignore, "BUTTON-IGNORE", ModalResult::Ignore},
    {DialogButton::All, "BUTTON-ALL", ModalResult::All},
    {DialogButton::NoToAll, "BUTTON-NO_TO_ALL", ModalResult::NoToAll},
    {DialogButton::YesToAll, "BUTTON-YES_TO_ALL", ModalResult::YesToAll},
    {DialogButton::Help, "BUTTON-HELP", std::nullopt},
    {DialogButton::Close, "BUTTON-CLOSE", ModalResult::Close},
}};

struct TypeLook {
    QMessageBox::Icon icon;
    const char *captionKey;  // nullptr: the platform's caption stays
};

// In the order of the dialog types' numbers.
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
        // The flag makes LangMessageDlg answer Cancel, whichever button is the escape button.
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

ModalResult LangMessageDlg(const ListIni &texts, QWidget *over, const QString &text, DialogType type,
                           DialogButtons buttons)
{
    static const QString common = QStringLiteral("COMMON");
    LangMessageBox box(over);
    box.setText(UnifyLineBreaks(text));
    // at() throws std::out_of_range for a type number outside 0 to 4; Custom (4) shows no icon and
    // keeps the platform caption.
    const TypeLook &look = TypeLooks.at(static_cast<std::size_t>(type));
    box.setIcon(look.icon);
    if (look.captionKey)
        box.setWindowTitle(texts.GetText(common, QString::fromLatin1(look.captionKey)));

    // Indexed like ButtonKinds; an entry stays null when its bit is absent, which the default,
    // escape and result lookups all rely on.
    std::array<QPushButton *, ButtonKinds.size()> shown{};
    for (std::size_t i = 0; i < ButtonKinds.size(); ++i) {
        if (!buttons.testFlag(ButtonKinds[i].button))
            continue;
        // One role for all keeps them in bit order.
        shown[i] = box.addButton(texts.GetText(common, QString::fromLatin1(ButtonKinds[i].key)),
                                 QMessageBox::ActionRole);
        // Help is the only entry without a result; every connection to its clicked signal, the
        // box's own included, is dropped here.
        if (!ButtonKinds[i].result)
            QObject::disconnect(shown[i], &QAbstractButton::clicked, nullptr, nullptr);
    }
    // Tries the results in the given order and returns the first one whose button is shown. For
    // Yes|No the default is Yes and the escape button No.
    auto firstPresent = [&](std::initializer_list<ModalResult> results) -> QPushButton * {
        for (const ModalResult result : results)
            for (std::size_t i = 0; i < ButtonKinds.size(); ++i)
                if (ButtonKinds[i].result == result && shown[i])
                    return shown[i];
        return nullptr;
    };
    if (QPushButton *button = firstPresent({ModalResult::Ok, ModalResult::Yes, ModalResult::Retry}))
        box.setDefaultButton(button);
    // Ok is in both lists, so a box with only OK gets it as default and as escape button.
    if (QPushButton *button = firstPresent({ModalResult::Cancel, ModalResult::No, ModalResult::Ok}))
        box.setEscapeButton(button);

    Modal::exec(box);
    if (box.closedFromTitleBar())
        return ModalResult::Cancel;
    // The shown[i] test keeps a null clickedButton, from a box ended without a click, from
    // matching an absent entry.
    for (std::size_t i = 0; i < ButtonKinds.size(); ++i)
        if (ButtonKinds[i].result && shown[i] && shown[i] == box.clickedButton())
            return *ButtonKinds[i].result;
    // Reached when no button with a result was clicked, for instance when a handler ended the box
    // another way.
    return ModalResult::Cancel;
}
