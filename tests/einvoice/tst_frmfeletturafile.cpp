// The outside-file viewer offscreen: the two kinds, the checks of the card,
// and what each file picked becomes for the e-invoice viewer (a recorder in
// its place notes the file handed over and what it held).
#include "support/CertificatiDiProva.h"
#include "support/CorrispettiviDiProva.h"
#include "support/FattureDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/ParolePdf.h"
#include "support/ProgrammaDiProva.h"
#include "support/SchemiDiProva.h"
#include "support/ZipDiProva.h"

#include "common/Codifiche.h"
#include "common/Percorsi.h"
#include "common/tqVersioni.h"
#include "einvoice/RendiXml.h"
#include "einvoice/VerificaFirmaP7m.h"
#include "einvoice/frmFELetturaFile.h"
#include "einvoice/frmFEStampa.h"
#include "framework/tqExplorerBar.h"

#include "support/RaccoltaProve.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>

namespace tst_frmfeletturafile {

namespace tg = tqGestioneTabelle;

namespace {

// One hand-over to the viewer as the recorder in init() saw it. The bytes are copied here because
// the recorder deletes the file straight away, so a test can no longer open the path when it makes
// its checks.
struct Mostrato
{
    QString percorso;
    // Stays empty when the file could not be opened, so a row that expects some text in it fails
    // in that case too.
    QByteArray contenuto;
    // The second argument given to the viewer. firmaNonValida() expects it empty for a good
    // signature and, for a bad one, just the first line of the message the user saw.
    QString avviso;
};

// The text a person reads on the page the viewer renders from the file's bytes.
QString TestoMostrato(const QByteArray &contenuto, bool *reso = nullptr)
{
    // Rendering fills html and reports success apart. The text is returned even after a failure,
    // so callers test the flag and print the text as the reason.
    QString html;
    const bool esito = RendiXml::RendiXmlInMemoria(contenuto, html);
    if (reso)
        *reso = esito;
    // Going through a document fragment drops the tags and resolves the entities, so callers
    // compare plain letters whether the page wrote them directly or as character references.
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// An invoice whose parties and line carry accented and other letters.
FattureDiProva::Fattura FatturaConLettere()
{
    FattureDiProva::Fattura f;
    // The accented letters used here, and the ª below, exist in Windows-1252 and have the same
    // byte values in ISO-8859-15. That lets the same invoice serve the rows for UTF-8,
    // Windows-1252 and ISO-8859-15.
    f.cedente = QStringLiteral("Società LIBERTÀ S.r.l.");
    f.cessionario = QStringLiteral("MªF. Services S.p.A.");
    // Writes into the first line the default invoice already has. These three strings are repeated
    // in LettereAttese, so a change in one place must be made in the other.
    f.linee[0].descrizione = QStringLiteral("Perché è così");
    return f;
}

// An invoice whose prolog declares an entity through a DOCTYPE, and whose text uses it.
QByteArray FatturaConDoctype(const QByteArray &doctype)
{
    QByteArray b = FattureDiProva::Byte(FattureDiProva::Fattura());
    // The declaration goes right after the XML prolog, where a DOCTYPE belongs. The match is on
    // exact bytes: if the default invoice were written with another prolog, replace() would change
    // nothing and report nothing, and the rows built on it would no longer hold a DOCTYPE.
    b.replace("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doctype);
    // The reference takes the place of the description of the line, a text that is shown, so an
    // expanded entity would end up on the page.
    b.replace("Consulenza contabile", "&xxe;");
    return b;
}

// What must be readable on the page and in the PDF when the source is FatturaConLettere(), in the
// same spelling as there.
const QStringList LettereAttese{QStringLiteral("Società LIBERTÀ S.r.l."), QStringLiteral("MªF. Services S.p.A."),
                                QStringLiteral("Perché è così")};

} // namespace

// Runs each case on a fresh window. The folder, the program's files and the certificates are made
// once in initTestCase(), while init() and cleanup() renew the scripted messages, the window and
// the recorder around every test function and every data row. A typical case writes a source with
// scrivi(), opens the card with apri(), confirms it with conferma(), then compares the messages
// raised with the entries in m_mostrati.
class TestFrmFELetturaFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tipiEsclusivi();
    void validazione_data();
    void validazione();
    void singoloDocumento_data();
    void singoloDocumento();
    void fatturaNonConforme_data();
    void fatturaNonConforme();
    void rifiuto_data();
    void rifiuto();
    void zip_data();
    void zip();
    void zipOstile();
    void scritturaFallita();
    void visualizzatoreVero();
    void fatturaInCartellaDiNotifiche_data();
    void fatturaInCartellaDiNotifiche();
    void lettere_data();
    void lettere();
    void lettereNelPdf();
    void firmaNonValida_data();
    void firmaNonValida();
    void firmaNonValidaNelVisualizzatore();

private:
    void apri();
    // Looks a control up by its object name in the window of the current test, so it is of use
    // only between init() and cleanup().
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    tqExplorerBar *f() const { return m_f->frame(); }
    // Picks the kind and the source and confirms the card.
    void conferma(bool massivo, const QString &sorgente);
    QString scrivi(const QString &nome, const QByteArray &contenuto);

    // Shared by all the tests of the run. Files written by one stay for the next, which is why the
    // sources carry different names or are rewritten before use.
    QTemporaryDir m_dir;
    std::unique_ptr<ProgrammaDiProva> m_programma;
    std::unique_ptr<CertificatiDiProva> m_cert;
    // Must outlive m_f, which is built with a raw pointer to it. Both the declaration order and
    // cleanup() respect this.
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    std::unique_ptr<FinestraDiProva<frmFELetturaFile>> m_f;
    // Filled by the recorder and emptied by init(), so its size is the number of hand-overs in the
    // current row.
    QList<Mostrato> m_mostrati;
    // The viewer that was in force before init() put the recorder in, kept so that cleanup() can
    // put it back.
    frmFELetturaFile::Visualizzatore m_precedente;
};

void TestFrmFELetturaFile::initTestCase()
{
    // A failure in this function stops the whole run before any test, since every later step needs
    // these folders.
    QVERIFY(m_dir.isValid());
    // The stylesheets, templates and schemas beside the program, and its side-menu page.
    m_programma = std::make_unique<ProgrammaDiProva>();
    QVERIFY(m_programma->valido());
    const QString programma = m_programma->cartella();
    // The folder name ends with a separator, as the appended "Menu" below relies on, and
    // chopped(1) takes it off for this call.
    QVERIFY(SchemiDiProva::PreparaCartellaProgramma(programma.chopped(1)));
    // QFile::copy() does not create folders, so the target folder has to exist before the copy.
    QDir().mkpath(programma + QStringLiteral("Menu"));
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/mnuFELetturaFile.HTM"),
                        programma + QStringLiteral("Menu/mnuFELetturaFile.HTM")));
    // The signing material is made once and kept in its own subfolder, away from the documents the
    // tests write.
    m_cert = std::make_unique<CertificatiDiProva>(m_dir.filePath(QStringLiteral("certificati")));
    QVERIFY2(m_cert->Crea(), qPrintable(m_cert->Errore()));
}

void TestFrmFELetturaFile::init()
{
    // Comes before the window, whose constructor takes the pointer.
    m_messaggi = std::make_unique<MessaggiScriptati>();
    m_f = std::make_unique<FinestraDiProva<frmFELetturaFile>>(m_messaggi.get());
    m_mostrati.clear();
    // Replaces the viewer with a recorder, so that conferma() returns without a modal window to
    // close. The lambda keeps this test object's address and has to be taken out again in
    // cleanup().
    m_precedente = frmFELetturaFile::ImpostaVisualizzatore([this](const QString &percorso, const QString &avviso) {
        QFile file(percorso);
        QByteArray contenuto;
        if (file.open(QIODevice::ReadOnly))
            contenuto = file.readAll();
        // Recorded even if the file could not be read, so that the count of hand-overs stays
        // right.
        m_mostrati << Mostrato{percorso, contenuto, avviso};
        // The recorder clears up after itself as the real viewer does when it closes. rifiuto()
        // depends on this: it checks that no FEStampa file is in the temporary folder, and one
        // left by an earlier test would make it fail.
        QFile::remove(percorso);
    });
}

void TestFrmFELetturaFile::cleanup()
{
    // The window goes first, while the message script it points to still exists.
    m_f.reset();
    // Also undoes the calls with nullptr made by the tests that use the real viewer.
    frmFELetturaFile::ImpostaVisualizzatore(m_precedente);
    m_messaggi.reset();
}

// Opens the window and waits for nothing else: a test starts from the input card with an empty
// message list. A failed QCOMPARE here leaves only this helper; the test is marked as failed but
// goes on.
void TestFrmFELetturaFile::apri()
{
    m_f->apri();
    QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
    // Forgets whatever opening the window raised, so that tests can compare the whole list with
    // what the confirmation alone produces.
    m_messaggi->azzera();
}

// Writes a source under the test folder and returns its full path. The name may include folders,
// which some rows need because the folder name is part of what they check.
QString TestFrmFELetturaFile::scrivi(const QString &nome, const QByteArray &contenuto)
{
    const QString percorso = m_dir.filePath(nome);
    QDir().mkpath(QFileInfo(percorso).path());
    QFile f(percorso);
    // A short write counts as a failure. QVERIFY cannot be used in a function that returns a
    // value, so the run is aborted with the path instead.
    if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size())
        qFatal("file non scritto: %s", qPrintable(percorso));
    return percorso;
}

// Does what a user does on the card: kind, source, OK. The click is handled before this returns,
// so with the recorder the results are ready at once, and with the real viewer the call lasts
// until that window is closed.
void TestFrmFELetturaFile::conferma(bool massivo, const QString &sorgente)
{
    auto *tipo = controllo<QCheckBox>(massivo ? "chkMassivo" : "chkFatture");
    // A click on a box already checked would uncheck it.
    if (!tipo->isChecked())
        tipo->click();
    // Has to follow the choice of the kind, because changing kind empties the source, as
    // tipiEsclusivi() shows. The field is read-only for the user, but setText() still works on it.
    controllo<QLineEdit>("txtSource")->setText(sorgente);
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
}

void TestFrmFELetturaFile::tipiEsclusivi()
{
    apri();
    QCOMPARE(m_f->finestra()->windowTitle(), QStringLiteral("Visualizza / Stampa File Esterno"));
    QCOMPARE(f()->ButtonANNULLA()->text(), QStringLiteral("&Chiudi"));
    auto *fatture = controllo<QCheckBox>("chkFatture");
    auto *massivo = controllo<QCheckBox>("chkMassivo");
    auto *sorgente = controllo<QLineEdit>("txtSource");
    auto *sfoglia = controllo<QPushButton>("cmdSfoglia");
    // With no kind chosen there is no filter to browse with, so the button starts disabled.
    QVERIFY(!sfoglia->isEnabled());
    QVERIFY(sorgente->isReadOnly());

    fatture->click();
    QVERIFY(fatture->isChecked());
    QVERIFY(!massivo->isChecked());
    QVERIFY(sfoglia->isEnabled());
    // The filter follows the kind chosen: signed and plain XML here, archives after the second
    // click below.
    QCOMPARE(m_f->finestra()->FiltroSfoglia(), QStringLiteral("Singolo file XML, P7M|*.xml;*.xml.p7m"));
    sorgente->setText(QStringLiteral("/tmp/a.xml"));
    // The path is repeated as a tooltip on the field and on its label, so a path longer than the
    // field can be read in full.
    QCOMPARE(sorgente->toolTip(), QStringLiteral("/tmp/a.xml"));
    QCOMPARE(controllo<QLabel>("etcLabel2")->toolTip(), QStringLiteral("/tmp/a.xml"));

    massivo->click();
    QVERIFY(massivo->isChecked());
    QVERIFY(!fatture->isChecked());
    // A path picked for one kind is dropped on the change to the other, so an XML file cannot be
    // confirmed as an archive by leaving it in the field.
    QCOMPARE(sorgente->text(), QString());
    QCOMPARE(m_f->finestra()->FiltroSfoglia(), QStringLiteral("Download massivo ZIP|*.zip"));
}

void TestFrmFELetturaFile::validazione_data()
{
    QTest::addColumn<QString>("tipo"); // "", "chkFatture", "chkMassivo"
    QTest::addColumn<QString>("sorgente");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("titolo");
    // The source is empty as well in this row, yet one message is expected: the kind is checked
    // first and the checks stop at the first failure.
    QTest::newRow("nessun tipo") << QString() << QString() << QStringLiteral("Occorre selezionare il Tipo di Stampa!")
                                 << QStringLiteral("Visualizza / Stampa File Esterno");
    QTest::newRow("sorgente vuota") << QStringLiteral("chkFatture") << QString()
                                    << QStringLiteral("Campo File di Origine obbligatorio!")
                                    << QStringLiteral("ERRORE!!!");
    // The path is not empty but names no existing file, which gets past the check for an empty
    // field and reaches the one on existence.
    QTest::newRow("file mancante") << QStringLiteral("chkMassivo") << QStringLiteral("/non/esiste.zip")
                                   << QStringLiteral("Percorso o nome file di origine non valido!")
                                   << QStringLiteral("ERRORE!!!");
}

void TestFrmFELetturaFile::validazione()
{
    QFETCH(QString, tipo);
    QFETCH(QString, sorgente);
    QFETCH(QString, messaggio);
    QFETCH(QString, titolo);
    apri();
    // An empty name means that no box is touched, for the row without a kind.
    if (!tipo.isEmpty())
        m_f->finestra()->findChild<QCheckBox *>(tipo)->click();
    // Set directly and not through conferma(), which always picks a kind and could not produce the
    // first row.
    controllo<QLineEdit>("txtSource")->setText(sorgente);
    QTest::mouseClick(f()->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
    QCOMPARE(m_messaggi->ultima().titolo, titolo);
    QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_mostrati.size(), 0);
    // A failed check leaves the window open, so the user can correct the card. The pointer is
    // tested first, so a window that is gone gives a failure and not a crash.
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
}

void TestFrmFELetturaFile::singoloDocumento_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QString>("mostrato");     // file handed to the viewer
    QTest::addColumn<QStringList>("contiene"); // in what it held; "@" stands for the source path, escaped

    FattureDiProva::Fattura fattura;
    // Invoices are handed over as XML with a stylesheet instruction put in, and the viewer does
    // the transformation. Receipts, in the next row, arrive as a page already built in HTML.
    QTest::newRow("fattura") << QStringLiteral("IT01234567897_abc12.xml") << FattureDiProva::Byte(fattura)
                             << QStringLiteral("FEStampa.xml")
                             << QStringList{QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\""),
                                            QStringLiteral("<FatturaElettronicaHeader>")};
    // The expected text includes the weekday worked out from the date: 31 March 2019 was a Sunday,
    // hence DOM.
    QTest::newRow("corrispettivi") << QStringLiteral("corrispettivi.xml")
                                   << CorrispettiviDiProva::Usuale(
                                          QStringLiteral("2019-03-31"), QStringLiteral("12"),
                                          {CorrispettiviDiProva::Riepilogo("22.00", "2.20", "10.00")})
                                   << QStringLiteral("FEStampa.html")
                                   << QStringList{QStringLiteral(">Progressivo n.12&nbsp;"),
                                                  QStringLiteral("31/03/2019  (DOM)"),
                                                  QStringLiteral("</tbody></table>")};
    // A delivery receipt with just one element of content, enough for the two rows that tell a
    // notification from an invoice by its file name.
    const QByteArray ricevuta = "<?xml version=\"1.0\"?><ns3:RicevutaConsegna xmlns:ns3=\"http://www.fatturapa.gov.it/"
                                "sdi/messaggi/v1.0\"><IdentificativoSdI>111</IdentificativoSdI></ns3:RicevutaConsegna>";
    QTest::newRow("notifica") << QStringLiteral("IT01234567897_abc12_RC_001.xml") << ricevuta
                              << QStringLiteral("FEStampa.xml") << QStringList{QStringLiteral("IdentificativoSdI")};
    // The "_" of a folder do not count: the name alone is a notification's.
    QTest::newRow("notifica in cartella con _")
        << QStringLiteral("fatture_2024/IT01234567897_abc12_RC_001.xml") << ricevuta << QStringLiteral("FEStampa.xml")
        << QStringList{QStringLiteral("IdentificativoSdI")};
    // The folder name holds characters that HTML reserves. The page must show R&S_<1> as
    // R&amp;S_&lt;1&gt;, or the path would be taken for markup. An empty Order is not accepted as
    // an order, so the page for unknown documents is what comes out.
    QTest::newRow("non valido") << QStringLiteral("R&S_<1>/ordine.xml") << QByteArray("<Order/>")
                                << QStringLiteral("FEStampa.html")
                                << QStringList{QStringLiteral("<H2>Il file @<P>non \u00e8 documento valido <I> "
                                                              "(Fatture, Corrispettivi, Ordini)</I>.</H2>")};
    // Unlike the row above, this Order has an endpoint and an order's file name, and it is handed
    // over as XML with a stylesheet.
    QTest::newRow("ordine NSO") << QStringLiteral("IT01234567897_OZ_001.xml")
                                << QByteArray("<Order><cbc:EndpointID>UFXYZ1</cbc:EndpointID></Order>")
                                << QStringLiteral("FEStampa.xml")
                                << QStringList{QStringLiteral("<?xml-stylesheet type=\"text/xsl\" href=\""),
                                               QStringLiteral("EndpointID>UFXYZ1")};
}

void TestFrmFELetturaFile::singoloDocumento()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, mostrato);
    QFETCH(QStringList, contiene);
    const QString sorgente = scrivi(nome, contenuto);
    apri();
    conferma(false, sorgente);
    QCOMPARE(m_messaggi->testi(), QStringList());
    QCOMPARE(m_mostrati.size(), 1);
    // The output name is fixed by the type of document and does not depend on the source, so the
    // extension tells which path the file took.
    QCOMPARE(m_mostrati.first().percorso, tqVersioni::CartellaTemp() + mostrato);
    const QString testo = QString::fromLatin1(m_mostrati.first().contenuto);
    // Taken by value because replace() changes the string in place, and the list fetched from the
    // row is const.
    for (QString c : contiene)
        QVERIFY2(testo.contains(c.replace(QLatin1Char('@'), sorgente.toHtmlEscaped())), qPrintable(testo));
    // The card stays for the next file.
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
}

void TestFrmFELetturaFile::fatturaNonConforme_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<bool>("messaggio");
    FattureDiProva::Fattura f;
    // The number is mandatory in the schema, so taking the element out leaves well-formed XML that
    // fails the schema check.
    QTest::newRow("senza numero") << FattureDiProva::Byte(f).replace("<Numero>1</Numero>", "") << true;
    FattureDiProva::Fattura codifica;
    // Bytes and declaration disagree on purpose. In Windows-1252 an à is the single byte E0, which
    // is not valid UTF-8 when a plain letter or a space follows it.
    codifica.codifica = FattureDiProva::Codifica::Windows1252;
    codifica.dichiarazione = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QTest::newRow("codifica errata") << FattureDiProva::Byte(codifica) << true;
    // An encoding the bytes follow, other than UTF-8 and Windows-1252: read, not refused.
    FattureDiProva::Fattura latino9 = FatturaConLettere();
    // The builder has no ISO-8859-15 of its own in use here. The Windows-1252 bytes are also right
    // for ISO-8859-15 with these letters, so only the declaration is changed, and no message is
    // expected.
    latino9.codifica = FattureDiProva::Codifica::Windows1252;
    latino9.dichiarazione = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>");
    QTest::newRow("ISO-8859-15") << FattureDiProva::Byte(latino9) << false;
}

// An invoice that fails the schema check is shown all the same, after a
// message that lists its faults.
void TestFrmFELetturaFile::fatturaNonConforme()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, messaggio);
    const QString sorgente = scrivi(QStringLiteral("IT01234567897_nc001.xml"), contenuto);
    apri();
    conferma(false, sorgente);
    if (messaggio) {
        QCOMPARE(m_messaggi->conteggio(), 1);
        QVERIFY2(m_messaggi->ultima().testo.startsWith(
                     QStringLiteral("Il file non \u00e8 conforme allo schema della fattura elettronica:\r\n")),
                 qPrintable(m_messaggi->ultima().testo));
        QVERIFY(m_messaggi->ultima().testo.count(QLatin1String("\r\n")) >= 1);
        // An exclamation and not the critical style of validazione(): the user is told and the
        // work goes on, as the check on m_mostrati below confirms.
        QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbExclamation));
    } else {
        QCOMPARE(m_messaggi->testi(), QStringList());
    }
    // Holds for both branches: the schema message comes before the display and does not replace
    // it.
    QCOMPARE(m_mostrati.size(), 1);
    QCOMPARE(m_mostrati.first().percorso, tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml"));
}

// A single document that the view does not read is refused with its reason,
// under the window's caption, and nothing reaches the viewer.
void TestFrmFELetturaFile::rifiuto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<bool>("firmato");      // signed into a .p7m of the name, the XML not left beside it
    QTest::addColumn<qint64>("dimensione"); // the file grown to this size (zeros at the end); 0 as written
    QTest::addColumn<QString>("messaggio");

    const QString doctype = QStringLiteral("Il file contiene una dichiarazione DOCTYPE e non viene letto.");
    const QString troppoGrande = QStringLiteral("Il file supera la dimensione massima di 32 MB.");
    // The entity points at a local file. If it were resolved, that file's text would appear in the
    // invoice line; the reading has to stop at the declaration instead.
    const QByteArray ostile = FatturaConDoctype("<!DOCTYPE p [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>");
    QTest::newRow("DOCTYPE in una fattura")
        << QStringLiteral("IT01234567897_dt001.xml") << ostile << false << qint64(0) << doctype;
    // XML wants the keyword in capitals, so this is not a well-formed DOCTYPE. It is refused with
    // the same message, which means the check does not depend on case.
    QTest::newRow("doctype in minuscolo in una notifica")
        << QStringLiteral("IT01234567897_abc12_RC_001.xml")
        << QByteArray("<?xml version=\"1.0\"?><!doctype ns3:RicevutaConsegna><ns3:RicevutaConsegna xmlns:ns3=\""
                      "http://www.fatturapa.gov.it/sdi/messaggi/v1.0\"><IdentificativoSdI>111</IdentificativoSdI>"
                      "</ns3:RicevutaConsegna>")
        << false << qint64(0) << doctype;
    // Here an ENTITY declaration stands alone with no DOCTYPE around it, and the expected reason
    // is still the DOCTYPE one.
    QTest::newRow("entità in corrispettivi")
        << QStringLiteral("corrispettivi.xml")
        << CorrispettiviDiProva::Usuale(QStringLiteral("2019-03-31"), QStringLiteral("12"),
                                        {CorrispettiviDiProva::Riepilogo("22.00", "2.20", "10.00")})
               .replace("?>", "?><!ENTITY xxe SYSTEM \"file:///etc/passwd\">")
        << false << qint64(0) << doctype;
    // In UTF-16 each ASCII character has a zero byte beside it, so looking for the ASCII bytes of
    // the keyword would find nothing. This row needs the text to be decoded before it is checked.
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The declaration is changed along with the bytes, so that the encoding itself gives no reason
    // to refuse the file and the DOCTYPE stays the only one. Naming the type QByteArray makes the
    // encoder produce the bytes here.
    const QByteArray ostile16 = utf16.encode(
        QString::fromUtf8(ostile).replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\"")));
    QTest::newRow("DOCTYPE in UTF-16") << QStringLiteral("IT01234567897_dt002.xml") << ostile16 << false << qint64(0)
                                       << doctype;
    // The same content inside a signature: the check must apply to what is extracted, not just to
    // files picked as plain XML.
    QTest::newRow("DOCTYPE in un file firmato")
        << QStringLiteral("IT01234567897_dt003.xml.p7m") << ostile << true << qint64(0) << doctype;

    const QByteArray fattura = FattureDiProva::Byte(FattureDiProva::Fattura());
    // 32 * 1024 * 1024 + 1 is 33554433, one byte more than the 32 MB named in the message, so the
    // row sits right above the limit.
    QTest::newRow("oltre il limite") << QStringLiteral("IT01234567897_gr001.xml") << fattura << false
                                     << qint64(32 * 1024 * 1024 + 1) << troppoGrande;
    // It is the signed file that is grown, so the limit applies to the file as picked.
    QTest::newRow("firmato oltre il limite") << QStringLiteral("IT01234567897_gr002.xml.p7m") << fattura << true
                                             << qint64(32 * 1024 * 1024 + 1) << troppoGrande;

    // A name no codec answers to. The message gives it in lower case, x-klingon, though the file
    // has X-Klingon.
    QByteArray sconosciuta = fattura;
    sconosciuta.replace("encoding=\"UTF-8\"", "encoding=\"X-Klingon\"");
    QTest::newRow("codifica sconosciuta")
        << QStringLiteral("IT01234567897_cd001.xml") << sconosciuta << false << qint64(0)
        << QStringLiteral("Codifica del file non riconosciuta: x-klingon.");
    QByteArray nonConforme = fattura;
    nonConforme.replace("encoding=\"UTF-8\"", "encoding=\"Shift_JIS\"");
    // The encoding name is a known one this time, but these bytes do not fit it, hence the longer
    // message. The space after \xFF matters: a hexadecimal escape takes in every hex digit that
    // follows, and the c of the next word is one.
    nonConforme.replace("Consulenza contabile", "Consulenza \xFD\xFE\xFF contabile");
    QTest::newRow("codifica non rispettata")
        << QStringLiteral("IT01234567897_cd002.xml") << nonConforme << false << qint64(0)
        << QStringLiteral("Codifica del file non riconosciuta: il testo non \u00e8 scritto nella codifica dichiarata "
                          "(shift_jis).");
    QTest::newRow("codifica sconosciuta in un file firmato")
        << QStringLiteral("IT01234567897_cd003.xml.p7m") << sconosciuta << true << qint64(0)
        << QStringLiteral("Codifica del file non riconosciuta: x-klingon.");
}

void TestFrmFELetturaFile::rifiuto()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, firmato);
    QFETCH(qint64, dimensione);
    QFETCH(QString, messaggio);
    QString sorgente;
    if (firmato) {
        // The XML goes to a folder of its own and gets a further extension, so no readable copy
        // with a matching name lies next to the signed file.
        const QString xml = scrivi(QStringLiteral("da firmare/") + nome + QStringLiteral(".sorgente"), contenuto);
        sorgente = m_dir.filePath(QStringLiteral("firmati/") + nome);
        // The folder has to be there before the signed file is written into it.
        QDir().mkpath(QFileInfo(sorgente).path());
        QVERIFY2(m_cert->FirmaP7m(xml, sorgente), qPrintable(m_cert->Errore()));
    } else {
        sorgente = scrivi(nome, contenuto);
    }
    // Done after signing, so the growth affects the finished file and not the content that was
    // signed. resize() fills the added part with zeros.
    if (dimensione > 0) {
        QFile f(sorgente);
        QVERIFY(f.resize(dimensione));
    }
    apri();
    conferma(false, sorgente);
    // Comparing the whole list also proves that a single message is shown, with no schema message
    // after the refusal.
    QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
    QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_messaggi->ultima().titolo, QStringLiteral("Visualizza / Stampa File Esterno"));
    QCOMPARE(m_mostrati.size(), 0);
    // The refusal must come before anything is written: neither of the two names the view can
    // produce may be in the temporary folder.
    QVERIFY(!QFileInfo::exists(tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml")));
    QVERIFY(!QFileInfo::exists(tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.html")));
    // The card stays for the next file.
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(f()->Visualizza(), tqFrame::Vista::SchedaInput);
}

void TestFrmFELetturaFile::zip_data()
{
    QTest::addColumn<QList<ZipDiProva::Voce>>("voci");
    QTest::addColumn<QString>("contiene");
    QTest::newRow("corrispettivi") << QList<ZipDiProva::Voce>{ZipDiProva::File(
                                          QStringLiteral("c.xml"),
                                          CorrispettiviDiProva::Usuale(
                                              QStringLiteral("2019-03-01"), QStringLiteral("1"),
                                              {CorrispettiviDiProva::Riepilogo("22.00", "2.20", "10.00")}))}
                                   << QStringLiteral("Prospetto Dettaglio Aliquote Iva");
    QTest::newRow("fatture") << QList<ZipDiProva::Voce>{ZipDiProva::File(
                                    QStringLiteral("f.xml"), FattureDiProva::Byte(FattureDiProva::Fattura{}))}
                             << QStringLiteral("FATTURE RICEVUTE (1)");
    // An archive with nothing to show is not an error. The user gets a page that says so, and
    // zip() expects no message for it.
    QTest::newRow("niente") << QList<ZipDiProva::Voce>{ZipDiProva::File(QStringLiteral("f.txt"), "testo")}
                            << QStringLiteral("non contiene files di tipo");
}

void TestFrmFELetturaFile::zip()
{
    QFETCH(QList<ZipDiProva::Voce>, voci);
    QFETCH(QString, contiene);
    // Each row writes its archive under the same name, just before it is confirmed.
    const QString z = m_dir.filePath(QStringLiteral("scaricati.zip"));
    ZipDiProva::Scrivi(z, voci);
    apri();
    conferma(true, z);
    QCOMPARE(m_messaggi->testi(), QStringList());
    QCOMPARE(m_mostrati.size(), 1);
    QCOMPARE(m_mostrati.first().percorso, tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.html"));
    // Checks one phrase that belongs to the kind of summary expected, enough to tell the three
    // pages apart.
    QVERIFY(QString::fromLatin1(m_mostrati.first().contenuto).contains(contiene));
    // The window must accept input again when the archive has been dealt with; zipOstile() checks
    // the same after a refusal.
    QVERIFY(m_f->finestra()->isEnabled());
}

void TestFrmFELetturaFile::zipOstile()
{
    const QString z = m_dir.filePath(QStringLiteral("ostile.zip"));
    // The entry climbs two folders above wherever the archive is extracted. The whole archive is
    // refused because of it, and nothing is shown.
    ZipDiProva::Scrivi(z, {ZipDiProva::File(QStringLiteral("../../fuori.xml"), "x")});
    apri();
    conferma(true, z);
    // The message gives the archive's name without its folder, and the entry's path exactly as
    // written in the archive.
    QCOMPARE(m_messaggi->testi(),
             QStringList{QStringLiteral("L'archivio \"ostile.zip\" contiene il file \"../../fuori.xml\", che "
                                        "verrebbe estratto fuori dalla cartella di destinazione. L'archivio non "
                                        "\u00e8 stato estratto.")});
    QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbExclamation));
    QCOMPARE(m_mostrati.size(), 0);
    QVERIFY(m_f->finestra()->isEnabled());
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("fuori.xml"))));
}

void TestFrmFELetturaFile::scritturaFallita()
{
    // A document of no known kind, so the output is the HTML page whose name is taken just below.
    const QString sorgente = scrivi(QStringLiteral("altro.xml"), "<Altro/>");
    // A folder where the page should be written.
    QDir().mkpath(tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.html"));
    apri();
    conferma(false, sorgente);
    // Removed before the checks, because a failed QCOMPARE returns at once and the folder would
    // then spoil the later tests that write the same page.
    QDir().rmdir(tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.html"));
    QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Errore nella scrittura del file!")});
    QCOMPARE(m_messaggi->ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_mostrati.size(), 0);
}

PROVA_MAIN(TestFrmFELetturaFile)
void TestFrmFELetturaFile::visualizzatoreVero()
{
    // The viewer itself: it shows the invoice from its first row, and the
    // file it was handed is gone once it closes.
    frmFELetturaFile::ImpostaVisualizzatore(nullptr);
    const QString sorgente =
        scrivi(QStringLiteral("IT01234567897_vero1.xml"), FattureDiProva::Byte(FattureDiProva::Fattura()));
    const QString mostrato = tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml");
    apri();
    // Filled by the lambda through references. These locals stay alive long enough because
    // conferma() does not return until the viewer is closed.
    QString titolo;
    bool esisteva = false;
    // Has to be set up before conferma(), which blocks in the viewer's own event loop. The timer
    // fires inside that loop, and there the test can look at the window and close it.
    QTimer::singleShot(0, this, [&] {
        // The timer may fire before the window is up, so it waits up to ten seconds. A failure
        // here leaves only the lambda, not the test function.
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000));
        QWidget *finestra = QApplication::activeModalWidget();
        titolo = finestra->windowTitle();
        // Read while the viewer is open, to compare with the check after it closes: the file
        // exists during the display and is gone afterwards.
        esisteva = QFileInfo::exists(mostrato);
        // Closing the viewer is what lets conferma() return.
        QTest::mouseClick(finestra->findChild<QPushButton *>(QStringLiteral("cmdChiudi")), Qt::LeftButton);
    });
    conferma(false, sorgente);
    QCOMPARE(titolo, QStringLiteral("Stampa Fatture e Corrispettivi"));
    QVERIFY(esisteva);
    QVERIFY(!QFileInfo::exists(mostrato));
    QCOMPARE(m_messaggi->testi(), QStringList());
}

// A valid invoice in a folder named after a notification kind (or an NSO
// order) is an invoice: its signature goes, and the viewer shows it.
void TestFrmFELetturaFile::fatturaInCartellaDiNotifiche_data()
{
    QTest::addColumn<QString>("cartella");
    // Each code is placed between underscores as it is in a notification's file name; RC gives
    // ricevute_RC_2026. A search over the whole path would find it there, while the file name
    // itself has none.
    for (const char *sigla : {"RC", "NS", "MC", "NE", "MT", "EC", "SE", "DT", "AT", "OZ"})
        QTest::newRow(sigla) << QStringLiteral("ricevute_%1_2026").arg(QLatin1String(sigla));
}

void TestFrmFELetturaFile::fatturaInCartellaDiNotifiche()
{
    QFETCH(QString, cartella);
    FattureDiProva::Fattura f;
    // Adds a signature inside the XML, which the test then expects to be taken out before the file
    // is handed over.
    f.firmaXml = true;
    const QString sorgente = scrivi(cartella + QStringLiteral("/IT01234567897_abc12.xml"), FattureDiProva::Byte(f));
    // Makes sure the source is valid to begin with, so that a message later on cannot be blamed on
    // the test's own invoice.
    VERIFICA_SCHEMA(sorgente);
    apri();
    conferma(false, sorgente);
    QCOMPARE(m_messaggi->testi(), QStringList());
    QCOMPARE(m_mostrati.size(), 1);
    QCOMPARE(m_mostrati.first().percorso, tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml"));
    QVERIFY(!m_mostrati.first().contenuto.contains("Signature"));
    bool reso = false;
    const QString mostrato = TestoMostrato(m_mostrati.first().contenuto, &reso);
    // Stripping the signature must leave a document the stylesheet can still render, not merely
    // one without the word.
    QVERIFY2(reso, qPrintable(mostrato));
    QVERIFY2(mostrato.contains(f.cedente), qPrintable(mostrato));
}

// Every letter of the document reaches the page, whatever the encoding the
// file gives (and a notification's, which SdI writes in UTF-8).
void TestFrmFELetturaFile::lettere_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<QStringList>("attesi");

    FattureDiProva::Fattura f = FatturaConLettere();
    QTest::newRow("fattura UTF-8") << QStringLiteral("IT01234567897_abc12.xml") << FattureDiProva::Byte(f)
                                   << LettereAttese;
    FattureDiProva::Fattura w = f;
    w.codifica = FattureDiProva::Codifica::Windows1252;
    QTest::newRow("fattura Windows-1252")
        << QStringLiteral("IT01234567897_abc13.xml") << FattureDiProva::Byte(w) << LettereAttese;
    // The three bytes EF BB BF come before the prolog. They must neither stop the parsing nor
    // change the letters.
    QTest::newRow("fattura UTF-8 con BOM") << QStringLiteral("IT01234567897_abc14.xml")
                                           << QByteArray("\xEF\xBB\xBF") + FattureDiProva::Byte(f) << LettereAttese;
    // Ł and ź have no place in Windows-1252, so the text would lose them if it passed through that
    // code page at any point. The ª in the other name checks that the common letters survive along
    // with them.
    FattureDiProva::Fattura o = f;
    o.cedente = QStringLiteral("Łódź Sp. z o.o.");
    QTest::newRow("fattura, lettere oltre la code page")
        << QStringLiteral("IT01234567897_abc15.xml") << FattureDiProva::Byte(o)
        << QStringList{QStringLiteral("Łódź Sp. z o.o."), QStringLiteral("MªF. Services S.p.A.")};
    // The letters are given as their UTF-8 bytes, C3 A8 for è and C3 A0 for à, so the content does
    // not depend on how the compiler reads this source.
    const QByteArray notifica =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns3:NotificaMancataConsegna "
        "xmlns:ns3=\"http://www.fatturapa.gov.it/sdi/messaggi/v1.0\" versione=\"1.0\"><IdentificativoSdI>111"
        "</IdentificativoSdI><NomeFile>IT01234567897_abc12.xml</NomeFile><DataOraRicezione>2026-03-31T10:15:00.000+"
        "02:00</DataOraRicezione><Descrizione>Casella PEC piena: \xc3\xa8 gi\xc3\xa0 stata avvisata la "
        "Societ\xc3\xa0</Descrizione><MessageId>4567</MessageId></ns3:NotificaMancataConsegna>";
    QTest::newRow("notifica UTF-8") << QStringLiteral("IT01234567897_abc12_MC_001.xml") << notifica
                                    << QStringList{QStringLiteral("è già stata avvisata la Società")};
}

void TestFrmFELetturaFile::lettere()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(QStringList, attesi);
    const QString sorgente = scrivi(nome, contenuto);
    apri();
    conferma(false, sorgente);
    QCOMPARE(m_mostrati.size(), 1);
    bool reso = false;
    const QString mostrato = TestoMostrato(m_mostrati.first().contenuto, &reso);
    QVERIFY2(reso, qPrintable(mostrato));
    for (const QString &a : attesi)
        QVERIFY2(mostrato.contains(a), qPrintable(a + QStringLiteral(" in ") + mostrato));
    // The sign of UTF-8 read one byte at a time: à is C3 A0, and C3 alone becomes Ã. None of the
    // texts used contains that letter, so finding it means a wrong decoding.
    QVERIFY2(!mostrato.contains(QStringLiteral("Ã")), qPrintable(mostrato));
}

// The real viewer prints the page with its letters.
void TestFrmFELetturaFile::lettereNelPdf()
{
    frmFELetturaFile::ImpostaVisualizzatore(nullptr);
    const QString pdf = m_dir.filePath(QStringLiteral("lettere.pdf"));
    // Takes the place of the printer dialog, which would wait for a user. It sends the output to a
    // PDF and returns true, as if a printer had been confirmed.
    const auto precedente = frmFEStampa::ImpostaSceltaStampante([pdf](QPrinter &p, QWidget *) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    const QString sorgente =
        scrivi(QStringLiteral("IT01234567897_pdf01.xml"), FattureDiProva::Byte(FatturaConLettere()));
    apri();
    QString schermo;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000));
        QWidget *finestra = QApplication::activeModalWidget();
        // The text on screen is kept as well, so that a lost letter can be traced either to the
        // rendering or to the printing.
        schermo = finestra->findChild<QTextBrowser *>(QStringLiteral("html"))->toPlainText();
        // Printing comes before closing, and both clicks happen while conferma() is still waiting.
        QTest::mouseClick(finestra->findChild<QPushButton *>(QStringLiteral("cmdStampa")), Qt::LeftButton);
        QTest::mouseClick(finestra->findChild<QPushButton *>(QStringLiteral("cmdChiudi")), Qt::LeftButton);
    });
    conferma(false, sorgente);
    // Put back before the checks, since a failed one would return and leave the replacement in
    // force for the tests that follow.
    frmFEStampa::ImpostaSceltaStampante(precedente);
    const QString testo = ParolePdf::Testo(pdf);
    for (const QString &a : LettereAttese) {
        QVERIFY2(schermo.contains(a), qPrintable(a + QStringLiteral(" in ") + schermo));
        QVERIFY2(testo.contains(a), qPrintable(a + QStringLiteral(" in ") + testo));
    }
}

void TestFrmFELetturaFile::firmaNonValida_data()
{
    using G = CertificatiDiProva::Guasto;
    // The first line is the same in both messages and says the signature is not good; the second
    // tells whether the content is shown or withheld.
    const QString mostrato = QStringLiteral(
        "La firma del file non \u00e8 valida o non \u00e8 verificabile\r\nIl contenuto viene mostrato cos\u00ec come "
        "si trova nel file, senza alcuna garanzia che sia integro.");
    const QString nascosto =
        QStringLiteral("La firma del file non \u00e8 valida o non \u00e8 verificabile\r\nIl contenuto del file non "
                       "corrisponde alla sua firma e non viene mostrato.");
    // The type is the enum itself, so QFETCH in the test has to name the same type.
    QTest::addColumn<G>("guasto");
    QTest::addColumn<bool>("base64");
    QTest::addColumn<QString>("avviso");   // the first message; "" none at all
    QTest::addColumn<QString>("contiene"); // in the page shown; "" nothing shown
    QTest::newRow("valida") << G::Nessuno << false << QString() << QStringLiteral("<ImportoTotaleDocumento>122.00");
    QTest::newRow("valida Base64") << G::Nessuno << true << QString()
                                   << QStringLiteral("<ImportoTotaleDocumento>122.00");
    // What the reading took from the file as it stands is shown, after the warning and marked.
    QTest::newRow("troncata") << G::Troncato << false << mostrato << QStringLiteral("<ImportoTotaleDocumento>122.00");
    // Unlike the binary file above, the cut Base64 one yields nothing that is recognised as an
    // invoice. The page for unknown documents is shown, still after the warning.
    QTest::newRow("troncata Base64") << G::Troncato << true << mostrato << QStringLiteral("documento valido <I>");
    // The amount 922.00 is the replacement given to P7mGuasto() in the test, while the original
    // has 122.00. Finding it shows that the page comes from the picked file and not from the XML
    // beside it.
    QTest::newRow("XML rinominato") << G::XmlRinominato << false << mostrato
                                    << QStringLiteral("<ImportoTotaleDocumento>922.00");
    // Content that does not match its signature is not shown.
    QTest::newRow("contenuto alterato") << G::ContenutoAlterato << false << nascosto << QString();
    QTest::newRow("contenuto alterato Base64") << G::ContenutoAlterato << true << nascosto << QString();
}

// A signed invoice is shown as such only when its content matches its
// signature; otherwise the user is told first.
void TestFrmFELetturaFile::firmaNonValida()
{
    QFETCH(CertificatiDiProva::Guasto, guasto);
    QFETCH(bool, base64);
    QFETCH(QString, avviso);
    QFETCH(QString, contiene);
    // Kept between rows to give each signed file its own name: 1 is padded to four digits, so the
    // first is IT01234567897_f0001.xml.p7m.
    static int numero = 0;
    const QString xml =
        scrivi(QStringLiteral("firmati/originale.xml"), FattureDiProva::Byte(FattureDiProva::Fattura()));
    const QString p7m =
        m_dir.filePath(QStringLiteral("firmati/IT01234567897_f%1.xml.p7m").arg(++numero, 4, 10, QLatin1Char('0')));
    QVERIFY2(
        m_cert->P7mGuasto(xml, p7m, guasto, base64, "<ImportoTotaleDocumento>122.00", "<ImportoTotaleDocumento>922.00"),
        qPrintable(m_cert->Errore()));
    apri();
    conferma(false, p7m);
    if (avviso.isEmpty()) {
        QCOMPARE(m_messaggi->testi(), QStringList());
    } else {
        // At least one, not exactly one: content shown in spite of its signature goes on through
        // the other checks, which may add messages. The signature warning has to be the first.
        QVERIFY(m_messaggi->conteggio() >= 1);
        QCOMPARE(m_messaggi->testi().constFirst(), avviso);
        QCOMPARE(m_messaggi->richieste().constFirst().stile, int(tqSistema::vbExclamation));
        QCOMPARE(m_messaggi->richieste().constFirst().titolo, QStringLiteral("Visualizza / Stampa File Esterno"));
    }
    if (contiene.isEmpty()) {
        // When the content is withheld nothing further is examined, so the warning is the one
        // message.
        QCOMPARE(m_messaggi->conteggio(), 1);
        QCOMPARE(m_mostrati.size(), 0);
    } else {
        QCOMPARE(m_mostrati.size(), 1);
        QVERIFY2(QString::fromUtf8(m_mostrati.first().contenuto).contains(contiene),
                 qPrintable(QString::fromUtf8(m_mostrati.first().contenuto.left(400))));
        // The viewer receives the first line of the message alone, to display next to the content,
        // and an empty string when the signature is good.
        QCOMPARE(m_mostrati.first().avviso,
                 avviso.isEmpty() ? QString()
                                  : QStringLiteral("La firma del file non \u00e8 valida o non \u00e8 verificabile"));
    }
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
}

void TestFrmFELetturaFile::firmaNonValidaNelVisualizzatore()
{
    // The real viewer keeps the warning above what it shows.
    frmFELetturaFile::ImpostaVisualizzatore(nullptr);
    const QString xml =
        scrivi(QStringLiteral("firmati/originale.xml"), FattureDiProva::Byte(FattureDiProva::Fattura()));
    const QString p7m = m_dir.filePath(QStringLiteral("firmati/IT01234567897_vv001.xml.p7m"));
    // The cut file is used because its content is still shown, which the real viewer needs in
    // order to open at all.
    QVERIFY2(m_cert->P7mGuasto(xml, p7m, CertificatiDiProva::Guasto::Troncato), qPrintable(m_cert->Errore()));
    apri();
    QString avviso;
    bool visibile = false;
    QString reso;
    // Openssl's wait runs the event loop too: the viewer is looked for until it shows.
    QTimer attesa;
    attesa.setInterval(0);
    connect(&attesa, &QTimer::timeout, this, [&] {
        // The cast rules out any other modal window that may be active in the meantime. If the
        // viewer never appears, the locals keep their initial values and the checks after
        // conferma() fail.
        auto *finestra = qobject_cast<frmFEStampa *>(QApplication::activeModalWidget());
        if (!finestra || !finestra->isVisible())
            return;
        // Stopped before the click, so that the events handled while the viewer closes do not run
        // this lambda again.
        attesa.stop();
        auto *etichetta = finestra->findChild<QLabel *>(QStringLiteral("etcAvviso"));
        // A label that is not found gives a text that cannot match, so the test fails with a clear
        // comparison instead of a null pointer.
        avviso = etichetta ? etichetta->text() : QStringLiteral("<assente>");
        visibile = etichetta && etichetta->isVisible();
        reso = finestra->findChild<QTextBrowser *>(QStringLiteral("html"))->toPlainText();
        QTest::mouseClick(finestra->findChild<QPushButton *>(QStringLiteral("cmdChiudi")), Qt::LeftButton);
    });
    attesa.start();
    conferma(false, p7m);
    QVERIFY(m_messaggi->conteggio() >= 1);
    // The message box has a second line after this text, so only its beginning is compared; the
    // label in the viewer must equal it exactly.
    QVERIFY(m_messaggi->testi().constFirst().startsWith(VerificaFirmaP7m::MessaggioFirmaNonValida));
    QCOMPARE(avviso, VerificaFirmaP7m::MessaggioFirmaNonValida);
    QVERIFY(visibile);
    // The warning does not take the place of the document: the invoice read from the cut file must
    // still be on the page.
    QVERIFY2(reso.contains(QStringLiteral("Studio Velmorasti")), qPrintable(reso.left(300)));
}

} // namespace tst_frmfeletturafile

#include "tst_frmfeletturafile.moc"
