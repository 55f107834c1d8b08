/*
 * Reads and writes subscriptions and prepares what the windows show about them. Saving and
 * deleting are delegated to ScritturaAbbonamenti, while the lookups and the change of program code
 * run their own SQL on the shared connection. Every method that writes opens a Transazione first
 * and commits as its last database step, so an exception on the way skips the commit. The free
 * functions turn the rows from Situazione into totals and the dates from Date into an HTML
 * fragment, without touching the database.
 */
#include "subscriptions/ArchivioAbbonamenti.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "customers/ScritturaAddebiti.h"

namespace tg = tqGestioneTabelle;

// Bound to the texts of ScritturaAbbonamenti, so a refusal reads the same from either class and is
// worded in one place.
const QString &ArchivioAbbonamenti::MessaggioImportiPresenti = ScritturaAbbonamenti::MessaggioImportiPresenti;
const QString &ArchivioAbbonamenti::MessaggioModificatoDaAltri = ScritturaAbbonamenti::MessaggioModificatoDaAltri;
const QString &ArchivioAbbonamenti::MessaggioAbbonamentoEliminato = ScritturaAbbonamenti::MessaggioEliminato;
const QString &ArchivioAbbonamenti::MessaggioClienteModificato = ScritturaAbbonamenti::MessaggioClienteModificato;
const QString &ArchivioAbbonamenti::MessaggioProgrammaInesistente = ScritturaAbbonamenti::MessaggioProgrammaInesistente;
const QString ArchivioAbbonamenti::MessaggioNessunAbbonamento =
    QStringLiteral("Selezionare un abbonamento già registrato per modificarne la sigla programma.");
const QString ArchivioAbbonamenti::QueryVerificaProgramma =
    QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'");

namespace {

const QString Origine = QStringLiteral("ArchivioAbbonamenti");

// Always throws, so callers need no return after it; called inside a transaction, it leaves before
// the commit.
[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ArchivioAbbonamenti::Rifiutata, messaggio, Origine);
}

const QString Rosso = QStringLiteral("#FF0000");

QString InRosso(const QString &testo)
{
    return QStringLiteral("<B><FONT COLOR=\"") + Rosso + QStringLiteral("\">") + testo + QStringLiteral("</FONT></B>");
}

QString TestoData(const QDate &d)
{
    // An invalid date gives an empty string rather than a placeholder, so a caller that needs a
    // visible blank must add it.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

QString RigaSituazione::TipoServizio() const
{
    return ScritturaAddebiti::DescrizioneTipoServizio(tipoServizio);
}

QString RigaSituazione::FatturaEmessa() const
{
    return fatturata ? QStringLiteral("Sì") : QStringLiteral("No");
}

TotaliSituazione CalcolaTotaliSituazione(const QList<RigaSituazione> &righe)
{
    // The conditional selects one of the two fields and += changes that field itself. Rows of 100
    // invoiced, 50 and 30 not invoiced give fatturato 100 and daFatturare 80.
    TotaliSituazione t;
    for (const RigaSituazione &r : righe)
        (r.fatturata ? t.fatturato : t.daFatturare) += r.importo;
    return t;
}

QString TestoTotaleSituazione(Currency importo)
{
    return QStringLiteral("Euro ") + importo.formatta(QStringLiteral("#,##0.00"));
}

// Captions and values are built as two parallel texts, one table cell each, with lines split by
// <BR>. They line up only if both get the same number of lines in the same order, so a new line
// must be added to both. Without dates the result is an empty string, not an empty table.
QString HtmlDettaglioAbbonamento(const std::optional<DateAssistenza> &date, const QDate &oggi)
{
    if (!date)
        return QString();
    const bool conFine = date->fine.isValid();
    // An empty date keeps its line (a blank), so that values stay beside their captions.
    const auto testo = [](const QDate &d) {
        return d.isValid() ? TestoData(d).toHtmlEscaped() : QStringLiteral("&nbsp;");
    };

    QString didascalie = QStringLiteral("Data avviamento:<BR>Inizio assistenza:<BR>");
    QString valori = testo(date->avviamento) + QStringLiteral("<BR>") + testo(date->inizio) + QStringLiteral("<BR>");
    // The closing date adds a third line, in red, only when there is one; unlike the first two it
    // has no blank form.
    if (conFine) {
        didascalie += InRosso(QStringLiteral("Fine assistenza:"));
        valori += InRosso(testo(date->fine));
    }
    // The notice depends on the start date and is left out whenever a closing date exists. With no
    // closing date and today 10/03, a start on 11/03 or a missing start shows it, while a start on
    // 10/03 does not.
    const bool fuoriAssistenza = !conFine && (!date->inizio.isValid() || date->inizio > oggi);

    return QStringLiteral("<DIV ALIGN=\"center\">"
                          "<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" WIDTH=\"100%\">"
                          "<TR>"
                          "<TD WIDTH=\"5%\" CLASS=\"TestoTitolo\"></TD>"
                          "<TD WIDTH=\"50%\" CLASS=\"TestoNormale\"><P STYLE=\"white-space:nowrap\">") +
           didascalie +
           QStringLiteral("</P></TD>"
                          "<TD WIDTH=\"40%\" CLASS=\"TestoNormale\"><P ALIGN=\"right\" STYLE=\"white-space:nowrap\">") +
           valori +
           QStringLiteral("</P></TD>"
                          "<TD WIDTH=\"5%\" CLASS=\"TestoTitolo\"></TD>"
                          "</TR>"
                          "<TR>"
                          "<TD COLSPAN=\"4\" WIDTH=\"90%\" ALIGN=\"center\" CLASS=\"TestoNormale\">"
                          "<P ALIGN=\"center\" STYLE=\"margin-top:0px;margin-bottom:0px\">") +
           (fuoriAssistenza ? InRosso(QStringLiteral("Fuori Assistenza")) : QString()) +
           QStringLiteral("</P></TD>"
                          "</TR>"
                          "</TABLE>"
                          "</DIV>");
}

ArchivioAbbonamenti::ArchivioAbbonamenti(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<Abbonamento> ArchivioAbbonamenti::Leggi(qint32 id)
{
    return ScritturaAbbonamenti(m_connessione, QDateTime()).Leggi(id);
}

qint32 ArchivioAbbonamenti::Salva(const Abbonamento &abbonamento, const Abbonamento &letto, bool avviamento,
                                  const QDateTime &adesso)
{
    // Opened before Registra, so that all it reads and writes belongs to one transaction. If it
    // throws, neither the commit nor the return is reached.
    tg::Transazione t(m_connessione);
    // The flag becomes an optional rule: true passes AnnoSeAnnua, false passes no start-up rule at
    // all. The id is returned only after the commit, so the caller never gets one that was not
    // stored.
    const qint32 id =
        ScritturaAbbonamenti(m_connessione, adesso)
            .Registra(abbonamento, letto,
                      avviamento ? std::optional(ScritturaAddebiti::RegolaAvviamento::AnnoSeAnnua) : std::nullopt);
    t.commit();
    return id;
}

std::optional<bool> ArchivioAbbonamenti::ImportiManualiRegistrati(qint32 id)
{
    const QVariant v =
        m_connessione->Valore(QStringLiteral("SELECT ImportiManuali FROM Abbonamenti WHERE ID = ?"), {id});
    // Three answers: no value when the query gives null, false for 0, true for any other number.
    // Callers must test for a value before using the flag.
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong() != 0;
}

bool ArchivioAbbonamenti::HaImporti(qint32 id)
{
    return ScritturaAbbonamenti(m_connessione, QDateTime()).HaImporti(id);
}

void ArchivioAbbonamenti::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    // Read and checked again under the write lock: another PC may have
    // generated charges since the window asked.
    ScritturaAbbonamenti scrittura(m_connessione, QDateTime());
    // A subscription that is already gone is not an error: nothing is deleted and the method ends
    // normally. Otherwise the record just read is passed on, not one held by the window.
    if (const std::optional<Abbonamento> letto = scrittura.Leggi(id))
        scrittura.Elimina(*letto);
    t.commit();
}

QList<RigaSituazione> ArchivioAbbonamenti::Situazione(qint32 id)
{
    // ID comes last in the sorting, so rows with the same period start and service type keep a
    // fixed order between readings.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT TipoServizio, RigaInFattura, Importo, IDFatturaEmessa "
                                    "FROM ImportiDaFatturare WHERE IDAbbonamento = ? "
                                    "ORDER BY InizioPeriodo, TipoServizio, ID"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<RigaSituazione> righe;
    // The braces fill RigaSituazione by position, so the values must follow the order of its
    // fields. The last one turns the invoice id into a flag: any id other than 0 counts as
    // invoiced, which is what CalcolaTotaliSituazione sorts by.
    for (; !rs.Eof(); rs.MoveNext())
        righe.append({int(rs[QStringLiteral("TipoServizio")].Intero()), rs[QStringLiteral("RigaInFattura")].Testo(),
                      rs[QStringLiteral("Importo")].Importo(), rs[QStringLiteral("IDFatturaEmessa")].Intero() != 0});
    return righe;
}

std::optional<DateAssistenza> ArchivioAbbonamenti::Date(qint32 id)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT DataAvviamento, DataInizioAssistenza, DataFineAssistenza "
                                    "FROM Abbonamenti WHERE ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    // No row and no dates are different answers: a missing subscription gives no value, for which
    // HtmlDettaglioAbbonamento returns an empty text, while an invalid date inside the structure
    // is shown there as a blank line.
    if (rs.Eof())
        return std::nullopt;
    return DateAssistenza{rs[QStringLiteral("DataAvviamento")].Data(),
                          rs[QStringLiteral("DataInizioAssistenza")].Data(),
                          rs[QStringLiteral("DataFineAssistenza")].Data()};
}

QString ArchivioAbbonamenti::NomeCliente(qint64 codice)
{
    // A null result becomes an empty string through QVariant::toString, so a code that is not
    // found looks the same as an empty name.
    return m_connessione->Valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE Codice = ?"), {codice})
        .toString();
}

QStringList ArchivioAbbonamenti::Programmi()
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT SiglaProgramma, Descrizione FROM Programmi "
                                    "ORDER BY SiglaProgramma, Descrizione"),
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    QStringList voci;
    // Each entry is the code, one space and the description, the same form that
    // SiglaProgrammaCorrente returns, so the two can be compared as text. Code "ABC" with
    // description "Magazzino" gives "ABC Magazzino".
    for (; !rs.Eof(); rs.MoveNext())
        voci.append(rs[QStringLiteral("SiglaProgramma")].Testo() + QLatin1Char(' ') +
                    rs[QStringLiteral("Descrizione")].Testo());
    return voci;
}

QString ArchivioAbbonamenti::DescrizioneProgramma(const QString &sigla)
{
    // As in NomeCliente, an unknown code gives an empty string rather than an error.
    return m_connessione->Valore(QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma = ?"), {sigla})
        .toString();
}

bool ArchivioAbbonamenti::AvviamentoDaOffrire(const QString &sigla)
{
    return ScritturaAddebiti::AvviamentoDaOffrire(m_connessione, sigla);
}

QString ArchivioAbbonamenti::SiglaProgrammaCorrente(qint32 id)
{
    // The LEFT JOIN keeps a subscription whose code is no longer in Programmi; with an inner join
    // it would return no row and be refused as if it did not exist.
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT Abbonamenti.codSiglaProgramma AS codSiglaProgramma, "
                                    "Programmi.Descrizione AS Descrizione FROM Abbonamenti "
                                    "LEFT JOIN Programmi ON Abbonamenti.codSiglaProgramma = Programmi.SiglaProgramma "
                                    "WHERE Abbonamenti.ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    // Id 0 is refused like an id that is not found, so the fields below are read only when there
    // is a row.
    if (id == 0 || rs.Eof())
        rifiuta(MessaggioNessunAbbonamento);
    return rs[QStringLiteral("codSiglaProgramma")].Testo() + QLatin1Char(' ') +
           rs[QStringLiteral("Descrizione")].Testo();
}

void ArchivioAbbonamenti::CambiaSiglaProgramma(qint32 id, const QString &sigla)
{
    tg::Transazione t(m_connessione);
    // The new code must exist in Programmi before anything is changed; the message carries the
    // refused code.
    if (m_connessione->Valore(QStringLiteral("SELECT 1 FROM Programmi WHERE SiglaProgramma = ?"), {sigla}).isNull())
        rifiuta(MessaggioProgrammaInesistente.arg(sigla));
    // With id 0 the test stops at once and no UPDATE is sent. Otherwise a count of 0 changed rows
    // means that no subscription has this id, and the refusal comes before the commit.
    if (id == 0 || m_connessione->Esegui(QStringLiteral("UPDATE Abbonamenti SET codSiglaProgramma = ? WHERE ID = ?"),
                                         {sigla, id}) == 0)
        rifiuta(MessaggioNessunAbbonamento);
    t.commit();
}
