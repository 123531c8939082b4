/*
 * Keeps the message both as given and in UTF-8 for what().
 */
#include "extractionerror.h"

ExtractionError::ExtractionError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toStdString())
{
}
