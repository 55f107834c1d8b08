// The batch print window offscreen on a company seeded with invoices of both
// numberings and of an integration series, credit notes and pro-formas of
// several years: its captions and defaults by kind, its checks and messages,
// the documents it hands to the batch print (caught in place of the print)
// and its two side-menu commands.
#include "support/AziendaStampa.h"
#include "support/FinestraDiProva.h"

#include "common/Connessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneStringhe.h"
#include "database/mDittaInLinea.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "printing/RegistraStampa.h"
#include "printing/frmStampaFatture.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <optional>

namespace tst_stampafatture {

namespace md = mDittaInLinea;

namespace {

// Customers: 1 Zeta (group NORD), 2 Alfa (SUD), 3 Beta (NORD), 4 Delta (SUD);
// customer 99 does not exist.
//
// Issued documents (label: number date sign series customer [amounts]):
//   a: 1 10/01/2024 invoice  0  Zeta
//   b: 2 10/02/2024 invoice  0  Alfa   Cassa1 40
//   c: 3 10/03/2024 invoice  0  99 (no customer), dated with a time
//   d: 7 15/01/2024 invoice  1  Beta
//   e: 8 15/04/2024 invoice  1  Delta
//   f: 1 01/02/2025 invoice  6  Zeta   (integration: never in the batch)
//   g: 4 20/12/2023 invoice  0  Zeta
//   h: 1 01/06/2024 credit   0  Beta   AltraRitenuta 10
// Pro-formas: p1 1 01/03/2024 Alfa open; p2 5 01/04/2024 Zeta closed;
//   p3 3 01/07/2024 Zeta open; p4 1 05/01/2025 Alfa closed.
class Azienda : public AziendaStampa
{
public:
    // The seed runs in dependency order: menu page, groups, customers that refer to groups, then
    // documents that refer to customers. The numbers are chosen so that each filter has something
    // to drop, so changing one value here shifts the expected rows of several tests.
    Azienda()
    {
        // Without the page the side-menu test would have no links to click, so a failed copy ends
        // the whole program at once instead of surfacing later as a puzzling failure.
        if (!paginaMenu(QStringLiteral("mnuStampaFatture.HTM")))
            qFatal("pagina non copiata");

        // The description of SUD is also the text that controlliUscita expects beside the group
        // box after a valid code. EST is deliberately not among the codes, because two tests use
        // it as the unknown group.
        gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
        gruppo(QStringLiteral("SUD"), QStringLiteral("Clienti del sud"));
        const struct
        {
            qint64 codice;
            const char *nome;
            const char *gruppo;
        } clienti[] = {
            {1, "Zeta srl", "NORD"}, {2, "Alfa spa", "SUD"}, {3, "Beta snc", "NORD"}, {4, "Delta sas", "SUD"}};
        for (const auto &k : clienti) {
            Cliente c;
            c.codice = k.codice;
            c.ragioneSociale = QString::fromLatin1(k.nome);
            c.codGruppo = QString::fromLatin1(k.gruppo);
            cliente(c);
        }
        // In 2024 the first numbering holds 1, 2, 3 and the second 7, 8, so one proposed range, 1
        // to 8, spans both without a shared number. Invoice g is the only one of 2023, and f has a
        // later year than the others, so counting it would change the proposed year to 2025.
        const struct
        {
            const char *etichetta;
            qint64 numero;
            QDate data;
            int segno;
            int sezionale;
            qint64 cliente;
            qint64 cassa1;
            qint64 altraRitenuta;
        } emesse[] = {{"a", 1, QDate(2024, 1, 10), 1, 0, 1, 0, 0},  {"b", 2, QDate(2024, 2, 10), 1, 0, 2, 40, 0},
                      {"c", 3, QDate(2024, 3, 10), 1, 0, 99, 0, 0}, {"d", 7, QDate(2024, 1, 15), 1, 1, 3, 0, 0},
                      {"e", 8, QDate(2024, 4, 15), 1, 1, 4, 0, 0},  {"f", 1, QDate(2025, 2, 1), 1, 6, 1, 0, 0},
                      {"g", 4, QDate(2023, 12, 20), 1, 0, 1, 0, 0}, {"h", 1, QDate(2024, 6, 1), -1, 0, 3, 0, 10}};
        for (const auto &d : emesse) {
            Testata t;
            t.numero = d.numero;
            t.data = d.data;
            t.segno = d.segno;
            t.sezionale = d.sezionale;
            t.codRubrica = d.cliente;
            t.cassa1 = Currency::daUnita(d.cassa1);
            t.altraRitenuta = Currency::daUnita(d.altraRitenuta);
            // The database assigns the ID, so the label is the only stable handle on a document.
            // Labels must stay unique across both tables of documents, since insert replaces the
            // value of a key already present.
            id.insert(QString::fromLatin1(d.etichetta), fattura(t));
        }
        // A date with a time of day counts in its year.
        db()->Esegui(QStringLiteral("UPDATE FattureEmesse SET DataDocumento = '2024-03-10 10:30:00' WHERE ID = ?"),
                     {id.value(QStringLiteral("c"))});
        // The closed pro-formas carry the extreme values on purpose: p4 has the latest year and p2
        // the highest number of 2024. If closed ones were counted, the proposals would become 2025
        // or 5 instead of 2024 and 3.
        const struct
        {
            const char *etichetta;
            qint64 numero;
            QDate data;
            qint64 cliente;
            bool chiusa;
        } proForma[] = {{"p1", 1, QDate(2024, 3, 1), 2, false},
                        {"p2", 5, QDate(2024, 4, 1), 1, true},
                        {"p3", 3, QDate(2024, 7, 1), 1, false},
                        {"p4", 1, QDate(2025, 1, 5), 2, true}};
        for (const auto &p : proForma) {
            Testata t;
            // This flag makes the document a pro-forma; the issued ones above rely on the default
            // of Testata. Sign and series are left at their defaults too.
            t.emesso = false;
            t.numero = p.numero;
            t.data = p.data;
            t.codRubrica = p.cliente;
            t.partitaChiusa = p.chiusa;
            id.insert(QString::fromLatin1(p.etichetta), fattura(t));
        }
    }

    // Label of the seeded document to its ID, filled by the constructor and read through ids().
    QHash<QString, qint32> id;

    // Keeps the order of the labels, because the tests compare the order of the batch as well as
    // its content. An unknown label gives 0, the default of QHash::value, so a typing mistake
    // shows up as a mismatch in the comparison and not as an error here.
    std::vector<qint32> ids(const QStringList &etichette) const
    {
        std::vector<qint32> v;
        for (const QString &e : etichette)
            v.push_back(id.value(e));
        return v;
    }
};

// The pair of flags that selects the kind of document, in the form the window receives it. It
// travels through the QtTest data tables, so it must stay a simple copyable type.
struct Tipo
{
    // True for issued documents, both invoices and credit notes; false for pro-formas.
    bool lEmessa;
    // Tells credit notes from invoices among the issued documents. The pair false/true is not one
    // of the named kinds, but an open window passes through it when the flags change one at a
    // time.
    bool lNC;
};
const Tipo Fatture{true, false};
const Tipo NoteCredito{true, true};
const Tipo ProForma{false, false};

} // namespace

// QtTest calls init and cleanup around each row of data, so each row starts from a newly seeded
// company and an empty list of batches. A slot ending in _data fills the table for the slot of the
// same name without the suffix.
class TestFrmStampaFatture : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void didascalie_data();
    void didascalie();
    void tipoCambiatoAFinestraAperta();
    void descrittori_data();
    void descrittori();
    void proposte_data();
    void proposte();
    void avvisoIntervallo_data();
    void avvisoIntervallo();
    void controlliScheda_data();
    void controlliScheda();
    void controlliUscita_data();
    void controlliUscita();
    void selezione_data();
    void selezione();
    void stampaReale();
    void selezioneVuota_data();
    void selezioneVuota();
    void sceltaLayout_data();
    void sceltaLayout();
    void comandiMenu_data();
    void comandiMenu();

private:
    // Opens the window for one kind and checks that it started without messages. Company data and
    // deletions must be in place before the call, since the window makes its proposals while it
    // opens.
    void apri(Tipo tipo);
    // "control=value" in order: text boxes take the text, option buttons are
    // chosen with "1", the numbering list moves to the row.
    void imposta(const QStringList &impostazioni);

    // Must outlive m_f, which holds a pointer to its message collector; cleanup releases the two
    // in that order.
    std::unique_ptr<Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmStampaFatture>> m_f;
    // The batches handed over, in order.
    QList<StampaFatture::Lotto> m_lotti;
    // The print function that was active before init replaced it. cleanup puts it back, and
    // stampaReale uses it to print for real.
    frmStampaFatture::StampaLotto m_stampaPrecedente;
};

// The company comes first because the window fixture needs the address of its messages. The window
// itself is not created here, so that a test can still change the data before apri.
void TestFrmStampaFatture::init()
{
    m_a = std::make_unique<Azienda>();
    m_f = std::make_unique<FinestraDiProva<frmStampaFatture>>(&m_a->messaggi);
    m_lotti.clear();
    // From here on OK in the window prints nothing: the batch is copied into m_lotti, where the
    // test can examine it. The setter returns the function it replaces.
    m_stampaPrecedente =
        frmStampaFatture::ImpostaStampaLotto([this](const StampaFatture::Lotto &l) { m_lotti.append(l); });
}

// Undoes init in reverse: the window goes while the company and its messages still exist, then the
// print function is restored, the window registry is emptied and the company is released last.
void TestFrmStampaFatture::cleanup()
{
    m_f.reset();
    frmStampaFatture::ImpostaStampaLotto(m_stampaPrecedente);
    RegistroFinestre::Azzera();
    m_a.reset();
}

// A failed QCOMPARE in here returns from this helper only. The test is marked as failed, but the
// calling slot goes on with its next statement.
void TestFrmStampaFatture::apri(Tipo tipo)
{
    auto *w = m_f->crea();
    // As the dispatcher does: the flags first, then the window shows.
    w->setProperty("lEmessa", tipo.lEmessa);
    w->setProperty("lNC", tipo.lNC);
    m_f->mostra();
    // 2 is the state of the frame with the card ready for input. The tests of refused input
    // compare with the same value to prove that the card has stayed open.
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
}

// Each entry is split at its first equals sign, so "txtDal=" empties the box and a value may
// itself contain the sign. A control that is none of the three types is skipped silently, and a
// list value that is not a number selects row 0.
void TestFrmStampaFatture::imposta(const QStringList &impostazioni)
{
    for (const QString &i : impostazioni) {
        const QString nome = i.section(QLatin1Char('='), 0, 0);
        const QString valore = i.section(QLatin1Char('='), 1);
        QWidget *c = m_f->controllo(nome);
        // setText emits textChanged but not editingFinished, so filling a box here does not by
        // itself count as leaving it; controlliUscita emits that signal on its own.
        if (auto *box = qobject_cast<QLineEdit *>(c))
            box->setText(valore);
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            b->setChecked(valore == QLatin1String("1"));
        else if (auto *l = qobject_cast<QComboBox *>(c))
            l->setCurrentIndex(valore.toInt());
    }
}

// The last column does two jobs: above 0 it is the exact number of rows in the numbering list, and
// 0 means that the list must be both hidden and empty.
void TestFrmStampaFatture::didascalie_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("etichettaAnno");
    QTest::addColumn<int>("numerazioni"); // 0: the list is hidden

    QTest::newRow("fatture") << Fatture << "Stampa Fatture"
                             << "Fatture anno" << 15;
    QTest::newRow("note di credito") << NoteCredito << "Stampa Note di Credito"
                                     << "Note di Credito anno" << 0;
    QTest::newRow("pro-forma") << ProForma << "Stampa Fatture pro-forma aperte"
                               << "Fatture pro-forma anno" << 0;
}

void TestFrmStampaFatture::didascalie()
{
    QFETCH(Tipo, tipo);
    QFETCH(QString, titolo);
    QFETCH(QString, etichettaAnno);
    QFETCH(int, numerazioni);

    apri(tipo);
    QCOMPARE(m_f->finestra()->windowTitle(), titolo);
    QCOMPARE(m_f->controllo<QWidget>(QStringLiteral("corInput0"))->windowTitle(), titolo);
    QCOMPARE(m_f->frame()->EtichettaTitolo()->text(), titolo);
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel0"))->text(), etichettaAnno);
    auto *lista = m_f->controllo<QComboBox>(QStringLiteral("cmbSeleziona"));
    // isVisible is true only when the parents are shown as well, so this check has a meaning only
    // after apri has shown the window.
    QCOMPARE(lista->isVisible(), numerazioni > 0);
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel3"))->isVisible(), numerazioni > 0);
    QCOMPARE(lista->count(), numerazioni);
    // Samples the first row, the last one and two in between, because other tests choose rows by
    // position. Row 4 is already TD17 in its first numbering, so the rows after the invoices do
    // not come in pairs of one type.
    if (numerazioni > 0) {
        QCOMPARE(lista->itemText(0), QStringLiteral("Tutte le Numerazioni"));
        QCOMPARE(lista->itemText(2), QStringLiteral("Fatture / Parcelle - Seconda Numerazione"));
        QCOMPARE(lista->itemText(4),
                 QStringLiteral("TD17 - Acquisti Servizi dall'estero (Intra-Extra) - Prima o Unica Numerazione"));
        QCOMPARE(lista->itemText(14), QStringLiteral("TD28 - Acquisti da San Marino con IVA (fattura cartacea) - "
                                                     "Seconda Numerazione"));
    }
}

// Goes through all three kinds on one window and ends with a real selection, to prove that the
// documents chosen follow the flags as well as the captions.
void TestFrmStampaFatture::tipoCambiatoAFinestraAperta()
{
    // The dispatcher sets the flags on the open window when the user asks
    // for another kind: the window follows it, and proposes again.
    apri(Fatture);
    // A value typed by the user, placed here only to see it disappear: after the change of kind
    // the group box must be empty again.
    m_f->controllo<QLineEdit>(QStringLiteral("txtGruppo"))->setText(QStringLiteral("NORD"));
    m_f->finestra()->setProperty("lEmessa", true);
    m_f->finestra()->setProperty("lNC", true);
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Stampa Note di Credito"));
    QCOMPARE(m_f->frame()->EtichettaTitolo()->text(), QStringLiteral("Stampa Note di Credito"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel0"))->text(), QStringLiteral("Note di Credito anno"));
    QVERIFY(!m_f->controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->isVisible());
    QCOMPARE(m_f->controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->count(), 0);
    // Credit note h, number 1, is the only one, so both ends of the proposed range are 1.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->text(), QStringLiteral("1"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->text(), QStringLiteral("1"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtGruppo"))->text(), QString());

    // The flags arrive one at a time, so between these two lines the window holds lNC without
    // lEmessa. Only the state after the second line is checked.
    m_f->finestra()->setProperty("lEmessa", false);
    m_f->finestra()->setProperty("lNC", false);
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Stampa Fatture pro-forma aperte"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel0"))->text(), QStringLiteral("Fatture pro-forma anno"));
    // The open pro-formas of 2024 are numbers 1 and 3; number 5 is closed and must not raise the
    // upper end.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->text(), QStringLiteral("3"));

    // One flag is enough here because lNC is already false. The list, emptied for the other kinds,
    // must be filled again with its 15 rows and stand on the first.
    m_f->finestra()->setProperty("lEmessa", true);
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Stampa Fatture"));
    QVERIFY(m_f->controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->isVisible());
    QCOMPARE(m_f->controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->count(), 15);
    QCOMPARE(m_f->controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->currentIndex(), 0);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->text(), QStringLiteral("8"));

    // OK follows directly with the proposals untouched: year 2024, range 1 to 1, no group. The
    // batch must hold h alone, and not invoice a, which has the same number and year.
    m_f->finestra()->setProperty("lNC", true);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_lotti.size(), 1);
    QVERIFY(m_lotti.constFirst().lNC);
    QCOMPARE(m_lotti.constFirst().documenti, m_a->ids({QStringLiteral("h")}));
}

// The index is the position of the descriptor in the frame, so this table fixes the order of the
// fields as well as their names. The labels matter beyond this test, since the frame's messages
// begin with them, as in "Anno Fatture obbligatorio!".
void TestFrmStampaFatture::descrittori_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("etichetta");

    QTest::newRow("anno") << 0 << "txtAnno"
                          << "Anno Fatture";
    QTest::newRow("alfabetico") << 1 << "optAlfabetico"
                                << "Ordine alfabetico";
    QTest::newRow("numerico") << 2 << "optNumFattura"
                              << "Ordine per numero fattura";
    QTest::newRow("dal") << 3 << "txtDal"
                         << "Fattura iniziale";
    QTest::newRow("al") << 4 << "txtAl"
                        << "Fattura finale";
    QTest::newRow("copie") << 5 << "txtCopie"
                           << "Numero Copie";
    QTest::newRow("gruppo") << 6 << "txtGruppo"
                            << "Gruppo";
    QTest::newRow("numerazione") << 7 << "cmbSeleziona"
                                 << "";
}

void TestFrmStampaFatture::descrittori()
{
    QFETCH(int, indice);
    QFETCH(QString, nome);
    QFETCH(QString, etichetta);

    apri(Fatture);
    // Matches the eight rows of the table, indexes 0 to 7; a field added to the window needs a row
    // there too.
    QCOMPARE(m_f->frame()->aDatis().Conteggio(), 8);
    cDato &d = m_f->frame()->aDati(indice);
    QVERIFY(d.ControlloAssociato());
    QCOMPARE(d.ControlloAssociato()->objectName(), nome);
    QCOMPARE(d.Etichetta(), etichetta);
    // The group: upper case, no blanks, at most 8, the groups lookup and the check of its code.
    QCOMPARE(d.HaElencoF4(), indice == 6);
    // For the fields without a directive, value(0) on an empty list gives an invalid variant,
    // whose text is empty, so one comparison serves all the rows.
    QCOMPARE(d.Direttiva().value(0).toString(), indice == 6 ? QStringLiteral("VerificaCodice") : QString());
    if (indice == 6) {
        auto *gruppo = m_f->controllo<QLineEdit>(QStringLiteral("txtGruppo"));
        // Typed key by key, because the filtering concerns typing. Of "su d123456" the blank is
        // dropped and the letters are raised, giving SUD123456; that is nine characters, and the
        // ninth, the 6, is refused.
        QTest::keyClicks(gruppo, QStringLiteral("su d123456"));
        QCOMPARE(gruppo->text(), QStringLiteral("SUD12345"));
    }
}

void TestFrmStampaFatture::proposte_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<bool>("senzaDocumenti");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");

    // Invoices: the integration invoice of 2025 does not count; both numberings do.
    QTest::newRow("fatture") << Fatture << false << "2024"
                             << "1"
                             << "8";
    QTest::newRow("note di credito") << NoteCredito << false << "2024"
                                     << "1"
                                     << "1";
    // The closed pro-formas (of 2025, and n. 5) do not count.
    QTest::newRow("pro-forma") << ProForma << false << "2024"
                               << "1"
                               << "3";
    // With no documents the boxes must be empty, not 0 or the current year.
    QTest::newRow("nessun documento") << Fatture << true << ""
                                      << ""
                                      << "";
    QTest::newRow("nessuna pro-forma") << ProForma << true << ""
                                       << ""
                                       << "";
}

void TestFrmStampaFatture::proposte()
{
    QFETCH(Tipo, tipo);
    QFETCH(bool, senzaDocumenti);
    QFETCH(QString, anno);
    QFETCH(QString, dal);
    QFETCH(QString, al);

    // Done before apri, since the proposals are read from the tables when the window opens.
    if (senzaDocumenti) {
        m_a->db()->Esegui(QStringLiteral("DELETE FROM FattureEmesse"));
        m_a->db()->Esegui(QStringLiteral("DELETE FROM FattureProForma"));
    }
    apri(tipo);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAnno"))->text(), anno);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDal"))->text(), dal);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAl"))->text(), al);
    QVERIFY(m_f->controllo<QRadioButton>(QStringLiteral("optAlfabetico"))->isChecked());
    QVERIFY(!m_f->controllo<QRadioButton>(QStringLiteral("optNumFattura"))->isChecked());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtCopie"))->text(), QStringLiteral("1"));
    // An empty combo box has no current row and reports -1, which is the case for credit notes and
    // pro-formas.
    QCOMPARE(m_f->controllo<QComboBox>(QStringLiteral("cmbSeleziona"))->currentIndex(),
             tipo.lEmessa && !tipo.lNC ? 0 : -1);
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcNumeri"))->text(), QString());
}

void TestFrmStampaFatture::avvisoIntervallo_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("avviso");

    const QString fatture = QStringLiteral("(Intervallo Fatture non valido)");
    QTest::newRow("fatture rovesciato") << Fatture << "5"
                                        << "2" << fatture;
    // Compared as numbers, not as texts.
    QTest::newRow("dieci e nove") << Fatture << "10"
                                  << "9" << fatture;
    // The counterpart of the row above: compared as texts, "9" would come after "10" and raise the
    // warning wrongly.
    QTest::newRow("nove e dieci") << Fatture << "9"
                                  << "10"
                                  << "";
    QTest::newRow("uguali") << Fatture << "4"
                            << "4"
                            << "";
    // An empty end leaves the range open on that side, so there is nothing to compare and no
    // warning.
    QTest::newRow("solo il primo") << Fatture << "5"
                                   << ""
                                   << "";
    QTest::newRow("solo l'ultimo") << Fatture << ""
                                   << "2"
                                   << "";
    QTest::newRow("note di credito") << NoteCredito << "5"
                                     << "2"
                                     << "(Intervallo Note di Cred. non valido)";
    QTest::newRow("pro-forma") << ProForma << "5"
                               << "2" << fatture;
}

void TestFrmStampaFatture::avvisoIntervallo()
{
    QFETCH(Tipo, tipo);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, avviso);

    apri(tipo);
    auto *numeri = m_f->controllo<QLabel>(QStringLiteral("etcNumeri"));
    // The ends are set one after the other, so the warning may come and go on the way. With 9 and
    // 10 the lower end is first compared with the proposed 8, which is reversed; setting 10 must
    // clear it again.
    imposta({QStringLiteral("txtDal=") + dal, QStringLiteral("txtAl=") + al});
    QCOMPARE(numeri->text(), avviso);
    // Put right, the warning goes.
    imposta({QStringLiteral("txtDal=1"), QStringLiteral("txtAl=99")});
    QCOMPARE(numeri->text(), QString());
}

void TestFrmStampaFatture::controlliScheda_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("fuoco"); // the control with the focus afterwards ("" not checked)

    const QString soloFE = QStringLiteral("Questo documento può essere stampato solo da Fattura Elettronica!");
    QTest::newRow("TD16 prima numerazione") << Fatture << QStringList{"cmbSeleziona=3"} << soloFE << "";
    QTest::newRow("TD28 seconda numerazione") << Fatture << QStringList{"cmbSeleziona=14"} << soloFE << "";
    // The only credit note is of 2024. In 2023 there is an invoice, so the row also proves that
    // the check looks at the sign of the documents.
    QTest::newRow("nessuna nota di credito nell'anno")
        << NoteCredito << QStringList{"txtAnno=2023"} << "Non esistono Note di Credito per l'anno 2023"
        << "txtAnno";
    QTest::newRow("nessuna fattura nell'anno")
        << Fatture << QStringList{"txtAnno=2022"} << "Non esistono Fatture per l'anno 2022"
        << "txtAnno";
    // The 2023 invoice is of the first numbering.
    QTest::newRow("nessuna fattura della numerazione")
        << Fatture << QStringList{"txtAnno=2023", "cmbSeleziona=2"} << "Non esistono Fatture per l'anno 2023"
        << "txtAnno";
    // Pro-forma n. 4 of 2025 is closed.
    QTest::newRow("nessuna pro-forma aperta")
        << ProForma << QStringList{"txtAnno=2025"} << "Non esistono Fatture pro-forma aperte per l'anno 2025"
        << "txtAnno";
    // The frame's own checks of the descriptors come first.
    QTest::newRow("anno mancante") << Fatture << QStringList{"txtAnno="} << "Anno Fatture obbligatorio!"
                                   << "txtAnno";
    // The limit appears in the message as a number with its thousands separator, hence 2.002 for
    // the year 2002.
    QTest::newRow("anno prima del 2002") << Fatture << QStringList{"txtAnno=2001"}
                                         << "Anno Fatture non può essere inferiore a 2.002!"
                                         << "txtAnno";
    QTest::newRow("nessuna copia") << Fatture << QStringList{"txtCopie=0"}
                                   << "Numero Copie non può essere inferiore a 1!"
                                   << "txtCopie";
    QTest::newRow("gruppo inesistente") << Fatture << QStringList{"txtGruppo=EST"} << "Gruppo inesistente!"
                                        << "txtGruppo";
}

// OK must be refused with the expected message, leaving the window as it was, with nothing handed
// to the print and the focus on the field to correct.
void TestFrmStampaFatture::controlliScheda()
{
    QFETCH(Tipo, tipo);
    QFETCH(QStringList, impostazioni);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);

    apri(tipo);
    imposta(impostazioni);
    m_f->ok();
    // A year box left with a wrong value is also told when the focus leaves it for OK.
    const QStringList testi = m_a->messaggi.testi();
    // Needed because the loop below would pass on an empty list. The number of messages is left
    // free, but each of them must be the expected one.
    QVERIFY(!testi.isEmpty());
    for (const QString &t : testi)
        QCOMPARE(t, messaggio);
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, m_f->finestra()->windowTitle());
    // Nothing printed; the card stays.
    QVERIFY(m_lotti.isEmpty());
    QVERIFY(m_f->finestra()->isVisible());
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    // focusWidget can be null; the empty name then makes the comparison fail with a readable
    // result instead of crashing the test.
    if (!fuoco.isEmpty())
        QCOMPARE(m_f->finestra()->focusWidget() ? m_f->finestra()->focusWidget()->objectName() : QString(), fuoco);
}

void TestFrmStampaFatture::controlliUscita_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio"); // "" none

    QTest::newRow("anno prima del 2002") << "txtAnno"
                                         << "2001"
                                         << "Anno Fatture non può essere inferiore a 2.002!";
    QTest::newRow("anno buono") << "txtAnno"
                                << "2023"
                                << "";
    QTest::newRow("gruppo inesistente") << "txtGruppo"
                                        << "EST"
                                        << "Gruppo inesistente!";
    QTest::newRow("gruppo") << "txtGruppo"
                            << "SUD"
                            << "";
}

// Leaving the year or the group checks it at once, once, as Enter does.
void TestFrmStampaFatture::controlliUscita()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);

    apri(Fatture);
    auto *casella = m_f->controllo<QLineEdit>(campo);
    casella->setText(valore);
    // Stands for leaving the box, without depending on real focus changes in an offscreen window.
    emit casella->editingFinished();
    // Compares the whole list, so a second copy of the same message fails here. controlliScheda is
    // more lenient, since there the focus and OK may both report.
    QCOMPARE(m_a->messaggi.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (!messaggio.isEmpty()) {
        QCOMPARE(m_a->messaggi.ultima().stile, 48);
        QCOMPARE(m_a->messaggi.ultima().titolo, m_f->finestra()->windowTitle());
    } else if (campo == QLatin1String("txtGruppo")) {
        QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("etcLabel86"))->text(), QStringLiteral("Clienti del sud"));
    }
    QVERIFY(m_lotti.isEmpty());
    QCOMPARE(m_f->frame()->Visualizza(), 2);
}

void TestFrmStampaFatture::selezione_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QStringList>("documenti");

    // Alphabetical order by the customers' search key; the invoice without a customer first.
    QTest::newRow("tutte, alfabetico") << Fatture << QStringList() << QStringList{"c", "b", "d", "e", "a"};
    QTest::newRow("tutte, numerico") << Fatture << QStringList{"optNumFattura=1"}
                                     << QStringList{"a", "b", "c", "d", "e"};
    // Row 1 of the list is the first numbering: c has no customer name and comes first, then Alfa
    // (b) and Zeta (a).
    QTest::newRow("prima numerazione") << Fatture << QStringList{"cmbSeleziona=1"} << QStringList{"c", "b", "a"};
    QTest::newRow("seconda numerazione") << Fatture << QStringList{"cmbSeleziona=2"} << QStringList{"d", "e"};
    QTest::newRow("senza intervallo") << Fatture << QStringList{"txtDal=", "txtAl=", "optNumFattura=1"}
                                      << QStringList{"a", "b", "c", "d", "e"};
    QTest::newRow("solo l'ultimo") << Fatture << QStringList{"txtDal=", "txtAl=2", "optNumFattura=1"}
                                   << QStringList{"a", "b"};
    // With the upper end open, numbers from 3 up remain: 3 of the first numbering, 7 and 8 of the
    // second. The range applies across both numberings.
    QTest::newRow("solo il primo") << Fatture << QStringList{"txtDal=3", "txtAl=", "optNumFattura=1"}
                                   << QStringList{"c", "d", "e"};
    // Both ends are included: 2 (b) and 7 (d) stay, while 1 (a) and 8 (e) fall out.
    QTest::newRow("intervallo") << Fatture << QStringList{"txtDal=2", "txtAl=7", "optNumFattura=1"}
                                << QStringList{"b", "c", "d"};
    // NORD has Zeta and Beta, so d (Beta) comes before a (Zeta). Invoice c has no customer, hence
    // no group, and drops out as soon as a group is asked for.
    QTest::newRow("gruppo, alfabetico") << Fatture << QStringList{"txtGruppo=NORD"} << QStringList{"d", "a"};
    QTest::newRow("gruppo, numerico") << Fatture << QStringList{"txtGruppo=SUD", "optNumFattura=1"}
                                      << QStringList{"b", "e"};
    QTest::newRow("anno precedente") << Fatture << QStringList{"txtAnno=2023", "txtDal=", "txtAl="} << QStringList{"g"};
    QTest::newRow("note di credito") << NoteCredito << QStringList() << QStringList{"h"};
    QTest::newRow("pro-forma aperte") << ProForma << QStringList{"optNumFattura=1"} << QStringList{"p1", "p3"};
    // Of the open pro-formas of 2024, p3 belongs to Zeta of NORD; p1 belongs to Alfa of SUD and is
    // left out.
    QTest::newRow("pro-forma del gruppo") << ProForma << QStringList{"txtGruppo=NORD"} << QStringList{"p3"};
}

void TestFrmStampaFatture::selezione()
{
    QFETCH(Tipo, tipo);
    QFETCH(QStringList, impostazioni);
    QFETCH(QStringList, documenti);

    apri(tipo);
    imposta(impostazioni);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_lotti.size(), 1);
    const StampaFatture::Lotto &l = m_lotti.constFirst();
    // Compares the order too, which is the order in which the documents will be printed.
    QCOMPARE(l.documenti, m_a->ids(documenti));
    QCOMPARE(l.proprietario, m_f->finestra());
    QCOMPARE(l.lEmessa, tipo.lEmessa);
    QCOMPARE(l.lNC, tipo.lNC);
    QCOMPARE(l.nCopie, 1);
}

// The window and the real batch print together: one job, the selected
// documents in the window's order, each on its own page with its customer.
void TestFrmStampaFatture::stampaReale()
{
    // Puts the real print back in place of the one that only collects batches, so m_lotti stays
    // empty here. cleanup sets the same function again, which changes nothing.
    frmStampaFatture::ImpostaStampaLotto(m_stampaPrecedente);
    apri(Fatture);
    imposta({QStringLiteral("cmbSeleziona=2"), QStringLiteral("txtCopie=2")});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // One file for the whole batch: two documents in two copies make four pages of a single job,
    // not several jobs.
    QCOMPARE(AziendaStampa::pdf().size(), 1);
    const QList<ParolePdf::Parola> parole = AziendaStampa::parole();
    const QList<ParolePdf::Parola> beta = ParolePdf::Cerca(parole, QStringLiteral("Beta"));
    const QList<ParolePdf::Parola> delta = ParolePdf::Cerca(parole, QStringLiteral("Delta"));
    // Alphabetical: Beta (n. 7) then Delta (n. 8), each document followed by its copy.
    QCOMPARE(beta.size(), 2);
    QCOMPARE(delta.size(), 2);
    QCOMPARE(beta.at(0).pagina, 1);
    QCOMPARE(beta.at(1).pagina, 2);
    QCOMPARE(delta.at(0).pagina, 3);
    QCOMPARE(delta.at(1).pagina, 4);
}

void TestFrmStampaFatture::selezioneVuota_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QString>("messaggio");

    // A reversed range passes the check and selects nothing.
    QTest::newRow("fatture, intervallo rovesciato")
        << Fatture << QStringList{"txtDal=7", "txtAl=2"} << "Nessuna Fattura da stampare!";
    // Credit note h belongs to Beta, of group NORD, so the year check passes and only the group
    // filter empties the selection.
    QTest::newRow("note di credito, altro gruppo")
        << NoteCredito << QStringList{"txtGruppo=SUD"} << "Nessuna Nota di Credito da stampare!";
    // The open pro-formas stop at 3. Number 5 would fall in the range from 4 up, but it is closed,
    // so the row also checks that the selection leaves closed ones out.
    QTest::newRow("pro-forma, oltre l'ultima")
        << ProForma << QStringList{"txtDal=4", "txtAl="} << "Nessuna Fattura pro-forma aperte da stampare!";
}

void TestFrmStampaFatture::selezioneVuota()
{
    QFETCH(Tipo, tipo);
    QFETCH(QStringList, impostazioni);
    QFETCH(QString, messaggio);

    apri(tipo);
    imposta(impostazioni);
    // Taken before OK, so that the later comparison does not depend on what the window does in
    // answering it.
    const QString titolo = m_f->finestra()->windowTitle();
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, 48);
    QCOMPARE(m_a->messaggi.ultima().titolo, titolo);
    QVERIFY(m_lotti.isEmpty());
}

void TestFrmStampaFatture::sceltaLayout_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QStringList>("impostazioni");
    QTest::addColumn<QString>("aliquota"); // the company's rate set to 4 ("" none)
    QTest::addColumn<bool>("professionale");

    // The second numbering's invoices have no contributions or withholdings.
    const QStringList seconda{QStringLiteral("cmbSeleziona=2")};
    // The base case for the rates: neither the company nor the two documents give a reason for the
    // professional layout. Each of the next four rows sets a single rate and must turn the result
    // to true.
    QTest::newRow("nessuna aliquota, nessun importo") << Fatture << seconda << "" << false;
    QTest::newRow("cassa 1") << Fatture << seconda << "AlqCassa1" << true;
    QTest::newRow("cassa 2") << Fatture << seconda << "AlqCassa2" << true;
    QTest::newRow("ritenuta") << Fatture << seconda << "AlqRA" << true;
    QTest::newRow("altra ritenuta") << Fatture << seconda << "AlqAR" << true;
    // A selected document's own amounts: Cassa1 of invoice b, AltraRitenuta of credit note h.
    QTest::newRow("contributo di un documento") << Fatture << QStringList{"cmbSeleziona=1"} << "" << true;
    QTest::newRow("altra ritenuta di un documento") << NoteCredito << QStringList() << "" << true;
    // Invoice b carries the contribution but its customer is in SUD; with NORD only a remains, so
    // the amounts of documents left out must not influence the layout.
    QTest::newRow("documento con importi escluso")
        << Fatture << QStringList{"cmbSeleziona=1", "txtGruppo=NORD"} << "" << false;
}

void TestFrmStampaFatture::sceltaLayout()
{
    QFETCH(Tipo, tipo);
    QFETCH(QStringList, impostazioni);
    QFETCH(QString, aliquota);
    QFETCH(bool, professionale);

    // Starts from the default data and changes at most one rate, so each row proves that its rate
    // is enough alone. The data is put in place before the window opens.
    md::DatiAziendaInLinea dati = AziendaStampa::datiPredefiniti();
    const Currency quattro = Currency::daUnita(4);
    if (aliquota == QLatin1String("AlqCassa1"))
        dati.AliquotaCassa1 = quattro;
    else if (aliquota == QLatin1String("AlqCassa2"))
        dati.AliquotaCassa2 = quattro;
    else if (aliquota == QLatin1String("AlqRA"))
        dati.AliquotaRitenuta = quattro;
    else if (aliquota == QLatin1String("AlqAR"))
        dati.AliquotaAltraRitenuta = quattro;
    AziendaStampa::aziendaInLinea(dati);

    apri(tipo);
    imposta(impostazioni);
    imposta({QStringLiteral("txtCopie=3")});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_lotti.size(), 1);
    QCOMPARE(m_lotti.constFirst().lProfessionale, professionale);
    QCOMPARE(m_lotti.constFirst().nCopie, 3);
}

// The fourth column holds the flag that the postal addresses command must set. For the list
// commands it only fixes the starting value, its opposite, which must then remain untouched.
void TestFrmStampaFatture::comandiMenu_data()
{
    QTest::addColumn<Tipo>("tipo");
    QTest::addColumn<QString>("collegamento");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<bool>("indirizziEmessa"); // lEmessa of frmIndirizziPostali afterwards

    QTest::newRow("elenco fatture") << Fatture << "mnuElencoFatture"
                                    << "ElencoFatture" << true;
    QTest::newRow("elenco note di credito") << NoteCredito << "mnuElencoFatture"
                                            << "ElencoFatture" << true;
    QTest::newRow("elenco pro-forma") << ProForma << "mnuElencoFatture"
                                      << "ElencoFattureProForma" << true;
    QTest::newRow("indirizzi delle fatture") << Fatture << "mnuIndirizziPostali"
                                             << "IndirizziPostali" << true;
    QTest::newRow("indirizzi delle pro-forma") << ProForma << "mnuIndirizziPostali"
                                               << "IndirizziPostali" << false;
}

void TestFrmStampaFatture::comandiMenu()
{
    QFETCH(Tipo, tipo);
    QFETCH(QString, collegamento);
    QFETCH(QString, comando);
    QFETCH(bool, indirizziEmessa);

    // The windows as the program registers them, and a stand-in of the
    // postal addresses (a later folder's window) that starts with the other
    // kind, so that the command must set it.
    RegistraStampa([](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        RegistroFinestre::Registra(nome, std::move(fabbrica));
    });
    RegistroFinestre::Registra(QStringLiteral("frmIndirizziPostali"), [](QWidget *) {
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("frmIndirizziPostali"));
        return w;
    });
    QVERIFY(RegistroFinestre::Registrata(QStringLiteral("frmStampaFatture")));
    // Created before the command runs, so the test holds the very instance that the command should
    // find through the registry, and can set its flag beforehand.
    QWidget *indirizzi = RegistroFinestre::Istanza(QStringLiteral("frmIndirizziPostali"), nullptr);
    QCOMPARE(indirizzi->objectName(), QStringLiteral("frmIndirizziPostali"));
    indirizzi->setProperty("lEmessa", !indirizziEmessa);
    // lEmessa is not declared on a plain QWidget, so setProperty creates a dynamic property and
    // returns false even though it works. Reading it back is the reliable check.
    QCOMPARE(indirizzi->property("lEmessa").toBool(), !indirizziEmessa);

    QStringList eseguiti;
    // Commands are recorded instead of run, as key and index joined: ElencoFatture with index 0
    // becomes "ElencoFatture0".
    const tqComandi::Esecutore precedente = tqComandi::ImpostaEsecutore(
        [&eseguiti](const QString &chiave, quint8 indice) { eseguiti << chiave + QString::number(indice); });
    // The recording function refers to a local list, so it must not survive this slot. The guard
    // restores the earlier one even when a failed check returns early.
    const auto ripristina = qScopeGuard([&precedente] { tqComandi::ImpostaEsecutore(precedente); });

    apri(tipo);
    m_f->frame()->HTMLMenu()->Pagina()->Clicca(collegamento);
    // The command may run only after the click has returned, so the event loop is kept going until
    // it is recorded, for ten seconds at most.
    QVERIFY(QTest::qWaitFor([&eseguiti] { return !eseguiti.isEmpty(); }, 10000));
    QCOMPARE(eseguiti, QStringList{comando + QStringLiteral("0")});
    // The command closes the print window, which may by then be hidden or already destroyed; both
    // are accepted.
    QVERIFY(!m_f->finestra() || !m_f->finestra()->isVisible());
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(RegistroFinestre::Aperta(QStringLiteral("frmIndirizziPostali")), indirizzi);
    // With the pro-forma addresses the flag starts true and must become false. With a list command
    // it starts false and must still be false.
    QCOMPARE(indirizzi->property("lEmessa").toBool(),
             collegamento == QLatin1String("mnuIndirizziPostali") ? indirizziEmessa : !indirizziEmessa);
    // The factory ignores the parent it is given, so no parent widget will delete this one.
    delete indirizzi;
}

// The class with Q_OBJECT is declared in a source file, so its generated code has to be included
// after it, at the end of the file and outside the namespace.
PROVA_MAIN(TestFrmStampaFatture)
} // namespace tst_stampafatture

#include "tst_stampafatture.moc"
