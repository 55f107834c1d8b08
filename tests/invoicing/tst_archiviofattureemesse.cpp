/*
 * Checks how issued invoices are saved and loaded against a SQLite company database, reading the
 * tables back with plain SQL. A typical test takes a sample document and card state from
 * AziendaFatture and passes both to Salva, which writes stored Ids and flags back into them, then
 * compares rows; the loading tests go on to Carica with a second document. Failures are provoked
 * by faults set on single tables and arrive as an Errore, whose text errore() returns. Each run
 * gets its own fixture from init(), while the clock and the company's rates are global and are
 * reset by cleanup().
 */
#include "support/AziendaFatture.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqSistema.h"
#include "database/CodicePagamento.h"
#include "invoicing/ArchivioFattureEmesse.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

#include <map>

namespace tst_archiviofattureemesse {

namespace tg = tqGestioneTabelle;
namespace af = ArchivioFattureEmesse;

namespace {

// Amounts are written in the Italian way: "1.000" means one thousand, and td16() sees it come back
// as "1.000,00". The parsed value is taken at once, so the text has to be a readable amount.
Currency euro(const char *testo)
{
    return Currency::daTesto(QString::fromLatin1(testo)).value();
}

// The text of the Errore a call throws; "" when it throws none.
QString errore(const std::function<void()> &chiamata)
{
    // Just Errore is caught. An exception of another type passes through and is not mistaken for
    // an expected message.
    try {
        chiamata();
    } catch (const Errore &e) {
        return e.Descrizione();
    }
    return QString();
}

void impostaOra(const QDateTime &ora)
{
    // The time is captured by value and stands still until the next call, which is why stored time
    // stamps can be compared to the second.
    Orologio::Imposta([ora] { return ora; });
}

} // namespace

// Saving, loading and the e-invoice data and references of an issued document.
class tst_archiviofattureemesse : public QObject
{
    Q_OBJECT

    std::unique_ptr<AziendaFatture> az;

private slots:
    // QtTest runs this before each test and before each data row, so no row sees what an earlier
    // one stored. Customer 345 is the one the sample document is issued to.
    void init()
    {
        az = std::make_unique<AziendaFatture>();
        az->cliente(345);
        impostaOra(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    }
    // Runs after a failed test too. Clock and company data are global: without the reset, the
    // rates set by aliquote() or nascondiTotali() would still be there for tests that run later in
    // the same program.
    void cleanup()
    {
        az.reset();
        Orologio::Imposta({});
        mDittaInLinea::AggiornaDatiAzienda({}, QString());
    }

    // ---- Save ---------------------------------------------------------------

    void salvaNuovo_data()
    {
        // Each row holds a query and the text it must give after one save of the sample document,
        // so the expected texts all describe the same stored invoice.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("atteso");
        const QString t = QStringLiteral("SELECT %1 FROM FattureEmesse");
        // The code joins the date 20240315, the number 0012 and the customer 0345, and ends with
        // two more digits. A different number or customer therefore gives a different code, which
        // numeroPresoNelFrattempo() relies on.
        QTest::newRow("codice incasso") << t.arg("CodiceIncasso") << "202403150012034547";
        QTest::newRow("numero, data, cliente")
            << t.arg("NumeroDocumento || ' ' || DataDocumento || ' ' || codRubrica") << "12 2024-03-15 345";
        // Amounts are stored as whole ten-thousandths, so 1502500 is 150.25. The last two digits
        // are 0 because this base is rounded to two decimals on its way to the table.
        QTest::newRow("imponibile cassa arrotondato a 2") << t.arg("ImponibileCassa1") << "1502500";
        // The figures fit together: 150.25 taxable + 6.01 contribution + 33.06 VAT + 2.00 other
        // charges - 30.05 withholding - 1.50 cash discount = 159.77, stored as 1597700.
        QTest::newRow("totali") << t.arg("Importo || ' ' || Imponibile || ' ' || Iva || ' ' || TotaleAltriAddebiti || "
                                         "' ' || Cassa1 || ' ' || RitenutaAcconto || ' ' || ImportoScontoCassa")
                                << "1597700 1502500 330600 20000 60100 300500 15000";
        QTest::newRow("segno, serie, partita aperta")
            << t.arg("SegnoMovimento || ' ' || Sezionale || ' ' || PartitaChiusa") << "1 0 0";
        // The subquery sorts the lines before group_concat joins them; the aggregate on its own
        // promises no order. OrdineRighe counts from 1 and follows the position of the lines on
        // the card.
        QTest::newRow("ordine delle righe") << "SELECT group_concat(RigaInFattura || '=' || OrdineRighe, ';') FROM "
                                               "(SELECT * FROM ImportiDaFatturare ORDER BY OrdineRighe)"
                                            << "Consulenza marzo=1;Tenuta contabilità=2;Bolli=3";
        // The brackets make the padding visible: "22" is filled up on the left to five characters,
        // while "E15" is stored as it is. A query that compares codes has to allow for those
        // blanks.
        QTest::newRow("codice IVA allineato a 5")
            << "SELECT group_concat('[' || CodSiglaIva || ']', '') FROM (SELECT * FROM ImportiDaFatturare ORDER BY ID)"
            << "[   22][   22][E15]";
        // DISTINCT folds equal stamps into one, so a second time on one of the three lines would
        // show up here as a longer list. The value is the time set by init().
        QTest::newRow("una DataSistema per salvataggio")
            << "SELECT group_concat(DISTINCT DataSistema) FROM ImportiDaFatturare"
            << "2024-03-15 10:30:00";
        // Quantities use the same scale as amounts: 25000 is 2.5 and 201000 is 20.10, which makes
        // 50.25 for the second line.
        QTest::newRow("quantità e flag")
            << "SELECT Quantita || ' ' || RichiestaQuantita || ' ' || ImportoUnitario || ' ' || FlagElimina FROM "
               "ImportiDaFatturare WHERE OrdineRighe = 2"
            << "25000 1 201000 0";
        // The join has no condition, which works because a single document is stored. The final 1
        // is the result of the comparison and shows that the management row carries the invoice's
        // own Id.
        QTest::newRow("dato gestionale della riga")
            << "SELECT a.TipoDato || ' ' || a.RiferimentoTesto || ' ' || a.RiferimentoNumero || ' ' || "
               "a.RiferimentoData || ' ' || (a.IDFatturaEmessa = f.ID) FROM AltriDatiGestionali a, FattureEmesse f"
            << "PRATICA Pratica 7 70000 2024-02-01 1";
        // The 22 per cent row holds 150.25 and its VAT, 33.055 rounded to 33.06; the E15 row holds
        // 2.00 with neither rate nor tax.
        QTest::newRow("riepilogo IVA")
            << "SELECT group_concat('[' || CodSiglaIva || ']' || Imponibile || '/' || Iva || '/' || AliquotaIva, ';') "
               "FROM (SELECT * FROM FattureEmesseDettaglioIva ORDER BY ID)"
            << "[   22]1502500/330600/220000;[E15]20000/0/0";
        // Joining a NULL with || makes the whole text NULL in SQLite, so this row also proves that
        // the columns named are filled, the file name with an empty text rather than with NULL.
        QTest::newRow("dati FE: nuova riga, pagamento TP02")
            << "SELECT '[' || NomeFile || '] ' || CausaleDocumento || ' ' || PagamentoCondizioni || ' ' || "
               "PagamentoModalita || ' ' || PagamentoDataScadenza || ' ' || SAL FROM FattureElettroniche"
            << "[] Servizi di marzo TP02 MP05 2024-04-15 2";
        // Data needs IFNULL: a NULL would turn the whole entry to NULL and group_concat would
        // leave the second reference out. The blank at the end of the expected text belongs to
        // that reference, whose CIG code is empty.
        QTest::newRow("riferimenti")
            << "SELECT group_concat(Tipo || ' ' || NumeroDocumento || ' ' || IFNULL(Data, '-') || ' ' || "
               "RiferimentoNumeroLinea || ' ' || CodiceCIG, ';') FROM (SELECT * FROM DatiSupplementari ORDER BY ID)"
            << "0 ORD-9 2024-02-01 0 Z1234567;1 C-1 - 2 ";
    }
    // Saves the sample document once per query. Besides the stored text it checks what Salva gives
    // back: the Ids in the document and its lines, the cleared new-document flag, the offer to
    // record a collection, and that no message box came up.
    void salvaNuovo()
    {
        QFETCH(QString, sql);
        QFETCH(QString, atteso);
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato();
        const af::EsitoSalvataggio e = af::Salva(az->db(), d, s, false);
        QVERIFY(e.lSalvato);
        QCOMPARE(az->valore(sql).toString(), atteso);
        // The card has the stored Ids.
        QCOMPARE(d.nID, az->valore("SELECT ID FROM FattureEmesse").toInt());
        QCOMPARE(d.righe[2].nIdImportoDaFatturare, az->valore("SELECT ID FROM ImportiDaFatturare "
                                                              "WHERE OrdineRighe = 3")
                                                       .toInt());
        // An ordinary invoice is stored with its item open, hence the offer; serieIntegrazione()
        // has the opposite case.
        QVERIFY(e.lIncassoDaOffrire);
        QVERIFY(!s.lNuovoDocumento);
        QCOMPARE(az->messaggi.conteggio(), 0);
    }

    // SQLite does not enforce declared column lengths, so the cut from 40 to 30 characters must
    // come from the save itself and not from the table.
    void assoggettamentoTroncato()
    {
        DocumentoFattura d = AziendaFatture::documento();
        d.righeIva[0].cAssoggettamento = QString(40, QLatin1Char('x'));
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        QCOMPARE(az->valore("SELECT Assoggettamento FROM FattureEmesseDettaglioIva ORDER BY ID").toString(),
                 QString(30, QLatin1Char('x')));
    }

    // A second save rewrites the same rows: a removed line goes with its
    // management data, a new one is added with the time of this save, the
    // customer of every line follows the card, the references are replaced.
    void risalvaInPosto()
    {
        az->cliente(346);
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        const qint32 id = d.nID;
        // The Ids are noted before the lines move: one belongs to a line that stays and must keep
        // its row, the other to the line about to be removed.
        const qint32 prima = d.righe[0].nIdImportoDaFatturare;
        const qint32 tolta = d.righe[1].nIdImportoDaFatturare;

        impostaOra(QDateTime(QDate(2024, 3, 16), QTime(9, 0, 0)));
        d.nCodRubrica = 346;
        d.righe.erase(d.righe.begin() + 1);
        RigaFattura nuova = d.righe[0];
        // Id 0 marks a line with no row yet. Without the reset the copy would still carry the Id
        // of "Consulenza marzo", and two lines would claim the same row.
        nuova.nIdImportoDaFatturare = 0;
        nuova.cDescrizione = QStringLiteral("Nuova riga");
        // Put in front, the new line pushes the stored ones down: "Consulenza marzo" goes from
        // place 1 to 2, and "Bolli" stays third because the line between them is gone.
        d.righe.insert(d.righe.begin(), nuova);
        d.riferimenti.pop_back();
        d.riferimenti[0].cNumeroDocumento = QStringLiteral("ORD-10");
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);

        QCOMPARE(d.nID, id);
        QCOMPARE(az->conteggio("FattureEmesse"), 1);
        QCOMPARE(d.righe[1].nIdImportoDaFatturare, prima);
        QCOMPARE(az->conteggio("ImportiDaFatturare", "ID = ?", {tolta}), 0);
        // The sample's one management row hung on the removed line, so none may remain.
        QCOMPARE(az->conteggio("AltriDatiGestionali"), 0);
        // The stamps tell inserted rows from updated ones: the new line has the time of the second
        // save, 16 March at 9:00, and the two kept lines still have that of the first. The
        // customer is 346 on all three, since it is taken from the card.
        QCOMPARE(az->valore("SELECT group_concat(RigaInFattura || '@' || OrdineRighe || '@' || DataSistema || '@' || "
                            "codRubrica, ';') FROM (SELECT * FROM ImportiDaFatturare ORDER BY OrdineRighe)")
                     .toString(),
                 QStringLiteral("Nuova riga@1@2024-03-16 09:00:00@346;Consulenza marzo@2@2024-03-15 10:30:00@346;"
                                "Bolli@3@2024-03-15 10:30:00@346"));
        QCOMPARE(az->valore("SELECT group_concat(NumeroDocumento) FROM DatiSupplementari").toString(),
                 QStringLiteral("ORD-10"));
        QCOMPARE(az->conteggio("FattureEmesseDettaglioIva"), 2);
        QCOMPARE(az->conteggio("FattureElettroniche"), 1);
    }

    // A charge taken from the queue and dropped from a new document before
    // its first save was never linked: it stays free.
    void addebitoTolto()
    {
        const qint32 libero = az->addebito(345, QStringLiteral("Addebito in coda"), euro("10"));
        const qint32 preso = az->addebito(345, QStringLiteral("Addebito preso"), euro("20"));
        DocumentoFattura d = AziendaFatture::documento();
        // A line with the Id of a queued charge makes the save update that row instead of
        // inserting one. The charge gets the card's text and the invoice's Id.
        d.righe[0].nIdImportoDaFatturare = preso;
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        QCOMPARE(az->valore("SELECT IDFatturaEmessa FROM ImportiDaFatturare WHERE ID = ?", {libero}).toInt(), 0);
        // The period start and the time stamp are still the charge's own, 2024-01-01 and
        // 2024-01-02 08:00:00, although the clock says 15 March: linking a charge does not stamp
        // it anew.
        QCOMPARE(az->valore("SELECT IDFatturaEmessa || ' ' || RigaInFattura || ' ' || InizioPeriodo || ' ' || "
                            "DataSistema FROM ImportiDaFatturare WHERE ID = ?",
                            {preso})
                     .toString(),
                 QStringLiteral("%1 Consulenza marzo 2024-01-01 2024-01-02 08:00:00").arg(d.nID));
    }

    // On series 7 the item is stored as already closed, so there is no collection to offer after
    // the save.
    void serieIntegrazione()
    {
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato(7);
        const af::EsitoSalvataggio e = af::Salva(az->db(), d, s, false);
        QVERIFY(e.lSalvato);
        QVERIFY(!e.lIncassoDaOffrire);
        QCOMPARE(az->valore("SELECT PartitaChiusa || ' ' || Sezionale FROM FattureEmesse").toString(),
                 QStringLiteral("1 7"));
    }

    void proFormaChiusa_data()
    {
        QTest::addColumn<bool>("guasto");
        QTest::newRow("salvato: chiusa") << false;
        QTest::newRow("fallito: aperta") << true;
    }
    // The pro-forma is closed in the same transaction as the save. With a fault on the references
    // table its closing must be undone as well, otherwise it would count as invoiced with no
    // invoice behind it.
    void proFormaChiusa()
    {
        QFETCH(bool, guasto);
        const qint32 pf = az->proForma(345);
        if (guasto)
            az->guasto(QStringLiteral("DatiSupplementari"));
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato();
        s.nIDProForma = pf;
        // A save without error gives an empty text, so one comparison covers both rows.
        QCOMPARE(errore([&] { (void)af::Salva(az->db(), d, s, false); }),
                 guasto ? af::MessaggioErrore + QStringLiteral("\r\nguasto") : QString());
        QCOMPARE(az->valore("SELECT PartitaChiusa FROM FattureProForma WHERE ID = ?", {pf}).toInt(), guasto ? 0 : 1);
    }

    // TD16: the received file's name on the last line, its VAT figures by
    // rate, the journal marked, the file copied beside the self-invoices.
    void td16()
    {
        az->diario(QStringLiteral("IT01234567890_00001.xml"), false);
        const QString origine = az->cartelle.radice() + QStringLiteral("IT01234567890_00001.xml");
        QFile f(origine);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<fattura/>");
        f.close();
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato(6);
        s.cFileFatturaCollegata = origine;
        // The two arrays are indexed by the VAT rate in whole per cent: 100 taxable and 22 tax at
        // 22 per cent.
        s.aImponibileRicevuto[22] = euro("100");
        s.aImpostaRicevuta[22] = euro("22");
        s.aImponibileRicevuto[10] = euro("1.000");
        s.aImpostaRicevuta[10] = euro("100");
        // Rate 4 has a taxable amount but no tax, and the expected texts contain no line for it.
        s.aImponibileRicevuto[4] = euro("50");
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);

        const qint32 ultima = d.righe.back().nIdImportoDaFatturare;
        const QString righe = QStringLiteral(
            "SELECT group_concat(TipoDato || ': ' || RiferimentoTesto, ';') FROM (SELECT * FROM AltriDatiGestionali "
            "WHERE IDImportoDaFatturare = ? ORDER BY ID)");
        // The file name comes first and the rates follow in ascending order, 10 before 22,
        // although the test filled in 22 first.
        const QString attese = QStringLiteral("FILE_ORIG: IT01234567890_00001.xml;"
                                              "TQ_InfoIVA: Imponibile: 1.000,00 Iva: 10% Imposta: 100,00;"
                                              "TQ_InfoIVA: Imponibile: 100,00 Iva: 22% Imposta: 22,00");
        QCOMPARE(az->valore(righe, {ultima}).toString(), attese);
        QCOMPARE(az->valore("SELECT Elaborato FROM DiarioFlussiSDIDettagli").toInt(), 1);
        QCOMPARE(az->valore("SELECT PartitaChiusa FROM FattureEmesse").toInt(), 1);
        QFile copia(az->cartellaReverse() + QStringLiteral("IT01234567890_00001.xml"));
        QVERIFY(copia.open(QIODevice::ReadOnly));
        QCOMPARE(copia.readAll(), QByteArray("<fattura/>"));
        // The file object is opened again further down, and QFile refuses to open while it is
        // still open.
        copia.close();

        // Loaded again and saved without a new import: the figures stay, and
        // a copy already in the folder is kept as it is.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The source gets different contents, so a second copy over the stored file would be
        // noticed by the last comparison.
        f.write("<altra/>");
        f.close();
        DocumentoFattura caricato;
        // This state starts without received figures set by the test, unlike the first one. The
        // save that follows must therefore keep the stored lines instead of rewriting them from an
        // empty import.
        StatoFattura s2 = AziendaFatture::stato(6);
        const af::EsitoCaricamento c = af::Carica(az->db(), d.nID, caricato, s2);
        QVERIFY(c.lCaricato);
        QCOMPARE(c.cCollegamentoFattura, QStringLiteral("Visualizza Fattura Collegata (IT01234567890_00001.xml)"));
        QCOMPARE(s2.cFileFatturaCollegata, az->cartellaReverse() + QStringLiteral("IT01234567890_00001.xml"));
        // Carica has pointed the state at the copy in the folder. Setting the source path again
        // makes the save meet a file of the same name that is already there.
        s2.cFileFatturaCollegata = origine;
        QVERIFY(af::Salva(az->db(), caricato, s2, false).lSalvato);
        QCOMPARE(az->valore(righe, {ultima}).toString(), attese);
        QVERIFY(copia.open(QIODevice::ReadOnly));
        QCOMPARE(copia.readAll(), QByteArray("<fattura/>"));
    }

    // An error anywhere in the save rolls every table back, tells the user,
    // and leaves the card's document and state as they were.
    void guastoAnnullaTutto_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<bool>("risalva");
        // The rows place the fault at successive tables of the save, from the header to the
        // references, so the rollback is tried with ever more work already done.
        QTest::newRow("testata") << "FattureEmesse"
                                 << "INSERT" << false;
        QTest::newRow("righe") << "ImportiDaFatturare"
                               << "INSERT" << false;
        QTest::newRow("dati gestionali") << "AltriDatiGestionali"
                                         << "INSERT" << false;
        QTest::newRow("riepilogo IVA") << "FattureEmesseDettaglioIva"
                                       << "INSERT" << false;
        // The fault waits for an UPDATE, yet the save is a first one: the e-invoice row is written
        // by an update too, and a fault on that step must undo the document like the others.
        QTest::newRow("dati FE") << "FattureElettroniche"
                                 << "UPDATE" << false;
        QTest::newRow("riferimenti") << "DatiSupplementari"
                                     << "INSERT" << false;
        // A second save replaces the references, so it inserts into this table even for a stored
        // document.
        QTest::newRow("risalvataggio, riferimenti") << "DatiSupplementari"
                                                    << "INSERT" << true;
        QTest::newRow("risalvataggio, testata") << "FattureEmesse"
                                                << "UPDATE" << true;
    }
    void guastoAnnullaTutto()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, operazione);
        QFETCH(bool, risalva);
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato();
        QStringList prima;
        if (risalva) {
            QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
            // The first save cleared the flag. Raised again, it shows whether a failing save
            // leaves it alone; left at false, a wrongly cleared flag would go unnoticed.
            s.lNuovoDocumento = true;
            // Id and text are joined, so a row that was deleted and inserted again with the same
            // text would still be seen as changed.
            prima << az->valore("SELECT group_concat(ID || RigaInFattura) FROM ImportiDaFatturare").toString()
                  << az->valore("SELECT group_concat(NumeroDocumento) FROM DatiSupplementari").toString();
            // A line typed meanwhile, and another reference.
            RigaFattura r = d.righe[0];
            r.nIdImportoDaFatturare = 0;
            // With Id 0 this line needs an insert. It gives the failing save something to write
            // that must not survive, and d something that must not be altered.
            d.righe.push_back(r);
            d.riferimenti.push_back(d.riferimenti[0]);
        }
        // The fault is set after the first save, which has to succeed in the rows with risalva.
        az->guasto(tabella, operazione);
        const DocumentoFattura carta = d;
        const StatoFattura stato = s;

        // The store's first line, then the cause (here the trigger's words).
        QCOMPARE(errore([&] { (void)af::Salva(az->db(), d, s, false); }),
                 QStringLiteral("Errore durante l'elaborazione dei dati!\r\nguasto"));
        // The store reports by throwing and opens no message box itself; showing the text is left
        // to the caller.
        QCOMPARE(az->messaggi.conteggio(), 0);
        // Lines that were inserted before the fault must not leave their Ids in the document:
        // those rows were rolled back, and a new attempt would look for them in vain.
        QCOMPARE(AziendaFatture::descrivi(d), AziendaFatture::descrivi(carta));
        QCOMPARE(s.lNuovoDocumento, stato.lNuovoDocumento);
        if (risalva) {
            QCOMPARE(az->conteggio("FattureEmesse"), 1);
            QCOMPARE(QStringList()
                         << az->valore("SELECT group_concat(ID || RigaInFattura) FROM ImportiDaFatturare").toString()
                         << az->valore("SELECT group_concat(NumeroDocumento) FROM DatiSupplementari").toString(),
                     prima);
        } else {
            for (const char *t : {"FattureEmesse", "ImportiDaFatturare", "AltriDatiGestionali",
                                  "FattureEmesseDettaglioIva", "FattureElettroniche", "DatiSupplementari"})
                QCOMPARE(az->conteggio(QString::fromLatin1(t)), 0);
        }
    }

    // With the last argument true the save gives up before writing. That is no error: nothing is
    // thrown, lBloccato tells the caller, and the document keeps Id 0.
    void documentoBloccato()
    {
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato();
        const af::EsitoSalvataggio e = af::Salva(az->db(), d, s, true);
        QVERIFY(e.lBloccato);
        QVERIFY(!e.lSalvato);
        QCOMPARE(az->conteggio("FattureEmesse"), 0);
        QCOMPARE(az->conteggio("FattureElettroniche"), 0);
        QCOMPARE(az->messaggi.conteggio(), 0);
        QCOMPARE(d.nID, 0);
    }

    // The number offered on the card is taken by another user before the
    // save: the document goes to the end of its own sequence only.
    void numeroPresoNelFrattempo_data()
    {
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<int>("segno");
        QTest::addColumn<QString>("altraData");
        QTest::addColumn<int>("atteso");
        // The other PC has stored 9 and 12. In the same sequence the card's 12 is taken and
        // becomes 13, one past the highest. In the next three rows series, sign or year differs,
        // so 12 is still free.
        QTest::newRow("stessa sequenza") << 0 << 1 << "2024-01-10" << 13;
        QTest::newRow("altra serie") << 1 << 1 << "2024-01-10" << 12;
        QTest::newRow("nota di credito") << 0 << -1 << "2024-01-10" << 12;
        QTest::newRow("altro anno") << 0 << 1 << "2023-12-31" << 12;
    }
    void numeroPresoNelFrattempo()
    {
        QFETCH(int, sezionale);
        QFETCH(int, segno);
        QFETCH(QString, altraData);
        QFETCH(int, atteso);
        // Another PC stores n. 12 (and 9) through its own connection.
        auto altro = tg::Connessione::Apri(az->fileAzienda());
        for (int n : {9, 12})
            altro->Esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                         "SegnoMovimento, Sezionale) VALUES (345, ?, ?, ?, ?)"),
                          {n, altraData, segno, sezionale});
        // Closed before the save, so that this second connection holds no lock on the database
        // file.
        altro->Chiudi();

        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato(0, 1);
        const af::EsitoSalvataggio e = af::Salva(az->db(), d, s, false);
        QVERIFY(e.lSalvato);
        QCOMPARE(e.nNumeroDocumento, atteso);
        QCOMPARE(d.nNumeroDocumento, atteso);
        // The collection code contains the number, so it has to be worked out again after the
        // renumbering; a code made from 12 on document 13 would point to the wrong invoice.
        QCOMPARE(az->valore("SELECT NumeroDocumento || ' ' || CodiceIncasso FROM FattureEmesse WHERE ID = ?", {d.nID})
                     .toString(),
                 QStringLiteral("%1 %2").arg(atteso).arg(
                     mDittaInLinea::CalcolaCodiceIncasso(QDate(2024, 3, 15), atteso, 345)));
    }

    // After a save the highest number of its sequence is known without reading
    // the sequence again, as long as nobody else writes: a number taken since
    // by another PC, or by another write of this PC's connection, still moves
    // the next document to the end of its sequence, and a free number below
    // the highest stays.
    void numeroPresoDopoUnSalvataggio_data()
    {
        QTest::addColumn<QString>("chi"); // who takes the number: "altro" PC, "stesso" PC, nobody
        QTest::addColumn<int>("preso");
        QTest::addColumn<int>("offerto"); // on the second card
        QTest::addColumn<int>("atteso");
        // The first save stores 12. With 13 offered and free, 13 stays; with 13 taken, the next is
        // 14.
        QTest::newRow("nessuno") << "" << 0 << 13 << 13;
        QTest::newRow("altro PC, il numero offerto") << "altro" << 13 << 13 << 14;
        QTest::newRow("stesso PC, il numero offerto") << "stesso" << 13 << 13 << 14;
        // The clash is on 5 but the highest is 12, so the document gets 13 and not 6. In the last
        // row nobody holds 5, and it is kept although it lies below the highest.
        QTest::newRow("altro PC, sotto il massimo") << "altro" << 5 << 5 << 13;
        QTest::newRow("numero libero sotto il massimo") << "" << 0 << 5 << 5;
    }
    void numeroPresoDopoUnSalvataggio()
    {
        QFETCH(QString, chi);
        QFETCH(int, preso);
        QFETCH(int, offerto);
        QFETCH(int, atteso);
        DocumentoFattura primo = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), primo, s, false).lSalvato);
        QCOMPARE(primo.nNumeroDocumento, 12);

        // Date, sign and series put the row in the sequence of the first document, 2024, +1 and 0;
        // otherwise the number would not count as taken.
        const QString inserisci = QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, "
                                                 "DataDocumento, SegnoMovimento, Sezionale) VALUES (345, ?, "
                                                 "'2024-02-01', 1, 0)");
        if (chi == QLatin1String("altro")) {
            auto altro = tg::Connessione::Apri(az->fileAzienda());
            altro->Esegui(inserisci, {preso});
            altro->Chiudi();
        } else if (chi == QLatin1String("stesso")) {
            // Same connection, but past Salva: a remembered highest number must not be trusted
            // just because the write came from this PC.
            az->db()->Esegui(inserisci, {preso});
        }

        DocumentoFattura d = AziendaFatture::documento();
        d.nNumeroDocumento = offerto;
        StatoFattura s2 = AziendaFatture::stato();
        const af::EsitoSalvataggio e = af::Salva(az->db(), d, s2, false);
        QVERIFY(e.lSalvato);
        QCOMPARE(e.nNumeroDocumento, atteso);
        QCOMPARE(az->valore("SELECT NumeroDocumento FROM FattureEmesse WHERE ID = ?", {d.nID}).toInt(), atteso);
    }

    // ---- Load ---------------------------------------------------------------

    void salvaECarica_data()
    {
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<int>("segno");
        QTest::addColumn<int>("variante");
        QTest::newRow("fattura") << 0 << 1 << 0;
        QTest::newRow("nota di credito senza righe IVA né riferimenti") << 0 << -1 << 1;
        QTest::newRow("seconda numerazione, bollo e split payment") << 1 << 1 << 2;
        QTest::newRow("autofattura TD17 senza righe") << 7 << 1 << 3;
    }
    void salvaECarica()
    {
        // Saves a variant of the document, loads it into an empty one and compares the two, then
        // saves the loaded one and loads it again. The second round shows that a document opened
        // and saved untouched does not drift.
        QFETCH(int, sezionale);
        QFETCH(int, segno);
        QFETCH(int, variante);
        DocumentoFattura d = AziendaFatture::documento();
        if (variante == 1) {
            d.righeIva.clear();
            d.riferimenti.clear();
            d.datiFE = {};
        } else if (variante == 2) {
            af::ImpostaBolloAssolto(d.datiFE, true);
            d.datiFE.nEsigibilitaIva = 2;
            d.datiFE.cRiferimentoAmministrazione = QStringLiteral("UFF-1");
            d.datiFE.cPagamentoBIC = QStringLiteral("BPPIITRRXXX");
        } else if (variante == 3) {
            d.righe.clear();
            d.righeIva.clear();
        }
        StatoFattura s = AziendaFatture::stato(quint8(sezionale), qint16(segno));
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        // The expected document is brought in line with what the table holds: series from 6 up are
        // stored closed, so series 7 expects true and series 0 and 1 expect false.
        d.lPartitaChiusa = sezionale >= 6;
        // The contribution's base is stored with two decimals.
        d.totali.nImponibileCassa1 = d.totali.nImponibileCassa1.arrotondato(2);

        DocumentoFattura caricato;
        // The state starts on series 0 whatever the document has, so the series checked below must
        // have come from the stored row. The sign, in contrast, is given by the caller.
        StatoFattura s2 = AziendaFatture::stato(0, qint16(segno));
        const af::EsitoCaricamento e = af::Carica(az->db(), d.nID, caricato, s2);
        QVERIFY(e.lCaricato);
        QCOMPARE(AziendaFatture::descrivi(caricato), AziendaFatture::descrivi(d));
        QCOMPARE(caricato.lPartitaChiusa, d.lPartitaChiusa);
        QCOMPARE(s2.nSezionale, quint8(sezionale));
        QVERIFY(!s2.lInserimento);
        QVERIFY(!s2.lNuovoDocumento);
        // A loaded document is tied to no pro-forma: 0 stands for no Id and -1 for no customer.
        // The save that follows thus closes none.
        QCOMPARE(s2.nIDProForma, 0);
        QCOMPARE(s2.nClienteProForma, -1);
        // Saved again as loaded: nothing changes.
        const QStringList prima = AziendaFatture::descrivi(caricato);
        QVERIFY(af::Salva(az->db(), caricato, s2, false).lSalvato);
        DocumentoFattura ancora;
        QVERIFY(af::Carica(az->db(), d.nID, ancora, s2).lCaricato);
        QCOMPARE(AziendaFatture::descrivi(ancora), prima);
    }

    // What may still change: nothing with collections or an e-invoice file;
    // a rejected send alone does not count.
    void modificabilita_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("incassi");
        QTest::addColumn<bool>("fe");
        QTest::newRow("nessuno") << 0 << false << false;
        QTest::newRow("incasso") << 1 << true << false;
        QTest::newRow("file FE") << 2 << false << true;
        QTest::newRow("solo scartata") << 3 << false << false;
        QTest::newRow("riga FE senza file") << 4 << false << false;
    }
    void modificabilita()
    {
        QFETCH(int, caso);
        QFETCH(bool, incassi);
        QFETCH(bool, fe);
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        // The save has written an e-invoice row of its own. It is removed so that the case alone
        // decides which rows exist.
        az->db()->Esegui(QStringLiteral("DELETE FROM FattureElettroniche"));
        if (caso == 1)
            az->incasso(d.nID);
        else if (caso == 2)
            az->fatturaElettronica(d.nID, QStringLiteral("IT01234567890_00001.xml"));
        else if (caso == 3)
            az->fatturaElettronica(-d.nID, QStringLiteral("IT01234567890_00001.xml"), QStringLiteral("Scartata"));
        else if (caso == 4)
            az->fatturaElettronica(d.nID, QString());

        DocumentoFattura c;
        const af::EsitoCaricamento e = af::Carica(az->db(), d.nID, c, s);
        QCOMPARE(e.lPresenzaIncassi, incassi);
        QCOMPARE(e.lPresenzaFE, fe);
        QCOMPARE(e.lInserimentoChiuso, incassi || fe);
        QCOMPARE(e.lModificaVisibile, !(incassi || fe));
        QCOMPARE(s.lPresenzaIncassi, incassi);
        QCOMPARE(s.lPresenzaFE, fe);
        // The rejected send's header data come back on the card.
        QCOMPARE(c.datiFE.cCausaleDocumento, caso == 3 ? QStringLiteral("Scartata") : QString());
    }

    // The rates of a loaded document: the company's, then the customer's.
    void aliquote_data()
    {
        QTest::addColumn<QString>("azienda");
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<bool>("privato");
        QTest::addColumn<QString>("propria");
        QTest::addColumn<QString>("ritenuta");
        QTest::addColumn<QString>("altra");
        // The expected withholding follows one rule: the customer's own rate counts when the
        // customer is private or the company's rate is 0, otherwise the company's does. So 20 with
        // own rate 4 gives 20 for a company and 4 for a private customer.
        QTest::newRow("azienda 20, non privato") << "20" << 0 << false << "0"
                                                 << "20"
                                                 << "4";
        QTest::newRow("azienda 20, privato") << "20" << 0 << true << "0"
                                             << "0"
                                             << "4";
        QTest::newRow("privato con la propria") << "20" << 0 << true << "4"
                                                << "4"
                                                << "4";
        QTest::newRow("non privato con la propria") << "20" << 0 << false << "4"
                                                    << "20"
                                                    << "4";
        QTest::newRow("azienda 0, la propria") << "0" << 0 << false << "4"
                                               << "4"
                                               << "4";
        // On series 7 the company's two rates count as 0. The withholding then falls back on the
        // supplier's own rate, 0 here and 4 in the next row, while the other withholding stays 0.
        QTest::newRow("autofattura") << "20" << 7 << false << "0"
                                     << "0"
                                     << "0";
        QTest::newRow("autofattura, fornitore con la propria") << "20" << 7 << false << "4"
                                                               << "4"
                                                               << "0";
    }
    void aliquote()
    {
        QFETCH(QString, azienda);
        QFETCH(int, sezionale);
        QFETCH(bool, privato);
        QFETCH(QString, propria);
        QFETCH(QString, ritenuta);
        QFETCH(QString, altra);
        mDittaInLinea::DatiAziendaInLinea dati;
        dati.AliquotaRitenuta = Currency::daTesto(azienda).value();
        dati.AliquotaAltraRitenuta = Currency::daUnita(4);
        mDittaInLinea::AggiornaDatiAzienda(dati, QStringLiteral("Studio"));
        az->cliente(500, privato, Currency::daTesto(propria).value());
        DocumentoFattura d = AziendaFatture::documento();
        d.nCodRubrica = 500;
        StatoFattura s = AziendaFatture::stato(quint8(sezionale));
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        StatoFattura s2 = AziendaFatture::stato();
        // A rate that no row expects: a load that left it in place would fail, above all in the
        // rows where 0 is right.
        s2.nAlqRitenuta = Currency::daUnita(99);
        DocumentoFattura c;
        QVERIFY(af::Carica(az->db(), d.nID, c, s2).lCaricato);
        QCOMPARE(s2.nAlqRitenuta, Currency::daTesto(ritenuta).value());
        QCOMPARE(s2.nAlqAltraRitenuta, Currency::daTesto(altra).value());
    }

    // The contribution and withholding labels of a loaded document are hidden
    // only when its rates and its stored amounts are all 0.
    void nascondiTotali_data()
    {
        QTest::addColumn<QString>("aliquotaAzienda");
        QTest::addColumn<int>("sezionale");
        QTest::addColumn<QString>("ritenutaMemorizzata");
        QTest::addColumn<bool>("nascosti");
        // The last row has a company rate of 20 and still hides the labels, because series 7 sets
        // that rate aside; a stored withholding of 30,05 alone is enough to show them.
        QTest::newRow("tutto 0") << "0" << 0 << "0" << true;
        QTest::newRow("ritenuta memorizzata") << "0" << 0 << "30,05" << false;
        QTest::newRow("aliquota dell'azienda") << "20" << 0 << "0" << false;
        QTest::newRow("autofattura: aliquota a 0") << "20" << 7 << "0" << true;
    }
    void nascondiTotali()
    {
        QFETCH(QString, aliquotaAzienda);
        QFETCH(int, sezionale);
        QFETCH(QString, ritenutaMemorizzata);
        QFETCH(bool, nascosti);
        mDittaInLinea::DatiAziendaInLinea dati;
        dati.AliquotaRitenuta = Currency::daTesto(aliquotaAzienda).value();
        mDittaInLinea::AggiornaDatiAzienda(dati, QStringLiteral("Studio"));
        DocumentoFattura d = AziendaFatture::documento();
        // The sample document has a contribution and a withholding of its own; both are replaced,
        // so that the data row decides.
        d.totali.nCassa1 = Currency();
        d.totali.nRitenutaAcconto = Currency::daTesto(ritenutaMemorizzata).value();
        StatoFattura s = AziendaFatture::stato(quint8(sezionale));
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        DocumentoFattura c;
        QCOMPARE(af::Carica(az->db(), d.nID, c, s).lNascondiTotali, nascosti);
    }

    void clienteDelDocumento_data()
    {
        QTest::addColumn<QString>("annoEsenzione");
        QTest::addColumn<int>("feModalita");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<bool>("pa");
        // The document is dated 2024: an exemption for 2024 applies to it, one for 2025 leaves
        // code and description empty.
        QTest::newRow("esenzione dell'anno del documento") << "2024" << 0 << "N3" << false;
        QTest::newRow("esenzione di un altro anno") << "2025" << 0 << "" << false;
        QTest::newRow("pubblica amministrazione") << "" << 2 << "" << true;
    }
    void clienteDelDocumento()
    {
        QFETCH(QString, annoEsenzione);
        QFETCH(int, feModalita);
        QFETCH(QString, sigla);
        QFETCH(bool, pa);
        // Code and description are stored with blanks around them, and the load is expected to
        // trim both.
        az->cliente(600, false, {}, feModalita, annoEsenzione, QStringLiteral(" N3 "), QStringLiteral(" Lettera "));
        DocumentoFattura d = AziendaFatture::documento();
        d.nCodRubrica = 600;
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        // Set to the opposite of the expected value, so the check passes only if the load writes
        // the flag.
        s.lClientePA = !pa;
        DocumentoFattura c;
        QVERIFY(af::Carica(az->db(), d.nID, c, s).lCaricato);
        QCOMPARE(s.cSiglaIvaEsenzione, sigla);
        QCOMPARE(s.cDescrizioneEsenzione, sigla.isEmpty() ? QString() : QStringLiteral("Lettera"));
        QCOMPARE(s.lClientePA, pa);
    }

    // The received file's name comes from the database: only a plain name
    // inside the folder of the received invoices is taken.
    void nomeFileCollegato_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("preso");
        // Two extensions are fine; what counts is that the name has no folder part.
        QTest::newRow("nome semplice") << "IT01234567890_00001.xml.p7m" << true;
        QTest::newRow("vuoto") << "" << false;
        QTest::newRow("risale di cartella") << "../../Velmorasti.db" << false;
        QTest::newRow("due punti") << ".." << false;
        QTest::newRow("barra") << "sub/f.xml" << false;
        // The backslash is refused on every platform, also where it would be an ordinary character
        // in a file name.
        QTest::newRow("barra rovescia") << "C:\\f.xml" << false;
        QTest::newRow("percorso assoluto") << "/etc/passwd" << false;
        QTest::newRow("carattere di controllo") << QStringLiteral("f\nx.xml") << false;
    }
    void nomeFileCollegato()
    {
        QFETCH(QString, nome);
        QFETCH(bool, preso);
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato(11);
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        // The name is put straight into the stored row, so that it is Carica that has to judge it.
        az->db()->Esegui(QStringLiteral("UPDATE AltriDatiGestionali SET RiferimentoTesto = ? WHERE TipoDato = "
                                        "'FILE_ORIG'"),
                         {nome});
        DocumentoFattura c;
        const af::EsitoCaricamento e = af::Carica(az->db(), d.nID, c, s);
        // A refused name must leave both path and link text empty. The load itself still succeeds
        // and raises no error for it.
        QCOMPARE(s.cFileFatturaCollegata, preso ? az->cartellaReverse() + nome : QString());
        QCOMPARE(e.cCollegamentoFattura.isEmpty(), !preso);
    }

    // Another user deleted the document after the list was shown.
    void caricaEliminato()
    {
        DocumentoFattura d = AziendaFatture::documento();
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        az->db()->Esegui(QStringLiteral("DELETE FROM FattureEmesse"));
        const QStringList carta = AziendaFatture::descrivi(d);
        // A rate set by hand acts as a marker: still 15 afterwards, it shows that the failed load
        // had not begun to fill the state.
        s.nAlqRitenuta = Currency::daUnita(15);
        // The document is loaded into itself, as when the card reads it again. The error must come
        // before the first field is overwritten, or the card would show a half-loaded invoice.
        QCOMPARE(errore([&] { (void)af::Carica(az->db(), d.nID, d, s); }), af::MessaggioDocumentoEliminato);
        QCOMPARE(AziendaFatture::descrivi(d), carta);
        QCOMPARE(s.nAlqRitenuta, Currency::daUnita(15));
        QCOMPARE(az->messaggi.conteggio(), 0);
    }

    // ---- E-invoice header data ------------------------------------------------

    void datiFEPerValoreAssoluto()
    {
        const qint32 id = 40;
        // Both rows have the Id -40, that is, two rejected sends of document 40. Asked for 40, the
        // load finds them and takes the later one.
        const qint32 vecchia = az->fatturaElettronica(-id, QStringLiteral("vecchia.xml"), QStringLiteral("Prima"));
        const qint32 scartata = az->fatturaElettronica(-id, QStringLiteral("scartata.xml"), QStringLiteral("Scartata"));
        DatiFatturaElettronicaDocumento dati = af::CaricaDatiFatturaElettronica(az->db(), id);
        QCOMPARE(dati.cCausaleDocumento, QStringLiteral("Scartata"));

        // Written by the positive Id: a new current row, the rejected ones untouched.
        dati.cCausaleDocumento = QStringLiteral("Corretta");
        af::SalvaDatiFatturaElettronica(*az->db(), id, dati);
        // The file name between the colons of the third entry is empty: the corrected data begin a
        // new row and do not inherit the name of the rejected file.
        QCOMPARE(az->valore("SELECT group_concat(IDFatturaEmessa || ':' || NomeFile || ':' || CausaleDocumento, ';') "
                            "FROM (SELECT * FROM FattureElettroniche ORDER BY ID)")
                     .toString(),
                 QStringLiteral("%1:vecchia.xml:Prima;%1:scartata.xml:Scartata;%2::Corretta").arg(-id).arg(id));
        Q_UNUSED(vecchia);
        Q_UNUSED(scartata);

        // Two current rows: the newest is read and written.
        az->fatturaElettronica(id, QString(), QStringLiteral("Più nuova"));
        QCOMPARE(af::CaricaDatiFatturaElettronica(az->db(), id).cCausaleDocumento, QStringLiteral("Più nuova"));
        dati.cCausaleDocumento = QStringLiteral("Scritta");
        af::SalvaDatiFatturaElettronica(*az->db(), id, dati);
        QCOMPARE(az->valore("SELECT group_concat(CausaleDocumento, ';') FROM (SELECT * FROM FattureElettroniche "
                            "WHERE IDFatturaEmessa = ? ORDER BY ID)",
                            {id})
                     .toString(),
                 QStringLiteral("Corretta;Scritta"));
    }

    void pagamentoTuttoONiente_data()
    {
        QTest::addColumn<QString>("modalita");
        QTest::addColumn<QDate>("scadenza");
        QTest::addColumn<QString>("atteso");
        // The payment method decides for the whole group: with a method the conditions become TP02
        // and the other fields are stored as given, and a missing due date is NULL, shown as "-".
        QTest::newRow("con modalità") << "MP05" << QDate(2024, 4, 30)
                                      << "TP02|MP05|2024-04-30|Poste|Banca|IT60X0542811101000000123456|BIC1";
        QTest::newRow("senza scadenza") << "MP05" << QDate()
                                        << "TP02|MP05|-|Poste|Banca|IT60X0542811101000000123456|BIC1";
        // Without a method the date, office, bank, IBAN and BIC are dropped although they were
        // filled in; a method made of blanks counts as none.
        QTest::newRow("modalità vuota") << "" << QDate(2024, 4, 30) << "||-||||";
        QTest::newRow("modalità di soli spazi") << "   " << QDate(2024, 4, 30) << "||-||||";
    }
    void pagamentoTuttoONiente()
    {
        QFETCH(QString, modalita);
        QFETCH(QDate, scadenza);
        QFETCH(QString, atteso);
        DatiFatturaElettronicaDocumento dati;
        dati.cPagamentoModalita = modalita;
        dati.dPagamentoDataScadenza = scadenza;
        dati.cPagamentoUfficioPostale = QStringLiteral("Poste");
        dati.cPagamentoIstituto = QStringLiteral("Banca");
        dati.cPagamentoIBAN = QStringLiteral("IT60X0542811101000000123456");
        dati.cPagamentoBIC = QStringLiteral("BIC1");
        af::SalvaDatiFatturaElettronica(*az->db(), 1, dati);
        QCOMPARE(az->valore("SELECT PagamentoCondizioni || '|' || PagamentoModalita || '|' || "
                            "IFNULL(PagamentoDataScadenza, '-') || '|' || PagamentoUfficioPostale || '|' || "
                            "PagamentoIstituto || '|' || PagamentoIBAN || '|' || PagamentoBIC FROM FattureElettroniche")
                     .toString(),
                 atteso);
    }

    void bollo()
    {
        DatiFatturaElettronicaDocumento dati;
        // Ticking the box sets the amount to 2 and unticking it sets 0, so the flag and the amount
        // change together.
        af::ImpostaBolloAssolto(dati, true);
        QCOMPARE(dati.nBolloImporto, Currency::daUnita(2));
        af::ImpostaBolloAssolto(dati, false);
        QCOMPARE(dati.nBolloImporto, Currency());
        QVERIFY(!dati.lBolloAssolto);
        // A stored amount other than 2 survives a load.
        dati.lBolloAssolto = true;
        // The fields are written directly, without ImpostaBolloAssolto, which would put the amount
        // back to 2. The load must do the same and read the amount instead of deriving it from the
        // flag.
        dati.nBolloImporto = euro("4");
        af::SalvaDatiFatturaElettronica(*az->db(), 3, dati);
        const DatiFatturaElettronicaDocumento letti = af::CaricaDatiFatturaElettronica(az->db(), 3);
        QVERIFY(letti.lBolloAssolto);
        QCOMPARE(letti.nBolloImporto, euro("4"));
        // No row: empty data, box unticked, immediate VAT.
        const DatiFatturaElettronicaDocumento vuoti = af::CaricaDatiFatturaElettronica(az->db(), 99);
        QVERIFY(!vuoti.lBolloAssolto);
        QCOMPARE(vuoti.nEsigibilitaIva, quint8(0));
        QCOMPARE(vuoti.nSAL, 0);
    }

    // ---- Supplementary references ------------------------------------------

    void riferimentiOrdinati()
    {
        auto rif = [](int tipo, const char *numero) {
            RiferimentoSupplementare r;
            r.nTipo = quint8(tipo);
            r.cNumeroDocumento = QString::fromLatin1(numero);
            return r;
        };
        std::vector<RiferimentoSupplementare> v{rif(4, "1"), rif(0, "9")};
        // Index -1 adds a reference. The list is then sorted by type and, within a type, by number
        // as text: "10" comes before "9", so the new one lands at 0, the position returned for the
        // grid to select.
        QCOMPARE(af::ConfermaRiferimento(v, -1, rif(0, "10")), 0);
        // Index 2 is by now the reference of type 4. It is replaced by one of type 1, which still
        // sorts after the two of type 0 and so stays at 2.
        QCOMPARE(af::ConfermaRiferimento(v, 2, rif(1, "5")), 2);
        QStringList ordine;
        for (const auto &r : v)
            ordine << QStringLiteral("%1:%2").arg(r.nTipo).arg(r.cNumeroDocumento);
        QCOMPARE(ordine, (QStringList{"0:10", "0:9", "1:5"}));
        QCOMPARE(az->messaggi.conteggio(), 0);

        // The same order when read back from the table.
        DocumentoFattura d = AziendaFatture::documento();
        // Given in the reverse of the sorted order, so a load that returned the rows as they were
        // inserted would fail.
        d.riferimenti = {rif(1, "5"), rif(0, "9"), rif(0, "10")};
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        ordine.clear();
        for (const auto &r : af::CaricaDatiSupplementari(az->db(), d.nID))
            ordine << QStringLiteral("%1:%2").arg(r.nTipo).arg(r.cNumeroDocumento);
        QCOMPARE(ordine, (QStringList{"0:10", "0:9", "1:5"}));

        // An empty number is refused and nothing changes.
        QCOMPARE(af::RifiutoRiferimento(rif(3, "")), QStringLiteral("Numero Documento obbligatorio!"));
        QCOMPARE(af::RifiutoRiferimento(rif(3, "1")), QString());
        // The index is valid, but the number is missing: the error comes before the replacement,
        // and the entry at 0 keeps its "10".
        QCOMPARE(errore([&] { af::ConfermaRiferimento(v, 0, rif(3, "")); }),
                 QStringLiteral("Numero Documento obbligatorio!"));
        QCOMPARE(v.size(), size_t(3));
        QCOMPARE(v[0].cNumeroDocumento, QStringLiteral("10"));
        QCOMPARE(az->messaggi.conteggio(), 0);
    }

    // The texts of a reference go into the e-invoice as stored: blanks typed
    // before or after them are dropped when the card keeps the reference and
    // when the document is saved; a number of blanks alone is no number.
    void riferimentiRifilati_data()
    {
        QTest::addColumn<QString>("campo"); // the column of DatiSupplementari typed into
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("numero con uno spazio in coda") << "NumeroDocumento"
                                                       << "12 "
                                                       << "12";
        QTest::newRow("numero tra spazi e tabulazione") << "NumeroDocumento"
                                                        << "  ODA 15\t"
                                                        << "ODA 15";
        QTest::newRow("identificativo della voce") << "NumItem"
                                                   << " 5 "
                                                   << "5";
        QTest::newRow("commessa, spazio interno conservato") << "CodiceCommessaConvenzione"
                                                             << " Lotto 2 "
                                                             << "Lotto 2";
        QTest::newRow("codice CUP") << "CodiceCUP"
                                    << " J11B22000000001"
                                    << "J11B22000000001";
        QTest::newRow("codice CIG") << "CodiceCIG"
                                    << "Z1234567  "
                                    << "Z1234567";
        QTest::newRow("già senza spazi") << "CodiceCIG"
                                         << "Z1234567"
                                         << "Z1234567";
    }
    void riferimentiRifilati()
    {
        QFETCH(QString, campo);
        QFETCH(QString, digitato);
        QFETCH(QString, atteso);
        // Ties each column name to the member it is stored from, so one data row can fill the
        // field, read it back from the list and query its column.
        const std::map<QString, QString RiferimentoSupplementare::*> campi{
            {QStringLiteral("NumeroDocumento"), &RiferimentoSupplementare::cNumeroDocumento},
            {QStringLiteral("NumItem"), &RiferimentoSupplementare::cNumItem},
            {QStringLiteral("CodiceCommessaConvenzione"), &RiferimentoSupplementare::cCodiceCommessaConvenzione},
            {QStringLiteral("CodiceCUP"), &RiferimentoSupplementare::cCodiceCUP},
            {QStringLiteral("CodiceCIG"), &RiferimentoSupplementare::cCodiceCIG}};
        RiferimentoSupplementare r;
        r.nTipo = 0;
        // A valid number first, because a reference without one is refused. In the rows about the
        // number itself the next line overwrites it.
        r.cNumeroDocumento = QStringLiteral("ORD-1");
        r.*campi.at(campo) = digitato;

        // Confirmed on the internal card: the row the grid shows.
        std::vector<RiferimentoSupplementare> v;
        QCOMPARE(af::ConfermaRiferimento(v, -1, r), 0);
        QCOMPARE(v.at(0).*campi.at(campo), atteso);

        // Saved as it came (a reference of an older card or of an import): the stored row.
        DocumentoFattura d = AziendaFatture::documento();
        // This is r as typed, not the trimmed entry of v, so the save has to trim on its own.
        d.riferimenti = {r};
        StatoFattura s = AziendaFatture::stato();
        QVERIFY(af::Salva(az->db(), d, s, false).lSalvato);
        QCOMPARE(az->valore(QStringLiteral("SELECT %1 FROM DatiSupplementari").arg(campo)).toString(), atteso);
        QCOMPARE(af::CaricaDatiSupplementari(az->db(), d.nID).at(0).*campi.at(campo), atteso);
        QCOMPARE(az->messaggi.conteggio(), 0);
    }

    // A number is judged after trimming, by the check as well as by the confirmation. The list
    // stays empty, so no blank reference gets in through the add path.
    void numeroDiSoliSpazi()
    {
        RiferimentoSupplementare r;
        r.cNumeroDocumento = QStringLiteral("   ");
        QCOMPARE(af::RifiutoRiferimento(r), QStringLiteral("Numero Documento obbligatorio!"));
        std::vector<RiferimentoSupplementare> v;
        QCOMPARE(errore([&] { af::ConfermaRiferimento(v, -1, r); }), QStringLiteral("Numero Documento obbligatorio!"));
        QVERIFY(v.empty());
    }

    void eliminaRiferimento_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("domanda");
        QTest::newRow("con data") << QDate(2024, 2, 1) << "Confermi l'eliminazione del dato\nContratto - 01/02/2024?";
        // Without a date the question ends right after the dash, with no blank left before the
        // question mark.
        QTest::newRow("senza data") << QDate() << "Confermi l'eliminazione del dato\nContratto -?";
    }
    void eliminaRiferimento()
    {
        QFETCH(QDate, data);
        QFETCH(QString, domanda);
        RiferimentoSupplementare r;
        r.nTipo = 1;
        r.cNumeroDocumento = QStringLiteral("C-1");
        r.dData = data;
        std::vector<RiferimentoSupplementare> v{r};
        QCOMPARE(af::DomandaEliminazioneRiferimento(r), domanda);
        // Index 1 is one past the single entry: the call returns false and removes nothing, so the
        // next one still finds the entry at 0.
        QVERIFY(!af::EliminaRiferimento(v, 1));
        QVERIFY(af::EliminaRiferimento(v, 0));
        QVERIFY(v.empty());
        QCOMPARE(az->messaggi.conteggio(), 0);
    }

    void descrizioneTipoDato()
    {
        QCOMPARE(af::DescrizioneTipoDato(0), QStringLiteral("Ordine Acquisto"));
        QCOMPARE(af::DescrizioneTipoDato(4), QStringLiteral("Fatture Collegate"));
        // The types run from 0 to 4 here; a value beyond them gives an empty text and no error.
        QCOMPARE(af::DescrizioneTipoDato(5), QString());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it.
// Without that include the meta-object through which QtTest finds the private slots would be
// missing at link time.
PROVA_MAIN(tst_archiviofattureemesse)
} // namespace tst_archiviofattureemesse

#include "tst_archiviofattureemesse.moc"
