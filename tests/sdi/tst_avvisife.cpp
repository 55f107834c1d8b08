// The checks run when a company is opened, on a real company: the reminder
// of packages not yet sent (its question, and the package window shown
// modally on Yes), the daily list of e-invoices without notification sent
// to the support service (the program's clock moved, Flag.EFE dated), and
// the installation trailer.

#include "support/AziendaFE.h"

#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "sdi/AvvisiFE.h"
#include "sdi/FlussiSdIFE.h"
#include "sdi/ServiziSdi.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace tst_avvisife {

namespace tg = tqGestioneTabelle;

namespace {

// The moment the whole program sees as now. Ages in the data rows are counted back from it, so 7
// days means 13 April 2026 at 10:00.
const QDateTime Adesso(QDate(2026, 4, 20), QTime(10, 0));
// The closing lines of a report. Mailbox and holder are the two settings that init writes; change
// them together.
const QString Coda =
    QStringLiteral("\r\n\r\nIdentificativo Casella: CASELLA01\r\nIntestazione: Studio Dolvenstra Srl\r\n"
                   "Programma: Velmorasti (1.2.0035)");

} // namespace

class TestAvvisiFE : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void codaInstallazione();
    void pacchettiNonInviati_data();
    void pacchettiNonInviati();
    void fileSenzaNotifica_data();
    void fileSenzaNotifica();
    void unaVoltaAlGiorno_data();
    void unaVoltaAlGiorno();
    void segnalazionePredefinita();

private:
    // Its modification date, not its content, tells whether the daily check has already run.
    QString flag() const { return m_a->cartellaAzienda() + QStringLiteral("Flag.EFE"); }
    // A package of the journal made giorni days before now, with the file's row.
    qint32 pacchetto(const QString &nome, int giorni, bool inviato, const QString &file, bool daInviare = true,
                     bool test = false)
    {
        // The same moment dates the package and its file row, so their ages can't drift apart.
        const QDateTime quando = Adesso.addDays(-giorni);
        // A received package differs in two columns, TipoFlusso 2 and ZipDaInviare off, and both
        // follow from daInviare.
        const qint32 id = m_a->inserisci(QStringLiteral("DiarioFlussiSDI"),
                                         {{"NomeFileZip", nome},
                                          {"DataOra", quando.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                                          {"TipoFlusso", daInviare ? 1 : 2},
                                          {"ZipDaInviare", daInviare},
                                          {"Inviato", inviato},
                                          {"FlagTest", test},
                                          {"Info", ""}});
        // Without a file name the package has no detail row. The reminder cases do without it; the
        // list of e-invoices needs it to tie a file to its package.
        if (!file.isEmpty())
            m_a->inserisci(QStringLiteral("DiarioFlussiSDIDettagli"),
                           {{"IDDiarioFlussoSDI", id},
                            {"NomeFileXml", file},
                            {"DataOraXml", quando.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
        return id;
    }
    // An e-invoice of the register dated giorni days before now, packaged in zip.
    qint32 fattura(const QString &nome, int giorni, const QString &zip, bool nuovaPA = false, qint64 numero = 1)
    {
        AziendaFE::Registro r;
        r.NomeFile = nome;
        r.DataDocumento = Adesso.date().addDays(-giorni);
        r.NumeroDocumento = numero;
        // Zippato follows from the package name, so a row can't claim to be packaged without
        // naming the package.
        r.altri = {{"DaInviare", true}, {"Zippato", !zip.isEmpty()}, {"NomeFileZip", zip}, {"NuovaPA", nuovaPA}};
        return m_a->registro(r);
    }

    std::unique_ptr<AziendaFE> m_a;
    // The reports caught in place of being sent, in the order they came.
    QStringList m_segnalazioni;
    // The handler found at init, put back by cleanup. The window factory below is kept in the same
    // way.
    ServiziSdi::SegnalazioneAssistenza m_precedente;
    RegistroFinestre::Fabbrica m_fabbricaPrecedente;
    // One entry for each package window shown, telling whether it was modal.
    QList<bool> m_finestreModali;
};

void TestAvvisiFE::initTestCase()
{
    // Set once for the class, before the first init, because packages and flag are dated from the
    // same moment the checks read.
    Orologio::Imposta([] { return Adesso; });
}

void TestAvvisiFE::init()
{
    m_a = std::make_unique<AziendaFE>();
    m_a->completa();
    // Read back through the report's closing lines: this one as the mailbox, the next one as the
    // holder.
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("CodiceClienteIntermediario"),
                              QStringLiteral("CASELLA01"));
    Impostazioni::ScriviTesto(Impostazioni::ChiaveProgramma, QStringLiteral("IntestatarioServizio"),
                              QStringLiteral("Studio Dolvenstra Srl"));
    // QtTest uses one object for all runs, so what the previous row recorded has to be cleared by
    // hand.
    m_segnalazioni.clear();
    // The setter hands back the handler it replaces, which is what makes restoring possible. The
    // new one captures this object and must not stay in place after the test.
    m_precedente = ServiziSdi::ImpostaSegnalazioneAssistenza([this](const QString &t) { m_segnalazioni << t; });
    m_finestreModali.clear();
    m_fabbricaPrecedente =
        RegistroFinestre::Registra(QStringLiteral("frmFECreazioneArchivioZip"), [this](QWidget *proprietario) {
            // The caller's window becomes the parent, as for the real form.
            auto *d = new QDialog(proprietario);
            d->setObjectName(QStringLiteral("frmFECreazioneArchivioZip"));
            // A modal dialog blocks its caller, so it must be closed from within. A zero timer
            // fires once the dialog's event loop is running. With the dialog as its context, the
            // timer is dropped if the dialog goes first.
            QTimer::singleShot(0, d, [this, d] {
                // Read while the dialog is open, then closed by accept so that the blocked call
                // can return.
                m_finestreModali << d->isModal();
                d->accept();
            });
            return d;
        });
}

void TestAvvisiFE::cleanup()
{
    // Factory and handler go back before the company is released, since the ones in place refer to
    // this object.
    RegistroFinestre::Registra(QStringLiteral("frmFECreazioneArchivioZip"), m_fabbricaPrecedente);
    ServiziSdi::ImpostaSegnalazioneAssistenza(m_precedente);
    m_a.reset();
}

void TestAvvisiFE::codaInstallazione()
{
    QCOMPARE(AvvisiFE::CodaInstallazione(), Coda);
}

// Four columns: what the journal holds, the answer given, and whether the question and then the
// window must appear.
void TestAvvisiFE::pacchettiNonInviati_data()
{
    QTest::addColumn<int>("stato"); // 0 none, 1 a package waiting, 2 a test package waiting, 3 sent, 4 received
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("domanda");
    QTest::addColumn<bool>("finestra");
    QTest::newRow("nessun pacchetto") << 0 << int(tqSistema::vbYes) << false << false;
    QTest::newRow("in attesa, Sì") << 1 << int(tqSistema::vbYes) << true << true;
    QTest::newRow("in attesa, No") << 1 << int(tqSistema::vbNo) << true << false;
    // A test package waiting to be sent raises the question like a real one.
    QTest::newRow("di prova in attesa") << 2 << int(tqSistema::vbYes) << true << true;
    QTest::newRow("già inviato") << 3 << int(tqSistema::vbYes) << false << false;
    // Received and not marked as sent, so the missing mark alone must not count as waiting.
    QTest::newRow("ricevuto") << 4 << int(tqSistema::vbYes) << false << false;
}

// The package is planted by state, the answer is prepared, and then question and window are
// checked separately.
void TestAvvisiFE::pacchettiNonInviati()
{
    QFETCH(int, stato);
    QFETCH(int, risposta);
    QFETCH(bool, domanda);
    QFETCH(bool, finestra);
    if (stato == 1 || stato == 2)
        pacchetto(QStringLiteral("IT01234567897_0000Z.ZIP"), 0, false, QString(), true, stato == 2);
    else if (stato == 3)
        pacchetto(QStringLiteral("IT01234567897_0000Z.ZIP"), 0, true, QString());
    else if (stato == 4)
        pacchetto(QStringLiteral("01234567897.001.2026090.1015.001.zip"), 0, false, QString(), false);
    // Prepared before the call, because the question is asked inside it and would otherwise find
    // no answer.
    m_a->messaggi.rispondi({quint8(risposta)});
    FlussiSdIFE::Istanza().AvvisoPacchettiNonInviati(mDittaInLinea::ConnessioneAzienda);
    QCOMPARE(m_a->messaggi.conteggio(), domanda ? 1 : 0);
    if (domanda) {
        QCOMPARE(m_a->messaggi.ultima().testo,
                 QStringLiteral("Avvertenza!\r\nUno o più pacchetti non sono stati inviati allo SDI\r\nSi consiglia "
                                "di:\r\n - Cliccare su SI per iniziare la procedura di invio\r\n - Nella finestra che "
                                "seguirà, cliccare su 'Invia Pacchetti allo SDI'\r\n(a sx nel gruppo "
                                "'Informazioni')\r\n\r\nVuoi inviare i pacchetti adesso?"));
        QCOMPARE(m_a->messaggi.ultima().stile, 36);
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("File Zip da inviare a SDI"));
    }
    // Checks two things at once: a single true means one window, shown modally; an empty list
    // means that none was opened.
    QCOMPARE(m_finestreModali, finestra ? QList<bool>{true} : QList<bool>{});
}

// The rows sit on the edges of two ranges: an e-invoice is listed from 6 to 36 days old, and its
// package must be more than 6 days old.
void TestAvvisiFE::fileSenzaNotifica_data()
{
    QTest::addColumn<int>("giorniFattura");
    QTest::addColumn<int>("giorniPacchetto");
    QTest::addColumn<bool>("inviato");
    QTest::addColumn<QString>("notifica"); // "" none
    QTest::addColumn<bool>("elencata");
    QTest::newRow("6 giorni, pacchetto di 7 inviato") << 6 << 7 << true << "" << true;
    QTest::newRow("pacchetto di 5 giorni") << 6 << 5 << true << "" << false;
    // Exactly 6 days is still too recent; the first row shows 7 as enough.
    QTest::newRow("pacchetto di 6 giorni") << 6 << 6 << true << "" << false;
    QTest::newRow("pacchetto non inviato") << 6 << 7 << false << "" << false;
    // One notification is enough to drop the e-invoice from the list, whether a receipt or, in the
    // next row, the metadata.
    QTest::newRow("con una ricevuta") << 6 << 7 << true << "RC" << false;
    QTest::newRow("con un metadato") << 6 << 7 << true << "MT" << false;
    QTest::newRow("fattura di 5 giorni") << 5 << 7 << true << "" << false;
    // The last day still listed; one more, in the next row, and it is left out. The package is 40
    // days old in both, so its age can't be the cause.
    QTest::newRow("fattura di 36 giorni") << 36 << 40 << true << "" << true;
    QTest::newRow("fattura di 37 giorni") << 37 << 40 << true << "" << false;
}

// Register row, package and file row share the same names, which is how the check gets from an
// e-invoice to the date of its package.
void TestAvvisiFE::fileSenzaNotifica()
{
    QFETCH(int, giorniFattura);
    QFETCH(int, giorniPacchetto);
    QFETCH(bool, inviato);
    QFETCH(QString, notifica);
    QFETCH(bool, elencata);
    const QString file = QStringLiteral("IT01234567897_0000F.xml");
    const QString zip = QStringLiteral("IT01234567897_0A1B2.ZIP");
    const qint32 id = fattura(file, giorniFattura, zip);
    pacchetto(zip, giorniPacchetto, inviato, file);
    if (!notifica.isEmpty()) {
        AziendaFE::Notifica n;
        n.IDFatturaElettronica = id;
        n.Tipo = notifica;
        // The kind is part of the file's name: RC gives IT01234567897_0000F_RC_001.xml.
        n.NomeFile = QStringLiteral("IT01234567897_0000F_%1_001.xml").arg(notifica);
        m_a->notifica(n);
    }
    // A new company has no flag yet, so the daily limit doesn't get in the way.
    FlussiSdIFE::Istanza().SegnalaFileSenzaNotifica(mDittaInLinea::ConnessioneAzienda);
    if (!elencata) {
        QVERIFY(m_segnalazioni.isEmpty());
        return;
    }
    // The date reported is the package's and not the e-invoice's: 7 days back gives 13/04/2026
    // 10:00:00.
    const QString quando = Adesso.addDays(-giorniPacchetto).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // A single report with one line for the file, followed by the closing lines. The number of
    // spaces between the parts belongs to the expected text.
    QCOMPARE(m_segnalazioni, QStringList{file + "     " + zip + "   " + quando + "\r\n" + Coda});
}

// The flag's age decides: absent or from an earlier day the check runs, dated today it doesn't.
void TestAvvisiFE::unaVoltaAlGiorno_data()
{
    QTest::addColumn<int>("giorniFlag"); // -1: no flag
    QTest::addColumn<bool>("controllo");
    QTest::newRow("senza flag") << -1 << true;
    QTest::newRow("flag di ieri") << 1 << true;
    QTest::newRow("flag di oggi") << 0 << false;
}

void TestAvvisiFE::unaVoltaAlGiorno()
{
    QFETCH(int, giorniFlag);
    QFETCH(bool, controllo);
    // Two e-invoices, one packaged twice: the newest package decides.
    const QString a = QStringLiteral("IT01234567897_0000F.xml");
    const QString b = QStringLiteral("IT01234567897_0000G.xml");
    // The register knows this e-invoice by its plain name, while the packages below hold it
    // signed, with .p7m. The check has to match the two, and the report shows the signed name.
    fattura(a, 10, QStringLiteral("IT01234567897_0A1B3.ZIP"), true, 1);
    fattura(b, 8, QStringLiteral("IT01234567897_0A1B4.ZIP"), false, 2);
    pacchetto(QStringLiteral("IT01234567897_0A1B1.ZIP"), 9, true, a + ".p7m");
    // Of the two packages holding this file, 9 and 8 days old, the report must name this later
    // one.
    pacchetto(QStringLiteral("IT01234567897_0A1B3.ZIP"), 8, true, a + ".p7m");
    pacchetto(QStringLiteral("IT01234567897_0A1B4.ZIP"), 7, true, b);
    // The package of 7 days ago was sent and would be old enough, but this one is newer and wasn't
    // sent, so the second e-invoice must not be listed.
    pacchetto(QStringLiteral("IT01234567897_0A1B5.ZIP"), 3, false, b); // newest for b, never uploaded
    if (giorniFlag >= 0) {
        QFile f(flag());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\r\n");
        // The bytes must be out before the time is set. Written at closing, they would give the
        // file a new modification time.
        f.flush();
        // One hour is taken off, so the flag is from 09:00: on 19 April for yesterday, on 20 April
        // for today. Just the day may count, since today's flag is also older than now.
        f.setFileTime(Adesso.addDays(-giorniFlag).addSecs(-3600), QFileDevice::FileModificationTime);
    }
    FlussiSdIFE::Istanza().SegnalaFileSenzaNotifica(mDittaInLinea::ConnessioneAzienda);
    // The flag dated today by the program's clock, whatever happened.
    QCOMPARE(QFileInfo(flag()).lastModified().date(), Adesso.date());
    if (!controllo) {
        // The same e-invoices would be reported without the flag, so the silence comes from its
        // date alone.
        QVERIFY(m_segnalazioni.isEmpty());
        return;
    }
    QCOMPARE(m_segnalazioni,
             QStringList{a + ".p7m     IT01234567897_0A1B3.ZIP   " +
                         Adesso.addDays(-8).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + "\r\n" + Coda});
    // Again on the same day: nothing more.
    FlussiSdIFE::Istanza().SegnalaFileSenzaNotifica(mDittaInLinea::ConnessioneAzienda);
    // The first run dated the flag, and the second finds it and stops, though the e-invoices still
    // qualify.
    QCOMPARE(m_segnalazioni.size(), 1);
}

void TestAvvisiFE::segnalazionePredefinita()
{
    // Until the support window is there, the report lands in the company
    // folder's "RICHIESTA.TMP" and nothing is sent.
    ServiziSdi::ImpostaSegnalazioneAssistenza({});
    // The same data as the first listed case, so that the outcome differs just in where the report
    // goes.
    const QString file = QStringLiteral("IT01234567897_0000F.xml");
    fattura(file, 6, QStringLiteral("IT01234567897_0A1B2.ZIP"));
    pacchetto(QStringLiteral("IT01234567897_0A1B2.ZIP"), 7, true, file);
    FlussiSdIFE::Istanza().SegnalaFileSenzaNotifica(mDittaInLinea::ConnessioneAzienda);
    // Opening it fails if the default handler wrote nothing, so the check on its presence comes
    // with it.
    QFile richiesta(m_a->cartellaAzienda() + QStringLiteral("RICHIESTA.TMP"));
    QVERIFY(richiesta.open(QIODevice::ReadOnly));
    // The file must hold the same text a handler would have been given, line ends and closing
    // lines included.
    QCOMPARE(QString::fromUtf8(richiesta.readAll()),
             file + "     IT01234567897_0A1B2.ZIP   " +
                 Adesso.addDays(-7).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + "\r\n" + Coda);
}

PROVA_MAIN(TestAvvisiFE)
} // namespace tst_avvisife

#include "tst_avvisife.moc"
