/*
 * Keeps what ApriCatalogoDocumenti returned after the base set-up and gives it back to
 * ChiudiCatalogoDocumenti on destruction; a window never initialised passes false.
 */
#include "framework/frmElencoDocumentiStandardF4.h"

#include "framework/ElenchiRicerca.h"

frmElencoDocumentiStandardF4::frmElencoDocumentiStandardF4(QWidget *parent)
    : FinestraElencoF4(QStringLiteral("frmElencoDocumentiStandardF4"), parent)
{
}

frmElencoDocumentiStandardF4::~frmElencoDocumentiStandardF4()
{
    ElenchiRicerca::ChiudiCatalogoDocumenti(m_catalogoAperto);
}

void frmElencoDocumentiStandardF4::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraElencoF4::InizializzaForm(cDatabase, nInput);
    m_catalogoAperto = ElenchiRicerca::ApriCatalogoDocumenti();
}
