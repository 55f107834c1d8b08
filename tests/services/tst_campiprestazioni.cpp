// The shared code fields of the services tables (programme or service, VAT
// code, grouping, revenue account) on a real company database: the settings each gives its field, and
// the check of a typed code against the rows stored as other PCs store them
// (VAT codes aligned right, codes with an apostrophe).
#include "support/AziendaServizi.h"

#include "framework/DirettiveCampo.h"
#include "framework/cDato.h"
#include "services/CampiPrestazioni.h"
#include "support/RaccoltaProve.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_campiprestazioni {

using CampiPrestazioni::ElencoPrestazioni;

namespace {

// Names the field under test, so that one test body can serve a table of data rows.
enum class Campo { Prestazione, Programma, SiglaIva, Raggruppamento, Conto };

// Applies to dato the settings of the chosen field through the matching CampiPrestazioni function.
// The service field alone also needs to be told which list it offers; here that is PrestazioniF4.
// A new Campo value needs a case here, or the field would be left without settings.
void Imposta(Campo campo, cDato &dato, QLabel *descrizione)
{
    switch (campo) {
    case Campo::Prestazione:
        CampiPrestazioni::ImpostaPrestazione(dato, descrizione, ElencoPrestazioni::PrestazioniF4);
        break;
    case Campo::Programma:
        CampiPrestazioni::ImpostaProgramma(dato, descrizione);
        break;
    case Campo::SiglaIva:
        CampiPrestazioni::ImpostaSiglaIva(dato, descrizione);
        break;
    case Campo::Raggruppamento:
        CampiPrestazioni::ImpostaRaggruppamento(dato, descrizione);
        break;
    case Campo::Conto:
        CampiPrestazioni::ImpostaConto(dato, descrizione);
        break;
    }
}

} // namespace

// Tests the field settings from two sides: impostazioni reads back what was set on a cDato, while
// verifica runs the resulting check against stored rows. Both are driven by data tables and reach
// the code under test through Imposta. The company is made anew for each data row, so rows written
// by one case do not reach the next.
class TestCampiPrestazioni : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_a = std::make_unique<AziendaServizi>(); }
    void cleanup() { m_a.reset(); }
    void impostazioni_data();
    void impostazioni();
    void verifica_data();
    void verifica();
    void siglaIvaSenzaVerifica();

private:
    std::unique_ptr<AziendaServizi> m_a;
};

void TestCampiPrestazioni::impostazioni_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<bool>("codice"); // upper case without blanks; else digits only
    QTest::newRow("prestazione") << Campo::Prestazione << 12 << true;
    QTest::newRow("programma") << Campo::Programma << 12 << true;
    QTest::newRow("sigla iva") << Campo::SiglaIva << 5 << true;
    QTest::newRow("raggruppamento") << Campo::Raggruppamento << 6 << true;
    // Accounts are the one digits-only field, so neither upper case nor blank removal is expected
    // of them.
    QTest::newRow("conto") << Campo::Conto << 6 << false;
}

void TestCampiPrestazioni::impostazioni()
{
    QFETCH(Campo, campo);
    QFETCH(int, lunghezza);
    QFETCH(bool, codice);
    // The window owns both controls and is declared before dato, so dato is destroyed while they
    // still exist.
    QWidget finestra;
    auto *campoCodice = new QLineEdit(&finestra);
    auto *descrizione = new QLabel(&finestra);
    cDato dato;
    dato.ControlloAssociato(campoCodice);
    Imposta(campo, dato, descrizione);
    QCOMPARE(dato.LunghezzaMassima(), lunghezza);
    QCOMPARE(dato.Maiuscolo(), codice);
    QCOMPARE(dato.SenzaSpazi(), codice);
    // A single flag decides three expectations: true asks for upper case, no blanks and text
    // input, false for neither of the two and digits only.
    QCOMPARE(dato.TipoInput(), codice ? qint32(cDato::InputTesto) : qint32(cDato::InputCifre));
    QVERIFY(dato.HaElencoF4());
    // The check is stored in the field as a directive; reading it back into its parts lets the
    // test compare type, connection and column one by one.
    const DirettiveCampo::Direttiva d = DirettiveCampo::Leggi(dato.Direttiva());
    QCOMPARE(d.tipo, DirettiveCampo::Direttiva::Tipo::VerificaCodice);
    QCOMPARE(d.connessione, mDittaInLinea::ConnessioneAzienda);
    QCOMPARE(d.campo, QStringLiteral("Descrizione"));
}

void TestCampiPrestazioni::verifica_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("passa");
    QTest::addColumn<QString>("descrizione");
    QTest::newRow("prestazione") << Campo::Prestazione << "CONS" << true << "Consulenza";
    QTest::newRow("programma con apostrofo") << Campo::Programma << "L'AGO" << true << "Programma d'agenzia";
    QTest::newRow("prestazione inesistente") << Campo::Prestazione << "ALTRO" << false << QString();
    // VAT codes are stored five characters wide, so "4" has to match "    4" and, in the next row,
    // "ES15" has to match " ES15".
    QTest::newRow("sigla iva allineata a destra") << Campo::SiglaIva << "4" << true << "Iva 4%";
    QTest::newRow("sigla iva di lettere") << Campo::SiglaIva << "ES15" << true << "Esente art.15";
    QTest::newRow("sigla iva inesistente") << Campo::SiglaIva << "9" << false << QString();
    QTest::newRow("raggruppamento") << Campo::Raggruppamento << "NORD" << true << "Area nord";
    QTest::newRow("conto") << Campo::Conto << "4010" << true << "Ricavi da consulenze";
    QTest::newRow("conto inesistente") << Campo::Conto << "4020" << false << QString();
}

// Writes the same rows for each case, types the code and runs the check on it. The codes "ALTRO",
// "9" and "4020" have no row and must be refused.
void TestCampiPrestazioni::verifica()
{
    QFETCH(Campo, campo);
    QFETCH(QString, digitato);
    QFETCH(bool, passa);
    QFETCH(QString, descrizione);
    m_a->prestazione(QStringLiteral("CONS"), QStringLiteral("Consulenza"));
    m_a->prestazione(QStringLiteral("L'AGO"), QStringLiteral("Programma d'agenzia"));
    // The padding is written out by hand, because siglaIva stores the code as given.
    m_a->siglaIva(QStringLiteral("    4"), QStringLiteral("Iva 4%"));
    m_a->siglaIva(QStringLiteral(" ES15"), QStringLiteral("Esente art.15"));
    m_a->raggruppamento(QStringLiteral("NORD"), QStringLiteral("Area nord"));
    m_a->conto(QStringLiteral("4010"), QStringLiteral("Ricavi da consulenze"));

    QWidget finestra;
    auto *codice = new QLineEdit(&finestra);
    auto *etichetta = new QLabel(&finestra);
    cDato dato;
    dato.ControlloAssociato(codice);
    dato.Etichetta(QStringLiteral("Codice"));
    Imposta(campo, dato, etichetta);
    codice->setText(digitato);

    // The directive is run directly, so the outcome does not depend on focus moving between
    // controls.
    const qint32 esito = DirettiveCampo::EseguiDirettiva(dato.Direttiva(), dato, {QStringLiteral("Prova"), {}});
    QCOMPARE(esito, passa ? qint32(DirettiveCampo::Passa) : qint32(DirettiveCampo::Rifiuta));
    // A code not found is told; one found shows its description.
    QCOMPARE(m_a->messaggi.conteggio(), passa ? 0 : 1);
    // The label is compared only for a code that was found; for a refused one the expected
    // description in the data is not used.
    if (passa)
        QCOMPARE(etichetta->text(), descrizione);
}

// The window that shows the description itself takes the VAT code's length,
// case and lookup only.
void TestCampiPrestazioni::siglaIvaSenzaVerifica()
{
    QWidget finestra;
    auto *codice = new QLineEdit(&finestra);
    cDato dato;
    dato.ControlloAssociato(codice);
    // With no label and the last argument false, the length and the F4 list are still set but the
    // directive stays empty, so no check of the code is attached to the field.
    CampiPrestazioni::ImpostaSiglaIva(dato, nullptr, false);
    QCOMPARE(dato.LunghezzaMassima(), 5);
    QVERIFY(dato.HaElencoF4());
    QVERIFY(dato.Direttiva().isEmpty());
}

PROVA_MAIN(TestCampiPrestazioni)
} // namespace tst_campiprestazioni

#include "tst_campiprestazioni.moc"
