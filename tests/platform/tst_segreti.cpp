// The passwords of the settings: the desktop's secret store when it answers
// (a stand-in here), else the user's settings file in the setting's form;
// a password an earlier version wrote (the mail's in clear, the others in
// the file) still read after the upgrade; what scrambling would spoil kept
// whole or refused. Offscreen, without a session bus, no store is asked.

#include "common/Impostazioni.h"
#include "common/tqSistema.h"
#include "platform/ImpostazioniProgramma.h"
#include "platform/PostaElettronica.h"
#include "platform/Segreti.h"
#include "support/RaccoltaProve.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_segreti {

namespace {

namespace ip = ImpostazioniProgramma;

// A store in memory; lRifiuta: it takes nothing.
class ArchivioDiProva final : public Segreti::Archivio
{
public:
    QHash<QString, QString> voci;
    bool lRifiuta = false;
    std::optional<QString> Leggi(const QString &nome) override
    {
        if (!voci.contains(nome))
            return std::nullopt;
        return voci.value(nome);
    }
    bool Scrivi(const QString &nome, const QString &valore) override
    {
        if (lRifiuta)
            return false;
        voci.insert(nome, valore);
        return true;
    }
    void Elimina(const QString &nome) override { voci.remove(nome); }
};

QByteArray fileImpostazioni()
{
    QFile f(Impostazioni::FileImpostazioni());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString programma(const char *nome)
{
    return Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, QString::fromLatin1(nome));
}

} // namespace

class TestSegreti : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Impostazioni::ReindirizzaInCartella(m_dir->path());
        Segreti::RipristinaArchivio();
    }
    void cleanup() { Segreti::RipristinaArchivio(); }

    void nessunArchivioSenzaDesktop();
    void postaDaVersionePrecedente();
    void archivioDelDesktop_data();
    void archivioDelDesktop();
    void nonConservabile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSegreti::nessunArchivioSenzaDesktop()
{
    QVERIFY(!Segreti::ArchivioInUso());
    QVERIFY(Segreti::Scrivi(ip::PasswordSdI(), "segreta"));
    QCOMPARE(ip::AccessoSdI().cPassword, QStringLiteral("segreta"));
    QVERIFY(!programma("PasswordFtpSDI").isEmpty());
    QVERIFY(!fileImpostazioni().contains("segreta"));
}

void TestSegreti::postaDaVersionePrecedente()
{
    // The file of an earlier version: the mail's password in clear.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, "SmtpServer", "smtp.example.it");
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, "SmtpPassword", "vecchia in chiaro");
    PostaElettronica::ImpostazioniSmtp s = PostaElettronica::ImpostazioniSmtp::DaImpostazioni();
    QCOMPARE(s.cPassword, QStringLiteral("vecchia in chiaro"));
    // Saved again: scrambled, the copy in clear gone.
    s.Salva();
    QVERIFY(!fileImpostazioni().contains("vecchia in chiaro"));
    QVERIFY(!Impostazioni::Esiste(Impostazioni::ChiaveProgramma, "SmtpPassword"));
    QVERIFY(!programma("SmtpPasswordCodificata").isEmpty());
    QCOMPARE(PostaElettronica::ImpostazioniSmtp::DaImpostazioni().cPassword, QStringLiteral("vecchia in chiaro"));
}

void TestSegreti::archivioDelDesktop_data()
{
    QTest::addColumn<bool>("rifiuta");
    QTest::addColumn<QString>("nelFile");      // the value name left in the file ("" none)
    QTest::addColumn<QString>("nellArchivio"); // the store's entry ("" none)
    QTest::newRow("l'archivio la prende") << false << ""
                                          << "PasswordFtpSDI";
    QTest::newRow("l'archivio la rifiuta") << true << "PasswordFtpSDI"
                                           << "";
}

void TestSegreti::archivioDelDesktop()
{
    QFETCH(bool, rifiuta);
    QFETCH(QString, nelFile);
    QFETCH(QString, nellArchivio);
    // Written by an earlier version into the file: still read with a store.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, "PasswordFtpSDI", tqSistema::CodificaTesto(1, "vecchia"));
    ArchivioDiProva archivio;
    archivio.lRifiuta = rifiuta;
    (void)Segreti::ImpostaArchivio(&archivio);
    QCOMPARE(ip::AccessoSdI().cPassword, QStringLiteral("vecchia"));

    QVERIFY(Segreti::Scrivi(ip::PasswordSdI(), "nuova"));
    QCOMPARE(ip::AccessoSdI().cPassword, QStringLiteral("nuova"));
    QCOMPARE(Impostazioni::Esiste(Impostazioni::ChiaveProgramma, "PasswordFtpSDI"), !nelFile.isEmpty());
    QCOMPARE(archivio.voci.keys(), nellArchivio.isEmpty() ? QStringList() : QStringList{nellArchivio});
    QVERIFY(!fileImpostazioni().contains("nuova"));
    // The support service's entry is named by its sub-key.
    QCOMPARE(ip::PasswordAssistenza().NomeSegreto(), QStringLiteral("ServizioAssistenza/Password"));
}

void TestSegreti::nonConservabile()
{
    // "ő" is not in the Windows code page: scrambling would turn it into "?".
    const QString parola = QStringLiteral("parola ő");
    QVERIFY(!Segreti::Conservabile(Segreti::Forma::Codificata, parola));
    // The mail's password is kept whole, in clear as before.
    QVERIFY(Segreti::Scrivi(ip::PasswordSmtp(), parola));
    QCOMPARE(Segreti::Leggi(ip::PasswordSmtp()), parola);
    QCOMPARE(programma("SmtpPassword"), parola);
    // A password read only scrambled is refused, the one kept left as it was.
    QVERIFY(Segreti::Scrivi(ip::PasswordSdI(), "prima"));
    QVERIFY(!Segreti::Scrivi(ip::PasswordSdI(), parola));
    QCOMPARE(ip::AccessoSdI().cPassword, QStringLiteral("prima"));
}

PROVA_MAIN(TestSegreti)
} // namespace tst_segreti

#include "tst_segreti.moc"
