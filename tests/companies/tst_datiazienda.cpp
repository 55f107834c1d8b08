// The general-data card of the company in line, offscreen, driven by its
// controls' names on a real company database: the rules between fields,
// the check of the whole card, loading and saving with the session cache
// and the catalogue row.
#include "support/AziendaCompleta.h"
#include "support/FinestraDiProva.h"

#include "common/Currency.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqSistema.h"
#include "companies/ArchivioDatiAzienda.h"
#include "companies/frmDatiGeneraliAzienda.h"
#include "companies/mCataloghi.h"
#include "framework/tqExplorerBar.h"
#include "shell/Avvio.h"
#include "shell/Dispatcher.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_datiazienda {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;

namespace {

// Title expected on the card's own messages; the tests of the whole card compare it with the title
// recorded for the last message.
const QString Titolo = QStringLiteral("Dati Generali Azienda");

// "txtNome=valore" sets a text, "chkNome=1" / "chkNome=0" a box.
void imposta(QWidget *w, const QStringList &modifiche)
{
    // The changes are applied in list order, and some rows rely on it: "txtIdPaese=DE",
    // "txtIdCodice=123456789", "txtIdPaese=IT" must end with Italy as the country.
    for (const QString &m : modifiche) {
        const QString nome = m.section(QLatin1Char('='), 0, 0);
        // Section 1 runs from the first "=" to the end, so "txtIdPaese=" gives an empty text and
        // clears the field, and a value may itself contain "=".
        const QString valore = m.section(QLatin1Char('='), 1);
        if (nome.startsWith(QLatin1String("chk"))) {
            auto *c = w->findChild<QCheckBox *>(nome);
            // By default a failed QVERIFY2 in a helper leaves only the helper: the test is marked
            // as failed, but the caller goes on with the remaining changes not applied.
            QVERIFY2(c, qPrintable(nome));
            c->setChecked(valore == QLatin1String("1"));
        } else {
            auto *t = w->findChild<QLineEdit *>(nome);
            QVERIFY2(t, qPrintable(nome));
            // setText emits textChanged but does not move the focus. The rules between fields
            // therefore run here, while the checks made on leaving a field do not; those have
            // their own tests, which move the focus.
            t->setText(valore);
        }
    }
}

} // namespace

// Each row of each test gets its own company database and window, built by init() and removed by
// cleanup(). A test opens the card with apri(), changes controls, confirms through the frame, then
// reads the recorded messages, the database, the catalogue row and the session cache. A test that
// needs other stored data replaces m_az before calling apri().
class TestDatiAzienda : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around every data row, not once per test function, so a row
    // may spoil the database or the catalogue without affecting the next one.
    void init();
    void cleanup();
    // QtTest pairs a slot with the one of the same name ending in _data and calls that first to
    // build the rows. Renaming one of the two without the other leaves the test without its data.
    void controlliScheda_data();
    void controlliScheda();
    void domandaNonRifiutata_data();
    void domandaNonRifiutata();
    void campiDipendenti_data();
    void campiDipendenti();
    void caselle();
    void digitazione();
    void validazioneCampo_data();
    void validazioneCampo();
    void validazioneCampoPoiOk_data();
    void validazioneCampoPoiOk();
    void caricamento();
    void giroCompleto();
    void salvataggioValori();
    void nome_data();
    void nome();
    void salvataggioFallito_data();
    void salvataggioFallito();
    void catalogoSenzaRiga();
    void identificativi_data();
    void identificativi();
    void aliquotaSenzaCausale_data();
    void aliquotaSenzaCausale();
    void aziendaDiProva();
    void ibanIntero();

private:
    // Opens the card on the company in line; null when the window does not complete its start,
    // which is why callers verify the pointer before using it.
    frmDatiGeneraliAzienda *apri();
    QStringList testi() const { return m_az->a().testi(); }
    // Declared before m_f, so that even without cleanup() the window's holder is destroyed before
    // the company it works on.
    std::unique_ptr<AziendaCompleta> m_az;
    // The company session of the test stands in for the main window's side.
    std::unique_ptr<FinestraDiProva<frmDatiGeneraliAzienda>> m_f;
};

void TestDatiAzienda::init()
{
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    // The company comes before the window's holder, because the card loads from the company in
    // line as soon as it is opened.
    m_az = std::make_unique<AziendaCompleta>();
    // Done on the company just built: the tests that replace m_az repeat this call on the new one
    // before opening the card.
    m_az->pagina(QStringLiteral("mnuDatiGeneraliAzienda.HTM"));
    m_f = std::make_unique<FinestraDiProva<frmDatiGeneraliAzienda>>(
        nullptr, FinestraDiProva<frmDatiGeneraliAzienda>::Ambiente::Condiviso);
}

void TestDatiAzienda::cleanup()
{
    // The user's rights are global to the process and salvataggioValori() changes them; putting
    // them back here, rather than at the end of that test, also covers a test that stops at a
    // failed check.
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray());
    // The order is the reverse of init(): first the card's holder, then the windows still
    // standing, last the company, so that no window outlives the database and session it uses.
    m_f.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    m_az.reset();
}

frmDatiGeneraliAzienda *TestDatiAzienda::apri()
{
    // The messages are counted from here, so a test that finds testi() empty after opening knows
    // that the loading itself told nothing.
    m_az->a().servizi.azzera();
    auto *w = m_f->crea();
    // A card that saves closes and so deletes itself. The tests use this as the sign of success:
    // they wait for finestra() to become null, with QTRY_VERIFY because Qt defers the deletion to
    // the event loop.
    w->setAttribute(Qt::WA_DeleteOnClose);
    m_f->mostra();
    return m_f->attendiAvvio() ? w : nullptr;
}

// Each row starts from a company that saves without messages and breaks one rule. "risposta" is
// the answer queued for a question, 0 when the message is a plain refusal; "fuoco" is the control
// that must have the focus, empty when it is not checked; "scheda" is the index, from 0, of the
// card that must be in front.
void TestDatiAzienda::controlliScheda_data()
{
    QTest::addColumn<QStringList>("modifiche");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("stile");
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<int>("scheda");

    const QString continuare = QStringLiteral("\r\nVuoi continuare?");
    // Held as int because a value streamed into a row must have exactly the type of its column;
    // the same holds for the answers cast to int in domandaNonRifiutata_data().
    const int no = tqSistema::vbNo;
    QTest::newRow("1 paese vuoto") << QStringList{"txtIdPaese="} << 0 << "Il campo Identificativo Paese è obbligatorio!"
                                   << 64 << "txtIdPaese" << 0;
    QTest::newRow("2 nazione vuota") << QStringList{"txtNazione="} << 0 << "Il campo Nazione è obbligatorio!" << 64
                                     << "txtNazione" << 0;
    // Type 1 is already TC01 in the stored data, so giving TC01 to type 2 makes them equal. The
    // focus goes to the first of the two fields, not to the one just changed.
    QTest::newRow("3 casse uguali") << QStringList{"txtTipo2=TC01"} << 0 << "I 2 Tipo Cassa non possono essere uguali!"
                                    << 16 << "txtTipo1" << 2;
    QTest::newRow("4 ritenuta a zero, No")
        << QStringList{"txtAlqRA=0"} << no
        << "L'Aliquota Ritenuta d'acconto è 0 in presenza di Causale e pertanto non verrà calcolata in fattura." +
               continuare
        << 292 << "txtAlqRA" << 2;
    // Zero is written "0,00" here and "0" in the row before: both forms must count as zero. The
    // focus goes to the payment reason, not to the rate.
    QTest::newRow("5 altra ritenuta a zero, No")
        << QStringList{"txtAlqAr=0,00"} << no
        << "L'Aliquota Altra Ritenuta è 0 in presenza di Tipo o Causale e pertanto non verrà calcolata in fattura." +
               continuare
        << 292 << "txtCausalePagamentoAR" << 2;
    // This state can be reached because the other withholding's rate depends on its payment
    // reason, not on its type: clearing the type leaves the rate as it was, and the check has to
    // catch it.
    QTest::newRow("6 altra ritenuta senza tipo")
        << QStringList{"txtTipoAltraRitenuta="} << 0
        << "In presenza di Aliquota Altra Ritenuta il campo Tipo è obbligatorio." << 64 << "txtTipoAltraRitenuta" << 2;
    QTest::newRow("7 cassa 1 a zero, No")
        << QStringList{"txtAlq1=0"} << no
        << "L'Aliquota Cassa 1 è 0 in presenza di tipo e pertanto non verrà calcolata in fattura." + continuare << 292
        << "txtAlq1" << 2;
    QTest::newRow("8 cassa 2 a zero, No")
        << QStringList{"txtAlq2=0"} << no
        << "L'Aliquota Cassa 2 è 0 in presenza di tipo e pertanto non verrà calcolata in fattura." + continuare << 292
        << "txtAlq2" << 2;
    // The box is ticked so that the second numbering is in use; its suffix then becomes "/A", the
    // one the first numbering already has.
    QTest::newRow("9 code uguali") << QStringList{"chkSecondaNumerazione=1", "txtCoda2=/A"} << 0
                                   << "È necessario che le due numerazioni abbiano coda differente!" << 64 << "txtCoda1"
                                   << 3;
    // Two empty suffixes are equal as well, so they are refused just like two identical ones.
    QTest::newRow("9 code vuote") << QStringList{"chkSecondaNumerazione=1", "txtCoda1=", "txtCoda2="} << 0
                                  << "È necessario che le due numerazioni abbiano coda differente!" << 64 << "txtCoda1"
                                  << 3;
    // The integration suffix is compared with both of the others: here it clashes with the first
    // numbering, in the next row with the second, whose stored suffix is "/B". The focus goes to
    // the numbering it clashes with, not to txtCoda4.
    QTest::newRow("10 integrazione e prima")
        << QStringList{"chkIntegrazione=1", "txtCoda4=/A"} << 0
        << "È necessario che Prima Numerazione e Fatture di Integrazione abbiano coda differente!" << 64 << "txtCoda1"
        << 3;
    QTest::newRow("11 integrazione e seconda")
        << QStringList{"chkSecondaNumerazione=1", "chkIntegrazione=1", "txtCoda4=/B"} << 0
        << "È necessario che Seconda Numerazione e Fatture di Integrazione abbiano coda differente!" << 64 << "txtCoda2"
        << 3;
    // One message covers the whole address and names several fields, so these rows leave the focus
    // unchecked and only require the first card in front.
    const QString sede = QStringLiteral("Nella Sede è necessaria la presenza dei campi:\r\nIndirizzo, Cap (5 "
                                        "caratteri), Comune, Provincia (2 caratteri) e Nazione (2 caratteri)!");
    QTest::newRow("12 cap di 4 cifre") << QStringList{"txtCap=4712"} << 0 << sede << 64 << "" << 0;
    QTest::newRow("12 provincia di una lettera") << QStringList{"txtProvincia=F"} << 0 << sede << 64 << "" << 0;
    QTest::newRow("12 nazione di una lettera") << QStringList{"txtNazione=I"} << 0 << sede << 64 << "" << 0;
    // Both rows clear one half of the pair, one each way, since the rule is symmetrical: the two
    // fields are given together or left out together.
    const QString rea = QStringLiteral("I campi Provincia Registro Imprese e Numero Iscrizione R.E.A. devono essere "
                                       "entrambi presenti o entrambi assenti!");
    QTest::newRow("13 ufficio senza numero") << QStringList{"txtREANumero="} << 0 << rea << 64 << "" << 0;
    QTest::newRow("13 numero senza ufficio") << QStringList{"txtREAUfficio="} << 0 << rea << 64 << "" << 0;
    QTest::newRow("email") << QStringList{"txtEmail=studio.rossi.it"} << 0
                           << "Email non valida in assenza del carattere '@'" << 16 << "txtEmail" << 1;
    QTest::newRow("email trasmittente") << QStringList{"txtTXEmail=invio"} << 0
                                        << "Email non valida in assenza del carattere '@'" << 16 << "txtTXEmail" << 4;
}

// Each check refuses with its text and icon; the field it names comes
// forward on its card and takes the focus; nothing is written.
void TestDatiAzienda::controlliScheda()
{
    QFETCH(QStringList, modifiche);
    QFETCH(int, risposta);
    QFETCH(QString, messaggio);
    QFETCH(int, stile);
    QFETCH(QString, fuoco);
    QFETCH(int, scheda);

    auto *w = apri();
    QVERIFY(w);
    // Taken before the changes, so that comparing it after the refusal shows that neither the
    // edits nor the failed confirmation reached the company database.
    const QStringList prima = AmbienteAziende::contenuto(m_az->file());
    const QStringList catalogoPrima = m_az->a().righeCatalogo();
    imposta(w, modifiche);
    // Only the rows that expect a question queue an answer; 0 stands for none.
    if (risposta)
        m_az->a().servizi.risposte.enqueue(quint8(risposta));
    m_az->a().servizi.azzera();
    m_f->frame()->Conferma();

    QCOMPARE(testi(), QStringList{messaggio});
    const auto &m = m_az->a().servizi.messaggi.last();
    QCOMPARE(m.stile, stile);
    // The email messages are left out of the comparison of titles; only their text and style are
    // checked.
    if (!messaggio.startsWith(QLatin1String("Email")))
        QCOMPARE(m.titolo, Titolo);
    // Both conditions are needed: a card that had closed would still exist until the event loop
    // deletes it, so the pointer alone could pass, but it would no longer be visible.
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(int(m_f->frame()->SchedaInput()), scheda);
    // The window's own focusWidget() is asked, not the application's: it gives the control holding
    // the focus inside this window even when the window is not the active one, and this test does
    // not activate it.
    if (!fuoco.isEmpty())
        QCOMPARE(w->focusWidget()->objectName(), fuoco);
    QCOMPARE(AmbienteAziende::contenuto(m_az->file()), prima);
    QCOMPARE(m_az->a().righeCatalogo(), catalogoPrima);
}

void TestDatiAzienda::domandaNonRifiutata_data()
{
    QTest::addColumn<int>("risposta");
    // Besides Yes, the answer of a question closed without choosing is tried: it must save too, so
    // the code cannot treat "not Yes" as a refusal.
    QTest::newRow("Sì") << int(tqSistema::vbYes);
    QTest::newRow("chiusa") << int(tqSistema::vbCancel);
}

// Only No refuses: any other answer saves the rate 0.
void TestDatiAzienda::domandaNonRifiutata()
{
    QFETCH(int, risposta);
    auto *w = apri();
    QVERIFY(w);
    imposta(w, {QStringLiteral("txtAlqRA=0")});
    m_az->a().servizi.risposte.enqueue(quint8(risposta));
    m_f->frame()->Conferma();
    // Exactly one question: the zero rate is asked about once, and no other check of the card
    // stops the save.
    QCOMPARE(m_az->a().servizi.messaggi.size(), 1);
    QTRY_VERIFY(!m_f->finestra());
    QCOMPARE(m_az->valore(QStringLiteral("SELECT AlqRA FROM DatiStudio")).toLongLong(), 0);
}

// "governante" is the field whose emptiness decides; "aliquota" is the rate that follows it. The
// two withholdings have neither box nor VAT code, so their last two columns are empty and the test
// skips those checks.
void TestDatiAzienda::campiDipendenti_data()
{
    QTest::addColumn<QString>("governante");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("sigla");
    QTest::newRow("ritenuta") << "txtTipoRA"
                              << "txtAlqRA"
                              << ""
                              << "";
    QTest::newRow("altra ritenuta") << "txtCausalePagamentoAR"
                                    << "txtAlqAr"
                                    << ""
                                    << "";
    QTest::newRow("cassa 1") << "txtTipo1"
                             << "txtAlq1"
                             << "chkAssoggettamentoRA1"
                             << "txtSiglaIvaCassa1";
    QTest::newRow("cassa 2") << "txtTipo2"
                             << "txtAlq2"
                             << "chkAssoggettamentoRA2"
                             << "txtSiglaIvaCassa2";
}

// Emptying a governing field resets and disables what depends on it;
// filling it enables them again.
void TestDatiAzienda::campiDipendenti()
{
    QFETCH(QString, governante);
    QFETCH(QString, aliquota);
    QFETCH(QString, casella);
    QFETCH(QString, sigla);
    auto *w = apri();
    QVERIFY(w);
    auto *g = m_f->controllo<QLineEdit>(governante);
    auto *alq = m_f->controllo<QLineEdit>(aliquota);
    auto *c = casella.isEmpty() ? nullptr : m_f->controllo<QCheckBox>(casella);
    auto *s = sigla.isEmpty() ? nullptr : m_f->controllo<QLineEdit>(sigla);
    // The label takes its name from the field, "txtSiglaIvaCassa1" giving "lblSiglaIvaCassa1". The
    // text is copied first because QString::replace changes the string it is called on.
    auto *etichetta =
        sigla.isEmpty() ? nullptr : m_f->finestra()->findChild<QLabel *>(QString(sigla).replace("txt", "lbl"));
    // Ticked first so that the reset has something to undo: the box of fund 2 starts unticked, and
    // finding it unticked later would otherwise prove nothing.
    if (c)
        c->setChecked(true);
    // The starting state is checked for the same reason: a rate already at "0,00" or already
    // disabled would let the test pass without the rule having run.
    QVERIFY(alq->isEnabled());
    QVERIFY(alq->text() != QLatin1String("0,00"));
    // isHidden() rather than isVisible(): these controls lie on a card that is not in front, where
    // isVisible() is false for all of them, while isHidden() tells whether the label itself was
    // hidden.
    if (etichetta)
        QVERIFY(!etichetta->isHidden());

    // Clearing the text is enough to trigger the rule; the focus does not have to leave the field.
    g->setText(QString());
    QCOMPARE(alq->text(), QStringLiteral("0,00"));
    QVERIFY(!alq->isEnabled());
    if (c) {
        QVERIFY(!c->isChecked());
        QVERIFY(!c->isEnabled());
        QCOMPARE(s->text(), QString());
        QVERIFY(!s->isEnabled());
        QVERIFY(etichetta->isHidden());
    }
    // The same code goes into every governing field, also where it is not a proper value: the rule
    // only looks at whether the field is empty, and whether the code exists is checked elsewhere,
    // when the field is left.
    g->setText(QStringLiteral("TC02"));
    QVERIFY(alq->isEnabled());
    if (c)
        QVERIFY(c->isEnabled() && s->isEnabled());
}

void TestDatiAzienda::caselle()
{
    auto *w = apri();
    QVERIFY(w);
    // The delegation governs the PA box in one direction: removing it clears and locks the box,
    // giving it back only unlocks it, so the user has to tick the PA box again on purpose.
    auto *delega = m_f->controllo<QCheckBox>(QStringLiteral("chkDelega"));
    auto *pa = m_f->controllo<QCheckBox>(QStringLiteral("chkFatturaPA"));
    delega->setChecked(true);
    pa->setChecked(true);
    // Unticking the delegation unticks and disables the PA box; ticking it enables the box, left unticked.
    delega->setChecked(false);
    QVERIFY(!pa->isChecked() && !pa->isEnabled());
    delega->setChecked(true);
    QVERIFY(!pa->isChecked() && pa->isEnabled());

    // Box and label share the end of their names, so one list drives both. The first comparison
    // also shows that the two numberings start switched off in the stored data.
    for (const char *nome : {"SecondaNumerazione", "Integrazione"}) {
        auto *c = m_f->controllo<QCheckBox>(QStringLiteral("chk") + QLatin1String(nome));
        auto *stato = m_f->controllo<QLabel>(QStringLiteral("lbl") + QLatin1String(nome));
        QCOMPARE(stato->text(), QStringLiteral("(disattivata)"));
        c->setChecked(true);
        QCOMPARE(stato->text(), QStringLiteral("(attivata)"));
        c->setChecked(false);
        QCOMPARE(stato->text(), QStringLiteral("(disattivata)"));
    }

    // The two "R.A." boxes exclude each other.
    auto *ra1 = m_f->controllo<QCheckBox>(QStringLiteral("chkAssoggettamentoRA1"));
    auto *ra2 = m_f->controllo<QCheckBox>(QStringLiteral("chkAssoggettamentoRA2"));
    // The stored data tick the first box only, so the exclusion can be tried both ways: ticking
    // the second clears the first, and ticking the first again clears the second.
    QVERIFY(ra1->isChecked() && !ra2->isChecked());
    ra2->setChecked(true);
    QVERIFY(!ra1->isChecked());
    ra1->setChecked(true);
    QVERIFY(!ra2->isChecked());
}

void TestDatiAzienda::digitazione()
{
    auto *w = apri();
    QVERIFY(w);
    // The rules tested here hang on focus and key events. Qt delivers focus changes only inside
    // the active window, so without this wait the checks on leaving a field would not run.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // "§" never enters the name.
    auto *nome = m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"));
    nome->setFocus();
    nome->setText(QString());
    // Keys are sent one by one, instead of calling setText, because the rule concerns what the
    // user types: of the three characters "a", "§" and "b", the middle one is dropped and the
    // others stay in order.
    QTest::keyClicks(nome, QStringLiteral("a§b"));
    QCOMPARE(nome->text(), QStringLiteral("ab"));
    // A blank country becomes "IT" when the field is left.
    for (const char *campo : {"txtIdPaese", "txtNazione", "txtTXIdPaese"}) {
        auto *t = m_f->controllo<QLineEdit>(QString::fromLatin1(campo));
        // The last digit of the parent's object name is the index of the card holding the field.
        // That card is brought forward first, because a field on a hidden card cannot take the
        // focus as it would for a user.
        m_f->frame()->SchedaInput(quint8(t->parentWidget()->objectName().right(1).toInt()));
        t->setFocus();
        // Two blanks instead of an empty text: the default must also replace a field that only
        // looks empty. Moving the focus to the name then makes the field be left.
        t->setText(QStringLiteral("  "));
        nome->setFocus();
        QCOMPARE(t->text(), QStringLiteral("IT"));
    }
    // The document-type fields set the kind of the lookup list as they take the focus.
    m_f->frame()->SchedaInput(3);
    // The order of the two fields matters: opening the card already leaves this session value at
    // 1, so reading 2 first proves that taking the focus changed it, and the 1 read afterwards
    // proves that it changes back.
    m_f->controllo<QLineEdit>(QStringLiteral("txtCaratteristica2"))->setFocus();
    QCOMPARE(md::ValoriSessione(QStringLiteral("TipologiaTabella")).toInt(), 2);
    m_f->controllo<QLineEdit>(QStringLiteral("txtTipoDocumento3"))->setFocus();
    QCOMPARE(md::ValoriSessione(QStringLiteral("TipologiaTabella")).toInt(), 1);
}

void TestDatiAzienda::validazioneCampo_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("codice inesistente") << "txtTipoRA"
                                        << "ZZ"
                                        << "Causale Pagamento RA inesistente!";
    QTest::newRow("sigla iva inesistente") << "txtSiglaIvaCassa2"
                                           << "99"
                                           << "Sigla Iva Cassa 2 inesistente!";
    QTest::newRow("email") << "txtEmail"
                           << "studio"
                           << "Email non valida in assenza del carattere '@'";
    // The wrong VAT number fails on its last digit alone: the first ten digits call for 7 as the
    // check digit, and the number ends in 0.
    QTest::newRow("partita iva") << "txtIdCodice"
                                 << "01234567890"
                                 << "Identificativo IVA non valido!";
}

// Leaving a checked field checks it at once: a refusal keeps the focus in it.
void TestDatiAzienda::validazioneCampo()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);
    auto *w = apri();
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *t = m_f->controllo<QLineEdit>(campo);
    // The field may be on any card; its own must be in front before it can take the focus and be
    // clicked away from.
    m_f->frame()->SchedaInput(quint8(t->parentWidget()->objectName().right(1).toInt()));
    t->setFocus();
    t->setText(valore);
    // Cleared after the text is set and before the field is left, so that the messages compared
    // below come from the leave alone.
    m_az->a().servizi.azzera();
    // The user moves on to another field of the card (Tab from the last
    // field of a card goes on to the side menu, which is not a field).
    QLineEdit *altro = nullptr;
    // Takes the first other field on the same card that the user could click. It has to be visible
    // and enabled, or the click would not move the focus and the check would not start.
    for (QLineEdit *e : t->parentWidget()->findChildren<QLineEdit *>())
        if (e != t && e->isVisible() && e->isEnabled() && !altro)
            altro = e;
    QVERIFY(altro);
    QTest::mouseClick(altro, Qt::LeftButton);
    // Both conditions are waited for, since the refusal and the return of the focus may take a
    // turn of the event loop after the click.
    QTRY_COMPARE(testi(), QStringList{messaggio});
    QTRY_COMPARE(QApplication::focusWidget(), t);
}

// OK pressed straight from a field whose leave refuses it: the refusal is
// told once, and the card stays open on the field.
void TestDatiAzienda::validazioneCampoPoiOk_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("email") << "txtEmail"
                           << "studio"
                           << "Email non valida in assenza del carattere '@'";
    QTest::newRow("email trasmittente") << "txtTXEmail"
                                        << "studio"
                                        << "Email non valida in assenza del carattere '@'";
    QTest::newRow("causale ritenuta") << "txtTipoRA"
                                      << "ZZ"
                                      << "Causale Pagamento RA inesistente!";
    QTest::newRow("partita iva") << "txtIdCodice"
                                 << "01234567890"
                                 << "Identificativo IVA non valido!";
}

void TestDatiAzienda::validazioneCampoPoiOk()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);
    auto *w = apri();
    QVERIFY(w);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *t = m_f->controllo<QLineEdit>(campo);
    m_f->frame()->SchedaInput(quint8(t->parentWidget()->objectName().right(1).toInt()));
    t->setFocus();
    // The stored text is selected so that the typed keys replace it; without this they would be
    // added to it and the value tested would be another one.
    t->selectAll();
    m_az->a().servizi.azzera();
    QTest::keyClicks(t, valore);
    // OK takes the focus away, which starts the field's own check, and also asks for the check of
    // the whole card. The same fault could thus be told twice, and that is what this test guards
    // against.
    m_f->ok();
    QTRY_COMPARE(QApplication::focusWidget(), t);
    // The short wait gives a second message the time to arrive; counting at once could miss it and
    // let the test pass.
    QTest::qWait(50);
    QCOMPARE(testi(), QStringList{messaggio});
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    // In the "txtEmail" row this shows that the refused address did not replace the stored one.
    QCOMPARE(m_az->valore(QStringLiteral("SELECT Email FROM DatiFatturaElettronica")).toString(),
             QStringLiteral("studio@rossi.it"));
}

void TestDatiAzienda::caricamento()
{
    // The old company is released before the new one is built. Assigning directly would build the
    // second while the first still exists, and both would share the same global session.
    m_az.reset();
    // The first set of values replaces columns of DatiStudio, the second columns of
    // DatiFatturaElettronica; what is not named keeps its usual value. An empty QVariant stores a
    // missing value, which is not the same as 0.
    m_az = std::make_unique<AziendaCompleta>(
        Riga{{"AlqAR", QVariant()}, {"AlqRA", QVariant()}, {"AlqCassa2", QVariant()}},
        Riga{{"FlagSezionale", 2}, {"FlagIntegrazione", 1}, {"REACapitaleSociale", QVariant()}});
    m_az->pagina(QStringLiteral("mnuDatiGeneraliAzienda.HTM"));
    // A PA switch on without the delegation cannot be set with the boxes, where removing the
    // delegation clears it. Stored data may hold it all the same, and loading must show it as it
    // is instead of applying the rule of the boxes.
    Esegui(m_az->a().catalogo(), QStringLiteral("UPDATE ElencoAziende SET Delega = 0, AttivaFatturaPA = 1"));
    auto *w = apri();
    QVERIFY(w);
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    QCOMPARE(testi(), QStringList());
    // A missing AlqAR shows 0, the other missing amounts stay empty.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAlqAr"))->text(), QStringLiteral("0,00"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAlqRA"))->text(), QString());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAlq2"))->text(), QString());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtREACapitaleSociale"))->text(), QString());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAlq1"))->text(), QStringLiteral("4,00"));
    // A VAT code stored right-aligned shows without its blanks.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtSiglaIvaCassa1"))->text(), QStringLiteral("22"));
    // The date is stored as 2020-01-15 and shown with the day first.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtAlboDataIscrizione"))->text(), QStringLiteral("15/01/2020"));
    // FlagSezionale 2 loads unticked; the status labels follow the boxes.
    QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkSecondaNumerazione"))->isChecked());
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("lblSecondaNumerazione"))->text(), QStringLiteral("(disattivata)"));
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkIntegrazione"))->isChecked());
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("lblIntegrazione"))->text(), QStringLiteral("(attivata)"));
    // The stored PA switch, disabled without the delegation.
    QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkDelega"))->isChecked());
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkFatturaPA"))->isChecked());
    QVERIFY(!m_f->controllo<QCheckBox>(QStringLiteral("chkFatturaPA"))->isEnabled());
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkAssoggettamentoRA1"))->isChecked());
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkREASocioUnico"))->isChecked());
    // The lookups' labels are filled.
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("lblTipo1"))->toolTip(),
             QStringLiteral("Cassa nazionale previdenza e assistenza avvocati e procuratori legali"));
    QCOMPARE(m_f->controllo<QLabel>(QStringLiteral("lblSiglaIvaCassa1"))->toolTip(), QStringLiteral("Iva 22%"));
    QCOMPARE(md::ValoriSessione(QStringLiteral("TipologiaTabella")).toInt(), 1);
}

// Saved unchanged, the record comes back as it was, but for what saving
// normalises: FlagSezionale 2 becomes 0, the VAT codes right-aligned.
void TestDatiAzienda::giroCompleto()
{
    m_az.reset();
    // The amount is counted in ten-thousandths: 12345678900 is 1.234.567,89. It does not fit in 32
    // bits, so it also shows that loading and saving keep the whole number.
    const Riga modifiche = {{"FlagSezionale", 2}, {"REACapitaleSociale", 12345678900LL}};
    m_az = std::make_unique<AziendaCompleta>(Riga{}, modifiche);
    m_az->pagina(QStringLiteral("mnuDatiGeneraliAzienda.HTM"));
    auto *w = apri();
    QVERIFY(w);
    m_f->frame()->Conferma();
    QCOMPARE(testi(), QStringList());
    QTRY_VERIFY(!m_f->finestra());
    QCOMPARE(m_az->valore(QStringLiteral("SELECT FlagSezionale FROM DatiFatturaElettronica")).toInt(), 0);
    // Still one row: saving replaces the company's record and does not add a second one.
    QCOMPARE(m_az->valore(QStringLiteral("SELECT count(*) FROM DatiFatturaElettronica")).toInt(), 1);
    QCOMPARE(m_az->valore(QStringLiteral("SELECT FlagNoFE FROM DatiFatturaElettronica")).toInt(), 1);
    QCOMPARE(m_az->valore(QStringLiteral("SELECT CodSiglaIvaCassa1 FROM DatiStudio")).toString(),
             QStringLiteral("   22"));
    QCOMPARE(m_az->valore(QStringLiteral("SELECT AlboDataIscrizione FROM DatiFatturaElettronica")).toString(),
             QStringLiteral("2020-01-15"));
    // Every other value is as it was.
    Riga fe = AziendaCompleta::DatiFattura();
    // The expected record is built from the usual values, overridden by those of this test.
    // FlagSezionale is taken out because it was already compared with its normalised value.
    fe.insert(modifiche);
    fe.remove(QStringLiteral("FlagSezionale"));
    // Values are compared as text because the database may give a number back in another integer
    // type than the one it was written with.
    for (auto it = fe.cbegin(); it != fe.cend(); ++it)
        QCOMPARE(m_az->valore(QStringLiteral("SELECT %1 FROM DatiFatturaElettronica").arg(it.key())).toString(),
                 it.value().toString());
    const Riga ds = AziendaCompleta::DatiStudio();
    for (auto it = ds.cbegin(); it != ds.cend(); ++it)
        QCOMPARE(m_az->valore(QStringLiteral("SELECT %1 FROM DatiStudio").arg(it.key())).toString(),
                 it.value().toString());
}

// Every field typed is stored, and the session cache takes the new values.
void TestDatiAzienda::salvataggioValori()
{
    auto *w = apri();
    QVERIFY(w);
    // The second numbering must be off before the save, or finding it active afterwards would not
    // show that the cache was refreshed.
    QVERIFY(!md::SecondaNumerazioneAttiva());
    // Control, column, text typed (the same text read back).
    const struct
    {
        const char *controllo;
        const char *colonna;
        const char *testo;
    } campiTesto[] = {{"txtIdPaese", "IdPaese", "FR"},
                      {"txtIdCodice", "IdCodice", "12345678901"},
                      {"txtCodiceFiscale", "CodiceFiscale", "BNCLRA85B41D704X"},
                      {"txtCognome", "Cognome", "Bianchi"},
                      {"txtNome", "Nome", "Laura"},
                      {"txtIndirizzo", "Indirizzo", "Corso Garibaldi"},
                      {"txtNumeroCivico", "NumeroCivico", "12/b"},
                      {"txtCap", "Cap", "48121"},
                      {"txtComune", "Comune", "RAVENNA"},
                      {"txtProvincia", "Provincia", "RA"},
                      {"txtNazione", "Nazione", "SM"},
                      {"txtRegimeFiscale", "RegimeFiscale", "RF19"},
                      {"txtREAUfficio", "REAUfficio", "RA"},
                      {"txtREANumero", "REANumero", "RA-99"},
                      {"txtTelefono", "Telefono", "0544000000"},
                      {"txtFax", "Fax", ""},
                      {"txtEmail", "Email", "info@bianchi.it"},
                      {"txtPagamentoUfficioPostale", "PagamentoUfficioPostale", ""},
                      {"txtPagamentoIstituto", "PagamentoIstituto", "Cassa di Ravenna"},
                      {"txtPagamentoIBAN", "PagamentoIBAN", "IT02L1234512345123456789012"},
                      {"txtPagamentoBIC", "PagamentoBIC", "CRRAIT2R"},
                      {"txtCodeori", "CodEORI", "FR12345678901"},
                      {"txtAlboProfessionale", "AlboProfessionale", "Ordine degli avvocati"},
                      {"txtAlboProvincia", "AlboProvincia", "RA"},
                      {"txtAlboNumeroIscrizione", "AlboNumeroIscrizione", "A-77"},
                      {"txtTitolo", "Titolo", "Avv."},
                      {"txtTipoRA", "TipoRA", "B"},
                      {"txtTipoAltraRitenuta", "TipoAR", "RT04"},
                      {"txtCausalePagamentoAR", "CausalePagamentoAR", "B"},
                      {"txtTipo1", "TipoCassa1", "TC04"},
                      {"txtTipo2", "TipoCassa2", "TC02"},
                      {"txtTXIdPaese", "TXIdPaese", "SM"},
                      {"txtTXIdCodice", "TXIdCodice", ""},
                      {"txtTXTelefono", "TXTelefono", ""},
                      {"txtTXEmail", "TXEmail", ""},
                      {"txtCoda1", "Coda", "/X"},
                      {"txtTipoDocumento1", "TipoDocumento", "TD06"},
                      {"txtCaratteristica1", "Caratteristica", "D"},
                      {"txtCoda2", "Coda2", "/Y"},
                      {"txtTipoDocumento2", "TipoDocumento2", "TD01"},
                      {"txtCaratteristica2", "Caratteristica2", "I"},
                      {"txtCoda3", "Coda3", "/Z"},
                      {"txtTipoDocumento3", "TipoDocumento3", "TD04"},
                      {"txtCaratteristica3", "Caratteristica3", "I"},
                      {"txtCoda4", "Coda4", "/W"},
                      {"txtDenominazione", "Denominazione", "Studio Rossi"}};
    QStringList modifiche;
    for (const auto &t : campiTesto)
        modifiche << QLatin1String(t.controllo) + QLatin1Char('=') + QString::fromUtf8(t.testo);
    // Within this list the delegation comes before the PA box, which it unlocks, and the first
    // "R.A." box is cleared before the second is ticked, as a user would do it.
    modifiche << QStringList{"txtREACapitaleSociale=1.234,56",
                             "chkREASocioUnico=0",
                             "chkREAStatoLiquidazione=1",
                             "txtAlboDataIscrizione=",
                             "txtAlqRA=12,34",
                             "txtAlqAr=8,5",
                             "txtAlq1=-2",
                             "chkAssoggettamentoRA1=0",
                             "chkAssoggettamentoRA2=1",
                             "txtAlq2=100",
                             "txtSiglaIvaCassa1=10",
                             "txtSiglaIvaCassa2=22",
                             "chkSecondaNumerazione=1",
                             "chkDelega=1",
                             "chkFatturaPA=1",
                             "chkIntegrazione=1"};
    imposta(w, modifiche);
    m_f->frame()->Conferma();
    QVERIFY2(testi().isEmpty(), qPrintable(testi().join('|')));
    QTRY_VERIFY(!m_f->finestra());

    const auto ds = [this](const char *campo) {
        return m_az->valore(QStringLiteral("SELECT %1 FROM DatiStudio").arg(QLatin1String(campo)));
    };
    const auto fe = [this](const char *campo) {
        return m_az->valore(QStringLiteral("SELECT %1 FROM DatiFatturaElettronica").arg(QLatin1String(campo)));
    };
    // Every text as typed.
    for (const auto &t : campiTesto) {
        // Each column belongs to one of the two tables; CampiStudio() lists those of DatiStudio
        // and the others are looked up in DatiFatturaElettronica.
        const char *tabella = ArchivioDatiAzienda::CampiStudio().contains(QLatin1String(t.colonna))
                                  ? "DatiStudio"
                                  : "DatiFatturaElettronica";
        QCOMPARE(m_az->valore(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(t.colonna), QLatin1String(tabella)))
                     .toString(),
                 QString::fromUtf8(t.testo));
    }
    // Amounts exact, in ten-thousandths.
    QCOMPARE(ds("AlqRA").toLongLong(), 123400);
    QCOMPARE(ds("AlqAR").toLongLong(), 85000);
    QCOMPARE(ds("AlqCassa1").toLongLong(), -20000);
    QCOMPARE(ds("AlqCassa2").toLongLong(), 1000000);
    QCOMPARE(fe("REACapitaleSociale").toLongLong(), 12345600);
    // An empty date is missing, not empty text; codes of digits right-aligned.
    QVERIFY(fe("AlboDataIscrizione").isNull());
    QCOMPARE(ds("CodSiglaIvaCassa1").toString(), QStringLiteral("   10"));
    QCOMPARE(ds("CodSiglaIvaCassa2").toString(), QStringLiteral("   22"));
    QCOMPARE(ds("AssoggettamentoRA1").toInt(), 0);
    QCOMPARE(ds("AssoggettamentoRA2").toInt(), 1);
    QCOMPARE(fe("REASocioUnico").toInt(), 0);
    QCOMPARE(fe("REAStatoLiquidazione").toInt(), 1);
    QCOMPARE(fe("FlagSezionale").toInt(), 1);
    QCOMPARE(fe("FlagIntegrazione").toInt(), 1);
    // The two switches are written twice, in the company's DatiStudio and in its catalogue row,
    // where they are the last two values: first the delegation, then the PA switch.
    QCOMPARE(ds("DelegaCatalogo").toInt(), 1);
    QCOMPARE(ds("AttivaFatturaPACatalogo").toInt(), 1);
    QCOMPARE(m_az->a().righeCatalogo(), QStringList{"ABC|Studio Rossi|STUDIOROSSI|1|1"});

    // The session cache.
    const md::DatiAziendaInLinea &d = md::DatiAzienda();
    QVERIFY(md::DatiAziendaCaricati());
    // daGrezzo() takes the stored ten-thousandths, daUnita() whole units: 100 units equal the
    // 1000000 read from AlqCassa2.
    QCOMPARE(d.AliquotaRitenuta, Currency::daGrezzo(123400));
    QCOMPARE(d.AliquotaAltraRitenuta, Currency::daGrezzo(85000));
    QCOMPARE(d.AliquotaCassa1, Currency::daGrezzo(-20000));
    QCOMPARE(d.AliquotaCassa2, Currency::daUnita(100));
    QCOMPARE(d.TipoCassaAzienda1, QStringLiteral("TC04"));
    // The descriptions must follow their codes: a cache that took TC04 but kept the former
    // description would be wrong for whoever reads both.
    QCOMPARE(d.DescrizioneCassa1, QStringLiteral("Inarcassa"));
    QCOMPARE(d.DescrizioneCassa2, QStringLiteral("Cassa Dottori Commercialisti"));
    QCOMPARE(d.TipoAltraRitenuta, QStringLiteral("RT04"));
    QCOMPARE(d.DescrizioneAltraRitenuta, QStringLiteral("Contributo ENASARCO"));
    QVERIFY(!d.RitenutaSuCassa1 && d.RitenutaSuCassa2);
    // The cache holds the code padded to five characters, as the database does, not the bare "10"
    // typed on the card.
    QCOMPARE(d.SiglaIvaCassa1, QStringLiteral("   10"));
    QCOMPARE(d.SiglaIvaCassa2, QStringLiteral("   22"));
    QVERIFY(d.SecondaNumerazioneAttiva && d.IntegrazioneAttiva);
    QCOMPARE(d.CodiceFiscaleAzienda, QStringLiteral("BNCLRA85B41D704X"));
    QCOMPARE(d.IdCodiceAzienda, QStringLiteral("12345678901"));
    // The commands of the second numbering are accepted at once.
    m_az->a().servizi.azzera();
    // The command is run with rights set for the user, so that the outcome depends on the
    // numbering and not on the rights; cleanup() resets them.
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray(254, char(0xF8)));
    MainModulo::EseguiComando(QStringLiteral("FatturaImmediata1"));
    QVERIFY2(testi().isEmpty(), qPrintable(testi().join(QLatin1Char('|'))));
    // The command ending in 1 leaves the session on numbering 1, the second one, so it was carried
    // out and not merely left without a message.
    QCOMPARE(md::ValoriSessione(QStringLiteral("Sezionale")).toInt(), 1);
}

void TestDatiAzienda::nome_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("riga");
    // An unchanged name must leave the catalogue's name and key alone even when they differ from
    // it, so the expected row still reads "altro nome". Only the delegation, ticked in every row,
    // changes to 1.
    QTest::newRow("invariato") << "Studio Rossi"
                               << "ABC|altro nome|ALTRO|1|0";
    QTest::newRow("solo maiuscole") << "STUDIO ROSSI"
                                    << "ABC|STUDIO ROSSI|STUDIOROSSI|1|0";
    // The key is the name in capitals with only its plain letters: blanks, "&", full stops and the
    // dash go, and so does the accented letter, which is not turned into E. "Rossi & C. S.r.l. -
    // Caffè" gives ROSSICSRLCAFF.
    QTest::newRow("nuovo") << "Rossi & C. S.r.l. - Caffè"
                           << "ABC|Rossi & C. S.r.l. - Caffè|ROSSICSRLCAFF|1|0";
}

// A name that differs from the cached one (letter case too) rewrites the
// catalogue's name and key and the main window's label; the switches are
// written in any case.
void TestDatiAzienda::nome()
{
    QFETCH(QString, nome);
    QFETCH(QString, riga);
    // The catalogue is made to differ from the cached name before the card opens; otherwise a row
    // rewritten without need would look the same as one left alone.
    Esegui(m_az->a().catalogo(),
           QStringLiteral("UPDATE ElencoAziende SET Descrizione = 'altro nome', Chiave = 'ALTRO'"));
    auto *w = apri();
    QVERIFY(w);
    const QString didascaliaPrima = m_az->a().servizi.didascalia;
    m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(nome);
    m_f->controllo<QCheckBox>(QStringLiteral("chkDelega"))->setChecked(true);
    m_f->frame()->Conferma();
    QTRY_VERIFY(!m_f->finestra());
    QCOMPARE(m_az->a().righeCatalogo(), QStringList{riga});
    QCOMPARE(md::NomeAziendaInLinea(), nome);
    QCOMPARE(m_az->valore(QStringLiteral("SELECT Denominazione FROM DatiStudio")).toString(), nome);
    // The main window's label is rewritten as the name followed by the company's code, and only
    // when the name has changed; otherwise it must be the very text it was before.
    if (nome != QLatin1String("Studio Rossi"))
        QCOMPARE(m_az->a().servizi.didascalia, nome + QStringLiteral(" (ABC)"));
    else
        QCOMPARE(m_az->a().servizi.didascalia, didascaliaPrima);
}

void TestDatiAzienda::salvataggioFallito_data()
{
    // "guasto" chooses how the save is made to fail, "causa" is the text the message must contain:
    // the name of the refused column, or the whole sentence on the missing row.
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("causa");
    QTest::newRow("valore rifiutato") << "valore"
                                      << "IdCodice";
    QTest::newRow("senza DatiStudio") << "riga"
                                      << "La tabella DatiStudio dell'azienda non contiene i dati dell'azienda.";
}

// A save the company database refuses is told with its cause; the card
// stays open with what was typed; nothing is written, the catalogue's
// switches neither, and the session cache keeps its values.
void TestDatiAzienda::salvataggioFallito()
{
    QFETCH(QString, guasto);
    QFETCH(QString, causa);
    auto *w = apri();
    QVERIFY(w);
    // Deleted after the card has loaded, so that the failure comes from the save, and before the
    // snapshot below, so that the comparison at the end covers only what the save did.
    if (guasto == QLatin1String("riga"))
        Esegui(m_az->file(), QStringLiteral("DELETE FROM DatiStudio"));
    const QStringList prima = AmbienteAziende::contenuto(m_az->file());
    const QStringList catalogoPrima = m_az->a().righeCatalogo();
    const QString nomePrima = md::NomeAziendaInLinea();
    const Currency ritenutaPrima = md::AliquotaRitenuta();
    // More than the 28 characters of the column (an identifier of another
    // country, which the card takes as typed).
    if (guasto == QLatin1String("valore")) {
        // The country is changed from Italy so that the card's check of the VAT number does not
        // stop the value first: the 30 digits have to reach the database, which refuses them.
        m_f->controllo<QLineEdit>(QStringLiteral("txtIdPaese"))->setText(QStringLiteral("SM"));
        m_f->controllo<QLineEdit>(QStringLiteral("txtIdCodice"))->setText(QString(30, QLatin1Char('1')));
    }
    // These values are all valid and touch the name, a rate, the switches and the numberings. If
    // the save wrote or cached them before failing, one of the comparisons below would show it.
    m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(QStringLiteral("Nuovo nome"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtAlqRA"))->setText(QStringLiteral("10"));
    m_f->controllo<QCheckBox>(QStringLiteral("chkDelega"))->setChecked(true);
    m_f->controllo<QCheckBox>(QStringLiteral("chkSecondaNumerazione"))->setChecked(true);
    m_f->controllo<QCheckBox>(QStringLiteral("chkIntegrazione"))->setChecked(true);
    // The integration numbering needs a suffix different from the other two, or the card's own
    // check would refuse before the save is tried.
    m_f->controllo<QLineEdit>(QStringLiteral("txtCoda4"))->setText(QStringLiteral("/I"));
    m_f->frame()->Conferma();

    QCOMPARE(m_az->a().servizi.messaggi.size(), 1);
    QVERIFY2(testi().first().startsWith(QStringLiteral("Impossibile salvare i dati dell'azienda.\r\n")),
             qPrintable(testi().first()));
    QVERIFY2(testi().first().contains(causa), qPrintable(testi().first()));
    QCOMPARE(m_az->a().servizi.messaggi.first().stile, int(tqSistema::vbCritical));
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->text(), QStringLiteral("Nuovo nome"));
    QVERIFY(m_f->controllo<QCheckBox>(QStringLiteral("chkDelega"))->isChecked());
    QCOMPARE(AmbienteAziende::contenuto(m_az->file()), prima);
    QCOMPARE(m_az->a().righeCatalogo(), catalogoPrima);
    // The cache must be updated only after the database has accepted the data: name, rate and
    // numbering are still those read before the confirmation.
    QCOMPARE(md::NomeAziendaInLinea(), nomePrima);
    QCOMPARE(md::AliquotaRitenuta(), ritenutaPrima);
    QVERIFY(!md::SecondaNumerazioneAttiva());
}

// Without its catalogue row the company's data are saved, and the
// catalogue's step is rolled back with a message.
void TestDatiAzienda::catalogoSenzaRiga()
{
    auto *w = apri();
    QVERIFY(w);
    // Deleted with the card already open, so that the row is missing only when the save looks for
    // it.
    Esegui(m_az->a().catalogo(), QStringLiteral("DELETE FROM ElencoAziende"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(QStringLiteral("Nuovo nome"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtAlqRA"))->setText(QStringLiteral("10"));
    m_f->frame()->Conferma();
    QCOMPARE(m_az->a().servizi.messaggi.size(), 1);
    QVERIFY2(testi().first().contains(QStringLiteral("non è presente nel catalogo")), qPrintable(testi().first()));
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    // The company database is saved first and on its own: 10 is stored as 100000 and the cached
    // rate follows it, even though the next step fails. The cached name stays as it was, since the
    // catalogue's step did not succeed.
    QCOMPARE(m_az->valore(QStringLiteral("SELECT AlqRA FROM DatiStudio")).toLongLong(), 100000);
    QCOMPARE(md::AliquotaRitenuta(), Currency::daUnita(10));
    QCOMPARE(md::NomeAziendaInLinea(), QStringLiteral("Studio Rossi"));
    QCOMPARE(m_az->a().righeCatalogo(), QStringList());
}

void TestDatiAzienda::identificativi_data()
{
    QTest::addColumn<QStringList>("modifiche");
    QTest::addColumn<QString>("messaggio"); // "" saved
    QTest::addColumn<QString>("fuoco");
    QTest::addColumn<int>("scheda");
    // The check digit comes from the first ten digits: those in odd places add up to 20, those in
    // even places, doubled and less 9 when above 9, to 23. The sum 43 needs 7 to reach the next
    // ten, so 01234567897 is right and 01234567890 is not.
    QTest::newRow("partita iva, cifra di controllo errata")
        << QStringList{"txtIdCodice=01234567890"} << "Identificativo IVA non valido!"
        << "txtIdCodice" << 0;
    QTest::newRow("partita iva di dieci cifre")
        << QStringList{"txtIdCodice=0123456789"} << "Identificativo IVA non valido!"
        << "txtIdCodice" << 0;
    QTest::newRow("partita iva con lettere")
        << QStringList{"txtIdCodice=0123456789A"} << "Identificativo IVA non valido!"
        << "txtIdCodice" << 0;
    // The first fifteen characters of this code give U as the check character, so the final X is
    // wrong although the form is right.
    QTest::newRow("codice fiscale di persona, carattere di controllo errato")
        << QStringList{"txtCodiceFiscale=RSSMRA80A01H501X"} << "Codice fiscale non valido!"
        << "txtCodiceFiscale" << 0;
    // Eleven digits in the tax code field are taken as a company's number and checked by the same
    // rule as a VAT number, so the same wrong last digit is refused here too.
    QTest::newRow("codice fiscale numerico errato")
        << QStringList{"txtCodiceFiscale=01234567890"} << "Codice fiscale non valido!"
        << "txtCodiceFiscale" << 0;
    QTest::newRow("trasmittente errato") << QStringList{"txtTXIdCodice=RSSMRA80A01H501X"}
                                         << "Identificativo Fiscale Soggetto Trasmittente non valido!"
                                         << "txtTXIdCodice" << 4;
    // The ten digits give 25 and 22, in all 47, so the check digit must be 3, as it is.
    QTest::newRow("partita iva valida") << QStringList{"txtIdCodice=12345678903"} << ""
                                        << "" << 0;
    QTest::newRow("codice fiscale di una società")
        << QStringList{"txtCodiceFiscale=01234567897", "txtTXIdCodice=12345678903"} << ""
        << "" << 0;
    // Identifiers of another country are not Italian ones.
    QTest::newRow("emittente estero") << QStringList{"txtIdPaese=DE", "txtIdCodice=123456789",
                                                     "txtCodiceFiscale=DE123456789"}
                                      << ""
                                      << "" << 0;
    QTest::newRow("trasmittente estero") << QStringList{"txtTXIdPaese=FR", "txtTXIdCodice=FR12345678901"} << ""
                                         << "" << 0;
    // Each country governs only its own identifiers: DE frees the issuer's two codes, but the
    // sender's number is still checked, because its own country is Italy.
    QTest::newRow("emittente estero, trasmittente italiano errato")
        << QStringList{"txtIdPaese=DE", "txtIdCodice=123456789", "txtTXIdCodice=01234567890"}
        << "Identificativo Fiscale Soggetto Trasmittente non valido!"
        << "txtTXIdCodice" << 4;
    // The country that counts is the one on the card at the save, not the one in force when the
    // code was typed: going back to IT makes the nine digits wrong again.
    QTest::newRow("tornato italiano") << QStringList{"txtIdPaese=DE", "txtIdCodice=123456789", "txtIdPaese=IT"}
                                      << "Identificativo IVA non valido!"
                                      << "txtIdCodice" << 0;
}

// The company's VAT number and tax codes are checked as the customer card
// checks them (the check digit of a VAT number, a person's tax code or a
// company's number) while their country is Italy; a wrong one is refused
// before anything is written.
void TestDatiAzienda::identificativi()
{
    QFETCH(QStringList, modifiche);
    QFETCH(QString, messaggio);
    QFETCH(QString, fuoco);
    QFETCH(int, scheda);
    auto *w = apri();
    QVERIFY(w);
    const QStringList prima = AmbienteAziende::contenuto(m_az->file());
    imposta(w, modifiche);
    // Cleared after the changes, so that the count starts with the confirmation.
    m_az->a().servizi.azzera();
    m_f->frame()->Conferma();
    if (messaggio.isEmpty()) {
        QVERIFY2(testi().isEmpty(), qPrintable(testi().join(QLatin1Char('|'))));
        QTRY_VERIFY(!m_f->finestra());
        // Stored as typed: each control holds the column of its name.
        for (const QString &m : modifiche)
            QCOMPARE(m_az->valore(QStringLiteral("SELECT %1 FROM DatiFatturaElettronica")
                                      .arg(m.section(QLatin1Char('='), 0, 0).mid(3)))
                         .toString(),
                     m.section(QLatin1Char('='), 1));
        // After a save the card has been deleted, so the checks of a refusal below, which use its
        // pointer, must not run.
        return;
    }
    QCOMPARE(testi(), QStringList{messaggio});
    QCOMPARE(m_az->a().servizi.messaggi.last().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_az->a().servizi.messaggi.last().titolo, Titolo);
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(int(m_f->frame()->SchedaInput()), scheda);
    QCOMPARE(w->focusWidget()->objectName(), fuoco);
    QCOMPARE(AmbienteAziende::contenuto(m_az->file()), prima);
}

void TestDatiAzienda::aliquotaSenzaCausale_data()
{
    // Each row stores an empty payment reason in one of the two columns and keeps the rate that
    // goes with it. With no changes the save must be refused; the other rows show the ways out.
    QTest::addColumn<QString>("causale"); // the reason's column, stored empty
    QTest::addColumn<QStringList>("modifiche");
    QTest::addColumn<QString>("messaggio"); // "" saved
    QTest::addColumn<QString>("salvato");   // "TipoRA|AlqRA|TipoAR|AlqAR|CausalePagamentoAR" when saved
    const QString ritenuta =
        QStringLiteral("In presenza di Aliquota Ritenuta d'acconto il campo Causale Pagamento è obbligatorio.");
    const QString altra =
        QStringLiteral("In presenza di Aliquota Altra Ritenuta il campo Causale Pagamento è obbligatorio.");
    QTest::newRow("ritenuta") << "TipoRA" << QStringList{} << ritenuta << "";
    // Clearing the rate settles it without giving a reason: an empty reason and a rate of 0 are
    // stored, and the other withholding keeps its type, its 40000, that is 4, and its reason.
    QTest::newRow("ritenuta, aliquota azzerata") << "TipoRA" << QStringList{"txtAlqRA=0"} << ""
                                                 << "|0|RT03|40000|A";
    QTest::newRow("ritenuta, causale data") << "TipoRA" << QStringList{"txtTipoRA=A"} << ""
                                            << "A|200000|RT03|40000|A";
    QTest::newRow("altra ritenuta") << "CausalePagamentoAR" << QStringList{} << altra << "";
    // The type goes together with the rate, because a rate of 0 with a type still present would
    // raise the question of the whole-card check instead of saving.
    QTest::newRow("altra ritenuta, aliquota e tipo tolti")
        << "CausalePagamentoAR" << QStringList{"txtAlqAr=0", "txtTipoAltraRitenuta="} << ""
        << "A|200000||0|";
    QTest::newRow("altra ritenuta, causale data")
        << "CausalePagamentoAR" << QStringList{"txtCausalePagamentoAR=B"} << ""
        << "A|200000|RT03|40000|B";
}

// A company database that holds a withholding rate without its payment
// reason (every invoice would withhold it, and its e-invoice be refused for
// the missing reason): the card shows the rate open, not greyed out, and
// refuses to save it until the reason is given or the rate cleared. The
// stored data are left as they are until the user saves.
void TestDatiAzienda::aliquotaSenzaCausale()
{
    QFETCH(QString, causale);
    QFETCH(QStringList, modifiche);
    QFETCH(QString, messaggio);
    QFETCH(QString, salvato);
    m_az.reset();
    // Only the reason's column is replaced with an empty text, so the rate beside it stays and the
    // record is the inconsistent one to be tested.
    m_az = std::make_unique<AziendaCompleta>(Riga{{causale, QString()}});
    m_az->pagina(QStringLiteral("mnuDatiGeneraliAzienda.HTM"));
    auto *w = apri();
    QVERIFY(w);
    QLineEdit *aliquota =
        m_f->controllo<QLineEdit>(QString::fromLatin1(causale == QLatin1String("TipoRA") ? "txtAlqRA" : "txtAlqAr"));
    // On the open card, emptying a reason sets its rate to zero and disables it. Loading must not
    // do the same when a rate is stored, or the user would not see it and the save would change it
    // silently.
    QVERIFY(aliquota->isEnabled());
    QVERIFY(aliquota->text() != QLatin1String("0,00"));
    const QStringList prima = AmbienteAziende::contenuto(m_az->file());
    imposta(w, modifiche);
    m_az->a().servizi.azzera();
    m_f->frame()->Conferma();
    if (!messaggio.isEmpty()) {
        QCOMPARE(testi(), QStringList{messaggio});
        QCOMPARE(m_az->a().servizi.messaggi.last().stile, int(tqSistema::vbInformation));
        QCOMPARE(m_az->a().servizi.messaggi.last().titolo, Titolo);
        QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
        QCOMPARE(int(m_f->frame()->SchedaInput()), 2);
        // The focus goes to the missing reason, not to the rate: that is the field the message
        // asks to fill.
        QCOMPARE(w->focusWidget()->objectName(), causale == QLatin1String("TipoRA")
                                                     ? QStringLiteral("txtTipoRA")
                                                     : QStringLiteral("txtCausalePagamentoAR"));
        QCOMPARE(AmbienteAziende::contenuto(m_az->file()), prima);
        return;
    }
    QVERIFY2(testi().isEmpty(), qPrintable(testi().join(QLatin1Char('|'))));
    QTRY_VERIFY(!m_f->finestra());
    // In SQL, joining a missing value to a text gives a missing result, so the columns that may be
    // empty pass through IFNULL. The rates do not: a missing rate would empty the whole text and
    // fail the comparison, since 0 is expected.
    QCOMPARE(m_az->valore(QStringLiteral("SELECT IFNULL(TipoRA, '') || '|' || AlqRA || '|' || IFNULL(TipoAR, '') || "
                                         "'|' || AlqAR || '|' || IFNULL(CausalePagamentoAR, '') FROM DatiStudio"))
                 .toString(),
             salvato);
}

// The sample company shipped with the program is a limited company without
// withholding: it opens withholding nothing and its data card saves as it is.
void TestDatiAzienda::aziendaDiProva()
{
    // The order is needed: the files are unpacked into the data folder, the list of companies is
    // rebuilt so that it includes the new one, and only then can that company be chosen and
    // opened.
    tqSistema::EstraiZip(m_az->a().cartelle.dati(),
                         QStringLiteral(VELMORASTI_BINARY_DIR "/bin/VelmorastiDatiDemo.ovl"));
    mCataloghi::RicostruisciElencoAziende();
    md::ImpostaAziendaInLinea(QStringLiteral("AZI"));
    md::ApriAzienda(true);
    // Makes sure the company in line really changed; otherwise the checks below would be reading
    // the one built by init().
    QCOMPARE(md::CodiceAziendaInLinea(), QStringLiteral("AZI"));
    QVERIFY(md::AliquotaRitenuta().isZero());
    QVERIFY(md::AliquotaAltraRitenuta().isZero());
    auto *w = apri();
    QVERIFY(w);
    // With no reason and a zero rate the field opens disabled, unlike the records of
    // aliquotaSenzaCausale(), where the stored rate keeps it open.
    QVERIFY(!m_f->controllo<QLineEdit>(QStringLiteral("txtAlqRA"))->isEnabled());
    m_f->frame()->Conferma();
    QVERIFY2(testi().isEmpty(), qPrintable(testi().join(QLatin1Char('|'))));
    QTRY_VERIFY(!m_f->finestra());
    // Read from the company's own file, since this is not the company that m_az was built with.
    // The text "|0" is an empty reason followed by a rate of 0.
    QCOMPARE(Leggi(m_az->a().cartelle.ditte() + QStringLiteral("AZI/Velmorasti.db"),
                   QStringLiteral("SELECT IFNULL(TipoRA, '') || '|' || AlqRA FROM DatiStudio"))
                 .toString(),
             QStringLiteral("|0"));
}

// An IBAN of 27 characters is shown whole in its field, at the window's own size.
void TestDatiAzienda::ibanIntero()
{
    QVERIFY(apri());
    // The field's card must be in front: only then is the field laid out with its real width.
    m_f->frame()->SchedaInput(1);
    auto *t = m_f->controllo<QLineEdit>(QStringLiteral("txtPagamentoIBAN"));
    QVERIFY(t->isVisible());
    t->setText(QStringLiteral("IT60X0542811101000000123456"));
    // Lets the pending layout and paint events run, so that the width measured below is the final
    // one.
    QCoreApplication::processEvents();
    // The room for the text: the field less its frame and margins (what its
    // size hint adds to 17 characters).
    const QFontMetrics fm(t->font());
    // QLineEdit bases its size hint on 17 letters "x" plus its margins. With an "x" of 7 pixels
    // and a hint of 145, for example, 145 - 119 leaves 26 for the frame, and the text must fit in
    // the field's width less 26.
    const int cornice = t->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    QVERIFY2(
        fm.horizontalAdvance(t->text()) <= t->width() - cornice,
        qPrintable(QStringLiteral("%1 px per %2 px di testo").arg(t->width()).arg(fm.horizontalAdvance(t->text()))));
}

PROVA_MAIN(TestDatiAzienda)
} // namespace tst_datiazienda

#include "tst_datiazienda.moc"
