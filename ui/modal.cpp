#include "ui/modal.h"

#include <QDialog>

namespace {
Modal::Handler &installedHandler()
{
    static Modal::Handler handler;
    return handler;
}
} // namespace

int Modal::exec(QDialog &dialog)
{
    // A copy, so that a handler may install another one while it runs.
    const Handler handler = installedHandler();
    return handler ? handler(dialog) : dialog.exec();
}

Modal::ScopedHandler::ScopedHandler(Handler handler)
    : m_previous(std::exchange(installedHandler(), std::move(handler)))
{
}

Modal::ScopedHandler::~ScopedHandler()
{
    installedHandler() = std::move(m_previous);
}
