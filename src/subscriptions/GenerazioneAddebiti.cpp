/*
 * Generates the charges of one month from the subscriptions active in it, replacing those of an
 * earlier generation that are not invoiced. Genera builds a Generazione for the one run; it first
 * refuses a month already invoiced or held by a pro-forma, then puts its questions through the
 * callbacks of the Interlocutore, and only then opens the transaction. Inside it the refusal is
 * checked again, the old rows are deleted, the subscriptions are read afresh, and each becomes a
 * row computed by Riga and written by Inserisci through ScritturaAddebiti. Questions come before
 * the transaction, so no lock waits for an answer.
 */
#include "subscriptions/GenerazioneAddebiti.h"

#include "common/CauseErrori.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/IstruzioniPreparate.h"
#include "common/Orologio.h"
#include "common/Recordset.h"
#include "common/TipiCampo.h"
#include "common/Transazione.h"
#include "common/tqGestioneStringhe.h"
#include "customers/ScritturaAddebiti.h"
#include "services/mSiglaIva.h"

#include <QHash>

#include <array>
#include <optional>

namespace tg = tqGestioneTabelle;

const QString GenerazioneAddebiti::Titolo = QStringLiteral("Generazione Addebiti Periodici");
const QString GenerazioneAddebiti::MessaggioPeriodoFatturato =
    QStringLiteral("Impossibile generare Addebiti a Clienti!\r\nIl periodo risulta già fatturato.");
const QString GenerazioneAddebiti::DomandaGenerazionePrecedente =
    QStringLiteral("Gli importi del periodo sono già stati generati!\r\nVuoi continuare (la generazione precedente "
                   "verrà sovrascritta)?");
const QString GenerazioneAddebiti::MessaggioEffettuata =
    QStringLiteral("Generazione addebiti a clienti effettuata con successo!");
const QString GenerazioneAddebiti::MessaggioNessunAddebito = QStringLiteral("Nessun addebito a cliente da generare!");
const QString GenerazioneAddebiti::MessaggioErrore =
    QStringLiteral("Generazione addebiti a cliente NON effettuata: Errore durante l'elaborazione dei dati!");

QString GenerazioneAddebiti::DomandaAddebiti(int n)
{
    return QStringLiteral("Saranno generati %1 addebiti.\r\nVuoi continuare?").arg(n);
}

QString GenerazioneAddebiti::MessaggioProForma(qint64 numero, const QDate &data)
{
    return QStringLiteral("Impossibile generare Addebiti a Clienti!\r\nAddebiti del periodo sono compresi nella "
                          "fattura pro-forma n. %1 del %2, non ancora fatturata.")
        .arg(numero)
        .arg(data.toString(QStringLiteral("dd/MM/yyyy")));
}

QString GenerazioneAddebiti::NomeMese(int mese)
{
    static const std::array<const char *, 12> nomi = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                                      "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                                      "Settembre", "Ottobre",  "Novembre", "Dicembre"};
    // The array counts from 0 and months from 1, so anything outside 1 to 12 must stop here before
    // the index is formed.
    if (mese < 1 || mese > 12)
        return QString();
    return QString::fromLatin1(nomi[size_t(mese - 1)]);
}

namespace {

using Esito = GenerazioneAddebiti::Esito;
using Risultato = GenerazioneAddebiti::Risultato;

// The month of a year: its number, the two-digit column suffix of its value,
// its first and last day, and the bounds of the year that find its rows by
// the year of InizioPeriodo.
struct Periodo
{
    int mese = 0;
    int anno = 0;
    QString mm;
    QDate primo, ultimo;
    QDate inizioAnno, inizioAnnoSeguente;
};

// The rows of M/Y: TipoServizio M and InizioPeriodo within Y (dates are
// stored as ISO texts, so a range on the text finds the year).
const QString RigheDelMese = QStringLiteral(" TipoServizio = ? AND InizioPeriodo >= ? AND InizioPeriodo < ?");

QVariantList valoriMese(const Periodo &p)
{
    // The order matches the three placeholders of RigheDelMese. The month is found by TipoServizio
    // and only the year by InizioPeriodo, because a charge may start in another month: one of June
    // 2024 covering April to June starts on 2024-04-01, and is still found by 6 and the range from
    // 2024-01-01 up to, not including, 2025-01-01.
    return {p.mese, p.inizioAnno, p.inizioAnnoSeguente};
}

// A subscription active in M: its value of M not zero, started on or before
// the last day of M, not ended before its first day. The day of a date is
// its first ten characters (a date stored with a time is still that day).
QString condizioneAttivo(const Periodo &p)
{
    // A column name cannot be bound, so the suffix is joined into the text; the constructor limits
    // it to 01 to 12. A Null end date means still running, while a Null start date fails the
    // comparison and leaves the subscription out. For February 2024 the start must be by
    // 2024-02-29 and the end not before 2024-02-01.
    return QStringLiteral("Abbonamenti.Importo") + p.mm +
           QStringLiteral(" <> 0 AND substr(Abbonamenti.DataInizioAssistenza, 1, 10) <= ? AND "
                          "(Abbonamenti.DataFineAssistenza IS NULL OR "
                          "substr(Abbonamenti.DataFineAssistenza, 1, 10) >= ?)");
}

QVariantList valoriAttivo(const Periodo &p)
{
    // Last day first, then first day, as the placeholders of condizioneAttivo stand. They are
    // bound as ISO texts because they are compared with the ten characters substr returns.
    return {p.ultimo.toString(Qt::ISODate), p.primo.toString(Qt::ISODate)};
}

using tg::Cursore;

// A subscription as the writing reads it.
struct Abbonamento
{
    qint32 id = 0;
    qint64 codRubrica = 0;
    QString codSiglaProgramma;
    // Index 0 is January. With importiManuali these are amounts, otherwise quantities to multiply
    // by impUnitario.
    std::array<Currency, 12> valori{};
    bool importiManuali = false;
    // 0 extends the period forward over the following months without a value, 1 backward over the
    // preceding ones, 2 takes the whole year; other values leave the single month.
    int modalita = -1; // Null: neither mode
    QString rigaInFattura;
    int tipoAddebito = 0;
    Currency impUnitario;
    QString codSiglaIvaEsenzione;
    QString annoEsenzione;
};

// One run for one month. Esegui is the entry point; the lookup caches and the current year belong
// to the run, so an object is not meant to be kept for a second one.
class Generazione
{
public:
    Generazione(std::shared_ptr<tg::Connessione> c, const GenerazioneAddebiti::Richiesta &r,
                const GenerazioneAddebiti::Interlocutore &i)
        : m_c(std::move(c)), m_i(i)
    {
        if (r.mese < 1 || r.mese > 12)
            throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Mese non valido: %1.").arg(r.mese),
                         QStringLiteral("GenerazioneAddebiti"));
        // The upper limit leaves room for the first day of the following year, which must keep
        // four digits for the comparison of ISO texts to follow the calendar.
        if (r.anno < 1 || r.anno > 9998)
            throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Anno non valido: %1.").arg(r.anno),
                         QStringLiteral("GenerazioneAddebiti"));
        m_p.mese = r.mese;
        m_p.anno = r.anno;
        // Month 3 gives "03", the ending of the column Importo03.
        m_p.mm = QStringLiteral("%1").arg(r.mese, 2, 10, QLatin1Char('0'));
        m_p.primo = QDate(r.anno, r.mese, 1);
        m_p.ultimo = QDate(r.anno, r.mese, m_p.primo.daysInMonth());
        m_p.inizioAnno = QDate(r.anno, 1, 1);
        m_p.inizioAnnoSeguente = QDate(r.anno + 1, 1, 1);
        // The caller may supply its own clock; without one the program's is used.
        m_adesso = r.adesso ? r.adesso : std::function<QDateTime()>(&Orologio::Adesso);
    }

    Risultato Esegui()
    {
        // The refusal comes before the overwrite question, so the user is not asked about a month
        // that cannot be generated.
        if (auto rifiuto = Rifiuto())
            return *rifiuto;
        // Declining here, as at the later questions, returns a default Risultato with no message
        // set, and nothing has been written.
        if (GenerazionePrecedente() && !chiedi(m_i.generazionePrecedente))
            return {};
        // Exceptions from reading and writing become a Fallita result with their cause. Those of
        // the constructor and of the two checks above are outside this block and reach the caller.
        try {
            return LetturaEScrittura();
        } catch (const std::exception &e) {
            return fallita(CauseErrori::Eccezione(e));
        }
    }

private:
    // A callback that is not set counts as a no, so a run without someone to answer does not go
    // on.
    static bool chiedi(const std::function<bool()> &domanda) { return domanda && domanda(); }

    static Risultato messaggio(Esito esito, const QString &testo, int stile)
    {
        Risultato r;
        r.esito = esito;
        r.messaggio = testo;
        r.stile = stile;
        return r;
    }

    static Risultato fallita(const QString &causa)
    {
        // The cause is kept in its own field and also added to the message on a new line, when
        // there is one.
        Risultato r = messaggio(Esito::Fallita, GenerazioneAddebiti::MessaggioErrore, GenerazioneAddebiti::StileErrore);
        r.causa = causa;
        if (!causa.isEmpty())
            r.messaggio += QStringLiteral("\r\n") + causa;
        return r;
    }

    // The month refused: a row of M/Y invoiced, or held by a pro-forma that
    // is not invoiced (the delete would take lines from under it).
    std::optional<Risultato> Rifiuto()
    {
        // One matching row is enough to refuse, hence LIMIT 1. IFNULL makes a Null link read as 0,
        // not invoiced.
        if (!m_c->Valore(QStringLiteral("SELECT ID FROM ImportiDaFatturare WHERE IFNULL(IDFatturaEmessa, 0) <> 0 AND") +
                             RigheDelMese + QStringLiteral(" LIMIT 1"),
                         valoriMese(m_p))
                 .isNull())
            return messaggio(Esito::PeriodoFatturato, GenerazioneAddebiti::MessaggioPeriodoFatturato,
                             GenerazioneAddebiti::StilePeriodoFatturato);
        // The inner join drops charges whose pro-forma no longer exists, so a dangling link does
        // not block the month. When several pro-formas hold charges, the earliest by date and then
        // number is the one named.
        tg::Recordset rs(
            m_c,
            QStringLiteral("SELECT FattureProForma.NumeroDocumento, FattureProForma.DataDocumento FROM "
                           "ImportiDaFatturare JOIN FattureProForma ON FattureProForma.ID = "
                           "ImportiDaFatturare.IDFatturaProForma WHERE "
                           "(ImportiDaFatturare.IDFatturaEmessa = 0 OR ImportiDaFatturare.IDFatturaEmessa IS NULL) AND "
                           "ImportiDaFatturare.IDFatturaProForma <> 0 AND") +
                RigheDelMese +
                QStringLiteral(" ORDER BY FattureProForma.DataDocumento, "
                               "FattureProForma.NumeroDocumento LIMIT 1"),
            valoriMese(m_p), tg::adOpenStatic, tg::adLockReadOnly);
        if (rs.Eof())
            return std::nullopt;
        Risultato r = messaggio(Esito::ProForma,
                                GenerazioneAddebiti::MessaggioProForma(rs[QStringLiteral("NumeroDocumento")].Intero(),
                                                                       rs[QStringLiteral("DataDocumento")].Data()),
                                GenerazioneAddebiti::StileProForma);
        r.numeroProForma = rs[QStringLiteral("NumeroDocumento")].Intero();
        r.dataProForma = rs[QStringLiteral("DataDocumento")].Data();
        return r;
    }

    bool GenerazionePrecedente()
    {
        // The same condition as the DELETE in Scrittura, so the question is put exactly when there
        // are rows to overwrite. The two must change together.
        return !m_c->Valore(QStringLiteral("SELECT ID FROM ImportiDaFatturare WHERE (IDFatturaEmessa = 0 OR "
                                           "IDFatturaEmessa IS NULL) AND") +
                                RigheDelMese + QStringLiteral(" LIMIT 1"),
                            valoriMese(m_p))
                    .isNull();
    }

    // The subscriptions active in M, read once before any question: their
    // number, and each customer, once, by code, that has one whose values
    // are quantities of a service priced 0 (a missing service is not
    // listed): "code - RagioneSociale" CR LF.
    struct Attivi
    {
        int numero = 0;
        QString clientiImportoZero;
    };
    Attivi LetturaAttivi()
    {
        // For a missing service the price is Null, so the expression gives Null for quantities and
        // 0 for manual amounts; neither lists the customer. The CASE in the query looks up the
        // name only for rows that will be listed.
        const QString zero = QStringLiteral("(NOT Abbonamenti.ImportiManuali AND Programmi.Importo00 = 0)");
        Cursore c(*m_c,
                  QStringLiteral("SELECT Abbonamenti.codRubrica, ") + zero + QStringLiteral(", CASE WHEN ") + zero +
                      QStringLiteral(" THEN (SELECT RagioneSociale FROM Rubrica WHERE Rubrica.Codice = "
                                     "Abbonamenti.codRubrica ORDER BY Rubrica.ID LIMIT 1) END FROM Abbonamenti LEFT "
                                     "JOIN Programmi ON Abbonamenti.codSiglaProgramma = Programmi.SiglaProgramma "
                                     "WHERE ") +
                      condizioneAttivo(m_p) + QStringLiteral(" ORDER BY Abbonamenti.codRubrica"),
                  valoriAttivo(m_p));
        Attivi a;
        // The rows come ordered by customer code, so remembering the last code listed is enough to
        // avoid repeats: codes 7, 7, 9 give two lines. Being optional, it starts out equal to no
        // code, 0 included.
        std::optional<qint64> ultimo;
        while (c.Avanti()) {
            // Counted before the tests below, since subscriptions priced 0 are generated too.
            ++a.numero;
            if (c.Nullo(1) || c.Intero(1) == 0)
                continue;
            const qint64 codice = c.Intero(0);
            if (ultimo == codice)
                continue;
            ultimo = codice;
            a.clientiImportoZero +=
                QString::number(codice) + QStringLiteral(" - ") + c.Testo(2) + QStringLiteral("\r\n");
        }
        return a;
    }

    Risultato LetturaEScrittura()
    {
        const Attivi attivi = LetturaAttivi();
        // The question is put only when there are customers to list. With no active subscription
        // the list is empty as well, so the run goes straight to the message that there is nothing
        // to generate.
        if (!attivi.clientiImportoZero.isEmpty() &&
            !(m_i.clientiImportoZero && m_i.clientiImportoZero(attivi.clientiImportoZero)))
            return {};
        const int n = attivi.numero;
        if (n == 0)
            return messaggio(Esito::NienteDaGenerare, GenerazioneAddebiti::MessaggioNessunAddebito,
                             GenerazioneAddebiti::StileNessunAddebito);
        // The number shown is the one counted before the transaction. Scrittura reads the
        // subscriptions again, so the rows written may differ from it if another user changes them
        // meanwhile.
        if (!(m_i.numeroAddebiti && m_i.numeroAddebiti(n)))
            return {};
        // Unlike the questions this is only a notice with no answer, so a missing callback does
        // not stop the run.
        if (m_i.inizioScrittura)
            m_i.inizioScrittura();
        return Scrittura(n);
    }

    // The transaction: the checks again (another PC may have invoiced or
    // taken rows into a pro-forma since they were read), the earlier
    // generation deleted, the subscriptions read again and written; the
    // cache sized for the rows counted before.
    Risultato Scrittura(int annunciati)
    {
        // Every page the run changes stays in memory until the commit.
        tg::CacheScritture cache(m_c, annunciati);
        // Declared after the cache and so destroyed before it: the transaction ends while the
        // cache is still in place. The returns below leave without a commit.
        tg::Transazione t(m_c);
        if (auto rifiuto = Rifiuto())
            return *rifiuto;
        // Invoiced rows are excluded here too, although Rifiuto has just ruled them out. The new
        // rows are written only after this, or the delete would take them as well.
        m_c->Esegui(QStringLiteral(
                        "DELETE FROM ImportiDaFatturare WHERE (IDFatturaEmessa = 0 OR IDFatturaEmessa IS NULL) AND") +
                        RigheDelMese,
                    valoriMese(m_p));
        const std::vector<Abbonamento> abbonamenti = Abbonamenti();
        // The subscriptions may have ended or changed since they were counted. Returning before
        // the commit means the delete above is not confirmed either.
        if (abbonamenti.empty())
            return messaggio(Esito::NienteDaGenerare, GenerazioneAddebiti::MessaggioNessunAddebito,
                             GenerazioneAddebiti::StileNessunAddebito);
        // Taken once: every row of the run has the same DataSistema, to the second.
        const QDateTime letto = m_adesso();
        // Drops the milliseconds: 10:15:30.750 becomes 10:15:30.
        const QDateTime adesso(letto.date(), QTime(letto.time().hour(), letto.time().minute(), letto.time().second()));
        // Must be set before the first call to Riga, which compares it with the exemption year. It
        // is the year of the clock, not of the month generated: December 2024 generated in January
        // 2025 looks for an exemption of 2025.
        m_annoCorrente = adesso.date().year();
        ScritturaAddebiti scrittura(m_c, adesso);
        Risultato r =
            messaggio(Esito::Generata, GenerazioneAddebiti::MessaggioEffettuata, GenerazioneAddebiti::StileEffettuata);
        r.righe.reserve(qsizetype(abbonamenti.size()));
        for (const Abbonamento &a : abbonamenti) {
            AddebitoGenerato riga = Riga(a);
            riga.dataSistema = adesso;
            // Fills in the row's id and VAT rate, so it has to come before the row is moved into
            // the result.
            Inserisci(scrittura, riga);
            r.righe.append(std::move(riga));
        }
        // A single commit for the whole month: an exception on one row skips it, and Esegui
        // reports the failure.
        t.commit();
        return r;
    }

    std::vector<Abbonamento> Abbonamenti()
    {
        // The list is read to its end before the writing starts. Fields are fetched below by
        // position, so a column added or moved here shifts the numbers there.
        QString sql = QStringLiteral("SELECT Abbonamenti.ID, Abbonamenti.codRubrica, Abbonamenti.codSiglaProgramma, "
                                     "Abbonamenti.ImportiManuali, Abbonamenti.ModalitaFatturazione, "
                                     "Programmi.RigaInFattura, Programmi.TipoAddebito, "
                                     "Programmi.Importo00, Rubrica.CodSiglaIvaEsenzione, Rubrica.AnnoEsenzione");
        // Adds Importo01 to Importo12 after the ten fixed columns, which puts January at position
        // 10.
        for (int m = 1; m <= 12; ++m)
            sql += QStringLiteral(", Abbonamenti.Importo%1").arg(m, 2, 10, QLatin1Char('0'));
        // The customer is the first row of Rubrica with the code.
        sql += QStringLiteral(" FROM (Abbonamenti LEFT JOIN Programmi ON Abbonamenti.codSiglaProgramma = "
                              "Programmi.SiglaProgramma) LEFT JOIN Rubrica ON Rubrica.ID = (SELECT ID FROM Rubrica "
                              "AS Cliente WHERE Cliente.Codice = Abbonamenti.codRubrica ORDER BY Cliente.ID LIMIT 1) "
                              "WHERE ") +
               condizioneAttivo(m_p) + QStringLiteral(" ORDER BY Abbonamenti.ID");
        Cursore c(*m_c, sql, valoriAttivo(m_p));
        std::vector<Abbonamento> elenco;
        while (c.Avanti()) {
            Abbonamento a;
            a.id = qint32(c.Intero(0));
            a.codRubrica = c.Intero(1);
            a.codSiglaProgramma = c.Testo(2);
            a.importiManuali = c.Booleano(3);
            // Null is kept apart from 0, which is a mode of its own and would stretch the period
            // forward.
            a.modalita = c.Nullo(4) ? -1 : int(c.Intero(4));
            a.rigaInFattura = c.Testo(5);
            a.tipoAddebito = int(c.Intero(6));
            a.impUnitario = c.Importo(7);
            a.codSiglaIvaEsenzione = c.Testo(8);
            a.annoEsenzione = c.Testo(9);
            for (int m = 0; m < 12; ++m)
                a.valori[size_t(m)] = c.Importo(10 + m);
            elenco.push_back(std::move(a));
        }
        return elenco;
    }

    // The period, amount, text and VAT data of a subscription's charge.
    AddebitoGenerato Riga(const Abbonamento &a)
    {
        AddebitoGenerato r;
        r.idAbbonamento = a.id;
        r.codRubrica = a.codRubrica;
        r.codSiglaPrestazione = a.codSiglaProgramma;
        r.tipoServizio = m_p.mese;
        r.tipoAddebito = a.tipoAddebito;

        // The period is worked out from the twelve values of the subscription: months at zero next
        // to the generated one belong to its charge.
        const int m = m_p.mese;
        auto valore = [&](int mese) { return a.valori[size_t(mese - 1)]; };
        int inizio = m;
        int fine = m;
        QString testoPeriodo;
        if (a.modalita == 1) {
            // With values in March and June only, June goes back over May and April and stops at
            // March, giving April to June. March goes back to January, where the limit of the year
            // stops it.
            while (inizio > 1 && valore(inizio - 1).isZero())
                --inizio;
        } else if (a.modalita == 0) {
            // With values in January, April and July, April goes on over May and June and stops
            // before July, giving April to June. The period does not pass December, even when the
            // next value falls in the following year.
            while (fine < 12 && valore(fine + 1).isZero())
                ++fine;
        }
        // The whole year, whichever month carries the value.
        if (a.modalita == 2) {
            r.inizioPeriodo = QDate(m_p.anno, 1, 1);
            r.finePeriodo = QDate(m_p.anno, 12, 31);
            testoPeriodo = QStringLiteral(" anno %1").arg(m_p.anno);
        } else {
            // Always whole months: the last day comes from the calendar, so a period ending in
            // February 2024 closes on the 29th.
            r.inizioPeriodo = QDate(m_p.anno, inizio, 1);
            r.finePeriodo = QDate(m_p.anno, fine, QDate(m_p.anno, fine, 1).daysInMonth());
            testoPeriodo = GenerazioneAddebiti::NomeMese(inizio);
            // A single month reads "Marzo 2024", a longer period "Aprile - Giugno 2024".
            if (fine != inizio)
                testoPeriodo += QStringLiteral(" - ") + GenerazioneAddebiti::NomeMese(fine);
            testoPeriodo += QStringLiteral(" %1").arg(m_p.anno);
        }

        const Currency v = valore(m);
        if (a.importiManuali) {
            r.importo = v;
        } else {
            // The value is a quantity: a price of 50 with a value of 3 gives 150, and the row also
            // carries price and quantity. With 1 or -1 the amount alone, 50 or -50, says it all,
            // and the quantity fields are left unset.
            r.importo = a.impUnitario.per(v);
            if (v != Currency::daUnita(1) && v != Currency::daUnita(-1)) {
                r.richiestaQuantita = true;
                r.importoUnitario = a.impUnitario;
                r.quantita = v;
            }
        }
        // The period follows the text only when there is an amount; a row at zero keeps the bare
        // text of the service.
        r.rigaInFattura = r.importo.isZero() ? a.rigaInFattura : a.rigaInFattura + QLatin1Char(' ') + testoPeriodo;

        // An exemption counts only when its year is the current one; an expired one gives an empty
        // code, and the service's own code is used below.
        const QString esenzione = tqGestioneStringhe::CifreIniziali(a.annoEsenzione) == m_annoCorrente
                                      ? a.codSiglaIvaEsenzione.trimmed()
                                      : QString();
        QString sigla = esenzione.isEmpty() ? SiglaPrestazione(a.codSiglaProgramma) : esenzione;
        r.codSiglaIva = ScritturaAddebiti::SiglaIva(sigla);
        // The account comes from the service even when the VAT code comes from the customer's
        // exemption.
        r.codPianoDeiConti = ContoPrestazione(a.codSiglaProgramma);
        return r;
    }

    // The lookups of one run, each asked once per code: inside the run's
    // transaction what they read cannot change.
    QString SiglaPrestazione(const QString &sigla)
    {
        const QString &chiave = sigla;
        auto it = m_sigle.constFind(chiave);
        // The test is on the key, not on the value found, so an empty answer is remembered too and
        // not asked again for each subscription to the same service.
        if (it == m_sigle.constEnd())
            it = m_sigle.insert(chiave, mSiglaIva::SiglaIvaPrestazione(m_c, sigla, QString()));
        return *it;
    }

    QString ContoPrestazione(const QString &sigla)
    {
        // Kept in a map of its own, since the same service code leads to a different answer than
        // in SiglaPrestazione.
        const QString &chiave = sigla;
        auto it = m_conti.constFind(chiave);
        if (it == m_conti.constEnd())
            it = m_conti.insert(chiave, mSiglaIva::ContoRicavoPrestazione(m_c, sigla));
        return *it;
    }

    // The row, through the charges' writer, with the rate it writes.
    static void Inserisci(ScritturaAddebiti &scrittura, AddebitoGenerato &r)
    {
        // Taken from the writer first and copied into the charge below, so the result returned to
        // the caller shows the same rate.
        r.aliquotaIva = scrittura.AliquotaIva(r.codSiglaIva);
        // Fields not assigned here keep their defaults; the links to an invoice and to a pro-forma
        // are not set, since a generated charge starts with neither.
        ImportoDaFatturare importo{.codRubrica = r.codRubrica};
        RigheRubrica::Addebito &a = importo.riga;
        a.idAbbonamento = r.idAbbonamento;
        a.tipoServizio = r.tipoServizio;
        a.tipoAddebito = r.tipoAddebito;
        a.rigaInFattura = r.rigaInFattura;
        a.codSiglaPrestazione = r.codSiglaPrestazione;
        a.codSiglaIva = r.codSiglaIva;
        a.codPianoDeiConti = r.codPianoDeiConti;
        a.importo = r.importo;
        a.quantita = r.quantita;
        a.importoUnitario = r.importoUnitario;
        a.aliquotaIva = r.aliquotaIva;
        a.inizioPeriodo = r.inizioPeriodo;
        a.finePeriodo = r.finePeriodo;
        a.dataSistema = r.dataSistema;
        a.richiestaQuantita = r.richiestaQuantita;
        // Registered under the writer's default rules; the id of the new row goes back into the
        // result.
        r.id = scrittura.Registra(importo, {});
    }

    std::shared_ptr<tg::Connessione> m_c;
    // Held by reference, so the callbacks must outlive the run; Genera keeps to this by creating
    // and running the object in one expression.
    const GenerazioneAddebiti::Interlocutore &m_i;
    Periodo m_p;
    std::function<QDateTime()> m_adesso;
    // Stays 0 until Scrittura sets it.
    int m_annoCorrente = 0;
    QHash<QString, QString> m_sigle;
    QHash<QString, QString> m_conti;
};

} // namespace

GenerazioneAddebiti::GenerazioneAddebiti(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

GenerazioneAddebiti::Risultato GenerazioneAddebiti::Genera(const Richiesta &richiesta,
                                                           const Interlocutore &interlocutore)
{
    // A fresh object for each call, so codes and accounts looked up in one run are not reused in
    // the next, when they may have changed. An invalid month or year throws from the constructor,
    // before any query.
    return Generazione(m_connessione, richiesta, interlocutore).Esegui();
}
