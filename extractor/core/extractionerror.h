#pragma once

#include <QString>

#include <exception>
#include <string>

// The one way a failed export reaches its caller: the conversion, the drafts-index lookup and
// every front end (window, command line) pass and show this same message, written for the user.
class ExtractionError : public std::exception
{
public:
    explicit ExtractionError(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The export was asked for what the draft does not have, such as a track number it lacks: a
// mistake in the choices rather than a fault of the draft, told with what the draft does have.
class ChoiceError : public ExtractionError
{
public:
    using ExtractionError::ExtractionError;
};
