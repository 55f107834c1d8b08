// The replacement of a VAT code in every service, offscreen: the new code
// checked as it is typed, the confirmation that enables OK, the services
// rewritten in one statement, a failure that keeps them all, and a window
// that never asks to save.
#include "support/AziendaSigleIva.h"
#include "support/FinestraDiProva.h"

#include "common/tqGestioneAccessoMenu.h"
#include "framework/DirettiveCampo.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqExplorerBar.h"
#include "services/frmCambiaSiglaIva.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace tst_cambiasiglaiva {

// Each test starts with a new company and window holder from init, opens the window on code 4
// through apri, and works on it through its named controls. Results are checked in two places: the
// texts recorded by the scripted message box, and the services read back from the database.
class TestFrmCambiaSiglaIva : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void verificaNuovaSigla_data();
    void verificaNuovaSigla();
    void confermaAbilitaOK();
    void sostituzione();
    void sostituzioneFallita();
    void chiusuraSenzaDomande();

private:
    frmCambiaSiglaIva *apri(const QString &vecchio, const QString &descrizione);

    // Declared before m_f, so that if cleanup does not run the window holder is still destroyed
    // first; it keeps a pointer to this company's messages.
    std::unique_ptr<AziendaSigleIva> m_a;
    std::unique_ptr<FinestraDiProva<frmCambiaSiglaIva>> m_f;
};

// Writes two VAT codes right-aligned to five characters and four services that cover the cases of
// a replacement. P1 and P2 both hold code 4, one padded and one bare, and both have to change. P3
// has another code and P4 an empty one, and both have to stay as they are.
void TestFrmCambiaSiglaIva::init()
{
    m_a = std::make_unique<AziendaSigleIva>();
    m_a->copiaPagine();
    m_f = std::make_unique<FinestraDiProva<frmCambiaSiglaIva>>(&m_a->messaggi);
    m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4%"), 4);
    m_a->sigla(QStringLiteral("   22"), QStringLiteral("Iva 22%"), 22);
    m_a->prestazione(QStringLiteral("P1"), QStringLiteral("    4"));
    m_a->prestazione(QStringLiteral("P2"), QStringLiteral("4"));
    m_a->prestazione(QStringLiteral("P3"), QStringLiteral("   10"));
    m_a->prestazione(QStringLiteral("P4"), QString());
}

void TestFrmCambiaSiglaIva::cleanup()
{
    // The window holder goes first because it points into the company's messages.
    m_f.reset();
    m_a.reset();
}

// Sets the code to replace before the window is shown, so the window starts with it in place. The
// pointer returned belongs to the holder's window and should not be used after that window closes.
frmCambiaSiglaIva *TestFrmCambiaSiglaIva::apri(const QString &vecchio, const QString &descrizione)
{
    auto *w = m_f->crea();
    w->ImpostaSiglaDaCambiare(vecchio, descrizione);
    m_f->mostra();
    return w;
}

// An empty label means that the label must be hidden. The typed "22" has to find the row stored as
// "   22", and the apostrophe in "D'A" has to be looked up like any other character, giving the
// ordinary message for a missing code.
void TestFrmCambiaSiglaIva::verificaNuovaSigla_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("etichetta"); // "" hidden
    QTest::addColumn<bool>("esiste");
    QTest::newRow("inesistente") << QStringLiteral("9") << QStringLiteral("** Sigla Iva inesistente **") << false;
    QTest::newRow("apostrofo") << QStringLiteral("D'A") << QStringLiteral("** Sigla Iva inesistente **") << false;
    QTest::newRow("esistente") << QStringLiteral("22") << QStringLiteral("Iva 22%") << true;
    QTest::newRow("vuota") << QString() << QString() << false;
}

// Checks the window as it opens, then after typing. The confirmation box shows for an existing
// code only, and OK stays disabled in all four cases, since finding the code does not yet confirm
// the change.
void TestFrmCambiaSiglaIva::verificaNuovaSigla()
{
    QFETCH(QString, digitato);
    QFETCH(QString, etichetta);
    QFETCH(bool, esiste);
    apri(QStringLiteral("4"), QStringLiteral("Iva 4%"));
    QCOMPARE(m_f->controllo<QLineEdit>("txtVecchioCodice")->text(), QStringLiteral("4"));
    QVERIFY(!m_f->controllo<QLineEdit>("txtVecchioCodice")->isEnabled());
    QCOMPARE(m_f->controllo<QLabel>("etcLabel4")->text(), QStringLiteral("Iva 4%"));
    QVERIFY(!m_f->controllo<QCheckBox>("chkConferma")->isVisible());
    QVERIFY(!m_f->frame()->ButtonOK()->isEnabled());

    auto *nuovo = m_f->controllo<QLineEdit>("txtNuovoCodice");
    // setText signals a change only when the text differs. Typing "x" first makes the next call a
    // real change, even for the empty row.
    nuovo->setText(QStringLiteral("x"));
    nuovo->setText(digitato);
    auto *descrizione = m_f->controllo<QLabel>("etcLabel2");
    QCOMPARE(descrizione->isVisible(), !etichetta.isEmpty());
    if (!etichetta.isEmpty()) {
        QCOMPARE(descrizione->text(), etichetta);
        // The background colour also tells a found code from a missing one.
        QCOMPARE(descrizione->palette().color(QPalette::Window),
                 esiste ? DirettiveCampo::ColoreDescrizione() : DirettiveCampo::ColoreInesistente());
    }
    auto *conferma = m_f->controllo<QCheckBox>("chkConferma");
    QCOMPARE(conferma->isVisible(), esiste);
    // The box quotes both codes without their padding.
    if (esiste)
        QCOMPARE(conferma->text(), QStringLiteral("Aggiorna tutti le prestazioni con Sigla Iva '4'\n"
                                                  "con la Nuova Sigla Iva '22'"));
    QVERIFY(!m_f->frame()->ButtonOK()->isEnabled());
    // A wrong code is reported in the label alone; no message box may interrupt the typing.
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmCambiaSiglaIva::confermaAbilitaOK()
{
    apri(QStringLiteral("4"), QStringLiteral("Iva 4%"));
    QPushButton *ok = m_f->frame()->ButtonOK();
    auto *conferma = m_f->controllo<QCheckBox>("chkConferma");
    m_f->controllo<QLineEdit>("txtNuovoCodice")->setText(QStringLiteral("22"));
    conferma->setChecked(true);
    QVERIFY(ok->isEnabled());
    // Any change of the new code unticks it again.
    m_f->controllo<QLineEdit>("txtNuovoCodice")->setText(QStringLiteral("4"));
    QVERIFY(!conferma->isChecked());
    QVERIFY(!ok->isEnabled());
    // Ticking and unticking must not have written anything, so P1 still has its padded 4.
    QCOMPARE(m_a->prestazioni().first(), QStringLiteral("P1|    4"));
}

void TestFrmCambiaSiglaIva::sostituzione()
{
    apri(QStringLiteral("4"), QStringLiteral("Iva 4%"));
    m_f->controllo<QLineEdit>("txtNuovoCodice")->setText(QStringLiteral("22"));
    m_f->controllo<QCheckBox>("chkConferma")->setChecked(true);
    QTest::mouseClick(m_f->frame()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Cambio Sigla Iva effettuato con successo!")});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Cambia Sigla Iva Prestazioni"));
    // P2 shows that the bare "4" is matched as well as the padded one, and that the new code is
    // written right-aligned whatever the old form was: "22" becomes "   22".
    QCOMPARE(m_a->prestazioni(), (QStringList{QStringLiteral("P1|   22"), QStringLiteral("P2|   22"),
                                              QStringLiteral("P3|   10"), QStringLiteral("P4|")}));
    // The window may be hidden or already deleted when it closes, so either ends the wait.
    QVERIFY(QTest::qWaitFor([this] { return !m_f->finestra() || !m_f->finestra()->isVisible(); }, 10000));
}

void TestFrmCambiaSiglaIva::sostituzioneFallita()
{
    // The trigger aborts the update at the first row it touches, which makes the statement fail
    // from within the database.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON Programmi "
                                              "BEGIN SELECT RAISE(ABORT, 'prestazioni bloccate'); END"));
    apri(QStringLiteral("4"), QStringLiteral("Iva 4%"));
    m_f->controllo<QLineEdit>("txtNuovoCodice")->setText(QStringLiteral("22"));
    m_f->controllo<QCheckBox>("chkConferma")->setChecked(true);
    QTest::mouseClick(m_f->frame()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    // Only the fixed opening is compared; the detail in brackets is checked just for the trigger's
    // own reason.
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(
                 QStringLiteral("Errore durante il cambio Sigla Iva, l'operazione viene annullata!\r\n\r\n(")),
             qPrintable(m_a->messaggi.ultima().testo));
    QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("prestazioni bloccate")));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("ERRORE"));
    // The rows must be exactly those init wrote, down to the bare 4 of P2.
    QCOMPARE(m_a->prestazioni(), (QStringList{QStringLiteral("P1|    4"), QStringLiteral("P2|4"),
                                              QStringLiteral("P3|   10"), QStringLiteral("P4|")}));
    // Level 0 means that the failure left no transaction open on the connection.
    QCOMPARE(m_a->connessione()->LivelloTransazione(), 0);
    // Unlike after a success, the window stays open.
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
}

// Cancels with a new code typed and the box ticked, the state in which a question about unsaved
// changes would be most likely. The empty message list shows that none was asked, and P1 that
// nothing was written.
void TestFrmCambiaSiglaIva::chiusuraSenzaDomande()
{
    apri(QStringLiteral("4"), QStringLiteral("Iva 4%"));
    m_f->controllo<QLineEdit>("txtNuovoCodice")->setText(QStringLiteral("22"));
    m_f->controllo<QCheckBox>("chkConferma")->setChecked(true);
    QTest::mouseClick(m_f->frame()->ButtonANNULLA(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([this] { return !m_f->finestra() || !m_f->finestra()->isVisible(); }, 10000));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_a->prestazioni().first(), QStringLiteral("P1|    4"));
}

PROVA_MAIN(TestFrmCambiaSiglaIva)
} // namespace tst_cambiasiglaiva

#include "tst_cambiasiglaiva.moc"
