// The customer ledger over a real company: the selection (its filters, the
// signed amounts, what was collected and the residual, the header data of
// the first branch, a customer gone, the self-invoices left out, a failing
// query) and the window driven offscreen by its controls' names, its print
// read back from the PDF with the words' places (one document per customer
// with its own pages and totals).
#include "support/AziendaIncassi.h"
#include "support/FinestraDiProva.h"
#include "support/ParolePdf.h"

#include "collections/RegistraIncassi.h"
#include "collections/SelezionePartitario.h"
#include "collections/StampaPartitario.h"
#include "collections/frmPartitario.h"
#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "framework/tqExplorerBar.h"
#include "platform/cMotoreStampa.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace tst_partitario {

using namespace ParolePdf;
using Saldo = Partitario::Saldo;

namespace {

// The same text is expected as the window's title, the input card's title, the title of the
// message boxes and the second printed line.
const QString Titolo = QStringLiteral("Partitario");

// Takes the highest page number any word carries, so an empty list gives 0 and a page without
// words counts only if a later page has some. A print that stampate() could not read therefore
// shows up as 0 pages.
int Pagine(const QList<Parola> &parole)
{
    int n = 0;
    for (const Parola &w : parole)
        n = std::max(n, w.pagina);
    return n;
}

// Rossi Srl (7): two branches (the lower TipoSede is Rome's), invoice 5
// settled, invoice 12 partly collected, credit note 2 partly collected, a
// self-invoice of series 6; Zeta Srl (3): no branch, invoice 13 not
// collected; invoice 14 of a customer gone (99).
class Azienda : public AziendaIncassi
{
public:
    // The rows are inserted in an order that differs from the expected one, so that a selection
    // returning them as stored would fail. Rossi goes in before Zeta although 3 sorts before 7,
    // and by name Rossi would come first too.
    Azienda()
    {
        // The old row goes first, so that the suffixes inserted next are the ones in force: A ends
        // up on the ordinary invoices' numbers and NC on the credit note's.
        connessione()->Esegui(QStringLiteral("DELETE FROM DatiStudio"));
        InserisciRiga(QStringLiteral("DatiStudio"), {{"Coda", "A"}, {"Coda2", "B"}, {"Coda3", "NC"}});
        // cliente() gives back the Rubrica ID, which the UPDATE and sede() need. The documents
        // below are tied to the customer by its code, 7, and not by this ID.
        const qint32 rossi = cliente(7, QStringLiteral("Rossi Srl"));
        connessione()->Esegui(QStringLiteral("UPDATE Rubrica SET CodiceFiscale = ?, PartitaIva = ? WHERE ID = ?"),
                              {QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("01234567890"), rossi});
        // The branch with the higher TipoSede is stored first and has a phone of its own, so
        // picking the first row instead of the lowest TipoSede would print Milan's address and
        // 02999.
        sede(rossi, 2, QStringLiteral("Via Verdi 2"), QStringLiteral("20100"), QStringLiteral("Milano"),
             QStringLiteral("MI"), QStringLiteral("02999"), QString());
        sede(rossi, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("Roma"),
             QStringLiteral("RM"), QStringLiteral("06123"), QStringLiteral("06456"));
        const qint32 zeta = cliente(3, QStringLiteral("Zeta Srl"));
        connessione()->Esegui(QStringLiteral("UPDATE Rubrica SET PartitaIva = ? WHERE ID = ?"),
                              {QStringLiteral("99988877766"), zeta});

        // Numbers and dates disagree on purpose: by date the order is 5, 12, 2, by number it would
        // be 2, 5, 12. Only this invoice is passed as settled, and it is the only one the settled
        // filter returns.
        const qint32 f5 = documento(7, 5, QDate(2024, 1, 10), QStringLiteral("50,00"), 1, true);
        incasso(f5, QDate(2024, 1, 20), QStringLiteral("50,00"));
        // Two collections on one invoice check the sum: 200,00 + 34,56 = 234,56 collected, which
        // leaves 1.000,00 of the 1.234,56.
        const qint32 f12 = documento(7, 12, QDate(2024, 3, 15), QStringLiteral("1.234,56"));
        incasso(f12, QDate(2024, 3, 20), QStringLiteral("200,00"));
        incasso(f12, QDate(2024, 3, 25), QStringLiteral("34,56"));
        // The credit note's amount is passed positive with -1 as its sign, while its collection is
        // passed already negative. The residual is then -100,00 - (-40,00) = -60,00.
        const qint32 nc2 = documento(7, 2, QDate(2024, 3, 20), QStringLiteral("100,00"), -1);
        incasso(nc2, QDate(2024, 3, 21), QStringLiteral("-40,00"));
        // Dated after every other document, the self-invoice would change the proposed end date as
        // well as the lists if its series were not left out.
        documento(7, 1, QDate(2024, 12, 31), QStringLiteral("999,00"), 1, false, 6);
        documento(3, 13, QDate(2024, 3, 16), QStringLiteral("200,00"));
        // No cliente() call is made for 99, so this document has no Rubrica row to join. The
        // selection must still return it, under the bare code.
        documento(99, 14, QDate(2024, 3, 17), QStringLiteral("10,00"));
    }

    // Adds one RubricaSedi row. idRubrica is the ID returned by cliente(), not the customer's
    // code. An empty fax, as for Milan, is stored as given.
    void sede(qint32 idRubrica, int tipo, const QString &indirizzo, const QString &cap, const QString &comune,
              const QString &provincia, const QString &telefono, const QString &fax) const
    {
        InserisciRiga(QStringLiteral("RubricaSedi"), {{"IDRubrica", idRubrica},
                                                      {"TipoSede", tipo},
                                                      {"Indirizzo", indirizzo},
                                                      {"CAP", cap},
                                                      {"Comune", comune},
                                                      {"Provincia", provincia},
                                                      {"Telefono", telefono},
                                                      {"Fax", fax}});
    }
};

// "code:number,number|code:..." of a selection.
QString Codici(const QList<ClientePartitario> &clienti)
{
    // Customers and documents keep the order in which the selection returned them, so comparing
    // the text checks the sorting as well as the content. No customers gives an empty string. For
    // example 3:13|7:5,12,2 means customer 3 with document 13, then customer 7 with three
    // documents.
    QStringList parti;
    for (const ClientePartitario &c : clienti) {
        QStringList numeri;
        for (const DocumentoPartitario &d : c.documenti)
            numeri << QString::number(d.numero);
        parti << QString::number(c.codice) + QLatin1Char(':') + numeri.join(QLatin1Char(','));
    }
    return parti.join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so a test may delete rows
// or rename tables without affecting the next one. Only the private slots are run as tests; the
// helpers below them stay ordinary methods and rely on the fixtures that init() has built.
class TestPartitario : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selezione_data();
    void selezione();
    void importi();
    void intestazioni();
    void dateProposte();
    void selezioneFallita();
    void finestra();
    void intervalloErrato();
    void nessuno_data();
    void nessuno();
    void stampa();
    void stampaFiltrata_data();
    void stampaFiltrata();
    void clienteInesistente();
    void letturaFallita();

private:
    SelezionePartitario selezionePartitario() const { return SelezionePartitario(m_a->connessione()); }
    // The window made by the folder's registration, shown on its card.
    void apri();
    // The PDF's words (the one file the job wrote).
    QList<Parola> stampate() const;
    // Each entry is "controlName=value", applied in list order. The window must already be open
    // through apri().
    void imposta(const QStringList &impostazioni) const;

    // The window's fixture keeps the address of this company's message collector, so the company
    // has to outlive m_f.
    std::unique_ptr<Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmPartitario>> m_f;
    std::unique_ptr<StampaDiProva> m_pdf;
};

// The clock is fixed before anything else is built, because the printed header carries the current
// date: 08/04/2024 in the expected pages. The window is not made here, so the tests of the
// selection alone run without it.
void TestPartitario::init()
{
    Orologio::Imposta([] { return QDateTime(QDate(2024, 4, 8), QTime(9, 0)); });
    m_a = std::make_unique<Azienda>();
    m_a->copiaPagine({QStringLiteral("mnuPartitario.HTM")});
    m_pdf = std::make_unique<StampaDiProva>();
}

// The window goes first, since it works on the company's connection and messages, and the company
// last. The fixed clock is then replaced by an empty function, so that it does not carry over into
// other tests.
void TestPartitario::cleanup()
{
    m_f.reset();
    m_pdf.reset();
    m_a.reset();
    Orologio::Imposta({});
}

// The expected text is in the format of Codici(). A null end date leaves the period open.
// Customers left with no document by the filter must vanish from the result instead of appearing
// with an empty list.
void TestPartitario::selezione_data()
{
    QTest::addColumn<QDate>("dal");
    QTest::addColumn<QDate>("al");
    QTest::addColumn<Saldo>("saldo");
    QTest::addColumn<qint64>("cliente"); // 0: every customer
    QTest::addColumn<QString>("attesi");

    const QDate inizio(2024, 1, 1);
    // By customer code, not name; by date within a customer; series 6 never.
    QTest::newRow("tutti, senza data fine")
        << inizio << QDate() << Saldo::Tutti << qint64(0) << QStringLiteral("3:13|7:5,12,2|99:14");
    QTest::newRow("fino a fine anno") << inizio << QDate(2024, 12, 31) << Saldo::Tutti << qint64(0)
                                      << QStringLiteral("3:13|7:5,12,2|99:14");
    QTest::newRow("saldati") << inizio << QDate() << Saldo::Saldati << qint64(0) << QStringLiteral("7:5");
    QTest::newRow("non saldati") << inizio << QDate() << Saldo::NonSaldati << qint64(0)
                                 << QStringLiteral("3:13|7:12,2|99:14");
    // Both limits fall exactly on a document's date, invoice 12 on the 15th and invoice 13 on the
    // 16th, so an exclusive comparison at either end would lose one of them.
    QTest::newRow("periodo, estremi compresi")
        << QDate(2024, 3, 15) << QDate(2024, 3, 16) << Saldo::Tutti << qint64(0) << QStringLiteral("3:13|7:12");
    QTest::newRow("un cliente") << inizio << QDate() << Saldo::Tutti << qint64(7) << QStringLiteral("7:5,12,2");
    // Code 8 belongs to nobody in the company. The selection answers with an empty list and no
    // error; refusing an unknown code is left to the window, as clienteInesistente() checks.
    QTest::newRow("un cliente senza documenti") << inizio << QDate() << Saldo::Tutti << qint64(8) << QString();
    QTest::newRow("nessuno") << QDate(2025, 1, 1) << QDate() << Saldo::Tutti << qint64(0) << QString();
}

void TestPartitario::selezione()
{
    QFETCH(QDate, dal);
    QFETCH(QDate, al);
    QFETCH(Saldo, saldo);
    QFETCH(qint64, cliente);
    QFETCH(QString, attesi);
    FiltroPartitario f;
    f.dal = dal;
    f.al = al;
    f.saldo = saldo;
    // The filter's customer is set only for a real code. Assigning 0 would ask for customer 0
    // instead of leaving the filter open to all of them.
    if (cliente != 0)
        f.cliente = cliente;
    QCOMPARE(Codici(selezionePartitario().Leggi(f)), attesi);
}

// Signed amounts (a credit note negative, its collections too), the
// collected sum (0 without collections), the residual, the number's suffix.
void TestPartitario::importi()
{
    // Only the start date is set, so the filter's other members keep their defaults, which select
    // all five ordinary documents.
    FiltroPartitario f;
    f.dal = QDate(2024, 1, 1);
    QStringList righe;
    for (const ClientePartitario &c : selezionePartitario().Leggi(f))
        for (const DocumentoPartitario &d : c.documenti)
            righe << QStringList{d.Descrizione(), d.importo.formatta(), d.incassato.formatta(), d.Residuo().formatta()}
                         .join(QLatin1Char('|'));
    // The rows follow customer code and then date. Invoice 5 is fully collected, 50,00 - 50,00 =
    // 0,00, while invoice 13 has no collection and must give 0,00 collected and its whole 200,00
    // as residual.
    QCOMPARE(righe, (QStringList{QStringLiteral("Documento n. 13 A del 16/03/2024|200,00|0,00|200,00"),
                                 QStringLiteral("Documento n. 5 A del 10/01/2024|50,00|50,00|0,00"),
                                 QStringLiteral("Documento n. 12 A del 15/03/2024|1.234,56|234,56|1.000,00"),
                                 QStringLiteral("Documento n. 2 NC del 20/03/2024|-100,00|-40,00|-60,00"),
                                 QStringLiteral("Documento n. 14 A del 17/03/2024|10,00|0,00|10,00")}));
}

// The lowest TipoSede gives address, phone and fax; no branch: a lone dash
// and no phone; a customer gone: an empty name and its own code.
void TestPartitario::intestazioni()
{
    FiltroPartitario f;
    f.dal = QDate(2024, 1, 1);
    QStringList righe;
    for (const ClientePartitario &c : selezionePartitario().Leggi(f))
        righe << QStringList{c.Intestazione(), c.Indirizzo(), c.DatiFiscali()}.join(QLatin1Char('|'));
    // Data that is absent takes its label with it: Zeta has only the P.I. part, and customer 99
    // ends with nothing after the last bar. The space before (99) is the separator left over from
    // the empty name.
    QCOMPARE(righe,
             (QStringList{QStringLiteral("Zeta Srl (3)|-|P.I. 99988877766"),
                          QStringLiteral("Rossi Srl (7)|Via Roma 1 - 00100 Roma (RM)|Tel.06123   Fax. 06456   C.F. "
                                         "RSSMRA80A01H501U   P.I. 01234567890"),
                          QStringLiteral(" (99)|-|")}));
}

// The proposed range runs from invoice 5 to credit note 2. The self-invoice of 31/12/2024 must not
// stretch it.
void TestPartitario::dateProposte()
{
    const auto date = selezionePartitario().DateProposte();
    QVERIFY(date);
    QCOMPARE(date->first, QDate(2024, 1, 10));
    QCOMPARE(date->second, QDate(2024, 3, 20));
    // After this only the self-invoice is left. The table is not empty, yet there must be no dates
    // to propose.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM FattureEmesse WHERE Sezionale < 6"));
    QVERIFY(!selezionePartitario().DateProposte());
}

// Taking away the collections' table makes the query fail. Leggi() has to throw then, because an
// empty list would look the same as a period without documents.
void TestPartitario::selezioneFallita()
{
    m_a->connessione()->Esegui(QStringLiteral("ALTER TABLE Incassi RENAME TO IncassiAltrove"));
    FiltroPartitario f;
    f.dal = QDate(2024, 1, 1);
    QVERIFY_THROWS_EXCEPTION(Errore, selezionePartitario().Leggi(f));
}

// Goes through the registration and not through the constructor, so a form that is missing from
// the folder or registered under another name fails here. Every test that touches m_f has to call
// this first.
void TestPartitario::apri()
{
    std::function<QWidget *(QWidget *)> fabbrica;
    // The callback receives a name and a factory for each registered window; only the factory of
    // the wanted one is kept. If the name never comes, fabbrica stays empty and the next check
    // fails.
    RegistraIncassi([&](const QString &n, std::function<QWidget *(QWidget *)> fb) {
        if (n == QLatin1String("frmPartitario"))
            fabbrica = std::move(fb);
    });
    QVERIFY(fabbrica);
    auto *w = qobject_cast<frmPartitario *>(fabbrica(nullptr));
    QVERIFY(w);
    // The fixture gets the company's message collector, so what the window says can be read from
    // m_a->messaggi.
    m_f = std::make_unique<FinestraDiProva<frmPartitario>>(&m_a->messaggi);
    m_f->adotta(w);
    m_f->mostra();
    // Opening must be silent. The tests that follow compare the complete list of messages, and one
    // shown at start-up would spoil their counts.
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
}

// Gives an empty list unless exactly one file was written. All the customers' documents have to be
// in that one file, and a job split over several would fail the page counts.
QList<Parola> TestPartitario::stampate() const
{
    const QStringList file = cMotoreStampa::FileProva();
    if (file.size() != 1)
        return {};
    return Parole(file.constFirst());
}

// The order of the entries matters, since a change may enable or disable another control: the
// customer's box is ticked before its code is written.
void TestPartitario::imposta(const QStringList &impostazioni) const
{
    for (const QString &i : impostazioni) {
        const QString nome = i.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so "txtA=" gives an empty value and clears
        // the box.
        const QString valore = i.section(QLatin1Char('='), 1);
        QWidget *c = m_f->controllo(nome);
        // The control's type decides how the value is read: text for a line edit, 1 for checked
        // and anything else for unchecked on a button, a zero-based index for a combo box.
        // "cmbSeleziona=2" thus picks the third choice, the unsettled documents.
        if (auto *box = qobject_cast<QLineEdit *>(c))
            box->setText(valore);
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            b->setChecked(valore == QLatin1String("1"));
        else if (auto *cmb = qobject_cast<QComboBox *>(c))
            cmb->setCurrentIndex(valore.toInt());
    }
}

// The card: one input card and no list, the three choices, the customer's
// code enabled only with its box, the dates of the first and last ordinary
// documents.
void TestPartitario::finestra()
{
    apri();
    QCOMPARE(m_f->finestra()->objectName(), QStringLiteral("frmPartitario"));
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    QCOMPARE(m_f->controllo<QWidget>("corInput0")->windowTitle(), Titolo);
    QVERIFY(!m_f->frame()->HaElenco());
    QCOMPARE(m_f->frame()->NumeroSchedeInput(), quint8(1));
    QCOMPARE(m_f->frame()->aDatis().Conteggio(), 5);
    // The position in this list is the index of the datum on the card, so the order is part of the
    // check. Index 2, the customer's code, is the one expected to offer the F4 list.
    const QStringList etichette{QStringLiteral("Seleziona"), QStringLiteral("Seleziona nominativo"),
                                QStringLiteral("Nominativo"), QStringLiteral("Data inizio"),
                                QStringLiteral("Data fine")};
    for (int n = 0; n < etichette.size(); ++n)
        QCOMPARE(m_f->frame()->aDati(quint8(n)).Etichetta(), etichette.at(n));
    QVERIFY(m_f->frame()->aDati(2).HaElencoF4());
    auto *cmb = m_f->controllo<QComboBox>("cmbSeleziona");
    QCOMPARE(cmb->count(), 3);
    QCOMPARE(cmb->itemText(2), QStringLiteral("Solo i documenti non saldati"));
    QCOMPARE(cmb->currentIndex(), 0);
    // These are the dates that dateProposte() expects from the selection, here in the form shown
    // to the user.
    QCOMPARE(m_f->controllo<QLineEdit>("txtDa")->text(), QStringLiteral("10/01/2024"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtA")->text(), QStringLiteral("20/03/2024"));
    auto *chk = m_f->controllo<QCheckBox>("chkNominativo");
    auto *codice = m_f->controllo<QLineEdit>("txtNominativo");
    QVERIFY(!chk->isChecked());
    QVERIFY(!codice->isEnabled());
    // The box is switched both ways, because enabling the code alone would not show that unticking
    // disables it again.
    chk->setChecked(true);
    QVERIFY(codice->isEnabled());
    chk->setChecked(false);
    QVERIFY(!codice->isEnabled());
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestPartitario::intervalloErrato()
{
    apri();
    // The start is just one day after the end, the smallest wrong interval. Equal dates are
    // accepted: a row of nessuno_data() uses 10/01/2024 for both and gets past this check.
    imposta({QStringLiteral("txtDa=20/03/2024"), QStringLiteral("txtA=19/03/2024")});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Intervallo date errato!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

// The warning's wording follows the choice in the combo box, so each choice has a row whose period
// holds no matching document.
void TestPartitario::nessuno_data()
{
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QString>("messaggio");
    // The end date has to be cleared too. The proposed 20/03/2024 would come before the new start
    // and bring up the wrong interval message instead.
    QTest::newRow("tutti") << QStringList{QStringLiteral("txtDa=01/01/2025"), QStringLiteral("txtA=")}
                           << QStringLiteral("Nessuna documento in elenco!");
    // The end stays at the proposed 20/03/2024. March has documents, but the only settled one is
    // of 10 January.
    QTest::newRow("saldati") << QStringList{QStringLiteral("cmbSeleziona=1"), QStringLiteral("txtDa=01/03/2024")}
                             << QStringLiteral("Nessuna documento saldato in elenco!");
    // The only document of that day is invoice 5, which is settled.
    QTest::newRow("non saldati") << QStringList{QStringLiteral("cmbSeleziona=2"), QStringLiteral("txtDa=10/01/2024"),
                                                QStringLiteral("txtA=10/01/2024")}
                                 << QStringLiteral("Nessuna documento non saldato in elenco!");
}

void TestPartitario::nessuno()
{
    QFETCH(QStringList, impostazioni);
    QFETCH(QString, messaggio);
    apri();
    imposta(impostazioni);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
}

// Every customer a document of its own, its pages numbered from 1: the
// header of its name, address and tax data, one line per document, its own
// totals in the footer; the window stays on its card.
void TestPartitario::stampa()
{
    apri();
    // With no end date the self-invoice of 31/12/2024 falls inside the period, so only its series
    // can keep it off the paper.
    imposta({QStringLiteral("txtA=")});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    const QList<Parola> parole = stampate();
    QCOMPARE(Pagine(parole), 3);
    const QString colonne = QStringLiteral("Descrizione Importo Incassato Residuo");
    QCOMPARE(ParolePdf::LineeDellaPagina(parole, 1),
             (QStringList{QStringLiteral("08/04/2024 Pag. 1"), Titolo, QStringLiteral("Zeta Srl (3)"),
                          QStringLiteral("-"), QStringLiteral("P.I. 99988877766"), colonne,
                          QStringLiteral("Documento n. 13 A del 16/03/2024 200,00 0,00 200,00"),
                          QStringLiteral("TOTALE € 200,00 € 0,00 € 200,00")}));
    // The totals add signed amounts: 50,00 + 1.234,56 - 100,00 = 1.184,56, then 50,00 + 234,56 -
    // 40,00 = 244,56, and the residuals 0,00 + 1.000,00 - 60,00 = 940,00.
    QCOMPARE(ParolePdf::LineeDellaPagina(parole, 2),
             (QStringList{QStringLiteral("08/04/2024 Pag. 1"), Titolo, QStringLiteral("Rossi Srl (7)"),
                          QStringLiteral("Via Roma 1 - 00100 Roma (RM)"),
                          QStringLiteral("Tel.06123 Fax. 06456 C.F. RSSMRA80A01H501U P.I. 01234567890"), colonne,
                          QStringLiteral("Documento n. 5 A del 10/01/2024 50,00 50,00 0,00"),
                          QStringLiteral("Documento n. 12 A del 15/03/2024 1.234,56 234,56 1.000,00"),
                          QStringLiteral("Documento n. 2 NC del 20/03/2024 -100,00 -40,00 -60,00"),
                          QStringLiteral("TOTALE € 1.184,56 € 244,56 € 940,00")}));
    // With no tax data the customer's third header line is missing altogether, so the column
    // titles follow the dash directly. The name line reads (99) without the leading space, as the
    // lines are rebuilt from words.
    QCOMPARE(ParolePdf::LineeDellaPagina(parole, 3),
             (QStringList{QStringLiteral("08/04/2024 Pag. 1"), Titolo, QStringLiteral("(99)"), QStringLiteral("-"),
                          colonne, QStringLiteral("Documento n. 14 A del 17/03/2024 10,00 0,00 10,00"),
                          QStringLiteral("TOTALE € 10,00 € 0,00 € 10,00")}));

    // The places: the description from 1 mm, the amounts ending at 140, 170 and 195 mm, the title centred.
    const auto una = [&parole](const QString &testo, int pagina) {
        // The match is on the whole word, so 234,56 does not find 1.234,56. The first match wins,
        // which is why the words looked up occur once on their page or, like the title, are
        // expected there once.
        for (const Parola &w : parole)
            if (w.testo == testo && w.pagina == pagina)
                return w;
        return Parola{};
    };
    QVERIFY(qAbs(una(QStringLiteral("Documento"), 1).x0 - 1) < 0.6);
    QVERIFY(qAbs(una(QStringLiteral("Descrizione"), 1).x0 - 1) < 0.6);
    // Amounts are aligned to the right, so it is the word's right edge, x1, that is compared, with
    // a tolerance of 0.6 mm. The description is aligned to the left and is checked on x0.
    QVERIFY(qAbs(una(QStringLiteral("1.234,56"), 2).x1 - 140) < 0.6);
    QVERIFY(qAbs(una(QStringLiteral("234,56"), 2).x1 - 170) < 0.6);
    QVERIFY(qAbs(una(QStringLiteral("1.000,00"), 2).x1 - 195) < 0.6);
    QVERIFY(qAbs(una(QStringLiteral("TOTALE"), 2).x1 - 110) < 0.6);
    const Parola titolo = una(Titolo, 2);
    // The midpoint of the word must lie within 1 mm of 105 mm, the middle of a sheet 210 mm wide.
    QVERIFY(qAbs((titolo.x0 + titolo.x1) / 2 - 105) < 1);
    // The footer stands under the body, the header's date above it.
    QVERIFY(una(QStringLiteral("TOTALE"), 2).y0 > una(QStringLiteral("NC"), 2).y1);
    // The y values grow down the page, so a smaller bottom edge means higher up.
    QVERIFY(una(QStringLiteral("08/04/2024"), 2).y1 < titolo.y1);

    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

// The settings are applied in order on a freshly opened card, whose dates are the proposed ones.
// These already cover all the ordinary documents, so only the customer and the choice narrow the
// print.
void TestPartitario::stampaFiltrata_data()
{
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QStringList>("intestazioni"); // the customer line of each document, in order
    QTest::addColumn<QString>("totale");           // the footer of the last document

    QTest::newRow("un cliente") << QStringList{QStringLiteral("chkNominativo=1"), QStringLiteral("txtNominativo=7")}
                                << QStringList{QStringLiteral("Rossi Srl (7)")}
                                << QStringLiteral("TOTALE € 1.184,56 € 244,56 € 940,00");
    // A code typed while its box is off is ignored.
    QTest::newRow("codice senza casella")
        << QStringList{QStringLiteral("chkNominativo=1"), QStringLiteral("txtNominativo=7"),
                       QStringLiteral("chkNominativo=0")}
        << QStringList{QStringLiteral("Zeta Srl (3)"), QStringLiteral("Rossi Srl (7)"), QStringLiteral("(99)")}
        << QStringLiteral("TOTALE € 10,00 € 0,00 € 10,00");
    // The box ticked with an empty code: every customer.
    QTest::newRow("casella senza codice")
        << QStringList{QStringLiteral("chkNominativo=1")}
        << QStringList{QStringLiteral("Zeta Srl (3)"), QStringLiteral("Rossi Srl (7)"), QStringLiteral("(99)")}
        << QStringLiteral("TOTALE € 10,00 € 0,00 € 10,00");
    // Without the settled invoice 5 the totals become 1.234,56 - 100,00 = 1.134,56 and 234,56 -
    // 40,00 = 194,56. The residual stays at 940,00, because that invoice had nothing left to
    // collect.
    QTest::newRow("non saldati di un cliente")
        << QStringList{QStringLiteral("cmbSeleziona=2"), QStringLiteral("chkNominativo=1"),
                       QStringLiteral("txtNominativo=7")}
        << QStringList{QStringLiteral("Rossi Srl (7)")} << QStringLiteral("TOTALE € 1.134,56 € 194,56 € 940,00");
}

void TestPartitario::stampaFiltrata()
{
    QFETCH(QStringList, impostazioni);
    QFETCH(QStringList, intestazioni);
    QFETCH(QString, totale);
    apri();
    imposta(impostazioni);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    const QList<Parola> parole = stampate();
    // This must come before the loop, which uses the page number as an index into the expected
    // headers. It also states that each customer fits on one page.
    QCOMPARE(Pagine(parole), int(intestazioni.size()));
    for (int p = 1; p <= Pagine(parole); ++p) {
        const QStringList linee = ParolePdf::LineeDellaPagina(parole, p);
        QCOMPARE(linee.value(0), QStringLiteral("08/04/2024 Pag. 1"));
        QCOMPARE(linee.value(2), intestazioni.at(p - 1));
        if (p == Pagine(parole))
            QCOMPARE(linee.constLast(), totale);
    }
}

// An unknown customer's code is refused by its check: nothing is printed.
void TestPartitario::clienteInesistente()
{
    apri();
    // 55 is neither a customer nor the code on any document. The expected message is about the
    // customer, not the one for an empty list, so the check has to come before the selection.
    imposta({QStringLiteral("chkNominativo=1"), QStringLiteral("txtNominativo=55")});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nominativo inesistente!")});
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

// A query that cannot run shows its cause and prints nothing; the card stays.
void TestPartitario::letturaFallita()
{
    apri();
    // The table is renamed after the window has opened, so that start-up stays free of messages
    // and the failure belongs to the OK alone.
    m_a->connessione()->Esegui(QStringLiteral("ALTER TABLE Incassi RENAME TO IncassiAltrove"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // The text must name the table, which shows that the database's own cause reaches the user.
    // The whole message is printed if the check fails.
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QLatin1String("Incassi")), qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QVERIFY(cMotoreStampa::FileProva().isEmpty());
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
}

PROVA_MAIN(TestPartitario)
} // namespace tst_partitario

#include "tst_partitario.moc"
