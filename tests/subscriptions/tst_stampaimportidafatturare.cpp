// The printed list of the charges still to invoice, on a real company
// database: the charges each choice of the print card takes and their order,
// the pages read back from the PDF (pdftotext, with the words' boxes), the
// running totals of the footer, a cancel while the job runs, a declined job,
// nothing to list and a query that fails.
#include "support/DittaAbbonamenti.h"
#include "support/ParolePdf.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "platform/cMotoreStampa.h"
#include "subscriptions/StampaImportiDaFatturare.h"
#include "subscriptions/frmImportiDaFatturare.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QtTest>

#include <algorithm>

namespace tst_stampaimportidafatturare {

using Scelta = SceltaImportiDaFatturare;
using Esito = StampaImportiDaFatturare::Esito;

namespace {

using namespace ParolePdf;

} // namespace

class TestStampaImportiDaFatturare : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selezione_data();
    void selezione();
    void ordine_data();
    void ordine();
    void elenco_data();
    void elenco();
    void colonne();
    void righeSenzaInterlinea_data();
    void righeSenzaInterlinea();
    void totaliPerPagina();
    void annullata_data();
    void annullata();
    void rifiutata();
    void nessunImporto_data();
    void nessunImporto();
    void letturaFallita();

private:
    // A charge of the queue; the fields not given keep the table's defaults.
    qint32 addebito(qint64 cliente, const QString &riga, const QString &importo, int tipo = 0, int ordine = 0,
                    const QVariant &inizio = {}, const QVariant &fine = {}, const QVariant &fattura = 0,
                    qint32 proForma = 0) const;
    // Billing suspended for the customer of that code from the date (a row of RubricaVarie).
    void sospendi(qint64 codice, const QVariant &dal) const;
    // The customers and charges most cases list: Alfa snc (10, suspended
    // since 15/03/2024) with two charges, Beta srl (20) with two charges
    // given out of order, one held by a pro-forma, and one charge of each
    // that is invoiced.
    void anagrafiche() const;
    // Prints the choice; the one PDF written.
    QString stampa(Scelta scelta, Esito atteso = Esito::Stampata);

    std::unique_ptr<DittaAbbonamenti> m_d;
    std::unique_ptr<StampaDiProva> m_uscita;
    QWidget m_finestra;
};

void TestStampaImportiDaFatturare::init()
{
    m_d = std::make_unique<DittaAbbonamenti>();
    m_uscita = std::make_unique<StampaDiProva>();
    Orologio::Imposta([] { return QDateTime(QDate(2024, 4, 8), QTime(9, 0)); });
    m_finestra.setWindowTitle(QStringLiteral("Addebiti a Clienti"));
}

void TestStampaImportiDaFatturare::cleanup()
{
    Orologio::Imposta({});
    m_uscita.reset();
    m_d.reset();
}

qint32 TestStampaImportiDaFatturare::addebito(qint64 cliente, const QString &riga, const QString &importo, int tipo,
                                              int ordine, const QVariant &inizio, const QVariant &fine,
                                              const QVariant &fattura, qint32 proForma) const
{
    return m_d->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                              {{QStringLiteral("codRubrica"), cliente},
                               {QStringLiteral("RigaInFattura"), riga},
                               {QStringLiteral("Importo"), DittaAbbonamenti::euro(importo).comeVariant()},
                               {QStringLiteral("TipoServizio"), tipo},
                               {QStringLiteral("OrdineRighe"), ordine},
                               {QStringLiteral("InizioPeriodo"), inizio},
                               {QStringLiteral("FinePeriodo"), fine},
                               {QStringLiteral("IDFatturaEmessa"), fattura},
                               {QStringLiteral("IDFatturaProForma"), proForma}});
}

void TestStampaImportiDaFatturare::sospendi(qint64 codice, const QVariant &dal) const
{
    const QVariant id = m_d->valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = ?"), {codice});
    m_d->InserisciRiga(QStringLiteral("RubricaVarie"), {{QStringLiteral("IDRubrica"), id},
                                                        {QStringLiteral("BloccaFatturazione"), true},
                                                        {QStringLiteral("DataBlocco"), dal},
                                                        {QStringLiteral("Note"), QStringLiteral("Insoluti")}});
}

void TestStampaImportiDaFatturare::anagrafiche() const
{
    m_d->cliente(20, QStringLiteral("Beta srl"));
    m_d->cliente(10, QStringLiteral("Alfa snc"));
    sospendi(10, QDate(2024, 3, 15));
    const qint32 proForma = m_d->proForma(20, 12, QDate(2024, 1, 31));
    const qint32 fattura = m_d->fattura(20, 5, QDate(2024, 2, 29));
    addebito(20, QStringLiteral("Canone marzo"), QStringLiteral("1250,5"), 3, 2, QDate(2024, 3, 1));
    addebito(20, QStringLiteral("Rimborso spese"), QStringLiteral("40"), 0, 1, QVariant(), QVariant(), 0, proForma);
    addebito(20, QStringLiteral("Canone febbraio fatturato"), QStringLiteral("99"), 2, 0, QDate(2024, 2, 1), QVariant(),
             fattura, proForma);
    addebito(10, QStringLiteral("Consulenza"), QStringLiteral("300"));
    addebito(10, QStringLiteral("Canone gennaio"), QStringLiteral("2,25"), 1, 0, QDate(2024, 1, 1));
    addebito(10, QStringLiteral("Gennaio fatturato"), QStringLiteral("7"), 1, 0, QDate(2024, 1, 1), QVariant(),
             fattura);
}

QString TestStampaImportiDaFatturare::stampa(Scelta scelta, Esito atteso)
{
    const Esito esito = StampaImportiDaFatturare::Stampa(&m_finestra, scelta);
    if (esito != atteso) {
        QTest::qFail("esito inatteso", __FILE__, __LINE__);
        return QString();
    }
    const QStringList file = cMotoreStampa::FileProva();
    return file.size() == 1 ? file.first() : QString();
}

// The charges each choice reads: customers by name, a customer's charges by
// OrdineRighe then period; those held by a pro-forma are there, the invoiced
// ones are not.
void TestStampaImportiDaFatturare::selezione_data()
{
    QTest::addColumn<Scelta>("scelta");
    QTest::addColumn<QStringList>("righe");
    const QString alfa1 = QStringLiteral("10|Alfa snc|Canone gennaio|2,25|1|sospeso 15/03/2024");
    const QString alfa2 = QStringLiteral("10|Alfa snc|Consulenza|300,00|0|sospeso 15/03/2024");
    const QString beta1 = QStringLiteral("20|Beta srl|Rimborso spese|40,00|0|");
    const QString beta2 = QStringLiteral("20|Beta srl|Canone marzo|1.250,50|3|");
    QTest::newRow("lista completa") << Scelta::ListaCompleta << QStringList{alfa2, alfa1, beta1, beta2};
    QTest::newRow("clienti non sospesi") << Scelta::ClientiNonSospesi << QStringList{beta1, beta2};
    QTest::newRow("clienti sospesi") << Scelta::ClientiSospesi << QStringList{alfa2, alfa1};
}

void TestStampaImportiDaFatturare::selezione()
{
    QFETCH(Scelta, scelta);
    QFETCH(QStringList, righe);
    anagrafiche();
    QStringList lette;
    for (const RigaImportoDaFatturare &r : LeggiImportiDaFatturare(m_d->connessione(), scelta))
        lette << QStringList{QString::number(r.codRubrica),
                             r.ragioneSociale,
                             r.rigaInFattura,
                             r.importo.formatta(),
                             QString::number(r.tipoServizio),
                             r.sospeso
                                 ? QStringLiteral("sospeso ") + r.dataBlocco.toString(QStringLiteral("dd/MM/yyyy"))
                                 : QString()}
                     .join(QLatin1Char('|'));
    QCOMPARE(lette, righe);
}

// Customers by name (without regard to case), then code; a customer's
// charges by OrdineRighe, then the start and the end of their period (no
// period first); each charge once, also for a customer with two rows in
// RubricaVarie. A charge is "customer|text|OrdineRighe|start|end", with
// "-" for a missing date.
void TestStampaImportiDaFatturare::ordine_data()
{
    QTest::addColumn<QStringList>("addebiti");
    QTest::addColumn<QStringList>("attesi");
    QTest::newRow("nome, poi codice") << QStringList{"5|B5|0|-|-", "10|A10|0|-|-", "3|B3|0|-|-", "30|A30|0|-|-"}
                                      << QStringList{"30 A30", "10 A10 (15/03/2024)", "3 B3", "5 B5"};
    QTest::newRow("ordine righe prima del periodo")
        << QStringList{"3|gennaio|2|2024-01-01|2024-01-31", "3|marzo|1|2024-03-01|2024-03-31"}
        << QStringList{"3 marzo", "3 gennaio"};
    QTest::newRow("inizio del periodo") << QStringList{"3|marzo|0|2024-03-01|2024-03-31",
                                                       "3|febbraio|0|2024-02-01|2024-02-29", "3|senza periodo|0|-|-"}
                                        << QStringList{"3 senza periodo", "3 febbraio", "3 marzo"};
    QTest::newRow("fine del periodo") << QStringList{"3|anno|0|2024-01-01|2024-12-31", "3|mese|0|2024-01-01|2024-01-31"}
                                      << QStringList{"3 mese", "3 anno"};
    // Customer 10 has two rows in RubricaVarie: its charges once each, with the first row's date.
    QTest::newRow("cliente con due blocchi")
        << QStringList{"10|uno|0|-|-", "10|due|1|-|-"} << QStringList{"10 uno (15/03/2024)", "10 due (15/03/2024)"};
    QTest::newRow("codice senza cliente") << QStringList{"99|orfano|0|-|-", "3|tre|0|-|-"} << QStringList{"3 tre"};
}

void TestStampaImportiDaFatturare::ordine()
{
    QFETCH(QStringList, addebiti);
    QFETCH(QStringList, attesi);
    m_d->cliente(5, QStringLiteral("Beta"));
    m_d->cliente(10, QStringLiteral("Alfa snc"));
    m_d->cliente(3, QStringLiteral("BETA"));
    m_d->cliente(30, QStringLiteral("alfa bis"));
    sospendi(10, QDate(2024, 3, 15));
    sospendi(10, QDate(2025, 1, 1));
    const auto data = [](const QString &testo) {
        return testo == QLatin1String("-") ? QVariant() : QVariant(QDate::fromString(testo, Qt::ISODate));
    };
    for (const QString &a : addebiti) {
        const QStringList c = a.split(QLatin1Char('|'));
        addebito(c.at(0).toLongLong(), c.at(1), QStringLiteral("1"), 0, c.at(2).toInt(), data(c.at(3)), data(c.at(4)));
    }
    QStringList letti;
    for (const RigaImportoDaFatturare &r : LeggiImportiDaFatturare(m_d->connessione(), Scelta::ListaCompleta))
        letti << QString::number(r.codRubrica) + QLatin1Char(' ') + r.rigaInFattura +
                     (r.sospeso ? r.dataBlocco.toString(QStringLiteral(" (dd/MM/yyyy)")) : QString());
    QCOMPARE(letti, attesi);
}

// The page of each choice as pdftotext lays it out: the date and page
// number, the titles, the choice's line, the headings; a customer's code and
// name on its first row only, its total after its rows, the note of a
// suspended customer in its narrow column on every one of its rows; the
// total of everything in the footer.
void TestStampaImportiDaFatturare::elenco_data()
{
    QTest::addColumn<Scelta>("scelta");
    QTest::addColumn<QStringList>("righe");
    const QStringList intestazione{QStringLiteral("08/04/2024 Pag. 1"), QStringLiteral("Lista Addebiti a Clienti"),
                                   QStringLiteral("(al netto di Iva, Cassa Previdenza, etc.)")};
    const QString colonne = QStringLiteral("CLIENTE PRESTAZIONE IMPORTO TIPO NOTE");
    const QStringList alfa{QStringLiteral("10 Alfa snc Consulenza 300,00 0 Fatturazione"),
                           QStringLiteral("sospesa al"),
                           QStringLiteral("15/03/2024"),
                           QStringLiteral("Canone gennaio 2,25 1 Fatturazione"),
                           QStringLiteral("sospesa al"),
                           QStringLiteral("15/03/2024"),
                           QStringLiteral("Totale cliente 302,25")};
    const QStringList beta{QStringLiteral("20 Beta srl Rimborso spese 40,00 0"),
                           QStringLiteral("Canone marzo 1.250,50 3"), QStringLiteral("Totale cliente 1.290,50")};
    const auto piede = [](const char *totale) {
        return QStringLiteral("Totale importi da fatturare ") + QString::fromLatin1(totale);
    };
    QTest::newRow("lista completa") << Scelta::ListaCompleta
                                    << intestazione + QStringList{QStringLiteral("- Lista completa -"), colonne} +
                                           alfa + beta + QStringList{piede("1.592,75")};
    QTest::newRow("clienti non sospesi")
        << Scelta::ClientiNonSospesi
        << intestazione + QStringList{QStringLiteral("- Solo importi relativi a clienti NON sospesi -"), colonne} +
               beta + QStringList{piede("1.290,50")};
    QTest::newRow("clienti sospesi") << Scelta::ClientiSospesi
                                     << intestazione +
                                            QStringList{QStringLiteral("- Solo importi relativi a clienti sospesi -"),
                                                        colonne} +
                                            alfa + QStringList{piede("302,25")};
}

void TestStampaImportiDaFatturare::elenco()
{
    QFETCH(Scelta, scelta);
    QFETCH(QStringList, righe);
    anagrafiche();
    const QString pdf = stampa(scelta);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(Righe(pdf), righe);
    // The note of the first row reads as one text, line after line in its column.
    if (scelta == Scelta::ClientiNonSospesi)
        return;
    QList<Parola> nota;
    for (const Parola &w : Parole(pdf))
        if (w.x0 > 269.5 && w.y0 > 30 && w.y0 < 41)
            nota << w;
    std::sort(nota.begin(), nota.end(),
              [](const Parola &a, const Parola &b) { return qAbs(a.y1 - b.y1) > 0.5 ? a.y1 < b.y1 : a.x0 < b.x0; });
    QString testo;
    for (const Parola &w : nota)
        testo += QLatin1Char(' ') + w.testo;
    QCOMPARE(testo, QStringLiteral(" Fatturazione sospesa al 15/03/2024"));
}

// Where the texts go on the landscape page (millimetres from the top left
// corner): the columns where they are defined, amounts closed on the right
// edge of theirs, the type centred in its column, the totals at their places.
void TestStampaImportiDaFatturare::colonne()
{
    anagrafiche();
    const QString pdf = stampa(Scelta::ClientiNonSospesi);
    QVERIFY(Esegui(QStringLiteral("pdfinfo"), {pdf}).contains(QLatin1String("842 x 595 pts (A4)")));
    const QList<Parola> parole = Parole(pdf);
    const auto una = [&parole](const QString &testo, int indice = 0) {
        const QList<Parola> trovate = Cerca(parole, testo);
        return trovate.size() > indice ? trovate.at(indice) : Parola{0, -1, -1, -1, -1, QString()};
    };
    const auto vicino = [](double a, double b) { return qAbs(a - b) < 0.3; };
    QVERIFY(vicino(una(QStringLiteral("08/04/2024")).x0, 15));
    QVERIFY(vicino(una(QStringLiteral("1")).x1, 285));
    QVERIFY(vicino((una(QStringLiteral("Lista")).x0 + una(QStringLiteral("Clienti")).x1) / 2, 297.0 / 2));
    QVERIFY(vicino(una(QStringLiteral("Lista")).y0, 10));
    for (const auto &[testo, x] : {std::pair{"CLIENTE", 15.0},
                                   {"PRESTAZIONE", 95.0},
                                   {"NOTE", 270.0},
                                   {"20", 15.0},
                                   {"Rimborso", 95.0},
                                   {"Canone", 95.0}})
        QVERIFY2(vicino(una(QString::fromLatin1(testo)).x0, x), testo);
    QVERIFY(vicino(una(QStringLiteral("CLIENTE")).y0, 25));
    // The first row under the rule of the headings (y 29), on the line after them.
    QVERIFY(una(QStringLiteral("20")).y0 > 29);
    QVERIFY(una(QStringLiteral("20")).y0 - una(QStringLiteral("CLIENTE")).y1 < 4);
    for (const char *importo : {"IMPORTO", "40,00", "1.250,50"})
        QVERIFY2(vicino(una(QString::fromLatin1(importo)).x1, 258), importo);
    for (const char *tipo : {"TIPO", "0", "3"}) {
        const Parola w = una(QString::fromLatin1(tipo));
        QVERIFY2(vicino((w.x0 + w.x1) / 2, 265), tipo);
    }
    QVERIFY(vicino(una(QStringLiteral("Totale")).x0, 190));
    QVERIFY(vicino(una(QStringLiteral("1.290,50")).x1, 240));
    const Parola piede = una(QStringLiteral("Totale"), 1);
    QVERIFY(vicino(piede.x0, 180));
    QVERIFY(vicino(piede.y1, 200));
    QVERIFY(vicino(una(QStringLiteral("1.290,50"), 1).x1, 258));
    QVERIFY(vicino(una(QStringLiteral("1.290,50"), 1).y1, 200));
}

// Every line of the body follows the one before it at one line's distance:
// each row starts on the line after the previous row (or after the lines its
// note takes), the customer's total on the line after its last row, and no
// line is left empty.
void TestStampaImportiDaFatturare::righeSenzaInterlinea_data()
{
    QTest::addColumn<Scelta>("scelta");
    QTest::addColumn<int>("linee");
    QTest::newRow("clienti non sospesi") << Scelta::ClientiNonSospesi << 3;
    QTest::newRow("lista completa") << Scelta::ListaCompleta << 10;
}

void TestStampaImportiDaFatturare::righeSenzaInterlinea()
{
    QFETCH(Scelta, scelta);
    QFETCH(int, linee);
    anagrafiche();
    const QString pdf = stampa(scelta);
    QList<double> basi;
    for (const Parola &w : Parole(pdf)) {
        if (w.y0 < 30 || w.y1 > 190)
            continue; // the page header and footer
        if (std::none_of(basi.cbegin(), basi.cend(), [&w](double y) { return qAbs(y - w.y1) < 0.1; }))
            basi << w.y1;
    }
    std::sort(basi.begin(), basi.end());
    QCOMPARE(basi.size(), linee);
    const double passo = basi.at(1) - basi.at(0);
    QVERIFY(passo > 3 && passo < 4); // one line at size 9
    for (qsizetype i = 1; i < basi.size(); ++i)
        QVERIFY2(qAbs(basi.at(i) - basi.at(i - 1) - passo) < 0.05, qPrintable(QString::number(i)));
}

// A list over several pages: the header on every page with its number, and
// the footer of each page with the total of the rows printed up to the end
// of that page; the last page's footer with the total of everything.
void TestStampaImportiDaFatturare::totaliPerPagina()
{
    m_d->cliente(20, QStringLiteral("Beta srl"));
    for (int i = 1; i <= 70; ++i)
        addebito(20, QStringLiteral("Voce %1").arg(i), QStringLiteral("%1").arg(i), 0, i);
    const QString pdf = stampa(Scelta::ListaCompleta);
    const QList<Parola> parole = Parole(pdf);
    QList<int> voci; // the pages of the rows, in print order
    for (qsizetype i = 0; i + 1 < parole.size(); ++i)
        if (parole.at(i).testo == QLatin1String("Voce"))
            voci << parole.at(i).pagina;
    QCOMPARE(voci.size(), 70);
    const int ultima = voci.last();
    QVERIFY(ultima >= 2);
    for (int pagina = 1; pagina <= ultima; ++pagina) {
        const QStringList linee = ParolePdf::LineeDellaPagina(parole, pagina);
        QCOMPARE(linee.first(), QStringLiteral("08/04/2024 Pag. %1").arg(pagina));
        QCOMPARE(linee.at(1), QStringLiteral("Lista Addebiti a Clienti"));
        const int fatte = int(std::count_if(voci.cbegin(), voci.cend(), [pagina](int p) { return p <= pagina; }));
        const Currency totale = Currency::daUnita(qint64(fatte) * (fatte + 1) / 2);
        QCOMPARE(linee.last(), QStringLiteral("Totale importi da fatturare ") + totale.formatta());
    }
    QCOMPARE(ParolePdf::LineeDellaPagina(parole, ultima).at(ParolePdf::LineeDellaPagina(parole, ultima).size() - 2),
             QStringLiteral("Totale cliente 2.485,00"));
}

// The user cancels while the job runs (after so many rows): the rows stop,
// the customer in hand still gets its total of the rows printed, the footer
// the total of those rows, and the job is closed into its file.
void TestStampaImportiDaFatturare::annullata_data()
{
    QTest::addColumn<int>("passo");
    QTest::addColumn<QStringList>("corpo");
    QTest::newRow("dopo la prima riga") << 1
                                        << QStringList{QStringLiteral("20 Beta srl Rimborso spese 40,00 0"),
                                                       QStringLiteral("Totale cliente 40,00"),
                                                       QStringLiteral("Totale importi da fatturare 40,00")};
    QTest::newRow("a metà del secondo cliente") << 3
                                                << QStringList{QStringLiteral("20 Beta srl Rimborso spese 40,00 0"),
                                                               QStringLiteral("Canone marzo 1.250,50 3"),
                                                               QStringLiteral("Totale cliente 1.290,50"),
                                                               QStringLiteral("30 Gamma spa Assistenza 5,00 0"),
                                                               QStringLiteral("Totale cliente 5,00"),
                                                               QStringLiteral("Totale importi da fatturare 1.295,50")};
}

void TestStampaImportiDaFatturare::annullata()
{
    QFETCH(int, passo);
    QFETCH(QStringList, corpo);
    anagrafiche();
    m_d->cliente(30, QStringLiteral("Gamma spa"));
    addebito(30, QStringLiteral("Assistenza"), QStringLiteral("5"));
    addebito(30, QStringLiteral("Formazione"), QStringLiteral("6"), 0, 1);
    m_uscita->Rispondi(DestinazioneStampa::Pdf, passo);
    const QString pdf = stampa(Scelta::ClientiNonSospesi);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(Righe(pdf).mid(5), corpo);
}

// The user declines the output: no job is written and nothing is shown.
void TestStampaImportiDaFatturare::rifiutata()
{
    anagrafiche();
    m_uscita->Rispondi(DestinazioneStampa::Annulla);
    QCOMPARE(StampaImportiDaFatturare::Stampa(&m_finestra, Scelta::ListaCompleta), Esito::NonAvviata);
    QCOMPARE(cMotoreStampa::FileProva(), QStringList());
    QCOMPARE(m_d->messaggi.testi(), QStringList());
}

// No charge for the choice: no job, nothing shown by the print itself; the
// window tells the message, with its caption.
void TestStampaImportiDaFatturare::nessunImporto_data()
{
    QTest::addColumn<Scelta>("scelta");
    QTest::addColumn<bool>("conAnagrafiche");
    QTest::addColumn<QString>("sql");
    QTest::newRow("coda vuota") << Scelta::ListaCompleta << false << QString();
    QTest::newRow("tutto fatturato") << Scelta::ListaCompleta << true
                                     << QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = 1");
    QTest::newRow("fattura nulla") << Scelta::ListaCompleta << true
                                   << QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = NULL");
    QTest::newRow("nessun sospeso") << Scelta::ClientiSospesi << true << QStringLiteral("DELETE FROM RubricaVarie");
    QTest::newRow("tutti sospesi") << Scelta::ClientiNonSospesi << true
                                   << QStringLiteral("DELETE FROM ImportiDaFatturare WHERE codRubrica = 20");
    QTest::newRow("codici senza cliente") << Scelta::ListaCompleta << true << QStringLiteral("DELETE FROM Rubrica");
}

void TestStampaImportiDaFatturare::nessunImporto()
{
    QFETCH(Scelta, scelta);
    QFETCH(bool, conAnagrafiche);
    QFETCH(QString, sql);
    if (conAnagrafiche)
        anagrafiche();
    if (!sql.isEmpty())
        m_d->connessione()->Esegui(sql);
    QCOMPARE(StampaImportiDaFatturare::Stampa(&m_finestra, scelta), Esito::NessunImporto);
    QCOMPARE(m_d->messaggi.conteggio(), 0);
    frmImportiDaFatturare::StampaLista(&m_finestra, scelta);
    QCOMPARE(m_d->messaggi.testi(), QStringList{QStringLiteral("Nessuna fattura da emettere!")});
    QCOMPARE(m_d->messaggi.ultima().stile, 48);
    QCOMPARE(m_d->messaggi.ultima().titolo, QStringLiteral("Addebiti a Clienti"));
    QCOMPARE(cMotoreStampa::FileProva(), QStringList());
}

// The charges cannot be read: the print throws the cause, the window shows
// it, and no job starts.
void TestStampaImportiDaFatturare::letturaFallita()
{
    anagrafiche();
    m_d->connessione()->Esegui(QStringLiteral("ALTER TABLE RubricaVarie RENAME TO RubricaVarieVecchia"));
    QVERIFY_THROWS_EXCEPTION(Errore, StampaImportiDaFatturare::Stampa(&m_finestra, Scelta::ListaCompleta));
    QCOMPARE(m_d->messaggi.conteggio(), 0);
    frmImportiDaFatturare::StampaLista(&m_finestra, Scelta::ListaCompleta);
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    QVERIFY2(m_d->messaggi.ultima().testo.contains(QLatin1String("RubricaVarie")),
             qPrintable(m_d->messaggi.ultima().testo));
    QCOMPARE(m_d->messaggi.ultima().stile, 48);
    QCOMPARE(cMotoreStampa::FileProva(), QStringList());
}

PROVA_MAIN(TestStampaImportiDaFatturare)
} // namespace tst_stampaimportidafatturare

#include "tst_stampaimportidafatturare.moc"
