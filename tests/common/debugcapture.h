#pragma once

#include <QLoggingCategory>
#include <QStringList>

// Collects the lines written to the "vantiro.debug" category while it lives.
class DebugCapture
{
public:
    DebugCapture()
    {
        s_lines.clear();
        // "<category>.debug": a bare "vantiro.debug" would name the category "vantiro".
        QLoggingCategory::setFilterRules(QStringLiteral("vantiro.debug.debug=true"));
        s_previous = qInstallMessageHandler(&DebugCapture::handle);
    }
    ~DebugCapture() { qInstallMessageHandler(s_previous); }
    DebugCapture(const DebugCapture &) = delete;
    DebugCapture &operator=(const DebugCapture &) = delete;

    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "vantiro.debug") == 0)
            s_lines.append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }

    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
