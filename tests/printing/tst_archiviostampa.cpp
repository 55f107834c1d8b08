// What the document layouts read from the company database: the company's
// printed data and one document complete, read from a real company file.
#include "support/AziendaStampa.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "printing/ArchivioStampaFatture.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <algorithm>

namespace tst_archiviostampa {

namespace sd = StampaDocumenti;

namespace {

// Amounts are written with a decimal comma, as in "228,8".
Currency euro(const char *testo)
{
    return Currency::daTesto(QString::fromUtf8(testo)).value();
}

// Shows at least two decimals and up to four, so 40 reads "40,00" and a unit price of 1,2345 is
// not rounded out of sight.
QString m(Currency c)
{
    return c.formatta(QStringLiteral("0.00##"));
}

// The quotes keep an empty text ('') apart from a missing one (null).
QString o(const std::optional<QString> &t)
{
    return t ? QStringLiteral("'%1'").arg(*t) : QStringLiteral("null");
}

// The document as text lines, each starting with its part's name.
QStringList descrivi(const std::optional<sd::DocumentoStampa> &d)
{
    // A document that was not found still gives one line, so a test can expect it by name.
    if (!d)
        return {QStringLiteral("nessuno")};
    QStringList l;
    l << QStringLiteral("testata %1 %2 %3 %4 %5 %6")
             .arg(d->lEmesso)
             .arg(d->nSegno)
             .arg(d->nSezionale)
             .arg(d->nCodRubrica)
             .arg(d->nNumeroDocumento)
             .arg(d->dDataDocumento.toString(Qt::ISODate));
    // The amounts have no labels, only positions: this order is the one the expected texts in
    // documento_data follow.
    l << QStringLiteral("importi ") +
             QStringList{
                 m(d->nImponibile),      m(d->nIva),           m(d->nTotaleAltriAddebiti), m(d->nCassa1), m(d->nCassa2),
                 m(d->nRitenutaAcconto), m(d->nAltraRitenuta), m(d->nImportoScontoCassa),  m(d->nImporto)}
                 .join(QLatin1Char(' '));
    l << QStringLiteral("split %1").arg(d->lSplitPayment);
    // The customer, address and notes lines are written only when the part is there. A test can
    // therefore check that a part is absent by expecting no line for it.
    if (d->cliente)
        l << QStringLiteral("cliente ") + QStringList{d->cliente->cRagioneSociale, d->cliente->cTitoloCortesia,
                                                      d->cliente->cPartitaIva, d->cliente->cCodiceFiscale,
                                                      QString::number(d->cliente->lInserisciNote)}
                                              .join(QLatin1Char('|'));
    if (d->sede)
        l << QStringLiteral("sede ") +
                 QStringList{d->sede->cIndirizzo, o(d->sede->cCap), o(d->sede->cComune), o(d->sede->cProvincia)}.join(
                     QLatin1Char('|'));
    if (d->cNote)
        l << QStringLiteral("note ") + *d->cNote;
    for (const sd::RigaStampa &r : d->righe)
        l << QStringLiteral("riga ") + QStringList{r.cRigaInFattura, QString::number(r.lRichiestaQuantita),
                                                   m(r.nQuantita),   m(r.nImportoUnitario),
                                                   m(r.nImporto),    QString::number(r.nTipoAddebito),
                                                   m(r.nAliquotaIva)}
                                           .join(QLatin1Char('|'));
    // The code is quoted so that padding left around it would be visible.
    for (const sd::RigaIvaStampa &r : d->iva)
        l << QStringLiteral("iva ") +
                 QStringList{QLatin1Char('\'') + r.cSiglaIva + QLatin1Char('\''), m(r.nImponibile), m(r.nImposta)}.join(
                     QLatin1Char('|'));
    return l;
}

// A scenario writes its rows and returns the Id to read.
using Scenario = qint32 (*)(AziendaStampa &a);

AziendaStampa::Riga riga(const char *testo, const char *importo, int ordine)
{
    // The fields not set here keep the defaults of AziendaStampa::Riga, which the expected lines
    // show as quantity 1,00, type 0 and rate 22,00.
    AziendaStampa::Riga r;
    r.testo = QString::fromUtf8(testo);
    r.importo = euro(importo);
    // With a quantity of 1 the unit price equals the amount; a test that needs them to differ sets
    // them afterwards.
    r.importoUnitario = r.importo;
    r.ordine = ordine;
    return r;
}

// Customer 7 with an address and a notes row; its invoice n. 12 with all amounts.
qint32 fatturaCompleta(AziendaStampa &a, bool inserisciNote)
{
    AziendaStampa::Cliente c;
    c.codice = 7;
    c.ragioneSociale = QStringLiteral("Bianchi & Figli srl");
    c.titoloCortesia = QStringLiteral("Spett.le");
    c.partitaIva = QStringLiteral("01234567890");
    c.codiceFiscale = QStringLiteral("BNCMRA80A01F205X");
    c.inserisciNote = inserisciNote;
    c.note = QStringLiteral("Pagamento a 30 giorni");
    // The address of type 3 is stored first and the one of type 0 after it, so taking the first
    // stored row would print Via Verdi 2 instead of Corso Italia 9.
    c.sede = AziendaStampa::Sede{3, QStringLiteral("Via Verdi 2")};
    const qint32 idRubrica = a.cliente(c);
    // The lowest TipoSede is printed.
    a.sede(idRubrica, AziendaStampa::Sede{0, QStringLiteral("Corso Italia 9"), std::nullopt, QStringLiteral("Roma"),
                                          QStringLiteral("RM")});
    // Stored second and not expected in any description: only the first note is printed.
    a.nota(idRubrica, QStringLiteral("Seconda nota"));
    // All the amounts differ from one another, so two columns read in each other's place would
    // change the expected line.
    AziendaStampa::Testata t;
    t.numero = 12;
    t.codRubrica = 7;
    t.segno = -1;
    t.sezionale = 1;
    t.imponibile = euro("1040");
    t.iva = euro("228,8");
    t.totaleAltriAddebiti = euro("50");
    t.cassa1 = euro("40");
    t.cassa2 = euro("0,5");
    t.ritenutaAcconto = euro("200");
    t.altraRitenuta = euro("12,34");
    t.importoScontoCassa = euro("1,5");
    t.importo = euro("1118,8");
    return a.fattura(t);
}

qint32 documentoConRighe(AziendaStampa &a)
{
    const qint32 id = fatturaCompleta(a, false);
    // The lines are stored as 2, 0, 1, 2, out of their printing order, so reading them in order of
    // storage would not give the expected list.
    a.riga(id, true, riga("terza", "3", 2));
    a.riga(id, true, riga("prima", "1", 0));
    // The amounts don't agree on purpose: 2 times 1,2345 is 2,469, but the expected line shows the
    // stored 2,50. The amount is read, not worked out again. The line break inside the text must
    // also come through unchanged.
    AziendaStampa::Riga q = riga("seconda\r\ndue righe", "2,5", 1);
    q.richiestaQuantita = true;
    q.quantita = euro("2");
    q.importoUnitario = euro("1,2345");
    q.tipoAddebito = 1;
    // A line without a rate is read as 0,00.
    q.aliquota = {};
    a.riga(id, true, q);
    a.riga(id, true, riga("quarta", "4", 2)); // same order: by ID
    // A line of the next document and one of the pro-forma with the same Id: a read that ignored
    // either the Id or the kind of document would pick one of them up.
    a.riga(id + 1, true, riga("di un altro", "9", 0));
    a.riga(id, false, riga("di una pro-forma", "9", 0));
    return id;
}

qint32 proForma(AziendaStampa &a)
{
    a.cliente(AziendaStampa::Cliente{});
    // An invoice with the same Id, its line, VAT row and split payment.
    const qint32 idFattura = a.fattura(AziendaStampa::Testata{});
    a.riga(idFattura, true, riga("di una fattura", "9", 0));
    a.rigaIva(idFattura, QStringLiteral("22"), euro("100"), euro("22"));
    a.fatturaElettronicaIva(idFattura, 2);
    AziendaStampa::Testata t;
    // Invoices and pro-formas are numbered separately, so the first of each kind can share an Id.
    // The kind must then take part in reading every section of the document.
    t.emesso = false;
    t.numero = 4;
    t.imponibile = euro("100");
    t.importo = euro("122");
    const qint32 id = a.fattura(t);
    a.riga(id, false, riga("pro-forma", "100", 0));
    // If the two Ids were different, the scenario would prove nothing about mixing them up.
    // Returning 0 makes the test fail then, instead of passing for the wrong reason.
    return idFattura == id ? id : 0;
}

qint32 senzaCliente(AziendaStampa &a)
{
    a.cliente(AziendaStampa::Cliente{});
    AziendaStampa::Testata t;
    // The only customer stored has another code, so the document exists while its customer can't
    // be found.
    t.codRubrica = 99;
    return a.fattura(t);
}

qint32 senzaSede(AziendaStampa &a)
{
    AziendaStampa::Cliente c;
    // A customer has an address by default; removing it leaves only the customer's own row.
    c.sede.reset();
    a.cliente(c);
    return a.fattura(AziendaStampa::Testata{});
}

qint32 conNote(AziendaStampa &a)
{
    return fatturaCompleta(a, true);
}

// Null SegnoMovimento, Sezionale and AltraRitenuta read as 0.
qint32 campiNulli(AziendaStampa &a)
{
    a.cliente(AziendaStampa::Cliente{});
    AziendaStampa::Testata t;
    t.segno.reset();
    t.sezionale.reset();
    t.altraRitenuta.reset();
    return a.fattura(t);
}

qint32 righeIva(AziendaStampa &a)
{
    a.cliente(AziendaStampa::Cliente{});
    const qint32 id = a.fattura(AziendaStampa::Testata{});
    // The rows are stored out of order. The numeric codes are padded with spaces, which sort
    // before letters, so the expected order is the empty code, 10, 22, E15, N4, with the padding
    // trimmed from what is printed.
    a.rigaIva(id, QStringLiteral("E15"), euro("2"), euro("0"));
    a.rigaIva(id, QStringLiteral("   22"), euro("100"), euro("22"));
    // A null code is printed as an empty one and its null tax counts as 0,00.
    a.rigaIva(id, std::nullopt, euro("5"), std::nullopt);
    // Same code as two rows above, so the two are summed: 100 + 50,25 = 150,25 taxable and 22 +
    // 11,06 = 33,06 tax.
    a.rigaIva(id, QStringLiteral("   22"), euro("50,25"), euro("11,06"));
    a.rigaIva(id, QStringLiteral("   10"), std::nullopt, std::nullopt);
    a.rigaIva(id, QStringLiteral("N4"), euro("3"), euro("0"));
    // Belongs to a second invoice. If it were summed too, the 22 group would show 1149,25.
    a.rigaIva(a.fattura(AziendaStampa::Testata{}), QStringLiteral("   22"), euro("999"), euro("99"));
    return id;
}

qint32 splitPayment(AziendaStampa &a)
{
    a.cliente(AziendaStampa::Cliente{});
    const qint32 id = a.fattura(AziendaStampa::Testata{});
    // The record under the invoice's own Id does not say split payment; only the one stored under
    // the negated Id does. The expected "split 1" therefore proves that both are looked at.
    a.fatturaElettronicaIva(id, 0);
    a.fatturaElettronicaIva(-id, 2); // the record of an earlier, rejected send
    return id;
}

qint32 esigibilitaDiAltri(AziendaStampa &a)
{
    a.cliente(AziendaStampa::Cliente{});
    const qint32 id = a.fattura(AziendaStampa::Testata{});
    // Value 1 does not count as split payment, and the 2 stored next to it belongs to another
    // invoice, so the result must be 0.
    a.fatturaElettronicaIva(id, 1);
    a.fatturaElettronicaIva(id + 1, 2);
    return id;
}

qint32 mancante(AziendaStampa &a)
{
    a.cliente(AziendaStampa::Cliente{});
    // One past the only document written. The same scenario serves for pro-formas, of which it
    // stores none.
    return a.fattura(AziendaStampa::Testata{}) + 1;
}

} // namespace

// Each test builds its own AziendaStampa, writes what it needs and reads it back through
// ArchivioStampaFatture, so the tests can run in any order.
class TestArchivioStampa : public QObject
{
    Q_OBJECT

private slots:
    // One part of the document per row: the lines of the description that start with it.
    void documento_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<bool>("emesso");
        QTest::addColumn<bool>("conSplit");
        // The names of the parts to keep, joined with "|" as alternatives of a regular expression.
        QTest::addColumn<QString>("parte");
        QTest::addColumn<QStringList>("atteso");

        QTest::newRow("document") << Scenario(documentoConRighe) << true << true << QStringLiteral("testata|importi")
                                  << QStringList{QStringLiteral("testata 1 -1 1 7 12 2024-03-15"),
                                                 QStringLiteral("importi 1040,00 228,80 50,00 40,00 0,50 200,00 "
                                                                "12,34 1,50 1118,80")};
        QTest::newRow("lines in order") << Scenario(documentoConRighe) << true << true << QStringLiteral("riga")
                                        << QStringList{QStringLiteral("riga prima|0|1,00|1,00|1,00|0|22,00"),
                                                       QStringLiteral("riga seconda\r\ndue righe|1|2,00|1,2345|2,50|1|"
                                                                      "0,00"),
                                                       QStringLiteral("riga terza|0|1,00|3,00|3,00|0|22,00"),
                                                       QStringLiteral("riga quarta|0|1,00|4,00|4,00|0|22,00")};
        // The notes are asked for as well but not expected: this customer has one stored, with
        // InserisciNote off.
        QTest::newRow("customer, first address")
            << Scenario(documentoConRighe) << true << true << QStringLiteral("cliente|sede|note")
            << QStringList{QStringLiteral("cliente Bianchi & Figli srl|Spett.le|01234567890|BNCMRA80A01F205X|0"),
                           QStringLiteral("sede Corso Italia 9|null|'Roma'|'RM'")};
        // The lines come back in the order descrivi writes them, address before notes, whatever
        // the order of the names in the pattern.
        QTest::newRow("notes with InserisciNote") << Scenario(conNote) << true << true << QStringLiteral("note|sede")
                                                  << QStringList{QStringLiteral("sede Corso Italia 9|null|'Roma'|'RM'"),
                                                                 QStringLiteral("note Pagamento a 30 giorni")};
        // Split payment is asked for and the invoice with the same Id has it, yet the pro-forma
        // reads 0 and has no VAT lines.
        QTest::newRow("pro-forma") << Scenario(proForma) << false << true << QStringLiteral("testata|split|riga|iva")
                                   << QStringList{QStringLiteral("testata 0 1 0 1 4 2024-03-15"),
                                                  QStringLiteral("split 0"),
                                                  QStringLiteral("riga pro-forma|0|1,00|100,00|100,00|0|22,00")};
        QTest::newRow("missing customer")
            << Scenario(senzaCliente) << true << true << QStringLiteral("cliente|sede") << QStringList{};
        QTest::newRow("no address") << Scenario(senzaSede) << true << true << QStringLiteral("cliente|sede")
                                    << QStringList{QStringLiteral("cliente Rossi Mario||||0")};
        QTest::newRow("null sign, series, other withholding")
            << Scenario(campiNulli) << true << true << QStringLiteral("testata|importi")
            << QStringList{QStringLiteral("testata 1 0 0 1 1 2024-03-15"),
                           QStringLiteral("importi 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00")};
        QTest::newRow("VAT rows grouped and ordered")
            << Scenario(righeIva) << true << true << QStringLiteral("iva")
            << QStringList{QStringLiteral("iva ''|5,00|0,00"), QStringLiteral("iva '10'|0,00|0,00"),
                           QStringLiteral("iva '22'|150,25|33,06"), QStringLiteral("iva 'E15'|2,00|0,00"),
                           QStringLiteral("iva 'N4'|3,00|0,00")};
        QTest::newRow("split payment on the rejected send")
            << Scenario(splitPayment) << true << true << QStringLiteral("split")
            << QStringList{QStringLiteral("split 1")};
        // Same data as the previous row, but without asking for it the flag stays 0.
        QTest::newRow("split payment not asked") << Scenario(splitPayment) << true << false << QStringLiteral("split")
                                                 << QStringList{QStringLiteral("split 0")};
        QTest::newRow("no split payment") << Scenario(esigibilitaDiAltri) << true << true << QStringLiteral("split")
                                          << QStringList{QStringLiteral("split 0")};
        QTest::newRow("missing document") << Scenario(mancante) << true << true << QStringLiteral("nessuno")
                                          << QStringList{QStringLiteral("nessuno")};
        QTest::newRow("missing pro-forma") << Scenario(mancante) << false << true << QStringLiteral("nessuno")
                                           << QStringList{QStringLiteral("nessuno")};
    }
    void documento()
    {
        QFETCH(Scenario, scenario);
        QFETCH(bool, emesso);
        QFETCH(bool, conSplit);
        QFETCH(QString, parte);
        QFETCH(QStringList, atteso);
        AziendaStampa a;
        const qint32 id = scenario(a);
        ArchivioStampaFatture archivio(a.db());
        // The space or the end of the line after the name makes it match as a whole word; the end
        // is needed for "nessuno", which stands alone.
        const QRegularExpression prefisso(QStringLiteral("^(%1)( |$)").arg(parte));
        QCOMPARE(descrivi(archivio.Documento(id, emesso, conSplit)).filter(prefisso), atteso);
    }

    // A list read at once gives each document as Documento reads it alone,
    // in the list's order, over more than one block of reads: customers
    // shared by several documents (with notes, without an address, with two
    // addresses, missing), a document listed twice, one missing, lines and
    // VAT rows of neighbours kept apart.
    void documenti_data()
    {
        QTest::addColumn<bool>("emesso");
        QTest::addColumn<bool>("conSplit");
        QTest::newRow("issued") << true << true;
        QTest::newRow("issued, batch") << true << false;
        // Split payment is asked for here too, though no electronic invoice record is written for
        // pro-formas.
        QTest::newRow("pro-formas") << false << true;
    }
    void documenti()
    {
        QFETCH(bool, emesso);
        QFETCH(bool, conSplit);
        AziendaStampa a;
        // Customers 1 to 3 cover the different cases: two notes, no address, two addresses. Code
        // 4, used below, has no customer at all.
        AziendaStampa::Cliente conNote;
        conNote.codice = 1;
        conNote.inserisciNote = true;
        conNote.note = QStringLiteral("Nota del cliente 1");
        a.nota(a.cliente(conNote), QStringLiteral("Seconda nota"));
        AziendaStampa::Cliente senzaSede;
        senzaSede.codice = 2;
        senzaSede.ragioneSociale = QStringLiteral("Verdi srl");
        senzaSede.sede.reset();
        a.cliente(senzaSede);
        AziendaStampa::Cliente dueSedi;
        dueSedi.codice = 3;
        dueSedi.ragioneSociale = QStringLiteral("Neri spa");
        // The higher type is stored first, so that Via Prima 1 must be chosen by its type and not
        // by its position.
        dueSedi.sede = AziendaStampa::Sede{2, QStringLiteral("Via Seconda 2")};
        a.sede(a.cliente(dueSedi), AziendaStampa::Sede{1, QStringLiteral("Via Prima 1")});

        std::vector<qint32> ids;
        // Seven more than one block holds, so at least two blocks are read and the documents of
        // one customer fall in both.
        const int n = ArchivioStampaFatture::DocumentiPerLettura + 7;
        for (int i = 0; i < n; ++i) {
            AziendaStampa::Testata t;
            t.emesso = emesso;
            t.numero = i + 1;
            t.codRubrica = 1 + i % 4; // code 4: no customer
            // A different taxable amount in each document shows at once if two of them are
            // exchanged.
            t.imponibile = Currency::daUnita(100 + i);
            const qint32 id = a.fattura(t);
            // Documents have 0, 1 or 2 lines in turn. The order given is 2 - r, so with two lines
            // the one stored last must come first.
            for (int r = 0; r < i % 3; ++r)
                a.riga(id, emesso, riga(qPrintable(QStringLiteral("Riga %1 di %2").arg(r).arg(i)), "10", 2 - r));
            if (emesso) {
                a.rigaIva(id, QStringLiteral("   22"), Currency::daUnita(i), Currency::daUnita(1));
                if (i % 2)
                    a.rigaIva(id, QStringLiteral("E15"), Currency::daUnita(2), std::nullopt);
                // Every fifth invoice has split payment, stored in turn under the negated Id (i =
                // 0, 10, 20) and under the Id itself (i = 5, 15), so both ways of finding it are
                // mixed in one list.
                if (i % 5 == 0)
                    a.fatturaElettronicaIva(i % 10 ? id : -id, 2);
            }
            ids.push_back(id);
        }
        // Descending Ids: results returned in the order of the table would no longer match the
        // list.
        std::reverse(ids.begin(), ids.end());
        // The copy lands at index 3, so indexes 0, 1, 2 and 4 are four consecutive documents, one
        // for each customer code. Their customer, address and notes lines are 3 for code 1, 1 for
        // code 2, 2 for code 3 and none for code 4: the 6 checked at the end.
        ids.insert(ids.begin() + 3, ids.front());
        ids.push_back(ids.back() + 1000); // missing

        ArchivioStampaFatture lista(a.db());
        const std::vector<std::optional<sd::DocumentoStampa>> letti = lista.Documenti(ids, emesso, conSplit);
        // The missing document takes a place in the result as well, so the positions keep matching
        // the list.
        QCOMPARE(letti.size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            // A new reader for each document, so that nothing kept from an earlier read can hide a
            // difference.
            ArchivioStampaFatture solo(a.db());
            QCOMPARE(descrivi(letti[i]), descrivi(solo.Documento(ids[i], emesso, conSplit)));
        }
        QCOMPARE(descrivi(letti.back()), QStringList{QStringLiteral("nessuno")});
        // The customers, addresses and notes did reach the documents.
        QCOMPARE(descrivi(letti[0]).filter(QRegularExpression(QStringLiteral("^(cliente|sede|note) "))).size() +
                     descrivi(letti[1]).filter(QRegularExpression(QStringLiteral("^(cliente|sede|note) "))).size() +
                     descrivi(letti[2]).filter(QRegularExpression(QStringLiteral("^(cliente|sede|note) "))).size() +
                     descrivi(letti[4]).filter(QRegularExpression(QStringLiteral("^(cliente|sede|note) "))).size(),
                 6);
    }

    void azienda_data()
    {
        QTest::addColumn<bool>("riga");
        QTest::addColumn<QStringList>("atteso");
        // A company with no row still gives a usable result: null footers, flag 0 and empty texts.
        // In the row after it, the second footer was never set and reads null, while the third was
        // stored empty and reads ''.
        QTest::newRow("no row") << false << QStringList{QStringLiteral("null|null|null|null|0|||||")};
        QTest::newRow("null footer lines")
            << true << QStringList{QStringLiteral("'P1'|null|''|'P4'|1|Descrizione|Prima riga|/A|/B|NC")};
    }
    void azienda()
    {
        QFETCH(bool, riga);
        QFETCH(QStringList, atteso);
        AziendaStampa a;
        if (riga) {
            AziendaStampa::DatiStudio d;
            d.piede1 = QStringLiteral("P1");
            // Builds an empty text that is not null; a default QString would be null and lose the
            // difference being tested.
            d.piede3 = QString(QLatin1String(""));
            d.piede4 = QStringLiteral("P4");
            d.escludiStampaNumeroFattura = true;
            d.intestazioneColonna1 = QStringLiteral("Descrizione");
            d.primaRigaInFattura = QStringLiteral("Prima riga");
            d.coda = QStringLiteral("/A");
            d.coda2 = QStringLiteral("/B");
            d.coda3 = QStringLiteral("NC");
            a.datiStudio(d);
        }
        const sd::AziendaStampa s = ArchivioStampaFatture(a.db()).Azienda();
        const QString t = QStringList{o(s.cPiede1),
                                      o(s.cPiede2),
                                      o(s.cPiede3),
                                      o(s.cPiede4),
                                      QString::number(s.lEscludiStampaNumeroFattura),
                                      s.cIntestazioneColonna1,
                                      s.cPrimaRigaInFattura,
                                      s.cCoda,
                                      s.cCoda2,
                                      s.cCoda3}
                              .join(QLatin1Char('|'));
        QCOMPARE(QStringList{t}, atteso);
    }

    // A read that fails raises the database's error and leaves nothing open:
    // another connection gets the file to itself at once.
    void erroreNonLasciaAperto()
    {
        AziendaStampa a;
        const qint32 id = documentoConRighe(a);
        // The header and the lines can still be read, so the failure comes from one section of a
        // document that does exist.
        a.db()->Esegui(QStringLiteral("DROP TABLE FattureEmesseDettaglioIva"));
        ArchivioStampaFatture archivio(a.db());
        QVERIFY_THROWS_EXCEPTION(Errore, archivio.Documento(id, true));
        auto altra = tqGestioneTabelle::Connessione::Apri(a.fileAzienda());
        // SQLite grants this only if no other connection holds a lock on the file, so a read left
        // open by the failed call would make it fail.
        altra->Esegui(QStringLiteral("BEGIN EXCLUSIVE"));
        // Gives the file back, since the first connection has to read it again below.
        altra->Esegui(QStringLiteral("ROLLBACK"));
        altra->Chiudi();
        // The same reader works again after the error. There is a pro-forma line with this Id but
        // no pro-forma header, so the answer is no document.
        QVERIFY(archivio.Documento(id, false) == std::nullopt);
    }
};

PROVA_GUILESS_MAIN(TestArchivioStampa)
} // namespace tst_archiviostampa

#include "tst_archiviostampa.moc"
