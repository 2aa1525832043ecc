#include "Tupdateinternet_form.h"

Tupdateinternet_form::Tupdateinternet_form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("updateinternet_form"));
    setWindowTitle(QStringLiteral("Update Liste"));
}
