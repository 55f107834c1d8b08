/*
 * Runs the invoice card's checks against a small test company and compares the outcome with the
 * expected one: refusal, message text and style, box to focus, and changes to the document and its
 * state. A test stores the numbers, customers or VAT codes it needs in a NumerazioneDiProva,
 * builds a state and a document, queues answers in ditta.messaggi and calls Controlla. Controlla
 * runs SchedaValidate for one box or for the whole card and sends its questions and refusals
 * through tqSistema::Messaggio, where ditta.messaggi records them. Order matters: company data
 * goes in before the state is built, and answers are queued before the check that asks. Each test
 * creates its own company, so no numbers or messages pass from one to the next.
 */
#include "common/Connessione.h"
#include "invoicing/ControlliFattura.h"
#include "invoicing/NumerazioneFattura.h"
#include "support/NumerazioneDiProva.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_controlli {

using namespace ControlliFattura;

namespace {

// Takes hundredths, while the raw value of Currency counts ten-thousandths, hence the factor of
// 100: euro(7748) passes 774800 and reads 77,48. Percentages use the same helper, so euro(2000) is
// also the rate 20.
Currency euro(qint64 centesimi)
{
    return Currency::daGrezzo(centesimi * 100);
}

// Title shared by the two questions about the number, the one on a taken number and the one on a
// gap.
const QString Titolo = QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione");
// Refusal of a card without lines, expected both for a new document and for a stored one.
const QString Vuoto = QStringLiteral("Il documento non può essere memorizzato!");

// A new document of one line, numbered and dated.
DocumentoFattura Nuovo(qint32 numero, const QDate &data, qint32 cliente = 1)
{
    DocumentoFattura doc;
    doc.nNumeroDocumento = numero;
    doc.dDataDocumento = data;
    doc.nCodRubrica = cliente;
    // One line is the least a save accepts; senzaRighe clears it to get the refusal. Tests that
    // expect a save to pass rely on this line being here.
    doc.righe.resize(1);
    doc.righe[0].cDescrizione = QStringLiteral("Consulenza");
    doc.righe[0].nImporto = euro(10000);
    return doc;
}

// Gives the state as it stands right after a new document is opened. Segno 1 is used for invoices
// and -1 for credit notes, and sezionale selects the series. The company's withholding rate is
// already in the result, as clienteDisabilitato shows, so a test must set that rate before calling
// this.
StatoFattura StatoNuovo(NumerazioneDiProva &ditta, qint16 segno = 1, quint8 sezionale = 0)
{
    StatoFattura stato = ditta.stato(segno, sezionale);
    // NuovoDocumento needs a document to prepare, but only its effect on the state is wanted here;
    // the tests build their own document with Nuovo.
    DocumentoFattura vuoto;
    NumerazioneFattura::NuovoDocumento(vuoto, stato, ditta.connessione());
    return stato;
}

// Fills only the code and the taxable amount, the two values that the stamp duty and nature checks
// are tested on. The rate and the nature belong to the code stored with ditta.siglaIva.
RigaIvaFattura RigaIva(const QString &codice, Currency imponibile)
{
    RigaIvaFattura r;
    r.cSiglaIva = codice;
    r.nImponibile = imponibile;
    return r;
}

// The checks as the window runs them: each question asked through the
// message box, again from the card as it was, and a refusal told there.
EsitoControllo Controlla(quint8 nControllo, DocumentoFattura &doc, const ControlliScheda &controlli,
                         StatoFattura &stato, tqGestioneTabelle::Connessione &connessione,
                         const std::function<void(DocumentoFattura &)> &ricalcola = {})
{
    // Declared outside the lambda because they must outlive it: after the last run they hold the
    // document and the state which that run produced.
    DocumentoFattura d;
    StatoFattura s;
    const EsitoControllo e = Chiedendo(
        [&](const Risposte &risposte) {
            // Every run starts from fresh copies. Without this, a change made by a run that
            // stopped at a question, such as a number moved from 2 to 5, would be the starting
            // point of the next run.
            d = doc;
            s = stato;
            return SchedaValidate(nControllo, d, controlli, s, connessione, ricalcola, risposte);
        },
        [](const DomandaControllo &q) {
            // Only Yes counts as consent; whatever else the box returns is passed on as a no.
            return tqSistema::Messaggio(q.cTesto, q.nStile, q.cTitolo) == tqSistema::vbYes;
        });
    // An empty text means there is nothing more to tell. This is the case after a question
    // answered No: the question itself is then the only message the tests find.
    if (!e.cMessaggio.isEmpty())
        tqSistema::Messaggio(e.cMessaggio, e.nStile, e.cTitolo);
    // Copied back even when the check refuses. The row "occupato, la data non basta" depends on
    // it: the date is refused, yet the document already shows number 5.
    doc = d;
    stato = s;
    return e;
}

// Builds one entry of the document's references. The type is an int so that the test tables can
// list plain numbers; it is narrowed to quint8 here. A reference without a CIG gets an empty
// string.
RiferimentoSupplementare Riferimento(int tipo, const QString &numero, const QString &cig = QString())
{
    RiferimentoSupplementare r;
    r.nTipo = quint8(tipo);
    r.cNumeroDocumento = numero;
    r.cCodiceCIG = cig;
    return r;
}

} // namespace

// Qt Test calls each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name. A new table therefore needs both slots, with matching column
// names and types in addColumn and QFETCH. Q_OBJECT in a source file also requires the moc include
// at the end.
class tst_controlli : public QObject
{
    Q_OBJECT

private slots:
    // Neighbours of number 3 dated 20/02 (no. 2) and 05/03 (no. 4).
    void numeroEData_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QDate>("data");
        // An empty message stands for an accepted date; the test derives the expected refusal from
        // it, so the two can't disagree.
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<int>("numeroFinale");
        // Equal dates are allowed on both sides: number 3 may carry the date of number 2 or that
        // of number 4. One day beyond either limit is refused with the limit in the message.
        QTest::newRow("come il precedente") << 3 << QDate(2024, 2, 20) << QString() << 3;
        QTest::newRow("un giorno prima") << 3 << QDate(2024, 2, 19) << "Valore minimo consentito: 20/02/2024" << 3;
        QTest::newRow("come il successivo") << 3 << QDate(2024, 3, 5) << QString() << 3;
        QTest::newRow("dopo il successivo") << 3 << QDate(2024, 3, 6) << "Valore massimo consentito: 05/03/2024" << 3;
        // No document is stored in 2025, so there is no earlier or later date to respect, and
        // number 1 is free although 2024 has its own number 1.
        QTest::newRow("senza vicini") << 1 << QDate(2025, 1, 2) << QString() << 1;
        // Number 2 is taken in 2024, so the document goes after the highest number, 4, and becomes
        // 5. Its date, 10/03, isn't before the 05/03 of number 4 and is accepted.
        QTest::newRow("numero occupato: in fondo") << 2 << QDate(2024, 3, 10) << QString() << 5;
        // The date is judged against the number the document ends up with. 01/03 would fit between
        // numbers 2 and 4, but the document has moved to 5, whose predecessor is dated 05/03.
        QTest::newRow("occupato, la data non basta")
            << 2 << QDate(2024, 3, 1) << "Valore minimo consentito: 05/03/2024" << 5;
        // The year comes from the document's date, not from the year of the stored documents:
        // number 2 is taken in 2024 but free in 2023, so it stays.
        QTest::newRow("libero nell'anno della data") << 2 << QDate(2023, 6, 1) << QString() << 2;
    }
    void numeroEData()
    {
        QFETCH(int, numero);
        QFETCH(QDate, data);
        QFETCH(QString, messaggio);
        QFETCH(int, numeroFinale);
        NumerazioneDiProva ditta;
        ditta.documento(1, QDate(2024, 2, 10));
        ditta.documento(2, QDate(2024, 2, 20));
        // Number 3 is left free on purpose, as the place where the first four rows try their
        // dates.
        ditta.documento(4, QDate(2024, 3, 5));
        ditta.documento(4, QDate(2024, 1, 5), -1); // credit notes count apart
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(numero, data);

        // Confirms the date box alone, so the checks that belong to saving the whole card don't
        // take part.
        const EsitoControllo e = Controlla(CampoData, doc, ControlliScheda(), stato, ditta.connessione());

        QCOMPARE(e.lAnnulla, !messaggio.isEmpty());
        QCOMPARE(doc.nNumeroDocumento, numeroFinale);
        // The flag must be raised exactly when the number differs from the one typed, also when
        // the date is then refused.
        QCOMPARE(e.lNumeroCambiato, numeroFinale != numero);
        if (messaggio.isEmpty()) {
            QCOMPARE(ditta.messaggi.conteggio(), 0); // the number moves without a word
        } else {
            QCOMPARE(ditta.messaggi.testi(), QStringList{messaggio});
            QCOMPARE(ditta.messaggi.ultima().stile, 16);
            QCOMPARE(ditta.messaggi.ultima().titolo, QStringLiteral("Data Fattura"));
            QCOMPARE(e.cFuoco, QStringLiteral("txtData"));
        }
    }

    // The number box confirmed on a taken number asks; after Yes the save
    // moves it to the end of the sequence without a word.
    void numeroGiaUsato_data()
    {
        QTest::addColumn<quint8>("risposta");
        QTest::newRow("no") << quint8(tqSistema::vbNo);
        QTest::newRow("si") << quint8(tqSistema::vbYes);
    }
    void numeroGiaUsato()
    {
        QFETCH(quint8, risposta);
        NumerazioneDiProva ditta;
        // Fills 1 to 4 without gaps, so that the number given by the save, 5, follows directly and
        // doesn't raise the gap question.
        for (int n = 1; n <= 4; ++n)
            ditta.documento(n, QDate(2024, 1, n));
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(2, QDate(2024, 3, 15));
        ditta.messaggi.rispondi({risposta});

        EsitoControllo e = Controlla(CampoNumero, doc, ControlliScheda(), stato, ditta.connessione());
        QCOMPARE(ditta.messaggi.testi(),
                 QStringList{"Il documento n. 2 dell'anno 2024 è già stato elaborato!\r\nVuoi continuare?"});
        QCOMPARE(ditta.messaggi.ultima().stile, 36);
        QCOMPARE(ditta.messaggi.ultima().titolo, Titolo);
        // No refuses and sends the focus back to the number box; Yes accepts and leaves the focus
        // alone.
        QCOMPARE(e.lAnnulla, risposta == tqSistema::vbNo);
        QCOMPARE(e.cFuoco, e.lAnnulla ? QStringLiteral("txtNumero") : QString());
        // Yes on the number box doesn't renumber yet: the document still says 2, and only the save
        // below moves it.
        QCOMPARE(doc.nNumeroDocumento, 2);
        if (e.lAnnulla)
            return;

        // Clears what the number box recorded, so that the count of zero below speaks for the save
        // alone.
        ditta.messaggi.azzera();
        e = Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione());
        QVERIFY(!e.lAnnulla);
        QVERIFY(e.lNumeroCambiato);
        QCOMPARE(doc.nNumeroDocumento, 5);
        QCOMPARE(ditta.messaggi.conteggio(), 0);
    }

    // A card without lines is refused before any question is asked.
    void senzaRighe()
    {
        NumerazioneDiProva ditta;
        ditta.siglaIva(QStringLiteral("E15"), Currency(), 1, false, QStringLiteral("N1"));
        ditta.documento(3, QDate(2024, 1, 10));
        // The rest of the card is set up to provoke questions: series 6 without a linked invoice,
        // a public administration without order data, a number out of sequence and 200.00 of
        // exempt amounts. Since the only message is the refusal, the check on the lines has to
        // come before all of them.
        StatoFattura stato = StatoNuovo(ditta, 1, 6);
        stato.lClientePA = true;
        DocumentoFattura doc = Nuovo(9, QDate(2024, 3, 15)); // a gap before it
        doc.righe.clear();
        doc.righeIva = {RigaIva(QStringLiteral("E15"), euro(20000))}; // stamp duty due

        const EsitoControllo e = Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione());
        QVERIFY(e.lAnnulla);
        QCOMPARE(ditta.messaggi.testi(), QStringList{Vuoto});
        QCOMPARE(ditta.messaggi.ultima().stile, 48);
        QCOMPARE(e.cFuoco, QStringLiteral("grdInput0"));
    }

    // The gap question: No is the default and refuses.
    void buco_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("risposta"); // 0: the default button (Enter)
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("annulla");
        // An empty sequence has to start at 1, so 1 leaves no gap, just as 4 leaves none after 3.
        // Number 5 after 3 skips 4 and brings the question.
        QTest::newRow("1 in una sequenza vuota") << 1 << 0 << false << false;
        QTest::newRow("4 dopo 3") << 4 << 0 << false << false;
        QTest::newRow("5 dopo 3, Invio") << 5 << 0 << true << true;
        QTest::newRow("5 dopo 3, Sì") << 5 << int(tqSistema::vbYes) << true << false;
    }
    void buco()
    {
        QFETCH(int, numero);
        QFETCH(int, risposta);
        QFETCH(bool, domanda);
        QFETCH(bool, annulla);
        NumerazioneDiProva ditta;
        // For number 1 no invoice is stored, which makes the sequence empty; the other rows find 1
        // to 3.
        if (numero > 1)
            for (int n = 1; n <= 3; ++n)
                ditta.documento(n, QDate(2024, 1, n));
        // Were this note counted with the invoices, number 4 would be taken, and number 5 would
        // follow it without a question.
        ditta.documento(4, QDate(2024, 1, 20), -1); // a credit note 4 fills no gap of the invoices
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(numero, QDate(2024, 3, 15));
        // With 0 nothing is queued, and the recorded box answers with its default button, as if
        // Enter had been pressed.
        if (risposta)
            ditta.messaggi.rispondi({quint8(risposta)});

        const EsitoControllo e = Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione());
        QCOMPARE(e.lAnnulla, annulla);
        if (!domanda) {
            QCOMPARE(ditta.messaggi.conteggio(), 0);
            return;
        }
        QCOMPARE(ditta.messaggi.testi(),
                 QStringList{"Il numero di fattura non sembra in sequenza corretta.\r\nConfermi il numero 5?"});
        QCOMPARE(ditta.messaggi.ultima().stile, 292);
        QCOMPARE(ditta.messaggi.ultima().titolo, Titolo);
        if (annulla)
            QCOMPARE(e.cFuoco, QStringLiteral("txtNumero"));
    }

    // A stored document: the consent box, and which checks still run.
    void documentoMemorizzato_data()
    {
        QTest::addColumn<bool>("visibile");
        QTest::addColumn<bool>("spuntata");
        QTest::addColumn<bool>("annulla");
        QTest::newRow("casella non barrata") << true << false << true;
        QTest::newRow("casella barrata") << true << true << false;
        // With the consent box hidden, the missing tick must not refuse the save: the box counts
        // only while it is visible.
        QTest::newRow("con incassi: casella nascosta") << false << false << false;
    }
    void documentoMemorizzato()
    {
        QFETCH(bool, visibile);
        QFETCH(bool, spuntata);
        QFETCH(bool, annulla);
        NumerazioneDiProva ditta;
        ditta.documento(1, QDate(2024, 1, 10));
        // Numbers 2 to 4 are missing, yet the gap question must not appear for a stored document:
        // the row "casella barrata" expects one message only, the one about the order data.
        ditta.documento(5, QDate(2024, 1, 20));
        StatoFattura stato = ditta.stato();
        // Marks the document as already stored. Its number 5 is in the archive because it is this
        // very document, so it must be neither reported as taken nor moved to 6.
        stato.lInserimento = false;
        stato.lClientePA = true;
        DocumentoFattura doc = Nuovo(5, QDate(2024, 1, 20));
        ControlliScheda controlli;
        controlli.lNumeroAbilitato = controlli.lClienteAbilitato = false;
        controlli.lModificaVisibile = visibile;
        controlli.lModificaSpuntata = spuntata;
        // The supplementary data follow the consent box in these rows. With both disabled, the
        // question for a public administration isn't asked although lClientePA is set.
        controlli.lDatiSupplementari1 = controlli.lDatiSupplementari2 = visibile;
        int ricalcoli = 0;
        const auto ricalcola = [&ricalcoli](DocumentoFattura &) { ++ricalcoli; };
        // Needed by the row "casella barrata" only: it accepts the order data question, whose
        // default is to refuse.
        ditta.messaggi.rispondi({tqSistema::vbYes});

        const EsitoControllo e = Controlla(SchedaIntera, doc, controlli, stato, ditta.connessione(), ricalcola);
        QCOMPARE(e.lAnnulla, annulla);
        QCOMPARE(ricalcoli, 0); // the totals of a stored document are those loaded
        QCOMPARE(doc.nNumeroDocumento, 5);
        if (annulla) {
            QCOMPARE(ditta.messaggi.testi(),
                     QStringList{"Per confermare la modifica del documento è necessario barrare la cassella "
                                 "'Abilita la Modifica del Documento'"});
            QCOMPARE(ditta.messaggi.ultima().stile, 16);
            QCOMPARE(e.cFuoco, QStringLiteral("chkModifica"));
        } else if (visibile) {
            // Changeable: the order/contract question of a public administration.
            QCOMPARE(ditta.messaggi.conteggio(), 1);
        } else {
            // With collections: neither number, gap nor references; lines still checked.
            QCOMPARE(ditta.messaggi.conteggio(), 0);
            // Shows that the previous silence wasn't due to skipping everything: without lines the
            // same card is refused even when it has collections.
            doc.righe.clear();
            QVERIFY(Controlla(SchedaIntera, doc, controlli, stato, ditta.connessione()).lAnnulla);
            QCOMPARE(ditta.messaggi.testi(), QStringList{Vuoto});
        }
    }

    // The document's withholding rate from the company's and the customer's.
    void ritenuta_data()
    {
        QTest::addColumn<Currency>("azienda");
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<QVariant>("privato");
        QTest::addColumn<QVariant>("propria");
        QTest::addColumn<Currency>("attesa");
        const QVariant nulla;
        const QVariant quattro = euro(400).comeVariant();
        // The expected rates follow two steps. The company's rate applies unless the customer is
        // marked as private or the series is 6; if that leaves zero, the customer's own rate is
        // used, or zero if there is none. With 20 for the company and 4 for the customer, a
        // private customer gets 4 and a non-private one 20.
        QTest::newRow("20, privato") << euro(2000) << 0 << QVariant(true) << nulla << Currency();
        QTest::newRow("20, privato con 4") << euro(2000) << 0 << QVariant(true) << quattro << euro(400);
        QTest::newRow("20, non privato con 4") << euro(2000) << 0 << QVariant(false) << quattro << euro(2000);
        // A null value isn't the same as true: a customer whose private mark was never set is
        // treated like a company and keeps the rate of 20.
        QTest::newRow("20, privato non indicato") << euro(2000) << 0 << nulla << nulla << euro(2000);
        QTest::newRow("0, con 4") << Currency() << 0 << QVariant(false) << quattro << euro(400);
        QTest::newRow("0, senza") << Currency() << 0 << QVariant(false) << nulla << Currency();
        QTest::newRow("TD16: l'azienda non conta") << euro(2000) << 6 << QVariant(false) << nulla << Currency();
        QTest::newRow("TD16 con 4") << euro(2000) << 6 << QVariant(false) << quattro << euro(400);
    }
    void ritenuta()
    {
        QFETCH(Currency, azienda);
        QFETCH(int, sezionale);
        QFETCH(QVariant, privato);
        QFETCH(QVariant, propria);
        QFETCH(Currency, attesa);
        NumerazioneDiProva ditta;
        ditta.aliquoteAzienda(azienda);
        NumerazioneDiProva::Cliente c;
        c.codice = 10;
        c.privato = privato;
        c.aliquota = propria;
        ditta.cliente(c);
        StatoFattura stato = StatoNuovo(ditta, 1, quint8(sezionale));
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15), 10);

        const EsitoControllo e = Controlla(CampoCliente, doc, ControlliScheda(), stato, ditta.connessione());
        QVERIFY(!e.lAnnulla);
        QVERIFY(e.lClienteControllato);
        QCOMPARE(stato.nAlqRitenuta, attesa);
        // The totals are hidden exactly when the resulting rate is zero, whichever way it became
        // zero.
        QCOMPARE(e.lNascondiTotali, attesa.isZero());
        QVERIFY(!e.lMostraAvvisoImportazione);
        // The direct function must agree with the check of the card on every row, since the rate
        // can be asked for without a card.
        QCOMPARE(AliquotaRitenutaCliente(ditta.connessione(), 10, quint8(sezionale)), attesa);
    }

    // A second customer chosen on the same card starts again from the
    // company's rate: it never inherits the rate the first one brought.
    void secondoCliente_data()
    {
        QTest::addColumn<Currency>("azienda");
        QTest::addColumn<Currency>("primo");
        QTest::addColumn<Currency>("secondo");
        // If the second customer started from the 4 left in the state, the result would stay 4 in
        // both rows; it must return to 20 and to 0.
        QTest::newRow("azienda 20: dopo un privato con 4") << euro(2000) << euro(400) << euro(2000);
        QTest::newRow("azienda 0: dopo un cliente con 4") << Currency() << euro(400) << Currency();
    }
    void secondoCliente()
    {
        QFETCH(Currency, azienda);
        QFETCH(Currency, primo);
        QFETCH(Currency, secondo);
        NumerazioneDiProva ditta;
        ditta.aliquoteAzienda(azienda);
        NumerazioneDiProva::Cliente a;
        a.codice = 10;
        a.privato = true;
        a.aliquota = euro(400).comeVariant();
        ditta.cliente(a);
        NumerazioneDiProva::Cliente b;
        b.codice = 11;
        b.privato = false;
        ditta.cliente(b);
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15), 10);

        Controlla(CampoCliente, doc, ControlliScheda(), stato, ditta.connessione());
        QCOMPARE(stato.nAlqRitenuta, primo);
        // Same document and same state, only the customer changes. Building a new state here would
        // hide a rate carried over from the first customer.
        doc.nCodRubrica = 11;
        Controlla(CampoCliente, doc, ControlliScheda(), stato, ditta.connessione());
        QCOMPARE(stato.nAlqRitenuta, secondo);
    }

    // The exemption holds for the year of the document's date only; a public
    // administration brings split payment and its reference, which stay.
    void esenzioneEPA()
    {
        NumerazioneDiProva ditta;
        NumerazioneDiProva::Cliente pa;
        pa.codice = 20;
        pa.annoEsenzione = QStringLiteral("2024");
        // The spaces around the code and after the description are deliberate: the state must
        // receive both values trimmed.
        pa.siglaEsenzione = QStringLiteral(" E08 ");
        pa.descrizioneEsenzione = QStringLiteral("Lettera d'intento n. 5 ");
        pa.feModalita = 2;
        pa.riferimentoAmministrazione = QStringLiteral("UFF-12");
        ditta.cliente(pa);
        NumerazioneDiProva::Cliente altro;
        altro.codice = 21;
        // The year of the exemption is 2023 and the document is dated 2024, so the code E07 must
        // not reach the state.
        altro.annoEsenzione = QStringLiteral("2023");
        altro.siglaEsenzione = QStringLiteral("E07");
        ditta.cliente(altro);
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15), 20);

        Controlla(CampoCliente, doc, ControlliScheda(), stato, ditta.connessione());
        QCOMPARE(stato.cSiglaIvaEsenzione, QStringLiteral("E08"));
        QCOMPARE(stato.cDescrizioneEsenzione, QStringLiteral("Lettera d'intento n. 5"));
        QVERIFY(stato.lClientePA);
        QCOMPARE(doc.datiFE.nEsigibilitaIva, quint8(2));
        QCOMPARE(doc.datiFE.cRiferimentoAmministrazione, QStringLiteral("UFF-12"));

        // The second customer has no valid exemption and isn't set up as a public administration.
        // The exemption of the first one is cleared, while the public administration mark, the
        // value 2 and the office reference remain.
        doc.nCodRubrica = 21;
        Controlla(CampoCliente, doc, ControlliScheda(), stato, ditta.connessione());
        QVERIFY(stato.cSiglaIvaEsenzione.isEmpty());
        QVERIFY(stato.cDescrizioneEsenzione.isEmpty());
        QVERIFY(stato.lClientePA);
        QCOMPARE(doc.datiFE.nEsigibilitaIva, quint8(2));
        QCOMPARE(doc.datiFE.cRiferimentoAmministrazione, QStringLiteral("UFF-12"));
        // ... and the save still asks for order or contract data.
        ditta.messaggi.rispondi({tqSistema::vbNo});
        const EsitoControllo e = Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione());
        QVERIFY(e.lAnnulla);
        // The refusal also says which input card to open, where the missing references are
        // entered.
        QCOMPARE(e.nSchedaInput, 3);
        QCOMPARE(ditta.messaggi.ultima().testo,
                 QStringLiteral("Fattura PA\r\nDati Ordine di Acquisto e/o Contratto assenti!\r\nConfermi?"));
    }

    // Pending charges: offered on an invoice, never on a credit note.
    void addebiti_data()
    {
        QTest::addColumn<int>("segno");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("carica");
        QTest::newRow("fattura, sì") << 1 << int(tqSistema::vbYes) << true << true;
        QTest::newRow("fattura, no") << 1 << int(tqSistema::vbNo) << true << false;
        QTest::newRow("nota di credito") << -1 << 0 << false << false;
    }
    void addebiti()
    {
        QFETCH(int, segno);
        QFETCH(int, risposta);
        QFETCH(bool, domanda);
        QFETCH(bool, carica);
        NumerazioneDiProva ditta;
        NumerazioneDiProva::Cliente c;
        c.codice = 30;
        ditta.cliente(c);
        // A charge linked to a pro forma is still waiting for an invoice. Thus a2 is offered
        // together with a1, while the charge that carries 7 is already invoiced and left out.
        const qint32 idProForma = ditta.proForma(30, Currency());
        const qint32 a1 = ditta.addebito(30);
        ditta.addebito(30, 7); // invoiced
        const qint32 a2 = ditta.addebito(30, 0, idProForma);
        StatoFattura stato = StatoNuovo(ditta, qint16(segno));
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15), 30);
        if (risposta)
            ditta.messaggi.rispondi({quint8(risposta)});

        const EsitoControllo e = Controlla(CampoCliente, doc, ControlliScheda(), stato, ditta.connessione());
        QVERIFY(!e.lAnnulla);
        if (domanda) {
            QCOMPARE(ditta.messaggi.testi(),
                     QStringList{"A questo cliente sono stati addebitati importi non ancora fatturati.\r\n"
                                 "Si vogliono inserire tali addebiti in questa fattura?"});
            QCOMPARE(ditta.messaggi.ultima().stile, 36);
        } else {
            QCOMPARE(ditta.messaggi.conteggio(), 0);
        }
        QCOMPARE(e.addebiti, carica ? AddebitiDaCaricare::Cliente : AddebitiDaCaricare::Nessuno);
        // The parentheses around the first vector are required: the preprocessor doesn't treat
        // braces as grouping, so the comma between a1 and a2 would split the arguments of
        // QCOMPARE.
        QCOMPARE(e.idAddebiti, carica ? (std::vector<qint32>{a1, a2}) : std::vector<qint32>{});
    }

    // The customer box disabled (a stored document, or an imported one): no customer step.
    void clienteDisabilitato()
    {
        NumerazioneDiProva ditta;
        ditta.aliquoteAzienda(euro(2000));
        // This customer would change the result if the step ran: being private, it would bring the
        // rate from 20 to 0, and its open charge would raise a question. The rate of 20 and the
        // absence of messages show that neither happened.
        NumerazioneDiProva::Cliente c;
        c.codice = 30;
        c.privato = true;
        ditta.cliente(c);
        ditta.addebito(30);
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15), 30);
        ControlliScheda controlli;
        controlli.lClienteAbilitato = false;
        const EsitoControllo e = Controlla(CampoCliente, doc, controlli, stato, ditta.connessione());
        QVERIFY(!e.lClienteControllato);
        QCOMPARE(stato.nAlqRitenuta, euro(2000));
        QCOMPARE(ditta.messaggi.conteggio(), 0);
    }

    // Order or contract data of an invoice to a public administration.
    void riferimentiPA_data()
    {
        // The three lists run in parallel: position i of each describes one reference, so they
        // must have the same length in every row.
        QTest::addColumn<QList<int>>("tipi");
        QTest::addColumn<QStringList>("numeri");
        QTest::addColumn<QStringList>("cig");
        QTest::addColumn<bool>("domanda");
        // The question is avoided by a single reference of type 0 or 1 that has both a number and
        // a CIG. Type 2 doesn't count even when complete, and in the last row the incomplete type
        // 3 does no harm because the contract after it is enough.
        QTest::newRow("nessun riferimento") << QList<int>() << QStringList() << QStringList() << true;
        QTest::newRow("ordine senza CIG") << QList<int>{0} << QStringList{"45"} << QStringList{""} << true;
        QTest::newRow("ordine senza numero") << QList<int>{0} << QStringList{""} << QStringList{"Z1A2B3C4D5"} << true;
        QTest::newRow("ordine completo") << QList<int>{0} << QStringList{"45"} << QStringList{"Z1A2B3C4D5"} << false;
        QTest::newRow("contratto completo")
            << QList<int>{1} << QStringList{"C-9"} << QStringList{"Z1A2B3C4D5"} << false;
        QTest::newRow("convenzione completa")
            << QList<int>{2} << QStringList{"C-9"} << QStringList{"Z1A2B3C4D5"} << true;
        QTest::newRow("il secondo basta")
            << QList<int>{3, 1} << QStringList{"R1", "C-9"} << QStringList{"", "Z1A2B3C4D5"} << false;
    }
    void riferimentiPA()
    {
        QFETCH(QList<int>, tipi);
        QFETCH(QStringList, numeri);
        QFETCH(QStringList, cig);
        QFETCH(bool, domanda);
        NumerazioneDiProva ditta;
        StatoFattura stato = StatoNuovo(ditta);
        stato.lClientePA = true;
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15));
        for (qsizetype i = 0; i < tipi.size(); ++i)
            doc.riferimenti.push_back(Riferimento(tipi.at(i), numeri.at(i), cig.at(i)));

        // No answer is queued, so a question gets its default, which refuses; this is why lAnnulla
        // can be compared directly with domanda.
        const EsitoControllo e = Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione());
        QCOMPARE(e.lAnnulla, domanda);
        QCOMPARE(ditta.messaggi.conteggio(), domanda ? 1 : 0);
        if (domanda) {
            QCOMPARE(ditta.messaggi.ultima().stile, 292);
            QCOMPARE(e.nSchedaInput, 3);
            // Yes goes on.
            ditta.messaggi.rispondi({tqSistema::vbYes});
            QVERIFY(!Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione()).lAnnulla);
        }
        // With the references card disabled nothing is asked.
        ditta.messaggi.azzera();
        // Without the references card the user could not enter the data, so the question is
        // dropped even for the rows that asked it before.
        ControlliScheda controlli;
        controlli.lDatiSupplementari2 = false;
        QVERIFY(!Controlla(SchedaIntera, doc, controlli, stato, ditta.connessione()).lAnnulla);
        QCOMPARE(ditta.messaggi.conteggio(), 0);
    }

    // The received invoice an integration document integrates.
    void fatturaCollegata_data()
    {
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<bool>("collegata");
        QTest::addColumn<bool>("domanda");
        // The two loops list the series that ask and those that don't. Numbers 10 and 15 sit among
        // the asking ones but don't ask, so the rule can't be written as one range.
        for (int s : {6, 7, 8, 9, 11, 12, 13, 14, 16, 17})
            QTest::addRow("serie %d senza", s) << s << false << true;
        QTest::newRow("serie 6 con la fattura") << 6 << true << false;
        for (int s : {0, 1, 10, 15})
            QTest::addRow("serie %d", s) << s << false << false;
    }
    void fatturaCollegata()
    {
        QFETCH(int, sezionale);
        QFETCH(bool, collegata);
        QFETCH(bool, domanda);
        NumerazioneDiProva ditta;
        StatoFattura stato = StatoNuovo(ditta, 1, quint8(sezionale));
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15));
        // A reference of type 4 without a number is present in every row, and must not pass for a
        // linked invoice. Only the second one, with FT-77, satisfies the check.
        doc.riferimenti.push_back(Riferimento(4, QString()));
        if (collegata)
            doc.riferimenti.push_back(Riferimento(4, QStringLiteral("FT-77")));

        const EsitoControllo e = Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione());
        QCOMPARE(e.lAnnulla, domanda);
        if (domanda) {
            QCOMPARE(ditta.messaggi.testi(),
                     QStringList{"Fattura di Integrazione\r\nDati Fattura Collegata assenti!\r\nConfermi?"});
            QCOMPARE(ditta.messaggi.ultima().stile, 292);
            QCOMPARE(e.nSchedaInput, 3);
        } else {
            QCOMPARE(ditta.messaggi.conteggio(), 0);
        }
    }

    // Stamp duty on exempt amounts over 77.47.
    void bollo_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<Currency>("imponibile");
        QTest::addColumn<Currency>("bollo");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("importo"); // "" no question
        QTest::addColumn<Currency>("bolloFinale");
        const Currency due = euro(200);
        // The limit itself is free of duty: 77.47 brings no question, 77.48 does.
        QTest::newRow("77,47") << "E15" << euro(7747) << Currency() << 0 << QString() << Currency();
        QTest::newRow("77,48, sì") << "E15" << euro(7748) << Currency() << int(tqSistema::vbYes) << "77,48" << due;
        QTest::newRow("77,48, no") << "E15" << euro(7748) << Currency() << int(tqSistema::vbNo) << "77,48"
                                   << Currency();
        // Covers two things at once: the lower-case code must find the stored E15, and the amount
        // in the question uses a dot for thousands and a comma for decimals.
        QTest::newRow("migliaia") << "e15" << euro(123456) << Currency() << int(tqSistema::vbNo) << "1.234,56"
                                  << Currency();
        QTest::newRow("sigla esente da bollo") << "E10" << euro(50000) << Currency() << 0 << QString() << Currency();
        QTest::newRow("sigla senza natura") << "E00" << euro(50000) << Currency() << 0 << QString() << Currency();
        // An amount already entered suppresses the question, and is neither replaced nor marked as
        // inserted by the check.
        QTest::newRow("bollo già indicato") << "E15" << euro(50000) << due << 0 << QString() << due;
    }
    void bollo()
    {
        QFETCH(QString, codice);
        QFETCH(Currency, imponibile);
        QFETCH(Currency, bollo);
        QFETCH(int, risposta);
        QFETCH(QString, importo);
        QFETCH(Currency, bolloFinale);
        NumerazioneDiProva ditta;
        // The codes differ only where the duty is concerned: E10 carries the mark that exempts it,
        // and E00 has 0 in place of a nature number. Their nature texts are valid, so the nature
        // check doesn't refuse the save first.
        ditta.siglaIva(QStringLiteral("E15"), Currency(), 1, false, QStringLiteral("N1"));
        ditta.siglaIva(QStringLiteral("E10"), Currency(), 4, true, QStringLiteral("N4"));
        ditta.siglaIva(QStringLiteral("E00"), Currency(), 0, false, QStringLiteral("N1"));
        ditta.siglaIva(QStringLiteral("22"), euro(2200));
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15));
        // The exempt row stands between an ordinary row of 1000.00, which must not be added to the
        // amount, and a blank row, which must be tolerated. No recalculation is passed to
        // Controlla, so the summary stays as written here.
        doc.righeIva = {RigaIva(QStringLiteral("22"), euro(100000)), RigaIva(codice, imponibile), RigaIva({}, {})};
        doc.datiFE.nBolloImporto = bollo;
        if (risposta)
            ditta.messaggi.rispondi({quint8(risposta)});

        const EsitoControllo e = Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione());
        QVERIFY(!e.lAnnulla); // neither answer refuses
        QCOMPARE(doc.datiFE.nBolloImporto, bolloFinale);
        QCOMPARE(e.lBolloInserito, bolloFinale != bollo);
        // The mark is set together with the amount and only after Yes; with an amount entered
        // beforehand it stays false.
        QCOMPARE(doc.datiFE.lBolloAssolto, e.lBolloInserito);
        if (importo.isEmpty()) {
            QCOMPARE(ditta.messaggi.conteggio(), 0);
        } else {
            QCOMPARE(ditta.messaggi.testi(),
                     QStringList{"Attenzione!\r\nIl documento contiene importi esenti (€ " + importo +
                                 "), ma non è stato inserito l'importo del Bollo virtuale.\r\n"
                                 "Vuoi inserire il bollo adesso?"});
            QCOMPARE(ditta.messaggi.ultima().stile, 292);
        }
    }

    // The exempt amounts of every code with a nature count together.
    void importoEsenteBollo()
    {
        NumerazioneDiProva ditta;
        ditta.siglaIva(QStringLiteral("E15"), Currency(), 1, false, QStringLiteral("N1"));
        ditta.siglaIva(QStringLiteral("E08"), Currency(), 3, false, QStringLiteral("N3.5"));
        ditta.siglaIva(QStringLiteral("E10"), Currency(), 4, true, QStringLiteral("N4"));
        auto &c = ditta.connessione();
        // The limit applies to the sum: 40.00 and 40.00 are each below 77.47, but together they
        // give 80.00, and the whole sum is returned, not the part above the limit.
        QCOMPARE(ImportoEsenteBollo(
                     {RigaIva(QStringLiteral("E15"), euro(4000)), RigaIva(QStringLiteral("E08"), euro(4000))}, c),
                 euro(8000));
        // 40.00 plus 37.47 is exactly 77.47, which isn't over the limit, so the result is zero.
        QCOMPARE(ImportoEsenteBollo(
                     {RigaIva(QStringLiteral("E15"), euro(4000)), RigaIva(QStringLiteral("E08"), euro(3747))}, c),
                 Currency());
        // E10 is exempt from the duty and its 90.00 is left out; the remaining 40.00 is below the
        // limit. Counting both would give 130.00.
        QCOMPARE(ImportoEsenteBollo(
                     {RigaIva(QStringLiteral("E15"), euro(4000)), RigaIva(QStringLiteral("E10"), euro(9000))}, c),
                 Currency());
    }

    // Zero-rate VAT codes must carry a nature valid from 2021.
    void natura_data()
    {
        QTest::addColumn<Currency>("aliquota");
        QTest::addColumn<QVariant>("natura");
        QTest::addColumn<bool>("rifiutata");
        // Null and empty text are separate rows because the stored nature may be either; both are
        // refused at rate 0.
        QTest::newRow("non indicata") << Currency() << QVariant() << true;
        QTest::newRow("vuota") << Currency() << QVariant(QString()) << true;
        QTest::newRow("N2") << Currency() << QVariant("N2") << true;
        QTest::newRow("N3") << Currency() << QVariant("N3") << true;
        QTest::newRow("N6") << Currency() << QVariant("N6") << true;
        // The old codes are matched whole, not as a prefix: N2 is refused, while N2.2 is accepted.
        QTest::newRow("N2.2") << Currency() << QVariant("N2.2") << false;
        QTest::newRow("N6.3") << Currency() << QVariant("N6.3") << false;
        // The nature is required only at rate 0, so a code at 22 passes without one.
        QTest::newRow("aliquota 22 senza natura") << euro(2200) << QVariant() << false;
    }
    void natura()
    {
        QFETCH(Currency, aliquota);
        QFETCH(QVariant, natura);
        QFETCH(bool, rifiutata);
        NumerazioneDiProva ditta;
        // The mark that exempts from stamp duty is set on purpose: the row is worth 100.00, and
        // otherwise the accepted cases could raise the duty question.
        ditta.siglaIva(QStringLiteral("X1"), aliquota, 0, true, natura);
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15));
        // The summary is rebuilt from the lines on a new document's save.
        int ricalcoli = 0;
        const auto ricalcola = [&ricalcoli](DocumentoFattura &d) {
            ++ricalcoli;
            // The document starts with an empty VAT summary, and the row arrives only through this
            // function. A refusal therefore shows that the check reads the summary after the
            // recalculation. The space before X1, like the one after it in the direct call below,
            // must not prevent the code from being found.
            d.righeIva = {RigaIva(QStringLiteral(" X1"), euro(10000))};
        };

        QCOMPARE(NaturaIvaNonValida({RigaIva(QStringLiteral("X1 "), euro(10000))}, ditta.connessione()), rifiutata);
        const EsitoControllo e = Controlla(SchedaIntera, doc, ControlliScheda(), stato, ditta.connessione(), ricalcola);
        // Exactly one recalculation is expected because no question is asked here; Controlla
        // repeats the checks for an answer, and a repeated run could recalculate again.
        QCOMPARE(ricalcoli, 1);
        QCOMPARE(e.lAnnulla, rifiutata);
        if (rifiutata) {
            QCOMPARE(ditta.messaggi.testi(),
                     QStringList{"Dal 1 gennaio 2021 è obbligatorio utilizzare le Sigle Iva con aliquota 0 con "
                                 "Natura aggiornata!\r\nNON sono più validi i Codici Natura 'N2','N3' e 'N6'."});
            QCOMPARE(ditta.messaggi.ultima().stile, 16);
            // The refusal concerns the VAT code itself, not a box of the card, so no focus is
            // given.
            QVERIFY(e.cFuoco.isEmpty());
        } else {
            QCOMPARE(ditta.messaggi.conteggio(), 0);
        }
    }

    // The payment mode confirmed: the company's details fill only the empty boxes.
    void datiPagamento()
    {
        NumerazioneDiProva ditta;
        StatoFattura stato = StatoNuovo(ditta);
        DocumentoFattura doc = Nuovo(1, QDate(2024, 3, 15));
        // Different from the company's IBAN stored below, so that an overwrite would be noticed.
        doc.datiFE.cPagamentoIBAN = QStringLiteral("IT60X0542811101000000123456");
        // Without the company's row nothing changes.
        QVERIFY(!Controlla(CampoPagamentoModalita, doc, ControlliScheda(), stato, ditta.connessione()).lAnnulla);
        QVERIFY(doc.datiFE.cPagamentoIstituto.isEmpty());

        // Stored only after the first check, which needs a company without payment details and
        // must still accept.
        ditta.pagamentoAzienda(QStringLiteral("UP1"), QStringLiteral("Banca di prova"),
                               QStringLiteral("IT02L1234512345123456789012"), QStringLiteral("BPROITMM"));
        // The document from the first check is used again: its boxes are still empty except for
        // the IBAN, so three values are filled in and the fourth is kept.
        QVERIFY(!Controlla(CampoPagamentoModalita, doc, ControlliScheda(), stato, ditta.connessione()).lAnnulla);
        QCOMPARE(doc.datiFE.cPagamentoUfficioPostale, QStringLiteral("UP1"));
        QCOMPARE(doc.datiFE.cPagamentoIstituto, QStringLiteral("Banca di prova"));
        QCOMPARE(doc.datiFE.cPagamentoIBAN, QStringLiteral("IT60X0542811101000000123456"));
        QCOMPARE(doc.datiFE.cPagamentoBIC, QStringLiteral("BPROITMM"));
        QCOMPARE(ditta.messaggi.conteggio(), 0);
    }
};

// Stands inside the namespace because class and namespace share a name: here the bare name means
// the class, while outside it would mean the namespace.
PROVA_GUILESS_MAIN(tst_controlli)
} // namespace tst_controlli

#include "tst_controlli.moc"
