/*
 * Checks how the next invoice number is proposed, which dates a number may take, and what a new
 * document starts from. Each test builds its own NumerazioneDiProva, fills it with documents,
 * pro-formas or charges, and passes its connection to the functions under test. NuovoDocumento
 * works on three things at once: the document and the StatoFattura it receives, which it
 * overwrites, and the session values, from which it takes a handed-over pro-forma. Its NuovaScheda
 * result tells the window what to show. Data must be inserted before the call, because the number
 * is worked out from the stored documents.
 */
#include "common/Connessione.h"
#include "common/ValoriSessione.h"
#include "invoicing/NumerazioneFattura.h"
#include "support/NumerazioneDiProva.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_numerazione {

using namespace NumerazioneFattura;

namespace {

// The raw Currency value has two more digits than cents, hence the factor: euro(1250), meaning
// 12.50, passes 125000.
Currency euro(qint64 centesimi)
{
    return Currency::daGrezzo(centesimi * 100);
}

// "segno:sezionale:numero:yyyy-mm-dd" -> a document of the sequence.
void Documenti(NumerazioneDiProva &ditta, const QStringList &documenti)
{
    // The text puts sign and series first, while documento() takes number and date first, so the
    // fields are picked by index. Splitting on the colon leaves the minus of "-1" and the dashes
    // of the date intact. Nothing is validated: a text with fewer than four fields breaks the at()
    // calls, and an unreadable number silently becomes 0.
    for (const QString &d : documenti) {
        const QStringList p = d.split(QLatin1Char(':'));
        ditta.documento(p.at(2).toInt(), QDate::fromString(p.at(3), Qt::ISODate), qint16(p.at(0).toInt()),
                        quint8(p.at(1).toInt()));
    }
}

// Reads a session value; the tests write one with the two-argument ValoreSessione, whose name
// differs by a single letter. Neither call takes a connection, so session values are not tied to
// the one the test passes around.
QVariant Sessione(const char *chiave)
{
    return mDittaInLinea::ValoriSessione(QLatin1String(chiave));
}

} // namespace

class tst_numerazione : public QObject
{
    Q_OBJECT

private slots:
    void prossimoNumero_data()
    {
        // Column names and types must match the QFETCH lines exactly, so sign and series travel as
        // int and are narrowed only when the Sequenza is built.
        QTest::addColumn<QStringList>("documenti");
        QTest::addColumn<int>("segno");
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<int>("atteso");
        const QStringList tre{"1:0:1:2024-01-10", "1:0:2:2024-01-20", "1:0:3:2024-02-01"};
        QTest::newRow("nessun documento") << QStringList() << 1 << 0 << 1;
        QTest::newRow("fatture") << tre << 1 << 0 << 4;
        QTest::newRow("prima nota di credito") << tre << -1 << 0 << 1;
        QTest::newRow("note di credito a parte")
            << (tre + QStringList{"-1:0:1:2024-01-15", "-1:0:2:2024-02-15"}) << -1 << 0 << 3;
        QTest::newRow("seconda numerazione a parte") << (tre + QStringList{"1:1:1:2024-01-11"}) << 1 << 1 << 2;
        // The only document of series 11 must not count for series 6, nor must the three of series
        // 0, so the answer is 1. In the next row the same series 11 is asked for, and its highest
        // number 4 gives 5.
        QTest::newRow("TD16 a parte") << (tre + QStringList{"1:11:1:2024-01-11"}) << 1 << 6 << 1;
        QTest::newRow("TD16 seconda numerazione") << (tre + QStringList{"1:11:4:2024-01-11"}) << 1 << 11 << 5;
        // Number 40 is dated one day before 2024 and number 50 one day after it; were either
        // counted, the result would be 41 or 51 instead of 4.
        QTest::newRow("altri anni non contano")
            << (tre + QStringList{"1:0:40:2023-12-31", "1:0:50:2025-01-01"}) << 1 << 0 << 4;
        // The proposal is the highest number plus one, not the first free one: 1, 2, 7 gives 8 and
        // not 3.
        QTest::newRow("buchi non riempiti")
            << QStringList{"1:0:1:2024-01-10", "1:0:2:2024-01-20", "1:0:7:2024-02-01"} << 1 << 0 << 8;
    }
    void prossimoNumero()
    {
        QFETCH(QStringList, documenti);
        QFETCH(int, segno);
        QFETCH(int, sezionale);
        QFETCH(int, atteso);
        NumerazioneDiProva ditta;
        Documenti(ditta, documenti);
        QCOMPARE(ProssimoNumero(ditta.connessione(), Sequenza{qint16(segno), quint8(sezionale), 2024}), atteso);
    }

    // 1..7 without 3: the proposal is 8; once 7 is deleted it is 7 again.
    void buchiEdEliminazioni()
    {
        NumerazioneDiProva ditta;
        // Kept so that the highest document can be deleted later, which lowers the maximum from 7
        // to 6.
        qint32 id7 = 0;
        for (int n = 1; n <= 7; ++n)
            if (n != 3) {
                const qint32 id = ditta.documento(n, QDate(2024, 1, n));
                if (n == 7)
                    id7 = id;
            }
        StatoFattura stato = ditta.stato();
        DocumentoFattura doc;
        NuovoDocumento(doc, stato, ditta.connessione());
        QCOMPARE(doc.nNumeroDocumento, 8);
        ditta.eliminaDocumento(id7);
        // The same doc and stato are passed again, still holding 8 from the first call; the number
        // must come from the stored documents, not from them.
        NuovoDocumento(doc, stato, ditta.connessione());
        QCOMPARE(doc.nNumeroDocumento, 7);
    }

    // Today's year decides, not the year of the documents nor of the card.
    void annoDiOggi_data()
    {
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<int>("atteso");
        QTest::newRow("ultimo giorno dell'anno") << QDate(2023, 12, 31) << 10;
        QTest::newRow("primo gennaio") << QDate(2024, 1, 1) << 1;
    }
    void annoDiOggi()
    {
        QFETCH(QDate, oggi);
        QFETCH(int, atteso);
        // The fixture takes the day to be treated as today. With nine documents in 2023, the last
        // day of that year proposes 10, and one day later the count restarts at 1.
        NumerazioneDiProva ditta(oggi);
        for (int n = 1; n <= 9; ++n)
            ditta.documento(n, QDate(2023, 3, n));
        StatoFattura stato = ditta.stato();
        DocumentoFattura doc;
        NuovoDocumento(doc, stato, ditta.connessione());
        QCOMPARE(doc.nNumeroDocumento, atteso);
        QCOMPARE(doc.dDataDocumento, oggi);
    }

    void limitiData()
    {
        NumerazioneDiProva ditta;
        // Two documents are decoys: number 3 of 2023 and credit note number 3 of 2024 share the
        // number asked for below but belong to other sequences, so neither may affect the limits.
        Documenti(ditta, {"1:0:1:2024-01-10", "1:0:2:2024-02-10", "1:0:4:2024-04-10", "1:0:3:2023-12-01",
                          "-1:0:3:2024-03-01"});
        auto &c = ditta.connessione();
        const Sequenza fatture{1, 0, 2024};
        // Number 3 is missing from the 2024 invoices, so its limits are the dates of its
        // neighbours: number 2 (10 February) and number 4 (10 April).
        LimitiData l = LimitiDataDocumento(c, fatture, 3);
        QCOMPARE(l.dMinima, QDate(2024, 2, 10));
        QCOMPARE(l.dMassima, QDate(2024, 4, 10));
        l = LimitiDataDocumento(c, fatture, 5);
        QCOMPARE(l.dMinima, QDate(2024, 4, 10));
        // An invalid date means no limit on that side: nothing follows number 5, and the empty
        // 2025 sequence below has no limit on either side.
        QVERIFY(!l.dMassima.isValid());
        l = LimitiDataDocumento(c, Sequenza{1, 0, 2025}, 1);
        QVERIFY(!l.dMinima.isValid());
        QVERIFY(!l.dMassima.isValid());
    }

    // What a new document starts from, whatever the previous one left.
    void nuovoDocumento_data()
    {
        QTest::addColumn<int>("segno");
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<Currency>("ritenuta");
        QTest::addColumn<Currency>("altraRitenuta");
        QTest::addColumn<bool>("nascondiTotali");
        QTest::newRow("prima numerazione") << 1 << 0 << euro(2000) << euro(400) << false;
        QTest::newRow("seconda numerazione") << 1 << 1 << euro(2000) << euro(400) << false;
        QTest::newRow("nota di credito") << -1 << 0 << euro(2000) << euro(400) << false;
        // In the rows for series 6, 15 and 17 both withholding rates must come out as zero
        // although the company has them set, and the totals are hidden.
        QTest::newRow("TD16") << 1 << 6 << Currency() << Currency() << true;
        QTest::newRow("TD20 seconda numerazione") << 1 << 15 << Currency() << Currency() << true;
        QTest::newRow("TD28 seconda numerazione") << 1 << 17 << Currency() << Currency() << true;
    }
    void nuovoDocumento()
    {
        QFETCH(int, segno);
        QFETCH(int, sezionale);
        QFETCH(Currency, ritenuta);
        QFETCH(Currency, altraRitenuta);
        QFETCH(bool, nascondiTotali);
        NumerazioneDiProva ditta;
        ditta.aliquoteAzienda(euro(2000), euro(400));
        ditta.documento(3, QDate(2024, 2, 1), qint16(segno), quint8(sezionale));
        StatoFattura stato = ditta.stato(qint16(segno), quint8(sezionale));
        // What the document shown before left.
        stato.lInserimento = false;
        stato.lRigheModificate = stato.lPresenzaIncassi = stato.lPresenzaFE = stato.lClientePA = true;
        // Differs from the company's 20.00 and 4.00, so a rate left over from the previous
        // document would be noticed.
        stato.nAlqRitenuta = stato.nAlqAltraRitenuta = euro(1000);
        stato.cSiglaIvaEsenzione = QStringLiteral("E08");
        stato.cFileFatturaCollegata = QStringLiteral("IT01.xml");
        stato.nClienteProForma = 12;
        stato.nIDProForma = 4;
        mDittaInLinea::ValoreSessione(QStringLiteral("HtmlNote"), QStringLiteral("<b>nota</b>"));
        // A key of another series pressed meanwhile: the window keeps its own series.
        mDittaInLinea::ValoreSessione(QStringLiteral("SegnoMovimento"), qint16(-segno));
        // Picks a series other than the window's own: 1 becomes 0, anything else becomes 1. If
        // NuovoDocumento read the session instead of stato, the number and series checks below
        // would fail.
        mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), quint8(sezionale == 1 ? 0 : 1));
        DocumentoFattura doc;
        // The document is dirtied too, at top level, in the nested electronic invoice data and in
        // the rows, to prove that the reset reaches all three.
        doc.nCodRubrica = 7;
        doc.datiFE.nEsigibilitaIva = 2;
        doc.righe.resize(2);

        const NuovaScheda scheda = NuovoDocumento(doc, stato, ditta.connessione());

        QCOMPARE(doc.nNumeroDocumento, 4);
        QCOMPARE(doc.dDataDocumento, QDate(2024, 3, 15));
        // QCOMPARE wants both sides of the same type, hence the casts.
        QCOMPARE(doc.nSegnoMovimento, qint16(segno));
        QCOMPARE(doc.nSezionale, quint8(sezionale));
        QCOMPARE(doc.nCodRubrica, 0);
        QCOMPARE(doc.datiFE.nEsigibilitaIva, quint8(0));
        QVERIFY(doc.righe.empty());
        QCOMPARE(stato.nAlqRitenuta, ritenuta);
        QCOMPARE(stato.nAlqAltraRitenuta, altraRitenuta);
        QVERIFY(stato.lInserimento);
        QVERIFY(stato.lNuovoDocumento);
        QVERIFY(!stato.lRigheModificate && !stato.lPresenzaIncassi && !stato.lPresenzaFE && !stato.lClientePA);
        QVERIFY(stato.cSiglaIvaEsenzione.isEmpty());
        QVERIFY(stato.cFileFatturaCollegata.isEmpty());
        // The two "no pro-forma" values differ: -1 for the customer, 0 for the id.
        QCOMPARE(stato.nClienteProForma, -1);
        QCOMPARE(stato.nIDProForma, 0);
        // An empty and a null QString compare equal, so this passes whether the note was cleared
        // or removed.
        QCOMPARE(Sessione("HtmlNote").toString(), QString());
        QVERIFY(scheda.lClienteAbilitato);
        QVERIFY(!scheda.lRagioneSocialeVisibile);
        QCOMPARE(scheda.lNascondiTotali, nascondiTotali);
        QVERIFY(!scheda.lMostraAvvisoImportazione);
        QVERIFY(!scheda.esitoCliente.lClienteControllato);
        QCOMPARE(ditta.messaggi.conteggio(), 0);
    }

    // A numbering that cannot be read leaves the number empty, and says so.
    void numerazioneIlleggibile()
    {
        NumerazioneDiProva ditta;
        // With the table renamed, queries on FattureEmesse fail, which is how the unreadable
        // numbering is provoked.
        ditta.connessione().Esegui(QStringLiteral("ALTER TABLE FattureEmesse RENAME TO FattureEmesseVecchie"));
        StatoFattura stato = ditta.stato();
        DocumentoFattura doc;
        const NuovaScheda scheda = NuovoDocumento(doc, stato, ditta.connessione());
        QCOMPARE(doc.nNumeroDocumento, 0);
        // The failure touches only the number: today's date is still filled in, and the error is
        // both returned in the card and shown once as a message.
        QCOMPARE(doc.dDataDocumento, QDate(2024, 3, 15));
        QVERIFY(!scheda.cErroreNumerazione.isEmpty());
        QCOMPARE(ditta.messaggi.conteggio(), 1);
        QCOMPARE(ditta.messaggi.ultima().stile, 16);
    }

    // A pro-forma handed over: its customer (box disabled), cash discount,
    // customer name and free rows; the next new document is an ordinary one.
    void proForma()
    {
        NumerazioneDiProva ditta;
        NumerazioneDiProva::Cliente c;
        c.codice = 345;
        c.ragioneSociale = QStringLiteral("Rossi & Figli S.r.l.");
        ditta.cliente(c);
        const qint32 idProForma = ditta.proForma(345, euro(1250));
        const qint32 altraProForma = ditta.proForma(345, Currency());
        const qint32 libera1 = ditta.addebito(345, 0, idProForma);
        ditta.addebito(345, 9, idProForma); // already invoiced
        ditta.addebito(345, 0, 0);          // free, of no pro-forma
        ditta.addebito(345, 0, altraProForma);
        const qint32 libera2 = ditta.addebito(345, 0, idProForma);
        ditta.addebito(346, 0, idProForma); // another customer's
        // This is the hand-over: the id left in the session is what makes the next NuovoDocumento
        // start from the pro-forma.
        mDittaInLinea::ValoreSessione(QStringLiteral("IDProForma"), idProForma);

        StatoFattura stato = ditta.stato();
        DocumentoFattura doc;
        NuovaScheda scheda = NuovoDocumento(doc, stato, ditta.connessione());
        QCOMPARE(doc.nCodRubrica, 345);
        QCOMPARE(doc.nImportoScontoCassa, euro(1250));
        QCOMPARE(scheda.cRagioneSociale, QStringLiteral("Rossi & Figli S.r.l."));
        QVERIFY(scheda.lRagioneSocialeVisibile);
        QVERIFY(!scheda.lClienteAbilitato);
        QCOMPARE(stato.nClienteProForma, 345);
        QCOMPARE(stato.nIDProForma, idProForma);
        // The session key is consumed while stato keeps the id, so the window still knows its
        // pro-forma but the next new document does not inherit it.
        QCOMPARE(Sessione("IDProForma").toInt(), 0);
        QVERIFY(scheda.esitoCliente.lClienteControllato);
        QCOMPARE(scheda.esitoCliente.addebiti, ControlliFattura::AddebitiDaCaricare::ProForma);
        // Of the six charges only the two that are free, of this customer and of this pro-forma
        // remain, in insertion order. The extra parentheses keep the comma inside the braces from
        // splitting the macro arguments.
        QCOMPARE(scheda.esitoCliente.idAddebiti, (std::vector<qint32>{libera1, libera2}));
        QCOMPARE(ditta.messaggi.conteggio(), 0); // loaded without a question

        // Second call with the same objects and the key now 0: customer, discount and pro-forma
        // references must all be cleared again.
        scheda = NuovoDocumento(doc, stato, ditta.connessione());
        QCOMPARE(doc.nCodRubrica, 0);
        QCOMPARE(doc.nImportoScontoCassa, Currency());
        QVERIFY(scheda.lClienteAbilitato);
        QVERIFY(!scheda.lRagioneSocialeVisibile);
        QCOMPARE(stato.nClienteProForma, -1);
        QCOMPARE(stato.nIDProForma, 0);
        QVERIFY(!scheda.esitoCliente.lClienteControllato);
        QCOMPARE(ditta.messaggi.conteggio(), 0);
    }

    // A pro-forma deleted meanwhile: nothing taken, the hand-over still consumed.
    void proFormaScomparsa()
    {
        NumerazioneDiProva ditta;
        // No pro-forma was inserted, so id 99 finds nothing.
        mDittaInLinea::ValoreSessione(QStringLiteral("IDProForma"), 99);
        StatoFattura stato = ditta.stato();
        DocumentoFattura doc;
        const NuovaScheda scheda = NuovoDocumento(doc, stato, ditta.connessione());
        QCOMPARE(doc.nCodRubrica, 0);
        QVERIFY(!scheda.lRagioneSocialeVisibile);
        // The customer box follows the handed-over id, not the outcome of the lookup: it stays
        // disabled, and stato keeps 99 even though no customer was found.
        QVERIFY(!scheda.lClienteAbilitato);
        QCOMPARE(stato.nClienteProForma, -1);
        QCOMPARE(stato.nIDProForma, 99);
        QCOMPARE(Sessione("IDProForma").toInt(), 0);
        QCOMPARE(scheda.esitoCliente.addebiti, ControlliFattura::AddebitiDaCaricare::Nessuno);
        QCOMPARE(ditta.messaggi.conteggio(), 0);
    }
};

PROVA_GUILESS_MAIN(tst_numerazione)
} // namespace tst_numerazione

#include "tst_numerazione.moc"
