/*
 * Opens the e-invoice window in the state a test asks for. The constructor copies the side page,
 * builds the catalogue and opens it, stopping the program if that fails. apriNuova leaves its
 * request in the session values, creates the window, adds the card and only then shows it.
 */
#include "FinestraRegistroFE.h"

#include "AziendaFE.h"

#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "database/mStruttureMDB.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "sdi/frmFatturaElettronica.h"
#include "shell/Avvio.h"

#include <QtTest>

namespace tg = tqGestioneTabelle;

FinestraRegistroFE::FinestraRegistroFE(AziendaFE &azienda) : ambiente(*ambienteFinestre())
{
    AziendaDiProva::CopiaPagine(azienda.cartelle, {QStringLiteral("mnuFatturaElettronica.HTM")});
    mStruttureMDB::StrutturaCatalogoDitte();
    if (!tg::ApriDatabase(tg::PercorsoArchivi, QStringLiteral("CatalogoDitte"), MainModulo::ConnessioneCatalogo))
        qFatal("catalogo non aperto");
    editore.setObjectName(QStringLiteral("frmFatturaImmediata"));
}

FinestraRegistroFE::~FinestraRegistroFE()
{
    // Closed here because editore is destroyed before the base destructor runs.
    chiudi();
}

frmFatturaElettronica *FinestraRegistroFE::apriNuova(qint32 idFattura, quint8 nModo, bool lEditore)
{
    if (lEditore)
        RegistroFinestreCaricate::Carica(&editore);
    // Both values are stored before crea(), so the window finds them whenever it reads them.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDFatturaEmessaElettronica"), idFattura);
    mDittaInLinea::ValoreSessione(QStringLiteral("FEApriCreaZip"), nModo);
    auto *w = crea();
    w->tqExplorerBar1()->AggiungiScheda(false);
    mostra();
    return w;
}
