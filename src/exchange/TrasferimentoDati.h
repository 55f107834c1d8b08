#pragma once

#include "exchange/RecordContabili.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// The transfer to the accounting program: writes the control file
// NORVEL96.INF, the movements NORVEL96.MOV and the customers NORVEL96.RUB
// into the destination folder and marks what it wrote (Esportato) on the
// company's connection, all or nothing. The three files of an earlier run are
// deleted first. The marks stay in one transaction, committed only once the
// three files are complete; on any failure the transaction is rolled back and
// the three files are deleted. No message is shown here: the window shows the
// outcome once Esegui has returned (or thrown).
class TrasferimentoDati
{
public:
    static const QString FileControllo;  // "NORVEL96.INF"
    static const QString FileMovimenti;  // "NORVEL96.MOV"
    static const QString FileRubrica;    // "NORVEL96.RUB"
    static const QString MessaggioEsito; // "Trasferimento dati eseguito con successo!"
    static const QString MessaggioErrore;
    static const QString MessaggioConferma; // the marks could not be stored

    // What a run wrote.
    struct Esito
    {
        int fatture = 0;     // invoices and credit notes
        int incassi = 0;     // collections
        int clienti = 0;     // customers
        QDate primo, ultimo; // PrimoMovimento and UltimoMovimento (invalid without movements)
    };

    // Called once per row read, with the rows done and the rows in all.
    using Avanzamento = std::function<void(int fatto, int totale)>;

    // cartella: the destination folder (with or without its final "/");
    // massima: the last day of the movements to transfer (included).
    TrasferimentoDati(std::shared_ptr<tqGestioneTabelle::Connessione> azienda, RecordContabili::Impostazioni imp,
                      QString cartella, QDate massima);

    void ImpostaAvanzamento(Avanzamento avanzamento) { m_avanzamento = std::move(avanzamento); }

    // Runs the transfer. Throws Errore with MessaggioErrore (a failure of
    // the run: no file left, no mark changed) or MessaggioConferma (the
    // marks could not be committed: the files were deleted too).
    Esito Esegui();

private:
    void EliminaFile() const;
    void ScriviChiave(const QString &chiave, const QString &valore) const;
    void Avanza();

    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
    RecordContabili::Impostazioni m_imp;
    QString m_cartella;
    QDate m_massima;
    Avanzamento m_avanzamento;
    int m_fatto = 0;
    int m_totale = 1;
    QString m_sezione;
};
