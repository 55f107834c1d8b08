// The archiving packages window driven offscreen as the user drives it: a
// package with its persons entered through the inner card (the grid's eight
// columns, five hidden, the role's code beside its text), the roles and the
// other role's box, the required surname, the date range, a save that keeps
// one row per person, the delete with its question, a card whose persons
// could not be read.
#include "support/AziendaArchivio.h"
#include "support/FinestraDiProva.h"

#include "archiving/frmCreazionePacchettoArchiviazione.h"
#include "framework/TQInternalButton.h"
#include "support/RaccoltaProve.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace tst_frmcreazionepacchetto {

using F = frmCreazionePacchettoArchiviazione;

namespace {

// Expected caption of the window's message boxes, compared by the required surname and delete
// tests.
const QString Titolo = QStringLiteral("Creazione del Pacchetto di Archiviazione");

} // namespace

// QtTest runs init and cleanup around each test function and again around each data row, so a row
// starts with its own archive and tests share no records. A test fills the database either through
// the window (apriNuovo, aggiungi) or directly (pacchetto), then checks the messages, the grid and
// the tables.
class TestFrmCreazionePacchetto : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovoPacchetto();
    void ruoli_data();
    void ruoli();
    void cognomeObbligatorio();
    void intervalloDate_data();
    void intervalloDate();
    void modificaSenzaRiga();
    void invioEDoppioClic();
    void rigaTolta();
    void elimina_data();
    void elimina();
    void responsabiliNonLetti();
    void salvataggioRifiutato();
    void eliminazioneFallita();

private:
    void apriNuovo(const QString &dal, const QString &al, const QString &descrizione);
    // The strip's button (0 Aggiungi, 1 Modifica, 2 Elimina) of card 1.
    void pulsante(int n);
    // Adds a person through the inner card.
    void aggiungi(const QString &cognome, int ruolo = 0, const QString &altro = QString());
    // Looks the control up by name at every call, so the result always belongs to the window
    // currently held in m_f, which must already exist.
    QLineEdit *testo(const char *nome) const { return m_f->controllo<QLineEdit>(QString::fromLatin1(nome)); }
    QTableView *griglia() const { return m_f->controllo<QTableView>(QStringLiteral("grdInput1")); }
    qint32 pacchetto(const QString &descrizione, const QStringList &persone);

    // Declared before m_f because members are destroyed in reverse order: the window receives a
    // pointer to this object's messaggi and has to go first.
    std::unique_ptr<AziendaArchivio> m_a;
    std::unique_ptr<FinestraDiProva<F>> m_f;
};

// Prepares the archive alone. The window is created inside the tests, which lets them insert rows
// or set up a failure before it opens.
void TestFrmCreazionePacchetto::init()
{
    m_a = std::make_unique<AziendaArchivio>();
}

void TestFrmCreazionePacchetto::cleanup()
{
    // The window goes before the archive whose messaggi it was given; the opposite order would
    // leave it with a dangling pointer while it closes.
    m_f.reset();
    m_a.reset();
}

// Leaves a new package's card open and filled in but not saved. A failed QCOMPARE here returns
// from this helper only; the calling test is still marked as failed but carries on with its next
// line.
void TestFrmCreazionePacchetto::apriNuovo(const QString &dal, const QString &al, const QString &descrizione)
{
    m_f = std::make_unique<FinestraDiProva<F>>(&m_a->messaggi);
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(m_f->frame()->Visualizza(), qint32(tqFrame::Vista::SchedaInput));
    testo("txtDal")->setText(dal);
    testo("txtAl")->setText(al);
    testo("txtDescrizione")->setText(descrizione);
}

void TestFrmCreazionePacchetto::pulsante(int n)
{
    // The command counts cards from 1 and SchedaInput from 0, so Scheda2 leads to card 1. The
    // command is skipped when that card is already shown.
    if (m_f->frame()->SchedaInput() != 1)
        m_f->comando(QStringLiteral("#CMD:Scheda2"));
    QTest::mouseClick(m_f->frame()->ButtonSchedaInterna()->Pulsante(n), Qt::LeftButton);
}

// The person ends up as a row of the grid, not in the database: the caller needs another ok to
// save the package. The name is always Mario and the CNS derives from the surname, so Rossi gets
// CNS-Rossi.
void TestFrmCreazionePacchetto::aggiungi(const QString &cognome, int ruolo, const QString &altro)
{
    pulsante(0);
    QVERIFY(m_f->controllo<QWidget>(QStringLiteral("corScheda1"))->isVisible());
    testo("txtDenominazione")->setText(cognome);
    testo("txtNome")->setText(QStringLiteral("Mario"));
    testo("txtCNS")->setText(QStringLiteral("CNS-") + cognome);
    m_f->controllo<QComboBox>(QStringLiteral("cmbRuolo"))->setCurrentIndex(ruolo);
    // The other role's box is enabled only for role 3, so callers pass this text together with
    // that role. When it is empty the box is left as the card opened it.
    if (!altro.isEmpty())
        testo("txtAltroRuolo")->setText(altro);
    // With the inner card open, ok confirms the person and closes that card; it does not save the
    // package.
    m_f->ok();
    QVERIFY(!m_f->controllo<QWidget>(QStringLiteral("corScheda1"))->isVisible());
}

// Writes straight to the tables, bypassing the window and its checks, and returns the new
// package's ID. Persons get role 0 and no name, which is why the delete question for a row reads
// "Rossi -?".
qint32 TestFrmCreazionePacchetto::pacchetto(const QString &descrizione, const QStringList &persone)
{
    const qint32 id =
        m_a->inserisci(QStringLiteral("PacchettiArchiviazione"), {{QStringLiteral("PeriodoDal"), QDate(2024, 1, 1)},
                                                                  {QStringLiteral("PeriodoAl"), QDate(2024, 6, 30)},
                                                                  {QStringLiteral("Descrizione"), descrizione}});
    for (const QString &p : persone)
        m_a->inserisci(QStringLiteral("PacchettiResponsabili"), {{QStringLiteral("IDPacchetto"), id},
                                                                 {QStringLiteral("Cognome"), p},
                                                                 {QStringLiteral("Ruolo"), 0},
                                                                 {QStringLiteral("FlagElimina"), false}});
    return id;
}

void TestFrmCreazionePacchetto::nuovoPacchetto()
{
    apriNuovo(QStringLiteral("01/01/2024"), QStringLiteral("30/06/2024"), QStringLiteral("Fatture primo semestre"));
    aggiungi(QStringLiteral("Rossi"), 3, QStringLiteral("Notaio"));
    aggiungi(QStringLiteral("Bianchi"), 1);
    // The grid: eight columns, the last five hidden; the role's code and the Id beside their texts.
    const QAbstractItemModel *m = griglia()->model();
    QCOMPARE(m->columnCount(), 8);
    // Columns 0 to 2 (surname, name, CNS) are visible, columns 3 to 7 hidden.
    for (int c = 0; c < 8; ++c)
        QCOMPARE(griglia()->isColumnHidden(c), c >= 3);
    // Read by column, the first row is surname, name, CNS, two columns this test leaves empty,
    // role code 3, other role Notaio, and a final 0 while the person is still unsaved. Rows keep
    // the order of entry here.
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1")),
             (QStringList{"Rossi|Mario|CNS-Rossi|||3|Notaio|0", "Bianchi|Mario|CNS-Bianchi|||1||0"}));
    // The code is also held as data under Qt::UserRole.
    QCOMPARE(m->index(0, F::ColRuolo).data(Qt::UserRole).toInt(), 3);
    // No inner card is open now, so this ok saves the package with both persons.
    m_f->ok();
    const qint32 id = m_a->valore(QStringLiteral("SELECT ID FROM PacchettiArchiviazione")).toInt();
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 2);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Descrizione FROM PacchettiArchiviazione")).toString(),
             QStringLiteral("Fatture primo semestre"));

    // Opened again, a person changed and the package saved twice: still one row each.
    m_f->apriRecord(id);
    // Read back from the database, Bianchi comes before Rossi although Rossi was entered first.
    // That makes Rossi row 1, the row selected below.
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0, 5}), (QStringList{"Bianchi|1", "Rossi|3"}));
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    griglia()->selectRow(1);
    pulsante(1);
    // The inner card must be loaded from the selected row, hidden columns included: role 3 brings
    // back Notaio and enables its box.
    QCOMPARE(testo("txtDenominazione")->text(), QStringLiteral("Rossi"));
    QCOMPARE(testo("txtAltroRuolo")->text(), QStringLiteral("Notaio"));
    QVERIFY(testo("txtAltroRuolo")->isEnabled());
    testo("txtNome")->setText(QStringLiteral("Luigi"));
    m_f->ok();
    aggiungi(QStringLiteral("Verdi"));
    m_f->frame()->ContinuaSuConferma = true;
    m_f->ok();
    // A further save with nothing changed. If saving inserted the grid's rows again without
    // replacing the stored ones, the count below would exceed 3 (Bianchi, Rossi, Verdi).
    m_f->apriRecord(id);
    m_f->ok();
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 3);
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Nome FROM PacchettiResponsabili WHERE Cognome = 'Rossi'")).toString(),
             QStringLiteral("Luigi"));
}

// The role is both the combo's index and the code expected in the database. Only role 3 keeps the
// other role's box open and its text saved.
void TestFrmCreazionePacchetto::ruoli_data()
{
    QTest::addColumn<int>("ruolo");
    QTest::addColumn<bool>("altroAperto");
    QTest::addColumn<QString>("altroSalvato");
    QTest::newRow("Responsabile conservazione") << 0 << false << "";
    QTest::newRow("Delegato") << 1 << false << "";
    QTest::newRow("Pubblico Ufficiale") << 2 << false << "";
    QTest::newRow("Altro Ruolo") << 3 << true << "Notaio";
}

void TestFrmCreazionePacchetto::ruoli()
{
    QFETCH(int, ruolo);
    QFETCH(bool, altroAperto);
    QFETCH(QString, altroSalvato);
    apriNuovo(QStringLiteral("01/01/2024"), QStringLiteral("30/06/2024"), QStringLiteral("Ruoli"));
    pulsante(0);
    auto *ruoli = m_f->controllo<QComboBox>(QStringLiteral("cmbRuolo"));
    // A new person starts on role 0 with the other role's box closed.
    QCOMPARE(ruoli->currentText(), QStringLiteral("Responsabile conservazione"));
    QVERIFY(!testo("txtAltroRuolo")->isEnabled());
    // The other role typed first, then the role chosen: only "Altro Ruolo" keeps it.
    ruoli->setCurrentIndex(3);
    QVERIFY(testo("txtAltroRuolo")->isEnabled());
    testo("txtAltroRuolo")->setText(QStringLiteral("Notaio"));
    testo("txtDenominazione")->setText(QStringLiteral("Rossi"));
    // In the row for role 3 the index is already 3, so nothing changes and Notaio stays. In the
    // other rows this moves away from Altro Ruolo after the text was typed, and the text must not
    // reach the database.
    ruoli->setCurrentIndex(ruolo);
    QCOMPARE(testo("txtAltroRuolo")->isEnabled(), altroAperto);
    QCOMPARE(ruoli->currentText(),
             (QStringList{"Responsabile conservazione", "Delegato", "Pubblico Ufficiale", "Altro Ruolo"}[ruolo]));
    // The first ok confirms the person into the grid, the second saves the package.
    m_f->ok();
    m_f->ok();
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Ruolo FROM PacchettiResponsabili")).toInt(), ruolo);
    // A null and an empty string compare equal as QString, so either stored form satisfies the
    // rows that expect no text.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT AltroRuolo FROM PacchettiResponsabili")).toString(), altroSalvato);
}

void TestFrmCreazionePacchetto::cognomeObbligatorio()
{
    apriNuovo(QStringLiteral("01/01/2024"), QStringLiteral("30/06/2024"), QStringLiteral("Pacchetto"));
    pulsante(0);
    testo("txtNome")->setText(QStringLiteral("Mario"));
    // Drops earlier messages, so the list compared below holds just what the ok produces.
    m_a->messaggi.azzera();
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Il campo Cognome o Ragione Sociale è obbligatorio!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    // The refusal leaves the inner card open, so the same person can be corrected and confirmed
    // next.
    QVERIFY(m_f->controllo<QWidget>(QStringLiteral("corScheda1"))->isVisible());
    // A surname alone is enough.
    testo("txtNome")->clear();
    testo("txtDenominazione")->setText(QStringLiteral("Rossi"));
    m_f->ok();
    QVERIFY(!m_f->controllo<QWidget>(QStringLiteral("corScheda1"))->isVisible());
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0, 1}), QStringList{"Rossi|"});
}

// The end date is tried around the fixed start 01/01/2024: one day earlier is refused, the same
// day is accepted as a one-day range, and so is the following day.
void TestFrmCreazionePacchetto::intervalloDate_data()
{
    QTest::addColumn<QString>("al");
    QTest::addColumn<bool>("accettato");
    QTest::newRow("un giorno prima") << "31/12/2023" << false;
    QTest::newRow("stesso giorno") << "01/01/2024" << true;
    QTest::newRow("dopo") << "02/01/2024" << true;
}

void TestFrmCreazionePacchetto::intervalloDate()
{
    QFETCH(QString, al);
    QFETCH(bool, accettato);
    apriNuovo(QStringLiteral("01/01/2024"), al, QStringLiteral("Due parole"));
    m_a->messaggi.azzera();
    m_f->frame()->DisabilitaAutoIns = true;
    m_f->ok();
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiArchiviazione")), accettato ? 1 : 0);
    if (accettato) {
        QCOMPARE(m_a->messaggi.conteggio(), 0);
        return;
    }
    // A refused range gives one message, writes no package and leaves the card open.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Intervallo date errato!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_f->frame()->Visualizza(), qint32(tqFrame::Vista::SchedaInput));
}

void TestFrmCreazionePacchetto::modificaSenzaRiga()
{
    // "Modifica" with no row selected opens an empty inner card that adds a row.
    apriNuovo(QStringLiteral("01/01/2024"), QStringLiteral("30/06/2024"), QStringLiteral("Pacchetto"));
    aggiungi(QStringLiteral("Rossi"));
    // clearSelection leaves the view's current index alone; what counts for this test is that no
    // row is selected.
    griglia()->clearSelection();
    pulsante(1);
    QCOMPARE(testo("txtDenominazione")->text(), QString());
    testo("txtDenominazione")->setText(QStringLiteral("Verdi"));
    m_f->ok();
    // Rossi is unchanged and Verdi is appended, so the confirm did not overwrite the existing row.
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0}), (QStringList{"Rossi", "Verdi"}));
}

void TestFrmCreazionePacchetto::invioEDoppioClic()
{
    // Enter or a double click on the grid opens the selected person, while the inner card is closed.
    const qint32 id = pacchetto(QStringLiteral("Pacchetto"), {QStringLiteral("Bianchi"), QStringLiteral("Rossi")});
    m_f = std::make_unique<FinestraDiProva<F>>(&m_a->messaggi);
    m_f->apri();
    m_f->apriRecord(id);
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    auto *interna = m_f->controllo<QWidget>(QStringLiteral("corScheda1"));
    griglia()->selectRow(1);
    QTest::keyClick(griglia(), Qt::Key_Return);
    QVERIFY(interna->isVisible());
    QCOMPARE(testo("txtDenominazione")->text(), QStringLiteral("Rossi"));
    // Cancels the inner card only; the package's card and its grid stay in use for the double
    // click.
    m_f->annulla();
    QVERIFY(!interna->isVisible());
    griglia()->selectRow(0);
    // visualRect gives viewport coordinates and the view takes its mouse events through the
    // viewport, so the click is sent there and not to the table itself.
    const QRect cella = griglia()->visualRect(griglia()->model()->index(0, 0));
    QTest::mouseDClick(griglia()->viewport(), Qt::LeftButton, {}, cella.center());
    QVERIFY(interna->isVisible());
    QCOMPARE(testo("txtDenominazione")->text(), QStringLiteral("Bianchi"));
}

void TestFrmCreazionePacchetto::rigaTolta()
{
    const qint32 id = pacchetto(QStringLiteral("Pacchetto"), {QStringLiteral("Bianchi"), QStringLiteral("Rossi")});
    m_f = std::make_unique<FinestraDiProva<F>>(&m_a->messaggi);
    m_f->apri();
    m_f->apriRecord(id);
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    griglia()->selectRow(1);
    // The answer must be queued before the click, because the question is asked while the click is
    // being handled.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    pulsante(2);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Confermi l'eliminazione della riga\r\nRossi -?")});
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1"), {0}), QStringList{"Bianchi"});
    // Gone from the database only with the save: leaving the card keeps it.
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 2);
    // Saving brings the table in line with the grid: the stored persons go from 2 to 1.
    m_f->ok();
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 1);
}

void TestFrmCreazionePacchetto::elimina_data()
{
    QTest::addColumn<QString>("descrizione");
    // QFETCH needs exactly the column's type, hence the quint8 casts on the answers in the rows.
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QString>("domanda");
    const QString d = QStringLiteral("Confermi l'eliminazione del pacchetto di archiviazione \r\n");
    QTest::newRow("sì") << "Fatture 2024" << quint8(tqSistema::vbYes)
                        << d + "Dal 01/01/2024 al 30/06/2024 - Fatture 2024?";
    QTest::newRow("no") << "Fatture 2024" << quint8(tqSistema::vbNo)
                        << d + "Dal 01/01/2024 al 30/06/2024 - Fatture 2024?";
    // With no description the text ends right after the dash, with no trailing space before the
    // question mark.
    QTest::newRow("senza descrizione") << "" << quint8(tqSistema::vbYes) << d + "Dal 01/01/2024 al 30/06/2024 -?";
}

void TestFrmCreazionePacchetto::elimina()
{
    QFETCH(QString, descrizione);
    QFETCH(quint8, risposta);
    QFETCH(QString, domanda);
    const qint32 id = pacchetto(descrizione, {QStringLiteral("Rossi"), QStringLiteral("Verdi")});
    m_f = std::make_unique<FinestraDiProva<F>>(&m_a->messaggi);
    m_f->apri();
    // Elimina acts on the record positioned here; the package's card is not opened first.
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({risposta});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{domanda});
    QCOMPARE(m_a->messaggi.ultima().stile, 292);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    const bool eliminato = risposta == tqSistema::vbYes;
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiArchiviazione")), eliminato ? 0 : 1);
    // The persons follow their package: both go on yes, both stay on no.
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), eliminato ? 0 : 2);
}

// A card that failed to load its persons must refuse to save. Its grid does not show Rossi, and
// since a save removes stored persons missing from the grid, as rigaTolta shows, accepting it
// could lose that person.
void TestFrmCreazionePacchetto::responsabiliNonLetti()
{
    const qint32 id = pacchetto(QStringLiteral("Pacchetto"), {QStringLiteral("Rossi")});
    m_f = std::make_unique<FinestraDiProva<F>>(&m_a->messaggi);
    m_f->apri();
    // The persons' table cannot be read when the card loads.
    m_a->connessione()->Esegui(QStringLiteral("ALTER TABLE PacchettiResponsabili RENAME TO Responsabili2"));
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    // The card loads while the table is renamed. The name is restored before the ok, so the
    // refusal has to come from the remembered failed load and not from a table still missing at
    // save time.
    m_f->comando(QStringLiteral("#CMD:Modifica"));
    m_a->connessione()->Esegui(QStringLiteral("ALTER TABLE Responsabili2 RENAME TO PacchettiResponsabili"));
    m_a->messaggi.azzera();
    testo("txtDescrizione")->setText(QStringLiteral("Cambiata"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{F::MessaggioResponsabiliNonLetti});
    // Neither the description nor the person has changed: the refusal covers the whole package,
    // not just its persons.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Descrizione FROM PacchettiArchiviazione")).toString(),
             QStringLiteral("Pacchetto"));
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 1);
}

void TestFrmCreazionePacchetto::salvataggioRifiutato()
{
    // Another PC deletes the package while the card is open: the save says why and the card stays.
    const qint32 id = pacchetto(QStringLiteral("Pacchetto"), {QStringLiteral("Rossi")});
    m_f = std::make_unique<FinestraDiProva<F>>(&m_a->messaggi);
    m_f->apri();
    m_f->apriRecord(id);
    // Runs through the other PC's connection after the card has loaded, so the window still holds
    // a record that no longer exists.
    m_a->altroPc()->Esegui(QStringLiteral("DELETE FROM PacchettiArchiviazione"));
    testo("txtDescrizione")->setText(QStringLiteral("Cambiata"));
    m_a->messaggi.azzera();
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{ArchivioPacchetti::MessaggioPacchettoEliminato});
    QCOMPARE(m_f->frame()->Visualizza(), qint32(tqFrame::Vista::SchedaInput));
    // What the user typed survives the refusal, and the count of 0 below shows that the save did
    // not create the package again.
    QCOMPARE(testo("txtDescrizione")->text(), QStringLiteral("Cambiata"));
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiArchiviazione")), 0);
}

void TestFrmCreazionePacchetto::eliminazioneFallita()
{
    const qint32 id = pacchetto(QStringLiteral("Pacchetto"), {QStringLiteral("Rossi")});
    // Set after the rows are inserted and aimed at DELETE on the packages' table, so the failure
    // strikes when the window deletes the package.
    m_a->guasto(QStringLiteral("PacchettiArchiviazione"), QStringLiteral("DELETE"));
    m_f = std::make_unique<FinestraDiProva<F>>(&m_a->messaggi);
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // The question, then why it failed; the package and its person stay.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QVERIFY(m_a->messaggi.testi().constLast().contains(QStringLiteral("guasto")));
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiArchiviazione")), 1);
    // The person must survive too: a failed delete may not leave the package stripped of its
    // persons.
    QCOMPARE(m_a->righe(QStringLiteral("PacchettiResponsabili")), 1);
}

PROVA_MAIN(TestFrmCreazionePacchetto)
} // namespace tst_frmcreazionepacchetto

#include "tst_frmcreazionepacchetto.moc"
