// The invoice editor's document printed through the real layouts keeps the
// title of the editor's own series when another document command has run
// since the editor opened and changed the session's title: on paper and in
// the PDF attached to the e-mail.
#include "support/FinestraFatturaDiProva.h"
#include "support/LetturaStampa.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/ServiziFatturazione.h"
#include "platform/cMotoreStampa.h"
#include "printing/StampaFatture.h"
#include "shell/Dispatcher.h"
#include "support/RaccoltaProve.h"
#include "support/StampaDiProva.h"

#include <QPushButton>
#include <QtTest>

namespace tst_titoloeditor {

using namespace LetturaStampa;
namespace md = mDittaInLinea;

// Qt Test calls init and cleanup around each data row, so the paper run and the e-mail run both
// start from new fixtures. The row's flag only decides how the PDF is produced; the title is then
// read back from either file by the same code.
class TestTitoloEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void titoloDellaSerie_data();
    void titoloDellaSerie();

private:
    // Customer 345 and its invoice n. 12 of 15/03/2024.
    void documento();

    std::unique_ptr<FinestraFatturaDiProva> m_prova;
    std::unique_ptr<StampaDiProva> m_stampa;
    QString m_allegato; // the attachment handed to the mail window
};

void TestTitoloEditor::init()
{
    m_prova = std::make_unique<FinestraFatturaDiProva>();
    m_stampa = std::make_unique<StampaDiProva>(DestinazioneStampa::Anteprima);
    // The reference matters: the assignments below must change the active set of services, and a
    // copy would leave it as it was. Ripristina in cleanup undoes them.
    auto &s = ServiziFatturazione::Attivi();
    s.StampaFatturaStandard = StampaFatture::StampaFatturaStandard;
    s.StampaFatturaRitenute = StampaFatture::StampaFatturaRitenute;
    s.StampaFattura = StampaFatture::StampaFattura;
    m_allegato.clear();
    // The replacement for the mail service only notes the attachment's path, which
    // titoloDellaSerie reads afterwards. It captures this, so it must not stay installed beyond
    // the life of the test object.
    s.EMail = [this](const ServiziFatturazione::MessaggioEMail &m) { m_allegato = m.cEmailFileAllegato; };
    // Every command of the menu allowed.
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray(254, char(0xF8)));
}

// Qt Test runs this after a failed check too, so windows, services and menu rights do not leak
// into the next row.
void TestTitoloEditor::cleanup()
{
    // topLevelWidgets returns a list of its own, so deleting a window does not disturb the loop.
    // The window to remove is the one the FatturaProForma command of the test may have left open.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmFatturaProForma"))
            delete w;
    m_prova.reset();
    m_stampa.reset();
    ServiziFatturazione::Ripristina();
    tqGestioneAccessoMenu::ImpostaDirittiUtente(QByteArray());
}

void TestTitoloEditor::documento()
{
    m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, Email) VALUES (345, "
                                   "'Studio Alfa', 'STUDIO ALFA', 'alfa@esempio.it')"));
    // The address is tied to the contact's ID, not to code 345. The SELECT has no condition and
    // adds one address per contact, so it counts on Rubrica holding just this one.
    m_prova->esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia) "
                                   "SELECT ID, 0, 'Via Roma 1', '20100', 'Milano', 'MI' FROM Rubrica"));
    // The invoice refers to the contact by code, 345. The amounts agree, 100 plus 10 making 110,
    // and the four fund and withholding amounts are 0, the case in which UsaLayoutRitenute says
    // no.
    m_prova->esegui(QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Imponibile, "
                                   "Iva, Importo, SegnoMovimento, Sezionale, Cassa1, Cassa2, RitenutaAcconto, "
                                   "AltraRitenuta) VALUES (345, 12, ?, ?, ?, ?, 1, 0, 0, 0, 0, 0)"),
                    {QDate(2024, 3, 15), Currency::daUnita(100).comeVariant(), Currency::daUnita(10).comeVariant(),
                     Currency::daUnita(110).comeVariant()});
}

void TestTitoloEditor::titoloDellaSerie_data()
{
    QTest::addColumn<bool>("email");
    QTest::newRow("stampa") << false;
    QTest::newRow("e-mail") << true;
}

void TestTitoloEditor::titoloDellaSerie()
{
    QFETCH(bool, email);
    documento();
    // The series has to be chosen before the window opens, since the title under test is the one
    // belonging to the series the editor was opened with.
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    FatturaRegistrata *w = m_prova->apri();
    QVERIFY(w);
    QVERIFY(w->tqExplorerBar1()->IDRecord() != 0);

    // The pro-forma command empties the session's title of issued documents.
    MainModulo::EseguiComando(QStringLiteral("FatturaProForma"));
    // This checks the premise. If the session still held the old title, the final comparison would
    // pass even with a layout that reads the session instead of the editor.
    QCOMPARE(md::ValoriSessione(QStringLiteral("DescrizioneDocumento")).toString(), QString());
    QVERIFY2(m_prova->messaggi.testi().isEmpty(), qPrintable(m_prova->messaggi.testi().join('|')));

    QString pdf;
    if (email) {
        // The answer is queued before the command, because the question comes up while the command
        // is running.
        m_prova->messaggi.rispondi({tqSistema::vbYes});
        m_prova->comando(QStringLiteral("#CMD:InviaEMail"));
        pdf = m_allegato;
        // The file name carries the title as well, with dashes in the date because a slash would
        // separate folders.
        QVERIFY2(pdf.endsWith(QStringLiteral("Parcella Studio Rossi n. 12 del 15-03-2024.pdf")), qPrintable(pdf));
    } else {
        m_prova->comando(QStringLiteral("#CMD:Stampa1"));
        w->tqExplorerBar1()->ButtonOK()->click();
        // The newest file is the last in the list. An empty list gives an empty path, which fails
        // the existence check below and shows the collected messages.
        pdf = cMotoreStampa::FileProva().isEmpty() ? QString() : cMotoreStampa::FileProva().constLast();
    }
    QVERIFY2(QFileInfo::exists(pdf), qPrintable(m_prova->messaggi.testi().join('|')));
    const QList<ParolePdf::Parola> parole = ParolePdf::Parole(pdf);
    QList<ParolePdf::Parola> titolo;
    // The line is found through the first "n°" on the page. The limit on x1 keeps the words at the
    // left, so that other text at the same height does not enter the comparison.
    for (const ParolePdf::Parola &p : Riga(parole, Prima(parole, QStringLiteral("n°"))))
        if (p.x1 < 110)
            titolo.append(p);
    QCOMPARE(Testo(titolo), QStringLiteral("Parcella n° 12 del 15/03/2024"));
}

PROVA_MAIN(TestTitoloEditor)
} // namespace tst_titoloeditor

#include "tst_titoloeditor.moc"
