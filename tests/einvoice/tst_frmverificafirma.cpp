// The signed-file check window offscreen: a DER and a Base64 .p7m give the
// same extracted document and leave nothing beside the file; the verdict
// names the signer (verified against the CA bundle, not verified without a
// bundle or with an unknown authority); a file altered, cut short or not
// signed at all is told as a signature that is not valid or cannot be
// checked, and nothing is extracted; confirming with no file asks for one
// and runs nothing.

#include "support/CertificatiDiProva.h"
#include "support/FattureDiProva.h"
#include "support/FinestraDiProva.h"
#include "support/MessaggiScriptati.h"
#include "support/ProgrammaDiProva.h"

#include "common/Impostazioni.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/frmVerificaFirma.h"
#include "framework/tqExplorerBar.h"

#include "support/RaccoltaProve.h"
#include <QPushButton>
#include <QtTest>

namespace tst_frmverificafirma {

// Signs an invoice with certificates made for the run, damages the signed file as the row asks,
// puts it through the check window and compares the message and the extracted file. initTestCase
// prepares the menu page, the certificates and the invoice that esito relies on. Both cases go
// through verifica, which works the window as a user would and reports whether it closed. The
// authority setting outlives a row, so each row of esito writes or removes it before opening the
// window.
class TestFrmVerificaFirma : public QObject
{
    Q_OBJECT

private:
    ProgrammaDiProva m_programma;
    // Made in initTestCase, because it needs a path inside the test program's working folder.
    std::unique_ptr<CertificatiDiProva> m_cert;
    QString m_fattura;

    // Opens the window, chooses the file (if any) through Sfoglia and confirms.
    void verifica(const QString &file, MessaggiScriptati &messaggi, bool &chiusa)
    {
        FinestraDiProva<frmVerificaFirma> f(&messaggi);
        frmVerificaFirma *w = f.crea();
        // The window destroys itself when it closes, so after the confirmation w may dangle; from
        // there on the code asks f.finestra() instead.
        w->setAttribute(Qt::WA_DeleteOnClose);
        f.mostra();
        if (!file.isEmpty()) {
            // The file dialog is replaced only for this click, and the previous chooser is put
            // back before anything is compared.
            const auto precedente = frmVerificaFirma::ImpostaSceltaFile([file](QWidget *) { return file; });
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
            frmVerificaFirma::ImpostaSceltaFile(precedente);
            // A failed comparison returns from this helper only, leaving chiusa as the caller set
            // it. For that reason each caller starts it at the opposite of what it expects.
            QCOMPARE(w->FileScelto(), file);
        }
        f.ok();
        // A deleted window and a hidden one both count as closed.
        chiusa = !f.finestra() || !f.finestra()->isVisible();
    }

    // Latin-1 turns each byte into one character, so comparing two results compares the files byte
    // by byte. A file that cannot be opened gives an empty string.
    static QString contenuto(const QString &percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_programma.valido());
        const QString menu = m_programma.cartella() + QStringLiteral("Menu/");
        QVERIFY(QDir().mkpath(menu));
        // QFile::copy does not overwrite, so this also relies on the Menu folder being new.
        QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/mnuVerificaFirma.HTM"),
                            menu + QStringLiteral("mnuVerificaFirma.HTM")));
        m_cert = std::make_unique<CertificatiDiProva>(m_programma.lavoro() + QStringLiteral("cert"));
        QVERIFY2(m_cert->Crea(), qPrintable(m_cert->Errore()));
        FattureDiProva::Fattura f;
        // esito hands "FT-77" to P7mGuasto together with "FT-78", so the number here and the one
        // there must change together.
        f.numero = QStringLiteral("FT-77");
        m_fattura = m_programma.lavoro() + QStringLiteral("IT01234567890_abc12.xml");
        QVERIFY(FattureDiProva::Scrivi(f, m_fattura));
        VERIFICA_SCHEMA(m_fattura);
    }

    // verdetto is a fragment of the message, enough to tell one outcome from another. Each kind of
    // damage is paired with the signer's own authority, so the authority cannot be the cause of
    // the refusal.
    void esito_data()
    {
        using G = CertificatiDiProva::Guasto;
        QTest::addColumn<bool>("base64");
        QTest::addColumn<int>("ca"); // 0 no bundle, 1 the signer's authority, 2 another one
        QTest::addColumn<G>("guasto");
        QTest::addColumn<QString>("verdetto");
        QTest::newRow("DER, verificata") << false << 1 << G::Nessuno << "Firma verificata.";
        QTest::newRow("Base64, verificata") << true << 1 << G::Nessuno << "Firma verificata.";
        QTest::newRow("senza elenco di autorità") << false << 0 << G::Nessuno << "non è impostato l'elenco";
        QTest::newRow("autorità sconosciuta") << true << 2 << G::Nessuno << "non è stato rilasciato";
        // A signature that is not valid or cannot be checked: told as such first, nothing extracted.
        QTest::newRow("contenuto alterato") << false << 1 << G::ContenutoAlterato << "Firma NON valida";
        QTest::newRow("Base64, contenuto alterato") << true << 1 << G::ContenutoAlterato << "Firma NON valida";
        QTest::newRow("troncato") << false << 1 << G::Troncato << "Impossibile verificare il file";
        QTest::newRow("Base64, troncato") << true << 1 << G::Troncato << "Impossibile verificare il file";
        QTest::newRow("XML rinominato") << false << 1 << G::XmlRinominato << "non è un file firmato";
    }
    void esito()
    {
        QFETCH(bool, base64);
        QFETCH(int, ca);
        QFETCH(CertificatiDiProva::Guasto, guasto);
        QFETCH(QString, verdetto);
        // One folder for each row, named after its tag, so that the listing further down can
        // demand exactly one file.
        const QString cartella = m_programma.lavoro() + QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(cartella));
        const QString p7m = cartella + QStringLiteral("IT01234567890_abc12.xml.p7m");
        QVERIFY2(m_cert->P7mGuasto(m_fattura, p7m, guasto, base64, "FT-77", "FT-78"), qPrintable(m_cert->Errore()));
        // Removing the setting matters as much as writing it: the rows before this one have left
        // their own bundle there.
        if (ca == 0)
            Impostazioni::Elimina(Impostazioni::ChiaveProgramma, LetturaDocumento::ImpostazioneCertificatiCA);
        else
            Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, LetturaDocumento::ImpostazioneCertificatiCA,
                                      (ca == 1 ? m_cert->Cartella() : m_cert->CartellaAltraCA()) +
                                          QStringLiteral("CAEntrate.PEM"));
        const QString estratto = m_programma.temp() + QStringLiteral("IT01234567890_abc12.xml");
        // The rows share this name in the temporary folder. A copy left by an earlier good row
        // would break the check that nothing was extracted, or pass for the result of this one.
        QFile::remove(estratto);

        MessaggiScriptati messaggi;
        bool chiusa = false;
        verifica(p7m, messaggi, chiusa);
        QVERIFY(chiusa);
        // One message carries the whole outcome, both the general sentence and the particular
        // verdict.
        QCOMPARE(messaggi.conteggio(), 1);
        const QString testo = messaggi.ultima().testo;
        QVERIFY2(testo.contains(verdetto), qPrintable(testo));
        QCOMPARE(messaggi.ultima().titolo, QStringLiteral("Verifica Firma"));
        // Nothing is left beside the signed file.
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("IT01234567890_abc12.xml.p7m")});
        if (guasto != CertificatiDiProva::Guasto::Nessuno) {
            // The general sentence must open the message, with the particular reason after it; the
            // signer is not named and the extracted file does not exist.
            QVERIFY2(testo.startsWith(QStringLiteral("La firma del file non è valida o non è verificabile.\r\n")),
                     qPrintable(testo));
            QCOMPARE(messaggi.ultima().stile, int(tqSistema::vbCritical));
            QVERIFY(!QFile::exists(estratto));
            QVERIFY(!testo.contains(QLatin1String("Firmatario")));
        } else {
            // The rows with no bundle or an unknown authority come here too: the signature matches
            // the content, so the document is extracted and the signer named, although the
            // authority is not confirmed.
            QVERIFY(!testo.contains(QLatin1String("non è valida o non è verificabile")));
            QVERIFY2(testo.contains(QStringLiteral("Firmatario: Firmatario di prova")), qPrintable(testo));
            QCOMPARE(contenuto(estratto), contenuto(m_fattura));
        }
    }

    void senzaFile()
    {
        // Taken before the window opens and compared at the end: an unchanged list shows that
        // confirming without a file wrote nothing to the temporary folder.
        const QStringList prima = QDir(m_programma.temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        MessaggiScriptati messaggi;
        bool chiusa = true;
        verifica(QString(), messaggi, chiusa);
        // The window stays open after the request, so that the user can still choose a file.
        QVERIFY(!chiusa);
        QCOMPARE(messaggi.conteggio(), 1);
        QVERIFY(messaggi.ultima().testo.contains(QLatin1String("Selezionare")));
        QCOMPARE(QDir(m_programma.temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), prima);
    }
};

PROVA_MAIN(TestFrmVerificaFirma)
} // namespace tst_frmverificafirma

#include "tst_frmverificafirma.moc"
