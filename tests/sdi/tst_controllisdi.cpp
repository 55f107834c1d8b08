// The exchange system's content checks (ControlliSdi), one code at a time,
// on small whole FatturaPA documents: for every code a document that breaks
// it and the nearest one that does not, each valid against the official
// schema (xmllint and our schema gate), so that the check alone decides. A
// breaking document names every code it breaks: where one fault cannot come
// without another (a zero rate without nature in a line and in its summary),
// both are listed.
#include "einvoice/support/SchemiDiProva.h"

#include "sdi/ControlliSdi.h"
#include "sdi/SchemaFE.h"
#include "support/RaccoltaProve.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

namespace tst_controllisdi {

using namespace ControlliSdi;

namespace {

// An empty value leaves the element out altogether, which is how optional data are switched off.
// The value goes in as it stands, with no XML escaping: that lets the discounts pass child
// elements, and it means that a text with an ampersand or an angle bracket would spoil the
// document.
QString elemento(const char *nome, const QString &valore)
{
    if (valore.isEmpty())
        return QString();
    // Name and value go into a single arg call, so a %1 inside the value is not taken for a
    // placeholder.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), valore);
}

struct Linea
{
    // A percentage, not a fraction. The row with "0.22" puts the tax at 0.22 on 100.00, which is
    // right for 0.22 percent, so the sums agree and 00424 is raised alone; "1.00" passes.
    QString aliquota = QStringLiteral("22.00");
    QString natura{};
    // Without a quantity the default total equals the price. With 2.00 at 50.00 the default total
    // of 100.00 is right, and the row that says 50.00 is refused under 00423.
    QString quantita{}; // "": none
    QString prezzo = QStringLiteral("100.00");
    // A type with neither percentage nor amount is refused under 00438. With 10.00 percent off
    // 100.00 the total becomes 90.00, and the summary's tax 19.80.
    QString sconto{}; // the elements of one ScontoMaggiorazione, "": none
    QString totale = QStringLiteral("100.00");
    // Needs the document's withholding data, Corpo::ritenuta: without them the row is refused
    // under 00411.
    bool ritenuta = false;
};

// A fund adds to the taxable base of its rate: the default 4.00 on top of the line's 100.00 makes
// a summary of 104.00 with tax 22.88.
struct Cassa
{
    // The 00444 rows lower this to 0.50. A summary that disagrees with the fund's nature is then
    // off by less than the euro that 00422 lets pass, so that code does not join in.
    QString contributo = QStringLiteral("4.00");
    QString aliquota = QStringLiteral("22.00");
    QString natura{};
    // The same rule as for a line, under its own code: without the withholding data it gives
    // 00415.
    bool ritenuta = false;
};

// The figures are texts and nothing is worked out from the lines, so a row can state a wrong sum
// to the cent.
struct Riepilogo
{
    QString aliquota = QStringLiteral("22.00");
    QString natura{};
    // Against lines of 100.00 a base of 100.99 passes and 101.01 is refused under 00422. Both rows
    // state a tax of 22.22, since 22 percent gives 22.2178 and 22.2222, which keeps 00421 out of
    // the matter.
    QString imponibile = QStringLiteral("100.00");
    // One cent off is let through, two are not: on a base of 100.00, 22.01 passes and 22.02 gives
    // 00421.
    QString imposta = QStringLiteral("22.00");
    // "S" is split payment. On the summary of a reverse charge it raises 00420, while "I" passes
    // there even beside another summary that has "S".
    QString esigibilita = QStringLiteral("I"); // "": none
};

// Naming linee or riepiloghi in a row replaces the default vector and does not add to it, so a row
// that wants the ordinary line or summary as well has to list it again.
struct Corpo
{
    // The type decides who the two parties may be. TD27 passes with the same company on both sides
    // and is refused towards another; TD17 is refused for an Italian supplier and passes for a
    // French one; TD28 is refused for the French one and passes for San Marino.
    QString tipo = QStringLiteral("TD01");
    // The date bears on the natures: the generic N2 is refused under 00445 on this day of 2024,
    // while the generic N3 passes on 2020-12-31.
    QString data = QStringLiteral("2024-03-15");
    // At least one digit is needed: "ABC/A" is refused under 00425, "ABC/1" passes.
    QString numero = QStringLiteral("12");
    bool ritenuta = false; // DatiRitenuta
    std::vector<Cassa> casse{};
    // An amount here leaves the sums alone: the row with 10.00 keeps line and summary at 100.00
    // and conforms.
    QString sconto{};    // the elements of the document's ScontoMaggiorazione, "": none
    // The invoice's own day is the limit: 2024-03-15 passes, 2024-03-16 gives 00418.
    QString collegata{}; // the date of a linked invoice (DatiFattureCollegate), "": none
    std::vector<Linea> linee{Linea{}};
    std::vector<Riepilogo> riepiloghi{Riepilogo{}};
};

// The country serves both the VAT number and the seat. A party with only a tax code still has its
// seat in this country.
struct Parte
{
    QString paese = QStringLiteral("IT");
    QString partitaIva{};    // "": no IdFiscaleIVA
    QString codiceFiscale{}; // "": none
};

// Left as it is, this document conforms, and several codes use it unchanged as their accepted
// case.
struct Documento
{
    QString versione = QStringLiteral("FPR12");
    // Kept apart from the version so that the two can disagree. Version FPA12 with format FPR12 is
    // expected to give 00428 and nothing else: the seven-character recipient code agrees with the
    // format, and 00427 is not raised.
    QString formato{}; // FormatoTrasmissione, "": the version
    // Seven characters go with FPR12 and six with FPA12; either length with the other format gives
    // 00427.
    QString destinatario = QStringLiteral("ABC1234");
    // Refused under 00426 beside the default recipient code, accepted when the code is "0000000".
    QString pec{};
    // The same number as "azienda" in Casi(), which is how a row makes a company invoice itself.
    // The two have to change together, or the rows for 00471 and 00472 lose their meaning.
    Parte cedente{.partitaIva = QStringLiteral("01234567897")};
    Parte cessionario{.partitaIva = QStringLiteral("09876543217")};
    // Each entry becomes an invoice in the same document. Two default ones have the same number
    // and date and give 00409; number "13" in the second is enough to tell them apart.
    std::vector<Corpo> corpi{Corpo{}};
};

// The whole block goes, country included, because the schema wants IdPaese and IdCodice together.
QString idFiscale(const Parte &p)
{
    if (p.partitaIva.isEmpty())
        return QString();
    return QStringLiteral("<IdFiscaleIVA><IdPaese>%1</IdPaese><IdCodice>%2</IdCodice></IdFiscaleIVA>")
        .arg(p.paese, p.partitaIva);
}

QString sede(const Parte &p)
{
    // The schema asks for five digits as postcode even abroad, so a foreign seat gets zeros. The
    // province is optional there, and the empty text makes elemento() leave it out.
    const bool italia = p.paese == QLatin1String("IT");
    return QStringLiteral("<Sede>") + elemento("Indirizzo", QStringLiteral("Via Emilia 10")) +
           elemento("CAP", italia ? QStringLiteral("47121") : QStringLiteral("00000")) +
           elemento("Comune", italia ? QStringLiteral("Forlì") : QStringLiteral("Città estera")) +
           elemento("Provincia", italia ? QStringLiteral("FC") : QString()) + elemento("Nazione", p.paese) +
           QStringLiteral("</Sede>");
}

QString corpo(const Corpo &c)
{
    // The schema fixes the order of the elements, so the pieces below have to be appended in this
    // sequence. One out of place would stop the row at the schema comparison in codici(), before
    // the checks are run at all.
    QString x = QStringLiteral("<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento>") +
                elemento("TipoDocumento", c.tipo) + elemento("Divisa", QStringLiteral("EUR")) +
                elemento("Data", c.data) + elemento("Numero", c.numero);
    // One fixed withholding, 20 percent of 100.00. The rows look at whether it is there, not at
    // its amounts, and the default line and funds do not refer to it.
    if (c.ritenuta)
        x += QStringLiteral("<DatiRitenuta><TipoRitenuta>RT02</TipoRitenuta><ImportoRitenuta>20.00</ImportoRitenuta>"
                            "<AliquotaRitenuta>20.00</AliquotaRitenuta><CausalePagamento>A</CausalePagamento>"
                            "</DatiRitenuta>");
    // Rate and base of the fund stay at 4.00 and 100.00 whatever the contribution. The 0.50 of the
    // 00444 rows therefore does not follow from them, and no code is expected for that.
    for (const Cassa &k : c.casse)
        x += QStringLiteral("<DatiCassaPrevidenziale><TipoCassa>TC22</TipoCassa><AlCassa>4.00</AlCassa>") +
             elemento("ImportoContributoCassa", k.contributo) + elemento("ImponibileCassa", QStringLiteral("100.00")) +
             elemento("AliquotaIVA", k.aliquota) + elemento("Ritenuta", k.ritenuta ? QStringLiteral("SI") : QString()) +
             elemento("Natura", k.natura) + QStringLiteral("</DatiCassaPrevidenziale>");
    // The value is itself markup, such as a Tipo element followed by an Importo, and reaches the
    // document as child elements because elemento() does not escape it.
    if (!c.sconto.isEmpty())
        x += elemento("ScontoMaggiorazione", c.sconto);
    // The linked invoices are a sibling of the general document data, so this block has to be
    // closed before they are written.
    x += QStringLiteral("</DatiGeneraliDocumento>");
    if (!c.collegata.isEmpty())
        x += QStringLiteral("<DatiFattureCollegate><IdDocumento>7</IdDocumento>") + elemento("Data", c.collegata) +
             QStringLiteral("</DatiFattureCollegate>");
    x += QStringLiteral("</DatiGenerali><DatiBeniServizi>");
    // Incremented before use, so the lines are numbered from 1 and start again in each body.
    int numero = 0;
    for (const Linea &l : c.linee)
        x += QStringLiteral("<DettaglioLinee>") + elemento("NumeroLinea", QString::number(++numero)) +
             elemento("Descrizione", QStringLiteral("Consulenza")) + elemento("Quantita", l.quantita) +
             elemento("PrezzoUnitario", l.prezzo) + elemento("ScontoMaggiorazione", l.sconto) +
             elemento("PrezzoTotale", l.totale) + elemento("AliquotaIVA", l.aliquota) +
             elemento("Ritenuta", l.ritenuta ? QStringLiteral("SI") : QString()) + elemento("Natura", l.natura) +
             QStringLiteral("</DettaglioLinee>");
    // Summaries are written just as the row gives them, even one that no line supports: that is
    // what the 00443 rows need.
    for (const Riepilogo &r : c.riepiloghi)
        x += QStringLiteral("<DatiRiepilogo>") + elemento("AliquotaIVA", r.aliquota) + elemento("Natura", r.natura) +
             elemento("ImponibileImporto", r.imponibile) + elemento("Imposta", r.imposta) +
             elemento("EsigibilitaIVA", r.esigibilita) + QStringLiteral("</DatiRiepilogo>");
    return x + QStringLiteral("</DatiBeniServizi></FatturaElettronicaBody>");
}

QByteArray xml(const Documento &d)
{
    // The placeholder is in this first literal only, and arg is applied to it before the rest is
    // joined on. The prefix p is on the root alone, since the schema leaves the inner elements
    // unqualified.
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica "
                               "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\" "
                               "versione=\"%1\"><FatturaElettronicaHeader><DatiTrasmissione>"
                               "<IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567897</IdCodice>"
                               "</IdTrasmittente><ProgressivoInvio>0000A</ProgressivoInvio>")
                    .arg(d.versione) +
                elemento("FormatoTrasmissione", d.formato.isEmpty() ? d.versione : d.formato) +
                elemento("CodiceDestinatario", d.destinatario) + elemento("PECDestinatario", d.pec) +
                QStringLiteral("</DatiTrasmissione><CedentePrestatore><DatiAnagrafici>") + idFiscale(d.cedente) +
                elemento("CodiceFiscale", d.cedente.codiceFiscale) +
                QStringLiteral("<Anagrafica><Denominazione>Studio Velmorasti Srl</Denominazione></Anagrafica>"
                               "<RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici>") +
                sede(d.cedente) + QStringLiteral("</CedentePrestatore><CessionarioCommittente><DatiAnagrafici>") +
                idFiscale(d.cessionario) + elemento("CodiceFiscale", d.cessionario.codiceFiscale) +
                QStringLiteral("<Anagrafica><Denominazione>Alfa Servizi Srl</Denominazione></Anagrafica>"
                               "</DatiAnagrafici>") +
                sede(d.cessionario) + QStringLiteral("</CessionarioCommittente></FatturaElettronicaHeader>");
    // The bodies share the one header, so the parties and the recipient are the same for all the
    // invoices of a document.
    for (const Corpo &c : d.corpi)
        x += corpo(c);
    // The declaration promises UTF-8, and the seats hold accented names such as "Forlì", so
    // another encoding would make the text wrong or unreadable to a parser.
    return (x + QStringLiteral("</p:FatturaElettronica>\n")).toUtf8();
}

// One case of the table: its name begins with the code it is about.
struct Caso
{
    // The word before the first space is read as the code by ogniCodiceHaLeSueRighe, and the whole
    // name is the row's tag in the test output.
    QString nome;
    Documento documento;
    // Compared in order and without repeats, so the codes have to stand in the order in which
    // Verifica() first reports them.
    QStringList codici; // what refuses it ("": none)
};

// For every code, a document that breaks it and the nearest sound one.
std::vector<Caso> Casi()
{
    // The supplier of the default document put in the customer's place. As such it is refused for
    // TD01 and TD16 under 00471, while TD27 and TD21 accept it.
    const Parte azienda{.partitaIva = QStringLiteral("01234567897")};
    // Passes as the supplier of an ordinary invoice to an Italian customer; with a German
    // customer, where neither side is Italian, the row expects 00476.
    const Parte fornitoreEstero{.paese = QStringLiteral("FR"), .partitaIva = QStringLiteral("12345678901")};
    // The ordinary summary under a name, for rows that add a second one and so have to repeat the
    // first.
    const Riepilogo r22{};
    // The parameter is a Corpo, so a row can write just braces with the fields that differ and
    // have the rest at their defaults.
    const auto unCorpo = [](Corpo c) { return std::vector<Corpo>{std::move(c)}; };
    // The default base matches the 100.00 of lineaZero. The fund rows pass "4.00" or "0.50" to
    // match the contribution. An empty nature yields no Natura element at all, which is what 00429
    // looks for.
    const auto zero = [](const char *natura, const char *imponibile = "100.00") {
        return Riepilogo{.aliquota = QStringLiteral("0.00"),
                         .natura = QLatin1String(natura),
                         .imponibile = QLatin1String(imponibile),
                         .imposta = QStringLiteral("0.00")};
    };
    // Price and total keep their 100.00, so this line goes with zero() of the same nature. With an
    // empty nature in both, the line gives 00400 and the summary 00429.
    const auto lineaZero = [](const char *natura) {
        return Linea{.aliquota = QStringLiteral("0.00"), .natura = QLatin1String(natura)};
    };
    const Cassa cassaConRitenuta{.ritenuta = true};
    // The line's 100.00 and the fund's 4.00 share one rate, hence one summary: 22 percent of
    // 104.00 is 22.88.
    const Riepilogo r22ConCassa{.imponibile = QStringLiteral("104.00"), .imposta = QStringLiteral("22.88")};
    // A split payment with a reverse-charge line, the reverse charge's summary row in that chargeability.
    const auto inversioneInScissione = [&](const char *esigibilita) {
        // The amounts differ, 100.00 at 22 percent and 200.00 at zero, and each summary matches
        // its own line. The chargeability of the second summary is thus all that separates the
        // refused document from the accepted one.
        return Documento{.corpi = unCorpo({.linee = {Linea{}, Linea{.aliquota = QStringLiteral("0.00"),
                                                                    .natura = QStringLiteral("N6.3"),
                                                                    .prezzo = QStringLiteral("200.00"),
                                                                    .totale = QStringLiteral("200.00")}},
                                           .riepiloghi = {Riepilogo{.esigibilita = QStringLiteral("S")},
                                                          Riepilogo{.aliquota = QStringLiteral("0.00"),
                                                                    .natura = QStringLiteral("N6.3"),
                                                                    .imponibile = QStringLiteral("200.00"),
                                                                    .imposta = QStringLiteral("0.00"),
                                                                    .esigibilita = QLatin1String(esigibilita)}}})};
    };

    // In a new row the summaries have to follow the lines, or further codes appear. A line of
    // 50.00 at 10 percent needs a summary of 50.00 with tax 5.00; without it the row expects 00419
    // and 00443. A summary without lines of its rate and nature gives 00443 as well, as in the
    // breaking rows of 00429 and 00430.
    return {
        {QStringLiteral("conforme"), Documento{}, {}},

        {QStringLiteral("00400 riga a zero senza natura"),
         Documento{.corpi = unCorpo({.linee = {lineaZero("")}, .riepiloghi = {zero("")}})},
         {"00400", "00429"}},
        {QStringLiteral("00400 riga a zero con natura"),
         Documento{.corpi = unCorpo({.linee = {lineaZero("N2.2")}, .riepiloghi = {zero("N2.2")}})},
         {}},

        {QStringLiteral("00401 riga al 22 con natura"),
         Documento{.corpi = unCorpo({.linee = {Linea{.natura = QStringLiteral("N4")}},
                                     .riepiloghi = {Riepilogo{.natura = QStringLiteral("N4")}}})},
         {"00401", "00430"}},
        {QStringLiteral("00401 riga al 22 senza natura"), Documento{}, {}},

        {QStringLiteral("00409 due volte la stessa fattura"), Documento{.corpi = {Corpo{}, Corpo{}}}, {"00409"}},
        {QStringLiteral("00409 due fatture di numero diverso"),
         Documento{.corpi = {Corpo{}, Corpo{.numero = QStringLiteral("13")}}},
         {}},

        {QStringLiteral("00411 riga con ritenuta senza dati della ritenuta"),
         Documento{.corpi = unCorpo({.linee = {Linea{.ritenuta = true}}})},
         {"00411"}},
        {QStringLiteral("00411 riga con ritenuta e dati della ritenuta"),
         Documento{.corpi = unCorpo({.ritenuta = true, .linee = {Linea{.ritenuta = true}}})},
         {}},

        {QStringLiteral("00413 cassa a zero senza natura"),
         Documento{.corpi = unCorpo(
                       {.casse = {Cassa{.aliquota = QStringLiteral("0.00")}}, .riepiloghi = {r22, zero("", "4.00")}})},
         {"00413", "00429"}},
        {QStringLiteral("00413 cassa a zero con natura"),
         Documento{.corpi = unCorpo({.casse = {Cassa{.aliquota = QStringLiteral("0.00"), .natura = "N4"}},
                                     .riepiloghi = {r22, zero("N4", "4.00")}})},
         {}},

        {QStringLiteral("00414 cassa al 22 con natura"),
         Documento{.corpi = unCorpo({.casse = {Cassa{.natura = QStringLiteral("N4")}},
                                     .riepiloghi = {r22, Riepilogo{.natura = QStringLiteral("N4"),
                                                                   .imponibile = QStringLiteral("4.00"),
                                                                   .imposta = QStringLiteral("0.88")}}})},
         {"00414", "00430"}},
        {QStringLiteral("00414 cassa al 22 senza natura"),
         Documento{.corpi = unCorpo({.casse = {Cassa{}}, .riepiloghi = {r22ConCassa}})},
         {}},

        {QStringLiteral("00415 cassa con ritenuta senza dati della ritenuta"),
         Documento{.corpi = unCorpo({.casse = {cassaConRitenuta}, .riepiloghi = {r22ConCassa}})},
         {"00415"}},
        {QStringLiteral("00415 cassa con ritenuta e dati della ritenuta"),
         Documento{.corpi = unCorpo({.ritenuta = true, .casse = {cassaConRitenuta}, .riepiloghi = {r22ConCassa}})},
         {}},

        {QStringLiteral("00417 cessionario senza partita IVA né codice fiscale"),
         Documento{.cessionario = Parte{}},
         {"00417"}},
        {QStringLiteral("00417 cessionario con il solo codice fiscale"),
         Documento{.cessionario = Parte{.codiceFiscale = QStringLiteral("RSSMRA80A01H501U")}},
         {}},

        {QStringLiteral("00418 fattura collegata di una data successiva"),
         Documento{.corpi = unCorpo({.collegata = QStringLiteral("2024-03-16")})},
         {"00418"}},
        {QStringLiteral("00418 fattura collegata dello stesso giorno"),
         Documento{.corpi = unCorpo({.collegata = QStringLiteral("2024-03-15")})},
         {}},

        {QStringLiteral("00419 aliquota di una riga senza riepilogo"),
         Documento{.corpi = unCorpo({.linee = {Linea{}, Linea{.aliquota = QStringLiteral("10.00"),
                                                              .prezzo = QStringLiteral("50.00"),
                                                              .totale = QStringLiteral("50.00")}}})},
         {"00419", "00443"}},
        {QStringLiteral("00419 ogni aliquota con il suo riepilogo"),
         Documento{.corpi = unCorpo({.linee = {Linea{}, Linea{.aliquota = QStringLiteral("10.00"),
                                                              .prezzo = QStringLiteral("50.00"),
                                                              .totale = QStringLiteral("50.00")}},
                                     .riepiloghi = {r22, Riepilogo{.aliquota = QStringLiteral("10.00"),
                                                                   .imponibile = QStringLiteral("50.00"),
                                                                   .imposta = QStringLiteral("5.00")}}})},
         {}},

        {QStringLiteral("00420 inversione contabile in scissione dei pagamenti"),
         inversioneInScissione("S"),
         {"00420"}},
        {QStringLiteral("00420 inversione contabile immediata accanto alla scissione dei pagamenti"),
         inversioneInScissione("I"),
         {}},

        {QStringLiteral("00421 imposta fuori di due centesimi"),
         Documento{.corpi = unCorpo({.riepiloghi = {Riepilogo{.imposta = QStringLiteral("22.02")}}})},
         {"00421"}},
        {QStringLiteral("00421 imposta fuori di un centesimo"),
         Documento{.corpi = unCorpo({.riepiloghi = {Riepilogo{.imposta = QStringLiteral("22.01")}}})},
         {}},

        {QStringLiteral("00422 imponibile oltre un euro dalle righe"),
         Documento{.corpi = unCorpo({.riepiloghi = {Riepilogo{.imponibile = QStringLiteral("101.01"),
                                                              .imposta = QStringLiteral("22.22")}}})},
         {"00422"}},
        {QStringLiteral("00422 imponibile entro un euro dalle righe"),
         Documento{.corpi = unCorpo({.riepiloghi = {Riepilogo{.imponibile = QStringLiteral("100.99"),
                                                              .imposta = QStringLiteral("22.22")}}})},
         {}},

        {QStringLiteral("00423 prezzo totale senza la quantità"),
         Documento{.corpi = unCorpo({.linee = {Linea{.quantita = QStringLiteral("2.00"),
                                                     .prezzo = QStringLiteral("50.00"),
                                                     .totale = QStringLiteral("50.00")}},
                                     .riepiloghi = {Riepilogo{.imponibile = QStringLiteral("50.00"),
                                                              .imposta = QStringLiteral("11.00")}}})},
         {"00423"}},
        {QStringLiteral("00423 prezzo totale per la quantità"),
         Documento{.corpi = unCorpo(
                       {.linee = {Linea{.quantita = QStringLiteral("2.00"), .prezzo = QStringLiteral("50.00")}}})},
         {}},

        {QStringLiteral("00424 aliquota in frazione"),
         Documento{.corpi = unCorpo({.linee = {Linea{.aliquota = QStringLiteral("0.22")}},
                                     .riepiloghi = {Riepilogo{.aliquota = QStringLiteral("0.22"),
                                                              .imposta = QStringLiteral("0.22")}}})},
         {"00424"}},
        {QStringLiteral("00424 aliquota dell'uno per cento"),
         Documento{.corpi = unCorpo({.linee = {Linea{.aliquota = QStringLiteral("1.00")}},
                                     .riepiloghi = {Riepilogo{.aliquota = QStringLiteral("1.00"),
                                                              .imposta = QStringLiteral("1.00")}}})},
         {}},

        {QStringLiteral("00425 numero senza cifre"),
         Documento{.corpi = unCorpo({.numero = QStringLiteral("ABC/A")})},
         {"00425"}},
        {QStringLiteral("00425 numero con una cifra"),
         Documento{.corpi = unCorpo({.numero = QStringLiteral("ABC/1")})},
         {}},

        {QStringLiteral("00426 PEC con un codice destinatario"),
         Documento{.pec = QStringLiteral("alfa@pec.example.it")},
         {"00426"}},
        {QStringLiteral("00426 PEC con il codice 0000000"),
         Documento{.destinatario = QStringLiteral("0000000"), .pec = QStringLiteral("alfa@pec.example.it")},
         {}},

        {QStringLiteral("00427 pubblica amministrazione con un codice di 7 caratteri"),
         Documento{.versione = QStringLiteral("FPA12")},
         {"00427"}},
        {QStringLiteral("00427 privato con un codice di 6 caratteri"),
         Documento{.destinatario = QStringLiteral("UFABCD")},
         {"00427"}},
        {QStringLiteral("00427 pubblica amministrazione con il codice ufficio"),
         Documento{.versione = QStringLiteral("FPA12"), .destinatario = QStringLiteral("UFABCD")},
         {}},

        {QStringLiteral("00428 formato diverso dalla versione"),
         Documento{.versione = QStringLiteral("FPA12"), .formato = QStringLiteral("FPR12")},
         {"00428"}},
        {QStringLiteral("00428 formato della versione"),
         Documento{.versione = QStringLiteral("FPR12"), .formato = QStringLiteral("FPR12")},
         {}},

        {QStringLiteral("00429 riepilogo a zero senza natura"),
         Documento{.corpi = unCorpo({.linee = {lineaZero("N2.2")}, .riepiloghi = {zero("N2.2"), zero("", "0.00")}})},
         {"00429", "00443"}},
        {QStringLiteral("00429 riepiloghi a zero con natura"),
         Documento{.corpi = unCorpo({.linee = {lineaZero("N2.2"), Linea{.aliquota = QStringLiteral("0.00"),
                                                                        .natura = QStringLiteral("N4"),
                                                                        .prezzo = QStringLiteral("0.00"),
                                                                        .totale = QStringLiteral("0.00")}},
                                     .riepiloghi = {zero("N2.2"), zero("N4", "0.00")}})},
         {}},

        {QStringLiteral("00430 riepilogo al 22 con natura"),
         Documento{.corpi = unCorpo({.riepiloghi = {r22, Riepilogo{.natura = QStringLiteral("N4"),
                                                                   .imponibile = QStringLiteral("0.00"),
                                                                   .imposta = QStringLiteral("0.00")}}})},
         {"00430", "00443"}},
        {QStringLiteral("00430 riepilogo al 22 senza natura"), Documento{}, {}},

        {QStringLiteral("00437 sconto del documento senza valore"),
         Documento{.corpi = unCorpo({.sconto = QStringLiteral("<Tipo>SC</Tipo>")})},
         {"00437"}},
        {QStringLiteral("00437 sconto del documento con l'importo"),
         Documento{.corpi = unCorpo({.sconto = QStringLiteral("<Tipo>SC</Tipo><Importo>10.00</Importo>")})},
         {}},

        {QStringLiteral("00438 sconto di riga senza valore"),
         Documento{.corpi = unCorpo({.linee = {Linea{.sconto = QStringLiteral("<Tipo>MG</Tipo>")}}})},
         {"00438"}},
        {QStringLiteral("00438 sconto di riga con la percentuale"),
         Documento{.corpi = unCorpo(
                       {.linee = {Linea{.sconto = QStringLiteral("<Tipo>SC</Tipo><Percentuale>10.00</Percentuale>"),
                                        .totale = QStringLiteral("90.00")}},
                        .riepiloghi = {Riepilogo{.imponibile = QStringLiteral("90.00"),
                                                 .imposta = QStringLiteral("19.80")}}})},
         {}},

        {QStringLiteral("00443 riepilogo senza righe della sua aliquota"),
         Documento{.corpi = unCorpo({.riepiloghi = {r22, Riepilogo{.aliquota = QStringLiteral("10.00"),
                                                                   .imponibile = QStringLiteral("0.00"),
                                                                   .imposta = QStringLiteral("0.00")}}})},
         {"00443"}},
        {QStringLiteral("00443 un riepilogo per aliquota delle righe"), Documento{}, {}},

        {QStringLiteral("00444 natura della cassa diversa dal riepilogo"),
         Documento{.corpi = unCorpo({.casse = {Cassa{.contributo = QStringLiteral("0.50"),
                                                     .aliquota = QStringLiteral("0.00"),
                                                     .natura = QStringLiteral("N4")}},
                                     .riepiloghi = {r22, zero("N2.2", "0.50")}})},
         {"00443", "00444"}},
        {QStringLiteral("00444 natura della cassa nel riepilogo"),
         Documento{.corpi = unCorpo({.casse = {Cassa{.contributo = QStringLiteral("0.50"),
                                                     .aliquota = QStringLiteral("0.00"),
                                                     .natura = QStringLiteral("N4")}},
                                     .riepiloghi = {r22, zero("N4", "0.50")}})},
         {}},

        {QStringLiteral("00445 natura generica nel 2024"),
         Documento{.corpi = unCorpo({.linee = {lineaZero("N2")}, .riepiloghi = {zero("N2")}})},
         {"00445"}},
        {QStringLiteral("00445 natura generica della cassa"),
         Documento{.corpi = unCorpo({.casse = {Cassa{.aliquota = QStringLiteral("0.00"), .natura = "N6"}},
                                     .riepiloghi = {r22, zero("N6", "4.00")}})},
         {"00445"}},
        {QStringLiteral("00445 natura di dettaglio nel 2024"),
         Documento{.corpi = unCorpo({.linee = {lineaZero("N2.1")}, .riepiloghi = {zero("N2.1")}})},
         {}},
        {QStringLiteral("00445 natura generica nel 2020"),
         Documento{.corpi = unCorpo(
                       {.data = QStringLiteral("2020-12-31"), .linee = {lineaZero("N3")}, .riepiloghi = {zero("N3")}})},
         {}},

        {QStringLiteral("00471 fattura della società a sé stessa"), Documento{.cessionario = azienda}, {"00471"}},
        {QStringLiteral("00471 integrazione TD16 dell'azienda a sé stessa"),
         Documento{.cessionario = azienda, .corpi = unCorpo({.tipo = QStringLiteral("TD16")})},
         {"00471"}},
        {QStringLiteral("00471 fattura a un cliente"), Documento{}, {}},

        {QStringLiteral("00472 autoconsumo TD27 verso un altro soggetto"),
         Documento{.corpi = unCorpo({.tipo = QStringLiteral("TD27")})},
         {"00472"}},
        {QStringLiteral("00472 autoconsumo TD27 dell'azienda a sé stessa"),
         Documento{.cessionario = azienda, .corpi = unCorpo({.tipo = QStringLiteral("TD27")})},
         {}},

        {QStringLiteral("00473 integrazione TD17 di un fornitore italiano"),
         Documento{.corpi = unCorpo({.tipo = QStringLiteral("TD17")})},
         {"00473"}},
        {QStringLiteral("00473 integrazione TD17 di un fornitore estero"),
         Documento{.cedente = fornitoreEstero, .corpi = unCorpo({.tipo = QStringLiteral("TD17")})},
         {}},
        {QStringLiteral("00473 acquisto TD28 da un fornitore francese"),
         Documento{.cedente = fornitoreEstero, .corpi = unCorpo({.tipo = QStringLiteral("TD28")})},
         {"00473"}},
        {QStringLiteral("00473 acquisto TD28 da un fornitore sammarinese"),
         Documento{.cedente = Parte{.paese = QStringLiteral("SM"), .partitaIva = QStringLiteral("12345")},
                   .corpi = unCorpo({.tipo = QStringLiteral("TD28")})},
         {}},

        {QStringLiteral("00474 splafonamento TD21 con una riga a zero"),
         Documento{.cessionario = azienda,
                   .corpi = unCorpo(
                       {.tipo = QStringLiteral("TD21"), .linee = {lineaZero("N3.5")}, .riepiloghi = {zero("N3.5")}})},
         {"00474"}},
        {QStringLiteral("00474 splafonamento TD21 con l'imposta"),
         Documento{.cessionario = azienda, .corpi = unCorpo({.tipo = QStringLiteral("TD21")})},
         {}},

        {QStringLiteral("00475 integrazione TD16 senza partita IVA del cessionario"),
         Documento{.cessionario = Parte{.codiceFiscale = QStringLiteral("09876543217")},
                   .corpi = unCorpo({.tipo = QStringLiteral("TD16")})},
         {"00475"}},
        {QStringLiteral("00475 integrazione TD16 con la partita IVA del cessionario"),
         Documento{.corpi = unCorpo({.tipo = QStringLiteral("TD16")})},
         {}},

        {QStringLiteral("00476 cedente e cessionario esteri"),
         Documento{.cedente = fornitoreEstero,
                   .cessionario = Parte{.paese = QStringLiteral("DE"), .partitaIva = QStringLiteral("123456789")}},
         {"00476"}},
        {QStringLiteral("00476 cedente estero e cessionario italiano"), Documento{.cedente = fornitoreEstero}, {}},
    };
}

// Each code once, in the order of its first fault: 00443, 00444, 00443 becomes 00443, 00444. A set
// would lose the order that codici() compares.
QStringList Codici(const std::vector<Difetto> &difetti)
{
    QStringList c;
    for (const Difetto &d : difetti)
        if (!c.contains(d.codice))
            c << d.codice;
    return c;
}

} // namespace

class TestControlliSdi : public QObject
{
    Q_OBJECT

private:
    // A member, so the folder lasts as long as the test object and is removed with it.
    QTemporaryDir m_programma;

private slots:
    void initTestCase()
    {
        // Qt Test runs initTestCase before the other slots and skips them if it fails, so a folder
        // that cannot be created or prepared stops the run here and does not show up as a fault in
        // every row.
        QVERIFY(m_programma.isValid());
        QVERIFY(SchemiDiProva::PreparaCartellaProgramma(m_programma.path()));
    }

    void codici_data();
    void codici();
    // Takes no data table: it goes through Casi() itself, to judge the table as a whole.
    void ogniCodiceHaLeSueRighe();
};

void TestControlliSdi::codici_data()
{
    QTest::addColumn<QByteArray>("documento");
    QTest::addColumn<QStringList>("codici");
    // The XML is built here, while the table is filled. Qt Test copies the row name, so the
    // temporary text from qPrintable need not outlive the statement.
    for (const Caso &c : Casi())
        QTest::newRow(qPrintable(c.nome)) << xml(c.documento) << c.codici;
}

// The document is valid against the schema, and the checks refuse it
// exactly under the codes of its row, each fault told with its values.
void TestControlliSdi::codici()
{
    QFETCH(QByteArray, documento);
    QFETCH(QStringList, codici);

    // Both schema comparisons come before the checks, and a failed one leaves the function. A row
    // with malformed XML is thus told as such and not as a wrong list of codes.
    QCOMPARE(mFatturaElettronica::DifettiSchema(documento), QStringList());
    QCOMPARE(SchemiDiProva::FatturaConXmllint(documento), QString());

    const std::vector<Difetto> difetti = Verifica(documento);
    // Gathers every fault with its detail, so that a failed row shows what was really found and
    // not just that the codes differ.
    QString testo;
    for (const Difetto &d : difetti) {
        testo += d.codice + QStringLiteral(": ") + d.dettaglio + QLatin1Char('\n');
        // A fault without a reason or a detail fails the row even when its code is the expected
        // one.
        QVERIFY2(!d.motivo.isEmpty() && !d.dettaglio.isEmpty(), qPrintable(testo));
    }
    // The order counts and so does completeness: a code too many fails the row as much as one that
    // is missing. For a conforming document both lists are empty.
    QVERIFY2(Codici(difetti) == codici, qPrintable(testo));
}

// Every check has a document that breaks it and one that it lets through.
void TestControlliSdi::ogniCodiceHaLeSueRighe()
{
    QSet<QString> rifiutati, accolti;
    for (const Caso &c : Casi()) {
        // The first word of the name. "conforme" has no space, so the whole word becomes its key.
        const QString codice = c.nome.section(QLatin1Char(' '), 0, 0);
        // A row counts as a refusal when its own code is among those expected, and as an
        // acceptance only when no code is expected at all. One that is refused under other codes
        // alone would count for neither.
        if (c.codici.contains(codice))
            rifiutati << codice;
        else if (c.codici.isEmpty())
            accolti << codice;
    }
    // Starts from the checks and not from the rows, so a check added to Controlli() fails here
    // until Casi() has both kinds of row for it. A row whose code no check has goes unnoticed
    // here.
    for (const Controllo &c : Controlli()) {
        QVERIFY2(rifiutati.contains(c.codice), qPrintable(c.codice + QStringLiteral(" senza documento che lo viola")));
        QVERIFY2(accolti.contains(c.codice), qPrintable(c.codice + QStringLiteral(" senza documento conforme")));
        // Here it is the check's own description and reason that must not be empty, whether or not
        // a document has raised it.
        QVERIFY(!c.descrizione.isEmpty() && !c.motivo.isEmpty());
    }
}

PROVA_APPLESS_MAIN(TestControlliSdi)
} // namespace tst_controllisdi

#include "tst_controllisdi.moc"
