#pragma once

// A company of the data folder in a temporary directory, with its database
// built by the schema engine and open as the company in line's connection,
// the message box scripted, a stand-in main window loaded first; helpers to
// write services, customers, subscriptions and code rows, and to drive a
// framed window offscreen by its controls' names.

#include "database/AziendaDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/Currency.h"
#include "framework/tqAmbienteFrame.h"

#include <QDate>
#include <QVariant>

#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The main window's side as the frame sees it: a stand-in main window
// loaded first (so that the window under test is the second loaded).
class AmbienteServizi : public tqAmbienteFrame
{
public:
    AmbienteServizi();
    ~AmbienteServizi() override;
    void ImpostaPannelloAccesso(const QString &, bool) override {}
    void NascondiPannelloAccesso() override {}
    bool AccountAttivi() const override { return false; }
    bool StampantePresente() const override { return true; }
    QWidget principale;

private:
    tqAmbienteFrame *m_precedente;
};

class QLabel;
class QLineEdit;
class tqExplorerBar;

// Runs the window w as a modal lookup through its frame's Ricerca on search
// key opzione, as the main window's entry points do, and presses OK once the
// list has started. Returns the Id chosen; the window is gone afterwards.
qint32 RicercaConConferma(QWidget *w, tqExplorerBar *frame, qint32 opzione, QLineEdit *codice, QLabel *descrizione);

class AziendaServizi
{
public:
    AziendaServizi();
    ~AziendaServizi();

    AziendaDiProva::CartelleDiProva cartelle;
    MessaggiScriptati messaggi;

    static const QString Codice; // the company's code, its folder under DIT
    QString fileAzienda() const { return cartelle.fileAzienda(Codice); }
    std::shared_ptr<tqGestioneTabelle::Connessione> connessione() const;

    // Copies the side-menu pages into the program's Menu folder.
    void copiaPagine();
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
    // How many rows the table holds.
    int righe(const QString &tabella) const;
    // A trigger that refuses every insert into the table with that reason.
    void rifiutaInserimenti(const QString &tabella, const QString &motivo);
    // ... and every delete.
    void rifiutaEliminazioni(const QString &tabella, const QString &motivo);
};
