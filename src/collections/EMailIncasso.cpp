/*
 * Builds the e-mail that tells a customer a collection was recorded. Leggi does all the database
 * work and gathers the collection, its document, the customer's balance, the open documents and
 * the signature in one Dati. Oggetto and Corpo then compose subject and text from that Dati alone,
 * so they show the state at the time of reading. Domanda is independent of it and words the
 * confirmation for a given address.
 */
#include "collections/EMailIncasso.h"

#include "collections/ArchivioIncassi.h"
#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Recordset.h"

namespace tg = tqGestioneTabelle;

namespace EMailIncasso {

namespace {

const QString ACapo = QStringLiteral("\r\n");
const QString Formato = QStringLiteral("#,##0.00");

Currency importo(const tg::Campo &c)
{
    return c.IsNull() ? Currency() : c.Importo();
}

QDate data(const tg::Campo &c)
{
    return c.IsNull() ? QDate() : c.Data();
}

// Reduces the stored sign to -1 or 1, with null and 0 as 1. The texts below rely on having just
// these two values, since one tests for 1 and another for -1.
qint16 segno(const tg::Campo &c)
{
    return !c.IsNull() && c.Intero() < 0 ? qint16(-1) : qint16(1);
}

QString tipoDocumento(const Dati &d)
{
    return d.segnoMovimento == 1 ? QStringLiteral("Fattura") : QStringLiteral("Nota di credito");
}

QString numeroEData(const Dati &d)
{
    return QStringLiteral(" n. ") + QString::number(d.numeroDocumento) + QStringLiteral(" del ") +
           DateItaliane::FormatoData(d.dataDocumento);
}

QString paragrafoSaldo(const Dati &d)
{
    // The balance covers all the customer's documents, so it can be 0 while open ones offset each
    // other; the paragraph then ends here without listing them.
    if (d.differenza == Currency())
        return QStringLiteral("Alla data odierna, non ci risultano fatture da saldare. Grazie.") + ACapo;
    QString t = QStringLiteral("Le comunichiamo che, alla data odierna, ci risulta un importo a Suo ") +
                (d.differenza > Currency() ? QStringLiteral("debito") : QStringLiteral("credito")) +
                QStringLiteral(" di Euro ") + d.differenza.formatta(Formato) + ACapo;
    t += (d.aperti.size() < 2 ? QStringLiteral("a fronte del seguente documento:")
                              : QStringLiteral("a fronte dei seguenti documenti:")) +
         ACapo;
    for (const DocumentoAperto &a : d.aperti) {
        // The amount is printed as stored, without applying the sign, so the label is what
        // distinguishes a credit note from an invoice.
        t += (a.segnoMovimento == -1 ? QStringLiteral("Nota Cred. ") : QStringLiteral("Fatt. ")) +
             QStringLiteral("n. ") + QString::number(a.numeroDocumento) + QStringLiteral(" del ") +
             DateItaliane::FormatoData(a.dataDocumento) + QStringLiteral(" di Euro ") + a.importo.formatta(Formato);
        if (a.incassato != Currency())
            t += QStringLiteral(" (Incassato Euro ") + a.incassato.formatta(Formato) + QLatin1Char(')');
        t += ACapo;
    }
    return t;
}

} // namespace

std::optional<Dati> Leggi(const std::shared_ptr<tg::Connessione> &c, qint32 idIncasso)
{
    // The left join keeps the collection even when its document is gone: number and customer code
    // then fall back to 0, the date to an empty one and the sign to 1.
    tg::Recordset rs(c,
                     QStringLiteral("SELECT Incassi.TipoIncasso, Incassi.Importo, FattureEmesse.NumeroDocumento, "
                                    "FattureEmesse.DataDocumento, FattureEmesse.SegnoMovimento, "
                                    "FattureEmesse.SegnoMovimento * FattureEmesse.Importo, "
                                    "FattureEmesse.PartitaChiusa, FattureEmesse.codRubrica FROM Incassi "
                                    "LEFT JOIN FattureEmesse ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                                    "WHERE Incassi.ID = ?"),
                     {idIncasso}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    Dati d;
    d.tipoIncasso = rs[0].IsNull() ? 0 : quint8(rs[0].Intero());
    d.importoIncasso = importo(rs[1]);
    d.numeroDocumento = rs[2].IsNull() ? 0 : qint32(rs[2].Intero());
    d.dataDocumento = data(rs[3]);
    d.segnoMovimento = segno(rs[4]);
    // An expression has no declared type: its value is the raw ten-thousandths.
    d.importoDocumento = Currency::daGrezzo(rs[5].IsNull() ? 0 : rs[5].Intero());
    d.partitaChiusa = rs[6].Booleano();
    d.codRubrica = rs[7].IsNull() ? 0 : rs[7].Intero();

    d.indirizzo =
        c->Valore(QStringLiteral("SELECT Email FROM Rubrica WHERE Codice = ? ORDER BY ID LIMIT 1"), {d.codRubrica})
            .toString();
    // Closed documents are included, because the collections subtracted below include theirs as
    // well; leaving them out of one side alone would distort the balance. Here a customer without
    // documents simply counts as 0.
    const Currency fatturato = Currency::daGrezzo(
        c->Valore(QStringLiteral("SELECT IFNULL(SUM(SegnoMovimento * Importo), 0) FROM FattureEmesse "
                                 "WHERE codRubrica = ?"),
                  {d.codRubrica})
            .toLongLong());
    const Currency incassato =
        Currency::daGrezzo(c->Valore(QStringLiteral("SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi "
                                                    "JOIN FattureEmesse ON FattureEmesse.ID = Incassi.IDFatturaEmessa "
                                                    "WHERE FattureEmesse.codRubrica = ?"),
                                     {d.codRubrica})
                               .toLongLong());
    // Above 0 the customer owes money, below 0 the customer is in credit: 150.00 invoiced less a
    // credit note of 20.00 and 100.00 collected gives 30.00 owed.
    d.differenza = fatturato - incassato;

    tg::Recordset aperti(c,
                         QStringLiteral("SELECT SegnoMovimento, NumeroDocumento, DataDocumento, Importo, "
                                        "(SELECT IFNULL(SUM(Incassi.Importo), 0) FROM Incassi "
                                        "WHERE Incassi.IDFatturaEmessa = FattureEmesse.ID) FROM FattureEmesse "
                                        "WHERE NOT IFNULL(PartitaChiusa, 0) AND codRubrica = ? "
                                        "ORDER BY DataDocumento, NumeroDocumento"),
                         {d.codRubrica}, tg::adOpenStatic, tg::adLockReadOnly);
    // The last column needs no null test, unlike the others, because its subquery already returns
    // 0 for a document without collections.
    for (; !aperti.Eof(); aperti.MoveNext())
        d.aperti << DocumentoAperto{.segnoMovimento = segno(aperti[0]),
                                    .numeroDocumento = aperti[1].IsNull() ? 0 : qint32(aperti[1].Intero()),
                                    .dataDocumento = data(aperti[2]),
                                    .importo = importo(aperti[3]),
                                    .incassato = Currency::daGrezzo(aperti[4].Intero())};

    tg::Recordset studio(c, QStringLiteral("SELECT FirmaEMail FROM DatiStudio LIMIT 1"), {}, tg::adOpenStatic,
                         tg::adLockReadOnly);
    // Without a DatiStudio row firma stays unset, and Corpo then adds neither the signature nor
    // the blank line before it.
    if (!studio.Eof())
        d.firma = studio[0].Testo();
    return d;
}

// Gives for example "Registrazione Incasso Fattura n. 12 del 05/03/2024".
QString Oggetto(const Dati &d)
{
    return QStringLiteral("Registrazione Incasso ") + tipoDocumento(d) + numeroEData(d);
}

QString Corpo(const Dati &d)
{
    QString t = QStringLiteral("Gentile Cliente,") + ACapo + ACapo;
    t += QStringLiteral("Le comunichiamo che abbiamo contabilizzato l'incasso") +
         ArchivioIncassi::FraseEMail(d.tipoIncasso) + QStringLiteral(" di Euro ") + d.importoIncasso.formatta(Formato) +
         ACapo;
    // The wording follows the document's closed flag, not a comparison of amounts: a document
    // closed with money still missing reads "a saldo". Leggi must therefore run after the
    // collection and the flag have been saved.
    t += (d.partitaChiusa ? QStringLiteral("a saldo ") : QStringLiteral("in acconto ")) + QStringLiteral("della ") +
         tipoDocumento(d) + numeroEData(d) + QStringLiteral(" di Euro ") + d.importoDocumento.formatta(Formato) +
         QLatin1Char('.') + ACapo;
    t += ACapo;
    t += paragrafoSaldo(d);
    if (d.firma)
        t += ACapo + *d.firma;
    return t;
}

QString Domanda(const QString &indirizzo)
{
    QString pec;
    // Upper-casing makes the test ignore case. It matches a domain that begins with "pec."; a
    // certified mailbox under another kind of domain gets the plain question without the warning.
    if (indirizzo.toUpper().contains(QStringLiteral("@PEC.")))
        pec = ACapo + QStringLiteral("ATTENZIONE!") + ACapo +
              QStringLiteral("Si sta inviando ad un indirizzo di Posta Certificata.") + ACapo +
              QStringLiteral("Verificare se il destinatario consente la ricezione.");
    return QStringLiteral("Stai per inviare una E-Mail all'indirizzo ") + indirizzo + pec + ACapo +
           QStringLiteral("Vuoi continuare?");
}

} // namespace EMailIncasso
