// The register of issued e-invoices offscreen: its set-up, the card of a new
// e-invoice as the invoice editor asks for it, the load of a stored one with
// the checks against its file, and the card's own checks.
#include "support/AziendaFE.h"
#include "support/FinestraRegistroFE.h"

#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/GrigliaRighe.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/cDato.h"
#include "framework/tqExplorerBar.h"
#include "sdi/LetturaRegistroFE.h"
#include "sdi/NotificheSdi.h"
#include "sdi/TestiRegistroFE.h"
#include "sdi/frmFatturaElettronica.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace tst_registroscheda {

namespace tg = tqGestioneTabelle;

namespace {

// The expected message box texts are built with these CRLF pairs and compared as they are, while
// the texts read back from the warning box go through righe() first.
const QString CrLf = QStringLiteral("\r\n");
const QString TitoloFinestra = QStringLiteral("Gestione Fatture Elettroniche Emesse");

// An e-invoice file as the writer makes it, reduced to what the load compares.
QByteArray FileFattura(const QString &progressivo = QStringLiteral("0000A"),
                       const QString &idPaese = QStringLiteral("IT"))
{
    // The two-value arg() fills both places in one pass, so a value that itself contained %2 would
    // not be expanded again. <Numero> is fixed at 12 here; caricaNumero() swaps that exact byte
    // sequence for its own, so the spelling of the element must stay the same in both places.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<p:FatturaElettronica versione=\"FPR12\" "
                          "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                          "<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente>"
                          "<IdPaese>%2</IdPaese><IdCodice>01234567897</IdCodice></IdTrasmittente>"
                          "<ProgressivoInvio>%1</ProgressivoInvio><FormatoTrasmissione>FPR12</FormatoTrasmissione>"
                          "<CodiceDestinatario>ABC1234</CodiceDestinatario></DatiTrasmissione>"
                          "</FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
                          "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Numero>12</Numero>"
                          "</DatiGeneraliDocumento></DatiGenerali></FatturaElettronicaBody>"
                          "</p:FatturaElettronica>\n")
        .arg(progressivo, idPaese)
        .toUtf8();
}

void Scrivi(const QString &percorso, const QByteArray &contenuto)
{
    // WriteOnly truncates an existing file but does not create folders, so the callers that write
    // into the e-invoice folder run mkpath first.
    QFile f(percorso);
    // A failed open or a short write ends the whole program through qFatal. A QVERIFY here would
    // merely return from this helper and let the calling test go on with an incomplete set of
    // files.
    if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size())
        qFatal("file %s non scritto", qPrintable(percorso));
}

} // namespace

// A slot named like another with _data added supplies the rows for it, and Qt Test runs the test
// slot once per row. Rows share nothing through the members, since init() rebuilds both of them.
// Because Q_OBJECT stands in a .cpp, the .moc include at the end of the file is needed: without it
// the class has no meta-object code to link.
class TestRegistroScheda : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and also around each of its
    // data rows, so the second row of nuova() starts from a fresh company just as the first does.
    void init();
    void cleanup();

    void impostazione();
    void descrittori_data();
    void descrittori();

    void nuovaRifiutataSenzaFattura();
    void nuova_data();
    void nuova();
    void nuovaGiaGenerata();
    void nuovaDopoScarto();
    void nuovaSenzaEditore();

    void carica_data();
    void carica();
    void caricaCampiNulli();
    void caricaNumero_data();
    void caricaNumero();
    void caricaIntestazione_data();
    void caricaIntestazione();
    void caricaTipoNullo_data();
    void caricaTipoNullo();
    void caricaGriglie();
    void caricaNotifiche();
    void cartellaCliente_data();
    void cartellaCliente();

    void validaNotifica_data();
    void validaNotifica();
    void fileInCartella_data();
    void fileInCartella();
    void validaIntermediario_data();
    void validaIntermediario();

private:
    // The company without any register row: the invoice of completa() alone.
    void prepara(const AziendaFE::Documento &d = {}, const AziendaFE::Controparte &c = {},
                 const AziendaFE::Studio &s = {});
    // Looks a control up by its object name through the window helper, so renaming a control on
    // the form has to be followed by the strings in these tests.
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(nome); }
    // Maps a number to an object name, for example 16 to "etcLabel16". The temporary strings
    // behind qPrintable live until the full expression ends, so the pointer is valid for the whole
    // lookup but must not be kept.
    QLabel *etichetta(int n) const { return m_f->controllo<QLabel>(qPrintable(QStringLiteral("etcLabel%1").arg(n))); }
    // The warning box's text, its line breaks as the box keeps them.
    QString errore() const { return controllo<QPlainTextEdit>("txtErrore")->toPlainText(); }
    // Takes the text by value because replace() works in place. QPlainTextEdit gives its lines
    // back separated by a bare line feed, so an expected text written with CRLF would differ from
    // errore() without this step.
    static QString righe(QString testo) { return testo.replace(CrLf, QStringLiteral("\n")); }

    // The window is built from *m_a, so the company must outlive it. The order of declaration
    // keeps to this as well: members are destroyed in reverse order, m_f before m_a.
    std::unique_ptr<AziendaFE> m_a;
    std::unique_ptr<FinestraRegistroFE> m_f;
};

void TestRegistroScheda::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_f = std::make_unique<FinestraRegistroFE>(*m_a);
}

void TestRegistroScheda::cleanup()
{
    // The window goes first, while the company it was built from still exists.
    m_f.reset();
    m_a.reset();
}

// Stores company data, contact and invoice but no register row, so that a test can add its own
// with registro(). completa() differs in that it also leaves a stored e-invoice behind, whose id
// it returns and which nuovaGiaGenerata() relies on. The invoice stored here is the one later
// found under idFattura.
void TestRegistroScheda::prepara(const AziendaFE::Documento &d, const AziendaFE::Controparte &c,
                                 const AziendaFE::Studio &s)
{
    m_a->datiFE(AziendaFE::DatiFE{});
    m_a->datiStudio(s);
    m_a->sigla(AziendaFE::Sigla{});
    m_a->controparte(c);
    m_a->documento(d);
}

// ---- Set-up ------------------------------------------------------------------------------

void TestRegistroScheda::impostazione()
{
    // Folders, notifications and stylesheet are put in place before apri(), because opening the
    // window is what runs the set-up under test.
    m_a->completa();
    // The folders are made when missing.
    QVERIFY(QDir(m_a->cartellaFE()).removeRecursively());
    // removeRecursively() reports success also for a folder that is not there, so after these two
    // checks both folders are known to be missing, and finding them later proves that the set-up
    // made them.
    QVERIFY(QDir(m_a->cartellaAllegati()).removeRecursively());
    // Twice the same notification: the set-up keeps the oldest.
    const qint32 primo = m_a->notifica(AziendaFE::Notifica{.contenuto = std::nullopt});
    m_a->notifica(AziendaFE::Notifica{.contenuto = std::nullopt});
    // A stylesheet of the program stays where the viewer reads it.
    Scrivi(m_a->cartelle.programma() + QStringLiteral("FoglioProva.xsl"), "<xsl:stylesheet/>");

    m_f->apri();
    tqExplorerBar *f = m_f->frame();
    QVERIFY(f->DisabilitaAutoIns);
    QVERIFY(QFileInfo(m_a->cartellaFE()).isDir());
    QVERIFY(QFileInfo(m_a->cartellaAllegati()).isDir());
    QCOMPARE(m_a->db()->Valore(QStringLiteral("SELECT COUNT(*) FROM Notifiche")).toInt(), 1);
    // This query has no ORDER BY and needs none, as the count above has just shown that a single
    // row is left. Its id must be that of the first notification stored, not of the second.
    QCOMPARE(m_a->db()->Valore(QStringLiteral("SELECT ID FROM Notifiche")).toInt(), primo);
    const QString temp = tqVersioni::CartellaTemp();
    // An empty path would make QDir point to the current directory, and the check below would then
    // pass without having looked at the temporary folder.
    QVERIFY(!temp.isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(temp).filePath(QStringLiteral("FoglioProva.xsl"))));

    // The list position is not the TD number less one: TD17 stands at 9, and the other tests
    // expect TD04 at 3, TD06 at 5 and TD19 at 11. Inserting or reordering an entry therefore
    // shifts the indices expected in nuova_data() and caricaTipoNullo_data().
    auto *tipo = controllo<QComboBox>("cmbTipoDocumento");
    QCOMPARE(tipo->count(), 20);
    QCOMPARE(tipo->itemText(0), QStringLiteral("TD01 - Fattura"));
    QCOMPARE(tipo->itemText(9), QStringLiteral("TD17 - Integrazione / Autofattura per acquisto servizi dall’estero"));
    QCOMPARE(tipo->itemText(19), QStringLiteral("TD28 - Acquisti da San Marino con IVA (fattura cartacea)"));

    // The grids: their columns by key, the hidden ones without a heading.
    auto *allegati = controllo<GrigliaRighe>("grdInput2");
    QCOMPARE(allegati->Colonne(), 6);
    const QStringList chiaviAllegati{"NomeFile",   "DescrizioneFile", "Note",
                                     "IDAllegato", "EstensioneFile",  "NomeFileImportato"};
    // Grid columns count from 1, the key list from 0, hence c - 1. The model's header sections
    // used further down also count from 0, so section 1 is grid column 2. The first three columns
    // are visible; the other three hold values that the card needs but does not show.
    for (int c = 1; c <= 6; ++c) {
        QCOMPARE(allegati->ChiaveColonna(c), chiaviAllegati.at(c - 1));
        QCOMPARE(allegati->ColonnaVisibile(c), c <= 3);
    }
    QCOMPARE(allegati->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome del file"));
    QCOMPARE(allegati->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrizione del file"));
    auto *notifiche = controllo<GrigliaRighe>("grdInput1");
    QCOMPARE(notifiche->Colonne(), 4);
    const QStringList chiaviNotifiche{"Progressivo", "DescrizioneNotifica", "IDNotifica", "NomeFile"};
    for (int c = 1; c <= 4; ++c) {
        QCOMPARE(notifiche->ChiaveColonna(c), chiaviNotifiche.at(c - 1));
        // Here two of the four columns are visible. The notification's id and its file name travel
        // in the hidden ones, where caricaNotifiche() reads them by key.
        QCOMPARE(notifiche->ColonnaVisibile(c), c <= 2);
    }
    QCOMPARE(notifiche->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descrizione Notifica"));
    // Joining the texts makes a failed comparison print the unexpected messages themselves instead
    // of a bare count.
    QCOMPARE(m_a->messaggi.testi().join(QStringLiteral(" / ")), QString());
}

// The row number is the position of the field in the frame's aDati. Positions matter beyond this
// test: validaNotifica() addresses the notification file as field 7. The values of a row must
// follow the order and the types of the columns added above them.
void TestRegistroScheda::descrittori_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("etichetta");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<bool>("obbligatorio");
    QTest::newRow("0") << 0 << "txtFattura"
                       << "Fattura" << 15 << true;
    QTest::newRow("1") << 1 << "cmbTipoDocumento"
                       << "Tipo Documento" << 0 << false;
    QTest::newRow("2") << 2 << "chkAutoTD01"
                       << "" << 0 << false;
    QTest::newRow("3") << 3 << "txtNomeFile"
                       << "Nome del file" << 55 << false;
    QTest::newRow("4") << 4 << "txtDescrizioneFile"
                       << "Descrizione del file" << 100 << false;
    QTest::newRow("5") << 5 << "txtNote"
                       << "Note" << 0 << false;
    QTest::newRow("6") << 6 << "chkApri"
                       << "Apri file alla conferma" << 0 << false;
    QTest::newRow("7") << 7 << "txtNotificaFile"
                       << "" << 0 << false;
}

void TestRegistroScheda::descrittori()
{
    QFETCH(int, indice);
    QFETCH(QString, controllo);
    QFETCH(QString, etichetta);
    QFETCH(int, lunghezza);
    QFETCH(bool, obbligatorio);
    m_a->completa();
    m_f->apri();
    cDato &d = m_f->frame()->aDati(indice);
    // Checked before the object name is read, since a descriptor without a control would give a
    // null pointer to the next line.
    QVERIFY(d.ControlloAssociato());
    QCOMPARE(d.ControlloAssociato()->objectName(), controllo);
    QCOMPARE(d.Etichetta(), etichetta);
    // The input type is the same for all eight descriptors, the combo box and the check boxes
    // included. The cast gives both sides of the comparison one type, which QCOMPARE requires.
    QCOMPARE(d.TipoInput(), qint32(cDato::InputTesto));
    QCOMPARE(d.LunghezzaMassima(), lunghezza);
    QCOMPARE(d.Obbligatorio(), obbligatorio);
}

// ---- A new e-invoice -----------------------------------------------------------------------

void TestRegistroScheda::nuovaRifiutataSenzaFattura()
{
    m_a->completa();
    // An invoice id of 0 means that no invoice was chosen. The request must end with exactly one
    // message, without switching to the card and without leaving the window in the state of a new
    // e-invoice, which the last two checks cover.
    m_f->apriNuova(0);
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    const tqSistema::RichiestaMessaggio &m = m_a->messaggi.ultima();
    QCOMPARE(m.testo, QStringLiteral("La generazione della Fattura Elettronica si esegue dal menù") + CrLf +
                          QStringLiteral("Gestione -> Fattura Immediata") + CrLf +
                          QStringLiteral("selezionando la fattura e cliccando, a sinistra, su 'Fattura Elettronica'."));
    QCOMPARE(m.stile, 16);
    QCOMPARE(m.titolo, TitoloFinestra);
    QVERIFY(m_f->frame()->Visualizza() != tqFrame::Vista::SchedaInput);
    QVERIFY(!m_f->finestra()->NuovaFattura());
}

// The first six columns are what nuova() stores, the remaining ones what the card must show.
// ABC1234 appears in no assignment of nuova(): it is the recipient code the support contact has by
// default. The IPA code and the PEC address are stored for every row, so a row that expects
// neither proves that the mode leaves them out.
void TestRegistroScheda::nuova_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("ritenuta");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<int>("modalita");
    QTest::addColumn<QString>("estero");
    QTest::addColumn<QString>("coda3");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("tipoAbilitato");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("pec");
    QTest::addColumn<bool>("pa");
    QTest::addColumn<QString>("titolo");

    const QString privati = QStringLiteral("Fattura Elettronica Privati");
    QTest::newRow("fattura") << 1 << 0 << 0 << 3 << ""
                             << "" << 0 << true << "12"
                             << "ABC1234"
                             << "" << false << privati;
    // A withholding amount alone moves the type from index 0, TD01, to index 5, TD06, and leaves
    // number, recipient and title as in the plain invoice.
    QTest::newRow("ritenuta: TD06") << 1 << 20 << 0 << 3 << ""
                                    << "" << 5 << true << "12"
                                    << "ABC1234"
                                    << "" << false << privati;
    // A negative sign selects index 3, TD04. The suffix from Coda3 is joined to the number with a
    // blank: 12 and NC give "12 NC".
    QTest::newRow("nota di credito: TD04, Coda3") << -1 << 0 << 0 << 3 << ""
                                                  << "NC" << 3 << true << "12 NC"
                                                  << "ABC1234"
                                                  << "" << false << privati;
    // With both a negative sign and a withholding the sign decides: the type is 3, TD04, and not
    // 5, TD06.
    QTest::newRow("nota di credito con ritenuta: TD04") << -1 << 20 << 0 << 3 << ""
                                                        << "NC" << 3 << true << "12 NC"
                                                        << "ABC1234"
                                                        << "" << false << privati;
    // Section 14 outranks the mode. Mode 2 would give the contact's IPA code, yet the recipient
    // becomes 0000000, the type is fixed at index 11 with the list disabled, and the number gets
    // the suffix "/TD19". Label 8 still follows mode 2 and is shown, though the title is the one
    // for integrations.
    QTest::newRow("sezionale 14: TD19") << 1 << 0 << 14 << 2 << ""
                                        << "" << 11 << false << "12/TD19"
                                        << "0000000"
                                        << "" << true << "Fattura Elettronica di Integrazione";
    QTest::newRow("pubblica amministrazione") << 1 << 0 << 0 << 2 << ""
                                              << "" << 0 << true << "12"
                                              << "UFABCD"
                                              << "" << true << "Fattura Elettronica PA";
    // Mode 0 falls back to 0000000 and shows no PEC address, although the contact has one stored.
    QTest::newRow("modalita 0") << 1 << 0 << 0 << 0 << ""
                                << "" << 0 << true << "12"
                                << "0000000"
                                << "" << false << privati;
    // Same recipient code as mode 0, but here the stored PEC address is shown next to it.
    QTest::newRow("modalita 4: PEC") << 1 << 0 << 0 << 4 << ""
                                     << "" << 0 << true << "12"
                                     << "0000000"
                                     << "fatture@pec.alfa.it" << false << privati;
    // A foreign country on the contact replaces the recipient code by XXXXXXX, even though mode 3
    // would otherwise give ABC1234.
    QTest::newRow("estero") << 1 << 0 << 0 << 3 << "FR"
                            << "" << 0 << true << "12"
                            << "XXXXXXX"
                            << "" << false << privati;
    // Mode 1 leaves the recipient empty and the title without any addition, while number and
    // document type are worked out as usual.
    QTest::newRow("modalita 1: invariato") << 1 << 0 << 0 << 1 << ""
                                           << "" << 0 << true << "12"
                                           << ""
                                           << "" << false << "Fattura Elettronica";
}

void TestRegistroScheda::nuova()
{
    QFETCH(int, segno);
    QFETCH(int, ritenuta);
    QFETCH(int, sezionale);
    QFETCH(int, modalita);
    QFETCH(QString, estero);
    QFETCH(QString, coda3);
    QFETCH(int, tipo);
    QFETCH(bool, tipoAbilitato);
    QFETCH(QString, numero);
    QFETCH(QString, codice);
    QFETCH(QString, pec);
    QFETCH(bool, pa);
    QFETCH(QString, titolo);

    AziendaFE::Documento d;
    d.SegnoMovimento = segno;
    d.Sezionale = sezionale;
    // With 0 the field keeps the default of the support structure, so no explicit zero is stored
    // for the rows without withholding.
    if (ritenuta)
        d.RitenutaAcconto = Currency::daUnita(ritenuta);
    AziendaFE::Controparte c;
    c.FEModalita = modalita;
    c.IPA = QStringLiteral("UFABCD");
    c.FEPec = QStringLiteral("fatture@pec.alfa.it");
    c.StatoEstero = estero;
    // The ampersand is there for the check of label 1 below: a name doubled to "&&" or turned into
    // an entity on its way to the label would fail the comparison.
    c.RagioneSociale = QStringLiteral("Alfa & Beta Srl");
    AziendaFE::Studio s;
    s.Coda3 = coda3;
    prepara(d, c, s);

    frmFatturaElettronica *w = m_f->apriNuova(m_a->idFattura);
    QCOMPARE(m_f->frame()->Visualizza(), tqFrame::Vista::SchedaInput);
    QVERIFY(w->NuovaFattura());
    QVERIFY(w->Modificabile());
    QCOMPARE(w->IDFatturaEmessa(), m_a->idFattura);
    auto *cmb = controllo<QComboBox>("cmbTipoDocumento");
    QCOMPARE(cmb->currentIndex(), tipo);
    QCOMPARE(cmb->isEnabled(), tipoAbilitato);
    QCOMPARE(controllo<QLineEdit>("txtFattura")->text(), numero);
    // The number comes from the invoice, so its field is locked even though the card as a whole is
    // modifiable. nuovaSenzaEditore() shows the opposite case, an empty field that stays open.
    QVERIFY(!controllo<QLineEdit>("txtFattura")->isEnabled());
    QCOMPARE(controllo<QLabel>("etcNumeroFattura")->text(), numero);
    QCOMPARE(controllo<QLabel>("etcDataFattura")->text(), QStringLiteral("15/03/2024"));
    // The amount is 183,00 in every row, so neither a withholding of 20 nor a negative sign may
    // change what the card shows.
    QCOMPARE(controllo<QLabel>("etcImporto")->text(), QStringLiteral("183,00"));
    QCOMPARE(etichetta(1)->text(), QStringLiteral("Alfa & Beta Srl"));
    QCOMPARE(etichetta(16)->text(), codice);
    QCOMPARE(etichetta(49)->text(), pec);
    // isHidden() tells whether the label itself was hidden. isVisible() would depend on the
    // parents being shown too, and so on the state of the offscreen window.
    QCOMPARE(!etichetta(8)->isHidden(), pa);
    QCOMPARE(controllo<QWidget>("corInput0")->windowTitle(), titolo);
    QCOMPARE(w->CodRubrica(), QStringLiteral("42"));
    QVERIFY(controllo<QPlainTextEdit>("txtErrore")->isHidden());
    QVERIFY(etichetta(50)->isHidden());
    QVERIFY(etichetta(42)->isHidden());
    QVERIFY(m_f->frame()->ButtonOK()->isEnabled());
    // The progressive is drawn while the card opens and cannot be known beforehand. The test
    // therefore fixes its length of 5 and then requires the same value inside the file name, after
    // the country code and the sender's tax code.
    QCOMPARE(w->ProgressivoInvio().size(), 5);
    QCOMPARE(controllo<QLabel>("etcNomeFile")->text(),
             QStringLiteral("IT01234567897_") + w->ProgressivoInvio() + QStringLiteral(".xml"));
    QCOMPARE(controllo<QLabel>("etcCartellaFile")->text(), m_a->cartellaFE());
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestRegistroScheda::nuovaGiaGenerata()
{
    m_a->completa();
    // completa() has already stored a register row for this invoice, and that row supplies the
    // date and the progressive 0000A in the text. The repeat is announced in the warning box of
    // the card, not refused with a message as an id of 0 is.
    m_f->apriNuova(m_a->idFattura);
    QVERIFY(!controllo<QPlainTextEdit>("txtErrore")->isHidden());
    QCOMPARE(errore(),
             righe(QStringLiteral(" Avvertenza!\r\nLa Fattura è già stata generata in data 15/03/24 con il "
                                  "Progressivo Invio 0000A.\r\nSe si conferma, verrà rigenerato un altro file "
                                  "XML con un nuovo Progressivo Invio.")));
}

void TestRegistroScheda::nuovaDopoScarto()
{
    m_a->completa();
    AziendaFE::Registro scartato;
    // A register row whose invoice id is negated stands for a sending that was rejected. With
    // idFattura 7, for instance, the row would carry -7.
    scartato.IDFatturaEmessa = -m_a->idFattura;
    scartato.NomeFile = QStringLiteral("IT01234567897_00009.xml");
    scartato.ProgressivoInvio = QStringLiteral("00009");
    m_a->registro(scartato);
    m_f->apriNuova(m_a->idFattura);
    QVERIFY(!controllo<QPlainTextEdit>("txtErrore")->isHidden());
    // The register now holds both the row of completa() with the positive id and the rejected one.
    // Only the text about the rejection is expected, so it takes the place of the "already
    // generated" one and is not added to it.
    QCOMPARE(errore(), righe(QStringLiteral("Attenzione!\r\nL'invio precedente è stato scartato.\r\nCONTINUARE SOLO SE "
                                            "sono stati eliminati gli errori che hanno determinato lo scarto!")));
}

void TestRegistroScheda::nuovaSenzaEditore()
{
    prepara();
    // Other windows loaded, but not the invoice editor: the card has no invoice to take.
    QWidget altra;
    altra.setObjectName(QStringLiteral("frmRubrica"));
    RegistroFinestreCaricate::Carica(&altra);
    // The last argument leaves the invoice editor out. The invoice id is passed all the same, yet
    // the card must end up with id 0, no date and no customer, which shows that it takes them from
    // the editor and not from the id.
    frmFatturaElettronica *w = m_f->apriNuova(m_a->idFattura, 0, false);
    // Guards the premise of the test: with several windows registered, the search for the editor
    // has to pass over others and come back empty, rather than meet an empty list.
    QVERIFY(RegistroFinestreCaricate::Conteggio() > 2);
    QVERIFY(w->NuovaFattura());
    // Progressive and file name do not depend on the invoice, so they are ready even when nothing
    // could be taken from the editor.
    QCOMPARE(w->ProgressivoInvio().size(), 5);
    QCOMPARE(controllo<QLabel>("etcNomeFile")->text(),
             QStringLiteral("IT01234567897_") + w->ProgressivoInvio() + QStringLiteral(".xml"));
    QVERIFY(controllo<QLineEdit>("txtFattura")->text().isEmpty());
    QVERIFY(controllo<QLineEdit>("txtFattura")->isEnabled());
    QVERIFY(controllo<QLabel>("etcDataFattura")->text().isEmpty());
    QVERIFY(!etichetta(1)->text().contains(QStringLiteral("Alfa")));
    QVERIFY(controllo<QPlainTextEdit>("txtErrore")->isHidden());
    QCOMPARE(w->IDFatturaEmessa(), 0);
    // The registry was given the address of a local widget, so the entry is taken out while the
    // widget still exists.
    RegistroFinestreCaricate::Scarica(&altra);
}

// ---- Load ------------------------------------------------------------------------------------

void TestRegistroScheda::carica_data()
{
    QTest::addColumn<int>("fattura"); // 0 the invoice, 1 a missing one, -1 the invoice negated
    QTest::addColumn<QString>("nomeFile");
    QTest::addColumn<QString>("progressivoFile"); // "": no file
    QTest::addColumn<bool>("nuovaPA");
    QTest::addColumn<bool>("firmato");
    QTest::addColumn<bool>("zippato");
    QTest::addColumn<QString>("atteso"); // "%1": the e-invoice folder
    QTest::addColumn<bool>("pacchetto");

    const QString nome = QStringLiteral("IT01234567897_0000A.xml");
    QTest::newRow("coerente") << 0 << nome << "0000A" << false << false << false << "" << false;
    // The register row says 0000A and the file 0000B. The load compares the two, names the file's
    // value first and the expected one second, and still completes.
    QTest::newRow("altro progressivo")
        << 0 << nome << "0000B" << false << false << false
        << "Attenzione! Il file XML NON risulta essere il file generato con questo invio!\r\n"
           "- Progressivo Invio: 0000B ( valore atteso: 0000A ); \r\n"
        << false;
    // An empty progressive makes carica() write no file. The %1 in the expected text is filled in
    // there, because the folder is known only once the company has been set up.
    QTest::newRow("file mancante") << 0 << nome << "" << false << false << false
                                   << "Attenzione! \r\nIl file 'IT01234567897_0000A.xml' non esiste nella cartella "
                                      "\r\n%1"
                                   << false;
    // The file agrees with the register here. The anomaly is that the register row points to an
    // invoice that does not exist, so the number and date in the text can come only from the
    // register row.
    QTest::newRow("fattura originaria mancante")
        << 1 << nome << "0000A" << false << false << false
        << "Attenzione! \r\nE' stata riscontrata la seguente anomalia:\r\nLa fattura originaria nr. 12 del "
           "15/03/2024 non esiste!\r\nL'anomalia, comunque, non comporta perdita di dati sulla Fattura "
           "Elettronica.\r\n"
        << false;
    // A negated id must still lead to its invoice: no anomaly is told, unlike in the row above.
    QTest::newRow("invio scartato della fattura") << -1 << nome << "0000A" << false << false << false << "" << false;
    // These NuovaPA rows walk through three states. Without the .p7m file the card asks for the
    // signature, with it the card reports the file as ready and shows label 32, and once the row
    // is marked as zipped both the text and the label are gone.
    QTest::newRow("NuovaPA senza firma")
        << 0 << nome << "0000A" << true << false << false
        << "Attenzione! \r\nIl file 'IT01234567897_0000A.xml' deve essere firmato e inserito nella cartella \r\n%1"
        << false;
    QTest::newRow("NuovaPA firmata") << 0 << nome << "0000A" << true << true << false
                                     << "File firmato pronto per essere inviato!" << true;
    QTest::newRow("NuovaPA firmata e zippata") << 0 << nome << "0000A" << true << true << true << "" << false;
    // Only a plain name inside the folder is read: a name reaching elsewhere is a missing file.
    QTest::newRow("nome fuori cartella")
        << 0 << "../IT01234567897_0000A.xml"
        << "0000A" << false << false << false
        << "Attenzione! \r\nIl file '../IT01234567897_0000A.xml' non esiste nella cartella \r\n%1" << false;
}

void TestRegistroScheda::carica()
{
    QFETCH(int, fattura);
    QFETCH(QString, nomeFile);
    QFETCH(QString, progressivoFile);
    QFETCH(bool, nuovaPA);
    QFETCH(bool, firmato);
    QFETCH(bool, zippato);
    QFETCH(QString, atteso);
    QFETCH(bool, pacchetto);

    prepara();
    AziendaFE::Registro r;
    // prepara() stores a single invoice, so idFattura + 100 belongs to none. The negated id gives
    // the rejected sending.
    r.IDFatturaEmessa = fattura == 0 ? m_a->idFattura : fattura < 0 ? -m_a->idFattura : m_a->idFattura + 100;
    r.NomeFile = nomeFile;
    // altri carries register columns by name, for those that these tests do not set through a
    // field of the structure.
    r.altri = {{QStringLiteral("NuovaPA"), nuovaPA}, {QStringLiteral("Zippato"), zippato}};
    const qint32 id = m_a->registro(r);
    QDir().mkpath(m_a->cartellaFE());
    // cleanPath() resolves the "../", so for that row the file really is written, one level above
    // the e-invoice folder. The "does not exist" text then proves that the load turned the name
    // down, not that there was nothing to read.
    if (!progressivoFile.isEmpty())
        Scrivi(QDir::cleanPath(m_a->cartellaFE() + nomeFile), FileFattura(progressivoFile));
    // The extension is added after .xml, giving IT01234567897_0000A.xml.p7m. Its content is a
    // plain word and no signature, so what the load goes by in these rows is the presence of the
    // file.
    if (firmato)
        Scrivi(m_a->cartellaFE() + nomeFile + QStringLiteral(".p7m"), "firmato");

    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    QVERIFY(!w->NuovaFattura());
    QVERIFY(!w->Modificabile());
    // arg() is called only for texts that contain %1, because QString prints a warning when there
    // is no placeholder to replace.
    QCOMPARE(errore(), righe(atteso.contains(QLatin1String("%1")) ? atteso.arg(m_a->cartellaFE()) : atteso));
    QCOMPARE(controllo<QPlainTextEdit>("txtErrore")->isHidden(), atteso.isEmpty());
    QCOMPARE(!etichetta(32)->isHidden(), pacchetto);
    // No text is expected when no file was written and also when the name contains a slash,
    // although in that second case the file exists on disk.
    QCOMPARE(w->TestoXml().isEmpty(), progressivoFile.isEmpty() || nomeFile.contains(QLatin1Char('/')));
    // A loaded card is read only as an e-invoice.
    QVERIFY(!m_f->frame()->ButtonOK()->isEnabled());
    QVERIFY(!controllo<QLineEdit>("txtFattura")->isEnabled());
    QVERIFY(!controllo<QComboBox>("cmbTipoDocumento")->isEnabled());
    QVERIFY(!etichetta(50)->isHidden());
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestRegistroScheda::caricaCampiNulli()
{
    const qint32 id = m_a->completa();
    // An invalid QVariant is stored as Null. NomeFile is left out of the list on purpose of the
    // test: with it intact the file is still found, and the comparison between file and register
    // runs against the empty values.
    for (const char *campo : {"TxIdPaese", "TxCodice", "CodRubrica", "NumeroDocumento", "IDFatturaEmessa",
                              "TipoDocumento", "ProgressivoInvio", "DataDocumento", "Importo", "CodaDocumento",
                              "IpaDestinatario", "DaInviare", "NuovaPA", "Zippato"})
        m_a->aggiorna(QStringLiteral("FattureElettroniche"), QString::fromLatin1(campo), QVariant(),
                      QStringLiteral("ID = ?"), {id});
    QDir().mkpath(m_a->cartellaFE());
    Scrivi(m_a->cartellaFE() + QStringLiteral("IT01234567897_0000A.xml"), FileFattura());
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    QCOMPARE(m_a->messaggi.conteggio(), 0);
    QCOMPARE(w->IDFatturaEmessa(), 0);
    // A Null number is read as 0 and a Null suffix as nothing, so the field shows "0" and not an
    // empty text. The same 0 then appears as the expected value in the anomaly.
    QCOMPARE(controllo<QLineEdit>("txtFattura")->text(), QStringLiteral("0"));
    QVERIFY(controllo<QLabel>("etcDataFattura")->text().isEmpty());
    // The empty values differ from the file's: each is told as an anomaly, nothing stops the load.
    QVERIFY(errore().contains(QStringLiteral("- Numero Fattura: 12 ( valore atteso: 0 ); \n")));
    // The two blanks after the colon are right: the expected progressive is empty and stands
    // between the blank before it and the one after it. The line ends are bare line feeds because
    // errore() reads them back from the box.
    QVERIFY(errore().contains(QStringLiteral("- Progressivo Invio: 0000A ( valore atteso:  ); \n")));
}

// The number of a stored e-invoice reads without a trailing blank, also for
// a row whose empty suffix was stored as " "; a file whose <Numero> ended in
// that blank still agrees with it.
void TestRegistroScheda::caricaNumero_data()
{
    QTest::addColumn<QVariant>("coda");      // CodaDocumento as stored
    QTest::addColumn<QString>("numeroFile"); // <Numero> of the file
    QTest::addColumn<QString>("numero");     // what the card shows
    QTest::addColumn<QString>("atteso");     // the anomaly told

    QTest::newRow("coda salvata come spazio, file con lo spazio") << QVariant(QStringLiteral(" ")) << "12 "
                                                                  << "12"
                                                                  << "";
    QTest::newRow("coda salvata come spazio, file senza") << QVariant(QStringLiteral(" ")) << "12"
                                                          << "12"
                                                          << "";
    QTest::newRow("coda vuota") << QVariant(QString()) << "12"
                                << "12"
                                << "";
    // Only trailing blanks are dropped. The leading blank of " /A" belongs to the suffix, so 12
    // and " /A" give "12 /A".
    QTest::newRow("coda") << QVariant(QStringLiteral(" /A")) << "12 /A"
                          << "12 /A"
                          << "";
    // The blank tolerance does not reach further than that: a suffix with visible characters
    // missing from the file is reported, with 12 from the file against the expected "12 /A".
    QTest::newRow("coda diversa dal file")
        << QVariant(QStringLiteral(" /A")) << "12"
        << "12 /A"
        << "Attenzione! Il file XML NON risulta essere il file generato con questo invio!\r\n"
           "- Numero Fattura: 12 ( valore atteso: 12 /A ); \r\n";
}

void TestRegistroScheda::caricaNumero()
{
    QFETCH(QVariant, coda);
    QFETCH(QString, numeroFile);
    QFETCH(QString, numero);
    QFETCH(QString, atteso);

    prepara();
    const qint32 id = m_a->registro({});
    // The suffix is written straight into the column after the row has been created, so the stored
    // value is exactly the one of the data row, including the lone blank.
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("CodaDocumento"), coda,
                  QStringLiteral("ID = ?"), {id});
    QDir().mkpath(m_a->cartellaFE());
    // Replaces the number in the bytes of the sample file. If the searched text no longer matched
    // what FileFattura() writes, replace() would change nothing and the file would keep 12.
    Scrivi(m_a->cartellaFE() + QStringLiteral("IT01234567897_0000A.xml"),
           FileFattura().replace("<Numero>12</Numero>", "<Numero>" + numeroFile.toUtf8() + "</Numero>"));

    m_f->apri();
    m_f->apriScheda(id);
    QCOMPARE(controllo<QLineEdit>("txtFattura")->text(), numero);
    QCOMPARE(controllo<QLabel>("etcNumeroFattura")->text(), numero);
    QCOMPARE(errore(), righe(atteso));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestRegistroScheda::caricaIntestazione_data()
{
    QTest::addColumn<QString>("ipa");
    QTest::addColumn<int>("modalita");
    QTest::addColumn<int>("sezionale");
    QTest::addColumn<qint64>("cliente");
    QTest::addColumn<QString>("trasmittente");
    QTest::addColumn<bool>("pa");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("nominativo");
    QTest::addColumn<QString>("riga7");
    const QString alfa = QStringLiteral("Alfa Servizi Srl");
    QTest::newRow("privati") << "ABC1234" << 3 << 0 << qint64(42) << "01234567897" << false
                             << "Fattura Elettronica Privati" << alfa << "";
    // The register row has no mode of its own in this test; the recipient of six characters,
    // UFABCD, goes together with mode 2 on the contact, and the card shows label 8 and the PA
    // title.
    QTest::newRow("pubblica amministrazione: codice di 6")
        << "UFABCD" << 2 << 0 << qint64(42) << "01234567897" << true << "Fattura Elettronica PA" << alfa << "";
    // The section comes from the linked invoice and again decides the title. With mode 3 label 8
    // stays hidden, whereas the section 14 row of nuova_data(), with mode 2, shows it.
    QTest::newRow("integrazione") << "0000000" << 3 << 14 << qint64(42) << "01234567897" << false
                                  << "Fattura Elettronica di Integrazione" << alfa << "";
    // No contact has code 99. The name stays empty and the title falls back to the plain one,
    // while recipient, date, amount and number are still shown, because the register row holds
    // them.
    QTest::newRow("cliente mancante") << "ABC1234" << 3 << 0 << qint64(99) << "01234567897" << false
                                      << "Fattura Elettronica"
                                      << ""
                                      << "";
    // Label 7 is filled when the sender's code in the register differs from the company's own tax
    // code, which caricaIntestazione() sets to 01234567897. The text puts the country in front: IT
    // and 09876543210.
    QTest::newRow("altro trasmittente") << "ABC1234" << 3 << 0 << qint64(42) << "09876543210" << false
                                        << "Fattura Elettronica Privati" << alfa
                                        << "Identificativo del Trasmittente: IT09876543210";
}

void TestRegistroScheda::caricaIntestazione()
{
    QFETCH(QString, ipa);
    QFETCH(int, modalita);
    QFETCH(int, sezionale);
    QFETCH(qint64, cliente);
    QFETCH(QString, trasmittente);
    QFETCH(bool, pa);
    QFETCH(QString, titolo);
    QFETCH(QString, nominativo);
    QFETCH(QString, riga7);
    AziendaFE::Documento d;
    d.Sezionale = sezionale;
    AziendaFE::Controparte c;
    c.FEModalita = modalita;
    prepara(d, c);
    // Starts from the data in force and changes the tax code alone, so the other company fields go
    // back as they were. This has to happen before the card is loaded, since label 7 depends on
    // the comparison with that code.
    mDittaInLinea::DatiAziendaInLinea dati = mDittaInLinea::DatiAzienda();
    dati.CodiceFiscaleAzienda = QStringLiteral("01234567897");
    mDittaInLinea::AggiornaDatiAzienda(dati, QStringLiteral("Studio Dolvenstra Srl"));
    AziendaFE::Registro r;
    r.IpaDestinatario = ipa;
    r.CodRubrica = cliente;
    r.TxCodice = trasmittente;
    const qint32 id = m_a->registro(r);
    m_f->apri();
    m_f->apriScheda(id);
    QCOMPARE(etichetta(16)->text(), ipa);
    QCOMPARE(!etichetta(8)->isHidden(), pa);
    QCOMPARE(controllo<QWidget>("corInput0")->windowTitle(), titolo);
    QCOMPARE(etichetta(1)->text(), nominativo);
    QCOMPARE(etichetta(7)->text(), riga7);
    QCOMPARE(controllo<QLabel>("etcDataFattura")->text(), QStringLiteral("15/03/2024"));
    QCOMPARE(controllo<QLabel>("etcImporto")->text(), QStringLiteral("183,00"));
    QCOMPARE(controllo<QLabel>("etcNumeroFattura")->text(), QStringLiteral("12"));
}

void TestRegistroScheda::caricaTipoNullo_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<int>("ritenuta");
    QTest::addColumn<int>("tipo");
    QTest::newRow("fattura") << 1 << 0 << 0;
    QTest::newRow("parcella") << 1 << 20 << 5;
    // The sign is looked at before the withholding, as for a new e-invoice: -1 with 20 gives index
    // 3, not 5.
    QTest::newRow("nota di credito") << -1 << 20 << 3;
}

void TestRegistroScheda::caricaTipoNullo()
{
    QFETCH(int, segno);
    QFETCH(int, ritenuta);
    QFETCH(int, tipo);
    AziendaFE::Documento d;
    d.SegnoMovimento = segno;
    if (ritenuta)
        d.RitenutaAcconto = Currency::daUnita(ritenuta);
    prepara(d);
    AziendaFE::Registro r;
    // 13 is none of the indices expected by the rows, 0, 5 and 3. Should the update to Null not
    // reach the row, the test would fail instead of passing by chance.
    r.TipoDocumento = 13; // replaced by Null below: rows made before the type was stored
    const qint32 id = m_a->registro(r);
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("TipoDocumento"), QVariant(),
                  QStringLiteral("ID = ?"), {id});
    m_f->apri();
    m_f->apriScheda(id);
    QCOMPARE(controllo<QComboBox>("cmbTipoDocumento")->currentIndex(), tipo);
}

void TestRegistroScheda::caricaGriglie()
{
    const qint32 id = m_a->completa();
    // Zeta is stored before Alfa, yet Alfa is expected in the first row: the order is by file name
    // and not by id.
    const qint32 zeta = m_a->allegato(AziendaFE::Allegato{.NomeFile = QStringLiteral("Zeta"),
                                                          .Descrizione = QStringLiteral("Ultimo"),
                                                          .altri = {{QStringLiteral("Note"), QStringLiteral("n. 2")}}});
    const qint32 alfa = m_a->allegato(
        AziendaFE::Allegato{.NomeFile = QStringLiteral("Alfa"), .EstensioneFile = QStringLiteral(".zip")});
    // Another e-invoice's attachment is not shown.
    AziendaFE::Registro altro;
    // Beta would sort between Alfa and Zeta, so an attachment taken from the wrong e-invoice would
    // change both the row count and the second row.
    altro.NomeFile = QStringLiteral("IT01234567897_0000B.xml");
    altro.ProgressivoInvio = QStringLiteral("0000B");
    const qint32 idAltro = m_a->registro(altro);
    m_a->allegato(AziendaFE::Allegato{.IDFatturaElettronica = idAltro, .NomeFile = QStringLiteral("Beta")});

    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    auto *g = controllo<GrigliaRighe>("grdInput2");
    QCOMPARE(g->Righe(), 2);
    // The description "Contratto di servizio" and the extension .pdf are not given above; they are
    // the defaults of the support attachment for the fields left unset.
    const struct
    {
        qint32 id;
        const char *nome, *descrizione, *note, *estensione;
    } attese[] = {{alfa, "Alfa", "Contratto di servizio", "", ".zip"}, {zeta, "Zeta", "Ultimo", "n. 2", ".pdf"}};
    for (int r = 1; r <= 2; ++r) {
        // Grid rows count from 1 and the array from 0. The cells are read by column key, so the
        // check does not depend on the order of the columns.
        const auto &a = attese[r - 1];
        QCOMPARE(g->TestoCella(r, QStringLiteral("NomeFile")), QString::fromUtf8(a.nome));
        QCOMPARE(g->TestoCella(r, QStringLiteral("DescrizioneFile")), QString::fromUtf8(a.descrizione));
        QCOMPARE(g->TestoCella(r, QStringLiteral("Note")), QString::fromUtf8(a.note));
        QCOMPARE(g->TestoCella(r, QStringLiteral("IDAllegato")), QString::number(a.id));
        QCOMPARE(g->TestoCella(r, QStringLiteral("EstensioneFile")), QString::fromUtf8(a.estensione));
        QCOMPARE(g->TestoCella(r, QStringLiteral("NomeFileImportato")), QString());
    }
    QCOMPARE(g->RigaCorrente(), 1);
    QCOMPARE(g->LarghezzaColonna(QStringLiteral("NomeFile")), 200);
    QCOMPARE(g->LarghezzaColonna(QStringLiteral("Note")), 200);
    // The description takes what the two fixed columns of 200 leave over, and never less than 0:
    // an available width of 700 gives 300, one of 350 gives 0.
    QCOMPARE(g->LarghezzaColonna(QStringLiteral("DescrizioneFile")), qMax(0, g->LarghezzaDisponibile() - 400));
    // No notifications: the card says none and the list of types stays disabled.
    QCOMPARE(controllo<GrigliaRighe>("grdInput1")->Righe(), 0);
    QVERIFY(etichetta(42)->isHidden());
    QVERIFY(!w->Modificabile());
}

void TestRegistroScheda::caricaNotifiche()
{
    const qint32 id = m_a->completa();
    // The NS notification is stored first but has progressive 002, so the RC one with 001 must
    // come before it: the rows follow the progressive, not the order of storing.
    const qint32 ns = m_a->notifica(AziendaFE::Notifica{.NomeFile = QStringLiteral("IT01234567897_0000A_NS_002.xml"),
                                                        .Tipo = QStringLiteral("NS"),
                                                        .Progressivo = QStringLiteral("002")});
    const qint32 rc = m_a->notifica(AziendaFE::Notifica{});
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    auto *g = controllo<GrigliaRighe>("grdInput1");
    QCOMPARE(g->Righe(), 2);
    QCOMPARE(g->TestoCella(1, QStringLiteral("Progressivo")), QStringLiteral("001"));
    // The expected description comes from the same function that translates the codes, so this
    // checks that the grid shows the text for RC, not the wording itself.
    QCOMPARE(g->TestoCella(1, QStringLiteral("DescrizioneNotifica")), mFatturaElettronica::TestoTipoNotifica("RC"));
    QCOMPARE(g->TestoCella(1, QStringLiteral("IDNotifica")), QString::number(rc));
    QCOMPARE(g->TestoCella(1, QStringLiteral("NomeFile")), QStringLiteral("IT01234567897_0000A_RC_001.xml"));
    QCOMPARE(g->TestoCella(2, QStringLiteral("Progressivo")), QStringLiteral("002"));
    QCOMPARE(g->TestoCella(2, QStringLiteral("IDNotifica")), QString::number(ns));
    QCOMPARE(g->LarghezzaColonna(QStringLiteral("Progressivo")), 100);
    // Label 42 appears because there are notifications; caricaGriglie() checks that it stays
    // hidden when there are none.
    QVERIFY(!etichetta(42)->isHidden());
    QVERIFY(!w->Modificabile());
    QVERIFY(!controllo<QComboBox>("cmbTipoDocumento")->isEnabled());
}

void TestRegistroScheda::cartellaCliente_data()
{
    QTest::addColumn<qint64>("codice");
    QTest::addColumn<QString>("cartella");
    // The code is filled with zeros up to five digits, so 12 becomes 00012. A longer one such as
    // 123456 is kept whole and not cut to five.
    QTest::newRow("12") << qint64(12) << "00012";
    QTest::newRow("123456") << qint64(123456) << "123456";
}

void TestRegistroScheda::cartellaCliente()
{
    QFETCH(qint64, codice);
    QFETCH(QString, cartella);
    AziendaFE::Controparte c;
    // The same code is given to the contact, the invoice and the register row. The customer name
    // checked at the end shows that the card found the contact under it.
    c.Codice = codice;
    AziendaFE::Documento d;
    d.codRubrica = codice;
    prepara(d, c);
    AziendaFE::Registro r;
    r.CodRubrica = codice;
    const qint32 id = m_a->registro(r);
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    QCOMPARE(w->CodRubrica(), QString::number(codice));
    // The folder for attachments is held outside the window and set while the card loads, so it
    // has to be read after apriScheda(). The expected path ends with a slash.
    QCOMPARE(tg::Percorso(tg::PercorsoAllegatiRecord), m_a->cartellaAllegati() + cartella + QLatin1Char('/'));
    QCOMPARE(etichetta(1)->text(), QStringLiteral("Alfa Servizi Srl"));
}

// ---- Checks ----------------------------------------------------------------------------------

void TestRegistroScheda::validaNotifica_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("rifiutato");
    QTest::newRow("uguale") << "IT01234567897_0000A_RC_001.xml" << true;
    // The comparison ignores case in the whole name, extension included, so this spelling counts
    // as the notification already stored.
    QTest::newRow("altre maiuscole") << "it01234567897_0000a_rc_001.XML" << true;
    QTest::newRow("altro file") << "IT01234567897_0000A_RC_002.xml" << false;
}

void TestRegistroScheda::validaNotifica()
{
    QFETCH(QString, file);
    QFETCH(bool, rifiutato);
    const qint32 id = m_a->completa();
    m_a->notifica(AziendaFE::Notifica{});
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(id);
    // Field 7 is the notification file, as listed in descrittori_data(). The value goes in through
    // the descriptor, which is what the check receives below.
    m_f->frame()->aDati(7).Valore(file);
    // SchedaValidate() answers through this flag: it must be false going in, and true afterwards
    // means refused.
    bool annulla = false;
    // Passing 7 limits the check to that field; validaIntermediario() passes TuttaLaScheda to have
    // the card checked as a whole.
    w->SchedaValidate(m_f->frame()->aDatis(), annulla, 7);
    QCOMPARE(annulla, rifiutato);
    QCOMPARE(m_a->messaggi.conteggio(), rifiutato ? 1 : 0);
    if (rifiutato) {
        QCOMPARE(m_a->messaggi.ultima().testo, QStringLiteral("File già esistente. Impossibile continuare."));
        QCOMPARE(m_a->messaggi.ultima().stile, 16);
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertenza"));
    }
}

void TestRegistroScheda::fileInCartella_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("esiste");
    QTest::newRow("uguale") << "Contratto.pdf" << true;
    QTest::newRow("altre maiuscole") << "CONTRATTO.Pdf" << true;
    // Name and extension must both agree: the same name with .zip is another file, although a
    // difference in case alone is not.
    QTest::newRow("altra estensione") << "Contratto.zip" << false;
    QTest::newRow("altro nome") << "Contratti.pdf" << false;
}

void TestRegistroScheda::fileInCartella()
{
    QFETCH(QString, nome);
    QFETCH(bool, esiste);
    m_a->completa();
    m_a->allegato(AziendaFE::Allegato{});
    // The function is called directly, with no window open. 42 is the code of the customer in the
    // support data, and the attachment stored with default values has put its file in that
    // customer's folder.
    QCOMPARE(RegistroFE::FileInCartella(m_a->cartellaAllegati(42), nome), esiste);
}

void TestRegistroScheda::validaIntermediario_data()
{
    QTest::addColumn<QString>("impostazione");
    QTest::addColumn<bool>("rifiutato");
    // An empty value means that the setting is not written at all, so this row covers a program
    // without any intermediary.
    QTest::newRow("non impostato") << "" << false;
    QTest::newRow("trasmittente dell'intermediario") << "09876543210" << true;
    // An intermediary is set here, but its code is not the sender's, so the card is accepted: what
    // leads to the refusal is the match, not the presence of the setting.
    QTest::newRow("altro intermediario") << "11111111111" << false;
}

void TestRegistroScheda::validaIntermediario()
{
    QFETCH(QString, impostazione);
    QFETCH(bool, rifiutato);
    m_a->completa();
    // Makes the stored e-invoice look as if it had been sent by 09876543210, the code that the
    // second data row also sets as intermediary.
    m_a->aggiorna(QStringLiteral("FattureElettroniche"), QStringLiteral("TxCodice"), QStringLiteral("09876543210"));
    // The setting is written before the window is opened and the card loaded, so it is in force
    // whenever the program reads it.
    if (!impostazione.isEmpty())
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma + QStringLiteral("\\FatturaElettronica"),
                                  QStringLiteral("CodiceFiscaleIntermediario"), impostazione);
    frmFatturaElettronica *w = m_f->apri();
    m_f->apriScheda(m_a->idRegistro);
    bool annulla = false;
    w->SchedaValidate(m_f->frame()->aDatis(), annulla, tqFrame::TuttaLaScheda);
    QCOMPARE(annulla, rifiutato);
    QCOMPARE(m_a->messaggi.conteggio(), rifiutato ? 1 : 0);
    if (rifiutato) {
        QCOMPARE(m_a->messaggi.ultima().testo,
                 QStringLiteral("Verificare il Codice Fiscale del Soggetto che sta trasmettendo che NON è "
                                "Zivedirovud Varneto."));
        QCOMPARE(m_a->messaggi.ultima().stile, 16);
        QCOMPARE(m_a->messaggi.ultima().titolo, TitoloFinestra);
    }
    // Takes back the value written above, so that it does not remain in the program's settings
    // after the row. It runs for the row that wrote nothing as well.
    Impostazioni::Elimina(Impostazioni::ChiaveProgramma + QStringLiteral("\\FatturaElettronica"),
                          QStringLiteral("CodiceFiscaleIntermediario"));
}

PROVA_MAIN(TestRegistroScheda)
} // namespace tst_registroscheda

#include "tst_registroscheda.moc"
