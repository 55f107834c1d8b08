/*
 * Builds the closing buttons of a dialog as children of its window and returns them unconnected,
 * either as a confirm row or as a Close box.
 */
#include "platform/PulsantiDialogo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace PulsantiDialogo {

RigaConferma CreaRigaConferma(QWidget *finestra, const QString &testoOK, const QString &testoAnnulla)
{
    RigaConferma r;
    r.ok = new QPushButton(testoOK, finestra);
    r.ok->setObjectName(QStringLiteral("cmdOK"));
    r.ok->setDefault(true);
    r.annulla = new QPushButton(testoAnnulla, finestra);
    r.annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    // Created without a parent: the caller must add it to a layout of finestra.
    r.riga = new QHBoxLayout;
    r.riga->addStretch();
    r.riga->addWidget(r.ok);
    r.riga->addWidget(r.annulla);
    return r;
}

QDialogButtonBox *CreaChiudi(QWidget *finestra)
{
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Close, finestra);
    QPushButton *chiudi = pulsanti->button(QDialogButtonBox::Close);
    // Only the caption changes; the button keeps its reject role, so rejected() still fires.
    chiudi->setText(QStringLiteral("&Chiudi"));
    chiudi->setObjectName(QStringLiteral("cmdChiudi"));
    return pulsanti;
}

} // namespace PulsantiDialogo
