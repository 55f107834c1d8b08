#pragma once

// The company of a temporary data folder (AziendaDiProva::Azienda) with
// helpers to write services, customers, subscriptions and code rows, and to
// run a window as a modal lookup.

#include "support/AziendaDiProva.h"

#include "common/Currency.h"

#include <QDate>
#include <QVariant>

#include <memory>

class QLabel;
class QLineEdit;
class tqExplorerBar;

// Runs the window w as a modal lookup through its frame's Ricerca on search
// key opzione, as the main window's entry points do, and presses OK once the
// list has started. Returns the Id chosen; the window is gone afterwards.
qint32 RicercaConConferma(QWidget *w, tqExplorerBar *frame, qint32 opzione, QLineEdit *codice, QLabel *descrizione);

class AziendaServizi : public AziendaDiProva::Azienda
{
public:
    // Puts the code tables the program ships into the program folder.
    void copiaTabelle();

    // Rows; each returns the row's ID.
    qint32 prestazione(const QString &sigla, const QString &descrizione, const QVariantMap &altri = {});
    qint32 cliente(qint64 codice, const QString &ragioneSociale, const QString &partitaIva = QString());
    qint32 abbonamento(const QString &sigla, qint64 codRubrica, const QDate &fineAssistenza = QDate());
    qint32 conto(const QString &sigla, const QString &descrizione, const QString &contabilita = QString());
    void siglaIva(const QString &codice, const QString &descrizione);
    void raggruppamento(const QString &codice, const QString &descrizione);

    // A field of the Programmi row of that code (null when there is none).
    QVariant campo(const QString &sigla, const QString &nome) const;
    // A trigger that refuses every insert into the table with that reason.
    void rifiutaInserimenti(const QString &tabella, const QString &motivo);
    // ... and every delete.
    void rifiutaEliminazioni(const QString &tabella, const QString &motivo);
};
