/*
 * Prepares the exemption filter when the window is built, and has the frame reread its data when
 * TutteEsenzioni returns true for a command.
 */
#include "framework/frmASWSigleIvaF4.h"

#include "framework/ElenchiRicerca.h"
#include "framework/tqExplorerBar.h"

frmASWSigleIvaF4::frmASWSigleIvaF4(QWidget *parent) : FinestraElencoF4(QStringLiteral("frmASWSigleIvaF4"), parent)
{
    ElenchiRicerca::PreparaFiltroEsenzioni();
}

void frmASWSigleIvaF4::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &)
{
    if (ElenchiRicerca::TutteEsenzioni(nTipo, cComando))
        tqExplorerBar1()->RileggeDatabase();
}
