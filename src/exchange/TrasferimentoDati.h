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
//
// The accounting program takes what NORVEL96.INF announces, so the files
// appear whole or not at all, even when the run is killed: each is written
// under a temporary name ("~" before its name) and given its name only when
// all three are complete and on the disk, the control file last. Beside them
// the run leaves the list of the rows it marks (~NORVEL96.ESP) until its
// marks are committed. The next run first sets right what an interrupted one
// left: without NORVEL96.INF its files go (its marks were never committed);
// with NORVEL96.INF in place its marks are stored from the list, and the run
// stops there, so that the files it completed are not replaced unseen.
class TrasferimentoDati
{
public:
    static const QString FileControllo;  // "NORVEL96.INF"
    static const QString FileMovimenti;  // "NORVEL96.MOV"
    static const QString FileRubrica;    // "NORVEL96.RUB"
    static const QString FileMarcati;    // "~NORVEL96.ESP", the rows marked by a run not yet committed
    static const QString Temporaneo;     // "~", before a file's name while it is written
    static const QString MessaggioEsito; // "Trasferimento dati eseguito con successo!"
    static const QString MessaggioErrore;
    static const QString MessaggioConferma;   // the marks could not be stored
    static const QString MessaggioRipristino; // an interrupted run completed instead of a new one

    // What a run wrote.
    struct Esito
    {
        int fatture = 0;     // invoices and credit notes
        int incassi = 0;     // collections
        int clienti = 0;     // customers
        QDate primo, ultimo; // PrimoMovimento and UltimoMovimento (invalid without movements)
        // The run completed an interrupted one whose files stood, and wrote
        // nothing new (MessaggioRipristino tells the user).
        bool ripristinato = false;
    };

    // Called once per row read, with the rows done and the rows in all, and
    // again (with the same numbers) at each step of putting the files in place.
    using Avanzamento = std::function<void(int fatto, int totale)>;

    // cartella: the destination folder (with or without its final "/");
    // massima: the last day of the movements to transfer (included).
    TrasferimentoDati(std::shared_ptr<tqGestioneTabelle::Connessione> azienda, RecordContabili::Impostazioni imp,
                      QString cartella, QDate massima);

    void ImpostaAvanzamento(Avanzamento avanzamento) { m_avanzamento = std::move(avanzamento); }

    // Runs the transfer, after RipristinaInterrotto (when that completed an
    // interrupted run, nothing more). Throws Errore with MessaggioErrore (a
    // failure of the run: no file left, no mark changed) or
    // MessaggioConferma (the marks could not be committed: the files were
    // deleted too).
    Esito Esegui();

    // Sets right what a run interrupted in the destination folder left:
    // its temporary files go (the hidden ones its writes of the control file
    // and of the list leave when killed half-way, ".~NORVEL96.INF.a1B2c3",
    // too: no other file); with its list of marks beside NORVEL96.INF its
    // marks are stored (true), otherwise its files go. Throws Errore when the
    // marks cannot be stored (the list stays for the next run).
    bool RipristinaInterrotto();

private:
    void EliminaFile() const;
    void EliminaTemporanei() const;
    void ScriviChiave(const QString &chiave, const QString &valore) const;
    void Avanza();
    void Passo() const;
    void Pubblica(const QStringList &marcati) const;

    std::shared_ptr<tqGestioneTabelle::Connessione> m_azienda;
    RecordContabili::Impostazioni m_imp;
    QString m_cartella;
    QDate m_massima;
    Avanzamento m_avanzamento;
    int m_fatto = 0;
    int m_totale = 1;
    QString m_sezione;
};
