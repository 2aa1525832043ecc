#pragma once

#include <QWidget>

// The hidden window that is created with the others at start-up and never shown.
// Each download here owns its own transfer, so this window owns nothing; it is
// kept so that start-up creates its windows in their usual order.
class Tupdateinternet_form : public QWidget
{
    Q_OBJECT
public:
    explicit Tupdateinternet_form(QWidget* parent = nullptr);
};
