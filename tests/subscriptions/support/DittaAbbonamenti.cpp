/*
 * Fills a test company's database with the rows that subscription billing works on, and reads the
 * billing queue back as text. The writing methods turn plain strings into amounts and aligned
 * codes and pass one row each to InserisciRiga; those that return a value hand back its result.
 * The reading methods go through a read-only recordset and give one string per row, so a test can
 * compare whole lists at once. Related rows have to be given matching codes by the caller, as
 * nothing here checks that a customer, service or VAT code exists.
 */
#include "DittaAbbonamenti.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "common/tqGestioneStringhe.h"

namespace tg = tqGestioneTabelle;

// Text that cannot be read as an amount gives a default Currency and no error, so a typing mistake
// in test data shows up only as an unexpected amount.
Currency DittaAbbonamenti::euro(const QString &testo)
{
    return Currency::daTesto(testo).value_or(Currency());
}

// Reads pairs of month and amount separated by spaces. "1:10 3:25" sets m[0] to 10 and m[2] to 25
// and leaves the other ten months at the default. Each pair needs its colon and a month from 1 to
// 12, since the index is not checked. If a month is repeated, the last amount stays.
std::array<Currency, 12> DittaAbbonamenti::mesi(const QString &valori)
{
    std::array<Currency, 12> m{};
    for (const QString &coppia : valori.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parti = coppia.split(QLatin1Char(':'));
        m[size_t(parti.at(0).toInt() - 1)] = euro(parti.at(1));
    }
    return m;
}

// Converts the text once and copies the amount to all twelve months, for subscriptions that cost
// the same all year.
std::array<Currency, 12> DittaAbbonamenti::ogniMese(const QString &valore)
{
    std::array<Currency, 12> m{};
    m.fill(euro(valore));
    return m;
}

void DittaAbbonamenti::siglaIva(const QString &codice, const QString &aliquota) const
{
    // AllineaCodice gets a local copy, so the description below is built from the code as the
    // caller wrote it. The width of 5 is the same as in prestazione, which lets the two tables
    // agree on the code.
    QString c = codice;
    InserisciRiga(QStringLiteral("SigleIva"), {{QStringLiteral("Codice"), tqGestioneStringhe::AllineaCodice(c, 5)},
                                               {QStringLiteral("Descrizione"), QStringLiteral("Aliquota ") + codice},
                                               {QStringLiteral("Aliquota"), euro(aliquota).comeVariant()}});
}

void DittaAbbonamenti::conto(const QString &sigla) const
{
    InserisciRiga(QStringLiteral("PianoDeiConti"),
                  {{QStringLiteral("Sigla"), sigla}, {QStringLiteral("Descrizione"), QStringLiteral("Ricavi")}});
}

// The text for the invoice line also serves as the description, and of the prices only Importo00
// is filled. The VAT code is aligned as in siglaIva, while sigla and conto are stored as given and
// must match the other rows exactly.
void DittaAbbonamenti::prestazione(const QString &sigla, const QString &rigaInFattura, const QString &prezzo,
                                   const QString &codSiglaIva, const QString &conto, int tipoAddebito) const
{
    QString iva = codSiglaIva;
    InserisciRiga(QStringLiteral("Programmi"),
                  {{QStringLiteral("SiglaProgramma"), sigla},
                   {QStringLiteral("Descrizione"), rigaInFattura},
                   {QStringLiteral("RigaInFattura"), rigaInFattura},
                   {QStringLiteral("Importo00"), euro(prezzo).comeVariant()},
                   {QStringLiteral("CodSiglaIva"), tqGestioneStringhe::AllineaCodice(iva, 5)},
                   {QStringLiteral("CodPianoDeiConti"), conto},
                   {QStringLiteral("TipoAddebito"), tipoAddebito}});
}

// The search key is derived from the name through NormalizzaTesto, so callers cannot give one that
// disagrees with it. The exemption code is stored as given, without the alignment used in siglaIva
// and prestazione.
qint32 DittaAbbonamenti::cliente(qint64 codice, const QString &ragioneSociale, const QString &esenzione,
                                 const QString &annoEsenzione) const
{
    return InserisciRiga(QStringLiteral("Rubrica"),
                         {{QStringLiteral("Codice"), codice},
                          {QStringLiteral("RagioneSociale"), ragioneSociale},
                          {QStringLiteral("ChiaveRicerca"), tqGestioneStringhe::NormalizzaTesto(ragioneSociale, true)},
                          {QStringLiteral("CodSiglaIvaEsenzione"), esenzione},
                          {QStringLiteral("AnnoEsenzione"), annoEsenzione}});
}

qint32 DittaAbbonamenti::abbonamento(const Abbonamento &a) const
{
    AziendaDiProva::Riga r{{QStringLiteral("codRubrica"), a.cliente},
                           {QStringLiteral("codSiglaProgramma"), a.sigla},
                           {QStringLiteral("ImportiManuali"), a.importiManuali},
                           {QStringLiteral("ModalitaFatturazione"), a.modalita},
                           {QStringLiteral("DataInizioAssistenza"), a.inizio},
                           {QStringLiteral("DataFineAssistenza"), a.fine}};
    // The array counts from 0 and the columns from 1, with two digits: m = 0 fills Importo01 and m
    // = 11 fills Importo12.
    for (int m = 0; m < 12; ++m)
        r.insert(QStringLiteral("Importo%1").arg(m + 1, 2, 10, QLatin1Char('0')), a.mesi[size_t(m)].comeVariant());
    return InserisciRiga(QStringLiteral("Abbonamenti"), r);
}

// Queues a charge with a fixed amount of 10 for a period of one month. The end is the day before
// the same day of the next month: from 1 March 2024, addMonths gives 1 April and addDays(-1) gives
// 31 March. The two document ids are written as passed.
qint32 DittaAbbonamenti::addebito(qint64 cliente, int tipoServizio, const QDate &inizio, const QString &riga,
                                  qint32 idFatturaEmessa, qint32 idProForma) const
{
    return InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                         {{QStringLiteral("codRubrica"), cliente},
                          {QStringLiteral("TipoServizio"), tipoServizio},
                          {QStringLiteral("InizioPeriodo"), inizio},
                          {QStringLiteral("FinePeriodo"), inizio.addMonths(1).addDays(-1)},
                          {QStringLiteral("RigaInFattura"), riga},
                          {QStringLiteral("Importo"), euro(QStringLiteral("10")).comeVariant()},
                          {QStringLiteral("IDFatturaEmessa"), idFatturaEmessa},
                          {QStringLiteral("IDFatturaProForma"), idProForma}});
}

qint32 DittaAbbonamenti::proForma(qint64 cliente, qint32 numero, const QDate &data) const
{
    return InserisciRiga(QStringLiteral("FattureProForma"), {{QStringLiteral("codRubrica"), cliente},
                                                             {QStringLiteral("NumeroDocumento"), numero},
                                                             {QStringLiteral("DataDocumento"), data}});
}

// Does the same as proForma with the same three columns, but in the table of issued invoices.
qint32 DittaAbbonamenti::fattura(qint64 cliente, qint32 numero, const QDate &data) const
{
    return InserisciRiga(QStringLiteral("FattureEmesse"), {{QStringLiteral("codRubrica"), cliente},
                                                           {QStringLiteral("NumeroDocumento"), numero},
                                                           {QStringLiteral("DataDocumento"), data}});
}

// A full picture of the queue, useful for comparing it before and after an operation. It takes
// every column the table has, in table order, so a change in any field shows. Sorting by ID keeps
// the rows comparable, and "<null>" keeps a null apart from an empty text.
QStringList DittaAbbonamenti::coda() const
{
    tg::Recordset rs(connessione(), QStringLiteral("SELECT * FROM ImportiDaFatturare ORDER BY ID"), {},
                     tg::adOpenStatic, tg::adLockReadOnly);
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList campi;
        for (int i = 0; i < rs.FieldCount(); ++i)
            campi << (rs[i].IsNull() ? QStringLiteral("<null>") : rs[i].Testo());
        righe << campi.join(QLatin1Char('|'));
    }
    return righe;
}

// Gives only the rows added after a known point: dopoId itself is excluded, so 3 starts from ID 4.
// Each row becomes fifteen fields joined by "|", and expected strings must follow this order.
QStringList DittaAbbonamenti::generate(qint32 dopoId) const
{
    tg::Recordset rs(connessione(), QStringLiteral("SELECT * FROM ImportiDaFatturare WHERE ID > ? ORDER BY ID"),
                     {dopoId}, tg::adOpenStatic, tg::adLockReadOnly);
    QStringList righe;
    // Both lambdas hold rs by reference and read whichever row is current, so they are valid only
    // inside the loop, before Eof. The format shows at least two decimals and up to four.
    auto importo = [&](const char *campo) {
        return rs[QString::fromLatin1(campo)].Importo().formatta(QStringLiteral("#,##0.00##"));
    };
    // Dates are written in a fixed day/month/year form that does not depend on the computer's
    // settings, and a missing date becomes "<null>".
    auto data = [&](const char *campo) {
        const tg::Campo c = rs[QString::fromLatin1(campo)];
        return c.IsNull() ? QStringLiteral("<null>") : c.Data().toString(QStringLiteral("dd/MM/yyyy"));
    };
    for (; !rs.Eof(); rs.MoveNext())
        righe << QStringList{rs[QStringLiteral("IDAbbonamento")].Testo(),
                             rs[QStringLiteral("codRubrica")].Testo(),
                             rs[QStringLiteral("codSiglaPrestazione")].Testo(),
                             rs[QStringLiteral("TipoServizio")].Testo(),
                             data("InizioPeriodo"),
                             data("FinePeriodo"),
                             importo("Importo"),
                             rs[QStringLiteral("RichiestaQuantita")].Booleano() ? QStringLiteral("Q")
                                                                                : QStringLiteral("-"),
                             importo("Quantita"),
                             importo("ImportoUnitario"),
                             rs[QStringLiteral("RigaInFattura")].Testo(),
                             rs[QStringLiteral("CodSiglaIva")].Testo(),
                             importo("AliquotaIva"),
                             rs[QStringLiteral("CodPianoDeiConti")].Testo(),
                             rs[QStringLiteral("TipoAddebito")].Testo()}
                     .join(QLatin1Char('|'));
    return righe;
}

// Runs any query and keeps only its first column, one text per row, in the order the query returns
// them. The values in valori are passed separately for the query's parameters. A query without
// rows gives an empty list.
QStringList DittaAbbonamenti::colonna(const QString &sql, const QVariantList &valori) const
{
    tg::Recordset rs(connessione(), sql, valori, tg::adOpenStatic, tg::adLockReadOnly);
    QStringList testi;
    for (; !rs.Eof(); rs.MoveNext())
        testi << (rs[0].IsNull() ? QStringLiteral("<null>") : rs[0].Testo());
    return testi;
}
