/*
 * Builds the donation dialog from its form and fixes it at the form's size.
 */
#include "donationdialog.h"

Dialog::Dialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setFixedSize(width(), height());
}
