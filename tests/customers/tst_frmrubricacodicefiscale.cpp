// The customer's tax code typed on the card offscreen: an Italian one is shown
// and stored in upper case whatever the user types; a foreign customer's is
// free text, kept as typed (and refused by the save, which wants it empty). A
// contact's tax code is upper case as well.
#include "support/ClienteDiProva.h"
#include "support/FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/tqGestioneTabelle.h"
#include "customers/GriglieRubrica.h"
#include "customers/frmRubrica.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frmrubricacodicefiscale {

namespace tg = tqGestioneTabelle;

class TestFrmRubricaCodiceFiscale : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void codiceDigitato_data();
    void codiceDigitato();
    void codiceSalvato();
    void codiceDellaPersona();

private:
    QLineEdit *testo(const char *nome) const { return m_f->driver.controllo<QLineEdit>(QString::fromLatin1(nome)); }

    std::unique_ptr<FinestraRubricaDiProva> m_f;
};

void TestFrmRubricaCodiceFiscale::init()
{
    m_f = std::make_unique<FinestraRubricaDiProva>();
    tg::ConnessioneCondivisa(QStringLiteral("dbTabelle"))
        ->Esegui(QStringLiteral("INSERT INTO StatiEsteri VALUES ('203', 'SVIZZERA')"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(m_f->driver.frame()->Visualizza(), tqFrame::Vista::SchedaInput);
}

void TestFrmRubricaCodiceFiscale::cleanup()
{
    m_f.reset();
}

void TestFrmRubricaCodiceFiscale::codiceDigitato_data()
{
    QTest::addColumn<QString>("estero"); // the foreign-state code, "" an Italian customer
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("atteso"); // shown, and the field's value

    QTest::newRow("persona") << ""
                             << "rssmra80a01h501u"
                             << "RSSMRA80A01H501U";
    QTest::newRow("cliente estero") << "203"
                                    << "che-123.456.789 mwst"
                                    << "che-123.456.789 mwst";
}

void TestFrmRubricaCodiceFiscale::codiceDigitato()
{
    QFETCH(QString, estero);
    QFETCH(QString, digitato);
    QFETCH(QString, atteso);

    if (!estero.isEmpty())
        testo("txtEstero")->setText(estero);
    QLineEdit *codice = testo("txtCodiceFiscale");
    codice->setFocus();
    QTest::keyClicks(codice, digitato);
    QCOMPARE(codice->text(), atteso);
    QCOMPARE(m_f->driver.frame()->aDati(3).Valore().toString(), atteso);
}

void TestFrmRubricaCodiceFiscale::codiceSalvato()
{
    // A natural person, among the card's people by the tax code as they store it.
    testo("txtDenominazione")->setText(QStringLiteral("Rossi Mario"));
    QLineEdit *codice = testo("txtCodiceFiscale");
    codice->setFocus();
    QTest::keyClicks(codice, QStringLiteral("rssmra80a01h501u"));
    RigheRubrica::Liste &liste = m_f->finestra()->Liste();
    RigheRubrica::Persona persona;
    persona.cognome = QStringLiteral("ROSSI");
    persona.nome = QStringLiteral("MARIO");
    persona.codiceFiscale = QStringLiteral("RSSMRA80A01H501U");
    liste.persone.push_back(persona);
    liste.sedi.push_back(ClienteDiProva::nuovaSede(QStringLiteral("Via Roma 1"), QStringLiteral("00100"),
                                                   QStringLiteral("ROMA"), QStringLiteral("RM"), QStringLiteral("IT")));
    m_f->finestra()->MostraLista(GriglieRubrica::Sedi);
    m_f->finestra()->MostraLista(GriglieRubrica::Responsabili);

    // Confirmed through the frame: the code stored as shown.
    QTest::mouseClick(m_f->driver.frame()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_f->azienda.messaggi.testi(), QStringList{});
    QCOMPARE(m_f->azienda.connessione()->Valore(QStringLiteral("SELECT CodiceFiscale FROM Rubrica")).toString(),
             QStringLiteral("RSSMRA80A01H501U"));
}

void TestFrmRubricaCodiceFiscale::codiceDellaPersona()
{
    // The tax code of a contact is shown in upper case too, for a foreign customer as well.
    testo("txtEstero")->setText(QStringLiteral("203"));
    QLineEdit *codice = testo("txtCodFiscale");
    QTest::keyClicks(codice, QStringLiteral("rssmra80a01h501u"));
    QCOMPARE(codice->text(), QStringLiteral("RSSMRA80A01H501U"));
}

PROVA_MAIN(TestFrmRubricaCodiceFiscale)

} // namespace tst_frmrubricacodicefiscale

#include "tst_frmrubricacodicefiscale.moc"
