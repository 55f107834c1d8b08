// The charge queue as the invoice lines read it, on a real company database:
// the order of the lines, the VAT code and today's rate of each, the
// charges of one pro-forma, the management data of a line (its first row,
// never the rows the save keeps for itself) and the services by code.
#include "support/AziendaRighe.h"

#include "common/tqGestioneTabelle.h"
#include "invoicing/ArchivioRigheFattura.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_archiviorighe {

namespace {

// Reduces the lines to their descriptions, in the order received, so that a single comparison
// checks both which charges were returned and how they were sorted.
QStringList descrizioni(const std::vector<RigaFattura> &righe)
{
    QStringList d;
    for (const RigaFattura &r : righe)
        d << r.cDescrizione;
    return d;
}

} // namespace

class TestArchivioRighe : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ordineRighe();
    void sigleEAliquote_data();
    void sigleEAliquote();
    void addebitiDellaProForma();
    void datiGestionali();
    void prestazioni_data();
    void prestazioni();

private:
    // Built anew by init, so no test sees the charges, codes or services stored by another.
    std::unique_ptr<AziendaRighe> m_a;
};

// QtTest runs this before each test function and again before each row of its data, so the data
// rows of sigleEAliquote and prestazioni start from the same three codes.
void TestArchivioRighe::init()
{
    m_a = std::make_unique<AziendaRighe>();
    m_a->sigla(QStringLiteral("22"), 22);
    // Stored with leading spaces on purpose: the row "sigla tra spazi" looks it up as "10 " and
    // must still find the rate 10.
    m_a->sigla(QStringLiteral("   10"), 10);
    m_a->sigla(QStringLiteral("N3"), 0);
}

void TestArchivioRighe::cleanup()
{
    // No table may still be open by name once a test has ended. The check comes before the reset,
    // while the company database still exists.
    QCOMPARE(tqGestioneTabelle::NomiTabelleAperte(), QStringList());
    m_a.reset();
}

void TestArchivioRighe::ordineRighe()
{
    // The same structure is stored again and again, and a field keeps its last value until it is
    // overwritten: the two January charges still have ordineRighe 1 from the March one.
    AziendaRighe::Addebito a;
    a.riga = QStringLiteral("ordine 2");
    a.ordineRighe = 2;
    a.inizio = QDate(2024, 1, 1);
    m_a->addebito(a);
    a.riga = QStringLiteral("ordine 1, marzo");
    a.ordineRighe = 1;
    a.inizio = QDate(2024, 3, 1);
    m_a->addebito(a);
    a.riga = QStringLiteral("ordine 1, gennaio, fine aprile");
    a.inizio = QDate(2024, 1, 1);
    a.fine = QDate(2024, 4, 30);
    m_a->addebito(a);
    a.riga = QStringLiteral("ordine 1, gennaio, fine febbraio");
    a.fine = QDate(2024, 2, 28);
    m_a->addebito(a);
    // Not free, or another customer's.
    a.riga = QStringLiteral("fatturato");
    // A value other than 0 ties the charge to that issued invoice. It must go back to 0 for the
    // next charge, which is left out only because of its customer.
    a.idFatturaEmessa = 9;
    m_a->addebito(a);
    a.riga = QStringLiteral("altro cliente");
    a.idFatturaEmessa = 0;
    a.codRubrica = 2;
    m_a->addebito(a);

    const ArchivioRigheFattura archivio = ArchivioRigheFattura::Azienda();
    // Sorted by ordineRighe, then by start date, then by end date. The four free charges were
    // stored in exactly the reverse of this order, so rows returned as inserted would fail here.
    QCOMPARE(descrizioni(archivio.Addebiti(1, 0, std::nullopt, QString())),
             QStringList({"ordine 1, gennaio, fine febbraio", "ordine 1, gennaio, fine aprile", "ordine 1, marzo",
                          "ordine 2"}));
    // With an invoice ID in place of 0 the same call returns the charges of that invoice and
    // leaves out the free ones.
    QCOMPARE(descrizioni(archivio.Addebiti(1, 9, std::nullopt, QString())), QStringList({"fatturato"}));
    QCOMPARE(archivio.Addebiti(3, 0, std::nullopt, QString()).size(), size_t(0));
    // Six charges were stored; the invoiced one and the one of customer 2 do not count, which
    // leaves 4.
    QCOMPARE(archivio.ContaAddebitiLiberi(1), 4);
    QCOMPARE(archivio.ContaAddebitiLiberi(3), 0);
}

void TestArchivioRighe::sigleEAliquote_data()
{
    QTest::addColumn<QVariant>("sigla");
    QTest::addColumn<QString>("esenzione");
    QTest::addColumn<int>("idFattura");
    QTest::addColumn<QString>("siglaAttesa");
    // The rates below are cast to qint64 because QtTest matches each value against the type of its
    // column; a plain 22 would be an int and stop the run.
    QTest::addColumn<qint64>("aliquotaAttesa");
    // The charge was stored at 10 %; its code is worth 22 % today.
    QTest::newRow("aliquota di oggi") << QVariant(QStringLiteral("22")) << QString() << 0 << "22" << qint64(22);
    // A null code and a code of blanks alone are treated alike: both become "22" with its rate.
    QTest::newRow("senza sigla") << QVariant() << QString() << 0 << "22" << qint64(22);
    QTest::newRow("sigla vuota") << QVariant(QStringLiteral("  ")) << QString() << 0 << "22" << qint64(22);
    QTest::newRow("sigla tra spazi") << QVariant(QStringLiteral("10 ")) << QString() << 0 << "10" << qint64(10);
    // A code missing from the table is kept as it is, but its rate becomes 22: neither zero nor
    // the 10 stored with the charge.
    QTest::newRow("sigla sconosciuta") << QVariant(QStringLiteral("77")) << QString() << 0 << "77" << qint64(22);
    // On a free charge the exemption passed by the caller replaces the charge's own code, and the
    // rate follows the new code: N3 is worth 0.
    QTest::newRow("esenzione su un addebito libero")
        << QVariant(QStringLiteral("10")) << QStringLiteral("N3") << 0 << "N3" << qint64(0);
    QTest::newRow("esenzione e nessuna sigla") << QVariant() << QStringLiteral("N3") << 0 << "N3" << qint64(0);
    // The charge belongs to invoice 7, so the exemption is ignored and the line keeps the code 10
    // it was stored with.
    QTest::newRow("documento memorizzato")
        << QVariant(QStringLiteral("10")) << QStringLiteral("N3") << 7 << "10" << qint64(10);
}

void TestArchivioRighe::sigleEAliquote()
{
    QFETCH(QVariant, sigla);
    QFETCH(QString, esenzione);
    QFETCH(int, idFattura);
    QFETCH(QString, siglaAttesa);
    QFETCH(qint64, aliquotaAttesa);
    AziendaRighe::Addebito a;
    a.codSiglaIva = sigla;
    // Stored as 10 in each row, so an expected 22 or 0 can only come from the code and not from
    // the charge's own rate.
    a.aliquotaIva = QStringLiteral("10");
    a.idFatturaEmessa = idFattura;
    // The amounts agree with each other: 3 times 411,5 is 1234,5. The decimal comma also checks
    // that the fraction survives the reading.
    a.importo = QStringLiteral("1234,5");
    a.richiestaQuantita = true;
    a.quantita = QStringLiteral("3");
    a.importoUnitario = QStringLiteral("411,5");
    a.tipoAddebito = 1;
    a.siglaPrestazione = QStringLiteral("SRV");
    a.conto = QStringLiteral("R01");
    const qint32 id = m_a->addebito(a);
    // The charge is stored with idFattura and searched for with the same value, so exactly one
    // line comes back whether it is free (0) or invoiced (7).
    const auto righe = ArchivioRigheFattura::Azienda().Addebiti(1, idFattura, std::nullopt, esenzione);
    QCOMPARE(righe.size(), size_t(1));
    const RigaFattura &r = righe.front();
    QCOMPARE(r.cSiglaIva, siglaAttesa);
    QCOMPARE(r.nAliquotaIva, Currency::daUnita(aliquotaAttesa));
    QCOMPARE(r.nIdImportoDaFatturare, id);
    QCOMPARE(r.nImporto, *Currency::daTesto(QStringLiteral("1234,5")));
    QVERIFY(r.lRichiestaQuantita);
    QCOMPARE(r.nQuantita, 3.0);
    QCOMPARE(r.nImportoUnitario, *Currency::daTesto(QStringLiteral("411,5")));
    QCOMPARE(r.nTipoAddebito, quint8(1));
    QCOMPARE(r.cSiglaPrestazione, QStringLiteral("SRV"));
    QCOMPARE(r.cContoRicavo, QStringLiteral("R01"));
}

void TestArchivioRighe::addebitiDellaProForma()
{
    AziendaRighe::Addebito a;
    a.riga = QStringLiteral("libero");
    m_a->addebito(a);
    a.riga = QStringLiteral("pro-forma 5");
    // Only the pro-forma ID is set; the charge stays without an issued invoice, so it is still
    // free.
    a.idFatturaProForma = 5;
    m_a->addebito(a);
    a.riga = QStringLiteral("pro-forma 6");
    a.idFatturaProForma = 6;
    m_a->addebito(a);
    const ArchivioRigheFattura archivio = ArchivioRigheFattura::Azienda();
    // Charges on a pro-forma are free charges of the customer too.
    QCOMPARE(descrizioni(archivio.Addebiti(1, 0, std::nullopt, QString())),
             QStringList({"libero", "pro-forma 5", "pro-forma 6"}));
    // The third argument narrows the free charges to one pro-forma; std::nullopt, as above, means
    // no filter at all.
    QCOMPARE(descrizioni(archivio.Addebiti(1, 0, 5, QString())), QStringList({"pro-forma 5"}));
    // The count takes the same filter as its second argument, and a pro-forma without charges
    // gives 0 rather than an error.
    QCOMPARE(archivio.ContaAddebitiLiberi(1, 6), 1);
    QCOMPARE(archivio.ContaAddebitiLiberi(1, 7), 0);
}

void TestArchivioRighe::datiGestionali()
{
    AziendaRighe::Addebito a;
    // The same values stored twice give two separate charges; their IDs tell which one each
    // management row belongs to.
    const qint32 conDati = m_a->addebito(a);
    const qint32 senzaDati = m_a->addebito(a);
    // The save's own rows come first by ID; they are not the line's data.
    m_a->datoGestionale(conDati, QStringLiteral("FILE_ORIG"), QStringLiteral("IT01234567890_00001.xml"));
    m_a->datoGestionale(conDati, QStringLiteral("TQ_InfoIVA"), QStringLiteral("Imponibile: 100,00"));
    m_a->datoGestionale(conDati, QStringLiteral("ORDINE"), QStringLiteral("rif. 12"), QStringLiteral("7,5"),
                        QDate(2024, 3, 15));
    // Not a reserved row, but it follows ORDINE, and a line carries just one row of data.
    m_a->datoGestionale(conDati, QStringLiteral("SECONDO"), QStringLiteral("mai letto"));
    // A charge whose only row is reserved must read as one without data, not fall back on that
    // row.
    m_a->datoGestionale(senzaDati, QStringLiteral("FILE_ORIG"), QStringLiteral("solo il file"));

    const auto righe = ArchivioRigheFattura::Azienda().Addebiti(1, 0, std::nullopt, QString());
    QCOMPARE(righe.size(), size_t(2));
    // The two charges have equal sort fields, so the test counts on the first one stored being
    // returned first.
    QCOMPARE(righe[0].cTipoDato, QStringLiteral("ORDINE"));
    QCOMPARE(righe[0].cRiferimentoTesto, QStringLiteral("rif. 12"));
    QCOMPARE(righe[0].nRiferimentoNumero, *Currency::daTesto(QStringLiteral("7,5")));
    // The date reaches the line as text, day first; without data it is an empty string, as checked
    // below.
    QCOMPARE(righe[0].cRiferimentoData, QStringLiteral("15/03/2024"));
    QCOMPARE(righe[1].cTipoDato, QString());
    QCOMPARE(righe[1].cRiferimentoTesto, QString());
    QCOMPARE(righe[1].nRiferimentoNumero, Currency());
    QCOMPARE(righe[1].cRiferimentoData, QString());
}

void TestArchivioRighe::prestazioni_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("rigaAttesa"); // "" when not found
    QTest::newRow("codice") << "SRV"
                            << "Servizio";
    // This code and the next differ only by the apostrophe. Dropping it from the search would find
    // "Servizio lX" in place of "Apostrofo".
    QTest::newRow("senza apostrofo") << "lX"
                                     << "Servizio lX";
    QTest::newRow("con apostrofo") << "l'X"
                                   << "Apostrofo";
    QTest::newRow("inesistente") << "ZZ"
                                 << "";
    // The quotes belong to the code being searched for, and no service has that code. Read as part
    // of the SQL condition, the text would match every service.
    QTest::newRow("apostrofo che chiude") << "SRV' OR '1'='1"
                                          << "";
}

void TestArchivioRighe::prestazioni()
{
    QFETCH(QString, codice);
    QFETCH(QString, rigaAttesa);
    // The VAT code is stored between spaces and must be read back as "10".
    m_a->prestazione(QStringLiteral("SRV"), QStringLiteral("Servizio"), QStringLiteral("120"), false, 1,
                     QStringLiteral("  10 "), QStringLiteral("R01"));
    m_a->prestazione(QStringLiteral("lX"), QStringLiteral("Servizio lX"), QStringLiteral("50"));
    m_a->prestazione(QStringLiteral("l'X"), QStringLiteral("Apostrofo"), QStringLiteral("1"));
    const ArchivioRigheFattura archivio = ArchivioRigheFattura::Azienda();
    const auto p = archivio.LeggiPrestazione(codice);
    // The existence check and the reading must give the same answer for the same code, found or
    // not.
    QCOMPARE(archivio.EsistePrestazione(codice), !rigaAttesa.isEmpty());
    QCOMPARE(p.has_value(), !rigaAttesa.isEmpty());
    // For a code that is not found the test ends here, since the optional holds nothing to
    // compare.
    if (!p)
        return;
    QCOMPARE(p->cRigaInFattura, rigaAttesa);
    if (codice == QLatin1String("SRV")) {
        QCOMPARE(p->nImporto00, Currency::daUnita(120));
        QCOMPARE(p->nTipoAddebito, quint8(1));
        QCOMPARE(p->cSiglaIva, QStringLiteral("10"));
        QCOMPARE(p->cContoRicavo, QStringLiteral("R01"));
        QVERIFY(!p->lRichiestaQuantita);
    }
}

PROVA_MAIN(TestArchivioRighe)
} // namespace tst_archiviorighe

#include "tst_archiviorighe.moc"
