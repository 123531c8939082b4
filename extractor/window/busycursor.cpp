#include "busycursor.h"

#include <QApplication>
#include <QCursor>

BusyCursor::BusyCursor()
{
    // The busy shape rather than the wait shape: the window still takes presses, which queue up.
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}
