// The subscription card offscreen on a real company, driven by its controls'
// names and its frame: a new subscription with the start-up question asked
// before the save, a failed save, the change warning of an existing one, the
// billing-mode and month boxes, the delete refused or asked, the situation
// grid, the detail pane, the hand-off from another window and the change of
// service through its dialog.
#include "support/DittaAbbonamenti.h"
#include "support/FinestraDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "framework/tqExplorerBar.h"
#include "subscriptions/ArchivioAbbonamenti.h"
#include "subscriptions/RegistraAbbonamenti.h"
#include "subscriptions/frmAbbonamenti.h"
#include "subscriptions/frmSiglaProgramma.h"
#include "support/RaccoltaProve.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace tst_frmabbonamenti {

namespace {

// The same text is expected as the title of most message boxes and as the window title in
// registrazione.
const QString Titolo = QStringLiteral("Abbonamenti");
const QString DomandaAvviamento = QStringLiteral("Vuoi generare l'importo di avviamento?");
// Key of the session value that holds the detail pane's HTML. The tests read the pane through this
// value and not through a widget.
const QString Pannello = QStringLiteral("HtmlDettaglioAbbonamento");

// Today for every test: 15 March 2024.
const QDateTime Adesso(QDate(2024, 3, 15), QTime(10, 0));

// Runs azione on the service dialog once it is the active modal window.
void quandoAperto(std::function<void(frmSiglaProgramma *)> azione)
{
    // Arm this before the command that opens the dialog. The command does not return until the
    // dialog closes, so the dialog has to be driven from the event loop it runs. The zero-interval
    // timer fires repeatedly until the dialog shows up.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, azione] {
        // With no modal window, or one of another class, the cast gives null and the next tick
        // tries again.
        auto *d = qobject_cast<frmSiglaProgramma *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        // Stopped before azione runs, because azione can process events and a second tick would
        // drive the same dialog twice.
        timer->stop();
        // The timer is inside its own timeout signal and owns the lambda being executed, so it
        // cannot be deleted on the spot. deleteLater waits for the event loop.
        timer->deleteLater();
        azione(d);
    });
    timer->start(0);
}

} // namespace

// Qt Test runs init before, and cleanup after, each row of each test, so every row starts from a
// fresh company and a fresh window. A slot whose name ends in _data supplies the rows of the slot
// it is named after, and QFETCH reads them by column name.
class TestFrmAbbonamenti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovo_data();
    void nuovo();
    void nuovoSenzaImportoAvviamento_data();
    void nuovoSenzaImportoAvviamento();
    void salvataggioFallito();
    void verifiche_data();
    void verifiche();
    void codiceClienteInSessione();
    void registrazione();
    void avvisoImportiManuali_data();
    void avvisoImportiManuali();
    void caselleModalita();
    void caselleMesi_data();
    void caselleMesi();
    void elimina_data();
    void elimina();
    void situazione();
    void pannello();
    void aperturaDaAltraFinestra();
    void modificaSiglaProgramma_data();
    void modificaSiglaProgramma();
    void modificaSenzaAbbonamento();

private:
    // Finds a control by its object name, so renaming a control in the window breaks the tests
    // that name it.
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    // An empty string stands for no pane, which is how the tests recognise a suspended or closed
    // one.
    QString htmlPannello() const { return mDittaInLinea::ValoriSessione(Pannello).toString(); }
    // Customer 7 "Rossi Srl" to ASS, with these assistance dates.
    qint32 abbonamento(const QVariant &inizio = QDate(2024, 1, 1), const QVariant &fine = QVariant(),
                       bool manuali = false, const QString &sigla = QStringLiteral("ASS")) const
    {
        // The months are written as number:amount pairs, so "1:100 7:50" puts 100 in January and
        // 50 in July. Returns the ID of the new row, which the tests use to find or open the
        // record.
        DittaAbbonamenti::Abbonamento a;
        a.sigla = sigla;
        a.importiManuali = manuali;
        a.mesi = DittaAbbonamenti::mesi(QStringLiteral("1:100 7:50"));
        a.inizio = inizio;
        a.fine = fine;
        return m_d->abbonamento(a);
    }
    // Writes a charge straight into the table, past the window. A fattura of 0 means not yet
    // invoiced. The service code is ASS whatever the subscription's own code is, and
    // modificaSiglaProgramma relies on that mismatch.
    qint32 addebito(qint32 idAbbonamento, int tipo, const QVariant &inizio, const QString &riga, const QString &importo,
                    qint32 fattura = 0, qint32 proForma = 0) const
    {
        return m_d->InserisciRiga(QStringLiteral("ImportiDaFatturare"),
                                  {{QStringLiteral("IDAbbonamento"), idAbbonamento},
                                   {QStringLiteral("codRubrica"), 7},
                                   {QStringLiteral("codSiglaPrestazione"), QStringLiteral("ASS")},
                                   {QStringLiteral("TipoServizio"), tipo},
                                   {QStringLiteral("InizioPeriodo"), inizio},
                                   {QStringLiteral("RigaInFattura"), riga},
                                   {QStringLiteral("Importo"), DittaAbbonamenti::euro(importo).comeVariant()},
                                   {QStringLiteral("IDFatturaEmessa"), fattura},
                                   {QStringLiteral("IDFatturaProForma"), proForma}});
    }
    // A new card with customer 7 and service ASS typed.
    void nuovaScheda() const
    {
        // The window must already be open. This command comes first because it puts the frame on
        // an empty new card (Visualizza 2), and the fields typed below belong to that card.
        m_f->comando(QStringLiteral("#CMD:Aggiungi"));
        QCOMPARE(m_f->frame()->Visualizza(), 2);
        controllo<QLineEdit>("txtCliente")->setText(QStringLiteral("7"));
        controllo<QLineEdit>("txtProgramma")->setText(QStringLiteral("ASS"));
        controllo<QLineEdit>("txtInizio")->setText(QStringLiteral("01/04/2024"));
        // The January box, with a decimal comma. nuovo expects it back as 1205000 in Importo01.
        controllo<QLineEdit>("txtGen")->setText(QStringLiteral("120,5"));
        controllo<QPlainTextEdit>("txtNoteAbbonamenti")->setPlainText(QStringLiteral("Contratto dell'anno"));
    }
    // Clicks near the left edge, on the box itself. A check box reacts on its indicator and text
    // alone, so a click in the centre of a widget wider than its text could miss.
    static void clic(QCheckBox *c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }

    // Declared before the window because the window's harness keeps a pointer to this object's
    // messages. Members are destroyed in reverse order, so the window goes first.
    std::unique_ptr<DittaAbbonamenti> m_d;
    std::unique_ptr<FinestraDiProva<frmAbbonamenti>> m_f;
    // The transaction level of the company connection at each message, in order.
    QList<int> m_livelli;
    // The responder that was installed before init wrapped it. The wrapper forwards to it, and
    // cleanup puts it back.
    tqSistema::RisponditoreMessaggi m_scriptati;
};

// Builds the company, wraps the message responder and creates the window last, so the window finds
// the data, the fixed clock and the session value already in place. The window is not shown here:
// a test can still change the data before it calls apri.
void TestFrmAbbonamenti::init()
{
    Orologio::Imposta([] { return Adesso; });
    m_d = std::make_unique<DittaAbbonamenti>();
    m_d->copiaPagine({QStringLiteral("mnuAbbonamenti.HTM")});
    // The codes 10 and R01 are created before the service ASS that refers to them. Both come back
    // in the charge row that nuovo expects.
    m_d->siglaIva(QStringLiteral("22"), QStringLiteral("22"));
    m_d->siglaIva(QStringLiteral("10"), QStringLiteral("10"));
    m_d->conto(QStringLiteral("R01"));
    m_d->prestazione(QStringLiteral("ASS"), QStringLiteral("Canone assistenza"), QStringLiteral("25"),
                     QStringLiteral("10"), QStringLiteral("R01"));
    m_d->prestazione(QStringLiteral("WEB"), QStringLiteral("Sito web"), QStringLiteral("40"));
    // This amount is what makes a new ASS subscription ask the start-up question. Tests that
    // expect no question on a new card set it to zero or null.
    m_d->connessione()->Esegui(
        QStringLiteral("UPDATE Programmi SET ImportoAvviamento = ? WHERE SiglaProgramma = 'ASS'"),
        {DittaAbbonamenti::euro(QStringLiteral("150")).comeVariant()});
    m_d->cliente(7, QStringLiteral("Rossi Srl"));
    // Qt Test uses one object for all the tests, so the levels of the previous row would still be
    // in the list.
    m_livelli.clear();
    // The call returns the responder it replaces, and that is kept in m_scriptati. The lambda
    // captures this and reads the member when a message arrives, by which time the assignment is
    // done. It notes the transaction level first, then lets the scripted responder answer.
    m_scriptati = tqSistema::ImpostaRisponditoreMessaggi([this](const tqSistema::RichiestaMessaggio &r) {
        m_livelli << m_d->connessione()->LivelloTransazione();
        return m_scriptati(r);
    });
    // A nonzero value here makes the window open directly on that record, as
    // aperturaDaAltraFinestra shows. Session values are shared, so one left by an earlier test
    // would change this one.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDAbbonamento"), qint16(0));
    m_f = std::make_unique<FinestraDiProva<frmAbbonamenti>>(&m_d->messaggi);
}

// Undoes init in the opposite order. The window goes while the company it uses still exists, and
// the wrapper is replaced before m_d is destroyed because it reads the connection through m_d.
void TestFrmAbbonamenti::cleanup()
{
    m_f.reset();
    tqSistema::ImpostaRisponditoreMessaggi(std::move(m_scriptati));
    m_d.reset();
    // The fixed date must not outlast the test, so the clock is given an empty function.
    Orologio::Imposta({});
}

// Each row gives the mode box to click, the answer to the question and the charges expected. An
// empty list means the subscription is saved alone.
void TestFrmAbbonamenti::nuovo_data()
{
    QTest::addColumn<QString>("modalita"); // the box clicked
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("addebiti"); // "TipoServizio|InizioPeriodo|FinePeriodo|RigaInFattura|Importo"

    // The expected charges are empty here although ASS has a start-up amount, since the answer is
    // No.
    QTest::newRow("No: il solo abbonamento")
        << QStringLiteral("chkAnticipata") << quint8(tqSistema::vbNo) << QStringList();
    QTest::newRow("Sì, anticipata") << QStringLiteral("chkAnticipata") << quint8(tqSistema::vbYes)
                                    << QStringList{QStringLiteral(
                                           "13|<null>|<null>|Canone assistenza - Quota di avviamento|150,00")};
    QTest::newRow("Sì, posticipata") << QStringLiteral("chkPosticipata") << quint8(tqSistema::vbYes)
                                     << QStringList{QStringLiteral(
                                            "13|<null>|<null>|Canone assistenza - Quota di avviamento|150,00")};
    // The annual mode is the one that dates its charge. The period starts today, 2024-03-15, and
    // not on the typed start date 01/04/2024, and it runs to the end of the year. The other two
    // modes leave both dates null and use a different text.
    QTest::newRow("Sì, annua") << QStringLiteral("chkSingoloMese") << quint8(tqSistema::vbYes)
                               << QStringList{
                                      QStringLiteral("13|2024-03-15|2024-12-31|Canone assistenza - Anno 2024|150,00")};
}

// Saves a new card and follows it into the two tables, then into the rows that generate returns
// for its charges.
void TestFrmAbbonamenti::nuovo()
{
    QFETCH(QString, modalita);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, addebiti);

    m_f->apri();
    nuovaScheda();
    // chkAnticipata is already checked on a new card, and clicking it leaves it checked, so the
    // same step serves all the rows.
    clic(m_f->controllo<QCheckBox>(modalita));
    // The answer is queued before OK because the question is asked and answered inside that call.
    m_d->messaggi.rispondi({risposta});
    m_f->ok();

    QCOMPARE(m_d->messaggi.testi(), QStringList{DomandaAvviamento});
    QCOMPARE(m_d->messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    QCOMPARE(m_d->messaggi.ultima().titolo, Titolo);
    // Asked before the save took the write lock.
    QCOMPARE(m_livelli, QList<int>{0});
    // The stored mode is 0 for chkAnticipata, 1 for chkPosticipata and 2 for chkSingoloMese. The
    // last comparison yields a bool, which becomes 0 or 1.
    const int attesa = modalita == QLatin1String("chkSingoloMese") ? 2 : modalita == QLatin1String("chkPosticipata");
    // Amounts are stored as whole numbers scaled by 10000, so 120,5 becomes 1205000 and an
    // untouched month stays 0. In SQLite joining a null makes the whole text null, hence the
    // ifnull around the missing end date.
    QCOMPARE(m_d->colonna(QStringLiteral(
                 "SELECT codRubrica || '|' || codSiglaProgramma || '|' || DataInizioAssistenza || '|' || "
                 "ifnull(DataFineAssistenza, '-') || '|' || Note || '|' || Importo01 || '|' || Importo02 || '|' || "
                 "ImportiManuali || '|' || ModalitaFatturazione FROM Abbonamenti")),
             QStringList{QStringLiteral("7|ASS|2024-04-01|-|Contratto dell'anno|1205000|0|0|%1").arg(attesa)});
    const QString id = m_d->colonna(QStringLiteral("SELECT ID FROM Abbonamenti")).value(0);
    // Here just the number of charges is compared. Their contents are checked below through
    // generate.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT TipoServizio || '|' || ifnull(InizioPeriodo, '<null>') || '|' || "
                                         "ifnull(FinePeriodo, '<null>') || '|' || RigaInFattura FROM "
                                         "ImportiDaFatturare WHERE IDAbbonamento = ?"),
                          {id})
                 .size(),
             addebiti.size());
    QStringList righe;
    for (const QString &r : m_d->generate())
        righe << r;
    QStringList attesi;
    for (const QString &a : addebiti) {
        const QStringList p = a.split(QLatin1Char('|'));
        // Turns the ISO dates of the test data into the day-first form of the generated rows,
        // 2024-03-15 into 15/03/2024, and passes the null marker through unchanged.
        const auto data = [](const QString &iso) {
            return iso == QLatin1String("<null>")
                       ? iso
                       : QDate::fromString(iso, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
        };
        // The parts of the test data are reordered to match the generated row: type, start, end,
        // amount, then the text further on. The "Sì, anticipata" row becomes the ID followed by
        // 7|ASS|13|<null>|<null>|150,00|-|0,00|0,00|Canone assistenza - Quota di avviamento|
        // 10|10,00|R01|0.
        attesi << QStringList{id,
                              QStringLiteral("7"),
                              QStringLiteral("ASS"),
                              p.at(0),
                              data(p.at(1)),
                              data(p.at(2)),
                              p.at(4),
                              QStringLiteral("-"),
                              QStringLiteral("0,00"),
                              QStringLiteral("0,00"),
                              p.at(3),
                              QStringLiteral("   10"),
                              QStringLiteral("10,00"),
                              QStringLiteral("R01"),
                              QStringLiteral("0")}
                      .join(QLatin1Char('|'));
    }
    QCOMPARE(righe, attesi);
}

// Zero and null are separate rows because the column can hold either, and both must count as no
// amount.
void TestFrmAbbonamenti::nuovoSenzaImportoAvviamento_data()
{
    QTest::addColumn<QVariant>("importo"); // the service's ImportoAvviamento
    QTest::newRow("zero") << QVariant(0);
    QTest::newRow("vuoto") << QVariant();
}

// A service without a start-up amount: nothing to offer, nothing asked, no charge.
void TestFrmAbbonamenti::nuovoSenzaImportoAvviamento()
{
    QFETCH(QVariant, importo);
    // Replaces the 150 written by init, before the window is opened.
    m_d->connessione()->Esegui(
        QStringLiteral("UPDATE Programmi SET ImportoAvviamento = ? WHERE SiglaProgramma = 'ASS'"), {importo});
    m_f->apri();
    nuovaScheda();
    m_f->ok();

    // No answer was scripted, so a question asked by mistake would show up here as an extra
    // message.
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT codRubrica || '|' || codSiglaProgramma FROM Abbonamenti")),
             QStringList{QStringLiteral("7|ASS")});
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT ID FROM ImportiDaFatturare")), QStringList());
}

// A save that fails says why and keeps the card as typed, still new; the
// next OK saves it.
void TestFrmAbbonamenti::salvataggioFallito()
{
    // Makes the insert of the start-up charge fail while an insert into Abbonamenti is left alone.
    // The text given to RAISE is looked for in the error message, which proves that the database's
    // reason reaches the user.
    m_d->connessione()->Esegui(QStringLiteral("CREATE TRIGGER prova_rifiuto BEFORE INSERT ON ImportiDaFatturare "
                                              "BEGIN SELECT RAISE(ABORT, 'coda bloccata'); END"));
    m_f->apri();
    nuovaScheda();
    m_d->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    // One message is the question, the other is the failure.
    QCOMPARE(m_d->messaggi.conteggio(), 2);
    QCOMPARE(m_d->messaggi.testi().at(0), DomandaAvviamento);
    QVERIFY2(m_d->messaggi.ultima().testo.contains(QStringLiteral("coda bloccata")),
             qPrintable(m_d->messaggi.ultima().testo));
    QCOMPARE(m_d->messaggi.ultima().titolo, Titolo);
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    // An ID of 0 means the card is still unsaved. Together with the enabled customer box it shows
    // that the card was not switched to the state of a saved record.
    QCOMPARE(m_f->frame()->IDRecord(), 0);
    QCOMPARE(controllo<QLineEdit>("txtCliente")->text(), QStringLiteral("7"));
    QVERIFY(controllo<QLineEdit>("txtCliente")->isEnabled());
    // The charge was refused, so its subscription must not remain either: both are stored or
    // neither is.
    QCOMPARE(m_d->righe(QStringLiteral("Abbonamenti")), 0);

    // Answered No, the subscription alone is saved.
    m_d->messaggi.azzera();
    // The trigger is still in place. Answering No means no charge is inserted, so it does not fire
    // and the save goes through.
    m_d->messaggi.rispondi({tqSistema::vbNo});
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList{DomandaAvviamento});
    QCOMPARE(m_d->righe(QStringLiteral("Abbonamenti")), 1);
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), 0);
}

// The card's checks refuse before anything is asked or stored; codes are
// values, never SQL.
void TestFrmAbbonamenti::verifiche_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio"); // "" any refusal

    QTest::newRow("cliente vuoto") << QStringLiteral("txtCliente") << QString()
                                   << QStringLiteral("Cliente obbligatorio!");
    // Customer 7 is the one customer init creates, so 99 has no record. The wording of the refusal
    // is left open.
    QTest::newRow("cliente inesistente") << QStringLiteral("txtCliente") << QStringLiteral("99") << QString();
    QTest::newRow("programma vuoto") << QStringLiteral("txtProgramma") << QString()
                                     << QStringLiteral("Sigla programma obbligatorio!");
    // Pasted into a quoted SQL condition, this text would close the quote and add a comparison
    // that is true. Treated as a value it is simply a code that matches no service, so it has to
    // be refused.
    QTest::newRow("programma con apostrofo")
        << QStringLiteral("txtProgramma") << QStringLiteral("A'OR'1'='1") << QString();
    // The limit is 9.999,00, so 10000 is over it. The message uses the full month name and the
    // Italian number format.
    QTest::newRow("mese oltre il massimo") << QStringLiteral("txtMar") << QStringLiteral("10000")
                                           << QStringLiteral("Marzo non può essere superiore a 9.999,00!");
    // February 2024 has 29 days, so this is well formed but not a date.
    QTest::newRow("data non valida") << QStringLiteral("txtFine") << QStringLiteral("31/02/2024")
                                     << QStringLiteral("Data fine assistenza non valido!");
}

void TestFrmAbbonamenti::verifiche()
{
    QFETCH(QString, campo);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);

    m_f->apri();
    nuovaScheda();
    m_f->controllo<QLineEdit>(campo)->setText(testo);
    // A Yes is kept ready so that, if the start-up question were asked after all, the save could
    // go on and the checks below would notice it.
    m_d->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    // Exactly one message, the refusal. The start-up question must not come before it or follow
    // it.
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    QVERIFY(m_d->messaggi.ultima().testo != DomandaAvviamento);
    if (!messaggio.isEmpty())
        QCOMPARE(m_d->messaggi.ultima().testo, messaggio);
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QCOMPARE(m_d->righe(QStringLiteral("Abbonamenti")), 0);
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), 0);
}

// The customer checked on the card is the session's customer, and its name shows.
void TestFrmAbbonamenti::codiceClienteInSessione()
{
    m_f->apri();
    nuovaScheda();
    // DatiValidate reports a refusal by setting this flag. Index 0 checks the customer and index 1
    // the service, as the two labels filled below show.
    bool annulla = false;
    m_f->frame()->DatiValidate(annulla, 0);
    QVERIFY(!annulla);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("CodiceCliente")).toString(), QStringLiteral("7"));
    QCOMPARE(controllo<QLabel>("etcLabel1")->text(), QStringLiteral("Rossi Srl"));
    m_f->frame()->DatiValidate(annulla, 1);
    QVERIFY(!annulla);
    QCOMPARE(controllo<QLabel>("etcLabel3")->text(), QStringLiteral("Canone assistenza"));
    QCOMPARE(m_d->messaggi.conteggio(), 0);
}

// The command "Abbonamenti" opens this window: the folder registers it.
void TestFrmAbbonamenti::registrazione()
{
    // RegistraAbbonamenti receives a function that takes a window name and a factory. The test
    // passes its own and keeps the factory for frmAbbonamenti, so other registered names would not
    // disturb it.
    std::function<QWidget *(QWidget *)> fabbrica;
    RegistraAbbonamenti([&fabbrica](const QString &nome, std::function<QWidget *(QWidget *)> f) {
        if (nome == QStringLiteral("frmAbbonamenti"))
            fabbrica = std::move(f);
    });
    QVERIFY(fabbrica);
    // Made without a parent, then handed to the harness, which drives it from here on in place of
    // opening a window itself.
    auto *w = qobject_cast<frmAbbonamenti *>(fabbrica(nullptr));
    QVERIFY(w);
    m_f->adotta(w);
    m_f->mostra();
    QCOMPARE(w->objectName(), QStringLiteral("frmAbbonamenti"));
    QCOMPARE(w->windowTitle(), Titolo);
    // These two numbers describe the window's layout. Adding or removing a data field or an input
    // page means changing them here too.
    QCOMPARE(m_f->frame()->NumeroSchedeInput(), quint8(2));
    QCOMPARE(m_f->frame()->aDatis().Conteggio(), 22);
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
}

void TestFrmAbbonamenti::avvisoImportiManuali_data()
{
    QTest::addColumn<QVariant>("registrato"); // ImportiManuali stored (null: none)
    QTest::addColumn<bool>("clic");           // chkManuale clicked on the card
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QString>("salvato");

    // %1 takes the stored value and %2 the new one, so the warning depends on the direction of the
    // change.
    const QString avviso = QStringLiteral("È stato modificato il valore di importo manuale da %1 a %2!");
    QTest::newRow("da Falso a Vero") << QVariant(false) << true
                                     << QStringList{avviso.arg(QStringLiteral("Falso"), QStringLiteral("Vero"))}
                                     << QStringLiteral("1");
    QTest::newRow("da Vero a Falso") << QVariant(true) << true
                                     << QStringList{avviso.arg(QStringLiteral("Vero"), QStringLiteral("Falso"))}
                                     << QStringLiteral("0");
    QTest::newRow("invariato") << QVariant(true) << false << QStringList() << QStringLiteral("1");
    // With null stored there is no earlier value to warn about, although the box is clicked. The
    // null is shown as unchecked, so one click stores 1.
    QTest::newRow("registrato vuoto") << QVariant() << true << QStringList() << QStringLiteral("1");
}

void TestFrmAbbonamenti::avvisoImportiManuali()
{
    QFETCH(QVariant, registrato);
    QFETCH(bool, clic);
    QFETCH(QStringList, messaggi);
    QFETCH(QString, salvato);

    // The helper takes a bool, and a null variant converts to false. The update that follows is
    // what puts a real null in the column.
    const qint32 id = abbonamento(QDate(2024, 1, 1), QVariant(), registrato.toBool());
    if (registrato.isNull())
        m_d->connessione()->Esegui(QStringLiteral("UPDATE Abbonamenti SET ImportiManuali = NULL"));
    m_f->apri();
    m_f->apriRecord(id);
    // A saved subscription keeps its customer and service.
    QVERIFY(!controllo<QLineEdit>("txtCliente")->isEnabled());
    QVERIFY(!controllo<QLineEdit>("txtProgramma")->isEnabled());
    QCOMPARE(controllo<QLabel>("etcLabel1")->text(), QStringLiteral("Rossi Srl"));
    QCOMPARE(controllo<QLabel>("etcLabel3")->text(), QStringLiteral("Canone assistenza"));
    // The fetched bool has the same name as the helper function and hides it, so the call needs
    // this->.
    if (clic)
        this->clic(controllo<QCheckBox>("chkManuale"));
    // The note changes in every row, so even "invariato" has something to save, and the new text
    // proves that the save took place.
    controllo<QPlainTextEdit>("txtNoteAbbonamenti")->setPlainText(QStringLiteral("Rivisto"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), messaggi);
    if (!messaggi.isEmpty()) {
        QCOMPARE(m_d->messaggi.ultima().stile, int(tqSistema::vbExclamation));
        QCOMPARE(m_d->messaggi.ultima().titolo, QStringLiteral("Avvertenza importante"));
    }
    // The warning does not stop the save; no start-up charge is offered.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT ImportiManuali || '|' || Note FROM Abbonamenti")),
             QStringList{salvato + QStringLiteral("|Rivisto")});
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), 0);
}

// The three mode boxes behave like one choice: checking one clears the others, and a click on the
// checked one does not clear it. The test goes through a new card, a stored mode and an unknown
// mode, in that order, in the same window.
void TestFrmAbbonamenti::caselleModalita()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    auto *anticipata = controllo<QCheckBox>("chkAnticipata");
    auto *posticipata = controllo<QCheckBox>("chkPosticipata");
    auto *annua = controllo<QCheckBox>("chkSingoloMese");
    auto *manuale = controllo<QCheckBox>("chkManuale");
    // Three digits in the order Anticipata, Posticipata, Annua, so "001" means that Annua alone is
    // checked.
    const auto stato = [&] {
        return QStringLiteral("%1%2%3")
            .arg(int(anticipata->isChecked()))
            .arg(int(posticipata->isChecked()))
            .arg(int(annua->isChecked()));
    };
    // A new card: "Anticipata", quantities.
    QCOMPARE(stato(), QStringLiteral("100"));
    QVERIFY(!manuale->isChecked());
    QCOMPARE(controllo<QLabel>("etcLabel8")->text(), QStringLiteral("Quantità"));
    QCOMPARE(annua->text(), QStringLiteral("Annua"));

    clic(anticipata); // the checked one stays checked
    QCOMPARE(stato(), QStringLiteral("100"));
    QCOMPARE(m_f->finestra()->ModalitaFatturazioneScelta(), 0);
    clic(annua);
    QCOMPARE(stato(), QStringLiteral("001"));
    QCOMPARE(m_f->finestra()->ModalitaFatturazioneScelta(), 2);
    clic(posticipata);
    QCOMPARE(stato(), QStringLiteral("010"));
    QCOMPARE(m_f->finestra()->ModalitaFatturazioneScelta(), 1);
    clic(posticipata);
    QCOMPARE(stato(), QStringLiteral("010"));

    // The manual box decides what the month boxes mean, and the heading over them follows it in
    // both directions.
    clic(manuale);
    QCOMPARE(controllo<QLabel>("etcLabel8")->text(), QStringLiteral("Importo"));
    clic(manuale);
    QCOMPARE(controllo<QLabel>("etcLabel8")->text(), QStringLiteral("Quantità"));

    // Left without saving: back on the list (leaving the empty customer
    // for the boxes has told that it is required).
    m_d->messaggi.azzera();
    // Leaving the changed card raises one message. The answer No leads back to the list
    // (Visualizza 3).
    m_d->messaggi.rispondi({tqSistema::vbNo});
    m_f->annulla();
    QCOMPARE(m_f->frame()->Visualizza(), 3);
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    m_d->messaggi.azzera();

    // A stored mode is shown on load.
    DittaAbbonamenti::Abbonamento a;
    // The other fields keep the struct's defaults, which have manual amounts switched on. That is
    // why chkManuale is expected checked below.
    a.modalita = 2;
    const qint32 id = m_d->abbonamento(a);
    // The row was inserted behind the window's back, so the list has to be read again before the
    // record can be opened.
    m_f->frame()->RileggeDatabase();
    m_f->apriRecord(id);
    QCOMPARE(stato(), QStringLiteral("001"));
    QVERIFY(manuale->isChecked());
    QCOMPARE(controllo<QLabel>("etcLabel8")->text(), QStringLiteral("Importo"));

    // A mode the card does not know shows as "Anticipata" and stays stored
    // through a save that does not choose another.
    m_f->annulla();
    QCOMPARE(m_f->frame()->Visualizza(), 3);
    // The known modes are 0, 1 and 2. The 7 must come back unchanged after the save even though
    // the card displays it as 0.
    a.modalita = 7;
    // Four decimals are the finest amount the stored scale holds: 1,2345 is 12345. The save must
    // not round it to cents.
    a.mesi = DittaAbbonamenti::mesi(QStringLiteral("2:1,2345"));
    const qint32 ignota = m_d->abbonamento(a);
    m_f->frame()->RileggeDatabase();
    m_f->apriRecord(ignota);
    QCOMPARE(stato(), QStringLiteral("100"));
    QCOMPARE(controllo<QLineEdit>("txtFeb")->text(), QStringLiteral("1,2345"));
    controllo<QPlainTextEdit>("txtNoteAbbonamenti")->setPlainText(QStringLiteral("Rivisto"));
    m_f->ok();
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT ModalitaFatturazione || '|' || Importo02 || '|' || Note FROM "
                                         "Abbonamenti WHERE ID = ?"),
                          {ignota}),
             QStringList{QStringLiteral("7|12345|Rivisto")});
}

// An empty box and a lone minus sign are replaced by "0". Text that already reads as a number is
// kept as typed, so "0,00" is not shortened. Bold marks a value other than zero.
void TestFrmAbbonamenti::caselleMesi_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("grassetto");

    QTest::newRow("vuoto") << QString() << QStringLiteral("0") << false;
    QTest::newRow("meno") << QStringLiteral("-") << QStringLiteral("0") << false;
    QTest::newRow("zero con decimali") << QStringLiteral("0,00") << QStringLiteral("0,00") << false;
    QTest::newRow("un valore") << QStringLiteral("12,5") << QStringLiteral("12,5") << true;
}

void TestFrmAbbonamenti::caselleMesi()
{
    QFETCH(QString, digitato);
    QFETCH(QString, testo);
    QFETCH(bool, grassetto);

    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    auto *marzo = controllo<QLineEdit>("txtMar");
    // Untouched, every month holds "0".
    QCOMPARE(marzo->text(), QStringLiteral("0"));
    QCOMPARE(controllo<QLineEdit>("txtDic")->text(), QStringLiteral("0"));
    // Makes the box bold first, so the rows that expect normal type prove that bold is removed and
    // not merely that it was never set.
    marzo->setText(QStringLiteral("7"));
    QVERIFY(marzo->font().bold());
    marzo->setText(digitato);
    // The text is corrected as soon as it changes; the focus does not have to leave the box.
    QCOMPARE(marzo->text(), testo);
    QCOMPARE(marzo->font().bold(), grassetto);
    QCOMPARE(controllo<QLabel>("etcLabel12")->text(), QStringLiteral("Mar"));
    QCOMPARE(controllo<QLabel>("etcLabel12")->font().bold(), grassetto);
    // The next month's label must stay in normal type, so the effect belongs to one month at a
    // time.
    QVERIFY(!controllo<QLabel>("etcLabel13")->font().bold());
}

void TestFrmAbbonamenti::elimina_data()
{
    QTest::addColumn<int>("fattura");            // of the one charge; -1 none
    QTest::addColumn<QList<quint8>>("risposte"); // scripted
    QTest::addColumn<bool>("chiesto");           // the question was asked (else the refusal shown)
    QTest::addColumn<bool>("eliminato");

    QTest::newRow("senza importi, Sì") << -1 << QList<quint8>{tqSistema::vbYes} << true << true;
    QTest::newRow("senza importi, No") << -1 << QList<quint8>{tqSistema::vbNo} << true << false;
    // No answer is scripted, which stands for pressing Enter. The question is expected to have its
    // second button, No, as the default, so nothing is deleted.
    QTest::newRow("senza importi, Invio") << -1 << QList<quint8>{} << true << false;
    // Invoice 0 is a charge still to be invoiced and 4 is one already invoiced. Either blocks the
    // deletion, and the Yes kept ready must make no difference.
    QTest::newRow("un importo da fatturare") << 0 << QList<quint8>{tqSistema::vbYes} << false << false;
    QTest::newRow("un importo fatturato") << 4 << QList<quint8>{tqSistema::vbYes} << false << false;
}

void TestFrmAbbonamenti::elimina()
{
    QFETCH(int, fattura);
    QFETCH(QList<quint8>, risposte);
    QFETCH(bool, chiesto);
    QFETCH(bool, eliminato);

    const qint32 id = abbonamento();
    // -1 means no charge at all, since 0 is already a meaningful invoice number.
    if (fattura >= 0)
        addebito(id, 1, QDate(2024, 1, 1), QStringLiteral("Gennaio"), QStringLiteral("100"), fattura);
    m_f->apri();
    // The command acts on the current record of the list, so the subscription is selected first;
    // its card is not opened.
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    for (quint8 r : risposte)
        m_d->messaggi.rispondi({r});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_d->messaggi.conteggio(), 1);
    const tqSistema::RichiestaMessaggio &m = m_d->messaggi.ultima();
    QCOMPARE(m.titolo, Titolo);
    if (chiesto) {
        // The question names the service code and the customer, so the user can see which
        // subscription is about to go.
        QCOMPARE(m.testo, QStringLiteral("Confermi l'eliminazione dell'abbonamento\r\nASS a Rossi Srl?"));
        QCOMPARE(m.stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    } else {
        QCOMPARE(m.testo, QStringLiteral("Operazione non consentita. Sono presenti importi da fatturare relativi a "
                                         "tale abbonamento!\r\nRipetere l'operazione dopo aver eliminato gli importi "
                                         "da fatturare associati."));
        QCOMPARE(m.stile, int(tqSistema::vbExclamation));
    }
    QCOMPARE(m_d->righe(QStringLiteral("Abbonamenti")), eliminato ? 0 : 1);
    QCOMPARE(m_d->righe(QStringLiteral("ImportiDaFatturare")), fattura >= 0 ? 1 : 0);
    // The deleted subscription was the only one, so no record is left for the pane to describe.
    if (eliminato)
        QCOMPARE(htmlPannello(), QString());
}

// Checks the charge grid on the second input page and the two totals, first for a subscription
// with charges and then for one without, in the same window.
void TestFrmAbbonamenti::situazione()
{
    const qint32 id = abbonamento();
    const qint32 vuoto = abbonamento(QDate(2024, 1, 1), QVariant(), false, QStringLiteral("WEB"));
    // The charges are inserted out of order, February, January, then the undated one, so the grid
    // must sort them itself. This one has a pro-forma invoice but no issued one, and it must still
    // count as not invoiced.
    addebito(id, 2, QDate(2024, 2, 1), QStringLiteral("Febbraio"), QStringLiteral("20"), 0, 6);
    addebito(id, 1, QDate(2024, 1, 1), QStringLiteral("Gennaio"), QStringLiteral("1.000"), 9, 6);
    // The text contains markup, which the grid must show literally.
    addebito(id, 13, QVariant(), QStringLiteral("Avviamento <b>ora</b>"), QStringLiteral("150"));
    m_f->apri();
    m_f->apriRecord(id);
    m_f->frame()->SchedaInput(1);
    // The undated charge comes first, then the others by period. The last column says Sì for the
    // January charge alone, the one with an issued invoice.
    QCOMPARE(
        m_f->righe(QStringLiteral("grdInput1")),
        (QStringList{QStringLiteral("Avviamento|Avviamento <b>ora</b>|150,00|No"),
                     QStringLiteral("Rif. Gen.|Gennaio|1.000,00|Sì"), QStringLiteral("Rif. Feb.|Febbraio|20,00|No")}));
    QCOMPARE(m_f->corrente(QStringLiteral("grdInput1")), QStringLiteral("Avviamento"));
    auto *daFatturare = controllo<QLabel>("etcLabel24");
    // 150 and 20 are not invoiced, which makes 170,00. The invoiced 1.000,00 goes to the other
    // total.
    QCOMPARE(daFatturare->text(), QStringLiteral("Euro 170,00"));
    QCOMPARE(daFatturare->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(controllo<QLabel>("etcLabel26")->text(), QStringLiteral("Euro 1.000,00"));
    QCOMPARE(controllo<QTableView>("grdInput1")->model()->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral("Em.Ft."));

    // Another subscription without charges: zero, in black.
    m_f->annulla();
    QCOMPARE(m_f->frame()->Visualizza(), 3);
    m_f->apriRecord(vuoto);
    QCOMPARE(m_f->righe(QStringLiteral("grdInput1")), QStringList());
    // The same label is read again after the change of record, so a total or a red colour left
    // from the first subscription would fail here.
    QCOMPARE(daFatturare->text(), QStringLiteral("Euro 0,00"));
    QCOMPARE(daFatturare->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(controllo<QLabel>("etcLabel26")->text(), QStringLiteral("Euro 0,00"));
}

void TestFrmAbbonamenti::pannello()
{
    // Today is 15 March 2024, so a start on 1 April lies in the future. The other subscription
    // starts today, which checks that the first day already counts as covered.
    const qint32 fuori = abbonamento(QDate(2024, 4, 1));
    const qint32 dentro = abbonamento(QDate(2024, 3, 15), QDate(2024, 12, 31));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QVERIFY(f->PosizionaRecord(fuori));
    QVERIFY2(htmlPannello().contains(QStringLiteral("Fuori Assistenza")), qPrintable(htmlPannello()));
    QVERIFY(htmlPannello().contains(QStringLiteral("01/04/2024")));
    QVERIFY(f->PosizionaRecord(dentro));
    QVERIFY(!htmlPannello().contains(QStringLiteral("Fuori Assistenza")));
    // The end date is shown in red and bold as part of the pane's HTML, so the exact markup is
    // compared.
    QVERIFY(htmlPannello().contains(QStringLiteral("<B><FONT COLOR=\"#FF0000\">31/12/2024</FONT></B>")));

    // Suspended while the search box has the focus.
    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    // The covered subscription is still current here. The pane is emptied, and moving to another
    // record below must not fill it again.
    QCOMPARE(htmlPannello(), QString());
    QVERIFY(f->PosizionaRecord(fuori));
    QCOMPARE(htmlPannello(), QString());
    m_f->comando(QStringLiteral("#CMD:RicercaBlur"));
    // The pane is rebuilt for the record that is current now. "Fuori Assistenza" proves it is the
    // one selected during the suspension and not the one shown before.
    QVERIFY(htmlPannello().contains(QStringLiteral("Fuori Assistenza")));

    // Outside the list, no pane.
    m_f->apriRecord(fuori);
    QCOMPARE(htmlPannello(), QString());
}

void TestFrmAbbonamenti::aperturaDaAltraFinestra()
{
    // A first subscription that is not asked for, so that opening the right one cannot be an
    // accident of having a single row.
    abbonamento();
    const qint32 secondo = abbonamento(QDate(2024, 1, 1), QVariant(), false, QStringLiteral("WEB"));
    // The other window leaves the ID in the session. It has to be there before apri, because this
    // window looks at it while opening.
    mDittaInLinea::ValoreSessione(QStringLiteral("IDAbbonamento"), secondo);
    m_f->apri();
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QCOMPARE(m_f->frame()->IDRecord(), secondo);
    QCOMPARE(controllo<QLineEdit>("txtProgramma")->text(), QStringLiteral("WEB"));
    // The value is set back to 0 once used, otherwise the next opening would jump to the same
    // record again.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("IDAbbonamento")).toInt(), 0);
    // Once: back on the list, the list stays.
    m_f->annulla();
    QCOMPARE(m_f->frame()->Visualizza(), 3);
}

void TestFrmAbbonamenti::modificaSiglaProgramma_data()
{
    QTest::addColumn<bool>("daScheda");  // from the open card (else from the list)
    QTest::addColumn<QString>("azione"); // "si", "seconda" (the second item, then Sì), "no", "esc", "chiudi"
    QTest::addColumn<QString>("sigla");  // the subscription's code afterwards

    // The list opens on its first item, ASS, and not on the subscription's present code WEB.
    // Confirming without choosing therefore does change the service.
    QTest::newRow("Sì senza scegliere: la prima") << false << QStringLiteral("si") << QStringLiteral("ASS");
    // The items are in order of code, ASS, MAIL, WEB, so the second one is MAIL.
    QTest::newRow("la seconda dalla scheda") << true << QStringLiteral("seconda") << QStringLiteral("MAIL");
    QTest::newRow("No") << false << QStringLiteral("no") << QStringLiteral("WEB");
    QTest::newRow("Esc dalla scheda") << true << QStringLiteral("esc") << QStringLiteral("WEB");
    QTest::newRow("finestra chiusa") << false << QStringLiteral("chiudi") << QStringLiteral("WEB");
}

void TestFrmAbbonamenti::modificaSiglaProgramma()
{
    QFETCH(bool, daScheda);
    QFETCH(QString, azione);
    QFETCH(QString, sigla);

    // Adds a third service, so the second item of the list differs both from the preselected one
    // and from the current one.
    m_d->prestazione(QStringLiteral("MAIL"), QStringLiteral("Posta"), QStringLiteral("5"));
    const qint32 id = abbonamento(QDate(2024, 1, 1), QVariant(), false, QStringLiteral("WEB"));
    // The helper writes this charge with the code ASS although the subscription is on WEB, which
    // makes it easy to see below whether the change touched it.
    addebito(id, 1, QDate(2024, 1, 1), QStringLiteral("Gennaio"), QStringLiteral("10"));
    m_f->apri();
    if (daScheda)
        m_f->apriRecord(id);
    else
        QVERIFY(m_f->frame()->PosizionaRecord(id));

    // The dialog's contents are copied into these variables and compared after it has closed. A
    // failed QCOMPARE inside the lambda would return from the lambda alone and leave the dialog
    // open, with the command still waiting.
    QString domanda;
    QStringList voci;
    bool fuocoSuNo = false;
    // The locals are captured by reference, which works because the lambda runs while the command
    // below is still executing.
    quandoAperto([&](frmSiglaProgramma *d) {
        domanda = d->findChild<QLabel *>(QStringLiteral("etcDomanda"))->text();
        auto *elenco = d->findChild<QComboBox *>(QStringLiteral("cmbSiglaProgramma"));
        for (int i = 0; i < elenco->count(); ++i)
            voci << elenco->itemText(i);
        // Read before the test touches a control, since a click or a key could move the focus.
        fuocoSuNo = d->focusWidget() == d->findChild<QPushButton *>(QStringLiteral("cmdNo"));
        if (azione == QLatin1String("seconda"))
            elenco->setCurrentIndex(1);
        // The key is sent to the list. Closed, it does not use Escape itself, so the key passes on
        // to the dialog, which closes as if refused.
        if (azione == QLatin1String("esc"))
            QTest::keyClick(elenco, Qt::Key_Escape);
        else if (azione == QLatin1String("chiudi"))
            d->close();
        else
            QTest::mouseClick(d->findChild<QPushButton *>(azione == QLatin1String("no") ? QStringLiteral("cmdNo")
                                                                                        : QStringLiteral("cmdSi")),
                              Qt::LeftButton);
    });
    // Returns after the dialog has closed, so the variables are filled from here on.
    m_f->comando(QStringLiteral("#CMD:ModificaSiglaProgramma"));

    QCOMPARE(domanda,
             QStringLiteral("Vuoi modificare la sigla programma WEB Sito web dell'abbonamento selezionato in:"));
    QCOMPARE(voci, (QStringList{QStringLiteral("ASS Canone assistenza"), QStringLiteral("MAIL Posta"),
                                QStringLiteral("WEB Sito web")}));
    // The focus starts on No, so a careless Enter or space does not change the service.
    QVERIFY(fuocoSuNo);
    QCOMPARE(m_d->messaggi.testi(), QStringList());
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT codSiglaProgramma FROM Abbonamenti")), QStringList{sigla});
    // The charges keep the code they were written with.
    QCOMPARE(m_d->colonna(QStringLiteral("SELECT codSiglaPrestazione FROM ImportiDaFatturare")),
             QStringList{QStringLiteral("ASS")});
    if (daScheda) {
        // The open card must show the new code too. If its box still held the old one, the save
        // below would write WEB back over the change.
        QCOMPARE(controllo<QLineEdit>("txtProgramma")->text(), sigla);
        // The card saved afterwards keeps the new code, without a start-up question.
        controllo<QPlainTextEdit>("txtNoteAbbonamenti")->setPlainText(QStringLiteral("Dopo"));
        m_f->ok();
        QCOMPARE(m_d->messaggi.testi(), QStringList());
        QCOMPARE(m_d->colonna(QStringLiteral("SELECT codSiglaProgramma || '|' || Note FROM Abbonamenti")),
                 QStringList{sigla + QStringLiteral("|Dopo")});
    } else {
        // The list was read again.
        QCOMPARE(m_f->corrente(QStringLiteral("dbgElenco")), sigla);
    }
}

// With no saved subscription current the command says so and changes nothing.
void TestFrmAbbonamenti::modificaSenzaAbbonamento()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:ModificaSiglaProgramma")); // an empty list
    QCOMPARE(m_d->messaggi.testi(), QStringList{ArchivioAbbonamenti::MessaggioNessunAbbonamento});
    QCOMPARE(m_d->messaggi.ultima().titolo, Titolo);

    m_d->messaggi.azzera();
    // ASS is typed on this card but it has no ID yet, so there is no saved subscription for the
    // command to change.
    nuovaScheda(); // a new card
    m_f->comando(QStringLiteral("#CMD:ModificaSiglaProgramma"));
    QCOMPARE(m_d->messaggi.testi(), QStringList{ArchivioAbbonamenti::MessaggioNessunAbbonamento});
    // The refused command must leave what was typed as it was, and it must not save the card along
    // the way.
    QCOMPARE(controllo<QLineEdit>("txtProgramma")->text(), QStringLiteral("ASS"));
    QCOMPARE(m_d->righe(QStringLiteral("Abbonamenti")), 0);
}

// The moc file is included at the end because the class with Q_OBJECT is defined in this source
// file and not in a header.
PROVA_MAIN(TestFrmAbbonamenti)
} // namespace tst_frmabbonamenti

#include "tst_frmabbonamenti.moc"
