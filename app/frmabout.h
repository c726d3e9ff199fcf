#pragma once

#include <QDialog>

#include <memory>

class ListIni;
struct QmvLink;

namespace Ui {
class TfrmAbout;
}

// Help > About: the program's name, version, legal notice and maker, the version of the attached
// QMV, a contact text and the logo. Created once, hidden, and refilled each time it is shown.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *parent = nullptr);
    ~TfrmAbout() override;

    // Fills every text from texts, asks the QMV behind link for its version (the link is closed
    // again afterwards), centres the box over mainWindow and shows it modally.
    void ShowAbout(const ListIni &texts, QmvLink &link, const QWidget &mainWindow);

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmAbout> ui;
};
