// Conformity of the written e-invoices with what the exchange system (SdI)
// accepts. A table of real-looking documents is made as the program makes
// them: the invoice editor's totals and VAT summary (CalcolaTotali), its
// store (ArchivioFattureEmesse::Salva), the register's new e-invoice
// with its file (ArchivioRegistroFE::SalvaNuova and the writer ScriviFatturaElettronica).
// Every file written is checked against the official schema (our gate and
// xmllint) and against the exchange system's content checks of ControlliSdi,
// each fault reported with its values.
//
// The checks themselves are tested first, on hand-written fragments that
// pass and fail, so that a wrong check is caught as well.
#include "einvoice/support/SchemiDiProva.h"
#include "support/AziendaFE.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "einvoice/XmlSicuro.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "invoicing/TotaliFattura.h"
#include "sdi/ArchivioRegistroFE.h"
#include "sdi/ControlliSdi.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/SchemaFE.h"
#include "sdi/TestiRegistroFE.h"
#include "services/mSiglaIva.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

namespace tst_conformitasdi {

using namespace ControlliSdi;

namespace {

// ---- Fragments for the checks' own test ----

struct L
{
    // The defaults of L, R and K belong together: one line of 100.00 at 22.00 matches a summary of
    // 100.00 with 22.00 of tax. A test row therefore sets just the fields its check is about.
    // Changing a default here shifts the expected faults of the rows that rely on it.
    QString aliquota = QStringLiteral("22.00");
    QString totale = QStringLiteral("100.00");
    QString natura{};
    QString unitario{}; // "": the total
    QString quantita{}; // "": none
    QString sconti{};   // ScontoMaggiorazione elements
    bool ritenuta = false;
};

QString elemento(const char *nome, const QString &valore)
{
    // An empty value drops the whole element instead of writing an empty one. This is how the
    // fragments express an absent Natura, Quantita or Ritenuta, which the checks treat differently
    // from a present one.
    if (valore.isEmpty())
        return QString();
    // The two arguments are replaced in a single pass, so a "%1" inside the value would stay as it
    // is. The value is not escaped: the fragments must not carry markup characters here.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), valore);
}

QString linea(int numero, const L &l)
{
    // Without a unit price the total is repeated as PrezzoUnitario, so that price × 1 gives
    // PrezzoTotale and check 00423 stays quiet. The discounts go in as they are, because sconto()
    // has already made them elements, and they sit between the unit price and the total as in the
    // official layout.
    return QStringLiteral("<DettaglioLinee>") + elemento("NumeroLinea", QString::number(numero)) +
           elemento("Descrizione", QStringLiteral("Servizio")) + elemento("Quantita", l.quantita) +
           elemento("PrezzoUnitario", l.unitario.isEmpty() ? l.totale : l.unitario) + l.sconti +
           elemento("PrezzoTotale", l.totale) + elemento("AliquotaIVA", l.aliquota) +
           elemento("Ritenuta", l.ritenuta ? QStringLiteral("SI") : QString()) + elemento("Natura", l.natura) +
           QStringLiteral("</DettaglioLinee>");
}

QString sconto(const char *tipo, const QString &percentuale, const QString &importo = QString())
{
    // A discount carries either a percentage or an amount; the one left empty is dropped by
    // elemento(). To give an amount, pass QString() as the percentage.
    return QStringLiteral("<ScontoMaggiorazione>") + elemento("Tipo", QLatin1String(tipo)) +
           elemento("Percentuale", percentuale) + elemento("Importo", importo) +
           QStringLiteral("</ScontoMaggiorazione>");
}

struct R
{
    QString aliquota = QStringLiteral("22.00");
    QString imponibile = QStringLiteral("100.00");
    QString imposta = QStringLiteral("22.00");
    QString natura{};
    QString arrotondamento{};
};

QString riepilogo(const R &r)
{
    // Arrotondamento is written just when a row sets it. Check 00422 adds it to the lines and
    // contributions before comparing them with ImponibileImporto.
    return QStringLiteral("<DatiRiepilogo>") + elemento("AliquotaIVA", r.aliquota) + elemento("Natura", r.natura) +
           elemento("Arrotondamento", r.arrotondamento) + elemento("ImponibileImporto", r.imponibile) +
           elemento("Imposta", r.imposta) + QStringLiteral("</DatiRiepilogo>");
}

struct K
{
    // A contribution of 40.00 beside the default line of 100.00 needs a summary of 140.00 with
    // 30.80 of tax (140.00 × 22%). Rows that add a fund at the default rate have to raise the
    // summary accordingly.
    QString aliquota = QStringLiteral("22.00");
    QString contributo = QStringLiteral("40.00");
    QString natura{};
    bool ritenuta = false;
};

QString cassa(const K &k)
{
    // TipoCassa and AlCassa are fixed. Rows with 40.00 on a line of 100.00 are expected to pass
    // although 4% would be 4.00, so the checks must not compare the contribution with AlCassa. The
    // faults name the fund by its type, hence "cassa TC22" in the expected texts.
    return QStringLiteral("<DatiCassaPrevidenziale>") + elemento("TipoCassa", QStringLiteral("TC22")) +
           elemento("AlCassa", QStringLiteral("4.00")) + elemento("ImportoContributoCassa", k.contributo) +
           elemento("AliquotaIVA", k.aliquota) + elemento("Ritenuta", k.ritenuta ? QStringLiteral("SI") : QString()) +
           elemento("Natura", k.natura) + QStringLiteral("</DatiCassaPrevidenziale>");
}

// A withholding block whose 20.00 is 20% of the default line. The rows use it for its presence:
// the checks 00411 and 00415 ask whether a block stands beside the lines and funds marked Ritenuta
// SI, not whether its amount is right.
const QString Ritenuta = QStringLiteral("<DatiRitenuta><TipoRitenuta>RT02</TipoRitenuta><ImportoRitenuta>20.00"
                                        "</ImportoRitenuta><AliquotaRitenuta>20.00</AliquotaRitenuta>"
                                        "<CausalePagamento>A</CausalePagamento></DatiRitenuta>");

// One body: the general data (withholding and funds) and the goods and services.
QString corpo(const QString &generali, const QStringList &linee, const QStringList &riepiloghi)
{
    // The general data lands inside DatiGeneraliDocumento right after TipoDocumento. When a row
    // has both, it passes Ritenuta before cassa(), the order in which the official layout has
    // them.
    return QStringLiteral("<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento>"
                          "<TipoDocumento>TD01</TipoDocumento>") +
           generali + QStringLiteral("</DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>") +
           linee.join(QString()) + riepiloghi.join(QString()) +
           QStringLiteral("</DatiBeniServizi></FatturaElettronicaBody>");
}

QByteArray documento(const QStringList &corpi)
{
    // The header is left empty because the fragments go to the content checks alone, not to the
    // schema. Several bodies make one file with several invoices, which the row "00411 per corpo"
    // needs.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica "
                           "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "
                           "versione=\"FPR12\"><FatturaElettronicaHeader/>") +
            corpi.join(QString()) + QStringLiteral("</p:FatturaElettronica>"))
        .toUtf8();
}

QByteArray documento(const QString &generali, const QStringList &linee, const QStringList &riepiloghi)
{
    return documento(QStringList{corpo(generali, linee, riepiloghi)});
}

// The faults of every check, as "code: fault" lines.
QStringList difetti(const DocumentoSdi &d)
{
    // Runs the whole table of checks, in its order, and puts the code before each fault.
    // controlli() searches this text for the expected hint and shows it when a row fails.
    QStringList v;
    for (const Controllo &c : Controlli())
        for (const QString &f : c.verifica(Leggi(d)))
            v << c.codice + QStringLiteral(": ") + f;
    return v;
}

// ---- The documents ----

// A line of the invoice editor. Amounts are Italian texts ("1.234,56").
struct Riga
{
    QString testo;
    QString importo = QStringLiteral("0");
    QString codice = QStringLiteral("22"); // "": a remark without VAT code
    QString conto = QStringLiteral("R01");
    int tipoAddebito = 0; // 1: an expense, outside the contributions and the withholding
    // A quantity other than 1 makes genera() mark the line as one with a quantity. The amount
    // remains the line's total and is not computed here, so a row must keep the three in step: 3 ×
    // 33,3333 = 99,9999.
    double quantita = 1;
    QString unitario{}; // "": the amount
};

struct Pagamento
{
    QString condizioni = QStringLiteral("TP02");
    QString modalita = QStringLiteral("MP05");
};

struct Fondo
{
    QString tipo; // TipoCassa
    // Written as the editor's Italian text and read by euro(), like the amounts: "4" is 4%.
    QString aliquota = QStringLiteral("4");
    // The VAT code of the contribution itself, which need not be that of the lines. It must be one
    // of the codes genera() creates.
    QString codiceIva = QStringLiteral("22");
    bool ritenuta = false; // the contribution is subject to the withholding
    QString descrizione = QStringLiteral("Contributo integrativo");
};

struct Documento
{
    std::vector<Riga> righe;
    // The two funds are independent: the second can be given without the first, as in the row
    // "solo la seconda cassa".
    std::optional<Fondo> fondo1{}, fondo2{};
    QString ritenuta{};                    // withholding rate, "": none
    QString causale = QStringLiteral("A"); // its payment reason
    // From 6 upwards genera() leaves the withholding and fund rates of the document's state at
    // their defaults. The rows use 6 for integrations of a supplier's invoice.
    quint8 sezionale = 0;
    // -1 makes a credit note. The amounts of its lines stay positive in the rows; the sign travels
    // in the state and in the choice of the document type.
    qint16 segno = 1;
    QString scontoCassa = QStringLiteral("0");
    bool bollo = false;
    // 0 is immediate, 1 deferred and 2 split payment, written as I, D and S: see
    // scissioneConInversione_data().
    quint8 esigibilita = 0;
    // Set by default, so a row has to pass nullopt to get a document without payment data, as the
    // integrations do. When set, genera() also fills in the due date, the bank and the IBAN.
    std::optional<Pagamento> pagamento = Pagamento{};
    std::optional<AziendaFE::Controparte> cliente{}; // nullopt: the default company customer
    std::vector<RiferimentoSupplementare> riferimenti{};
    QString coda{};                          // the number's suffix in the register
    QString regime = QStringLiteral("RF01"); // the company's tax regime
};

} // namespace

namespace {

Currency euro(const QString &testo)
{
    // The result is taken without testing it, so the texts given here must be readable amounts. A
    // fractional part needs the comma: "45,50".
    return Currency::daTesto(testo).value();
}

AziendaFE::Controparte clienteEstero()
{
    // The fiscal code and the recipient code are emptied on purpose, since a default Controparte
    // comes with Italian values. The expected recipient of such a customer is XXXXXXX, as
    // instradamento() checks.
    AziendaFE::Controparte c;
    c.RagioneSociale = QStringLiteral("Société Delta SARL");
    c.PartitaIva = QStringLiteral("12345678901");
    c.CodiceFiscale = QString();
    c.StatoEstero = QStringLiteral("FR");
    c.FEDestinatario = QString();
    c.sedi = {AziendaFE::Sede{.Indirizzo = QStringLiteral("Rue de Rivoli 10"),
                              .CAP = QStringLiteral("75001"),
                              .Comune = QStringLiteral("Paris"),
                              .Provincia = QStringLiteral("EE"),
                              .Nazione = QStringLiteral("FR")}};
    return c;
}

AziendaFE::Controparte clientePA()
{
    // FEModalita 2 makes genera() hand over the IPA office code as the recipient in place of
    // FEDestinatario. The file is then expected in the format FPA12, whose recipient code has six
    // characters, not the seven of FPR12.
    AziendaFE::Controparte c;
    c.RagioneSociale = QStringLiteral("Comune di Forlimpopoli");
    c.PartitaIva = QStringLiteral("00000000000");
    c.CodiceFiscale = QStringLiteral("80000000000");
    c.FEModalita = 2;
    c.IPA = QStringLiteral("UFABCD");
    c.FEDestinatario = QString();
    return c;
}

// The public administration's order, with its tender code.
RiferimentoSupplementare ordineCIG()
{
    // Used beside clientePA(). riferimentiRifilati() starts from it too and puts blanks around the
    // codes, so the clean tender code here must remain the one it looks for in the file.
    RiferimentoSupplementare r;
    r.cNumeroDocumento = QStringLiteral("ORD-7");
    r.dData = QDate(2024, 2, 1);
    r.cCodiceCIG = QStringLiteral("Z1A2B3C4D5");
    return r;
}

AziendaFE::Controparte fornitore()
{
    // The counterpart of the integrations (sezionale 6). instradamento_data() derives from it a
    // supplier with certified mail and one with an office code, to prove that neither reaches the
    // file.
    AziendaFE::Controparte c;
    c.RagioneSociale = QStringLiteral("Edil Gamma Srl");
    c.PartitaIva = QStringLiteral("09876543217");
    c.CodiceFiscale = QStringLiteral("09876543217");
    return c;
}

} // namespace

class TestConformitaSdi : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() for each data row and dropped by cleanup(), so no document, message or
    // file of one row is seen by the next. genera() and messaggi() use it without a null test and
    // belong inside a running test.
    std::unique_ptr<AziendaFE> m_a;

    // Makes the document as the program does and writes its e-invoice; the
    // file's bytes ("" when none). danno: a statement run on the stored
    // document before its e-invoice is made (its one parameter the invoice's
    // ID), as an earlier version may have stored it.
    QByteArray genera(const Documento &doc, const QString &danno = QString());
    // genera, failing the test with the messages shown when no file is written.
    QByteArray generaFile(const Documento &doc);
    // The messages shown so far, one a line ("title: text").
    QString messaggi() const;

private slots:
    void init();
    void cleanup();

    void controlli_data();
    void controlli();

    void documenti_data();
    void documenti();

    void scissioneConInversione_data();
    void scissioneConInversione();
    void instradamento_data();
    void instradamento();

    void archivioDanneggiato_data();
    void archivioDanneggiato();
    void riferimentiRifilati_data();
    void riferimentiRifilati();

    void importi_data();
    void importi();
};

void TestConformitaSdi::init()
{
    // The clock is fixed before the company is made, so whatever reads it while being set up sees
    // the same day. 15 March 2024 is also the date genera() gives the document.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 30)); });
    m_a = std::make_unique<AziendaFE>();
    // The folder is passed on without its final slash; the test before chop() keeps a path that
    // has none from losing a letter of its name.
    QString programma = m_a->cartelle.programma();
    if (programma.endsWith(QLatin1Char('/')))
        programma.chop(1);
    // A failure here makes QtTest skip the test function for this row, so a missing schema is
    // reported as such and not as a refused document.
    QVERIFY(SchemiDiProva::PreparaCartellaProgramma(programma));
}

void TestConformitaSdi::cleanup()
{
    // The company goes first, while the fixed time is still in force. The clock's function is then
    // emptied, because it is shared state that would otherwise outlive this row.
    m_a.reset();
    Orologio::Imposta({});
}

// ---- The checks on fragments ----

void TestConformitaSdi::controlli_data()
{
    QTest::addColumn<QByteArray>("xml");
    // The order counts: controlli() compares this list with the codes gathered in the order of
    // Controlli(). A row with several codes must list them in that order.
    QTest::addColumn<QStringList>("falliti"); // the codes that refuse it
    QTest::addColumn<QString>("indizio");     // a text of the faults ("" when none)

    // One zero-rated line of 100.00. Called without a nature it writes no Natura element at all.
    const auto riga = [](QString natura = {}) { return linea(1, L{.aliquota = "0.00", .natura = natura}); };
    const QString r22 = riepilogo(R{});

    // Two rates, each with its own summary: 100.00 with 22.00 and 50.00 with 5.00. It is the
    // baseline that must pass every check of the table.
    QTest::newRow("conforme") << documento(
                                     QString(), {linea(1, L{}), linea(2, L{.aliquota = "10.00", .totale = "50.00"})},
                                     {r22, riepilogo(R{.aliquota = "10.00", .imponibile = "50.00", .imposta = "5.00"})})
                              << QStringList() << QString();

    // 00400 / 00401: a line's nature against its rate.
    const QString zeroN22 = riepilogo(R{.aliquota = "0.00", .imposta = "0.00", .natura = "N2.2"});
    QTest::newRow("00400 aliquota zero con natura")
        << documento(QString(), {riga("N2.2")}, {zeroN22}) << QStringList() << QString();
    // The second line is worth 0.00, so the taxable amounts still agree and 00422 has nothing to
    // say. What remains is the missing nature (00400), a rate without summary (00419) and a pair
    // of rate and nature without summary (00443).
    QTest::newRow("00400 aliquota zero senza natura")
        << documento(QString(), {linea(1, L{}), linea(2, L{.aliquota = "0.00", .totale = "0.00"})}, {r22})
        << QStringList{"00400", "00419", "00443"} << "linea 2: AliquotaIVA 0.00 senza Natura";
    // The rate is written "0" but reported as 0.00: it must be read as a number, not compared as
    // text. The summary has no nature either, which is refused under its own code, 00429.
    QTest::newRow("00400 aliquota 0 scritta senza decimali")
        << documento(QString(), {linea(1, L{.aliquota = "0", .natura = {}})},
                     {riepilogo(R{.aliquota = "0.00", .imposta = "0.00", .natura = {}})})
        << QStringList{"00400", "00429"} << "linea 1: AliquotaIVA 0.00 senza Natura";
    // Line and summary carry the same wrong pair, so they agree with each other and 00443 is
    // silent. The line is refused by 00401 and the summary by 00430.
    QTest::newRow("00401 aliquota con natura")
        << documento(QString(), {linea(1, L{.natura = "N4"})}, {riepilogo(R{.natura = "N4"})})
        << QStringList{"00401", "00430"} << "linea 1: AliquotaIVA 22.00 con Natura N4";
    QTest::newRow("00401 aliquota 4 con natura")
        << documento(QString(), {linea(1, L{.aliquota = "4.00", .natura = "N3.1"})},
                     {riepilogo(R{.aliquota = "4.00", .imposta = "4.00", .natura = "N3.1"})})
        << QStringList{"00401", "00430"} << "AliquotaIVA 4.00 con Natura N3.1";

    // 00411 / 00415: the withholding block against the lines and funds subject to it.
    QTest::newRow("00411 linea con ritenuta e blocco")
        << documento(Ritenuta, {linea(1, L{.ritenuta = true})}, {r22}) << QStringList() << QString();
    QTest::newRow("00411 linea con ritenuta senza blocco")
        << documento(QString(), {linea(1, L{}), linea(2, L{.totale = "0.00", .ritenuta = true})}, {riepilogo(R{})})
        << QStringList{"00411"} << "linea 2: Ritenuta SI senza DatiRitenuta";
    QTest::newRow("00411 blocco senza linee con ritenuta")
        << documento(Ritenuta, {linea(1, L{})}, {r22}) << QStringList{"00411"}
        << "DatiRitenuta presente ma nessuna linea";
    // The opposite direction of the check accepts a fund as well: no line is marked, but the
    // contribution is, and this justifies the block. The summary is 100.00 + 40.00 = 140.00, with
    // 30.80 of tax.
    QTest::newRow("00411 blocco con la sola cassa soggetta")
        << documento(Ritenuta + cassa(K{.ritenuta = true}), {linea(1, L{})},
                     {riepilogo(R{.imponibile = "140.00", .imposta = "30.80"})})
        << QStringList() << QString();
    // Both bodies have a marked line and the block stands in the first. A check that looked at the
    // whole file would find a block and pass; the fault must be told for body 2.
    QTest::newRow("00411 per corpo") << documento(QStringList{corpo(Ritenuta, {linea(1, L{.ritenuta = true})}, {r22}),
                                                              corpo(QString(), {linea(1, L{.ritenuta = true})}, {r22})})
                                     << QStringList{"00411"} << "corpo 2, linea 1: Ritenuta SI senza DatiRitenuta";
    // The same fault as 00411 but on a fund, under a code of its own. No line is marked, so 00411
    // must not appear with it.
    QTest::newRow("00415 cassa con ritenuta senza blocco")
        << documento(cassa(K{.ritenuta = true}), {linea(1, L{})},
                     {riepilogo(R{.imponibile = "140.00", .imposta = "30.80"})})
        << QStringList{"00415"} << "cassa TC22: Ritenuta SI senza DatiRitenuta";
    QTest::newRow("00415 cassa senza ritenuta")
        << documento(cassa(K{}), {linea(1, L{})}, {riepilogo(R{.imponibile = "140.00", .imposta = "30.80"})})
        << QStringList() << QString();

    // 00413: a fund's nature against its rate.
    QTest::newRow("00413 cassa a zero con natura")
        << documento(cassa(K{.aliquota = "0.00", .natura = "N4"}), {linea(1, L{})},
                     {r22, riepilogo(R{.aliquota = "0.00", .imponibile = "40.00", .imposta = "0.00", .natura = "N4"})})
        << QStringList() << QString();
    // The contribution has its own summary of 40.00 at the same zero rate, so rates and amounts
    // agree. The missing nature is told twice, for the fund (00413) and for the summary (00429).
    QTest::newRow("00413 cassa a zero senza natura")
        << documento(cassa(K{.aliquota = "0.00"}), {linea(1, L{})},
                     {r22, riepilogo(R{.aliquota = "0.00", .imponibile = "40.00", .imposta = "0.00"})})
        << QStringList{"00413", "00429"} << "cassa TC22: AliquotaIVA 0.00 senza Natura";

    // 00419: a summary for every rate of the lines and funds.
    QTest::newRow("00419 aliquota della linea senza riepilogo")
        << documento(QString(), {linea(1, L{}), linea(2, L{.aliquota = "10.00", .totale = "0.00"})}, {r22})
        << QStringList{"00419", "00443"} << "linea 2: AliquotaIVA 10.00 senza DatiRiepilogo";
    // The contribution is kept at 0.50, under the euro that 00422 tolerates, so that the row
    // speaks of the missing summary alone: 00419 for the rate, 00444 for the fund's pair of rate
    // and nature.
    QTest::newRow("00419 aliquota della cassa senza riepilogo")
        << documento(cassa(K{.aliquota = "10.00", .contributo = "0.50"}), {linea(1, L{})}, {r22})
        << QStringList{"00419", "00444"} << "cassa TC22: AliquotaIVA 10.00 senza DatiRiepilogo";
    // "22" and "22.00" are the same rate. A comparison of the texts would refuse a valid file.
    QTest::newRow("00419 stessa aliquota scritta diversamente")
        << documento(QString(), {linea(1, L{.aliquota = "22"})}, {r22}) << QStringList() << QString();

    // 00421: the tax of each block, within a cent.
    QTest::newRow("00421 imposta arrotondata") << documento(QString(), {linea(1, L{.totale = "100.25"})},
                                                            {riepilogo(R{.imponibile = "100.25", .imposta = "22.06"})})
                                               << QStringList() << QString();
    // 22.01 against 22.00: a difference of exactly one cent is still accepted, so the limit itself
    // belongs to the tolerance.
    QTest::newRow("00421 un centesimo di scarto")
        << documento(QString(), {linea(1, L{})}, {riepilogo(R{.imposta = "22.01"})}) << QStringList() << QString();
    // The tax rounded line by line and then added up, two cents above 362.00 × 22% = 79.64. The
    // row "quattro conti di ricavo al 22" of documenti_data() has lines that lead to exactly this
    // pair of figures.
    QTest::newRow("00421 imposta sommata per riga")
        << documento(QString(), {linea(1, L{.totale = "362.00"})},
                     {riepilogo(R{.imponibile = "362.00", .imposta = "79.66"})})
        << QStringList{"00421"} << "Imposta 79.66, ImponibileImporto 362.00 × 22.00% = 79.64";
    // The tolerance is applied to each block. The first, 22.05 against 22.055, is within it; the
    // second, 44.19 against 44.165, is not. The taxable amounts add up to the lines' 301.00, so
    // 00422 stays quiet.
    QTest::newRow("00421 per blocco") << documento(QString(),
                                                   {linea(1, L{.totale = "100.25"}), linea(2, L{.totale = "200.75"})},
                                                   {riepilogo(R{.imponibile = "100.25", .imposta = "22.05"}),
                                                    riepilogo(R{.imponibile = "200.75", .imposta = "44.19"})})
                                      << QStringList{"00421"} << "riepilogo 2 (AliquotaIVA 22.00): Imposta 44.19";
    // At rate zero the expected tax is 0.00 whatever the taxable amount, so 1.00 of tax is
    // refused.
    QTest::newRow("00421 natura con imposta")
        << documento(QString(), {riga("N4")},
                     {riepilogo(R{.aliquota = "0.00", .imponibile = "100.00", .imposta = "1.00", .natura = "N4"})})
        << QStringList{"00421"} << "AliquotaIVA 0.00 Natura N4): Imposta 1.00";

    // 00422: the taxable amount per rate and nature, within a euro.
    QTest::newRow("00422 con arrotondamento")
        << documento(QString(), {linea(1, L{.totale = "99.9999", .unitario = "33.3333", .quantita = "3.00"})},
                     {riepilogo(R{.arrotondamento = "0.0001"})})
        << QStringList() << QString();
    // 0.99 above the lines is accepted. The tax follows the raised amount (100.99 × 22% = 22.2178,
    // so 22.22) to keep 00421 out of the row.
    QTest::newRow("00422 entro un euro") << documento(QString(), {linea(1, L{})},
                                                      {riepilogo(R{.imponibile = "100.99", .imposta = "22.22"})})
                                         << QStringList() << QString();
    // 1.01 above the lines: with the row before, it pins the limit between 0.99 and 1.01. The hint
    // also fixes that the fault shows the two terms of the sum apart.
    QTest::newRow("00422 oltre un euro")
        << documento(QString(), {linea(1, L{})}, {riepilogo(R{.imponibile = "101.01", .imposta = "22.22"})})
        << QStringList{"00422"}
        << "AliquotaIVA 22.00: ImponibileImporto 101.01, PrezzoTotale 100.00 + ImportoContributoCassa 0.00";
    QTest::newRow("00422 cassa della stessa aliquota")
        << documento(cassa(K{}), {linea(1, L{.totale = "1000.00"})},
                     {riepilogo(R{.imponibile = "1040.00", .imposta = "228.80"})})
        << QStringList() << QString();
    // The contribution is at 10% but the summary counts it in the 22% block, 1040.00 against lines
    // of 1000.00. The empty 10% block is there so that 00419 and 00444 find their summary and do
    // not add to the faults.
    QTest::newRow("00422 cassa di un'altra aliquota")
        << documento(cassa(K{.aliquota = "10.00"}), {linea(1, L{.totale = "1000.00"})},
                     {riepilogo(R{.imponibile = "1040.00", .imposta = "228.80"}),
                      riepilogo(R{.aliquota = "10.00", .imponibile = "0.00", .imposta = "0.00"})})
        << QStringList{"00422"} << "ImportoContributoCassa 0.00 + Arrotondamento 0.00 = 1000.00";
    // Blocks of the same rate and nature are added before the comparison: 60.00 + 40.00 = 100.00.
    // Comparing them one by one would refuse both.
    QTest::newRow("00422 due blocchi della stessa aliquota")
        << documento(QString(), {linea(1, L{})},
                     {riepilogo(R{.imponibile = "60.00", .imposta = "13.20"}),
                      riepilogo(R{.imponibile = "40.00", .imposta = "8.80"})})
        << QStringList() << QString();
    // The zero rate as a whole agrees, 100.00 on both sides, but the natures do not: 80.00 and
    // 20.00 in the lines against 100.00 and 0.00 in the summary. It proves that the grouping
    // includes the nature.
    QTest::newRow("00422 per natura")
        << documento(QString(),
                     {linea(1, L{.aliquota = "0.00", .totale = "80.00", .natura = "N2.2"}),
                      linea(2, L{.aliquota = "0.00", .totale = "20.00", .natura = "N4"})},
                     {riepilogo(R{.aliquota = "0.00", .imponibile = "100.00", .imposta = "0.00", .natura = "N2.2"}),
                      riepilogo(R{.aliquota = "0.00", .imponibile = "0.00", .imposta = "0.00", .natura = "N4"})})
        << QStringList{"00422"} << "AliquotaIVA 0.00 Natura N2.2: ImponibileImporto 100.00, PrezzoTotale 80.00";

    // 00423: the line total.
    QTest::newRow("00423 quantità per prezzo")
        << documento(QString(), {linea(1, L{.totale = "99.9999", .unitario = "33.3333", .quantita = "3.00"})},
                     {riepilogo(R{.imponibile = "99.9999", .imposta = "22.00"})})
        << QStringList() << QString();
    // The summary follows the wrong line total (99.00 × 22% = 21.78), so that the product of price
    // and quantity is the one thing refused.
    QTest::newRow("00423 quantità dimenticata")
        << documento(QString(), {linea(1, L{.totale = "99.00", .unitario = "50.00", .quantita = "2.00"})},
                     {riepilogo(R{.imponibile = "99.00", .imposta = "21.78"})})
        << QStringList{"00423"} << "PrezzoTotale 99.00, PrezzoUnitario 50.00 × Quantita 2.00 = 100.00";
    // One cent between total and price is accepted. The tax may stay at the default 22.00, since
    // 100.01 × 22% = 22.0022 is within a cent of it.
    QTest::newRow("00423 un centesimo di scarto")
        << documento(QString(), {linea(1, L{.totale = "100.01", .unitario = "100.00"})},
                     {riepilogo(R{.imponibile = "100.01"})})
        << QStringList() << QString();
    QTest::newRow("00423 due centesimi di scarto")
        << documento(QString(), {linea(1, L{.totale = "100.02", .unitario = "100.00"})},
                     {riepilogo(R{.imponibile = "100.02"})})
        << QStringList{"00423"} << "linea 1: PrezzoTotale 100.02, PrezzoUnitario 100.00 × Quantita 1.00";
    // The discount acts on the price before the quantity: 100.00 less 10% is 90.00, times 2 is
    // 180.00.
    QTest::newRow("00423 sconto percentuale")
        << documento(
               QString(),
               {linea(
                   1,
                   L{.totale = "180.00", .unitario = "100.00", .quantita = "2.00", .sconti = sconto("SC", "10.00")})},
               {riepilogo(R{.imponibile = "180.00", .imposta = "39.60"})})
        << QStringList() << QString();
    // An amount is taken off the unit price, not off the line: (100.00 − 5.00) × 2 = 190.00, where
    // a discount on the line would give 195.00.
    QTest::newRow("00423 sconto a importo sul prezzo unitario")
        << documento(QString(),
                     {linea(1, L{.totale = "190.00",
                                 .unitario = "100.00",
                                 .quantita = "2.00",
                                 .sconti = sconto("SC", QString(), "5.00")})},
                     {riepilogo(R{.imponibile = "190.00", .imposta = "41.80"})})
        << QStringList() << QString();
    // The discounts apply one after the other: 100.00, then 90.00, then 81.00. Adding the
    // percentages would give 80.00 and refuse a correct line.
    QTest::newRow("00423 sconti a cascata")
        << documento(QString(),
                     {linea(1, L{.totale = "81.00",
                                 .unitario = "100.00",
                                 .sconti = sconto("SC", "10.00") + sconto("SC", "10.00")})},
                     {riepilogo(R{.imponibile = "81.00", .imposta = "17.82"})})
        << QStringList() << QString();
    QTest::newRow("00423 maggiorazione")
        << documento(QString(),
                     {linea(1, L{.totale = "110.00", .unitario = "100.00", .sconti = sconto("MG", "10.00")})},
                     {riepilogo(R{.imponibile = "110.00", .imposta = "24.20"})})
        << QStringList() << QString();
    // A discount is declared but the total is still the full price. The fault must show the
    // discounted price, 90.00, beside the written one, or the reader could not see where the
    // difference comes from.
    QTest::newRow("00423 sconto non applicato")
        << documento(QString(), {linea(1, L{.totale = "100.00", .sconti = sconto("SC", "10.00")})}, {r22})
        << QStringList{"00423"} << "PrezzoTotale 100.00, PrezzoUnitario 100.00 (scontato 90.00) × Quantita 1.00";

    // 00443: the pairs of rate and nature of lines and summary.
    QTest::newRow("00443 natura diversa dal riepilogo")
        << documento(QString(), {riga("N2.2")}, {riepilogo(R{.aliquota = "0.00", .imposta = "0.00", .natura = "N4"})})
        << QStringList{"00422", "00443"} << "linea 1: AliquotaIVA 0.00 Natura N2.2 senza DatiRiepilogo";
    // The extra summary is worth 0.00, so the amounts agree and the block without a line is the
    // single fault.
    QTest::newRow("00443 riepilogo senza linee")
        << documento(QString(), {linea(1, L{})},
                     {r22, riepilogo(R{.aliquota = "10.00", .imponibile = "0.00", .imposta = "0.00"})})
        << QStringList{"00443"} << "riepilogo 2: AliquotaIVA 10.00 Natura (assente) senza linea";
    // A summary that no line explains is accepted when a fund does: 40.00 at 10% with 4.00 of tax.
    QTest::newRow("00443 riepilogo della sola cassa")
        << documento(cassa(K{.aliquota = "10.00", .contributo = "40.00"}), {linea(1, L{})},
                     {r22, riepilogo(R{.aliquota = "10.00", .imponibile = "40.00", .imposta = "4.00"})})
        << QStringList() << QString();
}

void TestConformitaSdi::controlli()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, falliti);
    QFETCH(QString, indizio);
    // The content checks read values out of a parsed file. A fragment that is not well-formed XML
    // must stop the row here, or an empty list of faults could be mistaken for a pass.
    const DocumentoSdi d(xml);
    QVERIFY(d.valido());
    const std::vector<CorpoSdi> corpi = Corpi(d);
    QVERIFY(!corpi.empty());
    // A value that cannot be read would say nothing about the check under test, so a mistyped
    // amount in a fragment is reported as itself.
    for (const CorpoSdi &c : corpi)
        QVERIFY2(c.illeggibili.isEmpty(), qPrintable(c.illeggibili.join(QLatin1Char('\n'))));

    // The whole table is run, not just the check the row is named after. A check that refuses too
    // much shows up as an extra code in someone else's row.
    QStringList codici;
    for (const Controllo &c : Controlli())
        if (!c.verifica(Leggi(d)).isEmpty())
            codici << c.codice;
    const QString tutti = difetti(d).join(QLatin1Char('\n'));
    QVERIFY2(codici == falliti, qPrintable(tutti));
    // An empty hint is contained in every text, so the conforming rows pass this line without a
    // case of their own.
    QVERIFY2(tutti.contains(indizio), qPrintable(tutti));
    // The same faults from a tree parsed before (the generation's schema check's).
    QList<XmlSicuro::Difetto> lettura;
    // Verifica() takes either the bytes or a tree already parsed. The two ways must give equal
    // results; the tree is owned by albero, which has to live through the call.
    const XmlSicuro::Documento albero = XmlSicuro::Analizza(xml, lettura);
    QVERIFY(Verifica(albero.get()) == Verifica(xml));
}

// ---- The documents ----

QByteArray TestConformitaSdi::genera(const Documento &doc, const QString &danno)
{
    // The steps follow the program's order and depend on it: company data and VAT codes, customer,
    // totals, stored document, register. The later ones read from the database what the earlier
    // ones put there.
    AziendaFE &a = *m_a;
    AziendaFE::DatiFE datiFE;
    datiFE.RegimeFiscale = doc.regime;
    a.datiFE(datiFE);
    AziendaFE::Studio studio;
    // Without a rate the optional AlqRA stays unset, which the document's state further down turns
    // into zero. The payment reason has a default and is therefore passed on just together with a
    // rate.
    if (!doc.ritenuta.isEmpty()) {
        studio.AlqRA = euro(doc.ritenuta);
        studio.TipoRA = doc.causale;
    }
    if (doc.fondo1) {
        studio.TipoCassa1 = doc.fondo1->tipo;
        studio.AlqCassa1 = euro(doc.fondo1->aliquota);
        studio.CodSiglaIvaCassa1 = doc.fondo1->codiceIva;
    }
    if (doc.fondo2) {
        studio.TipoCassa2 = doc.fondo2->tipo;
        studio.AlqCassa2 = euro(doc.fondo2->aliquota);
        studio.CodSiglaIvaCassa2 = doc.fondo2->codiceIva;
    }
    a.datiStudio(studio);

    // The VAT codes of the company.
    a.sigla({.Codice = QStringLiteral("22")});
    // A second code that, like "22", leaves the rate at the helper's default. It lets a row put
    // two VAT codes on the same rate, which the e-invoice has to present as consistent summaries.
    a.sigla({.Codice = QStringLiteral("22B"), .Descrizione = QStringLiteral("Iva 22% beni")});
    a.sigla({.Codice = QStringLiteral("10"), .Aliquota = Currency::daUnita(10)});
    a.sigla({.Codice = QStringLiteral("4"), .Aliquota = Currency::daUnita(4)});
    // A zero-rated code with its nature. The codes drop the dot (N21 for N2.1), so rows name the
    // code and the checks see the nature.
    const auto natura = [&](const char *codice, const char *descrizione, const char *n) {
        a.sigla({.Codice = QLatin1String(codice),
                 .Descrizione = QLatin1String(descrizione),
                 .Aliquota = Currency(),
                 .NuovaNatura = QLatin1String(n)});
    };
    natura("N1", "Escluse art. 15", "N1");
    natura("N21", "Non soggette art. 7-ter", "N2.1");
    natura("N22", "Non soggette altri casi", "N2.2");
    natura("N31", "Non imponibili esportazioni", "N3.1");
    natura("N35", "Non imponibili dichiarazione d'intento", "N3.5");
    natura("N4", "Esenti art. 10", "N4");
    natura("N63", "Inversione contabile subappalto", "N6.3");

    // The fallback is the helper's default company, which has a recipient code of its own. The
    // same copy is stored and later asked for its routing, so both sides agree.
    const AziendaFE::Controparte cliente = doc.cliente.value_or(AziendaFE::Controparte{});
    a.controparte(cliente);

    // The document as the editor totals and stores it.
    DocumentoFattura d;
    d.nCodRubrica = qint32(cliente.Codice);
    d.nNumeroDocumento = 12;
    d.dDataDocumento = QDate(2024, 3, 15);
    d.nImportoScontoCassa = euro(doc.scontoCassa);
    for (const Riga &r : doc.righe) {
        RigaFattura f;
        f.cDescrizione = r.testo;
        f.nImporto = euro(r.importo);
        // The amount stands in as unit price when the row gives none, which is right for a
        // quantity of 1. With another quantity the row must give the unit price as well.
        f.nImportoUnitario = r.unitario.isEmpty() ? f.nImporto : euro(r.unitario);
        f.nQuantita = r.quantita;
        f.lRichiestaQuantita = r.quantita != 1;
        f.nTipoAddebito = quint8(r.tipoAddebito);
        f.cSiglaIva = r.codice;
        // A remark has neither rate nor amount nor revenue account. The flags tell it apart from a
        // free line, which has a VAT code and an amount of 0.
        f.lAliquotaVuota = r.codice.isEmpty();
        f.lSenzaImporto = r.codice.isEmpty();
        // The rate is looked up from the code, so the codes must have been created above. A row
        // that names a new code needs it added there first.
        f.nAliquotaIva = r.codice.isEmpty() ? Currency() : mSiglaIva::AliquotaSiglaIva(r.codice);
        f.cContoRicavo = r.codice.isEmpty() ? QString() : r.conto;
        f.cSiglaPrestazione = QStringLiteral("CONS");
        d.righe.push_back(f);
    }
    StatoFattura stato = AziendaFatture::stato(doc.sezionale, doc.segno);
    // The company's own withholding and funds concern the invoices it issues. For the registers
    // from 6 upwards the state keeps its own rates, even if a row gives a fund.
    if (doc.sezionale < 6) {
        stato.nAlqRitenuta = studio.AlqRA.value_or(Currency());
        stato.nAlqCassa1 = studio.AlqCassa1.value_or(Currency());
        stato.nAlqCassa2 = studio.AlqCassa2.value_or(Currency());
        stato.cSiglaIvaCassa1 = studio.CodSiglaIvaCassa1;
        stato.cSiglaIvaCassa2 = studio.CodSiglaIvaCassa2;
    }
    stato.cSiglaIvaEsenzione = cliente.CodSiglaIvaEsenzione;
    // Positional values: the two withholding flags, then the two descriptions. An absent fund
    // gives false and an empty text, so the position of the second does not move when the first is
    // missing.
    const TotaliFattura::DatiCasse casse{doc.fondo1 && doc.fondo1->ritenuta, doc.fondo2 && doc.fondo2->ritenuta,
                                         doc.fondo1 ? doc.fondo1->descrizione : QString(),
                                         doc.fondo2 ? doc.fondo2->descrizione : QString()};
    // The amounts in the file come from the program's own calculation, not from figures set by the
    // test. Lines and state must be complete before this call, since the VAT codes to load are
    // collected from both.
    const TotaliFattura::RisultatoTotali totali = TotaliFattura::CalcolaTotali(
        d.righe, stato, euro(doc.scontoCassa), casse, TotaliFattura::LeggiSigleIva(d.righe, stato));
    d.totali = totali.totali;
    d.righeIva = totali.RigheIva();
    // The stamp duty flag and its 2 euro go into the e-invoice data. Charging the duty to the
    // customer is a separate matter: the rows that do so add a line with code N1.
    d.datiFE.lBolloAssolto = doc.bollo;
    d.datiFE.nBolloImporto = doc.bollo ? Currency::daUnita(2) : Currency();
    d.datiFE.nEsigibilitaIva = doc.esigibilita;
    if (doc.pagamento) {
        d.datiFE.cPagamentoCondizioni = doc.pagamento->condizioni;
        d.datiFE.cPagamentoModalita = doc.pagamento->modalita;
        d.datiFE.dPagamentoDataScadenza = QDate(2024, 4, 14);
        d.datiFE.cPagamentoIstituto = QStringLiteral("Banca di Forli'");
        d.datiFE.cPagamentoIBAN = QStringLiteral("IT60X0542811101000000123456");
    }
    d.riferimenti = doc.riferimenti;
    // The document's ID is used from here on, by the damaging statement and by the register, so
    // nothing that needs d.nID may move above the store.
    if (!ArchivioFattureEmesse::Salva(a.db(), d, stato, false).lSalvato) {
        // The QtTest macros return without a value and do not fit a function that returns bytes.
        // The failure is recorded by hand, and callers ask currentTestFailed() before they use the
        // result.
        QTest::qFail("documento non salvato", __FILE__, __LINE__);
        return {};
    }
    // The statement must change at least one row. Otherwise a renamed column value or condition
    // would leave the invoice intact and the test would go on with an undamaged document.
    if (!danno.isEmpty() && a.db()->Esegui(danno, {d.nID}) < 1) {
        QTest::qFail("nessuna riga danneggiata", __FILE__, __LINE__);
        return {};
    }

    // The register's new e-invoice, its type as the register proposes it.
    ArchivioRegistroFE::NuovaFattura f;
    f.nIDFatturaEmessa = d.nID;
    // Two steps: a first type from the withholding and the sign, then the register number may
    // change it. This is how the same code path yields credit notes (TD04) and integrations
    // (TD16).
    f.nTipoDocumento = RegistroFE::TipoDocumentoDaSezionale(
        doc.sezionale, RegistroFE::TipoDocumentoIniziale(d.totali.nRitenutaAcconto, doc.segno));
    f.cProgressivoInvio = QStringLiteral("0000A");
    f.cIdPaeseAzienda = QStringLiteral("IT");
    f.cCodiceFiscaleAzienda = QStringLiteral("01234567897");
    // A public administration is addressed by its office code, the others by their recipient code.
    // For customers with certified mail or abroad the code is empty, and the writer has to find
    // the right one.
    f.cIpaDestinatario = cliente.FEModalita == 2 ? cliente.IPA : cliente.FEDestinatario;
    f.nCodRubrica = cliente.Codice;
    f.nNumeroDocumento = d.nNumeroDocumento;
    f.cCodaDocumento = doc.coda;
    f.dDataDocumento = d.dDataDocumento;
    f.nImporto = d.totali.nImporto;
    f.lDatiAziendaPresenti = true;
    ArchivioRegistroFE registro(a.db(), nullptr);
    mFatturaElettronica::EsitoScrittura esito;
    // The writer runs as a callback inside SalvaNuova and leaves its result in esito, which is why
    // esito is declared outside the try: it is still needed after an exception.
    try {
        registro.SalvaNuova(f, a.cartellaAllegati(cliente.Codice), Orologio::Adesso(),
                            mFatturaElettronica::ScritturaNuovaFattura(a.db(), esito));
    } catch (const std::exception &) {
        // A file that could not be written: no file, told as the register tells it.
    }
    // Outside the try, so that the outcome is told after a failure too. The messages end up in
    // m_a->messaggi, where messaggi() and archivioDanneggiato() read them.
    mFatturaElettronica::ComunicaEsito(esito, 2);

    // The name is built from the same fiscal code and progressive given to the register, so the
    // file looked for is the one this call wrote.
    const QString nome = ArchivioRegistroFE::NomeFile(f.cCodiceFiscaleAzienda, f.cProgressivoInvio);
    QFile file(a.cartellaFE() + nome);
    // A missing file is not a failure here but an empty result: archivioDanneggiato() expects
    // exactly that, while generaFile() and documenti() turn it into a failure with the messages.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray TestConformitaSdi::generaFile(const Documento &doc)
{
    const QByteArray dati = genera(doc);
    // A failure already recorded by genera() is left alone, so that its cause is not followed by a
    // second, misleading "no file" message.
    if (!QTest::currentTestFailed() && dati.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("nessun file scritto\n") + messaggi()), __FILE__, __LINE__);
    return dati;
}

QString TestConformitaSdi::messaggi() const
{
    QString testo;
    for (const auto &m : m_a->messaggi.richieste())
        testo += m.titolo + QStringLiteral(": ") + m.testo + QLatin1Char('\n');
    return testo;
}

void TestConformitaSdi::documenti_data()
{
    QTest::addColumn<Documento>("doc");
    // What fails on today's writer: "code: fault" ("file: fault" when no file is written).
    QTest::addColumn<QStringList>("noti");

    const auto servizio = [](const char *testo, const char *importo, const char *codice = "22",
                             const char *conto = "R01") {
        return Riga{.testo = QLatin1String(testo),
                    .importo = QLatin1String(importo),
                    .codice = QLatin1String(codice),
                    .conto = QLatin1String(conto)};
    };

    // Eight lines with eight different pairs of rate and nature, five of them at rate zero. The
    // summary must keep the natures apart, or 00422 and 00443 would refuse the file.
    QTest::newRow("aliquote miste e nature")
        << Documento{.righe = {servizio("Consulenza fiscale", "1.000,00"), servizio("Libri", "45,50", "4"),
                               servizio("Servizio alberghiero", "120,00", "10"),
                               servizio("Servizio a soggetto UE", "300,00", "N21"),
                               servizio("Prestazione fuori campo", "80,00", "N22"),
                               servizio("Esportazione", "250,00", "N31"),
                               servizio("Prestazione sanitaria", "90,00", "N4"),
                               servizio("Subappalto edile", "400,00", "N63")}}
        << QStringList();
    // The lines add up to 362.00, whose tax is 79.64. Rounded account by account it would be 22.06
    // + 44.17 + 11.06 + 2.37 = 79.66, two cents off and refused by 00421.
    QTest::newRow("quattro conti di ricavo al 22")
        << Documento{.righe = {servizio("Consulenza", "100,25", "22", "R01"),
                               servizio("Formazione", "200,75", "22", "R02"),
                               servizio("Assistenza", "50,25", "22", "R03"), servizio("Licenza", "10,75", "22", "R04")}}
        << QStringList();
    // Two codes and two accounts at one rate. Together they make 117.13, with 25.7686 of tax, so
    // 25.77.
    QTest::newRow("117,13 al 22 su due sigle") << Documento{.righe = {servizio("Consulenza", "58,56", "22", "R01"),
                                                                      servizio("Materiale", "58,57", "22B", "R02")}}
                                               << QStringList();
    // Four decimals in price and total, and a discount entered as a negative line. The lines add
    // up to 639.9999, so the file has to reconcile a fraction of a cent.
    QTest::newRow("quantità e sconto di riga")
        << Documento{.righe = {Riga{.testo = QStringLiteral("Ore di assistenza"),
                                    .importo = QStringLiteral("99,9999"),
                                    .quantita = 3,
                                    .unitario = QStringLiteral("33,3333")},
                               servizio("Canone annuo", "600,00"), servizio("Sconto sul canone", "-60,00")}}
        << QStringList();
    // Lines worth nothing still carry a rate or a nature, and the checks want a summary for them
    // (00419, 00443). A summary that skipped zero amounts would be refused.
    QTest::newRow("riga gratuita di un'altra aliquota")
        << Documento{.righe = {servizio("Manutenzione", "300,00"), servizio("Sopralluogo gratuito", "0", "10"),
                               servizio("Esame gratuito", "0", "N4")}}
        << QStringList();
    // The discount of 50,00 spans two rates. It has to reach lines and summary alike: taken off
    // one side alone, it would exceed the euro that 00422 allows.
    QTest::newRow("sconto sul documento")
        << Documento{.righe = {servizio("Consulenza", "500,00"), servizio("Pratica", "150,00", "10")},
                     .scontoCassa = QStringLiteral("50,00")}
        << QStringList();
    // The schema wants a rate on each line, so the remarks must come out with a rate and nature
    // that the summary also has, without adding an amount.
    QTest::newRow("righe descrittive senza sigla")
        << Documento{.righe = {Riga{.testo = QStringLiteral("Periodo: marzo 2024"), .codice = QString()},
                               servizio("Consulenza", "200,00"),
                               Riga{.testo = QStringLiteral("Come da accordi"), .codice = QString()}}}
        << QStringList();
    // The expense is of type 1 and stays outside the withholding base: the 20% concerns the
    // 1.000,00 of the fee. Marked and unmarked lines stand side by side for 00411.
    QTest::newRow("ritenuta con causale e spese escluse")
        << Documento{.righe = {servizio("Parcella", "1.000,00"), Riga{.testo = QStringLiteral("Spese anticipate"),
                                                                      .importo = QStringLiteral("32,00"),
                                                                      .codice = QStringLiteral("N1"),
                                                                      .tipoAddebito = 1}},
                     .ritenuta = QStringLiteral("20"),
                     .causale = QStringLiteral("A")}
        << QStringList();
    // 4% of 1.234,56 is 49,38 after rounding, which raises the taxable amount at 22% to 1.283,94.
    // The contribution is subject to the withholding, so 00415 is exercised on a real file.
    QTest::newRow("una cassa con ritenuta")
        << Documento{.righe = {servizio("Progettazione", "1.234,56")},
                     .fondo1 = Fondo{.tipo = QStringLiteral("TC22"), .ritenuta = true},
                     .ritenuta = QStringLiteral("20")}
        << QStringList();
    QTest::newRow("due casse al 22") << Documento{.righe = {servizio("Progettazione impianto", "1.234,56")},
                                                  .fondo1 = Fondo{.tipo = QStringLiteral("TC04"),
                                                                  .descrizione = QStringLiteral("Inarcassa")},
                                                  .fondo2 = Fondo{.tipo = QStringLiteral("TC22"), .ritenuta = true},
                                                  .ritenuta = QStringLiteral("20")}
                                     << QStringList();
    QTest::newRow("solo la seconda cassa")
        << Documento{.righe = {servizio("Consulenza", "800,00")},
                     .fondo2 = Fondo{.tipo = QStringLiteral("TC22"), .descrizione = QStringLiteral("Rivalsa INPS")}}
        << QStringList();
    QTest::newRow("bollo su operazioni esenti")
        << Documento{.righe = {servizio("Prestazione sanitaria", "150,00", "N4"), servizio("Certificato", "50,00"),
                               Riga{.testo = QStringLiteral("Imposta di bollo"),
                                    .importo = QStringLiteral("2,00"),
                                    .codice = QStringLiteral("N1"),
                                    .tipoAddebito = 1}},
                     .bollo = true}
        << QStringList();
    QTest::newRow("nota di credito TD04")
        << Documento{.righe = {servizio("Storno consulenza", "300,00"), servizio("Storno pratica", "80,00", "10")},
                     .segno = -1}
        << QStringList();
    QTest::newRow("integrazione TD16") << Documento{.righe = {servizio("Integrazione fattura n. 45 del 10/03/2024",
                                                                       "2.500,00"),
                                                              servizio("Integrazione materiali", "310,33", "10")},
                                                    .sezionale = 6,
                                                    .pagamento = std::nullopt,
                                                    .cliente = fornitore()}
                                       << QStringList();
    QTest::newRow("cliente estero") << Documento{.righe = {servizio("Consulenza a soggetto UE", "1.500,00", "N21"),
                                                           servizio("Esportazione beni", "700,00", "N31")},
                                                 .cliente = clienteEstero()}
                                    << QStringList();
    // The default customer with a declaration of intent: its protocol, progressive number and date
    // belong with the exemption code, which genera() copies into the document's state.
    AziendaFE::Controparte esportatore;
    esportatore.CodSiglaIvaEsenzione = QStringLiteral("N35");
    esportatore.ProtocolloEsenzione = QStringLiteral("24011012345678901");
    esportatore.ProgressivoEsenzione = QStringLiteral("1");
    esportatore.DataEsenzione = QDate(2024, 1, 10);
    // The fund keeps its own code 22 while line and customer use N35. The row covers a
    // contribution whose code differs from the customer's exemption.
    QTest::newRow("dichiarazione d'intento con cassa")
        << Documento{.righe = {servizio("Consulenza doganale", "1.000,00", "N35")},
                     .fondo1 = Fondo{.tipo = QStringLiteral("TC22")},
                     .cliente = esportatore}
        << QStringList();
    // Both the service and the fund are under N22, so the contribution of 24,00 (4% of 600,00)
    // belongs to the N2.2 summary. The stamp duty line adds a second nature, N1.
    QTest::newRow("forfettario con rivalsa")
        << Documento{.righe = {servizio("Consulenza", "600,00", "N22"),
                               Riga{.testo = QStringLiteral("Imposta di bollo"),
                                    .importo = QStringLiteral("2,00"),
                                    .codice = QStringLiteral("N1"),
                                    .tipoAddebito = 1}},
                     .fondo1 = Fondo{.tipo = QStringLiteral("TC22"), .codiceIva = QStringLiteral("N22")},
                     .bollo = true,
                     .regime = QStringLiteral("RF19")}
        << QStringList();
    QTest::newRow("nota di credito con cassa e ritenuta")
        << Documento{.righe = {servizio("Storno parcella", "500,00")},
                     .fondo1 = Fondo{.tipo = QStringLiteral("TC22"), .ritenuta = true},
                     .ritenuta = QStringLiteral("20"),
                     .segno = -1}
        << QStringList();
    // Curly quotes, the long dash and the euro sign are outside Latin-1, to which the schema
    // limits descriptions, and the ampersand and angle brackets have to be escaped. The suffix
    // "/A" ends up in the invoice number.
    QTest::newRow("testi speciali e numero con coda")
        << Documento{.righe = {servizio("Consulenza d’impresa – fase “2” & <verifica> più €", "250,00"),
                               servizio("Perizia sull'immobile di Forlì", "100,00", "10")},
                     .coda = QStringLiteral("/A")}
        << QStringList();
    QTest::newRow("pubblica amministrazione FPA12")
        << Documento{.righe = {servizio("Manutenzione", "1.000,00"), servizio("Materiale", "123,45", "10")},
                     .esigibilita = 2,
                     .cliente = clientePA(),
                     .riferimenti = {ordineCIG()}}
        << QStringList();
}

void TestConformitaSdi::documenti()
{
    QFETCH(Documento, doc);
    QFETCH(QStringList, noti);
    // Gives the known fault recorded for a code, or an empty text. The rows hold empty lists at
    // present, so no failure is expected anywhere; an entry such as "00421: reason" would mark
    // one.
    const auto noto = [&](const QString &codice) {
        for (const QString &n : noti)
            if (n.startsWith(codice + QStringLiteral(": ")))
                return n;
        return QString();
    };

    const QByteArray dati = genera(doc);
    if (QTest::currentTestFailed())
        return;
    // Abort, because without a file nothing further can be checked. The later expected failures
    // use Continue, so that one known fault does not hide the others.
    if (const QString n = noto(QStringLiteral("file")); !n.isEmpty())
        QEXPECT_FAIL("", qPrintable(n), Abort);
    QVERIFY2(!dati.isEmpty(), qPrintable(QStringLiteral("nessun file scritto\n") + messaggi()));

    // The schema: our gate and xmllint.
    QStringList schema = mFatturaElettronica::DifettiSchema(dati);
    const QString xmllint = SchemiDiProva::FatturaConXmllint(dati);
    // Our gate and xmllint fill one list, so a single "schema" entry in noti covers both.
    if (!xmllint.isEmpty())
        schema << xmllint;
    if (const QString n = noto(QStringLiteral("schema")); !n.isEmpty())
        QEXPECT_FAIL("", qPrintable(n), Continue);
    // An expected failure applies to the next check alone, so nothing may be put between the two.
    // If the check passes in spite of it, QtTest reports that as a failure, and an outdated entry
    // is noticed.
    QVERIFY2(schema.isEmpty(), qPrintable(schema.join(QLatin1Char('\n'))));

    const DocumentoSdi d(dati);
    QVERIFY(d.valido());
    for (const CorpoSdi &c : Corpi(d))
        QVERIFY2(c.illeggibili.isEmpty(), qPrintable(c.illeggibili.join(QLatin1Char('\n'))));
    // One verification for each check, so that a known fault can be tied to its own code.
    for (const Controllo &c : Controlli()) {
        const QStringList v = c.verifica(Leggi(d));
        if (const QString n = noto(c.codice); !n.isEmpty())
            QEXPECT_FAIL("", qPrintable(n), Continue);
        QVERIFY2(v.isEmpty(),
                 qPrintable(QStringLiteral("%1 %2\n%3").arg(c.codice, c.descrizione, v.join(QLatin1Char('\n')))));
    }
}

// An invoice with a reverse-charge line (N6.3) beside a taxed one, in each
// VAT chargeability: every summary row carries the document's, except the
// reverse-charge row of a split payment, which is immediate (the exchange
// system rejects N6 with S). The file is written, valid against the schema
// and passes every check.
void TestConformitaSdi::scissioneConInversione_data()
{
    QTest::addColumn<int>("esigibilita");
    QTest::addColumn<QString>("aliquota22"); // EsigibilitaIVA of the 22 % row
    QTest::addColumn<QString>("inversione"); // EsigibilitaIVA of the N6.3 row
    QTest::newRow("immediata") << 0 << "I"
                               << "I";
    QTest::newRow("differita") << 1 << "D"
                               << "D";
    QTest::newRow("scissione dei pagamenti") << 2 << "S"
                                             << "I";
}

void TestConformitaSdi::scissioneConInversione()
{
    QFETCH(int, esigibilita);
    QFETCH(QString, aliquota22);
    QFETCH(QString, inversione);
    // The 22% line uses the defaults of Riga and has no nature, the other has N6.3. The two
    // natures are what tells the summary rows apart below.
    const QByteArray dati = generaFile(Documento{
        .righe = {Riga{.testo = QStringLiteral("Manutenzione impianti"), .importo = QStringLiteral("1.000,00")},
                  Riga{.testo = QStringLiteral("Subappalto opere edili"),
                       .importo = QStringLiteral("2.500,00"),
                       .codice = QStringLiteral("N63")}},
        .esigibilita = quint8(esigibilita),
        .cliente = clientePA(),
        .riferimenti = {ordineCIG()}});
    if (QTest::currentTestFailed())
        return;

    const DocumentoSdi d(dati);
    QVERIFY(d.valido());
    const std::vector<CorpoSdi> corpi = Corpi(d);
    // Ends the test here if there is not exactly one body; corpi.front() below relies on it.
    QCOMPARE(corpi.size(), size_t(1));
    QMap<QString, QString> letture; // nature ("" none) -> EsigibilitaIVA
    // A row without nature is stored under the empty key. A missing EsigibilitaIVA becomes
    // "(assente)", so the comparison fails with a readable value instead of an empty one.
    for (const RiepilogoSdi &r : corpi.front().riepiloghi)
        letture.insert(r.natura.value_or(QString()), r.esigibilita.value_or(QStringLiteral("(assente)")));
    QCOMPARE(letture, (QMap<QString, QString>{{QString(), aliquota22}, {QStringLiteral("N6.3"), inversione}}));

    QCOMPARE(mFatturaElettronica::DifettiSchema(dati), QStringList());
    QCOMPARE(SchemiDiProva::FatturaConXmllint(dati), QString());
    QVERIFY2(Verifica(dati).empty(), dati.constData());
}

// The routing written in the header for each way of receiving: a certified
// mail address only beside the code 0000000 (the exchange system rejects it
// beside any other), and the self-invoices and integrations to the company
// itself as a private recipient, never to the supplier's address or office
// code. Each file passes every check.
void TestConformitaSdi::instradamento_data()
{
    QTest::addColumn<Documento>("doc");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("destinatario");
    QTest::addColumn<QString>("pec"); // "" none

    const std::vector<Riga> righe{Riga{.testo = QStringLiteral("Consulenza"), .importo = QStringLiteral("400,00")}};
    // The counterpart receiving by certified mail at that address.
    const auto perPec = [](AziendaFE::Controparte c, const char *pec) {
        // The recipient code is emptied along with the switch to certified mail; otherwise
        // genera() would still pass on the default one and the expected 0000000 would not be
        // tested.
        c.FEModalita = 4;
        c.FEDestinatario = QString();
        c.FEPec = QLatin1String(pec);
        return c;
    };
    const AziendaFE::Controparte conPec = perPec(AziendaFE::Controparte{}, "alfa@pec.example.it");
    const AziendaFE::Controparte esteroConPec = perPec(clienteEstero(), "delta@pec.example.fr");
    const AziendaFE::Controparte fornitoreConPec = perPec(fornitore(), "gamma@pec.example.it");
    // A supplier that is itself a public administration. Its office code UFGHIL must not appear in
    // an integration, whose recipient is the company itself.
    AziendaFE::Controparte fornitorePA = fornitore();
    fornitorePA.FEModalita = 2;
    fornitorePA.IPA = QStringLiteral("UFGHIL");
    fornitorePA.FEDestinatario = QString();

    QTest::newRow("codice destinatario") << Documento{.righe = righe} << "FPR12"
                                         << "ABC1234" << QString();
    QTest::newRow("indirizzo PEC") << Documento{.righe = righe, .cliente = conPec} << "FPR12"
                                   << "0000000"
                                   << "alfa@pec.example.it";
    // The address is set and must still be left out: a foreign customer gets XXXXXXX, and an
    // address may stand beside 0000000 alone.
    QTest::newRow("estero con indirizzo PEC")
        << Documento{.righe = {Riga{.testo = QStringLiteral("Consulenza a soggetto UE"),
                                    .importo = QStringLiteral("400,00"),
                                    .codice = QStringLiteral("N21")}},
                     .cliente = esteroConPec}
        << "FPR12"
        << "XXXXXXX" << QString();
    QTest::newRow("pubblica amministrazione")
        << Documento{.righe = righe, .cliente = clientePA(), .riferimenti = {ordineCIG()}} << "FPA12"
        << "UFABCD" << QString();
    // The code is 0000000, which would allow an address, yet none is expected: the supplier's must
    // not receive a document the company addresses to itself.
    QTest::newRow("integrazione di un fornitore con PEC")
        << Documento{.righe = righe, .sezionale = 6, .pagamento = std::nullopt, .cliente = fornitoreConPec} << "FPR12"
        << "0000000" << QString();
    QTest::newRow("integrazione di una pubblica amministrazione")
        << Documento{.righe = righe, .sezionale = 6, .pagamento = std::nullopt, .cliente = fornitorePA} << "FPR12"
        << "0000000" << QString();
}

void TestConformitaSdi::instradamento()
{
    QFETCH(Documento, doc);
    QFETCH(QString, formato);
    QFETCH(QString, destinatario);
    QFETCH(QString, pec);
    const QByteArray dati = generaFile(doc);
    if (QTest::currentTestFailed())
        return;

    const DocumentoSdi d(dati);
    QVERIFY(d.valido());
    const TestataSdi t = Testata(d);
    // The format is written twice, as an element of the transmission data and as the version
    // attribute of the root. Both are compared, since a file where they differ contradicts itself.
    QCOMPARE(t.formatoTrasmissione, formato);
    QCOMPARE(t.versione, formato);
    QCOMPARE(t.codiceDestinatario, destinatario);
    QCOMPARE(t.pecDestinatario.value_or(QString()), pec);
    QCOMPARE(mFatturaElettronica::DifettiSchema(dati), QStringList());
    QVERIFY2(Verifica(dati).empty(), dati.constData());
}

// An invoice stored by an earlier version whose rows the exchange system
// would reject: its e-invoice file is not written, and the message names the
// invoice and the check; the same invoice undamaged is written. (The line
// totals and the taxable amounts the writer computes itself, bridging a
// stored difference with a rounding: 00422 and 00423 come only from files
// written earlier, see the send packages.)
void TestConformitaSdi::archivioDanneggiato_data()
{
    QTest::addColumn<QString>("danno");
    QTest::addColumn<QString>("codice"); // "": the file is written

    QTest::newRow("integra") << QString() << QString();
    // Stored amounts count ten-thousandths, as the 100000 for 10% in the next row shows, so 200 is
    // two cents: 79.64 becomes 79.66, just beyond the tolerance of 00421.
    QTest::newRow("imposta sommata per riga")
        << "UPDATE FattureEmesseDettaglioIva SET Iva = Iva + 200 WHERE IDFatturaEmessa = ?"
        << "00421";
    // The line moves to 10% while the stored summary stays at 22%, so the line's rate has no
    // summary any more.
    QTest::newRow("aliquota della riga senza riepilogo")
        << "UPDATE ImportiDaFatturare SET AliquotaIva = 100000, CodSiglaIva = '10' WHERE IDFatturaEmessa = ?"
        << "00419";
    // The added row is worth zero throughout, which keeps 00421 and 00422 quiet: what is wrong is
    // a 10% summary that no line explains.
    QTest::newRow("riepilogo senza righe")
        << "INSERT INTO FattureEmesseDettaglioIva (IDFatturaEmessa, CodSiglaIva, AliquotaIva, Imponibile, "
           "ImponibileElettronica, Iva) VALUES (?, '10', 100000, 0, 0, 0)"
        << "00443";
}

void TestConformitaSdi::archivioDanneggiato()
{
    QFETCH(QString, danno);
    QFETCH(QString, codice);
    // genera() and not generaFile(), since a missing file is the expected result for the damaged
    // rows.
    const QByteArray dati = genera(
        Documento{.righe = {Riga{.testo = QStringLiteral("Consulenza"), .importo = QStringLiteral("362,00")}}}, danno);
    if (QTest::currentTestFailed())
        return;
    if (codice.isEmpty()) {
        QVERIFY2(!dati.isEmpty(), qPrintable(messaggi()));
        QVERIFY2(Verifica(dati).empty(), dati.constData());
        return;
    }
    QVERIFY2(dati.isEmpty(), dati.mid(dati.indexOf("<DatiBeniServizi>")).constData());
    // Looks at the whole folder, not just at the expected name, so that a file left behind under
    // another name is found as well.
    QVERIFY2(QDir(m_a->cartellaFE()).entryList(QDir::Files).isEmpty(), qPrintable(messaggi()));
    // Exactly one message: the user is told once, and front() below has something to read.
    QCOMPARE(m_a->messaggi.richieste().size(), 1);
    const QString testo = m_a->messaggi.richieste().front().testo;
    QVERIFY2(testo.contains(QStringLiteral("La fattura n. 12 del 15/03/2024 non può essere inviata al Sistema di "
                                           "Interscambio: ")),
             qPrintable(testo));
    // The code is looked for with its brackets and the line end, so that it is found as the
    // reference closing the sentence and not as digits elsewhere in the text.
    QVERIFY2(testo.contains(QStringLiteral("(codice ") + codice + QStringLiteral(")\r\n")), qPrintable(testo));
    QVERIFY2(testo.endsWith(QStringLiteral("Il File Telematico non è stato generato.")), qPrintable(testo));
}

// A public administration's order with blanks around its codes, typed now
// (the store trims them) or stored so by an earlier version: the e-invoice,
// valid against the schema, carries the codes without them.
void TestConformitaSdi::riferimentiRifilati_data()
{
    QTest::addColumn<QString>("danno");
    QTest::newRow("digitati") << QString();
    // The store trims what is typed, so the blanks have to be put back by a statement after it.
    // This row therefore proves that the writer trims too.
    QTest::newRow("salvati da una versione precedente")
        << "UPDATE DatiSupplementari SET NumeroDocumento = '12 ', NumItem = ' 3', CodiceCIG = ' Z1A2B3C4D5 ' "
           "WHERE IDFatturaEmessa = ?";
}

void TestConformitaSdi::riferimentiRifilati()
{
    QFETCH(QString, danno);
    RiferimentoSupplementare ordine = ordineCIG();
    // The same blanks as in the statement above: after, before and on both sides. The expected
    // bytes are thus the same for both rows.
    ordine.cNumeroDocumento = QStringLiteral("12 ");
    ordine.cNumItem = QStringLiteral(" 3");
    ordine.cCodiceCIG = QStringLiteral(" Z1A2B3C4D5 ");
    const QByteArray dati =
        genera(Documento{.righe = {Riga{.testo = QStringLiteral("Manutenzione"), .importo = QStringLiteral("100,00")}},
                         .cliente = clientePA(),
                         .riferimenti = {ordine}},
               danno);
    QVERIFY(!dati.isEmpty());
    QCOMPARE(mFatturaElettronica::DifettiSchema(dati), QStringList());
    const DocumentoSdi d(dati);
    QVERIFY(d.valido());
    // Compared as bytes, line ends included: IdDocumento must come first in the order block, and a
    // blank left in the number would break the match.
    QVERIFY2(dati.contains("<DatiOrdineAcquisto>\r\n<IdDocumento>12</IdDocumento>\r\n"), dati.constData());
    QVERIFY(dati.contains("<NumItem>3</NumItem>"));
    QVERIFY(dati.contains("<CodiceCIG>Z1A2B3C4D5</CodiceCIG>"));
}

void TestConformitaSdi::importi_data()
{
    // The amount as written; its value in hundred-millionths, or -1 when it is no amount.
    QTest::addColumn<QString>("testo");
    QTest::addColumn<qint64>("grezzo");
    QTest::newRow("intero") << QStringLiteral("22") << qint64(2200000000);
    QTest::newRow("due decimali") << QStringLiteral("22.00") << qint64(2200000000);
    QTest::newRow("otto decimali") << QStringLiteral("0.12345678") << qint64(12345678);
    QTest::newRow("negativo") << QStringLiteral("-12.5") << qint64(-1250000000);
    // The largest value accepted, ten digits and eight decimals. In hundred-millionths it has
    // eighteen digits and still fits a qint64.
    QTest::newRow("dieci cifre") << QStringLiteral("9999999999.99999999") << qint64(999999999999999999);
    QTest::newRow("spazi intorno") << QStringLiteral(" \t1.5\r\n") << qint64(150000000);
    // One digit more is refused although the scaled value would still fit a qint64: the limit is
    // the number of digits, not the overflow.
    QTest::newRow("undici cifre") << QStringLiteral("12345678901") << qint64(-1);
    // A ninth decimal makes the text unreadable; it is not rounded away.
    QTest::newRow("nove decimali") << QStringLiteral("1.123456789") << qint64(-1);
    QTest::newRow("punto senza decimali") << QStringLiteral("1.") << qint64(-1);
    QTest::newRow("decimali senza intero") << QStringLiteral(".5") << qint64(-1);
    QTest::newRow("piu") << QStringLiteral("+1") << qint64(-1);
    QTest::newRow("solo meno") << QStringLiteral("-") << qint64(-1);
    QTest::newRow("virgola") << QStringLiteral("1,5") << qint64(-1);
    QTest::newRow("esponente") << QStringLiteral("1e3") << qint64(-1);
    QTest::newRow("spazio dentro") << QStringLiteral("1 .5") << qint64(-1);
    // A digit by Unicode but not an ASCII one. A test based on QChar::isDigit would let it
    // through.
    QTest::newRow("cifre arabe") << QStringLiteral("\u0661") << qint64(-1);
    QTest::newRow("vuoto") << QString() << qint64(-1);
}

void TestConformitaSdi::importi()
{
    QFETCH(QString, testo);
    QFETCH(qint64, grezzo);
    const std::optional<ControlliSdi::Decimale> d = ControlliSdi::Decimale::daTesto(testo);
    // -1 stands for "no amount". It is also the raw value of -0.00000001, so that amount cannot be
    // used as a row of this table.
    QCOMPARE(d ? d->grezzo() : qint64(-1), grezzo);
}

PROVA_MAIN(TestConformitaSdi)
} // namespace tst_conformitasdi

#include "tst_conformitasdi.moc"
