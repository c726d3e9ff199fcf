#pragma once

#include <QString>

#include <exception>

// An error that ends the current user command and is shown in the general error box
// (an unreadable language file, a malformed text pattern). The application stays up.
class CommandError : public std::exception
{
public:
    explicit CommandError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
