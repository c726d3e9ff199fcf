#pragma once

#include <functional>

class QDialog;

// Modal results with the numbers they have always had: what the localised message box answers
// and what the About box ends with (QDialog::done). Modal::exec hands back the plain number, as
// Qt's own dialogs end with QDialog::Accepted or Rejected.
enum class ModalResult {
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7,
    All = 8,
    NoToAll = 9,
    YesToAll = 10,
    Close = 11,
};

// Every modal window of the application is shown through here. A test installs a handler that
// inspects the dialog and answers it (clicks a button, selects a file, or runs the real exec
// with a scheduled key press) instead of waiting for a user.
namespace Modal {
using Handler = std::function<int(QDialog &dialog)>;

// dialog.exec(), or the installed handler's answer.
int exec(QDialog &dialog);

// Installs a handler for its lifetime; the previous one comes back afterwards.
class ScopedHandler
{
public:
    explicit ScopedHandler(Handler handler);
    ~ScopedHandler();
    ScopedHandler(const ScopedHandler &) = delete;
    ScopedHandler &operator=(const ScopedHandler &) = delete;

private:
    Handler m_previous;
};
} // namespace Modal
