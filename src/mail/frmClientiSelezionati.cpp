/*
 * Shows the current user's customer selection as a read-only list inside the frame. The
 * constructor publishes the user's key as a session value and then creates the frame, whose list
 * query depends on it. Afterwards the frame's callbacks refuse the selection commands, hide the OK
 * button and put the number of customers in the list's heading.
 */
#include "mail/frmClientiSelezionati.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "customers/ComandiRubrica.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "mail/SelezioneClienti.h"

#include <QPushButton>
#include <QTableView>

frmClientiSelezionati::frmClientiSelezionati(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmClientiSelezionati"),
                      .didascalia = QStringLiteral("Elenco Clienti Selezionati"),
                      .larghezza = 9600,
                      .altezza = 6400,
                      .numeroDati = 0,
                      .elenco = true},
                     parent)
{
    // The page's list query reads this user's rows: the key goes in as a
    // session value before the frame prepares the query.
    mDittaInLinea::ValoreSessione(QStringLiteral("PostazioneSelezione"), ComandiRubrica::PostazioneSelezione());
    CreaFrame();
}

frmClientiSelezionati::~frmClientiSelezionati() = default;

void frmClientiSelezionati::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    Frame()->ChiudiSezione(QStringLiteral("Operazioni"));
}

// Stops only the form command "Seleziona"; every other command leaves AnnullaComando as it
// arrived.
void frmClientiSelezionati::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("Seleziona"))
        AnnullaComando = true;
}

void frmClientiSelezionati::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo != tqFrame::Vista::Elenco)
        return;
    // Totale counts unticked rows as well, in line with the list, which shows both kinds.
    const int n =
        SelezioneClienti::Archivio(tqGestioneTabelle::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Totale();
    dbgElenco->setProperty("Tag", QStringLiteral("Clienti selezionati: ") + QString::number(n));
    Frame()->ButtonOK()->hide();
}

// Refuses every record and operation alike, as neither argument is looked at.
void frmClientiSelezionati::SelezioneValidate(qint32, bool &Annulla, qint32)
{
    // The list only shows the selection.
    Annulla = true;
}
