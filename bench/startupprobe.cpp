// Preloaded into a Qt program by startup-bench (LD_PRELOAD): ends the process as soon as its first
// top-level window has been exposed and painted, so that the process's whole life is its start-up.
// Nothing after that (the event loop, the teardown) is measured.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

namespace {
class FirstExposure : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window && window->isTopLevel() && !m_seen) {
            m_seen = true;
            // The expose event paints the window; the zero timer runs once that is done and sent.
            QTimer::singleShot(0, [] { ::_exit(0); });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void Install()
{
    QCoreApplication::instance()->installEventFilter(new FirstExposure);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
