#pragma once

#include "ui_dialog.h"

#include <QDialog>

// The donation dialog: the tipform form, built on the dialog itself, at the size it gives.
class Dialog : public QDialog, public Ui_Dialog
{
    Q_OBJECT

public:
    explicit Dialog(QWidget *parent = nullptr);
};
