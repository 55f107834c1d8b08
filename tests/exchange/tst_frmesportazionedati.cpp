// The accounting export window driven offscreen: the settings saved and
// loaded again, the activity number, the export button and labels without a
// company code, the summary of what waits, the checks that refuse the start,
// the folder choice, the side-menu commands and a transfer run from the window.
#include "support/AziendaEsportazione.h"
#include "support/FinestraDiProva.h"

#include "common/Orologio.h"
#include "common/tqComandi.h"
#include "companies/SfogliaCartelle.h"
#include "exchange/frmEsportazioneDati.h"
#include "support/RaccoltaProve.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace tst_frmesportazionedati {

namespace {

// The moment every test takes as now. The window proposes its day as the last date, so a document
// of 11 June 2024 falls one day outside the export.
const QDateTime Adesso(QDate(2024, 6, 10), QTime(9, 30));

} // namespace

// Each test fills a fresh company database first and opens the window afterwards, because the
// settings and the summary are expected on screen as soon as it opens. The window is then driven
// by its controls and side-menu commands, and the outcome is read back from the labels, the
// recorded messages, the database and the destination folder.
class TestFrmEsportazioneDati : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs this before each test function and again for each data row, so no row sees what
    // an earlier one saved or marked as exported.
    void init();
    void cleanup();

    void carica();
    void schedaVuota();
    void salvaImpostazioni_data();
    void salvaImpostazioni();
    void okDelFrameSuConfigurazione();
    void senzaCodiceAzienda();
    void riepilogo();
    void verifiche_data();
    void verifiche();
    void esporta();
    void esportaSenzaScrivere();
    void sfoglia();
    void controlli();

private:
    // Controls are found by object name, so renaming one in the window breaks the tests when they
    // run, not when they compile.
    QLineEdit *testo(const char *nome) const { return m_f->controllo<QLineEdit>(QString::fromLatin1(nome)); }
    QLabel *etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n)); }
    // Ends with a slash because the tests append file names directly to it. It reads m_a, so it
    // can be called only between init() and cleanup().
    QString destinazione() const { return m_a->cartelle.radice() + QStringLiteral("Norvel/"); }

    // Kept for the whole run, unlike the other members: the home folder must stay the same across
    // tests, and the directory is removed when this object is destroyed.
    std::unique_ptr<QTemporaryDir> m_casa;
    std::unique_ptr<AziendaEsportazione> m_a;
    // Holds a pointer to the messages inside m_a, so it must go first. Declaring it after m_a
    // gives that order on destruction too, since members are destroyed in reverse.
    std::unique_ptr<FinestraDiProva<frmEsportazioneDati>> m_f;
    // The folder choice in force before init() replaced it, kept so that cleanup() can put it
    // back.
    SfogliaCartelle::Scelta m_sceltaPrecedente;
};

void TestFrmEsportazioneDati::initTestCase()
{
    m_casa = std::make_unique<QTemporaryDir>();
    // On Unix QDir::homePath() reads HOME, so the proposed folder becomes the temporary one and
    // the real home of whoever runs the tests is not touched.
    qputenv("HOME", QFile::encodeName(m_casa->path()));
}

void TestFrmEsportazioneDati::init()
{
    // Set before the window exists, so that whatever it reads from the clock is already the fixed
    // time.
    Orologio::Imposta([] { return Adesso; });
    m_a = std::make_unique<AziendaEsportazione>();
    m_a->copiaPagine({QStringLiteral("mnuEsportazioneDati.HTM")});
    // The export refuses a missing destination, so the folder has to exist for the tests that
    // expect a transfer.
    QVERIFY(QDir().mkpath(destinazione()));
    m_f = std::make_unique<FinestraDiProva<frmEsportazioneDati>>(&m_a->messaggi);
    m_sceltaPrecedente = SfogliaCartelle::ImpostaScelta({});
}

void TestFrmEsportazioneDati::cleanup()
{
    // Qt Test calls cleanup() after a failed test as well, so a choice that captured the test's
    // own variables does not outlive this point.
    SfogliaCartelle::ImpostaScelta(m_sceltaPrecedente);
    // The window goes before the company whose messages it points to.
    m_f.reset();
    m_a.reset();
    Orologio::Imposta({});
}

void TestFrmEsportazioneDati::carica()
{
    m_a->configura(AziendaEsportazione::Impostazioni(), destinazione());
    m_f->apri();
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    QCOMPARE(testo("txtCodiceAzienda")->text(), QStringLiteral("DIT01"));
    QCOMPARE(testo("txtAttivita")->text(), QStringLiteral("2"));
    QCOMPARE(testo("txtCausaleFattura")->text(), QStringLiteral("FV"));
    QCOMPARE(testo("txtCausaleNoteCredito")->text(), QStringLiteral("NC"));
    QCOMPARE(testo("txtCausaleIncasso")->text(), QStringLiteral("INC"));
    QCOMPARE(testo("txtContoFattura")->text(), QStringLiteral("580100"));
    QCOMPARE(testo("txtContoNoteCredito")->text(), QStringLiteral("580200"));
    QCOMPARE(testo("txtContoIncassi")->text(), QStringLiteral("180000"));
    QCOMPARE(testo("txtTarget")->text(), destinazione());
    QCOMPARE(etichetta(0)->toolTip(), destinazione());
    // The path cannot be typed in; it changes through the browse button, as sfoglia() shows.
    QVERIFY(!testo("txtTarget")->isEnabled());
    // The last date starts as the clock's today, written day/month/year.
    QCOMPARE(testo("txtAl")->text(), QStringLiteral("10/06/2024"));
    QCOMPARE(m_f->frame()->ButtonOK()->text(), QStringLiteral("&Esporta"));
    QVERIFY(m_f->frame()->ButtonOK()->isEnabled());
    // One line for each causal that is filled in: all three are set here, while
    // okDelFrameSuConfigurazione() empties one and loses its line.
    QCOMPARE(etichetta(11)->text(), QStringLiteral("Verranno trasferiti i seguenti tipi di documenti:\r\n"
                                                   "- Movimenti di tipo Fattura\r\n"
                                                   "- Movimenti di tipo Nota di credito\r\n"
                                                   "- Movimenti di tipo Incasso\r\n"));
    // This button belongs to the settings card and stays hidden while the transfer card is in
    // front.
    QVERIFY(!m_f->controllo<QPushButton>(QStringLiteral("cmdButton"))->isVisible());
    QVERIFY(!etichetta(3)->isVisible());
}

void TestFrmEsportazioneDati::schedaVuota()
{
    // No settings stored: the user's home folder is proposed, never a drive letter.
    m_f->apri();
    QCOMPARE(testo("txtTarget")->text(), QDir::homePath() + QLatin1Char('/'));
    // Without settings there is no company code either, and that alone keeps the export disabled.
    QVERIFY(!m_f->frame()->ButtonOK()->isEnabled());
}

void TestFrmEsportazioneDati::salvaImpostazioni_data()
{
    QTest::addColumn<QString>("attivita");
    QTest::addColumn<QString>("mostrata");
    QTest::addColumn<int>("salvata");
    // The columns are the text typed, the text shown after saving and the number stored. An empty
    // field and 0 both fall back to activity 1, while 7 is kept as typed.
    QTest::newRow("vuota") << ""
                           << "1" << 1;
    QTest::newRow("zero") << "0"
                          << "1" << 1;
    QTest::newRow("cifra") << "7"
                           << "7" << 7;
}

void TestFrmEsportazioneDati::salvaImpostazioni()
{
    QFETCH(QString, attivita);
    QFETCH(QString, mostrata);
    QFETCH(int, salvata);
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    // Cards count from zero, so the command for card 2 gives index 1.
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(1));
    auto *ok = m_f->controllo<QPushButton>(QStringLiteral("cmdButton"));
    QVERIFY(ok->isVisible());
    // On the settings card this button takes exactly the place of the frame's own OK.
    QCOMPARE(ok->geometry(), m_f->frame()->ButtonOK()->geometry());
    testo("txtCodiceAzienda")->setText(QStringLiteral("ABC"));
    testo("txtAttivita")->setText(attivita);
    testo("txtCausaleFattura")->setText(QStringLiteral("F1"));
    testo("txtContoIncassi")->setText(QStringLiteral("CASSA"));
    QTest::mouseClick(ok, Qt::LeftButton);

    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(0));
    QVERIFY(!ok->isVisible());
    QCOMPARE(testo("txtAttivita")->text(), mostrata);
    // The database started without a company code; saving ABC is enough to enable the export
    // without reopening the window.
    QVERIFY(m_f->frame()->ButtonOK()->isEnabled());
    // Saving where no settings were stored must leave a single row.
    QCOMPARE(m_a->righe(QStringLiteral("Configurazione")), 1);
    // In SQL, joining with || gives NULL as soon as one part is NULL, so this comparison also
    // proves that all five columns were written. For the row "zero" the result is ABC|1|F1|CASSA|
    // followed by the home folder and its slash.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT CodiceAzienda || '|' || NumeroAttivita || '|' || CausaleFatture || "
                                        "'|' || ContoIncassi || '|' || PathEsportazione FROM Configurazione"))
                 .toString(),
             QStringLiteral("ABC|%1|F1|CASSA|%2").arg(salvata).arg(QDir::homePath() + QLatin1Char('/')));

    // Loaded again, the window shows what was saved.
    m_f->chiudi();
    m_f->apri();
    QCOMPARE(testo("txtCodiceAzienda")->text(), QStringLiteral("ABC"));
    QCOMPARE(testo("txtAttivita")->text(), mostrata);
    QCOMPARE(testo("txtContoIncassi")->text(), QStringLiteral("CASSA"));
}

void TestFrmEsportazioneDati::okDelFrameSuConfigurazione()
{
    m_a->configura(AziendaEsportazione::Impostazioni(), destinazione());
    // A client waiting for export, so that there is something an accidental transfer could have
    // written.
    m_a->cliente(1, QStringLiteral("Alfa"), QStringLiteral("01234567897"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Scheda2"));
    testo("txtCausaleIncasso")->setText(QString());
    // The frame's OK follows the card in front: here it saves the settings, whereas on the
    // transfer card it starts the export.
    m_f->ok();
    // Saved and back on the transfer; nothing was transferred.
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(0));
    // A finished transfer closes the window, so finding it still open is part of the proof that
    // none ran.
    QVERIFY(m_f->finestra());
    // QString compares null and empty as equal, so the check accepts either an empty text or NULL
    // in the column.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT CausaleIncassi FROM Configurazione")).toString(), QString());
    QVERIFY(!QFile::exists(destinazione() + QStringLiteral("NORVEL96.INF")));
    QCOMPARE(etichetta(11)->text(), QStringLiteral("Verranno trasferiti i seguenti tipi di documenti:\r\n"
                                                   "- Movimenti di tipo Fattura\r\n"
                                                   "- Movimenti di tipo Nota di credito\r\n"));
}

void TestFrmEsportazioneDati::senzaCodiceAzienda()
{
    RecordContabili::Impostazioni imp = AziendaEsportazione::Impostazioni();
    // Only the company code is missing; the other settings are valid, so the disabled button can
    // have no other cause among them.
    imp.codiceAzienda.clear();
    m_a->configura(imp, destinazione());
    m_f->apri();
    QVERIFY(!m_f->frame()->ButtonOK()->isEnabled());
    QCOMPARE(etichetta(11)->text(), QStringLiteral("Non è possibile effettuare il trasferimento poichè non è stato "
                                                   "inserito il codice azienda in contabilità."));
    // The summary of what waits is hidden when no transfer is possible.
    QVERIFY(!etichetta(15)->isVisible());
}

void TestFrmEsportazioneDati::riepilogo()
{
    RecordContabili::Impostazioni imp = AziendaEsportazione::Impostazioni();
    imp.causaleIncassi.clear(); // the credit-note causal alone still shows the collections
    m_a->configura(imp, destinazione());
    m_a->cliente(5, QStringLiteral("Rossi & Figli"), QStringLiteral("01234567897"));
    // Marked as already exported: it has the lower code, yet the summary must skip it and name
    // client 5.
    m_a->cliente(2, QStringLiteral("Già esportato"), QString(), QString(), true);
    const qint32 f = m_a->documento(5, 12, QDate(2024, 2, 3), "100.00");
    // Number 11 comes before 12 on the same day, so counting it would change the first invoice
    // shown.
    m_a->documento(5, 11, QDate(2024, 2, 3), "100.00", 1, 6); // a self-invoice never counts
    m_a->incasso(f, QDate(2024, 3, 4), "100.00");
    m_f->apri();
    QVERIFY(etichetta(15)->isVisible());
    QCOMPARE(etichetta(15)->text(), QStringLiteral("Primo cliente da esportare: 5 - Rossi & Figli\r\n"
                                                   "Prima fattura da esportare: Nr. 12 del 03/02/2024\r\n"
                                                   "- Nessuna nota credito da esportare\r\n"
                                                   "Primo incasso da esportare: 04/03/2024 relativo al cliente 5 - "
                                                   "Rossi & Figli\r\n"));
    // The two labels follow different rules: with its causal empty the collection type leaves this
    // list, although the summary above still names the first collection.
    QCOMPARE(etichetta(11)->text(), QStringLiteral("Verranno trasferiti i seguenti tipi di documenti:\r\n"
                                                   "- Movimenti di tipo Fattura\r\n"
                                                   "- Movimenti di tipo Nota di credito\r\n"));
}

// The case name tells verifiche() which faulty data to add. An empty message means that the export
// must go through.
void TestFrmEsportazioneDati::verifiche_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("titolo");

    QTest::newRow("cartella mancante") << "cartella"
                                       << "La cartella di destinazione non esiste!"
                                       << "Esportazione";
    QTest::newRow("riga senza sigla iva")
        << "senzaSigla"
        << "Prima di procedere all'esportazione è necessario controllare (eliminare e reinserire) le seguenti "
           "fatture prive della Sigla Iva:\r\n\r\n - Nr. 4 del 01/03/2024\r\n"
        << "Avvertimento";
    // Sigla 10 is in the table without an accounting code, so its description is shown. Sigla 99
    // is not in the table, so the description is empty and two spaces remain before (99). The
    // codes are stored padded with blanks but shown trimmed.
    QTest::newRow("sigla senza contabilità")
        << "senzaContabilita"
        << "Prima di procedere all'esportazione è necessario compilare il campo 'Sigla iva in contabilità' per le "
           "seguenti sigle iva:\r\n\r\n - Iva 10% (10)\r\n -  (99)\r\n"
        << "Avvertimento";
    QTest::newRow("sesta riga iva")
        << "seiRighe"
        << "Prima di procedere all'esportazione è necessario correggere i seguenti dati, che non possono essere "
           "trasferiti in contabilità:\r\n\r\n - Nr. 4 del 01/03/2024: 6 righe Iva (al massimo 5)\r\n"
        << "Avvertimento";
    // 100000 is the first code with six digits, one more than the accounting record can take.
    QTest::newRow("codice cliente oltre 99999")
        << "codice"
        << "Prima di procedere all'esportazione è necessario correggere i seguenti dati, che non possono essere "
           "trasferiti in contabilità:\r\n\r\n - Cliente 100000 - Grande: codice di oltre 5 cifre\r\n"
        << "Avvertimento";
    QTest::newRow("dopo la data massima non blocca") << "dopo"
                                                     << ""
                                                     << "";
}

void TestFrmEsportazioneDati::verifiche()
{
    QFETCH(QString, caso);
    QFETCH(QString, messaggio);
    QFETCH(QString, titolo);
    m_a->configura(AziendaEsportazione::Impostazioni(), destinazione());
    // Data common to all cases and valid by itself. Sigla 10 lacks its accounting code but blocks
    // nothing until a document to be exported uses it, as the case "dopo" confirms by succeeding.
    m_a->siglaIva(QStringLiteral("   22"), QStringLiteral("22"), QStringLiteral("Iva 22%"));
    m_a->siglaIva(QStringLiteral("   10"), QString(), QStringLiteral("Iva 10%"));
    const qint32 c = m_a->cliente(1, QStringLiteral("Alfa"), QStringLiteral("01234567897"));
    const qint32 f = m_a->documento(1, 4, QDate(2024, 3, 1), "122.00");
    // The first VAT row of the invoice; the case "seiRighe" adds five more and reaches six, one
    // over the limit.
    m_a->rigaIva(f, QStringLiteral("   22"), QString(), "100.00", "22.00");
    if (caso == QLatin1String("senzaSigla"))
        m_a->rigaIva(f, QString(), QString(), "1.00", "0.00");
    if (caso == QLatin1String("senzaContabilita")) {
        // A credit note of a later numbering counts too, as a code missing from the table.
        const qint32 nc = m_a->documento(1, 1, QDate(2024, 3, 2), "11.00", -1, 7);
        m_a->rigaIva(nc, QStringLiteral("   10"), QString(), "10.00", "1.00");
        m_a->rigaIva(nc, QStringLiteral("   99"), QString(), "1.00", "0.00");
    }
    if (caso == QLatin1String("seiRighe"))
        for (int n = 0; n < 5; ++n)
            m_a->rigaIva(f, QStringLiteral("   22"), QString(), "1.00", "0.22");
    if (caso == QLatin1String("codice"))
        m_a->cliente(100000, QStringLiteral("Grande"));
    // The faulty row sits on an invoice of 11 June, past the proposed last date of 10 June, so the
    // checks must leave it out.
    if (caso == QLatin1String("dopo")) {
        const qint32 poi = m_a->documento(1, 5, QDate(2024, 6, 11), "1.00");
        m_a->rigaIva(poi, QString(), QString(), "1.00", "0.00");
    }
    m_f->apri();
    // Removed after the window has opened, so the refusal has to come from a check made when OK is
    // pressed.
    if (caso == QLatin1String("cartella"))
        QVERIFY(QDir(destinazione()).removeRecursively());
    m_f->ok();

    if (messaggio.isEmpty()) {
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Trasferimento dati eseguito con successo!")});
        QVERIFY(m_a->esportato(QStringLiteral("FattureEmesse"), f));
        return;
    }
    // Comparing the whole list also proves that a refusal shows one message and no success message
    // after it.
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_a->messaggi.ultima().titolo, titolo);
    // Nothing written, nothing marked, the window still on its card.
    QVERIFY(m_f->finestra());
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(0));
    QVERIFY(!QFile::exists(destinazione() + QStringLiteral("NORVEL96.INF")));
    QVERIFY(!m_a->esportato(QStringLiteral("FattureEmesse"), f));
    QVERIFY(!m_a->esportato(QStringLiteral("Rubrica"), c));
}

void TestFrmEsportazioneDati::esporta()
{
    // Starts from a folder other than the one chosen below, so the file and the saved path can
    // only come from the choice.
    m_a->configura(AziendaEsportazione::Impostazioni(), QDir::homePath() + QLatin1Char('/'));
    const qint32 c = m_a->cliente(1, QStringLiteral("Alfa"), QStringLiteral("01234567897"));
    const qint32 f = m_a->documento(1, 4, QDate(2024, 3, 1), "122.00");
    SfogliaCartelle::ImpostaScelta([this](QWidget *, const QString &, const QString &) { return destinazione(); });
    m_f->apri();
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    // The same day as the invoice, which must still be exported: the last date is included.
    testo("txtAl")->setText(QStringLiteral("01/03/2024"));
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Trasferimento dati eseguito con successo!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbInformation));
    // The window may close only after control returns to the event loop, so the test waits for it
    // to be gone or hidden.
    QVERIFY(QTest::qWaitFor([this] { return !m_f->finestra() || !m_f->finestra()->isVisible(); }));
    QVERIFY(m_a->esportato(QStringLiteral("FattureEmesse"), f));
    QVERIFY(m_a->esportato(QStringLiteral("Rubrica"), c));
    // QFileInfo gives size 0 for a file that does not exist, so this checks both that the file was
    // written and how much was written.
    QCOMPARE(QFileInfo(destinazione() + QStringLiteral("NORVEL96.MOV")).size(), qint64(299));
    // The folder used is proposed next time.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT PathEsportazione FROM Configurazione")).toString(), destinazione());
}

// A folder that refuses files: the user reads the program's message, the
// file and the cause.
void TestFrmEsportazioneDati::esportaSenzaScrivere()
{
    // The system's own folder for the administrator, who writes any other.
    QString cartella = QStringLiteral("/sys/");
    // Permission bits do not stop the administrator, so a read-only folder would be writable and
    // the test would prove nothing.
    if (::geteuid() != 0) {
        QVERIFY(QDir().mkpath(cartella = destinazione() + QStringLiteral("chiusa/")));
        // Readable and enterable but not writable: the folder passes the existence check, and the
        // failure comes only when a file is created.
        QVERIFY(QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    m_a->configura(AziendaEsportazione::Impostazioni(), cartella);
    const qint32 f = m_a->documento(1, 4, QDate(2024, 3, 1), "122.00");
    m_f->apri();
    testo("txtAl")->setText(QStringLiteral("01/03/2024"));
    m_f->ok();
    // Gives back write permission before the comparisons, since a failed one leaves the function
    // at once and the temporary folder still has to be removable. For the administrator the folder
    // was never created and the call has no effect.
    QFile::setPermissions(destinazione() + QStringLiteral("chiusa"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Si è verificato un errore durante il trasferimento dati; l'operazione viene "
                                        "annullata!\r\nImpossibile scrivere il file %1~NORVEL96.INF: permesso negato: "
                                        "verificare i permessi del file e della cartella")
                             .arg(cartella)});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    // A failed write must leave the invoice unmarked, so that it is still waiting at the next
    // export.
    QVERIFY(!m_a->esportato(QStringLiteral("FattureEmesse"), f));
}

void TestFrmEsportazioneDati::sfoglia()
{
    m_f->apri();
    // Has no final slash on purpose: the window adds it, both in the field and in the tooltip.
    const QString scelta = m_a->cartelle.radice() + QStringLiteral("Scelta");
    SfogliaCartelle::ImpostaScelta([&](QWidget *, const QString &, const QString &) { return scelta; });
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    QCOMPARE(testo("txtTarget")->text(), scelta + QLatin1Char('/'));
    QCOMPARE(etichetta(0)->toolTip(), scelta + QLatin1Char('/'));
    // An empty answer stands for a cancelled choice and must leave the earlier folder in place.
    SfogliaCartelle::ImpostaScelta([](QWidget *, const QString &, const QString &) { return QString(); });
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdSfoglia")), Qt::LeftButton);
    QCOMPARE(testo("txtTarget")->text(), scelta + QLatin1Char('/'));
}

void TestFrmEsportazioneDati::controlli()
{
    QStringList eseguiti;
    // Records the commands instead of running them, and keeps the previous executor for restoring.
    const tqComandi::Esecutore precedente =
        tqComandi::ImpostaEsecutore([&](const QString &chiave, quint8) { eseguiti << chiave; });
    m_f->apri();
    // The window must pass each command on without the #CMD: prefix, in the order given.
    for (const char *c : {"ControlloRubrica", "ControlloFatture", "ControlloNoteCredito", "ControlloIncassi"})
        m_f->comando(QStringLiteral("#CMD:") + QString::fromLatin1(c));
    // Restored before the comparison, because a failure there returns at once and would leave an
    // executor that refers to a destroyed local list.
    tqComandi::ImpostaEsecutore(precedente);
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    QCOMPARE(eseguiti,
             (QStringList{"ControlloRubrica", "ControlloFatture", "ControlloNoteCredito", "ControlloIncassi"}));
}

PROVA_MAIN(TestFrmEsportazioneDati)
} // namespace tst_frmesportazionedati

#include "tst_frmesportazionedati.moc"
