#pragma once

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

// The top-level windows raised, in order, by objectName: installed as the
// application's event filter while a test opens and closes modal windows.
class RegistroAlzate : public QObject
{
public:
    QStringList alzate;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::ZOrderChange && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            alzate << o->objectName();
        return false;
    }
};
