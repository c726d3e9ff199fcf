// The yardstick of the start-up benchmark: a plain Qt Widgets window of the programmer's shape (a
// menu bar, three tab pages of labelled line edits, a status bar) and nothing else.

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

namespace {
constexpr int RowsPerPage[] = {11, 5, 4};
constexpr const char *Menus[][5] = {
    {"&File", "&New", "&Open...", "&Save", "E&xit"},
    {"&Communication", "&Read from device", "&Write to device", "Change &ID code...", "Write &series..."},
    {"&Help", "&About...", nullptr, nullptr, nullptr},
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    for (const auto &menu : Menus) {
        QMenu *shown = window.menuBar()->addMenu(QString::fromLatin1(menu[0]));
        for (int i = 1; i < 5 && menu[i]; ++i)
            shown->addAction(QString::fromLatin1(menu[i]));
    }
    auto *pages = new QTabWidget;
    int page = 0;
    for (int rows : RowsPerPage) {
        auto *form = new QWidget;
        auto *layout = new QFormLayout(form);
        for (int row = 0; row < rows; ++row)
            layout->addRow(QStringLiteral("Parameter %1").arg(row + 1), new QLineEdit);
        pages->addTab(form, QStringLiteral("Page %1").arg(++page));
    }
    window.setCentralWidget(pages);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.show();
    return app.exec();
}
