// The customer card's rules through its window, offscreen: the VAT number's
// holders asked when the field is left, the page and the control that a
// refusal brings forward at save, the charge's inner card completed from a
// service (with the row state an inner card sets) and a new attachment's
// name clash.
#include "support/AziendaGruppi.h"
#include "support/ClienteDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqGestioneTabelle.h"
#include "customers/frmRubrica.h"
#include "framework/GrigliaRighe.h"
#include "framework/PaginaMenu.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace tst_frmrubricavalidazione {

namespace tg = tqGestioneTabelle;

// The rules are reached in three ways: through a field's own signal, through valida with a
// control's number, and through the frame's check of the whole card. Each test row has its own
// company and window, and reads the outcome from the refusal flag, the recorded messages, the
// focus and the page shown.
class TestFrmRubricaValidazione : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void partitaIvaLasciata_data();
    void partitaIvaLasciata();
    void clienteRegistratoNonChiede();
    void conferma_data();
    void conferma();
    void addebito_data();
    void addebito();
    void allegato();

private:
    QLineEdit *testo(const char *nome) const { return m_f->controllo<QLineEdit>(QString::fromLatin1(nome)); }
    QLabel *etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n)); }
    // True means that the card refused the value, false that it let it pass.
    bool valida(quint8 nControllo);

    // The company is declared first so that it outlives the window, which points to its messages.
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<FinestraDiProva<frmRubrica>> m_f;
};

void TestFrmRubricaValidazione::init()
{
    // The clock is fixed before the company and the window are made, so whatever they read from
    // Orologio while starting is already the same on every run.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 12, 14), QTime(11, 0)); });
    m_a = std::make_unique<AziendaGruppi>();
    // The rows must be in the tables before the window is created. The payment reason 'A' is the
    // one typed into txtTipoRA by the case of the private customer with withholding.
    FinestraRubricaDiProva::PreparaCartelle(
        *m_a, {"INSERT INTO StatiEsteri VALUES ('203', 'SVIZZERA')",
               "INSERT INTO CausalePagamento VALUES ('A', 'Prestazioni di lavoro autonomo')"});
    m_f = std::make_unique<FinestraDiProva<frmRubrica>>(&m_a->messaggi);
}

// Taken down in the reverse order of init: window, company, and the real clock only when neither
// is left to read it.
void TestFrmRubricaValidazione::cleanup()
{
    m_f.reset();
    m_a.reset();
    Orologio::Imposta(nullptr);
}

// The card's handler as the frame raises it, with Annulla entering false.
bool TestFrmRubricaValidazione::valida(quint8 nControllo)
{
    bool annulla = false;
    // Calls the handler directly, without the frame's own checks. The tests pass 255 for the whole
    // card, 61 for the text of a charge and 68 for the name of an attachment.
    m_f->finestra()->SchedaValidate(m_f->frame()->aDatis(), annulla, nControllo);
    return annulla;
}

// ---- The VAT number ------------------------------------------------------------------------

void TestFrmRubricaValidazione::partitaIvaLasciata_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("annulla");
    // No is the answer that refuses: the flag comes back true and the focus returns to the number.
    // Yes keeps the duplicate and leaves the focus alone.
    QTest::newRow("No") << int(tqSistema::vbNo) << true;
    QTest::newRow("Sì") << int(tqSistema::vbYes) << false;
}

void TestFrmRubricaValidazione::partitaIvaLasciata()
{
    QFETCH(int, risposta);
    QFETCH(bool, annulla);
    ClienteDiProva d(m_a->connessione());
    // The holders are entered as 12 and then 3, while the message must list 3 before 12, so it has
    // to sort them by code.
    d.clienteFatturazione(12, QStringLiteral("Beta s.r.l."), QStringLiteral("01234567897"));
    d.clienteFatturazione(3, QStringLiteral("Alfa & C."), QStringLiteral("01234567897"));
    m_f->apri();
    // QApplication::focusWidget() gives a widget only while a window of the application is active,
    // so the focus checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_f->finestra()));
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);

    // Left by the user (the focus already on the next field): the frame's own
    // check of the number, then the holders; No brings the focus back.
    QLineEdit *partitaIva = testo("txtPartitaIva");
    QLineEdit *mail = testo("txtMail");
    // The focus moves before the number is typed. Any editingFinished raised by this move
    // therefore finds no number to ask about, and the question comes once, from the signal sent
    // below.
    mail->setFocus();
    partitaIva->setText(QStringLiteral("01234567897"));
    m_a->messaggi.rispondi({quint8(risposta)});
    // setText doesn't raise editingFinished, so the signal that a user's leaving would cause is
    // sent by hand, after the answer has been queued.
    emit partitaIva->editingFinished();
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Partita Iva già esistente:\r\n3 - Alfa & C.\r\n12 - Beta s.r.l.\r\n\r\n"
                                        "Vuoi continuare?")});
    // With No the focus has been brought back from the mail field; with Yes it is still where the
    // user had gone.
    QCOMPARE(QApplication::focusWidget(), annulla ? partitaIva : mail);

    // Asked again at save, whatever was answered before (the card has its
    // branch, as the branches' inner card adds it).
    m_f->finestra()->Liste().sedi.push_back(ClienteDiProva::nuovaSede(
        QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM")));
    // The branch was added straight to the list behind the grid, so the grid has to be shown again
    // from it.
    m_f->finestra()->MostraLista(GriglieRubrica::Sedi);
    {
        // After No the focus is on the VAT number, and moving it away would raise editingFinished
        // and ask the question once more. With the signals blocked for this scope, the next
        // question can come only from the save check.
        const QSignalBlocker senzaUscita(partitaIva);
        mail->setFocus();
    }
    // Cleared so that the count of 1 below covers the save alone, then given a new answer, since
    // the first was used up.
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({quint8(risposta)});
    QCOMPARE(valida(255), annulla);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QCOMPARE(QApplication::focusWidget(), annulla ? partitaIva : mail);
}

// The same number is held by customer 3 too, yet a customer already on file is not questioned
// about it: not when the field is left, nor in the two direct checks.
void TestFrmRubricaValidazione::clienteRegistratoNonChiede()
{
    ClienteDiProva d(m_a->connessione());
    d.clienteFatturazione(3, QStringLiteral("Alfa & C."), QStringLiteral("01234567897"));
    const qint32 beta = d.clienteFatturazione(12, QStringLiteral("Beta s.r.l."), QStringLiteral("01234567897"));
    // The card has its branch, so the whole check below has no reason to complain of a missing
    // one.
    d.sede(beta, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
           QStringLiteral("RM"));
    m_f->apri();
    QVERIFY(QTest::qWaitForWindowActive(m_f->finestra()));
    m_f->apriRecord(beta);
    // The disabled code shows that an existing record is open and not a new card, which is what
    // sets this test apart from the previous one.
    QVERIFY(!testo("txtCodice")->isEnabled());
    emit testo("txtPartitaIva")->editingFinished();
    QVERIFY(!valida(4));
    QVERIFY(!valida(255));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

// ---- The whole card ----------------------------------------------------------------------

void TestFrmRubricaValidazione::conferma_data()
{
    // Where the refusal has to change the page, the start is the other one: from 0 to 8 or from 8
    // to 0. Staying put would then fail.
    QTest::addColumn<int>("paginaPrima");   // the page shown when OK is pressed
    QTest::addColumn<QStringList>("campi"); // "control=text", or a box's name to click
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("fuoco"); // "" the focus stays where it was

    QTest::newRow("codice destinatario") << 0 << QStringList{"chkPrivati3"}
                                         << "Il campo Codice Destinatario è obbligatorio!" << 8 << "txtDestinatario";
    QTest::newRow("e-mail") << 8 << QStringList{"txtMail=mario.rossi.it"}
                            << "Email non valida in assenza del carattere '@'" << 0 << "txtMail";
    QTest::newRow("PEC") << 0 << QStringList{"chkPrivati4", "txtPEC=pec.rossi.it"}
                         << "Email non valida in assenza del carattere '@'" << 8 << "txtPEC";
    // Three entries are needed together: the box, the code of seven X and a tax code. The fault is
    // reported on the tax code, so the card goes from page 8 to page 0.
    QTest::newRow("XXXXXXX") << 8
                             << QStringList{"chkPrivati3", "txtDestinatario=XXXXXXX",
                                            "txtCodiceFiscale=RSSMRA80A01H501U"}
                             << "Se il campo Codice Destinatario è valorizzato con 'XXXXXXX' il campo Codice fiscale "
                                "deve essere vuoto!"
                             << 0 << "txtCodiceFiscale";
    // This refusal names no control: the empty last column expects page 8 and the focus to stay as
    // they were.
    QTest::newRow("persona fisica") << 8 << QStringList{"txtCodiceFiscale=RSSMRA80A01H501U"}
                                    << "Per le persone fisiche è necessario inserire nella scheda Responsabili almeno "
                                       "i campi Codice Fiscale, Cognome e Nome!"
                                    << 8 << "";
    // Neither the box nor the withholding is wrong alone; the refusal comes from the two together
    // and leads to the box on page 8.
    QTest::newRow("privato con ritenuta")
        << 0 << QStringList{"chkPrivato", "txtTipoRA=A", "txtAlqRA=20"}
        << "Nella Scheda 'Opzioni Fatturazione' è stata barrata la casella Cliente Privato in presenza "
           "dell'aliquota ritenuta d'acconto!"
        << 8 << "chkPrivato";
    // The accepted case: with an empty message the save must not be cancelled, and no message,
    // page change or focus change may follow.
    QTest::newRow("nulla da dire") << 0 << QStringList{"txtMail=mario@rossi.it"} << "" << 0 << "";
}

void TestFrmRubricaValidazione::conferma()
{
    QFETCH(int, paginaPrima);
    QFETCH(QStringList, campi);
    QFETCH(QString, messaggio);
    QFETCH(int, pagina);
    QFETCH(QString, fuoco);
    ClienteDiProva d(m_a->connessione());
    // One customer with a complete branch, so that the only thing to refuse is what the row's
    // entries bring in.
    const qint32 alfa = d.cliente(1, QStringLiteral("Alfa"));
    d.sede(alfa, 0, QStringLiteral("Via Roma 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
           QStringLiteral("RM"));
    m_f->apri();
    QVERIFY(QTest::qWaitForWindowActive(m_f->finestra()));
    m_f->apriRecord(alfa);
    tqExplorerBar *f = m_f->frame();
    for (const QString &campo : campi) {
        // The first "=" parts name and text: in "txtMail=mario.rossi.it" it is at 7, so left gives
        // "txtMail" and mid(8) "mario.rossi.it". A name with no "=" gives -1 and is a box to
        // click.
        const qsizetype uguale = campo.indexOf(QLatin1Char('='));
        if (uguale < 0)
            m_f->controllo<QCheckBox>(campo)->click();
        else
            m_f->controllo<QLineEdit>(campo.left(uguale))->setText(campo.mid(uguale + 1));
    }
    // Page and focus are set after the fields are filled, because filling them could move either;
    // this is the state the check starts from.
    f->SchedaInput(quint8(paginaPrima));
    QWidget *prima = m_f->controllo(QStringLiteral("txtDenominazione"));
    prima->setFocus();

    // The whole card's check that a save runs: the frame's own, then the card's
    // rules. The page of the field is on screen when its message shows.
    int paginaAlMessaggio = -1;
    // Setting a responder returns the one in force, so this call with nullptr is how the test's
    // own responder is obtained. The one set next notes the page and passes the request on to it,
    // so messages are still recorded and answered.
    const tqSistema::RisponditoreMessaggi registra = tqSistema::ImpostaRisponditoreMessaggi(nullptr);
    tqSistema::ImpostaRisponditoreMessaggi([&](const tqSistema::RichiestaMessaggio &r) {
        paginaAlMessaggio = int(f->SchedaInput());
        return registra(r);
    });
    bool cancel = false;
    f->DatiValidate(cancel, tqFrame::TuttaLaScheda);
    // Put back before the test goes on to its checks: the temporary responder refers to local
    // variables, and a failed check returns at once.
    tqSistema::ImpostaRisponditoreMessaggi(registra);
    if (!messaggio.isEmpty())
        QCOMPARE(paginaAlMessaggio, pagina);
    QCOMPARE(cancel, !messaggio.isEmpty());
    QCOMPARE(m_a->messaggi.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(int(f->SchedaInput()), pagina);
    // An empty name in the data means that the focus must still be on the field chosen before the
    // check.
    QWidget *atteso = fuoco.isEmpty() ? prima : m_f->controllo(fuoco);
    QCOMPARE(QApplication::focusWidget(), atteso);
}

// ---- The charges' inner card ---------------------------------------------------------------

void TestFrmRubricaValidazione::addebito_data()
{
    QTest::addColumn<QString>("descrizione");
    // Stored in the session as PrestazioniF4 before the check, which must accept either value and
    // leave it false.
    QTest::addColumn<bool>("sceltaNellElenco"); // the text came from the services' lookup
    QTest::addColumn<QString>("testoDopo");
    QTest::addColumn<bool>("quantita");   // quantity and unit price shown
    QTest::addColumn<QString>("importi"); // "quantity|unit price|amount"
    QTest::addColumn<QString>("tipo");    // the charge kind's label
    QTest::addColumn<QString>("iva");     // the VAT label

    const QString servizio = QStringLiteral("Prestazione o servizio (assoggettato a Rit.Acconto e Cassa Previd.)");
    // The typed code "ASS" is replaced by the service's description and its price becomes the
    // amount, 120,00. The service carries VAT code 22, but the customer's declaration of intent
    // puts 8 in its place.
    QTest::newRow("codice scritto") << "ASS" << false << "Assistenza annuale" << false << "0,00|0,00|120,00" << servizio
                                    << "8 - Non imponibile art. 8 (intento)";
    QTest::newRow("codice scelto") << "ASS" << true << "Assistenza annuale" << false << "0,00|0,00|120,00" << servizio
                                   << "8 - Non imponibile art. 8 (intento)";
    // A service charged by quantity gives its price, 50,00, as the unit price. The quantity is
    // still to be typed, so the amount is 0,00.
    QTest::newRow("a quantità") << "ORE" << false << "Ore di consulenza" << true << "0,00|50,00|0,00" << servizio
                                << "8 - Non imponibile art. 8 (intento)";
    // Chosen in the lookup and then changed: no service any more, the text stays
    // as typed (the emptied quantity and unit price of the loaded card show 0).
    QTest::newRow("scelto e poi cambiato") << "ASS bis" << true << "ASS bis" << false << "0|0|"
                                           << ""
                                           << "8 - Non imponibile art. 8 (intento)";
}

void TestFrmRubricaValidazione::addebito()
{
    QFETCH(QString, descrizione);
    QFETCH(bool, sceltaNellElenco);
    QFETCH(QString, testoDopo);
    QFETCH(bool, quantita);
    QFETCH(QString, importi);
    QFETCH(QString, tipo);
    QFETCH(QString, iva);
    ClienteDiProva d(m_a->connessione());
    d.siglaIva(QStringLiteral("22"), Currency::daUnita(22), QStringLiteral("Iva 22%"));
    d.siglaIva(QStringLiteral("8"), Currency(), QStringLiteral("Non imponibile art. 8"));
    d.conto(QStringLiteral("R01"), QStringLiteral("Ricavi assistenza"));
    // The flag after the price tells the two services apart: ASS is a fixed amount, ORE is charged
    // by quantity.
    d.prestazioneAddebito(QStringLiteral("ASS"), QStringLiteral("Assistenza annuale"), ClienteDiProva::euro("120"),
                          false, 0, QStringLiteral("22"), QStringLiteral("R01"));
    d.prestazioneAddebito(QStringLiteral("ORE"), QStringLiteral("Ore di consulenza"), ClienteDiProva::euro("50"), true,
                          0, QStringLiteral("22"), QStringLiteral("R01"));
    const qint32 alfa = d.cliente(1, QStringLiteral("Alfa"));
    m_f->apri();
    QVERIFY(QTest::qWaitForWindowActive(m_f->finestra()));
    m_f->apriRecord(alfa);
    // The customer has a declaration of intent.
    testo("txtSiglaIntento")->setText(QStringLiteral("8"));

    // A new charge row, as the inner card opens it.
    m_f->finestra()->lNuovaRigaScheda = true;
    // The row's service, VAT code and account start empty, so what is found in them or in their
    // labels afterwards comes from the check.
    m_f->finestra()->cSiglaPrestazioneRiga.clear();
    m_f->finestra()->cSiglaIvaRiga.clear();
    m_f->finestra()->cContoRicavoRiga.clear();
    m_f->finestra()->nTipoAddebitoRiga = 0;
    m_f->finestra()->lRichiestaQuantita = false;
    auto *fattura = m_f->controllo<QPlainTextEdit>(QStringLiteral("txtFattura"));
    fattura->setPlainText(descrizione);
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), sceltaNellElenco);

    QVERIFY(!valida(61));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(fattura->toPlainText(), testoDopo);
    // The mark of a choice from the lookup serves once: the check must clear it, or the next text
    // typed would pass for a chosen one.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("PrestazioniF4")).toBool(), false);
    // isHidden tells whether the field itself was hidden. isVisible would also be false when only
    // the page or card around it is off screen.
    QCOMPARE(!testo("txtQuantita")->isHidden(), quantita);
    QCOMPARE(!testo("txtImpUnitario")->isHidden(), quantita);
    // Empty parts are kept by split: "0|0|" gives "0", "0" and an empty amount.
    const QStringList attesi = importi.split(QLatin1Char('|'));
    QCOMPARE(testo("txtQuantita")->text(), attesi.value(0));
    QCOMPARE(testo("txtImpUnitario")->text(), attesi.value(1));
    QCOMPARE(testo("txtImporto")->text(), attesi.value(2));
    // Quantity is asked for only when a service was found, which shows in the text having changed,
    // and that service is charged by quantity: here only ORE.
    QCOMPARE(m_f->finestra()->lRichiestaQuantita, quantita && testoDopo != descrizione);
    QCOMPARE(etichetta(84)->text(), tipo);
    QCOMPARE(etichetta(88)->text(), iva);
    // A service's account; typed text on a new row: the account of the row's service (none).
    QCOMPARE(etichetta(90)->text(),
             testoDopo == descrizione ? QStringLiteral(" - ") : QStringLiteral("R01 - Ricavi assistenza"));
    // True of every row, the one without a service included: the code comes from the declaration
    // of intent, not from the service's 22.
    QCOMPARE(m_f->finestra()->cSiglaIvaRiga, QStringLiteral("8"));
}

// ---- The attachments' inner card -------------------------------------------------------------

void TestFrmRubricaValidazione::allegato()
{
    ClienteDiProva d(m_a->connessione());
    const qint32 cliente = d.cliente(7, QStringLiteral("Settimo"));
    m_f->apri();
    QVERIFY(QTest::qWaitForWindowActive(m_f->finestra()));
    m_f->apriRecord(cliente);
    // The customer's folder is named after the code padded to five digits: 7 gives 00007.
    const QString cartella = tg::Percorso(tg::PercorsoAllegati) + QStringLiteral("00007/");
    QVERIFY(QDir().mkpath(cartella));
    // The file on disk and the name tried below, "contratto" with ".pdf", differ in case alone, so
    // the clash must be found whatever the case.
    QFile file(cartella + QStringLiteral("Contratto.PDF"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // A new attachment, as the inner card sets it once a file is chosen.
    m_f->finestra()->lNuovaRigaScheda = true;
    // The extension is held apart from the name, so the text field has only "contratto" and the
    // check has to put the two together.
    m_f->finestra()->cEstensioneFile = QStringLiteral(".pdf");
    testo("txtNomeFile")->setText(QStringLiteral("contratto"));
    QVERIFY(valida(68));
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("File già esistente. Specificare un altro nome file.")});
    // The check also leaves the path of the record's attachments on this customer's folder.
    QCOMPARE(tg::Percorso(tg::PercorsoAllegatiRecord), cartella);

    // Cleared once for both checks that follow, so the final count of 0 covers the free name and
    // the modified row together.
    m_a->messaggi.azzera();
    testo("txtNomeFile")->setText(QStringLiteral("contratto firmato"));
    QVERIFY(!valida(68));
    // Modifying a row: its name is its own.
    testo("txtNomeFile")->setText(QStringLiteral("contratto"));
    // The same name that was refused above now passes; only the state of the row has changed.
    m_f->finestra()->lNuovaRigaScheda = false;
    QVERIFY(!valida(68));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

PROVA_MAIN(TestFrmRubricaValidazione)
} // namespace tst_frmrubricavalidazione

#include "tst_frmrubricavalidazione.moc"
