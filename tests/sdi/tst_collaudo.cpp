// Acceptance of the e-invoice writer: whole documents generated through the
// register's entry, offscreen with the message box scripted, over a company
// database in a temporary folder. Every file written is checked as SdI would
// take it: its name, the schema (our gate and the xmllint program), the VAT
// summary against the lines, the funds and the invoice's own VAT detail, the
// total against the invoice, and every code against the shipped code tables.
// Data that cannot make a sound file give the "Anomalie" message naming what
// is missing, no file, and the register row emptied again.
#include "einvoice/support/SchemiDiProva.h"
#include "support/AziendaFE.h"

#include "common/Connessione.h"
#include "common/Percorsi.h"
#include "common/Recordset.h"
#include "common/tqGestioneTabelle.h"
#include "sdi/GenerazioneFE.h"
#include "sdi/SchemaFE.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <map>
#include <memory>

namespace tst_collaudo {

namespace tg = tqGestioneTabelle;
using namespace mFatturaElettronica;

namespace {

// A written file parsed, read by XPath.
class FileLetto
{
public:
    // The encoding is left to the document's own declaration, and XML_PARSE_NONET keeps the parser
    // off the network. The name given is just a label for parser messages. Text that is not well
    // formed leaves m_doc null.
    explicit FileLetto(const QByteArray &dati)
        : m_doc(xmlReadMemory(dati.constData(), int(dati.size()), "fattura.xml", nullptr, XML_PARSE_NONET))
    {
    }
    // xmlFreeDoc accepts null, so a failed parse needs no special case here.
    ~FileLetto() { xmlFreeDoc(m_doc); }
    // The object owns the parsed tree; a copy would free the same document twice.
    FileLetto(const FileLetto &) = delete;
    FileLetto &operator=(const FileLetto &) = delete;

    // To be checked before any path is evaluated, as documento() does.
    bool valido() const { return m_doc != nullptr; }

    // The text of every node the path selects, in document order.
    QStringList valori(const QString &percorso) const
    {
        // A path that selects nothing gives an empty list, which joins to an empty string; this is
        // how the expected entries ending in "=" state that an element is absent.
        QStringList v;
        for (xmlNodePtr n : nodi(percorso))
            v << testo(n);
        return v;
    }
    std::vector<xmlNodePtr> nodi(const QString &percorso) const
    {
        std::vector<xmlNodePtr> r;
        xmlXPathContextPtr ctx = xmlXPathNewContext(m_doc);
        // Kept in a named variable because the evaluation reads its bytes through a raw pointer.
        const QByteArray p = percorso.toUtf8();
        xmlXPathObjectPtr o = xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(p.constData()), ctx);
        // The result is null for a malformed expression, and its node set may be null when nothing
        // matches; both end as an empty vector.
        if (o && o->nodesetval)
            for (int i = 0; i < o->nodesetval->nodeNr; ++i)
                r.push_back(o->nodesetval->nodeTab[i]);
        // Frees the result and its list of nodes but not the nodes themselves, which are part of
        // the document; the pointers already copied into r remain usable.
        xmlXPathFreeObject(o);
        xmlXPathFreeContext(ctx);
        return r;
    }
    static QString testo(xmlNodePtr n)
    {
        // libxml2 returns a newly allocated string here, so it is copied into a QString and then
        // released with xmlFree.
        xmlChar *t = xmlNodeGetContent(n);
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(t));
        xmlFree(t);
        return s;
    }
    // The text of the first child element of that name ("" when missing).
    static QString figlio(xmlNodePtr n, const char *nome)
    {
        // Looks at direct children and skips the text nodes that indentation puts between
        // elements. A name nested deeper is not found.
        for (xmlNodePtr c = n->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, reinterpret_cast<const xmlChar *>(nome)) == 0)
                return testo(c);
        return QString();
    }

private:
    xmlDocPtr m_doc;
};

// Reads an amount as the file writes it, with a decimal point. A missing element counts as zero.
Currency importo(const QString &t)
{
    // Text that is present but unreadable becomes -99999.9999 (raw values are in ten-thousandths),
    // an amount that no case uses, so the comparison fails visibly instead of taking the text for
    // zero.
    return t.isEmpty() ? Currency() : Currency::daTestoPunto(t).value_or(Currency::daGrezzo(-999999999));
}

// An amount written in a case.
Currency importo_(const char *t)
{
    return importo(QString::fromLatin1(t));
}

// The key of a VAT summary group: rate and nature.
QString gruppo(const QString &aliquota, const QString &natura)
{
    // The rate goes through Currency and back so that different spellings of one rate, such as 22
    // and 22.00, fall in the same group. The key must be built the same way as the one
    // verificaImporti() makes from the database rows.
    return importo(aliquota).testoXml() + QLatin1Char('/') + natura;
}

// A map of groups as one text, to compare and to show.
QString testo(const std::map<QString, Currency> &m)
{
    // A std::map is walked in key order, so two maps with the same groups and amounts give the
    // same text, and a failed comparison prints every group at once.
    QStringList t;
    for (const auto &[g, c] : m)
        t << g + QLatin1Char('=') + c.testoXml();
    return t.join(QStringLiteral("; "));
}

// The cases built on the complete one.
enum Caso {
    // From here to ScontoCassa the cases must produce a file and are run by documento(); those
    // after it must be refused and are run by datiErrati().
    TD01,
    TD04,
    PubblicaAmministrazione,
    TD17Serie7,
    EsempioCasse,
    Bollo,
    SplitPayment,
    QuattroContiRicavo,
    DueContiRicavo,
    CasseAl22,
    SoloCassa2,
    RitenutaEAltroAddebito,
    NotaSenzaSigla,
    TD16ConNota,
    ScontoCassa,
    // bad data
    SenzaPartitaIvaNeCodiceFiscale,
    Modalita3SenzaCodice,
    Modalita4SenzaPec,
    RigaZeroSenzaNatura,
    AllegatoMancante,
    IbanNonConforme,
    NotaSenzaRigheConImporto,
};

} // namespace

class TestCollaudo : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every data row, so what one case writes to the company's tables does not reach
    // the next.
    std::unique_ptr<AziendaFE> m_a;
    QTemporaryDir m_programma;

    // The company and the case's data; returns the register row.
    qint32 prepara(Caso caso);
    // The one file of the e-invoices folder, checked as SdI takes it; its bytes.
    QByteArray fileValido(const QString &codiceFiscale);
    // The summary, the total and the codes of a written document against the invoice.
    void verificaImporti(const FileLetto &f);
    void verificaCodici(const FileLetto &f);

private slots:
    void init();
    void cleanup();

    void documento_data();
    void documento();

    void datiErrati_data();
    void datiErrati();
};

void TestCollaudo::init()
{
    // The fixture comes first because the program folder, where the schemas are then placed,
    // belongs to it.
    m_a = std::make_unique<AziendaFE>();
    // The schemas beside the program, as installed: the program folder of the fixture.
    QString programma = m_a->cartelle.programma();
    // The folder is passed on without its final slash.
    if (programma.endsWith(QLatin1Char('/')))
        programma.chop(1);
    // When the schemas cannot be put in place the row stops here; without them the schema checks
    // of the generated file would have nothing to work with.
    QVERIFY(SchemiDiProva::PreparaCartellaProgramma(programma));
}

void TestCollaudo::cleanup()
{
    m_a.reset();
}

// Starts from the complete document of the fixture and changes just what the case is about. That
// document has two lines of 100.00 and 50.00 with 33.00 of VAT, 183.00 in all, as the TD01 row
// expects. The cases that alter lines must keep the VAT detail and the stored totals in step,
// since verificaImporti() compares the file with all of them.
qint32 TestCollaudo::prepara(Caso caso)
{
    AziendaFE &a = *m_a;
    // This call has to come first: the helpers below address the rows it creates through id,
    // a.idFattura and a.idControparte.
    const qint32 id = a.completa();
    const auto registro = [&](const QString &campo, const QVariant &valore) {
        a.aggiorna(QStringLiteral("FattureElettroniche"), campo, valore, QStringLiteral("ID = ?"), {id});
    };
    const auto documento = [&](const QString &campo, const QVariant &valore) {
        a.aggiorna(QStringLiteral("FattureEmesse"), campo, valore, QStringLiteral("ID = ?"), {a.idFattura});
    };
    const auto cliente = [&](const QString &campo, const QVariant &valore) {
        a.aggiorna(QStringLiteral("Rubrica"), campo, valore, QStringLiteral("ID = ?"), {a.idControparte});
    };
    // The document's lines and VAT detail, written anew by the case.
    const auto svuota = [&] {
        // Lines and VAT rows go together: a VAT row left behind would still be counted in the
        // totals that verificaImporti() reads. The header amounts stay, so a case that calls this
        // also writes its totals if it expects a file.
        a.db()->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE IDFatturaEmessa = ?"), {a.idFattura});
        a.db()->Esegui(QStringLiteral("DELETE FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ?"),
                       {a.idFattura});
    };
    // The totals as the invoice stored them, and the amount due in the register.
    const auto totali = [&](const char *imponibile, const char *iva, const char *importo) {
        // The third amount is what the customer owes, after any withholding: CasseAl22 passes
        // 110.11, which is 107.55 + 23.65 - 21.09. It goes to both the invoice and the register,
        // which keep separate copies.
        documento(QStringLiteral("Imponibile"), importo_(imponibile).comeVariant());
        documento(QStringLiteral("Iva"), importo_(iva).comeVariant());
        documento(QStringLiteral("Importo"), importo_(importo).comeVariant());
        registro(QStringLiteral("Importo"), importo_(importo).comeVariant());
    };
    // A line and its own VAT row (code 22) on a revenue account of its own.
    const auto rigaConto = [&](int ordine, const char *imponibile, const char *iva) {
        // The order number also names the account, R01 for 1 and so on, so that calls with
        // different numbers never share an account and each keeps its own VAT row.
        const QString conto = QStringLiteral("R0%1").arg(ordine);
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Servizio %1").arg(ordine),
                                            .Importo = importo_(imponibile),
                                            .OrdineRighe = ordine,
                                            .altri = {{QStringLiteral("CodPianoDeiConti"), conto}}});
        // Line and VAT row carry the same account. The VAT is passed in already rounded, because
        // the rounding of each row is what these cases are about.
        a.rigaIva(
            a.idFattura,
            AziendaFE::RigaIva{.Imponibile = importo_(imponibile), .Iva = importo_(iva), .CodPianoDeiConti = conto});
    };
    // Terms only, with no amount: the ImportoPagamento expected in the file has to follow from the
    // stored totals. Cases that do not call this state no payment terms of their own.
    const auto pagamento = [&] {
        registro(QStringLiteral("PagamentoCondizioni"), QStringLiteral("TP02"));
        registro(QStringLiteral("PagamentoModalita"), QStringLiteral("MP05"));
        registro(QStringLiteral("PagamentoDataScadenza"), QDate(2024, 4, 14));
        registro(QStringLiteral("PagamentoIstituto"), QStringLiteral("Banca di Forli'"));
        registro(QStringLiteral("PagamentoIBAN"), QStringLiteral("IT60X0542811101000000123456"));
    };
    // There is no default branch, so a compiler that warns about unhandled enum values can point
    // at a new case left out here.
    switch (caso) {
    case TD01:
        pagamento();
        break;
    case TD04:
        // The sign is negative in the database, yet the row expects a total of 183.00 in the file:
        // a credit note is told by its document type, not by negative amounts.
        documento(QStringLiteral("SegnoMovimento"), -1);
        registro(QStringLiteral("TipoDocumento"), 3);
        break;
    case PubblicaAmministrazione:
        cliente(QStringLiteral("FEModalita"), 2);
        cliente(QStringLiteral("IPA"), QStringLiteral("UFABCD"));
        // The ordinary recipient code is emptied, so the UFABCD expected in CodiceDestinatario can
        // come from nowhere but the IPA field.
        cliente(QStringLiteral("FEDestinatario"), QString());
        // These two values are expected inside DatiOrdineAcquisto, as its IdDocumento and
        // CodiceCIG.
        a.supplementare(a.idFattura, AziendaFE::Supplementare{.NumeroDocumento = QStringLiteral("ORD-7"),
                                                              .CodiceCIG = QStringLiteral("Z1A2B3C4D5")});
        registro(QStringLiteral("RiferimentoAmministrazione"), QStringLiteral("UFF-12"));
        pagamento();
        break;
    case TD17Serie7:
        // A service bought from a German supplier: the company integrates it.
        documento(QStringLiteral("Sezionale"), 7);
        // With this document type the parties change places in the file: the supplier in the
        // address book is expected as CedentePrestatore and the company itself as
        // CessionarioCommittente, with SoggettoEmittente CC.
        registro(QStringLiteral("TipoDocumento"), 9);
        cliente(QStringLiteral("RagioneSociale"), QStringLiteral("Beta Software GmbH"));
        // The number has no country prefix; the file must take DE from StatoEstero and write the
        // two apart, as IdPaese and IdCodice.
        cliente(QStringLiteral("PartitaIva"), QStringLiteral("123456789"));
        cliente(QStringLiteral("CodiceFiscale"), QString());
        cliente(QStringLiteral("StatoEstero"), QStringLiteral("DE"));
        cliente(QStringLiteral("FEDestinatario"), QString());
        // The address is in RubricaSedi, keyed by IDRubrica, so the cliente helper, which writes
        // to Rubrica by ID, cannot reach it.
        a.aggiorna(QStringLiteral("RubricaSedi"), QStringLiteral("Nazione"), QStringLiteral("DE"),
                   QStringLiteral("IDRubrica = ?"), {a.idControparte});
        a.aggiorna(QStringLiteral("RubricaSedi"), QStringLiteral("Comune"), QStringLiteral("Berlin"),
                   QStringLiteral("IDRubrica = ?"), {a.idControparte});
        a.aggiorna(QStringLiteral("RubricaSedi"), QStringLiteral("CAP"), QStringLiteral("10115"),
                   QStringLiteral("IDRubrica = ?"), {a.idControparte});
        a.aggiorna(QStringLiteral("RubricaSedi"), QStringLiteral("Provincia"), QStringLiteral("BE"),
                   QStringLiteral("IDRubrica = ?"), {a.idControparte});
        break;
    case EsempioCasse: {
        // One service line of 1000.00 at 22 %, fund 1 at 4 % (subject to
        // withholding), fund 2 at 2 %, withholding 20 %, both funds' VAT at 22 %.
        a.datiStudio(AziendaFE::Studio{.AlqRA = Currency::daUnita(20),
                                       .TipoRA = QStringLiteral("A"),
                                       .TipoCassa1 = QStringLiteral("TC04"),
                                       .TipoCassa2 = QStringLiteral("TC22"),
                                       .AlqCassa1 = Currency::daUnita(4),
                                       .AlqCassa2 = Currency::daUnita(2),
                                       .CodSiglaIvaCassa1 = QStringLiteral("22"),
                                       .CodSiglaIvaCassa2 = QStringLiteral("22"),
                                       .altri = {{QStringLiteral("AssoggettamentoRA1"), true}}});
        // The two lines and the VAT row of the complete document are removed, or their 150.00
        // would be added to the 1000.00 of this example.
        a.db()->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare WHERE IDFatturaEmessa = ?"), {a.idFattura});
        a.db()->Esegui(QStringLiteral("DELETE FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ?"),
                       {a.idFattura});
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Progettazione impianto"),
                                            .Importo = Currency::daUnita(1000),
                                            .OrdineRighe = 1});
        a.rigaIva(a.idFattura,
                  AziendaFE::RigaIva{.Imponibile = Currency::daUnita(1000), .Iva = Currency::daUnita(220)});
        // Fund 1 is 4 % of 1000.00, so 40.00, and its VAT at 22 % is 8.80, written as 88000
        // ten-thousandths.
        a.rigaIva(a.idFattura, AziendaFE::RigaIva{.Assoggettamento = QStringLiteral("Cassa previdenza 4,00%"),
                                                  .Imponibile = Currency::daUnita(40),
                                                  .Iva = Currency::daGrezzo(88000)});
        // Fund 2 is worked out on the service plus fund 1: 2 % of 1040.00 is 20.80. Its VAT is
        // 4.576, rounded to 4.58.
        a.rigaIva(a.idFattura, AziendaFE::RigaIva{.Assoggettamento = QStringLiteral("Cassa previdenza 2,00%"),
                                                  .Imponibile = Currency::daGrezzo(208000),
                                                  .Iva = Currency::daGrezzo(45800)});
        // The taxable total takes in both funds: 1000.00 + 40.00 + 20.80 = 1060.80. The VAT below
        // is 220.00 + 8.80 + 4.58 = 233.38.
        documento(QStringLiteral("Imponibile"), Currency::daGrezzo(10608000).comeVariant());
        documento(QStringLiteral("Iva"), Currency::daGrezzo(2333800).comeVariant());
        documento(QStringLiteral("Cassa1"), Currency::daUnita(40).comeVariant());
        documento(QStringLiteral("ImponibileCassa1"), Currency::daUnita(1000).comeVariant());
        documento(QStringLiteral("Cassa2"), Currency::daGrezzo(208000).comeVariant());
        // The base of the second fund includes the first one's 40.00; the file must repeat it as
        // ImponibileCassa.
        documento(QStringLiteral("ImponibileCassa2"), Currency::daUnita(1040).comeVariant());
        // Fund 1 is subject to withholding and fund 2 is not, so the base is 1040.00 and 20 % of
        // it is 208.00.
        documento(QStringLiteral("RitenutaAcconto"), Currency::daUnita(208).comeVariant());
        // Amount due: 1060.80 + 233.38 - 208.00 = 1086.18. The document total in the file is the
        // same sum before withholding, 1294.18.
        documento(QStringLiteral("Importo"), Currency::daGrezzo(10861800).comeVariant());
        registro(QStringLiteral("Importo"), Currency::daGrezzo(10861800).comeVariant());
        pagamento();
        break;
    }
    case Bollo:
        // Stamp duty paid virtually, with a line outside the VAT field (N2.2).
        a.sigla(AziendaFE::Sigla{.Codice = QStringLiteral("N22"),
                                 .Descrizione = QStringLiteral("Non soggetta art. 7-ter"),
                                 .Aliquota = Currency(),
                                 .NuovaNatura = QStringLiteral("N2.2")});
        // Goes third, after the two lines of the complete document, which stay in place with their
        // 33.00 of VAT.
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Servizio a soggetto estero"),
                                            .Importo = Currency::daUnita(80),
                                            .AliquotaIva = Currency(),
                                            .CodSiglaIva = QStringLiteral("N22"),
                                            .OrdineRighe = 3});
        // The VAT row repeats the code of the line, because verificaImporti() finds the nature
        // N2.2 by joining this row to the VAT code created above.
        a.rigaIva(a.idFattura, AziendaFE::RigaIva{.CodSiglaIva = QStringLiteral("N22"),
                                                  .Assoggettamento = QStringLiteral("Totale importi non soggetti"),
                                                  .Imponibile = Currency::daUnita(80),
                                                  .AliquotaIva = Currency(),
                                                  .Iva = Currency()});
        // 150.00 + 80.00 = 230.00 taxable; with the unchanged 33.00 of VAT the total is 263.00.
        // The 2.00 of stamp duty is declared in the file but is not part of that total.
        documento(QStringLiteral("Imponibile"), Currency::daUnita(230).comeVariant());
        documento(QStringLiteral("Importo"), Currency::daUnita(263).comeVariant());
        registro(QStringLiteral("Importo"), Currency::daUnita(263).comeVariant());
        registro(QStringLiteral("BolloAssolto"), true);
        registro(QStringLiteral("BolloImporto"), Currency::daUnita(2).comeVariant());
        break;
    case SplitPayment:
        // The stored amounts stay at 150.00 + 33.00. The row expects a document total of 183.00
        // but a payment of 150.00, since under split payment the customer does not pay the VAT to
        // the supplier.
        registro(QStringLiteral("EsigibilitaIva"), 2);
        pagamento();
        break;
    case SenzaPartitaIvaNeCodiceFiscale:
        // Both have to go, as the expected message asks for one or the other.
        cliente(QStringLiteral("PartitaIva"), QString());
        cliente(QStringLiteral("CodiceFiscale"), QString());
        break;
    case Modalita3SenzaCodice:
        // The delivery mode is not touched: the complete customer is already in the mode that
        // needs a recipient code, which TD01 shows as ABC1234.
        cliente(QStringLiteral("FEDestinatario"), QString());
        break;
    case Modalita4SenzaPec:
        // Here the mode must be changed along with the missing address, because in the customer's
        // usual mode an empty PEC would not be the fault under test.
        cliente(QStringLiteral("FEModalita"), 4);
        cliente(QStringLiteral("FEPec"), QString());
        break;
    case RigaZeroSenzaNatura:
        a.sigla(AziendaFE::Sigla{
            .Codice = QStringLiteral("Z0"), .Descrizione = QStringLiteral("Aliquota zero"), .Aliquota = Currency()});
        // The line uses the code Z0 created just above with a rate of zero and no nature, the
        // combination the message must report by code.
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Rimborso spese"),
                                            .Importo = Currency::daUnita(10),
                                            .AliquotaIva = Currency(),
                                            .CodSiglaIva = QStringLiteral("Z0"),
                                            .OrdineRighe = 3});
        // The VAT row goes with the line, but the header totals are left alone: this case must be
        // refused, so no file is ever compared with them.
        a.rigaIva(a.idFattura, AziendaFE::RigaIva{.CodSiglaIva = QStringLiteral("Z0"),
                                                  .Assoggettamento = QStringLiteral("Totale importi esclusi"),
                                                  .Imponibile = Currency::daUnita(10),
                                                  .AliquotaIva = Currency(),
                                                  .Iva = Currency()});
        break;
    case QuattroContiRicavo:
        // Four revenue accounts at 22 %: the invoice computes the VAT of each
        // row on its own (79.66 in all, while 22 % of 362.00 is 79.64).
        svuota();
        // Each VAT amount is 22 % of its own row, rounded: 100.25 gives 22.055, so 22.06, and
        // 10.75 gives 2.365, so 2.37. All four are rounded up, which makes the two cents of
        // difference.
        rigaConto(1, "100.25", "22.06");
        rigaConto(2, "200.75", "44.17");
        rigaConto(3, "50.25", "11.06");
        rigaConto(4, "10.75", "2.37");
        totali("362.00", "79.66", "441.66");
        break;
    case DueContiRicavo:
        // 117.13 at 22 % over two rows: 22.00 + 3.76 = 25.76, where 22 % of
        // the whole would give 25.77.
        svuota();
        // Both rows round down, 22.0044 to 22.00 and 3.7642 to 3.76, while the whole, 25.7686,
        // would round up to 25.77.
        rigaConto(1, "100.02", "22.00");
        rigaConto(2, "17.11", "3.76");
        totali("117.13", "25.76", "142.89");
        break;
    case CasseAl22: {
        // A service of 101.38 with fund 1 at 4 % (subject to withholding)
        // and fund 2 at 2 %, both billed at 22 %: three VAT rows of 22.30,
        // 0.89 and 0.46 (23.65, while 22 % of 107.55 is 23.66); withholding
        // 20 % of 105.44.
        a.datiStudio(AziendaFE::Studio{.AlqRA = Currency::daUnita(20),
                                       .TipoRA = QStringLiteral("A"),
                                       .TipoCassa1 = QStringLiteral("TC04"),
                                       .TipoCassa2 = QStringLiteral("TC22"),
                                       .AlqCassa1 = Currency::daUnita(4),
                                       .AlqCassa2 = Currency::daUnita(2),
                                       .CodSiglaIvaCassa1 = QStringLiteral("22"),
                                       .CodSiglaIvaCassa2 = QStringLiteral("22"),
                                       .altri = {{QStringLiteral("AssoggettamentoRA1"), true}}});
        // Must come before the new rows are added, since it deletes whatever lines and VAT rows
        // the invoice has at that moment.
        svuota();
        rigaConto(1, "101.38", "22.30");
        // The fund is 4 % of 101.38, 4.0552 rounded to 4.06, and its VAT 0.8932 rounded to 0.89.
        // The rows of the two funds carry no revenue account, unlike the row of the service.
        a.rigaIva(a.idFattura, AziendaFE::RigaIva{.Assoggettamento = QStringLiteral("INARCASSA al 22,00%"),
                                                  .Imponibile = importo_("4.06"),
                                                  .Iva = importo_("0.89"),
                                                  .CodPianoDeiConti = QString()});
        // 2 % of 105.44 (101.38 + 4.06) is 2.1088, so 2.11, with 0.46 of VAT.
        a.rigaIva(a.idFattura, AziendaFE::RigaIva{.Assoggettamento = QStringLiteral("Rivalsa INPS al 22,00%"),
                                                  .Imponibile = importo_("2.11"),
                                                  .Iva = importo_("0.46"),
                                                  .CodPianoDeiConti = QString()});
        documento(QStringLiteral("Cassa1"), importo_("4.06").comeVariant());
        documento(QStringLiteral("ImponibileCassa1"), importo_("101.38").comeVariant());
        documento(QStringLiteral("Cassa2"), importo_("2.11").comeVariant());
        documento(QStringLiteral("ImponibileCassa2"), importo_("105.44").comeVariant());
        // 20 % of 105.44 is 21.088, rounded to 21.09; fund 2 stays out of the base.
        documento(QStringLiteral("RitenutaAcconto"), importo_("21.09").comeVariant());
        totali("107.55", "23.65", "110.11");
        pagamento();
        break;
    }
    case SoloCassa2:
        // Only the second fund is set up: 4 % on 1000.00, its VAT code at 22 %.
        a.datiStudio(AziendaFE::Studio{.TipoCassa2 = QStringLiteral("TC22"),
                                       .AlqCassa2 = Currency::daUnita(4),
                                       .CodSiglaIvaCassa2 = QStringLiteral("22")});
        // The lines are cleared after the studio settings are written; the two touch different
        // data, but the new rows below depend on this deletion.
        svuota();
        rigaConto(1, "1000.00", "220.00");
        // The row has the 40.00 of the second fund and its VAT, 8.80. A writer that took the rate
        // or the nature from the settings of the first fund, empty here, would not give the 22.00
        // without Natura that is expected.
        a.rigaIva(a.idFattura, AziendaFE::RigaIva{.Assoggettamento = QStringLiteral("Rivalsa INPS al 22,00%"),
                                                  .Imponibile = importo_("40.00"),
                                                  .Iva = importo_("8.80"),
                                                  .CodPianoDeiConti = QString()});
        documento(QStringLiteral("Cassa2"), importo_("40.00").comeVariant());
        // With no first fund the base is the service alone, 1000.00, not a sum as in the cases
        // with two funds.
        documento(QStringLiteral("ImponibileCassa2"), importo_("1000.00").comeVariant());
        totali("1040.00", "228.80", "1268.80");
        break;
    case RitenutaEAltroAddebito:
        // Withholding 20 % on the service only; the other charge (expenses
        // re-billed) shares its VAT row but not the withholding.
        a.datiStudio(AziendaFE::Studio{.AlqRA = Currency::daUnita(20), .TipoRA = QStringLiteral("A")});
        svuota();
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Consulenza"),
                                            .Importo = Currency::daUnita(1000),
                                            .OrdineRighe = 1});
        // TipoAddebito 1 sets this line apart from the service: it enters the VAT but must not be
        // marked with Ritenuta in the file.
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Spese di trasferta"),
                                            .Importo = Currency::daUnita(100),
                                            .OrdineRighe = 2,
                                            .TipoAddebito = 1});
        // One VAT row for both lines: 22 % of 1100.00 is 242.00.
        a.rigaIva(a.idFattura,
                  AziendaFE::RigaIva{.Imponibile = Currency::daUnita(1100), .Iva = Currency::daUnita(242)});
        // The 100.00 is stored apart, and the taxable amount below stays at 1000.00. The amount
        // due is therefore 1000.00 + 100.00 + 242.00 - 200.00 = 1142.00.
        documento(QStringLiteral("TotaleAltriAddebiti"), Currency::daUnita(100).comeVariant());
        documento(QStringLiteral("RitenutaAcconto"), Currency::daUnita(200).comeVariant());
        totali("1000.00", "242.00", "1142.00");
        break;
    // No VAT row and no new totals go with the remark, as it has no amount. The file is expected
    // to have four lines at 22.00: the two priced ones, this one and the auxiliary line.
    case NotaSenzaSigla:
        // A remark after the lines, with neither amount nor VAT code.
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Servizi resi nel mese di marzo"),
                                            .Importo = Currency(),
                                            .AliquotaIva = Currency(),
                                            .CodSiglaIva = QString(),
                                            .OrdineRighe = 3});
        break;
    case TD16ConNota:
        // The integration of a received invoice under reverse charge that
        // also had taxed lines: its N6 line at 22 %, the taxed line kept
        // without amount and VAT code, and the closing remark.
        documento(QStringLiteral("Sezionale"), 6);
        // Together with the Sezionale above this makes the document a TD16, for which the
        // recipient code expected is 0000000.
        registro(QStringLiteral("TipoDocumento"), 8);
        svuota();
        {
            // The id of the new line is kept because the extra data written next is attached to
            // that line.
            const qint32 n6 =
                a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Lavori di pulizia uffici"),
                                                    .Importo = Currency::daUnita(1000),
                                                    .OrdineRighe = 1});
            // The nature of the original supply is stored as extra data, while the line keeps its
            // 22 % VAT code, which decides the group it is summed in.
            a.altroDato(n6, a.idFattura, QStringLiteral("Natura"), QStringLiteral("N6.3"));
            const qint32 tassata =
                a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Materiale di consumo"),
                                                    .Importo = Currency(),
                                                    .AliquotaIva = Currency(),
                                                    .CodSiglaIva = QString(),
                                                    .OrdineRighe = 2});
            // The original 500.00 at 22 % is recorded beside the line, not in its amount, so the
            // file must show this line at 0.00 and leave the 500.00 out of the summary.
            a.altroDato(tassata, a.idFattura, QStringLiteral("22%"), QString(), Currency::daUnita(500));
            a.riga(a.idFattura,
                   AziendaFE::Riga{.RigaInFattura = QStringLiteral("La fattura originale contiene anche importi "
                                                                   "assoggettati a iva"),
                                   .Importo = Currency(),
                                   .AliquotaIva = Currency(),
                                   .CodSiglaIva = QString(),
                                   .OrdineRighe = 3});
        }
        // One VAT row, for the reverse-charge line alone: 22 % of 1000.00. The two lines without
        // amount add nothing to it.
        a.rigaIva(a.idFattura,
                  AziendaFE::RigaIva{.Imponibile = Currency::daUnita(1000), .Iva = Currency::daUnita(220)});
        totali("1000.00", "220.00", "1220.00");
        break;
    case ScontoCassa:
        // A cash discount of 10.00 on the document of 183.00.
        documento(QStringLiteral("ImportoScontoCassa"), Currency::daUnita(10).comeVariant());
        // 183.00 - 10.00 = 173.00. Taxable amount and VAT are not reduced, so the summary in the
        // file must still show 150.00.
        documento(QStringLiteral("Importo"), Currency::daUnita(173).comeVariant());
        registro(QStringLiteral("Importo"), Currency::daUnita(173).comeVariant());
        pagamento();
        break;
    case NotaSenzaRigheConImporto:
        // No line with an amount: a line of 0 at 22 % and a remark without a
        // VAT code, which has no rate to take.
        svuota();
        // This line has a VAT code but an amount of zero, so it does not count as a priced line
        // from which the remark could take its rate.
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Canone sospeso"),
                                            .Importo = Currency(),
                                            .OrdineRighe = 1});
        // The remark is the second line, and the expected message names it by that number.
        a.riga(a.idFattura, AziendaFE::Riga{.RigaInFattura = QStringLiteral("Nota"),
                                            .Importo = Currency(),
                                            .AliquotaIva = Currency(),
                                            .CodSiglaIva = QString(),
                                            .OrdineRighe = 2});
        a.rigaIva(a.idFattura, AziendaFE::RigaIva{.Imponibile = Currency(), .Iva = Currency()});
        totali("0.00", "0.00", "0.00");
        break;
    case AllegatoMancante:
        // The catalogue entry exists but has no content; the message is expected to name the file
        // of the attachment.
        a.allegato(AziendaFE::Allegato{.IDFatturaElettronica = id, .contenuto = std::nullopt});
        break;
    case IbanNonConforme:
        pagamento();
        // Must follow pagamento(), which writes a well-formed IBAN. The spaces get past the checks
        // on the data and are stopped by the schema, so this case exercises that last gate.
        registro(QStringLiteral("PagamentoIBAN"), QStringLiteral("IT60 X054 2811 1010 0000 0123 456"));
        break;
    }
    return id;
}

// Reports failures with QTest::qFail because the QVERIFY macros return without a value and cannot
// be used in a function that returns one. The caller must look at QTest::currentTestFailed()
// before using the bytes.
QByteArray TestCollaudo::fileValido(const QString &codiceFiscale)
{
    // Lists every file in the folder, not just the XML ones, so a temporary or duplicate file left
    // by the writer fails the test too.
    const QStringList file = QDir(m_a->cartellaFE()).entryList(QDir::Files);
    if (file.size() != 1) {
        QTest::qFail(qPrintable(QStringLiteral("file nella cartella: %1").arg(file.join(QLatin1Char(' ')))), __FILE__,
                     __LINE__);
        return {};
    }
    const QString nome = file.first();
    // For example IT01234567897_00001.xml: the country, the fiscal code, an underscore and exactly
    // five digits or capital letters. The anchors refuse anything before or after.
    const QRegularExpression regola(QStringLiteral("^IT%1_[0-9A-Z]{5}\\.xml$").arg(codiceFiscale));
    if (!regola.match(nome).hasMatch()) {
        QTest::qFail(qPrintable(QStringLiteral("nome non conforme: %1").arg(nome)), __FILE__, __LINE__);
        return {};
    }
    // Joined without a separator, so cartellaFE() has to end with a slash.
    const QString percorso = m_a->cartellaFE() + nome;
    QFile f(percorso);
    // No failure is recorded here, but empty bytes cannot be parsed, and documento() then stops at
    // its valido() check.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray dati = f.readAll();
    // The program's own gate works on the bytes, while xmllint below reads the file on disk; the
    // second check does not rely on the code under test.
    const QStringList difetti = DifettiSchema(dati);
    if (!difetti.isEmpty()) {
        QTest::qFail(qPrintable(difetti.join(QLatin1Char('\n'))), __FILE__, __LINE__);
        return {};
    }
    const QString xmllint = SchemiDiProva::VerificaConXmllint(
        percorso, SchemiDiProva::Schema(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd")));
    // An empty text means that xmllint had nothing to report; otherwise the text is shown as the
    // reason of the failure.
    if (!xmllint.isEmpty()) {
        QTest::qFail(qPrintable(xmllint), __FILE__, __LINE__);
        return {};
    }
    return dati;
}

// Per rate and nature: ImponibileImporto = the lines' PrezzoTotale + the
// contributions + Arrotondamento (SdI 00422); Imposta = the invoice's VAT of
// the group. Per block: Imposta agrees with ImponibileImporto (SdI 00421).
// ImportoTotaleDocumento = the invoice's VAT-detail taxable total + VAT total
// - cash discount, which is also its amount due + withholdings (the printed
// net total).
void TestCollaudo::verificaImporti(const FileLetto &f)
{
    // Three sums per group of rate and nature: what lines and funds add up to, the taxable amount
    // of the summary, and its tax. Several summary blocks may share a group, so they are added up
    // before being compared.
    std::map<QString, Currency> linee, riepilogo, imposta;
    for (xmlNodePtr n : f.nodi(QStringLiteral("//DettaglioLinee")))
        linee[gruppo(FileLetto::figlio(n, "AliquotaIVA"), FileLetto::figlio(n, "Natura"))] +=
            importo(FileLetto::figlio(n, "PrezzoTotale"));
    // Contributions join the lines of the same rate: in the example with two funds the group at 22
    // % holds 1000.00 + 40.00 + 20.80 = 1060.80.
    for (xmlNodePtr n : f.nodi(QStringLiteral("//DatiCassaPrevidenziale")))
        linee[gruppo(FileLetto::figlio(n, "AliquotaIVA"), FileLetto::figlio(n, "Natura"))] +=
            importo(FileLetto::figlio(n, "ImportoContributoCassa"));
    for (xmlNodePtr n : f.nodi(QStringLiteral("//DatiRiepilogo"))) {
        const QString g = gruppo(FileLetto::figlio(n, "AliquotaIVA"), FileLetto::figlio(n, "Natura"));
        const Currency imponibile = importo(FileLetto::figlio(n, "ImponibileImporto"));
        const Currency arrotondamento = importo(FileLetto::figlio(n, "Arrotondamento"));
        const Currency tassa = importo(FileLetto::figlio(n, "Imposta"));
        riepilogo[g] += imponibile;
        // The rounding is added to the side of the lines, since the taxable amount declared in the
        // block already contains it.
        linee[g] += arrotondamento;
        imposta[g] += tassa;
        // SdI 00421: every block's tax agrees with its own taxable amount
        // within a cent (in ten-thousandths: rate x taxable / 100).
        const qint64 calcolata = importo(FileLetto::figlio(n, "AliquotaIVA")).grezzo() * imponibile.grezzo() / 1000000;
        // Both factors are raw values, so their product is divided by 10000 for the scale and by
        // 100 for the percentage. For 10.75 at 22 %: 220000 x 107500 / 1000000 = 23650, that is
        // 2.365; the tax of 2.37 is 23700 and differs by 50, within the 100 that make a cent.
        QVERIFY2(qAbs(tassa.grezzo() - calcolata) <= 100,
                 qPrintable(QStringLiteral("Imposta %1 su %2 al %3%")
                                .arg(tassa.testoXml(), imponibile.testoXml(), FileLetto::figlio(n, "AliquotaIVA"))));
        // A block's rounding is its own amount's, not another block's lines.
        QVERIFY2(qAbs(arrotondamento.grezzo()) < 10000, qPrintable(arrotondamento.testoXml()));
    }
    // SdI 00411 and 00415: a line or fund marked as subject to withholding
    // needs DatiRitenuta; and DatiRitenuta states its base on its lines.
    const bool datiRitenuta = !f.nodi(QStringLiteral("//DatiRitenuta")).empty();
    // Looks for the mark on lines and on funds, as either one is enough to require the withholding
    // block.
    const bool soggette = !f.nodi(QStringLiteral("//DettaglioLinee[Ritenuta='SI']")).empty() ||
                          !f.nodi(QStringLiteral("//DatiCassaPrevidenziale[Ritenuta='SI']")).empty();
    // Works in both directions: a mark without the block fails, and so does a block with nothing
    // marked.
    QCOMPARE(soggette, datiRitenuta);
    // The auxiliary line carries 0.00 in a group of its own when its rate has no summary.
    for (auto it = linee.begin(); it != linee.end();)
        it = (it->second.isZero() && !riepilogo.count(it->first)) ? linee.erase(it) : std::next(it);
    // The loop above drops groups that are zero and have no summary; a group with an amount and no
    // summary stays in the map and makes this comparison fail, as does a summary without lines.
    QCOMPARE(testo(linee), testo(riepilogo));

    // The invoice's own VAT per rate and nature, and its totals.
    std::map<QString, Currency> ivaFattura;
    Currency imponibileTotale, ivaTotale;
    {
        // The left join keeps a VAT row even when its code is not found, with an empty nature.
        // Both codes are trimmed so that padding in either table does not break the match.
        tg::Recordset rs(m_a->db(),
                         QStringLiteral("SELECT d.AliquotaIva, IFNULL(s.NuovaNatura, ''), d.Imponibile, d.Iva FROM "
                                        "FattureEmesseDettaglioIva AS d LEFT JOIN SigleIva AS s ON TRIM(s.Codice) = "
                                        "TRIM(d.CodSiglaIva) WHERE d.IDFatturaEmessa = ?"),
                         {m_a->idFattura});
        for (; !rs.Eof(); rs.MoveNext()) {
            // Rows of the same rate and nature add up: the four revenue accounts give 22.06 +
            // 44.17 + 11.06 + 2.37 = 79.66 under one key.
            ivaFattura[rs[0].Importo().testoXml() + QLatin1Char('/') + rs[1].Testo()] += rs[3].Importo();
            imponibileTotale += rs[2].Importo();
            ivaTotale += rs[3].Importo();
        }
    }
    // Compares the tax with the sum of the invoice's own rounded rows, not with the rate applied
    // to the whole, which in the four-account case would give 79.64.
    QCOMPARE(testo(imposta), testo(ivaFattura));
    // If the element is missing, value(0) gives an empty text and so a total of zero, which then
    // differs from the invoice's.
    const Currency totale = importo(f.valori(QStringLiteral("//ImportoTotaleDocumento")).value(0));
    // Reads a money column of the invoice as its raw integer in ten-thousandths; a NULL column
    // reads as zero. The column name is put into the text because it cannot be bound, so it must
    // be one of the names written below.
    const auto campo = [&](const char *nome) {
        return Currency::daGrezzo(
            m_a->valore(QStringLiteral("SELECT %1 FROM FattureEmesse WHERE ID = ?").arg(QLatin1String(nome)),
                        {m_a->idFattura})
                .toLongLong());
    };
    // The taxable total comes from the VAT rows, not from the invoice header, which leaves other
    // charges out: with the re-billed expenses the rows give 1100.00 + 242.00 = 1342.00, while the
    // header's taxable amount is 1000.00.
    QCOMPARE(totale.testoXml(), (imponibileTotale + ivaTotale - campo("ImportoScontoCassa")).arrotondato(2).testoXml());
    // The same total reached from the amount due: with two funds on 101.38 it is 110.11 + 21.09 =
    // 131.20. The two ways together tie the file, the VAT detail and the header to each other.
    QCOMPARE(totale.testoXml(), (campo("Importo") + campo("RitenutaAcconto") + campo("AltraRitenuta")).testoXml());
}

// Every code written is one of the shipped code tables.
void TestCollaudo::verificaCodici(const FileLetto &f)
{
    // Element in the file, then table of codes. The two are listed apart because the names are not
    // the same throughout: TipoRitenuta is looked up in TipoAltreRitenute.
    const std::pair<const char *, const char *> codici[] = {
        {"RegimeFiscale", "RegimeFiscale"},
        {"TipoDocumento", "TipoDocumento"},
        {"TipoRitenuta", "TipoAltreRitenute"},
        {"CausalePagamento", "CausalePagamento"},
        {"TipoCassa", "TipoCassa"},
        {"Natura", "Natura"},
        {"CondizioniPagamento", "CondizioniPagamento"},
        {"ModalitaPagamento", "ModalitaPagamento"},
        {"EsigibilitaIVA", "EsigibilitaIva"},
    };
    for (const auto &[elemento, tabella] : codici)
        for (const QString &codice : f.valori(QStringLiteral("//%1").arg(QLatin1String(elemento)))) {
            // The code is bound, and the table name comes from the list above. An element the
            // document does not have gives no values, and so no query.
            const QVariant trovato = m_a->tabelle()->Valore(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sigla = ?").arg(QLatin1String(tabella)), {codice});
            // Exactly one row is asked for: none means an unknown code, more than one a code
            // repeated in the table.
            QVERIFY2(trovato.toInt() == 1,
                     qPrintable(QStringLiteral("%1 %2 non è in %3 di Tabelle.db")
                                    .arg(QLatin1String(elemento), codice, QLatin1String(tabella))));
        }
}

void TestCollaudo::documento_data()
{
    // The enum value travels as test data and is turned into database content by prepara() when
    // the row runs.
    QTest::addColumn<Caso>("caso");
    // "path=value" (several nodes: values joined by "|").
    QTest::addColumn<QStringList>("attesi");

    // The plain case, whose amounts most later rows build on: 150.00 + 33.00 = 183.00. The third
    // line at 0.00 is the auxiliary one that the writer adds after the two of the invoice.
    QTest::newRow("TD01") << TD01
                          << QStringList{
                                 QStringLiteral("/*/@versione=FPR12"),
                                 QStringLiteral("//FormatoTrasmissione=FPR12"),
                                 QStringLiteral("//CodiceDestinatario=ABC1234"),
                                 QStringLiteral("//DatiGeneraliDocumento/TipoDocumento=TD01"),
                                 QStringLiteral("//DatiGeneraliDocumento/Numero=12"),
                                 QStringLiteral("//DatiGeneraliDocumento/Data=2024-03-15"),
                                 QStringLiteral("//DettaglioLinee/PrezzoTotale=100.00|50.00|0.00"),
                                 QStringLiteral("//DatiRiepilogo/ImponibileImporto=150.00"),
                                 QStringLiteral("//DatiRiepilogo/Imposta=33.00"),
                                 QStringLiteral("//DatiRiepilogo/EsigibilitaIVA=I"),
                                 QStringLiteral("//ImportoTotaleDocumento=183.00"),
                                 QStringLiteral("//DettaglioPagamento/ModalitaPagamento=MP05"),
                                 QStringLiteral("//DettaglioPagamento/ImportoPagamento=183.00"),
                             };
    QTest::newRow("TD04 nota di credito") << TD04
                                          << QStringList{QStringLiteral("//DatiGeneraliDocumento/TipoDocumento=TD04"),
                                                         QStringLiteral("//ImportoTotaleDocumento=183.00")};
    // The format is written twice, as an attribute of the root and as FormatoTrasmissione, and the
    // two must agree: FPA12 here, FPR12 in the row above for a private customer.
    QTest::newRow("PA") << PubblicaAmministrazione
                        << QStringList{
                               QStringLiteral("/*/@versione=FPA12"),
                               QStringLiteral("//FormatoTrasmissione=FPA12"),
                               QStringLiteral("//CodiceDestinatario=UFABCD"),
                               QStringLiteral("//DatiOrdineAcquisto/IdDocumento=ORD-7"),
                               QStringLiteral("//DatiOrdineAcquisto/CodiceCIG=Z1A2B3C4D5"),
                               QStringLiteral("//CedentePrestatore/RiferimentoAmministrazione=UFF-12"),
                           };
    QTest::newRow("TD17 serie 7")
        << TD17Serie7
        << QStringList{
               QStringLiteral("//DatiGeneraliDocumento/TipoDocumento=TD17"),
               QStringLiteral("//CodiceDestinatario=0000000"),
               QStringLiteral("//SoggettoEmittente=CC"),
               QStringLiteral("//CedentePrestatore/DatiAnagrafici/IdFiscaleIVA/IdPaese=DE"),
               QStringLiteral("//CedentePrestatore/DatiAnagrafici/IdFiscaleIVA/IdCodice=123456789"),
               QStringLiteral("//CedentePrestatore/DatiAnagrafici/Anagrafica/Denominazione=Beta Software GmbH"),
               QStringLiteral("//CedentePrestatore/DatiAnagrafici/RegimeFiscale=RF01"),
               QStringLiteral("//CedentePrestatore/Sede/Nazione=DE"),
               QStringLiteral("//CessionarioCommittente/DatiAnagrafici/IdFiscaleIVA/IdCodice=01234567897"),
               QStringLiteral("//CessionarioCommittente/DatiAnagrafici/Anagrafica/Denominazione=Studio Dolvenstra Srl"),
           };
    // Joined values follow document order, so "TC04|TC22" also fixes that the first fund comes
    // before the second, and the three summary blocks are the service, fund 1 and fund 2.
    QTest::newRow("esempio con due casse e ritenuta")
        << EsempioCasse
        << QStringList{
               QStringLiteral("//DatiRitenuta/TipoRitenuta=RT02"),
               QStringLiteral("//DatiRitenuta/ImportoRitenuta=208.00"),
               QStringLiteral("//DatiRitenuta/AliquotaRitenuta=20.00"),
               QStringLiteral("//DatiRitenuta/CausalePagamento=A"),
               QStringLiteral("//DatiCassaPrevidenziale/TipoCassa=TC04|TC22"),
               QStringLiteral("//DatiCassaPrevidenziale/AlCassa=4.00|2.00"),
               QStringLiteral("//DatiCassaPrevidenziale/ImportoContributoCassa=40.00|20.80"),
               QStringLiteral("//DatiCassaPrevidenziale/ImponibileCassa=1000.00|1040.00"),
               QStringLiteral("//DatiCassaPrevidenziale/AliquotaIVA=22.00|22.00"),
               QStringLiteral("//DatiCassaPrevidenziale[Ritenuta='SI']/TipoCassa=TC04"),
               QStringLiteral("//DettaglioLinee[Ritenuta='SI']/NumeroLinea=1"),
               QStringLiteral("//DatiRiepilogo/AliquotaIVA=22.00|22.00|22.00"),
               QStringLiteral("//DatiRiepilogo/Arrotondamento=0.00|0.00|0.00"),
               QStringLiteral("//DatiRiepilogo/ImponibileImporto=1000.00|40.00|20.80"),
               QStringLiteral("//DatiRiepilogo/Imposta=220.00|8.80|4.58"),
               QStringLiteral("//ImportoTotaleDocumento=1294.18"),
               QStringLiteral("//DettaglioPagamento/ImportoPagamento=1086.18"),
           };
    // The predicates pick the added line and its summary block by content, so the entries do not
    // depend on their position among the others.
    QTest::newRow("bollo con riga N2.2")
        << Bollo
        << QStringList{
               QStringLiteral("//DatiBollo/BolloVirtuale=SI"),
               QStringLiteral("//DatiBollo/ImportoBollo=2.00"),
               QStringLiteral("//DettaglioLinee[PrezzoTotale='80.00']/Natura=N2.2"),
               QStringLiteral("//DettaglioLinee[PrezzoTotale='80.00']/AliquotaIVA=0.00"),
               QStringLiteral("//DatiRiepilogo[Natura='N2.2']/ImponibileImporto=80.00"),
               QStringLiteral("//DatiRiepilogo[Natura='N2.2']/Imposta=0.00"),
               QStringLiteral("//ImportoTotaleDocumento=263.00"),
           };
    QTest::newRow("scissione dei pagamenti")
        << SplitPayment
        << QStringList{QStringLiteral("//DatiRiepilogo/EsigibilitaIVA=S"),
                       QStringLiteral("//DettaglioPagamento/ImportoPagamento=150.00"),
                       QStringLiteral("//ImportoTotaleDocumento=183.00")};
    // One VAT code over several VAT rows: one summary block per row, each
    // with the invoice's own tax and no rounding of its own.
    QTest::newRow("quattro conti di ricavo al 22%")
        << QuattroContiRicavo
        << QStringList{QStringLiteral("//DatiRiepilogo/AliquotaIVA=22.00|22.00|22.00|22.00"),
                       QStringLiteral("//DatiRiepilogo/ImponibileImporto=100.25|200.75|50.25|10.75"),
                       QStringLiteral("//DatiRiepilogo/Imposta=22.06|44.17|11.06|2.37"),
                       QStringLiteral("//DatiRiepilogo/Arrotondamento=0.00|0.00|0.00|0.00"),
                       QStringLiteral("//ImportoTotaleDocumento=441.66")};
    QTest::newRow("117.13 al 22% su due righe")
        << DueContiRicavo
        << QStringList{QStringLiteral("//DatiRiepilogo/ImponibileImporto=100.02|17.11"),
                       QStringLiteral("//DatiRiepilogo/Imposta=22.00|3.76"),
                       QStringLiteral("//DatiRiepilogo/Arrotondamento=0.00|0.00"),
                       QStringLiteral("//ImportoTotaleDocumento=142.89")};
    QTest::newRow("due casse al 22%")
        << CasseAl22
        << QStringList{QStringLiteral("//DatiCassaPrevidenziale/ImportoContributoCassa=4.06|2.11"),
                       QStringLiteral("//DatiCassaPrevidenziale/AliquotaIVA=22.00|22.00"),
                       QStringLiteral("//DatiCassaPrevidenziale[Ritenuta='SI']/TipoCassa=TC04"),
                       QStringLiteral("//DettaglioLinee[Ritenuta='SI']/NumeroLinea=1"),
                       QStringLiteral("//DatiRiepilogo/ImponibileImporto=101.38|4.06|2.11"),
                       QStringLiteral("//DatiRiepilogo/Imposta=22.30|0.89|0.46"),
                       QStringLiteral("//DatiRiepilogo/Arrotondamento=0.00|0.00|0.00"),
                       QStringLiteral("//ImportoTotaleDocumento=131.20"),
                       QStringLiteral("//DettaglioPagamento/ImportoPagamento=110.11")};
    // The entry with nothing after "=" demands that the fund has no Natura, as it must when its
    // rate is not zero.
    QTest::newRow("solo la seconda cassa")
        << SoloCassa2
        << QStringList{QStringLiteral("//DatiCassaPrevidenziale/TipoCassa=TC22"),
                       QStringLiteral("//DatiCassaPrevidenziale/AlCassa=4.00"),
                       QStringLiteral("//DatiCassaPrevidenziale/ImportoContributoCassa=40.00"),
                       QStringLiteral("//DatiCassaPrevidenziale/AliquotaIVA=22.00"),
                       QStringLiteral("//DatiCassaPrevidenziale/Natura="),
                       QStringLiteral("//DatiRiepilogo/ImponibileImporto=1000.00|40.00"),
                       QStringLiteral("//ImportoTotaleDocumento=1268.80")};
    // A path without a predicate also counts: "SI" alone means that a single line is marked, as
    // two marked lines would read "SI|SI".
    QTest::newRow("ritenuta sul servizio, non sull'altro addebito")
        << RitenutaEAltroAddebito
        << QStringList{QStringLiteral("//DatiRitenuta/ImportoRitenuta=200.00"),
                       QStringLiteral("//DettaglioLinee[Ritenuta='SI']/NumeroLinea=1"),
                       QStringLiteral("//DettaglioLinee/Ritenuta=SI"),
                       QStringLiteral("//ImportoTotaleDocumento=1342.00")};
    // A remark takes the rate of the priced line before it, and the
    // auxiliary line the remark's.
    QTest::newRow("nota senza sigla Iva")
        << NotaSenzaSigla
        << QStringList{QStringLiteral("//DettaglioLinee[NumeroLinea='3']/PrezzoTotale=0.00"),
                       QStringLiteral("//DettaglioLinee/AliquotaIVA=22.00|22.00|22.00|22.00"),
                       QStringLiteral("//DettaglioLinee/Natura="), QStringLiteral("//ImportoTotaleDocumento=183.00")};
    // The four lines are the reverse-charge one, the taxed one kept at zero, the remark and the
    // auxiliary line; those without a VAT code take the 22.00 of the first.
    QTest::newRow("TD16 con righe assoggettate e nota finale")
        << TD16ConNota
        << QStringList{QStringLiteral("//DatiGeneraliDocumento/TipoDocumento=TD16"),
                       QStringLiteral("//CodiceDestinatario=0000000"),
                       QStringLiteral("//DettaglioLinee/PrezzoTotale=1000.00|0.00|0.00|0.00"),
                       QStringLiteral("//DettaglioLinee/AliquotaIVA=22.00|22.00|22.00|22.00"),
                       QStringLiteral("//DatiRiepilogo/ImponibileImporto=1000.00"),
                       QStringLiteral("//ImportoTotaleDocumento=1220.00")};
    // The total is net of the cash discount, as the printed invoice's net total.
    QTest::newRow("sconto cassa") << ScontoCassa
                                  << QStringList{QStringLiteral("//ScontoMaggiorazione/Tipo=SC"),
                                                 QStringLiteral("//ScontoMaggiorazione/Importo=10.00"),
                                                 QStringLiteral("//DatiRiepilogo/ImponibileImporto=150.00"),
                                                 QStringLiteral("//ImportoTotaleDocumento=173.00"),
                                                 QStringLiteral("//DettaglioPagamento/ImportoPagamento=173.00")};
}

// Prepares the case, runs the writer, then goes from the outside in: messages, the file and its
// schema, the values listed in the row, and last the checks on amounts and codes that hold for
// every case.
void TestCollaudo::documento()
{
    QFETCH(Caso, caso);
    QFETCH(QStringList, attesi);
    const qint32 id = prepara(caso);
    // Read before the generation, because the name is already in the register; the file must
    // appear under it and the row must still have it at the end.
    const QString nomeFile =
        m_a->valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID = ?"), {id}).toString();

    GeneraFatturaElettronica(id, false, 2);

    // A message with either of these titles fails the row and its text is shown as the reason;
    // messages with other titles are let through.
    for (const auto &m : m_a->messaggi.richieste())
        QVERIFY2(m.titolo != QStringLiteral("Anomalie") && m.titolo != QStringLiteral("Fattura Elettronica"),
                 qPrintable(m.testo));
    // The fiscal code is the company's own in every row, including the integrations of a
    // supplier's invoice, where the company is the customer.
    const QByteArray dati = fileValido(QStringLiteral("01234567897"));
    // A failure inside a helper leaves just that helper, so without this test the checks below
    // would go on with empty bytes.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(QFileInfo(m_a->cartellaFE() + nomeFile).exists(), true);
    FileLetto f(dati);
    QVERIFY(f.valido());
    for (const QString &atteso : attesi) {
        // Split at the last "=", because a predicate contains one too: in
        // "//DettaglioLinee[Ritenuta='SI']/NumeroLinea=1" the first would cut the path in half. An
        // expected value therefore cannot contain "=".
        const int uguale = atteso.lastIndexOf(QLatin1Char('='));
        QCOMPARE(f.valori(atteso.left(uguale)).join(QLatin1Char('|')), atteso.mid(uguale + 1));
    }
    verificaImporti(f);
    // Stops here so that the code checks do not add further failures to a document whose amounts
    // are already wrong.
    if (QTest::currentTestFailed())
        return;
    verificaCodici(f);
    // The register row keeps its file name.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID = ?"), {id}).toString(),
             nomeFile);
}

// The first line of a message usually tells where in the program to mend the data and the next one
// what is missing; the rows list them in that order.
void TestCollaudo::datiErrati_data()
{
    QTest::addColumn<Caso>("caso");
    QTest::addColumn<QStringList>("righe"); // lines of the message, in order

    QTest::newRow("né partita Iva né codice fiscale")
        << SenzaPartitaIvaNeCodiceFiscale
        << QStringList{QStringLiteral("Modifica -> Rubrica"), QStringLiteral("Inserire Partita Iva o Codice Fiscale")};
    QTest::newRow("modalità 3 senza codice destinatario")
        << Modalita3SenzaCodice
        << QStringList{QStringLiteral("Modifica -> Rubrica"), QStringLiteral("Inserire Codice Destinatario")};
    QTest::newRow("modalità 4 senza PEC")
        << Modalita4SenzaPec
        << QStringList{QStringLiteral("Modifica -> Rubrica"), QStringLiteral("Inserire indirizzo PEC")};
    // The code itself, Z0, must be in the text, so that the user knows which entry to complete.
    QTest::newRow("riga allo 0% senza natura")
        << RigaZeroSenzaNatura
        << QStringList{QStringLiteral("Modifica -> Sigle Iva"),
                       QStringLiteral("Sigla Iva Z0: inserire la Natura (aliquota 0%)")};
    QTest::newRow("allegato mancante") << AllegatoMancante
                                       << QStringList{QStringLiteral("Allegato non leggibile: Contratto.pdf")};
    // Past the checks, the schema gate: the fault with its line.
    QTest::newRow("IBAN non conforme allo schema") << IbanNonConforme << QStringList{QStringLiteral("«IBAN»")};
    // A remark without a VAT code and no priced line to take a rate from: the line is named.
    QTest::newRow("nota senza sigla e senza righe con importo")
        << NotaSenzaRigheConImporto << QStringList{QStringLiteral("Riga n 2: inserire la Sigla Iva")};
}

void TestCollaudo::datiErrati()
{
    QFETCH(Caso, caso);
    QFETCH(QStringList, righe);
    const qint32 id = prepara(caso);

    GeneraFatturaElettronica(id, false, 2);

    // All the faults of a document must be gathered in one message box, not shown one after
    // another.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    const tqSistema::RichiestaMessaggio &m = m_a->messaggi.ultima();
    QCOMPARE(m.titolo, QStringLiteral("Anomalie"));
    QCOMPARE(m.stile, 16);
    // The message is cut at its line breaks so that the fixed opening and closing lines can be
    // checked by position and the rest searched line by line.
    const QStringList testo = m.testo.split(QStringLiteral("\r\n"));
    QCOMPARE(testo.first(), QStringLiteral("Sono state riscontrate le seguenti anomalie:"));
    QCOMPARE(testo.last(), QStringLiteral("Il File Telematico non è stato generato."));
    // Never a VAT code that is not there.
    QVERIFY2(!m.testo.contains(QStringLiteral("Sigla Iva :")), qPrintable(m.testo));
    // Each expected line is in the message, in order.
    int da = 0;
    // The search for each line starts after the one found before, which enforces the order and
    // keeps one line of the message from satisfying two entries. Other lines may stand in between.
    for (const QString &riga : righe) {
        // Stays at -1 when no line matches. An entry must equal a whole line, except those
        // beginning with «: they match inside a line that starts with "Riga ", as the rest of a
        // schema fault is not fixed by the test.
        int trovata = -1;
        for (int i = da; i < testo.size() && trovata < 0; ++i)
            if (testo.at(i) == riga || (riga.startsWith(QStringLiteral("«")) &&
                                        testo.at(i).startsWith(QStringLiteral("Riga ")) && testo.at(i).contains(riga)))
                trovata = i;
        QVERIFY2(trovata >= 0, qPrintable(QStringLiteral("manca «%1» in:\n%2").arg(riga, m.testo)));
        // Moves past the line just matched, ready for the next entry.
        da = trovata + 1;
    }
    // No file, the row emptied, its attachments gone.
    QCOMPARE(QDir(m_a->cartellaFE()).entryList(QDir::Files), QStringList());
    // A NULL name and an empty one both read as an empty text here, so either counts as emptied.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT NomeFile FROM FattureElettroniche WHERE ID = ?"), {id}).toString(),
             QString());
    // Matters most for the missing attachment, the case that adds a catalogue entry for this row:
    // a refused document must not leave it behind.
    QCOMPARE(m_a->conteggio(QStringLiteral("CatalogoAllegati"), QStringLiteral("IDFatturaElettronica = ?"), {id}), 0);
}

PROVA_MAIN(TestCollaudo)
} // namespace tst_collaudo

#include "tst_collaudo.moc"
