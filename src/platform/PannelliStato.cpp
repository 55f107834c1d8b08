/*
 * Keeps only the registered bar and looks the label up by object name at each call, so panels need
 * no registration of their own.
 */
#include "platform/PannelliStato.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>

namespace PannelliStato {

namespace {
QPointer<QStatusBar> &barra()
{
    static QPointer<QStatusBar> b;
    return b;
}

QLabel *pannello(const QString &chiave)
{
    if (!barra())
        return nullptr;
    return barra()->findChild<QLabel *>(chiave);
}
} // namespace

void RegistraBarra(QStatusBar *b)
{
    barra() = b;
}

void ImpostaTesto(const QString &chiave, const QString &testo)
{
    if (QLabel *p = pannello(chiave))
        p->setText(testo);
}

QString Testo(const QString &chiave)
{
    QLabel *p = pannello(chiave);
    return p ? p->text() : QString();
}

void Mostra(const QString &chiave, bool visibile)
{
    if (QLabel *p = pannello(chiave))
        p->setVisible(visibile);
}

bool Visibile(const QString &chiave)
{
    QLabel *p = pannello(chiave);
    // Tests the panel's own hidden flag, so a shown panel counts as visible even while its window
    // is not on screen.
    return p && !p->isHidden();
}

} // namespace PannelliStato
