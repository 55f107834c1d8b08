// The printed case, from the cases window's print command to the PDF read
// back: its header, the case's data with the customer's first branch, each
// activity's heading by the times it has, a case without activities, and an
// empty list.
#include "support/AziendaPratiche.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "cases/StampaPratica.h"
#include "cases/frmInterventiAssistenza.h"
#include "common/Orologio.h"
#include "database/mDittaInLinea.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QtTest>

namespace tst_stampapratica {

// QtTest calls init and cleanup around each data row, so every row gets its own company, print
// capture and window, and nothing written for one row reaches the next. The two tables feed
// titoloAttivita, which checks the heading function alone, and stampa, which checks the whole path
// through the window.
class TestStampaPratica : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void titoloAttivita_data();
    void titoloAttivita();
    void stampa_data();
    void stampa();
    void elencoVuoto();

private:
    // The lines of the PDF printed by the window's print command on the case.
    QStringList stampaDa(qint32 idPratica);

    // Owns the message collector whose address init hands to the window, so it has to be created
    // before m_f and released after it.
    std::unique_ptr<AziendaPratiche> m_a;
    std::unique_ptr<FinestraDiProva<frmInterventiAssistenza>> m_f;
    std::unique_ptr<StampaDiProva> m_pdf;
};

void TestStampaPratica::init()
{
    // The printed page is expected to carry 25/03/2024, so the clock is pinned to that day; with
    // the real date the check in stampa would fail on any other day.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 25), QTime(10, 0)); });
    m_a = std::make_unique<AziendaPratiche>();
    m_a->copiaPagine();
    m_pdf = std::make_unique<StampaDiProva>();
    m_f = std::make_unique<FinestraDiProva<frmInterventiAssistenza>>(&m_a->messaggi);
}

void TestStampaPratica::cleanup()
{
    // The window goes first because it was given a pointer to the messages held by m_a.
    m_f.reset();
    m_pdf.reset();
    m_a.reset();
    // Replaces the fixed clock with an empty function, so that 25 March 2024 does not stay set
    // after the test.
    Orologio::Imposta({});
}

// The rows cover the four combinations of start and end time, an empty text standing for a missing
// time. Column names and types must match the QFETCH lines of titoloAttivita, which looks them up
// by name at run time.
void TestStampaPratica::titoloAttivita_data()
{
    QTest::addColumn<QString>("inizio");
    QTest::addColumn<QString>("fine");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("due orari") << "09.30"
                               << "11.00"
                               << "Attività del: 06/03/2024 dalle ore 09.30 alle ore 11.00";
    QTest::newRow("solo la fine") << ""
                                  << "11.00"
                                  << "Attività del: 06/03/2024 alle ore 11.00";
    QTest::newRow("solo l'inizio") << "09.30"
                                   << ""
                                   << "Attività del: 06/03/2024 dalle ore 09.30";
    QTest::newRow("nessun orario") << ""
                                   << ""
                                   << "Attività del: 06/03/2024";
}

void TestStampaPratica::titoloAttivita()
{
    QFETCH(QString, inizio);
    QFETCH(QString, fine);
    QFETCH(QString, titolo);
    // The last two fields stay empty because the expected heading is made of the date and times
    // alone.
    QCOMPARE(TitoloAttivitaStampa({QDate(2024, 3, 6), inizio, fine, QString(), QString()}), titolo);
}

// Failures come back as a one-line text instead of a QCOMPARE here, since a check failing inside a
// helper would only leave the helper. The caller then finds its expected texts missing and shows
// this line in the failure message.
QStringList TestStampaPratica::stampaDa(qint32 idPratica)
{
    m_f->apri();
    // The list is moved to the wanted case before the command is sent, since the command itself
    // carries no case ID.
    if (!m_f->frame()->PosizionaRecord(idPratica))
        return {QStringLiteral("pratica non nell'elenco")};
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    // Exactly one PDF is required: two files are refused just like none, as it would be unclear
    // which one to read.
    const QStringList file = cMotoreStampa::FileProva().filter(QStringLiteral(".pdf"));
    if (file.size() != 1)
        return {QStringLiteral("nessun PDF")};
    return ParolePdf::Righe(file.constFirst());
}

// A null QDate stands for a case still open; the row without activities also checks that no
// activity heading is printed.
void TestStampaPratica::stampa_data()
{
    QTest::addColumn<QDate>("chiusura");
    QTest::addColumn<bool>("attivita");
    QTest::newRow("chiusa, con attività") << QDate(2024, 3, 20) << true;
    QTest::newRow("aperta, senza attività") << QDate() << false;
}

void TestStampaPratica::stampa()
{
    QFETCH(QDate, chiusura);
    QFETCH(bool, attivita);
    const qint32 cliente = m_a->cliente(7, QStringLiteral("Rossi Srl"));
    // Branch 3 is written before branch 1 on purpose: a print that took the branch inserted first
    // would show Via Terza 3 and fail the checks below.
    m_a->sede(cliente, 3, QStringLiteral("Via Terza 3"), QStringLiteral("00300"), QStringLiteral("Ostia"),
              QStringLiteral("RM"), QStringLiteral("0633333333"));
    m_a->sede(cliente, 1, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("Roma"),
              QStringLiteral("RM"), QStringLiteral("0611111111"));
    const qint32 idp =
        m_a->pratica(7, QStringLiteral("Rete lenta"), chiusura, 0, QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    if (attivita) {
        // No date is given here, so the heading expected below, 06/03/2024, depends on the default
        // date of the activity's data.
        m_a->attivita(idp, {.descrizione = QStringLiteral("Sopralluogo"), .tecnico = QStringLiteral("MR")});
        // The times are set by SQL on the row found by its description, so the two descriptions
        // must stay different. 1899-12-30 is the zero day of OLE dates, used where only the time
        // of day counts.
        m_a->connessione()->Esegui(QStringLiteral("UPDATE Interventi SET InizioOre = '1899-12-30 09:30:00', FineOre = "
                                                  "'1899-12-30 11:00:00' WHERE Descrizione = 'Sopralluogo'"));
        m_a->attivita(
            idp,
            {.descrizione = QStringLiteral("Cablaggio"), .data = QDate(2024, 3, 7), .tecnico = QStringLiteral("GB")});
        // Only the end time is set, which leads to the heading "alle ore 11.00" without "dalle
        // ore".
        m_a->connessione()->Esegui(
            QStringLiteral("UPDATE Interventi SET FineOre = '1899-12-30 11:00:00' WHERE Descrizione = 'Cablaggio'"));
    }
    const QStringList righe = stampaDa(idp);
    // Checked before the text, so that an unexpected message from the window is reported itself
    // and not as a missing line.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    const QString testo = righe.join(QLatin1Char('\n'));

    QStringList attese{QStringLiteral("25/03/2024"),
                       QStringLiteral("PRATICA CLIENTE Rossi Srl"),
                       QStringLiteral("Data Apertura: 01/03/2024"),
                       QStringLiteral("Cliente: Rossi Srl"),
                       QStringLiteral("Via Roma 1"),
                       QStringLiteral("00100 Roma"),
                       QStringLiteral("0611111111"),
                       QStringLiteral("Oggetto: Rete lenta"),
                       chiusura.isValid() ? QStringLiteral("Data Chiusura: 20/03/2024")
                                          : QStringLiteral("Data Chiusura:"),
                       QString(100, QLatin1Char('_'))};
    // An empty name is left out because every text contains the empty string, and the check would
    // prove nothing.
    if (!mDittaInLinea::NomeAziendaInLinea().isEmpty())
        attese << mDittaInLinea::NomeAziendaInLinea();
    if (attivita)
        attese << QStringLiteral("Attività del: 06/03/2024 dalle ore 09.30 alle ore 11.00")
               << QStringLiteral("Descrizione Attività: Sopralluogo") << QStringLiteral("Responsabile: MR")
               << QStringLiteral("Attività del: 07/03/2024 alle ore 11.00")
               << QStringLiteral("Descrizione Attività: Cablaggio") << QStringLiteral("Responsabile: GB");
    // The search in the joined text also accepts an expected text that shares its line with
    // others. QVERIFY2 leaves the test at the first missing text and shows everything that was
    // read.
    for (const QString &t : attese)
        QVERIFY2(righe.contains(t) || testo.contains(t), qPrintable(t + QStringLiteral(" manca in:\n") + testo));
    // The case is printed once, with the first branch only.
    QCOMPARE(testo.count(QStringLiteral("Data Apertura:")), 1);
    QVERIFY(!testo.contains(QStringLiteral("Via Terza")));
    // The activities must follow their dates, 6 March before 7 March. Comparing positions is
    // enough because the loop above has already found both names; a missing one would give -1.
    if (!attivita)
        QVERIFY(!testo.contains(QStringLiteral("Attività del:")));
    else
        QVERIFY(testo.indexOf(QStringLiteral("Sopralluogo")) < testo.indexOf(QStringLiteral("Cablaggio")));
}

// No case is written, so the command must stop at the warning. The last check asks for no file of
// any kind, not just no PDF.
void TestStampaPratica::elencoVuoto()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessuna Pratica da stampare!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Pratiche Clienti"));
    QCOMPARE(cMotoreStampa::FileProva(), QStringList());
}

PROVA_MAIN(TestStampaPratica)
} // namespace tst_stampapratica

#include "tst_stampapratica.moc"
