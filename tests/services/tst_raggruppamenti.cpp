// The statistical groupings window offscreen, driven by its controls' names
// and its frame: a new grouping with its services saved or abandoned, the
// services card refused without a code, services added and taken out of a
// saved grouping at once, failed writes told with the database's reason.
#include "support/AziendaDiProva.h"
#include "support/FinestraDiProva.h"

#include "common/Recordset.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"
#include "services/RegistraPrestazioni.h"
#include "services/frmRaggruppamentiStatistici.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace tst_raggruppamenti {

namespace tg = tqGestioneTabelle;

namespace {

// Fills and reads Programmi and Raggruppamenti directly, so the tests can compare what the window
// shows with what the tables really hold.
class Azienda : public AziendaDiProva::Azienda
{
public:
    Azienda() { copiaPagine({QStringLiteral("mnuRaggruppamentiStatistici.HTM")}); }

    // The grouping's code is passed on as given, without alignment, so a test can store "12" or "
    // 12" on purpose. Left out, the service belongs to no grouping.
    void prestazione(const QString &sigla, const QString &descrizione, const QVariant &codRaggruppamento = {})
    {
        InserisciRiga(
            QStringLiteral("Programmi"),
            {{"SiglaProgramma", sigla}, {"Descrizione", descrizione}, {"CodRaggruppamento", codRaggruppamento}});
    }
    // Returns the new row's ID, which the tests use to open or find the grouping in the window.
    qint32 raggruppamento(const QString &codice, const QString &descrizione)
    {
        return InserisciRiga(QStringLiteral("Raggruppamenti"), {{"Codice", codice}, {"Descrizione", descrizione}});
    }
    // Gives the bare QVariant, so a service without a grouping compares equal to QVariant(), while
    // a code is compared with its blanks.
    QVariant codRaggruppamento(const QString &sigla) const
    {
        return connessione()->Valore(QStringLiteral("SELECT CodRaggruppamento FROM Programmi WHERE SiglaProgramma = ?"),
                                     {sigla});
    }
    // Every service as "Sigla=CodRaggruppamento", by code.
    QStringList assegnazioni() const
    {
        // Testo() gives an empty text for a missing code, so a service without a grouping reads
        // "D=", while an assigned one reads "C=NUOVO".
        tg::Recordset rs(
            connessione(),
            QStringLiteral("SELECT SiglaProgramma, CodRaggruppamento FROM Programmi ORDER BY SiglaProgramma"));
        QStringList righe;
        for (; !rs.Eof(); rs.MoveNext())
            righe << rs[QStringLiteral("SiglaProgramma")].Testo() + QLatin1Char('=') +
                         rs[QStringLiteral("CodRaggruppamento")].Testo();
        return righe;
    }
    // Ordered by ID, that is as they were created, with the code as stored: a numeric one keeps
    // its blanks, as in "    12|Dodici".
    QStringList raggruppamenti() const
    {
        tg::Recordset rs(connessione(), QStringLiteral("SELECT Codice, Descrizione FROM Raggruppamenti ORDER BY ID"));
        QStringList righe;
        for (; !rs.Eof(); rs.MoveNext())
            righe << rs[QStringLiteral("Codice")].Testo() + QLatin1Char('|') +
                         rs[QStringLiteral("Descrizione")].Testo();
        return righe;
    }
    // Makes each row touched by the given operation on the table fail with a known text. Call it
    // once the test's own rows are in place, or it would stop them as well. The trigger's name is
    // fixed, so a second call needs the first trigger dropped. Table and operation are joined into
    // the text because SQL cannot bind names or keywords.
    void blocca(const QString &tabella, const QString &operazione)
    {
        connessione()->Esegui(QStringLiteral("CREATE TRIGGER blocco BEFORE ") + operazione + QStringLiteral(" ON ") +
                              tabella + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'scrittura bloccata'); END"));
    }
};

// Expected both as the window's caption and as the title of its messages.
const QString Titolo = QStringLiteral("Tabella Raggruppamenti");

} // namespace

// Each test prepares rows through m_a, drives the window through m_f and then checks three things:
// the messages, the grid and the tables. Answers to questions are queued before the click that
// raises them.
class TestFrmRaggruppamenti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registrazione();
    void codiceNumerico();
    void prestazioniSenzaCodice();
    void nuovoConPrestazioni_data();
    void nuovoConPrestazioni();
    void aggiuntaImmediata_data();
    void aggiuntaImmediata();
    void aggiuntaRifiutata_data();
    void aggiuntaRifiutata();
    void rimozione_data();
    void rimozione();
    void salvataggioFallito_data();
    void salvataggioFallito();
    void codiceRegistratoDaAltri_data();
    void codiceRegistratoDaAltri();
    void eliminazione_data();
    void eliminazione();
    void comeElenco();

private:
    // The inner card with the service that the lookup would return.
    void aggiungi(const QString &sigla, int pulsante = 0);
    // The services of the grouping, as "code|description".
    QStringList righeGriglia() const { return m_f->righe(QStringLiteral("grdInput1"), {0, 1}); }
    // The frame holds the state the tests watch: Visualizza() is 2 while a card is being edited
    // and 3 once it is left, SchedaInput() is 0 for the main card and 1 for the services,
    // StatoSchedaInterna() is 2 with the inner card open and 0 with it closed.
    tqExplorerBar *f() const { return m_f->frame(); }

    // Declared before m_f, so it is destroyed after it: the window works with the company's
    // message recorder.
    std::unique_ptr<Azienda> m_a;
    std::unique_ptr<FinestraDiProva<frmRaggruppamentiStatistici>> m_f;
};

void TestFrmRaggruppamenti::init()
{
    m_a = std::make_unique<Azienda>();
    // The window is given the address of the company's messages, so the company must exist first.
    m_f = std::make_unique<FinestraDiProva<frmRaggruppamentiStatistici>>(&m_a->messaggi);
}

void TestFrmRaggruppamenti::cleanup()
{
    // The window goes first, while the company and the messages it points to are still alive.
    m_f.reset();
    m_a.reset();
}

// Opens the inner card with the given grid button, writes the service's code and presses OK. It
// does not check the outcome, because some callers expect a refusal: they look at
// StatoSchedaInterna(), 0 if accepted and 2 if refused. A check failing in here leaves only this
// helper, and the caller goes on.
void TestFrmRaggruppamenti::aggiungi(const QString &sigla, int pulsante)
{
    f()->cmdGrid_Click(pulsante);
    QCOMPARE(f()->StatoSchedaInterna(), 2);
    auto *box = m_f->controllo<QLineEdit>("txtPrestazione");
    // The code of a service added before must not be left in the box.
    QVERIFY(box->text().isEmpty());
    // setText also works on a read-only box, so it can stand for the value the lookup would bring.
    box->setText(sigla);
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
}

void TestFrmRaggruppamenti::registrazione()
{
    // The command key and the lookup open the window itself, not the stand-in.
    QStringList nomi;
    RegistraPrestazioni([&nomi](const QString &nome, auto fabbrica) {
        nomi << nome;
        if (nome == QLatin1String("frmRaggruppamentiStatistici")) {
            // Made without a parent, the window is owned by this pointer and destroyed at the end
            // of the block.
            std::unique_ptr<QWidget> w(fabbrica(nullptr));
            // A failure here returns from the lambda only, but the test is still marked as failed.
            QVERIFY(qobject_cast<frmRaggruppamentiStatistici *>(w.get()));
        }
    });
    QVERIFY(nomi.contains(QStringLiteral("frmRaggruppamentiStatistici")));
    QVERIFY(nomi.contains(QStringLiteral("frmStatistiche")));
}

// A numeric code is typed as "12", stored as "    12" and shown again as "12"; the services must
// be found through either form.
void TestFrmRaggruppamenti::codiceNumerico()
{
    // B is entered before A, and the two hold the same code with different alignment. The grid
    // must therefore sort by code and match both forms.
    m_a->prestazione(QStringLiteral("B"), QStringLiteral("Seconda"), QStringLiteral("12"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("    12"));
    m_f->apri();
    QCOMPARE(m_f->finestra()->windowTitle(), Titolo);
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(f()->Visualizza(), 2);
    auto *codice = m_f->controllo<QLineEdit>("txtCodice");
    QVERIFY(codice->isEnabled());
    codice->setText(QStringLiteral("12"));
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Dodici"));
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // Two digits in a field of six: four blanks come first.
    QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("    12|Dodici")});
    // Should the card still be open after the save, it is left before the record is opened again.
    if (f()->Visualizza() == 2)
        QTest::mouseClick(f()->ButtonANNULLA(), Qt::LeftButton);

    // Shown trimmed, code fixed, its services found whatever their alignment, by code.
    const qint32 id = m_a->connessione()->Valore(QStringLiteral("SELECT ID FROM Raggruppamenti")).toInt();
    m_f->apriRecord(id);
    QCOMPARE(codice->text(), QStringLiteral("12"));
    // The code is fixed once saved, since the services refer to the grouping by it and not by its
    // ID.
    QVERIFY(!codice->isEnabled());
    f()->SchedaInput(1);
    QCOMPARE(f()->SchedaInput(), quint8(1));
    QCOMPARE(righeGriglia(), (QStringList{QStringLiteral("A|Prima"), QStringLiteral("B|Seconda")}));
    QCOMPARE(m_f->corrente(QStringLiteral("grdInput1")), QStringLiteral("A"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// Services are tied to a grouping by its code, so the second card cannot open while the code is
// empty.
void TestFrmRaggruppamenti::prestazioniSenzaCodice()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    f()->SchedaInput(1);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Il campo Codice è obbligatorio!")});
    QCOMPARE(m_a->messaggi.ultima().stile, 16);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    // The refused change leaves the main card in front.
    QCOMPARE(f()->SchedaInput(), quint8(0));

    // With a code it opens, before any save.
    m_a->messaggi.azzera();
    m_f->controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("NUOVO"));
    f()->SchedaInput(1);
    QCOMPARE(f()->SchedaInput(), quint8(1));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// Service by service: A moves from ALTRO only if saved, B is never added and stays where it is, C
// had no grouping and gets one, D is added and then taken out, so it ends without one in both
// rows.
void TestFrmRaggruppamenti::nuovoConPrestazioni_data()
{
    QTest::addColumn<bool>("salva");
    QTest::addColumn<QStringList>("assegnazioni");

    QTest::newRow("salvato: le prestazioni della griglia")
        << true
        << QStringList{QStringLiteral("A=NUOVO"), QStringLiteral("B=ALTRO"), QStringLiteral("C=NUOVO"),
                       QStringLiteral("D=")};
    // Abandoned, it changes no service: each keeps the grouping it had.
    QTest::newRow("abbandonato: nulla cambia") << false
                                               << QStringList{QStringLiteral("A=ALTRO"), QStringLiteral("B=ALTRO"),
                                                              QStringLiteral("C="), QStringLiteral("D=")};
}

// Until a new grouping is saved, its services live in the grid only. The test adds three, takes
// one out, checks that the tables have not moved, then saves or abandons.
void TestFrmRaggruppamenti::nuovoConPrestazioni()
{
    QFETCH(bool, salva);
    QFETCH(QStringList, assegnazioni);

    m_a->raggruppamento(QStringLiteral("ALTRO"), QStringLiteral("Altro"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("ALTRO"));
    m_a->prestazione(QStringLiteral("B"), QStringLiteral("Seconda"), QStringLiteral("ALTRO"));
    m_a->prestazione(QStringLiteral("C"), QStringLiteral("Terza"));
    m_a->prestazione(QStringLiteral("D"), QStringLiteral("Quarta"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("NUOVO"));
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Nuovo"));
    f()->SchedaInput(1);
    // The grid keeps the order of adding, C, A, D, not the order of the codes, so D is at row 2.
    aggiungi(QStringLiteral("C"));
    aggiungi(QStringLiteral("A"));
    aggiungi(QStringLiteral("D"));
    QCOMPARE(f()->StatoSchedaInterna(), 0);
    // Taken out again before the save.
    m_f->controllo<QTableView>("grdInput1")
        ->setCurrentIndex(m_f->controllo<QTableView>("grdInput1")->model()->index(2, 0));
    // The answer is queued first, because the question is asked while cmdGrid_Click is still
    // running.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    f()->cmdGrid_Click(2);
    QCOMPARE(righeGriglia(), (QStringList{QStringLiteral("C|Terza"), QStringLiteral("A|Prima")}));
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Confermi l'eliminazione della prestazione associata\r\n"
                                                               "D - Quarta?")});
    // Nothing written before the save.
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("C")), QVariant());
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("A")), QVariant(QStringLiteral("ALTRO")));
    m_a->messaggi.azzera();

    if (salva) {
        QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
        QCOMPARE(m_a->messaggi.testi(), QStringList());
    } else {
        // Left with Annulla: asked whether to save, No.
        m_a->messaggi.rispondi({tqSistema::vbNo});
        QTest::mouseClick(f()->ButtonANNULLA(), Qt::LeftButton);
        QCOMPARE(m_a->messaggi.conteggio(), 1);
        QCOMPARE(f()->Visualizza(), 3);
        // The abandoned grouping has left no row of its own either.
        QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("ALTRO|Altro")});
    }
    QCOMPARE(m_a->assegnazioni(), assegnazioni);
}

// Buttons 0 and 1 lead to the same result: with either, the service chosen is added and the one on
// the current row is not replaced.
void TestFrmRaggruppamenti::aggiuntaImmediata_data()
{
    QTest::addColumn<int>("pulsante");
    QTest::newRow("Aggiungi") << 0;
    QTest::newRow("Modifica aggiunge anch'esso") << 1;
}

// A saved grouping behaves unlike a new one: adding a service writes its row straight away, apart
// from the save of the card.
void TestFrmRaggruppamenti::aggiuntaImmediata()
{
    QFETCH(int, pulsante);

    const qint32 id = m_a->raggruppamento(QStringLiteral("    12"), QStringLiteral("Dodici"));
    m_a->raggruppamento(QStringLiteral("ALTRO"), QStringLiteral("Altro"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("    12"));
    m_a->prestazione(QStringLiteral("B"), QStringLiteral("Seconda"), QStringLiteral("ALTRO"));
    m_f->apri();
    m_f->apriRecord(id);
    f()->SchedaInput(1);
    // Only through the lookup.
    QVERIFY(m_f->controllo<QLineEdit>("txtPrestazione")->isReadOnly());
    QVERIFY(f()->aDati(3).HaElencoF4());

    aggiungi(QStringLiteral("B"), pulsante);
    QCOMPARE(f()->StatoSchedaInterna(), 0);
    // The service added goes to the end of the grid and becomes the current row.
    QCOMPARE(righeGriglia(), (QStringList{QStringLiteral("A|Prima"), QStringLiteral("B|Seconda")}));
    QCOMPARE(m_f->corrente(QStringLiteral("grdInput1")), QStringLiteral("B"));
    // Written at once, taken from the other grouping.
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("B")), QVariant(QStringLiteral("    12")));

    // Left without saving: kept.
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Cambiata"));
    m_a->messaggi.rispondi({tqSistema::vbNo});
    QTest::mouseClick(f()->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(f()->Visualizza(), 3);
    // The two kinds of change part here: No drops the new description, while the service's
    // assignment, already written, is not taken back.
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("B")), QVariant(QStringLiteral("    12")));
    // The first grouping by ID is the one opened, since the test created it before ALTRO.
    QCOMPARE(m_a->raggruppamenti().constFirst(), QStringLiteral("    12|Dodici"));
}

// One refusal comes from the window, which finds A in the grid already, the other from the
// database, which rejects the UPDATE for B.
void TestFrmRaggruppamenti::aggiuntaRifiutata_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<bool>("bloccato");
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("già nella griglia") << QStringLiteral("A") << false << QStringLiteral("Prestazione già esistente!");
    QTest::newRow("scrittura rifiutata") << QStringLiteral("B") << true << QStringLiteral("scrittura bloccata");
}

void TestFrmRaggruppamenti::aggiuntaRifiutata()
{
    QFETCH(QString, sigla);
    QFETCH(bool, bloccato);
    QFETCH(QString, messaggio);

    const qint32 id = m_a->raggruppamento(QStringLiteral("G"), QStringLiteral("Gruppo"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("G"));
    m_a->prestazione(QStringLiteral("B"), QStringLiteral("Seconda"));
    m_f->apri();
    m_f->apriRecord(id);
    f()->SchedaInput(1);
    // The trigger is set only now: the rows are in place and the record is open, so the first
    // write it meets is the assignment.
    if (bloccato)
        m_a->blocca(QStringLiteral("Programmi"), QStringLiteral("UPDATE"));
    aggiungi(sigla);
    // Told, the inner card stays open, the grid and the table as they were.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // The text is searched and not compared whole, so the message may say more than the reason
    // itself.
    QVERIFY2(m_a->messaggi.ultima().testo.contains(messaggio), qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QCOMPARE(f()->StatoSchedaInterna(), 2);
    QCOMPARE(righeGriglia(), QStringList{QStringLiteral("A|Prima")});
    QCOMPARE(m_a->assegnazioni(), (QStringList{QStringLiteral("A=G"), QStringLiteral("B=")}));

    // Closed without its OK: nothing added.
    QTest::mouseClick(f()->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(f()->StatoSchedaInterna(), 0);
    QCOMPARE(righeGriglia(), QStringList{QStringLiteral("A|Prima")});
}

void TestFrmRaggruppamenti::rimozione_data()
{
    QTest::addColumn<QStringList>("sigle"); // of the grouping
    QTest::addColumn<int>("riga");
    // The values streamed into a row must have exactly the column's type, hence the quint8 casts
    // on the answers below.
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<bool>("bloccato");
    QTest::addColumn<QStringList>("rimaste");
    QTest::addColumn<QString>("corrente");

    const QStringList tre = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // After a removal the current row is the one before: taking B out of A, B, C leaves the grid
    // on A.
    QTest::newRow("in mezzo: sulla precedente")
        << tre << 1 << quint8(tqSistema::vbYes) << false << QStringList{QStringLiteral("A"), QStringLiteral("C")}
        << QStringLiteral("A");
    // The first row has none before it, so the one that takes its place becomes current: without
    // A, the grid is on B.
    QTest::newRow("la prima: sulla seguente")
        << tre << 0 << quint8(tqSistema::vbYes) << false << QStringList{QStringLiteral("B"), QStringLiteral("C")}
        << QStringLiteral("B");
    // With no rows left there is no current code, and an empty text is expected.
    QTest::newRow("l'unica: griglia vuota")
        << QStringList{QStringLiteral("A")} << 0 << quint8(tqSistema::vbYes) << false << QStringList() << QString();
    // With No, and with a refused write below, the three services stay and the grid remains on B.
    QTest::newRow("risposta No") << tre << 1 << quint8(tqSistema::vbNo) << false << tre << QStringLiteral("B");
    QTest::newRow("scrittura rifiutata") << tre << 1 << quint8(tqSistema::vbYes) << true << tre << QStringLiteral("B");
}

// On a saved grouping a removal is written at once, like an adding, so the grid and the table must
// agree at the end whatever the answer or the outcome.
void TestFrmRaggruppamenti::rimozione()
{
    QFETCH(QStringList, sigle);
    QFETCH(int, riga);
    QFETCH(quint8, risposta);
    QFETCH(bool, bloccato);
    QFETCH(QStringList, rimaste);
    QFETCH(QString, corrente);

    const qint32 id = m_a->raggruppamento(QStringLiteral("G"), QStringLiteral("Gruppo"));
    // The description is built from the code, so the question's text can be worked out for any
    // row: for B it is "B - Prestazione B?".
    for (const QString &s : sigle)
        m_a->prestazione(s, QStringLiteral("Prestazione ") + s, QStringLiteral("G"));
    m_f->apri();
    m_f->apriRecord(id);
    f()->SchedaInput(1);
    auto *griglia = m_f->controllo<QTableView>("grdInput1");
    // The removal works on the current row, so the row is chosen before the button is pressed.
    griglia->setCurrentIndex(griglia->model()->index(riga, 0));
    if (bloccato)
        m_a->blocca(QStringLiteral("Programmi"), QStringLiteral("UPDATE"));
    m_a->messaggi.rispondi({risposta});
    f()->cmdGrid_Click(2);
    // The question is the first message. When the write fails, a second one follows with the
    // reason, so ultima() would not give the question there.
    QCOMPARE(m_a->messaggi.richieste().constFirst().testo,
             QStringLiteral("Confermi l'eliminazione della prestazione associata\r\n") + sigle.at(riga) +
                 QStringLiteral(" - Prestazione ") + sigle.at(riga) + QLatin1Char('?'));
    QCOMPARE(m_a->messaggi.richieste().constFirst().stile, 292);
    if (bloccato) {
        QCOMPARE(m_a->messaggi.conteggio(), 2);
        QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("scrittura bloccata")));
    }
    QStringList nellaGriglia;
    // Only the code is kept from each "code|description" row.
    for (const QString &r : righeGriglia())
        nellaGriglia << r.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(nellaGriglia, rimaste);
    QCOMPARE(m_f->corrente(QStringLiteral("grdInput1")), corrente);
    // Written at once.
    QCOMPARE(m_a->connessione()
                 ->Valore(QStringLiteral("SELECT count(*) FROM Programmi WHERE CodRaggruppamento = 'G'"))
                 .toInt(),
             int(rimaste.size()));
}

void TestFrmRaggruppamenti::salvataggioFallito_data()
{
    QTest::addColumn<bool>("esistente");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("operazione");

    QTest::newRow("nuovo: la riga") << false << QStringLiteral("Raggruppamenti") << QStringLiteral("INSERT");
    // The grouping's own INSERT is not blocked here. The table can end up unchanged only if the
    // grouping and its services are saved as a whole.
    QTest::newRow("nuovo: le sue prestazioni") << false << QStringLiteral("Programmi") << QStringLiteral("UPDATE");
    QTest::newRow("esistente") << true << QStringLiteral("Raggruppamenti") << QStringLiteral("UPDATE");
}

// A failed save must leave two things untouched, the tables and what the user has typed, so that
// OK can simply be pressed again.
void TestFrmRaggruppamenti::salvataggioFallito()
{
    QFETCH(bool, esistente);
    QFETCH(QString, tabella);
    QFETCH(QString, operazione);

    const qint32 id = m_a->raggruppamento(QStringLiteral("G"), QStringLiteral("Gruppo"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("G"));
    m_f->apri();
    if (esistente) {
        m_f->apriRecord(id);
    } else {
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        m_f->controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("NUOVO"));
        f()->SchedaInput(1);
        // A belongs to G, so saving the new grouping means an UPDATE on Programmi, which the
        // second data row blocks.
        aggiungi(QStringLiteral("A"));
        // Back to the main card, to type the description and press OK from there.
        f()->SchedaInput(0);
    }
    auto *descrizione = m_f->controllo<QLineEdit>("txtDescrizione");
    descrizione->setText(QStringLiteral("Descrizione digitata"));
    // Taken before the save to be compared after it: a failed INSERT must not leave the card
    // holding the ID of a row that does not exist.
    const qint32 idPrima = f()->IDRecord();
    m_a->blocca(tabella, operazione);
    m_a->messaggi.azzera();
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);

    // The database's reason, the card as typed, no Id of a rolled-back row.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.contains(QStringLiteral("scrittura bloccata")),
             qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    QCOMPARE(f()->Visualizza(), 2);
    QCOMPARE(descrizione->text(), QStringLiteral("Descrizione digitata"));
    QCOMPARE(f()->IDRecord(), idPrima);
    QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("G|Gruppo")});
    // A is still in G: for the new grouping the move is undone or never made, for the existing one
    // nothing was to change.
    QCOMPARE(m_a->codRaggruppamento(QStringLiteral("A")), QVariant(QStringLiteral("G")));
    if (!esistente) {
        // The grid is kept: once the database lets it, the same OK saves it all.
        m_a->connessione()->Esegui(QStringLiteral("DROP TRIGGER blocco"));
        m_a->messaggi.azzera();
        QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
        QCOMPARE(m_a->messaggi.testi(), QStringList());
        // G and the new grouping: the retry adds one row, not one for each attempt.
        QCOMPARE(m_a->raggruppamenti().size(), 2);
        QCOMPARE(m_a->codRaggruppamento(QStringLiteral("A")), QVariant(QStringLiteral("NUOVO")));
    }
}

// Another PC stores the code of the grouping being typed after the card's
// checks passed: the window asks as the code's check does; "No" keeps the
// card and its services as typed, none of them assigned.
void TestFrmRaggruppamenti::codiceRegistratoDaAltri_data()
{
    QTest::addColumn<bool>("apri");
    QTest::newRow("Sì: si apre il raggruppamento dell'altro PC") << true;
    QTest::newRow("No: la scheda resta come digitata") << false;
}

// The test supplies what is particular to this window: the fields to type, the service to add
// beforehand and the row the other PC stores. The last argument says how the question is answered,
// true for yes.
void TestFrmRaggruppamenti::codiceRegistratoDaAltri()
{
    QFETCH(bool, apri);
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"));
    m_f->codiceRegistratoDaAltri({.campoCodice = QStringLiteral("txtCodice"),
                                  .codice = QStringLiteral("NUOVO"),
                                  .campi = {{QStringLiteral("txtDescrizione"), QStringLiteral("Nuovo")}},
                                  .prima =
                                      [this] {
                                          // The services card accepts the change because the code
                                          // has already been typed when this step runs.
                                          f()->SchedaInput(1);
                                          aggiungi(QStringLiteral("A"));
                                      },
                                  .altroPc =
                                      [this] {
                                          // Same code, different description: the description is
                                          // what tells the other PC's row from the one typed here.
                                          return m_a->InserisciRigaAltroPc(
                                              QStringLiteral("Raggruppamenti"),
                                              {{"Codice", "NUOVO"}, {"Descrizione", "Dell'altro PC"}});
                                      }},
                                 apri);
    QCOMPARE(m_a->messaggi.ultima().titolo, Titolo);
    // With either answer the other PC's row is the only one stored, with its own description.
    QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("NUOVO|Dell'altro PC")});
    // A was in the grid only, and the refused save must not assign it. The code NUOVO does exist
    // by now, so a stray UPDATE would tie A to the other PC's grouping.
    QCOMPARE(m_a->assegnazioni(), QStringList{QStringLiteral("A=")});
    if (apri)
        return;
    // After No the card is back on its main page, and A is still in the grid for another attempt.
    QCOMPARE(f()->SchedaInput(), quint8(0));
    QCOMPARE(righeGriglia(), QStringList{QStringLiteral("A|Prima")});
}

void TestFrmRaggruppamenti::eliminazione_data()
{
    QTest::addColumn<bool>("bloccato");
    QTest::newRow("eliminato") << false;
    QTest::newRow("scrittura rifiutata") << true;
}

// Deleting a grouping also frees its services: their code is emptied and the services themselves
// remain.
void TestFrmRaggruppamenti::eliminazione()
{
    QFETCH(bool, bloccato);

    const qint32 id = m_a->raggruppamento(QStringLiteral("    12"), QStringLiteral("Dodici"));
    m_a->prestazione(QStringLiteral("A"), QStringLiteral("Prima"), QStringLiteral("    12"));
    // B carries a different code and must come out unchanged in both rows.
    m_a->prestazione(QStringLiteral("B"), QStringLiteral("Seconda"), QStringLiteral("ALTRO"));
    m_f->apri();
    // The record is only made current, not opened: the command works from the list.
    QVERIFY(f()->PosizionaRecord(id));
    if (bloccato)
        m_a->blocca(QStringLiteral("Raggruppamenti"), QStringLiteral("DELETE"));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // The question shows the code without the alignment's blanks, "12" for the stored "    12".
    QCOMPARE(m_a->messaggi.richieste().constFirst().testo,
             QStringLiteral("Confermi l'eliminazione del raggruppamento\r\n12 - Dodici?"));
    QCOMPARE(m_a->messaggi.richieste().constFirst().stile, 292);
    if (bloccato) {
        QCOMPARE(m_a->messaggi.conteggio(), 2);
        QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("scrittura bloccata")));
        QCOMPARE(m_a->raggruppamenti(), QStringList{QStringLiteral("    12|Dodici")});
        // Only the DELETE on Raggruppamenti is blocked, not the UPDATE on Programmi. A still
        // holding its code shows that the services are not freed when the grouping stays.
        QCOMPARE(m_a->assegnazioni(), (QStringList{QStringLiteral("A=    12"), QStringLiteral("B=ALTRO")}));
    } else {
        QCOMPARE(m_a->messaggi.conteggio(), 1);
        QCOMPARE(m_a->raggruppamenti(), QStringList());
        QCOMPARE(m_a->assegnazioni(), (QStringList{QStringLiteral("A="), QStringLiteral("B=ALTRO")}));
    }
}

// The window is used here as a lookup for another one: Ricerca waits for a choice, then fills the
// two controls passed to it and returns the ID of the chosen row.
void TestFrmRaggruppamenti::comeElenco()
{
    // ZETA is entered first, so the order of insertion would choose it. By code "    12" comes
    // first, since a blank sorts before the letters.
    m_a->raggruppamento(QStringLiteral("ZETA"), QStringLiteral("Ultimo"));
    m_a->raggruppamento(QStringLiteral("    12"), QStringLiteral("Dodici"));
    QLineEdit codice;
    QLabel descrizione;
    auto *w = m_f->crea();
    bool inRicerca = false;
    // Once the lookup runs, its first row (by code) is chosen.
    QTimer::singleShot(0, w, [this, &inRicerca] {
        // The timer fires from the event loop that runs inside Ricerca, which may still be
        // loading, so the click waits for the frame to be ready.
        if (!QTest::qWaitFor([this] { return f()->Inizializzato(); }, 10000))
            return;
        // Read while the lookup is running and checked after it, since a failed check in here
        // would leave the lambda without pressing OK.
        inRicerca = f()->InRicerca();
        QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
    });
    const qint32 id = m_f->frame()->Ricerca(1, &codice, &descrizione);
    QVERIFY(inRicerca);
    QVERIFY(id != 0);
    // The code as the user types it, without the alignment's blanks.
    QCOMPARE(codice.text(), QStringLiteral("12"));
    QCOMPARE(descrizione.text(), QStringLiteral("Dodici"));
}

PROVA_MAIN(TestFrmRaggruppamenti)
} // namespace tst_raggruppamenti

#include "tst_raggruppamenti.moc"
