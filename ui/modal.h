#pragma once

#include <functional>

class QDialog;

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
