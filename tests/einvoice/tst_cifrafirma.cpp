// The openssl command lines: their arguments, and the real program run on
// certificates made for the test.
#include "support/CertificatiDiProva.h"

#include "common/Impostazioni.h"
#include "common/tqVersioni.h"
#include "einvoice/mCifraFirma.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_cifrafirma {

using mCifraFirma::Esito;

namespace {

using Costruttore = Esito (*)(const QString &, const QString &, bool);

Costruttore costruttore(const QString &nome)
{
    if (nome == QLatin1String("FirmaFile"))
        return mCifraFirma::FirmaFile;
    if (nome == QLatin1String("CifraFile"))
        return mCifraFirma::CifraFile;
    if (nome == QLatin1String("DecifraFile"))
        return mCifraFirma::DecifraFile;
    if (nome == QLatin1String("VerificaFile"))
        return mCifraFirma::VerificaFile;
    if (nome == QLatin1String("EstraiXmlDaP7m"))
        return mCifraFirma::EstraiXmlDaP7m;
    return mCifraFirma::EstraiXmlDaP7mBase64;
}

QByteArray leggi(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

} // namespace

class TestCifraFirma : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_radice;
    std::unique_ptr<CertificatiDiProva> m_certificati;
    QString m_lavoro;

    void impostaCertificati(const QString &cartella, const QString &passPhrase)
    {
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati,
                                  cartella);
        Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazionePassPhrase, passPhrase);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_radice.isValid());
        Impostazioni::ReindirizzaInCartella(m_radice.filePath(QStringLiteral("impostazioni")));
        qputenv("TMPDIR", m_radice.filePath(QStringLiteral("tmp")).toLocal8Bit());
        QVERIFY(QDir().mkpath(m_radice.filePath(QStringLiteral("tmp"))));
        m_lavoro = m_radice.filePath(QStringLiteral("lavoro")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(m_lavoro));
        QVERIFY(!mCifraFirma::ProgrammaOpenssl().isEmpty());
        QVERIFY(QFileInfo(mCifraFirma::ProgrammaOpenssl()).isAbsolute());
        m_certificati = std::make_unique<CertificatiDiProva>(m_radice.filePath(QStringLiteral("certificati")));
        QVERIFY2(m_certificati->Crea(), qPrintable(m_certificati->Errore()));
    }
    void init() { impostaCertificati(m_certificati->Cartella(), m_certificati->PassPhrase()); }
    void cleanupTestCase() { qunsetenv("TMPDIR"); }

    // With lEsegui false: the arguments, piece by piece, and nothing is run.
    void argomenti_data()
    {
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QStringList>("attesi");
        const QString c = QStringLiteral("/srv/sdi/CERTS/");
        const QString t = QStringLiteral("@TEMP@");
        QTest::newRow("firma")
            << "FirmaFile"
            << "FI.A.zip"
            << "/lavoro/"
            << QStringList{"smime",   "-sign",     "-in",  "/lavoro/FI.A.zip",     "-outform", "der",
                           "-binary", "-nodetach", "-out", "/lavoro/FI.A.zip.p7m", "-signer",  c + "FIRMA.PEM",
                           "-passin", "stdin"};
        QTest::newRow("cartella senza separatore")
            << "FirmaFile"
            << "FI.A.zip"
            << "/lavoro"
            << QStringList{"smime",   "-sign",     "-in",  "/lavoroFI.A.zip",     "-outform", "der",
                           "-binary", "-nodetach", "-out", "/lavoroFI.A.zip.p7m", "-signer",  c + "FIRMA.PEM",
                           "-passin", "stdin"};
        QTest::newRow("cifra") << "CifraFile"
                               << "X.zip.p7m"
                               << "/lavoro/"
                               << QStringList{"smime",
                                              "-encrypt",
                                              "-in",
                                              "/lavoro/X.zip.p7m",
                                              "-outform",
                                              "der",
                                              "-binary",
                                              "-aes256",
                                              "-out",
                                              "/lavoro/X.zip.p7m.enc",
                                              c + "sogeiunicocifra.pem"};
        QTest::newRow("decifra") << "DecifraFile"
                                 << "FO.B.xml.p7m.enc"
                                 << "/lavoro/"
                                 << QStringList{
                                        "smime",         "-decrypt", "-in",  "/lavoro/FO.B.xml.p7m.enc", "-inform",
                                        "der",           "-binary",  "-out", "/lavoro/FO.B.xml.p7m",     "-recip",
                                        c + "CIFRA.PEM", "-passin",  "stdin"};
        QTest::newRow("decifra, .enc due volte, maiuscole tenute")
            << "DecifraFile"
            << "a.enc.b.enc.ENC"
            << "/lavoro/" << QStringList{"smime",         "-decrypt", "-in",  "/lavoro/a.enc.b.enc.ENC", "-inform",
                                         "der",           "-binary",  "-out", "/lavoro/a.b.ENC",         "-recip",
                                         c + "CIFRA.PEM", "-passin",  "stdin"};
        QTest::newRow("verifica")
            << "VerificaFile"
            << "FO.B.xml.p7m.enc"
            << "/lavoro/"
            << QStringList{"smime", "-verify",          "-in",     "/lavoro/FO.B.xml.p7m", "-inform", "der", "-binary",
                           "-out",  "/lavoro/FO.B.xml", "-CAfile", c + "CAEntrate.PEM"};
        QTest::newRow("estrai") << "EstraiXmlDaP7m"
                                << "fattura.xml.p7m"
                                << "/in/"
                                << QStringList{
                                       "cms", "-verify", "-noverify",      "-in", "/in/fattura.xml.p7m", "-inform",
                                       "DER", "-out",    t + "fattura.xml"};
        QTest::newRow("estrai Base64")
            << "EstraiXmlDaP7mBase64"
            << "fattura.xml.p7m.TMP"
            << "/in/" << QStringList{"cms", "-verify", "-noverify",      "-in", "/in/fattura.xml.p7m.TMP", "-inform",
                                     "DER", "-out",    t + "fattura.xml"};
        QTest::newRow("estrai, taglio senza guardare")
            << "EstraiXmlDaP7m"
            << "fattura.XML"
            << "/in/" << QStringList{"cms",     "-verify", "-noverify", "-in",        "/in/fattura.XML",
                                     "-inform", "DER",     "-out",      t + "fattura"};
    }
    void argomenti()
    {
        QFETCH(QString, operazione);
        QFETCH(QString, nome);
        QFETCH(QString, cartella);
        QFETCH(QStringList, attesi);
        impostaCertificati(QStringLiteral("/srv/sdi/CERTS/"), QStringLiteral("Segreta.48"));
        attesi.replaceInStrings(QStringLiteral("@TEMP@"), tqVersioni::CartellaTemp());
        const Esito e = costruttore(operazione)(nome, cartella, false);
        QCOMPARE(e.argomenti, attesi);
        QCOMPARE(e.uscita, attesi.at(attesi.indexOf(QStringLiteral("-out")) + 1));
        QVERIFY(!e.riuscito);
        QVERIFY(e.errore.isEmpty());
        QVERIFY(!e.argomenti.join(QLatin1Char(' ')).contains(QLatin1String("Segreta")));
    }

    // Sign, encrypt, decrypt, verify: the original bytes come back.
    void giroCompleto()
    {
        QByteArray originale;
        for (int i = 0; i < 3000; ++i)
            originale += char(i * 7 % 256);
        QVERIFY(scrivi(m_lavoro + "FI.A.zip", originale));

        const Esito firma = mCifraFirma::FirmaFile(QStringLiteral("FI.A.zip"), m_lavoro, true);
        QVERIFY2(firma.riuscito, qPrintable(firma.errore));
        const Esito cifra = mCifraFirma::CifraFile(QStringLiteral("FI.A.zip.p7m"), m_lavoro, true);
        QVERIFY2(cifra.riuscito, qPrintable(cifra.errore));
        QVERIFY(QFile::exists(m_lavoro + "FI.A.zip.p7m.enc"));
        QVERIFY(QFile::remove(m_lavoro + "FI.A.zip.p7m"));
        QVERIFY(QFile::remove(m_lavoro + "FI.A.zip"));

        const Esito decifra = mCifraFirma::DecifraFile(QStringLiteral("FI.A.zip.p7m.enc"), m_lavoro, true);
        QVERIFY2(decifra.riuscito, qPrintable(decifra.errore));
        const Esito verifica = mCifraFirma::VerificaFile(QStringLiteral("FI.A.zip.p7m.enc"), m_lavoro, true);
        QVERIFY2(verifica.riuscito, qPrintable(verifica.errore));
        QCOMPARE(leggi(m_lavoro + "FI.A.zip"), originale);
        QVERIFY(mCifraFirma::UltimoErrore().isEmpty());
    }

    // A signature that does not lead to the CA of the setting: failure, no
    // output left, the cause in Italian.
    void altraCA()
    {
        QVERIFY(scrivi(m_lavoro + "FO.C.xml", "<a>Consulenza</a>"));
        QVERIFY(m_certificati->FirmaP7m(m_lavoro + "FO.C.xml", m_lavoro + "FO.C.xml.p7m"));
        QVERIFY(QFile::remove(m_lavoro + "FO.C.xml"));
        impostaCertificati(m_certificati->CartellaAltraCA(), m_certificati->PassPhrase());
        const Esito e = mCifraFirma::VerificaFile(QStringLiteral("FO.C.xml.p7m.enc"), m_lavoro, true);
        QVERIFY(!e.riuscito);
        QVERIFY(!QFile::exists(m_lavoro + "FO.C.xml"));
        QCOMPARE(e.errore, QStringLiteral("il certificato del firmatario non è stato rilasciato da un'autorità di "
                                          "certificazione riconosciuta"));
        QCOMPARE(mCifraFirma::UltimoErrore(), e.errore);
    }

    // openssl writes the content of a signed file whose signature does not
    // match it (status 4): that output must not stay, and the cause is told
    // in Italian, never in openssl's dump.
    void estrazioneManomessa()
    {
        QVERIFY(scrivi(m_lavoro + "manomessa.xml", "<a>Consulenza</a>"));
        QVERIFY(m_certificati->FirmaP7m(m_lavoro + "manomessa.xml", m_lavoro + "manomessa.xml.p7m"));
        QByteArray der = leggi(m_lavoro + "manomessa.xml.p7m");
        QVERIFY(der.contains("Consulenza"));
        der.replace("Consulenza", "Consulenzb");
        QVERIFY(scrivi(m_lavoro + "manomessa.xml.p7m", der));
        const QString uscita = tqVersioni::CartellaTemp() + QStringLiteral("manomessa.xml");

        const Esito e = mCifraFirma::EstraiXmlDaP7m(QStringLiteral("manomessa.xml.p7m"), m_lavoro, true);
        QVERIFY(!e.riuscito);
        QCOMPARE(e.codiceUscita, 4);
        QCOMPARE(e.errore, QStringLiteral("firma non valida o file alterato"));
        QVERIFY(!QFile::exists(uscita));

        QVERIFY(m_certificati->FirmaP7m(m_lavoro + "manomessa.xml", m_lavoro + "intatta.xml.p7m"));
        const Esito buona = mCifraFirma::EstraiXmlDaP7m(QStringLiteral("intatta.xml.p7m"), m_lavoro, true);
        QVERIFY2(buona.riuscito, qPrintable(buona.errore));
        QCOMPARE(leggi(tqVersioni::CartellaTemp() + QStringLiteral("intatta.xml")), QByteArray("<a>Consulenza</a>"));
    }

    // What a user meets on reading a signed file is told in Italian; openssl's
    // own words stay in the log.
    void causeDiLettura_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("causa");
        QTest::newRow("file non firmato") << "rinominato.xml.p7m"
                                          << "il file non è un file firmato valido o è danneggiato";
        QTest::newRow("file mancante") << "manca.xml.p7m"
                                       << "file non trovato o non leggibile";
    }
    void causeDiLettura()
    {
        QFETCH(QString, nome);
        QFETCH(QString, causa);
        QVERIFY(scrivi(m_lavoro + "rinominato.xml.p7m", "<a>Consulenza</a>"));
        const Esito e = mCifraFirma::EstraiXmlDaP7m(nome, m_lavoro, true);
        QVERIFY(!e.riuscito);
        QCOMPARE(e.errore, causa);
        QCOMPARE(mCifraFirma::UltimoErrore(), causa);
    }

    // What the installation has not set, or set wrong, stops the command
    // before or inside openssl; the pass phrase is never in what is told.
    void impostazioniErrate_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("passPhrase");
        QTest::addColumn<QString>("testo");
        QTest::newRow("cartella mancante") << QString() << "x"
                                           << "cartella dei certificati non è impostata";
        QTest::newRow("pass phrase mancante") << "@CERT@" << QString() << "pass phrase dei certificati non è impostata";
        QTest::newRow("pass phrase errata") << "@CERT@"
                                            << "Sbagliata.99"
                                            << "pass phrase dei certificati errata o chiave privata non leggibile";
    }
    void impostazioniErrate()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, passPhrase);
        QFETCH(QString, testo);
        cartella.replace(QStringLiteral("@CERT@"), m_certificati->Cartella());
        if (cartella.isEmpty())
            Impostazioni::Elimina(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati);
        else
            Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazioneCartellaCertificati,
                                      cartella);
        if (passPhrase.isEmpty())
            Impostazioni::Elimina(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazionePassPhrase);
        else
            Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, mCifraFirma::ImpostazionePassPhrase, passPhrase);
        QVERIFY(scrivi(m_lavoro + "FI.D.zip", "dati"));
        QFile::remove(m_lavoro + "FI.D.zip.p7m");
        const Esito e = mCifraFirma::FirmaFile(QStringLiteral("FI.D.zip"), m_lavoro, true);
        QVERIFY(!e.riuscito);
        QVERIFY2(e.errore.contains(testo), qPrintable(e.errore));
        QVERIFY(!QFile::exists(m_lavoro + "FI.D.zip.p7m"));
        if (!passPhrase.isEmpty())
            QVERIFY(!e.errore.contains(passPhrase));
    }
};

PROVA_GUILESS_MAIN(TestCifraFirma)
} // namespace tst_cifrafirma

#include "tst_cifrafirma.moc"
