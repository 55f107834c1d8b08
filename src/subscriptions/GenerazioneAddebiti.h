#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace tqGestioneTabelle {
class Connessione;
}

// A charge written by the generation of a month: the fields it sets of its
// ImportiDaFatturare row (the others keep the table's defaults: both document
// links 0, OrdineRighe 0, FlagElimina False).
struct AddebitoGenerato
{
    qint32 id = 0;
    qint32 idAbbonamento = 0;
    qint64 codRubrica = 0;
    QString codSiglaPrestazione;
    QString codSiglaIva; // right-aligned to 5 when made of digits only ("   22")
    QString codPianoDeiConti;
    int tipoServizio = 0; // the month generated, 1 to 12
    QString rigaInFattura;
    QDate inizioPeriodo;
    QDate finePeriodo;
    Currency importo;
    QDateTime dataSistema; // the same for every row of one run
    int tipoAddebito = 0;
    bool richiestaQuantita = false;
    Currency quantita;        // 0 unless richiestaQuantita
    Currency importoUnitario; // 0 unless richiestaQuantita
    Currency aliquotaIva;
    bool operator==(const AddebitoGenerato &) const = default;
};

// The periodic charges of a month: one charge-queue row per subscription
// active in month M of year Y, over the period its billing mode fixes,
// replacing the rows of an earlier generation of M/Y that no document holds.
// Nothing here shows a window: the caller answers the questions through the
// callbacks of Interlocutore and shows the outcome's message (Risultato::
// messaggio, with Risultato::stile and the title Titolo) through Messaggio.
//
// A run reads first and asks before it writes: the invoiced check, the
// pro-forma check, the earlier generation (question 2), the customers with a
// zero unit price (the warning window) and the number of charges (question
// 3) all come from reads outside any transaction. Then the wait moment, and
// one transaction on the connection holds what it writes: the checks again
// (another PC may have invoiced meanwhile), the delete of the earlier
// generation, the subscriptions read again and the new rows. A declined run,
// one with nothing to generate and a failed one leave the database as it was.
class GenerazioneAddebiti
{
public:
    // Title of every message of the run.
    static const QString Titolo; // "Generazione Addebiti Periodici"
    // 1: a row of M/Y is invoiced (style 16).
    static const QString MessaggioPeriodoFatturato;
    // 2: rows of an earlier generation of M/Y (style 292, No preselected).
    static const QString DomandaGenerazionePrecedente;
    // 3: "Saranno generati N addebiti." CR LF "Vuoi continuare?" (style 36).
    static QString DomandaAddebiti(int n);
    // 4: written (style 64).
    static const QString MessaggioEffettuata;
    // 5: no subscription active in M (style 64).
    static const QString MessaggioNessunAddebito;
    // 6: a failure once the writing began (style 16); Risultato::messaggio adds CR LF and the cause.
    static const QString MessaggioErrore;
    // A row of M/Y held by a pro-forma that is not invoiced (style 16):
    // names the pro-forma by number and date.
    static QString MessaggioProForma(qint64 numero, const QDate &data);

    static constexpr int StilePeriodoFatturato = 16;
    static constexpr int StileDomandaGenerazionePrecedente = 292;
    static constexpr int StileDomandaAddebiti = 36;
    static constexpr int StileEffettuata = 64;
    static constexpr int StileNessunAddebito = 64;
    static constexpr int StileErrore = 16;
    static constexpr int StileProForma = 16;

    // The Italian name of month 1 to 12, capital initial ("Gennaio" ...
    // "Dicembre") whatever the machine's locale; "" outside 1 to 12.
    static QString NomeMese(int mese);

    // How the run ended.
    enum class Esito {
        Generata,         // rows written and committed (message 4)
        NienteDaGenerare, // no subscription active in M (message 5)
        Rinuncia,         // No to question 2, to the zero-price warning or to question 3 (no message)
        PeriodoFatturato, // a row of M/Y is invoiced (message 1)
        ProForma,         // a row of M/Y is held by a pro-forma not invoiced (MessaggioProForma)
        Fallita,          // an error once the writing began; rolled back (message 6 and the cause)
    };

    // The caller's answers. A question without an answer counts as No; the
    // wait moment without a callback does nothing.
    struct Interlocutore
    {
        // Question 2 (DomandaGenerazionePrecedente): true overwrites.
        std::function<bool()> generazionePrecedente;
        // The zero-price warning (frmControlloClienti) with its list: one line
        // per customer, once, by code: code, " - ", RagioneSociale, CR LF.
        // true goes on.
        std::function<bool(const QString &cCliente)> clientiImportoZero;
        // Question 3 (DomandaAddebiti(n)), n counting every active
        // subscription, the zero-price ones included: true writes.
        std::function<bool(int n)> numeroAddebiti;
        // Once, just before the writing begins: the caller shows its wait
        // label and yields once to paint it (no transaction is open yet).
        // The caller hides the label when Genera returns.
        std::function<void()> inizioScrittura;
    };

    // What to generate and when: month 1 to 12 and year; the clock gives
    // DataSistema (once per run) and today's year for the customers'
    // exemptions.
    struct Richiesta
    {
        int mese = 0;
        int anno = 0;
        std::function<QDateTime()> adesso; // empty: Orologio::Adesso
    };

    struct Risultato
    {
        Esito esito = Esito::Rinuncia;
        // The message to show with Titolo, "" when none (Rinuncia).
        QString messaggio;
        int stile = 0;
        // Fallita: the description of the error.
        QString causa;
        // Generata: the rows written, in Abbonamenti.ID order.
        QList<AddebitoGenerato> righe;
        // ProForma: the pro-forma that holds rows of M/Y.
        qint64 numeroProForma = 0;
        QDate dataProForma;
    };

    // connessione: the company in line's connection (dbDolvenstra), on which
    // the lookups of VAT codes, rates and accounts (mSiglaIva) also run.
    explicit GenerazioneAddebiti(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // One run for month M of year Y. Throws Errore for a month outside 1 to
    // 12 and for a failure of the checks before question 2 (invoiced rows,
    // pro-forma rows, earlier generation); any failure after them ends as
    // Esito::Fallita, with nothing of the run left in the database.
    Risultato Genera(const Richiesta &richiesta, const Interlocutore &interlocutore);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
