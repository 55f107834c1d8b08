#pragma once

// The progress windows of a run as the tests see them: the captions of those
// shown while a recorder lives, and Annulla pressed on the one showing.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <QtTest>

namespace AvanzamentiDiProva {

// The progress window showing; nullptr when none shows.
inline QWidget *Visibile()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmAvanzamentoStampa"))
            return w;
    return nullptr;
}

// Presses Annulla on the progress window showing; false when none shows.
inline bool PremiAnnulla()
{
    QWidget *w = Visibile();
    auto *annulla = w ? w->findChild<QPushButton *>(QStringLiteral("cmdAnnulla")) : nullptr;
    if (!annulla)
        return false;
    QTest::mouseClick(annulla, Qt::LeftButton);
    return true;
}

// Records the caption (lblTitolo) of each progress window shown while it lives.
class Mostrati : public QObject
{
public:
    Mostrati() { qApp->installEventFilter(this); }
    ~Mostrati() override { qApp->removeEventFilter(this); }

    QStringList titoli;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show && oggetto->isWidgetType() &&
            oggetto->objectName() == QLatin1String("frmAvanzamentoStampa") &&
            static_cast<QWidget *>(oggetto)->isWindow())
            if (auto *titolo = oggetto->findChild<QLabel *>(QStringLiteral("lblTitolo")))
                titoli << titolo->text();
        return false;
    }
};

} // namespace AvanzamentiDiProva
