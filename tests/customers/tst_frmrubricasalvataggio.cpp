// Saving the customer card offscreen, driven by its controls' names and its
// frame: a code taken meanwhile by another PC, a failed save told and left
// as typed (then saved again without adding anything twice), a card whose
// lists could not be read, and the start-up questions asked before the save
// holds the database, only for a service with a start-up amount.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqGestioneAccessoMenu.h"
#include "customers/GriglieRubrica.h"
#include "customers/SalvataggioRubrica.h"
#include "customers/ScritturaAbbonamenti.h"
#include "customers/frmRubrica.h"
#include "framework/GrigliaRighe.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace tst_frmrubricasalvataggio {

namespace tg = tqGestioneTabelle;

namespace {

// Changes the customer card through its controls and its in-memory lists, confirms it, and
// compares the messages, the card and the stored rows. The save is reached in two ways: by a click
// on the frame's OK button, or by conferma, which calls the window directly and gives back the ID
// and the refusal. Rows pushed into liste() reach the grids only through MostraLista, and the
// replies to questions are queued before the card is confirmed. Fallito is the text that precedes
// the cause in the failed-save messages compared here.
const QString Fallito = QStringLiteral("Impossibile salvare il cliente.\r\n");

} // namespace

class TestFrmRubricaSalvataggio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // QtTest pairs a _data slot with the case of the same name and runs that case once per row,
    // with init and cleanup around each run, so no row sees what another stored.
    void codicePresoDaUnAltroPc_data();
    void codicePresoDaUnAltroPc();
    void salvataggioFallito();
    void nuovoClienteFallitoESalvatoDiNuovo();
    void listeNonLette();
    void domandeAvviamento_data();
    void domandeAvviamento();
    void avviamentoSoloSeCeNe_data();
    void avviamentoSoloSeCeNe();
    void cambiatoDaUnAltroPc_data();
    void cambiatoDaUnAltroPc();

private:
    void nuovo();
    // Confirms the card as the frame does after its checks; false when refused.
    bool conferma(qint32 &id);
    // The name must be the object name of an existing QLineEdit: findChild gives null otherwise,
    // and the callers use the pointer at once.
    QLineEdit *testo(const char *nome) const { return m_f->finestra()->findChild<QLineEdit *>(QLatin1String(nome)); }
    GrigliaRighe *griglia(int n) const
    {
        return m_f->finestra()->findChild<GrigliaRighe *>(QStringLiteral("grdInput%1").arg(n));
    }
    // The card's lists, as its inner cards change them.
    RigheRubrica::Liste &liste() const { return m_f->finestra()->Liste(); }
    // A row added as the charges' inner card adds it.
    void addebitoNuovo(const QString &riga, const char *importo);
    // An attachment added as its inner card adds it: the file chosen is copied at the save.
    void allegatoNuovo(const QString &nome, const QString &estensione, const QString &file);
    // For queries that give one value. Several cases leave out the WHERE because the company holds
    // only the row they stored themselves.
    QVariant valore(const QString &sql) const { return m_a->connessione()->Valore(sql); }

    std::unique_ptr<AziendaGruppi> m_a;
    // Built on m_a's message recorder, so it must go before m_a; being declared after it gives
    // that order on destruction as well.
    std::unique_ptr<FinestraDiProva<frmRubrica>> m_f;
};

void TestFrmRubricaSalvataggio::init()
{
    // A fixed clock keeps whatever depends on the current date the same on each run; cleanup
    // removes it again.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(11, 0)); });
    m_a = std::make_unique<AziendaGruppi>();
    FinestraRubricaDiProva::PreparaCartelle(*m_a);
    // Only built here. Each case opens it with apri, after storing the rows that the card has to
    // find.
    m_f = std::make_unique<FinestraDiProva<frmRubrica>>(&m_a->messaggi);
}

void TestFrmRubricaSalvataggio::cleanup()
{
    m_f.reset();
    m_a.reset();
    Orologio::Imposta(nullptr);
}

// Needs a window already opened with apri. A failed QCOMPARE returns from this helper only, not
// from the case that called it.
void TestFrmRubricaSalvataggio::nuovo()
{
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

// The ID goes in by reference: 0 stands for a new customer, a successful save puts the new ID
// there and a refused one leaves it as it was. The frame's own checks are not run, so a customer
// without a branch can be saved this way, while the cases that click OK give theirs a branch
// first.
bool TestFrmRubricaSalvataggio::conferma(qint32 &id)
{
    bool annulla = false;
    m_f->finestra()->SchedaConferma(m_f->frame()->aDatis(), id, annulla);
    return !annulla;
}

// The row gets no ID here: it stays 0 until a save stores the charge. The amount is given as text
// in euro. The list is changed first and the grid is then filled from it.
void TestFrmRubricaSalvataggio::addebitoNuovo(const QString &riga, const char *importo)
{
    RigheRubrica::Addebito a;
    a.rigaInFattura = riga;
    a.importo = ClienteDiProva::euro(importo);
    a.codSiglaIva = QStringLiteral("22");
    liste().addebiti.push_back(a);
    m_f->finestra()->MostraLista(GriglieRubrica::Addebiti);
}

// The extension carries its own dot, so "Contratto" and ".pdf" become Contratto.pdf. The source
// file need not exist yet, because it is read only when the card is saved.
void TestFrmRubricaSalvataggio::allegatoNuovo(const QString &nome, const QString &estensione, const QString &file)
{
    RigheRubrica::Allegato a;
    a.nomeFile = nome;
    a.estensione = estensione;
    a.fileImportato = file;
    liste().allegati.push_back(a);
    m_f->finestra()->MostraLista(GriglieRubrica::Allegati);
}

// ---- Cases ---------------------------------------------------------------------------

void TestFrmRubricaSalvataggio::codicePresoDaUnAltroPc_data()
{
    QTest::addColumn<bool>("apri"); // the answer to the question: Sì
    QTest::newRow("Sì: si apre il cliente dell'altro PC") << true;
    QTest::newRow("No: la scheda resta come digitata") << false;
}

void TestFrmRubricaSalvataggio::codicePresoDaUnAltroPc()
{
    QFETCH(bool, apri);
    // With 16 taken, the new card offers 17, the code that the other PC then uses.
    m_a->cliente(16, QStringLiteral("Sedicesimo"));
    QTemporaryDir origine;
    QFile f(origine.filePath(QStringLiteral("contratto.pdf")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    // Closed so that the content is on disk before the save copies the file.
    f.close();

    // This window type provides the altroPc hook set below, which lets the case act between the
    // card's checks and its save.
    auto *w = m_f->apri<FinestraConAltroPc<frmRubrica>>();
    tqExplorerBar *frame = w->tqExplorerBar1();
    nuovo();
    QCOMPARE(testo("txtCodice")->text(), QStringLiteral("17"));
    testo("txtDenominazione")->setText(QStringLiteral("Diciassettesimo"));
    // A customer needs one complete branch.
    liste().sedi.push_back(ClienteDiProva::nuovaSede(QStringLiteral("Via Roma 1"), QStringLiteral("00100"),
                                                     QStringLiteral("ROMA"), QStringLiteral("RM"),
                                                     QStringLiteral("IT")));
    m_f->finestra()->MostraLista(GriglieRubrica::Sedi);
    addebitoNuovo(QStringLiteral("Consulenza"), "100");
    allegatoNuovo(QStringLiteral("Contratto"), QStringLiteral(".pdf"), f.fileName());
    // Another PC stores its customer with the code offered, once the card's
    // checks have passed.
    qint32 altro = 0;
    // Runs during the click on OK, so altro is captured by reference and read only afterwards. The
    // hook uses a connection of its own and closes it before returning, so it holds nothing when
    // the card's save goes on.
    w->altroPc = [this, &altro] {
        auto c = tg::Connessione::Apri(m_a->fileAzienda());
        c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale) VALUES (17, 'Altro')"));
        altro = c->Valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 17")).toInt();
        c->Chiudi();
    };
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    m_a->messaggi.rispondi({apri ? tqSistema::vbYes : tqSistema::vbNo});
    QTest::mouseClick(frame->ButtonOK(), Qt::LeftButton);

    // The question of the code's check, and nothing of the card stored.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Codice esistente. Vuoi modificarlo?")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    QCOMPARE(m_a->messaggi.ultima().titolo, w->windowTitle());
    // Proves that the hook ran; without it the zero counts below would say nothing about a code
    // taken meanwhile.
    QVERIFY(altro > 0);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM Rubrica WHERE RagioneSociale = 'Diciassettesimo'")).toInt(),
             0);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare")).toInt(), 0);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM CatalogoAllegati")).toInt(), 0);
    const QString cartella = tg::Percorso(tg::PercorsoAllegati);
    // The attachments folder is the customer's code padded to five digits: 17 gives 00017, and 18
    // gives 00018 further down.
    QVERIFY(!QFileInfo::exists(cartella + QStringLiteral("00017/Contratto.pdf")));
    QCOMPARE(frame->Visualizza(), tqFrame::Vista::SchedaInput);
    // After Yes the typed card is replaced by the other PC's customer, opened for modification
    // with its code locked.
    if (apri) {
        QCOMPARE(frame->IDRecord(), altro);
        QCOMPARE(frame->FaseScheda(), QStringLiteral("MODIFICA"));
        QCOMPARE(testo("txtDenominazione")->text(), QStringLiteral("Altro"));
        QVERIFY(!testo("txtCodice")->isEnabled());
        return;
    }
    // As typed, the code to be changed; with another code it is saved whole.
    QCOMPARE(frame->IDRecord(), 0);
    QCOMPARE(testo("txtCodice")->text(), QStringLiteral("17"));
    QVERIFY(testo("txtCodice")->isEnabled());
    // QCOMPARE wants both sides of the same type, hence the cast to QWidget.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(testo("txtCodice")));
    QCOMPARE(testo("txtDenominazione")->text(), QStringLiteral("Diciassettesimo"));
    // One row each for the branch, the charge and the attachment added above: the refused save has
    // not emptied the lists.
    QCOMPARE(griglia(1)->Righe(), 1);
    QCOMPARE(griglia(4)->Righe(), 1);
    QCOMPARE(griglia(7)->Righe(), 1);
    testo("txtCodice")->setText(QStringLiteral("18"));
    m_a->messaggi.azzera();
    QTest::mouseClick(frame->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(valore(QStringLiteral("SELECT Codice FROM Rubrica WHERE RagioneSociale = 'Diciassettesimo'")).toInt(), 18);
    // Charges and attachments carry the customer's code as well, so they must follow the change
    // from 17 to 18.
    QCOMPARE(valore(QStringLiteral("SELECT codRubrica FROM ImportiDaFatturare")).toInt(), 18);
    QCOMPARE(valore(QStringLiteral("SELECT codRubrica FROM CatalogoAllegati")).toInt(), 18);
    QVERIFY(QFileInfo::exists(cartella + QStringLiteral("00018/Contratto.pdf")));
}

void TestFrmRubricaSalvataggio::salvataggioFallito()
{
    ClienteDiProva d(m_a->connessione());
    const qint32 id = d.cliente(5, QStringLiteral("Alfa"));
    d.sede(id, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"));
    ClienteDiProva::Addebito a;
    a.importo = ClienteDiProva::euro("10");
    a.riga = QStringLiteral("Canone");
    // The charge is tied to the customer by its code, 5, while the branch above takes the ID.
    d.addebito(5, a);
    m_f->apri();
    // Loaded before the other PC's change, so the card still holds the charge as one to be
    // invoiced.
    m_f->apriRecord(id);
    testo("txtDenominazione")->setText(QStringLiteral("Alfa srl"));
    // Another PC invoices the charge meanwhile.
    QCOMPARE(m_a->altroPcInProcesso(QStringLiteral("UPDATE ImportiDaFatturare SET IDFatturaEmessa = 3")), 0);

    QTest::mouseClick(m_f->frame()->ButtonOK(), Qt::LeftButton);
    // Told with its cause; the card stays open as typed; nothing stored.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // Only the beginning is compared, since the message may go on after the cause.
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(Fallito +
                                                     QStringLiteral("L'addebito \"Canone\" non è più da fatturare")),
             qPrintable(m_a->messaggi.ultima().testo));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Rubrica"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(m_f->frame()->IDRecord(), id);
    QCOMPARE(testo("txtDenominazione")->text(), QStringLiteral("Alfa srl"));
    // The new name was valid by itself, yet it is not stored either: one refused charge cancels
    // the whole save.
    QCOMPARE(valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica")).toString(), QStringLiteral("Alfa"));
}

void TestFrmRubricaSalvataggio::nuovoClienteFallitoESalvatoDiNuovo()
{
    QTemporaryDir origine;
    m_f->apri();
    nuovo();
    testo("txtDenominazione")->setText(QStringLiteral("Beta"));
    addebitoNuovo(QStringLiteral("Consulenza"), "100");
    // The folder exists but visura.txt does not, which makes the copy fail during the save.
    allegatoNuovo(QStringLiteral("Visura"), QStringLiteral(".txt"), origine.filePath(QStringLiteral("visura.txt")));

    // The file to attach is missing: refused, the new customer stays new and its charge unsaved.
    qint32 id = 0;
    QVERIFY(!conferma(id));
    QCOMPARE(id, 0);
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(Fallito + QStringLiteral("Impossibile copiare l'allegato")),
             qPrintable(m_a->messaggi.ultima().testo));
    // The list in memory must be left as it was too: an ID kept from the failed attempt would
    // point to a charge that was never stored.
    QCOMPARE(liste().addebiti.at(0).id, 0);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM Rubrica")).toInt(), 0);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare")).toInt(), 0);

    // With the file there the same card is saved; the charge carries its ID.
    QFile f(origine.filePath(QStringLiteral("visura.txt")));
    // Opening for writing creates the file; an empty one is enough for the copy.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    m_a->messaggi.azzera();
    QVERIFY(conferma(id));
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QVERIFY(id > 0);
    const qint32 addebito = valore(QStringLiteral("SELECT ID FROM ImportiDaFatturare")).toInt();
    // The save writes the new ID back into the card's own list, so the charge is no longer a new
    // row when the card is confirmed again.
    QCOMPARE(liste().addebiti.at(0).id, addebito);

    // Saved again without reloading: nothing is added twice.
    const qint32 primo = id;
    // id now holds the stored customer's ID instead of 0, so this call updates that customer and
    // must leave the value unchanged.
    QVERIFY(conferma(id));
    QCOMPARE(id, primo);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM Rubrica")).toInt(), 1);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare")).toInt(), 1);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM CatalogoAllegati")).toInt(), 1);
}

void TestFrmRubricaSalvataggio::listeNonLette()
{
    ClienteDiProva d(m_a->connessione());
    const qint32 id = d.cliente(5, QStringLiteral("Alfa"));
    d.persona(id, 0, QStringLiteral("Rossi"), QStringLiteral("Mario"));
    m_f->apri();
    // The people cannot be read while the customer loads (a table another PC holds in a change).
    QCOMPARE(m_a->altroPcInProcesso(QStringLiteral("ALTER TABLE RubricaPersone RENAME TO RubricaPersoneX")), 0);
    // The customer still opens, with the list of people left empty.
    m_f->apriRecord(id);
    QCOMPARE(griglia(2)->Righe(), 0);
    QCOMPARE(m_a->altroPcInProcesso(QStringLiteral("ALTER TABLE RubricaPersoneX RENAME TO RubricaPersone")), 0);
    // Drops what was told during the load, so that only the refusal is compared below. The table
    // already has its name back, so the refusal comes from the failed reading the card remembers
    // and not from a new error.
    m_a->messaggi.azzera();

    // Saving would remove the person the card could not show: refused.
    qint32 idRecord = id;
    QVERIFY(!conferma(idRecord));
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral(
                 "Le liste del cliente non sono state lette per intero: riaprire il cliente prima di salvarlo.")});
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM RubricaPersone")).toInt(), 1);
}

void TestFrmRubricaSalvataggio::domandeAvviamento_data()
{
    QTest::addColumn<quint8>("primaRisposta");
    QTest::addColumn<quint8>("secondaRisposta");
    QTest::addColumn<QStringList>("addebiti");
    // The last column lists the services expected to get a start-up charge: here PAGHE alone, the
    // one answered Yes.
    QTest::newRow("Sì al primo, No al secondo")
        << quint8(tqSistema::vbYes) << quint8(tqSistema::vbNo) << QStringList{QStringLiteral("PAGHE")};
    QTest::newRow("No e Sì") << quint8(tqSistema::vbNo) << quint8(tqSistema::vbYes)
                             << QStringList{QStringLiteral("CONT")};
    // 0 is neither Yes nor No and stands for a question closed without an answer; it must create
    // no charge.
    QTest::newRow("chiuse") << quint8(0) << quint8(0) << QStringList{};
}

void TestFrmRubricaSalvataggio::domandeAvviamento()
{
    QFETCH(quint8, primaRisposta);
    QFETCH(quint8, secondaRisposta);
    QFETCH(QStringList, addebiti);
    ClienteDiProva d(m_a->connessione());
    d.prestazione(QStringLiteral("PAGHE"), QStringLiteral("Paghe"), ClienteDiProva::euro("10"));
    d.prestazione(QStringLiteral("CONT"), QStringLiteral("Contabilità"), ClienteDiProva::euro("20"));
    // Both have a start-up amount to offer.
    m_a->connessione()->Esegui(QStringLiteral("UPDATE Programmi SET ImportoAvviamento = ?"),
                               {ClienteDiProva::euro("50").comeVariant()});
    const qint32 id = d.cliente(5, QStringLiteral("Alfa"));
    m_f->apri();
    m_f->apriRecord(id);
    for (const auto &[sigla, descrizione] : {std::pair{QStringLiteral("PAGHE"), QStringLiteral("Paghe")},
                                             std::pair{QStringLiteral("CONT"), QStringLiteral("Contabilità")}}) {
        RigheRubrica::Abbonamento a;
        a.sigla = sigla;
        a.descrizione = descrizione;
        // Marks the service as just added on the card, which is what the start-up question is
        // about. PAGHE is pushed before CONT, and the questions and their replies follow that
        // order.
        a.nuovo = true;
        liste().prestazioni.push_back(a);
    }
    m_f->finestra()->MostraLista(GriglieRubrica::Prestazioni);

    // Each question is asked while nothing of the save holds the database.
    QList<int> livelli;
    auto connessione = m_a->connessione();
    m_a->messaggi.rispondi({primaRisposta, secondaRisposta});
    // The setter returns the responder it replaces, so setting an empty one is the way to get hold
    // of the current one. The wrapper set next notes the transaction level and passes the request
    // on, so m_a->messaggi still records the question and gives the queued reply.
    auto precedente = tqSistema::ImpostaRisponditoreMessaggi({});
    tqSistema::ImpostaRisponditoreMessaggi([&](const tqSistema::RichiestaMessaggio &r) {
        livelli << connessione->LivelloTransazione();
        return precedente(r);
    });
    qint32 idRecord = id;
    const bool salvato = conferma(idRecord);
    // Put back before any check can leave the function, because the wrapper refers to local
    // variables that end with it.
    tqSistema::ImpostaRisponditoreMessaggi(precedente);
    QVERIFY(salvato);
    // One entry per question, and level 0 both times: no transaction was open while the user was
    // being asked.
    QCOMPARE(livelli, (QList<int>{0, 0}));
    QCOMPARE(m_a->messaggi.testi(),
             (QStringList{QStringLiteral("È stato creato un nuovo abbonamento Paghe.\r\nVuoi generare l'importo di "
                                         "avviamento?"),
                          QStringLiteral("È stato creato un nuovo abbonamento Contabilità.\r\nVuoi generare "
                                         "l'importo di avviamento?")}));
    QCOMPARE(m_a->messaggi.ultima().stile, tqSistema::vbYesNo + tqSistema::vbQuestion);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Rubrica"));
    QStringList scritti;
    // Start-up charges have TipoServizio 13. The JOIN also requires each of them to point to a
    // stored subscription, so a charge left without its link would be missing from the list.
    tg::Recordset rs(connessione,
                     QStringLiteral("SELECT ImportiDaFatturare.codSiglaPrestazione AS Sigla FROM ImportiDaFatturare "
                                    "JOIN Abbonamenti ON Abbonamenti.ID = ImportiDaFatturare.IDAbbonamento "
                                    "WHERE TipoServizio = 13"));
    for (; !rs.Eof(); rs.MoveNext())
        scritti << rs[QStringLiteral("Sigla")].Testo();
    QCOMPARE(scritti, addebiti);

    // Saved again: the services are stored ones now, nothing is asked or added.
    m_a->messaggi.azzera();
    QVERIFY(conferma(idRecord));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM Abbonamenti")).toInt(), 2);
    // The number of charges is still the number of questions answered Yes: 1, 1 and 0 for the
    // three rows.
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare")).toInt(), int(addebiti.size()));
}

void TestFrmRubricaSalvataggio::avviamentoSoloSeCeNe_data()
{
    QTest::addColumn<QString>("importoAvviamento"); // of the service PAGHE; "": none
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("domande");
    QTest::addColumn<QStringList>("addebiti"); // "TipoServizio|RigaInFattura|Importo"

    const QStringList domanda{
        QStringLiteral("È stato creato un nuovo abbonamento Paghe.\r\nVuoi generare l'importo di avviamento?")};
    // Yes is queued even though no question is due, so one asked by mistake would show up both in
    // the messages and as a charge.
    QTest::newRow("0: nessuna domanda") << "0" << quint8(tqSistema::vbYes) << QStringList() << QStringList();
    QTest::newRow("vuoto: nessuna domanda") << "" << quint8(tqSistema::vbYes) << QStringList() << QStringList();
    // Amounts are compared in their raw form, in ten-thousandths: 25 euro become 25 x 10000 =
    // 250000.
    QTest::newRow("25, Sì") << "25" << quint8(tqSistema::vbYes) << domanda
                            << QStringList{QStringLiteral("13|Paghe - Quota di avviamento|250000")};
    QTest::newRow("25, No") << "25" << quint8(tqSistema::vbNo) << domanda << QStringList();
}

// Confirmed by its OK button: a new service is offered its start-up charge
// only when the service has a start-up amount.
void TestFrmRubricaSalvataggio::avviamentoSoloSeCeNe()
{
    QFETCH(QString, importoAvviamento);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, domande);
    QFETCH(QStringList, addebiti);
    ClienteDiProva d(m_a->connessione());
    d.prestazione(QStringLiteral("PAGHE"), QStringLiteral("Paghe"), ClienteDiProva::euro("10"));
    // An empty text is stored as NULL and "0" as a real zero, so the two rows without a question
    // cover different values. Any other text must be a valid amount, because the result of daTesto
    // is dereferenced at once.
    m_a->connessione()->Esegui(
        QStringLiteral("UPDATE Programmi SET RigaInFattura = 'Paghe', ImportoAvviamento = ?"),
        {importoAvviamento.isEmpty() ? QVariant() : Currency::daTesto(importoAvviamento)->comeVariant()});
    const qint32 id = d.cliente(5, QStringLiteral("Alfa"));
    d.sede(id, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"));
    m_f->apri();
    m_f->apriRecord(id);
    RigheRubrica::Abbonamento a;
    a.sigla = QStringLiteral("PAGHE");
    a.descrizione = QStringLiteral("Paghe");
    a.nuovo = true;
    liste().prestazioni.push_back(a);
    m_f->finestra()->MostraLista(GriglieRubrica::Prestazioni);
    // Reads the table afresh at each call, in the form used by the data rows, so the same check
    // serves after the first save and after the second.
    const auto scritti = [this] {
        QStringList righe;
        tg::Recordset rs(m_a->connessione(), QStringLiteral("SELECT TipoServizio, RigaInFattura, Importo FROM "
                                                            "ImportiDaFatturare ORDER BY ID"));
        for (; !rs.Eof(); rs.MoveNext())
            righe << QStringLiteral("%1|%2|%3")
                         .arg(rs[QStringLiteral("TipoServizio")].Intero())
                         .arg(rs[QStringLiteral("RigaInFattura")].Testo())
                         .arg(rs[QStringLiteral("Importo")].Importo().grezzo());
        return righe;
    };

    m_a->messaggi.rispondi({risposta});
    QTest::mouseClick(m_f->frame()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), domande);
    // The subscription is stored whatever the reply; the answer decides only about the charge.
    QCOMPARE(valore(QStringLiteral("SELECT count(*) FROM Abbonamenti")).toInt(), 1);
    QCOMPARE(scritti(), addebiti);

    // Saved again: the service is a stored one, nothing is asked or charged twice.
    m_a->messaggi.azzera();
    qint32 idRecord = id;
    // Confirmed without reloading: the service in the card's list must have stopped counting as
    // new after the first save.
    QVERIFY(conferma(idRecord));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(scritti(), addebiti);
}

void TestFrmRubricaSalvataggio::cambiatoDaUnAltroPc_data()
{
    QTest::addColumn<QString>("altroPc"); // what another PC stores once the card is loaded
    QTest::addColumn<QString>("causa");   // told after "Impossibile salvare il cliente."
    // The cause is built from the message constants of the saving code, filled in with the row's
    // name: the charge by its invoice line, the subscription by its service and the customer's
    // code 5.
    QTest::newRow("l'addebito messo in una pro-forma")
        << "UPDATE ImportiDaFatturare SET IDFatturaProForma = 1"
        << SalvataggioRubrica::MessaggioAddebitoModificato.arg(QStringLiteral("Canone"));
    QTest::newRow("le note dell'abbonamento cambiate")
        << "UPDATE Abbonamenti SET Note = 'Altre'"
        << ScritturaAbbonamenti::MessaggioModificatoDaAltri.arg(QStringLiteral("\"PAGHE\""), QStringLiteral("5"));
}

// Confirmed by its OK button, the card writes nothing over what another PC
// changed since it was loaded: the save is refused naming the row, and the
// card stays as typed.
void TestFrmRubricaSalvataggio::cambiatoDaUnAltroPc()
{
    QFETCH(QString, altroPc);
    QFETCH(QString, causa);
    ClienteDiProva d(m_a->connessione());
    d.prestazione(QStringLiteral("PAGHE"), QStringLiteral("Paghe"), ClienteDiProva::euro("10"));
    const qint32 id = d.cliente(5, QStringLiteral("Alfa"));
    d.sede(id, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"));
    d.abbonamento(5, QStringLiteral("PAGHE"), {}, false, 0, QStringLiteral("Contratto"));
    ClienteDiProva::Addebito a;
    a.importo = ClienteDiProva::euro("10");
    a.riga = QStringLiteral("Canone");
    d.addebito(5, a);
    // The first data row sets IDFatturaProForma to 1, so a pro-forma is stored beforehand for it
    // to refer to.
    m_a->InserisciRiga(QStringLiteral("FattureProForma"),
                       {{"codRubrica", 5}, {"NumeroDocumento", 1}, {"DataDocumento", QDate(2026, 12, 1)}});
    m_f->apri();
    m_f->apriRecord(id);
    testo("txtDenominazione")->setText(QStringLiteral("Alfa srl"));
    // The card changes the same note that the second data row changes from the other PC, so both
    // sides have a new text for one subscription.
    liste().prestazioni.at(0).note = QStringLiteral("Rinnovato");
    m_f->finestra()->MostraLista(GriglieRubrica::Prestazioni);
    m_a->altroPc()->Esegui(altroPc);

    // The other PC's change falls between the load and this click, so the card is confirmed with
    // values that are out of date.
    QTest::mouseClick(m_f->frame()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{Fallito + causa});
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(testo("txtDenominazione")->text(), QStringLiteral("Alfa srl"));
    QCOMPARE(valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica")).toString(), QStringLiteral("Alfa"));
    // The expected value follows from the statement that was run: 1 when it set the pro-forma,
    // otherwise 0, which is also how an empty field reads.
    QCOMPARE(valore(QStringLiteral("SELECT IDFatturaProForma FROM ImportiDaFatturare")).toInt(),
             altroPc.contains(QLatin1String("IDFatturaProForma")) ? 1 : 0);
    // Either the other PC's "Altre" or the original "Contratto", never the card's "Rinnovato": the
    // refused save leaves the subscription alone even when only the charge was in conflict.
    QCOMPARE(valore(QStringLiteral("SELECT Note FROM Abbonamenti")).toString(),
             altroPc.contains(QLatin1String("Note")) ? QStringLiteral("Altre") : QStringLiteral("Contratto"));
}

VELMORASTI_MAIN_CON_ALTRO_PC(TestFrmRubricaSalvataggio)

} // namespace tst_frmrubricasalvataggio

#include "tst_frmrubricasalvataggio.moc"
