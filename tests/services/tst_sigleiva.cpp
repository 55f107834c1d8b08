// The VAT codes window offscreen, driven by its controls' names and its
// frame: the rate driving the nature, the reference and the stamp box, the
// whole-card checks, saving and its failure, a new code that another PC
// stored meanwhile, deleting while the code is in
// use, the list of new codes and its panel, the commands refused while the
// window serves as a lookup, and the replacement window opened on the
// current row.
#include "support/AziendaSigleIva.h"
#include "support/FinestraDiProva.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "database/ServiziAzienda.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"
#include "services/ArchivioSigleIva.h"
#include "services/frmCambiaSiglaIva.h"
#include "services/frmSigleIva.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace tst_sigleiva {

namespace {

// The texts are written out in full here, so a change of wording in the window makes the
// comparisons fail.
const QString MessaggioNatura =
    QStringLiteral("In presenza di 'Percentuale calcolo Iva' = 0 è necessario selezionare il campo 'Natura "
                   "Esenzione' e valorizzare il campo 'Riferimento Normativo'");
const QString MessaggioCompatibile =
    QStringLiteral("Il valore del campo 'Tipo Esenzione' non è compatibile con il valore del campo 'Natura Esenzione'");
const QString MessaggioInRicerca = QStringLiteral("NON è possibile eseguire il comando in fase di Ricerca (F4).");

} // namespace

// Each test runs on its own company and its own window. The tests act as a user would, through
// controls found by name and #CMD: commands, and then look at three places: the messages collected
// by the company, the state of the frame, and the rows in the database.
class TestFrmSigleIva : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aliquotaAzzeraNatura();
    void riferimentoScegliNatura_data();
    void riferimentoScegliNatura();
    void naturaFiltraRiferimenti();
    void nuovaSigla_data();
    void nuovaSigla();
    void controlliScheda_data();
    void controlliScheda();
    void salvataggioFallito();
    void codiceRegistratoDaAltri_data();
    void codiceRegistratoDaAltri();
    void eliminazione_data();
    void eliminazione();
    void eliminazioneFallita();
    void elencoDiRicerca();
    void soloNuove();
    void comandiRifiutatiInRicerca_data();
    void comandiRifiutatiInRicerca();
    void importazioneRileggeElenco();
    void cambiaSiglaSullaRigaCorrente();

private:
    QVariantList campi(qint32 id, const QString &elenco) const;
    // Counts what the list shows under its current filter, which can be fewer rows than the table
    // holds.
    int righeElenco() const { return m_f->frame()->ModelloElenco()->rowCount(); }

    // Declared before the window, which is given a pointer to this object's messages. Members are
    // destroyed in reverse order, so the window goes first.
    std::unique_ptr<AziendaSigleIva> m_a;
    std::unique_ptr<FinestraDiProva<frmSigleIva>> m_f;
};

void TestFrmSigleIva::init()
{
    // The company comes first because the window is built on its messages.
    m_a = std::make_unique<AziendaSigleIva>();
    m_a->copiaPagine();
    m_f = std::make_unique<FinestraDiProva<frmSigleIva>>(&m_a->messaggi);
    frmSigleIva::RegistraServizio();
}

void TestFrmSigleIva::cleanup()
{
    // The window is closed while the company it reads from is still there. The registration is
    // then emptied by hand, since it belongs to neither object and would otherwise last into the
    // next test.
    m_f.reset();
    ServiziAzienda::RegistraFinestraSigleIva(nullptr);
    m_a.reset();
}

// Takes column names separated by commas and returns their values in the same order, with one
// query per column. Names cannot be bound as parameters, so they are pasted into the statement:
// pass only fixed text. The values keep their type, so the expected list must use matching ones,
// for example false and not 0 for a yes/no column.
QVariantList TestFrmSigleIva::campi(qint32 id, const QString &elenco) const
{
    QVariantList valori;
    for (const QString &campo : elenco.split(QLatin1Char(',')))
        valori << m_a->connessione()->Valore(
            QStringLiteral("SELECT ") + campo.trimmed() + QStringLiteral(" FROM SigleIva WHERE ID = ?"), {id});
    return valori;
}

void TestFrmSigleIva::aliquotaAzzeraNatura()
{
    // The code starts with rate 0, nature 2 and a reference, so that the change of rate has
    // something to clear.
    const qint32 id =
        m_a->sigla(QStringLiteral("N21"), QStringLiteral("Non soggetta"), 0, true, 2, QStringLiteral("N-2-101"), true);
    m_f->apri();
    m_f->apriRecord(id);
    auto *natura = m_f->controllo<QComboBox>("cmbNatura");
    auto *riferimento = m_f->controllo<QLineEdit>("txtTipoEsenzione");
    auto *bollo = m_f->controllo<QCheckBox>("chkMarcaBollo");
    QCOMPARE(natura->currentIndex(), 2);
    QCOMPARE(riferimento->text(), QStringLiteral("N-2-101"));
    QVERIFY(natura->isEnabled());
    QVERIFY(bollo->isVisible());
    QVERIFY(!bollo->isChecked());

    // setText emits textChanged but not editingFinished, so the card has to react while the rate
    // is being typed, without waiting for the field to be left.
    m_f->controllo<QLineEdit>("txtAliquota")->setText(QStringLiteral("22"));
    // "Seleziona" is the entry that stands for no nature chosen; it is saved as 0 below.
    QCOMPARE(natura->currentText(), QStringLiteral("Seleziona"));
    QVERIFY(!natura->isEnabled());
    QVERIFY(riferimento->text().isEmpty());
    QVERIFY(!riferimento->isEnabled());
    QVERIFY(!bollo->isVisible());
    QVERIFY(!m_f->controllo<QLabel>("etcLabel6")->isVisible());

    QTest::mouseClick(m_f->frame()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // With a rate, what concerned the exemption is stored empty: nature 0, no stamp exemption, no
    // reference. The rate 22 becomes 22 × 10,000 = 220000.
    QCOMPARE(campi(id, QStringLiteral("Natura, EsenzioneBollo, NuovaNatura, Aliquota")),
             (QVariantList{0, false, QString(), qlonglong(220000)})); // the rate in ten-thousandths
}

void TestFrmSigleIva::riferimentoScegliNatura_data()
{
    QTest::addColumn<QString>("riferimento");
    QTest::addColumn<int>("natura");
    QTest::addColumn<bool>("marcaBollo");
    // The nature is the digit found in the reference, in either way of writing it: N-2-101 gives 2
    // and N3.5 gives 3. The last column is the state the stamp box must end in.
    QTest::newRow("esente da bollo") << QStringLiteral("N-2-101") << 2 << false;
    QTest::newRow("soggetta a bollo") << QStringLiteral("N3.5") << 3 << true;
    // A reference without the nature's digit leaves the nature as it is.
    QTest::newRow("senza cifra") << QStringLiteral("N-X") << 0 << true;
}

void TestFrmSigleIva::riferimentoScegliNatura()
{
    QFETCH(QString, riferimento);
    QFETCH(int, natura);
    QFETCH(bool, marcaBollo);
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    // 2 is the value of Visualizza while the card is open; the other tests use it to tell that a
    // save did not close it.
    QCOMPARE(m_f->frame()->Visualizza(), 2);
    auto *bollo = m_f->controllo<QCheckBox>("chkMarcaBollo");
    // The box starts as the opposite of what is expected, so the check passes only if the window
    // really sets it.
    bollo->setChecked(!marcaBollo);
    // The rate must be zero: with any rate such as 22 the nature and the reference are disabled.
    m_f->controllo<QLineEdit>("txtAliquota")->setText(QStringLiteral("0"));
    auto *campo = m_f->controllo<QLineEdit>("txtTipoEsenzione");
    // setText does not emit editingFinished, so the signal is raised by hand afterwards instead of
    // relying on the focus, which is uncertain offscreen.
    campo->setText(riferimento);
    // Leaving the field.
    emit campo->editingFinished();
    QCOMPARE(m_f->controllo<QComboBox>("cmbNatura")->currentIndex(), natura);
    QCOMPARE(bollo->isChecked(), marcaBollo);
    // Choosing the nature from the reference must not wipe the reference in turn, though a change
    // of nature made on the combo box can do so.
    QCOMPARE(campo->text(), riferimento);
}

void TestFrmSigleIva::naturaFiltraRiferimenti()
{
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    auto *natura = m_f->controllo<QComboBox>("cmbNatura");
    natura->setCurrentIndex(3);
    // The filter for the list of references travels through a session value. Index 3 becomes 'N3',
    // compared with the first two characters, so N3.5 passes and N2.1 does not.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("EsenzioneNatura")).toString(),
             QStringLiteral("Left(AswNatura,2)='N3'"));
    m_f->controllo<QLineEdit>("txtTipoEsenzione")->setText(QStringLiteral("N3.5"));
    // Going back to no nature removes the filter and also empties the reference, which would no
    // longer belong to a chosen nature.
    natura->setCurrentIndex(0);
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("EsenzioneNatura")).toString(), QString());
    QVERIFY(m_f->controllo<QLineEdit>("txtTipoEsenzione")->text().isEmpty());
}

void TestFrmSigleIva::nuovaSigla_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("memorizzato");
    // Digits are filled with blanks on the left up to five characters, so "4" gets four of them;
    // letters are only put in upper case.
    QTest::newRow("cifra") << QStringLiteral("4") << QStringLiteral("    4");
    QTest::newRow("minuscole") << QStringLiteral("iva") << QStringLiteral("IVA");
}

void TestFrmSigleIva::nuovaSigla()
{
    QFETCH(QString, digitato);
    QFETCH(QString, memorizzato);
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QVERIFY(m_f->controllo<QLineEdit>("txtCodice")->isEnabled());
    m_f->controllo<QLineEdit>("txtCodice")->setText(digitato);
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Non soggetta"));
    m_f->controllo<QLineEdit>("txtAliquota")->setText(QStringLiteral("0"));
    // A rate of 0 requires both a nature and a reference, and the two have to agree: nature 2 with
    // N2.1.
    m_f->controllo<QComboBox>("cmbNatura")->setCurrentIndex(2);
    m_f->controllo<QLineEdit>("txtTipoEsenzione")->setText(QStringLiteral("N2.1"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_a->sigle(), QStringList{memorizzato + QStringLiteral("|Non soggetta")});
    // No condition is needed: the comparison just above has shown that the table holds a single
    // row.
    const qint32 id = m_a->connessione()->Valore(QStringLiteral("SELECT ID FROM SigleIva")).toInt();
    // The reference is stored in two columns, NuovaNatura and AswTipoEsenzione, and the row is
    // marked as new although the test sets nothing of the kind on the card.
    QCOMPARE(campi(id, QStringLiteral("Natura, NuovaNatura, Nuovo, AswTipoEsenzione")),
             (QVariantList{2, QStringLiteral("N2.1"), true, QStringLiteral("N2.1")}));
}

void TestFrmSigleIva::controlliScheda_data()
{
    QTest::addColumn<int>("natura");
    QTest::addColumn<QString>("riferimento");
    QTest::addColumn<QString>("messaggio");
    // All three cases have rate 0. A missing nature and a missing reference give the same message;
    // the third has both, but N3.5 belongs to nature 3 while the card says 2.
    QTest::newRow("natura da scegliere") << 0 << QString() << MessaggioNatura;
    QTest::newRow("riferimento mancante") << 2 << QString() << MessaggioNatura;
    QTest::newRow("riferimento di altra natura") << 2 << QStringLiteral("N3.5") << MessaggioCompatibile;
}

void TestFrmSigleIva::controlliScheda()
{
    QFETCH(int, natura);
    QFETCH(QString, riferimento);
    QFETCH(QString, messaggio);
    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("N3"));
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Esente"));
    m_f->controllo<QLineEdit>("txtAliquota")->setText(QStringLiteral("0"));
    m_f->controllo<QComboBox>("cmbNatura")->setCurrentIndex(natura);
    // No editingFinished is raised here. Leaving the field would draw nature 3 from N3.5 and
    // remove the mismatch that the save has to find.
    m_f->controllo<QLineEdit>("txtTipoEsenzione")->setText(riferimento);
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // Comparing the whole list also shows that one message is given, not one for each check that
    // fails.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Sigle Iva"));
    // A refusal leaves the card open, so the user can correct it, and writes nothing.
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(m_a->sigle(), QStringList());
}

void TestFrmSigleIva::salvataggioFallito()
{
    const qint32 id = m_a->sigla(QStringLiteral("   22"), QStringLiteral("Iva 22%"));
    // Two triggers are needed because a saved code goes through UPDATE and a new one through
    // INSERT.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE ON SigleIva "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END"));
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER bloccaNuove BEFORE INSERT ON SigleIva "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END"));
    m_f->apri();
    tqExplorerBar *f = m_f->frame();

    // A new code: told, the card stays as typed and holds no record.
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>("txtCodice")->setText(QStringLiteral("10"));
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Iva 10%"));
    m_f->controllo<QLineEdit>("txtAliquota")->setText(QStringLiteral("10"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // Only the fixed part, up to the opening bracket, is compared from the start. What follows
    // comes from the database, so the trigger's text is looked for separately.
    const QString messaggio = QStringLiteral("Errore durante il salvataggio della Sigla Iva, l'operazione viene "
                                             "annullata!\r\n\r\n(");
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(messaggio), qPrintable(m_a->messaggi.ultima().testo));
    QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("archivio bloccato")));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("ERRORE"));
    QCOMPARE(f->Visualizza(), 2);
    // No row was written, so the card must not hold the ID of one.
    QCOMPARE(f->IDRecord(), 0);
    QCOMPARE(m_f->controllo<QLineEdit>("txtDescrizione")->text(), QStringLiteral("Iva 10%"));
    QCOMPARE(m_a->sigle(), QStringList{QStringLiteral("   22|Iva 22%")});

    // A saved code: the same, and the card keeps its record.
    QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    m_a->messaggi.rispondi({tqSistema::vbNo});
    // The second click is made only if the first one left the card open. The messages collected so
    // far are then cleared, so that the count below starts from zero.
    if (f->Visualizza() == 2)
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    m_a->messaggi.azzera();
    m_f->apriRecord(id);
    m_f->controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Ordinaria"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(m_a->messaggi.ultima().testo.startsWith(messaggio));
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->IDRecord(), id);
    // The card keeps the new description while the table keeps the old one: nothing typed is lost
    // and nothing is half saved.
    QCOMPARE(m_f->controllo<QLineEdit>("txtDescrizione")->text(), QStringLiteral("Ordinaria"));
    QCOMPARE(m_a->sigle(), QStringList{QStringLiteral("   22|Iva 22%")});
}

void TestFrmSigleIva::codiceRegistratoDaAltri_data()
{
    // The value is the answer to the question: open the code stored by the other PC, or stay on
    // the card.
    QTest::addColumn<bool>("apri");
    QTest::newRow("Sì: si apre la sigla dell'altro PC") << true;
    QTest::newRow("No: la scheda resta come digitata") << false;
}

// Another PC stores the code after the card's check, before the save: the
// question of the code's check, and one row of that code.
void TestFrmSigleIva::codiceRegistratoDaAltri()
{
    QFETCH(bool, apri);
    // The helper fills the card with these fields and presses on with the save; the test supplies
    // only what is particular to this window, including the function that writes the row of the
    // other PC.
    m_f->codiceRegistratoDaAltri({.campoCodice = QStringLiteral("txtCodice"),
                                  .codice = QStringLiteral("22"),
                                  .campi = {{QStringLiteral("txtDescrizione"), QStringLiteral("Iva 22%")},
                                            {QStringLiteral("txtAliquota"), QStringLiteral("22")}},
                                  .altroPc =
                                      [this] {
                                          // The row is written with the aligned code, "   22",
                                          // while the card has "22" typed: the clash shows only if
                                          // the two are compared in the same form.
                                          return m_a->InserisciRigaAltroPc(
                                              QStringLiteral("SigleIva"),
                                              {{"Codice", "   22"}, {"Descrizione", "Dell'altro PC"}, {"Nuovo", 1}});
                                      }},
                                 apri);
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Sigle Iva"));
    // Whichever the answer, the row of the other PC is left untouched and no second row with its
    // code appears.
    QCOMPARE(m_a->sigle(), QStringList{QStringLiteral("   22|Dell'altro PC")});
}

void TestFrmSigleIva::eliminazione_data()
{
    QTest::addColumn<QString>("sql"); // a row that uses the code
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("eliminata");
    // With no row using the code, the only message is the request to confirm, which shows the code
    // without its blanks: "4 - Iva 4%".
    QTest::newRow("libera") << QString() << QStringLiteral("Confermi l'eliminazione della sigla iva\r\n4 - Iva 4%?")
                            << true;
    // The rows that use the code write it in both forms, '    4' and '4', because either must be
    // enough to stop the delete.
    QTest::newRow("prestazione") << "INSERT INTO Programmi (SiglaProgramma, CodSiglaIva) VALUES ('P1', '    4')"
                                 << ArchivioSigleIva::MessaggioUso(ArchivioSigleIva::Uso::Prestazioni) << false;
    QTest::newRow("addebito") << "INSERT INTO ImportiDaFatturare (codRubrica, CodSiglaIva) VALUES (1, '4')"
                              << ArchivioSigleIva::MessaggioUso(ArchivioSigleIva::Uso::Addebiti) << false;
    QTest::newRow("nominativo")
        << "INSERT INTO Rubrica (Codice, RagioneSociale, CodSiglaIvaEsenzione) VALUES (1, 'Rossi', '    4')"
        << ArchivioSigleIva::MessaggioUso(ArchivioSigleIva::Uso::Rubrica) << false;
    QTest::newRow("dati azienda") << "INSERT INTO DatiStudio (Sigla, Denominazione, CodSiglaIvaCassa2) "
                                     "VALUES ('0001', 'Studio', '4')"
                                  << ArchivioSigleIva::MessaggioUso(ArchivioSigleIva::Uso::DatiAzienda) << false;
}

void TestFrmSigleIva::eliminazione()
{
    QFETCH(QString, sql);
    QFETCH(QString, messaggio);
    QFETCH(bool, eliminata);
    const qint32 id = m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4%"), 4);
    if (!sql.isEmpty())
        m_a->connessione()->Esegui(sql);
    m_f->apri();
    // The delete works on the current row of the list, so the list has to be placed on the code
    // first.
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    // Yes is prepared in every case. When the code is in use, the list of messages holds only the
    // refusal, so the confirmation was not even asked.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Sigle Iva"));
    QCOMPARE(m_a->sigle().isEmpty(), eliminata);
}

void TestFrmSigleIva::eliminazioneFallita()
{
    const qint32 id = m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4%"), 4);
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER blocca BEFORE DELETE ON SigleIva "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio bloccato'); END"));
    m_f->apri();
    QVERIFY(m_f->frame()->PosizionaRecord(id));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    // Two messages: the request to confirm, answered with Yes, and then the error.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QVERIFY2(m_a->messaggi.ultima().testo.startsWith(QStringLiteral(
                 "Errore durante l'eliminazione della Sigla Iva, l'operazione viene annullata!\r\n\r\n(")),
             qPrintable(m_a->messaggi.ultima().testo));
    QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("archivio bloccato")));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("ERRORE"));
    QCOMPARE(m_a->sigle(), QStringList{QStringLiteral("    4|Iva 4%")});
    // The row has to remain in the list as well as in the table.
    QCOMPARE(righeElenco(), 1);
}

void TestFrmSigleIva::elencoDiRicerca()
{
    const qint32 quattro = m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4%"), 4);
    m_a->sigla(QStringLiteral("   22"), QStringLiteral("Iva 22%"), 22);
    // The field of another card that asks for the list with F4.
    QWidget chiamante;
    // With another window registered as loaded, this one behaves as a lookup for it.
    RegistroFinestreCaricate::Carica(&chiamante);
    QLineEdit codice(&chiamante);
    QLabel descrizione(&chiamante);
    codice.setText(QStringLiteral("4"));
    m_f->crea();
    bool scelta = false;
    // Looks for the list and, if it is not ready, tries again at the next turn of the event loop.
    // It is held in a named std::function both to call itself and to stay alive while the timers
    // refer to it.
    std::function<void(int)> scegli = [&](int tentativi) {
        if (m_f->finestra() && m_f->finestra()->isVisible() && m_f->frame()->Inizializzato()) {
            scelta = true;
            // The list stands on the code typed.
            QCOMPARE(m_f->frame()->IDRecord(), quattro);
            // OK gives the current row back to the caller, which is what lets Ricerca return.
            QTest::mouseClick(m_f->frame()->ButtonOK(), Qt::LeftButton);
            return;
        }
        // A zero timer, and not a loop, lets the window go on loading between two attempts. The
        // number of attempts is captured by value because the parameter is gone when the timer
        // fires.
        if (tentativi > 0)
            QTimer::singleShot(0, this, [&, tentativi] { scegli(tentativi - 1); });
    };
    // Queued before the call below, because Ricerca does not return until the choice has been made
    // in the loop it runs.
    QTimer::singleShot(0, this, [&] { scegli(10000); });
    const qint32 id = m_f->frame()->Ricerca(1, &codice, &descrizione, false, 1, QString(), false);
    // Without the flag, a list that never appeared would be hard to tell from a wrong choice.
    QVERIFY(scelta);
    QCOMPARE(id, quattro);
    // The field takes the bare code, as the other cards look it up.
    QCOMPARE(codice.text(), QStringLiteral("4"));
    QCOMPARE(descrizione.text(), QStringLiteral("Iva 4%"));
    // The widget lives on the stack, so it leaves the register before it is destroyed.
    RegistroFinestreCaricate::Scarica(&chiamante);
}

void TestFrmSigleIva::soloNuove()
{
    // The fourth argument marks the code as new or not. The window opens on the new ones only,
    // hence one row out of two.
    m_a->sigla(QStringLiteral("   22"), QStringLiteral("Iva 22%"), 22, true);
    m_a->sigla(QStringLiteral("   20"), QStringLiteral("Iva 20%"), 20, false);
    m_f->apri();
    QCOMPARE(righeElenco(), 1);
    auto *pannello = m_f->frame()->HTMLMenu()->findChild<QLabel *>(QStringLiteral("pnlSigle"));
    QVERIFY(pannello);
    // The link offers the view that is not on display. The angle brackets in the text searched for
    // make sure that it is the whole caption and not part of a longer one.
    QVERIFY2(pannello->text().contains(QStringLiteral(">Visualizza Tutte le Sigle<")), qPrintable(pannello->text()));

    // The panel's link switches to every code, and back.
    emit pannello->linkActivated(QStringLiteral("#CMD:Nuovo"));
    QCOMPARE(righeElenco(), 2);
    QVERIFY(pannello->text().contains(QStringLiteral(">Visualizza solo Nuove Sigle<")));
    // An empty session value means no filter, so every code is listed.
    QCOMPARE(mDittaInLinea::ValoriSessione(QStringLiteral("Nuovo")).toString(), QString());
    // Another command runs between the two switches. If it put the list back on the new codes, the
    // next #CMD:Nuovo would show two rows instead of one.
    m_f->comando(QStringLiteral("#CMD:Ordine1"));
    m_f->comando(QStringLiteral("#CMD:Nuovo"));
    QCOMPARE(righeElenco(), 1);
    QVERIFY(pannello->text().contains(QStringLiteral(">Visualizza Tutte le Sigle<")));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
}

void TestFrmSigleIva::comandiRifiutatiInRicerca_data()
{
    QTest::addColumn<QString>("comando");
    QTest::newRow("cambia") << QStringLiteral("#CMD:CambiaSiglaIva");
    QTest::newRow("importazione") << QStringLiteral("#CMD:ImportazioneSigleIva");
}

void TestFrmSigleIva::comandiRifiutatiInRicerca()
{
    QFETCH(QString, comando);
    m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4%"), 4);
    m_a->prestazione(QStringLiteral("P1"), QStringLiteral("    4"));
    m_f->apri();
    QWidget altra;
    // A second window registered as loaded is enough to put this one in lookup mode, without a
    // real search being started.
    RegistroFinestreCaricate::Carica(&altra);
    m_f->comando(comando);
    QCOMPARE(m_a->messaggi.testi(), QStringList{MessaggioInRicerca});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Sigle Iva"));
    // The replacement window is looked for among all the top-level widgets, hidden ones included:
    // it must not even have been created.
    const QWidgetList finestre = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(finestre.cbegin(), finestre.cend(),
                         [](QWidget *w) { return qobject_cast<frmCambiaSiglaIva *>(w) != nullptr; }));
    // For the import the proof is that no code was added.
    QCOMPARE(m_a->sigle().size(), 1);
    RegistroFinestreCaricate::Scarica(&altra);
}

void TestFrmSigleIva::importazioneRileggeElenco()
{
    m_a->sigla(QStringLiteral("   22"), QStringLiteral("Iva 22%"), 22, true);
    m_f->apri();
    QCOMPARE(righeElenco(), 1);
    // The answer has to be ready before the command, which asks its question while it runs.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->comando(QStringLiteral("#CMD:ImportazioneSigleIva"));
    // Asked, the codes of the four references added, and the list re-read.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("Sono state aggiunte 4 Sigle Iva"));
    // One code was there and four are added: 1 + 4 = 5. The list is still on the new codes only,
    // so this also shows that the added ones are marked as new.
    QCOMPARE(righeElenco(), 5);
}

void TestFrmSigleIva::cambiaSiglaSullaRigaCorrente()
{
    const qint32 quattro = m_a->sigla(QStringLiteral("    4"), QStringLiteral("Iva 4%"), 4);
    m_a->sigla(QStringLiteral("   22"), QStringLiteral("Iva 22%"), 22);
    m_f->apri();
    // The replacement window takes its old code from the current row, so the list is first placed
    // on code 4 and not left on 22.
    QVERIFY(m_f->frame()->PosizionaRecord(quattro));
    QString vecchio;
    QString descrizione;
    bool trovata = false;
    // The replacement window is modal: it is read and closed from the event
    // loop it runs (looked for again until it is there).
    std::function<void(int)> leggiEChiudi = [&](int tentativi) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *cambia = qobject_cast<frmCambiaSiglaIva *>(w);
            if (!cambia || !cambia->isVisible())
                continue;
            // Being visible is not enough: the controls are read only once the frame has finished
            // its setup. The wait runs events itself, for at most ten seconds.
            if (!QTest::qWaitFor([cambia] { return cambia->tqExplorerBar1()->Inizializzato(); }, 10000))
                return;
            trovata = true;
            // The texts are copied into variables of the test, since the controls should not be
            // relied on once the window is closed.
            vecchio = cambia->findChild<QLineEdit *>(QStringLiteral("txtVecchioCodice"))->text();
            descrizione = cambia->findChild<QLabel *>(QStringLiteral("etcLabel4"))->text();
            cambia->close();
            // Leaves at once: the list of widgets was taken before the close and may no longer be
            // valid.
            return;
        }
        if (tentativi > 0)
            QTimer::singleShot(0, this, [&, tentativi] { leggiEChiudi(tentativi - 1); });
    };
    // Must be queued before the command, which does not return while the modal window is open.
    QTimer::singleShot(0, this, [&] { leggiEChiudi(10000); });
    m_f->comando(QStringLiteral("#CMD:CambiaSiglaIva"));
    QVERIFY(trovata);
    // The old code is shown bare, "4", though it is stored as "    4".
    QCOMPARE(vecchio, QStringLiteral("4"));
    QCOMPARE(descrizione, QStringLiteral("Iva 4%"));
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // Closing the replacement window without replacing anything leaves the list on the same row.
    QCOMPARE(m_f->frame()->IDRecord(), quattro);
}

PROVA_MAIN(TestFrmSigleIva)
} // namespace tst_sigleiva

#include "tst_sigleiva.moc"
