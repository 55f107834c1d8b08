// The customer card's attached documents driven offscreen: the file chosen
// through the dialog (replaced by a script), the card's checks, a stored
// customer's document copied and catalogued at once, changed (notes only),
// opened and deleted with its file; a customer folder that is a symbolic
// link, never followed; a new customer's documents kept in the list until
// the save copies them.
#include "support/AziendaGruppi.h"
#include "support/FinestraDiProva.h"
#include "support/FinestraRubricaDiProva.h"

#include "common/Connessione.h"
#include "common/FileAllegati.h"
#include "common/Orologio.h"
#include "common/tqSistema.h"
#include "customers/GriglieRubrica.h"
#include "customers/frmRubrica.h"
#include "framework/GrigliaRighe.h"
#include "framework/TQInternalButton.h"
#include "framework/tqExplorerBar.h"
#include "shell/ServiziShell.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frmrubricaallegati {

namespace {

// Both Sì/No questions met here, the one about the original file and the one confirming a
// deletion, must be shown with this style.
constexpr int StileDomanda = 292;

} // namespace

// Qt Test calls init() and cleanup() around each test, and around each data row of a test that has
// a _data slot, so no test sees the rows, files or messages of another. The class is declared in a
// .cpp with Q_OBJECT, which is why the .moc file is included at the end.
class TestFrmRubricaAllegati : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scelta_data();
    void scelta();
    void rifiuti_data();
    void rifiuti();
    void clienteSalvato();
    void modificaSoloNote();
    void eliminazione();
    void memorizzazioneFallita();
    void cartellaCollegamento_data();
    void cartellaCollegamento();
    void clienteNuovo();

private:
    // Opens the customer's card on the attachments' tab.
    void apriScheda(qint32 id);
    // Emits the button bar's click signal directly, without a mouse event. In these tests 0 adds a
    // document, 1 opens the current row for changes and 2 deletes it.
    void pulsante(qint32 n) const { emit m_f->frame()->ButtonSchedaInterna()->Click(n); }
    bool internaAperta() const { return m_f->frame()->StatoSchedaInterna() != 0; }
    QLineEdit *nome() const { return m_f->controllo<QLineEdit>(QStringLiteral("txtNomeFile")); }
    QPlainTextEdit *note() const { return m_f->controllo<QPlainTextEdit>(QStringLiteral("txtNote")); }
    QCheckBox *apri() const { return m_f->controllo<QCheckBox>(QStringLiteral("chkApri")); }
    // The tests use four of these: 68 shows the path or the full file name, 69 is the link under
    // the list, 55 the link on the card, and 54 is expected hidden when a stored document is
    // opened.
    QLabel *etichetta(int n) const { return m_f->controllo<QLabel>(QStringLiteral("etcLabel%1").arg(n)); }
    // Its rows count from 1 while liste().allegati counts from 0: RigaCorrente(1) selects the
    // document held in allegati[0].
    GrigliaRighe *griglia() const { return m_f->controllo<GrigliaRighe>(QStringLiteral("grdInput7")); }
    // A reference to the window's own lists, not a copy: clienteNuovo() adds a seat through it and
    // the save then finds it.
    RigheRubrica::Liste &liste() const { return m_f->finestra()->Liste(); }
    // A file to choose, written in the "scelti" folder.
    QString origine(const QString &nome, const QByteArray &contenuto = QByteArray("documento")) const;
    // The next file the dialog gives ("" cancels).
    void scegli(const QString &percorso) { m_scelto = percorso; }
    // Counts the whole table, whatever the customer, so a row stored under a wrong code would also
    // show up.
    int righeCatalogo() const
    {
        return m_a->connessione()->Valore(QStringLiteral("SELECT count(*) FROM CatalogoAllegati")).toInt();
    }

    // Declared before m_f so that it is destroyed after it: the window is given the address of
    // m_a->messaggi.
    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<FinestraDiProva<frmRubrica>> m_f;
    // The replaced dialog reads this when it is called, not when it is installed, so scegli() has
    // to come before pulsante(0).
    QString m_scelto;
    // Links the program asked to open, in order; they are recorded here and nothing is really
    // launched.
    QList<QUrl> m_aperti;
};

void TestFrmRubricaAllegati::init()
{
    // A fixed clock, so that nothing here depends on the day the tests are run.
    Orologio::Imposta([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30)); });
    m_a = std::make_unique<AziendaGruppi>();
    // The folders are prepared before the window is built.
    FinestraRubricaDiProva::PreparaCartelle(*m_a);
    m_f = std::make_unique<FinestraDiProva<frmRubrica>>(&m_a->messaggi);
    m_scelto.clear();
    m_aperti.clear();
    FileAllegati::ImpostaSceltaFile([this](QWidget *, const QString &) { return m_scelto; });
    // Returning true reports the link as opened. The lambda holds this, so cleanup() has to take
    // it off again.
    MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
        m_aperti << u;
        return true;
    };
}

void TestFrmRubricaAllegati::cleanup()
{
    // The window goes first, since it was built on the message recorder that m_a owns. The global
    // hooks are put back after it, because they would otherwise outlive this test and keep
    // pointing to its members.
    m_f.reset();
    m_a.reset();
    FileAllegati::ImpostaSceltaFile({});
    MainModulo::RipristinaServizi();
    Orologio::Imposta(nullptr);
}

void TestFrmRubricaAllegati::apriScheda(qint32 id)
{
    // The window is opened only once, so a second call in the same test would reuse it.
    if (!m_f->finestra())
        m_f->apri();
    if (id > 0)
        m_f->apriRecord(id);
    m_f->frame()->SchedaInput(7);
    // A failed QCOMPARE only leaves this helper; the calling test goes on, though it is already
    // marked as failed.
    QCOMPARE(m_f->frame()->SchedaInput(), quint8(7));
    // Drops whatever was said while opening, so the tests can compare the complete list of
    // messages from the card alone.
    m_a->messaggi.azzera();
}

QString TestFrmRubricaAllegati::origine(const QString &nome, const QByteArray &contenuto) const
{
    const QString p = m_a->cartelle.radice() + QStringLiteral("scelti/") + nome;
    // Makes the folders of the file's own path, because the name may carry a subfolder, as
    // "altri/CONTRATTO.PDF" does in clienteNuovo().
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(contenuto);
    return p;
}

// ---- Choosing the file ----------------------------------------------------------------------

void TestFrmRubricaAllegati::scelta_data()
{
    QTest::addColumn<QString>("file"); // "" cancels
    // The name proposed on the card, without extension. Empty means that the card holds no file,
    // which scelta() uses to pick its second part.
    QTest::addColumn<QString>("nomeAtteso");
    QTest::addColumn<QString>("estensione");
    QTest::newRow("con estensione") << "Contratto firmato.pdf"
                                    << "Contratto firmato"
                                    << ".pdf";
    // Only the last dot splits the name: "archivio.tar.gz" gives "archivio.tar" and ".gz".
    QTest::newRow("due punti") << "archivio.tar.gz"
                               << "archivio.tar"
                               << ".gz";
    // A file without extension is treated like a cancelled choice: the name stays empty and the
    // file is not taken.
    QTest::newRow("senza estensione") << "LEGGIMI"
                                      << ""
                                      << "";
    QTest::newRow("annullata") << ""
                               << ""
                               << "";
}

void TestFrmRubricaAllegati::scelta()
{
    QFETCH(QString, file);
    QFETCH(QString, nomeAtteso);
    QFETCH(QString, estensione);
    const qint32 alfa = m_a->cliente(7, QStringLiteral("Alfa"));
    apriScheda(alfa);
    // The empty row must stay an empty path, as origine("") would return the folder itself and not
    // a cancelled dialog.
    const QString percorso = file.isEmpty() ? QString() : origine(file);
    scegli(percorso);
    // Add opens the dialog at once.
    pulsante(0);
    QVERIFY(internaAperta());
    QCOMPARE(nome()->text(), nomeAtteso);
    // The extension is kept apart from the name, dot included, and the name field never shows it.
    QCOMPARE(m_f->finestra()->cEstensioneFile, estensione);
    QCOMPARE(etichetta(68)->text(), nomeAtteso.isEmpty() ? QString() : QStringLiteral("File importato: ") + percorso);
    QVERIFY(!apri()->isHidden());
    QVERIFY(!m_f->controllo(QStringLiteral("cmdSfoglia"))->isHidden());
    // Covers both the cancelled dialog and the file without extension: OK is refused, the card
    // stays open and nothing reaches the catalogue.
    if (nomeAtteso.isEmpty()) {
        m_f->ok();
        QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun file selezionato!")});
        QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
        QVERIFY(internaAperta());
        QCOMPARE(righeCatalogo(), 0);
    }
}

// ---- Refusals of the card ---------------------------------------------------------------------

void TestFrmRubricaAllegati::rifiuti_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("presente"); // already in the customer's folder, "" none
    QTest::addColumn<QString>("nomeScritto");
    QTest::addColumn<QString>("messaggio");

    // The card proposes "Contratto firmato" by itself; the test empties the field to reach this
    // refusal.
    QTest::newRow("nome vuoto") << "Contratto firmato.pdf"
                                << ""
                                << ""
                                << "Il campo Nome del file è obbligatorio!";
    // The name is compared without regard to case. The file is only in the folder, with no
    // catalogue row, so the check must look at the disk.
    QTest::newRow("già presente in altre maiuscole") << "Contratto firmato.pdf"
                                                     << "Contratto firmato.pdf"
                                                     << "contratto FIRMATO"
                                                     << "File già esistente. Specificare un altro nome file.";
    // The name is set with setText, as a paste would do. Accepted, "../Contratto" would lead out
    // of the customer's folder.
    QTest::newRow("nome incollato con una barra") << "Contratto firmato.pdf"
                                                  << ""
                                                  << "../Contratto"
                                                  << "Nome del file non valido: non può contenere \"..\", caratteri di "
                                                     "controllo né i caratteri \\ / : * ? \" < > |";
    // ".dwgbackup" is 10 characters with its dot, over the limit of 6, while ".pdf" takes 4. The
    // name itself is valid, so only the extension can cause the refusal.
    QTest::newRow("estensione troppo lunga") << "Disegno.dwgbackup"
                                             << ""
                                             << "Disegno"
                                             << "Estensione del file \".dwgbackup\" troppo lunga: al massimo 6 "
                                                "caratteri, punto compreso. Rinominare il file e sceglierlo di nuovo.";
}

void TestFrmRubricaAllegati::rifiuti()
{
    QFETCH(QString, file);
    QFETCH(QString, presente);
    QFETCH(QString, nomeScritto);
    QFETCH(QString, messaggio);
    const qint32 alfa = m_a->cliente(7, QStringLiteral("Alfa"));
    apriScheda(alfa);
    const QString cartella = GriglieRubrica::CartellaAllegatiCliente(7);
    // Makes sure the program works under the test's own root before anything is written there.
    QVERIFY(cartella.startsWith(m_a->cartelle.radice()));
    // The code is padded to five digits: 7 gives "00007". A longer one stays whole, as 123456 does
    // in clienteNuovo().
    QVERIFY(cartella.endsWith(QStringLiteral("/Allegati/00007/")));
    if (!presente.isEmpty()) {
        QDir().mkpath(cartella);
        QFile f(cartella + presente);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    scegli(origine(file));
    pulsante(0);
    nome()->setText(nomeScritto);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{messaggio});
    QVERIFY(internaAperta());
    QCOMPARE(righeCatalogo(), 0);
    QCOMPARE(griglia()->Righe(), 0);
    // The folder must be as it was before OK. Listing a folder that does not exist gives an empty
    // list, so this also holds for the rows that never create it.
    QCOMPARE(QDir(cartella).entryList(QDir::Files), presente.isEmpty() ? QStringList() : QStringList{presente});
}

// ---- A stored customer --------------------------------------------------------------------------

void TestFrmRubricaAllegati::clienteSalvato()
{
    const qint32 alfa = m_a->cliente(7, QStringLiteral("Alfa"));
    apriScheda(alfa);
    QVERIFY(etichetta(69)->isHidden());
    const QString file = origine(QStringLiteral("Contratto firmato.pdf"), "PDF firmato");
    scegli(file);
    pulsante(0);
    note()->setPlainText(QStringLiteral("Firmato il 3 dicembre"));
    apri()->setChecked(true);
    // The answer is queued before OK because the question is asked while OK is running.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();

    // Asked once stored: Sì removes the source; the stored copy is opened.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Vuoi eliminare il file originale?")});
    QCOMPARE(m_a->messaggi.ultima().stile, StileDomanda);
    QVERIFY(!internaAperta());
    QVERIFY(!QFileInfo::exists(file));
    const QString copia = GriglieRubrica::CartellaAllegatiCliente(7) + QStringLiteral("Contratto firmato.pdf");
    QFile f(copia);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("PDF firmato"));
    // The link must be the copy's: the source no longer exists at this point.
    QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(copia)});
    // Reads one field without a WHERE clause, so it is meaningful only while the catalogue holds a
    // single row, as it does up to the second document below.
    const auto campo = [this](const char *nome) {
        return m_a->connessione()->Valore(QStringLiteral("SELECT %1 FROM CatalogoAllegati").arg(QLatin1String(nome)));
    };
    // The row is tied to the customer's code, 7, and not to the record id returned by cliente().
    QCOMPARE(campo("codRubrica").toLongLong(), 7);
    QCOMPARE(campo("NomeFile").toString(), QStringLiteral("Contratto firmato"));
    QCOMPARE(campo("EstensioneFile").toString(), QStringLiteral(".pdf"));
    QCOMPARE(campo("Note").toString(), QStringLiteral("Firmato il 3 dicembre"));
    QCOMPARE(campo("IDFatturaElettronica").toInt(), 0);
    QCOMPARE(griglia()->Righe(), 1);
    // The list row carries the id of its catalogue row, so the list and the table speak of the
    // same document.
    QCOMPARE(liste().allegati[0].id, campo("ID").toInt());
    QVERIFY(!etichetta(69)->isHidden());

    // The link under the list opens the selected document.
    m_aperti.clear();
    QTest::mouseClick(etichetta(69), Qt::LeftButton);
    QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(copia)});

    // No, and nothing to open: the source stays.
    const QString altro = origine(QStringLiteral("Visura.txt"));
    scegli(altro);
    pulsante(0);
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_aperti.clear();
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Vuoi eliminare il file originale?")});
    QVERIFY(QFileInfo::exists(altro));
    // The box ticked for the first document does not carry over to the second: nothing is opened.
    QVERIFY(m_aperti.isEmpty());
    QCOMPARE(righeCatalogo(), 2);
}

void TestFrmRubricaAllegati::modificaSoloNote()
{
    const qint32 alfa = m_a->cliente(7, QStringLiteral("Alfa"));
    apriScheda(alfa);
    scegli(origine(QStringLiteral("Contratto.pdf")));
    pulsante(0);
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_f->ok();
    QVERIFY(!internaAperta());

    // Opened again on the row: the name is locked, only the notes change.
    griglia()->RigaCorrente(1);
    pulsante(1);
    QVERIFY(internaAperta());
    QVERIFY(!nome()->isEnabled());
    QVERIFY(apri()->isHidden());
    QVERIFY(m_f->controllo(QStringLiteral("cmdSfoglia"))->isHidden());
    QCOMPARE(etichetta(68)->text(), QStringLiteral("Nome file completo: Contratto.pdf"));
    QVERIFY(!etichetta(55)->isHidden());
    // Its link opens the stored copy.
    m_aperti.clear();
    QTest::mouseClick(etichetta(55), Qt::LeftButton);
    QCOMPARE(m_aperti, QList<QUrl>{QUrl::fromLocalFile(GriglieRubrica::CartellaAllegatiCliente(7) +
                                                       QStringLiteral("Contratto.pdf"))});
    QVERIFY(etichetta(54)->isHidden());
    note()->setPlainText(QStringLiteral("Rinnovato"));
    m_a->messaggi.azzera();
    m_f->ok();
    // The question about the original file belongs to adding a document; a change of notes asks
    // nothing.
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QVERIFY(!internaAperta());
    QCOMPARE(m_a->connessione()->Valore(QStringLiteral("SELECT Note FROM CatalogoAllegati")).toString(),
             QStringLiteral("Rinnovato"));
    // Still one file under the same name: the change made no second copy.
    QCOMPARE(QDir(GriglieRubrica::CartellaAllegatiCliente(7)).entryList(QDir::Files),
             QStringList{QStringLiteral("Contratto.pdf")});
    QCOMPARE(liste().allegati[0].note, QStringLiteral("Rinnovato"));
    QCOMPARE(righeCatalogo(), 1);
}

void TestFrmRubricaAllegati::eliminazione()
{
    const qint32 alfa = m_a->cliente(7, QStringLiteral("Alfa"));
    apriScheda(alfa);
    for (const char *n : {"Contratto.pdf", "Visura.txt"}) {
        scegli(origine(QString::fromLatin1(n)));
        pulsante(0);
        // One answer for each document, since each OK asks about its own original.
        m_a->messaggi.rispondi({tqSistema::vbNo});
        m_f->ok();
    }
    const QString cartella = GriglieRubrica::CartellaAllegatiCliente(7);
    QCOMPARE(QDir(cartella).entryList(QDir::Files).size(), 2);

    // No keeps it.
    griglia()->RigaCorrente(1);
    m_a->messaggi.azzera();
    m_a->messaggi.rispondi({tqSistema::vbNo});
    pulsante(2);
    // The question names the document without its extension; the space before the line break is
    // part of the text.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Confermi l'eliminazione dell'allegato \nContratto?")});
    QCOMPARE(m_a->messaggi.ultima().stile, StileDomanda);
    QCOMPARE(righeCatalogo(), 2);

    // Sì: the row, then the file; the folder stays while it holds the other.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    pulsante(2);
    QCOMPARE(righeCatalogo(), 1);
    QCOMPARE(griglia()->Righe(), 1);
    QCOMPARE(QDir(cartella).entryList(QDir::Files), QStringList{QStringLiteral("Visura.txt")});
    QVERIFY(!etichetta(69)->isHidden());

    // The last one takes the folder with it, and the link goes.
    griglia()->RigaCorrente(1);
    m_a->messaggi.rispondi({tqSistema::vbYes});
    pulsante(2);
    QCOMPARE(righeCatalogo(), 0);
    // The folder path itself must be gone, not merely empty.
    QVERIFY(!QFileInfo::exists(cartella));
    QVERIFY(etichetta(69)->isHidden());
}

void TestFrmRubricaAllegati::memorizzazioneFallita()
{
    const qint32 alfa = m_a->cliente(7, QStringLiteral("Alfa"));
    apriScheda(alfa);
    // The chosen file is gone before OK: nothing stored, told with its cause.
    const QString file = origine(QStringLiteral("Contratto.pdf"));
    scegli(file);
    pulsante(0);
    // Removed after the choice, so the card still holds a name and an extension and the failure
    // comes only when OK needs the file.
    QFile::remove(file);
    m_f->ok();
    const QStringList testi = m_a->messaggi.testi();
    QCOMPARE(testi.size(), 1);
    QVERIFY2(testi.value(0).startsWith(QStringLiteral("Errore durante l'elaborazione dei dati!\r\n")),
             qPrintable(testi.value(0)));
    // After the fixed first line the message must name the missing file; the rest of its wording
    // is left free.
    QVERIFY(testi.value(0).contains(file));
    // The card stays open, so the user can choose another file without starting again.
    QVERIFY(internaAperta());
    QCOMPARE(griglia()->Righe(), 0);
    QCOMPARE(righeCatalogo(), 0);
    QCOMPARE(QDir(GriglieRubrica::CartellaAllegatiCliente(7)).entryList(QDir::Files), QStringList{});
}

void TestFrmRubricaAllegati::cartellaCollegamento_data()
{
    QTest::addColumn<bool>("elimina"); // false: a new document stored
    QTest::newRow("memorizzazione") << false;
    QTest::newRow("eliminazione") << true;
}

// The customer's folder replaced by a symbolic link to a folder elsewhere:
// refused with its cause, and nothing is written or removed through it.
void TestFrmRubricaAllegati::cartellaCollegamento()
{
    QFETCH(bool, elimina);
    const qint32 alfa = m_a->cliente(7, QStringLiteral("Alfa"));
    apriScheda(alfa);
    const QString cartella = GriglieRubrica::CartellaAllegatiCliente(7);
    // A deletion needs a stored document, so one is added normally first. Its real folder is then
    // removed to free the path for the link, while the catalogue row stays.
    if (elimina) {
        scegli(origine(QStringLiteral("Contratto.pdf")));
        pulsante(0);
        m_a->messaggi.rispondi({tqSistema::vbNo});
        m_f->ok();
        QCOMPARE(righeCatalogo(), 1);
        QVERIFY(QDir(cartella).removeRecursively());
    }
    const QString altrove = m_a->cartelle.radice() + QStringLiteral("altrove/");
    QVERIFY(QDir().mkpath(altrove));
    // Named like the stored document, so a deletion that followed the link would find this file
    // and remove it.
    QFile altro(altrove + QStringLiteral("Contratto.pdf"));
    QVERIFY(altro.open(QIODevice::WriteOnly));
    altro.write("di un'altra cartella");
    altro.close();
    // The final slash is dropped to reach the parent: for ".../Allegati/00007/" absolutePath()
    // gives the same folder, which would be created where the link must go, while ".../00007"
    // gives ".../Allegati".
    QVERIFY(QDir().mkpath(QFileInfo(cartella.chopped(1)).absolutePath()));
    // The target comes first, then the link. Both are given without the final slash, because the
    // name to create is that of the link itself.
    QVERIFY(QFile::link(altrove.chopped(1), cartella.chopped(1)));

    m_a->messaggi.azzera();
    if (elimina) {
        griglia()->RigaCorrente(1);
        m_a->messaggi.rispondi({tqSistema::vbYes});
        pulsante(2);
    } else {
        scegli(origine(QStringLiteral("Visura.txt")));
        pulsante(0);
        m_f->ok();
    }
    const QStringList testi = m_a->messaggi.testi();
    // Only the last message counts, as a deletion first asks for confirmation. With no message at
    // all the index is -1 and value() returns an empty string, so the next check fails without a
    // crash.
    const QString errore = testi.value(testi.size() - 1);
    QVERIFY2(errore.startsWith(QStringLiteral("Errore durante l'elaborazione dei dati!\r\n")), qPrintable(errore));
    QVERIFY2(errore.contains(QStringLiteral(" è un collegamento e non viene usata")), qPrintable(errore));
    // A refused deletion keeps its catalogue row and a refused addition writes none: 1 and 0.
    QCOMPARE(righeCatalogo(), elimina ? 1 : 0);
    // The other folder still holds its one file: "Visura.txt" was not copied in and
    // "Contratto.pdf" was not removed.
    QCOMPARE(QDir(altrove).entryList(QDir::Files), QStringList{QStringLiteral("Contratto.pdf")});
    // The link itself must survive too, neither deleted nor replaced by a real folder.
    QVERIFY(QFileInfo(cartella.chopped(1)).isSymLink());
}

// ---- A new customer ---------------------------------------------------------------------------------

void TestFrmRubricaAllegati::clienteNuovo()
{
    m_f->apri();
    QVERIFY(QTest::qWaitForWindowActive(m_f->finestra()));
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtCodice"))->setText(QStringLiteral("123456"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtDenominazione"))->setText(QStringLiteral("Nuovo cliente"));
    m_f->frame()->SchedaInput(7);
    m_a->messaggi.azzera();

    const QString file = origine(QStringLiteral("Contratto.pdf"), "firmato");
    scegli(file);
    pulsante(0);
    // Opening after storing is not offered here, since no copy exists until the customer is saved;
    // for a stored customer scelta() finds the same box shown.
    QVERIFY(apri()->isHidden());
    m_f->ok();
    // Nothing stored, nothing asked: the row waits with its source.
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(righeCatalogo(), 0);
    QCOMPARE(liste().allegati.size(), size_t(1));
    // The row keeps the full path of the source, which the save needs to make the copy.
    QCOMPARE(liste().allegati[0].fileImportato, file);
    QVERIFY(etichetta(69)->isHidden());

    // The same name again, in other letters: refused on the card.
    scegli(origine(QStringLiteral("altri/CONTRATTO.PDF")));
    pulsante(0);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("File già esistente. Specificare un altro nome file.")});
    QVERIFY(internaAperta());
    // Closes the card without adding the row; the OK further down must reach the customer and not
    // this card.
    m_f->annulla();
    QCOMPARE(liste().allegati.size(), size_t(1));

    // The save copies it into the new customer's folder (a customer has a seat).
    RigheRubrica::Sede sede;
    sede.tipo = 0;
    sede.indirizzo = QStringLiteral("Via Roma 1");
    sede.cap = QStringLiteral("20100");
    sede.comune = QStringLiteral("MILANO");
    sede.provincia = QStringLiteral("MI");
    sede.nazione = QStringLiteral("IT");
    sede.recapitoPostale = true;
    // Put straight into the window's list, without going through the card for seats.
    liste().sedi.push_back(sede);
    m_a->messaggi.azzera();
    // With the inner card closed the same OK saves the whole customer, and the waiting documents
    // with it.
    m_f->ok();
    // No question about the original file is asked on this path, which is why the source must
    // still exist below.
    QCOMPARE(m_a->messaggi.testi(), QStringList{});
    QCOMPARE(righeCatalogo(), 1);
    const QString copia = GriglieRubrica::CartellaAllegatiCliente(123456) + QStringLiteral("Contratto.pdf");
    QVERIFY(copia.endsWith(QStringLiteral("/Allegati/123456/Contratto.pdf")));
    QFile f(copia);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("firmato"));
    QVERIFY(QFileInfo::exists(file));
    // Shown again as stored: its link opens the copy.
    m_f->apriRecord(m_a->connessione()->Valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = 123456")).toInt());
    m_f->frame()->SchedaInput(7);
    QCOMPARE(liste().allegati.size(), size_t(1));
    // An id above 0 shows that the row now comes from the catalogue and is no longer waiting for a
    // save.
    QVERIFY(liste().allegati[0].id > 0);
    QVERIFY(!etichetta(69)->isHidden());
}

PROVA_MAIN(TestFrmRubricaAllegati)
} // namespace tst_frmrubricaallegati

#include "tst_frmrubricaallegati.moc"
